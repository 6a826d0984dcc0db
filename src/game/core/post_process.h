// The post effect on the world camera: the scene is drawn into a target of
// the screen's size, then to the screen through the post material (lens
// distortion and colour). The engine's frame renderer owns the target and the
// material; this component writes their settings.
#pragma once

#include <string_view>

#include "engine/scene/component.h"

namespace game {

class PostProcess : public eng::ComponentOf<PostProcess> {
 public:
  static constexpr const char* kType = "PostProcess";
  void Load(const eng::FieldReader& r) override;
  void Awake() override;
  ~PostProcess() override;

  float luminance = 0.3f;
  float lensRadius = 0.6f;
  float shift = 0.75f;

  void Init();
  // Global::Lens and the material's lens strength together.
  static void SetLens(float k);
  // The material's keywords "NIGHT" (camera viewer and intro look) and
  // "FLASH" (lightning); other names do nothing.
  void SetKeyword(std::string_view keyword, bool on);
  bool Keyword(std::string_view keyword) const;
  // The material's float properties "_Luminance", "_LensRadius" and
  // "_Shift"; other names do nothing.
  void SetFloat(std::string_view property, float value);
};

}  // namespace game
