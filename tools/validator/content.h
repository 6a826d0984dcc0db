// The resource folder as the validator sees it: the application scenes and
// templates loaded through the engine's scene loader (so the validator reads
// exactly what the game reads), both text tables, and an index of the level's
// scenes. Every loaded node remembers the file it was written in.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/scene/node.h"
#include "validator/report.h"
#include "validator/text_table.h"

namespace validator {

// A scene of the level: a node carrying a SceneController.
struct SceneEntry {
  const eng::Node* node = nullptr;
  std::string name;
  const eng::Node* front = nullptr;  // the direct children of those names, if any
  const eng::Node* back = nullptr;
  // Both sides exist and are empty: a placeholder that nobody has authored yet.
  bool placeholder = false;
};

struct LoadProblem {
  Location where;
  std::string message;
};

class Content {
 public:
  // Loads everything; problems of loading go to LoadProblems(), never throw.
  explicit Content(std::filesystem::path root);
  Content(const Content&) = delete;
  Content& operator=(const Content&) = delete;
  ~Content();

  const std::filesystem::path& Root() const { return assets_.Root(); }
  // The container roots of the application scenes; null when missing or broken.
  const eng::Node* Level() const { return level_.get(); }
  const eng::Node* Intro() const { return intro_.get(); }
  // Templates by asset path ("Prefabs/chart", "prefabs/Sound").
  const std::map<std::string, std::unique_ptr<eng::Node>>& Templates() const { return templates_; }
  const eng::Node* Template(const std::string& path) const;

  const std::vector<SceneEntry>& Scenes() const { return scenes_; }
  const SceneEntry* Scene(const std::string& name) const;
  bool AnyPlaceholder() const;

  // Texts by language code ("en", "ru"); absent when the file is missing.
  const TextTable* Texts(const std::string& language) const;
  std::string TextFile(const std::string& language) const { return "Text/" + language + ".txt"; }

  const std::vector<LoadProblem>& LoadProblems() const { return problems_; }

  // The asset the path names exists with one of the given extensions
  // (".png", ".jpg", ...): a path without extension resolves as the game's does.
  bool AssetExists(const std::string& path, const std::vector<std::string>& extensions) const;
  std::optional<std::string> ReadText(const std::string& path) const;

  // Where a node was written, and its path of names below its file's
  // application scene or template ("room_1/back/luk").
  Location Where(const eng::Node& node) const;
  std::string PathOf(const eng::Node& node) const;

 private:
  std::unique_ptr<eng::Node> LoadTree(const std::string& path, bool required);
  void IndexScenes();

  mutable eng::Assets assets_;
  std::unique_ptr<eng::Node> level_, intro_;
  std::map<std::string, std::unique_ptr<eng::Node>> templates_;
  std::vector<SceneEntry> scenes_;
  std::map<std::string, TextTable> texts_;
  std::vector<LoadProblem> problems_;
  std::map<std::string, std::string> fileOfPath_;  // loader path -> relative file name
};

}  // namespace validator
