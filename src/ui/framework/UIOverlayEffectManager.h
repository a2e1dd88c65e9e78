#pragma once

#include <string>

#include "data/util/MonoSingleton.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

// A full-screen effect layer over the popups, shown while at least one effect plays (ribbon
// fireworks over a reward): each effect raises the count when it starts and lowers it when it
// ends, and the layer hides when the last one ends.
class UIOverlayEffectManager : public MonoSingleton<UIOverlayEffectManager> {
 public:
  static constexpr float RIBBON_FIREWORKS_SECONDS = 3.2f;

  // Scene values: the layer's object, the parent of the effects within it and the fireworks'
  // template. `uiCamera` is not read.
  engine::Ref<engine::Entity> layerObject;
  engine::Ref<engine::Transform> posParent;
  engine::Ref<engine::Camera> uiCamera;
  std::string PrefabEffectRibbonFireworks;
  int showObjCount = 0;

  void StartEffect();
  void EndEffect();
  // Stops the effects, hides the layer and zeroes the count; the layer's first start runs it.
  void Reset();
  void ShowEffectRibbonFireworks();

 protected:
  void OnStart() override;

 private:
  engine::Routine RibbonFireworks();
};

}  // namespace game
