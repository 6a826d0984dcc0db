// The preference store: integers and floats by key, persisted as a JSON object
// from key to number. Reads never fail: a missing key gives the caller's
// default, and a store that cannot be loaded starts empty.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/prefs/prefs_storage.h"

namespace eng {

using PrefValue = std::variant<int, float>;
// Sees every write, whether or not it changes the value.
using PrefObserver = std::function<void(const std::string& key, PrefValue value)>;

class Prefs {
 public:
  // Loads at once. Without storage the values live in memory only.
  explicit Prefs(std::unique_ptr<PrefsStorage> storage = nullptr);
  // Flushes what is still unsaved.
  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  bool HasKey(const std::string& key) const;
  // A float value is read as an int only when it is a whole number.
  int GetInt(const std::string& key, int def = 0) const;
  float GetFloat(const std::string& key, float def = 0) const;
  // The stored number as it is, int or float; nullopt when absent.
  std::optional<double> GetNumber(const std::string& key) const;
  void SetInt(const std::string& key, int value, bool flushNow = false);
  // Infinities and NaN have no JSON form; such a write is dropped.
  void SetFloat(const std::string& key, float value, bool flushNow = false);

  // Saves if anything changed since the last save. False when unsaved changes
  // remain (they are tried again at the next flush).
  bool Flush();
  bool Dirty() const { return dirty_; }

  void SetObserver(PrefObserver observer) { observer_ = std::move(observer); }
  // The text Flush would save: one key per line, keys sorted.
  std::string ToJson() const;

 private:
  void Load();
  void Write(const std::string& key, PrefValue value, bool flushNow);

  std::unique_ptr<PrefsStorage> storage_;
  std::map<std::string, PrefValue, std::less<>> values_;
  PrefObserver observer_;
  bool dirty_ = false;
  bool saveFailureLogged_ = false;
};

}  // namespace eng
