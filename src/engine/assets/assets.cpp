/*
 * Turns an asset name into a file under the root, and that file into checked bytes, text or a
 * shared picture. ReadText and LoadImage build on ReadBytes, which finds the file through Find and
 * Resolve and then holds its bytes against the manifest. The manifest and the arriving list are
 * read on first use and remembered until SetRoot, even when absent. A picture that the decoder
 * accepts needs more than one LoadImage call: one hands the bytes over, a later one collects the
 * pixels.
 */
#include "engine/assets/assets.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "engine/core/log.h"

namespace eng {
namespace fs = std::filesystem;

Assets::Assets(fs::path root) : root_(std::move(root)) {}

// The caches are keyed by path relative to the root, so an entry kept across the change could
// answer for a different file of the same name.
void Assets::SetRoot(fs::path root) {
  root_ = std::move(root);
  images_.clear();
  reported_.clear();
  manifest_.reset();
  manifestRead_ = false;
  arriving_.reset();
  wanted_.clear();
  decoding_.clear();
}

const Manifest* Assets::GetManifest() {
  if (!manifestRead_) {
    // Set before the file is opened, so a folder without a manifest costs one failed open rather
    // than one for every read.
    manifestRead_ = true;
    std::FILE* f = std::fopen((root_ / Manifest::kFileName).c_str(), "rb");
    if (f) {
      std::string text;
      char buffer[16384];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
      std::fclose(f);
      manifest_ = Manifest::Parse(text);
      // Without a usable list nothing can be told apart: every file is read as it is.
      if (!manifest_)
        Log("assets: " + (root_ / Manifest::kFileName).string() +
            " is not a manifest; files are not checked");
    }
  }
  return manifest_ ? &*manifest_ : nullptr;
}

// The pointer refers to an element of arriving_, so it holds only until SetRoot resets that set.
const std::string* Assets::Listed(std::string_view path) {
  if (!arriving_) {
    arriving_.emplace();
    std::FILE* f = root_.empty() ? nullptr : std::fopen((root_ / kArrivingList).c_str(), "rb");
    if (f) {
      std::string line;
      for (int c; (c = std::fgetc(f)) != EOF;) {
        if (c != '\n' && c != '\r') {
          line += char(c);
          continue;
        }
        // A line ending in "\r\n" ends twice; the second time the line is empty and is skipped.
        if (!line.empty() && IsAllowedPath(line)) arriving_->insert(line);
        line.clear();
      }
      // The last line may lack a newline, so what is left over is taken here.
      if (!line.empty() && IsAllowedPath(line)) arriving_->insert(line);
      std::fclose(f);
    }
  }
  if (arriving_->empty()) return nullptr;
  if (auto it = arriving_->find(path); it != arriving_->end()) return &*it;
  for (const char* ext : kExtensions) {
    std::string candidate = std::string(path) + ext;
    if (auto it = arriving_->find(candidate); it != arriving_->end()) return &*it;
  }
  return nullptr;
}

bool Assets::IsArriving(std::string_view path) {
  if (!IsAllowedPath(path)) return false;
  const std::string* file = Listed(path);
  if (!file) return false;
  std::error_code ec;
  // The disk is asked on every call, because the list in memory still names a file after it has
  // arrived.
  if (fs::is_regular_file(root_ / *file, ec)) return false;  // it has arrived
  // A vector with a linear search keeps the order of asking, which a sorted set would lose. After
  // TakeWanted has emptied it, a file that is still absent is noted again at its next lookup.
  if (std::find(wanted_.begin(), wanted_.end(), *file) == wanted_.end()) wanted_.push_back(*file);
  return true;
}

std::vector<std::string> Assets::TakeWanted() {
  std::vector<std::string> out;
  out.swap(wanted_);
  return out;
}

bool Assets::IsAllowedPath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
  size_t start = 0;
  // Checks whole parts, not substrings: "a/../b" is refused at its second part, while "a..b"
  // passes. For "a/b" the parts end at 1 and 3, and start then becomes 4, past the size of 3,
  // which ends the loop.
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<fs::path> Assets::Resolve(std::string_view path) const {
  if (!IsAllowedPath(path)) return std::nullopt;
  std::error_code ec;
  fs::path exact = root_ / fs::path(path);
  if (fs::is_regular_file(exact, ec)) return exact;
  for (const char* ext : kExtensions) {
    fs::path candidate = exact;
    // += appends to the name as it stands, so "a.b" is tried as "a.b.png"; replacing the extension
    // would lose the ".b".
    candidate += ext;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

// Keyed by path alone: once a path has been logged, a different problem with it stays silent until
// SetRoot.
void Assets::Report(std::string_view path, const std::string& what) {
  // Callers may retry a missing asset every frame; one line is enough.
  if (reported_.emplace(path).second) Log("assets: " + std::string(path) + ": " + what);
}

std::optional<fs::path> Assets::Find(std::string_view path) {
  if (!IsAllowedPath(path)) {
    Report(path, "rejected, not a path inside the resource folder");
    return std::nullopt;
  }
  std::optional<fs::path> file = Resolve(path);
  // One on its way is not missing: its user tries again, and gets it once here.
  if (!file && !IsArriving(path)) Report(path, "not found in " + root_.string());
  return file;
}

std::optional<std::vector<std::uint8_t>> Assets::ReadBytes(std::string_view path) {
  std::optional<fs::path> file = Find(path);
  if (!file) return std::nullopt;
  std::FILE* f = std::fopen(file->c_str(), "rb");
  std::vector<std::uint8_t> bytes;
  bool ok = f != nullptr;
  if (f) {
    std::uint8_t buffer[16384];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    // fread returns 0 both at the end of the file and on an error; only ferror tells a complete
    // read from a broken one.
    ok = !std::ferror(f);
    std::fclose(f);
  }
  if (!ok) {
    Report(path, "cannot read " + file->string());
    return std::nullopt;
  }
  if (const Manifest* manifest = GetManifest()) {
    // Manifest entries carry the extension, so the resolved file is looked up and not the caller's
    // name: "Audio/alarm" may become "Audio/alarm.ogg". A file without an entry passes.
    std::string listed = file->lexically_relative(root_).generic_string();
    if (!manifest->Matches(listed, bytes)) {
      Report(path, listed + " differs from the build's manifest (corrupt or replaced); treated as missing");
      return std::nullopt;
    }
  }
  return bytes;
}

std::optional<std::string> Assets::ReadText(std::string_view path) {
  std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(path);
  if (!bytes) return std::nullopt;
  std::string text(bytes->begin(), bytes->end());
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  return text;
}

bool Assets::HasImage(std::string_view path) const {
  auto it = images_.find(path);
  // Must stay the same test as the one at the top of LoadImage. A use count above 1 means that
  // someone besides the cache holds the picture.
  return it != images_.end() && (sizesOnly_ || it->second->HasPixels() || it->second.use_count() > 1);
}

void Assets::SetSizesOnly(bool on) {
  // Entries of one mode are no use in the other: a picture read for its size has no pixels to
  // draw.
  if (on != sizesOnly_) images_.clear();
  sizesOnly_ = on;
}

std::shared_ptr<const Image> Assets::LoadImage(std::string_view path) {
  if (auto it = images_.find(path); it != images_.end()) {
    if (sizesOnly_ || it->second->HasPixels() || it->second.use_count() > 1) return it->second;
    images_.erase(it);  // its texture is gone with its last holder: decoded again below
  }
  if (sizesOnly_) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(path);
    if (!bytes) return nullptr;
    std::string error;
    std::shared_ptr<const Image> image = ReadImageSize(bytes->data(), bytes->size(), &error);
    if (!image) {
      Report(path, "not a picture (" + error + ")");
      return nullptr;
    }
    images_.emplace(std::string(path), image);
    return image;
  }
  std::shared_ptr<const Image> image;
  // Stays true only for a picture not yet with the decoder. After a failed Take it is false, so
  // the file is decoded here and not handed over again.
  bool handOver = decoder_ != nullptr;
  if (decoder_) {
    if (auto it = decoding_.find(path); it != decoding_.end()) {
      handOver = false;
      std::shared_ptr<Image> decoded;
      ImageDecoder::State state = decoder_->Take(*it, decoded);
      if (state == ImageDecoder::State::kPending) return nullptr;
      decoding_.erase(it);
      // The buffer must be exactly width * height * 4 bytes, 24 for a 2 by 3 picture; HasPixels
      // relies on the same equation.
      if (state == ImageDecoder::State::kDone && decoded && decoded->width > 0 && decoded->height > 0 &&
          decoded->rgba.size() == std::size_t(decoded->width) * std::size_t(decoded->height) * 4) {
        image = std::move(decoded);
        ++decodedByDecoder_;
      }
      // One the decoder failed on is decoded below, which reports what is wrong with it.
    }
  }
  if (!image) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(path);
    if (!bytes) return nullptr;
    // When Start refuses the file, the bytes already read are decoded just below, in this same
    // call.
    if (handOver && decoder_->Start(std::string(path), *bytes)) {
      decoding_.emplace(path);
      return nullptr;
    }
    std::string error;
    image = DecodeImage(bytes->data(), bytes->size(), &error);
    if (!image) {
      Report(path, "not a picture (" + error + ")");
      return nullptr;
    }
    ++decodedHere_;
  }
  images_.emplace(std::string(path), image);
  return image;
}

std::size_t Assets::ReleaseUnused() {
  if (sizesOnly_) return 0;  // no pixels to let go of
  // A count of 1 is the cache's own reference.
  return std::erase_if(images_, [](const auto& entry) { return entry.second.use_count() == 1; });
}

std::size_t Assets::CachedImageBytes() const {
  std::size_t bytes = 0;
  for (const auto& [path, image] : images_) bytes += image->rgba.size();
  return bytes;
}

// Starts with an empty root, which makes lookups relative to the working directory until SetRoot
// is called.
Assets& GlobalAssets() {
  static Assets instance;
  return instance;
}

}  // namespace eng
