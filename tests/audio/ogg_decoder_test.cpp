#include "engine/audio/ogg_decoder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "audio/tone_measure.h"

namespace eng {
namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<float> Channel(const ClipData& clip, int channel) {
  std::vector<float> out;
  for (std::size_t i = std::size_t(channel); i < clip.samples.size(); i += std::size_t(clip.channels)) {
    out.push_back(clip.samples[i] / 32768.0f);
  }
  return out;
}

// Half a second at 22050 Hz, made with sox: 440 Hz left, 880 Hz right.
TEST(DecodeOgg, DecodesAStereoFileWithItsRateLengthAndChannelOrder) {
  const auto bytes = ReadFile(std::filesystem::path(__FILE__).parent_path() / "data/tone_440l_880r.ogg");
  ASSERT_FALSE(bytes.empty());

  const std::optional<ClipData> clip = DecodeOgg("tone", bytes);

  ASSERT_TRUE(clip.has_value());
  EXPECT_EQ(clip->name, "tone");
  EXPECT_EQ(clip->channels, 2);
  EXPECT_EQ(clip->sampleRate, 22050);
  EXPECT_NEAR(clip->Length(), 0.5, 0.01);
  const std::vector<float> left = Channel(*clip, 0);
  const std::vector<float> right = Channel(*clip, 1);
  EXPECT_NEAR(test::ZeroCrossingHz(left, 0, left.size(), clip->sampleRate), 440.0, 5.0);
  EXPECT_NEAR(test::ZeroCrossingHz(right, 0, right.size(), clip->sampleRate), 880.0, 5.0);
  EXPECT_NEAR(test::Rms(left, 0, left.size()), 0.5 / std::sqrt(2.0), 0.05);  // sox's -6 dB
}

using Reader = std::optional<ClipData> (*)(const std::string&, std::span<const std::uint8_t>);
// Decoding and reading the length alone refuse the same bytes.
constexpr Reader kReaders[] = {DecodeOgg, ReadOggLength};

TEST(DecodeOgg, RejectsBytesThatAreNotOggVorbis) {
  for (Reader read : kReaders) {
    const std::vector<std::uint8_t> empty;
    EXPECT_FALSE(read("empty", empty).has_value());
    const std::vector<std::uint8_t> riff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    EXPECT_FALSE(read("wav", riff).has_value());
    const std::vector<std::uint8_t> noise(4096, 0x5a);
    EXPECT_FALSE(read("noise", noise).has_value());
  }
}

// Where no sound is made, a clip's length is read from its last page: it is
// to the frame what decoding the whole clip gives, for the test tone and
// every clip the game ships.
TEST(DecodeOgg, TheLengthAloneIsTheDecodedLength) {
  std::vector<std::filesystem::path> files = {std::filesystem::path(__FILE__).parent_path() /
                                              "data/tone_440l_880r.ogg"};
  for (const auto& entry :
       std::filesystem::directory_iterator(std::filesystem::path(NW_ASSETS_DIR) / "Audio"))
    if (entry.path().extension() == ".ogg") files.push_back(entry.path());
  ASSERT_GT(files.size(), 20u);
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    const auto bytes = ReadFile(file);
    const std::optional<ClipData> decoded = DecodeOgg("clip", bytes);
    const std::optional<ClipData> length = ReadOggLength("clip", bytes);
    ASSERT_TRUE(decoded.has_value() && length.has_value());
    EXPECT_TRUE(length->samples.empty());
    EXPECT_EQ(length->channels, decoded->channels);
    EXPECT_EQ(length->sampleRate, decoded->sampleRate);
    EXPECT_EQ(length->frames, decoded->samples.size() / std::size_t(decoded->channels));
    EXPECT_EQ(length->Length(), decoded->Length());
  }
}

// The identification header's sizes are what the decoder allocates by: a
// clip whose header claims what no clip has is refused before it decodes.
TEST(DecodeOgg, RefusesAClipWhoseHeaderSizesAreOutOfRange) {
  const auto good = ReadFile(std::filesystem::path(__FILE__).parent_path() / "data/tone_440l_880r.ogg");
  for (Reader read : kReaders) ASSERT_TRUE(read("good", good).has_value());
  const std::size_t header = 27 + good[26];  // the first packet, after the page header and its segment table
  struct Case {
    const char* what;
    std::size_t at;  // from the start of the identification header
    std::uint8_t value;
  };
  for (const Case& c :
       {Case{"no vorbis signature", 1, 'x'}, Case{"version 1", 7, 1}, Case{"no channels", 11, 0},
        Case{"200 channels", 11, 200}, Case{"rate 0", 12, 0},  // with the bytes above it below
        Case{"block size 2^15", 28, 0xF8}, Case{"short block past the long", 28, 0x9B},
        Case{"no framing bit", 29, 0}}) {
    std::vector<std::uint8_t> bad = good;
    bad[header + c.at] = c.value;
    if (std::string(c.what) == "rate 0") bad[header + 13] = bad[header + 14] = bad[header + 15] = 0;
    for (Reader read : kReaders) EXPECT_FALSE(read(c.what, bad).has_value()) << c.what;
    EXPECT_FALSE(ReadOggFormat(bad).has_value()) << c.what << ": the format is read from sound headers only";
  }
  std::vector<std::uint8_t> cut(good.begin(), good.begin() + 40);
  for (Reader read : kReaders) EXPECT_FALSE(read("cut short", cut).has_value());
  EXPECT_FALSE(ReadOggFormat(cut).has_value());
  // What a decoder elsewhere is told to expect.
  const std::optional<OggFormat> format = ReadOggFormat(good);
  ASSERT_TRUE(format.has_value());
  EXPECT_EQ(format->channels, 2);
  EXPECT_EQ(format->sampleRate, 22050);
}

}  // namespace
}  // namespace eng
