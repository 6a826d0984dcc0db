// The headless driver as a player of scripts: runs the built binary on the
// picking scene and reads its trace. Where a tap lands is predicted here
// from the camera fit and the lens formula alone, not from the driver's code.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/binary_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using RunResult = testing_support::BinaryRun;

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("nw_headless_" + std::to_string(getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the binary with args; every trace line must be an event line.
  RunResult Run(std::vector<std::string> args, const std::optional<std::string>& script = std::nullopt) {
    RunResult r = testing_support::RunBinary(dir, std::move(args), script);
    for (const json& j : r.trace) {
      EXPECT_FALSE(j.is_discarded()) << "a trace line is not JSON";
      EXPECT_TRUE(j.contains("frame") && j["frame"].is_number_integer()) << j;
      EXPECT_TRUE(j.contains("time") && j["time"].is_number()) << j;
      EXPECT_TRUE(j.contains("ev") && j["ev"].is_string()) << j;
    }
    return r;
  }
  RunResult RunScene(const std::string& script, const std::string& size = "1920x1080") {
    return Run({"--headless", "--assets", std::string(NW_TEST_DATA) + "/pickscene", "--size", size}, script);
  }
  static std::vector<json> Events(const RunResult& r, const std::string& ev) {
    std::vector<json> out;
    for (auto& j : r.trace)
      if (j["ev"] == ev) out.push_back(j);
    return out;
  }
  static std::string TapNode(const json& tap) {
    return tap["node"].is_null() ? "<none>" : tap["node"].get<std::string>();
  }

  fs::path dir;
};

// --- A model of what the picking scene shows.

struct Vec2d {
  double x, y;
};

// The lens: output point p shows the scene at (u a + 0.5, (p.y - 0.5) a^2 + 0.5),
// u = p.x - 0.5, a = 1 + k u^2.
Vec2d Lens(Vec2d p, double k) {
  double u = p.x - 0.5, a = 1 + k * u * u;
  return {u * a + 0.5, (p.y - 0.5) * a * a + 0.5};
}

// The screen point that shows the scene point s, by bisection (the lens is
// monotonic in u on the screen for both strengths tried); none when no
// point of the screen shows it.
std::optional<Vec2d> Unlens(Vec2d s, double k) {
  double lo = -0.5, hi = 0.5, su = s.x - 0.5;
  auto f = [&](double u) { return u * (1 + k * u * u); };
  if (su < f(lo) || su > f(hi)) return std::nullopt;
  for (int i = 0; i < 60; ++i) {
    double mid = (lo + hi) / 2;
    (f(mid) < su ? lo : hi) = mid;
  }
  double u = (lo + hi) / 2, a = 1 + k * u * u;
  Vec2d p{u + 0.5, (s.y - 0.5) / (a * a) + 0.5};
  if (p.y < 0 || p.y > 1) return std::nullopt;
  return p;
}

struct Box {
  const char* name;
  bool ui;
  double x, y, w, h;
};

// tests/data/pickscene: the tappable boxes of the front of "testroom" and
// of the overlay (the trigger "ui_decor" and the backdrop, whose sprite
// order -1 makes it unpickable, are left out: taps pass through them).
const Box kBoxes[] = {
    {"ui_button", true, 5.5, -3.0, 1, 0.8},     {"centre", false, 0, 0, 0.6, 0.6},
    {"corner_tl", false, -5.6, 3.0, 0.5, 0.5},  {"corner_tr", false, 5.6, 3.0, 0.5, 0.5},
    {"corner_bl", false, -5.6, -3.0, 0.5, 0.5}, {"corner_br", false, 5.6, -3.0, 0.5, 0.5},
    {"edge_r", false, 6.1, 0.0, 0.4, 0.4},
};

// Every screen shows at least the 12.8 x 7.2 core of a side; the overlay
// camera shows 7.2 units high.
struct View {
  double aspect, k;
  double WorldHeight() const { return aspect < 12.8 / 7.2 ? 12.8 / aspect : 7.2; }
  Vec2d WorldAt(Vec2d screen) const {
    Vec2d s = Lens(screen, k);
    double h = WorldHeight();
    return {(s.x - 0.5) * h * aspect, (s.y - 0.5) * h};
  }
  Vec2d UiAt(Vec2d screen) const { return {(screen.x - 0.5) * 7.2 * aspect, (screen.y - 0.5) * 7.2}; }
  // Where a player touches to hit the box's centre; none when it is not shown.
  std::optional<Vec2d> ScreenOf(const Box& b) const {
    if (b.ui) {
      Vec2d p{b.x / (7.2 * aspect) + 0.5, b.y / 7.2 + 0.5};
      if (p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1) return std::nullopt;
      return p;
    }
    double h = WorldHeight();
    return Unlens({b.x / (h * aspect) + 0.5, b.y / h + 0.5}, k);
  }
  // The box a tap at the screen point hits, "<none>", or "" when the point
  // lies too close to a box's edge to call.
  std::string HitAt(Vec2d screen) const {
    for (bool ui : {true, false}) {
      Vec2d p = ui ? UiAt(screen) : WorldAt(screen);
      for (const Box& b : kBoxes) {
        if (b.ui != ui) continue;
        double dx = std::fabs(p.x - b.x) - b.w / 2, dy = std::fabs(p.y - b.y) - b.h / 2;
        if (std::fabs(dx) < 0.02 && dy < 0.02) return "";
        if (std::fabs(dy) < 0.02 && dx < 0.02) return "";
        if (dx < 0 && dy < 0) return b.name;
      }
    }
    return "<none>";
  }
};

struct ScreenCase {
  int width, height;
  double k;
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.width << "x" << c.height << " lens " << c.k; }

class TapOnScreen : public HeadlessTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(TapOnScreen, TapLinesNameTheNodeUnderThePoint) {
  const ScreenCase& c = GetParam();
  View view{double(c.width) / c.height, c.k};
  std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
  std::ostringstream script;
  // The lens's geometry against the boxes as authored: no tap areas.
  script << "taparea off\nlens " << c.k << "\nshow testroom\n";
  std::vector<std::string> expected;
  std::vector<std::string> offScreen;
  std::vector<std::pair<std::string, std::string>> covered;  // node, what the overlay has there
  // Every node that the screen shows, by name and by its predicted point.
  for (const Box& b : kBoxes) {
    auto p = view.ScreenOf(b);
    if (!p) {
      offScreen.push_back(b.name);
      continue;
    }
    std::string there = view.HitAt(*p);
    if (there != b.name) {
      if (!there.empty()) covered.push_back({b.name, there});
      continue;
    }
    script << "tap " << b.name << "\n";
    expected.push_back(b.name);
    script << "tapxy " << p->x << " " << p->y << "\n";
    expected.push_back(b.name);
  }
  // A grid reaching close to the screen's edges, where the lens bends most.
  for (double x : {0.01, 0.03, 0.2, 0.5, 0.8, 0.95, 0.99})
    for (double y : {0.02, 0.1, 0.5, 0.85, 0.98}) {
      std::string want = view.HitAt({x, y});
      if (want.empty()) continue;
      script << "tapxy " << x << " " << y << "\n";
      expected.push_back(want);
    }
  RunResult r = RunScene(script.str(), size);
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<std::string> got;
  for (auto& t : Events(r, "tap")) got.push_back(TapNode(t));
  EXPECT_EQ(got, expected);
  EXPECT_GE(std::count(expected.begin(), expected.end(), "centre"), 2);

  // A node that the screen does not show is a script error naming it.
  for (const std::string& name : offScreen) {
    RunResult off = RunScene("lens " + std::to_string(c.k) + "\nshow testroom\ntap " + name + "\n", size);
    EXPECT_EQ(off.exitCode, 3) << name;
    auto errors = Events(off, "error");
    ASSERT_EQ(errors.size(), 1u) << name;
    std::string msg = errors[0]["msg"];
    EXPECT_EQ(msg.rfind("line 3: " + name + " is off the screen", 0), 0u) << msg;
    EXPECT_TRUE(Events(off, "tap").empty()) << "nothing was pressed";
  }
  // A node under the overlay is a script error naming what the tap hits.
  for (const auto& [name, there] : covered) {
    RunResult hid = RunScene("lens " + std::to_string(c.k) + "\nshow testroom\ntap " + name + "\n", size);
    EXPECT_EQ(hid.exitCode, 3) << name;
    auto errors = Events(hid, "error");
    ASSERT_EQ(errors.size(), 1u) << name;
    EXPECT_EQ(errors[0]["msg"], "line 3: tap " + name + " hits " + there);
    auto taps = Events(hid, "tap");
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(TapNode(taps[0]), there) << "the trace names what was hit";
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, TapOnScreen,
                         ::testing::Values(ScreenCase{1440, 1080, 0.5}, ScreenCase{1440, 1080, -1},
                                           ScreenCase{1920, 1080, 0.5}, ScreenCase{1920, 1080, -1},
                                           ScreenCase{2520, 1080, 0.5}, ScreenCase{2520, 1080, -1}),
                         [](const ::testing::TestParamInfo<ScreenCase>& p) {
                           return std::to_string(p.param.width) + "x" + std::to_string(p.param.height) +
                                  (p.param.k < 0 ? "_room_lens" : "_default_lens");
                         });

TEST_F(HeadlessTest, TriggerIsNotTappableByName) {
  RunResult r = RunScene("show testroom\ntap corner_tl\ntap ui_decor\n");
  EXPECT_EQ(r.exitCode, 3);
  auto errors = Events(r, "error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]["msg"], "line 3: no active pickable node named ui_decor");
  EXPECT_EQ(errors[0]["line"], 3);
  ASSERT_EQ(Events(r, "tap").size(), 1u);
}

TEST_F(HeadlessTest, NodeBeyondWhatTheRoomLensShowsIsOffTheScreen) {
  // A negative lens shows only the middle of the scene: at 16:9 and k = -1
  // the screen's edge shows the point 0.375 of the width from the centre,
  // so nodes from there to the edge of the camera's view are not on the
  // screen at all, and no point of the screen may be pressed for them.
  fs::path assets = dir / "assets";
  fs::create_directories(assets / "Scenes");
  json nodes = json::array();
  nodes.push_back({{"name", "camera"},
                   {"pos", {0, 0, -6.2354}},
                   {"components", {{{"type", "Camera"}, {"fov", 60}, {"target", true}}}}});
  std::vector<std::string> names;
  for (int i = 0; i < 12; ++i) {
    double vx = 0.885 + 0.01 * i;  // viewport x of the node's centre
    names.push_back("far" + std::to_string(i));
    nodes.push_back({{"name", names.back()},
                     {"pos", {(vx - 0.5) * 12.8, 0, 0}},
                     {"components", {{{"type", "HitBox"}, {"size", {0.05, 0.05}}}}}});
  }
  std::ofstream(assets / "Scenes" / "Level.json") << json{{"name", "Level"}, {"children", nodes}}.dump();
  for (const std::string& name : names) {
    RunResult r = Run({"--headless", "--assets", assets.string(), "--size", "1920x1080"},
                      "lens -1\ntap " + name + "\n");
    EXPECT_EQ(r.exitCode, 3) << name;
    ASSERT_FALSE(r.trace.empty());
    std::string msg = r.trace.back().value("msg", "");
    EXPECT_EQ(msg.rfind("line 2: " + name + " is off the screen", 0), 0u) << msg;
    EXPECT_TRUE(Events(r, "tap").empty()) << name << ": nothing may be pressed";
  }
}

struct ScriptErrorCase {
  const char* what;
  const char* script;
  int line;
  const char* message;  // the start of the error after "line N: "
};

void PrintTo(const ScriptErrorCase& c, std::ostream* os) { *os << c.what; }

class ScriptError : public HeadlessTest, public ::testing::WithParamInterface<ScriptErrorCase> {};

TEST_P(ScriptError, ExitsThreeWithAnErrorLineNamingTheScriptLine) {
  const ScriptErrorCase& c = GetParam();
  RunResult r = RunScene(c.script);
  EXPECT_EQ(r.exitCode, 3) << r.errors;
  ASSERT_FALSE(r.trace.empty());
  const json& last = r.trace.back();
  EXPECT_EQ(last["ev"], "error") << "the run stops at the error";
  EXPECT_EQ(last["line"], c.line);
  std::string msg = last.value("msg", "");
  std::string prefix = "line " + std::to_string(c.line) + ": " + c.message;
  EXPECT_EQ(msg.rfind(prefix, 0), 0u) << msg;
  EXPECT_NE(r.errors.find(msg), std::string::npos) << "stderr says it too: " << r.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ScriptError,
    ::testing::Values(
        ScriptErrorCase{"unknown_command", "# a comment\n\nwait 0.1\nfrobnicate 3\nwait 1\n", 4,
                        "unknown command frobnicate"},
        ScriptErrorCase{"missing_argument", "tap\n", 1, "usage: tap NAME"},
        ScriptErrorCase{"bad_number", "frames many\n", 1, "usage: frames N"},
        ScriptErrorCase{"bad_lens", "lens strong\n", 1, "usage: lens K"},
        ScriptErrorCase{"no_such_node", "frames 1\ntap nobody\n", 2, "no active pickable node named nobody"},
        ScriptErrorCase{"no_such_scene", "show atlantis\n", 1, "no scene named atlantis"},
        ScriptErrorCase{"shot_without_shots", "shot first\n", 1, "shot needs --shots DIR"},
        ScriptErrorCase{"clock_without_night", "show testroom\nclock 120\n", 2, "clock"},
        ScriptErrorCase{"lights_without_scene_model", "show testroom\nlights on\n", 2, "lights"},
        ScriptErrorCase{"bad_swipe", "swipe sideways\n", 1, "swipe takes left, right, up or down"}),
    [](const ::testing::TestParamInfo<ScriptErrorCase>& p) { return std::string(p.param.what); });

// The logic benchmark's mode: the game runs and takes taps as ever, but no
// frame is built to draw, so the commands that read a drawn frame say so.
TEST_F(HeadlessTest, NoDrawRunsTheLogicAndRefusesTheDrawnFrameCommands) {
  RunResult r = Run({"--headless", "--no-draw", "--assets", std::string(NW_TEST_DATA) + "/pickscene",
                     "--size", "1920x1080"},
                    "show testroom\ntap centre\nwait 0.5\ndrawcalls\n");
  EXPECT_EQ(r.exitCode, 3) << r.errors;
  std::vector<json> taps = Events(r, "tap");
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_EQ(taps[0]["node"], "centre");
  ASSERT_FALSE(r.trace.empty());
  EXPECT_EQ(r.trace.back().value("msg", ""), "line 4: drawcalls needs frames drawn (not --no-draw)");
  EXPECT_GE(r.trace.back()["time"].get<double>(), 0.5) << "the frames ran";
}

TEST_F(HeadlessTest, GameCommandsWithoutSupportSayWhy) {
  // Beyond naming the command, the message gives a reason a script writer can act on.
  for (const char* cmd : {"clock 120", "lights off"}) {
    RunResult r = RunScene(std::string("show testroom\n") + cmd + "\n");
    ASSERT_EQ(r.exitCode, 3) << cmd;
    std::string msg = r.trace.back()["msg"];
    std::string word = std::string(cmd).substr(0, std::string(cmd).find(' '));
    EXPECT_GT(msg.size(), std::string("line 2: ").size() + word.size() + 8) << msg;
  }
}

TEST_F(HeadlessTest, BadCommandLineExitsTwoWithUsage) {
  for (std::vector<std::string> args : {std::vector<std::string>{"--headless", "--size", "12by5"},
                                        std::vector<std::string>{"--headless", "--bogus"},
                                        std::vector<std::string>{"--headless", "--fps", "0"},
                                        std::vector<std::string>{"--headless", "--lang", "fr"},
                                        std::vector<std::string>{"--headless", "--seed"}}) {
    RunResult r = Run(args);
    EXPECT_EQ(r.exitCode, 2) << args[1];
    EXPECT_NE(r.errors.find("usage: nightwatch"), std::string::npos) << r.errors;
  }
}

TEST_F(HeadlessTest, UnreadableScriptIsAScriptError) {
  RunResult r = Run({"--headless", "--assets", std::string(NW_TEST_DATA) + "/pickscene", "--script",
                     (dir / "nowhere.txt").string()});
  EXPECT_EQ(r.exitCode, 3);
  ASSERT_EQ(r.trace.size(), 1u);
  EXPECT_EQ(r.trace[0]["ev"], "error");
}

TEST_F(HeadlessTest, ScriptEndsWithExitZeroAndTimeFollowsTheFixedFrameTime) {
  RunResult r = RunScene("frames 3\nstate\nwait 0.5\nstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto loads = Events(r, "load");
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0]["scene"], "Level");
  auto states = Events(r, "state");
  ASSERT_EQ(states.size(), 2u);
  // One frame runs before the script starts, at 1/60 s each.
  EXPECT_EQ(states[0]["frame"], 4);
  EXPECT_NEAR(states[0]["time"].get<double>(), 4.0 / 60, 1e-9);
  EXPECT_EQ(states[1]["frame"], 34);
  EXPECT_TRUE(states[1].contains("routines"));
  for (std::size_t i = 1; i < r.trace.size(); ++i)
    EXPECT_GE(r.trace[i]["frame"].get<int>(), r.trace[i - 1]["frame"].get<int>()) << "frames never go back";
}

TEST_F(HeadlessTest, MaxSecondsStopsALongScript) {
  RunResult r = Run({"--headless", "--assets", std::string(NW_TEST_DATA) + "/pickscene", "--fps", "30",
                     "--max-seconds", "0.5"},
                    "wait 100\nstate\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_TRUE(Events(r, "state").empty()) << "the script stops at the time limit";
  ASSERT_FALSE(r.trace.empty());
}

TEST_F(HeadlessTest, TapPressesAndReleasesOneFrameApart) {
  RunResult r = RunScene("show testroom\nstate\ntap centre\nstate\nhold centre 0.5\nstate\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  auto states = Events(r, "state");
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[1]["frame"].get<int>() - states[0]["frame"].get<int>(), 2) << "press frame, release frame";
  EXPECT_EQ(states[2]["frame"].get<int>() - states[1]["frame"].get<int>(), 31)
      << "30 held frames and the release";
}

}  // namespace
