/*
 * Builds the text table by cutting a language file at its double quotes, then laying the built-in
 * entries over the result. Instance does this once with the file that Code picks, and Get answers
 * from the finished map, falling back to the key itself.
 */
#include "game/core/locale.h"

#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/language.h"

namespace game {

// Compares the whole string, so it expects a bare two-letter code: "uk" gives "ru", but "uk-UA"
// gives "en".
std::string Locale::CodeFor(std::string_view language) {
  return language == "be" || language == "ru" || language == "uk" ? "ru" : "en";
}

std::string Locale::Code() { return CodeFor(eng::ChooseLanguage(eng::DesktopLanguage())); }

// An unreadable file counts as empty text: the table then holds just the built-in entries, and Get
// returns other keys unchanged.
Locale& Locale::Instance() {
  static Locale table = FromText(eng::GlobalAssets().ReadText("Text/" + Code()).value_or(""));
  return table;
}

std::string Locale::MonthGrid(int days) {
  // Six rows of six two-character cells; day 1 sits in the third cell.
  std::string grid;
  for (int row = 0; row < 6; ++row) {
    if (row > 0) grid += '\n';
    for (int col = 0; col < 6; ++col) {
      if (col > 0) grid += ' ';
      // Row 0, column 2 gives 0 + 2 - 1 = 1, and day 31 falls in row 5, column 2. Blank cells are
      // two spaces wide, which keeps the columns aligned.
      int day = row * 6 + col - 1;
      if (day < 1 || day > days)
        grid += "  ";
      else
        grid += (day < 10 ? " " : "") + std::to_string(day);
    }
  }
  return grid;
}

Locale Locale::FromText(std::string_view text) {
  Locale table;
  std::vector<std::string_view> pieces;
  for (std::size_t from = 0;;) {
    std::size_t quote = text.find('"', from);
    pieces.push_back(
        text.substr(from, quote == std::string_view::npos ? std::string_view::npos : quote - from));
    if (quote == std::string_view::npos) break;
    from = quote + 1;
  }
  // Keys sit at even indices and texts at odd ones: a"x"b"y" splits into a, x, b, y and an empty
  // tail, which is skipped because it has no text after it.
  for (std::size_t i = 1; i < pieces.size(); i += 2) {
    std::string key;
    for (char c : pieces[i - 1])
      if (c != '\n' && c != '\r' && c != ' ') key += c;
    table.items.insert_or_assign(key, std::string(pieces[i]));
  }

  // Assigned after the file's pairs, so these entries replace any the file has under the same
  // keys.
  auto& items = table.items;
  items["calendar30"] = table.calendar30;
  items["calendar31"] = table.calendar31;
  for (int n = 1; n <= 9; ++n) items["cell_num" + std::to_string(n)] = std::to_string(n);
  items["mapexit"] = "x";
  items["cell_time"] = "0:00";
  items["daynum"] = "1";
  items["cell_code"] = "";
  items["bestclose"] = "x";
  items["cell_helpmed"] = "?";
  auto cellMap = items.find("cell_map");
  items["map"] = cellMap != items.end() ? cellMap->second : "";

  // The hint is shown without the last line of its text in the file.
  if (auto it = items.find("hinthoney"); it != items.end()) {
    std::size_t lf = it->second.rfind('\n');
    if (lf != std::string::npos) it->second.erase(lf);
  }
  return table;
}

std::string Locale::Get(const std::string& key) const {
  // Tested before the lookup, so such a key gives "" even when the table has an entry for it.
  if (key.rfind("num", 0) == 0) return "";
  auto it = items.find(key);
  return it != items.end() ? it->second : key;
}

void Locale::AddNew(const std::string& key, const std::string& text) { items.emplace(key, text); }

}  // namespace game
