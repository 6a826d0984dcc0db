/*
 * Plays the game at random and watches whether it still responds. SoakPlayer alternates pauses
 * with taps, holds and flings, aimed mostly at what TapTargets finds on the screen. SoakWatch
 * takes in states, events and taps, and notes a fault when a flag stays set too long, when many
 * taps bring no change, or when saved progress goes back. Frame and Event both clear the count of
 * unanswered taps that Tapped builds up, and Take hands the faults over.
 */
#include "app/soak.h"

#include <algorithm>
#include <set>

#include "app/screen_points.h"
#include "engine/scene/components.h"

namespace app {

// Collects names in a set, so nodes that share a name give one target and the order does not hang
// on the order of nodes in the world.
std::vector<TapTarget> TapTargets(eng::World& world) {
  std::set<std::string> names;
  world.ForEachActive([&](eng::Node& n) {
    auto* box = n.Get<eng::HitBox>();
    if (box && box->enabled && !box->trigger && n.ActiveInHierarchy()) names.insert(n.Name());
  });
  std::vector<TapTarget> out;
  for (const std::string& name : names) {
    eng::Vec2 vp;
    eng::Node* node = nullptr;
    // Drops names whose centre is off the screen or covered, such as a door behind an overlay
    // button, since a tap there would hit something else.
    if (!PointOf(world, name, vp, node).empty() || PickAt(world, vp) != node) continue;
    out.push_back({name, vp});
  }
  return out;
}

SoakAction SoakPlayer::Next(eng::World& world) {
  SoakAction a;
  // A pause between two actions: mostly short, now and then a long look.
  if (!waited_) {
    waited_ = true;
    // For an r spread evenly over 0 to 1 the pauses average about 2.4 s, and nearly half of that
    // (0.02 * 55 = 1.1 s) comes from the rare longest ones.
    float r = rng_.Value();
    a.kind = SoakAction::kWait;
    // A long one now and then lets a night run on to its end.
    a.seconds = r < 0.7f    ? rng_.Range(0.05f, 1.0f)
                : r < 0.94f ? rng_.Range(1.0f, 4.0f)
                : r < 0.98f ? rng_.Range(4.0f, 12.0f)
                            : rng_.Range(20.0f, 90.0f);
    return a;
  }
  waited_ = false;
  std::vector<TapTarget> targets = TapTargets(world);
  float r = rng_.Value();
  auto anywhere = [&] { return eng::Vec2{rng_.Range(0.01f, 0.99f), rng_.Range(0.01f, 0.99f)}; };
  // With nothing to aim at, an r below 0.74 falls through to the next branch and becomes a tap
  // anywhere.
  if (r < 0.74f && !targets.empty()) {
    const TapTarget& t = targets[std::size_t(rng_.Range(0, int(targets.size())))];
    a.target = t.name;
    a.from = a.to = t.viewport;
    // Holds long enough for a hatch, and taps.
    if (r < 0.14f) {
      a.kind = SoakAction::kHold;
      a.seconds = rng_.Range(0.3f, 3.5f);
    } else {
      a.kind = SoakAction::kTap;
    }
  } else if (r < 0.86f) {
    a.kind = SoakAction::kTap;
    a.from = a.to = anywhere();
  } else {
    a.kind = SoakAction::kFling;
    a.from = anywhere();
    static constexpr eng::Vec2 kWays[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
    eng::Vec2 way = kWays[rng_.Range(0, 4)];
    a.to = a.from + way * rng_.Range(0.15f, 0.6f);
    // Keeps the end on the screen, which shortens flings near an edge: from x = 0.9 a way of 0.5
    // to the right ends at 1.0, not 1.4.
    a.to = {std::clamp(a.to.x, 0.0f, 1.0f), std::clamp(a.to.y, 0.0f, 1.0f)};
    a.seconds = rng_.Range(0.08f, 0.35f);
  }
  return a;
}

// A part of the state that moves by itself must be erased here, or Frame would take its change for
// an answer and dead taps would go unnoticed.
nlohmann::json SoakWatch::Fingerprint(const nlohmann::json& state) {
  // What a tap may change; the clock, the timed events, the appliances'
  // timers, the bears and the routine count move on their own.
  nlohmann::json print = state;
  if (print.is_object())
    for (const char* k : {"clock", "events", "appliances", "bears", "routines"}) print.erase(k);
  return print;
}

// Clears all waiting taps at once. Something that happened before the first of them cannot be its
// answer and is passed over.
void SoakWatch::Answered(double time) {
  if (pending_ == 0 || time < pendingSince_) return;
  pending_ = 0;
  pendingSince_ = -1;
  pendingNodes_.clear();
}

void SoakWatch::Frame(double time, const nlohmann::json& state) {
  if (!Looks(time)) return;
  nextLook_ = time + 0.25;
  bool off = false;
  for (Flag& f : flags_) {
    bool set = state.is_object() && state.value(f.name, false);
    off = off || set;
    // clearSince is the last look at which the flag was clear. A negative value starts the count
    // at this look, so a flag already set is not blamed for time nobody watched.
    if (!set || f.clearSince < 0) {
      f.clearSince = time;
      f.told = false;
      continue;
    }
    // `told` limits this to one fault for each stretch the flag stays set.
    if (!f.told && time - f.clearSince > kStuckSeconds) {
      f.told = true;
      faults_.push_back({"stuck", std::string(f.name) + " set for more than " +
                                      std::to_string(int(kStuckSeconds)) + " s in " +
                                      state.value("scene", nlohmann::json()).dump()});
    }
  }
  // While a flag is set, Tapped ignores taps, as no answer is expected.
  inputOff_ = off;
  nlohmann::json print = Fingerprint(state);
  if (print != print_) {
    print_ = std::move(print);
    Answered(time);
  }
  if (progress_.empty() && state.is_object() && state.contains("level")) {
    // The progress at the start of the soak.
    progress_ = {{"level", state.value("level", 1)}, {"date", state.value("date", 1)}};
  }
  if (pending_ >= kUnansweredTaps && time - pendingSince_ > kStuckSeconds) {
    std::string nodes;
    for (const std::string& n : pendingNodes_) nodes += (nodes.empty() ? "" : " ") + n;
    faults_.push_back({"unanswered", std::to_string(pending_) + " taps in " +
                                         std::to_string(int(kStuckSeconds)) +
                                         " s answered by nothing: " + nodes});
    // Starts the count afresh, so the same taps are not reported again at the next look.
    Answered(time);
  }
}

void SoakWatch::Event(double time, const std::string& ev, const nlohmann::json& fields) {
  if (ev == "scene") {
    std::string name = fields.value("name", "");
    if (std::find(scenes_.begin(), scenes_.end(), name) == scenes_.end()) scenes_.push_back(name);
  }
  if (ev == "scene" || ev == "sound" || ev == "message" || ev == "alarm" || ev == "camera" || ev == "end" ||
      ev == "load" || ev == "pref" || ev == "bear")
    Answered(time);
  if (ev != "pref" || !fields.contains("key") || !fields["key"].is_string()) return;
  // Progress only grows; the end of the story brings the night after the
  // last one back to the last one.
  const std::string key = fields["key"].get<std::string>();
  if (key != "level" && key != "date" && key != "survival" && key != "survivalfirst" &&
      key != "beardeadfirst")
    return;
  int value = fields.contains("value") && fields["value"].is_number() ? fields["value"].get<int>() : 0;
  auto it = std::find_if(progress_.begin(), progress_.end(), [&](const auto& p) { return p.first == key; });
  // The first value seen for a key is the baseline and cannot be a fault.
  if (it == progress_.end()) {
    progress_.push_back({key, value});
    return;
  }
  // Level 8 may return to 7, since min(8, 7) = 7, but a drop from 5 to 4 is a fault.
  int floor = key == "level" ? std::min(it->second, 7) : it->second;
  if (value < floor)
    faults_.push_back(
        {"progress", key + " went back from " + std::to_string(it->second) + " to " + std::to_string(value)});
  // Keeps the highest value, so after 8 and then 7 the mark is still 8.
  it->second = std::max(it->second, value);
}

void SoakWatch::Tapped(double time, const std::string& node) {
  if (inputOff_) return;
  // The wait is measured from the first unanswered tap; later ones only add to the count.
  if (pending_ == 0) pendingSince_ = time;
  ++pending_;
  pendingNodes_.push_back(node);
}

std::vector<SoakFault> SoakWatch::Take() {
  std::vector<SoakFault> out;
  // Swapping leaves faults_ empty, so a fault is handed over once.
  out.swap(faults_);
  return out;
}

}  // namespace app
