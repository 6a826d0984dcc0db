// The game's component types as the scene data names them.
#include <gtest/gtest.h>

#include "engine/scene/component_registry.h"
#include "engine/scene/scene_loader.h"
#include "game/core/flashlight.h"
#include "game/core/game_boot.h"
#include "game/core/post_process.h"
#include "game/core/text_controller.h"
#include "game/locations/scene_controller.h"

namespace game {
namespace {

// Asking each new component for its own Type() also catches a class registered under another
// class's name, which a null check alone would miss.
TEST(GameComponents, EveryTypeIsRegisteredUnderItsDataName) {
  eng::ComponentRegistry r;
  RegisterComponents(r);
  for (const char* type : {"ObjectController", "TextController", "SceneController", "CameraController",
                           "Sound", "DDOL", "PostProcess", "PieChart", "Flashlight"}) {
    auto c = r.Create(type);
    ASSERT_NE(c, nullptr) << type;
    EXPECT_STREQ(c->Type(), type);
  }
}

TEST(GameComponents, SceneDataFillsTheirFields) {
  eng::ComponentRegistry r;
  eng::RegisterEngineComponents(r);
  RegisterComponents(r);
  // The include lookup finds nothing, so the scene consists of the inline text alone.
  eng::SceneLoader loader(r, [](const std::string&) { return std::nullopt; });
  // Errors are not logged; the test reads them from Errors() after loading.
  loader.logErrors = false;
  auto root = loader.LoadText(R"({"name": "room_1", "components": [
      {"type": "SceneController", "inside": true, "back": true},
      {"type": "TextController", "noinit": true},
      {"type": "PostProcess", "luminance": 0.4, "lensRadius": 0.5, "shift": 0.7},
      {"type": "Flashlight", "sz": 8}]})",
                              "test");
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(loader.Errors().empty());
  EXPECT_TRUE(loader.InertTypes().empty());
  auto* scene = root->Get<SceneController>();
  ASSERT_NE(scene, nullptr);
  EXPECT_TRUE(scene->inside);
  EXPECT_TRUE(scene->back);
  EXPECT_TRUE(root->Get<TextController>()->noinit);
  // JSON numbers are read as doubles and 0.4 has no exact binary form, so the float fields are
  // compared with a small tolerance.
  EXPECT_FLOAT_EQ(root->Get<PostProcess>()->luminance, 0.4f);
  EXPECT_FLOAT_EQ(root->Get<PostProcess>()->shift, 0.7f);
  // The data holds the integer 8 here, which must fill a float field as well as a fractional
  // number does.
  EXPECT_FLOAT_EQ(root->Get<Flashlight>()->sz, 8);
}

}  // namespace
}  // namespace game
