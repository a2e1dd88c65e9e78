#pragma once

#include "engine/core/Entity.h"
#include "engine/routine/Routine.h"

namespace game {

// Base of every scene root. The root registers itself as the current scene when it is made; the
// switcher runs its show step once the scene is loaded and its hide steps when it is left.
class SceneClass : public engine::Component {
 public:
  // When the scene is left its root is deactivated and kept instead of destroyed.
  bool DontDestroyAtSceneChange = false;

  // A routine; the base waits one frame.
  virtual engine::Routine OnSceneShow();
  virtual void OnSceneHideStart() {}
  virtual void OnSceneHideEnd() {}

 protected:
  void OnCreate() override;
};

}  // namespace game
