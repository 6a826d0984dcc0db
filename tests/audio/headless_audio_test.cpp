/*
 * Checks playback timing against a clock the tests move by hand through Update, so the moment a
 * player stops can be pinned to one frame. The parameterized test sets up one player per case and
 * hands it to StopTime, which steps frames until playback ends; the single tests after it cover
 * pausing, stopping, swapping clips and clip length. The last test repeats such a run on the
 * recording backend and reads back the calls it logged. A player needs a clip before Play has any
 * effect, so the clip is set first wherever playback is expected.
 */
#include "engine/audio/headless_audio.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/recording_audio.h"

namespace eng {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The sample count is seconds times rate, cut to a whole number, for one channel: 1.0 s at the
// default rate is 1000 samples.
ClipData SilentClip(const std::string& name, double seconds, int sampleRate = 1000) {
  ClipData clip;
  clip.name = name;
  clip.sampleRate = sampleRate;
  clip.samples.assign(std::size_t(seconds * sampleRate), 0);
  return clip;
}

// Runs fixed frames until the player stops; the audio clock when it did, or
// nothing if it still plays after `limit` seconds.
std::optional<double> StopTime(AudioBackend& audio, int player, double limit) {
  // The limit is a reading of the audio clock, not a time counted from the call. The player is
  // asked before each frame, so one that is already silent returns the current time with no frame
  // run.
  while (audio.Clock() < limit) {
    if (!audio.IsPlaying(player)) return audio.Clock();
    audio.Update(kFrame);
  }
  // The frame that reached the limit may also have ended playback, so the player is asked once
  // more.
  return audio.IsPlaying(player) ? std::nullopt : std::optional<double>(audio.Clock());
}

struct PlayCase {
  const char* what;
  double clipLength;
  float pitch;
  bool loop;
  // Seconds into the clip, unaffected by pitch.
  double position;
  double scheduledStop;          // 0: none
  std::optional<double> stopAt;  // nothing: still playing after 5 s
};

class HeadlessPlayback : public testing::TestWithParam<PlayCase> {};

TEST_P(HeadlessPlayback, StopsWhenADeviceWould) {
  const PlayCase& c = GetParam();
  HeadlessAudio audio;
  const int player = audio.CreatePlayer();
  audio.SetClip(player, audio.CreateClip(SilentClip("clip", c.clipLength)));
  audio.SetPitch(player, c.pitch);
  audio.SetLoop(player, c.loop);
  audio.SetPosition(player, c.position);
  audio.Play(player);
  if (c.scheduledStop > 0.0) audio.ScheduleStop(player, c.scheduledStop);

  const std::optional<double> stopped = StopTime(audio, player, 5.0);

  if (!c.stopAt) {
    // The message is evaluated only when the check fails, and then the optional holds a value.
    EXPECT_FALSE(stopped) << "stopped at " << *stopped;
    return;
  }
  ASSERT_TRUE(stopped);
  // The first frame at or after the due time, not one later.
  EXPECT_GE(*stopped, *c.stopAt - 1e-6);
  // With a stop due at 0.3, the 18th frame (0.3) passes and the 19th (0.3167) fails; the 1e-6
  // absorbs rounding in the summed frames.
  EXPECT_LT(*stopped, *c.stopAt + kFrame - 1e-6);
}

// The expected stop is the earlier of the scheduled stop and (clip length - position) / pitch,
// never below 0; a loop has only the scheduled stop. For example, (1.0 - 0.2) / 2.0 = 0.4 comes
// before a stop at 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessPlayback,
    testing::Values(PlayCase{"whole_clip", 1.0, 1.0f, false, 0.0, 0.0, 1.0},
                    PlayCase{"double_pitch_halves_the_time", 1.0, 2.0f, false, 0.0, 0.0, 0.5},
                    PlayCase{"half_pitch_doubles_the_time", 1.0, 0.5f, false, 0.0, 0.0, 2.0},
                    PlayCase{"loop_never_ends", 1.0, 1.0f, true, 0.0, 0.0, std::nullopt},
                    PlayCase{"scheduled_stop", 1.0, 1.0f, false, 0.0, 0.3, 0.3},
                    PlayCase{"from_a_position", 1.0, 1.0f, false, 0.6, 0.0, 0.4},
                    PlayCase{"segment", 1.0, 1.0f, false, 0.2, 0.3, 0.3},
                    // The stop counts clock seconds, not clip seconds.
                    PlayCase{"segment_at_double_pitch", 1.0, 2.0f, false, 0.2, 0.3, 0.3},
                    PlayCase{"clip_ends_before_the_scheduled_stop", 1.0, 2.0f, false, 0.2, 0.5, 0.4},
                    PlayCase{"scheduled_stop_ends_a_loop", 1.0, 1.0f, true, 0.5, 2.5, 2.5},
                    PlayCase{"position_past_the_end", 1.0, 1.0f, false, 1.5, 0.0, 0.0},
                    PlayCase{"loop_wraps_a_position_past_the_end", 1.0, 1.0f, true, 1.5, 0.0, std::nullopt}),
    [](const testing::TestParamInfo<PlayCase>& c) { return std::string(c.param.what); });

TEST(HeadlessAudio, PauseHoldsTheClockAndEveryPlayer) {
  HeadlessAudio audio;
  const int player = audio.CreatePlayer();
  audio.SetClip(player, audio.CreateClip(SilentClip("clip", 1.0)));
  audio.Play(player);
  audio.Update(0.5);

  audio.SetPaused(true);
  // Ten seconds pass against the half second left in the clip, so any time leaking through the
  // pause would end it.
  for (int i = 0; i < 10; ++i) audio.Update(1.0);
  EXPECT_DOUBLE_EQ(audio.Clock(), 0.5);
  EXPECT_TRUE(audio.IsPlaying(player));

  audio.SetPaused(false);
  audio.Update(0.4);
  EXPECT_TRUE(audio.IsPlaying(player));
  audio.Update(0.1);
  EXPECT_FALSE(audio.IsPlaying(player));
  EXPECT_DOUBLE_EQ(audio.Clock(), 1.0);
}

TEST(HeadlessAudio, StoppedPlayerKeepsItsClipAndRestartsFromTheTop) {
  HeadlessAudio audio;
  const int player = audio.CreatePlayer();
  const ClipId clip = audio.CreateClip(SilentClip("clip", 1.0));
  audio.SetClip(player, clip);
  audio.SetPosition(player, 0.8);
  audio.Play(player);
  audio.ScheduleStop(player, 0.1);
  audio.Stop(player);
  EXPECT_FALSE(audio.IsPlaying(player));
  EXPECT_EQ(audio.PlayerState(player)->clip, clip);

  // Neither the old position nor the cancelled stop carries over.
  audio.Play(player);
  // A kept position would end playback after 0.2 s and a kept stop after 0.1 s, both far from 1.0.
  // The -1.0 makes a player that never stops fail the check.
  EXPECT_NEAR(StopTime(audio, player, 5.0).value_or(-1.0), 1.0, kFrame);
}

TEST(HeadlessAudio, NewClipStopsThePlayerAndAPlayerWithoutClipNeverPlays) {
  HeadlessAudio audio;
  const int player = audio.CreatePlayer();
  audio.Play(player);
  EXPECT_FALSE(audio.IsPlaying(player));

  audio.SetClip(player, audio.CreateClip(SilentClip("a", 1.0)));
  audio.Play(player);
  audio.SetClip(player, audio.CreateClip(SilentClip("b", 1.0)));
  EXPECT_FALSE(audio.IsPlaying(player));
  EXPECT_EQ(audio.ClipName(audio.PlayerState(player)->clip), "b");
  EXPECT_DOUBLE_EQ(audio.ClipLength(audio.PlayerState(player)->clip), 1.0);
}

TEST(HeadlessAudio, ClipLengthIsFramesOverRate) {
  HeadlessAudio audio;
  ClipData stereo = SilentClip("stereo", 1.5, 22050);
  // 1.5 s at 22050 is 33075 samples, or 16537.5 stereo frames, so a length rounded to whole frames
  // would miss 0.75.
  stereo.channels = 2;  // the same samples are now 0.75 s of two channels
  EXPECT_DOUBLE_EQ(audio.ClipLength(audio.CreateClip(stereo)), 0.75);
  // Neither id belongs to the one clip created here; such ids give length 0.
  EXPECT_DOUBLE_EQ(audio.ClipLength(0), 0.0);
  EXPECT_DOUBLE_EQ(audio.ClipLength(42), 0.0);
}

TEST(RecordingAudio, LogsEachCallWithThePlayersStateAndBehavesAsHeadless) {
  RecordingAudio audio;
  // An extra player comes first, so the log must name the right one of two.
  audio.CreatePlayer();
  const int player = audio.CreatePlayer();
  audio.SetClip(player, audio.CreateClip(SilentClip("typing", 5.0)));
  audio.SetVolume(player, 0.5f);
  audio.SetPitch(player, 1.5f);
  audio.SetLoop(player, false);
  audio.SetPosition(player, 1.0);
  audio.Play(player);
  audio.ScheduleStop(player, 2.0);

  ASSERT_EQ(audio.CallsOf(AudioOp::kPlay).size(), 1u);
  const AudioCall play = audio.CallsOf(AudioOp::kPlay)[0];
  EXPECT_EQ(play.player, player);
  EXPECT_EQ(play.clip, "typing");
  EXPECT_FLOAT_EQ(play.volume, 0.5f);
  EXPECT_FLOAT_EQ(play.pitch, 1.5f);
  EXPECT_FALSE(play.loop);
  EXPECT_DOUBLE_EQ(play.position, 1.0);
  EXPECT_TRUE(play.playing);
  const AudioCall& last = audio.Calls().back();
  EXPECT_EQ(last.op, AudioOp::kScheduleStop);
  EXPECT_DOUBLE_EQ(last.seconds, 2.0);

  // From 1.0 at pitch 1.5 the clip would run 4.0 / 1.5 = 2.67 s, so the scheduled stop at 2.0 ends
  // it.
  EXPECT_NEAR(StopTime(audio, player, 5.0).value_or(-1.0), 2.0, kFrame);
  audio.ClearCalls();
  audio.SetPaused(true);
  ASSERT_EQ(audio.Calls().size(), 1u);
  EXPECT_EQ(audio.Calls()[0].op, AudioOp::kPause);
  // A pause concerns the whole backend, so its entry carries -1 in place of a player.
  EXPECT_EQ(audio.Calls()[0].player, -1);
}

}  // namespace
}  // namespace eng
