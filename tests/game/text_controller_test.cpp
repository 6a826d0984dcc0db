/*
 * Checks how a label's text is looked up, upper-cased, cut, sized and revealed over time. Label
 * builds a node whose ObjectController holds the key, and the fixture swaps a small table into the
 * shared Locale for the lookup. Tests call the controller directly or let a frame run its
 * start-up, then read the text mesh it holds in t.
 */
#include "game/core/text_controller.h"

#include <gtest/gtest.h>

#include "engine/scene/text_mesh.h"
#include "game/core/locale.h"
#include "game/core/object_controller.h"
#include "game_test_support.h"

namespace game {
namespace {

class TextControllerTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Locale is one shared object, so it is copied here and put back in TearDown; otherwise this
    // table would leak into later tests.
    saved = Locale::Instance();
    Locale::Instance() = Locale::FromText("hello \"hello\" greet \"привет мир\" cell_map \"Map\"");
  }
  void TearDown() override {
    Locale::Instance() = saved;
    GameTest::TearDown();
  }
  // A label as the scene data makes it: text, scene object with the key, box.
  TextController* Label(const std::string& key, eng::Vec2 box = {4, 1}, eng::Node* parent = nullptr) {
    eng::Node* n = world->CreateNode("label", parent);
    n->Add<eng::TextMesh>();
    n->Add<ObjectController>()->resource = key;
    n->Add<eng::HitBox>()->size = box;
    return n->Add<TextController>();
  }
  Locale saved;
};

TEST_F(TextControllerTest, TranslateShowsTheTextUpperCasedAndCut) {
  TextController* l = Label("hello");
  // The first argument cuts the text to that many letters, 0 meaning the whole. The result is true
  // while the cut fits: 5 still does, 6 is past the end of HELLO and gives false.
  EXPECT_TRUE(l->Translate(3, -1, ""));
  EXPECT_EQ(l->t->text, "HEL");
  EXPECT_FALSE(l->Translate(6, -1, ""));
  EXPECT_EQ(l->t->text, "HELLO");
  EXPECT_TRUE(l->Translate(5, -1, ""));
  EXPECT_EQ(l->oc->resource, "hello");  // the key stays
}

TEST_F(TextControllerTest, CutAndUpperCaseGoByLetters) {
  TextController* l = Label("greet");
  EXPECT_TRUE(l->Translate(3, -1, ""));
  EXPECT_EQ(l->t->text, "ПРИ");
  // A word as third argument blanks the rest: the six letters and the space before it turn into
  // seven spaces.
  l->Translate(0, -1, "мир");
  EXPECT_EQ(l->t->text, "       МИР");
}

TEST_F(TextControllerTest, UnknownKeysAndNumbersShowAsThemselves) {
  TextController* l = Label("no_key");
  l->Translate(0, -1, "");
  EXPECT_EQ(l->t->text, "NO_KEY");
  l->Change("12:05", true, -1);
  EXPECT_EQ(l->t->text, "12:05");
  l->Change("hello", false, -1);
  EXPECT_EQ(l->t->text, "hello");  // shown as it is until translated
  EXPECT_EQ(l->oc->resource, "hello");
}

TEST_F(TextControllerTest, FitsTheTextIntoItsHitBox) {
  // Squeezed by its parent so that the text measures 2 x 0.5 at size 1.
  eng::Node* holder = world->CreateNode("holder");
  TextController* l = Label("hello", {4, 1}, holder);
  eng::TextMesh probe;
  probe.text = "HELLO";
  eng::Vec2 natural = probe.LocalBounds().Size();
  ASSERT_GT(natural.x, 0);
  // The size is 0.9 of the tighter ratio of box to text: min(4 / 2, 1 / 0.5) = 2 gives 1.8, and a
  // box 0.25 high gives 0.5, hence 0.45.
  holder->localScale = {2 / natural.x, 0.5f / natural.y, 1};
  l->Translate(0, -1, "");
  EXPECT_NEAR(l->t->style.characterSize, 1.8f, 1e-4f);
  l->Translate(0, 0.7f, "");
  EXPECT_FLOAT_EQ(l->t->style.characterSize, 0.7f);
  // The narrower side decides.
  l->b->size = {4, 0.25f};
  l->Translate(0, -1, "");
  EXPECT_NEAR(l->t->style.characterSize, 0.45f, 1e-4f);
}

TEST_F(TextControllerTest, EmptyTextOrNoBoxKeepsSizeOne) {
  Locale::Instance().Set("blank", "");
  TextController* l = Label("blank");
  l->Translate(0, -1, "");
  EXPECT_EQ(l->t->style.characterSize, 1);
  eng::Node* n = world->CreateNode("boxless");
  n->Add<eng::TextMesh>();
  n->Add<ObjectController>()->resource = "hello";
  auto* boxless = n->Add<TextController>();
  EXPECT_TRUE(boxless->Translate(0, -1, ""));
  EXPECT_EQ(boxless->t->style.characterSize, 1);
  auto* bare = world->CreateNode("bare")->Add<TextController>();
  EXPECT_FALSE(bare->Translate(0, -1, ""));  // no text to show it in
}

TEST_F(TextControllerTest, StartUpTranslatesUnlessNoinit) {
  TextController* a = Label("hello");
  TextController* b = Label("hello");
  b->noinit = true;
  b->GetNode()->Get<eng::TextMesh>()->text = "as authored";
  Frame();
  EXPECT_EQ(a->t->text, "HELLO");
  ASSERT_NE(b->t, nullptr);  // the start-up step took the components all the same
  EXPECT_EQ(b->t->text, "as authored");
}

TEST_F(TextControllerTest, TextingRevealsOneLetterPerStepAndEndsAfterTheWholeText) {
  TextController* l = Label("other");
  Locale::Instance().Set("five", "abcde");
  Global::CP = std::make_unique<CoroutinePool>(*l);
  // Run takes the first step at once, so A is there before any frame. Each 0.5 s frame then adds a
  // letter: the fourth shows ABCDE with the routine still alive, and the fifth asks for a sixth
  // letter and ends it.
  Global::CP->Run(TextController::Texting(l, "five", 0.5f, -1), l);
  std::vector<std::string> shown{l->t->text};
  for (int i = 0; i < 6; ++i) {
    Frame(0.5);
    shown.push_back(l->t->text);
    if (i == 3) {
      EXPECT_TRUE(Global::CP->Get("Texting", l));
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"A", "AB", "ABC", "ABCD", "ABCDE", "ABCDE", "ABCDE"}));
  EXPECT_FALSE(Global::CP->Get("Texting", l));  // ended after its sixth step
  EXPECT_EQ(l->oc->resource, "five");
}

}  // namespace
}  // namespace game
