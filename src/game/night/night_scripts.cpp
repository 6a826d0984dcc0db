// What each night holds. A script opens its rooms (UnlockRooms), sets the toy
// train's timing (SceneController::timeParovoz), lays the forest path on the
// phone and map (Global::Cell->GenPath) and starts one Generator routine per
// timed event, in that order.
//
// The seven story nights are tables of event records, one row per event as
// the nights were designed; a survival day is made up at random from waves
// whose number grows with the day, so it is code.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "game/core/global.h"
#include "game/core/pref_keys.h"
#include "game/devices/cell_controller.h"
#include "game/locations/scene_controller.h"
#include "game/night/game_controller.h"

namespace game {

namespace {

// Words of a record that stand for the night director's lists: this night's
// open rooms, every bear kind, every code kind, every room, and the two
// rooms whose lights the "switch" events flicker.
constexpr const char* kOpenRooms = "@openrooms";
constexpr const char* kAllBears = "@allbears";
constexpr const char* kAllHows = "@allhows";
constexpr const char* kAllRooms = "@allrooms";
constexpr const char* kSwitchA = "@A";
constexpr const char* kSwitchB = "@B";

using Words = std::vector<const char*>;

// One timed event: its window (end "" for exactly start), its kind, the
// rooms to choose from (for a message its key) and the code kinds or the
// hint condition (none: empty).
struct Record {
  const char* start;
  const char* end;
  Words who;
  Words rooms;
  Words hows;
};

struct StoryNight {
  Words rooms;
  float parovoz;
  int steps;   // forest path
  int hidden;  // of them hidden on the map
  std::vector<Record> records;
};

const Words kNone = {};

// clang-format off
const std::vector<StoryNight>& StoryNights() {
  static const std::vector<StoryNight> nights = {
    // Night 1: one of each chore, and a hint for each.
    {{"room_1", "room_2", "room_club", "room_barn"}, 330, 1, 1, {
      {"1:15", "1:15", {"alarm"},     {"room_1"},    {"nocode"}},
      {"2:00", "2:30", {"call"},      {"room_2"},    kNone},
      {"3:05", "3:05", {"bear"},      {"room_club"}, {"nocode"}},
      {"4:30", "4:30", {"alarm"},     {"room_barn"}, {"code"}},
      {"0:00", "",     {"switch"},    {"room_club"}, kNone},
      {"0:05", "",     {"message"},   {"intro"},     kNone},
      {"0:20", "",     {"message"},   {"helpnav"},   kNone},
      {"0:35", "",     {"message"},   {"helpdoors"}, kNone},
      {"1:17", "",     {"message"},   {"helpalarm"}, kNone},
      {"3:00", "",     {"message"},   {"helprun"},   {"ifrun"}},
      {"3:00", "",     {"message"},   {"helphide"},  {"ifhide"}},
      {"0:00", "",     {"message"},   {"helpmap"},   {"ifmap"}},
      {"0:00", "",     {"message"},   {"helpfix"},   {"iffix"}},
      {"4:00", "",     {"message"},   {"helpcode"},  {"ifcode"}},
      {"3:10", "",     {"message"},   {"helpgj"},    {"ifgj"}},
    }},
    // Night 2.
    {{"room_1", "room_2", "room_4", "room_barn", "room_storage", "room_club", "room_prohod"}, 10, 2, 0, {
      {"0:50", "0:55", {"alarm"},      {"room_4", "room_storage"}, {"code"}},
      {"1:45", "1:55", {"beardoctor"}, {"room_2", "room_club"},    {"code"}},
      {"2:00", "2:30", {"call"},       {kOpenRooms},               kNone},
      {"3:00", "3:15", {"bearsister"}, {kOpenRooms},               {"nocode"}},
      {"4:30", "4:45", {"alarm"},      {"room_1"},                 {"number"}},
      {"0:00", "",     {"switch"},     {"room_2"},                 kNone},
      {"0:00", "",     {"switch"},     {"room_club"},              kNone},
      {"4:00", "",     {"message"},    {"helpcodehidden"},         {"ifcodehidden"}},
      {"0:00", "",     {"message"},    {"helppath"},               {"ifpath"}},
      {"0:00", "",     {"message"},    {"helptrain"},              {"iftrain"}},
      {"0:05", "",     {"message"},    {"night2"},                 kNone},
      {"0:15", "",     {"message"},    {"helphoney"},              kNone},
      {"0:45", "",     {"message"},    {"helplight"},              kNone},
      {"0:00", "",     {"message"},    {"beardoctor"},             {"beardoctor"}},
      {"0:00", "",     {"message"},    {"bearsister"},             {"bearsister"}},
    }},
    // Night 3.
    {{"room_2", "room_3", "room_4", "room_toilet", "room_barn", "room_prohod", "room_izba"}, 330, 4, 0, {
      {"0:05", "0:25", {"alarm"},      {kOpenRooms},    {"code"}},
      {"0:30", "0:45", {"alarm"},      {"room_toilet"}, {"number"}},
      {"1:30", "1:45", {"bearsister"}, {kOpenRooms},    {"musor"}},
      {"3:00", "3:15", {"bearlumber"}, {kOpenRooms},    {"musor"}},
      {"3:15", "3:25", {"bear"},       {kOpenRooms},    {"nocode"}},
      {"5:00", "5:05", {"alarm"},      {kOpenRooms},    {"number"}},
      {"0:00", "",     {"switch"},     {kSwitchA},      kNone},
      {"0:00", "",     {"switch"},     {kSwitchB},      kNone},
      {"0:05", "",     {"message"},    {"night3"},      kNone},
      {"0:00", "",     {"message"},    {"bearlumber"},  {"bearlumber"}},
    }},
    // Night 4.
    {{"room_1", "room_2", "room_4", "room_storage", "room_guard", "room_toilet", "room_prohod"}, 6, 5, 1, {
      {"0:10", "0:15", {"alarm"},        {kOpenRooms},     {"nocode"}},
      {"0:30", "0:35", {"alarm"},        {kOpenRooms},     {"code"}},
      {"1:00", "1:25", {"alarm"},        {kOpenRooms},     {"musor"}},
      {"1:15", "1:35", {"call"},         {kOpenRooms},     kNone},
      {"2:00", "2:15", {"bearskeleton"}, {"room_toilet"},  {"musor"}},
      {"3:30", "3:45", {"bearlumber"},   {kOpenRooms},     {"number"}},
      {"4:00", "4:15", {"beardoctor"},   {kOpenRooms},     {"musor"}},
      {"4:45", "5:00", {"call"},         {kOpenRooms},     kNone},
      {"5:00", "5:05", {"alarm"},        {kOpenRooms},     {"code"}},
      {"0:00", "",     {"switch"},       {kSwitchA},       kNone},
      {"0:00", "",     {"switch"},       {kSwitchB},       kNone},
      {"0:05", "",     {"message"},      {"night4"},       kNone},
      {"0:00", "",     {"message"},      {"bearskeleton"}, {"bearskeleton"}},
    }},
    // Night 5.
    {{"room_1", "room_2", "room_3", "room_4", "room_barn", "room_guard", "room_toilet", "room_prohod",
      "room_izba"}, 6, 6, 1, {
      {"0:10", "0:35", {"bearskeleton"}, {kOpenRooms}, {"code"}},
      {"1:00", "1:25", {"bearmask"},     {kOpenRooms}, {"musor"}},
      {"1:15", "1:35", {"call"},         {kOpenRooms}, kNone},
      {"2:00", "2:15", {"alarm"},        {kOpenRooms}, {"nocode"}},
      {"2:20", "2:25", {"alarm"},        {kOpenRooms}, {"number"}},
      {"3:20", "3:25", {"bearsister"},   {kOpenRooms}, {"musor"}},
      {"3:55", "4:00", {"alarm"},        {kOpenRooms}, {"code"}},
      {"4:00", "4:15", {"call"},         {kOpenRooms}, kNone},
      {"4:15", "4:25", {"alarm"},        {kOpenRooms}, {"musor"}},
      {"5:05", "5:15", {"bear"},         {kOpenRooms}, {"number"}},
      {"0:00", "",     {"switch"},       {kSwitchA},   kNone},
      {"0:00", "",     {"switch"},       {kSwitchB},   kNone},
      {"0:05", "",     {"message"},      {"night5"},   kNone},
      {"0:00", "",     {"message"},      {"bearmask"}, {"bearmask"}},
    }},
    // Night 6.
    {{"room_1", "room_2", "room_3", "room_4", "room_barn", "room_storage", "room_club", "room_toilet",
      "room_prohod", "room_izba"}, 5, 6, 1, {
      {"0:05", "5:05", {"call"},       {kOpenRooms},   kNone},
      {"0:05", "5:05", {"call"},       {kOpenRooms},   kNone},
      {"0:05", "5:05", {"call"},       {kOpenRooms},   kNone},
      {"0:15", "0:20", {"alarm"},      {kOpenRooms},   {kAllHows}},
      {"0:15", "5:05", {"alarm"},      {kOpenRooms},   {kAllHows}},
      {"0:15", "5:05", {"alarm"},      {kOpenRooms},   {kAllHows}},
      {"1:30", "1:35", {"bearshadow"}, {kOpenRooms},   {kAllHows}},
      {"2:10", "2:15", {"bearuncle"},  {kOpenRooms},   {kAllHows}},
      {"2:40", "3:30", {kAllBears},    {kOpenRooms},   {kAllHows}},
      {"3:00", "4:00", {kAllBears},    {kOpenRooms},   {kAllHows}},
      {"3:30", "4:50", {kAllBears},    {kOpenRooms},   {kAllHows}},
      {"4:45", "5:05", {kAllBears},    {kOpenRooms},   {kAllHows}},
      {"0:00", "",     {"switch"},     {kSwitchA},     kNone},
      {"0:00", "",     {"switch"},     {kSwitchB},     kNone},
      {"0:05", "",     {"message"},    {"night6"},     kNone},
      {"0:00", "",     {"message"},    {"bearshadow"}, {"bearshadow"}},
      {"0:00", "",     {"message"},    {"bearuncle"},  {"bearuncle"}},
    }},
    // Night 7: every room.
    {{kAllRooms}, 5, 6, 2, {
      {"0:05", "5:05", {"call"},    {kOpenRooms}, kNone},
      {"0:05", "5:05", {"call"},    {kOpenRooms}, kNone},
      {"0:05", "5:05", {"call"},    {kOpenRooms}, kNone},
      {"0:05", "5:05", {"call"},    {kOpenRooms}, kNone},
      {"0:15", "0:35", {"alarm"},   {kOpenRooms}, {kAllHows}},
      {"1:15", "3:05", {"alarm"},   {kOpenRooms}, {kAllHows}},
      {"2:15", "4:05", {"alarm"},   {kOpenRooms}, {kAllHows}},
      {"3:15", "5:05", {"alarm"},   {kOpenRooms}, {kAllHows}},
      {"0:10", "1:05", {kAllBears}, {kOpenRooms}, {kAllHows}},
      {"1:10", "2:05", {kAllBears}, {kOpenRooms}, {kAllHows}},
      {"1:10", "3:05", {kAllBears}, {kOpenRooms}, {kAllHows}},
      {"2:10", "3:35", {kAllBears}, {kOpenRooms}, {kAllHows}},
      {"3:10", "4:05", {kAllBears}, {kOpenRooms}, {kAllHows}},
      {"3:10", "5:05", {kAllBears}, {kOpenRooms}, {kAllHows}},
      {"0:00", "",     {"switch"},  {kSwitchA},   kNone},
      {"0:00", "",     {"switch"},  {kSwitchB},   kNone},
      {"0:05", "",     {"message"}, {"night7"},   kNone},
    }},
  };
  return nights;
}
// clang-format on

bool IsWord(const Words& w, const char* token) { return w.size() == 1 && std::string_view(w[0]) == token; }

}  // namespace

void GameController::StartEvent(const std::string& start, const std::string& end,
                                std::vector<std::string> who, std::vector<std::string> rooms,
                                std::vector<std::string> hows) {
  float time = TimeChance(start, end);
  int slot = int(schedule.size());
  schedule.push_back({time, who.empty() ? std::string() : who.front(), false});
  if (Global::CP)
    Global::CP->Run(
        Generator(time, std::move(who), std::move(rooms), std::move(hows), slot).Kind("Generator"));
}

std::pair<std::string, std::string> GameController::SwitchRooms() {
  std::string a = ListChance(openrooms);
  bool another =
      std::any_of(openrooms.begin(), openrooms.end(), [&](const std::string& r) { return r != a; });
  if (!another) {
    // Drawing until the rooms differ would never end: both flicker in one.
    AuthoringFault("night script: fewer than two different open rooms for the switch events");
    return {a, a};
  }
  std::string b;
  do b = ListChance(openrooms);
  while (b == a);
  return {a, b};
}

GameController::SurvivalDay GameController::SurvivalSize(int d) {
  // The day comes from a file the player can edit: beyond any day reached by
  // playing, a day is as big as the biggest, and before day 1 as day 1.
  d = std::clamp(d, 1, kMaxSurvivalDay);
  SurvivalDay day{};
  int r = d <= 4 ? eng::GlobalRandom().Range(3, 4) : eng::GlobalRandom().Range(0, 4);
  day.steps = 7 - r;
  float fd = float(d);
  // Rounded to the nearest, halves to even (the default rounding mode).
  day.hidden = int(std::nearbyint(std::min(fd / 5.0f, 2.0f)));
  day.startSecs = 31 - std::min(4 * d, 20);
  // In single precision, in this order: day 500 comes to exactly 13.5.
  float h = ((std::min(fd * 0.25f, 5.0f) + 3.0f) + std::min(fd / 10.0f, 5.0f)) + fd / 1000.0f;
  day.waves = int(std::nearbyint(h)) + 1;
  return day;
}

void GameController::Script(int n) {
  if (n == -1) {
    UnlockRooms(allrooms);
    SurvivalDay day = SurvivalSize(pref::Date());
    if (Global::Cell) Global::Cell->GenPath(day.steps, day.hidden);
    SceneController::timeParovoz = 5;
    const std::string start = "0:" + std::to_string(day.startSecs);
    for (int i = 0; i < day.waves; ++i) {
      StartEvent(start, "5:05", allbears, openrooms, allhows);
      if (eng::GlobalRandom().Value() < 0.75f) StartEvent(start, "5:15", {"alarm"}, openrooms, allhows);
      if (eng::GlobalRandom().Value() < 0.5f) StartEvent(start, "5:45", {"call"}, openrooms, {});
    }
    auto [a, b] = SwitchRooms();
    StartEvent("0:00", "", {"switch"}, {a}, {});
    StartEvent("0:00", "", {"switch"}, {b}, {});
    return;
  }
  if (n < 1 || std::size_t(n) > StoryNights().size()) return;
  const StoryNight& night = StoryNights()[std::size_t(n - 1)];

  std::pair<std::string, std::string> switchRooms;
  bool drawn = false;
  auto expand = [&](const Words& w) -> std::vector<std::string> {
    if (IsWord(w, kOpenRooms)) return openrooms;
    if (IsWord(w, kAllBears)) return allbears;
    if (IsWord(w, kAllHows)) return allhows;
    if (IsWord(w, kAllRooms)) return allrooms;
    if (IsWord(w, kSwitchA) || IsWord(w, kSwitchB)) {
      // Drawn once, just before the first of the two switch events.
      if (!drawn) switchRooms = SwitchRooms();
      drawn = true;
      return {IsWord(w, kSwitchA) ? switchRooms.first : switchRooms.second};
    }
    return std::vector<std::string>(w.begin(), w.end());
  };

  UnlockRooms(expand(night.rooms));
  SceneController::timeParovoz = night.parovoz;
  if (Global::Cell) Global::Cell->GenPath(night.steps, night.hidden);
  for (const Record& rec : night.records) {
    std::vector<std::string> rooms = expand(rec.rooms);
    StartEvent(rec.start, rec.end, expand(rec.who), std::move(rooms), expand(rec.hows));
  }
}

}  // namespace game
