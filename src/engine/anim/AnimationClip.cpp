/*
 * Holds an animation's keys and events, and applies the clip's pose at a given time to an entity
 * tree. The Add methods keep keys and events sorted by time, which the binary searches in the
 * evaluation rely on. For playback, LocalTime folds the played time into the clip according to the
 * wrap mode, Sample writes the tracks at that time, and ForEachEventBetween finds the events
 * passed between two moments. Played time is counted in whole microseconds, so passes divide
 * exactly.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/anim/AnimTargets.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// A frame that jumps over more passes than this (a near-zero-length loop after a stall) fires
// the events of the last passes only, so one frame cannot stall on them.
constexpr std::int64_t MAX_EVENT_PASSES = 10'000;

// Keeps the keys sorted with one key per time: a key at exactly the same time replaces the old
// one.
template <class Key>
void InsertByTime(std::vector<Key>& keys, Key key) {
  auto it = std::lower_bound(keys.begin(), keys.end(), key.time, [](const Key& k, float t) { return k.time < t; });
  if (it != keys.end() && it->time == key.time) {
    *it = std::move(key);
  } else {
    keys.insert(it, std::move(key));
  }
}

// The last key at or before `time`, else the first.
template <class Key>
const Key& StepKey(const std::vector<Key>& keys, float time) {
  // With keys at 0 and 0.5, time 0.4 gives the first and 0.5 already the second. The keys must not
  // be empty, which callers check first.
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
  return it == keys.begin() ? keys.front() : *(it - 1);
}

// An empty path means the root itself. A path that leads nowhere gives null, and Sample then skips
// that track.
Entity* Resolve(Entity& root, const std::string& path) {
  if (path.empty()) return &root;
  Transform* t = root.GetTransform().Find(path);
  return t ? &t->GetEntity() : nullptr;
}

// A track drives one channel, so the vector or colour is read, changed in that channel and written
// back, which keeps the values other tracks have set.
void WriteFloat(Entity& e, AnimProperty p, float v) {
  Transform& t = e.GetTransform();
  switch (p) {
    case AnimProperty::PositionX:
    case AnimProperty::PositionY:
    case AnimProperty::PositionZ: {
      Vec3 pos = t.LocalPosition();
      (p == AnimProperty::PositionX ? pos.x : p == AnimProperty::PositionY ? pos.y : pos.z) = v;
      t.SetLocalPosition(pos);
      break;
    }
    case AnimProperty::EulerX:
    case AnimProperty::EulerY:
    case AnimProperty::EulerZ: {
      Vec3 euler = t.LocalEuler();
      (p == AnimProperty::EulerX ? euler.x : p == AnimProperty::EulerY ? euler.y : euler.z) = v;
      t.SetLocalEuler(euler);
      break;
    }
    case AnimProperty::ScaleX:
    case AnimProperty::ScaleY:
    case AnimProperty::ScaleZ: {
      Vec3 s = t.LocalScale();
      (p == AnimProperty::ScaleX ? s.x : p == AnimProperty::ScaleY ? s.y : s.z) = v;
      t.SetLocalScale(s);
      break;
    }
    case AnimProperty::ColorR:
    case AnimProperty::ColorG:
    case AnimProperty::ColorB:
    case AnimProperty::ColorA: {
      Color c;
      if (!anim_targets::ReadColor(e, c)) break;
      (p == AnimProperty::ColorR ? c.r : p == AnimProperty::ColorG ? c.g : p == AnimProperty::ColorB ? c.b : c.a) = v;
      anim_targets::WriteColor(e, c);
      break;
    }
    case AnimProperty::Alpha:
      anim_targets::WriteAlpha(e, v);
      break;
  }
}

}  // namespace

// Times outside the keys hold the first or last value. Between keys at 0 (value 0) and 1 (value
// 10), time 0.25 gives 2.5, or 0 when the first key is Constant.
float FloatTrack::Evaluate(float time) const {
  if (keys.empty()) return 0;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // `next` is the first key after `time`. The two checks above ensure that it exists and has a key
  // before it, and the gap between them cannot be zero.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const FloatKey& k) { return t < k.time; });
  const FloatKey& a = *(next - 1);
  const FloatKey& b = *next;
  if (a.mode == KeyMode::Constant) return a.value;
  return Lerp(a.value, b.value, (time - a.time) / (b.time - a.time));
}

const SpriteRef& SpriteTrack::Evaluate(float time) const {
  // The result is a reference, so the empty case needs an object that outlives the call.
  static const SpriteRef none;
  return keys.empty() ? none : StepKey(keys, time).sprite;
}

bool ActiveTrack::Evaluate(float time) const { return keys.empty() || StepKey(keys, time).active; }

AnimationClip::AnimationClip(std::string clipName, float clipLength, WrapMode mode)
    : name(std::move(clipName)), length(clipLength), wrapMode(mode) {}

// The reference points into floatTracks_ and holds only until another track is added there.
FloatTrack& AnimationClip::TrackFor(std::string_view path, AnimProperty property) {
  for (auto& t : floatTracks_) {
    if (t.path == path && t.property == property) return t;
  }
  floatTracks_.push_back({std::string(path), property, {}});
  return floatTracks_.back();
}

AnimationClip& AnimationClip::AddKey(std::string_view path, AnimProperty property, float time, float value,
                                     KeyMode mode) {
  InsertByTime(TrackFor(path, property).keys, FloatKey{time, value, mode});
  return *this;
}

// A colour is stored as four separate float tracks, each keyed and blended on its own.
AnimationClip& AnimationClip::AddColorKey(std::string_view path, float time, Color color, KeyMode mode) {
  AddKey(path, AnimProperty::ColorR, time, color.r, mode);
  AddKey(path, AnimProperty::ColorG, time, color.g, mode);
  AddKey(path, AnimProperty::ColorB, time, color.b, mode);
  return AddKey(path, AnimProperty::ColorA, time, color.a, mode);
}

AnimationClip& AnimationClip::AddSpriteKey(std::string_view path, float time, SpriteRef sprite) {
  auto it =
      std::find_if(spriteTracks_.begin(), spriteTracks_.end(), [&](const SpriteTrack& t) { return t.path == path; });
  if (it == spriteTracks_.end()) {
    spriteTracks_.push_back({std::string(path), {}});
    // push_back may have moved the tracks, so the iterator is taken anew.
    it = spriteTracks_.end() - 1;
  }
  InsertByTime(it->keys, SpriteKey{time, std::move(sprite)});
  return *this;
}

AnimationClip& AnimationClip::AddActiveKey(std::string_view path, float time, bool active) {
  auto it =
      std::find_if(activeTracks_.begin(), activeTracks_.end(), [&](const ActiveTrack& t) { return t.path == path; });
  if (it == activeTracks_.end()) {
    activeTracks_.push_back({std::string(path), {}});
    it = activeTracks_.end() - 1;
  }
  InsertByTime(it->keys, ActiveKey{time, active});
  return *this;
}

AnimationClip& AnimationClip::AddEvent(float time, std::string method, MessageArg arg) {
  // upper_bound puts a new event after those at the same time, so they fire in the order they were
  // added.
  auto it = std::upper_bound(events_.begin(), events_.end(), time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(it, AnimationEvent{time, std::move(method), std::move(arg)});
  return *this;
}

const FloatTrack* AnimationClip::FindTrack(std::string_view path, AnimProperty property) const {
  for (const auto& t : floatTracks_) {
    if (t.path == path && t.property == property) return &t;
  }
  return nullptr;
}

// A zero or negative length counts as 0, which LocalTime and ForEachEventBetween handle before
// they divide by it.
std::int64_t AnimationClip::LengthMicros() const { return length > 0 ? SecondsToMicros(length) : 0; }

void AnimationClip::Sample(Entity& root, float time) const {
  // Activity first: a track may switch on the very child that the other tracks then move.
  for (const auto& track : activeTracks_) {
    if (track.keys.empty()) continue;
    if (Entity* e = Resolve(root, track.path)) e->SetActive(track.Evaluate(time));
  }
  for (const auto& track : floatTracks_) {
    // An empty track would evaluate to 0 and overwrite the entity's own value.
    if (track.keys.empty()) continue;
    if (Entity* e = Resolve(root, track.path)) WriteFloat(*e, track.property, track.Evaluate(time));
  }
  for (const auto& track : spriteTracks_) {
    if (track.keys.empty()) continue;
    if (Entity* e = Resolve(root, track.path)) anim_targets::WriteSprite(*e, track.Evaluate(time));
  }
}

float AnimationClip::LocalTime(std::int64_t playedUs, WrapMode mode) const {
  const std::int64_t len = LengthMicros();
  if (len <= 0 || playedUs <= 0) return 0;
  std::int64_t local = playedUs;
  switch (mode) {
    case WrapMode::Once:
    case WrapMode::ClampForever:
      local = std::min(playedUs, len);
      break;
    case WrapMode::Loop:
      // At an exact multiple of the length this gives 0, so a loop shows its first frame there and
      // not its last.
      local = playedUs % len;
      break;
    case WrapMode::PingPong: {
      std::int64_t pass = playedUs / len;
      std::int64_t r = playedUs % len;
      // Odd passes run backwards: with a length of 1 s, 1.3 s played is pass 1 with 0.3 s left
      // over, so the clip time is 0.7 s.
      local = pass % 2 == 0 ? r : len - r;
      break;
    }
  }
  return MicrosToSeconds(local);
}

// Reports the events between two played times, leaving out the start unless includeFrom is set, so
// consecutive calls that share a boundary do not fire an event twice. When `fire` returns false
// the walk stops and false is returned.
bool AnimationClip::ForEachEventBetween(std::int64_t fromUs, std::int64_t toUs, bool includeFrom, WrapMode mode,
                                        const std::function<bool(const AnimationEvent&)>& fire) const {
  if (events_.empty() || toUs < fromUs) return true;
  fromUs = std::max<std::int64_t>(fromUs, 0);
  toUs = std::max<std::int64_t>(toUs, 0);
  const std::int64_t len = LengthMicros();
  // An event placed beyond the clip's end fires at the end: 1.2 s in a 1 s clip counts as 1 s.
  auto eventUs = [len](const AnimationEvent& e) { return std::clamp<std::int64_t>(SecondsToMicros(e.time), 0, len); };
  // Fires the events whose clip time lies in (lo, hi] of a pass, or [lo, hi] when `incl`.
  auto forward = [&](std::int64_t lo, std::int64_t hi, bool incl) {
    for (const auto& e : events_) {
      std::int64_t t = eventUs(e);
      if ((t > lo || (incl && t == lo)) && t <= hi && !fire(e)) return false;
    }
    return true;
  };

  // In a clip without length all events fall on time 0 and fire only when the start is included.
  if (len <= 0) return includeFrom ? forward(0, 0, true) : true;
  // Times past the end are clamped to it, so once both lie there the range is empty and nothing
  // fires again.
  if (!IsLooping(mode)) return forward(std::min(fromUs, len), std::min(toUs, len), includeFrom);

  // The range is cut into passes. For a 1 s loop, 0.9 s to 2.2 s becomes 0.9 to 1 in pass 0, all
  // of pass 1, and 0 to 0.2 in pass 2.
  std::int64_t firstPass = fromUs / len;
  const std::int64_t lastPass = toUs / len;
  bool skipped = false;
  if (lastPass - firstPass > MAX_EVENT_PASSES) {
    firstPass = lastPass - MAX_EVENT_PASSES;
    skipped = true;
  }
  for (std::int64_t pass = firstPass; pass <= lastPass; ++pass) {
    // After a skip, the first pass visited is not the one holding fromUs, so it is walked from its
    // beginning.
    const bool first = pass == fromUs / len && !skipped;
    const std::int64_t lo = first ? fromUs - pass * len : 0;
    const std::int64_t hi = pass == lastPass ? toUs - pass * len : len;
    if (mode == WrapMode::Loop) {
      // Later loop passes include their start: the jump back to 0 reaches events there that the
      // end of the previous pass did not cover.
      if (!forward(lo, hi, first ? includeFrom : true)) return false;
      continue;
    }
    // In PingPong the turning point belongs to both passes; leaving out the start of later passes
    // fires its events once.
    const bool incl = first && includeFrom;
    if (pass % 2 == 0) {
      if (!forward(lo, hi, incl)) return false;
      continue;
    }
    // Backwards: progress u through the pass is len - clip time, so events come latest first.
    for (auto it = events_.rbegin(); it != events_.rend(); ++it) {
      // In a 1 s clip an event at 0.7 s is reached 0.3 s into a backward pass.
      std::int64_t u = len - eventUs(*it);
      if ((u > lo || (incl && u == lo)) && u <= hi && !fire(*it)) return false;
    }
  }
  return true;
}

namespace anim_detail {

void SendEvent(Entity& target, const AnimationEvent& ev, std::string_view clipName) {
  // A throwing handler must not cross the frame loop: it is reported and play goes on.
  try {
    target.SendByName(ev.method, ev.arg);
  } catch (const std::exception& ex) {
    LogError("animation event '" + ev.method + "' of clip '" + std::string(clipName) + "' on " +
             target.GetTransform().Path() + " threw: " + ex.what());
  } catch (...) {
    // A thrown value that is not a std::exception has no text to add.
    LogError("animation event '" + ev.method + "' of clip '" + std::string(clipName) + "' on " +
             target.GetTransform().Path() + " threw");
  }
}

}  // namespace anim_detail

}  // namespace engine
