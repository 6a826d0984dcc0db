/*
 * Turns JSON scene files into node trees that belong to no world yet. Load goes through Include,
 * which takes a parsed file from the cache or reads and parses it, and BuildFile then runs the
 * recursive Build; a node with an include enters Include again. A LoadError is caught at the
 * nearest child or file and kept in errors_. SceneFileCache does the reading and parsing
 * beforehand in small steps, and the loader takes each result once.
 */
#include "engine/scene/scene_loader.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

using nlohmann::json;

SceneLoader::SceneLoader(const ComponentRegistry& registry, ReadText read)
    : registry_(registry), read_(std::move(read)) {}

void SceneLoader::Error(const std::string& msg) {
  errors_.push_back(msg);
  if (logErrors) Log(msg);
}

std::unique_ptr<Node> SceneLoader::Load(const std::string& path) { return Include(path, Layer::Default); }

std::unique_ptr<Node> SceneLoader::Include(const std::string& path, Layer inherited) {
  // The stack holds only the files being built now, so A including B including A is refused, while
  // one file included twice side by side is fine.
  if (std::find(includeStack_.begin(), includeStack_.end(), path) != includeStack_.end()) {
    Error(includeStack_.back() + ": includes " + path + ", which includes itself");
    return nullptr;
  }
  if (cache) {
    // This pointer must outlive BuildFile, which works on references into the document. A second
    // include of the same file finds the cache entry gone and reads the text.
    if (std::shared_ptr<const json> parsed = cache->Take(path)) {
      includeStack_.push_back(path);
      auto node = BuildFile(*parsed, path, inherited);
      includeStack_.pop_back();
      return node;
    }
  }
  auto text = read_(path);
  if (!text) {
    Error(path + ": scene file not found" +
          (includeStack_.empty() ? "" : " (included by " + includeStack_.back() + ")"));
    return nullptr;
  }
  includeStack_.push_back(path);
  auto node = Parse(*text, path, inherited);
  includeStack_.pop_back();
  return node;
}

std::unique_ptr<Node> SceneLoader::LoadText(const std::string& text, const std::string& file) {
  return Parse(text, file, Layer::Default);
}

namespace {
// byte counts from 1 and points at the offending character.
std::string LineColumn(const std::string& text, std::size_t byte) {
  std::size_t line = 1, col = 1;
  for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}
}  // namespace

std::unique_ptr<Node> SceneLoader::Parse(const std::string& text, const std::string& file, Layer inherited) {
  json j;
  try {
    j = json::parse(text);
  } catch (const json::parse_error& e) {
    Error(file + ": " + LineColumn(text, e.byte) + ": not valid JSON");
    return nullptr;
  }
  return BuildFile(j, file, inherited);
}

std::unique_ptr<Node> SceneLoader::BuildFile(const json& j, const std::string& file, Layer inherited) {
  try {
    return Build(j, file, "", inherited);
  } catch (const LoadError& e) {
    Error(e.what());
    // Reached when the file's root node fails; bad nodes below it are dropped by Build's own loop.
    return nullptr;
  } catch (const json::exception& e) {
    // Build's loop over children catches only LoadError, so a json exception at any depth of this
    // file ends here and the whole file is given up.
    Error(file + ": " + e.what());
    return nullptr;
  }
}

std::unique_ptr<Node> SceneLoader::Build(const json& j, const std::string& file, const std::string& place,
                                         Layer inherited) {
  auto fail = [&](const std::string& what) {
    throw LoadError(file + ": " + (place.empty() ? "/" : place) + ": " + what);
  };
  if (!j.is_object()) fail("expected a node object");
  // Tested before the increment, because nothing would lower the count again if this threw after
  // it.
  if (depth_ >= kMaxDepth) fail("nodes nested deeper than " + std::to_string(kMaxDepth));
  ++depth_;
  // Lowers the depth on every way out, including a throw, so a failed child does not use up depth
  // for its siblings.
  struct Leave {
    int& depth;
    ~Leave() { --depth; }
  } leave{depth_};
  FieldReader r(j, file, place);

  std::unique_ptr<Node> node;
  Layer layer = inherited;
  if (r.Has("layer")) {
    layer = LayerFromName(r.String("layer", "Default"));
    if (layer == Layer::Unknown) r.Fail("layer", "expected \"Default\" or \"UI\"");
  }

  // The included file supplies the content; components and children written beside an include are
  // not read. The include node and the included root each take one level of depth.
  if (r.Has("include")) {
    std::string inc = r.String("include", "");
    node = Include(inc, inherited);  // without a layer of its own, the included tree takes its parent's
    if (!node) return nullptr;       // reported; the including tree loads without it
    if (r.Has("layer")) {
      // An explicit layer on the include applies to the whole included tree.
      std::function<void(Node&)> set = [&](Node& n) {
        // This also replaces layers that nodes in the included file chose for themselves.
        n.SetLayer(layer);
        for (auto& c : n.Children()) set(*c);
      };
      set(*node);
    }
  } else {
    if (!r.Has("name")) fail("a node needs a \"name\"");
    // Include nodes are not counted, as the node they yield was counted when its own file was
    // built.
    if (built_ >= kMaxNodes) fail("more than " + std::to_string(kMaxNodes) + " nodes in one load");
    ++built_;
    node = std::make_unique<Node>(r.String("name", ""));
    node->SetLayer(layer);
    if (r.Has("components")) {
      const json& comps = j.at("components");
      if (!comps.is_array()) r.Fail("components", "expected an array");
      for (std::size_t i = 0; i < comps.size(); ++i) {
        // Places grow with the recursion, as in /children/2/components/0, and index from 0.
        std::string cplace = place + "/components/" + std::to_string(i);
        FieldReader cr(comps[i], file, cplace);
        // Nothing in this loop catches the error, so one bad component drops its whole node,
        // unlike a bad child below.
        if (!comps[i].is_object() || !cr.Has("type"))
          throw LoadError(file + ": " + cplace + ": expected a component with a \"type\"");
        std::string type = cr.String("type", "");
        auto c = registry_.Create(type);
        if (!c) {
          auto inert = std::make_unique<InertComponent>();
          inert->typeName = type;
          // insert reports whether the type is new, which keeps the log to one line per type.
          if (inert_.insert(type).second && logErrors)
            Log("component type " + type + " has no code yet; kept as data");
          c = std::move(inert);
        }
        // Fields are loaded before the node takes the component, so it is complete before anything
        // could wake it.
        c->Load(cr);
        node->AddComponent(std::move(c));
      }
    }
    if (r.Has("children")) {
      const json& ch = j.at("children");
      if (!ch.is_array()) r.Fail("children", "expected an array");
      for (std::size_t i = 0; i < ch.size(); ++i) {
        std::string cplace = place + "/children/" + std::to_string(i);
        std::unique_ptr<Node> child;
        try {
          child = Build(ch[i], file, cplace, layer);
        } catch (const LoadError& e) {
          // A bad child is left out; its siblings still load.
          Error(e.what());
        }
        // A null child is one whose include failed and was already reported, or one that threw.
        if (child) node->AddChild(std::move(child));
      }
    }
  }
  if (r.Has("name") && r.Has("include")) node->SetName(r.String("name", ""));
  if (r.Has("active")) node->SetActive(r.Bool("active", true));
  // The current values serve as defaults, so an included root keeps its own transform where the
  // include gives none. Rotation is set only when present, which avoids a round trip through Euler
  // angles.
  node->localPosition = r.V3("pos", node->localPosition);
  if (r.Has("rot")) node->SetLocalEuler(r.V3("rot", {}));
  node->localScale = r.V3("scale", node->localScale);
  return node;
}

void SceneFileCache::Prepare(const std::string& path) {
  // Paths stay in seen_ for good, so each is queued at most once and files including each other
  // cannot loop.
  if (seen_.insert(path).second) queue_.push_back(path);
}

bool SceneFileCache::Step(std::size_t bytes) {
  std::size_t done = 0;
  // The last file may overshoot the budget: with 1000 bytes and files of 600, two are parsed. A
  // budget of 0 does nothing.
  while (!queue_.empty() && done < bytes) {
    std::string path = queue_.front();
    queue_.erase(queue_.begin());
    std::optional<std::string> text = read_(path);
    if (!text) continue;
    done += text->size();
    // The false argument turns off exceptions; malformed text gives a discarded value and is
    // skipped.
    auto j = std::make_shared<json>(json::parse(*text, nullptr, false));
    if (j->is_discarded()) continue;
    QueueIncludes(*j, 0);
    parsed_[path] = std::move(j);
  }
  return !queue_.empty();
}

void SceneFileCache::QueueIncludes(const json& j, int depth) {
  // Uses the loader's own limit on nesting, counted afresh for each file.
  if (depth >= SceneLoader::kMaxDepth) return;
  if (j.is_object()) {
    if (auto it = j.find("include"); it != j.end() && it->is_string()) Prepare(it->get<std::string>());
    if (auto it = j.find("children"); it != j.end())
      for (const json& child : *it) QueueIncludes(child, depth + 1);
  }
}

std::shared_ptr<const json> SceneFileCache::Take(const std::string& path) {
  auto it = parsed_.find(path);
  if (it == parsed_.end()) return nullptr;
  // Moved out before the erase, leaving the caller as the holder of the document.
  std::shared_ptr<const json> j = std::move(it->second);
  parsed_.erase(it);
  ++taken_;
  return j;
}

}  // namespace eng
