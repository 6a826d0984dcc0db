/*
 * Writes a run's input as lines of JSON and reads it back. ParseReplay splits the text into lines
 * and passes each one's values through Reader, which checks type and range. ReplayWriter compares
 * a frame with the one before and writes what changed; ReplayPlayer keeps the same running values
 * (time step, size, pointer, sound) and fills the gaps from them. The two agree because both start
 * from the header's time step and size, a pointer that is up and a running sound clock, so a new
 * default on one side needs the same on the other. Writing starts with Open and ends with Finish;
 * when playing, ask for Commands before Next, which moves on to the following frame.
 */
#include "app/replay.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

namespace app {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

constexpr const char* kMagic = "nightwatch";
constexpr int kMinSide = 1, kMaxSide = 8192;
constexpr double kMaxCoord = 1e6;  // pixels either side of the screen
constexpr std::size_t kMaxWords = 8, kMaxWordLength = 256, kMaxKeyLength = 64;

// These words are the ones Reader::Pointer accepts, so a new kind needs a change in both places. A
// kind that is neither down nor up is written as a move.
const char* KindName(eng::PointerEvent::Kind k) {
  return k == eng::PointerEvent::kDown ? "down" : k == eng::PointerEvent::kUp ? "up" : "move";
}

// Reading one line's values: each sets `error` and returns false on a value
// of the wrong type or out of its range.
struct Reader {
  // A reference to the caller's string (`why` in ParseReplay), which puts the line number in front
  // of the reason.
  std::string& error;
  // Returns false so that a check can set the reason and leave in one statement.
  bool Fail(const std::string& what) {
    error = what;
    return false;
  }
  // A number written as 3.0 is refused, since JSON holds it as a float. `hi` must not be negative,
  // because it is cast to unsigned for the first comparison. `out` keeps its old value on failure.
  bool Int(const json& j, const char* name, long lo, long hi, long& out) {
    if (!j.is_number_integer()) return Fail(std::string(name) + " is not an integer");
    // Unsigned values beyond the signed range read as negative through get<long>.
    if (j.is_number_unsigned() && j.get<std::uint64_t>() > std::uint64_t(hi))
      return Fail(std::string(name) + " is out of range");
    long v = j.get<long>();
    if (v < lo || v > hi) return Fail(std::string(name) + " is out of range");
    out = v;
    return true;
  }
  // Takes whole numbers too. The isfinite test is needed besides the range: a NaN compares false
  // with both bounds and would pass them.
  bool Number(const json& j, const char* name, double lo, double hi, double& out) {
    if (!j.is_number()) return Fail(std::string(name) + " is not a number");
    double v = j.get<double>();
    if (!std::isfinite(v) || v < lo || v > hi) return Fail(std::string(name) + " is out of range");
    out = v;
    return true;
  }
  bool Bool(const json& j, const char* name, bool& out) {
    if (!j.is_boolean()) return Fail(std::string(name) + " is not true or false");
    out = j.get<bool>();
    return true;
  }
  bool Point(const json& j, const char* name, eng::Vec2& out) {
    double x = 0, y = 0;
    if (!j.is_array() || j.size() != 2) return Fail(std::string(name) + " is not [x, y]");
    if (!Number(j[0], name, -kMaxCoord, kMaxCoord, x) || !Number(j[1], name, -kMaxCoord, kMaxCoord, y))
      return false;
    out = {float(x), float(y)};
    return true;
  }
  bool Size(const json& j, int& w, int& h) {
    long a = 0, b = 0;
    if (!j.is_array() || j.size() != 2) return Fail("size is not [width, height]");
    if (!Int(j[0], "size", kMinSide, kMaxSide, a) || !Int(j[1], "size", kMinSide, kMaxSide, b)) return false;
    w = int(a);
    h = int(b);
    return true;
  }
  bool Seed(const json& j, std::uint64_t& out) {
    // Written as a decimal string: readers whose numbers are doubles would
    // round a 64-bit seed.
    if (j.is_number_unsigned()) {
      // A plain number is taken as well, so 42 and "42" give the same seed; a negative one falls
      // through to the error below.
      out = j.get<std::uint64_t>();
      return true;
    }
    if (!j.is_string()) return Fail("seed is not a decimal string");
    const std::string& s = j.get_ref<const std::string&>();
    // 20 digits is the length of the largest 64-bit value, 18446744073709551615. Signs, spaces and
    // points are refused by the digit test.
    if (s.empty() || s.size() > 20 || s.find_first_not_of("0123456789") != std::string::npos)
      return Fail("seed is not a decimal string");
    std::uint64_t v = 0;
    for (char c : s) {
      unsigned d = unsigned(c - '0');
      // Tests before multiplying, as unsigned arithmetic would wrap without notice. With v =
      // 1844674407370955161, a last digit of 5 gives a limit of exactly v and passes; a 6 lowers
      // the limit to ...160 and is refused.
      if (v > (std::numeric_limits<std::uint64_t>::max() - d) / 10) return Fail("seed is out of range");
      v = v * 10 + d;
    }
    out = v;
    return true;
  }
  bool Prefs(const json& j, json& out) {
    if (!j.is_object()) return Fail("prefs is not an object");
    if (j.size() > kReplayMaxPrefs) return Fail("prefs has too many keys");
    for (auto& [key, value] : j.items()) {
      if (key.empty() || key.size() > kMaxKeyLength) return Fail("a preference key is empty or too long");
      double v = 0;
      if (!Number(value, "a preference", -1e9, 1e9, v)) return false;
      if (value.is_number_integer() &&
          (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()))
        return Fail("a preference is out of range");
    }
    // Copied after the loop, so a bad key or value leaves the header's preferences as they were.
    out = j;
    return true;
  }
  // Appends to p.events without emptying it first, so it expects a fresh PointerFrame, as
  // ParseReplay gives it with a new ReplayFrame for each line.
  bool Pointer(const json& j, eng::PointerFrame& p) {
    if (!j.is_object()) return Fail("pointer is not an object");
    // The keys are looked for first because operator[] on a const json has no defined result for a
    // key that is not there.
    for (const char* k : {"pressed", "released", "held", "pos", "events"})
      if (!j.contains(k)) return Fail(std::string("pointer has no ") + k);
    if (!Bool(j["pressed"], "pressed", p.pressed) || !Bool(j["released"], "released", p.released) ||
        !Bool(j["held"], "held", p.held) || !Point(j["pos"], "pos", p.pos))
      return false;
    const json& evs = j["events"];
    if (!evs.is_array()) return Fail("events is not a list");
    if (evs.size() > kReplayMaxEvents) return Fail("too many pointer events in one frame");
    for (const json& e : evs) {
      // The size is tested before e[0] is touched, and it covers the reads of e[1] to e[3] further
      // down.
      if (!e.is_array() || e.size() != 4 || !e[0].is_string())
        return Fail("an event is not [kind, x, y, time]");
      eng::PointerEvent pe;
      const std::string& kind = e[0].get_ref<const std::string&>();
      if (kind == "down")
        pe.kind = eng::PointerEvent::kDown;
      else if (kind == "move")
        pe.kind = eng::PointerEvent::kMove;
      else if (kind == "up")
        pe.kind = eng::PointerEvent::kUp;
      else
        return Fail("an event's kind is not down, move or up");
      double x = 0, y = 0;
      if (!Number(e[1], "an event's x", -kMaxCoord, kMaxCoord, x) ||
          !Number(e[2], "an event's y", -kMaxCoord, kMaxCoord, y) ||
          !Number(e[3], "an event's time", -1e12, 1e12, pe.time))
        return false;
      pe.pos = {float(x), float(y)};
      p.events.push_back(pe);
    }
    return true;
  }
  // An empty list passes, but an empty command or an empty word does not. On failure `out` may
  // already hold the commands before the bad one; ParseReplay then gives up on the whole replay.
  bool Commands(const json& j, std::vector<std::vector<std::string>>& out) {
    if (!j.is_array() || j.size() > kReplayMaxCommands) return Fail("do is not a list of commands");
    for (const json& c : j) {
      if (!c.is_array() || c.empty() || c.size() > kMaxWords) return Fail("a command is not a list of words");
      std::vector<std::string> words;
      for (const json& w : c) {
        if (!w.is_string() || w.get_ref<const std::string&>().empty() ||
            w.get_ref<const std::string&>().size() > kMaxWordLength)
          return Fail("a command's word is not a short string");
        words.push_back(w.get<std::string>());
      }
      out.push_back(std::move(words));
    }
    return true;
  }
};

// The magic word is tested before anything else, so a file of another sort is reported as such and
// not as a replay with a bad field. Keys it does not know are ignored, and a header without prefs
// keeps the empty object.
bool ParseHeader(const json& j, ReplayHeader& h, Reader& r) {
  if (!j.is_object() || !j.contains("replay") || j["replay"] != kMagic)
    return r.Fail("not a replay (no replay header)");
  long version = 0, w = 0, hh = 0;
  if (!j.contains("version") || !r.Int(j["version"], "version", 1, 1'000'000, version)) return false;
  // Kept apart from the range check so that a well-formed later version, such as 2 while
  // kReplayVersion is 1, gets a message of its own. A version of 0 fails the range check.
  if (version > kReplayVersion)
    return r.Fail("version " + std::to_string(version) + " is newer than this build reads");
  for (const char* k : {"seed", "width", "height", "lang", "dt"})
    if (!j.contains(k)) return r.Fail(std::string("the header has no ") + k);
  if (!r.Seed(j["seed"], h.seed) || !r.Int(j["width"], "width", kMinSide, kMaxSide, w) ||
      !r.Int(j["height"], "height", kMinSide, kMaxSide, hh) || !r.Number(j["dt"], "dt", 0, 1, h.dt))
    return false;
  h.width = int(w);
  h.height = int(hh);
  if (!j["lang"].is_string() || (j["lang"] != "en" && j["lang"] != "ru"))
    return r.Fail("lang is not en or ru");
  h.lang = j["lang"].get<std::string>();
  if (j.contains("prefs") && !r.Prefs(j["prefs"], h.prefs)) return false;
  return true;
}

// The caller has made sure that `f` is there. `after` is the number of the last frame read and
// `lastTime` the time of the last pointer event; the latter runs on through the whole file, so
// events are held in order across frames too.
bool ParseFrame(const json& j, long after, double& lastTime, ReplayFrame& f, Reader& r) {
  if (!r.Int(j["f"], "f", 0, kReplayMaxFrames, f.frame)) return false;
  // Numbers must rise but may leave gaps, which stand for quiet frames. `after` starts at -1, so
  // frame 0 can come first.
  if (f.frame <= after) return r.Fail("frames out of order");
  if (j.contains("dt")) {
    f.hasDt = true;
    if (!r.Number(j["dt"], "dt", 0, 1, f.dt)) return false;
  }
  if (j.contains("size")) {
    f.hasSize = true;
    if (!r.Size(j["size"], f.width, f.height)) return false;
  }
  // Has no flag of its own beside it: a resize belongs to its one frame and is not carried on, so
  // absent simply means false.
  if (j.contains("resized") && !r.Bool(j["resized"], "resized", f.resized)) return false;
  if (j.contains("sound")) {
    f.hasSound = true;
    if (!r.Bool(j["sound"], "sound", f.sound)) return false;
  }
  if (j.contains("pointer")) {
    f.hasPointer = true;
    if (!r.Pointer(j["pointer"], f.pointer)) return false;
    // As every platform hands them on: a device clock never runs backwards.
    for (const eng::PointerEvent& e : f.pointer.events) {
      if (e.time < lastTime) return r.Fail("an event's time goes back");
      lastTime = e.time;
    }
  }
  if (j.contains("do") && !r.Commands(j["do"], f.commands)) return false;
  return true;
}

}  // namespace

// Expects the header, then frames, then at most one end line, with blank lines allowed anywhere.
// `out` is emptied first and may be partly filled when the result is false, so use it only on
// true.
bool ParseReplay(std::string_view text, Replay& out, std::string& error) {
  out = Replay{};
  if (text.size() > kReplayMaxBytes) {
    error = "larger than " + std::to_string(kReplayMaxBytes >> 20) + " MB";
    return false;
  }
  std::string why;
  Reader r{why};
  bool header = false;
  long last = -1;
  double lastTime = -1e12;
  std::size_t pos = 0;
  // `n` counts blank lines too, so the number in a message is the one an editor shows.
  for (int n = 1; pos < text.size(); ++n) {
    std::size_t eol = text.find('\n', pos);
    // False just for a last line without its newline, which is how an interrupted write shows.
    bool whole = eol != std::string_view::npos;
    std::string_view line = text.substr(pos, whole ? eol - pos : std::string_view::npos);
    pos = whole ? eol + 1 : text.size();
    // Counting \r as blank lets files with Windows line ends through. This comes before the test
    // for a line after the end, so blank lines there do no harm.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    auto fail = [&](const std::string& what) {
      error = "line " + std::to_string(n) + ": " + what;
      return false;
    };
    if (out.complete) return fail("a line after the end line");
    // With exceptions turned off, bad JSON comes back as a discarded value instead of being
    // thrown.
    json j = json::parse(line, nullptr, false);
    if (j.is_discarded()) {
      // A run cut short can leave its last line half written.
      if (!whole && header) break;
      return fail("not JSON");
    }
    if (!header) {
      if (!ParseHeader(j, out.header, r)) return fail(why);
      header = true;
      continue;
    }
    if (!j.is_object()) return fail("not an object");
    if (j.contains("end")) {
      long end = 0;
      if (!r.Int(j["end"], "end", 0, kReplayMaxFrames, end)) return fail(why);
      // Commands may follow the last frame, at the frame number after it.
      bool trailing = !out.frames.empty() && out.frames.back().frame == end;
      // The end normally lies past the last frame: frames 0 to 9 give an end of 10. If commands
      // came after frame 9, Finish writes them as f 10 and then an end of 10. That equal number is
      // accepted as long as the entry carries no pointer, time step, size or sound, since frame 10
      // did not run.
      if (end <= last && !(trailing && !out.frames.back().hasPointer && !out.frames.back().hasDt &&
                           !out.frames.back().hasSize && !out.frames.back().hasSound))
        return fail("the end comes before the last frame");
      out.frameCount = end;
      out.complete = true;
      continue;
    }
    if (!j.contains("f")) return fail("a frame line has no f");
    ReplayFrame f;
    if (!ParseFrame(j, last, lastTime, f, r)) return fail(why);
    last = f.frame;
    out.frames.push_back(std::move(f));
  }
  if (!header) {
    error = "not a replay (empty)";
    return false;
  }
  // Without an end line the count comes from the last entry: if that is frame 41, 42 frames are
  // played. Quiet frames after it left no line and cannot be counted.
  if (!out.complete) out.frameCount = out.frames.empty() ? 0 : out.frames.back().frame + 1;
  return true;
}

// The size is checked before the text is allocated, so a huge file costs no memory. An empty file
// is read without error and then refused by ParseReplay for want of a header.
bool LoadReplay(const std::string& path, Replay& out, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = "not a file";
    return false;
  }
  auto size = std::filesystem::file_size(path, ec);
  if (ec || size > kReplayMaxBytes) {
    error = ec ? ec.message() : "larger than " + std::to_string(kReplayMaxBytes >> 20) + " MB";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::string text(size, '\0');
  // Fails as well when the file has become shorter since its size was taken.
  if (!in.read(text.data(), std::streamsize(size))) {
    error = "cannot be read";
    return false;
  }
  return ParseReplay(text, out, error);
}

// On failure open_ stays false, and Command, Frame and Finish then do nothing.
bool ReplayWriter::Open(const std::string& path, const ReplayHeader& header, std::string& error) {
  if (!path.empty()) {
    file_.open(path, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!file_) {
      error = "cannot write the replay " + path;
      return false;
    }
  }
  open_ = true;
  // Taking the header's values as the previous frame's means a first frame that matches them needs
  // no line.
  dt_ = header.dt;
  width_ = header.width;
  height_ = header.height;
  // An ordered_json keeps the keys in the order given here, where a plain json would sort them.
  ordered_json h = {
      {"replay", kMagic},      {"version", kReplayVersion}, {"seed", std::to_string(header.seed)},
      {"width", header.width}, {"height", header.height},   {"lang", header.lang},
      {"dt", header.dt},       {"prefs", header.prefs}};
  Line(h);
  return true;
}

void ReplayWriter::Line(const ordered_json& j) {
  // An indent of -1 keeps the object on one line, which the format depends on. The replace handler
  // swaps invalid UTF-8 in a command's word for a substitute character instead of throwing in the
  // middle of a run.
  std::string s = j.dump(-1, ' ', false, json::error_handler_t::replace);
  s += '\n';
  text_ += s;
  if (file_.is_open()) {
    file_ << s;
    file_.flush();
  }
}

// Held back until the next Frame, which writes it on that frame's line.
void ReplayWriter::Command(std::vector<std::string> words) {
  if (open_ && !finished_) commands_.push_back(std::move(words));
}

void ReplayWriter::Frame(const eng::FrameInput& in, double dt, bool soundRuns) {
  if (!open_ || finished_) return;
  ordered_json j = {{"f", frame_}};
  // An exact comparison on purpose: the smallest difference in the time step must be written for
  // the run to play back the same.
  if (dt != dt_) j["dt"] = dt;
  if (in.width != width_ || in.height != height_) j["size"] = {in.width, in.height};
  if (in.resized) j["resized"] = true;
  if (soundRuns != sound_) j["sound"] = soundRuns;
  const eng::PointerFrame& p = in.pointer;
  // Pressed and released last one frame, so either being set makes a line. Held and position last,
  // so they are compared with the frame before.
  bool quiet = !p.pressed && !p.released && p.events.empty() && p.held == held_ && p.pos.x == pos_.x &&
               p.pos.y == pos_.y;
  if (!quiet) {
    ordered_json events = ordered_json::array();
    for (const eng::PointerEvent& e : p.events)
      events.push_back({KindName(e.kind), e.pos.x, e.pos.y, e.time});
    // All five fields are written even if just the position moved, as Reader::Pointer demands
    // every one.
    j["pointer"] = {{"pressed", p.pressed},
                    {"released", p.released},
                    {"held", p.held},
                    {"pos", {p.pos.x, p.pos.y}},
                    {"events", events}};
  }
  if (!commands_.empty()) j["do"] = commands_;
  // `f` is there from the start, so more than one key means something differed. A quiet frame
  // writes nothing but still raises frame_ below, which leaves the gap ReplayPlayer reads as
  // quiet.
  if (j.size() > 1) Line(j);
  commands_.clear();
  dt_ = dt;
  sound_ = soundRuns;
  width_ = in.width;
  height_ = in.height;
  held_ = p.held;
  pos_ = p.pos;
  ++frame_;
}

void ReplayWriter::Finish() {
  if (!open_ || finished_) return;
  // Commands given after the last frame get the number of a frame that does not run; ParseReplay
  // has a rule for this case.
  if (!commands_.empty()) Line({{"f", frame_}, {"do", commands_}});
  commands_.clear();
  Line({{"end", frame_}});
  finished_ = true;
}

// Adds the waiting commands and the end line to a copy, so recording can go on afterwards. Once
// finished, the text has its end line already.
std::string ReplayWriter::Text() const {
  if (finished_) return text_;
  std::string s = text_;
  if (!commands_.empty()) s += ordered_json({{"f", frame_}, {"do", commands_}}).dump() + '\n';
  return s + ordered_json({{"end", frame_}}).dump() + '\n';
}

// Holds the replay by reference, so the Replay must outlive the player.
ReplayPlayer::ReplayPlayer(const Replay& replay)
    : replay_(replay), dt_(replay.header.dt), width_(replay.header.width), height_(replay.header.height) {}

// entry_ is an index into the written frames and next_ a frame number. With lines for frames 0 and
// 5, entry_ waits at the second while next_ goes from 1 to 4, and null means a quiet frame.
const ReplayFrame* ReplayPlayer::Entry() const {
  if (entry_ < replay_.frames.size() && replay_.frames[entry_].frame == next_) return &replay_.frames[entry_];
  return nullptr;
}

// Does not move on, so asking twice gives the same list. After the last frame next_ equals the
// frame count, which is where trailing commands are numbered.
const std::vector<std::vector<std::string>>& ReplayPlayer::Commands() {
  const ReplayFrame* e = Entry();
  return e ? e->commands : none_;
}

eng::FrameInput ReplayPlayer::Next(double& dt) {
  eng::FrameInput in;
  const ReplayFrame* e = Entry();
  if (e) {
    // A change lasts until the next one: a time step given at frame 3 holds for frame 4 and on.
    if (e->hasDt) dt_ = e->dt;
    if (e->hasSize) {
      width_ = e->width;
      height_ = e->height;
    }
    in.resized = e->resized;
    if (e->hasSound) sound_ = e->sound;
    if (e->hasPointer) {
      in.pointer = e->pointer;
      held_ = e->pointer.held;
      pos_ = e->pointer.pos;
    }
    ++entry_;
  }
  // A finger held down must stay down through quiet frames, so the last flag and position are
  // repeated, without events.
  if (!e || !e->hasPointer) {
    in.pointer.held = held_;
    in.pointer.pos = pos_;
  }
  in.width = width_;
  in.height = height_;
  dt = dt_;
  ++next_;
  return in;
}

}  // namespace app
