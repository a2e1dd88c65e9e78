/*
 * Keeps the effect layer visible by counting the running effects. ShowEffectRibbonFireworks raises
 * the count and starts a routine that lowers it after a fixed time, so each StartEffect needs
 * exactly one EndEffect.
 */
#include "ui/framework/UIOverlayEffectManager.h"

#include "engine/scene/Templates.h"

namespace game {

void UIOverlayEffectManager::OnStart() { Reset(); }

void UIOverlayEffectManager::StartEffect() {
  ++showObjCount;
  if (engine::Entity* layer = layerObject.Get()) layer->SetActive(true);
}

void UIOverlayEffectManager::EndEffect() {
  --showObjCount;
  // With two effects running, the first end takes the count from 2 to 1 and the layer stays; the
  // second reaches 0 and hides it.
  if (showObjCount != 0) return;
  if (engine::Entity* layer = layerObject.Get()) layer->SetActive(false);
}

void UIOverlayEffectManager::Reset() {
  // Must come before the count is zeroed for good: a routine left running would later call
  // EndEffect and take it to -1.
  StopAllRoutines();
  showObjCount = 0;
  if (engine::Entity* layer = layerObject.Get()) layer->SetActive(false);
  if (engine::Transform* parent = posParent.Get()) {
    // Effects cut short by the reset go with it.
    for (int i = parent->ChildCount() - 1; i >= 0; --i) engine::Object::Destroy(&parent->GetChild(i)->GetEntity());
  }
}

void UIOverlayEffectManager::ShowEffectRibbonFireworks() {
  StartEffect();
  StartRoutine(RibbonFireworks());
}

engine::Routine UIOverlayEffectManager::RibbonFireworks() {
  engine::Entity* effect = nullptr;
  if (!PrefabEffectRibbonFireworks.empty()) {
    engine::Transform* parent = posParent.Get();
    effect = engine::Templates::Get().Build(PrefabEffectRibbonFireworks, parent != nullptr ? parent : &GetTransform());
    if (effect != nullptr) effect->GetTransform().SetLocalPosition({0, 0, 0});
  }
  const engine::Ref<engine::Entity> shown(effect);
  // The wait and EndEffect also run when nothing was built, which keeps the count balanced.
  co_await engine::Seconds{RIBBON_FIREWORKS_SECONDS};
  if (engine::Entity* e = shown.Get()) engine::Object::Destroy(e);
  EndEffect();
}

}  // namespace game
