#include "pieces/chips/SimpleChip.h"

#include "board/live/BoardManager.h"
#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "board/model/MapBoardData.h"
#include "board/model/Powerup.h"
#include "data/util/PoolManager.h"
#include "data/util/Utils.h"
#include "engine/anim/ClipPlayer.h"
#include "pieces/chips/ChipEffects.h"
#include "pieces/common/AnimationController.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/GameMain.h"

namespace game {

namespace {

constexpr float CRUSH_EFFECT_TIME = 1.0f;
// The colour changes this long before the change effect ends.
constexpr float CHAMELEON_CHANGE_LEAD = 0.4f;
const engine::Vec3 CHAMELEON_ACTION_OFFSET{0, -22, 0};
const engine::Vec3 CHAMELEON_ACTION_EULER{0, 180, 0};
const engine::Vec3 CHAMELEON_IDLE_EULER{-20, 0, 0};
const engine::Vec3 CHAMELEON_IDLE_SCALE{35, 35, 35};

}  // namespace

void SimpleChip::OnCreate() {
  Chip::OnCreate();
  chipType = ChipType::SimpleChip;
  subType = SimpleChipSubType::None;
  haveOCCToken = false;
}

void SimpleChip::SetPowerupChameleon() {
  if (subType != SimpleChipSubType::Chameleon) plainAniType_ = aniType;
  subType = SimpleChipSubType::Chameleon;
  aniType = IdleAnimationType::Chameleon;
  engine::Entity* effect = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::ChameleonChipIdle);
  if (effect == nullptr) return;
  engine::Transform& t = effect->GetTransform();
  t.SetParent(&GetTransform(), false);
  t.SetLocalPosition(engine::Vec3{0, 0, 0});
  t.SetLocalEuler(CHAMELEON_IDLE_EULER);
  t.SetLocalScale(CHAMELEON_IDLE_SCALE);
  ObjChameleonIdle = effect;
  // Without a loop entry the idle scheduler starts the effect itself, so it waits still until then.
  if (!AnimationController::Instance().IsRegistedLoopAnimation(IdleAnimationType::Chameleon)) {
    if (auto* clips = effect->GetComponent<engine::ClipPlayer>()) clips->Stop();
  }
}

void SimpleChip::DoDynamic() {
  if (subType == SimpleChipSubType::Chameleon) StartRoutine(ChameleonChangeRandomColor());
}

engine::Routine SimpleChip::ChameleonChangeRandomColor() {
  if (GameMain* gm = GameMain::main.Get()) ++gm->chameleonColorChanged;
  if (engine::Entity* effect = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::ChameleonChipAction)) {
    effect->GetTransform().SetPosition(GetTransform().Position() + CHAMELEON_ACTION_OFFSET);
    effect->GetTransform().SetLocalEuler(CHAMELEON_ACTION_EULER);
    ReturnToOwnPool(*effect, chameleonChangeDelay);
  }
  PlayCapSound(SFXIndex::ChameleonChangeColor);
  co_await engine::Seconds{chameleonChangeDelay - CHAMELEON_CHANGE_LEAD};

  // A chameleon crushed (or merged into a new special) during the wait still stands in its
  // holder while its destroy routine runs; replacing it then would bring the crushed chip back
  // as a new chameleon and cut its destroy routine short.
  if (destroing || isCombineBomb) co_return;
  BoardManager* board = BoardManager::main.Get();
  Slot* slot = GetSlot();
  if (board == nullptr || slot == nullptr) co_return;
  const int colour = board->boardData != nullptr ? board->boardData->GetRandomChipExceptOneColor(id) : id;
  // The factory returns this chip to its pool; nothing of it is touched after this.
  board->AddPowerup(slot->x, slot->y, Powerup::Chameleon, colour);
}

void SimpleChip::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> /*prop*/) {
  engine::Entity* effect = ObjChameleonIdle.Get();
  if (effect == nullptr) return;
  if (auto* clips = effect->GetComponent<engine::ClipPlayer>()) clips->Play();
}

engine::Routine SimpleChip::DestroyChipFunction(bool isCombine) {
  canMove = false;
  MatchAnalysisChanges::BumpChip(this);
  IsMatching(true);
  if (increaseMoveCount) {
    if (GameMain* gm = GameMain::main.Get()) gm->IncreaseMoveCount(PLUS_MOVE_COUNT);
  }
  StopBounceEffect();
  Utils::DisableAllSpriteRenderer(&GetEntity());
  if (!isCombine) {
    ShowCrushEffect(SpawnStringEffect::GetSpawnEffectObjectSimpleChipCrush(id), GetTransform().Position(),
                    CRUSH_EFFECT_TIME);
  }
  co_await engine::Seconds{GameMain::BlockDropDelayTime};
  canMove = false;
  MatchAnalysisChanges::BumpChip(this);
  ReturnDestroyedChip();
}

void SimpleChip::OnDespawn() {
  Chip::OnDespawn();
  // A reused chip comes out plain: as a chameleon's idle kind it would be frozen and scheduled as
  // one.
  if (subType == SimpleChipSubType::Chameleon) aniType = plainAniType_;
  subType = SimpleChipSubType::None;
  if (engine::Entity* effect = ObjChameleonIdle.Get()) ReturnEffectToPool(effect, PoolManager::PoolGameEffect());
  ObjChameleonIdle.Reset();
}

}  // namespace game
