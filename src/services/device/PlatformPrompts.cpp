/*
 * Sets up the platform's prompts: the families-policy popup under the given canvas, and the
 * tracking manager on a persistent entity of its own.
 */
#include "services/device/PlatformPrompts.h"

#include "services/device/ManagerIDFA.h"
#include "services/device/PopupVQGoogleFamiliesPolicy.h"

namespace game {

void PlatformPrompts::Build(engine::Entity& canvas) {
  PopupVQGoogleFamiliesPolicy::Build(&canvas.GetTransform());
  engine::Entity& idfa = engine::Entity::Create("ManagerIDFA");
  idfa.MarkPersistent();
  idfa.AddComponent<ManagerIDFA>();
}

}  // namespace game
