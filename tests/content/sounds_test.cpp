// Checks the rendered clips in the built resource folder: every clip the game
// plays is there and decodes, the looping beds join without a click, the clips
// that are played in segments have sound in each segment, and every clip sits
// at its category's loudness.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/ogg_decoder.h"

namespace {

namespace fs = std::filesystem;

// Every clip name the game plays, plus the bears' knocking.
const char* const kClips[] = {
    "alarm",   "ambient", "beep",   "boing",     "budilnik", "camin",    "camout", "cant",    "cell",
    "chaynik", "clean",   "clock",  "crows",     "crunch",   "darkness", "eat",    "electro", "evil",
    "fan",     "fear",    "fix",    "flush",     "forest",   "fridge",   "fsnow",  "hangup",  "haunted",
    "hihihi",  "hohoho",  "hoot",   "igrushki",  "knock",    "lock",     "locked", "lt1",     "mbox",
    "motor",   "noise",   "paper",  "phone",     "rain",     "roar",     "run",    "salut",   "set",
    "skrip",   "snd1",    "snd2",   "snd3",      "steps",    "switch",   "tick",   "toilet",  "train1",
    "train2",  "train3",  "tv",     "typing",    "udar",     "voice1",   "voice2", "voice3",  "voice4",
    "voice5",  "voice6",  "voice7", "voiceover", "whoosh",
};

// Clips the game plays looping, or restarts the moment they end.
const char* const kLoops[] = {"ambient", "forest", "rain", "noise", "motor", "fan"};

const eng::ClipData* Clip(const std::string& name) {
  static std::map<std::string, std::optional<eng::ClipData>> cache;
  auto it = cache.find(name);
  if (it == cache.end()) {
    std::ifstream in(fs::path(NW_ASSETS_DIR) / "Audio" / (name + ".ogg"), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    it = cache.emplace(name, bytes.empty() ? std::nullopt : eng::DecodeOgg(name, bytes)).first;
  }
  return it->second ? &*it->second : nullptr;
}

double Sample(const eng::ClipData& clip, std::size_t frame) {
  return clip.samples[frame * std::size_t(clip.channels)] / 32768.0;
}

std::size_t Frames(const eng::ClipData& clip) { return clip.samples.size() / std::size_t(clip.channels); }

// RMS level in dBFS of the first channel between two times.
double RmsDb(const eng::ClipData& clip, double from, double to) {
  const std::size_t a = std::size_t(from * clip.sampleRate);
  const std::size_t b = std::min(Frames(clip), std::size_t(to * clip.sampleRate));
  double power = 0;
  for (std::size_t i = a; i < b; ++i) power += Sample(clip, i) * Sample(clip, i);
  return b > a && power > 0 ? 10 * std::log10(power / double(b - a)) : -200;
}

TEST(Sounds, EveryClipTheGamePlaysDecodesToAPlausibleLength) {
  for (const char* name : kClips) {
    SCOPED_TRACE(name);
    const eng::ClipData* clip = Clip(name);
    ASSERT_NE(clip, nullptr) << "missing or unreadable Audio/" << name << ".ogg";
    EXPECT_GT(clip->Length(), 0.05);
    EXPECT_LT(clip->Length(), 60.0);
    EXPECT_GT(RmsDb(*clip, 0, clip->Length()), -40) << "nearly silent";
  }
}

// Half the steps between neighbouring samples are smaller than this: the
// clip's own motion, against which a step at the seam would stand out.
double MedianStep(const eng::ClipData& clip) {
  std::vector<double> steps;
  for (std::size_t i = 1; i < Frames(clip); ++i)
    steps.push_back(std::abs(Sample(clip, i) - Sample(clip, i - 1)));
  std::nth_element(steps.begin(), steps.begin() + std::ptrdiff_t(steps.size() / 2), steps.end());
  return steps[steps.size() / 2];
}

// A loop restarts from its first sample right after its last: both must sit
// near zero, and the step between them must be no bigger than the clip's
// ordinary motion (codec noise keeps it from being exactly zero), or every
// turn of the loop clicks.
TEST(Sounds, LoopsJoinAtZeroWithoutAJump) {
  for (const char* name : kLoops) {
    SCOPED_TRACE(name);
    const eng::ClipData* clip = Clip(name);
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->Length(), 2.0) << "a short loop repeats audibly";
    const double first = Sample(*clip, 0);
    const double last = Sample(*clip, Frames(*clip) - 1);
    EXPECT_LT(std::abs(first), 0.02);
    EXPECT_LT(std::abs(last), 0.02);
    EXPECT_LT(std::abs(last - first), std::max(0.02, MedianStep(*clip)));
  }
}

struct Segment {
  const char* clip;
  double from, to;
};

// The intro types its messages over these windows of "voiceover" (outro: the
// last three), and over the first two seconds of "typing".
const Segment kSegments[] = {
    {"typing", 0.0, 2.0},    {"voiceover", 0.0, 1.5}, {"voiceover", 1.6, 3.4},  {"voiceover", 3.5, 5.5},
    {"voiceover", 5.8, 7.3}, {"voiceover", 7.4, 9.5}, {"voiceover", 9.6, 11.9},
};

TEST(Sounds, EverySegmentTheGamePlaysHasSoundThatEndsInsideIt) {
  for (const Segment& s : kSegments) {
    SCOPED_TRACE(std::string(s.clip) + " " + std::to_string(s.from) + ".." + std::to_string(s.to));
    const eng::ClipData* clip = Clip(s.clip);
    ASSERT_NE(clip, nullptr);
    ASSERT_GE(clip->Length(), s.to);
    EXPECT_GT(RmsDb(*clip, s.from, s.to), -35);
    if (std::string(s.clip) == "voiceover") {
      // the segment is stopped at its end: a line running on would be cut
      EXPECT_LT(RmsDb(*clip, s.to - 0.03, s.to), -45);
    }
  }
}

TEST(Sounds, LoudnessMatchesEachClipsCategory) {
  if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
  const fs::path script =
      fs::path(__FILE__).parent_path() / ".." / ".." / "tools" / "sounds" / "check_loudness.sh";
  const std::string command =
      "sh '" + script.string() + "' '" + (fs::path(NW_ASSETS_DIR) / "Audio").string() + "'";
  EXPECT_EQ(std::system((command + " >/dev/null").c_str()), 0) << "run " << command << " to see the table";
}

}  // namespace
