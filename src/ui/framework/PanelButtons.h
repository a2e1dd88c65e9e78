#pragma once

#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace game {

// A button that shows a page of the page switcher or sends a message to its own object.
class BoosterButton : public engine::Component {
 public:
  enum class BoosterButtonType { Page = 0, Message = 1 };

  engine::Ref<engine::Button> button;
  BoosterButtonType type = BoosterButtonType::Page;
  // The page's or the message's name.
  std::string value;

  void OnClick();

 protected:
  void OnCreate() override;
};

// A button that swaps a normal-state object for a disabled-state one instead of tinting.
class ButtonActiveGameobject : public engine::Button {
 public:
  engine::Ref<engine::Entity> ObjNormalState;
  engine::Ref<engine::Entity> ObjDisabledState;

 protected:
  void OnStart() override;
  void DoStateTransition(SelectionState state, bool instant) override;
};

// Opens the customer-service help page. The game has no help desk, so the address is empty and
// the button opens nothing (said once in the log).
class ButtonLinkToCSUrl : public engine::Component {
 public:
  void OnPressButton();
  // The help page, as the settings' help button opens it too.
  static void OpenHelpPage();
};

// The settings button of the lobby and of a level.
class UIOptionButton : public engine::Component {
 public:
  enum class OptionMenuType { Lobby = 0, Game = 1 };

  OptionMenuType optionMenuType = OptionMenuType::Lobby;

  // A booster waiting for its target in an idle level lets go; then the settings open.
  void OnPressMainButton();
};

}  // namespace game
