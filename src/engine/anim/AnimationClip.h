#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class WrapMode {
  Once,          // plays to the end and holds there; a clip player then stops the clip
  Loop,          // from the end back to the start
  PingPong,      // forwards, then backwards, and so on
  ClampForever,  // holds the end and keeps playing
};

// How a key reaches the next one.
enum class KeyMode {
  Linear,    // a straight line to the next key
  Constant,  // holds its value until the next key
};

// Position, Euler (degrees) and scale channels are local to the target's parent; colour channels
// write a sprite renderer or an IColorTarget.
enum class AnimProperty {
  PositionX,
  PositionY,
  PositionZ,
  EulerX,
  EulerY,
  EulerZ,
  ScaleX,
  ScaleY,
  ScaleZ,
  ColorR,
  ColorG,
  ColorB,
  ColorA,
  Alpha,  // an IAlphaTarget, else the colour's alpha
};

struct FloatKey {
  float time = 0;
  float value = 0;
  KeyMode mode = KeyMode::Linear;
};

// A path is relative to the animated entity: "" is the entity itself, "Body/Eye" a descendant.
struct FloatTrack {
  std::string path;
  AnimProperty property = AnimProperty::PositionX;
  std::vector<FloatKey> keys;  // ordered by time
  // Before the first key and after the last, their values hold.
  float Evaluate(float time) const;
};

struct SpriteKey {
  float time = 0;
  SpriteRef sprite;
};
struct SpriteTrack {
  std::string path;
  std::vector<SpriteKey> keys;
  const SpriteRef& Evaluate(float time) const;
};

struct ActiveKey {
  float time = 0;
  bool active = true;
};
struct ActiveTrack {
  std::string path;
  std::vector<ActiveKey> keys;
  bool Evaluate(float time) const;
};

// A named call sent to the animated entity (Entity::SendByName) when playback passes `time`.
struct AnimationEvent {
  float time = 0;
  std::string method;
  MessageArg arg;
};

// Keyframed tracks over `length` seconds and events, built in C++. Clips are shared between
// players as shared_ptr<const AnimationClip>.
class AnimationClip {
 public:
  AnimationClip() = default;
  AnimationClip(std::string name, float length, WrapMode wrapMode = WrapMode::Once);

  std::string name;
  float length = 0;
  WrapMode wrapMode = WrapMode::Once;

  // A key at the time of an existing key of the same track replaces it.
  AnimationClip& AddKey(std::string_view path, AnimProperty property, float time, float value,
                        KeyMode mode = KeyMode::Linear);
  // The four colour channels at once.
  AnimationClip& AddColorKey(std::string_view path, float time, Color color, KeyMode mode = KeyMode::Linear);
  AnimationClip& AddSpriteKey(std::string_view path, float time, SpriteRef sprite);
  AnimationClip& AddActiveKey(std::string_view path, float time, bool active);
  // Events at one time fire in the order they were added.
  AnimationClip& AddEvent(float time, std::string method, MessageArg arg = {});

  const std::vector<FloatTrack>& FloatTracks() const { return floatTracks_; }
  const std::vector<SpriteTrack>& SpriteTracks() const { return spriteTracks_; }
  const std::vector<ActiveTrack>& ActiveTracks() const { return activeTracks_; }
  const std::vector<AnimationEvent>& Events() const { return events_; }
  const FloatTrack* FindTrack(std::string_view path, AnimProperty property) const;

  std::int64_t LengthMicros() const;
  static bool IsLooping(WrapMode mode) { return mode == WrapMode::Loop || mode == WrapMode::PingPong; }

  // Writes every track at clip time `time` (seconds, clamped to the keys) onto `root` and its
  // descendants. Missing targets are skipped.
  void Sample(Entity& root, float time) const;

  // The clip time at `playedUs` of play under a wrap mode: a loop at exactly its end shows its
  // start (the next pass has begun), a ping-pong turns at the end.
  float LocalTime(std::int64_t playedUs, WrapMode mode) const;

  // Calls `fire` for each event that play from `fromUs` to `toUs` passes, in order, with every
  // pass of a loop counted. An event at the start of the range fires only with includeFrom (the
  // first sample of a play); a loop's later passes include their start, a ping-pong's turns
  // belong to the pass that ends there. Stops early when `fire` returns false; returns whether
  // it ran to the end.
  bool ForEachEventBetween(std::int64_t fromUs, std::int64_t toUs, bool includeFrom, WrapMode mode,
                           const std::function<bool(const AnimationEvent&)>& fire) const;

 private:
  FloatTrack& TrackFor(std::string_view path, AnimProperty property);
  std::vector<FloatTrack> floatTracks_;
  std::vector<SpriteTrack> spriteTracks_;
  std::vector<ActiveTrack> activeTracks_;
  std::vector<AnimationEvent> events_;  // ordered by time, stable
};

using ClipRef = std::shared_ptr<const AnimationClip>;

namespace anim_detail {
// Sends one clip event to `target`; a throwing handler is logged, never rethrown.
void SendEvent(Entity& target, const AnimationEvent& ev, std::string_view clipName);
}  // namespace anim_detail

}  // namespace engine
