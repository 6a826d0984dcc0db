// The localisation table: every text the player reads, by key, loaded once per
// run from "Text/en" or "Text/ru" as the device's language chooses.
//
// The file is a sequence of pairs, a key followed by its text between two
// double quotes; spaces and line breaks inside and around keys are dropped,
// there is no escape, and a later pair wins over an earlier one.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace game {

class Locale {
 public:
  // The table of this run, loaded at the first call.
  static Locale& Instance();
  // "ru" for Belarusian, Russian and Ukrainian; "en" for every other language.
  static std::string Code();
  static std::string CodeFor(std::string_view language);
  // A table from a file's text, with the built-in entries added.
  static Locale FromText(std::string_view text);

  // "" for keys beginning with "num", the text of a known key, otherwise the
  // key itself (numbers and free texts show as they are).
  std::string Get(const std::string& key) const;
  bool Has(const std::string& key) const { return items.count(key) > 0; }
  // Adds the entry only when the key is new.
  void AddNew(const std::string& key, const std::string& text);
  // Adds or replaces (the level start's "cell_ctext").
  void Set(const std::string& key, const std::string& text) { items[key] = text; }

  static std::string MonthGrid(int days);

  std::string calendar30 = MonthGrid(30);
  std::string calendar31 = MonthGrid(31);
  std::map<std::string, std::string> items;
};

}  // namespace game
