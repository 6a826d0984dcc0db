/*
 * Shows elapsed time by switching off sector sprites, which are looked up once at the first
 * SetTime and looked up afresh by a clone.
 */
#include "game/core/pie_chart.h"

#include <cmath>
#include <string>

#include "engine/scene/node.h"
#include "game/core/utils.h"

namespace game {

std::unique_ptr<eng::Component> PieChart::Clone() const {
  auto c = std::make_unique<PieChart>(*this);
  c->TSR = nullptr;
  c->sectors_ = {};
  c->taken_ = false;
  return c;
}

void PieChart::TakeSectors() {
  if (taken_) return;
  eng::Node* n = GetNode();
  TSR = n->Get<eng::Sprite>();
  for (int i = 0; i < 16; ++i) {
    eng::Node* sector = Utils::FindChild(n, "pie" + std::to_string(i + 1));
    sectors_[std::size_t(i)] = sector ? sector->Get<eng::Sprite>() : nullptr;
  }
  taken_ = true;
}

void PieChart::SetTime(float t) {
  TakeSectors();
  float a = std::fabs(t * 360.0f);
  bool any = false;
  for (int i = 0; i < 16; ++i) {
    // At t = 0.5, a is 180: sectors 1 to 8 end at or below 180 and vanish, while 9 to 16 stay.
    bool drawn = a < float(i + 1) * 22.5f;
    if (eng::Sprite* s = sectors_[std::size_t(i)]) s->enabled = drawn;
    any = any || drawn;
  }
  if (TSR) TSR->enabled = any;
}

}  // namespace game
