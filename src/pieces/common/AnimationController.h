#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "board/model/CollectBlockType.h"
#include "data/util/DictEnumKeyGenericVal.h"
#include "data/util/MonoSingleton.h"
#include "engine/routine/Routine.h"
#include "engine/time/Random.h"

namespace game {

// One queue entry's settings. Shared (by pointer) between the queue and every piece playing the
// entry: the pieces' staggered starts count on the same aniCount.
struct AnimationProperty {
  // How many pieces have started this entry in the current pass; back to 0 after the entry's wait.
  int aniCount = 0;
  bool isLoop = false;
  // How many times each chosen piece plays the animation.
  int numOfAni = 1;
  // How many pieces are drawn at random; -1 means every piece.
  int numOfAniObj = -1;
  // Seconds the scheduler waits after starting the entry.
  float time = 0;
};

// Schedules the idle animations of the level's goal pieces so a still board draws the eye to
// what the player must clear: a queue built from the goals, played in a loop, each entry on a few
// randomly chosen pieces, with pauses between.
class AnimationController : public MonoSingleton<AnimationController> {
 public:
  enum class IdleAnimationType : std::int32_t {
    None = 0,
    Pause = 1,
    Crow = 2,
    MagicalCrow = 3,
    ChocolateJail = 4,
    PastryBag = 5,
    RescueFriend = 6,
    Chameleon = 7,
    ColorHVBomb = 8,
    SimpleBomb = 9,
    Rainbow = 10,
    SmallCandy = 11,
    GingermanUnderTile = 12,
    MIlk = 13,
    LurivanExit = 14,
    BringdownEntryExit = 15,
    RailPortal = 16,
    BoardLine = 17,
    Hint = 18,
    Chip2x2 = 19,
  };
  enum class QueueType : std::int32_t { Loop = 0, Goal = 1 };

  // An entry without a property is skipped by the scheduler.
  using AnimationPair = std::pair<IdleAnimationType, std::shared_ptr<AnimationProperty>>;
  // Played front to back over and over; entries are never taken out by playing them.
  using AnimationQueue = std::vector<AnimationPair>;

  // Animator trigger that plays an idle, and the one that stops it (the rainbow bomb's).
  static constexpr std::string_view IdleAnimationName = "SetIdle";
  static constexpr std::string_view IdleStopAnimationName = "StopIdle";
  // Animator layer and state of a frozen piece.
  static constexpr std::string_view NoAnimationName = "NoMotion";
  // Seconds between the staggered starts of the pieces of one entry.
  static constexpr float AnimationTerm = 0.1f;
  // Seconds of each pause between goal entries.
  static constexpr float waitingNextAnimationTime = 3.0f;

  AnimationQueue animationQueueGoal;
  AnimationQueue animationQueueLoop;
  // Idle seconds per kind; None and Hint have no entry.
  DictEnumKeyGenericVal<float> dicAnimationTimeOfType;
  // The kinds that animate on their own and are never frozen.
  std::vector<IdleAnimationType> listLoopAnimation;

  AnimationController();

  // Appends one entry: its wait is the kind's idle seconds times `count` (0 for a kind without
  // seconds), or `pauseTIme` for a Pause.
  void RegistAnimation(IdleAnimationType aniType, QueueType queuetype, int count, float pauseTIme, int numOfAniObj);
  // The goal entries for the goals on the in-game display (called when the display is reset for
  // a level).
  void RegistGoalAnimation();
  // The same for the given collect kinds, in their order: the kind's entry if it has one, then
  // two pauses for every kind.
  void RegistGoalAnimation(const std::vector<CollectBlockType>& collectKinds);
  bool IsRegistedLoopAnimation(IdleAnimationType type) const;

  // Level start: stops the goal routine of an earlier level, forgets that level's goal entries and
  // starts the goal routine again. A level start registers its goals and starts the scheduler in
  // the same frame, in either order, so entries registered in this frame are kept.
  void ProcessAnimation();
  engine::Routine ProcessAnimationByQueueOrder(QueueType queuetype);
  // Plays one entry on the board's pieces of the entry's kind.
  void PlayAnimation(AnimationPair pair);
  AnimationQueue& GetQueueByOrder(QueueType queuetype);

  // Whether a piece of idle kind `piece` takes part in a goal entry of kind `entry`: only the
  // five goal kinds are played, and a crow entry takes magical crows too (they are crows).
  static bool IsCandidateOf(IdleAnimationType entry, IdleAnimationType piece);
  // Which of `candidateCount` pieces play: all, in order, for -1 (or any negative); otherwise up
  // to numOfAniObj distinct ones drawn uniformly, a repeated draw being drawn again.
  static std::vector<std::size_t> ChooseAnimationTargets(std::size_t candidateCount, int numOfAniObj,
                                                         engine::Random& random);
  // The goal routine now running (empty before the first level start).
  engine::RoutineHandle GoalRoutine() const { return goalRoutine_; }

 private:
  engine::RoutineHandle goalRoutine_;
  // Goal entries from index firstGoalEntryOfFrame_ on were registered in frame goalRegistFrame_.
  int goalRegistFrame_ = -1;
  std::size_t firstGoalEntryOfFrame_ = 0;
};

using IdleAnimationType = AnimationController::IdleAnimationType;

}  // namespace game
