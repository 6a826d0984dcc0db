// Noisy appliances: timers that fill while the player stays, then noise and
// shaking until a tap silences them; the ringing telephones and the wall
// clock.
//
// The ten appliances share one routine. What sets them apart (threshold,
// whether the dark stops them on the first night, their sound, how they shake
// and the odd moving part) is one row of kKinds; the television's noise
// picture flickers instead of shaking and has a routine of its own.
#include <cmath>
#include <set>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/world.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/pie_chart.h"
#include "game/core/sound.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/locations/scene_controller.h"

namespace game {

namespace {

ObjectController* Oc(eng::Node* t) { return t ? t->Get<ObjectController>() : nullptr; }

// A scene's authoring fault, reported once per node and fault.
void Fault(eng::Node* t, const std::string& what) {
  static std::set<std::string> reported;
  std::string line = t->Name() + ": " + what;
  if (reported.insert(line).second) eng::Log(line);
}

// The appliance's timer disc: "chart_" followed by its name, on its side.
PieChart* ChartOf(ObjectController& oc) {
  eng::Node* chart = Utils::FindChild(oc.GetBackParent(), "chart_" + oc.GetNode()->Name());
  return chart ? chart->Get<PieChart>() : nullptr;
}

bool Playing(const char* sound) { return Global::Sound && Global::Sound->IsPlaying(sound); }

void Play(const char* sound) {
  if (Global::Sound) Global::Sound->Play(sound);
}

bool Running(const char* routine, ObjectController* oc) { return Global::CP && Global::CP->Get(routine, oc); }

void ShowTree(eng::Node* n) {
  if (!n) return;
  if (ObjectController* oc = n->Get<ObjectController>()) oc->Show();
  for (std::size_t i = 0; i < n->ChildCount(); ++i) ShowTree(n->Child(i));
}

// How a noisy appliance moves.
enum class Noise { kHop, kRock, kRing };

struct Kind {
  const float* threshold;
  // On the first night the timer stands still while the room is dark.
  bool stillInFirstDark;
  const char* sound;  // null: the ring is Call's
  Noise noise;
  eng::Vec2 pivot{};  // of the rocking
  // A node below the side shown as the appliance goes off (the box springs open).
  const char* opens = nullptr;
  // A child turning once a second while noisy.
  const char* disk = nullptr;
  // A child hand sweeping from upright down as the chart fills, upright while noisy.
  const char* hand = nullptr;
};

using S = SceneController;
const Kind kKosilka{&S::timeKosilka, true, "motor", Noise::kHop};
const Kind kChaynik{&S::timeChaynik, false, "chaynik", Noise::kHop};
const Kind kBachok{&S::timeBachok, false, "toilet", Noise::kHop};
const Kind kIgrushki{&S::timeIgrushki, false, "igrushki", Noise::kRock, {0.5f, 0.9f}};
const Kind kFbox{&S::timeFbox, false, "boing", Noise::kRock, {0.5f, 0.1f}, "fbox_open"};
const Kind kHolodilnik{&S::timeHolodilnik, false, "fridge", Noise::kHop};
const Kind kMusicbox{&S::timeMusicbox, false, "mbox", Noise::kHop, {}, nullptr, "disk"};
const Kind kBudilnik{&S::timeBudilnik, false,   "budilnik", Noise::kRock,
                     {0.5f, 0.1f},     nullptr, nullptr,    "clock_min"};
const Kind kTrubka{&S::timeTrubka, true, nullptr, Noise::kRing};

const char* RoutineName(Noise noise) {
  switch (noise) {
    case Noise::kHop:
      return "Derg";
    case Noise::kRock:
      return "Shat";
    case Noise::kRing:
      return "Call";
  }
  return "";
}

eng::Routine Appliance(SceneController& scene, eng::Node* t, const Kind& k) {
  ObjectController* oc = Oc(t);
  if (!oc) co_return;
  PieChart* pc = ChartOf(*oc);
  if (!pc) {
    Fault(t, "appliance without its chart");
    co_return;
  }
  ObjectController* disk = k.disk ? Utils::FindOC(t, k.disk) : nullptr;
  ObjectController* hand = k.hand ? Utils::FindOC(t, k.hand) : nullptr;
  if (k.disk && !disk) Fault(t, std::string("no ") + k.disk);
  if (k.hand && !hand) Fault(t, std::string("no ") + k.hand);
  const char* routine = RoutineName(k.noise);
  co_await eng::NextFrame();
  for (;;) {
    if (oc->OnScene()) {
      const float limit = *k.threshold;
      if (!k.stillInFirstDark || Global::currentNight > 1 || !scene.CheckDark())
        oc->time += scene.GetWorld().DeltaTime();
      pc->SetTime(oc->time / limit);
      const bool noisy = oc->time > limit;
      if (hand) hand->RotateLocal({0.5f, 0.05f}, 360 - 360 * (noisy ? 0 : oc->time / limit), false);
      if (noisy) {
        if (disk) disk->RotateLocal({0.5f, 0.5f}, oc->time * 360, false);
        if (k.sound && !Playing(k.sound)) Play(k.sound);
        if (Global::CP && !Running(routine, oc)) {
          switch (k.noise) {
            case Noise::kHop:
              Global::CP->Run(scene.Derg(t, 0).Kind(routine), oc);
              break;
            case Noise::kRock:
              if (k.opens) {
                eng::Node* open = Utils::FindChild(oc->GetBackParent(), k.opens);
                if (!open) Fault(t, std::string("no ") + k.opens);
                ShowTree(open);
              }
              Global::CP->Run(scene.Shat(t, k.pivot.x, k.pivot.y, 0).Kind(routine), oc);
              break;
            case Noise::kRing:
              Global::CP->Run(scene.Call(t).Kind(routine), oc);
              break;
          }
        }
      }
    }
    co_await eng::NextFrame();
  }
}

}  // namespace

eng::Routine SceneController::Kosilka(eng::Node* t) { return Appliance(*this, t, kKosilka); }
eng::Routine SceneController::Chaynik(eng::Node* t) { return Appliance(*this, t, kChaynik); }
eng::Routine SceneController::Bachok(eng::Node* t) { return Appliance(*this, t, kBachok); }
eng::Routine SceneController::Igrushki(eng::Node* t) { return Appliance(*this, t, kIgrushki); }
eng::Routine SceneController::Fbox(eng::Node* t) { return Appliance(*this, t, kFbox); }
eng::Routine SceneController::Holodilnik(eng::Node* t) { return Appliance(*this, t, kHolodilnik); }
eng::Routine SceneController::Musicbox(eng::Node* t) { return Appliance(*this, t, kMusicbox); }
eng::Routine SceneController::Budilnik(eng::Node* t) { return Appliance(*this, t, kBudilnik); }
eng::Routine SceneController::Trubka(eng::Node* t) { return Appliance(*this, t, kTrubka); }

// The noise picture of a television: hidden until the set goes off, then
// shown and flipped by half-turns at random, only while its side is shown.
eng::Routine SceneController::TVNoise(eng::Node* t) {
  ObjectController* oc = Oc(t);
  if (!oc) co_return;
  PieChart* pc = ChartOf(*oc);
  if (!pc) {
    Fault(t, "appliance without its chart");
    co_return;
  }
  float a = 0;
  co_await eng::NextFrame();
  for (;;) {
    if (!t->ActiveInHierarchy()) {
      co_await eng::NextFrame();
      continue;
    }
    const bool here = oc->OnScene();
    if (here && (Global::currentNight > 1 || !CheckDark())) {
      oc->time += GetWorld().DeltaTime();
      pc->SetTime(oc->time / timeTV);
    }
    if (oc->time > timeTV) {
      if (here && !Playing("noise")) Play("noise");
      oc->Show();
      a += eng::GlobalRandom().Value() < 0.5f ? 180 : -180;
      oc->RotateLocal({0.5f, 0.5f}, a, false);
      co_await eng::Seconds(0.025);
      co_await eng::NextFrame();
    } else {
      co_await eng::NextFrame();
    }
  }
}

// The wall clock: one second of the night clock is a minute on the dial.
eng::Routine SceneController::Clock(eng::Node* t) {
  if (!t) co_return;
  ObjectController* minute = Utils::FindOC(t, "clock_min");
  ObjectController* hour = Utils::FindOC(t, "clock_hour");
  if (!minute || !hour) Fault(t, "a clock without both hands");
  for (;;) {
    if (t->ActiveInHierarchy()) {
      const float x = 6 * (Global::Cell ? Global::Cell->clock : 0.0f);
      if (hour) hour->RotateLocal({0.5f, 0.05f}, -x / 12, false);
      if (minute) minute->RotateLocal({0.5f, 0.05f}, -x, false);
    }
    co_await eng::NextFrame();
  }
}

// Hops up to 0.1 above the rest position while shown. When it ends by itself
// (a positive tm) the node is put back to rest, so that a lid shaken for a
// moment does not stay hovering where the last hop left it.
eng::Routine SceneController::Derg(eng::Node* t, float tm) {
  ObjectController* oc = Oc(t);
  if (!oc) co_return;
  float a = 0;
  float c = 0;
  co_await eng::NextFrame();
  for (;;) {
    if (t->ActiveInHierarchy()) {
      const float dt = GetWorld().DeltaTime();
      a += 10 * dt;
      oc->MoveLocal({0, std::fabs(std::sin(a)) / 10});
      c += dt;
      if (tm > 0 && c > tm) {
        oc->MoveLocal({0, 0});
        co_return;
      }
    }
    co_await eng::NextFrame();
  }
}

// Rocks by up to 10 degrees about the pivot (vx, vy) of the hit box while
// shown; ending by itself it leaves the node at rest, unturned.
eng::Routine SceneController::Shat(eng::Node* t, float vx, float vy, float tm) {
  ObjectController* oc = Oc(t);
  if (!oc) co_return;
  float a = 0;
  float c = 0;
  co_await eng::NextFrame();
  for (;;) {
    if (t->ActiveInHierarchy()) {
      const float dt = GetWorld().DeltaTime();
      a += 5 * dt;
      oc->RotateLocal({vx, vy}, 10 * std::sin(a), false);
      c += dt;
      if (tm > 0 && c > tm) {
        oc->RotateLocal({vx, vy}, 0, false);
        co_return;
      }
    }
    co_await eng::NextFrame();
  }
}

// A ringing telephone: loud in the player's scene, faint elsewhere; the
// handset rattles while its side is shown.
eng::Routine SceneController::Call(eng::Node* t) {
  ObjectController* oc = Oc(t);
  if (!oc) co_return;
  float a = 0;
  co_await eng::NextFrame();
  for (;;) {
    phoneV += oc->OnScene() ? 10.0f : 0.1f;
    if (t->ActiveInHierarchy()) {
      a += 5 * GetWorld().DeltaTime();
      oc->RotateLocal({0.5f, 0.2f}, 10 * std::cos(a), false);
    }
    co_await eng::NextFrame();
  }
}

bool SceneController::Ring(eng::Node* t) {
  ObjectController* oc = Oc(t);
  SceneController* scene = oc ? oc->GetParent() : nullptr;
  if (!scene || !Global::CP || Running("Call", oc)) return false;
  oc->time = timeTrubka;
  Global::CP->Run(scene->Call(t).Kind("Call"), oc);
  return true;
}

}  // namespace game
