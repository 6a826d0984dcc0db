/*
 * Puts honey jars out in a yard scene and takes them back, checking that the stock in
 * pref::kState, the phone's label, the sounds and the jar nodes agree. SetHoney places a jar on
 * the side in view and lowers the stock by one; a tap on the jar reverses this. Set-up activates
 * the phone before a jar is placed, as its label shows the count.
 */
#include <gtest/gtest.h>

#include "game/core/pref_keys.h"
#include "locations/locations_fixture.h"

namespace game {
namespace {

class HoneyTest : public testing::LocationsTest {
 protected:
  void SetUp() override {
    LocationsTest::SetUp();
    yard = ShowOnly("motel_center");
    // The phone is out during a night; its start-up finds its jar label.
    Utils::FindChild(Global::Effects, "Cell")->SetActive(true);
    Idle();
    ASSERT_NE(Global::Cell, nullptr);
  }
  // The live nodes of a side whose name contains "honey".
  std::vector<eng::Node*> Jars(const char* side) {
    std::vector<eng::Node*> out;
    eng::Node* s = In("motel_center", side);
    // A destroyed node can stay among the children until it is freed, so it is skipped; otherwise
    // a jar just taken back would still count.
    for (std::size_t i = 0; i < s->ChildCount(); ++i)
      if (!s->Child(i)->Destroyed() && s->Child(i)->Name().find("honey") != std::string::npos)
        out.push_back(s->Child(i));
    return out;
  }
  std::string PhoneCount() { return Text(Utils::FindChild(Global::Effects, "label_cell_mcount")); }

  SceneController* yard = nullptr;
};

TEST_F(HoneyTest, OneJarASideWhileTheStockLasts) {
  eng::GlobalPrefs().SetInt(pref::kState, 3);
  // From a stock of 3, the first call places a jar and leaves 2; the other two find the side
  // taken, play "cant" and cost nothing.
  for (int i = 0; i < 3; ++i) yard->SetHoney();
  ASSERT_EQ(Jars("front").size(), 1u);
  EXPECT_EQ(Jars("front")[0]->Name(), "honey");
  EXPECT_EQ(Plays("set"), 1);
  EXPECT_EQ(Plays("cant"), 2);
  EXPECT_EQ(Pref(pref::kState, -1), 2);
  EXPECT_EQ(PhoneCount(), "2");

  yard->SwitchBack(true);
  yard->SetHoney();
  ASSERT_EQ(Jars("back").size(), 1u);
  EXPECT_EQ(Jars("back")[0]->Name(), "back_honey");
  EXPECT_EQ(Pref(pref::kState, -1), 1);
  EXPECT_EQ(PhoneCount(), "1");
}

TEST_F(HoneyTest, AJarStandsWhereTheOverlaysTemplateShowsIt) {
  eng::GlobalPrefs().SetInt(pref::kState, 1);
  yard->SetHoney();
  ASSERT_EQ(Jars("front").size(), 1u);
  eng::Node* jar = Jars("front")[0];
  eng::Node* templ = Utils::FindChild(Global::Effects, "honey");
  EXPECT_TRUE(jar->ActiveInHierarchy());
  EXPECT_EQ(jar->GetLayer(), eng::Layer::Default);
  EXPECT_LT((jar->WorldPosition() - templ->WorldPosition()).Length(), 1e-5f);
  EXPECT_TRUE(jar->Get<eng::HitBox>()->enabled);
  EXPECT_FALSE(jar->Get<eng::HitBox>()->trigger) << "taken back by a tap";
}

TEST_F(HoneyTest, AnEmptyStockDoesNothingAndANegativeOneRefuses) {
  eng::GlobalPrefs().SetInt(pref::kState, 0);
  yard->SetHoney();
  EXPECT_TRUE(Jars("front").empty());
  EXPECT_EQ(Plays("set") + Plays("cant"), 0);

  eng::GlobalPrefs().SetInt(pref::kState, -1);
  yard->SetHoney();
  EXPECT_TRUE(Jars("front").empty());
  EXPECT_EQ(Plays("cant"), 1);
  // The default of 0 differs from -1, so a missing key fails too.
  EXPECT_EQ(Pref(pref::kState, 0), -1);
}

TEST_F(HoneyTest, AJarTakenBackReturnsToTheStockAndFreesItsSide) {
  eng::GlobalPrefs().SetInt(pref::kState, 3);
  yard->SetHoney();
  ASSERT_EQ(Jars("front").size(), 1u);
  // No frame runs between the tap and the checks, so the jar's return has to finish within the tap
  // itself.
  Tap(Jars("front")[0]);
  EXPECT_TRUE(Jars("front").empty());
  EXPECT_EQ(Pref(pref::kState, -1), 3);
  EXPECT_EQ(PhoneCount(), "3");
  EXPECT_EQ(Plays("set"), 2);
  // The side takes a jar again in the same frame, before the old one is freed.
  yard->SetHoney();
  EXPECT_EQ(Jars("front").size(), 1u);
  EXPECT_EQ(Pref(pref::kState, -1), 2);
  // Gives the old jar time to be freed, which must not take the new one with it.
  Frames(2);
  EXPECT_EQ(Jars("front").size(), 1u);
}

}  // namespace
}  // namespace game
