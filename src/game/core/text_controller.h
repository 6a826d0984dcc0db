// A text label: its scene object's resource holds a localisation key; the
// label shows the key's text upper-cased and scaled to fit its hit box.
#pragma once

#include <memory>
#include <string>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/scene/components.h"
#include "engine/scene/text_mesh.h"

namespace game {

class ObjectController;

class TextController : public eng::ComponentOf<TextController> {
 public:
  static constexpr const char* kType = "TextController";
  void Load(const eng::FieldReader& r) override;
  void Start() override;
  std::unique_ptr<eng::Component> Clone() const override;

  eng::TextMesh* t = nullptr;
  eng::TextMesh* mr = nullptr;
  ObjectController* oc = nullptr;
  eng::HitBox* b = nullptr;
  bool noinit = false;  // the start-up step leaves the label as it is

  // The key becomes text and the label shows it as it is; with tr it is then
  // translated, at character size fs when fs > 0.
  void Change(const std::string& text, bool tr = false, float fs = -1);
  bool ChangeA(const std::string& text, int p, float fs, const std::string& ex);
  // Shows the key's text upper-cased, cut to its first p characters when p
  // is above 0 and shorter than the text, with only ex visible when ex is
  // given, fitted into the hit box (or at size fs when fs > 0). True when the
  // shown text has at least p characters.
  bool Translate(int p, float fs, const std::string& ex);
  // Reveals the key's text one more character every speed seconds; ends
  // after the step that shows it whole once more. Its kind name is "Texting".
  static eng::Routine Texting(TextController* label, std::string key, float speed, float fs);
  void Notnull();

 private:
  static eng::Routine TextingSteps(TextController* label, std::string key, float speed, float fs);
};

}  // namespace game
