/*
 * Runs the SDL_mixer audio backend against a real, if silent, device: starting and stopping
 * voices, sharing decoded chunks, growing the channel count and falling back when no device opens.
 * The fixture supplies one good and one broken sound file and collects warnings through the log
 * sink. Notices of finished voices pass through the main thread queue, so they take effect only
 * when a test drains it.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

#include "SoundFiles.h"
#include "engine/audio/SoundContent.h"
#include "engine/audio/SoundFacility.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/scene/Content.h"
#include "support/TempDir.h"

namespace engine {
namespace {

// Tests run with SDL_AUDIODRIVER=dummy: a device that mixes in real time into nowhere. Nothing
// here waits for the mixer, so no case depends on how fast it runs.
class SdlMixer : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteFile(dir.Path() / "sound" / "real.wav", test::MakeWav(22050, 1, 2205));
    test::WriteFile(dir.Path() / "sound" / "broken.wav", test::ByteVec(100, 0x42));
    Content::SetRoot(dir.Path());
    // Dropped after the root changes, so clips cached by an earlier test cannot hide this folder's
    // files.
    SoundContent::ReleaseCache();
    // The sink captures this fixture, so TearDown must put the previous one back before the
    // fixture is destroyed.
    previous = SetLogSink([this](LogLevel level, std::string_view m) {
      if (level >= LogLevel::Warning) warnings.emplace_back(m);
    });
  }
  void TearDown() override {
    SetLogSink(previous);
    Content::SetRoot({});
    SoundContent::ReleaseCache();
    // Discards notices still queued by the mixer, so none of them runs during a later test.
    MainThreadQueue::Get().Clear();
  }
  static VoiceRequest Effect(std::string clip, float pitch = 1, bool loop = false) {
    VoiceRequest r;
    r.clip = std::move(clip);
    r.pitch = pitch;
    r.loop = loop;
    return r;
  }

  test::TempDir dir;
  LogSink previous;
  std::vector<std::string> warnings;
};

TEST_F(SdlMixer, OpensAndPlaysPlaceholdersFilesAndMusic) {
  auto made = SdlMixerBackend::Create();
  ASSERT_TRUE(made.Ok()) << made.ErrorText();
  SdlMixerBackend& b = **made;
  EXPECT_GT(b.SampleRate(), 0);
  EXPECT_GT(b.OutputChannels(), 0);

  EXPECT_TRUE(b.Start(1, Effect("placeholder")));
  EXPECT_TRUE(b.Start(2, Effect("placeholder")));
  EXPECT_EQ(b.CachedChunks(), 1) << "the same clip at the same pitch shares one chunk";
  EXPECT_TRUE(b.Start(3, Effect("placeholder", 1.5f)));
  EXPECT_TRUE(b.Start(4, Effect("placeholder", 1.501f)));
  // Voices 1 and 2 share the chunk at pitch 1, and 1.501 rounds to the same key as 1.5, so four
  // voices need two chunks.
  EXPECT_EQ(b.CachedChunks(), 2) << "pitches are rounded before caching";
  EXPECT_TRUE(b.Start(5, Effect("real", 0.8f)));
  VoiceRequest music = Effect("BGM", 1, true);
  music.music = true;
  EXPECT_TRUE(b.Start(6, music));
  b.SetVolume(6, 0.3f);
  EXPECT_TRUE(b.IsVoicePlaying(6));
  b.Stop(1);
  EXPECT_FALSE(b.IsVoicePlaying(1));
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(SdlMixer, BadFilePlaysItsPlaceholderWithAWarning) {
  auto made = SdlMixerBackend::Create();
  ASSERT_TRUE(made.Ok()) << made.ErrorText();
  EXPECT_TRUE((*made)->Start(1, Effect("broken")));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("broken"), std::string::npos);
}

TEST_F(SdlMixer, ChannelsGrowWhenAllAreBusy) {
  auto made = SdlMixerBackend::Create();
  ASSERT_TRUE(made.Ok()) << made.ErrorText();
  SdlMixerBackend& b = **made;
  int before = b.MixerChannels();
  // Looping voices do not end by themselves, so no channel frees up and the last four starts
  // exceed the initial count.
  for (std::uint64_t v = 1; v <= static_cast<std::uint64_t>(before) + 4; ++v) {
    ASSERT_TRUE(b.Start(v, Effect("hum", 1, /*loop*/ true))) << v;
  }
  EXPECT_GT(b.MixerChannels(), before);
}

TEST_F(SdlMixer, StoppedVoiceIsNeverReportedAndItsChannelsNextVoicePlaysOn) {
  auto made = SdlMixerBackend::Create();
  ASSERT_TRUE(made.Ok()) << made.ErrorText();
  SdlMixerBackend& b = **made;
  std::vector<std::uint64_t> finished;
  b.SetFinishedHandler([&](std::uint64_t v) { finished.push_back(v); });
  ASSERT_TRUE(b.Start(1, Effect("hum", 1, true)));
  b.Stop(1);                                        // the mixer's finished callback posts for this channel
  ASSERT_TRUE(b.Start(2, Effect("hum", 1, true)));  // most likely the same channel
  // Delivers the notice for voice 1 after voice 2 has started. It must neither report voice 1,
  // which was stopped on purpose, nor be taken as the end of voice 2.
  MainThreadQueue::Get().Drain();
  EXPECT_TRUE(finished.empty());
  EXPECT_TRUE(b.IsVoicePlaying(2));
}

TEST_F(SdlMixer, OnlyOneDeviceAtATime) {
  auto first = SdlMixerBackend::Create();
  ASSERT_TRUE(first.Ok()) << first.ErrorText();
  // The first backend is still in scope and holds the device, so a second one must be refused.
  EXPECT_FALSE(SdlMixerBackend::Create().Ok());
}

TEST_F(SdlMixer, FacilityRunsOnTheMixer) {
  SoundFacility facility(SdlMixerBackend::OpenOrNull());
  ASSERT_EQ(facility.Backend().Name(), "sdl_mixer");
  EXPECT_TRUE(facility.Play("click", {.pitch = 1.2f}).IsPlaying());
  facility.PlayMusic("Lobby");
  facility.SetMusicVolume(0.5f);
  facility.StopAllEffects();
  facility.Update();
  EXPECT_EQ(facility.CurrentMusic(), "Lobby");
}

TEST_F(SdlMixer, UnopenableDeviceFallsBackToTheNullBackend) {
  // Keeps a copy of the value, or the fact that there was none, because setenv may invalidate the
  // pointer from getenv.
  std::optional<std::string> driver;
  if (const char* d = getenv("SDL_AUDIODRIVER")) driver = d;
  setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
  std::unique_ptr<AudioBackend> b = SdlMixerBackend::OpenOrNull();
  if (driver)
    setenv("SDL_AUDIODRIVER", driver->c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(b->Name(), "null");
  EXPECT_EQ(warnings.size(), 1u);
  // Needs the driver restored above, as it opens a device again for real.
  EXPECT_TRUE(SdlMixerBackend::Create().Ok()) << "a failed open leaves nothing half open";
}

}  // namespace
}  // namespace engine
