// The desktop's preference storage: one JSON file, DIR/prefs.json.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/prefs/prefs_storage.h"

namespace eng {

class FilePrefsStorage : public PrefsStorage {
 public:
  explicit FilePrefsStorage(std::filesystem::path file);
  // DIR/prefs.json, DIR being --data or DefaultDataDir().
  static std::unique_ptr<FilePrefsStorage> InDataDir(const std::filesystem::path& dir);

  // A file that exists but cannot be read is set aside (and logged) here.
  std::optional<std::string> Load() override;
  // Writes a temporary file beside the real one, syncs it to disk and renames
  // it over the real one; creates the folder when it is missing.
  bool Save(const std::string& text) override;
  // Renames the file to prefs.json.corrupt-N, N the first number not taken.
  std::string SetAside() override;
  std::string Name() const override { return file_.string(); }
  std::string LastError() const override { return lastError_; }

  const std::filesystem::path& File() const { return file_; }

 private:
  bool Fail(std::string why);

  std::filesystem::path file_;
  std::string lastError_;
  // An unusable file could not be moved aside; overwriting it would destroy it.
  bool keepOriginal_ = false;
};

// The per-user data folder: $XDG_DATA_HOME/nightwatch-motel when that is an
// absolute path, else $HOME/.local/share/nightwatch-motel; empty when neither
// is set (the caller then keeps preferences in memory only).
std::filesystem::path DefaultDataDir();
std::filesystem::path DefaultDataDir(std::string_view xdgDataHome, std::string_view home);

}  // namespace eng
