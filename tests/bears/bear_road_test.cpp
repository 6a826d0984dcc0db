// The bears on the shipped content through the built binary: night 1's bear
// comes to the club at 3:05 and knocks there, hidden, listed by the state;
// a lost 6:00 brings the time-up bear, whose lunge ends on the failure
// screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/binary_run.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class BearRoadTest : public testing_support::ShippedGameRun {
 protected:
  testing_support::BinaryRun Launch(const std::string& script) { return ShippedGameRun::Launch(script, 7); }
};

constexpr const char* kIntoTheNight = R"(skip
idle
tap dver_play
idle
wait 3
tap ambience
idle
)";

TEST_F(BearRoadTest, NightOnesBearKnocksInTheClub) {
  auto r = Launch(std::string(kIntoTheNight) + R"(clock 183
wait 4
show room_club
idle
wait 1
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  std::vector<json> bears = Events(r, "bear");
  ASSERT_FALSE(bears.empty());
  EXPECT_EQ(bears[0]["event"], "add");
  EXPECT_EQ(bears[0]["act"], "seq");
  EXPECT_EQ(bears[0]["kind"], "bear");
  EXPECT_EQ(bears[0]["scene"], "room_club");
  EXPECT_TRUE(Played(r, "knock"));
  std::vector<json> states = Events(r, "state");
  ASSERT_EQ(states.size(), 1u);
  ASSERT_EQ(states[0]["bears"].size(), 1u);
  const json& b = states[0]["bears"][0];
  EXPECT_EQ(b["kind"], "bear");
  EXPECT_EQ(b["scene"], "room_club");
  EXPECT_EQ(b["visible"], false) << "it knocks hidden while the club's alarm runs";
  EXPECT_EQ(b["stage"], 0);
}

TEST_F(BearRoadTest, TheTimeUpBearLungesAfterALostSix) {
  auto r = Launch(std::string(kIntoTheNight) + R"(show room_prohod
idle
clock 360
wait 17
state
)");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  json lunge;
  for (const json& b : Events(r, "bear"))
    if (b["event"] == "add") lunge = b;
  ASSERT_TRUE(lunge.is_object());
  EXPECT_EQ(lunge["act"], "fuckup");
  EXPECT_EQ(lunge["scene"], "motel_right");
  EXPECT_TRUE(Played(r, "snd3"));
  EXPECT_TRUE(Played(r, "roar"));
  std::vector<json> ends = Events(r, "end");
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0]["reason"], 4);
  EXPECT_EQ(Events(r, "state").back()["scene"], "screen_failed");
}

}  // namespace
