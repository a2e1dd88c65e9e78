/*
 * Keeps time for voices without making sound: Start works out when each would end and logs the
 * request, and Update compares those ends with the unscaled clock and reports the voices that ran
 * out. A looping voice stays until it is stopped.
 */
#include "engine/audio/NullBackend.h"

#include <algorithm>

#include "engine/audio/SoundContent.h"
#include "engine/time/Time.h"

namespace engine {

bool NullBackend::Start(std::uint64_t voice, const VoiceRequest& request) {
  std::int64_t now = Time::State().unscaledElapsedUs;
  // A 3 s clip at pitch 1.5 lasts 2 s; the floor keeps a zero pitch from dividing by zero.
  double seconds = SoundContent::ClipSeconds(request.clip, request.music) / std::max(request.pitch, 0.01f);
  voices_[voice] = Voice{now + SecondsToMicros(seconds), request.loop};
  if (log_.size() >= MAX_LOG) log_.erase(log_.begin(), log_.begin() + static_cast<std::ptrdiff_t>(MAX_LOG / 2));
  log_.push_back({static_cast<double>(now) / 1e6, request.clip, request.group, request.loop, request.music,
                  request.pitch, request.volume});
  return true;
}

void NullBackend::Update(std::int64_t unscaledNowUs) {
  std::vector<std::uint64_t> done;
  for (auto it = voices_.begin(); it != voices_.end();) {
    if (!it->second.loop && unscaledNowUs >= it->second.endUs) {
      done.push_back(it->first);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  // Reported after the sweep: a finished handler may start or stop other voices.
  for (auto v : done) ReportFinished(v);
}

}  // namespace engine
