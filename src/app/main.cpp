// The game binary: reads the command line, sets up the resource folder,
// preferences, language and random numbers, then runs on the desktop, in the
// browser, or headless under a script.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/headless_driver.h"
#include "app/options.h"
#include "engine/assets/assets.h"
#include "engine/core/events.h"
#include "engine/core/language.h"
#include "engine/core/random.h"
#include "engine/platform/platform.h"
#include "engine/prefs/file_prefs_storage.h"
#include "engine/prefs/global_prefs.h"

namespace {

std::filesystem::path ExeDir(const char* argv0) {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) p = std::filesystem::absolute(argv0, ec);
  return p.parent_path();
}

void SetUp(const app::Options& o, const char* argv0) {
  // The built resource folder sits beside the binary or one folder up (the build tree).
  std::filesystem::path assets = o.assets;
  if (assets.empty()) {
    assets = ExeDir(argv0) / "assets";
    if (!std::filesystem::is_directory(assets)) assets = ExeDir(argv0).parent_path() / "assets";
  }
  eng::GlobalAssets().SetRoot(assets);
  if (o.seed) eng::GlobalRandom().Seed(*o.seed);
  if (!o.lang.empty()) eng::SetLanguageOverride(o.lang);
  std::filesystem::path data = o.data.empty() ? eng::DefaultDataDir() : std::filesystem::path(o.data);
  auto prefs = std::make_unique<eng::Prefs>(data.empty() ? nullptr : eng::FilePrefsStorage::InDataDir(data));
  prefs->SetObserver([](const std::string& key, eng::PrefValue v) {
    if (!eng::HasEventSink()) return;
    nlohmann::json value = std::holds_alternative<int>(v) ? nlohmann::json(std::get<int>(v)) : nlohmann::json(std::get<float>(v));
    eng::EmitEvent("pref", {{"key", key}, {"value", value}});
  });
  eng::SetGlobalPrefs(std::move(prefs));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "nightwatch: %s\n%s", error.c_str(), app::Usage());
    return app::kExitBadCommandLine;
  }
  SetUp(*options, argv[0]);

  if (options->headless) {
    std::unique_ptr<eng::Renderer> renderer;
    if (!options->shots.empty()) {
      renderer = eng::MakeOffscreenRenderer(options->width, options->height);
      if (!renderer) std::fprintf(stderr, "nightwatch: no offscreen renderer; shots will fail\n");
    }
    if (!renderer) renderer = eng::MakeNullRenderer();
    auto audio = eng::MakeHeadlessAudio();
    int code;
    {
      app::GameHost host(*options, *renderer, *audio);
      app::HeadlessDriver driver(*options, host);
      code = driver.Run();
    }
    eng::GlobalPrefs().Flush();
    return code;
  }

  eng::PlatformOptions po;
  po.width = options->width;
  po.height = options->height;
  po.fullscreen = options->fullscreen;
  auto platform = eng::MakeDesktopPlatform(po);
  if (!platform) {
    std::fprintf(stderr, "nightwatch: cannot open a window\n");
    return app::kExitGameFailed;
  }
  eng::SetLanguageOverride(eng::ChooseLanguage(platform->Language()));
  app::GameHost host(*options, platform->GetRenderer(), platform->GetAudio());
  if (!host.Start()) {
    std::fprintf(stderr, "nightwatch: %s\n", host.Failure().c_str());
    return app::kExitGameFailed;
  }
  platform->Run([&](const eng::FrameInput& in, double dt) {
    host.Frame(in, dt);
    return !host.Failed();
  });
  eng::GlobalPrefs().Flush();
  if (host.Failed()) {
    std::fprintf(stderr, "nightwatch: %s\n", host.Failure().c_str());
    return app::kExitGameFailed;
  }
  return 0;
}
