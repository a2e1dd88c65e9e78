#pragma once

#include "services/analytics/AppEventManager.h"
#include "ui/framework/Popup.h"

namespace game {

// How the Halloween machine was reached, for its result event; the lobby icon passes ICON.
class PopupDataHalloweenSlot : public IPopupData {
 public:
  AppEventManager::eHalloweenSlotAccessed eHalloweenSlotAccessed = AppEventManager::eHalloweenSlotAccessed::AUTOMATIC;
};

}  // namespace game
