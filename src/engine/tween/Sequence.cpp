/*
 * Plays tweens and callbacks placed on a timeline of microseconds as if they were one tween. The
 * Sequence handle's methods compute a place and pass it to SequenceCore, which takes shared
 * ownership of the tween, marks itself as its parent and grows its own duration. On playback
 * Render turns a move along the timeline into a local time for each tween it touches and fires the
 * callbacks it passes. Contents can be added only before the start, and killing the sequence kills
 * its tweens.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

class SequenceCore final : public TweenCore {
 public:
  // Starts with no length; Place and Extend make it grow.
  SequenceCore() : TweenCore(0) { ease = Ease::Linear; }
  ~SequenceCore() override;
  SequenceCore(const SequenceCore&) = delete;
  SequenceCore& operator=(const SequenceCore&) = delete;

  // Puts a tween in at `at` microseconds; false when it cannot be owned.
  bool Insert(std::int64_t at, const std::shared_ptr<TweenCore>& child);
  void InsertCallback(std::int64_t at, std::function<void()> fn);
  void Extend(std::int64_t us);
  bool Locked() const;

  // Where With puts its tween. It holds the place asked for, without the tween's own delay.
  std::int64_t lastStart = 0;

 protected:
  void Render(std::int64_t from, std::int64_t to, bool fire, bool inclusive, bool forward) override;
  void RenderStart() override;
  void RenderEnd() override;
  void Release() override;

 private:
  // A span on the timeline in microseconds, the tween's delay already counted in start. Callbacks
  // have start equal to end.
  struct Element {
    std::int64_t start;
    std::int64_t end;
    std::shared_ptr<TweenCore> tween;  // null for a callback
    std::function<void()> callback;
  };
  void Place(Element e);
  std::int64_t Warp(std::int64_t inner) const;
  bool Usable(TweenCore& child);

  // Ordered by start; equal starts keep the order they were put in.
  std::vector<Element> elements_;
};

SequenceCore::~SequenceCore() {
  // A child may outlive its sequence through a handle; it must not point back at freed memory.
  for (Element& e : elements_) {
    if (e.tween && e.tween->parent_ == this) {
      e.tween->KillSilently();
      e.tween->parent_ = nullptr;
    }
  }
}

bool SequenceCore::Locked() const {
  if (Started() || Killed()) {
    LogWarning(Describe() + " has started; its contents cannot change");
    return true;
  }
  return false;
}

void SequenceCore::Place(Element e) {
  // upper_bound lands after equal starts, which keeps the order of insertion that Render depends
  // on.
  auto it = std::upper_bound(elements_.begin(), elements_.end(), e.start,
                             [](std::int64_t s, const Element& x) { return s < x.start; });
  durationUs = std::max(durationUs, e.end);
  elements_.insert(it, std::move(e));
}

bool SequenceCore::Insert(std::int64_t at, const std::shared_ptr<TweenCore>& child) {
  if (!child || Locked()) return false;
  // Walks from this sequence up through its parents. Accepting one of them would make a ring of
  // shared pointers that never frees, and rendering would recurse without end.
  for (const TweenCore* c = this; c; c = c->parent_) {
    if (c == child.get()) {
      LogWarning("a sequence cannot contain itself");
      return false;
    }
  }
  if (child->Nested()) {
    LogWarning(child->Describe() + " already belongs to a sequence");
    return false;
  }
  if (child->Killed()) return false;
  if (child->Started()) LogWarning(child->Describe() + " had already started when put into a sequence");
  // Must come before TotalUs is read below, because an endless tween has no end to place on the
  // timeline.
  if (child->Loops() < 0) {
    LogWarning(child->Describe() + " loops forever; in a sequence it plays once");
    child->SetLoops(1, child->GetLoopType());
  }
  child->parent_ = this;
  // Put in at 2 s with a delay of 0.5 s and a length of 1 s, a tween spans 2.5 s to 3.5 s.
  std::int64_t start = std::max<std::int64_t>(0, at) + child->DelayUs();
  Place({start, start + child->TotalUs(), child, nullptr});
  return true;
}

void SequenceCore::InsertCallback(std::int64_t at, std::function<void()> fn) {
  if (!fn || Locked()) return;
  at = std::max<std::int64_t>(0, at);
  Place({at, at, nullptr, std::move(fn)});
}

void SequenceCore::Extend(std::int64_t us) {
  if (Locked()) return;
  // Adds to the current end, so a later Then starts after the gap.
  durationUs += std::max<std::int64_t>(0, us);
}

// Maps linear time within one pass to eased time on the timeline. An ease that overshoots is held
// at the ends: a fraction of 1.1 on a 2 s timeline still gives 2 s.
std::int64_t SequenceCore::Warp(std::int64_t inner) const {
  if (ease == Ease::Linear && !curve) return inner;
  const double f = static_cast<double>(Fraction(inner));
  return std::clamp<std::int64_t>(std::llround(f * static_cast<double>(durationUs)), 0, durationUs);
}

// A tween whose target has died is killed here on first contact, so the rest of the timeline plays
// on without it.
bool SequenceCore::Usable(TweenCore& child) {
  if (child.Killed()) return false;
  if (!child.TargetAlive()) {
    child.KillSilently();
    return false;
  }
  return true;
}

void SequenceCore::Render(std::int64_t from, std::int64_t to, bool fire, bool inclusive, bool forward) {
  const std::int64_t a = Warp(from), b = Warp(to);
  // A bouncing ease can run the timeline backwards while the sequence plays forwards, so the
  // warped times decide; `forward` only settles a tie.
  const bool fwd = b > a || (b == a && forward);
  const std::int64_t lo = std::min(a, b), hi = std::max(a, b);
  const size_t n = elements_.size();
  // Forwards, earlier elements go first so that a later one (a chained move) has the last word;
  // backwards the other way round.
  for (size_t j = 0; j < n; ++j) {
    // Checked before each element, as a callback may have killed the sequence during this walk.
    if (Halted()) return;
    Element& e = elements_[fwd ? j : n - 1 - j];
    if (!e.tween) {
      // The window leaves out its starting edge unless `inclusive`. Steps 0 to 100 and 100 to 200
      // thus fire a callback at 100 once, in the first step.
      bool passed = fwd ? (e.start > a || (inclusive && e.start == a)) && e.start <= b
                        : (e.start < a || (inclusive && e.start == a)) && e.start >= b;
      if (fire && passed) {
        // A copy: killing the sequence from its own callback releases the stored one.
        auto fn = e.callback;
        fn();
      }
      continue;
    }
    if (e.end < lo || e.start > hi || !Usable(*e.tween)) continue;
    // The clamp finishes a tween that the step runs past: for a span of 200 to 500, b = 350 gives
    // 150 and b = 600 gives 300, its full length.
    e.tween->GotoFull(std::clamp<std::int64_t>(b - e.start, 0, e.end - e.start), fire, fwd);
  }
}

void SequenceCore::RenderStart() {
  // Last to first, so that with chained moves of one object the earliest tween restores its start
  // value last. Tweens that never started have nothing to restore.
  for (size_t j = elements_.size(); j-- > 0;) {
    if (Halted()) return;
    Element& e = elements_[j];
    if (e.tween && e.tween->Started() && Usable(*e.tween)) e.tween->Rewind();
  }
}

void SequenceCore::RenderEnd() {
  // First to last, so the latest tween has the last word. Callback elements are passed over.
  for (Element& e : elements_) {
    if (Halted()) return;
    if (e.tween && Usable(*e.tween)) e.tween->JumpToEnd();
  }
}

void SequenceCore::Release() {
  TweenCore::Release();
  // The children go with their sequence; the element list itself stays, as a render may be
  // walking it.
  for (Element& e : elements_) {
    if (e.tween) e.tween->KillSilently();
    else e.callback = nullptr;
  }
}

Sequence Sequence::Create() { return Sequence(Tween::Launch(std::make_shared<SequenceCore>())); }

namespace {
// An unchecked cast: it relies on the handle being empty, which gives null, or holding a core made
// by Create.
SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& core) { return static_cast<SequenceCore*>(core.get()); }
}  // namespace

Sequence& Sequence::Then(Tween tween) {
  if (SequenceCore* s = AsSequence(core_)) {
    // Read before Insert, which moves the end of the timeline.
    std::int64_t at = s->durationUs;
    if (s->Insert(at, tween.SharedCore())) s->lastStart = at;
  }
  return *this;
}

Sequence& Sequence::With(Tween tween) {
  // Leaves lastStart alone, so several With calls in a row share one start. Before the first Then
  // or At that start is 0.
  if (SequenceCore* s = AsSequence(core_)) s->Insert(s->lastStart, tween.SharedCore());
  return *this;
}

Sequence& Sequence::At(float time, Tween tween) {
  if (SequenceCore* s = AsSequence(core_)) {
    // A time before the current end overlaps what is there; one beyond it leaves a gap.
    std::int64_t at = SecondsToMicros(std::max(0.0f, time));
    if (s->Insert(at, tween.SharedCore())) s->lastStart = at;
  }
  return *this;
}

Sequence& Sequence::Wait(float seconds) {
  if (SequenceCore* s = AsSequence(core_)) s->Extend(SecondsToMicros(std::max(0.0f, seconds)));
  return *this;
}

Sequence& Sequence::Call(std::function<void()> fn) {
  // A callback has no length, so neither the end nor lastStart moves.
  if (SequenceCore* s = AsSequence(core_)) s->InsertCallback(s->durationUs, std::move(fn));
  return *this;
}

Sequence& Sequence::CallAt(float time, std::function<void()> fn) {
  // A time past the current end lengthens the timeline up to the callback.
  if (SequenceCore* s = AsSequence(core_)) s->InsertCallback(SecondsToMicros(std::max(0.0f, time)), std::move(fn));
  return *this;
}

}  // namespace engine
