// Plays a short script through OpenAL Soft's wave-file writer and checks the
// mixed output. OpenAL Soft reads its configuration once per process, so the
// script runs in a child copy of this binary started with the writer's
// settings; the test itself never touches OpenAL.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "audio/tone_measure.h"
#include "engine/audio/openal/openal_audio.h"

extern char** environ;

namespace eng {
namespace {

constexpr int kRate = 44100;
constexpr const char* kChildVariable = "NW_OPENAL_CAPTURE_CHILD";
constexpr int kNoDevice = 77;

// Three 0.1 s sections far enough apart in pitch that any of them is told
// from the others at a glance.
constexpr double kSection = 0.1;
constexpr double kSectionHz[] = {300.0, 600.0, 1200.0};
constexpr double kToneHz = 500.0;
constexpr double kToneLength = 0.06;
constexpr double kGap = 0.03;

ClipData Sine(const std::string& name, const std::vector<double>& hzPerSection, double sectionSeconds) {
  ClipData clip;
  clip.name = name;
  clip.sampleRate = kRate;
  const int perSection = int(sectionSeconds * kRate);
  for (double hz : hzPerSection) {
    for (int i = 0; i < perSection; ++i) {
      clip.samples.push_back(std::int16_t(16384.0 * std::sin(2.0 * std::numbers::pi * hz * i / kRate)));
    }
  }
  return clip;
}

// ---- The child: the script on a real OpenAL device ----

int ChildFailure(const char* what) {
  std::fprintf(stderr, "capture child: %s\n", what);
  return 1;
}

// Drives the backend as a frame loop would, with real frame times, until
// `done` holds; the wave writer mixes in real time.
template <typename Done>
bool RunUntil(AudioBackend& audio, Done done) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::seconds(3);
  auto last = Clock::now();
  while (!done()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const auto now = Clock::now();
    audio.Update(std::chrono::duration<double>(now - last).count());
    last = now;
  }
  return true;
}

bool Gap(AudioBackend& audio) {
  const double until = audio.Clock() + kGap;
  return RunUntil(audio, [&] { return audio.Clock() >= until; });
}

int RunCaptureScript() {
  std::unique_ptr<AudioBackend> audio = MakeOpenAlAudio();
  if (!audio) return kNoDevice;
  const ClipId sections = audio->CreateClip(
      Sine("sections", std::vector<double>(std::begin(kSectionHz), std::end(kSectionHz)), kSection));
  const ClipId tone = audio->CreateClip(Sine("tone", {kToneHz}, kToneLength));
  const int player = audio->CreatePlayer();
  if (sections == 0 || tone == 0 || player < 0) return ChildFailure("cannot create clips or players");
  const auto stopped = [&] { return !audio->IsPlaying(player); };
  if (!Gap(*audio)) return ChildFailure("the device clock does not run");

  // The middle section only.
  audio->SetClip(player, sections);
  audio->SetPosition(player, kSection);
  audio->Play(player);
  audio->ScheduleStop(player, kSection);
  if (!RunUntil(*audio, stopped) || !Gap(*audio)) return ChildFailure("segment did not stop");

  audio->SetClip(player, tone);
  audio->SetPitch(player, 2.0f);
  audio->Play(player);
  if (!RunUntil(*audio, stopped) || !Gap(*audio)) return ChildFailure("pitched tone did not end");

  audio->SetPitch(player, 1.0f);
  for (float volume : {1.0f, 0.5f}) {
    audio->SetVolume(player, volume);
    audio->Play(player);
    if (!RunUntil(*audio, stopped) || !Gap(*audio)) return ChildFailure("tone did not end");
  }
  audio.reset();  // closing the device completes the file's header
  return 0;
}

// Runs before main in the child only, so gtest never starts there.
[[maybe_unused]] const bool kChildRan = [] {
  if (std::getenv(kChildVariable)) std::_Exit(RunCaptureScript());
  return false;
}();

// ---- The parent: start the child, read its file ----

struct Wave {
  int rate = 0;
  std::vector<float> samples;  // first channel
};

std::uint32_t ReadLe(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + std::size_t(i)];
  return v;
}

// 16-bit or float PCM, plain or extensible format; the writer's header sizes
// are trusted only as far as the file reaches.
std::optional<Wave> ReadWave(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
    return std::nullopt;
  }
  Wave wave;
  int channels = 0, bits = 0, format = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + long(at), b.begin() + long(at) + 4);
    const std::size_t size = std::min<std::size_t>(ReadLe(b, at + 4, 4), b.size() - at - 8);
    const std::size_t body = at + 8;
    if (id == "fmt " && size >= 16) {
      format = int(ReadLe(b, body, 2));
      channels = int(ReadLe(b, body + 2, 2));
      wave.rate = int(ReadLe(b, body + 4, 4));
      bits = int(ReadLe(b, body + 14, 2));
      if (format == 0xFFFE && size >= 26) format = int(ReadLe(b, body + 24, 2));
    } else if (id == "data" && channels > 0) {
      const std::size_t frame = std::size_t(channels * bits / 8);
      for (std::size_t i = body; i + frame <= body + size; i += frame) {
        if (format == 1 && bits == 16) {
          wave.samples.push_back(float(std::int16_t(ReadLe(b, i, 2))) / 32768.0f);
        } else if (format == 3 && bits == 32) {
          const std::uint32_t raw = ReadLe(b, i, 4);
          float f;
          std::memcpy(&f, &raw, 4);
          wave.samples.push_back(f);
        } else {
          return std::nullopt;
        }
      }
    }
    at = body + size + (size & 1);
  }
  if (wave.rate <= 0) return std::nullopt;
  return wave;
}

struct Region {
  std::size_t begin, end;
  double Seconds(int rate) const { return double(end - begin) / rate; }
};

// Stretches of sound between the silences that separate the script's steps.
std::vector<Region> SoundRegions(const Wave& wave) {
  const float threshold = 0.02f;
  const std::size_t bridge = std::size_t(wave.rate * 0.003);  // zero crossings dip below the threshold
  const std::size_t shortest = std::size_t(wave.rate * 0.005);
  std::vector<Region> regions;
  std::size_t lastLoud = 0;
  bool open = false;
  for (std::size_t i = 0; i < wave.samples.size(); ++i) {
    if (std::fabs(wave.samples[i]) < threshold) continue;
    if (open && i - lastLoud <= bridge) {
      regions.back().end = i + 1;
    } else {
      regions.push_back({i, i + 1});
      open = true;
    }
    lastLoud = i;
  }
  std::erase_if(regions, [&](const Region& r) { return r.end - r.begin < shortest; });
  return regions;
}

class OpenAlCapture : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/nw_openal_capture_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
  }

  // The child's exit status.
  int RunChild() {
    const std::filesystem::path conf = dir_ / "alsoft.conf";
    std::ofstream(conf) << "[general]\n"
                           "drivers = wave\n"
                           "channels = mono\n"
                           "frequency = "
                        << kRate
                        << "\n"
                           "sample-type = int16\n"
                           "period_size = 256\n"
                           "output-limiter = false\n"
                           "dither = false\n"
                           "[wave]\n"
                           "file = "
                        << (dir_ / "out.wav").string() << "\n";
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
      if (std::strncmp(*e, "ALSOFT_", 7) != 0) env.emplace_back(*e);
    }
    env.push_back("ALSOFT_DRIVERS=wave");
    env.push_back("ALSOFT_CONF=" + conf.string());
    env.push_back(std::string(kChildVariable) + "=1");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char self[] = "/proc/self/exe";
    char* argv[] = {self, nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }

  std::filesystem::path dir_;
};

TEST_F(OpenAlCapture, SegmentPitchAndVolumeReachTheMix) {
  const int status = RunChild();
  if (status == kNoDevice) GTEST_SKIP() << "OpenAL Soft's wave writer cannot open here";
  ASSERT_EQ(status, 0) << "the capture script failed; see its message above";
  const std::optional<Wave> wave = ReadWave(dir_ / "out.wav");
  ASSERT_TRUE(wave.has_value());
  const int rate = wave->rate;
  const std::vector<Region> regions = SoundRegions(*wave);
  ASSERT_EQ(regions.size(), 4u) << "segment, pitched tone, tone at volume 1, tone at volume 0.5";
  const Region& segment = regions[0];
  const Region& pitched = regions[1];
  const Region& loud = regions[2];
  const Region& quiet = regions[3];
  const auto at = [&](const Region& r, double seconds) { return r.begin + std::size_t(seconds * rate); };
  const auto hz = [&](const Region& r, double from, double to) {
    return test::ZeroCrossingHz(wave->samples, at(r, from), std::min(at(r, to), r.end), rate);
  };

  // The segment starts on the middle section and stops within a few mixing
  // periods of its end: the first section never sounds, the last hardly.
  EXPECT_NEAR(hz(segment, 0.002, 0.09), kSectionHz[1], kSectionHz[1] * 0.03);
  EXPECT_GT(segment.Seconds(rate), kSection - 0.005);
  EXPECT_LT(segment.Seconds(rate), kSection + 0.04) << "the scheduled stop came late or never";

  // Pitch 2: twice the frequency for half the time.
  const double toneHz = hz(loud, 0.005, kToneLength);
  EXPECT_NEAR(toneHz, kToneHz, kToneHz * 0.03);
  EXPECT_NEAR(hz(pitched, 0.002, kToneLength) / toneHz, 2.0, 0.06);
  EXPECT_NEAR(pitched.Seconds(rate), kToneLength / 2, 0.006);
  EXPECT_NEAR(loud.Seconds(rate), kToneLength, 0.006);

  // Volume 0.5: half the amplitude, measured away from the gain ramps.
  const double loudRms = test::Rms(wave->samples, at(loud, 0.01), at(loud, 0.05));
  const double quietRms = test::Rms(wave->samples, at(quiet, 0.01), at(quiet, 0.05));
  ASSERT_GT(loudRms, 0.05);
  EXPECT_NEAR(quietRms / loudRms, 0.5, 0.03);
}

}  // namespace
}  // namespace eng
