// Builds node trees from scene files (see docs/scene-format.md). Errors name
// the file and the JSON place; a broken include is left out and the rest of
// the tree still loads.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/component_registry.h"
#include "engine/scene/node.h"

namespace eng {

class SceneFileCache;

class SceneLoader {
 public:
  using ReadText = std::function<std::optional<std::string>(const std::string& path)>;
  SceneLoader(const ComponentRegistry& registry, ReadText read);

  // The root node of the file at path (resource-folder path without
  // extension), detached from any world; null when the file itself cannot be
  // read or is malformed. Every problem is appended to Errors().
  std::unique_ptr<Node> Load(const std::string& path);
  // The same from JSON text, for tests and tools.
  std::unique_ptr<Node> LoadText(const std::string& text, const std::string& file);

  const std::vector<std::string>& Errors() const { return errors_; }
  // Types seen that no code registered (each reported once per loader).
  const std::set<std::string>& InertTypes() const { return inert_; }
  // Also log each error and each new inert type as it happens.
  bool logErrors = true;
  // Files parsed ahead of the load (not owned; may be null): each is taken
  // from there once, instead of being read and parsed now.
  SceneFileCache* cache = nullptr;

 private:
  std::unique_ptr<Node> Include(const std::string& path, Layer inherited);
  std::unique_ptr<Node> Parse(const std::string& text, const std::string& file, Layer inherited);
  std::unique_ptr<Node> BuildFile(const nlohmann::json& j, const std::string& file, Layer inherited);
  std::unique_ptr<Node> Build(const nlohmann::json& j, const std::string& file, const std::string& place,
                              Layer inherited);
  void Error(const std::string& msg);

  const ComponentRegistry& registry_;
  ReadText read_;
  std::vector<std::string> errors_;
  std::vector<std::string> includeStack_;
  // Nodes being built, the outermost first, across includes: a tree deeper
  // than any scene needs is refused before it can exhaust the stack.
  int depth_ = 0;
  // Nodes built by this loader: files that include each other several times
  // over multiply, and a load stops growing past what any level holds.
  int built_ = 0;

 public:
  static constexpr int kMaxDepth = 128;
  static constexpr int kMaxNodes = 100000;
  std::set<std::string> inert_;
};

// Scene files read and parsed ahead of the load that needs them, a little at
// a time (a frame's worth), so that the load itself only builds nodes: a
// level of many files is then no long stall of its own. Each parsed file is
// handed to a load once and then forgotten; a file that cannot be read or
// parsed here is left for the load, which reports it as ever.
class SceneFileCache {
 public:
  explicit SceneFileCache(SceneLoader::ReadText read) : read_(std::move(read)) {}

  // Queues the file at path and, once it is parsed, the files it includes.
  void Prepare(const std::string& path);
  // Reads and parses queued files until at least `bytes` of text have been
  // parsed or none is left; true while files are left.
  bool Step(std::size_t bytes);
  bool Pending() const { return !queue_.empty(); }
  // The parsed file, handed over once; null when it was not prepared.
  std::shared_ptr<const nlohmann::json> Take(const std::string& path);
  // Files parsed and not yet taken; files taken by loads so far.
  std::size_t ParsedCount() const { return parsed_.size(); }
  std::size_t TakenCount() const { return taken_; }

 private:
  void QueueIncludes(const nlohmann::json& j, int depth);

  SceneLoader::ReadText read_;
  std::vector<std::string> queue_;
  std::set<std::string> seen_;
  std::map<std::string, std::shared_ptr<const nlohmann::json>> parsed_;
  std::size_t taken_ = 0;
};

}  // namespace eng
