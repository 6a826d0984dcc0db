// The resource manifest as the game meets it: a shipped file that was
// corrupted or replaced after the build is refused before any decoder gets
// its bytes, while the files that match are read as ever.
#include "engine/assets/manifest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/log.h"
#include "engine/core/sha256.h"
#include "engine/text/font.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

TEST(Sha256Test, KnownDigests) {
  auto hex = [](const std::string& s) {
    return Sha256Hex(std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size()));
  };
  EXPECT_EQ(hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // 55 and 56 bytes: the length field fits the last block, or needs one more.
  EXPECT_EQ(hex(std::string(55, 'a')), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
  EXPECT_EQ(hex(std::string(56, 'a')), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
  EXPECT_EQ(hex(std::string(1000, 'a')), "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

TEST(ManifestTest, ParsesWhatItWritesAndRefusesWhatIsNotOne) {
  Manifest m;
  const std::vector<std::uint8_t> bytes = {1, 2, 3};
  m.Add("Audio/x.ogg", bytes);
  auto again = Manifest::Parse(m.ToJson());
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->Matches("Audio/x.ogg", bytes));
  EXPECT_FALSE(again->Matches("Audio/x.ogg", std::vector<std::uint8_t>{1, 2, 4}));
  EXPECT_FALSE(again->Matches("Audio/x.ogg", std::vector<std::uint8_t>{1, 2}));
  EXPECT_TRUE(again->Matches("Audio/unlisted.ogg", bytes)) << "a file outside the list is not refused";
  for (const char* bad :
       {"", "[]", "{\"files\": []}", "{\"files\": {\"a\": {\"size\": -1, \"sha256\": \"x\"}}}",
        "{\"files\": {\"a\": {\"size\": 1}}}"})
    EXPECT_FALSE(Manifest::Parse(bad)) << bad;
}

// A copy of one shipped file of each kind, next to the shipped manifest, in
// a folder of its own.
class ShippedFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shipped = NW_ASSETS_DIR;
    root = fs::temp_directory_path() / ("nw_manifest_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy_file(shipped / Manifest::kFileName, root / Manifest::kFileName);
    previous = SetLogSink([this](const std::string& line) { logged.push_back(line); });
  }
  void TearDown() override {
    SetLogSink(previous);
    fs::remove_all(root);
  }
  // The first file of the shipped folder below dir with that extension.
  std::string First(const std::string& dir, const std::string& ext) {
    for (const auto& e : fs::recursive_directory_iterator(shipped / dir))
      if (e.path().extension() == ext) return e.path().lexically_relative(shipped).generic_string();
    return "";
  }
  void Copy(const std::string& file, bool corrupt) {
    fs::create_directories((root / file).parent_path());
    fs::copy_file(shipped / file, root / file, fs::copy_options::overwrite_existing);
    if (!corrupt) return;
    // One byte in the middle changes; the size stays.
    std::fstream f(root / file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekg(std::streamoff(fs::file_size(root / file) / 2));
    char c = 0;
    f.get(c);
    f.seekp(std::streamoff(fs::file_size(root / file) / 2));
    f.put(char(c ^ 0x5A));
  }
  bool Logged(const std::string& part) const {
    for (const std::string& l : logged)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  fs::path shipped, root;
  std::vector<std::string> logged;
  LogSink previous;
};

TEST_F(ShippedFileTest, EachKindCorruptedIsRefusedBeforeItsDecoderAndIntactIsRead) {
  ASSERT_TRUE(fs::exists(shipped / Manifest::kFileName)) << "the build lists its resource folder";
  const std::vector<std::string> files = {First("Pictures", ".png"), First("Pictures", ".jpg"),
                                          First("Audio", ".ogg"),    "Fonts/text.ttf",
                                          First("Scenes", ".json"),  "Text/en.txt"};
  for (const std::string& file : files) {
    ASSERT_FALSE(file.empty());
    const std::string& asset = file;  // the exact path is tried first
    for (bool corrupt : {false, true}) {
      Copy(file, corrupt);
      Assets assets(root);
      logged.clear();
      std::optional<std::vector<std::uint8_t>> bytes = assets.ReadBytes(asset);
      EXPECT_EQ(bytes.has_value(), !corrupt) << file;
      EXPECT_EQ(Logged("differs from the build's manifest"), corrupt) << file;
      if (file.starts_with("Pictures/")) {
        EXPECT_EQ(assets.LoadImage(asset) != nullptr, !corrupt) << file;
        EXPECT_FALSE(Logged("not a picture")) << file << ": the decoder never saw the bytes";
      }
      if (file.starts_with("Fonts/")) {
        Font font;
        EXPECT_FALSE(
            LoadTextFonts(font,
                          [&](const std::string& name) {
                            return assets.ReadBytes("Fonts/" + name).value_or(std::vector<std::uint8_t>{});
                          }) &&
            corrupt);
      }
    }
  }
}

}  // namespace
}  // namespace eng
