// The chase: once a bear has shown itself it records every scene side the
// player visits and walks that path, two seconds a side; each time it has
// caught up it shows itself a little closer, and after the third time it
// attacks. A dark and silent room seen through its window makes it give up.
#include <array>

#include "engine/core/random.h"
#include "engine/scene/components.h"
#include "game/bears/bear_controller.h"
#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/pie_chart.h"
#include "game/core/sound.h"
#include "game/core/utils.h"
#include "game/locations/scene_controller.h"
#include "game/night/game_controller.h"
#include "game/view/camera_controller.h"

namespace game {

namespace {

bool Has(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

void Play(const char* name) {
  if (Global::Sound) Global::Sound->Play(name);
}

// A view turn or a fade runs.
bool Busy() { return Global::CC && (Global::CC->inflip || Global::CC->inblack); }
// No turn, fade or map.
bool Settled() { return !Busy() && !(Global::CC && Global::CC->inmap); }

// Looks one level down and matches the whole name, so a "back" deeper in the tree is not taken for
// the scene's own side. Null when there is none.
eng::Node* DirectChild(eng::Node* n, const char* name) {
  for (std::size_t i = 0; i < n->ChildCount(); ++i)
    if (n->Child(i)->Name() == name) return n->Child(i);
  return nullptr;
}

// The first live node below n (n itself included) whose name contains part.
eng::Node* FindLiveCon(eng::Node* n, std::string_view part) {
  if (n->Destroyed()) return nullptr;
  if (Has(n->Name(), part)) return n;
  for (std::size_t i = 0; i < n->ChildCount(); ++i)
    if (eng::Node* f = FindLiveCon(n->Child(i), part)) return f;
  return nullptr;
}

// Moves n below parent where it stands in the world.
void Reparent(eng::Node* n, eng::Node* parent) {
  if (!parent || n->Parent() == parent) return;
  // The world pose is read before the parent changes, since the local values then count from
  // another origin. Afterwards the scale is divided axis by axis: a world scale of 0.45 below a
  // parent of 0.9 becomes 0.5, so no axis of the parent may be zero.
  eng::Vec3 wp = n->WorldPosition();
  eng::Quat wr = n->WorldRotation();
  eng::Vec3 ws = n->LossyScale();
  n->SetParent(parent);
  n->SetWorldPosition(wp);
  n->localRotation = parent->WorldRotation().Inverse() * wr;
  eng::Vec3 ps = parent->LossyScale();
  n->localScale = {ws.x / ps.x, ws.y / ps.y, ws.z / ps.z};
}

// The appliances whose noise the bears hear, each with its pie chart
// "chart_<name>" once it runs.
constexpr std::array<const char*, 10> kAppliances = {"trubka",  "light_shum", "musicbox",   "igrushki",
                                                     "fbox",    "budilnik",   "holodilnik", "bachok",
                                                     "chaynik", "kosilka"};

eng::RoutineHandle RunView(eng::Routine r, const char* kind) {
  if (!Global::CP) return {};
  return Global::CP->Run(std::move(r).Kind(kind));
}

}  // namespace

// True only for a dark scene in which none of the listed appliances has run out its chart; a chart
// still showing its disc does not break the silence. A null scene counts as heard. Each false
// result also sets the fail reason to 3 while the night lasts, so the call is more than a test.
bool BearController::CheckSilence(SceneController* cur) {
  auto heard = []() {
    // Once the night is over its reason stands.
    if (!GameController::ended) Global::currentFail = 3;
    return false;
  };
  if (!cur) return heard();
  for (const char* name : kAppliances) {
    eng::Node* chart = Utils::FindChild(cur->GetNode(), std::string("chart_") + name);
    if (!chart) continue;
    // The chart's own disc goes once its time is up: the appliance is loud.
    auto* sprite = chart->Get<eng::Sprite>();
    if (chart->Get<PieChart>() && sprite && !sprite->enabled) return heard();
  }
  if (cur->CheckDark()) return true;
  return heard();
}

void BearController::StandAtWindow(eng::Node* w) {
  ObjectController* woc = w->Get<ObjectController>();
  eng::Node* wside = woc ? woc->GetBackParent() : Utils::FindParent(w, "back");
  Reparent(GetNode(), wside ? wside : w->Parent());
  auto* pane = w->Get<eng::Sprite>();
  SetSortOrder((pane ? pane->order : 0) - 1);
  GetNode()->localPosition = w->localPosition + eng::Vec3{0, -0.9f, 0};
  GetNode()->localScale = {0.45f, 0.45f, 0.45f};
  handsA = 80;
  Animate();
}

eng::Routine BearController::Following() {
  // Tracking starts before the greeting, so the sides the player visits during it are already on
  // the path when FollowCycle begins.
  Own(Tracking(), "Tracking");
  Play("fear");
  Play("snd2");
  bool right = GetNode()->localPosition.x >= 0;
  co_await Own(HandsDown(2, 0.1f, right ? -1.0f : 1.0f), "HandsDown");
  Play("haunted");
  co_await Own(Still(), "Still");
  co_await Own(HeadMove(1, 0.5f, right ? 1.0f : -1.0f), "HeadMove");
  co_await Own(ToColor({1, 1, 1, 1}, {0, 0, 0, 1}, 2, eyes, std::nullopt), "ToColor");

  const std::string& name = GetNode()->Name();
  if (Has(name, "mask"))
    Play("hohoho");
  else if (Has(name, "sister"))
    Play("hihihi");
  else
    Play("evil");
  if (Global::currentNight == 1) co_await eng::Seconds(3);

  Hide();
  Own(Still(), "Still");
  SetSortOrder(900);
  co_await eng::Seconds(1);
  co_await Own(CheckHoney(), "CheckHoney");
  if (eat) co_await eng::Seconds(1);

  if (Global::currentNight == 1) co_await eng::Seconds(4);
  co_await Own(FollowCycle(), "FollowCycle");

  co_await eng::Seconds(2);
  co_await Own(Follow(), "Follow");
  co_await Own(CheckHoney(), "CheckHoney");
  // The attack must not begin in the middle of a turn, a fade or the map. Nothing suspends between
  // the test of ended and its assignment, so of two bears waiting here only the first ends the
  // night.
  co_await eng::Until(Settled);

  if (GameController::ended) co_return;
  GameController::ended = true;
  // The bear ends the night, so the bear is the reason, whatever an earlier
  // test had left there.
  Global::currentFail = 3;
  stage = 4;
  Show();
  if (Global::Info) Global::Info->SetActive(false);
  if (Global::CP) Global::CP->Run(Boom().Kind("Boom"));
  Own(ToColor({0, 0, 0, 1}, {1, 1, 1, 1}, 1, eyes, std::nullopt), "ToColor");
  // CheckHoney may have moved and rescaled the bear, so its pose is set anew; scale 2 follows the
  // 0.5, 1 and 1.5 of FollowCycle.
  GetNode()->localPosition = {0, -1, 0};
  GetNode()->localScale = {2, 2, 2};
  ClearBears(this);
  Own(Attack(), "Attack");
}

// Adds an entry only when the scene or side differs from the last one, so going front, back, front
// gives three and standing still gives one. Once Follow has emptied the track, the side the player
// is on is recorded again, which gives the next Follow a goal.
eng::Routine BearController::Tracking() {
  for (;;) {
    if (SceneController* c = Global::CC ? Global::CC->CurrentScene : nullptr) {
      const std::string& n = c->GetNode()->Name();
      if (track.empty() || track.back().name != n || track.back().back != c->back)
        track.push_back({n, c->back});
    }
    co_await eng::NextFrame();
  }
}

// Walks to the player, then shows the bear at scales 0.5, 1 and 1.5 as stages 1 to 3, with another
// walk after each of the first two. A jar eaten on the way sets eat and sends it back to the first
// stage. A bear with "uncle" in its name leaves after the first showing, so Following goes on to
// its last walk early.
eng::Routine BearController::FollowCycle() {
  infollow = true;
  constexpr std::array<float, 3> kScales = {0.5f, 1, 1.5f};
  for (bool again = true; again;) {
    again = false;
    eat = false;
    co_await Own(Follow(), "Follow");
    co_await Own(CheckHoney(), "CheckHoney");
    for (std::size_t i = 0; i < kScales.size() && !again; ++i) {
      if (eat) {
        // A jar was eaten: the approach starts over.
        co_await eng::Seconds(2);
        again = true;
        break;
      }
      float k = kScales[i];
      GetNode()->localScale = {k, k, k};
      Play("evil");
      stage = int(i) + 1;
      Show();
      co_await eng::Seconds(mspeed);
      Hide();
      if (i == 0 && Has(GetNode()->Name(), "uncle")) {
        infollow = false;
        co_return;
      }
      if (i < 2) {
        co_await eng::Seconds(1);
        co_await Own(Follow(), "Follow");
        co_await Own(CheckHoney(), "CheckHoney");
      }
    }
    if (!again && eat) again = true;
  }
  infollow = false;
}

// Moves the bear along the track one entry at a time and returns when it is empty. tm also grows
// while the view turns, so a step that falls due then is taken right after.
eng::Routine BearController::Follow() {
  float tm = 0;
  co_await eng::NextFrame();
  const std::string& name = GetNode()->Name();
  for (;;) {
    tm += GetWorld().DeltaTime();
    SceneController* c = Global::CC ? Global::CC->CurrentScene : nullptr;
    if (Busy() || !c) {
      co_await eng::NextFrame();
      continue;
    }
    bool gotcha = false;
    const std::string cname = c->GetNode()->Name();
    if (!track.empty()) {
      const Track& e = track.front();
      SceneController* t = SceneController::Find(e.name);
      SceneController* p = GetParent();
      bool b = GetBack();
      // In the yard the side must match; anywhere else either side counts.
      bool a = !Has(e.name, "motel") || e.back == b;
      bool bb = !Has(cname, "motel") || c->back == b;
      // No wait when the bear already stands at the first entry. If it stands where the player is,
      // the detour is dropped: a track of A, B, A with both at A shrinks to A and is taken at
      // once.
      if (p == t && a) tm = 2;
      if (p == c && bb) {
        tm = 2;
        track = {{cname, c->back}};
      }
    }
    if (tm < 2 || track.empty()) {
      co_await eng::NextFrame();
      continue;
    }

    // The step.
    const Track e = track.front();
    SceneController* sc = SceneController::Find(e.name);
    eng::Node* s = sc ? DirectChild(sc->GetNode(), e.back ? "back" : "front") : nullptr;
    // An entry whose scene or side cannot be found is dropped, or it would hold up the walk for
    // good.
    if (!s) {
      track.erase(track.begin());
      tm = 0;
      if (track.empty()) co_return;
      co_await eng::NextFrame();
      continue;
    }
    // Another bear holds that side: wait, or skip it when more sides follow.
    eng::Node* other = FindLiveCon(s, "bear");
    if (other && other != GetNode()) {
      if (track.size() >= 2) track.erase(track.begin());
      tm = 0;
      co_await eng::NextFrame();
      continue;
    }

    if (sc == c) {
      eng::Node* w = Utils::FindChild(sc->GetNode(), "window");
      // Run for every bear, as it may set the fail reason; a "lumber" bear then ignores the result
      // and looks in only at room_izba.
      bool silent = CheckSilence(c);
      SceneController* from = GetParent();
      const std::string fromName = from ? from->GetNode()->Name() : "";
      bool looks = Has(name, "lumber") ? sc->GetNode()->Name() == "room_izba" : silent;
      if (looks && w && (Has(fromName, "motel") || Has(fromName, "prohod"))) {
        gotcha = true;
        StandAtWindow(w);
        if (Global::Sound) Global::Sound->StopCon("crunch");
        Play("evil");
        Show();
        float wt = Has(name, "shadow") ? 6.0f : 4.0f;
        co_await eng::Until(Settled);
        if (Global::CC && Global::CC->CurrentScene && !Global::CC->CurrentScene->back)
          co_await RunView(Global::CC->FlipInsideC(1), "FlipInsideC");
        co_await Own(Watch(wt), "Watch");
        bool givesUp = hided;
        // The first time a "shadow" bear would give up, tri uses up the refusal and it comes in
        // after all; the next silent watch drives it off.
        if (Has(name, "shadow") && tri == 0) {
          tri = 1;
          givesUp = false;
        }
        if (givesUp) Play("evil");
        Hide();
        ResetAnim();
        Animate();
        if (givesUp) {
          co_await Own(ToColor({1, 1, 1, 1}, {0, 0, 0, 1}, 1, eyes, std::nullopt), "ToColor");
          if (Global::CP) Global::CP->StopAllContains("", this);
          DestroyBear();
          co_return;
        }
      }
    }

    // Arrival.
    Reparent(GetNode(), s);
    // The last argument shrinks with the sides still ahead: 1 for two entries, 0.5 for three, 0.25
    // for five. The size test also keeps the divisor from being zero.
    if (track.size() >= 2 && !gotcha && Global::Sound)
      Global::Sound->Play("crunch", false, 0, 0, true, 1.0f / float(track.size() - 1));
    float r = eng::GlobalRandom().Value();
    // For r from 0 to 1 this runs from a quarter of the width to minus a quarter: with a width of
    // 8, from 2 to -2.
    GetNode()->localPosition = {(Global::width * 0.5f - r * Global::width) * 0.5f, -0.25f * Global::height,
                                0};
    SetSortOrder(900);
    co_await Own(CheckHoney(), "CheckHoney");
    if (eat) co_await eng::Seconds(1);

    // What the bear does to the room it came into.
    const std::string p = sc->GetNode()->Name();
    bool room = Has(p, "room");
    if (Has(name, "skeleton") && room && !Has(p, "prohod")) {
      for (SceneController* yard : Global::Scenes)
        if (Has(yard->GetNode()->Name(), "motel"))
          for (ObjectController* oc : yard->Objects())
            if (Has(oc->GetNode()->Name(), "door_" + p)) oc->locked = true;
    }
    if (Has(name, "mask") && room && !Has(p, "prohod") && !Has(p, "izba") && !SceneController::GetAlarm(p) &&
        !sc->CheckDark()) {
      SceneController::SetAlarm(p);
      SceneController::GenCode(p, "code");
    }
    if (Has(name, "doctor") && room) {
      eng::Node* handset = Utils::FindChildCon(sc->GetNode(), "trubka");
      ObjectController* h = handset ? handset->Get<ObjectController>() : nullptr;
      if (h && Global::CP && !Global::CP->Get("Call", h)) {
        h->time = SceneController::timeTrubka;
        Global::CP->Run(sc->Call(handset).Kind("Call"), h);
      }
    }

    // Removed only after the waits above. An earlier erase could leave the track empty, and
    // Tracking would record the same side a second time.
    if (!track.empty()) track.erase(track.begin());
    tm = 0;
    if (track.empty()) co_return;
    co_await eng::NextFrame();
  }
}

// Sets hided only after tm seconds of unbroken silence. The noise test comes first, so a sound in
// the last frame still counts as heard; with tm at zero or less only noise ends the watch.
eng::Routine BearController::Watch(float tm) {
  hided = false;
  SceneController* c = GetParent();
  for (float t = 0;;) {
    t += GetWorld().DeltaTime();
    if (!CheckSilence(c)) co_return;
    if (tm > 0 && t > tm) {
      hided = true;
      co_return;
    }
    faceA = std::sin(eng::kPi * t) * 1.25f;
    Animate();
    co_await eng::NextFrame();
  }
}

}  // namespace game
