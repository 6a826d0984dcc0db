/*
 * Checks how text of the form key "value" becomes a lookup table, and what a lookup returns for
 * missing, built-in and corrected entries. Most tests parse a short string with FromText and query
 * the result with Get. The rest call static helpers for the calendar grids and for the choice of
 * language code.
 */
#include "game/core/locale.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/language.h"

namespace game {
namespace {

TEST(Locale, ReadsPairsWithAnySpacingAroundKeys) {
  Locale l =
      Locale::FromText("hello \n\"Hello, watchman\"\r\n mail1\"Line one\nline two\" tab\tkey \"kept\"");
  EXPECT_EQ(l.Get("hello"), "Hello, watchman");
  EXPECT_EQ(l.Get("mail1"), "Line one\nline two");
  EXPECT_EQ(l.Get("tab\tkey"), "kept");  // tabs are part of a key
  EXPECT_FALSE(l.Has("hello \n"));
}

TEST(Locale, LaterPairWins) {
  Locale l = Locale::FromText("swipe \"first\"\nswipe \"second\"");
  EXPECT_EQ(l.Get("swipe"), "second");
}

TEST(Locale, UnknownKeysShowAsTheyAreAndNumKeysAreEmpty) {
  Locale l = Locale::FromText("num5 \"five\" play \"Story\"");
  // The num prefix wins even over an entry in the text: num5 is given as "five" and still reads as
  // empty.
  EXPECT_EQ(l.Get("num5"), "");
  EXPECT_EQ(l.Get("number"), "");
  EXPECT_EQ(l.Get("12"), "12");
  EXPECT_EQ(l.Get("no_such_key"), "no_such_key");
  EXPECT_EQ(l.Get("play"), "Story");
}

TEST(Locale, BuiltInEntriesAndTheFilesOwnFixes) {
  Locale l = Locale::FromText("cell_map \"Map\"\nhinthoney \"Put out honey.\nPhone line\"\nunsurv \"a\nb\"");
  // The text defines only cell_map; map takes its value from there.
  EXPECT_EQ(l.Get("map"), "Map");
  EXPECT_EQ(l.Get("cell_num1"), "1");
  EXPECT_EQ(l.Get("cell_num9"), "9");
  EXPECT_EQ(l.Get("mapexit"), "x");
  EXPECT_EQ(l.Get("bestclose"), "x");
  EXPECT_EQ(l.Get("cell_time"), "0:00");
  EXPECT_EQ(l.Get("daynum"), "1");
  EXPECT_EQ(l.Get("cell_code"), "");
  EXPECT_EQ(l.Get("cell_helpmed"), "?");
  EXPECT_EQ(l.Get("calendar30"), l.calendar30);
  EXPECT_EQ(l.Get("calendar31"), l.calendar31);
  EXPECT_EQ(l.Get("hinthoney"), "Put out honey.");
  EXPECT_EQ(l.Get("unsurv"), "a\nb");  // only the hint is cut
  l.AddNew("play", "x");
  // AddNew leaves an existing entry alone, so the first value stays.
  l.AddNew("play", "y");
  EXPECT_EQ(l.Get("play"), "x");
  l.Set("cell_ctext", "?");
  EXPECT_EQ(l.Get("cell_ctext"), "?");
}

TEST(Locale, MonthGrids) {
  // Six columns of two characters with five spaces between them make 17 characters a row. Day 1
  // stands in the third column, so 30 days fill 32 cells and need six rows; day 31 changes only
  // the last one.
  const std::string rows30[] = {"       1  2  3  4", " 5  6  7  8  9 10", "11 12 13 14 15 16",
                                "17 18 19 20 21 22", "23 24 25 26 27 28", "29 30            "};
  const std::string last31 = "29 30 31         ";
  std::stringstream g30(Locale::MonthGrid(30)), g31(Locale::MonthGrid(31));
  std::string line30, line31;
  for (int row = 0; row < 6; ++row) {
    ASSERT_TRUE(std::getline(g30, line30));
    ASSERT_TRUE(std::getline(g31, line31));
    EXPECT_EQ(line30, rows30[row]);
    EXPECT_EQ(line31, row < 5 ? rows30[row] : last31);
    EXPECT_EQ(line31.size(), 17u);
  }
  EXPECT_FALSE(std::getline(g30, line30));
}

TEST(Locale, RussianForBelarusianRussianAndUkrainian) {
  struct Case {
    const char* lang;
    const char* code;
  } cases[] = {{"ru", "ru"}, {"uk", "ru"}, {"be", "ru"}, {"en", "en"},
               {"de", "en"}, {"kk", "en"}, {"", "en"}};
  for (const Case& c : cases) EXPECT_EQ(Locale::CodeFor(c.lang), c.code) << c.lang;
  eng::SetLanguageOverride("uk");
  EXPECT_EQ(Locale::Code(), "ru");
  eng::SetLanguageOverride("fr");
  EXPECT_EQ(Locale::Code(), "en");
  eng::SetLanguageOverride("");
}

}  // namespace
}  // namespace game
