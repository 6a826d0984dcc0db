/*
 * Keeps a map from file path to size and SHA-256, filled either by Parse from JSON or by Add from
 * a file's bytes. ToJson writes the form that Parse reads, and Matches checks bytes against the
 * map.
 */
#include "engine/assets/manifest.h"

#include <nlohmann/json.hpp>

#include "engine/core/sha256.h"

namespace eng {

std::optional<Manifest> Manifest::Parse(std::string_view text) {
  // With exceptions off, bad JSON yields a discarded value, which fails the is_object test below.
  nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object() || !doc.contains("files") || !doc["files"].is_object()) return std::nullopt;
  Manifest m;
  for (const auto& [path, entry] : doc["files"].items()) {
    // One malformed entry rejects the whole manifest; a negative or fractional size counts as
    // malformed.
    if (!entry.is_object() || !entry.contains("size") || !entry["size"].is_number_unsigned() ||
        !entry.contains("sha256") || !entry["sha256"].is_string())
      return std::nullopt;
    m.files_[path] = {entry["size"].get<std::uint64_t>(), entry["sha256"].get<std::string>()};
  }
  return m;
}

std::string Manifest::ToJson() const {
  // The ordered kind keeps insertion order, so "size" is written before "sha256".
  nlohmann::ordered_json files = nlohmann::ordered_json::object();
  for (const auto& [path, e] : files_) files[path] = {{"size", e.size}, {"sha256", e.sha256}};
  return nlohmann::ordered_json{{"files", files}}.dump(1) + "\n";
}

// Adding a path again replaces its entry.
void Manifest::Add(const std::string& path, std::span<const std::uint8_t> bytes) {
  files_[path] = {bytes.size(), Sha256Hex(bytes)};
}

const Manifest::Entry* Manifest::Find(std::string_view path) const {
  auto it = files_.find(path);
  return it == files_.end() ? nullptr : &it->second;
}

bool Manifest::Matches(std::string_view path, std::span<const std::uint8_t> bytes) const {
  const Entry* e = Find(path);
  // The size first: a truncated or grown file is told without hashing it.
  return !e || (e->size == bytes.size() && e->sha256 == Sha256Hex(bytes));
}

}  // namespace eng
