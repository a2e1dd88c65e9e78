#include "pieces/chips/Chip.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/MatchAnalysisChip.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/live/SlotGravity.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/QBTimer.h"
#include "data/server/ServerDataTable.h"
#include "data/util/Utils.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Targets.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/combinations/BombMixEffect.h"
#include "pieces/combinations/RainbowChipMixEffect.h"
#include "pieces/common/GetBlockEffect.h"
#include "pieces/common/LevelLink.h"
#include "play/AnimationAssistant.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringBlock.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/GameMain.h"

namespace game {

namespace {

constexpr float CLICK_ANIMATION_TIME = 0.5f;
constexpr float HINT_SCALE = 1.3f;
constexpr float LOOK_AT_ME_ANGLE = 15.0f;
constexpr int LOOK_AT_ME_SWINGS = 8;
constexpr float CLOSE_TO_YOU_DISTANCE = 14.0f;
constexpr int CLOSE_TO_YOU_SWINGS = 6;
// The fall aims straight or at exactly 45 degrees: each axis contributes a fixed step.
constexpr float DIRECTION_STEP = 10.0f;

GameMain* Level() { return GameMain::main.Get(); }

float Towards(float from, float to) {
  if (from < to) return DIRECTION_STEP;
  if (from > to) return -DIRECTION_STEP;
  return 0.0f;
}

}  // namespace

ChipHolderRef& ChipHolderRef::operator=(const SlotForChip* holder) { return *this = engine::Ref<SlotForChip>(holder); }

engine::Color Chip::LightningColor(int colourId) {
  if (colourId < 0 || colourId >= static_cast<int>(colors.size())) return engine::Color{1, 1, 1, 1};
  return colors[static_cast<std::size_t>(colourId)];
}

void Chip::IsMatching(bool value) {
  if (value) {
    // A chip counts once however often it is marked, so a repeated mark cannot leave the
    // matching counter raised for good (the board would never become still).
    if (!matchingToken_.Held()) {
      if (GameMain* gm = Level()) matchingToken_ = gm->matching.Hold();
    }
  } else {
    matchingToken_.Release();
  }
  isMatching = value;
}

std::int32_t Chip::GetPotential(std::int32_t power) {
  switch (power) {
    case 0:
      return 1;
    case 1:
      return 7;
    case 3:
      return 10;
    case 4:
      return 5;
    default:
      return 0;
  }
}

SlotForChip* Chip::GetParentSlot() const { return parentSlot.Get(); }

Slot* Chip::GetSlot() const {
  SlotForChip* holder = parentSlot.Get();
  return holder != nullptr ? holder->slot.Get() : nullptr;
}

engine::Vec3 Chip::HolderLocalPosition(const SlotForChip& holder) const {
  return HolderLocalPositionAt(holder.GetEntity().GetTransform());
}

engine::Vec3 Chip::HolderLocalPositionAt(const engine::Transform& target) const {
  const engine::Transform& t = GetEntity().GetTransform();
  const engine::Transform* parent = t.Parent();
  if (parent == &target) return engine::Vec3{0, 0, t.LocalPosition().z};
  engine::Vec3 p = parent != nullptr ? parent->InverseTransformPoint(target.Position()) : target.Position();
  p.z = t.LocalPosition().z;
  return p;
}

bool Chip::StandsOn(const SlotForChip& holder) const { return StandsOnAt(holder.GetEntity().GetTransform()); }

void Chip::StartCountedMove() {
  move = true;
  MatchAnalysisChanges::BumpChip(this);
  if (GameMain* gm = Level()) {
    gravityToken_ = gm->gravity.Hold();
  } else {
    gravityToken_ = engine::BusyCounter::Token{};
  }
}

void Chip::EndCountedMove() {
  move = false;
  MatchAnalysisChanges::BumpChip(this);
  gravityToken_.Release();
}

bool Chip::IsMatchable() const { return ChipMatchable(*this, GameMain::main.Get(), nullptr); }

void Chip::RunDrop() {
  if (destroing || isCombineBomb) return;
  GameMain* gm = Level();
  if (gm == nullptr) return;
  if (!(gm->isPlaying || gm->isGameResult) || gm->doingStartCameraTween) return;
  if (!gm->CanIGravity() || !canMove) return;
  moveVector = engine::Vec3{};

  engine::Transform& t = GetEntity().GetTransform();
  SlotForChip* holder = parentSlot.Get();
  if (holder != nullptr && !StandsOn(*holder)) {
    // A chip at rest that starts to move, or is found moved away, stops being matchable.
    if (!move || velocity == 0.0f) MatchAnalysisChanges::BumpChip(this);
    const float dt = engine::Time::Delta();
    engine::Vec3 target = HolderLocalPosition(*holder);
    engine::Vec3 p = t.LocalPosition();
    if (!move && engine::Vec3::Distance(p, target) > CREEP_DISTANCE) {
      StartCountedMove();
      velocity = DROP_START_VELOCITY;
      t.SetLocalScale(dropScale);
    }
    velocity = std::fmin(velocity + acceleration * dt, velocityLimit);
    // Kept in world space: a hand-on re-parents the chip under its new holder, where the old
    // local position would stand a cell further on. Made into a world position only when a
    // hand-on needs it: the old parent stays where it is within the step, and the world position
    // costs a walk of matrices up the tree.
    const engine::Transform* parentBefore = t.Parent();
    const engine::Vec3 localBefore = t.LocalPosition();
#ifndef NDEBUG
    const engine::Vec3 positionBefore = t.Position();
#endif
    const float step = velocity * dt;
    if (std::fabs(p.x - target.x) < step) p.x = target.x;
    if (std::fabs(p.y - target.y) < step) p.y = target.y;
    t.SetLocalPosition(p);

    if (StandsOn(*holder)) {
      if (Slot* slot = holder->slot.Get()) {
        if (SlotGravity* g = slot->slotGravity.Get()) g->GravityReaction();
      }
      // Passed on downstream: back to where the step began, so the chip keeps its speed through
      // the cell instead of stopping on it.
      SlotForChip* now = parentSlot.Get();
      if (now != nullptr && !StandsOn(*now)) {
        lastPosition = parentBefore != nullptr ? parentBefore->TransformPoint(localBefore) : localBefore;
#ifndef NDEBUG
        // The same bits as the world position read before the step moved the chip.
        if (std::memcmp(&lastPosition, &positionBefore, sizeof lastPosition) != 0) std::abort();
#endif
        t.SetPosition(lastPosition);
        p = t.LocalPosition();
      }
      holder = now;
      if (holder == nullptr) return;
      target = HolderLocalPosition(*holder);
    }

    moveVector = engine::Vec3{Towards(p.x, target.x), Towards(p.y, target.y), 0}.Normalized() * velocity;
    t.SetLocalPosition(p + moveVector.Get() * dt);
    return;
  }

  if (move) {
    EndCountedMove();
    t.SetLocalScale(baseScale);
    velocity = 0.0f;
    SetBoundEffect();
  }
}

void Chip::StepMuteki() {
  // Once per frame: the invulnerability clock advances by this frame's time only, so it lasts
  // its seconds (or until the board may match) instead of running out inside one frame.
  if (!isMuteki) return;
  GameMain* gm = Level();
  if (mutekiDurationTime < mutekiSetTime && gm != nullptr && !gm->CanIMatch()) {
    mutekiDurationTime += engine::Time::Delta();
  } else {
    isMuteki = false;
    MatchAnalysisChanges::BumpChip(this);
  }
}

void Chip::SetMutekiTime(float sec) {
  mutekiDurationTime = 0.0f;
  isMuteki = true;
  MatchAnalysisChanges::BumpChip(this);
  mutekiSetTime = sec;
}

engine::Routine Chip::WaitBounceEnd(engine::Ref<Chip> chip) {
  co_await engine::Seconds{GameMain::BounceTweenTime};
  if (Chip* c = chip.Get()) c->isBouncePlaying = false;
}

void Chip::SetBoundEffect() {
  engine::Animator* animator_ = aniController.Get();
  if (animator_ != nullptr && !isBouncePlaying && GetEntity().IsActiveInTree()) {
    if (dynamic_cast<BombMixEffect*>(this) == nullptr) animator_->SetTrigger("setBounce");
    engine::LevelScheduler().Start(WaitBounceEnd(engine::Ref<Chip>(this)), engine::Ref<engine::Object>(this));
    isBouncePlaying = true;
  }
  if (GameMain* gm = Level()) gm->PlaySoundBlockDrop();
}

bool Chip::StopBounceEffect() {
  if (aniController.Get() == nullptr || !isBouncePlaying) return false;
  engine::LevelScheduler().Start(WaitBounceEnd(engine::Ref<Chip>(this)), engine::Ref<engine::Object>(this));
  isBouncePlaying = false;
  return true;
}

void Chip::Swap(Side side) {
  Slot* slot = GetSlot();
  if (slot == nullptr) return;
  Slot* other = slot->Item(side);
  if (other == nullptr) return;
  AnimationAssistant::RequestSwap(this, other->GetChip(), side);
}

void Chip::ParentRemove() {
  SlotForChip* holder = parentSlot.Get();
  if (holder == nullptr) return;
  if (holder->chip.SameTarget(this)) holder->chip.Reset();
  parentSlot.Reset();
  MatchAnalysisChanges::BumpChip(this);
}

void Chip::ParentRemoveFromBoard() {
  if (Slot* slot = GetSlot()) {
    if (slot->GetChip() == this) slot->SetChip(nullptr);
  }
  ParentRemove();
}

void Chip::CommonCrush(bool enableCollect) {
  if (!enableCollect || id < 0) return;
  effectPos = GetTransform().Position();
  if (GameMain* gm = Level()) gm->DecreaseCollectCandy(effectPos, id);
}

engine::Routine Chip::WaitCombineEnd(engine::Ref<Chip> chip) {
  co_await engine::Seconds{GameMain::BlockDropDelayTime};
  if (Chip* c = chip.Get()) {
    c->ParentRemove();
    c->HideChip(false);
  }
}

void Chip::CombineBomb(int toX, int toY) {
  isCombineBomb = true;
  MatchAnalysisChanges::BumpChip(this);
  CommonCrush(true);
  if (BoardManager* board = BoardManager::main.Get()) {
    engine::tw::Move(GetTransform(), board->GetSlotPosition(toX, toY), GameMain::BlockDropDelayTime)
        .SetEase(engine::Ease::Linear);
  }
  engine::LevelScheduler().Start(WaitCombineEnd(engine::Ref<Chip>(this)), engine::Ref<engine::Object>(this));
}

void Chip::DestroyChip(int fromCrushId, Side /*crushDir*/, bool ignoreBlockCrush, bool isSpecial) {
  if (!destroyable || destroing) return;
  Slot* slot = GetSlot();
  if (slot == nullptr) return;
  StopBounceEffect();

  if (!ignoreBlockCrush) {
    BlockInterface* block = slot->GetBlock();
    if (block != nullptr && !block->destroying) {
      // The block takes the hit for the chip standing in it.
      block->BlockCrush(fromCrushId, -1);
      return;
    }
  }
  if (chipType == ChipType::BringDown) return;

  if (chipType == ChipType::RainbowBomb) {
    const engine::Vec3 position = GetTransform().Position();
    HideChip(true);
    engine::Entity* e = SpawnStringBlock::GetSpawnBlockObject(SpawnStringBlockType::RainbowChipMixEffect);
    RainbowChipMixEffect* mix = e != nullptr ? e->GetComponent<RainbowChipMixEffect>() : nullptr;
    if (mix == nullptr) {
      if (e != nullptr) ReturnToOwnPool(*e);
      return;
    }
    slot->SetChip(mix);
    mix->canMove = false;
    MatchAnalysisChanges::BumpChip(mix);
    mix->GetTransform().SetPosition(position);
    mix->targetId = fromCrushId;
    mix->StartMixEffect();
    return;
  }

  destroing = true;
  MatchAnalysisChanges::BumpChip(this);
  CommonCrush(true);
  swapDirection = SwapDiagonalType::None;
  StartRoutine(DestroyChipFunction(isSpecial));
  if (GameMain* gm = Level()) gm->PlaySoundBlockRemove();
}

engine::Routine Chip::DelayedDestroy(engine::Ref<Chip> chip, float delayTime, bool showScoreEffect) {
  co_await engine::Seconds{delayTime};
  Chip* c = chip.Get();
  if (c == nullptr) co_return;
  if (showScoreEffect) {
    Slot* slot = c->GetSlot();
    BoardManager* board = BoardManager::main.Get();
    if (slot != nullptr && board != nullptr) {
      board->SetScore(slot->x, slot->y, ScoreType::ChipCrushByItemBlock, c->id, 0);
    }
  }
  c->DestroyChip(-1, Side::Null, false, false);
}

void Chip::DestroyChip(float delayTime, bool showScoreEffect) {
  engine::LevelScheduler().Start(DelayedDestroy(engine::Ref<Chip>(this), delayTime, showScoreEffect),
                                 engine::Ref<engine::Object>(this));
}

void Chip::HideChip(bool enableCollect) {
  if (destroing) return;
  destroing = true;
  MatchAnalysisChanges::BumpChip(this);
  CommonCrush(enableCollect);
  ParentRemove();
  ReturnToOwnPool(GetEntity());
}

void Chip::ReturnDestroyedChip() {
  if (Slot* slot = GetSlot()) {
    if (slot->GetChip() == this) slot->SetChip(nullptr);
  }
  ParentRemove();
  if (isMatching) IsMatching(false);
  ReturnToOwnPool(GetEntity());
}

engine::Routine Chip::FlashingRoutine(engine::Ref<Chip> chip, int eventCount) {
  Chip* c = chip.Get();
  if (c == nullptr || c->aniController.Get() == nullptr) co_return;
  c->aniController.Get()->SetBool("isHint", true);
  while (true) {
    GameMain* gm = Level();
    if (gm == nullptr || gm->eventCount != eventCount) break;
    co_await engine::NextFrame{};
  }
  c = chip.Get();
  if (c != nullptr && c->aniController.Get() != nullptr) c->aniController.Get()->SetBool("isHint", false);
}

void Chip::Flashing(int eventCount) {
  engine::LevelScheduler().Start(FlashingRoutine(engine::Ref<Chip>(this), eventCount),
                                 engine::Ref<engine::Object>(this));
}

engine::Routine Chip::LookAtMeRoutine(engine::Ref<Chip> chip, int eventCount) {
  Chip* c = chip.Get();
  if (c == nullptr) co_return;
  engine::Transform& t = c->GetTransform();
  const engine::Vec3 scale = t.LocalScale();
  const engine::Vec3 euler = t.LocalEuler();
  engine::Sequence sequence = engine::Sequence::Create();
  sequence.Then(engine::tw::Scale(t, engine::Vec3{HINT_SCALE, HINT_SCALE, HINT_SCALE}, 0.3f))
      .Then(engine::tw::LocalRotate(t, engine::Vec3{0, 0, -LOOK_AT_ME_ANGLE}, 0.1f))
      .Then(engine::tw::LocalRotate(t, engine::Vec3{0, 0, LOOK_AT_ME_ANGLE}, 0.2f)
                .SetLoops(LOOK_AT_ME_SWINGS, engine::LoopType::PingPong))
      .Then(engine::tw::LocalRotate(t, engine::Vec3{0, 0, 0}, 0.1f))
      .Then(engine::tw::Scale(t, scale, 0.3f));
  while (true) {
    GameMain* gm = Level();
    if (gm == nullptr || gm->eventCount != eventCount) break;
    co_await engine::NextFrame{};
  }
  if (Chip* alive = chip.Get()) {
    alive->GetTransform().SetLocalScale(scale);
    alive->GetTransform().SetLocalEuler(euler);
  }
  sequence.Kill();
}

void Chip::LookAtMe(int eventCount) {
  engine::LevelScheduler().Start(LookAtMeRoutine(engine::Ref<Chip>(this), eventCount),
                                 engine::Ref<engine::Object>(this));
}

engine::Routine Chip::CloseToYouRoutine(int eventCount, engine::Vec3 dir) {
  engine::Transform& t = GetTransform();
  const engine::Vec3 scale = t.LocalScale();
  const engine::Vec3 euler = t.LocalEuler();
  const engine::Vec3 start = t.LocalPosition();
  if (GameMain* gm = Level()) {
    gm->isLockDrop = true;
    holdsDropLock_ = true;
  }
  engine::Sequence sequence = engine::Sequence::Create();
  sequence.Then(engine::tw::Scale(t, engine::Vec3{HINT_SCALE, HINT_SCALE, HINT_SCALE}, 0.3f))
      .Then(engine::tw::LocalMove(t, start + dir * CLOSE_TO_YOU_DISTANCE, 0.5f)
                .SetLoops(CLOSE_TO_YOU_SWINGS, engine::LoopType::PingPong))
      .Then(engine::tw::Scale(t, scale, 0.3f));
  while (true) {
    GameMain* gm = Level();
    if (gm == nullptr || gm->eventCount != eventCount) break;
    co_await engine::NextFrame{};
  }
  sequence.Kill();
  ReleaseDropLock();
  t.SetLocalScale(scale);
  t.SetLocalEuler(euler);
}

void Chip::ReleaseDropLock() {
  if (!holdsDropLock_) return;
  holdsDropLock_ = false;
  if (GameMain* gm = Level()) gm->isLockDrop = false;
}

void Chip::CloseToYou(int eventCount, engine::Vec3 dir) { StartRoutine(CloseToYouRoutine(eventCount, dir)); }

void Chip::EndOfClickAnimation() { isPlayingClickAnimation = false; }

void Chip::OnClick() {
  engine::Animator* animator_ = aniController.Get();
  if (animator_ == nullptr || isPlayingClickAnimation || LevelLink::IsPopupOpen()) return;
  animator_->SetTrigger("setClick");
  isPlayingClickAnimation = true;
  if (GameMain* gm = Level()) {
    gm->EventCounter();
    ++gm->shuffleOrder;
  }
  InvokeAfter(CLICK_ANIMATION_TIME, std::string(EndOfClickAnimationMethodName));
  LevelLink::PlaySound(SFXIndex::ClickBlock);
}

void Chip::OnSpawn() {
  AnimationObject::OnSpawn();
  // The pool's despawn made every handle into the object read null.
  aniController = GetComponent<engine::Animator>();
  movementID = 0;
  isMatching = false;
  matchingToken_ = engine::BusyCounter::Token{};
  velocity = 1.0f;
  StartCountedMove();
  canMove = true;
  GetTransform().SetLocalScale(engine::Vec3{1, 1, 1});
  destroing = false;
  MatchAnalysisChanges::BumpChip(this);
  isBouncePlaying = false;
  isCombineBomb = false;
  isPlayingClickAnimation = false;
  isLockOnCrowMove = false;
  targetAttakMagicCrow.Reset();
  Utils::EnableAllSpriteRenderer(&GetEntity());
}

void Chip::OnDespawn() {
  MatchAnalysisChanges::BumpChip(this);
  // Its holder's handle reads null from now on, which the cells above it read.
  RestChanges::Note();
  StopBounceEffect();
  if (isMatching) IsMatching(false);
  if (move) gravityToken_.Release();
  GetTransform().SetLocalScale(baseScale);
  if (auto* sprite = GetComponent<engine::SpriteRenderer>()) sprite->color = engine::Color{1, 1, 1, 1};
}

void Chip::OnCreate() {
  velocity = 1.0f;
  // Set but not counted: only a pool spawn counts the chip's first fall, and a landing lowers
  // only a count the chip itself raised.
  move = true;
  aniController = GetComponent<engine::Animator>();
  BindMessage(std::string(EndOfClickAnimationMethodName), [this](const engine::MessageArg&) { EndOfClickAnimation(); });
}

void Chip::OnStart() { AnimationObject::OnStart(); }

// Inline: every chip asks it each frame.
[[gnu::always_inline]] inline bool Chip::DropWouldDoNothing() const {
  // The step returns at once for these.
  if (destroing || isCombineBomb) return true;
  // Not moving and under its holder (or without one), the step only clears a move vector; one
  // that is clear already, to the bit, leaves nothing for it to do, whatever the level's gates.
  if (move) return false;
  const engine::Vec3& vector = moveVector.Get();
  static_assert(sizeof vector == 3 * sizeof(std::uint32_t));
  std::uint32_t x, y, z;
  std::memcpy(&x, &vector.x, sizeof x);
  std::memcpy(&y, &vector.y, sizeof y);
  std::memcpy(&z, &vector.z, sizeof z);
  if ((x | y | z) != 0) return false;
  const SlotForChip* holder = parentSlot.Get();
  if (holder == nullptr) return true;
  // StandsOnAt for a chip under its holder, where a chip at rest is; one under another parent
  // takes the full step, which changes nothing either, so this test calls nothing.
  const engine::Transform& t = GetEntity().GetTransform();
  if (t.Parent() != &holder->GetEntity().GetTransform()) return false;
  return AtHolderOrigin(t.LocalPosition());
}

// The step of a chip that may fall: out of line, so the step of a resting chip needs no frame.
[[gnu::noinline]] void Chip::DropAndClock() {
  RunDrop();
  if (isMuteki) StepMuteki();
}

void Chip::OnUpdate() {
  // Most chips rest where they are: they are answered from their own fields and their holder's
  // transform, without the level's gates.
  if (!DropWouldDoNothing()) {
    DropAndClock();
    return;
  }
#ifndef NDEBUG
  CheckFallChangesNothing();
#endif
  // Asked here first: few chips are invulnerable.
  if (isMuteki) {
    StepMuteki();
    return;
  }
  // The step stays this one, which changes nothing, until a write of what it reads wakes the chip:
  // its fields, its local position or parent, its being disabled or deactivated.
  if (fallIsWholeUpdate_) SleepUntilPlaced();
}

void Chip::CheckAsleep() {
#ifndef NDEBUG
  if (!fallIsWholeUpdate_ || isMuteki || !DropWouldDoNothing()) {
    std::fprintf(stderr, "Chip: a sleeping chip would have stepped\n");
    std::abort();
  }
  CheckFallChangesNothing();
#endif
}

#ifndef NDEBUG
void Chip::CheckFallChangesNothing() {
  const engine::Transform& t = GetEntity().GetTransform();
  const engine::Vec3 position = t.LocalPosition();
  const engine::Vec3 scale = t.LocalScale();
  const engine::Vec3 vector = moveVector;
  const bool moving = move;
  const float speed = velocity;
  const SlotForChip* holder = parentSlot.Get();
  const engine::Transform* parent = t.Parent();
  const std::uint64_t changes = MatchAnalysisChanges::count;
  RunDrop();
  const engine::Vec3 positionAfter = t.LocalPosition();
  const engine::Vec3 scaleAfter = t.LocalScale();
  if (moving != move || std::memcmp(&vector, &moveVector.Get(), sizeof vector) != 0 ||
      std::memcmp(&speed, &velocity, sizeof speed) != 0 || holder != parentSlot.Get() || parent != t.Parent() ||
      std::memcmp(&position, &positionAfter, sizeof position) != 0 ||
      std::memcmp(&scale, &scaleAfter, sizeof scale) != 0 || changes != MatchAnalysisChanges::count) {
    std::fprintf(stderr, "Chip: a chip found at rest was changed by its fall step\n");
    std::abort();
  }
}
#endif

void Chip::ShowCreateEffect() {
  GetTransform().SetLocalScale(baseScale);
  Utils::DisableAllSpriteRenderer(&GetEntity());
}

void Chip::ShowCreateEffect(bool /*isCombine*/) { GetTransform().SetLocalScale(baseScale); }

engine::Routine Chip::DestroyChipFunction(bool /*isCombine*/) { co_return; }

void Chip::OnDisable() {
  if (engine::Runtime::Installed() == nullptr) return;
  // The hint's routine ends with the object; the drop lock it set must not outlive it, or no
  // chip would ever fall again.
  ReleaseDropLock();
  GameMain* gm = Level();
  if (gm == nullptr || gm->isGameEnd) return;
  if (!QBTimer::Instance().CheckBlockCollect()) return;
  PlayerDataManager& player = PlayerDataManager::Instance();
  const PacketDataSpecCollect* collect = ServerDataTable::Instance().GetTableSpecCollect(player.GetCollectIdx());
  if (collect == nullptr || collect->goal_type > 5 || collect->goal_type != id) return;
  engine::Entity* e = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::FXGetBlock);
  if (e != nullptr) {
    e->GetTransform().SetPosition(effectPos);
    if (auto* effect = e->GetComponent<GetBlockEffect>()) effect->Init(collect->goal_type);
  }
  ++player._getCollectCnt;
}

}  // namespace game
