// The security-camera viewer on the shipped level: what a camera shows and
// how (lens, frame, pan, noise, caption), closing it back to the player's
// scene, and the night's end, the clock and a resize while it is open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "devices/mapcam_fixture.h"

namespace game {
namespace {

class CamerasTest : public testing::MapCamTest {
 protected:
  // The player stands in scene (on that side) and watches another one.
  void Watch(const std::string& scene, const char* from = "motel_center", bool back = false) {
    StartNight(0, from, back);
    OpenMap();
    OpenCamera(scene);
    ASSERT_EQ(dvr->Watched(), Scene(scene));
  }
  float PanX(const std::string& scene) { return Scene(scene)->GetNode()->WorldPosition().x; }
  eng::Node* Side(const std::string& scene, const char* side) {
    eng::Node* n = Scene(scene)->GetNode();
    for (std::size_t i = 0; i < n->ChildCount(); ++i)
      if (n->Child(i)->Name() == side) return n->Child(i);
    return nullptr;
  }
  static float S(float x) { return 3 * x * x - 2 * x * x * x; }
};

// A room is seen through the room lens and frame, a yard through the outdoor
// lens without one; both sides are present with the hidden one a view width
// to the left, the player's scene and the weather are put away.
TEST_F(CamerasTest, ACameraShowsItsSceneLiveWithTheLensAndFrameOfItsKind) {
  struct Case {
    const char* scene;
    bool inside;
    const char* caption;
  };
  // The toy railway is authored as an indoor scene.
  for (const Case& c : {Case{"room_1", true, ">ROOM 1"}, Case{"motel_left", false, ">WEST YARD"},
                        Case{"room_toilet", true, ">RESTROOM"}, Case{"toy_train", true, ">TOY RAILWAY"}}) {
    SCOPED_TRACE(c.scene);
    TearDown();
    SetUp();
    Watch(c.scene);
    EXPECT_EQ(Plays("camin"), 1);
    EXPECT_FALSE(MapController::IsOpen());
    EXPECT_TRUE(cc->inmap);
    EXPECT_TRUE(NightLook());
    EXPECT_FLOAT_EQ(Global::Lens, c.inside ? -1.0f : 0.5f);
    EXPECT_EQ(Effect("Borders")->ActiveSelf(), c.inside);
    EXPECT_FALSE(Effect("Rain")->ActiveSelf());
    EXPECT_FALSE(Global::Flashlight->ActiveSelf());
    EXPECT_EQ(ActiveScenes(), std::vector<std::string>{c.scene});
    EXPECT_TRUE(Side(c.scene, "front")->ActiveSelf());
    EXPECT_TRUE(Side(c.scene, "back")->ActiveSelf());
    EXPECT_FLOAT_EQ(Side(c.scene, Scene(c.scene)->back ? "front" : "back")->localPosition.x, -Global::width);
    EXPECT_EQ(Text(InViewer("cam_name")), c.caption);
    EXPECT_EQ(cc->CurrentScene, Scene("motel_center")) << "the player has not moved";
    ASSERT_EQ(Events("camera").size(), 1u);
    EXPECT_EQ(Events("camera")[0], (nlohmann::json{{"scene", c.scene}, {"open", true}}));
    EXPECT_TRUE(Events("scene").empty()) << "watching is not going there";
  }
}

// The pan eases from the shown side to the other in 5 s and back in the next 5.
TEST_F(CamerasTest, ThePanCrossesOneViewWidthInFiveSecondsAndComesBack) {
  Watch("room_3");
  const float w = Global::width;
  // Each turn at an end may hold the view a frame longer: a few frames at the
  // fastest pace (the middle of a pan) of slack.
  const float frame = 4 * w * 1.5f / 5 / 60;
  struct Point {
    double t;
    float x;
  };
  double at = 1.0 / 60;  // the opening frame's end took the first step
  for (const Point& p : {Point{1.25, w * S(0.25f)}, Point{2.5, w / 2}, Point{5, w}, Point{6.25, w * S(0.75f)},
                         Point{7.5, w / 2}, Point{10, 0}, Point{12.5, w / 2}}) {
    Seconds(p.t - at);
    at = p.t;
    EXPECT_NEAR(PanX("room_3"), p.x, frame) << "at " << p.t << " s";
  }
}

TEST_F(CamerasTest, TheNoiseVeilFadesInASecondAndTheNoiseFlickers) {
  Watch("motel_right");
  eng::Node* noise = InViewer("Noise");
  eng::Node* veil = noise->Child(0);
  EXPECT_TRUE(veil->ActiveSelf());
  float alpha = veil->Get<eng::Sprite>()->color.a;
  EXPECT_GT(alpha, 0.9f);
  Seconds(0.5);
  EXPECT_NEAR(veil->Get<eng::Sprite>()->color.a, 1 - 0.5f - 1.0f / 60, 0.02f);
  Seconds(0.6);
  EXPECT_FALSE(veil->ActiveSelf()) << "gone after a second";
  EXPECT_TRUE(noise->Get<eng::Sprite>()->color.Near({0.25f, 1, 0.25f, 0.4f}));

  // Every 0.05 s: x mirrored, then y instead, then neither, then nothing
  // changes; seen frame by frame, the distinct states cycle in that order.
  using Mirror = std::pair<bool, bool>;
  std::vector<Mirror> seen;
  for (int i = 0; i < 90; ++i) {
    Mirror m{noise->localScale.x < 0, noise->localScale.y < 0};
    if (seen.empty() || seen.back() != m) seen.push_back(m);
    Frame();
  }
  const std::vector<Mirror> cycle{{true, false}, {false, true}, {false, false}};
  auto first = std::find(seen.begin(), seen.end(), cycle[0]);
  ASSERT_NE(first, seen.end());
  ASSERT_GE(seen.end() - first, 6);
  for (auto it = first; it != seen.end(); ++it)
    EXPECT_EQ(*it, cycle[std::size_t(it - first) % 3]) << "change " << (it - first);

  // Another camera brings the veil back.
  Tap(Utils::FindChild(cell->GetNode(), "open_map"));
  Frame();
  OpenCamera("motel_left");
  EXPECT_TRUE(veil->ActiveSelf());
}

TEST_F(CamerasTest, ACaptionMissingFromTheTextsShowsTheNameItself) {
  StartNight();
  dvr->CamName("room_nowhere");
  EXPECT_EQ(Text(InViewer("cam_name")), ">ROOM_NOWHERE");
  dvr->CamName("motel_polyana");
  EXPECT_EQ(Text(InViewer("cam_name")), ">CLEARING");
}

// Closing returns to the scene and side the player left, with that scene's
// lens and frame and without the night-vision look; the watched scene is put
// back where the viewer found it.
TEST_F(CamerasTest, CloseBringsThePlayerBackExactlyWhereTheyWere) {
  struct Case {
    const char* from;
    bool back;
    const char* watched;
  };
  for (const Case& c : {Case{"room_2", true, "motel_left"}, Case{"motel_center", true, "room_1"},
                        Case{"room_4", false, "room_4"}}) {
    SCOPED_TRACE(std::string(c.from) + " watching " + c.watched);
    TearDown();
    SetUp();
    Watch(c.watched, c.from, c.back);
    Seconds(3);
    Tap(InViewer("cam_close"));
    Frame();
    EXPECT_EQ(Plays("camout"), 1);
    EXPECT_FALSE(DVRController::IsOpen());
    EXPECT_FALSE(MapController::IsOpen());
    EXPECT_FALSE(cc->inmap);
    EXPECT_FALSE(NightLook());
    EXPECT_FALSE(Global::CP->Get("Scroll") || Global::CP->Get("Noise"));
    EXPECT_EQ(ActiveScenes(), std::vector<std::string>{c.from});
    EXPECT_EQ(cc->CurrentScene, Scene(c.from));
    EXPECT_EQ(Scene(c.from)->back, c.back);
    bool inside = Scene(c.from)->inside;
    EXPECT_FLOAT_EQ(Global::Lens, inside ? -1.0f : 0.5f);
    EXPECT_EQ(Effect("Borders")->ActiveSelf(), inside);
    EXPECT_TRUE(Utils::FindChild(Global::Flashlight, "flashpos")->ActiveSelf());
    ASSERT_EQ(Events("scene").size(), 1u);
    EXPECT_EQ(Events("scene")[0], (nlohmann::json{{"name", c.from}, {"back", c.back}}));
    ASSERT_EQ(Events("camera").size(), 2u);
    EXPECT_EQ(Events("camera")[1], (nlohmann::json{{"scene", c.watched}, {"open", false}}));
    for (const char* side : {"front", "back"}) EXPECT_FLOAT_EQ(Side(c.watched, side)->localPosition.x, 0);
    EXPECT_FLOAT_EQ(Scene(c.watched)->GetNode()->localPosition.x, 0);
    Seconds(1);
    EXPECT_FLOAT_EQ(Scene(c.from)->GetNode()->localPosition.x, 0) << "no pan goes on";
  }
}

// The map opened again from the phone closes a running camera first.
TEST_F(CamerasTest, OpeningTheMapFromThePhoneClosesTheCamera) {
  Watch("room_club");
  Seconds(2);
  OpenMap();
  EXPECT_TRUE(MapController::IsOpen());
  EXPECT_FALSE(DVRController::IsOpen());
  EXPECT_FALSE(NightLook());
  EXPECT_TRUE(ActiveScenes().empty());
  EXPECT_FALSE(Global::CP->Get("Scroll") || Global::CP->Get("Noise"));
  EXPECT_EQ(dvr->Watched(), nullptr);
}

// The clock keeps running while a camera is open: the watch is part of the
// night, the watched scene is live (its events come by clock time) and every
// other hazard runs on in real time anyway.
TEST_F(CamerasTest, TheNightClockRunsWhileACameraIsOpen) {
  Watch("room_1");
  float before = cell->clock;
  Seconds(3);
  EXPECT_NEAR(cell->clock - before, 3.0f, 0.05f);
  OpenMap();
  before = cell->clock;
  Seconds(2);
  EXPECT_NEAR(cell->clock - before, 2.0f, 0.05f) << "and while the map is open";
}

// The clock reaches 6:00 with a camera open: the watched scene is put away
// before the result screen shows, nothing of the viewer stays on it, and the
// viewer's close cannot bring the night back.
TEST_F(CamerasTest, TheNightEndingAtSixClosesTheCamera) {
  Watch("motel_left", "room_2", true);
  cell->clock = Global::timeFuckup - 0.5f;
  bool overlapped = false;
  for (int i = 0; i < 5 * 60; ++i) {
    Frame();
    bool result = Scene("screen_win")->GetNode()->ActiveSelf();
    overlapped =
        overlapped ||
        (result && (Scene("motel_left")->GetNode()->ActiveSelf() || NightLook() || DVRController::IsOpen()));
  }
  ASSERT_TRUE(GameController::ended);
  ASSERT_EQ(cc->CurrentScene, Scene("screen_win"));
  EXPECT_FALSE(overlapped);
  EXPECT_EQ(ActiveScenes(), std::vector<std::string>{"screen_win"});
  EXPECT_FALSE(cc->inmap);
  EXPECT_FALSE(NightLook());
  EXPECT_EQ(dvr->Watched(), nullptr);

  events.clear();
  Global::CP->Run(dvr->Process(InViewer("cam_close")).Kind("Process"));
  dvr->Close();
  Global::CP->Run(map->Process(OnMap("map_exit")).Kind("Process"));
  MapController::Open();
  Frames(2);
  EXPECT_TRUE(Events("scene").empty()) << "nothing brings the night back";
  EXPECT_EQ(ActiveScenes(), std::vector<std::string>{"screen_win"});
  EXPECT_FALSE(MapController::IsOpen());
}

// The toy train ends the night in the scene it stands in, which may be the
// one the player watches: it shows the failure screen itself, and the viewer
// must close at once rather than stay over it.
TEST_F(CamerasTest, ANightEndedByTheTrainClosesTheCamera) {
  Watch("toy_train", "room_1");
  Seconds(1);
  // What the train does when it ends the night.
  GameController::ended = true;
  Scene("toy_train")->Hide();
  Scene("screen_failed")->Show(false);
  cell->GetNode()->SetActive(false);
  Frame();
  EXPECT_FALSE(DVRController::IsOpen());
  EXPECT_FALSE(NightLook());
  EXPECT_FALSE(cc->inmap);
  EXPECT_EQ(ActiveScenes(), std::vector<std::string>{"screen_failed"});
  EXPECT_FLOAT_EQ(Scene("toy_train")->GetNode()->localPosition.x, 0);
  Seconds(1);
  EXPECT_EQ(cc->CurrentScene, Scene("screen_failed"));
  EXPECT_EQ(ActiveScenes(), std::vector<std::string>{"screen_failed"});
}

// The real train, watched through its camera long enough, ends the night.
TEST_F(CamerasTest, TheTrainWatchedThroughItsCameraEndsTheNightAndTheCameraWithIt) {
  SceneController::timeParovoz = 6;
  Watch("toy_train", "room_1");
  bool overlapped = false;
  for (int i = 0; i < 14 * 60 && !Scene("screen_failed")->GetNode()->ActiveSelf(); ++i) Frame();
  ASSERT_TRUE(GameController::ended);
  for (int i = 0; i < 60; ++i) {
    Frame();
    overlapped =
        overlapped || NightLook() || DVRController::IsOpen() || Scene("toy_train")->GetNode()->ActiveSelf();
  }
  EXPECT_EQ(cc->CurrentScene, Scene("screen_failed"));
  EXPECT_EQ(Global::currentFail, 2);
  EXPECT_FALSE(overlapped);
  EXPECT_FALSE(cc->inmap);
  EXPECT_EQ(ActiveScenes(), std::vector<std::string>{"screen_failed"});
}

// A window resized or a phone turned with a camera open: the viewer's corners
// and noise follow the new shape, and the cameras stay fitted to the watched
// room, not to the player's yard.
TEST_F(CamerasTest, AResizeLaysTheViewerOutAgain) {
  Watch("room_guard");
  for (float aspect : {21.0f / 9, 4.0f / 3}) {
    SCOPED_TRACE(aspect);
    for (eng::Camera* cam : world->FindAllActive<eng::Camera>()) cam->aspect = aspect;
    eng::Input().resized = true;
    Frame();
    eng::Input().resized = false;
    EXPECT_NEAR(InViewer("cam_close")->localPosition.x, Global::height * 0.5f * aspect - 1, 1e-4f);
    EXPECT_NEAR(InViewer("cam_name")->localPosition.x, -Global::height * 0.5f * aspect + 1, 1e-4f);
    eng::Node* noise = InViewer("Noise");
    EXPECT_NEAR(std::fabs(noise->localScale.x), std::fabs(noise->localScale.y) * aspect, 1e-3f);
    EXPECT_TRUE(Effect("Borders")->ActiveSelf()) << "the room frame stays";
    float k = std::tan(Global::Camera->fov * eng::kDeg2Rad * 0.5f);
    float h = aspect < Global::width / Global::height ? Global::width / aspect : Global::height;
    EXPECT_NEAR(std::fabs(Global::Camera->GetNode()->localPosition.z), 1.1f * h / (2 * k), 1e-3f);
    EXPECT_TRUE(DVRController::IsOpen());
  }
}

}  // namespace
}  // namespace game
