/*
 * Plays clips through the sound manager into a recording audio backend and checks the calls it
 * receives and the state of its players. Nothing is heard, and clip time passes when a test calls
 * audio.Update. The manager has three players; a play takes the first free one and is dropped if
 * there is none. The backend must be set before SoundInit creates the manager, and a test that
 * needs other saved volumes or another backend destroys the manager first.
 */
#include "game/core/sound.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/recording_audio.h"
#include "engine/core/events.h"
#include "engine/core/log.h"
#include "game/core/container.h"
#include "game_test_support.h"

namespace game {
namespace {

using eng::AudioOp;

class SoundTest : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SetAudioBackend(&audio);
    Global::SoundInit(*world);
    sound = Global::Sound;
    ASSERT_NE(sound, nullptr);
    // Drops whatever creating the manager recorded, so tests count only their own calls.
    audio.ClearCalls();
  }
  int PlayCount() const { return int(audio.CallsOf(AudioOp::kPlay).size()); }
  const std::string& ClipOf(int player) const {
    return audio.State().ClipName(audio.State().PlayerState(player)->clip);
  }

  eng::RecordingAudio audio;
  Sound* sound = nullptr;
};

TEST_F(SoundTest, ManagerIsMadeOnceFromTheTemplateAndKept) {
  EXPECT_EQ(sound->GetNode()->Name(), "Sound");
  EXPECT_EQ(sound->GetNode()->Parent(), world->KeepRoot());
  EXPECT_EQ(sound->players.size(), 3u);
  // A repeated call keeps the existing manager and adds no players. The manager hangs under the
  // keep root, not the scene root.
  Global::SoundInit(*world);
  EXPECT_EQ(Global::Sound, sound);
  EXPECT_EQ(audio.State().PlayerState(3), nullptr);  // no players beyond the first three
  EXPECT_EQ(world->KeepRoot()->ChildCount(), 1u);
}

TEST_F(SoundTest, SecondManagerGivesWay) {
  std::unique_ptr<eng::Node> prefab = Container::LoadTemplate("prefabs/Sound");
  ASSERT_NE(prefab, nullptr);
  eng::Node* second = world->Instantiate(*prefab);
  // The newcomer is marked destroyed during Instantiate, but its node leaves the tree only with
  // the next frame. After that the pointer must not be used.
  EXPECT_TRUE(second->Destroyed());
  Frame();
  EXPECT_EQ(Global::Sound, sound);
  EXPECT_EQ(world->SceneRoot()->ChildCount(), 0u);
}

TEST_F(SoundTest, SoundIsDroppedWhileEveryPlayerIsBusy) {
  // Typing is a one-shot of 3 s, yet it occupies its player like the loops do, as no time passes
  // here.
  sound->Play("typing");
  sound->Play("rain", true);
  sound->Play("bgm_night", true);
  ASSERT_EQ(PlayCount(), 3);
  audio.ClearCalls();
  sound->Play("lt1");
  // The extra sound neither waits nor takes over a player, and the backend gets no call at all.
  EXPECT_TRUE(audio.Calls().empty());
  EXPECT_FALSE(sound->IsPlaying("lt1"));
  for (int p = 0; p < 3; ++p) EXPECT_TRUE(audio.IsPlaying(sound->players[std::size_t(p)].id));
}

TEST_F(SoundTest, SingleDoesNotRestartARunningSound) {
  sound->Play("tick", false, 0, 0, true);
  sound->Play("tick", false, 0, 0, true);
  EXPECT_EQ(PlayCount(), 1);
  // Without the single flag the same clip starts again, on another player while the first one
  // runs.
  sound->Play("tick");
  EXPECT_EQ(PlayCount(), 2);
}

TEST_F(SoundTest, SegmentPlaysFromT1AndStopsAtT2) {
  sound->Play("typing", false, 0, 2, false, 1, 1);
  auto stops = audio.CallsOf(AudioOp::kScheduleStop);
  ASSERT_EQ(stops.size(), 1u);
  // The scheduled time is the length from the start point, not a position in the clip: from 0 to 2
  // gives 2, from 1 to 2.5 gives 1.5.
  EXPECT_DOUBLE_EQ(stops[0].seconds, 2);
  EXPECT_DOUBLE_EQ(audio.CallsOf(AudioOp::kPlay)[0].position, 0);
  audio.Update(1.9);
  EXPECT_TRUE(sound->IsPlaying("typing"));
  // 1.9 + 0.2 = 2.1 s, just past the stop at 2.
  audio.Update(0.2);
  EXPECT_FALSE(sound->IsPlaying("typing"));  // the clip itself lasts 3 s

  audio.ClearCalls();
  sound->Play("typing", false, 1, 2.5f);
  EXPECT_DOUBLE_EQ(audio.CallsOf(AudioOp::kPlay)[0].position, 1);
  EXPECT_DOUBLE_EQ(audio.CallsOf(AudioOp::kScheduleStop)[0].seconds, 1.5);
  audio.ClearCalls();
  sound->Play("lt1");
  // With t2 left at its default the clip runs to its own end.
  EXPECT_TRUE(audio.CallsOf(AudioOp::kScheduleStop).empty());
}

TEST_F(SoundTest, StopsByNamePartAndLoopFlag) {
  sound->Play("rain", true);
  sound->Play("rain_heavy");
  sound->Play("tick", true);
  // StopCon matches part of a name, so one call ends both rain and rain_heavy, looping or not.
  sound->StopCon("rain");
  EXPECT_FALSE(sound->IsPlaying("rain"));
  EXPECT_FALSE(sound->IsPlaying("rain_heavy"));
  EXPECT_TRUE(sound->IsPlaying("tick"));

  sound->Play("rain_heavy");
  sound->StopLoop("rain_heavy");  // not looping: keeps playing
  EXPECT_TRUE(sound->IsPlaying("rain_heavy"));
  sound->StopLoopAll();
  EXPECT_FALSE(sound->IsPlaying("tick"));
  EXPECT_TRUE(sound->IsPlaying("rain_heavy"));
  sound->Stop("rain");  // names must be equal
  EXPECT_TRUE(sound->IsPlaying("rain_heavy"));
  sound->StopAll();
  EXPECT_FALSE(sound->IsPlaying("rain_heavy"));
}

TEST_F(SoundTest, VolumesFollowTheCategory) {
  eng::GlobalPrefs().SetFloat("soundvol", 0.5f);
  eng::GlobalPrefs().SetFloat("musicvol", 0.8f);
  // A manager takes the saved volumes when it is made, so the running one has to go. The frame
  // completes the destruction and clears Global::Sound; until then SoundInit would keep the old
  // manager.
  world->Destroy(sound->GetNode());
  Frame();
  ASSERT_EQ(Global::Sound, nullptr);
  Global::SoundInit(*world);
  sound = Global::Sound;
  ASSERT_NE(sound, nullptr);
  audio.ClearCalls();

  sound->Play("rain", true, 0, 0, false, 0.5f);
  sound->Play("bgm_night", true, 0, 0, false, 0.5f);
  auto plays = audio.CallsOf(AudioOp::kPlay);
  ASSERT_EQ(plays.size(), 2u);
  // Category volume times the play's factor: 0.5 * 0.5 = 0.25 for a sound and 0.8 * 0.5 = 0.4 for
  // music.
  EXPECT_FLOAT_EQ(plays[0].volume, 0.25f);
  EXPECT_FLOAT_EQ(plays[1].volume, 0.4f);

  sound->UpdateVolume();  // the factor of each Play is gone
  EXPECT_FLOAT_EQ(audio.State().PlayerState(sound->players[0].id)->volume, 0.5f);
  EXPECT_FLOAT_EQ(audio.State().PlayerState(sound->players[1].id)->volume, 0.8f);
  Sound::Mute();
  EXPECT_FLOAT_EQ(audio.State().PlayerState(sound->players[0].id)->volume, 0);
  EXPECT_FLOAT_EQ(audio.State().PlayerState(sound->players[1].id)->volume, 0);
  Sound::Unmute();
  // Unmute sets full volume, not the saved 0.8.
  EXPECT_FLOAT_EQ(audio.State().PlayerState(sound->players[1].id)->volume, 1);
}

TEST_F(SoundTest, MissingClipPlaysNothingAndIsTriedAgain) {
  EXPECT_EQ(sound->Get("no_such_clip"), nullptr);
  sound->Play("no_such_clip");
  EXPECT_EQ(PlayCount(), 0);
  // A failed load leaves no entry, so a later Get looks for the file again. A loaded clip is kept,
  // and its pointer stays the same on the next Get.
  EXPECT_TRUE(sound->sounds.empty());
  const Sound::Clip* tick = sound->Get("tick");
  ASSERT_NE(tick, nullptr);
  EXPECT_EQ(sound->Get("tick"), tick);
  EXPECT_FALSE(tick->music);
  EXPECT_TRUE(sound->Get("bgm_night")->music);
  EXPECT_EQ(sound->sounds.size(), 2u);
}

TEST_F(SoundTest, PlayersKeepTheirLastClip) {
  sound->Play("lt1");
  audio.Update(1);  // the clip has ended on its own
  EXPECT_FALSE(sound->IsPlaying("lt1"));
  // Ending frees the player but does not clear its clip, so a clip on a player does not mean it is
  // playing. Ask IsPlaying for that.
  EXPECT_EQ(sound->players[0].clip->name, "lt1");
  EXPECT_EQ(ClipOf(sound->players[0].id), "lt1");

  std::vector<std::string> lines;
  auto previous = eng::SetLogSink([&](const std::string& line) { lines.push_back(line); });
  sound->Play("rain", true);  // the first free player: the one that held lt1
  sound->printall();
  eng::SetLogSink(previous);
  // One line only: rain has replaced lt1 on the first player, and the two players that never had a
  // clip print nothing.
  EXPECT_EQ(lines, std::vector<std::string>{">>>>>>>>>>>>>>>rain,True"});
}

TEST_F(SoundTest, StartedSoundIsATraceEvent) {
  std::vector<nlohmann::json> events;
  eng::SetEventSink([&](const std::string& ev, const nlohmann::json& fields) {
    if (ev == "sound") events.push_back(fields);
  });
  sound->Play("rain", true, 0, 0, false, 0.5f, 1.2f);
  sound->Play("no_such_clip");
  eng::SetEventSink({});
  // The missing clip raises no event, because the event reports a sound that started, not a
  // request to play.
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "rain");
  EXPECT_FLOAT_EQ(events[0]["volume"].get<float>(), 0.5f);
  EXPECT_FLOAT_EQ(events[0]["pitch"].get<float>(), 1.2f);
  EXPECT_EQ(events[0]["loop"], true);
}

TEST_F(SoundTest, WithoutABackendNothingPlays) {
  // The manager made in SetUp uses the recording backend, so it is destroyed before a new one is
  // made without any.
  world->Destroy(sound->GetNode());
  Frame();
  SetAudioBackend(nullptr);
  Global::SoundInit(*world);
  ASSERT_NE(Global::Sound, nullptr);
  Global::Sound->Play("tick");
  EXPECT_FALSE(Global::Sound->IsPlaying("tick"));
  Sound::Mute();
  // The recorder stays empty, so neither destroying the old manager nor using the new one reached
  // the former backend.
  EXPECT_TRUE(audio.Calls().empty());
}

}  // namespace
}  // namespace game
