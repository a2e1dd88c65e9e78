#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// One sound as the facility hands it to a backend. `group` is the cap group of a capped effect,
// the connection of a music voice, and empty for a plain effect.
struct VoiceRequest {
  std::string clip;
  std::string group;
  bool loop = false;
  bool music = false;
  float pitch = 1.0f;
  float volume = 1.0f;
};

// What a backend started, for tests and the headless app. `time` is unscaled seconds.
struct AudioLogEntry {
  double time = 0;
  std::string clip;
  std::string group;
  bool loop = false;
  bool music = false;
  float pitch = 1.0f;
  float volume = 1.0f;
};

// Where sounds are played. All calls come from the main thread; a backend reports a voice that
// ran out by itself through the finished handler, also on the main thread.
class AudioBackend {
 public:
  using FinishedHandler = std::function<void(std::uint64_t voice)>;

  virtual ~AudioBackend() = default;
  virtual std::string_view Name() const = 0;
  // `voice` is the facility's id for the sound; false when the backend cannot play it.
  virtual bool Start(std::uint64_t voice, const VoiceRequest& request) = 0;
  // Stopping never reports the voice as finished.
  virtual void Stop(std::uint64_t voice) = 0;
  virtual void SetVolume(std::uint64_t voice, float volume) = 0;
  // Once per frame with the unscaled clock.
  virtual void Update(std::int64_t /*unscaledNowUs*/) {}
  // Started sounds, oldest first; empty for backends that keep no log.
  virtual const std::vector<AudioLogEntry>& Log() const {
    static const std::vector<AudioLogEntry> none;
    return none;
  }
  virtual void ClearLog() {}

  void SetFinishedHandler(FinishedHandler handler) { finished_ = std::move(handler); }

 protected:
  void ReportFinished(std::uint64_t voice) {
    if (finished_) finished_(voice);
  }

 private:
  FinishedHandler finished_;
};

}  // namespace engine
