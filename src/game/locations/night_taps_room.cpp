// Taps on a room's devices during a night: light switches, noisy appliances
// and an alarmed hatch.
#include <array>
#include <string>

#include "game/core/global.h"
#include "game/core/object_controller.h"
#include "game/core/sound.h"
#include "game/core/utils.h"
#include "game/devices/cell_controller.h"
#include "game/locations/name_match.h"
#include "game/locations/night_taps.h"
#include "game/locations/scene_controller.h"
#include "game/view/camera_controller.h"

namespace game::night_taps {

namespace {

using names::Has;

void Play(const char* sound) {
  if (Global::Sound) Global::Sound->Play(sound);
}

void StopSound(const char* part) {
  if (Global::Sound) Global::Sound->StopCon(part);
}

// Which node a row tests and resets.
enum class Pick {
  kTapped,     // the tapped node
  kFirstWith,  // the first scene object of the scene whose name contains `name`
  kNamed,      // the first node of the scene named exactly `name`
};

// Silencing one appliance. A row acts on a tap whose name holds one of its
// words, in a lit room, once the tested node's count has passed the
// threshold: the answer sounds, the noise stops, the count starts again from
// 0, the shaking or ringing routine ends and the node is put back to rest.
struct Silence {
  std::array<const char*, 2> words;
  Pick tested;
  Pick reset;
  const char* name;  // for kFirstWith and kNamed
  const float* threshold;
  const char* noise;    // the appliance's sound, stopped
  bool noiseFirst;      // stopped before the answer plays
  const char* answer;   // the tap's own sound
  const char* routine;  // the moving routine, owned by the reset node's scene object
  const char* after;    // played last, when set
  const char* shuts;    // a node of the scene hidden with all below it
  bool hide;            // the tapped node is hidden instead of put back to rest
};

using S = SceneController;
// In the order in which a tap is tested against them.
const Silence kSilences[] = {
    {{"shum"},
     Pick::kTapped,
     Pick::kTapped,
     nullptr,
     &S::timeTV,
     "noise",
     true,
     "tv",
     nullptr,
     nullptr,
     nullptr,
     true},
    {{"musicbox", "mboxtop"},
     Pick::kFirstWith,
     Pick::kFirstWith,
     "musicbox",
     &S::timeMusicbox,
     "mbox",
     false,
     "hangup",
     "Derg",
     nullptr,
     nullptr,
     false},
    {{"trubka", "phone"},
     Pick::kFirstWith,
     Pick::kFirstWith,
     "trubka",
     &S::timeTrubka,
     "phone",
     false,
     "hangup",
     "Call",
     nullptr,
     nullptr,
     false},
    {{"igrushki"},
     Pick::kTapped,
     Pick::kTapped,
     nullptr,
     &S::timeIgrushki,
     "igrushki",
     true,
     "hangup",
     "Shat",
     nullptr,
     nullptr,
     false},
    {{"fbox"},
     Pick::kTapped,
     Pick::kNamed,
     "fbox",
     &S::timeFbox,
     "boing",
     false,
     "hangup",
     "Shat",
     nullptr,
     "fbox_open",
     false},
    {{"budilnik"},
     Pick::kTapped,
     Pick::kTapped,
     nullptr,
     &S::timeBudilnik,
     "budilnik",
     false,
     "hangup",
     "Shat",
     nullptr,
     nullptr,
     false},
    {{"holodilnik"},
     Pick::kTapped,
     Pick::kTapped,
     nullptr,
     &S::timeHolodilnik,
     "fridge",
     false,
     "hangup",
     "Derg",
     nullptr,
     nullptr,
     false},
    {{"bachok"},
     Pick::kTapped,
     Pick::kTapped,
     nullptr,
     &S::timeBachok,
     "toilet",
     false,
     "hangup",
     "Derg",
     "flush",
     nullptr,
     false},
    {{"chaynik"},
     Pick::kTapped,
     Pick::kTapped,
     nullptr,
     &S::timeChaynik,
     "chaynik",
     false,
     "hangup",
     "Derg",
     nullptr,
     nullptr,
     false},
    {{"kosilka"},
     Pick::kTapped,
     Pick::kTapped,
     nullptr,
     &S::timeKosilka,
     "motor",
     false,
     "hangup",
     "Derg",
     nullptr,
     nullptr,
     false},
};

bool Matches(const Silence& row, const std::string& n) {
  for (const char* w : row.words)
    if (w && Has(n, w)) return true;
  return false;
}

ObjectController* PickNode(SceneController& scene, eng::Node* t, Pick pick, const char* name) {
  switch (pick) {
    case Pick::kTapped:
      return t->Get<ObjectController>();
    case Pick::kFirstWith:
      for (ObjectController* oc : scene.Objects())
        if (Has(oc->GetNode()->Name(), name)) return oc;
      return nullptr;
    case Pick::kNamed:
      return Utils::FindOC(scene.GetNode(), name);
  }
  return nullptr;
}

// Back where the scene data put it, unturned: shaking and rocking both move
// the node away from its rest position.
void Rest(ObjectController& oc) {
  eng::Node* n = oc.GetNode();
  n->localRotation = eng::Quat{};
  n->localPosition = oc.sp;
}

void Act(SceneController& scene, eng::Node* t, const Silence& row, ObjectController& tested) {
  if (row.noiseFirst) StopSound(row.noise);
  Play(row.answer);
  if (!row.noiseFirst) StopSound(row.noise);
  if (row.after) Play(row.after);
  if (row.shuts)
    if (ObjectController* shut = Utils::FindOC(scene.GetNode(), row.shuts)) shut->HideAll();
  ObjectController* reset = PickNode(scene, t, row.reset, row.name);
  if (reset) {
    reset->time = 0;
    if (row.routine && Global::CP) Global::CP->Stop(row.routine, reset);
  }
  if (row.routine && std::string(row.routine) == "Call") SceneController::phoneV = 0;
  if (row.hide)
    tested.Hide();
  else
    Rest(tested);
}

}  // namespace

void Switch(SceneController& scene, eng::Node* t, const std::string& n) {
  if (!Has(n, "switch")) return;
  Play("switch");
  scene.Switcher(t);
}

void Appliance(SceneController& scene, eng::Node* t, const std::string& n) {
  for (const Silence& row : kSilences) {
    if (!Matches(row, n) || scene.CheckDark()) continue;
    ObjectController* tested = PickNode(scene, t, row.tested, row.name);
    if (tested && tested->time > *row.threshold) Act(scene, t, row, *tested);
  }
}

void Hatch(SceneController&, eng::Node* t, const std::string& n) {
  if (!Has(n, "luk") || !Global::Cell || !Global::CC || !Global::CC->CurrentScene) return;
  // Only a hatch that stands shut: the dot product with the identity
  // rotation is the rotation's w.
  if (t->localRotation.w <= 0.999999f) return;
  if (SceneController::GetAlarm(Global::CC->CurrentScene->GetNode()->Name())) Global::Cell->Show(true);
}

}  // namespace game::night_taps
