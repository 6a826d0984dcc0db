/*
 * Plays the game without a window, one fixed step at a time, from a script, a replay, a soak run
 * or a computer player. Run chooses the source, and whatever it is, each frame goes through
 * RunFrame, which records the input, steps the host, advances now_ and turns a host failure into
 * the exit code that the loops watch. Simulated touches wait in a queue ordered by time, and Step
 * hands a frame those that are due. Commands are recorded ahead of the frames they affect, so a
 * replay can repeat them at the same point. Events and log lines come back through the sinks into
 * Trace, which serves the soak watch, the player's hearing and the trace file.
 */
#include "app/headless_driver.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/player_senses.h"
#include "app/screen_points.h"
#include "engine/assets/assets.h"
#include "engine/core/events.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/prefs/global_prefs.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/scene/picking.h"
#include "game/core/game_boot.h"
#include "game/core/locale.h"

namespace app {

namespace {

// The clock command's upper limit: 24 * 3600 seconds.
constexpr double kMaxClock = 86400;

// Splits at any run of whitespace, so a blank line gives no words and Run can drop it.
std::vector<std::string> Split(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// The heap the process has allocated and not freed (malloc's arenas and its
// mapped blocks), where the C library tells it; -1 elsewhere.
long long HeapBytes() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  // The guard asks for glibc 2.33 because mallinfo2 first appeared there. Its fields are size_t,
  // while the int fields of the older mallinfo wrap on large heaps.
  struct mallinfo2 m = mallinfo2();
  return (long long)(m.uordblks + m.hblkhd);
#else
  // AddMemory takes a negative value as unknown and leaves the field out.
  return -1;
#endif
}

// The whole word must be a finite number: "3s" fails because strtod stops at the s, and "1e999"
// and "nan" fail isfinite. An empty word needs its own test, since there strtod's end already
// points at the terminator. out is written even when the result is false.
bool Number(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && !*end && std::isfinite(out);
}

// A float as a word that reads back as the same float.
std::string Word(float v) {
  // Nine significant digits are enough to tell any two floats apart, so a recorded pick lands on
  // exactly the point that was picked.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", double(v));
  return buf;
}

// The commands that change the game or write the trace without running
// frames of their own: a replay runs them again before the same frame.
bool Replays(const std::string& cmd) {
  // show and skip belong here although Execute may step a frame after them: that frame is recorded
  // as a frame of its own, and Replayed runs just the command.
  for (const char* c : {"skip", "clock", "show", "lights", "lens", "look", "state", "drawcalls"})
    if (cmd == c) return true;
  return false;
}

}  // namespace

// The sinks are set before the recording is opened, so that a failure to open it reaches the
// trace. They capture this, which is why the destructor has to clear them.
HeadlessDriver::HeadlessDriver(const Options& options, GameHost& host)
    : options_(options), host_(host), dt_(1.0 / options.fps) {
  if (!options_.trace.empty()) trace_.open(options_.trace, std::ios::out | std::ios::trunc);
  eng::SetEventSink([this](const std::string& ev, const nlohmann::json& f) { Trace(ev, f); });
  // Log lines go to stderr only while no trace file is open; otherwise the trace alone holds them.
  eng::SetLogSink([this](const std::string& line) {
    Trace("log", {{"msg", line}});
    if (trace_.is_open()) return;
    std::fprintf(stderr, "%s\n", line.c_str());
  });
  if (!options_.record.empty()) OpenRecording();
}

// Clearing the sinks keeps events sent after this point from calling into a driver that is gone.
HeadlessDriver::~HeadlessDriver() {
  recording_.Finish();
  eng::SetEventSink({});
  eng::SetLogSink({});
}

// The soak watch is served before the early return, so it sees events even when there is neither a
// trace file nor a player.
void HeadlessDriver::Trace(const std::string& ev, nlohmann::json fields) {
  if (soakWatch_) soakWatch_->Event(host_.GetWorld().Time(), ev, fields);
  if (!trace_.is_open() && !player_) return;
  nlohmann::ordered_json line = {
      {"frame", host_.GetWorld().FrameCount()}, {"time", host_.GetWorld().Time()}, {"ev", ev}};
  // The ordered object keeps frame, time and ev at the front of the line. A field with one of
  // those names replaces the value but keeps the place.
  for (auto& [k, v] : fields.items()) line[k] = v;
  if (player_ && Noticed(ev)) heard_.push_back(line);
  if (!trace_.is_open()) return;
  // With the replace handler, text that is not valid UTF-8 is written with replacement characters
  // instead of making dump throw. The flush after each line leaves the trace complete up to a
  // crash.
  trace_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  trace_.flush();
}

// A negative limit means none. The small margin absorbs rounding in a time summed from steps:
// sixty additions of 1/60 may end a hair below 1 and would otherwise cost one more frame.
bool HeadlessDriver::Expired() const {
  return options_.maxSeconds >= 0 && host_.GetWorld().Time() >= options_.maxSeconds - 1e-9;
}

// upper_bound puts an event after those with the same time, so a press and a release scheduled for
// one moment stay in the order they were given. lastPos_ moves at once, ahead of the frame that
// delivers the event.
void HeadlessDriver::Schedule(eng::PointerEvent::Kind kind, eng::Vec2 px, double time) {
  eng::PointerEvent e{kind, px, time};
  lastPos_ = px;
  auto at = std::upper_bound(
      scheduled_.begin(), scheduled_.end(), e,
      [](const eng::PointerEvent& a, const eng::PointerEvent& b) { return a.time < b.time; });
  scheduled_.insert(at, e);
}

void HeadlessDriver::Step() {
  // The events due by the frame's start, as a platform gathers them between frames.
  std::size_t due = 0;
  // Follows the finger through the events of this frame, while pointer_ gathers what the frame as
  // a whole will report.
  bool down = pointer_.held && !pointer_.released;
  // At 60 frames a second a swipe's 120 movements a second give two events to a frame: after the
  // frame at its start, the next one takes those at 1/120 and 2/120 s. The margin keeps an event
  // due exactly now from slipping a frame when now_ has rounded down.
  for (; due < scheduled_.size() && scheduled_[due].time <= now_ + 1e-9; ++due) {
    const eng::PointerEvent& e = scheduled_[due];
    // As the platforms' tracker: one pointer, moves only while it is down.
    if (e.kind == eng::PointerEvent::kDown ? down : !down) {
      // A second press is dropped whole. A move or release without a finger down still shifts the
      // position but sends no event.
      if (e.kind != eng::PointerEvent::kDown) pointer_.pos = e.pos;
      continue;
    }
    pointer_.pos = e.pos;
    if (e.kind == eng::PointerEvent::kDown) pointer_.pressed = down = true;
    if (e.kind == eng::PointerEvent::kUp) {
      pointer_.released = true;
      down = false;
    }
    pointer_.events.push_back(e);
  }
  scheduled_.erase(scheduled_.begin(), scheduled_.begin() + long(due));
  // A press and release within one frame still count as held for that frame, so the game sees
  // pressed, held and released together. After the frame, held falls back to where the finger
  // really is.
  pointer_.held = down || pointer_.pressed;

  eng::FrameInput in;
  in.pointer = pointer_;
  in.width = options_.width;
  in.height = options_.height;
  RunFrame(in, dt_);
  // pressed and released last for one frame; held and the position carry over to the next.
  pointer_.pressed = pointer_.released = false;
  pointer_.held = down;
  pointer_.events.clear();
}

// The input is recorded before the host runs it, so the frame in which the game fails is part of
// the recording. now_ advances by the dt given, since a replay brings its own steps.
void HeadlessDriver::RunFrame(const eng::FrameInput& in, double dt) {
  recording_.Frame(in, dt);
  host_.Frame(in, dt);
  if (player_ && options_.draw) NotePeak();
  now_ += dt;
  // Only the first failure is traced and sets the code; the host may go on reporting it in later
  // frames.
  if (host_.Failed() && exit_ == kExitOk) {
    Trace("error", {{"msg", host_.Failure()}});
    exit_ = kExitGameFailed;
  }
}

// The point is a fraction of the screen. The tap is refused, with no touch sent, when something
// other than the named node would be picked there. The pick is recorded first, so that a replay
// writes the same tap line. At 60 frames a second a hold of 0.5 s takes 30 steps with the finger
// down and one for the release; a hold of 0 takes one and one.
std::string HeadlessDriver::Tap(const std::string& name, double hold) {
  eng::Vec2 vp;
  eng::Node* node = nullptr;
  if (auto err = PointOf(host_.GetWorld(), name, vp, node); !err.empty()) return err;
  Record({"pick", Word(vp.x), Word(vp.y)});
  eng::Node* hit = PickAt(host_.GetWorld(), vp);
  Trace("tap", {{"node", hit ? nlohmann::json(hit->Name()) : nlohmann::json(nullptr)}});
  if (hit != node) return "tap " + name + " hits " + (hit ? hit->Name() : std::string("nothing"));
  Press({vp.x * options_.width, vp.y * options_.height});
  Step();
  for (int i = 1; i < int(std::lround(hold / dt_)); ++i) Step();
  Release();
  Step();
  return "";
}

// A finger reports its movements 120 times a second whatever the frame rate,
// so a swipe at 10 frames a second hands each frame a dozen timed movements
// and one at 144 leaves some frames without any.
constexpr double kSwipeSeconds = 0.2, kFingerRate = 120;

// Starts at the named node or the middle of the screen and travels half the screen; y grows
// upwards. The end is not clamped: from x = 0.2, a swipe left ends at -0.3.
std::string HeadlessDriver::Swipe(const std::string& dir, const std::string& name) {
  eng::Vec2 from{0.5f, 0.5f};
  if (!name.empty()) {
    eng::Node* node = nullptr;
    if (auto err = PointOf(host_.GetWorld(), name, from, node); !err.empty()) return err;
  }
  eng::Vec2 d;
  if (dir == "left")
    d = {-0.5f, 0};
  else if (dir == "right")
    d = {0.5f, 0};
  else if (dir == "up")
    d = {0, 0.5f};
  else if (dir == "down")
    d = {0, -0.5f};
  else
    return "swipe takes left, right, up or down";
  Fling(from, from + d);
  return "";
}

// 0.2 s at 120 a second makes 24 intervals: the press, 23 moves and the release at the end. Steps
// run until the queue is empty, so at 10 frames a second that is three: the press alone, then
// moves 1 to 12, then the other 11 with the release.
void HeadlessDriver::Fling(eng::Vec2 from, eng::Vec2 to) {
  auto px = [&](eng::Vec2 v) { return eng::Vec2{v.x * options_.width, v.y * options_.height}; };
  const int moves = int(std::lround(kSwipeSeconds * kFingerRate));
  const double start = now_;
  Schedule(eng::PointerEvent::kDown, px(from), start);
  for (int i = 1; i < moves; ++i)
    Schedule(eng::PointerEvent::kMove, px(from + (to - from) * (float(i) / float(moves))),
             start + i / kFingerRate);
  Schedule(eng::PointerEvent::kUp, px(to), start + kSwipeSeconds);
  while (!scheduled_.empty() && exit_ == kExitOk) Step();
}

std::string HeadlessDriver::Shot(const std::string& name) {
  if (options_.shots.empty()) return "shot needs --shots DIR";
  if (!options_.draw) return "shot needs frames drawn (not --no-draw)";
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  if (!host_.GetRenderer().ReadPixels(w, h, rgba) || w <= 0)
    return "no frame to write (no offscreen renderer)";
  // The name becomes a file name inside the shots directory; a slash or two dots could lead out of
  // it.
  if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
    return "bad shot name " + name;
  std::error_code ec;
  // With an error code the call does not throw, and a directory that is already there is no error.
  std::filesystem::create_directories(options_.shots, ec);
  if (ec) return "cannot create " + options_.shots + ": " + ec.message();
  std::string path = (std::filesystem::path(options_.shots) / (name + ".png")).string();
  if (!eng::WritePng(path, w, h, rgba.data())) return "cannot write " + path;
  return "";
}

// Returns an empty string on success, otherwise the message that Run reports with the line's
// number. The line must have at least one word, which Run ensures by dropping blank ones.
std::string HeadlessDriver::Execute(const Line& line) {
  const auto& w = line.words;
  const std::string& cmd = w[0];
  // Recorded before it runs, so that it stands ahead of the frame that show or skip may step
  // below.
  if (Replays(cmd)) Record(w);
  auto& hooks = game::Hooks();
  eng::World& world = host_.GetWorld();
  double x = 0, y = 0;
  // Counts the words after the command itself, both bounds included.
  auto args = [&](std::size_t lo, std::size_t hi) { return w.size() - 1 >= lo && w.size() - 1 <= hi; };
  auto usage = [&](const char* u) { return std::string("usage: ") + u; };

  if (cmd == "wait" || cmd == "frames") {
    if (!args(1, 1) || !Number(w[1], x) || x < 0) return usage(cmd == "wait" ? "wait S" : "frames N");
    // wait rounds to whole frames: at 60 a second, 0.5 s is 30 steps and 0.005 s is none. frames
    // cuts off a fraction, so 2.9 runs two.
    long n = cmd == "wait" ? std::lround(x / dt_) : long(x);
    for (long i = 0; i < n && !Expired() && exit_ == kExitOk; ++i) Step();
  } else if (cmd == "idle") {
    double limit = 10;
    if (!args(0, 1) || (w.size() == 2 && !Number(w[1], limit))) return usage("idle [S]");
    double start = world.Time();
    // Busy is asked before each step, so a game already at rest runs no frame. The limit is
    // measured in the world's time.
    while (hooks.Busy(world)) {
      if (world.Time() - start > limit) return "idle: still busy after " + std::to_string(limit) + " s";
      Step();
      if (exit_ != kExitOk) break;
    }
  } else if (cmd == "tap") {
    if (!args(1, 1)) return usage("tap NAME");
    return Tap(w[1], 0);
  } else if (cmd == "hold") {
    if (!args(2, 2) || !Number(w[2], x) || x < 0) return usage("hold NAME S");
    return Tap(w[1], x);
  } else if (cmd == "tapxy") {
    // Takes fractions of the screen and, unlike tap, expects no particular node: a touch that hits
    // nothing is traced with a null node and still sent.
    if (!args(2, 2) || !Number(w[1], x) || !Number(w[2], y)) return usage("tapxy X Y");
    Record({"pick", w[1], w[2]});
    eng::Node* hit = PickAt(world, {float(x), float(y)});
    Trace("tap", {{"node", hit ? nlohmann::json(hit->Name()) : nlohmann::json(nullptr)}});
    Press({float(x) * options_.width, float(y) * options_.height});
    Step();
    Release();
    Step();
  } else if (cmd == "swipe") {
    if (!args(1, 2)) return usage("swipe left|right|up|down [NAME]");
    return Swipe(w[1], w.size() > 2 ? w[2] : "");
  } else if (cmd == "press" || cmd == "move") {
    // No frame is stepped here, so a script can press, move between waits and release over as many
    // frames as it likes.
    if (!args(2, 2) || !Number(w[1], x) || !Number(w[2], y)) return usage("press|move X Y");
    eng::Vec2 p{float(x) * options_.width, float(y) * options_.height};
    if (cmd == "press")
      Press(p);
    else
      MoveTo(p);
  } else if (cmd == "release") {
    if (!args(0, 0)) return usage("release");
    Release();
  } else if (cmd == "clock") {
    if (!args(1, 1) || !Number(w[1], x)) return usage("clock S");
    // The night clock is a float of seconds: beyond a day's worth it would
    // lose its seconds, beyond float range it would be infinite.
    if (x < 0 || x > kMaxClock) return "clock takes 0 to " + std::to_string(int(kMaxClock)) + " seconds";
    return hooks.SetClock(world, x);
  } else if (cmd == "show") {
    if (!args(1, 2) || (w.size() == 3 && w[2] != "back")) return usage("show SCENE [back]");
    auto err = hooks.Show(world, w[1], w.size() == 3);
    if (err.empty()) Step();  // the shown scene draws its first frame
    return err;
  } else if (cmd == "lights") {
    if (!args(1, 1) || (w[1] != "on" && w[1] != "off")) return usage("lights on|off");
    return hooks.Lights(world, w[1] == "on");
  } else if (cmd == "lens") {
    // Sets the post effect's lens strength, so picking under a room's lens can be tried on any scene.
    if (!args(1, 1) || !Number(w[1], x)) return usage("lens K");
    eng::PostEffect().k = float(x);
  } else if (cmd == "look") {
    // Switches the post effect's night-vision and lightning looks, for screenshots of them.
    if (!args(1, 1) || (w[1] != "plain" && w[1] != "night" && w[1] != "flash"))
      return usage("look plain|night|flash");
    // The two looks exclude each other, and plain clears both.
    eng::PostEffect().night = w[1] == "night";
    eng::PostEffect().flash = w[1] == "flash";
  } else if (cmd == "skip") {
    if (!args(0, 0)) return usage("skip");
    // A copy, because the skip may change the current scene and the name from before is compared
    // afterwards.
    const std::string before = world.CurrentScene();
    if (auto err = hooks.Skip(world); !err.empty()) return err;
    // A skip that loaded the level runs its first frame, so the level has
    // started when the next command comes, as at launch.
    if (world.CurrentScene() != before) Step();
  } else if (cmd == "shot") {
    if (!args(1, 1)) return usage("shot NAME");
    return Shot(w[1]);
  } else if (cmd == "drawcalls") {
    // The last frame's draw calls and quads as the renderer counted them, to check the drawing budget.
    if (!args(0, 0)) return usage("drawcalls");
    if (!options_.draw) return "drawcalls needs frames drawn (not --no-draw)";
    eng::RenderStats stats = host_.GetRenderer().LastStats();
    nlohmann::json fields = {{"calls", stats.drawCalls}, {"quads", stats.quads}};
    AddMemory(fields);
    Trace("drawcalls", fields);
  } else if (cmd == "soak") {
    double seed = 0;
    if (!args(1, 2) || !Number(w[1], x) || x < 0 || (w.size() == 3 && (!Number(w[2], seed) || seed < 0)))
      return usage("soak S [SEED]");
    // The seed on the line comes first, then the command line's, then the default. A fraction in
    // it is cut off.
    return Soak(x, w.size() == 3 ? std::uint64_t(seed) : options_.seed.value_or(eng::Random::kDefaultSeed));
  } else if (cmd == "taparea") {
    // The pick's tap areas around small controls, on by default; off, taps land on the hit boxes alone.
    if (!args(1, 1) || (w[1] != "on" && w[1] != "off")) return usage("taparea on|off");
    eng::MinTapFraction() = w[1] == "on" ? eng::kMinTapFraction : 0;
  } else if (cmd == "targets") {
    // Every control on the screen with the span a press still picks it over, in screen pixels;
    // with "box", the hit boxes alone (the pick without its tap areas).
    if (!args(0, 1) || (w.size() == 2 && w[1] != "box")) return usage("targets [box]");
    // The fraction is shared with the picking of real taps, so it is put back as soon as the spans
    // are measured.
    float saved = eng::MinTapFraction();
    if (w.size() == 2) eng::MinTapFraction() = 0;
    std::vector<TapSpan> spans = TapSpans(world);
    eng::MinTapFraction() = saved;
    nlohmann::json s = hooks.State(world);
    // Spans are fractions of the screen to each side: 0.02 left and 0.03 right on a screen 1280
    // wide give a w of 64 pixels.
    for (const TapSpan& t : spans)
      Trace("target", {{"node", t.node->Name()},
                       {"scene", s.value("scene", nlohmann::json(nullptr))},
                       {"covered", t.covered},
                       {"box", w.size() == 2},
                       {"w", (t.left + t.right) * float(options_.width)},
                       {"h", (t.down + t.up) * float(options_.height)}});
  } else if (cmd == "state") {
    if (!args(0, 0)) return usage("state");
    nlohmann::json s = hooks.State(world);
    // The count is added only when the game's state has not given one itself.
    if (!s.contains("routines")) s["routines"] = world.Routines().Count();
    AddMemory(s);
    Trace("state", s);
  } else {
    return "unknown command " + cmd;
  }
  return "";
}

void HeadlessDriver::AddMemory(nlohmann::json& fields) {
  // What the textures and the decoded pictures hold, and the heap in all.
  fields["texture_bytes"] = options_.draw ? host_.GetRenderer().LastStats().textureBytes : 0;
  fields["picture_bytes"] = eng::GlobalAssets().CachedImageBytes();
  if (long long heap = HeapBytes(); heap >= 0) fields["heap_bytes"] = heap;
}

// The state is built only for the frames the watch wants to look at, but faults are collected
// after each one, since events can raise them too.
void HeadlessDriver::SoakStep(SoakWatch& watch) {
  Step();
  if (watch.Looks(now_)) watch.Frame(now_, game::Hooks().State(host_.GetWorld()));
  SoakFaults(watch);
}

// Each fault goes to the trace with a replay of the run up to it, beside the
// recording: FILE.fault-N.jsonl.
void HeadlessDriver::SoakFaults(SoakWatch& watch) {
  for (const SoakFault& f : watch.Take()) {
    std::filesystem::path rec(options_.record);
    // The counter belongs to the driver and not to one soak, so a second soak in a script goes on
    // numbering instead of overwriting. Recording to run.jsonl, the first fault gets
    // run.fault-1.jsonl.
    std::filesystem::path path =
        rec.parent_path() / (rec.stem().string() + ".fault-" + std::to_string(++soakFaults_) + ".jsonl");
    // The temporary stream closes at the end of the statement, so the file is written out before
    // the trace names it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << recording_.Text();
    Trace("fault", {{"kind", f.kind}, {"detail", f.detail}, {"replay", path.string()}});
  }
}

std::string HeadlessDriver::Soak(double seconds, std::uint64_t seed) {
  if (!recording_.IsOpen()) return "soak needs --record FILE (the replays of its faults go beside it)";
  eng::World& world = host_.GetWorld();
  SoakPlayer player(seed);
  SoakWatch watch;
  // From here Trace passes events to this local watch, so the pointer must be cleared before the
  // function returns.
  soakWatch_ = &watch;
  auto px = [&](eng::Vec2 v) { return eng::Vec2{v.x * options_.width, v.y * options_.height}; };
  const double end = now_ + seconds;
  long actions = 0;
  while (now_ < end - 1e-9 && exit_ == kExitOk && !Expired()) {
    SoakAction a = player.Next(world);
    ++actions;
    if (a.kind == SoakAction::kWait) {
      // At least one frame even for a wait of no length, so that each action moves time on and the
      // soak reaches its end.
      for (long i = std::max(1L, std::lround(a.seconds / dt_));
           i > 0 && now_ < end - 1e-9 && exit_ == kExitOk; --i)
        SoakStep(watch);
      continue;
    }
    if (a.kind == SoakAction::kFling) {
      // At least one interval: a fling of no length becomes a press and a release at the same
      // time, which Schedule keeps in order.
      const int moves = std::max(1, int(std::lround(a.seconds * kFingerRate)));
      Schedule(eng::PointerEvent::kDown, px(a.from), now_);
      for (int i = 1; i < moves; ++i)
        Schedule(eng::PointerEvent::kMove, px(a.from + (a.to - a.from) * (float(i) / float(moves))),
                 now_ + i / kFingerRate);
      Schedule(eng::PointerEvent::kUp, px(a.to), now_ + a.seconds);
      while (!scheduled_.empty() && exit_ == kExitOk) SoakStep(watch);
      continue;
    }
    // Told before the press, so that the watch knows of the tap when the events it causes arrive.
    if (!a.target.empty()) watch.Tapped(now_, a.target);
    Press(px(a.from));
    SoakStep(watch);
    for (long i = 1; i < std::lround(a.seconds / dt_) && exit_ == kExitOk; ++i) SoakStep(watch);
    Release();
    SoakStep(watch);
  }
  soakWatch_ = nullptr;
  // Written after the watch is unhooked, so the summary is not taken for an event of the game. The
  // fault count covers the whole run.
  Trace("soak",
        {{"seconds", seconds}, {"actions", actions}, {"faults", soakFaults_}, {"scenes", watch.Scenes()}});
  return "";
}

void HeadlessDriver::OpenRecording() {
  ReplayHeader h;
  h.seed = options_.seed.value_or(eng::Random::kDefaultSeed);
  h.width = options_.width;
  h.height = options_.height;
  h.lang = game::Locale::Code();
  h.dt = dt_;
  // Parsing without exceptions gives a discarded value for bad text; that is no object, so the
  // header falls back to empty preferences.
  h.prefs = nlohmann::json::parse(eng::GlobalPrefs().ToJson(), nullptr, false);
  if (!h.prefs.is_object()) h.prefs = nlohmann::json::object();
  std::string error;
  if (!recording_.Open(options_.record, h, error)) {
    Trace("error", {{"msg", error}});
    std::fprintf(stderr, "%s\n", error.c_str());
    // Run tests this code first and returns before the game is started.
    exit_ = kExitBadCommandLine;
  }
}

void HeadlessDriver::Record(std::vector<std::string> words) { recording_.Command(std::move(words)); }

// Keeps the pointer and makes no copy, so the replay must outlive the run. A null one makes
// RunReplay report the error given here.
void HeadlessDriver::UseReplay(const Replay* replay, std::string error) {
  replay_ = replay;
  replayError_ = std::move(error);
}

// show and skip go straight to the hooks: through Execute they could step a frame that the replay
// already holds, and all later input would come one frame late. The rest share Execute.
std::string HeadlessDriver::Replayed(const std::vector<std::string>& w) {
  auto& hooks = game::Hooks();
  eng::World& world = host_.GetWorld();
  if (w[0] == "pick") {
    // The `tap` line a tap wrote: what a touch at that point picks.
    double x = 0, y = 0;
    if (w.size() != 3 || !Number(w[1], x) || !Number(w[2], y)) return "usage: pick X Y";
    eng::Node* hit = PickAt(world, {float(x), float(y)});
    Trace("tap", {{"node", hit ? nlohmann::json(hit->Name()) : nlohmann::json(nullptr)}});
    return "";
  }
  if (w[0] == "show") {
    // The frame a script's show runs after it is the replay's next frame.
    if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && w[2] != "back")) return "usage: show SCENE [back]";
    return hooks.Show(world, w[1], w.size() == 3);
  }
  if (w[0] == "skip") return w.size() == 1 ? hooks.Skip(world) : "usage: skip";
  if (!Replays(w[0])) return "unknown command " + w[0];
  return Execute({0, w});
}

int HeadlessDriver::RunReplay() {
  if (!replay_) {
    std::string msg = "cannot read the replay " + options_.replay + ": " + replayError_;
    Trace("error", {{"msg", msg}});
    std::fprintf(stderr, "%s\n", msg.c_str());
    return kExitScriptError;
  }
  if (!host_.Start()) {
    Trace("error", {{"msg", host_.Failure()}});
    std::fprintf(stderr, "%s\n", host_.Failure().c_str());
    return kExitGameFailed;
  }
  ReplayPlayer player(*replay_);
  // Used only to tell in an error message which frame's commands failed.
  long frame = 0;
  auto commands = [&] {
    for (const std::vector<std::string>& c : player.Commands()) {
      std::string err = Replayed(c);
      if (err.empty()) continue;
      std::string msg = "replay frame " + std::to_string(frame) + ": " + err;
      Trace("error", {{"msg", msg}});
      std::fprintf(stderr, "replay error: %s\n", msg.c_str());
      return false;
    }
    return true;
  };
  // Commands run before their frame, the order in which they were recorded.
  for (; !player.Done() && exit_ == kExitOk && !Expired(); ++frame) {
    if (!commands()) return kExitScriptError;
    double dt = 0;
    eng::FrameInput in = player.Next(dt);
    host_.GetAudio().SetPaused(!player.SoundRuns());
    RunFrame(in, dt);
  }
  // Commands recorded after the last frame have no frame to precede, so they run here.
  if (exit_ == kExitOk && !Expired() && !commands()) return kExitScriptError;
  // A replay cut short (its run crashed or was stopped) goes on without input.
  if (!replay_->complete && options_.maxSeconds > 0)
    while (!Expired() && exit_ == kExitOk) {
      double dt = 0;
      eng::FrameInput in = player.Next(dt);
      RunFrame(in, dt);
    }
  return exit_;
}

// The script is read whole before the game starts, so a missing file is reported without loading
// anything.
int HeadlessDriver::Run() {
  if (exit_ != kExitOk) return exit_;
  if (!options_.replay.empty()) return RunReplay();
  std::vector<Line> lines;
  if (!options_.script.empty()) {
    std::ifstream in(options_.script);
    if (!in) {
      Trace("error", {{"msg", "cannot read the script " + options_.script}});
      std::fprintf(stderr, "cannot read the script %s\n", options_.script.c_str());
      return kExitScriptError;
    }
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
      // Editors on some systems start a UTF-8 file with a byte-order mark.
      if (n == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
      // A # starts a comment anywhere, even inside a word.
      auto hash = text.find('#');
      if (hash != std::string::npos) text.resize(hash);
      auto words = Split(text);
      // n counts blank and comment lines too, so an error names the line as an editor shows it.
      if (!words.empty()) lines.push_back({n, words});
    }
  }
  if (!host_.Start()) {
    Trace("error", {{"msg", host_.Failure()}});
    std::fprintf(stderr, "%s\n", host_.Failure().c_str());
    return kExitGameFailed;
  }
  Step();  // the first frame: every start-up step has run before the script begins
  for (const Line& line : lines) {
    if (exit_ != kExitOk || Expired()) break;
    std::string err = Execute(line);
    if (!err.empty()) {
      std::string msg = "line " + std::to_string(line.number) + ": " + err;
      Trace("error", {{"msg", msg}, {"line", line.number}});
      std::fprintf(stderr, "script error: %s\n", msg.c_str());
      return kExitScriptError;
    }
  }
  // The player takes over after the script, so a script can first bring the game to the place
  // where play should begin.
  if (!options_.player.empty()) return RunPlayer();
  // With neither script nor player the game runs up to the time limit; without a positive limit it
  // ends after its first frame.
  if (options_.script.empty() && options_.maxSeconds > 0)
    while (!Expired() && exit_ == kExitOk) Step();
  return exit_;
}

int HeadlessDriver::RunPlayer() {
  std::string error;
  // Setting player_ also makes Trace start keeping what can be heard and RunFrame start noting
  // peaks, so events from the script before it are not heard.
  player_ = players::MakePlayer(options_.player, error);
  if (!player_) return kExitBadCommandLine;  // the command line was checked: cannot happen
  ScreenEyes eyes(host_.GetWorld());
  const int exitCode = PlayerGame(eyes);
  if (options_.draw)
    for (const Peak* peak : {&mostQuads_, &mostCalls_})
      Trace("drawcalls", {{"peak", peak == &mostQuads_ ? "quads" : "calls"},
                          {"calls", peak->calls},
                          {"quads", peak->quads},
                          {"at_frame", peak->frame},
                          {"scene", peak->scene}});
  return exitCode;
}

// The draw lists' busiest frames of a player's game: the one with the most
// on the screen and the one with the most draw calls.
void HeadlessDriver::NotePeak() {
  eng::RenderStats stats = host_.GetRenderer().LastStats();
  // A strict comparison keeps the earliest of equally busy frames. The state is asked for only on
  // a new peak, not in each frame.
  bool quads = stats.quads > mostQuads_.quads, calls = stats.drawCalls > mostCalls_.calls;
  if (!quads && !calls) return;
  nlohmann::json scene = game::Hooks().State(host_.GetWorld()).value("scene", nlohmann::json());
  Peak now{stats.drawCalls, stats.quads, long(host_.GetWorld().FrameCount()),
           scene.is_string() ? scene.get<std::string>() : ""};
  if (quads) mostQuads_ = now;
  if (calls) mostCalls_ = now;
}

// A loop of sensing, deciding and acting: the player sees the state after its last act and hears
// what happened during it.
int HeadlessDriver::PlayerGame(const players::Eyes& eyes) {
  auto& hooks = game::Hooks();
  while (exit_ == kExitOk && !Expired()) {
    players::Senses senses;
    senses.seen = Seen(hooks, host_.GetWorld(), host_.GetWorld().Time());
    senses.heard = std::move(heard_);
    // A vector that was moved from may hold anything, so it is cleared; the next act must not hear
    // these events again.
    heard_.clear();
    senses.eyes = &eyes;
    players::Act act = player_->Next(senses);
    if (act.kind == players::Act::kDone) break;
    Perform(act);
  }
  return exit_;
}

// The player's touch, as the script's commands give it: a tap is a press and
// a release one frame later; every act runs at least one frame.
void HeadlessDriver::Perform(const players::Act& act) {
  eng::Vec2 at{act.at.x, act.at.y};
  auto px = [&](eng::Vec2 v) { return eng::Vec2{v.x * options_.width, v.y * options_.height}; };
  switch (act.kind) {
    case players::Act::kTap:
    case players::Act::kHold: {
      Record({"pick", Word(at.x), Word(at.y)});
      eng::Node* hit = PickAt(host_.GetWorld(), at);
      Trace("tap", {{"node", hit ? nlohmann::json(hit->Name()) : nlohmann::json(nullptr)}});
      Press(px(at));
      Step();
      // The time limit can cut a hold short, but the release below still runs, so the finger does
      // not stay down.
      for (long i = 1; i < std::lround(act.seconds / dt_) && exit_ == kExitOk && !Expired(); ++i) Step();
      Release();
      Step();
      break;
    }
    case players::Act::kFling:
      Fling(at, {act.to.x, act.to.y});
      break;
    default: {
      // At least one frame, or a player asking for a wait of no length would keep PlayerGame
      // looping at the same moment.
      long n = std::max(1L, std::lround(act.seconds / dt_));
      for (long i = 0; i < n && exit_ == kExitOk && !Expired(); ++i) Step();
    }
  }
}

}  // namespace app
