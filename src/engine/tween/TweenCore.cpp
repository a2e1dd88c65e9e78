#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// A step that crosses more loops than this (a tiny duration, a huge delta) skips the older ones:
// they are neither rendered nor reported, so one frame cannot spin for long.
constexpr std::int64_t MAX_SWEPT_LOOPS = 64;

// Created or restarted from the tween phase on, a tween first advances in the next frame.
int HoldFrameNow() {
  Runtime* rt = Runtime::Installed();
  if (!rt) return -1;
  return rt->CurrentPhase() >= Phase::Tweens ? Time::FrameCount() : -1;
}

const Object* EntityOf(const Object* o) {
  auto* c = ObjectCast<const Component>(o);
  return c ? &c->GetEntity() : nullptr;
}

}  // namespace

TweenCore::TweenCore(std::int64_t us) : durationUs(std::max<std::int64_t>(0, us)), holdFrame(HoldFrameNow()) {}

void TweenCore::SetDelay(std::int64_t us) {
  delayUs_ = std::max<std::int64_t>(0, us);
  if (!started_ && posUs_ == 0) delayLeftUs_ = delayUs_;
}

void TweenCore::SetLoops(int count, LoopType type) {
  loops_ = count < 0 ? -1 : std::max(1, count);
  loopType_ = type;
}

void TweenCore::SetGuard(const Object* guard) {
  hasGuard_ = guard != nullptr;
  guard_ = Ref<Object>(guard);
  const Object* e = EntityOf(guard);
  hasGuardEntity_ = e != nullptr;
  guardEntity_ = Ref<Object>(e);
}

void TweenCore::SetTarget(const Object* target) {
  hasTarget_ = target != nullptr;
  target_ = Ref<Object>(target);
  const Object* e = EntityOf(target);
  hasTargetEntity_ = e != nullptr;
  targetEntity_ = Ref<Object>(e);
}

bool TweenCore::MatchesTarget(const Object& o) const {
  Ref<Object> r(&o);
  if (hasTarget_) return r == target_ || (hasTargetEntity_ && r == targetEntity_);
  return hasGuard_ && (r == guard_ || (hasGuardEntity_ && r == guardEntity_));
}

Object* TweenCore::TargetObject() const {
  if (hasTarget_) return target_.Get();
  return hasGuard_ ? guard_.Get() : nullptr;
}

std::int64_t TweenCore::TotalUs() const {
  if (durationUs == 0) return 0;
  if (loops_ < 0) return INFINITE_US;
  return durationUs * loops_;
}

std::int64_t TweenCore::LoopPositionUs() const { return Split(posUs_, true).time; }

int TweenCore::CompletedLoops() const {
  if (durationUs == 0) return complete_ ? 1 : 0;
  LoopPoint p = Split(posUs_, true);
  return static_cast<int>(p.time == durationUs ? p.loop + 1 : p.loop);
}

std::string TweenCore::Describe() const {
  std::string s = "tween";
  if (!id.empty()) s += " '" + id + "'";
  if (Object* o = TargetObject()) {
    if (auto* c = dynamic_cast<Component*>(o)) s += " on " + c->GetTransform().Path();
    else if (auto* e = dynamic_cast<Entity*>(o)) s += " on " + e->GetTransform().Path();
    else s += " on " + o->Name();
  }
  return s;
}

TweenCore::LoopPoint TweenCore::Split(std::int64_t pos, bool endOfLoop) const {
  if (pos <= 0 || durationUs <= 0) return {0, 0};
  const std::int64_t total = TotalUs();
  if (total != INFINITE_US && pos >= total) return {loops_ - 1, durationUs};
  const std::int64_t k = pos / durationUs, t = pos % durationUs;
  if (t == 0 && endOfLoop) return {k - 1, durationUs};
  return {k, t};
}

bool TweenCore::LoopForward(std::int64_t loop) const { return loopType_ != LoopType::PingPong || loop % 2 == 0; }

std::int64_t TweenCore::Inner(std::int64_t loop, std::int64_t time) const {
  return LoopForward(loop) ? time : durationUs - time;
}

bool TweenCore::Halted() const {
  for (const TweenCore* c = this; c; c = c->parent_) {
    if (c->killed_) return true;
  }
  return false;
}

TweenCore* TweenCore::Root() {
  TweenCore* c = this;
  while (c->parent_) c = c->parent_;
  return c;
}

void TweenCore::Call(std::function<void()>& fn) {
  if (!fn || Halted()) return;
  // Moved out for the call, so a callback that replaces itself does not destroy the running one.
  auto local = std::move(fn);
  fn = nullptr;
  local();
  if (!fn && !Halted()) fn = std::move(local);
}

void TweenCore::GotoFull(std::int64_t to, bool fire, bool forward) {
  // Most steps move forward inside one loop, touching neither of its ends: one render, no loop
  // boundary, no step counted and no completion, exactly what the general path below does for
  // them, without its clamping and sweep.
  if (started_ && !jumped_ && durationUs > 0 && to > posUs_) {
    const std::int64_t from = posUs_;
    const std::int64_t k = from / durationUs;
    const std::int64_t t0 = from - k * durationUs, t1 = to - k * durationUs;
    if (t1 < durationUs && (t0 > 0 || from == 0) && (loops_ < 0 || to < durationUs * loops_)) {
      Render(Inner(k, t0), Inner(k, t1), fire, false, LoopForward(k));
      posUs_ = to;
      if (Halted()) return;
      if (fire) Call(onUpdate);
      complete_ = false;
      return;
    }
  }
  const std::int64_t total = TotalUs();
  to = std::clamp<std::int64_t>(to, 0, total);
  if (!started_) {
    started_ = true;
    Startup();
    if (fire) Call(onStart);
    if (Halted()) return;
  }
  const std::int64_t from = posUs_;
  bool moved = false;
  bool reachedEnd;
  int steps = 0;
  if (durationUs == 0) {
    // No time to split: the tween is either at its start or at its end.
    if (forward == complete_ && !jumped_) {
      moved = false;
    } else {
      Render(0, 0, fire, jumped_, forward);
      jumped_ = false;
      moved = true;
      if (forward && !complete_) steps = 1;
    }
    reachedEnd = forward;
  } else {
    if (to != from || jumped_) {
      moved = true;
      if (to >= from) SweepForward(from, to, fire, steps);
      else SweepBackward(from, to, fire);
    }
    posUs_ = to;
    reachedEnd = to == total;
  }
  if (Halted()) return;
  if (fire && moved) Call(onUpdate);
  for (int i = 0; fire && i < steps && !Halted(); ++i) Call(onStepComplete);
  if (reachedEnd && !complete_) {
    complete_ = true;
    if (fire) Call(onComplete);
  } else if (!reachedEnd) {
    complete_ = false;
  }
}

void TweenCore::SweepForward(std::int64_t from, std::int64_t to, bool fire, int& steps) {
  const LoopPoint a = Split(from, true), b = Split(to, true);
  for (std::int64_t k = a.loop; k <= b.loop; ++k) {
    if (k > a.loop) {
      bool skipped = false;
      if (b.loop - k > MAX_SWEPT_LOOPS) {
        k = b.loop - MAX_SWEPT_LOOPS;
        skipped = true;
      }
      if (loopType_ == LoopType::Restart) {
        RenderStart();
        jumped_ = true;
      } else if (skipped) {
        if (Inner(k, 0) == 0) RenderStart();
        else RenderEnd();
        jumped_ = true;
      }
      if (Halted()) return;
    }
    const std::int64_t t0 = k == a.loop ? a.time : 0;
    const std::int64_t t1 = k == b.loop ? b.time : durationUs;
    if (t0 != t1 || jumped_) {
      Render(Inner(k, t0), Inner(k, t1), fire, jumped_, LoopForward(k));
      jumped_ = false;
      if (Halted()) return;
    }
    if (t1 == durationUs && !(k == a.loop && t0 == durationUs)) ++steps;
  }
}

void TweenCore::SweepBackward(std::int64_t from, std::int64_t to, bool fire) {
  const LoopPoint a = Split(from, true), b = Split(to, false);
  for (std::int64_t k = a.loop; k >= b.loop; --k) {
    if (k < a.loop) {
      bool skipped = false;
      if (k - b.loop > MAX_SWEPT_LOOPS) {
        k = b.loop + MAX_SWEPT_LOOPS;
        skipped = true;
      }
      if (loopType_ == LoopType::Restart) {
        RenderEnd();
        jumped_ = true;
      } else if (skipped) {
        if (Inner(k, durationUs) == 0) RenderStart();
        else RenderEnd();
        jumped_ = true;
      }
      if (Halted()) return;
    }
    const std::int64_t t0 = k == a.loop ? a.time : durationUs;
    const std::int64_t t1 = k == b.loop ? b.time : 0;
    if (t0 != t1 || jumped_) {
      Render(Inner(k, t0), Inner(k, t1), fire, jumped_, !LoopForward(k));
      jumped_ = false;
      if (Halted()) return;
    }
  }
}

void TweenCore::Rewind() {
  posUs_ = 0;
  complete_ = false;
  jumped_ = true;
  if (started_) RenderStart();
}

void TweenCore::JumpToEnd() {
  const std::int64_t total = TotalUs();
  if (total == INFINITE_US) return;
  if (!started_) {
    started_ = true;
    Startup();
  }
  posUs_ = total;
  complete_ = true;
  jumped_ = true;
  if (durationUs > 0 && Inner(loops_ - 1, durationUs) == 0) RenderStart();
  else RenderEnd();
}

template <class F>
void TweenCore::Guarded(F&& f) {
  ++busy_;
  try {
    f();
    // Without a request or a completion the settling step has nothing to do.
    if (busy_ == 1 && (completeRequested_ || restartRequested_ || killRequested_ || complete_)) FinishRootStep();
  } catch (const std::exception& e) {
    --busy_;
    Fail(e.what());
    return;
  } catch (...) {
    --busy_;
    Fail("unknown exception");
    return;
  }
  --busy_;
}

// Requests made by callbacks while the tween was running are carried out once it has settled.
void TweenCore::FinishRootStep() {
  for (int round = 0; round < 8 && !killed_; ++round) {
    if (completeRequested_) {
      completeRequested_ = false;
      DoComplete();
    } else if (restartRequested_) {
      restartRequested_ = false;
      DoRestart();
    } else {
      break;
    }
  }
  if (killed_) return;
  if (killRequested_ || (complete_ && !keepAlive)) {
    killRequested_ = false;
    KillNow();
  }
}

void TweenCore::Advance(std::int64_t dtUs) {
  if (killed_ || complete_ || !playing_ || parent_ || dtUs <= 0) return;
  // Nearly every frame of a running tween steps forward inside its loop, with no delay left and
  // neither end touched: what GotoFull's own quick path below does for such a step, in the same
  // order and under the same guard, without its calls, the clamping and the walk up to the root (a
  // root's only ancestor is itself).
  if (delayLeftUs_ <= 0 && started_ && !jumped_ && durationUs > 0 &&
      (loops_ < 0 || posUs_ + dtUs < durationUs * loops_)) {
    const std::int64_t from = posUs_, to = posUs_ + dtUs;
    // A tween of one pass is in its first, where the times are the positions.
    std::int64_t k = 0, t0 = from, t1 = to;
    if (loops_ != 1) {
      k = from / durationUs;
      t0 = from - k * durationUs;
      t1 = to - k * durationUs;
    }
    if (t1 < durationUs && (t0 > 0 || from == 0)) {
#ifndef NDEBUG
      // The quick step is proved in debug and sanitizer builds to go where the guarded one would.
      const std::int64_t total = TotalUs();
      const std::int64_t general = total == INFINITE_US ? from + dtUs : std::min(total, from + dtUs);
      const std::int64_t pass = from / durationUs;
      const bool sameTimes = pass == k && Inner(pass, from - pass * durationUs) == Inner(k, t0) &&
                             Inner(pass, to - pass * durationUs) == Inner(k, t1);
      if (general != to || Halted() != killed_ || !sameTimes) {
        LogError(Describe() + " took a quick step unlike the guarded one");
        std::abort();
      }
#endif
      Guarded([&] {
        const bool forward = k == 0 || LoopForward(k);
        Render(forward ? t0 : durationUs - t0, forward ? t1 : durationUs - t1, true, false, forward);
        posUs_ = to;
        if (!killed_) {
          if (onUpdate) Call(onUpdate);
          complete_ = false;
        }
      });
      return;
    }
  }
  Guarded([this, dtUs]() mutable {
    if (delayLeftUs_ > 0) {
      if (dtUs < delayLeftUs_) {
        delayLeftUs_ -= dtUs;
        return;
      }
      dtUs -= delayLeftUs_;
      delayLeftUs_ = 0;
    }
    const std::int64_t total = TotalUs();
    const std::int64_t to = total == INFINITE_US ? posUs_ + dtUs : std::min(total, posUs_ + dtUs);
    GotoFull(to, true, true);
  });
}

void TweenCore::KillNow() {
  if (killed_) return;
  killed_ = true;
  auto fn = std::move(onKill);
  onKill = nullptr;
  Release();
  if (fn) fn();
}

void TweenCore::KillSilently() {
  if (killed_) return;
  killed_ = true;
  Release();
}

void TweenCore::Release() {
  onStart = onUpdate = onStepComplete = onComplete = onKill = nullptr;
}

void TweenCore::Kill(bool complete) {
  if (killed_) return;
  if (parent_) {
    LogWarning(Describe() + " belongs to a sequence; kill the sequence instead");
    return;
  }
  if (busy_ > 0) {
    if (complete) completeRequested_ = killRequested_ = true;
    else KillNow();
    return;
  }
  Guarded([this, complete]() {
    if (complete) DoComplete();
    killRequested_ = true;
  });
}

void TweenCore::Complete() {
  if (killed_ || complete_) return;
  if (parent_) {
    LogWarning(Describe() + " belongs to a sequence; complete the sequence instead");
    return;
  }
  if (busy_ > 0) {
    completeRequested_ = true;
    return;
  }
  Guarded([this]() { DoComplete(); });
}

void TweenCore::DoComplete() {
  if (killed_ || complete_) return;
  if (!TargetAlive()) {
    KillSilently();
    return;
  }
  // An endless tween completes at the end of the loop it is in.
  if (loops_ < 0) loops_ = static_cast<int>(std::min<std::int64_t>(Split(posUs_, true).loop + 1, 1 << 30));
  delayLeftUs_ = 0;
  GotoFull(TotalUs(), true, true);
}

void TweenCore::Restart() {
  if (killed_) return;
  if (parent_) {
    LogWarning(Describe() + " belongs to a sequence; restart the sequence instead");
    return;
  }
  if (busy_ > 0) {
    restartRequested_ = true;
    return;
  }
  Guarded([this]() { DoRestart(); });
}

void TweenCore::DoRestart() {
  if (!TargetAlive()) {
    KillSilently();
    return;
  }
  Rewind();
  delayLeftUs_ = delayUs_;
  playing_ = true;
  holdFrame = HoldFrameNow();
}

void TweenCore::SetPlaying(bool playing) {
  if (parent_) {
    LogWarning(Describe() + " belongs to a sequence; pause or play the sequence instead");
    return;
  }
  playing_ = playing;
}

void TweenCore::Fail(const char* what) {
  TweenCore* root = Root();
  LogError(root->Describe() + " failed and was killed: " + what);
  root->KillSilently();
}

void Tweener::Render(std::int64_t, std::int64_t to, bool, bool, bool forward) {
  Apply(durationUs == 0 ? FractionAt(forward ? 1.0f : 0.0f) : Fraction(to));
}

void Tweener::RenderStart() { Apply(FractionAt(0.0f)); }
void Tweener::RenderEnd() { Apply(FractionAt(1.0f)); }

}  // namespace engine
