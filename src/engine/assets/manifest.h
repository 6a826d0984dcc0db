// The list of the files a build shipped in its resource folder, with the
// size and SHA-256 of each ("manifest.json" at the folder's root, written by
// the content pipeline). A file that differs from its entry was corrupted or
// replaced after the build, and is not handed to a decoder.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace eng {

class Manifest {
 public:
  static constexpr const char* kFileName = "manifest.json";

  struct Entry {
    std::uint64_t size = 0;
    std::string sha256;  // lowercase hex
  };

  // The manifest's JSON: {"files": {"Audio/alarm.ogg": {"size": N, "sha256": "..."}}};
  // nullopt when it is not one.
  static std::optional<Manifest> Parse(std::string_view text);
  std::string ToJson() const;

  void Add(const std::string& path, std::span<const std::uint8_t> bytes);
  // The entry of a path relative to the resource folder ("/" separated).
  const Entry* Find(std::string_view path) const;
  // False when the path has an entry that the bytes do not match.
  bool Matches(std::string_view path, std::span<const std::uint8_t> bytes) const;
  std::size_t Size() const { return files_.size(); }

 private:
  std::map<std::string, Entry, std::less<>> files_;
};

}  // namespace eng
