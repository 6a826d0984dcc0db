/*
 * Checks how a language code is picked: cut from a locale name, chosen among environment settings,
 * or forced by an override. The override outlives a call, so the test that sets it also clears it.
 */
#include "engine/core/language.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Language, FromLocaleName) {
  // Region, encoding and modifier are cut off and the rest is lowercased; a rest that is too
  // short, too long or numeric falls back to "en".
  const std::pair<const char*, const char*> cases[] = {
      {"ru_RU.UTF-8", "ru"}, {"en_US", "en"}, {"de", "de"},      {"pt-BR", "pt"},     {"sr@latin", "sr"},
      {"RU", "ru"},          {"C", "en"},     {"C.UTF-8", "en"}, {"POSIX", "en"},     {"", "en"},
      {"fil_PH", "fil"},     {"x", "en"},     {"1234", "en"},    {"ukrainian", "en"},
  };
  for (auto [locale, code] : cases) EXPECT_EQ(LanguageFromLocale(locale), code) << locale;
}

TEST(Language, EnvironmentPrecedence) {
  struct Case {
    LocaleEnvironment env;
    const char* expected;
  };
  // With the last field empty, the first non-empty of the other three decides: fr_FR beats de_DE
  // and ru_RU.
  const Case cases[] = {
      {{"", "", "", ""}, "en"},
      {{"", "", "ru_RU.UTF-8", ""}, "ru"},
      {{"", "de_DE.UTF-8", "ru_RU.UTF-8", ""}, "de"},
      {{"fr_FR", "de_DE", "ru_RU", ""}, "fr"},
      // LANGUAGE wins over the locale, first non-empty entry of its list...
      {{"", "", "en_US.UTF-8", "ru:en"}, "ru"},
      {{"", "", "en_US.UTF-8", ":uk:en"}, "uk"},
      // ...but not when the locale is C or unset, as gettext does.
      {{"C", "", "ru_RU.UTF-8", "ru"}, "en"},
      {{"", "", "", "ru"}, "en"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageFromEnvironment(c.env), c.expected)
        << c.env.lcAll << "|" << c.env.lcMessages << "|" << c.env.lang << "|" << c.env.language;
  }
}

TEST(Language, OverrideWinsUntilCleared) {
  SetLanguageOverride("RU");
  EXPECT_EQ(LanguageOverride(), "ru");
  EXPECT_EQ(ChooseLanguage("en_US"), "ru");
  // An empty string removes the override instead of storing an empty code.
  SetLanguageOverride("");
  EXPECT_FALSE(LanguageOverride().has_value());
  EXPECT_EQ(ChooseLanguage("de-AT"), "de");
}

}  // namespace
}  // namespace eng
