// The resource folder: the only place assets come from. Assets are named by
// paths relative to its root without an extension ("Audio/alarm",
// "Text/en"); the lookup tries the exact path, then the known extensions.
// Missing assets are not errors: lookups return null or nullopt and the log
// gets one line per missing path.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/image.h"
#include "engine/assets/manifest.h"

namespace eng {

// Decodes pictures elsewhere than in the caller's frame (a browser's own
// decoders, off its main thread). Start takes a file's bytes; a later Take
// gives back what became of them.
class ImageDecoder {
 public:
  enum class State { kPending, kDone, kFailed };
  virtual ~ImageDecoder() = default;
  // False when this decoder cannot take the file: it is then decoded at once.
  virtual bool Start(const std::string& file, const std::vector<std::uint8_t>& bytes) = 0;
  // kPending while under way; kDone once with the pixels in image (the
  // decoder then forgets the file); kFailed once.
  virtual State Take(const std::string& file, std::shared_ptr<Image>& image) = 0;
};

class Assets {
 public:
  // In lookup order, after the exact path. Only the web build's folder has
  // ".webp" pictures (smaller twins of the others; the browser decodes them).
  static constexpr const char* kExtensions[] = {".png", ".jpg", ".ogg", ".txt", ".json", ".webp"};

  explicit Assets(std::filesystem::path root = {});
  // Also empties the picture cache: the old root's pictures are not its.
  void SetRoot(std::filesystem::path root);
  const std::filesystem::path& Root() const { return root_; }

  // False for absolute paths, paths with a ".." part, and backslashes: an
  // asset path can never name a file outside the root. The check is on the
  // text; links inside the resource folder are trusted.
  static bool IsAllowedPath(std::string_view path);
  // The file that path names, if it exists and is allowed.
  std::optional<std::filesystem::path> Resolve(std::string_view path) const;
  bool Exists(std::string_view path) const { return Resolve(path).has_value(); }

  // A file listed in the folder's manifest is returned only when it matches
  // its entry; one that does not is treated as missing (and logged once).
  std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view path);
  // A leading UTF-8 byte-order mark is dropped.
  std::optional<std::string> ReadText(std::string_view path);

  // Files that are on their way (the browser page downloads most of the
  // folder after the game starts): the folder's "arriving.txt" lists them, one
  // file path a line. A lookup of an arriving asset is no authoring fault: it
  // is remembered as wanted, so the host can fetch it first.
  static constexpr const char* kArrivingList = "arriving.txt";
  bool IsArriving(std::string_view path);
  // The arriving assets looked up since the previous call, in the order first asked.
  std::vector<std::string> TakeWanted();

  // Reads the folder's manifest now rather than at the first file's read.
  void ReadManifest() { GetManifest(); }

  // Decoded once and shared until ReleaseUnused finds no one else holding it.
  // A picture whose pixels went to a texture is shared as it is while someone
  // holds it (its texture lives as long), and decoded anew once nobody does.
  // With a decoder set, a picture not yet decoded is null while the decoder
  // works (no authoring fault: ask again in a later frame); one the decoder
  // fails on is decoded here, so a bad file is reported as before.
  std::shared_ptr<const Image> LoadImage(std::string_view path);
  // LoadImage would answer at once, without reading or decoding a file.
  bool HasImage(std::string_view path) const;
  // Pictures wanted for their size alone, when nothing draws them (a headless
  // run without frames drawn): LoadImage then reads each file's header and
  // decodes no pixels. Such a picture holds no pixels, so once read it stays
  // cached. Switching empties the picture cache.
  void SetSizesOnly(bool on);
  bool SizesOnly() const { return sizesOnly_; }
  // Not owned; null decodes every picture at once, here.
  void SetImageDecoder(ImageDecoder* decoder) { decoder_ = decoder; }
  // The picture is with the decoder, not yet taken back.
  bool IsDecoding(std::string_view path) const { return decoding_.find(path) != decoding_.end(); }
  // Pictures handed to the decoder and not yet taken back; pictures decoded
  // here and by the decoder so far.
  std::size_t DecodingCount() const { return decoding_.size(); }
  std::size_t DecodedHere() const { return decodedHere_; }
  std::size_t DecodedByDecoder() const { return decodedByDecoder_; }
  // Drops cached pictures that only the cache refers to; returns how many.
  std::size_t ReleaseUnused();
  std::size_t CachedImageCount() const { return images_.size(); }
  // Bytes of decoded pixels the cached pictures hold.
  std::size_t CachedImageBytes() const;

 private:
  std::optional<std::filesystem::path> Find(std::string_view path);
  void Report(std::string_view path, const std::string& what);
  // The root's manifest, read at the first read after the root is set; null
  // for a folder without one (test data, a folder made by hand).
  const Manifest* GetManifest();

  // The listed file that path names (exact, then with an extension), if any.
  const std::string* Listed(std::string_view path);

  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<const Image>, std::less<>> images_;
  std::set<std::string, std::less<>> reported_;
  std::optional<Manifest> manifest_;
  bool manifestRead_ = false;
  std::optional<std::set<std::string, std::less<>>> arriving_;  // read on first use
  std::vector<std::string> wanted_;
  ImageDecoder* decoder_ = nullptr;
  std::set<std::string, std::less<>> decoding_;
  std::size_t decodedHere_ = 0, decodedByDecoder_ = 0;
  bool sizesOnly_ = false;
};

// The application's resource folder (--assets, or the one beside the binary).
Assets& GlobalAssets();

}  // namespace eng
