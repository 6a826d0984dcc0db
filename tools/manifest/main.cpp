// nw_manifest RESOURCE_FOLDER: writes RESOURCE_FOLDER/manifest.json listing
// every regular file below it (the manifest itself left out) with its size
// and SHA-256. The file is replaced only when its text changes, so builds
// that change nothing leave it untouched.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/manifest.h"

namespace fs = std::filesystem;

// Returns 2 for a wrong call, 1 for a failure, and 0 both when the manifest was replaced and when
// it already matched.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: nw_manifest RESOURCE_FOLDER\n");
    return 2;
  }
  const fs::path root = argv[1];
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    std::fprintf(stderr, "nw_manifest: %s is not a folder\n", root.c_str());
    return 1;
  }
  eng::Manifest manifest;
  // A failed step sets ec and ends the loop, so the test after it tells a broken listing from a
  // finished one.
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::string path = it->path().lexically_relative(root).generic_string();
    // The whole relative path is compared, so only the manifest directly in the root is left out,
    // not a file of that name in a subfolder.
    if (path == eng::Manifest::kFileName) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    manifest.Add(path, bytes);
  }
  if (ec) {
    std::fprintf(stderr, "nw_manifest: cannot list %s: %s\n", root.c_str(), ec.message().c_str());
    return 1;
  }
  const fs::path out = root / eng::Manifest::kFileName;
  const std::string text = manifest.ToJson();
  std::stringstream old;
  // A manifest that does not exist yet reads as empty text, which differs from the new text and so
  // leads to a write.
  old << std::ifstream(out, std::ios::binary).rdbuf();
  if (old.str() == text) return 0;
  const fs::path temp = root / (std::string(eng::Manifest::kFileName) + ".tmp");
  {
    // The block closes the stream before the rename, so the finished file is what gets moved into
    // place.
    std::ofstream o(temp, std::ios::binary | std::ios::trunc);
    o << text;
    if (!o) {
      std::fprintf(stderr, "nw_manifest: cannot write %s\n", temp.c_str());
      return 1;
    }
  }
  fs::rename(temp, out, ec);
  if (ec) {
    std::fprintf(stderr, "nw_manifest: cannot replace %s: %s\n", out.c_str(), ec.message().c_str());
    return 1;
  }
  return 0;
}
