/*
 * Steps a Runtime frame by frame and checks when sounds start, count against caps, end and fire
 * their callbacks. A step is 1/60 s, so expected times are frame counts: a 0.15 s placeholder ends
 * on frame 9. Outcomes are read from the returned handles, from the log of sounds that really
 * started, and from the voice count of the null backend. The last two tests do without the fixture
 * because they control the lifetime of the facility or the Runtime themselves.
 */
#include "engine/audio/SoundFacility.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "SoundFiles.h"
#include "engine/audio/NullBackend.h"
#include "engine/audio/SoundContent.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Content.h"
#include "engine/time/Time.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// A Runtime at 60 fps over an empty content folder (every clip is a placeholder, 0.15 s = 9
// frames), except "long", a 0.5 s WAV.
class Sound : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteFile(dir.Path() / "sound" / "long.wav", test::MakeWav(8000, 1, 4000));
    Content::SetRoot(dir.Path());
    SoundContent::ReleaseCache();
  }
  void TearDown() override {
    Content::SetRoot({});
    SoundContent::ReleaseCache();
  }
  SoundFacility& S() { return SoundFacility::Get(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.Step();
  }
  // The cast to a reference throws std::bad_cast if another backend is in use.
  NullBackend& Null() { return dynamic_cast<NullBackend&>(S().Backend()); }
  std::vector<std::string> LoggedClips() {
    std::vector<std::string> out;
    for (const auto& e : S().AudioLog()) out.push_back(e.clip);
    return out;
  }

  // Declared before rt, so the Runtime is destroyed while the folder still exists.
  test::TempDir dir;
  Runtime rt;
};

TEST_F(Sound, CapDropsTheNewSoundUntilOneOfTheGroupEnds) {
  S().SetCap("pop", 2);
  SoundHandle a = S().PlayCapped("pop_a", "pop");
  // The first sound ends at frame 9 and the second, started here, at frame 12. After nine frames
  // one of the two places is free: pop_d takes it and pop_e is dropped.
  Frames(3);
  SoundHandle b = S().PlayCapped("pop_b", "pop");
  SoundHandle c = S().PlayCapped("pop_c", "pop");
  EXPECT_TRUE(a && b);
  EXPECT_FALSE(c) << "the third sound of a group capped at 2 is dropped";
  EXPECT_FALSE(c.IsPlaying());
  EXPECT_EQ(S().PlayingInGroup("pop"), 2);
  Frames(6);  // a's 0.15 s are over
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_TRUE(b.IsPlaying());
  SoundHandle d = S().PlayCapped("pop_d", "pop");
  EXPECT_TRUE(d.IsPlaying());
  EXPECT_FALSE(S().PlayCapped("pop_e", "pop"));
  EXPECT_EQ(LoggedClips(), (std::vector<std::string>{"pop_a", "pop_b", "pop_d"}));
  EXPECT_EQ(S().AudioLog()[0].group, "pop");
}

TEST_F(Sound, WithoutAGroupTheClipIsItsOwnGroupAndUncappedPlaysDoNotCount) {
  ASSERT_EQ(S().Cap("click"), SoundFacility::DEFAULT_CAP);
  // With a cap of 1 the first click fills its group. Play still starts another click, yet the
  // group's count stays at 1.
  S().SetCap("click", 1);
  EXPECT_TRUE(S().PlayCapped("click"));
  EXPECT_FALSE(S().PlayCapped("click"));
  EXPECT_TRUE(S().PlayCapped("clack")) << "another clip is another group";
  EXPECT_TRUE(S().Play("click")) << "Play ignores caps";
  EXPECT_EQ(S().PlayingInGroup("click"), 1);
}

TEST_F(Sound, DelayedSoundStartsOnUnscaledTimeWhileTimeIsStopped) {
  Time::SetScale(0);
  SoundHandle h = S().Play("later", {.delay = 0.5f});
  EXPECT_TRUE(h.IsPlaying()) << "a waiting sound counts as playing";
  Frames(29);
  EXPECT_TRUE(S().AudioLog().empty());
  Frames(1);  // 30 frames at 60 fps are exactly 0.5 s
  ASSERT_EQ(S().AudioLog().size(), 1u);
  EXPECT_EQ(S().AudioLog()[0].clip, "later");
  // Log times are unscaled: the entry says 0.5 while the scaled clock checked below has not moved.
  EXPECT_DOUBLE_EQ(S().AudioLog()[0].time, 0.5);
  EXPECT_EQ(Time::Elapsed(), 0.0f);
}

TEST_F(Sound, EndCallbackFiresAfterTheClipsLengthAtItsPitchOnUnscaledTime) {
  struct Case {
    const char* clip;
    float pitch;
    int endFrame;  // first frame whose unscaled time reaches length / pitch
  };
  // The end frame is length / pitch * 60 rounded up: 0.15 / 2 * 60 = 4.5, so that callback comes
  // on frame 5.
  const Case cases[] = {
      {"tone", 1.0f, 9},   // placeholder 0.15 s
      {"tone", 2.0f, 5},   // 0.075 s
      {"tone", 0.5f, 18},  // 0.3 s
      {"long", 1.0f, 30},  // the file's 0.5 s
  };
  Time::SetScale(0);
  for (const auto& c : cases) {
    int endedAt = -1;
    int frame = 0;
    S().Play(c.clip, {.pitch = c.pitch, .onEnd = [&] { endedAt = frame; }});
    while (endedAt < 0 && frame < 100) {
      // Counted before the step, so the callback, which runs inside Step, records the number of
      // the frame it fires in.
      ++frame;
      rt.Step();
    }
    EXPECT_EQ(endedAt, c.endFrame) << c.clip << " at pitch " << c.pitch;
  }
  EXPECT_EQ(S().AudioLog()[1].pitch, 2.0f);
}

TEST_F(Sound, LoopingSoundNeverEndsUntilStopped) {
  int ends = 0;
  SoundHandle h = S().Play("engine_hum", {.loop = true, .onEnd = [&] { ++ends; }});
  Frames(60);
  EXPECT_TRUE(h.IsPlaying());
  h.Stop();
  EXPECT_FALSE(h.IsPlaying());
  EXPECT_EQ(Null().ActiveVoices(), 0);
  Frames(20);
  EXPECT_EQ(ends, 0) << "stopping is not ending";
}

TEST_F(Sound, StopAllEffectsSilencesPlayingAndWaitingEffectsButNotMusic) {
  int ends = 0;
  S().PlayMusic("BGM");
  SoundHandle a = S().Play("a", {.onEnd = [&] { ++ends; }});
  SoundHandle b = S().Play("b", {.loop = true});
  // Left alone, this one would start after 6 frames and end after 15. The 30 frames below leave
  // time for both, so a sound that was not cancelled would show.
  SoundHandle later = S().Play("later", {.delay = 0.1f, .onEnd = [&] { ++ends; }});
  S().StopAllEffects();
  EXPECT_FALSE(a.IsPlaying() || b.IsPlaying() || later.IsPlaying());
  Frames(30);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(LoggedClips(), (std::vector<std::string>{"BGM", "a", "b"})) << "the delayed one never started";
  EXPECT_EQ(S().CurrentMusic(), "BGM");
  EXPECT_EQ(Null().ActiveVoices(), 1);
}

TEST_F(Sound, DisabledEffectsPlayNothingAndStopWhatPlays) {
  SoundHandle playing = S().Play("a", {.loop = true});
  S().SetEffectsEnabled(false);
  EXPECT_FALSE(S().EffectsEnabled());
  EXPECT_FALSE(playing.IsPlaying());
  bool ended = false;
  // A refused play gives an empty handle, and its end callback is dropped rather than called at
  // once.
  EXPECT_FALSE(S().Play("b", {.onEnd = [&] { ended = true; }}));
  EXPECT_FALSE(S().PlayCapped("c"));
  S().PlayMusic("BGM");
  Frames(20);
  EXPECT_FALSE(ended);
  EXPECT_EQ(LoggedClips(), (std::vector<std::string>{"a", "BGM"})) << "music has its own switch";
  S().SetEffectsEnabled(true);
  EXPECT_TRUE(S().Play("d").IsPlaying());
}

TEST_F(Sound, MusicConnectionsStartStopAndReplaceEachOther) {
  S().PlayMusic("BGM");
  ASSERT_EQ(S().AudioLog().size(), 1u);
  const AudioLogEntry& first = S().AudioLog()[0];
  EXPECT_TRUE(first.music && first.loop);
  EXPECT_EQ(first.clip, "BGM");
  EXPECT_EQ(first.group, "BGM");
  EXPECT_EQ(S().CurrentMusic(), "BGM");

  S().PlayMusic("BGM");
  EXPECT_EQ(S().AudioLog().size(), 1u) << "the playing connection goes on";

  // The first argument names the connection and the second its clip; in the calls above the name
  // served as the clip too. CurrentMusic answers with the connection's name.
  S().PlayMusic("Lobby", "lobby_theme");
  EXPECT_EQ(S().CurrentMusic(), "Lobby");
  EXPECT_EQ(S().AudioLog().back().clip, "lobby_theme");
  EXPECT_EQ(Null().ActiveVoices(), 1) << "the old connection was stopped";

  S().StopMusic("BGM");
  EXPECT_EQ(S().CurrentMusic(), "Lobby") << "stopping another connection leaves this one";
  S().StopMusic();
  EXPECT_EQ(S().CurrentMusic(), "");
  EXPECT_EQ(Null().ActiveVoices(), 0);
}

TEST_F(Sound, MusicSwitchedOffKeepsItsConnectionAndRestartsWhenSwitchedOn) {
  S().SetMusicVolume(0.4f);
  S().SetMusicEnabled(false);
  // While music is off the connection is remembered without a log entry. Switching it on starts
  // the clip with the volume set earlier.
  S().PlayMusic("BGM");
  EXPECT_EQ(S().CurrentMusic(), "BGM");
  EXPECT_TRUE(S().AudioLog().empty());
  S().SetMusicEnabled(true);
  ASSERT_EQ(S().AudioLog().size(), 1u);
  EXPECT_FLOAT_EQ(S().AudioLog()[0].volume, 0.4f);
  EXPECT_EQ(Null().ActiveVoices(), 1);
}

TEST_F(Sound, MusicThatDoesNotLoopEndsItsConnection) {
  S().PlayMusic("Jingle", {}, /*loop*/ false);
  // 3.2 s * 60 = 192 frames, so the connection must still stand after 191.
  Frames(191);
  EXPECT_EQ(S().CurrentMusic(), "Jingle");
  Frames(1);  // the placeholder arpeggio's 3.2 s
  EXPECT_EQ(S().CurrentMusic(), "");
}

TEST_F(Sound, ThrowingEndCallbackIsLoggedAndTheFrameGoesOn) {
  // Keeps the provoked error out of the test output. Both sounds end on frame 9, and the exception
  // from the first callback must not keep the second from running.
  auto previous = SetLogSink([](LogLevel, std::string_view) {});
  bool secondRan = false;
  S().Play("a", {.onEnd = [] { throw std::runtime_error("boom"); }});
  S().Play("b", {.onEnd = [&] { secondRan = true; }});
  EXPECT_NO_THROW(Frames(10));
  SetLogSink(previous);
  EXPECT_TRUE(secondRan);
}

TEST_F(Sound, EndCallbackMayPlayTheNextSound) {
  // The callback calls into the facility while it is handling ended sounds, so a new sound can be
  // added at that moment. The second one starts in the same frame, at 9 / 60 = 0.15 s.
  S().Play("first", {.onEnd = [this] { S().Play("second"); }});
  Frames(9);
  EXPECT_EQ(LoggedClips(), (std::vector<std::string>{"first", "second"}));
  EXPECT_DOUBLE_EQ(S().AudioLog()[1].time, 0.15);
}

TEST(SoundHandle, OutlivingItsFacilityIsHarmless) {
  SoundHandle h;
  {
    SoundFacility own;
    // It loops, so only the facility's destruction can end it. After that the handle reports not
    // playing, and the later calls through it have no effect.
    h = own.Play("a", {.loop = true});
    EXPECT_TRUE(h.IsPlaying());
  }
  EXPECT_FALSE(h.IsPlaying());
  h.SetVolume(0.5f);
  h.Stop();
}

TEST(SoundFacilityGet, EachRuntimeHasItsOwnFacility) {
  SoundFacility* first;
  {
    Runtime rt;
    first = &SoundFacility::Get();
    first->PlayMusic("BGM");
    EXPECT_EQ(&SoundFacility::Get(), first);
  }
  Runtime rt;
  // The pointer from the first Runtime is dangling here and must not be used. The new facility may
  // even have the same address, so the check looks at its state instead.
  EXPECT_EQ(SoundFacility::Get().CurrentMusic(), "") << "a new Runtime starts silent";
}

}  // namespace
}  // namespace engine
