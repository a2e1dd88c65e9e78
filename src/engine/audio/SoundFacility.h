#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

struct PlayOptions {
  bool loop = false;
  // Seconds of unscaled time before the sound starts, so a paused game (time scale 0) still plays it.
  float delay = 0;
  float pitch = 1;
  float volume = 1;
  // Runs when the sound plays to its end (unscaled time); not when it is stopped or dropped.
  std::function<void()> onEnd{};
};

namespace detail {
struct SoundCore;
}

// A started (or delayed) sound. An empty handle stands for a sound that was dropped; every call on
// it, or on a handle that outlived its facility, does nothing.
class SoundHandle {
 public:
  SoundHandle() = default;
  explicit operator bool() const { return id_ != 0; }
  // True from Play until the sound ends or is stopped, including while it waits for its delay.
  bool IsPlaying() const;
  void Stop();
  void SetVolume(float volume);

 private:
  friend class SoundFacility;
  SoundHandle(std::weak_ptr<detail::SoundCore> core, std::uint64_t id) : core_(std::move(core)), id_(id) {}
  std::weak_ptr<detail::SoundCore> core_;
  std::uint64_t id_ = 0;
};

// Effects, capped groups and named music connections over one backend. Delays and end callbacks
// follow the unscaled clock, advanced by an Update-phase hook of the Runtime installed when the
// facility was made (on the mixer, ends arrive when it reports them, in the platform phase).
class SoundFacility {
 public:
  // Cap of a group nobody set a cap for: one sound of a kind at a time.
  static constexpr int DEFAULT_CAP = 1;

  // On the null backend until SetBackend.
  SoundFacility();
  explicit SoundFacility(std::unique_ptr<AudioBackend> backend);
  ~SoundFacility();
  SoundFacility(const SoundFacility&) = delete;
  SoundFacility& operator=(const SoundFacility&) = delete;

  // The installed Runtime's facility (made on first use). Without a Runtime, a process-wide one
  // that nothing drives: call Update yourself.
  static SoundFacility& Get();

  // Drops the old backend's sounds (without end callbacks) and restarts the current music on the new one.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& Backend();

  // An empty handle when effects are off or the clip name is empty.
  SoundHandle Play(std::string_view clip, PlayOptions options = {});
  // Plays unless `group` (empty: the clip's own name) already has its cap of sounds playing or
  // waiting; then the new sound is dropped and the handle is empty.
  SoundHandle PlayCapped(std::string_view clip, std::string_view group = {}, PlayOptions options = {});
  void SetCap(std::string_view group, int cap);
  int Cap(std::string_view group) const;
  void SetDefaultCap(int cap);
  int PlayingInGroup(std::string_view group) const;
  // Stops every effect, delayed ones too; music goes on.
  void StopAllEffects();
  // Off also stops the effects that are playing.
  void SetEffectsEnabled(bool enabled);
  bool EffectsEnabled() const;

  // Makes `connection` ("BGM", "Lobby") the one music that plays, with `clip` (empty: the
  // connection's own name). The same connection and clip again leaves it playing.
  void PlayMusic(std::string_view connection, std::string_view clip = {}, bool loop = true);
  // Empty: whatever plays; otherwise only that connection.
  void StopMusic(std::string_view connection = {});
  void SetMusicVolume(float volume);
  float MusicVolume() const;
  // Off silences the music but keeps its connection, so switching on plays it again from the start.
  void SetMusicEnabled(bool enabled);
  bool MusicEnabled() const;
  // The connection that plays (or would, were music on); empty when none.
  const std::string& CurrentMusic() const;

  // The backend's record of started sounds (the null backend keeps one).
  const std::vector<AudioLogEntry>& AudioLog() const;
  void ClearAudioLog();

  // Starts due delayed sounds and lets the backend finish voices; the frame hook calls it.
  void Update();

 private:
  std::shared_ptr<detail::SoundCore> core_;
  int hookId_ = 0;
  std::uint64_t runtimeSerial_ = 0;
};

}  // namespace engine
