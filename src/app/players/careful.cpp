// The careful player: it keeps to the yard, goes to every alarm it sees on
// the map, clears the garbage over the hidden digit, holds the hatch shut and
// types the code the phone shows (the hidden digit read off the room's wall),
// silences appliances that go off while it is in a lit room, and when a bear
// shows itself it walks off to another room with a window, puts the light
// out and keeps still until the bear at the window gives up. The lumberjack,
// who looks in only at the hut, it feeds honey instead until he is gone.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "players/walker.h"

namespace players {

namespace {

// How long each appliance runs before it goes off, as a person learns it.
struct Appliance {
  const char* word;
  double seconds;
  bool inDarkFirstNight;  // on the first night it runs in the dark too
};
constexpr Appliance kAppliances[] = {
    {"kosilka", 19, false}, {"chaynik", 14, true},    {"bachok", 14, true},   {"igrushki", 15, true},
    {"fbox", 16, true},     {"holodilnik", 14, true}, {"musicbox", 15, true}, {"budilnik", 16, true},
    {"trubka", 18, false},  {"shum", 16, false},
};

const Appliance* ApplianceOf(const std::string& node) {
  for (const Appliance& a : kAppliances)
    if (node.find(a.word) != std::string::npos) return &a;
  return nullptr;
}

// The node a tap silences: the television's noise picture is its name.
std::string TapNameOf(const std::string& node) { return node; }

// The hideout's light goes out this long before the bear is due at it.
constexpr double kDarkBefore = 1.6;

class Careful : public Walker {
 public:
  explicit Careful(const std::string& mode) { mode_ = mode; }

 protected:
  bool WantsPhone() const override {
    return plan_ == kHoney || readingMap_ || Now() - lumberJarAt_ < 3 ||
           (catchups_ >= 2 && !jarDropped_ && Honey() > 0 && !lumberOut_);
  }

  void NewNight() override {
    plan_ = kFree;
    rooms_.clear();
    locked_.clear();
    scouted_.clear();
    way_.clear();
    learned_.clear();
    wayRead_ = readingMap_ = false;
    lumberOut_ = false;
    turnedFor_.clear();
    fixing_.clear();
    fixedRoom_.clear();
  }

  Act Night() override {
    // A door that only answers with its lock: a bear holds it shut.
    if (Heard("locked") && Now() - doorAt_ < 1.5 && !door_.empty()) {
      Say("locked: " + door_);
      locked_.insert(door_);
      door_.clear();
    }
    Act act = Play();
    if (act.kind == Act::kTap && act.aim.rfind("door_room", 0) == 0) {
      door_ = act.aim.substr(5);
      doorAt_ = Now();
    }
    return act;
  }

  Act Play() {
    const std::string here = Scene();
    if (here != "room_prohod") forestPos_ = 0;  // entering the passage starts its way afresh
    if (seen().value("map", false) || readingMap_) return ReadMap();
    Remember(here);
    // An alarm cleared (also one cleared before a bear came out): what was
    // learnt of its code is forgotten.
    if (!fixing_.empty() && !HasAlarm(fixing_)) {
      fixedRoom_ = fixing_;
      fixedAt_ = Now();
      fixing_.clear();
    }
    // The lumberjack looks in at no window of ours, so there is no hiding
    // from him: a jar on his side each time he shows holds him up, and the
    // third he eats is his last.
    if (BearKind().find("lumber") != std::string::npos && Honey() > 0) {
      if (plan_ == kFree) {
        Say("feed the lumberjack");
        plan_ = kHoney;
        lumberOut_ = true;
        bearSeenAt_ = Now();
      }
      if (plan_ == kHide)
        if (auto a = JarForLumber()) return *a;
    } else if (plan_ == kFree && (VisibleBear() || Heard("fear"))) {
      // A bear seen, or heard coming out for us.
      StartRunning(here);
    }
    if (plan_ == kHide && Rush()) {
      if (auto a = Chased(here)) return *a;
    } else if (plan_ == kHide) {
      return Hide(here);
    }
    if (plan_ == kHoney) return Feed();
    if (auto a = Silence(here)) return *a;
    // A bear may have waited behind the alarm just cleared: a moment to see.
    if (here == fixedRoom_ && Now() - fixedAt_ < 1.5) return Act::Wait(0.1);
    if (auto room = AlarmToFix(here)) return Fix(*room, here);
    if (!wayRead_ && Night_() >= 2) return ReadMap();
    if (auto a = Scout()) return *a;
    if (auto a = Toward("motel_center", false)) return *a;
    return Act::Wait(0.25);
  }

 private:
  enum Plan { kFree, kHide, kHoney };
  struct Room {
    std::map<std::string, double> timers;  // the appliances' charts, last seen
    bool flickers = false;                 // its lights go on and off by themselves
    double knockAt = -100;                 // knocking heard there
  };

  // ---- what a person keeps in mind ----
  void Remember(const std::string& here) {
    if (!IsRoom(here)) {
      lastDarkScene_.clear();
      return;
    }
    Room& r = rooms_[here];
    if (lastDarkScene_ != here) enteredAt_ = Now();
    if (Now() - enteredAt_ > 1.4) scouted_.insert(here);
    for (auto& [node, t] : Get("appliances").items())
      if (t.is_number()) r.timers[node] = t.get<double>();
    if (Heard("knock")) r.knockAt = Now();
    // The lights changed with no switch of ours and no alarm: an event flickers them.
    bool dark = Dark();
    if (lastDarkScene_ == here && dark != lastDark_ && Now() - switchAt_ > 0.6 && !HasAlarm(here))
      r.flickers = true;
    lastDarkScene_ = here;
    lastDark_ = dark;
  }

  bool VisibleBear() const {
    for (const auto& b : Get("bears"))
      if (b.value("visible", false)) return true;
    return false;
  }
  std::string BearKind() const {
    for (const auto& b : Get("bears"))
      if (b.value("visible", false)) return b.value("kind", "");
    return "";
  }

  // The time left before the next appliance of the scene on screen goes
  // off, in the dark; the television runs only while its side is shown.
  double Soonest(bool countTv, std::string* which = nullptr) const {
    double soonest = 1e9;
    for (auto& [node, t] : Get("appliances").items()) {
      const Appliance* a = ApplianceOf(node);
      if (!a || !t.is_number()) continue;
      if (Night_() == 1 && !a->inDarkFirstNight) continue;
      if (!countTv && a->word == std::string("shum")) continue;
      double left = a->seconds - t.get<double>();
      if (left < soonest) {
        soonest = left;
        if (which) *which = node;
      }
    }
    return soonest;
  }

  // ---- the appliances ----
  std::optional<Act> Silence(const std::string& here) {
    if (!IsRoom(here) || Dark()) return std::nullopt;
    for (auto& [node, t] : Get("appliances").items()) {
      const Appliance* a = ApplianceOf(node);
      if (!a || !t.is_number() || t.get<double>() <= a->seconds) continue;
      if (auto act = TapIfSeen(TapNameOf(node))) return act;
      if (node.find("trubka") != std::string::npos)
        if (auto act = TapIfSeen("phone")) return act;
      // Heard from the other side of the room.
      if (Now() - turnedFor_[node] > 3) {
        turnedFor_[node] = Now();
        return Turn();
      }
    }
    return std::nullopt;
  }

  // ---- the alarms ----
  std::optional<std::string> AlarmToFix(const std::string& here) {
    auto alarms = Get("alarms");
    if (alarms.empty()) return std::nullopt;
    for (const auto& a : alarms)
      if (a == here) return here;
    if (!fixing_.empty() && HasAlarm(fixing_)) return fixing_;
    // The nearest: one whose door is in this yard, else the first on the map.
    for (const auto& a : alarms) {
      auto y = YardOf(a.get<std::string>());
      if (y && y->scene == here) return a.get<std::string>();
    }
    return alarms[0].get<std::string>();
  }

  Act Fix(const std::string& room, const std::string& here) {
    if (fixing_ != room) {
      fixing_ = room;
      digit_ = -1;
      searched_.clear();
      typed_ = 0;
      typedAt_ = -10;
    }
    if (here != room) {
      if (auto a = Toward(room)) return *a;
      return Act::Wait(0.1);
    }
    for (auto& [label, text] : Get("digits").items()) {
      (void)label;
      if (text.is_string() && !text.get<std::string>().empty()) digit_ = text.get<std::string>()[0] - '0';
    }
    // The code pad is out: type what it shows, the hidden digit from the wall.
    if (seen()["phone_code"].is_string()) {
      std::string code = seen()["phone_code"].get<std::string>();
      std::string entry = seen().value("phone_entry", "");
      if (code.find('?') != std::string::npos) {
        if (digit_ < 0) return LookAround(room);
        code[code.find('?')] = char('0' + digit_);
      }
      if (Now() - typedAt_ < 0.25) return Act::Wait(0.05);
      std::size_t at =
          entry.size() < code.size() && code.compare(0, entry.size(), entry) == 0 ? entry.size() : 0;
      typedAt_ = Now();
      if (auto a = TapIfSeen(std::string("cell_num") + code[at])) return *a;
      return Act::Wait(0.1);
    }
    // Garbage on this side first: the hidden digit may be under it.
    for (const char* g : {"musor1", "musor2", "musor3", "musor4"})
      if (auto p = Find(g)) return Act::Hold(*p, 1.25, g);
    searched_.insert(Back());
    if (!searched_.count(!Back())) return Turn();
    if (!Back()) return Turn();  // the hatch is on the back side
    if (auto p = Find("luk")) {
      if (Now() - hatchAt_ < 1.0) {
        // Held shut; the phone brings up its code pad, or the alarm is gone.
        return Act::Wait(0.1);
      }
      hatchAt_ = Now();
      // A hatch already shut opens the code pad with a tap.
      return Act::Hold(*p, 2.4, "luk");
    }
    return Act::Wait(0.2);
  }

  Act LookAround(const std::string& room) {
    (void)room;
    if (Now() - lookedAt_ > 2) {
      lookedAt_ = Now();
      searched_.clear();
      return Turn();
    }
    return Act::Wait(0.1);
  }

  // ---- the bears ----
  void StartRunning(const std::string& here) {
    kind_ = BearKind();
    firstSight_ = here == fixedRoom_ && Now() - fixedAt_ < 4;
    Say("run from " + kind_ + (firstSight_ ? " (first sight)" : ""));
    bearSeenAt_ = lastBearAt_ = Now();
    firstSightWalk_ = Heard("fear") || firstSight_;
    sidesToHide_ = -1;
    from_ = here;
    tried_.clear();
    tried_.insert(here);
    hideRoom_.clear();
    watched_ = false;
    goneAt_ = -1;
    giveUpHeard_ = false;
    plan_ = kHide;
    catchups_ = 0;
    bearWasVisible_ = VisibleBear();
    sidesSince_ = 0;
    lastHere_ = here;
    lastBack_ = Back();
    jarDropped_ = false;
    honeyBefore_ = 0;
  }

  // How long a bear of this kind stays in sight each time it catches up, and
  // how long it looks in at a dark window before it gives up.
  double ShowSeconds() const {
    if (kind_.find("sister") != std::string::npos) return 0.75;
    if (kind_.find("skeleton") != std::string::npos) return 1.5;
    return 1;
  }
  double WatchSeconds() const { return kind_.find("shadow") != std::string::npos ? 6 : 4; }

  // When the bear steps onto the side we came to at the k-th side walked
  // since it last showed itself: it sets off from where it showed a little
  // after it vanished (some eight seconds after its first sight) and walks
  // every side we walked, two seconds each. Its steps tell better: each
  // sounds at 1/n with n sides still to walk after it.
  double StepTime(int k) const {
    if (crunchAt_ > lastBearAt_ && crunchVolume_ > 0.05) {
      int step = sidesAtCrunch_ - int(std::lround(1 / crunchVolume_));
      return crunchAt_ + 2.0 * (k - step);
    }
    return lastBearAt_ + (firstSightWalk_ ? 7.8 : ShowSeconds() + 1.5) + 2.0 * k;
  }

  // How long to stay in a room's light before putting it out, so that no
  // appliance goes off from then until the bear has looked in at the window
  // and given up: those that would are let go off in the light and silenced.
  // Negative when no wait will do.
  double LitNeeded(const std::map<std::string, double>& timers) const {
    const double need = kDarkBefore + WatchSeconds() + 0.4;
    std::vector<double> tries = {1.0};
    for (const auto& [node, t] : timers)
      if (const Appliance* a = ApplianceOf(node)) tries.push_back(std::max(0.0, a->seconds - t) + 0.5);
    std::sort(tries.begin(), tries.end());
    for (double lit : tries)
      if (lit >= 1.0 && LeftAtDark(timers, lit) >= need) return lit;
    return -1;
  }

  // The least time any appliance of a room will have left when its light
  // goes out after `lit` seconds in the light: one that goes off meanwhile is
  // silenced at once and starts again. The television counts as if shown.
  double LeftAtDark(const std::map<std::string, double>& timers, double lit) const {
    double left = 1e9;
    for (const auto& [node, t] : timers) {
      const Appliance* a = ApplianceOf(node);
      if (!a) continue;
      double r = t >= a->seconds ? 0 : a->seconds - t;
      if (Night_() == 1 && !a->inDarkFirstNight) continue;  // stands still in the dark
      left = std::min(left, r < lit - 0.4 ? a->seconds - (lit - r - 0.4) : r - lit);
    }
    return left;
  }
  std::map<std::string, double> TimersHere() const {
    std::map<std::string, double> timers;
    for (auto& [node, t] : Get("appliances").items())
      if (t.is_number()) timers[node] = t.get<double>();
    return timers;
  }

  // The hideout: an open room without an alarm whose appliances stay quiet
  // from the moment its light goes out (just before the bear steps in) to
  // the end of the bear's look through the window, with the most time to
  // spare; rooms whose lights flicker by themselves, or where a bear was
  // heard knocking, only when there is nothing else.
  std::string ChooseHideout() {
    // The hut halfway along the forest way has no appliances and no
    // switch that flickers, and the lumberjack gives up only at its window;
    // but the whole way must be walked to come out again before six.
    const bool hut = !way_.empty() && seen().value("clock", 0.0) < 320 && Scene() != "room_izba" &&
                     Scene() != "room_prohod" && !tried_.count("room_izba");
    if (kind_.find("lumber") != std::string::npos && hut) return "room_izba";
    std::set<std::string> open;
    for (const auto& r : Get("openrooms")) open.insert(r.get<std::string>());
    // First the rooms not tried yet whose lights keep still, then the hut,
    // then those tried before, and only then any room but this one.
    for (int pass = 0; pass < 3; ++pass) {
      std::string best;
      double bestSpare = -1e9;
      for (const std::string& r : open) {
        if (!IsRoom(r) || HasAlarm(r) || r == Scene() || locked_.count(r) || (pass == 0 && tried_.count(r)))
          continue;
        auto it = rooms_.find(r);
        bool knocked = it != rooms_.end() && Now() - it->second.knockAt < 60;
        bool flickers = it != rooms_.end() && it->second.flickers;
        if (pass < 2 && (knocked || flickers)) continue;
        const int sides = Sides(r);
        // The light can stay on from our coming in to just before the bear does.
        const double room = StepTime(sidesSince_ + sides) - kDarkBefore - (Now() + 0.55 * sides);
        std::map<std::string, double> fresh;
        const auto& timers = it == rooms_.end() ? fresh : it->second.timers;
        const double lit = LitNeeded(timers);
        double spare =
            lit < 0 ? -50 : std::min(room - lit, 0.0) + std::min(LeftAtDark(timers, lit), 20.0) * 0.1;
        spare -= 0.2 * sides;
        if (flickers) spare -= 100;
        if (spare > bestSpare) {
          bestSpare = spare;
          best = r;
        }
      }
      if (!best.empty() && (bestSpare > -0.5 || !hut)) return best;
      if (hut) return "room_izba";
      if (!best.empty()) return best;
    }
    return "";
  }

  // How many sides we walk from here to the room (the room included).
  int Sides(const std::string& room) const {
    Yard at{Scene(), Back()};
    int n = 0;
    if (!IsYard(Scene())) {
      auto y = YardOf(Scene());
      if (!y) return 4;
      at = *y;
      n = 1;  // out into the yard
    }
    Yard to = *YardOf(room);
    if (at.scene == to.scene) return n + (at.back == to.back ? 1 : 2);
    n += 2;  // through the centre, whose wings are on its front
    if (at.scene != "motel_center" && at.back) ++n;
    if (to.scene != "motel_center" && to.back) ++n;
    if (at.scene == "motel_center" && at.back) ++n;
    if (to.scene == "motel_center" && to.back) ++n;
    return n;
  }

  // Too little of the night left for hiding and for the alarms still
  // raised: the alarms come first, and the bear is let catch up (while it
  // has caught up less than twice).
  bool Rush() const {
    const auto& alarms = Get("alarms");
    if (alarms.empty() || catchups_ >= 2) return false;
    const double left = 360 - seen().value("clock", 0.0);
    return left < 11.0 * double(alarms.size()) + 20;
  }

  Act Hide(const std::string& here) {
    if (auto a = Chased(here)) return *a;
    // Out of the forest before six, whatever follows.
    if ((here == "room_izba" || hideRoom_ == "room_izba") && seen().value("clock", 0.0) > 335) {
      Say("out of the forest before six");
      plan_ = kFree;
      return Act::Wait(0.05);
    }
    return Hiding(here);
  }

  // What is kept in mind while a bear pursues: how often it caught up, the
  // sides walked since it last showed, its steps; a jar dropped for it after
  // its second catch-up.
  std::optional<Act> Chased(const std::string& here) {
    const bool bear = VisibleBear();
    // Each time the bear catches up it shows itself closer; the third time
    // it attacks. After the second, a jar dropped on the way holds it up,
    // and its eating starts its approach again.
    if (bear && !bearWasVisible_ && !(here == hideRoom_ && Dark())) {
      ++catchups_;
      Say("caught up " + std::to_string(catchups_));
    }
    if (bear && !bearWasVisible_ && lastBearAt_ > bearSeenAt_) firstSightWalk_ = false;
    bearWasVisible_ = bear;
    if (here != lastHere_ || Back() != lastBack_) {
      ++sidesSince_;
      sideChangedAt_ = Now();
    }
    if (bear) {
      sidesSince_ = 0;
      lastBearAt_ = Now();
    }
    lastHere_ = here;
    lastBack_ = Back();
    for (const auto& e : senses_->heard)
      if (e.value("ev", "") == "sound" && e.value("name", "") == "crunch") {
        crunchAt_ = Now();
        crunchVolume_ = e.value("volume", 0.0);
        sidesAtCrunch_ = sidesSince_;
      }
    // The jars are kept for the lumberjack while he is about.
    if (catchups_ >= 2 && Honey() > 0 && !jarDropped_ && !lumberOut_) {
      if (Honey() < honeyBefore_) {
        jarDropped_ = true;
        Say("jar dropped");
      } else {
        honeyBefore_ = std::max(honeyBefore_, Honey());
        if (!seen().value("phone_up", false)) {
          if (auto p = Find("label_cell_time")) return Act::Fling(*p, {p->x, p->y + 0.4f});
        } else if (auto a = TapIfSeen("med")) {
          return *a;
        }
      }
    }
    return std::nullopt;
  }

  Act Hiding(const std::string& here) {
    const bool bear = VisibleBear();
    // Still in the room the bear first showed itself in: it takes a while to
    // come for us, and the less time in the hideout, the less its appliances
    // run. A bear that caught up with us is run from at once.
    if (hideRoom_.empty()) {
      double linger = !firstSight_ ? 0 : Night_() == 1 ? 8 : 2;
      if (here == from_ && Now() - bearSeenAt_ < linger) return Act::Wait(0.1);
      hideRoom_ = ChooseHideout();
      Say("hide in " + hideRoom_);
      arrivedAt_ = offAt_ = -1;
      if (hideRoom_.empty()) {
        plan_ = kFree;
        return Act::Wait(0.1);
      }
    }
    if (locked_.count(hideRoom_)) return RunOn(here, "its door is held shut");
    if (here != hideRoom_) {
      // Outside its door: in, just in time for the light to stay on as long
      // as it must and no longer, since its appliances run while we are in.
      auto yard = YardOf(hideRoom_);
      if (yard && here == yard->scene && Back() == yard->back) {
        const double now = StepTime(sidesSince_);  // the bear on this side
        auto it = rooms_.find(hideRoom_);
        std::map<std::string, double> fresh;
        double lit = LitNeeded(it == rooms_.end() ? fresh : it->second.timers);
        if (sidesSince_ > 0 && lit >= 0 && Now() < now - 0.9 &&
            now + 2 - kDarkBefore - (Now() + 0.55) > lit + 0.3)
          return Act::Wait(0.05);
      }
      if (auto a = Toward(hideRoom_)) return *a;
      return Act::Wait(0.1);
    }
    if (arrivedAt_ < 0) {
      arrivedAt_ = Now();
      sidesToHide_ = sidesSince_;
    }
    bool noisy = false;
    for (auto& [node, t] : Get("appliances").items()) {
      const Appliance* a = ApplianceOf(node);
      if (a && t.is_number() && t.get<double>() > a->seconds) noisy = true;
    }
    if (offAt_ < 0) {
      if (bear) return RunOn(here, "a bear in the lit hideout");
      if (Dark()) {
        // A light that will not stay on: an event flickers it.
        if (Now() - switchAt_ > 1.6 && switchAt_ > arrivedAt_) {
          rooms_[here].flickers = true;
          return RunOn(here, "the light will not stay on");
        }
        if (Back()) return Turn();
        if (Now() - switchAt_ > 0.5)
          if (auto a = TapIfSeen("switch_off_lamp")) {
            switchAt_ = Now();
            return *a;
          }
        return Act::Wait(0.05);
      }
      if (auto a = Silence(here)) return *a;
      // The light goes out just before the bear steps in; until then it is
      // on, to silence what goes off. An appliance that would go off in the
      // dark before the bear has given up is waited for in the light if it
      // goes off before the bear comes, else we go on to another room.
      const double arrive = std::max(StepTime(sidesToHide_), Now() + 0.5);
      const double lit = arrive - kDarkBefore - Now();
      const double left = LeftAtDark(TimersHere(), std::max(0.0, lit));
      std::string which;
      const double soonest = Soonest(true, &which);
      if (left < std::min(kDarkBefore, arrive - Now()) + WatchSeconds() + 0.4) {
        if (soonest < arrive - Now() - 0.8) return WatchFor(which);
        if (tried_.size() < 4)
          return RunOn(here, "its appliances would go off under the bear's eyes: " + std::to_string(left) +
                                 " left, the bear in " + std::to_string(arrive - Now()));
      }
      if (lit > 0) return WatchFor(soonest < lit ? which : "");
      if (Back()) return Turn();
      if (auto p = Find("switch_lamp")) {
        switchAt_ = offAt_ = Now();
        Say("dark, the bear expected in " + std::to_string(arrive - Now()));
        return Act::Tap(*p, "switch_lamp");
      }
      return Act::Wait(0.1);
    }
    // In the dark, still. Light or noise would let the bear in: then on to
    // another room.
    if (!Dark()) {
      if (Now() - offAt_ < 0.3) return Act::Wait(0.05);
      rooms_[here].flickers = true;
      return RunOn(here, "the light came on by itself");
    }
    if (bear) {
      if (goneAt_ >= 0) return RunOn(here, "the bear came in");
      watched_ = true;
    } else if (watched_) {
      // Gone from the window: with its sound it gave up, and the room may
      // make what noise it likes; without, it may yet come in.
      if (goneAt_ < 0) goneAt_ = Now();
      if (Heard("evil")) giveUpHeard_ = true;
      if (giveUpHeard_ || Now() - goneAt_ > 4) {
        Say("the bear gave up");
        if (kind_.find("skeleton") != std::string::npos) locked_.clear();  // its doors open again
        plan_ = kFree;
        return Act::Wait(0.1);
      }
      return Act::Wait(0.05);
    }
    if (!watched_ && !noisy) {
      // One that would go off before the bear has given up: waited for in
      // the light if there is time before the bear comes, else on we go.
      const double arrive = StepTime(sidesToHide_);
      const double soonest = Soonest(true);
      if (arrive > Now() && soonest < arrive + WatchSeconds() - Now() - 0.2) {
        if (soonest < arrive - Now() - 0.8) {
          Say("an appliance is about to go off: wait for it in the light");
          noisy = true;
        } else if (tried_.size() < 4) {
          return RunOn(here, "an appliance would go off under the bear's eyes");
        }
      }
    }
    if (noisy) {
      // Before the bear is at the window there is time to silence it: the
      // light on, the tap, the light out again.
      if (watched_) return RunOn(here, "an appliance went off under the bear's eyes");
      Say("an appliance went off: silence it");
      offAt_ = -1;
      if (Back()) return Turn();
      if (auto a = TapIfSeen("switch_off_lamp")) {
        switchAt_ = Now();
        return *a;
      }
      return Act::Wait(0.05);
    }
    // It never came: the last sign of it is long ago.
    if (Now() - std::max({arrivedAt_, crunchAt_, lastBearAt_}) > 20) {
      Say("no bear came");
      plan_ = kFree;
    }
    return Act::Wait(0.05);
  }

  // In the lit hideout: on the side of the appliance about to go off (the
  // television runs only while its side is shown), else on the front.
  Act WatchFor(const std::string& which) {
    if (which.find("shum") != std::string::npos) return Back() ? Act::Wait(0.05) : Turn();
    if (which.empty() && Back()) return Turn();
    return Act::Wait(0.05);
  }

  Act RunOn(const std::string& here, const std::string& why) {
    Say("run on: " + why);
    from_ = here;
    firstSight_ = false;
    tried_.insert(here);
    hideRoom_ = ChooseHideout();
    Say("hide in " + hideRoom_);
    watched_ = false;
    goneAt_ = -1;
    giveUpHeard_ = false;
    arrivedAt_ = offAt_ = -1;
    sidesToHide_ = -1;
    if (hideRoom_.empty()) plan_ = kFree;
    if (Dark())
      if (auto a = TapIfSeen("switch_off_lamp")) {
        switchAt_ = Now();
        return *a;
      }
    return Act::Wait(0.05);
  }

  void Say(const std::string& what) const {
    if (std::getenv("NW_PLAYER_DEBUG"))
      std::fprintf(stderr, "%8.2f %s: %s\n", Now(), Scene().c_str(), what.c_str());
  }

  // The lumberjack: a jar on this side for him whenever the last one is
  // gone, while jars last; the appliances are silenced meanwhile.
  Act Feed() {
    bool jar = Sees("honey") || Sees("back_honey");
    if (VisibleBear()) bearSeenAt_ = Now();
    if (!jar && Honey() > 0) {
      if (auto a = JarForLumber(true)) return *a;
      return Act::Wait(0.1);
    }
    if (!jar && Honey() == 0 && Now() - bearSeenAt_ > 12) {
      Say("the lumberjack is fed");
      plan_ = kFree;
      lumberOut_ = false;
    }
    if (auto a = Silence(Scene())) return *a;
    return Act::Wait(0.1);
  }

  // The forest way as the map draws it, read once a night: the phone up,
  // its map button, the arrows, the map's exit.
  Act ReadMap() {
    if (seen().value("map", false)) {
      if (!wayRead_ && seen().contains("map_way")) {
        way_ = WayOf(seen()["map_way"].get<std::string>());
        wayRead_ = true;
        Say("the forest way: " + way_);
      }
      readingMap_ = false;
      if (auto a = TapIfSeen("map_exit")) return *a;
      return Act::Wait(0.1);
    }
    if (!readingMap_) {
      readingMap_ = true;
      mapFrom_ = Now();
    }
    if (Now() - mapFrom_ > 6) {  // the map cannot be opened: the way is found by trying
      readingMap_ = false;
      wayRead_ = true;
      return Act::Wait(0.1);
    }
    if (seen().value("inmap", false)) return Act::Wait(0.1);
    if (!seen().value("phone_up", false)) {
      if (auto p = Find("label_cell_time")) return Act::Fling(*p, {p->x, p->y + 0.4f});
      return Act::Wait(0.1);
    }
    if (auto a = TapIfSeen("open_map")) return *a;
    return Act::Wait(0.1);
  }

  // "f" for a step forward (an arrow up), "b" back (an arrow down), "?" hidden.
  static std::string WayOf(const std::string& drawn) {
    std::string way;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      if (drawn[i] == '?') way += '?';
      if (drawn.compare(i, 3, "\xE2\xAD\xA1") == 0) way += 'f';
      if (drawn.compare(i, 3, "\xE2\xAD\xA3") == 0) way += 'b';
    }
    return way;
  }

  // In the forest passage: the hut, halfway along the way, or the way out.
  // Each step is a door forward or back; a wrong one cries out and puts us
  // back at the start of the passage, and tells what that step is.
  Act InForest(const std::string& target) override {
    // One door at a time: a tap while the last one's fade begins is lost.
    if (Now() - forestDoorAt_ < 0.6) return Act::Wait(0.05);
    if (forestTapAt_ > 0 && (heardAt_.count("steps") ? heardAt_["steps"] : -10) < forestTapAt_ - 0.01) {
      --forestPos_;  // the tap took us nowhere (it went to something in the way)
      forestTapAt_ = -1;
    }
    if (forestTapAt_ > 0) {
      const double cry = heardAt_.count("evil") ? heardAt_["evil"] : -10;
      // A step the map shows cannot be wrong: a cry then was a bear's.
      const int step = forestPos_ - 1;
      const bool shown = step >= 0 && step < int(way_.size()) && way_[std::size_t(step)] != '?';
      if (cry >= forestTapAt_ - 0.01 && cry < forestTapAt_ + 0.3 && step >= 0 && !shown) {
        learned_[forestPos_ - 1] = lastStep_ == 'f' ? 'b' : 'f';
        Say("a wrong turn at step " + std::to_string(forestPos_));
        forestPos_ = 0;
      }
      forestTapAt_ = -1;
    }
    if (target == "room_izba")
      if (auto a = TapIfSeen("door_room_izba")) {
        forestDoorAt_ = Now();
        return *a;
      }
    // The whole way walked and still in the forest: a wrong turn went by
    // unnoticed, and the passage starts from its beginning again.
    if (!way_.empty() && forestPos_ >= int(way_.size())) forestPos_ = 0;
    const int at = forestPos_;
    char step = learned_.count(at) ? learned_[at] : at < int(way_.size()) ? way_[std::size_t(at)] : '?';
    if (step == '?') step = 'f';
    if (auto p = Find(step == 'f' ? "door_forest_forward" : "door_forest_back")) {
      lastStep_ = step;
      forestTapAt_ = forestDoorAt_ = Now();
      ++forestPos_;
      return Act::Tap(*p, step == 'f' ? "door_forest_forward" : "door_forest_back");
    }
    return Turn();
  }

  // A jar where the lumberjack shows, unless one lies there already.
  std::optional<Act> JarForLumber(bool unseen = false) {
    if ((!unseen && !VisibleBear()) || Honey() == 0 || Sees("honey") || Sees("back_honey"))
      return std::nullopt;
    lumberJarAt_ = Now();
    if (!seen().value("phone_up", false)) {
      lumberJarAt_ = Now();
      if (auto p = Find("label_cell_time")) return Act::Fling(*p, {p->x, p->y + 0.4f});
      return std::nullopt;
    }
    // A jar put out takes a moment to show; one being eaten takes no taps
    // and is not found.
    if (Now() - medAt_ < (unseen ? 6 : 1.5)) return Act::Wait(0.1);
    medAt_ = lumberJarAt_ = Now();
    return TapIfSeen("med");
  }

  // With nothing else to do: a look into every open room not yet seen this
  // night, long enough to see whether its lights go on and off by
  // themselves and how far its appliances have run, the nearest first.
  std::optional<Act> Scout() {
    std::string best;
    int bestSides = 100;
    for (const auto& r : Get("openrooms")) {
      const std::string room = r.get<std::string>();
      if (!IsRoom(room) || scouted_.count(room) || HasAlarm(room) || locked_.count(room)) continue;
      if (room == Scene()) return Act::Wait(0.1);
      int sides = Sides(room);
      if (sides < bestSides) {
        bestSides = sides;
        best = room;
      }
    }
    if (best.empty()) return std::nullopt;
    if (auto a = Toward(best)) return a;
    return Act::Wait(0.1);
  }

  Plan plan_ = kFree;
  std::map<std::string, Room> rooms_;
  std::map<std::string, double> turnedFor_;
  std::string lastDarkScene_;
  bool lastDark_ = false;
  double switchAt_ = -10;
  // the alarm being cleared
  std::string fixing_;
  int digit_ = -1;
  std::set<bool> searched_;
  std::size_t typed_ = 0;
  double typedAt_ = -10, hatchAt_ = -10, lookedAt_ = -10;
  // the bear being run from
  std::string kind_, from_, hideRoom_;
  std::set<std::string> tried_;
  double bearSeenAt_ = -10, arrivedAt_ = -1, goneAt_ = -1;
  bool watched_ = false, giveUpHeard_ = false, firstSight_ = false;
  double offAt_ = -1, fixedAt_ = -10, saidAt_ = -10;
  int catchups_ = 0, honeyBefore_ = 0, sidesSince_ = 0, sidesToHide_ = -1, sidesAtCrunch_ = 0;
  bool firstSightWalk_ = false;
  double sideChangedAt_ = -10;
  double lastBearAt_ = -10, medAt_ = -10;
  std::string lastHere_;
  bool lastBack_ = false;
  double crunchAt_ = -10, crunchVolume_ = 0;
  bool bearWasVisible_ = false, jarDropped_ = false;
  std::string fixedRoom_;
  std::set<std::string> scouted_;
  double enteredAt_ = 0, lumberJarAt_ = -10;
  bool lumberOut_ = false;
  // the forest way as the map shows it, the steps learned by trying, our
  // step along it, the last door taken
  std::string way_;
  std::map<int, char> learned_;
  bool wayRead_ = false, readingMap_ = false;
  double mapFrom_ = 0, forestTapAt_ = -1, forestDoorAt_ = -10;
  int forestPos_ = 0;
  char lastStep_ = 'f';
  // doors found held shut, by room; the last door tapped
  std::set<std::string> locked_;
  std::string door_;
  double doorAt_ = -10;
};

}  // namespace

std::unique_ptr<Player> MakeCareful(const std::string& mode) { return std::make_unique<Careful>(mode); }

}  // namespace players
