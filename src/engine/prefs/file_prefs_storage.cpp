#include "engine/prefs/file_prefs_storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/core/log.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "nightwatch-motel";
constexpr std::size_t kMaxFileBytes = 1 << 20;

// Best effort: makes the rename itself survive a power cut. Failure only
// weakens durability, never correctness, so it is not reported.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

FilePrefsStorage::FilePrefsStorage(fs::path file) : file_(std::move(file)) {}

std::unique_ptr<FilePrefsStorage> FilePrefsStorage::InDataDir(const fs::path& dir) {
  return std::make_unique<FilePrefsStorage>(dir / "prefs.json");
}

std::optional<std::string> FilePrefsStorage::Load() {
  std::FILE* f = std::fopen(file_.c_str(), "rb");
  if (!f) {
    if (errno == ENOENT) return std::nullopt;  // first run
    int error = errno;
    std::error_code ec;
    // ENOTDIR and the like: no file of ours to keep, and Save will fail too.
    bool present = fs::symlink_status(file_, ec).type() != fs::file_type::not_found && !ec;
    std::string kept = present ? SetAside() : "";
    Logf("prefs: cannot read %s (%s)%s%s; using defaults", file_.c_str(), std::strerror(error),
         kept.empty() ? "" : "; kept as ", kept.c_str());
    return std::nullopt;
  }
  std::string text;
  char buffer[4096];
  size_t n;
  // A handful of numbers never come near the cap; past it the file is not
  // ours (or is a link to an endless device) and is not read to the end.
  while (text.size() <= kMaxFileBytes && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
    text.append(buffer, n);
  bool readError = std::ferror(f) != 0;
  int error = errno;
  std::fclose(f);
  if (text.size() > kMaxFileBytes) {
    std::string kept = SetAside();
    Logf("prefs: %s is larger than %zu bytes%s%s; using defaults", file_.c_str(), kMaxFileBytes,
         kept.empty() ? "" : "; kept as ", kept.c_str());
    return std::nullopt;
  }
  if (readError) {  // a folder in the file's place, an I/O error
    std::string kept = SetAside();
    Logf("prefs: cannot read %s (%s)%s%s; using defaults", file_.c_str(), std::strerror(error),
         kept.empty() ? "" : "; kept as ", kept.c_str());
    return std::nullopt;
  }
  return text;
}

std::string FilePrefsStorage::SetAside() {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    fs::path aside = file_;
    aside += ".corrupt-" + std::to_string(n);
    if (fs::symlink_status(aside, ec).type() != fs::file_type::not_found) continue;
    fs::rename(file_, aside, ec);
    if (ec) break;
    return aside.string();
  }
  keepOriginal_ = true;
  return {};
}

bool FilePrefsStorage::Fail(std::string why) {
  lastError_ = std::move(why);
  return false;
}

bool FilePrefsStorage::Save(const std::string& text) {
  if (keepOriginal_) return Fail("the unusable file " + file_.string() + " could not be moved aside");
  fs::path folder = file_.parent_path();
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) return Fail("cannot create " + folder.string() + ": " + ec.message());

  fs::path temp = file_;
  temp += ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) return Fail("cannot create " + temp.string() + ": " + std::strerror(errno));
  bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  written = std::fflush(f) == 0 && written;
  written = ::fsync(::fileno(f)) == 0 && written;
  int error = errno;
  written = std::fclose(f) == 0 && written;
  if (!written) {
    fs::remove(temp, ec);
    return Fail("cannot write " + temp.string() + ": " + std::strerror(error));
  }
  fs::rename(temp, file_, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp, ignored);
    return Fail("cannot replace " + file_.string() + ": " + ec.message());
  }
  SyncFolder(folder);
  lastError_.clear();
  return true;
}

fs::path DefaultDataDir(std::string_view xdgDataHome, std::string_view home) {
  // The XDG rules say a relative XDG_DATA_HOME is invalid and to be ignored.
  if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute()) return fs::path(xdgDataHome) / kAppFolder;
  if (!home.empty()) return fs::path(home) / ".local" / "share" / kAppFolder;
  return {};
}

fs::path DefaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  return DefaultDataDir(xdg ? xdg : "", home ? home : "");
}

}  // namespace eng
