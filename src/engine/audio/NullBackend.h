#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing: logs each started sound and reports it finished once its clip's length (at its
// pitch) has passed on the unscaled clock. The headless app and the tests run on it.
class NullBackend final : public AudioBackend {
 public:
  // The oldest half of the log is dropped when it reaches this, so a long headless run stays small.
  static constexpr std::size_t MAX_LOG = 65536;

  std::string_view Name() const override { return "null"; }
  bool Start(std::uint64_t voice, const VoiceRequest& request) override;
  void Stop(std::uint64_t voice) override { voices_.erase(voice); }
  void SetVolume(std::uint64_t /*voice*/, float /*volume*/) override {}
  void Update(std::int64_t unscaledNowUs) override;
  const std::vector<AudioLogEntry>& Log() const override { return log_; }
  void ClearLog() override { log_.clear(); }
  int ActiveVoices() const { return static_cast<int>(voices_.size()); }

 private:
  struct Voice {
    std::int64_t endUs = 0;
    bool loop = false;
  };
  std::map<std::uint64_t, Voice> voices_;
  std::vector<AudioLogEntry> log_;
};

}  // namespace engine
