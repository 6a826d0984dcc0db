// Replay files: a scripted run of the shipped game recorded and played back
// gives the same trace line for line; the file keeps every frame's input as
// the game got it; a replay from outside that is damaged is refused with its
// reason, and one cut short plays what it holds.
#include "app/replay.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/binary_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::BinaryRun;

// A trace line without what depends on the process rather than the run:
// the heap holds the replay itself when one is played.
json Comparable(json line) {
  // Erasing a key that is absent does nothing, so trace lines without a heap size pass through
  // unchanged. The line is taken by value, which leaves the run's own trace intact.
  line.erase("heap_bytes");
  return line;
}

class ReplayRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep test processes running side by side out of each
    // other's files.
    dir = fs::temp_directory_path() / ("nw_replay_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier run that died before TearDown would bring its old preferences
    // and replay into this one.
    fs::remove_all(dir);
    // The data folder must exist before a test writes prefs.json into it, since opening an
    // ofstream creates no folders. A parameterized test's name holds a slash, so the path may need
    // its parent made too.
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  // Plays the script with recording on and leaves the result in replay.jsonl, where Replay and
  // ReplayText pick it up. Seed, size and language come from the caller through extra, and
  // preferences from prefs.json if the test wrote one.
  BinaryRun Record(const std::vector<std::string>& extra, const std::string& script) {
    std::vector<std::string> args = {"--headless", "--no-draw",
                                     "--assets",   NW_ASSETS_DIR,
                                     "--data",     (dir / "data").string(),
                                     "--record",   (dir / "replay.jsonl").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return testing_support::RunBinary(dir, args, script);
  }
  // Plays replay.jsonl as it stands on disk, so a test can damage the file first. No seed, size,
  // language or data folder is passed: what the recorded run was launched with has to come out of
  // the replay itself. The trace goes to a file of its own, apart from the recording's.
  BinaryRun Replay(std::vector<std::string> extra = {}) {
    fs::path trace = dir / "replayed.jsonl";
    std::vector<std::string> args = {"--headless",  "--no-draw",   "--assets",
                                     NW_ASSETS_DIR, "--replay",    (dir / "replay.jsonl").string(),
                                     "--trace",     trace.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return testing_support::RunBinaryWith(dir, args, trace);
  }
  // Reads the file afresh at each call. A missing or empty file gives an empty string.
  std::string ReplayText() {
    std::stringstream ss;
    ss << std::ifstream(dir / "replay.jsonl").rdbuf();
    return ss.str();
  }

  // Holds the data folder, the replay and the replayed trace of one test; removed whole in
  // TearDown.
  fs::path dir;
};

// From the menu through the letter into the yard, then every kind of input
// and every command a replay runs again: turns, taps that hit and miss,
// a hold, a fling with its timed movements, a press moved by hand, the clock,
// the state, and the night's end at 6:00 with its failure screen.
constexpr const char* kScript = R"(skip
idle
tap dver_play
idle
wait 3
tap ambience
idle
state
swipe left
idle
tapxy 0.3 0.4
swipe up label_cell_time
idle
hold med 0.5
idle
press 0.5 0.5
frames 2
move 0.45 0.52
frames 1
move 0.2 0.55
release
frames 3
lights off
state
clock 340
wait 40
state
)";

// One way to launch the recorded run. The name becomes the test's suffix, so it may hold only
// letters, digits and underscores; prefs is the JSON text written to prefs.json before the launch.
struct Shape {
  const char* name;
  std::vector<std::string> args;
  const char* prefs;
};

class ReplayShapes : public ReplayRun, public ::testing::WithParamInterface<Shape> {};

TEST_P(ReplayShapes, ARecordedRunPlaysBackToTheSameTrace) {
  // The temporary stream closes at the end of this statement, so the preferences are on disk
  // before the binary starts.
  std::ofstream(dir / "data" / "prefs.json") << GetParam().prefs;
  BinaryRun recorded = Record(GetParam().args, kScript);
  ASSERT_EQ(recorded.exitCode, 0) << recorded.errors;
  // Without this check, two runs that both stopped early would still compare equal and the night's
  // end would go untested.
  ASSERT_FALSE(testing_support::EventsOf(recorded, "end").empty()) << "the run reaches the night's end";

  BinaryRun replayed = Replay();
  ASSERT_EQ(replayed.exitCode, 0) << replayed.errors;
  // Equal sizes are required first, so the loop below cannot index past the shorter trace, and
  // lines added at the end are caught as well.
  ASSERT_EQ(replayed.trace.size(), recorded.trace.size());
  for (std::size_t i = 0; i < recorded.trace.size(); ++i)
    ASSERT_EQ(Comparable(replayed.trace[i]), Comparable(recorded.trace[i])) << "trace line " << i + 1;

  // The header holds what the run was launched with.
  app::Replay r;
  std::string error;
  ASSERT_TRUE(app::ParseReplay(ReplayText(), r, error)) << error;
  // Complete means that the end line was found; the test of a replay cut short sees false here.
  EXPECT_TRUE(r.complete);
  // The last trace line carries the number of the last frame run, which must be the count of
  // frames in the file.
  EXPECT_EQ(r.frameCount, recorded.trace.back()["frame"].get<long>());
  // Compared as parsed JSON, so key order and spacing do not matter.
  EXPECT_EQ(r.header.prefs, json::parse(GetParam().prefs));
}

// The second seed is 2^64 - 1, the largest an unsigned 64-bit number holds; a signed integer or a
// double on the way through the file would change it. That case also varies the frame rate, the
// language and a fractional preference.
INSTANTIATE_TEST_SUITE_P(
    Runs, ReplayShapes,
    ::testing::Values(Shape{"wide", {"--seed", "7", "--size", "1600x900"}, R"({"level": 2})"},
                      Shape{"ultrawide_30fps_ru",
                            {"--seed", "18446744073709551615", "--size", "2520x1080", "--fps", "30", "--lang",
                             "ru"},
                            R"({"level": 1, "soundvol": 0.25})"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ReplayRun, OneCutShortPlaysWhatItHoldsThenRunsOnWithoutInput) {
  // The script up to the night's end, which this test needs not wait for.
  const std::string script = std::string(kScript).substr(0, std::string(kScript).find("clock")) + "wait 5\n";
  // The shortened script still runs "lights off" and the "state" after it, then waits 5 seconds,
  // so the file has further lines behind the place where it is cut.
  BinaryRun recorded = Record({"--seed", "3", "--size", "1600x900"}, script);
  ASSERT_EQ(recorded.exitCode, 0) << recorded.errors;
  // As a crash leaves it: no end line, the last line half written.
  std::string text = ReplayText();
  // Finds the frame line that carries the "lights" command. The two steps after it go back to the
  // start of that line and then to ten characters before its end, which leaves a last line that
  // has lost its closing brackets and is no longer JSON.
  std::size_t cut = text.find("\"do\":[[\"lights\"");
  ASSERT_NE(cut, std::string::npos);
  cut = text.rfind('\n', cut) + 1;
  std::size_t half = text.find('\n', cut) - 10;
  // Overwrites the recording, because Replay plays whatever is in replay.jsonl. The same text is
  // parsed here in the test to learn how many frames survived.
  std::ofstream(dir / "replay.jsonl", std::ios::trunc) << text.substr(0, half);
  app::Replay r;
  std::string error;
  ASSERT_TRUE(app::ParseReplay(text.substr(0, half), r, error)) << error;
  ASSERT_FALSE(r.complete);

  // With no end line the game runs on after the last input, so the time limit is what ends this
  // run.
  BinaryRun replayed = Replay({"--max-seconds", "20"});
  ASSERT_EQ(replayed.exitCode, 0) << replayed.errors;
  // Line for line the same up to the frame that was lost.
  std::size_t same = 0;
  while (same < recorded.trace.size() && recorded.trace[same]["frame"].get<long>() < r.frameCount) ++same;
  // Guards against a cut so early that the comparison below would prove next to nothing.
  ASSERT_GT(same, 10u);
  ASSERT_GE(replayed.trace.size(), same);
  for (std::size_t i = 0; i < same; ++i)
    ASSERT_EQ(Comparable(replayed.trace[i]), Comparable(recorded.trace[i])) << "trace line " << i + 1;
  // It ran on past the cut (the night's sounds go on), and stopped at --max-seconds.
  EXPECT_GT(replayed.trace.back()["frame"].get<long>(), r.frameCount + 60);
  // Trace time is the game's own time, so this bound does not depend on how fast the machine is.
  EXPECT_LE(replayed.trace.back()["time"].get<double>(), 20);
}

TEST_F(ReplayRun, TheCommandLineAndUnreadableReplaysFailAsScriptsDo) {
  std::string replay = (dir / "replay.jsonl").string();
  // The first three give a replay together with an option it cannot be combined with, the next two
  // leave out --headless, and the last records to a path whose folders do not exist. No replay
  // file exists yet, so exit code 2 rather than 3 also shows that the command line is refused
  // before the missing file matters.
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--headless", "--replay", replay, "--seed", "4"},
        std::vector<std::string>{"--headless", "--replay", replay, "--data", dir.string()},
        std::vector<std::string>{"--headless", "--replay", replay, "--script", replay},
        std::vector<std::string>{"--record", replay}, std::vector<std::string>{"--replay", replay},
        std::vector<std::string>{"--headless", "--record", (dir / "no" / "such" / "folder").string()}}) {
    // Nothing here writes a trace to this path; only the exit code and the error text are looked
    // at.
    BinaryRun r = testing_support::RunBinaryWith(dir, args, dir / "none");
    EXPECT_EQ(r.exitCode, 2) << args[1] << " " << args.back() << "\n" << r.errors;
  }
  // Missing, garbage, and a replay whose command this build does not know.
  for (const char* text :
       {"", "garbage\n",
        R"({"replay":"nightwatch","version":1,"seed":"1","width":640,"height":480,"lang":"en","dt":0.02}
{"f":3,"do":[["rm","-rf"]]}
{"end":9}
)"}) {
    // An empty text writes nothing, which makes the first case the missing file. The third is well
    // formed throughout and fails only on its command word.
    if (*text) std::ofstream(replay, std::ios::trunc) << text;
    BinaryRun r = Replay();
    EXPECT_EQ(r.exitCode, 3) << text << r.errors;
    ASSERT_FALSE(r.trace.empty());
    EXPECT_EQ(r.trace.back()["ev"], "error") << text;
    // Each case starts with no file, so none can pass or fail on the one before it.
    fs::remove(replay);
  }
}

// The writer keeps every frame's input as given, and the player hands the
// same frames back, including the quiet ones it left out of the file.
TEST(ReplayFile, EveryFramesInputComesBackAsItWasGiven) {
  // A fixed seed gives the same frames at every run, so a failure reported at some index can be
  // repeated.
  std::mt19937 rng(11);
  // True once in n draws on average.
  auto coin = [&](int n) { return int(rng() % unsigned(n)) == 0; };
  // These three vectors run in parallel: index i in each belongs to the same frame.
  std::vector<eng::FrameInput> frames;
  std::vector<double> dts;
  std::vector<bool> sound;
  eng::FrameInput in;
  in.width = 800;
  in.height = 600;
  double t = 100;
  for (int i = 0; i < 2000; ++i) {
    // Only what belongs to a single frame is cleared. Size, pointer position and held carry over
    // from the frame before, so frames without news repeat the last state.
    in.pointer.pressed = in.pointer.released = false;
    in.pointer.events.clear();
    in.resized = false;
    if (coin(50)) {
      in.width = 400 + int(rng() % 1000);
      in.resized = true;
    }
    if (coin(10)) {
      int n = 1 + int(rng() % 5);
      for (int e = 0; e < n; ++e) {
        // Time moves on by 0 to 99/7000, about 0.014 s, and never back, as the parser refuses
        // events whose time goes back. The odd divisors here and in the position give values with
        // no short decimal form, which a rounding writer would spoil.
        t += (rng() % 100) / 7000.0;
        auto kind = eng::PointerEvent::Kind(rng() % 3);
        eng::Vec2 pos{float(rng() % 80000) / 97.0f, float(rng() % 60000) / 89.0f};
        in.pointer.events.push_back({kind, pos, t});
        in.pointer.pos = pos;
        // The flags gather over all events of the frame, so a frame with both a press and a
        // release sets both.
        in.pointer.pressed |= kind == eng::PointerEvent::kDown;
        in.pointer.released |= kind == eng::PointerEvent::kUp;
      }
      // Drawn at random, whatever the events say, so a writer that worked held out from them
      // instead of storing it would fail.
      in.pointer.held = coin(2);
    } else if (coin(20)) {
      // The position changes with no event at all, and the frame must still not be taken for a
      // quiet one.
      in.pointer.pos = {float(rng() % 800), float(rng() % 600)};  // the mouse hovering
    }
    frames.push_back(in);
    // A third of the frames take exactly 1/60 s and the rest anything from 0 to 0.019999 s, so
    // both repeated and changing frame times are covered.
    dts.push_back(coin(3) ? 1.0 / 60 : (rng() % 20000) / 1e6);
    // By this condition the flag is false just for frames 700 to 730 and 1400 to 1430, and true
    // for the others.
    sound.push_back(i < 50 || i % 700 > 30);  // still until a first touch, and now and then
  }
  app::ReplayHeader h;
  // Above 2^63, so it does not fit a signed 64-bit integer, nor a double without rounding.
  h.seed = 12345678901234567890ull;
  h.lang = "ru";
  h.prefs = {{"level", 4}, {"soundvol", 0.5}};
  app::ReplayWriter w;
  std::string error;
  ASSERT_TRUE(w.Open("", h, error));
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // A command is written before the frame it precedes, and must come back when the player stands
    // before that same frame, 700.
    if (i == 700) w.Command({"clock", "120"});
    w.Frame(frames[i], dts[i], sound[i]);
  }
  // No frame follows this command, so it has to be kept without one to attach it to.
  w.Command({"state"});
  app::Replay r;
  ASSERT_TRUE(app::ParseReplay(w.Text(), r, error)) << error;
  EXPECT_EQ(r.header.seed, h.seed);
  EXPECT_EQ(r.header.lang, "ru");
  EXPECT_EQ(r.header.prefs, h.prefs);
  // The count covers all 2000 frames, while the frames list holds only those that were stored.
  ASSERT_EQ(r.frameCount, long(frames.size()));
  EXPECT_LT(r.frames.size(), frames.size()) << "quiet frames are left out";

  app::ReplayPlayer player(r);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    std::vector<std::vector<std::string>> expected;
    if (i == 700) expected = {{"clock", "120"}};
    // Commands is asked before Next, since Next moves on to the following frame; SoundRuns is
    // asked after it and answers for the frame just handed out.
    ASSERT_EQ(player.Commands(), expected) << i;
    double dt = 0;
    eng::FrameInput got = player.Next(dt);
    const eng::FrameInput& want = frames[i];
    // Exact equality, not nearness: a replay that is off in the last bit of a frame time could
    // drift away from the recorded run.
    ASSERT_EQ(dt, dts[i]) << i;
    ASSERT_EQ(player.SoundRuns(), sound[i]) << i;
    ASSERT_EQ(got.width, want.width) << i;
    ASSERT_EQ(got.resized, want.resized) << i;
    ASSERT_EQ(got.pointer.pressed, want.pointer.pressed) << i;
    ASSERT_EQ(got.pointer.released, want.pointer.released) << i;
    ASSERT_EQ(got.pointer.held, want.pointer.held) << i;
    ASSERT_EQ(got.pointer.pos.x, want.pointer.pos.x) << i;
    ASSERT_EQ(got.pointer.pos.y, want.pointer.pos.y) << i;
    // Must hold before the loop below indexes both lists.
    ASSERT_EQ(got.pointer.events.size(), want.pointer.events.size()) << i;
    for (std::size_t e = 0; e < want.pointer.events.size(); ++e) {
      EXPECT_EQ(got.pointer.events[e].kind, want.pointer.events[e].kind);
      EXPECT_EQ(got.pointer.events[e].pos.x, want.pointer.events[e].pos.x);
      EXPECT_EQ(got.pointer.events[e].time, want.pointer.events[e].time);
    }
  }
  // Done refers to the frames alone: the command after the last one can still be fetched.
  EXPECT_TRUE(player.Done());
  EXPECT_EQ(player.Commands(), (std::vector<std::vector<std::string>>{{"state"}})) << "after the last frame";
}

TEST(ReplayFile, DamagedOnesAreRefusedWithTheReason) {
  const std::string head =
      R"({"replay":"nightwatch","version":1,"seed":"5","width":1280,"height":720,"lang":"en","dt":0.0166})";
  auto with = [&](const std::string& rest) { return head + "\n" + rest; };
  struct Case {
    std::string text, reason;
  };
  // Header faults come first, then faults in the body. Most bodies have no end line, which is no
  // fault in itself. The "nonsense" line is followed by another because a broken last line would
  // pass as a file cut short. The seed of twenty nines exceeds 2^64 - 1, an end of 4 after frame 9
  // contradicts itself, and the last text is one byte over the size limit.
  const std::vector<Case> cases = {
      {"", "empty"},
      {"[1,2]\n", "not a replay"},
      {R"({"replay":"other","version":1})", "not a replay"},
      {R"({"replay":"nightwatch","version":2,"seed":"5","width":1,"height":1,"lang":"en","dt":0})", "newer"},
      {R"({"replay":"nightwatch","version":1,"width":9,"height":9,"lang":"en","dt":0})", "no seed"},
      {R"({"replay":"nightwatch","version":1,"seed":"-1","width":9,"height":9,"lang":"en","dt":0})", "seed"},
      {R"({"replay":"nightwatch","version":1,"seed":"99999999999999999999","width":9,"height":9,"lang":"en","dt":0})",
       "seed is out of range"},
      {R"({"replay":"nightwatch","version":1,"seed":"1","width":0,"height":9,"lang":"en","dt":0})", "width"},
      {R"({"replay":"nightwatch","version":1,"seed":"1","width":9,"height":99999,"lang":"en","dt":0})",
       "height"},
      {R"({"replay":"nightwatch","version":1,"seed":"1","width":9,"height":9,"lang":"../x","dt":0})", "lang"},
      {R"({"replay":"nightwatch","version":1,"seed":"1","width":9,"height":9,"lang":"en","dt":-1})", "dt"},
      {R"({"replay":"nightwatch","version":1,"seed":"1","width":9,"height":9,"lang":"en","dt":0,"prefs":{"level":"x"}})",
       "preference"},
      {with("nonsense\n{\"end\":3}\n"), "line 2: not JSON"},
      {with("{\"f\":5}\n{\"f\":5}\n"), "out of order"},
      {with("{\"f\":-2}\n"), "out of range"},
      {with("{\"f\":1e30}\n"), "not an integer"},
      {with("{\"g\":1}\n"), "no f"},
      {with("{\"f\":1,\"dt\":2}\n"), "dt"},
      {with("{\"f\":1,\"size\":[10]}\n"), "size"},
      {with(R"({"f":1,"pointer":{"pressed":true,"released":false,"pos":[1,1],"events":[]}})"), "no held"},
      {with(R"({"f":1,"pointer":{"pressed":1,"released":false,"held":true,"pos":[1,1],"events":[]}})"),
       "pressed"},
      {with(R"({"f":1,"pointer":{"pressed":true,"released":false,"held":true,"pos":[1e300,1],"events":[]}})"),
       "pos"},
      {with(
           R"({"f":1,"pointer":{"pressed":true,"released":false,"held":true,"pos":[1,1],"events":[["jump",1,1,0]]}})"),
       "kind"},
      {with(
           R"({"f":1,"pointer":{"pressed":true,"released":false,"held":true,"pos":[1,1],"events":[["down",1,1,5],["up",1,1,4]]}})"),
       "goes back"},
      {with(R"({"f":1,"do":"skip"})"), "do"},
      {with(R"({"f":1,"do":[[]]})"), "command"},
      {with(R"({"f":1,"do":[["show",7]]})"), "word"},
      {with("{\"f\":9}\n{\"end\":4}\n"), "before the last frame"},
      {with("{\"end\":4}\n{\"f\":9}\n"), "after the end"},
      {with("{\"end\":40000000000}\n"), "out of range"},
      {std::string(app::kReplayMaxBytes + 1, ' '), "larger than"},
  };
  for (const Case& c : cases) {
    // Fresh for each case, so a reason left by the one before cannot satisfy the check.
    app::Replay r;
    std::string error;
    // The message shows 200 characters at most, as the oversized case would otherwise print its
    // whole text.
    EXPECT_FALSE(app::ParseReplay(c.text, r, error)) << c.text.substr(0, 200);
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text.substr(0, 200) << "\n  -> " << error;
  }
  // A thousand commands before one frame, or ten thousand events in it.
  json many = {{"f", 1}, {"do", json::array()}};
  // Each entry becomes the one-word array ["state"], a valid command, so it is their number that
  // is refused.
  for (int i = 0; i < 1000; ++i) many["do"].push_back({"state"});
  app::Replay r;
  std::string error;
  EXPECT_FALSE(app::ParseReplay(with(many.dump()), r, error));
  json events = json::array();
  // The times rise from 0 to 9999 and the other fields are valid, which leaves the count as the
  // reason for refusal.
  for (int i = 0; i < 10000; ++i) events.push_back({"move", 1, 1, i});
  json crowded = {
      {"f", 1},
      {"pointer",
       {{"pressed", false}, {"released", false}, {"held", true}, {"pos", {1, 1}}, {"events", events}}}};
  EXPECT_FALSE(app::ParseReplay(with(crowded.dump()), r, error));
  EXPECT_NE(error.find("too many"), std::string::npos) << error;
}

}  // namespace
