#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Result.h"

namespace engine {

// Plays through SDL_mixer. Clips are decoded once and resampled once per (clip, pitch); music is a
// looping chunk on channel 0, effects take the other channels, which grow as needed. The mixer's
// channel-finished callback runs on the audio thread and only posts to MainThreadQueue, so finishes
// are reported in the platform phase. One instance at a time (SDL_mixer has one device).
class SdlMixerBackend final : public AudioBackend {
 public:
  // Pitches are rounded to this step, so random pitch variation cannot fill the chunk cache.
  static constexpr int PITCH_STEPS_PER_UNIT = 100;
  static constexpr int MAX_CHANNELS = 256;

  // Initialises SDL audio and opens the device; an error when either fails or one is already open.
  static Result<std::unique_ptr<SdlMixerBackend>> Create();
  // The mixer when the device opens, else a null backend (after a warning): the game goes on silent.
  static std::unique_ptr<AudioBackend> OpenOrNull();

  ~SdlMixerBackend() override;
  SdlMixerBackend(const SdlMixerBackend&) = delete;
  SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

  std::string_view Name() const override { return "sdl_mixer"; }
  bool Start(std::uint64_t voice, const VoiceRequest& request) override;
  void Stop(std::uint64_t voice) override;
  void SetVolume(std::uint64_t voice, float volume) override;

  int SampleRate() const;
  int OutputChannels() const;
  // Chunks held: one per (clip, rounded pitch) played so far.
  int CachedChunks() const;
  int MixerChannels() const;
  bool IsVoicePlaying(std::uint64_t voice) const;

 private:
  struct Impl;
  SdlMixerBackend();
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
