/*
 * Runs coroutines cooperatively in the order they were started. Launch resumes a routine up to its
 * first wait, WaitAwaiter::await_suspend writes what it waits for into its RoutineEntry, and
 * RunPass or RunFixed resumes it when that is over. A child shares its parent's entry, where leaf
 * names the innermost coroutine to resume and top the outermost one to destroy. Finished and
 * stopped routines go through Free, which puts off destroying frames while a pass is under way;
 * Compact later drops the emptied entries.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"

namespace engine {

// A finished child hands control straight to its parent, without waiting for another pass. The
// outermost routine marks the entry done and returns to Scheduler::Resume, which called it; its
// frame stays suspended so that AfterResume can still read the error.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
  auto& p = h.promise();
  if (p.parent) {
    if (p.entry) p.entry->leaf = p.parent;
    return p.parent;
  }
  if (p.entry) p.entry->done = true;
  return std::noop_coroutine();
}

void Routine::promise_type::WaitAwaiter::await_suspend(Handle h) noexcept {
  RoutineEntry* e = h.promise().entry;
  if (!e) return;
  const TimeState& t = Time::State();
  // The waiting coroutine may be a nested child, so this is the one to resume, not top.
  e->leaf = h;
  if (e->scheduler) e->scheduler->NoteWait(e->wait, kind);
  e->wait = kind;
  e->pred = std::move(pred);
  e->negate = negate;
  // RunPass compares this with the current frame: a wait begun in frame 10 can end in frame 11 at
  // the earliest, even for zero seconds.
  e->suspendFrame = t.frameCount;
  e->suspendFixedStep = t.fixedStepCount;
  // With elapsedUs at 2000000, a wait of half a second ends at 2500000. Scaled and real time each
  // keep to their own clock, here and in RunPass.
  if (kind == WaitKind::ScaledTime) e->untilUs = t.elapsedUs + amountUs;
  if (kind == WaitKind::RealTime) e->untilUs = t.unscaledElapsedUs + amountUs;
}

using WaitAwaiter = Routine::promise_type::WaitAwaiter;

WaitAwaiter Routine::promise_type::await_transform(NextFrame) { return {this, WaitKind::Frame, 0, {}, false}; }
WaitAwaiter Routine::promise_type::await_transform(Seconds s) {
  return {this, WaitKind::ScaledTime, SecondsToMicros(s.s), {}, false};
}
WaitAwaiter Routine::promise_type::await_transform(RealSeconds s) {
  return {this, WaitKind::RealTime, SecondsToMicros(s.s), {}, false};
}
WaitAwaiter Routine::promise_type::await_transform(FixedStep) { return {this, WaitKind::Fixed, 0, {}, false}; }
WaitAwaiter Routine::promise_type::await_transform(Until u) { return MakePredicate(std::move(u.pred), false); }
WaitAwaiter Routine::promise_type::await_transform(While w) { return MakePredicate(std::move(w.pred), true); }
WaitAwaiter Routine::promise_type::MakePredicate(std::function<bool()> pred, bool negate) {
  return {this, WaitKind::Predicate, 0, std::move(pred), negate};
}

// Links the child into the parent's entry and starts it at once by returning its handle. The
// awaited Routine still owns the child's frame.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  auto& cp = h_.promise();
  cp.parent = parent;
  cp.entry = parent.promise().entry;
  if (cp.entry) cp.entry->leaf = h_;
  return h_;
}

// Moves a child's exception into the parent, level by level, until something catches it or it
// reaches the top, where AfterResume logs it.
void Routine::await_resume() {
  if (h_ && h_.promise().error) {
    auto err = std::exchange(h_.promise().error, nullptr);
    std::rethrow_exception(err);
  }
}

bool RoutineHandle::IsRunning() const { return scheduler_ && scheduler_->IsRunning(id_); }
void RoutineHandle::Stop() const {
  if (scheduler_) scheduler_->Stop(*this);
}

Scheduler::Scheduler(std::string name) : name_(std::move(name)) {}
Scheduler::~Scheduler() { DestroyAll(); }

RoutineHandle Scheduler::Start(Routine routine, Ref<Object> watch) {
  return Launch(std::move(routine), [&watch](RoutineEntry& e) {
    // A null watch means no watch at all; otherwise the routine would be stopped at its first
    // check.
    if (watch) {
      e.watch = watch;
      e.hasWatch = true;
    }
  });
}

RoutineHandle Scheduler::StartOwned(Routine routine, Object* owner, std::string label) {
  return Launch(std::move(routine), [&](RoutineEntry& e) {
    e.owner = Ref<Object>(owner);
    e.ownerPersistent = PersistentRef<Object>(owner);
    // Tells a routine started without an owner from one whose owner has since gone, as both read
    // null.
    e.hasOwner = owner != nullptr;
    e.ownerComponent = ObjectCast<Component>(owner);
    e.label = std::move(label);
  });
}

// The entry is complete before Resume, because the routine's first stretch runs inside this call
// and may already wait or fail. An invalid routine gives an empty handle.
RoutineHandle Scheduler::Launch(Routine routine, const std::function<void(RoutineEntry&)>& setup) {
  if (!routine.Valid()) return {};
  auto owned = std::make_unique<RoutineEntry>();
  RoutineEntry& e = *owned;
  e.id = nextId_++;
  e.scheduler = this;
  e.top = routine.Release();
  e.leaf = e.top;
  e.top.promise().entry = &e;
  setup(e);
  // Compacts only when no walk is under way and more than half of at least 64 entries are dead: of
  // 100 entries, 51 dead are enough and 50 are not.
  if (iterating_ == 0 && passDepth_ == 0 && entries_.size() >= 64 && deadCount_ * 2 > entries_.size()) Compact();
  entries_.push_back(std::move(owned));
  byId_[e.id] = &e;
  // Read before Resume, since the entry may be gone afterwards: destroying its frame can start
  // another routine, and that Launch may compact.
  std::uint64_t id = e.id;
  Resume(e);
  return {this, id};
}

RoutineEntry* Scheduler::Find(std::uint64_t id) const {
  auto it = byId_.find(id);
  return it == byId_.end() ? nullptr : it->second;
}

bool Scheduler::IsRunning(std::uint64_t id) const {
  RoutineEntry* e = Find(id);
  return e && e->top && !e->done && !e->stopped;
}

int Scheduler::Count() const {
  int n = 0;
  for (const auto& e : entries_) {
    if (e->top && !e->done && !e->stopped) ++n;
  }
  return n;
}

// While running is set, Stop only marks the entry and Compact keeps it, so an executing frame
// isn't destroyed under itself. The wait is reset first so that the next NoteWait starts from None
// and the fixed-step count stays balanced.
void Scheduler::Resume(RoutineEntry& e) {
  e.running = true;
  NoteWait(e.wait, WaitKind::None);
  e.wait = WaitKind::None;
  e.leaf.resume();
  e.running = false;
  AfterResume(e);
}

void Scheduler::AfterResume(RoutineEntry& e) {
  if (e.done) {
    if (auto err = e.top ? e.top.promise().error : nullptr) {
      std::string what = "unknown exception";
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& ex) {
        what = ex.what();
      } catch (...) {
      }
      LogError("routine" + (e.label.empty() ? std::string() : " of " + e.label) + " on " + name_ +
               " failed: " + what);
    }
    Free(e);
  } else if (e.stopped) {
    // Stopped during its own run; it has now reached a wait, so its frame can go.
    Free(e);
  }
}

// During a pass the frame is only queued, once for each entry, because destroying it runs its
// locals' destructors, which may start or stop other routines.
void Scheduler::Free(RoutineEntry& e) {
  e.done = true;
  e.pred = nullptr;
  if (!e.top) return;
  if (passDepth_ > 0) {
    if (std::find(deferredFree_.begin(), deferredFree_.end(), &e) == deferredFree_.end()) deferredFree_.push_back(&e);
    return;
  }
  DestroyFrame(e);
}

// Handles of another scheduler are ignored, and ids are not reused, so a stale handle can't stop a
// newer routine.
void Scheduler::Stop(RoutineHandle handle) {
  if (handle.Owner() != this) return;
  RoutineEntry* e = Find(handle.Id());
  if (!e || e->done) return;
  e->stopped = true;
  if (!e->running) Free(*e);
}

void Scheduler::StopAll() {
  iterating_++;
  passDepth_++;  // frames of routines present now are freed together, after any pass under way
  for (size_t i = 0; i < entries_.size(); ++i) {
    RoutineEntry& e = *entries_[i];
    if (e.done) continue;
    e.stopped = true;
    if (!e.running) Free(e);
  }
  passDepth_--;
  if (passDepth_ == 0) {
    // The list is taken out of the member first, as a destructor run below may queue more.
    // Destroying after the walk also spares routines those destructors start.
    auto deferred = std::exchange(deferredFree_, {});
    for (RoutineEntry* e : deferred) {
      DestroyFrame(*e);
    }
  }
  iterating_--;
}

// Matches through ownerPersistent, since owner may already read null. Outside a pass the frames
// are destroyed during the walk, so a routine that a destructor starts for the same owner is
// reached and stopped too.
void Scheduler::StopOwnedBy(const Object* owner) {
  if (!owner) return;
  iterating_++;
  for (size_t i = 0; i < entries_.size(); ++i) {
    RoutineEntry& e = *entries_[i];
    if (e.done || !e.hasOwner) continue;
    if (e.ownerPersistent.Get() != owner) continue;
    e.stopped = true;
    if (!e.running) Free(e);
  }
  iterating_--;
}

// False ends the routine for good: both callers stop and free it. An inactive entity therefore
// doesn't pause its routines.
bool Scheduler::Runnable(RoutineEntry& e) {
  if (e.hasWatch && !e.watch.Get()) return false;
  if (e.hasOwner) {
    Object* o = e.owner.Get();
    if (!o) return false;
    // While the owner reads live it is the object the component pointer was taken from.
    if (Component* c = e.ownerComponent) {
      if (!c->GetEntity().IsActiveInTree()) return false;
    }
  }
  return true;
}

void Scheduler::RunPass() {
  const TimeState& t = Time::State();
  passDepth_++;
  iterating_++;
  // Walks by index because a resumed routine may start others and grow entries_; the entries
  // themselves don't move. New ones are reached in this pass, but the frame check below holds them
  // back.
  for (size_t i = 0; i < entries_.size(); ++i) {
    RoutineEntry& e = *entries_[i];
    if (e.done || e.stopped || !e.top || e.running) continue;
    if (e.suspendFrame >= t.frameCount) continue;
    if (!Runnable(e)) {
      e.stopped = true;
      Free(e);
      continue;
    }
    bool ready = false;
    switch (e.wait) {
      case WaitKind::Frame: ready = true; break;
      case WaitKind::ScaledTime: ready = t.elapsedUs >= e.untilUs; break;
      case WaitKind::RealTime: ready = t.unscaledElapsedUs >= e.untilUs; break;
      case WaitKind::Predicate:
        try {
          // Until resumes when its predicate gives true, While when it gives false. An empty
          // predicate counts as false.
          ready = (e.pred && e.pred()) != e.negate;
        } catch (const std::exception& ex) {
          LogError("routine" + (e.label.empty() ? std::string() : " of " + e.label) + " wait failed: " + ex.what());
          e.stopped = true;
          Free(e);
          continue;
        }
        break;
      case WaitKind::Fixed:
      case WaitKind::None: break;
    }
    if (ready) Resume(e);
  }
  iterating_--;
  passDepth_--;
  // Only the outermost pass destroys the queued frames; a nested one leaves them to it.
  if (passDepth_ == 0) {
    auto deferred = std::exchange(deferredFree_, {});
    for (RoutineEntry* e : deferred) {
      DestroyFrame(*e);
    }
    // Only a freed frame leaves an entry to drop, and each one freed is counted.
    if (deadCount_ > 0) {
      Compact();
    } else {
#ifndef NDEBUG
      for (const auto& e : entries_) {
        if (!e->top && !e->running) {
          LogError("scheduler " + name_ + " holds a finished entry it did not count");
          std::abort();
        }
      }
#endif
    }
  }
}

void Scheduler::RunFixed() {
#ifndef NDEBUG
  // Debug and sanitizer builds count the fixed-step waiters beside the kept count.
  int waiting = 0;
  for (const auto& e : entries_) {
    if (e->top && e->wait == WaitKind::Fixed) ++waiting;
  }
  if (waiting != fixedWaiters_) {
    LogError("scheduler " + name_ + " counts " + std::to_string(fixedWaiters_) + " fixed-step waiters but holds " +
             std::to_string(waiting));
    std::abort();
  }
#endif
  // With no routine waiting for the step the walk would resume none and free none.
  if (fixedWaiters_ == 0 && deferredFree_.empty()) return;
  const TimeState& t = Time::State();
  passDepth_++;
  iterating_++;
  for (size_t i = 0; i < entries_.size(); ++i) {
    RoutineEntry& e = *entries_[i];
    if (e.done || e.stopped || !e.top || e.running || e.wait != WaitKind::Fixed) continue;
    // A wait begun in step 7 ends in step 8, so a routine can advance several times in a frame
    // that runs several steps.
    if (e.suspendFixedStep >= t.fixedStepCount) continue;
    if (!Runnable(e)) {
      e.stopped = true;
      Free(e);
      continue;
    }
    Resume(e);
  }
  iterating_--;
  passDepth_--;
  // No compaction here: deadCount_ stays up, and the next outermost RunPass or a crowded Launch
  // does it.
  if (passDepth_ == 0) {
    auto deferred = std::exchange(deferredFree_, {});
    for (RoutineEntry* e : deferred) {
      DestroyFrame(*e);
    }
  }
}

void Scheduler::DestroyFrame(RoutineEntry& e) {
  if (!e.top) return;
  // A frame destroyed waits for nothing; its locals' destructors may start other routines.
  NoteWait(e.wait, WaitKind::None);
  e.wait = WaitKind::None;
  // top is emptied before the frame goes, so a nested call finds nothing to destroy twice. The
  // entry isn't touched afterwards, as a destructor's Launch may have compacted it away.
  std::exchange(e.top, {}).destroy();
  deadCount_++;
}

// Moves entries, so no walk over entries_ may be under way. Running entries stay even without a
// frame, because Resume still has to return to them.
void Scheduler::Compact() {
  auto it = std::remove_if(entries_.begin(), entries_.end(), [this](const std::unique_ptr<RoutineEntry>& e) {
    if (e->top || e->running) return false;
    byId_.erase(e->id);
    return true;
  });
  entries_.erase(it, entries_.end());
  deadCount_ = 0;
}

// Each entry is marked before its frame is destroyed, so a destructor that uses the routine's
// handle sees it as not running and Stop does nothing.
void Scheduler::DestroyAll() {
  for (auto& e : entries_) {
    e->done = true;
    e->stopped = true;
    if (e->top) std::exchange(e->top, {}).destroy();
  }
  deferredFree_.clear();
  entries_.clear();
  byId_.clear();
  fixedWaiters_ = 0;
}

// Built at the first call; at exit its destructor destroys the frames still left.
Scheduler& MainScheduler() {
  static Scheduler s("main");
  return s;
}

Scheduler& LevelScheduler() {
  static Scheduler s("level");
  return s;
}

}  // namespace engine
