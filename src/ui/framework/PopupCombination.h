#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "ui/framework/Popup.h"

namespace game {

// Base of the popups that stand on the shared frame (PopupManager::PrefabCombinationBG): the
// frame goes behind the popup's content, its button closes the popup and pops in after the
// popup's parts, and its ribbon and the description take the popup's texts.
class PopupCombination : public Popup {
 public:
  // The close button's pop-in.
  static constexpr float CLOSE_POP_TIME = 0.3f;
  // After the popup's parts: later when the window scales in first.
  static constexpr float CLOSE_DELAY_WITH_OPEN_TWEEN = 0.3f;
  static constexpr float CLOSE_DELAY_WITHOUT_OPEN_TWEEN = 0.1f;

  std::string keyTextDesc;
  std::string keyTextTitle;
  // Has no effect.
  bool showBGImage = false;
  bool showCloseButton = true;
  std::string strDesc;
  std::string strTitle;
  engine::Ref<engine::Text> TextDesc;

  // The frame made at start; none without a frame template.
  engine::Ref<engine::Entity> frame;

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void PlaceFrame();
};

}  // namespace game
