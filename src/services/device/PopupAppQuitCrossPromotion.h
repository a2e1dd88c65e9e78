#pragma once

#include "engine/core/Object.h"
#include "engine/ui/RawImage.h"
#include "ui/framework/Popup.h"

namespace game {

// The promotion's popup image, shown when the player quits from the lobby (OK quits) or opened
// from a promotion icon (OK only closes). Without a popup image a quit happens at once.
class PopupAppQuitCrossPromotion : public Popup {
 public:
  bool _isDontQuit = false;
  engine::Ref<engine::RawImage> ImageCrossPromotion;

  void OnPressDownload();
  void OnEventOK() override;

 protected:
  void OnStart() override;
};


}  // namespace game
