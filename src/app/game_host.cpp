#include "app/game_host.h"

#include "engine/assets/assets.h"
#include "engine/core/events.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/scene/components.h"
#include "game/core/game_boot.h"
#include "game/core/sound.h"

namespace app {

GameHost::GameHost(const Options& options, eng::Renderer& renderer, eng::AudioBackend& audio)
    : options_(options), renderer_(renderer), audio_(audio) {
  auto& registry = eng::ComponentRegistry::Global();
  static bool registered = false;
  if (!registered) {
    game::RegisterComponents(registry);
    registered = true;
  }
  game::SetAudioBackend(&audio_);
  world_ = std::make_unique<eng::World>();
  // Frames that are not drawn need the pictures' sizes (for picking), not their pixels.
  eng::GlobalAssets().SetSizesOnly(!options_.draw);
  // The application's pictures are drawn by this one cache: a backdrop's
  // pixels go once they are a texture.
  eng::AtlasOptions textures;
  textures.releaseOwnPixels = true;
  frameRenderer_ = std::make_unique<eng::FrameRenderer>(renderer_, textures);
  sceneFiles_ = std::make_unique<eng::SceneFileCache>(
      [](const std::string& path) { return eng::GlobalAssets().ReadText(path); });
  world_->SetSceneSource([this, &registry](const std::string& name) {
    eng::SceneLoader loader(registry,
                            [](const std::string& path) { return eng::GlobalAssets().ReadText(path); });
    loader.cache = sceneFiles_.get();
    return loader.Load("Scenes/" + name);
  });
  world_->onSceneLoaded = [this](const std::string& name) {
    camerasFitted_ = false;
    eng::EmitEvent("load", {{"scene", name}});
  };
  world_->Routines().onError = [this](const std::string& kind, std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      failure_ = "routine " + kind + " failed: " + ex.what();
    } catch (...) {
      failure_ = "routine " + kind + " failed";
    }
  };
}

GameHost::~GameHost() {
  world_.reset();
  game::SetAudioBackend(nullptr);
}

bool GameHost::Start() {
  std::string first = game::FirstScene();
  if (!world_->LoadNow(first)) {
    failure_ = "cannot load the scene " + first;
    return false;
  }
  return true;
}

void GameHost::PrepareScene(const std::string& name) { sceneFiles_->Prepare("Scenes/" + name); }

void GameHost::Frame(const eng::FrameInput& input, double dt) {
  // About a tenth of the largest level's text a frame.
  constexpr std::size_t kSceneBytesPerFrame = 48 * 1024;
  if (sceneFiles_->Pending()) sceneFiles_->Step(kSceneBytesPerFrame);
  auto& in = eng::Input();
  in.pointer = input.pointer;
  in.width = input.width;
  in.height = input.height;
  in.resized = input.resized;
  // The cameras come with the application scene, so their aspect is set when
  // one loads and when the screen changes shape, not searched for every frame.
  if (!camerasFitted_ || input.width != fittedWidth_ || input.height != fittedHeight_) {
    for (auto* cam : world_->FindAllActive<eng::Camera>()) cam->aspect = in.Aspect();
    camerasFitted_ = true;
    fittedWidth_ = input.width;
    fittedHeight_ = input.height;
  }
  try {
    if (options_.draw)
      world_->Frame(dt, [&] { frameRenderer_->Render(*world_, in.width, in.height); });
    else
      world_->Frame(dt);
  } catch (const std::exception& e) {
    failure_ = e.what();
  }
  audio_.Update(dt);
}

}  // namespace app
