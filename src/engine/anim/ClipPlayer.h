#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Entity.h"
#include "engine/time/Time.h"

namespace engine {

class ClipPlayer;

// The play state of one clip in a ClipPlayer. Set the time or enable it by hand, then Sample().
class ClipState {
 public:
  const std::string& Name() const { return name_; }
  const ClipRef& Clip() const { return clip_; }
  float Length() const { return clip_->length; }
  float Time() const { return MicrosToSeconds(timeUs_); }
  // Moves the play head without firing the events in between.
  void SetTime(float seconds);
  float NormalizedTime() const;
  void SetNormalizedTime(float normalized);

  float speed = 1;
  bool enabled = false;  // playing
  float weight = 0;      // 1 while played; there is no blending
  WrapMode wrapMode = WrapMode::Once;

 private:
  friend class ClipPlayer;
  std::string name_;
  ClipRef clip_;
  std::int64_t timeUs_ = 0;
  bool entering_ = false;  // events at the start time are still due
};

// Plays clips by name on its entity, driven by hand: the legacy way of animating. One clip plays
// at a time. Advanced in the animation phase after animators; events reach the entity's
// handlers. A Once clip samples its end, then stops and rewinds.
class ClipPlayer : public Component {
 public:
  // Played from the start whenever the player is enabled, if playAutomatically; a clip set just
  // after AddComponent (the player already enabled) starts in the player's start phase.
  ClipRef clip;
  bool playAutomatically = true;
  bool updateUnscaled = false;

  // Adds `c` under `name` (the clip's own name when empty); a clip of the same name is replaced.
  void AddClip(ClipRef c, std::string name = {});
  // Starts the named clip (the default clip when empty) from the beginning, stopping the others;
  // a clip already playing goes on from where it is. Play begins in the next animation phase,
  // where events at time 0 fire as well. False when there is no such clip.
  bool Play(std::string_view name = {});
  // Without blending this is Play.
  bool CrossFade(std::string_view name, float fadeLength = 0.3f);
  // Stops and rewinds every clip, or one; the pose stays as last sampled.
  void Stop();
  void Stop(std::string_view name);
  // Any clip, or the named one.
  bool IsPlaying(std::string_view name = {}) const;
  // nullptr when there is no such clip. Valid while the player lives.
  ClipState* State(std::string_view name);
  const ClipState* State(std::string_view name) const;
  int ClipCount() const { return static_cast<int>(states_.size()); }
  // Applies the enabled clips at their current times now, without advancing or firing events.
  void Sample();

  // One step of `deltaUs`; the animation phase calls it.
  void Advance(std::int64_t deltaUs);

 protected:
  void OnEnable() override;
  void OnStart() override;
  void OnDisable() override;

 private:
  bool FireEvents(ClipState& s, std::int64_t fromUs, std::int64_t toUs, bool includeFrom);
  // Stable addresses: State() hands out pointers, and handlers may add clips mid-frame.
  std::vector<std::unique_ptr<ClipState>> states_;
  std::uint64_t epoch_ = 0;   // bumped by Play and Stop
  bool autoPlayDue_ = false;  // enabled before a clip was set
};

}  // namespace engine
