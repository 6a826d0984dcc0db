// The game binary: reads the command line, sets up the resource folder,
// preferences, language and random numbers, then runs on the desktop, in the
// browser, or headless under a script.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/headless_driver.h"
#include "app/options.h"
#include "app/replay.h"
#include "engine/assets/assets.h"
#include "engine/core/events.h"
#include "engine/core/language.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/platform.h"
#include "engine/prefs/file_prefs_storage.h"
#include "engine/prefs/global_prefs.h"
#include "game/core/device.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "app/screen_points.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/web/browser_clip_decoder.h"
#include "engine/platform/web/browser_image_decoder.h"
#include "engine/platform/web/idb_prefs_storage.h"
#include "engine/platform/web/web_browser.h"
#include "engine/scene/components.h"
#include "game/core/game_boot.h"
#include "game/core/locale.h"
#include "game/core/sound.h"

// The browser page: no command line, the resource folder at /assets (the
// page's packages put it there before main runs), preferences in IndexedDB.
// main() hands the frames to the browser and never returns, so what the
// frames use lives in statics.
namespace {

struct WebGame {
  std::unique_ptr<eng::Platform> platform;
  std::unique_ptr<app::GameHost> host;
  std::unique_ptr<app::ReplayWriter> recording;  // with ?record
  std::uint64_t seed = eng::Random::kDefaultSeed;
};

WebGame& Web() {
  static WebGame game;
  return game;
}

eng::web::BrowserClipDecoder& ClipsDecoder() {
  static eng::web::BrowserClipDecoder decoder;
  return decoder;
}

// With ?trace in the page's address, the events the headless driver writes to
// its trace go to the console as "trace {json}" lines, and so do the
// pointer's presses and releases as the game receives them.
void TraceToConsole() {
  eng::SetEventSink([](const std::string& ev, const nlohmann::json& fields) {
    nlohmann::ordered_json line = {{"frame", 0}, {"time", 0.0}, {"ev", ev}};
    if (Web().host) {
      line["frame"] = Web().host->GetWorld().FrameCount();
      line["time"] = Web().host->GetWorld().Time();
    }
    for (auto& [k, v] : fields.items()) line[k] = v;
    eng::web::ConsoleLog("trace " + line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  });
}

void TracePointer(const eng::FrameInput& in) {
  if (!eng::HasEventSink() || (!in.pointer.pressed && !in.pointer.released)) return;
  float x = in.width > 0 ? in.pointer.pos.x / float(in.width) : 0;
  float y = in.height > 0 ? in.pointer.pos.y / float(in.height) : 0;
  eng::EmitEvent("pointer",
                 {{"pressed", in.pointer.pressed}, {"released", in.pointer.released}, {"x", x}, {"y", y}});
}

// With ?record in the page's address the session is kept as a replay, every
// frame's input and time step, for the page's link to download: a player's
// report is then a run we can play again headless.
void StartRecording(int width, int height) {
  app::ReplayHeader h;
  h.seed = Web().seed;
  h.width = std::max(1, width);
  h.height = std::max(1, height);
  h.lang = game::Locale::Code();
  h.prefs = nlohmann::json::parse(eng::GlobalPrefs().ToJson(), nullptr, false);
  if (!h.prefs.is_object()) h.prefs = nlohmann::json::object();
  auto w = std::make_unique<app::ReplayWriter>();
  std::string error;
  if (w->Open("", h, error)) Web().recording = std::move(w);
  eng::Log("web: recording a replay");
}

}  // namespace

extern "C" {
// The replay recorded so far (with ?record), as a whole file; "" otherwise.
EMSCRIPTEN_KEEPALIVE const char* nw_replay_text() {
  static std::string text;
  text = Web().recording ? Web().recording->Text() : "";
  return text.c_str();
}

// The page calls this once the background download has put the rest of the
// resource folder in place: pictures the game asked for before are loaded now.
EMSCRIPTEN_KEEPALIVE void nw_resources_arrived() {
  if (!Web().host) return;
  eng::World& world = Web().host->GetWorld();
  std::size_t loaded = 0;
  for (eng::Node* root : {world.SceneRoot(), world.KeepRoot()})
    if (root) loaded += eng::LoadMissingPictures(*root);
  eng::Log("web: resources arrived, " + std::to_string(loaded) + " waiting pictures loaded");
}

// For the browser test (tests/web), called through Module.ccall.
EMSCRIPTEN_KEEPALIVE int nw_test_frames() {
  return Web().host ? int(Web().host->GetWorld().FrameCount()) : -1;
}
EMSCRIPTEN_KEEPALIVE double nw_test_time() { return Web().host ? Web().host->GetWorld().Time() : -1.0; }
EMSCRIPTEN_KEEPALIVE void nw_test_set_pref(const char* key, int value, int flushNow) {
  eng::GlobalPrefs().SetInt(key, value, flushNow != 0);
}
EMSCRIPTEN_KEEPALIVE int nw_test_get_pref(const char* key, int def) {
  return eng::GlobalPrefs().GetInt(key, def);
}
EMSCRIPTEN_KEEPALIVE const char* nw_test_audio_state() {
  static std::string state;
  state = eng::web::AudioState();
  return state.c_str();
}
// Where a player touches to hit the node named `name`, as the headless
// driver's `tap` aims: {"x","y"} in screen fractions from the bottom left and
// "hit", what a touch there picks; or {"error"}.
EMSCRIPTEN_KEEPALIVE const char* nw_test_point(const char* name) {
  static std::string out;
  nlohmann::json j;
  eng::Vec2 vp;
  eng::Node* node = nullptr;
  std::string err = Web().host ? app::PointOf(Web().host->GetWorld(), name, vp, node) : "no game";
  if (err.empty()) {
    eng::Node* hit = app::PickAt(Web().host->GetWorld(), vp);
    j = {{"x", vp.x}, {"y", vp.y}, {"hit", hit ? nlohmann::json(hit->Name()) : nlohmann::json(nullptr)}};
  } else {
    j = {{"error", err}};
  }
  out = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return out.c_str();
}
// The headless driver's `state` fields, and whether the game is busy (a view
// turn, fade or phone slide runs, or input is off) as its `idle` waits on.
EMSCRIPTEN_KEEPALIVE const char* nw_test_state() {
  static std::string out;
  if (!Web().host) return "null";
  eng::World& world = Web().host->GetWorld();
  nlohmann::json s = game::Hooks().State(world);
  s["busy"] = game::Hooks().Busy(world);
  out = s.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return out.c_str();
}
// How the start went: pictures decoded in the program and by the browser,
// sound clips decoded by the browser, scene files that loads took ready-parsed.
EMSCRIPTEN_KEEPALIVE const char* nw_test_start() {
  static std::string out;
  const eng::Assets& assets = eng::GlobalAssets();
  out = nlohmann::json{{"decodedHere", assets.DecodedHere()},
                       {"decodedByBrowser", assets.DecodedByDecoder()},
                       {"clipsDecodedByBrowser", eng::web::BrowserClipDecoder::Decoded()},
                       {"sceneFilesAhead", Web().host ? Web().host->SceneFiles().TakenCount() : 0}}
            .dump();
  return out.c_str();
}

// Sets the night clock, as the driver's `clock S`; "" or the reason it cannot.
EMSCRIPTEN_KEEPALIVE const char* nw_test_clock(double seconds) {
  static std::string out;
  out = Web().host ? game::Hooks().SetClock(Web().host->GetWorld(), seconds) : "no game";
  // The clock set from outside is part of the run: a replay sets it again.
  if (out.empty() && Web().recording) {
    char word[32];
    std::snprintf(word, sizeof word, "%.17g", seconds);
    Web().recording->Command({"clock", word});
  }
  return out.c_str();
}
}

namespace {

bool WebFrame(const eng::FrameInput& in, double dt) {
  app::GameHost& host = *Web().host;
  // Sprites whose pictures the browser has decoded since the last frame take them.
  eng::web::BrowserImageDecoder::NewFrame();
  eng::web::BrowserClipDecoder::NewFrame();
  if (eng::web::BrowserImageDecoder::TakeArrivals()) {
    eng::World& world = host.GetWorld();
    for (eng::Node* root : {world.SceneRoot(), world.KeepRoot()})
      if (root) eng::LoadMissingPictures(*root);
  }
  if (Web().recording) Web().recording->Frame(in, dt, eng::web::AudioState() != "suspended");
  host.Frame(in, dt);
  Web().platform->SetHoldOnPause(game::NightUnderWay(host.GetWorld()));
  TracePointer(in);
  if (!host.Failed()) return true;
  eng::web::NotifyFailure(host.Failure());
  return false;
}

// The start's steps after main's, each a task of its own: the sound
// output, the host, the manifest, the sounds decoded ahead, the first
// scene, then the frames once the renderer's shaders are ready.
void StartFrames(void*) {
  WebGame& w = Web();
  if (!w.platform->Prepare()) {
    emscripten_async_call(StartFrames, nullptr, 16);
    return;
  }
  w.platform->Run(&WebFrame);
}

// The sounds that came with the menu's package are handed to the browser's
// decoder now, so that the opening and the menu find them decoded when they
// first play them (the rest are decoded as they are first played).
void DecodeClipsAhead() {
  std::error_code ec;
  const std::filesystem::path folder = eng::GlobalAssets().Root() / "Audio";
  for (auto it = std::filesystem::directory_iterator(folder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != ".ogg") continue;
    const std::string name = it->path().stem().string();
    if (auto bytes = eng::GlobalAssets().ReadBytes("Audio/" + name)) ClipsDecoder().Start(name, *bytes);
  }
}

void StartGame() {
  WebGame& web = Web();
  eng::SetLanguageOverride(eng::ChooseLanguage(web.platform->Language()));
  eng::Log("web: language " + *eng::LanguageOverride());
  // Every visit plays nights of its own; a page under ?trace (the browser
  // tests) keeps the fixed seed, as the headless driver does without --seed.
  web.seed = eng::web::QueryHas("trace") && !eng::web::QueryHas("record") ? eng::Random::kDefaultSeed
                                                                          : eng::DrawLaunchSeed();
  eng::GlobalRandom().Seed(web.seed);
  game::Device().setKeepAwake = [](bool on) { Web().platform->SetKeepAwake(on); };
  game::Device().setTargetFps = [](int fps) { Web().platform->SetTargetFps(fps); };
  web.host =
      std::make_unique<app::GameHost>(app::Options{}, web.platform->GetRenderer(), web.platform->GetAudio());
  if (eng::web::QueryHas("record")) StartRecording(web.platform->Width(), web.platform->Height());
  emscripten_async_call(
      [](void*) {
        eng::GlobalAssets().ReadManifest();
        emscripten_async_call([](void*) { DecodeClipsAhead(); }, nullptr, 0);
        emscripten_async_call(
            [](void*) {
              WebGame& w = Web();
              if (!w.host->Start()) {
                eng::web::NotifyFailure(w.host->Failure());
                return;
              }
              // Read while the opening plays.
              w.host->PrepareScene("Level");
              emscripten_async_call(StartFrames, nullptr, 0);
            },
            nullptr, 0);
      },
      nullptr, 0);
}

}  // namespace

int main() {
  eng::SetLogSink([](const std::string& line) { eng::web::ConsoleLog(line); });
  if (eng::web::QueryHas("trace")) TraceToConsole();
  eng::GlobalAssets().SetRoot("/assets");
  auto prefs = std::make_unique<eng::Prefs>(std::make_unique<eng::IdbPrefsStorage>());
  prefs->SetObserver([](const std::string& key, eng::PrefValue v) {
    if (!eng::HasEventSink()) return;
    auto value = std::holds_alternative<int>(v) ? nlohmann::json(std::get<int>(v))
                                                : nlohmann::json(std::get<float>(v));
    eng::EmitEvent("pref", {{"key", key}, {"value", value}});
  });
  eng::SetGlobalPrefs(std::move(prefs));

  // Pictures and sounds are decoded by the browser, off this thread.
  static eng::web::BrowserImageDecoder decoder;
  eng::GlobalAssets().SetImageDecoder(&decoder);
  game::SetClipDecoder(&ClipsDecoder());
  // The start is a few steps, each a task of the page's own, so that the
  // page is never held for long: the WebGL context and the shaders handed
  // to the browser here, Web Audio (its output device is asked for as it
  // starts) next, then the steps of StartGame.
  WebGame& web = Web();
  web.platform = eng::MakeWebPlatform({});
  if (!web.platform) {
    eng::web::NotifyFailure("this browser cannot show WebGL 1");
    return app::kExitGameFailed;
  }
  emscripten_async_call(
      [](void*) {
        Web().platform->GetAudio();
        emscripten_async_call([](void*) { StartGame(); }, nullptr, 0);
      },
      nullptr, 0);
  return 0;
}

#else  // the desktop and headless binary

namespace {

std::filesystem::path ExeDir(const char* argv0) {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) p = std::filesystem::absolute(argv0, ec);
  return p.parent_path();
}

// A replay's preferences at launch, into a store in memory: playing a
// player's replay never touches this machine's own progress.
std::unique_ptr<eng::Prefs> ReplayPrefs(const nlohmann::json& values) {
  auto prefs = std::make_unique<eng::Prefs>(nullptr);
  for (auto& [key, v] : values.items()) {
    if (v.is_number_integer())
      prefs->SetInt(key, v.get<int>());
    else if (v.is_number())
      prefs->SetFloat(key, v.get<float>());
  }
  return prefs;
}

void SetUp(const app::Options& o, const char* argv0, const app::Replay* replay) {
  // The built resource folder sits beside the binary or one folder up (the build tree).
  std::filesystem::path assets = o.assets;
  if (assets.empty()) {
    assets = ExeDir(argv0) / "assets";
    if (!std::filesystem::is_directory(assets)) assets = ExeDir(argv0).parent_path() / "assets";
  }
  eng::GlobalAssets().SetRoot(assets);
  // Headless runs repeat (a fixed seed unless given one); the game in a
  // window plays nights of its own at every launch.
  if (o.seed)
    eng::GlobalRandom().Seed(*o.seed);
  else if (!o.headless)
    eng::GlobalRandom().Seed(eng::DrawLaunchSeed());
  if (!o.lang.empty()) eng::SetLanguageOverride(o.lang);
  std::filesystem::path data = o.data.empty() ? eng::DefaultDataDir() : std::filesystem::path(o.data);
  auto prefs =
      replay ? ReplayPrefs(replay->header.prefs)
             : std::make_unique<eng::Prefs>(data.empty() ? nullptr : eng::FilePrefsStorage::InDataDir(data));
  prefs->SetObserver([](const std::string& key, eng::PrefValue v) {
    if (!eng::HasEventSink()) return;
    nlohmann::json value = std::holds_alternative<int>(v) ? nlohmann::json(std::get<int>(v))
                                                          : nlohmann::json(std::get<float>(v));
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
  if (!app::CheckOutputs(*options, error)) {
    std::fprintf(stderr, "nightwatch: %s\n", error.c_str());
    return app::kExitBadCommandLine;
  }
  // Lines logged while the game is set up (a preference file set aside, ...)
  // reach the trace once the headless driver has opened it.
  std::vector<std::string> setUpLog;
  if (options->headless) eng::SetLogSink([&](const std::string& line) { setUpLog.push_back(line); });
  std::optional<app::Replay> replay;
  std::string replayError;
  if (!options->replay.empty()) {
    replay.emplace();
    if (app::LoadReplay(options->replay, *replay, replayError)) {
      options->seed = replay->header.seed;
      options->width = replay->header.width;
      options->height = replay->header.height;
      options->lang = replay->header.lang;
    } else {
      replay.reset();
    }
  }
  SetUp(*options, argv[0], replay ? &*replay : nullptr);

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
      if (!options->replay.empty()) driver.UseReplay(replay ? &*replay : nullptr, replayError);
      for (const std::string& line : setUpLog) eng::Log(line);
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
  game::Device().setKeepAwake = [&](bool on) { platform->SetKeepAwake(on); };
  game::Device().setTargetFps = [&](int fps) { platform->SetTargetFps(fps); };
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

#endif  // __EMSCRIPTEN__
