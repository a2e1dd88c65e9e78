#include "engine/core/World.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/StackList.h"
#include "engine/core/TreeChanges.h"
#include "engine/core/WakeLog.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
World* g_installed = nullptr;
std::unique_ptr<World> g_fallback;

using Subtree = StackList<Entity*, 16>;

// Moves with every change of any per-frame list's entries: an insert, an emptied entry, a gated
// entry set or cleared, a compaction.
std::uint64_t g_liveEntryChanges = 1;

// A run of gated entries of the update pass, as the pass last found it from its head: up to
// `end`, every entry empty or gated under `answer`, `draws` of them one draw. It stands while no
// entry has changed since (`changes`) and the gate answers the same.
struct GatedRun {
  std::uint64_t changes = 0;
  std::uint64_t answer = 0;
  std::size_t end = 0;
  std::size_t draws = 0;
};
struct GatedRuns {
  const void* list = nullptr;
  std::vector<GatedRun> byHead;
};
GatedRuns g_gatedRuns;

// The answer under which the update being visited declared itself gated, 0 when it did not. A
// component declares so with the gate's present answer as the last act of its update, so the
// next entry of the pass compares with it instead of asking the gate again.
std::uint64_t g_markedAnswer = 0;

void CollectSubtree(Entity* e, Subtree::Items& out) {
  out.push_back(e);
  Transform& t = e->GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) CollectSubtree(&t.GetChild(i)->GetEntity(), out);
}
}  // namespace

World::World() = default;

World::~World() {
  DestroyAll();
  // Components that outlive their world (held elsewhere) must not reach back into its lists.
  for (LiveHookList* live : {&liveUpdate_, &liveLate_, &liveFixed_}) {
    for (auto& e : live->entries) {
      if (e.ptr) e.ptr->liveHooks_ &= ~LIVE_BITS;
    }
  }
  if (g_installed == this) g_installed = nullptr;
}

World& World::Current() {
  if (g_installed) return *g_installed;
  if (!g_fallback) g_fallback = std::make_unique<World>();
  return *g_fallback;
}

World* World::Installed() { return g_installed; }
void World::Install(World* world) { g_installed = world; }

Entity& World::AdoptRoot(std::unique_ptr<Entity> e) {
  roots_.push_back(std::move(e));
  return *roots_.back();
}

std::unique_ptr<Entity> World::ReleaseRoot(Entity* e) {
  // From the back: the roots that come and go (effects out of a pool) are the latest ones.
  auto rit = std::find_if(roots_.rbegin(), roots_.rend(), [e](const auto& p) { return p.get() == e; });
  if (rit == roots_.rend()) return nullptr;
  auto it = std::prev(rit.base());
  auto owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

std::vector<Entity*> World::RootsInScene(int sceneTag) const {
  std::vector<Entity*> out;
  for (const auto& r : roots_) {
    if (r->SceneTag() == sceneTag) out.push_back(r.get());
  }
  return out;
}

Entity* World::FindRoot(std::string_view name) const {
  for (const auto& r : roots_) {
    if (r->Name() == name && !r->PendingDestroy()) return r.get();
  }
  return nullptr;
}

Entity* World::FindByPath(std::string_view path) const {
  size_t slash = path.find('/');
  Entity* root = FindRoot(path.substr(0, slash));
  if (!root || slash == std::string_view::npos) return root;
  Transform* t = root->GetTransform().Find(path.substr(slash + 1));
  return t ? &t->GetEntity() : nullptr;
}

void World::RegisterComponent(Component* c) {
  PersistentRef<Component> r(c);
  c->hookSeq_ = nextHookSeq_++;
#ifndef NDEBUG
  allUpdate_.push_back({c->hookSeq_, r});
  allLate_.push_back({c->hookSeq_, r});
  allFixed_.push_back({c->hookSeq_, r});
#endif
  pause_.push_back(r);
  focus_.push_back(r);
  quit_.push_back(r);
  pendingStart_.push_back({c->hookSeq_, r});
}

void World::NoteMayStart(Component* c) {
  if (c->hookSeq_ == 0 || c->started_) return;
  const std::uint64_t seq = c->hookSeq_;
  if (startVisit_.running) {
    // Registered during this pass: the next pass looks at it as new.
    if (seq >= startLimit_) return;
    auto& v = startVisit_.entries;
    auto it = std::lower_bound(v.begin(), v.end(), seq, [](const auto& e, std::uint64_t s) { return e.seq < s; });
    const auto pos = static_cast<std::size_t>(it - v.begin());
    if (pos > startVisit_.cursor) {
      // Its turn in this pass is still to come, as in a pass over every waiting component.
      if (it == v.end() || it->seq != seq) v.insert(it, {seq, PersistentRef<Component>(c)});
      return;
    }
  } else if (seq >= startsSeenSeq_) {
    return;  // new since the last pass: the next one looks at it anyway
  }
  if (c->liveHooks_ & START_RECHECK) return;
  c->liveHooks_ |= START_RECHECK;
  startRecheck_.push_back({seq, PersistentRef<Component>(c)});
}

void World::RunStarts() {
  const std::uint64_t limit = nextHookSeq_;
  auto& visit = startVisit_.entries;
  visit.clear();
  for (auto& e : startRecheck_) {
    if (Component* c = e.ref.Get()) {
      c->liveHooks_ &= ~START_RECHECK;
      if (!c->started_) visit.push_back(e);
    }
  }
  startRecheck_.clear();
  const auto bySeq = [](const auto& a, const auto& b) { return a.seq < b.seq; };
  std::sort(visit.begin(), visit.end(), bySeq);
  auto tail = std::lower_bound(pendingStart_.begin(), pendingStart_.end(), startsSeenSeq_,
                               [](const auto& e, std::uint64_t s) { return e.seq < s; });
  const auto rechecked = static_cast<std::ptrdiff_t>(visit.size());
  visit.insert(visit.end(), tail, pendingStart_.end());
  std::inplace_merge(visit.begin(), visit.begin() + rechecked, visit.end(), bySeq);
  startsSeenSeq_ = limit;
  if (visit.empty()) return;
#ifndef NDEBUG
  // A pass over every waiting component in registration order is what this stands for: each one
  // left unvisited must be unable to start at the moment that pass would have looked at it.
  std::size_t checked = 0;
  auto checkSkipped = [&](std::uint64_t upTo) {
    for (; checked < pendingStart_.size() && pendingStart_[checked].seq < upTo; ++checked) {
      Component* x = pendingStart_[checked].ref.Get();
      if (x && !x->started_ && x->created_ && x->IsActiveAndEnabled() && !x->PendingDestroy()) {
        LogError("the start pass skipped " + x->GetTransform().Path() + ", which could start");
        std::abort();
      }
    }
  };
#endif
  bool startedAny = false;
  startVisit_.running = true;
  startLimit_ = limit;
  for (startVisit_.cursor = 0; startVisit_.cursor < visit.size(); ++startVisit_.cursor) {
    Component* c = visit[startVisit_.cursor].ref.Get();
    if (!c || c->started_) continue;
    if (!c->created_ || !c->IsActiveAndEnabled() || c->PendingDestroy()) continue;  // waits
#ifndef NDEBUG
    checkSkipped(c->hookSeq_);
#endif
    c->started_ = true;
    startedAny = true;
    NoteMayRun(c);
    c->OnStart();
  }
  startVisit_.running = false;
#ifndef NDEBUG
  checkSkipped(limit);
#endif
  visit.clear();
  if (startedAny) {
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](const auto& e) {
                                         Component* c = e.ref.Get();
                                         return !c || c->started_;
                                       }),
                        pendingStart_.end());
  }
}

template <class F>
void World::RunHook(HookList& list, std::uint32_t bit, bool needStarted, F call) {
  size_t n = list.size();
  bool sawDead = false;
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i].Get();
    if (!c) {
      sawDead = true;
      continue;
    }
    if (c->missingHooks_ & bit) {
      list[i] = {};
      sawDead = true;
      continue;
    }
    if (!c->IsActiveAndEnabled() || (needStarted && !c->started_)) continue;
    call(c);
    if (c->missingHooks_ & bit) {
      list[i] = {};
      sawDead = true;
    }
  }
  if (sawDead) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& r) { return !r.Get(); }), list.end());
  }
}

bool World::RunsHook(const Component* c, std::uint32_t bit) {
  return !(c->missingHooks_ & bit) && c->started_ && c->IsActiveAndEnabled();
}

void World::NoteMayRun(Component* c) {
  if (c->hookSeq_ == 0 || !c->started_ || !c->IsActiveAndEnabled()) return;
  // Whatever may have changed, a sleeping component looks again.
  if (c->liveHooks_ & Component::SLEEPING) WakeLog::Note(++sleepChanges_, c);
  c->liveHooks_ &= ~Component::SLEEPING;
  EnterLive(liveUpdate_, c, Component::HOOK_UPDATE);
  EnterLive(liveLate_, c, Component::HOOK_LATE);
  EnterLive(liveFixed_, c, Component::HOOK_FIXED);
}

void World::EnterLive(LiveHookList& live, Component* c, std::uint32_t bit) {
  if ((c->liveHooks_ | c->missingHooks_) & bit) return;
  c->liveHooks_ |= bit;
  c->liveWorld_ = this;
  auto& v = live.entries;
  const std::uint64_t seq = c->hookSeq_;
  auto it = v.empty() || v.back().seq < seq
                ? v.end()
                : std::lower_bound(v.begin(), v.end(), seq, [](const auto& e, std::uint64_t s) { return e.seq < s; });
  if (it != v.end() && it->seq == seq) {
    // Its entry was emptied earlier and not yet compacted away: take the same place again.
    ++g_liveEntryChanges;
    it->ptr = c;
    it->drawStamp = 0;
#ifndef NDEBUG
    it->check = PersistentRef<Component>(c);
#endif
    return;
  }
  const auto pos = static_cast<std::size_t>(it - v.begin());
  LiveHookList::Entry entry{};
  entry.seq = seq;
  entry.ptr = c;
  entry.drawStamp = 0;
#ifndef NDEBUG
  entry.check = PersistentRef<Component>(c);
#endif
  ++g_liveEntryChanges;
  v.insert(it, entry);
  // An entry ahead of the one being visited has had its turn in this pass already.
  if (live.running && pos <= live.cursor) ++live.cursor;
}

void World::LeaveLive(LiveHookList& live, Component* c, std::uint32_t bit) {
  if (!(c->liveHooks_ & bit)) return;
  c->liveHooks_ &= ~bit;
  auto& v = live.entries;
  auto it = std::lower_bound(v.begin(), v.end(), c->hookSeq_, [](const auto& e, std::uint64_t s) { return e.seq < s; });
  if (it == v.end() || it->seq != c->hookSeq_ || it->ptr != c) {
    LogError("a component left a per-frame list that did not hold it: " + c->GetTransform().Path());
    std::abort();
  }
  // Emptied in place: indices stay as they are for a pass that may be running.
  ++g_liveEntryChanges;
  it->ptr = nullptr;
  live.sawDropped = true;
}

void World::LeaveLive(Component* c) {
  LeaveLive(liveUpdate_, c, Component::HOOK_UPDATE);
  LeaveLive(liveLate_, c, Component::HOOK_LATE);
  LeaveLive(liveFixed_, c, Component::HOOK_FIXED);
}

}  // namespace engine

void engine::Component::SleepUntilPlaced() {
  if (!(liveHooks_ & HOOK_UPDATE)) return;
  World::LeaveLive(liveWorld_->liveUpdate_, this, HOOK_UPDATE);
  liveHooks_ |= SLEEPING;
  static_cast<Component&>(entity_->GetTransform()).liveHooks_ |= WAKE_ON_PLACE;
}

void engine::Component::WakeNow() {
  liveHooks_ &= ~SLEEPING;
  WakeLog::Note(++World::sleepChanges_, this);
#ifndef NDEBUG
  // Asleep means it would be on the pass: whatever ends that clears the mark.
  if (!World::RunsHook(this, HOOK_UPDATE)) {
    LogError("a sleeping component woke that no longer qualifies for the update pass: " + GetTransform().Path());
    std::abort();
  }
#endif
  // At its registration place: a pass under way calls it this frame only if its turn is still to
  // come, as a pass over every component would.
  liveWorld_->EnterLive(liveWorld_->liveUpdate_, this, HOOK_UPDATE);
}

void engine::Transform::WakeSleepers() {
  liveHooks_ &= ~WAKE_ON_PLACE;
  WakeLog::Note(++World::sleepChanges_, this);
  for (auto& c : entity_->components_) c->Wake();
}

namespace engine {

template <class F>
void World::RunLiveHook(LiveHookList& live, [[maybe_unused]] std::vector<AllEntry>& all, std::uint32_t bit, F call) {
  // Components registered during the pass wait for the next one, as they did when the pass walked
  // the list of all components up to its length at the start.
  const std::uint64_t limit = nextHookSeq_;
#ifndef NDEBUG
  // Whatever the live list skips between two calls must be what a full pass would have skipped
  // at that moment: nothing runs between the two, so the state it would have seen is this one.
  std::size_t checked = 0;
  auto checkSkipped = [&](std::uint64_t upTo) {
    for (; checked < all.size() && all[checked].seq < upTo; ++checked) {
      Component* x = all[checked].ref.Get();
      if (x && RunsHook(x, bit)) {
        // Its turn comes now: what it would do must be nothing.
        if (bit == Component::HOOK_UPDATE && (x->liveHooks_ & Component::SLEEPING)) {
          x->CheckAsleep();
          continue;
        }
        LogError("a per-frame pass skipped " + x->GetTransform().Path() + ", which a pass over every component calls");
        std::abort();
      }
    }
  };
#endif
  live.running = true;
  // Every entry at the start came before the limit, and during the pass entries are only emptied
  // or inserted (compaction waits for its end). So the walk takes its bounds once and again only
  // when an insert has moved the list's end: then the visited entry's index is where EnterLive
  // kept the cursor, and the entries before the limit may be more. The end moves with every
  // insert, also one that moves the storage, for the new storage is taken while the old is still
  // held. Every component with a per-frame hook costs this loop once a frame.
  const LiveHookList::Entry* end = std::to_address(live.entries.end());
  std::size_t stop = live.entries.size();
  // The gate's answer for the run of one-draw entries under way: nothing runs between two entries
  // of a run, so what the gate reads stands through it. 0 while it is still to be asked.
  std::uint64_t runStamp = 0;
  // After an insert: the visited entry is where EnterLive kept the cursor.
  auto retakeBounds = [&](std::size_t& i) {
    end = std::to_address(live.entries.end());
    i = live.cursor;
    stop = static_cast<std::size_t>(
        std::lower_bound(live.entries.begin(), live.entries.end(), limit,
                         [](const auto& e, std::uint64_t s) { return e.seq < s; }) -
        live.entries.begin());
  };
  for (std::size_t i = 0; i < stop; ++i) {
    LiveHookList::Entry& visit = live.entries.data()[i];
    Component* c = visit.ptr;
    if (!c) continue;
    if (visit.drawStamp != 0) [[unlikely]] {
      if (runStamp == 0) {
        runStamp = oneDrawGate_();
#ifndef NDEBUG
        if (runStamp & NOTHING_BIT) {
          LogError("a one-draw gate answered a stamp with its top bit set");
          std::abort();
        }
#endif
      }
      if ((visit.drawStamp & ~NOTHING_BIT) == runStamp) {
        if (bit == Component::HOOK_UPDATE) {
          // Most frames the same runs of gated entries stand under the same answer: one found so
          // before, with no entry changed since, is taken whole. Nothing runs within a run, so
          // its draws are just that many in a row.
          auto& runs = g_gatedRuns;
          if (runs.list != &live) {
            runs.list = &live;
            runs.byHead.clear();
          }
          if (runs.byHead.size() < stop) runs.byHead.resize(live.entries.size());
          GatedRun& run = runs.byHead[i];
          const bool stands = run.changes == g_liveEntryChanges && run.answer == runStamp && run.end <= stop;
#ifdef NDEBUG
          if (stands) {
            for (std::size_t k = 0; k < run.draws; ++k) (void)Random::Engine().NextU64();
            i = run.end - 1;
            continue;
          }
#endif
          std::size_t runEnd = i;
          std::size_t draws = 0;
          for (; runEnd < stop; ++runEnd) {
            const LiveHookList::Entry& e = live.entries.data()[runEnd];
            if (!e.ptr) continue;
            if (e.drawStamp == 0 || (e.drawStamp & ~NOTHING_BIT) != runStamp) break;
            if (!(e.drawStamp & NOTHING_BIT)) ++draws;
          }
#ifndef NDEBUG
          if (stands && (run.end != runEnd || run.draws != draws)) {
            LogError("a kept run of gated updates no longer matches the list");
            std::abort();
          }
#endif
          run = GatedRun{g_liveEntryChanges, runStamp, runEnd, draws};
#ifdef NDEBUG
          for (std::size_t k = 0; k < draws; ++k) (void)Random::Engine().NextU64();
          i = runEnd - 1;
          continue;
#endif
        }
#ifndef NDEBUG
        const std::uint64_t seq = visit.seq;
        if (visit.check.Get() != c || !RunsHook(c, bit) || seq >= limit) {
          LogError("a per-frame list held a one-draw entry that no longer qualifies");
          std::abort();
        }
        // A sleeping component's check may wake it, which moves the entries after it.
        live.cursor = i;
        checkSkipped(seq);
        if (checked < all.size() && all[checked].seq == seq) ++checked;
        // It works the update out beside the draw.
        c->CheckAsleep();
        if (std::to_address(live.entries.end()) != end) retakeBounds(i);
#endif
        if (!(visit.drawStamp & NOTHING_BIT)) (void)Random::Engine().NextU64();
        continue;
      }
      // The stamp no longer stands, and will not again: the component is asked once more.
      ++g_liveEntryChanges;
      visit.drawStamp = 0;
    }
#ifndef NDEBUG
    // A copy: a sleeping component's check in checkSkipped may wake it, which can move the list.
    const LiveHookList::Entry entry = live.entries[i];
    if (entry.seq >= limit) {
      LogError("a per-frame pass reached a component registered during it");
      std::abort();
    }
    // An entry stands for a live component that qualifies, or it would have been emptied.
    if (entry.check.Get() != c || !RunsHook(c, bit)) {
      LogError("a per-frame list held a component that no longer qualifies");
      std::abort();
    }
    checkSkipped(entry.seq);
    if (checked < all.size() && all[checked].seq == entry.seq) ++checked;
#endif
    live.cursor = i;
    // Cleared for each call: after one that declares nothing, the next entry asks the gate.
    g_markedAnswer = 0;
    call(c);
    runStamp = g_markedAnswer;
#ifndef NDEBUG
    if (runStamp != 0 && oneDrawGate_() != runStamp) {
      LogError("an update declared itself gated under an answer its gate no longer gives: " +
               c->GetTransform().Path());
      std::abort();
    }
#endif
    // The hook was found missing by this very call: it leaves every later pass.
    if (c->missingHooks_ & bit) LeaveLive(live, c, bit);
    if (std::to_address(live.entries.end()) != end) [[unlikely]] retakeBounds(i);
  }
  live.running = false;
#ifndef NDEBUG
  checkSkipped(limit);
  all.erase(std::remove_if(all.begin(), all.end(),
                           [bit](const auto& e) {
                             Component* x = e.ref.Get();
                             return !x || (x->missingHooks_ & bit);
                           }),
            all.end());
#endif
  if (live.sawDropped) {
    live.sawDropped = false;
    ++g_liveEntryChanges;
    live.entries.erase(std::remove_if(live.entries.begin(), live.entries.end(), [](const auto& e) { return !e.ptr; }),
                       live.entries.end());
  }
}

void World::UpdateIsOneDraw(Component* c, OneDrawGate gate, std::uint64_t stamp) { MarkGated(c, gate, stamp, 0); }

void World::UpdateIsNothing(Component* c, OneDrawGate gate, std::uint64_t stamp) {
  MarkGated(c, gate, stamp, NOTHING_BIT);
}

void World::MarkGated(Component* c, OneDrawGate gate, std::uint64_t stamp, std::uint64_t kind) {
  World* w = c->liveWorld_;
  if (w == nullptr || stamp == 0 || !(c->liveHooks_ & Component::HOOK_UPDATE)) return;
  LiveHookList& live = w->liveUpdate_;
  if (!live.running || live.cursor >= live.entries.size() || live.entries[live.cursor].ptr != c) return;
#ifndef NDEBUG
  if (oneDrawGate_ != nullptr && oneDrawGate_ != gate) {
    LogError("a second gate for one-draw updates: " + c->GetTransform().Path());
    std::abort();
  }
  if (stamp & NOTHING_BIT) {
    LogError("a one-draw stamp with its top bit set: " + c->GetTransform().Path());
    std::abort();
  }
#endif
  oneDrawGate_ = gate;
  ++g_liveEntryChanges;
  live.entries[live.cursor].drawStamp = stamp | kind;
  g_markedAnswer = stamp;
}

void World::RunUpdates() {
  RunLiveHook(liveUpdate_, allUpdate_, Component::HOOK_UPDATE, [](Component* c) { c->OnUpdate(); });
}
void World::RunLateUpdates() {
  RunLiveHook(liveLate_, allLate_, Component::HOOK_LATE, [](Component* c) { c->OnLateUpdate(); });
}
void World::RunFixedSteps() {
  RunLiveHook(liveFixed_, allFixed_, Component::HOOK_FIXED, [](Component* c) { c->OnFixedStep(); });
}
void World::SendAppPause(bool paused) {
  RunHook(pause_, Component::HOOK_PAUSE, false, [paused](Component* c) { c->OnAppPause(paused); });
}
void World::SendAppFocus(bool focused) {
  RunHook(focus_, Component::HOOK_FOCUS, false, [focused](Component* c) { c->OnAppFocus(focused); });
}
void World::SendAppQuit() {
  RunHook(quit_, Component::HOOK_QUIT, false, [](Component* c) { c->OnAppQuit(); });
}

std::uint64_t World::AddInvoke(Component* owner, float delay, float interval, std::function<void()> fn,
                               std::string name) {
  Invoke inv;
  inv.id = nextInvokeId_++;
  inv.owner = Ref<Component>(owner);
  inv.ownerKey = PersistentRef<Component>(owner);
  inv.dueUs = Time::State().elapsedUs + SecondsToMicros(std::max(0.0f, delay));
  inv.intervalUs = interval > 0 ? std::max<std::int64_t>(1, SecondsToMicros(interval)) : -1;
  inv.fn = std::move(fn);
  inv.name = std::move(name);
  invokes_.push_back(std::move(inv));
  return invokes_.back().id;
}

void World::CancelInvokes(const Component* owner, std::string_view name) {
  for (auto& inv : invokes_) {
    if (inv.ownerKey.Get() == owner && (name.empty() || inv.name == name)) inv.cancelled = true;
  }
}

bool World::HasInvokes(const Component* owner, std::string_view name) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invoke& inv) {
    return !inv.cancelled && inv.ownerKey.Get() == owner && inv.owner.Get() && (name.empty() || inv.name == name);
  });
}

void World::RunInvokes() {
  const std::int64_t now = Time::State().elapsedUs;
  // Earlier due times first; equal times in the order they were asked for. Invokes added by a
  // callback only append, so the indices taken here stay valid through the pass.
  std::vector<std::pair<std::int64_t, size_t>> due;
  for (size_t i = 0; i < invokes_.size(); ++i) {
    if (!invokes_[i].cancelled && invokes_[i].dueUs <= now) due.emplace_back(invokes_[i].dueUs, i);
  }
  std::sort(due.begin(), due.end());
  for (const auto& [when, i] : due) {
    Invoke& inv = invokes_[i];
    if (inv.cancelled) continue;
    Component* owner = inv.owner.Get();
    if (!owner || !owner->GetEntity().IsActiveInTree()) {
      inv.cancelled = true;
      continue;
    }
    auto fn = inv.fn;
    if (inv.intervalUs > 0) inv.dueUs += inv.intervalUs;
    else inv.cancelled = true;
    fn();
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [](const Invoke& i) { return i.cancelled || !i.owner.Get(); }),
                 invokes_.end());
}

void World::StopEverythingOwnedBy(Component* c) {
  if (c->hadRoutines_) MainScheduler().StopOwnedBy(c);
  CancelInvokes(c);
}

void World::ScheduleDestroy(Object* obj, float delay) {
  if (!obj) return;
  if (ObjectCast<Transform>(obj)) {
    LogWarning("a Transform cannot be destroyed on its own; destroy its entity");
    return;
  }
  std::int64_t due = Time::State().elapsedUs + SecondsToMicros(std::max(0.0f, delay));
  if (delay <= 0) obj->pendingDestroy_ = true;
  destroys_.push_back({PersistentRef<Object>(obj), due});
}

void World::RunDestroys() {
  // Destroys asked for by OnDestroy hooks of this pass run in the same pass.
  for (int round = 0; round < 16; ++round) {
    const std::int64_t now = Time::State().elapsedUs;
    std::vector<PersistentRef<Object>> due;
    std::vector<PendingDestroy> later;
    for (auto& d : destroys_) {
      if (!d.target.Get()) continue;
      if (d.dueUs <= now) due.push_back(d.target);
      else later.push_back(d);
    }
    destroys_ = std::move(later);
    if (due.empty()) return;
    for (auto& r : due) {
      Object* o = r.Get();
      if (!o) continue;
      if (auto* e = ObjectCast<Entity>(o)) DestroyEntityNow(e);
      else if (auto* c = ObjectCast<Component>(o)) DestroyComponentNow(c);
    }
  }
}

void World::DestroyEntityNow(Entity* e) {
  Subtree subtreeList;
  auto& subtree = subtreeList.items;
  CollectSubtree(e, subtree);
  for (Entity* x : subtree) {
    x->pendingDestroy_ = true;
    for (auto& c : x->components_) {
      c->pendingDestroy_ = true;
      StopEverythingOwnedBy(c.get());
    }
  }
  for (Entity* x : subtree) {
    StackList<Component*, 8> compList;
    auto& comps = compList.items;
    for (auto& c : x->components_) comps.push_back(c.get());
    for (Component* c : comps) {
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
      }
      if (c->created_) c->OnDestroy();
    }
    // Routines started by the hooks above die with the entity too.
    for (auto& c : x->components_) StopEverythingOwnedBy(c.get());
  }
  for (auto& l : goneListeners_) {
    for (Entity* x : subtree) l(*x);
  }
  Transform* p = e->GetTransform().parent_;
  std::unique_ptr<Entity> owned;
  e->GetTransform().NoteStructureChange();
  if (p) p->AddRectsBelow(-e->GetTransform().rectsBelow_);
  if (p) {
    auto& list = p->children_;
    auto it = std::find_if(list.begin(), list.end(), [e](const auto& q) { return q.get() == e; });
    if (it != list.end()) {
      owned = std::move(*it);
      list.erase(it);
    }
  } else {
    owned = ReleaseRoot(e);
  }
  owned.reset();
}

void World::DestroyComponentNow(Component* c) {
  c->pendingDestroy_ = true;
  StopEverythingOwnedBy(c);
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  if (c->created_) c->OnDestroy();
  StopEverythingOwnedBy(c);
  c->GetEntity().RemoveComponent(c);
}

void World::DestroyAll() {
  while (!roots_.empty()) {
    Entity* e = roots_.back().get();
    DestroyEntityNow(e);
    if (!roots_.empty() && roots_.back().get() == e) roots_.pop_back();
  }
  destroys_.clear();
  invokes_.clear();
  pendingStart_.clear();
  startRecheck_.clear();
}

}  // namespace engine
