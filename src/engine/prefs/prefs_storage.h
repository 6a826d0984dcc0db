// Where the preference store keeps its text between runs: a file on the
// desktop, IndexedDB on the web, memory in tests.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace eng {

class PrefsStorage {
 public:
  virtual ~PrefsStorage() = default;
  // The stored text; nullopt when nothing is stored yet or it cannot be read
  // (the storage logs the latter itself).
  virtual std::optional<std::string> Load() = 0;
  // Replaces the stored text as one step: after a crash either the old or the
  // new text is there, never a mix.
  virtual bool Save(const std::string& text) = 0;
  // Moves text that Load returned but that did not parse out of the way, so
  // the next Save does not destroy it. Returns where it went, or "" when it
  // could not be kept (a storage that cannot keep it must then refuse Save).
  virtual std::string SetAside() { return {}; }
  // For log lines: what is being read and written.
  virtual std::string Name() const { return "preferences"; }
  // Why the last Save failed.
  virtual std::string LastError() const { return {}; }
};

// Holds the text in memory; tests inspect and plant it.
class MemoryPrefsStorage : public PrefsStorage {
 public:
  std::optional<std::string> text;
  std::optional<std::string> setAside;
  int saves = 0;

  std::optional<std::string> Load() override { return text; }
  bool Save(const std::string& t) override {
    text = t;
    ++saves;
    return true;
  }
  std::string SetAside() override {
    setAside = std::exchange(text, std::nullopt);
    return "memory";
  }
  std::string Name() const override { return "memory"; }
};

}  // namespace eng
