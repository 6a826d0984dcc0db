// Checks the shipped localisation files against what the game reads from them.
//
// The pair reader below follows the loader's rule on purpose and is kept local:
// a file must be judged by the same splitting the game does, so that a stray
// double quote (which silently shifts every later pair) shows up here.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct TextFile {
  std::map<std::string, std::string> items;
  std::vector<std::string> keysInOrder;  // every key read, duplicates included
  std::size_t pieces = 0;
  std::string tail;  // the piece after the last pair's closing quote
};

std::filesystem::path TextPath(const std::string& lang) {
  return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "assets" / "Text" / (lang + ".txt");
}

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Split at every double quote; piece i-1 is a key (line feeds, carriage returns
// and spaces removed), piece i its text; a later key replaces an earlier one.
TextFile ParsePairs(const std::string& whole) {
  TextFile file;
  std::vector<std::string> pieces;
  std::size_t from = 0;
  for (;;) {
    const std::size_t quote = whole.find('"', from);
    pieces.push_back(whole.substr(from, quote == std::string::npos ? std::string::npos : quote - from));
    if (quote == std::string::npos) break;
    from = quote + 1;
  }
  file.pieces = pieces.size();
  for (std::size_t i = 1; i < pieces.size(); i += 2) {
    std::string key;
    for (char c : pieces[i - 1])
      if (c != '\n' && c != '\r' && c != ' ') key += c;
    file.keysInOrder.push_back(key);
    file.items[key] = pieces[i];
  }
  if (pieces.size() % 2 == 1) file.tail = pieces.back();
  return file;
}

const TextFile& Load(const std::string& lang) {
  static std::map<std::string, TextFile> cache;
  auto it = cache.find(lang);
  if (it == cache.end()) it = cache.emplace(lang, ParsePairs(ReadWhole(TextPath(lang)))).first;
  return it->second;
}

std::size_t CodePoints(std::string_view s) {
  return static_cast<std::size_t>(std::count_if(
      s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::size_t LongestLine(std::string_view s) {
  std::size_t longest = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t lf = s.find('\n', start);
    longest = std::max(longest, CodePoints(s.substr(start, lf == std::string_view::npos ? lf : lf - start)));
    if (lf == std::string_view::npos) return longest;
    start = lf + 1;
  }
}

bool HasLatinLetter(std::string_view s) {
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// Cyrillic letters U+0400..U+04FF are encoded with a lead byte 0xD0..0xD3.
bool HasCyrillicLetter(std::string_view s) {
  return std::any_of(s.begin(), s.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b >= 0xD0 && b <= 0xD3;
  });
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Keys the loader adds itself; a file that defines one is a data error.
const std::vector<std::string>& BuiltInKeys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k = {"calendar30", "calendar31", "mapexit",      "cell_time", "daynum",
                                  "cell_code",  "bestclose",  "cell_helpmed", "map"};
    for (int i = 1; i <= 9; ++i) k.push_back("cell_num" + std::to_string(i));
    return k;
  }();
  return keys;
}

const std::vector<std::string> kMessageIds = {
    "1",       "intro",     "night2",         "night3",       "night4",   "night5",   "night6",
    "night7",  "helpnav",   "helpdoors",      "helpalarm",    "helprun",  "ifrun",    "helphide",
    "ifhide",  "helpmap",   "ifmap",          "helpfix",      "iffix",    "helpcode", "ifcode",
    "helpgj",  "ifgj",      "helpcodehidden", "ifcodehidden", "helppath", "ifpath",   "helptrain",
    "iftrain", "helphoney", "helplight"};

const std::vector<std::string> kBearKinds = {"bear",         "bearsister", "beardoctor", "bearlumber",
                                             "bearskeleton", "bearmask",   "bearuncle",  "bearshadow"};

// Scenes the camera viewer and the map name by their scene name.
const std::vector<std::string> kWatchedScenes = {
    "motel_center", "motel_left", "motel_right", "motel_polyana", "room_1",    "room_2",
    "room_3",       "room_4",     "room_guard",  "room_storage",  "room_club", "room_barn",
    "room_toilet",  "toy_train",  "room_prohod", "room_izba"};

// Keys that the scene data puts on static labels (docs/text-keys.md).
const std::vector<std::string> kLabelKeys = {
    "play",       "survival", "swipe",    "nightsign",   "closedsign", "motelsign", "vacancy",
    "signoffice", "signclub", "signbarn", "signstorage", "signwc",     "mailtap",   "bswipe",
    "win",        "failed",   "tomenu",   "cell_ctitle", "cell_yes",   "cell_no",   "cell_enter",
    "cell_honey", "mappath",  "mapcams",  "mapalarm",    "camclose",   "camrec",    "infotap"};

constexpr int kStoryNights = 7;
constexpr int kIntroMessages = 3;
constexpr int kFailReasons = 4;

std::vector<std::string> RequiredKeys() {
  std::vector<std::string> keys = {"hinthoney", "unsurv",    "nottoday",  "templocked", "locked",
                                   "congrats1", "congrats2", "textintro", "clickcont",  "september",
                                   "october",   "november",  "cell_map",  "bestiary",   "unknown"};
  for (const auto& id : kMessageIds) keys.push_back("cell_msg" + id);
  for (const auto& kind : kBearKinds) keys.push_back("cell_msg" + kind);
  for (int n = 1; n <= kStoryNights; ++n) keys.push_back("mail" + std::to_string(n));
  for (int n = 1; n <= kFailReasons; ++n) keys.push_back("fail" + std::to_string(n));
  for (int n = 1; n <= kIntroMessages; ++n) {
    keys.push_back("intro_mes" + std::to_string(n));
    keys.push_back("outro_mes" + std::to_string(n));
  }
  keys.insert(keys.end(), kWatchedScenes.begin(), kWatchedScenes.end());
  keys.insert(keys.end(), kLabelKeys.begin(), kLabelKeys.end());
  return keys;
}

// Layout limits that come from how each text is shown.
constexpr std::size_t kPhoneMessageMax = 110;  // fitted into the phone's small message box
constexpr std::size_t kIntroMessageMax = 48;   // typed at 0.1 s a character, closed after 5 s
constexpr std::size_t kPanelLineMax = 34;      // info panel and failure reason use a fixed character size
constexpr std::size_t kLetterMin = 21;         // the letter takes a tap only after 20 characters

class TextFileTest : public testing::TestWithParam<std::string> {
 protected:
  const TextFile& file() const { return Load(GetParam()); }
  const std::string& text(const std::string& key) const { return file().items.at(key); }
};

TEST_P(TextFileTest, ReadsAsWellFormedPairs) {
  const TextFile& f = file();
  ASSERT_TRUE(std::filesystem::exists(TextPath(GetParam()))) << TextPath(GetParam());
  ASSERT_GT(f.items.size(), 0u);
  // An even piece count means an odd number of quotes: some text holds a stray one.
  EXPECT_EQ(f.pieces % 2, 1u) << "a stray double quote";
  EXPECT_EQ(f.tail.find_first_not_of(" \r\n"), std::string::npos) << "text after the last pair: " << f.tail;

  std::set<std::string> seen;
  for (const auto& key : f.keysInOrder) {
    EXPECT_TRUE(
        !key.empty() &&
        std::all_of(key.begin(), key.end(),
                    [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }))
        << "not a key (a shifted pair or a byte-order mark?): " << key;
    EXPECT_TRUE(seen.insert(key).second) << "defined twice, the later one wins: " << key;
    // The table answers every key beginning with num with an empty text.
    EXPECT_FALSE(StartsWith(key, "num")) << key;
  }
  for (const auto& [key, value] : f.items)
    EXPECT_NE(value.find_first_not_of(" \r\n"), std::string::npos) << "empty text: " << key;
}

TEST_P(TextFileTest, DefinesNoBuiltInKey) {
  for (const auto& key : BuiltInKeys()) EXPECT_EQ(file().items.count(key), 0u) << key;
}

TEST_P(TextFileTest, HasEveryKeyTheGameNames) {
  for (const auto& key : RequiredKeys()) EXPECT_EQ(file().items.count(key), 1u) << key;
}

TEST_P(TextFileTest, HoneyHintKeepsTextBeforeItsLastLineFeed) {
  const std::string& hint = text("hinthoney");
  const std::size_t lastLf = hint.rfind('\n');
  ASSERT_NE(lastLf, std::string::npos);
  EXPECT_NE(hint.substr(0, lastLf).find_first_not_of(" \r\n"), std::string::npos);
}

TEST_P(TextFileTest, TextsFitWhereTheyAreShown) {
  for (const auto& [key, value] : file().items)
    if (StartsWith(key, "cell_msg")) {
      EXPECT_LE(CodePoints(value), kPhoneMessageMax) << key;
    }
  for (int n = 1; n <= kIntroMessages; ++n)
    for (const std::string prefix : {"intro_mes", "outro_mes"}) {
      const std::string key = prefix + std::to_string(n);
      EXPECT_LE(CodePoints(text(key)), kIntroMessageMax) << key;
    }
  std::vector<std::string> panel = {"hinthoney", "unsurv", "nottoday", "templocked", "locked"};
  for (int n = 1; n <= kFailReasons; ++n) panel.push_back("fail" + std::to_string(n));
  for (const auto& key : panel) EXPECT_LE(LongestLine(text(key)), kPanelLineMax) << key;
  for (int n = 1; n <= kStoryNights; ++n) {
    const std::string key = "mail" + std::to_string(n);
    EXPECT_GE(CodePoints(text(key)), kLetterMin) << key;
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFileTest, testing::Values("en", "ru"),
                         [](const auto& language) { return language.param; });

TEST(TextFiles, BothLanguagesDefineTheSameKeys) {
  const TextFile& en = Load("en");
  const TextFile& ru = Load("ru");
  for (const auto& [key, value] : en.items) EXPECT_EQ(ru.items.count(key), 1u) << "missing in ru: " << key;
  for (const auto& [key, value] : ru.items) EXPECT_EQ(en.items.count(key), 1u) << "missing in en: " << key;
}

TEST(TextFiles, RussianTextsAreTranslated) {
  // Texts that read the same in both languages.
  const std::set<std::string> same = {"textintro", "camclose"};
  const TextFile& en = Load("en");
  const TextFile& ru = Load("ru");
  for (const auto& [key, value] : en.items) {
    const auto it = ru.items.find(key);
    if (it == ru.items.end() || same.count(key) != 0 || !HasLatinLetter(value)) continue;
    EXPECT_TRUE(HasCyrillicLetter(it->second)) << "untranslated: " << key;
  }
}

TEST(TextPairReader, SplitsAtEveryQuoteAndStripsBlanksFromKeys) {
  const TextFile f = ParsePairs("a b \r\n\"one\ntwo\"\n c \"x\" c \"y\" \n");
  EXPECT_EQ(f.pieces, 7u);
  ASSERT_EQ(f.items.size(), 2u);
  EXPECT_EQ(f.items.at("ab"), "one\ntwo");
  EXPECT_EQ(f.items.at("c"), "y");
  EXPECT_EQ(f.keysInOrder.size(), 3u);

  // One stray quote leaves an even number of pieces and turns a text into a key.
  const TextFile broken = ParsePairs("k \"a 6\" tall\" j \"x\"");
  EXPECT_EQ(broken.pieces % 2, 0u);
  EXPECT_EQ(broken.items.count("tall"), 1u);
}

}  // namespace
