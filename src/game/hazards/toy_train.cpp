// The toy train that comes at whoever watches its side too long: its rumble
// grows, its headlight fades in, then the train itself rushes at the viewer.
// A pursuing bear standing in its room is thrown out instead (and the train
// then takes twice as long); with none, the night is lost.
#include <algorithm>
#include <cmath>

#include "engine/scene/components.h"
#include "game/bears/bear_controller.h"
#include "game/core/coroutine_pool.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/pie_chart.h"
#include "game/core/sound.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/locations/scene_controller.h"
#include "game/night/game_controller.h"
#include "game/view/camera_controller.h"

namespace game {

namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

bool Playing(const char* name) { return Global::Sound && Global::Sound->IsPlaying(name); }

void Play(const char* name, float volume = 1) {
  if (Global::Sound) Global::Sound->Play(name, false, 0, 0, false, volume);
}

eng::Node* FindLiveCon(eng::Node* n, std::string_view part) {
  if (!n || n->Destroyed()) return nullptr;
  if (n->Name().find(part) != std::string::npos) return n;
  for (std::size_t i = 0; i < n->ChildCount(); ++i)
    if (eng::Node* f = FindLiveCon(n->Child(i), part)) return f;
  return nullptr;
}

}  // namespace

float SceneController::ParovozScale(float since) {
  // The train grows by a factor of 1 + min(s, 1) for every 1/60 s it has been
  // rushing in: the exponent is that product's logarithm integrated over
  // time, so every frame rate sees the same train at the same moment.
  constexpr float kRate = 60;
  float u = std::max(since, 0.0f);
  float head = std::min(u, 1.0f);
  float exponent = (1 + head) * std::log(1 + head) - head + std::max(u - 1, 0.0f) * std::log(2.0f);
  // Long past filling the screen; kept finite for the renderer.
  return std::min(std::exp(kRate * exponent), 1.0e4f);
}

eng::Routine SceneController::Parovoz(eng::Node* t) {
  ObjectController* oc = t ? t->Get<ObjectController>() : nullptr;
  eng::Node* side = oc ? oc->GetBackParent() : nullptr;
  if (!oc || !side) co_return;
  eng::Node* glow = Utils::FindChildCon(side, "svetparovoz");
  eng::Node* light = Utils::FindChildCon(side, "light_parovoz");
  eng::Node* chartNode = Utils::FindChild(side, "chart_" + t->Name());
  PieChart* chart = chartNode ? chartNode->Get<PieChart>() : nullptr;
  eng::Sprite* cab = t->Get<eng::Sprite>();
  eng::Sprite* glowSprite = glow ? glow->Get<eng::Sprite>() : nullptr;
  eng::Sprite* lightSprite = light ? light->Get<eng::Sprite>() : nullptr;
  auto colour = [&](eng::Sprite* s, eng::Color c) {
    if (s) s->color = c;
  };
  auto scale = [&](eng::Vec3 v) {
    t->localScale = v;
    if (glow) glow->localScale = v;
    if (light) light->localScale = v;
  };
  auto reset = [&] {
    oc->time = 0;
    for (eng::Sprite* s : {cab, glowSprite, lightSprite}) colour(s, {0, 0, 0, 0});
    scale({1, 1, 1});
  };

  bool killbear = false, s1 = false, s2 = false;
  std::string kickKey;  // the routine of the bear being thrown out
  co_await eng::NextFrame();
  for (;;) {
    const float T = timeParovoz;
    if (!t->ActiveInHierarchy()) {
      // Looking away resets the train at once.
      s1 = s2 = killbear = false;
      reset();
      co_await eng::NextFrame();
      continue;
    }
    oc->time += GetWorld().DeltaTime();
    const float x = oc->time;
    if (chart) chart->SetTime(x / T);
    if (x > T / 2 && !Playing("train2")) Play("train2", Clamp01((x - T / 2) * 0.2f));
    if (x > T / 2 && x <= T) {
      float a = Clamp01((x - T / 2) * 0.5f);
      colour(glowSprite, {1, 1, 1, a});
      colour(lightSprite, {1, 1, 1, a});
      if (!s1) {
        s1 = true;
        Play("snd2");
        Play("train1", 0.5f);
      }
    }
    if (x > T) {
      colour(cab, {1, 1, 1, Clamp01((x - T) * 0.5f)});
      if (!s2) {
        s2 = true;
        Play("train3");
      }
    }
    if (x > T + 2) {
      // Only a bear in the train's own room: seen through the camera
      // viewer, the player may be standing somewhere else.
      eng::Node* n = FindLiveCon(GetNode(), "bear");
      BearController* be =
          n && n->Name().find("shadow") == std::string::npos ? n->Get<BearController>() : nullptr;
      if (be && be->IsVisible() && be->infollow && !killbear && Global::CP) {
        Play("udar");
        Global::CP->StopAllContains("", be);
        Global::CP->Run(be->KickOut().Kind("KickOut"), be);
        killbear = true;
        kickKey = CoroutinePool::Key("KickOut", be);
      }
      scale(eng::Vec3{1, 1, 1} * ParovozScale(x - (T + 2)));
    }
    if (x > T + 3) {
      if (killbear) {
        timeParovoz = 2 * T;
        s1 = s2 = killbear = false;
        reset();
        // The train stays away until the bear has flown off.
        if (Global::CP && !kickKey.empty())
          co_await eng::While([&kickKey] { return Global::CP && !Global::CP->GetContains(kickKey).empty(); });
        kickKey.clear();
        co_await eng::NextFrame();
        continue;
      }
      if (GameController::ended) co_return;
      GameController::ended = true;
      GameController::parovozdeath = true;
      if (Global::CC && Global::CP) co_await Global::CP->Run(Global::CC->BlackC(1).Kind("BlackC"));
      Hide();
      if (Global::CP) Global::CP->Run(Boom().Kind("Boom"));
      if (Global::Info) Global::Info->SetActive(false);
      BearController::ClearBears(nullptr);
      Global::currentFail = 2;
      GameController::ShowFailed();
      if (Global::Cell) Global::Cell->GetNode()->SetActive(false);
      co_return;
    }
    co_await eng::NextFrame();
  }
}

eng::Routine SceneController::Boom() {
  for (;;) {
    if (Global::Sound) Global::Sound->Play("snd1");
    co_await eng::Seconds(1);
  }
}

}  // namespace game
