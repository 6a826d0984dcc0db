/*
 * Exercises the asset store against a throwaway folder on disk: path lookup, refusal of paths that
 * leave the root, reading, picture decoding, the picture cache, header-only loading and an outside
 * decoder. The helpers at the top build picture bytes in memory, the fixture writes them below its
 * root, and the tests then ask the store for them, usually without the extension. The fixture also
 * captures the log, so counting its lines shows whether a failure was reported once or not at all.
 * One test goes through the process-wide store instead and puts its root back at the end.
 */
#include "engine/assets/assets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/scene/components.h"
#include "engine/scene/node.h"

namespace eng {
namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A minimal PNG writer (uncompressed deflate), so tests know every pixel.
std::uint32_t Crc32(const std::uint8_t* p, size_t n) {
  // PNG's CRC works on the reflected polynomial, starting from all ones and inverting the result
  // at the end.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < n; ++i) {
    crc ^= p[i];
    // The subtraction gives all ones when the low bit is set and zero otherwise, so the polynomial
    // is mixed in without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutU32(Bytes& out, std::uint32_t v) {
  // Most significant byte first, as PNG fields and the zlib checksum both need: 3 becomes 00 00 00
  // 03.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The type must point to at least four characters; exactly four are copied, so a literal's
// terminator stays out.
void PutChunk(Bytes& out, const char* type, const Bytes& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written, because the checksum covers the type and the data but not
  // the length.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutU32(out, Crc32(out.data() + start, out.size() - start));
}

// Expects w * h * 4 bytes, rows from the top. All rows go into one stored block with a 16-bit
// length, so (w * 4 + 1) * h must stay within 65,535; a 3 by 2 picture takes 2 * 13 = 26 bytes.
Bytes MakePng(int w, int h, const Bytes& rgba) {
  Bytes raw;
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // filter: none
    raw.insert(raw.end(), rgba.begin() + y * w * 4, rgba.begin() + (y + 1) * w * 4);
  }
  Bytes z = {0x78, 0x01, 0x01};  // zlib header, one final stored block
  auto len = static_cast<std::uint16_t>(raw.size());
  // A stored block gives its length low byte first and then the length's complement, which an
  // inflater compares: 26 is written 1A 00 E5 FF.
  z.insert(z.end(), {static_cast<std::uint8_t>(len), static_cast<std::uint8_t>(len >> 8),
                     static_cast<std::uint8_t>(~len), static_cast<std::uint8_t>(~len >> 8)});
  z.insert(z.end(), raw.begin(), raw.end());
  // Adler-32 over the uncompressed bytes, filter bytes included; it closes the zlib stream with
  // the second sum in the high half.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  PutU32(z, (b << 16) | a);

  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes header;
  PutU32(header, static_cast<std::uint32_t>(w));
  PutU32(header, static_cast<std::uint32_t>(h));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", z);
  PutChunk(png, "IEND", {});
  return png;
}

// One green pixel, written by ImageMagick.
Bytes GreenJpeg() {
  const char* hex =
      "ffd8ffe000104a46494600010100000100010000ffdb0043000302020302020303030304030304050805050404050a070706"
      "080c0a0c0c0b0a0b0b0d0e12100d0e110e0b0b1016101113141515150c0f171816141812141514ffdb004301030404050405"
      "09050509140d0b0d141414141414141414141414141414141414141414141414141414141414141414141414141414141414"
      "1414141414141414ffc00011080001000103011100021101031101ffc40014000100000000000000000000000000000006ff"
      "c40014100100000000000000000000000000000000ffc4001501010100000000000000000000000000000809ffc400141101"
      "00000000000000000000000000000000ffda000c03010002110311003f00760fa713ffd9";
  Bytes out;
  // Two digits make one byte, so "ff" gives 255; testing both characters keeps the loop from
  // reading past the terminator.
  for (const char* p = hex; p[0] && p[1]; p += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
  return out;
}

class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name and the process id keep tests that run side by side in separate processes
    // out of each other's folders.
    base_ = fs::temp_directory_path() /
            ("nw-assets-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(base_);
    // The root sits one level below the folder that is removed, so a test can place a file outside
    // the root and still have it cleaned up.
    root_ = base_ / "res";
    fs::create_directories(root_);
    assets_.SetRoot(root_);
    // The sink holds a pointer to this fixture, so it has to be replaced before the fixture is
    // destroyed.
    previousSink_ = SetLogSink([this](const std::string& line) { log_.push_back(line); });
  }
  void TearDown() override {
    SetLogSink(std::move(previousSink_));
    fs::remove_all(base_);
  }
  void Put(const std::string& rel, const std::string& text) { Put(rel, Bytes(text.begin(), text.end())); }
  void Put(const std::string& rel, const Bytes& bytes) {
    fs::path file = root_ / rel;
    fs::create_directories(file.parent_path());
    // The stream is a temporary: it is flushed and closed when the statement ends, so the test can
    // read the file right away.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path base_, root_;
  Assets assets_;
  std::vector<std::string> log_;
  LogSink previousSink_;
};

TEST_F(AssetsTest, LookupTriesExactPathThenExtensionsInOrder) {
  Put("Audio/alarm.ogg", "ogg");
  Put("Text/en.txt", "\xEF\xBB\xBFkey=value");
  Put("Scenes/level.json", "{}");
  Put("Pictures/bed.jpg", "jpg");
  // Shares its stem with the .jpg above, so the expected bed.jpg shows that .jpg is tried before
  // .json.
  Put("Pictures/bed.json", "json");
  Put("Materials/glow", "exact");
  Put("Materials/glow.png", "png");
  fs::create_directories(root_ / "Pictures" / "door");  // a folder is not an asset
  Put("Pictures/door.png", "png");

  const std::pair<const char*, const char*> cases[] = {
      {"Audio/alarm", "Audio/alarm.ogg"},     {"Text/en", "Text/en.txt"},
      {"Scenes/level", "Scenes/level.json"},  {"Scenes/level.json", "Scenes/level.json"},
      {"Pictures/bed", "Pictures/bed.jpg"},   {"Materials/glow", "Materials/glow"},
      {"Pictures/door", "Pictures/door.png"}, {"./Audio/alarm", "./Audio/alarm.ogg"},
  };
  for (auto [path, file] : cases) {
    std::optional<fs::path> found = assets_.Resolve(path);
    ASSERT_TRUE(found) << path;
    // Path comparison is by text, so the last case also checks that a leading "./" is kept in the
    // result.
    EXPECT_EQ(*found, root_ / file) << path;
    EXPECT_TRUE(assets_.Exists(path));
  }
  EXPECT_EQ(assets_.ReadText("Text/en"), "key=value");  // byte-order mark dropped
  EXPECT_EQ(assets_.ReadBytes("Audio/alarm"), (Bytes{'o', 'g', 'g'}));
  EXPECT_TRUE(log_.empty());
}

TEST_F(AssetsTest, PathsOutsideTheRootAreRejected) {
  Put("inside.txt", "in");
  // The file really exists, so a refusal below comes from the path and not from a missing file.
  std::ofstream(base_ / "secret.txt") << "out";
  const std::string absolute = (base_ / "secret").string();
  const std::string escapes[] = {"../secret", "../secret.txt", "Text/../../secret",    "..",
                                 absolute,    "/etc/passwd",   "Text\\..\\..\\secret", ""};
  for (const std::string& path : escapes) {
    EXPECT_FALSE(Assets::IsAllowedPath(path)) << path;
    EXPECT_FALSE(assets_.Exists(path)) << path;
    EXPECT_FALSE(assets_.ReadText(path)) << path;
  }
  // Three calls were made for each path, yet each of the eight paths is logged just once.
  EXPECT_EQ(log_.size(), std::size(escapes));
  // Dots inside a name are not a parent reference.
  EXPECT_TRUE(Assets::IsAllowedPath("a..b/c.."));
  EXPECT_EQ(assets_.ReadText("inside"), "in");
}

TEST_F(AssetsTest, MissingAssetGivesNothingAndLogsOncePerPath) {
  EXPECT_FALSE(assets_.Exists("Audio/none"));
  EXPECT_TRUE(log_.empty());  // asking is not a failure
  // Nine failed requests over three distinct paths must leave three lines, in the order of first
  // request.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_FALSE(assets_.ReadBytes("Audio/none"));
    EXPECT_FALSE(assets_.ReadText("Text/none"));
    EXPECT_EQ(assets_.LoadImage("Pictures/none"), nullptr);
  }
  ASSERT_EQ(log_.size(), 3u);
  EXPECT_NE(log_[0].find("Audio/none"), std::string::npos);
  EXPECT_EQ(assets_.CachedImageCount(), 0u);

  // Found once it appears: a missing asset is not remembered as missing.
  Put("Audio/none.ogg", "now");
  EXPECT_EQ(assets_.ReadText("Audio/none"), "now");
}

TEST_F(AssetsTest, DecodesPngAndJpeg) {
  // Uneven alpha values expose swapped channels or colours multiplied by alpha; 1, 2, 3 at alpha 4
  // would not survive that.
  Bytes pixels = {255, 0,  0,  255, 0,  0,  255, 128, 1,  2,   3,   4,
                  10,  20, 30, 40,  50, 60, 70,  80,  90, 100, 110, 120};
  Put("Pictures/grid.png", MakePng(3, 2, pixels));
  Put("Pictures/green.jpg", GreenJpeg());
  Put("Pictures/broken.png", "not a picture");

  std::shared_ptr<const Image> grid = assets_.LoadImage("Pictures/grid");
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->width, 3);
  EXPECT_EQ(grid->height, 2);
  EXPECT_EQ(grid->rgba, pixels);  // rows from the top, as stored

  std::shared_ptr<const Image> green = assets_.LoadImage("Pictures/green");
  ASSERT_TRUE(green);
  ASSERT_EQ(green->rgba.size(), 4u);
  // JPEG is lossy, so the colours are checked by range; it has no alpha, which is therefore filled
  // in as 255.
  EXPECT_LT(green->rgba[0], 16);
  EXPECT_GT(green->rgba[1], 239);
  EXPECT_EQ(green->rgba[3], 255);

  EXPECT_EQ(assets_.LoadImage("Pictures/broken"), nullptr);
  EXPECT_EQ(log_.size(), 1u);
}

TEST_F(AssetsTest, ImageCacheSharesAndReleasesUnreferenced) {
  Bytes one = {1, 2, 3, 4};
  Put("Pictures/a.png", MakePng(1, 1, one));
  // Same bytes as the other file but a different path, so it must get a cache entry of its own.
  Put("Pictures/b.png", MakePng(1, 1, one));

  std::shared_ptr<const Image> a = assets_.LoadImage("Pictures/a");
  std::shared_ptr<const Image> b = assets_.LoadImage("Pictures/b");
  EXPECT_EQ(assets_.LoadImage("Pictures/a"), a);  // decoded once, shared
  EXPECT_EQ(assets_.CachedImageCount(), 2u);

  EXPECT_EQ(assets_.ReleaseUnused(), 0u);  // both still held
  b.reset();
  // With b reset, only the cache still refers to that picture, so it alone is released.
  EXPECT_EQ(assets_.ReleaseUnused(), 1u);
  EXPECT_EQ(assets_.CachedImageCount(), 1u);
  EXPECT_EQ(assets_.LoadImage("Pictures/a"), a);

  // A released picture is decoded again on demand.
  std::shared_ptr<const Image> b2 = assets_.LoadImage("Pictures/b");
  ASSERT_TRUE(b2);
  EXPECT_EQ(b2->rgba, one);

  // Changing the root forgets the old root's pictures.
  assets_.SetRoot(base_);
  // The test still holds a, so being in use does not keep an entry across a change of root.
  EXPECT_EQ(assets_.CachedImageCount(), 0u);
  EXPECT_EQ(assets_.LoadImage("res/Pictures/a")->rgba, one);
}

// A picture whose pixels went to a texture stays the shared one while held
// (its texture lives as long) and is decoded anew once nobody holds it.
TEST_F(AssetsTest, APictureWhosePixelsWentToATextureIsDecodedAgainOnlyOnceFree) {
  Bytes one = {1, 2, 3, 4};
  Put("Pictures/a.png", MakePng(1, 1, one));
  std::shared_ptr<const Image> a = assets_.LoadImage("Pictures/a");
  // Works on a shared, const picture: the pixels go for every holder, while the dimensions stay
  // readable.
  ReleasePixels(*a);
  EXPECT_FALSE(a->HasPixels());
  EXPECT_EQ(a->width, 1);
  EXPECT_EQ(assets_.CachedImageBytes(), 0u);
  EXPECT_TRUE(assets_.HasImage("Pictures/a"));
  EXPECT_EQ(assets_.LoadImage("Pictures/a"), a) << "held: still the one with the texture";
  a.reset();
  // An entry with neither pixels nor a holder no longer counts as present, so the next load has to
  // decode.
  EXPECT_FALSE(assets_.HasImage("Pictures/a"));
  std::shared_ptr<const Image> again = assets_.LoadImage("Pictures/a");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->rgba, one);
  EXPECT_EQ(assets_.CachedImageBytes(), 4u);
}

// Where nothing draws, a picture is its size alone: no pixels are decoded or
// held, a header the decoder would refuse is refused the same, and once read
// a picture stays cached, with nothing to release. Switching back decodes.
TEST_F(AssetsTest, SizesOnlyReadsTheHeaderAndKeepsNoPixels) {
  Bytes pixels(3 * 2 * 4, 7);
  Put("Pictures/grid.png", MakePng(3, 2, pixels));
  Put("Pictures/green.jpg", GreenJpeg());
  Put("Pictures/broken.png", "not a picture");
  Bytes huge = MakePng(1, 1, {1, 2, 3, 4});
  // The signature, chunk length and type take 8 + 4 + 4 bytes, so the width starts at 16, high
  // byte first; setting its second byte turns 00 00 00 01 into 00 01 00 01.
  huge[16 + 1] = 0x01;  // the header's width: 65,537 pixels
  Put("Pictures/huge.png", huge);
  assets_.SetSizesOnly(true);
  struct Case {
    const char* path;
    int width, height;  // 0: refused
  };
  for (Case c : {Case{"Pictures/grid", 3, 2}, Case{"Pictures/green", 1, 1}, Case{"Pictures/broken", 0, 0},
                 Case{"Pictures/huge", 0, 0}}) {
    SCOPED_TRACE(c.path);
    std::shared_ptr<const Image> image = assets_.LoadImage(c.path);
    if (c.width == 0) {
      EXPECT_EQ(image, nullptr);
      continue;
    }
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, c.width);
    EXPECT_EQ(image->height, c.height);
    EXPECT_TRUE(image->rgba.empty());
  }
  EXPECT_EQ(log_.size(), 2u) << "each refusal reported as the decoder's would be";
  EXPECT_EQ(assets_.DecodedHere(), 0u);
  EXPECT_EQ(assets_.CachedImageBytes(), 0u);

  std::shared_ptr<const Image> grid = assets_.LoadImage("Pictures/grid");
  EXPECT_EQ(assets_.ReleaseUnused(), 0u);
  grid.reset();
  // Dropping the last holder changes nothing here, unlike for a decoded picture, which would now
  // be released.
  EXPECT_EQ(assets_.ReleaseUnused(), 0u);
  EXPECT_TRUE(assets_.HasImage("Pictures/grid")) << "read once, not again";
  EXPECT_EQ(assets_.LoadImage("Pictures/grid")->width, 3);

  // Leaving the mode empties the cache; otherwise the entries without pixels would be handed out
  // as if decoded.
  assets_.SetSizesOnly(false);
  EXPECT_EQ(assets_.CachedImageCount(), 0u);
  ASSERT_TRUE(assets_.LoadImage("Pictures/grid"));
  EXPECT_EQ(assets_.LoadImage("Pictures/grid")->rgba, pixels);
}

// A picture that arrives after its sprite woke (the browser's background
// download) shows once the sprites are told to look again.
TEST_F(AssetsTest, SpritesPickUpPicturesThatArriveLater) {
  // Sprites are given no store of their own, so the test points the process-wide one at its folder
  // and remembers the old root.
  const fs::path previous = GlobalAssets().Root();
  GlobalAssets().SetRoot(root_);
  Node root("root");
  Node* hidden = root.AddChild(std::make_unique<Node>("hidden"));
  // An inactive node shows that the later search reaches hidden sprites too.
  hidden->SetActive(false);
  auto* late = hidden->Add<Sprite>();
  late->picturePath = "Pictures/late";
  auto* plain = root.Add<Sprite>();  // no picture named: stays without one
  late->Awake();
  plain->Awake();
  EXPECT_EQ(late->picture, nullptr);
  // The result counts pictures newly loaded, not sprites still lacking one.
  EXPECT_EQ(LoadMissingPictures(root), 0u);

  Put("Pictures/late.png", MakePng(1, 1, {9, 8, 7, 255}));
  EXPECT_EQ(LoadMissingPictures(root), 1u);
  ASSERT_NE(late->picture, nullptr);
  EXPECT_EQ(late->picture->rgba, (Bytes{9, 8, 7, 255}));
  EXPECT_EQ(plain->picture, nullptr);
  EXPECT_EQ(LoadMissingPictures(root), 0u) << "a loaded picture is not loaded again";
  EXPECT_EQ(log_.size(), 1u) << "a picture still missing is reported once";
  GlobalAssets().SetRoot(previous);
}

// A decoder elsewhere (the browser's): the picture is nothing, and no fault,
// while it works; its pixels once done; and a picture it fails on, or refuses
// to take, is decoded here as without it, a broken one reported as ever.
TEST_F(AssetsTest, PicturesGoToTheDecoderAndComeBackInALaterFrame) {
  // The test scripts the answers through these sets, keyed by the requested path without
  // extension. A file in none of them is accepted and stays pending.
  struct FakeDecoder : ImageDecoder {
    std::map<std::string, Bytes> started;
    std::set<std::string> done, failed, refused;
    bool Start(const std::string& file, const Bytes& bytes) override {
      if (refused.contains(file)) return false;
      started[file] = bytes;
      return true;
    }
    State Take(const std::string& file, std::shared_ptr<Image>& image) override {
      if (failed.contains(file)) return State::kFailed;
      if (!done.contains(file)) return State::kPending;
      image = std::make_shared<Image>();
      image->width = image->height = 1;
      image->rgba = {5, 6, 7, 255};  // not what the file holds: came from here
      return State::kDone;
    }
  } decoder;
  Bytes one = {1, 2, 3, 4};
  for (const char* name : {"a", "b", "c"}) Put(std::string("Pictures/") + name + ".png", MakePng(1, 1, one));
  Put("Pictures/broken.png", "not a picture");
  assets_.SetImageDecoder(&decoder);
  // Set before the first request, since refusal is decided when the bytes are handed over.
  decoder.refused.insert("Pictures/c");

  EXPECT_EQ(assets_.LoadImage("Pictures/a"), nullptr);
  EXPECT_EQ(assets_.LoadImage("Pictures/a"), nullptr) << "still under way";
  EXPECT_EQ(decoder.started.size(), 1u) << "handed over once";
  EXPECT_EQ(decoder.started["Pictures/a"], MakePng(1, 1, one));
  EXPECT_EQ(assets_.DecodingCount(), 1u);
  decoder.done.insert("Pictures/a");
  // The finished picture is collected by this call, which asks the decoder again instead of
  // starting anew.
  std::shared_ptr<const Image> a = assets_.LoadImage("Pictures/a");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->rgba, (Bytes{5, 6, 7, 255}));
  EXPECT_EQ(assets_.LoadImage("Pictures/a"), a) << "kept as a picture decoded here is";
  EXPECT_EQ(assets_.DecodingCount(), 0u);

  EXPECT_EQ(assets_.LoadImage("Pictures/b"), nullptr);
  // The bytes were accepted earlier, so this covers failure after a start, as opposed to the
  // refusal of c.
  decoder.failed.insert("Pictures/b");
  ASSERT_TRUE(assets_.LoadImage("Pictures/b"));
  EXPECT_EQ(assets_.LoadImage("Pictures/b")->rgba, one) << "decoded here after the decoder failed";
  EXPECT_EQ(assets_.LoadImage("Pictures/c")->rgba, one) << "decoded here at once when refused";

  EXPECT_EQ(assets_.LoadImage("Pictures/broken"), nullptr);
  decoder.failed.insert("Pictures/broken");
  // The first call only handed the bytes over; this one learns of the failure, tries here and
  // logs. The next must stay silent.
  EXPECT_EQ(assets_.LoadImage("Pictures/broken"), nullptr);
  EXPECT_EQ(assets_.LoadImage("Pictures/broken"), nullptr);
  EXPECT_EQ(log_.size(), 1u) << "the broken picture reported once, nothing else";
  EXPECT_EQ(assets_.DecodedByDecoder(), 1u);
  // These are b and c; the broken picture counts in neither total.
  EXPECT_EQ(assets_.DecodedHere(), 2u);
  // The decoder is a local that dies before the fixture's store, so it is detached first.
  assets_.SetImageDecoder(nullptr);
}

}  // namespace
}  // namespace eng
