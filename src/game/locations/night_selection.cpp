// The menu's night choice, the survival calendar and the bestiary.
#include <array>
#include <string>

#include "engine/prefs/global_prefs.h"
#include "engine/scene/components.h"
#include "engine/scene/text_mesh.h"
#include "engine/scene/world.h"
#include "game/core/global.h"
#include "game/core/pref_keys.h"
#include "game/core/text_controller.h"
#include "game/core/utils.h"
#include "game/locations/labels.h"
#include "game/locations/name_match.h"
#include "game/locations/scene_controller.h"

namespace game {

namespace {

// The bear kinds in the bestiary's order; each is also a template below
// Global::Bears and, after "cell_msg", the key of its description.
constexpr std::array<const char*, 8> kKinds = {"bear",         "bearsister", "beardoctor", "bearlumber",
                                               "bearskeleton", "bearmask",   "bearuncle",  "bearshadow"};

// The survival season: 30 days of September, 31 of October, 30 of November,
// then the next year's September.
constexpr int kSeason = 91;

int SeasonDay(int d) {
  int s = d % kSeason;
  return s == 0 ? kSeason : s;
}

float Sign(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

TextController* Label(eng::Node* below, std::string_view name) {
  eng::Node* n = Utils::FindChild(below, name);
  return n ? n->Get<TextController>() : nullptr;
}

// The first live node below n (n included) whose name contains part: a node
// destroyed in this frame is already out of the game.
eng::Node* FindLiveCon(eng::Node* n, std::string_view part) {
  if (!n || n->Destroyed()) return nullptr;
  if (names::Has(n->Name(), part)) return n;
  for (std::size_t i = 0; i < n->ChildCount(); ++i)
    if (eng::Node* found = FindLiveCon(n->Child(i), part)) return found;
  return nullptr;
}

// The page is a grid of day numbers padded with blanks, and the blinking day
// is the same grid blanked out but for the day: both line up only where a
// blank is as wide as a digit. The font's digits are all one width but its
// space is narrower, so where the font has a figure space (a blank of a
// digit's width) the page shows that instead.
void FigureSpaces(TextController* label) {
  static const bool has = eng::GlobalFont().FaceFor(U'\u2007') >= 0;
  if (!has || !label || !label->t) return;
  std::string out;
  for (char c : label->t->text) out += c == ' ' ? std::string("\u2007") : std::string(1, c);
  label->t->text = out;
}

}  // namespace

void SceneController::SelectNight(float dir) {
  if (dir != 0) {
    selnight -= int(Sign(dir));
    if (selnight <= 0) selnight = Global::nightmax;
    if (selnight > Global::nightmax) selnight = 1;
  } else {
    selnight = lvl;
  }
  if (TextController* num = Label(GetNode(), "label_daynum")) {
    num->Change(std::to_string(selnight));
    if (num->t) num->t->color = {0, 0, 0, 1};
  }
  if (eng::Node* closed = Utils::FindChild(GetNode(), "closed")) closed->SetActive(selnight > lvl);
}

void SceneController::FlipEvent(float dir) {
  const std::string& s = GetNode()->Name();
  if (s == "motel_day") SelectNight(dir);
  if (s == "screen_bestiary") BestSel(dir);
}

void SceneController::BestSel(float dir) {
  selbest -= int(Sign(dir));
  if (selbest < 0) selbest = 7;
  if (selbest > 7) selbest = 0;

  // Each story night won shows one more kind; from "level" 6 on all are met.
  int level = pref::Level();
  int firstUnknown = 8;
  switch (level) {
    case 1:
      firstUnknown = 1;
      break;
    case 2:
      firstUnknown = 3;
      break;
    case 3:
      firstUnknown = 4;
      break;
    case 4:
      firstUnknown = 5;
      break;
    case 5:
      firstUnknown = 6;
      break;
    default:
      break;
  }
  bool unknown = selbest >= firstUnknown;
  const std::string kind = kKinds[std::size_t(selbest)];

  eng::Node* scene = GetNode();
  if (TextController* info = Label(scene, "label_binfo"))
    info->Change(unknown ? "unknown" : "cell_msg" + kind, true);

  if (eng::Node* previous = FindLiveCon(scene, "bear")) scene->GetWorld()->Destroy(previous);

  eng::Node* bpos = Utils::FindChild(scene, "bpos");
  if (unknown) {
    if (bpos) bpos->SetActive(true);
    return;
  }
  eng::Node* templ = Utils::FindChild(Global::Bears, kind);
  if (!templ || !bpos) return;
  eng::Node* copy = scene->GetWorld()->Instantiate(*templ, scene);
  copy->localPosition = bpos->localPosition;
  copy->localScale = {0.8f, 0.8f, 0.8f};
  bpos->SetActive(false);
  auto* group = copy->Get<eng::SortGroup>();
  if (!group) group = copy->Add<eng::SortGroup>();
  if (auto* sprite = bpos->Get<eng::Sprite>()) group->order = sprite->order;
}

void SceneController::UpdateSurv(int u) {
  SceneController* mail = Find("scene_mail");
  if (!mail) return;
  eng::Node* scene = mail->GetNode();
  const std::string grid = GetCal(u);

  if (TextController* text = Label(scene, "label_textmail")) {
    labels::TakeOver(text);
    text->ChangeA(grid, 0, 0.25f, "");
    FigureSpaces(text);
  }
  // The same grid with only the day left standing, so the day sits exactly
  // over its place in the month.
  if (TextController* date = Label(scene, "label_textdate")) {
    date->GetNode()->SetActive(true);
    labels::TakeOver(date);
    date->ChangeA(grid, 0, 0.25f, GetDay(u));
    FigureSpaces(date);
  }
  if (TextController* month = Label(scene, "label_textmon")) {
    month->GetNode()->SetActive(true);
    labels::TakeOver(month);
    month->ChangeA(GetMonth(u), 0, 0.25f, "");
  }
  if (TextController* year = Label(scene, "label_textyear")) {
    year->GetNode()->SetActive(true);
    year->noinit = true;
    year->Notnull();
    if (year->t) {
      year->t->text = GetYear(u);
      year->t->style.characterSize = 0.25f;
      year->t->color = {1, 1, 1, 1};
    }
  }
}

std::string SceneController::GetCal(int s) { return GetMonth(s) == "october" ? "calendar31" : "calendar30"; }

std::string SceneController::GetDay(int s) {
  int d = SeasonDay(s);
  if (d <= 30) return std::to_string(d);
  if (d <= 61) return std::to_string(d - 30);
  return std::to_string(d - 61);
}

std::string SceneController::GetMonth(int s) {
  int d = SeasonDay(s);
  if (d <= 30) return "september";
  if (d <= 61) return "october";
  return "november";
}

std::string SceneController::GetYear(int s) {
  // Wide arithmetic: the first day of the smallest int has no int before it.
  return std::to_string((static_cast<long long>(s) - 1) / kSeason + 1994);
}

}  // namespace game
