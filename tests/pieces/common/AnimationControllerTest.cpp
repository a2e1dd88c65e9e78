/*
 * Checks how idle animations are registered, which pieces are drawn to play them and when the goal
 * queue plays its entries. RegistGoalAnimation fills the queue and ProcessAnimation starts the
 * routine that walks through it as the runtime is stepped; a level start may call the two in
 * either order. Registration cases need just a runtime and a controller. Playing cases use the
 * IdleLevel fixture, where fake pieces under the slot group record each request, so counting plays
 * after a given number of frames shows what the controller did and when.
 */
#include "pieces/common/AnimationController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "board/live/BoardManager.h"
#include "engine/core/BusyCounter.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "pieces/common/AnimationObject.h"
#include "pieces/common/LevelLink.h"
#include "play/GameMain.h"

namespace game {
namespace {

using T = IdleAnimationType;
using Q = AnimationController::QueueType;
using C = CollectBlockType;

// A board piece that only records the idles it is asked to play.
class FakePiece : public AnimationObject {
 public:
  explicit FakePiece(T kind) { aniType = kind; }
  void PlayIdleAnimation(T type, std::shared_ptr<AnimationProperty> prop) override {
    played.push_back(type);
    // Shares the entry's property object instead of copying it, so a test can see a change the
    // controller makes after the play, such as the reset of aniCount.
    lastProp = prop;
  }
  std::vector<T> played;
  std::shared_ptr<AnimationProperty> lastProp;
};

// A level with a slot group, a controller and the level controller's answers.
class IdleLevel : public ::testing::Test {
 protected:
  void SetUp() override {
    group = &engine::Entity::Create("SlotGroup");
    controller = &engine::Entity::Create("AnimationController").AddComponent<AnimationController>();
    gm = &engine::Entity::Create("GameMain").AddComponent<GameMain>();
    bm = &engine::Entity::Create("BoardManager").AddComponent<BoardManager>();
    // Pieces are found through this group, so without it PlayAnimation plays nothing.
    bm->slotGroup = group;
    // The level controller slows the frame rate; these cases count time in 60 Hz frames.
    engine::Time::SetTargetFrameRate(60);
  }

  // A busy board holds an animation raise on the level controller.
  void Quiet(bool quiet) {
    // A level starts quiet, as the token holds nothing yet. The Held check keeps a repeated
    // Quiet(false) from taking a second hold.
    if (quiet) {
      busy.Release();
    } else if (!busy.Held()) {
      busy = gm->animate.Hold();
    }
  }

  FakePiece& Piece(T kind) {
    // The piece must be a child of the slot group for the controller to find it.
    engine::Entity& e = engine::Entity::Create("Piece", &group->GetTransform());
    return e.AddComponent<FakePiece>(kind);
  }
  std::vector<FakePiece*> Pieces(T kind, int n) {
    std::vector<FakePiece*> out;
    for (int i = 0; i < n; ++i) out.push_back(&Piece(kind));
    return out;
  }
  void RunSeconds(double seconds) {
    // Rounds to whole frames, so 15.767 s, or 946.02 frames, becomes 946.
    const int frames = static_cast<int>(std::lround(seconds * 60.0));
    for (int i = 0; i < frames; ++i) rt.Step();
  }
  // Adds up plays, not pieces: one piece that played twice counts as two.
  static std::size_t Plays(const std::vector<FakePiece*>& pieces) {
    std::size_t n = 0;
    for (const FakePiece* p : pieces) n += p->played.size();
    return n;
  }
  static std::shared_ptr<AnimationProperty> Prop(int numOfAniObj) {
    auto prop = std::make_shared<AnimationProperty>();
    prop->numOfAniObj = numOfAniObj;
    return prop;
  }

  // The runtime is a member, so it already exists when SetUp creates the first entity.
  engine::Runtime rt;
  engine::Entity* group = nullptr;
  AnimationController* controller = nullptr;
  GameMain* gm = nullptr;
  BoardManager* bm = nullptr;
  // Declared after the runtime and therefore destroyed before it, so a hold still taken at the end
  // of a test is let go while the runtime exists.
  engine::BusyCounter::Token busy;
};

struct Duration {
  T kind;
  float seconds;
};

TEST(AnimationController, EntryTimeIsTheKindsIdleSecondsTimesTheCount) {
  engine::Runtime rt;
  auto& controller = engine::Entity::Create("C").AddComponent<AnimationController>();
  const std::vector<Duration> table{
      {T::Pause, 7.0f},  // a pause takes the given pause time
      {T::Crow, 10.767f},
      {T::MagicalCrow, 11.15f},
      {T::ChocolateJail, 1.5f},
      {T::PastryBag, 1.0f},
      {T::RescueFriend, 2.0f},
      {T::Chameleon, 1.0f},
      {T::ColorHVBomb, 1.5f},
      {T::SimpleBomb, 1.0f},
      {T::Rainbow, 3.0f},
      {T::SmallCandy, 5.0f},
      {T::GingermanUnderTile, 2.0f},
      {T::MIlk, 2.0f},
      {T::LurivanExit, 2.483f},
      {T::BringdownEntryExit, 1.0f},
      {T::RailPortal, 1.0f},
      {T::BoardLine, 2.0f},
      {T::Chip2x2, 3.0f},
      {T::None, 0.0f},
      {T::Hint, 0.0f},  // no idle seconds: no wait
  };
  for (const Duration& d : table) {
    // Registers each kind with a count of 2, a pause time of 7 s and 5 pieces. A crow entry then
    // lasts 2 x 10.767 = 21.534 s, while a pause stays at 7 s because the count does not multiply
    // it.
    controller.RegistAnimation(d.kind, Q::Goal, 2, 7.0f, 5);
    // The queue keeps growing through the loop, so the entry just registered is the last one.
    const auto& entry = controller.animationQueueGoal.back();
    EXPECT_EQ(entry.first, d.kind);
    const float expected = d.kind == T::Pause ? d.seconds : d.seconds * 2.0f;
    EXPECT_FLOAT_EQ(entry.second->time, expected) << static_cast<int>(d.kind);
    EXPECT_EQ(entry.second->numOfAni, 2);
    EXPECT_EQ(entry.second->numOfAniObj, 5);
    // The flag follows the queue and not the kind: SimpleBomb is a loop kind, yet its entry in the
    // goal queue does not loop.
    EXPECT_FALSE(entry.second->isLoop);
  }
}

TEST(AnimationController, LoopKindsAreKnownFromTheStart) {
  engine::Runtime rt;
  auto& controller = engine::Entity::Create("C").AddComponent<AnimationController>();
  const std::vector<T> loops{T::ColorHVBomb, T::SimpleBomb, T::SmallCandy, T::Rainbow,
                             T::Chameleon,   T::BoardLine,  T::Chip2x2};
  // Nothing has been registered by the test, so the list must come from creating the component;
  // the comparison covers the order as well.
  EXPECT_EQ(controller.listLoopAnimation, loops);
  for (T kind : {T::Crow, T::BringdownEntryExit, T::MIlk, T::GingermanUnderTile, T::None}) {
    EXPECT_FALSE(controller.IsRegistedLoopAnimation(kind)) << static_cast<int>(kind);
  }
  ASSERT_EQ(controller.animationQueueLoop.size(), loops.size());
  EXPECT_TRUE(controller.animationQueueLoop[0].second->isLoop);
  EXPECT_TRUE(controller.animationQueueGoal.empty());
}

TEST(AnimationController, GoalQueueHasEachGoalsEntryAndTwoPausesPerGoal) {
  engine::Runtime rt;
  auto& controller = engine::Entity::Create("C").AddComponent<AnimationController>();
  // A crow goal, a red chip goal and a jail goal.
  controller.RegistGoalAnimation({C::Crow, C::NormalRed, C::ChocolateJail});
  // The red chip goal has no idle of its own but still adds its two pauses, which puts four pauses
  // in a row between crow and jail: 2 entries + 3 x 2 pauses = 8.
  const auto& q = controller.animationQueueGoal;
  const std::vector<T> kinds{T::Crow, T::Pause, T::Pause, T::Pause, T::Pause, T::ChocolateJail, T::Pause, T::Pause};
  ASSERT_EQ(q.size(), kinds.size());
  for (std::size_t i = 0; i < q.size(); ++i) EXPECT_EQ(q[i].first, kinds[i]) << i;
  EXPECT_FLOAT_EQ(q[0].second->time, 10.767f);
  EXPECT_EQ(q[0].second->numOfAniObj, 5);
  EXPECT_FLOAT_EQ(q[1].second->time, 3.0f);
  EXPECT_FLOAT_EQ(q[5].second->time, 3.0f);  // 1.5 s, twice
  EXPECT_EQ(q[5].second->numOfAni, 2);
}

TEST(AnimationController, GoalKindsOfTheDisplayAreRead) {
  engine::Runtime rt;
  auto& controller = engine::Entity::Create("C").AddComponent<AnimationController>();
  LevelLink::Get().collectKindsOnDisplay = [] {
    return std::vector<CollectBlockType>{C::RescueGingerMan, C::RescueFriend, C::MagicalCrow};
  };
  // Without an argument the goals come from the hook set above, in the order the display gives
  // them.
  controller.RegistGoalAnimation();
  std::vector<T> kinds;
  for (const auto& entry : controller.animationQueueGoal) {
    if (entry.first != T::Pause) kinds.push_back(entry.first);
  }
  EXPECT_EQ(kinds, (std::vector<T>{T::GingermanUnderTile, T::RescueFriend, T::MagicalCrow}));
  // Three goals with an entry and two pauses each.
  EXPECT_EQ(controller.animationQueueGoal.size(), 9u);
}

TEST(AnimationController, ChooseAnimationTargetsDrawsDistinctPiecesUpToTheWantedCount) {
  struct Case {
    std::size_t candidates;
    int wanted;
    std::size_t expectedCount;
  };
  // A fixed seed makes the draws the same on each run.
  engine::Random random(7);
  // A wanted count above the number of candidates is cut down to it, 0 draws nothing and -1 takes
  // every candidate.
  for (const Case& c : std::vector<Case>{{7, 5, 5}, {2, 5, 2}, {5, 5, 5}, {0, 5, 0}, {3, 0, 0}, {4, -1, 4}}) {
    const auto chosen = AnimationController::ChooseAnimationTargets(c.candidates, c.wanted, random);
    EXPECT_EQ(chosen.size(), c.expectedCount) << c.candidates << " / " << c.wanted;
    EXPECT_EQ(std::set<std::size_t>(chosen.begin(), chosen.end()).size(), chosen.size());
    for (std::size_t index : chosen) EXPECT_LT(index, c.candidates);
  }
  // When all are taken, the indexes come back in ascending order.
  EXPECT_EQ(AnimationController::ChooseAnimationTargets(3, -1, random), (std::vector<std::size_t>{0, 1, 2}));
}

TEST_F(IdleLevel, ACrowEntryDrawsFromCrowsAndMagicalCrowsAlike) {
  auto crows = Pieces(T::Crow, 3);
  auto magical = Pieces(T::MagicalCrow, 2);
  Pieces(T::ChocolateJail, 2);
  // Five are wanted and 3 + 2 fit, so each of them is drawn and the result does not depend on
  // chance.
  controller->PlayAnimation({T::Crow, Prop(5)});
  EXPECT_EQ(Plays(crows) + Plays(magical), 5u);
  for (FakePiece* p : crows) EXPECT_EQ(p->played, std::vector<T>{T::Crow});
}

TEST_F(IdleLevel, AMagicalCrowEntryDrawsFromMagicalCrowsOnly) {
  auto crows = Pieces(T::Crow, 3);
  auto magical = Pieces(T::MagicalCrow, 2);
  controller->PlayAnimation({T::MagicalCrow, Prop(5)});
  EXPECT_EQ(Plays(crows), 0u);
  // Five are wanted, but just two pieces fit; plain crows do not fill the gap.
  EXPECT_EQ(Plays(magical), 2u);
}

TEST_F(IdleLevel, EntriesThatPlayNothing) {
  auto figures = Pieces(T::GingermanUnderTile, 3);
  auto rainbows = Pieces(T::Rainbow, 2);
  engine::Entity& hiddenFigure = Piece(T::GingermanUnderTile).GetEntity();
  hiddenFigure.SetActive(false);

  controller->PlayAnimation({T::Rainbow, Prop(-1)});  // not a goal kind
  controller->PlayAnimation({T::Hint, Prop(-1)});
  controller->PlayAnimation({T::GingermanUnderTile, nullptr});
  EXPECT_EQ(Plays(figures) + Plays(rainbows), 0u);

  // Each obstacle from here on is removed before the next is set up, so a silent call has a single
  // cause. The last call, with none left, shows that the same entry does play.
  gm->isGameResult = true;
  controller->PlayAnimation({T::GingermanUnderTile, Prop(-1)});
  EXPECT_EQ(Plays(figures), 0u);

  gm->isGameResult = false;
  bm->slotGroup = nullptr;
  controller->PlayAnimation({T::GingermanUnderTile, Prop(-1)});
  EXPECT_EQ(Plays(figures), 0u);

  bm->slotGroup = group;
  controller->PlayAnimation({T::GingermanUnderTile, Prop(-1)});
  EXPECT_EQ(Plays(figures), 3u) << "every active figure, the switched-off one not";
}

// Follows the queue through one pass and into the next. Each check is made shortly before or after
// the moment an entry is due, so a wait that is too short fails as well as one that is too long.
TEST_F(IdleLevel, TheGoalQueuePlaysEachGoalInTurnAfterTheBoardIsQuiet) {
  auto crows = Pieces(T::Crow, 3);
  auto jails = Pieces(T::ChocolateJail, 2);
  controller->RegistGoalAnimation({C::Crow, C::ChocolateJail});
  // The board is made busy before the routine starts, so the first three seconds must not count
  // towards the quiet second it waits for.
  Quiet(false);
  controller->ProcessAnimation();
  RunSeconds(3.0);
  EXPECT_EQ(Plays(crows), 0u) << "waits for a quiet board";

  Quiet(true);  // quiet from t = 3 s: held for 1 s, the crows play at about 4 s
  RunSeconds(1.5);
  EXPECT_EQ(Plays(crows), 3u);
  EXPECT_EQ(Plays(jails), 0u);
  // Crow 10.767 s and two 3 s pauses, then the jails.
  RunSeconds(10.767 + 6.0 - 1.0);
  // The clock is at about 20.27 s here, and the jails are due half a second later, at 4 + 10.767 +
  // 6 = 20.767 s.
  EXPECT_EQ(Plays(jails), 0u);
  RunSeconds(1.5);
  EXPECT_EQ(Plays(jails), 2u);
  // Jails 3 s, two pauses, 0.1 s, and the queue starts over.
  RunSeconds(3.0 + 6.0 + 0.1 - 1.5);
  // Now at about 29.37 s, again half a second early: the second pass starts near 20.767 + 3 + 6 +
  // 0.1 = 29.867 s.
  EXPECT_EQ(Plays(crows), 3u);
  RunSeconds(1.5);
  EXPECT_EQ(Plays(crows), 6u);
  EXPECT_EQ(jails[0]->lastProp->aniCount, 0) << "reset after the entry's wait";
}

TEST_F(IdleLevel, OnceTheLevelHasItsResultEntriesAreSkippedButThePausesStillRun) {
  auto crows = Pieces(T::Crow, 2);
  controller->RegistGoalAnimation({C::Crow});
  gm->isGameResult = true;
  controller->ProcessAnimation();
  RunSeconds(20.0);
  EXPECT_EQ(Plays(crows), 0u);
  // One pass is about 1 s of quiet + 10.767 s + 6 s + 0.1 s: the second starts near 17.9 s, the
  // third near 34.8 s. The result going away shows the queue kept its pace meanwhile.
  gm->isGameResult = false;
  // This brings the clock to 34 s, past the skipped start of the second pass and just short of the
  // third. Had the queue stood still during the result, or started over when it went away, the
  // crows would be due at another time.
  RunSeconds(14.0);
  EXPECT_EQ(Plays(crows), 0u);
  RunSeconds(1.5);
  EXPECT_EQ(Plays(crows), 2u);
}

TEST_F(IdleLevel, EachLevelStartReplacesTheGoalQueueAndItsRoutine) {
  auto crows = Pieces(T::Crow, 2);
  auto jails = Pieces(T::ChocolateJail, 2);
  controller->RegistGoalAnimation({C::Crow});
  controller->ProcessAnimation();
  // Kept so that the test can tell later whether this routine was ended when the next level
  // started.
  const engine::RoutineHandle first = controller->GoalRoutine();
  RunSeconds(2.0);
  ASSERT_EQ(Plays(crows), 2u);

  // The retried level: the scheduler starts before the display registers the goals.
  controller->ProcessAnimation();
  // For a moment the new routine has the old crow queue. Registering has to replace that queue,
  // not add to it, before the routine plays its first entry.
  controller->RegistGoalAnimation({C::ChocolateJail});
  EXPECT_TRUE(first.IsDone());
  // One jail entry and its two pauses; any leftover crow entry would raise the count.
  ASSERT_EQ(controller->animationQueueGoal.size(), 3u);
  EXPECT_EQ(controller->animationQueueGoal[0].first, T::ChocolateJail);
  RunSeconds(2.0);
  // A second routine left running over the same queue would make this 4.
  EXPECT_EQ(Plays(jails), 2u) << "one routine, so each jail plays once";
  EXPECT_EQ(Plays(crows), 2u) << "the old level's crow entry is gone";

  // The next level the other way round, in one frame as a level start does it.
  controller->RegistGoalAnimation({C::Crow});
  // No frame passes between the two calls, so the queue registered just before has to survive the
  // start of the routine.
  controller->ProcessAnimation();
  ASSERT_EQ(controller->animationQueueGoal.size(), 3u);
  EXPECT_EQ(controller->animationQueueGoal[0].first, T::Crow);
  RunSeconds(2.0);
  // Two plays from the first level and two from this one, while the jails stay at their two.
  EXPECT_EQ(Plays(crows), 4u);
  EXPECT_EQ(Plays(jails), 2u);
}

}  // namespace
}  // namespace game
