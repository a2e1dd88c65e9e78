/*
 * Registers a newly made root as current and supplies a one-frame default show step.
 */
#include "ui/scenes/SceneClass.h"

#include "ui/scenes/SceneControlManager.h"

namespace game {

engine::Routine SceneClass::OnSceneShow() { co_await engine::NextFrame{}; }

void SceneClass::OnCreate() { SceneControlManager::Instance().CurrentScene = this; }

}  // namespace game
