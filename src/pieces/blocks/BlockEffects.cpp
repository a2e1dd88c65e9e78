/*
 * Small helpers for sounds, pooled effects and sprite visibility: sounds go through the playCap
 * hook and are dropped while it is unset, and an effect is fetched, placed and then handed to
 * ReturnToOwnPool only when its time is above zero.
 */
#include "pieces/blocks/BlockEffects.h"

#include "data/util/Utils.h"
#include "pieces/common/PieceSpawn.h"
#include "play/PlayHooks.h"

namespace game {

void PlayCap(SFXIndex index) {
  if (auto& play = PlayHooks::Get().playCap) play(index);
}

engine::Routine PlayCapAfter(float delay, SFXIndex index) {
  if (delay > 0.0f) co_await engine::Seconds{delay};
  PlayCap(index);
}

engine::Entity* ShowEffectAt(SpawnStringEffectType kind, engine::Vec3 at, float time) {
  engine::Entity* e = SpawnStringEffect::GetSpawnEffectObject(kind);
  if (e == nullptr) return nullptr;
  e->GetTransform().SetPosition(at);
  if (time > 0.0f) ReturnToOwnPool(*e, time);
  return e;
}

engine::Entity* AttachEffect(SpawnStringEffectType kind, engine::Transform& parent, engine::Vec3 localPosition,
                             float time) {
  engine::Entity* e = SpawnStringEffect::GetSpawnEffectObject(kind);
  if (e == nullptr) return nullptr;
  // A pooled effect can still carry the transform of its last use, so position, scale and rotation
  // are all reset after the parent changes.
  e->GetTransform().SetParent(&parent, false);
  e->GetTransform().SetLocalPosition(localPosition);
  e->GetTransform().SetLocalScale({1, 1, 1});
  e->GetTransform().SetEuler({});
  if (time > 0.0f) ReturnToOwnPool(*e, time);
  return e;
}

void ShowPieceSprites(engine::Entity& piece, bool show, std::initializer_list<engine::Entity*> keep) {
  if (show) {
    Utils::EnableAllSpriteRenderer(&piece);
  } else {
    Utils::DisableAllSpriteRenderer(&piece);
  }
  // This runs last because hiding the piece also hides the loops under it.
  for (engine::Entity* loop : keep) {
    if (loop != nullptr) Utils::EnableAllSpriteRenderer(loop);
  }
}

}  // namespace game
