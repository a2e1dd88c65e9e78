/*
 * Builds a queue of idle animations from the level's goals and plays it round and round while the
 * level runs. RegistGoalAnimation turns goal kinds into entries, RegistAnimation computes how long
 * each one lasts, and ProcessAnimation drops old goal entries and starts the one routine that
 * walks the queue. That routine hands each entry to PlayAnimation, which finds matching pieces
 * under the slot group and starts some of them, then sleeps for the entry's time. The property of
 * an entry is shared with the pieces playing it, so its counter must be reset between passes.
 */
#include "pieces/common/AnimationController.h"

#include <algorithm>
#include <functional>

#include "data/util/Utils.h"
#include "engine/core/Entity.h"
#include "engine/time/Time.h"
#include "pieces/common/AnimationObject.h"
#include "pieces/common/LevelLink.h"

namespace game {

namespace {

bool BoardIsQuiet() { return LevelLink::CanIWait(); }

}  // namespace

AnimationController::AnimationController() {
  using T = IdleAnimationType;
  // The table is filled before the loop kinds are registered below, because RegistAnimation reads
  // the seconds at once; in the other order those entries would get a time of 0.
  dicAnimationTimeOfType.Add(T::Pause, 0.0f);
  dicAnimationTimeOfType.Add(T::Crow, 10.767f);
  dicAnimationTimeOfType.Add(T::MagicalCrow, 11.15f);
  dicAnimationTimeOfType.Add(T::ChocolateJail, 1.5f);
  dicAnimationTimeOfType.Add(T::PastryBag, 1.0f);
  dicAnimationTimeOfType.Add(T::RescueFriend, 2.0f);
  dicAnimationTimeOfType.Add(T::Chameleon, 1.0f);
  dicAnimationTimeOfType.Add(T::ColorHVBomb, 1.5f);
  dicAnimationTimeOfType.Add(T::SimpleBomb, 1.0f);
  dicAnimationTimeOfType.Add(T::Rainbow, 3.0f);
  dicAnimationTimeOfType.Add(T::SmallCandy, 5.0f);
  dicAnimationTimeOfType.Add(T::GingermanUnderTile, 2.0f);
  dicAnimationTimeOfType.Add(T::MIlk, 2.0f);
  dicAnimationTimeOfType.Add(T::LurivanExit, 2.483f);
  dicAnimationTimeOfType.Add(T::BringdownEntryExit, 1.0f);
  dicAnimationTimeOfType.Add(T::RailPortal, 1.0f);
  dicAnimationTimeOfType.Add(T::BoardLine, 2.0f);
  dicAnimationTimeOfType.Add(T::Chip2x2, 3.0f);

  // The loop kinds are registered here rather than on the controller's first frame: pieces built
  // in the same frame as the controller (or before its object is switched on) ask for them on
  // their own first frame, and must not be frozen for asking too early.
  for (T kind : {T::ColorHVBomb, T::SimpleBomb, T::SmallCandy, T::Rainbow, T::Chameleon, T::BoardLine, T::Chip2x2}) {
    // Registering as Loop also puts the kind in listLoopAnimation, which is what
    // IsRegistedLoopAnimation searches.
    RegistAnimation(kind, QueueType::Loop, 1, 0.0f, -1);
  }
}

void AnimationController::RegistAnimation(IdleAnimationType aniType, QueueType queuetype, int count, float pauseTIme,
                                          int numOfAniObj) {
  auto property = std::make_shared<AnimationProperty>();
  if (queuetype == QueueType::Loop) {
    property->isLoop = true;
    listLoopAnimation.push_back(aniType);
  }
  if (aniType == IdleAnimationType::Pause) {
    property->time = pauseTIme;
  } else {
    const float* seconds = dicAnimationTimeOfType.Find(aniType);
    // ChocolateJail with a count of 2 waits 1.5 * 2 = 3 s, long enough for both plays. A kind
    // missing from the table gets 0 and does not hold up the queue.
    property->time = (seconds != nullptr ? *seconds : 0.0f) * static_cast<float>(count);
  }
  property->numOfAniObj = numOfAniObj;
  property->numOfAni = count;
  if (queuetype == QueueType::Goal) {
    const int frame = engine::Time::FrameCount();
    // Only the first goal entry of a frame notes the queue's length; later ones in that frame
    // belong to the same batch. ProcessAnimation uses this mark to tell new entries from old.
    if (frame != goalRegistFrame_) {
      goalRegistFrame_ = frame;
      firstGoalEntryOfFrame_ = animationQueueGoal.size();
    }
  }
  GetQueueByOrder(queuetype).emplace_back(aniType, std::move(property));
}

void AnimationController::RegistGoalAnimation() { RegistGoalAnimation(LevelLink::CollectKindsOnDisplay()); }

void AnimationController::RegistGoalAnimation(const std::vector<CollectBlockType>& collectKinds) {
  using T = IdleAnimationType;
  for (CollectBlockType kind : collectKinds) {
    switch (kind) {
      case CollectBlockType::RescueGingerMan:
        // The last argument limits the entry to five pieces, drawn afresh on each pass.
        RegistAnimation(T::GingermanUnderTile, QueueType::Goal, 2, 0.0f, 5);
        break;
      case CollectBlockType::Crow:
        RegistAnimation(T::Crow, QueueType::Goal, 1, 0.0f, 5);
        break;
      case CollectBlockType::RescueFriend:
        RegistAnimation(T::RescueFriend, QueueType::Goal, 2, 0.0f, 5);
        break;
      case CollectBlockType::ChocolateJail:
        RegistAnimation(T::ChocolateJail, QueueType::Goal, 2, 0.0f, 5);
        break;
      case CollectBlockType::MagicalCrow:
        RegistAnimation(T::MagicalCrow, QueueType::Goal, 1, 0.0f, 5);
        break;
      default:
        break;
    }
    // Added outside the switch, so a kind without an animation still lengthens the pass: Crow plus
    // one such kind takes 10.767 s and four pauses of 3 s, 22.767 s in all.
    RegistAnimation(T::Pause, QueueType::Goal, 1, waitingNextAnimationTime, -1);
    RegistAnimation(T::Pause, QueueType::Goal, 1, waitingNextAnimationTime, -1);
  }
}

bool AnimationController::IsRegistedLoopAnimation(IdleAnimationType type) const {
  return std::find(listLoopAnimation.begin(), listLoopAnimation.end(), type) != listLoopAnimation.end();
}

void AnimationController::ProcessAnimation() {
  // The controller outlives a level when a level is retried or followed without a new game
  // scene; without this, every start would add a routine and append its goals to the last
  // level's, and the routines would play the doubled queue over each other.
  if (!goalRoutine_.Empty()) StopRoutine(goalRoutine_);
  goalRoutine_ = {};
  if (goalRegistFrame_ == engine::Time::FrameCount()) {
    // With 12 old entries and 6 registered this frame the mark is 12, so the first 12 go and 6
    // stay. The minimum keeps the erase within the queue, which is public and may have become
    // shorter.
    const auto keepFrom = static_cast<std::ptrdiff_t>(std::min(firstGoalEntryOfFrame_, animationQueueGoal.size()));
    animationQueueGoal.erase(animationQueueGoal.begin(), animationQueueGoal.begin() + keepFrom);
  } else {
    animationQueueGoal.clear();
  }
  // The kept entries now start at index 0, so goals added later in this same frame still count as
  // the same batch.
  firstGoalEntryOfFrame_ = 0;
  goalRoutine_ = StartRoutine(ProcessAnimationByQueueOrder(QueueType::Goal));
}

engine::Routine AnimationController::ProcessAnimationByQueueOrder(QueueType queuetype) {
  std::function<bool()> quiet = &BoardIsQuiet;
  // The quiet board is awaited once, ahead of the loop; later passes run on the entries' times
  // alone.
  engine::Routine waitQuiet = Utils::WaitFor(quiet, 1.0f);
  co_await std::move(waitQuiet);
  for (;;) {
    // By index, and each entry copied: the display may append goals while an entry waits.
    for (std::size_t i = 0; i < GetQueueByOrder(queuetype).size(); ++i) {
      AnimationPair entry = GetQueueByOrder(queuetype)[i];
      if (!entry.second) continue;
      // A Pause only waits. An entry that finds no piece to play still takes its full time.
      if (entry.first != IdleAnimationType::Pause) PlayAnimation(entry);
      const float wait = entry.second->time;
      co_await engine::Seconds{wait};
      // The pieces stagger their starts by this counter, so without the reset the next pass would
      // go on from the old count and start late.
      entry.second->aniCount = 0;
    }
    // An empty queue skips the inner loop altogether; without this wait the outer loop would spin
    // and never give the frame back.
    co_await engine::Seconds{0.1f};
  }
}

void AnimationController::PlayAnimation(AnimationPair pair) {
  // Once the level has a result nothing is started, though the routine keeps stepping through its
  // queue.
  if (LevelLink::IsGameResult()) return;
  engine::Transform* slotGroup = LevelLink::SlotGroup();
  if (slotGroup == nullptr || !pair.second || pair.first == IdleAnimationType::Hint) return;

  std::vector<AnimationObject*> pieces;
  slotGroup->GetEntity().CollectInChildren(pieces, false);
  std::vector<engine::Ref<AnimationObject>> candidates;
  for (AnimationObject* piece : pieces) {
    if (IsCandidateOf(pair.first, piece->aniType)) candidates.emplace_back(piece);
  }
  if (candidates.empty()) return;
  for (std::size_t index :
       ChooseAnimationTargets(candidates.size(), pair.second->numOfAniObj, engine::Random::Engine())) {
    // A piece's idle may remove another piece; the handle tells.
    if (AnimationObject* piece = candidates[index].Get()) piece->PlayIdleAnimation(pair.first, pair.second);
  }
}

AnimationController::AnimationQueue& AnimationController::GetQueueByOrder(QueueType queuetype) {
  return queuetype == QueueType::Goal ? animationQueueGoal : animationQueueLoop;
}

// The crow rule works one way: a MagicalCrow entry does not take plain crows. Kinds outside the
// five goal kinds match nothing, so PlayAnimation ends without a candidate.
bool AnimationController::IsCandidateOf(IdleAnimationType entry, IdleAnimationType piece) {
  using T = IdleAnimationType;
  switch (entry) {
    case T::GingermanUnderTile:
    case T::RescueFriend:
    case T::ChocolateJail:
    case T::MagicalCrow:
      return piece == entry;
    case T::Crow:
      return piece == T::Crow || piece == T::MagicalCrow;
    default:
      return false;
  }
}

std::vector<std::size_t> AnimationController::ChooseAnimationTargets(std::size_t candidateCount, int numOfAniObj,
                                                                     engine::Random& random) {
  std::vector<std::size_t> chosen;
  if (numOfAniObj < 0) {
    for (std::size_t i = 0; i < candidateCount; ++i) chosen.push_back(i);
    return chosen;
  }
  // Negative counts have returned above, so the cast cannot wrap. With 3 candidates and a limit of
  // 5, all 3 are chosen, in random order.
  const std::size_t wanted = std::min(candidateCount, static_cast<std::size_t>(numOfAniObj));
  std::vector<bool> used(candidateCount, false);
  // Ends because wanted is never more than the number of candidates, so an unused index remains
  // while the loop runs. With no candidates it makes no draw.
  while (chosen.size() < wanted) {
    const auto index = static_cast<std::size_t>(random.Range(0, static_cast<int>(candidateCount)));
    if (used[index]) continue;
    used[index] = true;
    chosen.push_back(index);
  }
  return chosen;
}

}  // namespace game
