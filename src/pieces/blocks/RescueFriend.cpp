/*
 * Frees the figure and credits the rescue goal. Rescue starts a routine that reserves the goal,
 * hides the figure, plays the crush effect and then throws a collect item to the goal. Each way
 * through the routine ends in the common removal.
 */
#include "pieces/blocks/RescueFriend.h"

#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "data/util/Utils.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"

namespace game {

namespace {

constexpr float CRUSH_TIME = 1.0f;
constexpr float THROW_DELAY = 0.1f;

}  // namespace

void RescueFriend::Initialize() {
  if (Slot* s = slot.Get()) {
    s->gravity = false;
    MatchAnalysisChanges::Bump();
    s->RockCandyRemove();
  }
  aniType = IdleAnimationType::GingermanUnderTile;
}

void RescueFriend::PlayIdleAnimation(IdleAnimationType /*type*/, std::shared_ptr<AnimationProperty> prop) {
  PlayCountedIdleAnimation(std::move(prop));
}

void RescueFriend::Rescue() {
  if (destroying) return;
  // Set before the routine starts, so a repeated call during the effect cannot credit the goal
  // twice.
  destroying = true;
  StartRoutine(RescueRoutine());
}

engine::Routine RescueFriend::RescueRoutine() {
  if (GameMain* gm = GameMain::main.Get()) gm->PrevThrowCollectItem(CollectBlockType::RescueFriend);
  // Only the sprites go now. The object itself must last through the wait below, because the
  // routine still uses it for the removal at the end.
  Utils::DisableAllSpriteRenderer(&GetEntity());
  engine::Entity* crush = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::RescueFriendCrush);
  if (auto& play = PlayHooks::Get().playSound) play(SFXIndex::RescueBlockRemove);
  if (crush != nullptr) {
    const engine::Vec3 at = GetTransform().Position();
    crush->GetTransform().SetPosition(at);
    ReturnToOwnPool(*crush, CRUSH_TIME);
    const engine::Ref<engine::Entity> collect(
        SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::RescueFriendCollect));
    if (engine::Entity* c = collect.Get()) c->GetTransform().SetPosition(at);
    co_await engine::Seconds{CRUSH_TIME};
    // The level and the item are looked up again, as either may have gone during the second of
    // waiting. If only the item is missing, the goal is lowered directly.
    GameMain* gm = GameMain::main.Get();
    engine::Entity* c = collect.Get();
    if (gm != nullptr && c != nullptr) {
      gm->ThrowCollectItem(c, CollectBlockType::RescueFriend, THROW_DELAY, nullptr);
    } else if (gm != nullptr) {
      gm->DecreaseCollect(CollectBlockType::RescueFriend, false);
    }
  } else if (GameMain* gm = GameMain::main.Get()) {
    // The goal was reserved above: without a flying item the figure counts at once, or the
    // level could never be won.
    gm->DecreaseCollect(CollectBlockType::RescueFriend, false);
  }
  CommonRemove(0.0f);
}

}  // namespace game
