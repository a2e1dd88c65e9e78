/*
 * Collects a bring-down item once it rests at an exit cell. OnUpdate sets destroing and starts
 * CollectChip, which hides the chip, plays a light and a swallow picture in its place, frees the
 * cell after half a second and then throws the picture to the goal icon. The chip itself goes back
 * to its pool last, with the flight time. Changes to destroing and canMove are each followed by a
 * MatchAnalysisChanges bump.
 */
#include "pieces/chips/BringDownChip.h"

#include "board/live/MatchAnalysisChanges.h"
#include "board/live/Slot.h"
#include "data/util/PoolManager.h"
#include "data/util/Utils.h"
#include "engine/render/SpriteRenderer.h"
#include "pieces/chips/CollectAtExit.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"

namespace game {

namespace {

constexpr float LIGHT_TIME = 0.5f;

}  // namespace

void BringDownChip::OnCreate() {
  Chip::OnCreate();
  // Its update goes on to the exit-cell collect.
  fallIsWholeUpdate_ = false;
  chipType = ChipType::BringDown;
  destroyable = false;
  Utils::EnableAllSpriteRenderer(&GetEntity());
}

void BringDownChip::OnUpdate() {
  Chip::OnUpdate();
  // Only an item at rest is taken: one passing through an exit cell keeps falling.
  if (destroing || move || !MayCollectAtExit(*this)) return;
  // Set before the routine starts, so the next update cannot collect the same item twice.
  destroing = true;
  MatchAnalysisChanges::Bump();
  StartRoutine(CollectChip());
}

engine::Routine BringDownChip::CollectChip() {
  GameMain* gm = GameMain::main.Get();
  const Slot* slot = GetSlot();
  // Taken now, while the chip is still in its cell; the chip's own position serves if it has none.
  const engine::Vec3 at = slot != nullptr ? slot->GetTransform().Position() : GetTransform().Position();
  if (gm != nullptr) {
    gm->targetBringDownRemainCount -= 1;
    gm->PrevThrowCollectItem(CollectBlockType::BringDown);
  }
  // The item is held still while the light plays, and is released just before it leaves the cell.
  canMove = false;
  MatchAnalysisChanges::Bump();
  IsMatching(true);
  Utils::DisableAllSpriteRenderer(&GetEntity());

  // Both effects are held by Ref because they have to outlast the waits below.
  engine::Ref<engine::Entity> light(SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::BringDownEffectLight));
  if (engine::Entity* l = light.Get()) l->GetTransform().SetPosition(at);
  engine::Ref<engine::Entity> swallow(SpawnStringEffect::GetSpawnEffectObjectBringDownSwallow(spriteType));
  const auto* own = GetComponent<engine::SpriteRenderer>();
  if (engine::Entity* s = swallow.Get()) {
    s->GetTransform().SetPosition(at);
    s->GetTransform().SetLocalScale(Chip::baseScale);
    if (auto* sprite = s->GetComponentInChildren<engine::SpriteRenderer>()) {
      // The picture replaces the hidden chip, so it is drawn on the same sorting layer.
      if (own != nullptr) sprite->sortingLayer = own->sortingLayer;
      sprite->color = engine::Color::White();
    }
  }

  co_await engine::Seconds{LIGHT_TIME};
  canMove = true;
  MatchAnalysisChanges::Bump();
  if (engine::Entity* l = light.Get()) ReturnToOwnPool(*l);
  // The cell is given up only now, so it stays occupied for the whole light effect.
  ParentRemove();
  co_await engine::NextFrame{};

  // Fetched again, since the level may have ended during the waits.
  gm = GameMain::main.Get();
  float flight = 0.0f;
  engine::Entity* s = swallow.Get();
  if (s != nullptr && gm != nullptr) {
    engine::Entity* trail = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::BringDownEffectTrail);
    const auto& iconAt = PlayHooks::Get().collectIconPosition;
    // Without a position hook the flight is aimed at the origin.
    const engine::Vec3 icon = iconAt ? iconAt(CollectBlockType::BringDown) : engine::Vec3{};
    flight = GameMain::CalculateThrowingTime(s->GetTransform().Position(), icon);
    if (trail != nullptr) {
      trail->GetTransform().SetParent(&s->GetTransform(), false);
      trail->GetTransform().SetLocalPosition({});
      if (auto* sprite = s->GetComponentInChildren<engine::SpriteRenderer>()) {
        // The picture moves to its trail's layer so that the two are sorted together in flight.
        if (const auto* t = trail->GetComponentInChildren<engine::SpriteRenderer>()) sprite->sortingLayer = t->sortingLayer;
      }
      ReturnToOwnPool(*trail, flight);
    }
    gm->ThrowCollectItem(s, CollectBlockType::BringDown, 0.0f, &PoolManager::PoolGameEffect());
  } else if (gm != nullptr) {
    // Without its picture the item still reaches its goal.
    gm->DecreaseCollect(CollectBlockType::BringDown, false);
  }
  // Without a picture flight is still 0, so the chip is returned with no flight time.
  ReturnToOwnPool(GetEntity(), flight);
}

engine::Routine BringDownChip::DestroyChipFunction(bool /*isCombine*/) {
  ReturnDestroyedChip();
  co_return;
}

}  // namespace game
