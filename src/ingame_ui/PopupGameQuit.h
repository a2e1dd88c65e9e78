#pragma once

#include <string_view>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "ui/framework/Popup.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace game {

// The quit popup of a level: Quit to the lobby (OK, the opener's action), Retry the level (through
// the leave warning when an event has something at stake), or go on playing (close).
class PopupGameQuit : public Popup {
 public:
  // The text table's key of the question the popup asks.
  static constexpr std::string_view MESSAGE_KEY = "POPUP_GAME_QUIT_DESC";
  static constexpr float BACKDROP_ALPHA = 0.7f;
  static constexpr float BACKDROP_FADE = 0.5f;

  engine::Ref<engine::UiImage> ImageBackBlocking;
  engine::Ref<engine::Entity> ObjectMainView;
  float tweenValueInTime = 2;
  float _defaultViewY = 0;
  engine::Ref<engine::RectTransform> BGRectTransform;
  engine::Vec2 resizePosMin;
  engine::Vec2 resizePosMax;
  bool decreaseLife = false;
  engine::Ref<engine::Entity> ObjTextPos;
  engine::Ref<engine::Entity> ObjQuitButton;
  engine::Ref<engine::Entity> ObjRetryButton;
  engine::Ref<engine::Entity> ObjRetryButtonResume;
  engine::Ref<engine::Text> TextTitle;
  engine::Ref<engine::Text> TextMessage;

  // Opens with its question in the player's language.
  void Open(PopupType popupType, Callback actionEvent, Callback actionNegativeEvent, Callback actionCloseEvent,
            bool holdOK, bool holdNegative) override;
  void OnPressButtonRetry();
  void OnEventNegative() override { OnPressButtonRetry(); }
  // The retry after the leave warning.
  static void QuitEvent();

 protected:
  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace game
