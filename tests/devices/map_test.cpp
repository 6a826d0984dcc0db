// The map on the shipped level: its set-up when first opened, the forest
// path's arrows and hidden steps, closed rooms, the alarm indicators, opening
// it from the phone and leaving it where the player was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "devices/mapcam_fixture.h"
#include "engine/text/utf8.h"

namespace game {
namespace {

const std::u32string kF = U"\u2B61", kB = U"\u2B63";

class MapTest : public testing::MapCamTest {
 protected:
  std::u32string Path() { return eng::DecodeUtf8(Text(OnMap("label_fmap"))); }
  bool Tappable(const std::string& name) {
    auto* box = OnMap(name)->Get<eng::HitBox>();
    return box && box->enabled && !box->trigger;
  }
  ObjectController* Indicator(const std::string& scene) {
    return OnMap("ind_" + scene)->Get<ObjectController>();
  }
};

// Ways of one, three and six steps, with and without hidden steps: the first
// half always shows its arrows, exactly min(half, h) steps of the second half
// (at least one once h > 0) turn into "?", and every shown arrow is the step.
TEST_F(MapTest, TheForestPathShowsItsArrowsAndHidesStepsOnlyInItsSecondHalf) {
  StartNight();
  struct Case {
    std::string way;
    int h;
    int hidden;
  };
  for (const Case& c :
       {Case{"f", 0, 0}, Case{"b", 1, 1}, Case{"fbf", 0, 0}, Case{"fbf", 1, 1}, Case{"bbf", 5, 1},
        Case{"fbbfbf", 2, 2}, Case{"ffffff", 3, 3}, Case{"fbbfbf", 9, 3}}) {
    for (int round = 0; round < 20; ++round) {
      cell->fmap = c.way;
      map->UpdateFm(c.h);
      std::u32string shown = Path();
      ASSERT_EQ(shown.size(), c.way.size()) << c.way << " h=" << c.h;
      int hidden = 0;
      for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == U'?') {
          ++hidden;
          EXPECT_GE(i, c.way.size() / 2) << c.way << ": only the second half is hidden";
          continue;
        }
        EXPECT_EQ(std::u32string(1, shown[i]), c.way[i] == 'f' ? kF : kB) << c.way << " at " << i;
      }
      EXPECT_EQ(hidden, c.hidden) << c.way << " h=" << c.h;
    }
  }
}

TEST_F(MapTest, TheHiddenStepsAreDrawnAmongTheWholeSecondHalf) {
  StartNight();
  std::set<std::size_t> seen;
  for (int round = 0; round < 60; ++round) {
    cell->fmap = "fbbfbf";
    map->UpdateFm(1);
    std::u32string shown = Path();
    seen.insert(shown.find(U'?'));
  }
  EXPECT_EQ(seen, (std::set<std::size_t>{3, 4, 5}));
}

TEST_F(MapTest, AnEmptyWayDrawsNothing) {
  StartNight();
  cell->fmap = "fb";
  map->UpdateFm(0);
  for (int h : {0, 1, 4}) {
    cell->fmap = "";
    map->UpdateFm(h);
    EXPECT_EQ(Text(OnMap("label_fmap")), "") << "h=" << h;
  }
}

// The phone lays the path at night start, while the map has never been open;
// the label's own start-up when the map first shows must not translate it
// again (nor fit it to its box).
TEST_F(MapTest, ThePathWrittenAtNightStartSurvivesTheMapsFirstOpening) {
  StartNight();
  ASSERT_FALSE(map->Awoken()) << "the map has not been open yet";
  cell->GenPath(6, 2);
  const std::string laid = Text(OnMap("label_fmap"));
  ASSERT_EQ(eng::Utf8Length(laid), 6u);

  OpenMap();
  Frames(3);
  eng::TextMesh* label = OnMap("label_fmap")->Get<eng::TextMesh>();
  EXPECT_EQ(label->text, laid);
  EXPECT_FLOAT_EQ(label->style.characterSize, 0.2f);
  EXPECT_TRUE(label->color.Near(Utils::ycol));
  EXPECT_EQ(label->style.anchor, eng::TextAnchor::MiddleLeft);

  // And a path laid while the map is open replaces it at once.
  cell->GenPath(3, 0);
  EXPECT_EQ(eng::Utf8Length(Text(OnMap("label_fmap"))), 3u);
}

TEST_F(MapTest, FirstOpeningSetsTheMapUp) {
  StartNight();
  for (const char* room : {"room_1", "room_club"}) Indicator(room)->Show();
  OpenMap();
  for (const char* room : {"room_1", "room_2", "room_club", "room_toilet"})
    EXPECT_FALSE(Indicator(room)->IsVisible()) << room << ": indicators start hidden";
  for (const char* name : {"map_exit", "camera_room_1", "camera_motel_left", "camera_toy_train"})
    EXPECT_TRUE(Tappable(name)) << name;
  EXPECT_TRUE(OnMap("label_mapexit")->Get<eng::TextMesh>()->color.Near({1, 1, 1, 1}));
  for (const char* light : {"light_screen", "light_nid", "light_nid_left"})
    EXPECT_TRUE(bool(Global::CP->Get("Doormotel", OnMap(light)))) << light << " flickers";
  // The labels are translated by the time the first frame of the map is over.
  Frame();
  EXPECT_EQ(Text(OnMap("label_room_1")), "ROOM 1");
}

TEST_F(MapTest, RoomsClosedForTheNightAreGreyAndTheirCamerasDoNothing) {
  StartNight();
  // The night keeps room 3 and the barn closed.
  Global::GC->UnlockRooms({"room_1", "room_2", "room_4", "room_guard", "room_storage", "room_club",
                           "room_toilet", "room_prohod", "room_izba"});
  ASSERT_TRUE(MapController::Closed("room_3"));
  ASSERT_FALSE(MapController::Closed("room_1"));
  OpenMap();
  const eng::Color grey{0.5f, 0.5f, 0.5f, 1};
  EXPECT_TRUE(OnMap("label_room_3")->Get<eng::TextMesh>()->color.Near(grey));
  EXPECT_TRUE(OnMap("label_room_barn")->Get<eng::TextMesh>()->color.Near(grey));
  EXPECT_FALSE(OnMap("label_room_1")->Get<eng::TextMesh>()->color.Near(grey));
  EXPECT_FALSE(OnMap("label_motel_left")->Get<eng::TextMesh>()->color.Near(grey));

  OpenCamera("room_3");
  Frames(5);
  EXPECT_TRUE(MapController::IsOpen()) << "the map stays";
  EXPECT_FALSE(DVRController::IsOpen());
  EXPECT_EQ(Plays("camin"), 0);
  EXPECT_TRUE(ActiveScenes().empty());
  EXPECT_TRUE(Events("camera").empty());

  OpenCamera("room_1");
  Frames(2);
  EXPECT_TRUE(DVRController::IsOpen());
  EXPECT_EQ(Plays("camin"), 1);
}

// Opening the map hides the player's scene and the flashlight; its exit
// brings back the scene and the side the player left, the lens and the frame
// of that scene, and the flashlight where the scene's alarm wants it.
TEST_F(MapTest, TheExitBringsThePlayerBackWhereTheyWere) {
  struct Case {
    const char* scene;
    bool back;
  };
  for (const Case& c : {Case{"motel_center", true}, Case{"room_2", false}, Case{"room_2", true}}) {
    SCOPED_TRACE(std::string(c.scene) + (c.back ? " back" : " front"));
    TearDown();
    SetUp();
    StartNight(0, c.scene, c.back);
    Global::Flashlight->SetActive(true);
    OpenMap();
    EXPECT_TRUE(MapController::IsOpen());
    EXPECT_TRUE(cc->inmap);
    EXPECT_TRUE(ActiveScenes().empty());
    EXPECT_FALSE(Global::Flashlight->ActiveSelf());
    EXPECT_EQ(cc->CurrentScene, Scene(c.scene)) << "the player stays where they are";

    Tap(OnMap("map_exit"));
    Frame();
    EXPECT_FALSE(MapController::IsOpen());
    EXPECT_FALSE(cc->inmap);
    EXPECT_EQ(ActiveScenes(), std::vector<std::string>{c.scene});
    EXPECT_EQ(Scene(c.scene)->back, c.back);
    ASSERT_EQ(Events("scene").size(), 1u);
    EXPECT_EQ(Events("scene")[0]["back"], c.back);
    bool inside = Scene(c.scene)->inside;
    EXPECT_FLOAT_EQ(Global::Lens, inside ? -1.0f : 0.5f);
    EXPECT_EQ(Effect("Borders")->ActiveSelf(), inside);
    EXPECT_FALSE(NightLook());
  }
}

// An alarm is a routine on the room's indicator: the map shows that indicator
// blinking while the alarm lasts, also for an alarm raised before the map was
// ever opened (whose set-up hides every indicator), and hides it once the
// alarm is over. The indicator holds the code the phone asks for.
TEST_F(MapTest, TheIndicatorsFollowTheAlarms) {
  StartNight();
  SceneController::SetAlarm("room_2");
  SceneController::GenCode("room_2", "code");
  Frame();
  OpenMap();
  SceneController::SetAlarm("room_club");
  auto blinks = [&](const char* room) {
    std::set<bool> seen;
    for (int i = 0; i < 150; ++i) {
      Frame();
      seen.insert(Indicator(room)->IsVisible());
    }
    return seen == std::set<bool>{false, true};
  };
  EXPECT_TRUE(blinks("room_2")) << "raised before the map's first opening";
  EXPECT_TRUE(blinks("room_club"));
  EXPECT_FALSE(Indicator("room_1")->IsVisible());
  const std::string code = Indicator("room_2")->rescode;
  EXPECT_EQ(code.size(), 4u);
  EXPECT_NE(code, "0000");

  SceneController::UnSetAlarm("room_2");
  Frames(90);
  EXPECT_FALSE(Indicator("room_2")->IsVisible());
  EXPECT_TRUE(blinks("room_club"));
  std::vector<nlohmann::json> alarms = Events("alarm");
  ASSERT_EQ(alarms.size(), 3u);
  EXPECT_EQ(alarms[2], (nlohmann::json{{"room", "room_2"}, {"on", false}}));

  // Back in the room, the phone asks for the code its indicator holds.
  SceneController::SetAlarm("room_2");
  SceneController::GenCode("room_2", "code");
  Tap(OnMap("map_exit"));
  Frame();
  SceneController::HideAll();
  Scene("room_2")->Show(false);
  Idle();
  cell->Show(true);
  Idle();
  EXPECT_EQ(cell->rescode, Indicator("room_2")->rescode);
}

// The first night's hint about the map waits for the map to be open.
TEST_F(MapTest, TheMapHintComesWhenTheMapIsOpen) {
  StartNight(1);
  auto hinted = [&] {
    for (const nlohmann::json& m : Events("message"))
      if (m["id"] == "helpmap") return true;
    return false;
  };
  Seconds(3);
  EXPECT_FALSE(hinted());
  OpenMap();
  Seconds(1.5);
  EXPECT_TRUE(hinted());
  EXPECT_TRUE(MapController::IsOpen()) << "the hint leaves the map open";
}

// Night 1 lays a path of one step, hidden; night 5's longer path keeps its
// first half.
TEST_F(MapTest, TheNightsPathIsOnTheMap) {
  StartNight(1);
  OpenMap();
  EXPECT_EQ(Text(OnMap("label_fmap")), "?");

  TearDown();
  SetUp();
  StartNight(5);
  OpenMap();
  const std::string way = cell->fmap;
  std::u32string shown = Path();
  ASSERT_EQ(shown.size(), way.size());
  ASSERT_GE(way.size(), 2u);
  for (std::size_t i = 0; i < way.size() / 2; ++i)
    EXPECT_EQ(std::u32string(1, shown[i]), way[i] == 'f' ? kF : kB) << i;
  EXPECT_GE(std::count(shown.begin(), shown.end(), U'?'), 1);
}

TEST_F(MapTest, TheBackgroundFollowsTheScreensShape) {
  StartNight();
  OpenMap();
  EXPECT_NEAR(OnMap("fon")->localScale.x, 1.0f, 1e-5f) << "16:9";
  for (eng::Camera* cam : world->FindAllActive<eng::Camera>()) cam->aspect = 21.0f / 9;
  eng::Input().resized = true;
  Frame();
  eng::Input().resized = false;
  EXPECT_NEAR(OnMap("fon")->localScale.x, (21.0f / 9) / (16.0f / 9), 1e-4f);
  EXPECT_TRUE(MapController::IsOpen()) << "a resize leaves the map open";
  EXPECT_TRUE(ActiveScenes().empty()) << "and the scenes hidden";
}

}  // namespace
}  // namespace game
