#include <gtest/gtest.h>

#include "locations/locations_fixture.h"

namespace game {
namespace {

struct CalendarCase {
  int day;
  const char* month;
  const char* dayOfMonth;
  const char* year;
};

class SurvivalDateTest : public ::testing::TestWithParam<CalendarCase> {};

TEST_P(SurvivalDateTest, TheDayCounterIsADateOfARepeatingAutumn) {
  const CalendarCase& c = GetParam();
  EXPECT_EQ(SceneController::GetMonth(c.day), c.month);
  EXPECT_EQ(SceneController::GetDay(c.day), c.dayOfMonth);
  EXPECT_EQ(SceneController::GetYear(c.day), c.year);
  EXPECT_EQ(SceneController::GetCal(c.day), std::string(c.month) == "october" ? "calendar31" : "calendar30");
}

INSTANTIATE_TEST_SUITE_P(
    Season, SurvivalDateTest,
    ::testing::Values(CalendarCase{1, "september", "1", "1994"}, CalendarCase{30, "september", "30", "1994"},
                      CalendarCase{31, "october", "1", "1994"}, CalendarCase{61, "october", "31", "1994"},
                      CalendarCase{62, "november", "1", "1994"}, CalendarCase{91, "november", "30", "1994"},
                      CalendarCase{92, "september", "1", "1995"}, CalendarCase{182, "november", "30", "1995"},
                      CalendarCase{183, "september", "1", "1996"}));

using CalendarPageTest = testing::LocationsTest;

// The page as text: where the font has figure spaces the blanks are drawn
// with them, which changes nothing of the page's content.
std::string AsPage(std::string shown) {
  const std::string figure = "\u2007";
  for (std::size_t at; (at = shown.find(figure)) != std::string::npos;) shown.replace(at, figure.size(), " ");
  return shown;
}

// Where the grid writes a day: six cells of two characters a row, a space
// between cells, day 1 in the third cell.
std::size_t GridIndex(int dayOfMonth) {
  int cell = dayOfMonth + 1;
  return std::size_t(cell / 6 * 18 + cell % 6 * 3);
}

TEST_F(CalendarPageTest, OnlyTheDayStandsOverItsPlaceInTheMonthsGrid) {
  struct Page {
    int day;
    int dayOfMonth;
    const char* grid;
  };
  for (Page p : {Page{1, 1, "calendar30"}, Page{41, 11, "calendar31"}, Page{61, 31, "calendar31"},
                 Page{80, 19, "calendar30"}, Page{12, 12, "calendar30"}}) {
    SCOPED_TRACE(p.day);
    ShowOnly("scene_mail")->Init();
    Scene("scene_mail")->UpdateSurv(p.day);
    const std::string grid = Locale::Instance().Get(p.grid);
    EXPECT_EQ(AsPage(Text(In("scene_mail", "label_textmail"))), grid);

    eng::Node* date = In("scene_mail", "label_textdate");
    ASSERT_TRUE(date->ActiveSelf());
    const std::string shown = AsPage(Text(date));
    ASSERT_EQ(shown.size(), grid.size());
    const std::string number = std::to_string(p.dayOfMonth);
    const std::size_t at = GridIndex(p.dayOfMonth) + (number.size() == 1 ? 1 : 0);
    EXPECT_EQ(shown.substr(at, number.size()), number);
    for (std::size_t i = 0; i < shown.size(); ++i) {
      if (i >= at && i < at + number.size()) continue;
      EXPECT_EQ(shown[i], grid[i] == '\n' ? '\n' : ' ') << "at " << i;
    }
    EXPECT_FLOAT_EQ(date->Get<eng::TextMesh>()->style.characterSize, 0.25f);
  }
}

TEST_F(CalendarPageTest, TheMonthIsTranslatedAndTheYearWrittenAsItIs) {
  ShowOnly("scene_mail")->Init();
  Scene("motel_day")->UpdateSurv(92);  // from any scene: the letter is found by name

  eng::Node* month = In("scene_mail", "label_textmon");
  EXPECT_TRUE(month->ActiveSelf());
  EXPECT_EQ(Text(month), "SEPTEMBER");
  eng::Node* year = In("scene_mail", "label_textyear");
  EXPECT_TRUE(year->ActiveSelf());
  EXPECT_EQ(Text(year), "1995");
  EXPECT_TRUE(year->Get<TextController>()->noinit);
  EXPECT_FLOAT_EQ(year->Get<eng::TextMesh>()->style.characterSize, 0.25f);
  EXPECT_TRUE(year->Get<eng::TextMesh>()->color.Near({1, 1, 1, 1}));

  // The labels' own start-up steps, run once they are shown, leave the page as it is.
  const std::string date = Text(In("scene_mail", "label_textdate"));
  Frames(2);
  EXPECT_EQ(Text(In("scene_mail", "label_textdate")), date);
  EXPECT_EQ(Text(year), "1995");
}

}  // namespace
}  // namespace game
