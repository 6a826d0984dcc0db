#include "validator/content.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_loader.h"
#include "validator/node_query.h"

namespace validator {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The loader builds nodes without saying where they came from, so each node
// object of a file gets one more component naming its file before the loader
// sees the text. The component type is registered by nobody and loads as
// inert data, which the checks skip.
constexpr const char* kSourceType = "nw.source";

void MarkNodes(json& node, const std::string& file) {
  if (!node.is_object()) return;
  if (!node.contains("include")) {
    if (!node.contains("components")) node["components"] = json::array();
    json& comps = node["components"];
    if (comps.is_array()) comps.push_back({{"type", kSourceType}, {"file", file}});
  }
  auto children = node.find("children");
  if (children != node.end() && children->is_array())
    for (json& child : *children) MarkNodes(child, file);
}

// Game components are read as data: a registry of engine types only keeps
// every game component inert, with its fields as written.
const eng::ComponentRegistry& EngineOnlyRegistry() {
  static const eng::ComponentRegistry registry = [] {
    eng::ComponentRegistry r;
    eng::RegisterEngineComponents(r);
    return r;
  }();
  return registry;
}

// Loader messages start with the loader's path of the file ("Scenes/room_1:
// /children/2: ..."); reports name the file itself and the JSON place.
LoadProblem ProblemFromLoader(const std::string& message, const std::map<std::string, std::string>& files) {
  LoadProblem p;
  std::size_t colon = message.find(": ");
  std::string path = colon == std::string::npos ? message : message.substr(0, colon);
  std::string rest = colon == std::string::npos ? "" : message.substr(colon + 2);
  auto it = files.find(path);
  p.where.file = it != files.end() ? it->second : path + ".json";
  if (!rest.empty() && rest.front() == '/') {
    std::size_t end = rest.find(": ");
    p.where.node = rest.substr(0, end);
    rest = end == std::string::npos ? "" : rest.substr(end + 2);
  }
  p.message = rest.empty() ? message : rest;
  return p;
}

// The engine logs missing assets as it looks them up; the validator reports
// them itself, so its own lookups stay quiet.
struct QuietLog {
  QuietLog() : previous(eng::SetLogSink([](const std::string&) {})) {}
  ~QuietLog() { eng::SetLogSink(previous); }
  eng::LogSink previous;
};

}  // namespace

Content::Content(fs::path root) : assets_(std::move(root)) {
  QuietLog quiet;
  level_ = LoadTree("Scenes/Level", true);
  if (assets_.Exists("Scenes/Intro")) intro_ = LoadTree("Scenes/Intro", false);

  for (const char* folder : {"Prefabs", "prefabs"}) {
    std::error_code ec;
    fs::path dir = Root() / folder;
    if (!fs::is_directory(dir, ec)) continue;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
      if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::string rel = fs::relative(file, Root(), ec).replace_extension().generic_string();
      if (auto tree = LoadTree(rel, false)) templates_[rel] = std::move(tree);
    }
  }

  for (const char* language : {"en", "ru"})
    if (auto text = assets_.ReadText(std::string("Text/") + language))
      texts_[language] = ParseTextTable(*text);

  IndexScenes();
}

Content::~Content() = default;

std::unique_ptr<eng::Node> Content::LoadTree(const std::string& path, bool required) {
  eng::SceneLoader loader(EngineOnlyRegistry(), [this](const std::string& p) -> std::optional<std::string> {
    auto file = assets_.Resolve(p);
    if (!file) return std::nullopt;
    auto text = assets_.ReadText(p);
    if (!text) return std::nullopt;
    std::error_code ec;
    std::string rel = fs::relative(*file, Root(), ec).generic_string();
    fileOfPath_[p] = rel;
    // Text that is not JSON goes to the loader untouched, so its message keeps
    // the right line and column.
    json j = json::parse(*text, nullptr, false);
    if (j.is_discarded()) return text;
    MarkNodes(j, rel);
    return j.dump();
  });
  loader.logErrors = false;
  auto tree = loader.Load(path);
  for (const std::string& e : loader.Errors()) {
    if (!required && e.starts_with(path + ": scene file not found")) continue;
    problems_.push_back(ProblemFromLoader(e, fileOfPath_));
  }
  return tree;
}

void Content::IndexScenes() {
  if (!level_) return;
  Walk(*level_, [&](const eng::Node& n) {
    if (!HasComponent(n, "SceneController")) return;
    SceneEntry e;
    e.node = &n;
    e.name = n.Name();
    for (const auto& child : n.Children()) {
      if (child->Name() == "front" && !e.front) e.front = child.get();
      if (child->Name() == "back" && !e.back) e.back = child.get();
    }
    e.placeholder = e.front && e.back && e.front->ChildCount() == 0 && e.back->ChildCount() == 0;
    scenes_.push_back(e);
  });
}

const eng::Node* Content::Template(const std::string& path) const {
  auto it = templates_.find(path);
  return it == templates_.end() ? nullptr : it->second.get();
}

const SceneEntry* Content::Scene(const std::string& name) const {
  for (const SceneEntry& e : scenes_)
    if (e.name == name) return &e;
  return nullptr;
}

bool Content::AnyPlaceholder() const {
  return std::any_of(scenes_.begin(), scenes_.end(), [](const SceneEntry& e) { return e.placeholder; });
}

const TextTable* Content::Texts(const std::string& language) const {
  auto it = texts_.find(language);
  return it == texts_.end() ? nullptr : &it->second;
}

bool Content::AssetExists(const std::string& path, const std::vector<std::string>& extensions) const {
  auto file = assets_.Resolve(path);
  if (!file) return false;
  std::string ext = file->extension().string();
  return std::find(extensions.begin(), extensions.end(), ext) != extensions.end();
}

std::optional<std::string> Content::ReadText(const std::string& path) const {
  QuietLog quiet;
  return assets_.ReadText(path);
}

Location Content::Where(const eng::Node& node) const {
  Location where;
  for (const eng::Node* n = &node; n && where.file.empty(); n = n->Parent())
    if (const json* fields = InertFields(*n, kSourceType)) where.file = fields->value("file", "");
  where.node = PathOf(node);
  return where;
}

std::string Content::PathOf(const eng::Node& node) const {
  std::vector<const eng::Node*> chain;
  for (const eng::Node* n = &node; n; n = n->Parent()) chain.push_back(n);
  const eng::Node* top = chain.back();
  // The application scenes' file roots are containers: the game's roots are their children.
  if ((top == level_.get() || top == intro_.get()) && chain.size() > 1) chain.pop_back();
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->Name();
  }
  return path;
}

}  // namespace validator
