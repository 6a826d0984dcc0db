#include <gtest/gtest.h>

#include <string>

#include "engine/text/utf8.h"

namespace eng {
namespace {

TEST(TextUtf8, UpperCaseTable) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"hello, world", "HELLO, WORLD"},
      {"Motel 24/7 #1", "MOTEL 24/7 #1"},  // digits and punctuation untouched
      {"àéîõüçñøþ", "ÀÉÎÕÜÇÑØÞ"},
      {"ÿ", "Ÿ"},
      {"÷ß×µ", "÷ß×µ"},  // no single upper case inside the ranges: kept
      {"абвгдежзийклмнопрстуфхцчшщъыьэюя", "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"},
      {"ёѐђѓєѕіїјљњћќѝўџ", "ЁЀЂЃЄЅІЇЈЉЊЋЌЍЎЏ"},
      {"ѣѳґӂӏӑ", "ѢѲҐӁӀӐ"},        // the paired rest of the block, odd upper case in U+04C1..04CE
      {"АБВ ЁЖ QZ", "АБВ ЁЖ QZ"},  // already upper
      {"ночь ⭡ → «тишина»…", "НОЧЬ ⭡ → «ТИШИНА»…"},
      {"γ日本", "γ日本"},  // outside the ranges: as it is
  };
  for (const Case& c : cases) EXPECT_EQ(ToUpperUtf8(c.in), c.out) << c.in;
}

TEST(TextUtf8, UpperCaseKeepsMalformedBytes) {
  const std::string broken = std::string("a\xD0") + "b\xFF" + "\xE2\x82";
  EXPECT_EQ(ToUpperUtf8(broken), std::string("A\xD0") + "B\xFF" + "\xE2\x82");
}

TEST(TextUtf8, LengthCountsCharactersNotBytes) {
  EXPECT_EQ(Utf8Length(""), 0u);
  EXPECT_EQ(Utf8Length("hello"), 5u);
  EXPECT_EQ(Utf8Length("привет"), 6u);
  EXPECT_EQ(Utf8Length("a⭡😀"), 3u);  // 1, 3 and 4 bytes
  EXPECT_EQ(Utf8Length("\xD0"), 1u);      // a cut-off letter is one malformed character
}

TEST(TextUtf8, PrefixNeverSplitsALetter) {
  const std::string text = "Ёж ⭡ hi 😀";
  const std::u32string chars = DecodeUtf8(text);
  for (std::size_t n = 0; n <= chars.size() + 2; ++n) {
    const std::string prefix = Utf8Prefix(text, n);
    const std::size_t expected = std::min(n, chars.size());
    EXPECT_EQ(DecodeUtf8(prefix), chars.substr(0, expected)) << n;
    EXPECT_EQ(Utf8Length(prefix), expected) << n;
    EXPECT_EQ(text.compare(0, prefix.size(), prefix), 0) << n;
  }
  EXPECT_EQ(Utf8Prefix("НОЧЬ", 3), "НОЧ");
}

TEST(TextUtf8, DecodeEncodeRoundTrip) {
  const std::u32string chars = U"Aж€⭡😀\n";
  const std::string bytes = EncodeUtf8(chars);
  EXPECT_EQ(bytes, "Aж€⭡😀\n");
  EXPECT_EQ(DecodeUtf8(bytes), chars);
}

TEST(TextUtf8, MalformedSequencesDecodeToReplacements) {
  struct Case {
    std::string bytes;
    std::u32string chars;
  };
  const Case cases[] = {
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong '/'
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xD0x", U"\uFFFDx"},                              // a lead byte without its continuation
      {"\x80"
       "a",
       U"\uFFFDa"},  // a stray continuation byte
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.bytes), c.chars);
}

}  // namespace
}  // namespace eng
