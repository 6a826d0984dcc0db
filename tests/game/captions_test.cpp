// Captions of sounds: the table by sound name, and the board that shows a
// caption while its sound is heard, newest at the bottom, dimmer for a sound
// far away, only while the setting is on.
#include "game/core/captions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/recording_audio.h"
#include "engine/core/events.h"
#include "engine/core/language.h"
#include "engine/scene/text_mesh.h"
#include "game/core/settings.h"
#include "game_test_support.h"

namespace game {
namespace {

// Two of the entries are malformed on purpose: "bad" holds a bare string where an object of
// languages belongs, and "worse" holds a number where a text belongs. Both must look the same to a
// caller as "lt1", which is not in this table at all: a null pointer. Text that is not JSON gives
// an empty table.
TEST(CaptionTableTest, ReadsTextsByLanguageAndLeavesOutWhatIsNot) {
  const CaptionTable t = CaptionTable::FromJson(R"({
    "knock": {"en": "Knocking", "ru": "Стук"},
    "tick": {"en": "Ticking"},
    "bad": "Knocking",
    "worse": {"en": 3}
  })");
  ASSERT_NE(t.Text("knock", "ru"), nullptr);
  EXPECT_EQ(*t.Text("knock", "ru"), "Стук");
  EXPECT_EQ(*t.Text("tick", "ru"), "Ticking") << "a missing language falls back on English";
  EXPECT_EQ(t.Text("bad", "en"), nullptr);
  EXPECT_EQ(t.Text("worse", "en"), nullptr);
  EXPECT_EQ(t.Text("lt1", "en"), nullptr);
  EXPECT_TRUE(CaptionTable::FromJson("not json").entries.empty());
}

// Builds a board of two lines and a plate in the test world, with a table of three sounds in place
// of the global one.
class CaptionsTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The table is one global instance, so it is copied here and put back in TearDown; otherwise
    // later tests would find these three sounds in it.
    saved_ = CaptionTable::Instance();
    CaptionTable::Instance() = CaptionTable::FromJson(R"({
      "tick": {"en": "Ticking", "ru": "Тикает"},
      "rain": {"en": "Rain", "ru": "Дождь"},
      "lt1": {"en": "Thunder", "ru": "Гром"}
    })");
    eng::SetLanguageOverride("en");
    SetAudioBackend(&audio);
    Global::SoundInit(*world);
    // The order of the children matters: the lines are children 0 and 1 and the plate is child 2,
    // which is how Slot and PlateShown find them.
    eng::Node* board = world->CreateNode("Captions");
    for (const char* name : {"caption_line1", "caption_line2"}) NodeWith<eng::TextMesh>(name, board);
    NodeWith<eng::Sprite>("caption_plate", board);
    captions = board->Add<Captions>();
    // The sink captures this fixture, so TearDown replaces it before the events vector goes away.
    eng::SetEventSink([this](const std::string& ev, const nlohmann::json& f) {
      if (ev == "caption") events.push_back(f);
    });
    settings::SetCaptions(true);
  }
  void TearDown() override {
    eng::SetEventSink({});
    eng::SetLanguageOverride("");
    CaptionTable::Instance() = saved_;
    GameTest::TearDown();
  }
  // Lines count from 1 at the top, so Slot(2) reads child 1. A disabled line reads "(off)"
  // whatever text it still holds.
  std::string Slot(int n) const {
    eng::Node* line = captions->GetNode()->Child(std::size_t(n - 1));
    auto* text = line->Get<eng::TextMesh>();
    return text->enabled ? text->text : "(off)";
  }
  bool PlateShown() const { return captions->GetNode()->Child(2)->Get<eng::Sprite>()->enabled; }

  eng::RecordingAudio audio;
  Captions* captions = nullptr;
  std::vector<nlohmann::json> events;

 private:
  CaptionTable saved_;
};

TEST_F(CaptionsTest, AHeardSoundIsCaptionedUntilItsTimeIsUp) {
  EXPECT_FALSE(PlateShown());
  Global::Sound->Play("tick");
  EXPECT_EQ(Captions::OnScreen(), std::vector<std::string>{"TICKING"});
  EXPECT_EQ(Slot(2), "TICKING");  // the lowest line holds the newest
  EXPECT_EQ(Slot(1), "(off)");
  EXPECT_TRUE(PlateShown());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["sound"], "tick");
  EXPECT_EQ(events[0]["text"], "TICKING");
  // Counted at 60 frames a second: five frames before its time is up the caption still shows, and
  // ten more bring it five frames past the end.
  Frames(int(captions->seconds * 60) - 5);
  EXPECT_EQ(Captions::OnScreen().size(), 1u);
  Frames(10);
  EXPECT_TRUE(Captions::OnScreen().empty());
  EXPECT_FALSE(PlateShown());
}

TEST_F(CaptionsTest, NewerLinesGoBelowAndTheOldestGivesWay) {
  Global::Sound->Play("tick");
  Global::Sound->Play("rain", true);
  EXPECT_EQ(Slot(1), "TICKING");
  EXPECT_EQ(Slot(2), "RAIN");
  Global::Sound->Play("lt1");
  EXPECT_EQ(Captions::OnScreen(), (std::vector<std::string>{"RAIN", "THUNDER"}));
  // Heard again while shown: it stays where it is, for longer, and is not announced again.
  Frames(60);
  Global::Sound->Stop("tick");  // a player free for the rain
  Global::Sound->Play("rain", true);
  EXPECT_EQ(Captions::OnScreen(), (std::vector<std::string>{"RAIN", "THUNDER"}));
  EXPECT_EQ(events.size(), 3u);
  // Thunder is 60 frames old when the rain is repeated, so here it is 30 frames past its time
  // while the rain has 30 frames left.
  Frames(int(captions->seconds * 60) - 30);
  EXPECT_EQ(Captions::OnScreen(), std::vector<std::string>{"RAIN"});
}

TEST_F(CaptionsTest, AFarSoundIsDimmer) {
  Global::Sound->Play("tick", false, 0, 0, false, 0.1f);
  // A repeated sound keeps its line, so the same pointer serves for both plays.
  auto* slot = captions->GetNode()->Child(1)->Get<eng::TextMesh>();
  EXPECT_LT(slot->color.a, 1.0f);
  EXPECT_EQ(events.at(0)["faint"], true);
  Global::Sound->Play("tick");  // close by now
  EXPECT_FLOAT_EQ(slot->color.a, 1.0f);
}

// The last check on events covers both cases. Turning the setting back on must not bring up the
// sound played while it was off.
TEST_F(CaptionsTest, NothingIsCaptionedWhileTheSettingIsOffOrWithoutAText) {
  settings::SetCaptions(false);
  Global::Sound->Play("tick");
  EXPECT_TRUE(Captions::OnScreen().empty());
  settings::SetCaptions(true);
  Global::Sound->Play("typing");  // no caption for it
  EXPECT_TRUE(Captions::OnScreen().empty());
  EXPECT_TRUE(events.empty());
}

TEST_F(CaptionsTest, CaptionsAreInThePlayersLanguage) {
  // The table was loaded while the language was English, so the language must be looked up when
  // the sound plays.
  eng::SetLanguageOverride("ru");
  Global::Sound->Play("tick");
  EXPECT_EQ(Captions::OnScreen(), std::vector<std::string>{"ТИКАЕТ"});
}

}  // namespace
}  // namespace game
