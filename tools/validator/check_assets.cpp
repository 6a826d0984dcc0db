// Assets named in the code and in the data: every clip the code plays, every
// picture a scene object or sprite names, every material a sprite names.
#include "engine/scene/components.h"
#include "engine/scene/particles.h"
#include "validator/check_common.h"
#include "validator/checks.h"

namespace validator {

namespace {

const std::vector<std::string> kPictureExtensions = {".png", ".jpg"};

// Tests up to four names per node: its resource, its Sprite's own picture, its Sprite's material
// and its particles' picture. An empty name asks for nothing and passes. Particles are tested
// outside the Sprite branch, so a node without a Sprite is covered too.
void CheckPictures(const Content& c, Report& r, const eng::Node& root) {
  Walk(root, [&](const eng::Node& n) {
    if (const auto* sprite = n.Get<eng::Sprite>()) {
      // A label's resource is its text key, not a picture.
      const std::string resource = HasComponent(n, "TextController") ? "" : Resource(n);
      if (!resource.empty() && !c.AssetExists(resource, kPictureExtensions))
        r.Fail(c.Where(n), "picture",
               "shows the picture " + Quote(resource) + ", which the resource folder lacks");
      if (!sprite->picturePath.empty()) {
        if (!c.AssetExists(sprite->picturePath, kPictureExtensions))
          r.Fail(c.Where(n), "picture",
                 "its Sprite names the picture " + Quote(sprite->picturePath) +
                     ", which the resource folder lacks");
        else if (SceneOf(n) && HasComponent(n, "ObjectController"))
          r.Warn(c.Where(n), "picture",
                 "a scene element should name its picture in its ObjectController's resource and leave the "
                 "Sprite's "
                 "empty, so a hidden scene can drop it");
      }
      // Material names are written without folder or extension: "glow" is looked up as
      // Materials/glow with the extension .json.
      if (!sprite->materialName.empty() && !c.AssetExists("Materials/" + sprite->materialName, {".json"}))
        r.Fail(c.Where(n), "material",
               "its Sprite uses the material " + Quote(sprite->materialName) + ", which Materials/ lacks");
    }
    if (const auto* particles = n.Get<eng::Particles>())
      if (!particles->picturePath.empty() && !c.AssetExists(particles->picturePath, kPictureExtensions))
        r.Fail(c.Where(n), "picture",
               "its particles show the picture " + Quote(particles->picturePath) +
                   ", which the resource folder lacks");
  });
}

// Checks every .json file directly in Materials/, whether or not a sprite uses it. A missing
// folder is no finding here, because a sprite that names a material is already reported by
// CheckPictures.
void CheckMaterialFiles(const Content& c, Report& r) {
  std::error_code ec;
  const std::filesystem::path dir = c.Root() / "Materials";
  if (!std::filesystem::is_directory(dir, ec)) return;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.path().extension() != ".json") continue;
    const std::string rel = "Materials/" + entry.path().filename().string();
    auto text = c.ReadText(rel);
    // With exceptions turned off, broken JSON gives a discarded value, and an unreadable file
    // gives null. Neither is an object, so both fail the two tests below and get the same finding
    // as a wrong layout.
    nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    // The type and the key are tested before j["kind"] is read, because indexing a non-object can
    // throw and indexing a missing key would add it.
    const bool kindOk = j.is_object() && j.contains("kind") && j["kind"].is_string() &&
                        (j["kind"] == "flat" || j["kind"] == "sprite");
    // Exactly four numbers are needed: [1, 0.5, 0, 1] passes and [1, 0.5, 0] fails. The range of
    // the numbers is not tested.
    bool colorOk = j.is_object() && j.contains("color") && j["color"].is_array() && j["color"].size() == 4;
    if (colorOk)
      for (const auto& v : j["color"]) colorOk = colorOk && v.is_number();
    if (!kindOk || !colorOk)
      r.Fail({rel, "-"}, "material",
             "a material is {\"kind\": \"flat\" or \"sprite\", \"color\": [r, g, b, a]}");
  }
}

}  // namespace

// Sounds and material files are checked even when there is no level or intro to walk; a null tree
// is simply skipped.
void CheckAssets(const Content& c, Report& r) {
  for (const std::string& name : SoundNames())
    if (!c.AssetExists("Audio/" + name, {".ogg"}))
      r.Fail({"Audio/" + name + ".ogg", "-"}, "sound",
             "the game plays the sound " + Quote(name) + " by name");
  if (c.Level()) CheckPictures(c, r, *c.Level());
  if (c.Intro()) CheckPictures(c, r, *c.Intro());
  for (const auto& [path, root] : c.Templates()) CheckPictures(c, r, *root);
  CheckMaterialFiles(c, r);
}

}  // namespace validator
