// Runs the game on whichever platform: owns the world, the scene loader and
// the frame renderer, and steps one frame from the platform's input.
#pragma once

#include <memory>
#include <string>

#include "app/options.h"
#include "engine/audio/audio_backend.h"
#include "engine/platform/platform.h"
#include "engine/render/frame_renderer.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/world.h"

namespace app {

class GameHost {
 public:
  GameHost(const Options& options, eng::Renderer& renderer, eng::AudioBackend& audio);
  ~GameHost();
  // Loads the first scene; false when it cannot be loaded.
  bool Start();
  // Reads and parses the application scene's files ahead, a frame's share
  // in each frame from now on, so that its load only builds it.
  void PrepareScene(const std::string& name);
  const eng::SceneFileCache& SceneFiles() const { return *sceneFiles_; }
  void Frame(const eng::FrameInput& input, double dt);
  eng::World& GetWorld() { return *world_; }
  eng::Renderer& GetRenderer() { return renderer_; }
  eng::AudioBackend& GetAudio() { return audio_; }
  bool Failed() const { return !failure_.empty(); }
  const std::string& Failure() const { return failure_; }

 private:
  Options options_;
  eng::Renderer& renderer_;
  eng::AudioBackend& audio_;
  std::unique_ptr<eng::World> world_;
  std::unique_ptr<eng::SceneFileCache> sceneFiles_;
  std::unique_ptr<eng::FrameRenderer> frameRenderer_;
  std::string failure_;
  bool camerasFitted_ = false;
  int fittedWidth_ = 0, fittedHeight_ = 0;
};

}  // namespace app
