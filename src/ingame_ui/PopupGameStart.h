#pragma once

#include <string>

#include "ingame_ui/PopupDataGameStart.h"
#include "ui/framework/PopupTemplates.h"

namespace game {

// The game start popup until its own layout is built: the framed popup with the level's number
// as its title, its goals as its message and a Play button: the opener's OK action where it gave
// one (the lobby's), else the popup's own play, which starts the level shown (after a won level
// the game scene's opener gives none, and its close action would lead to the lobby).
class PopupGameStart : public PopupPlaceholder {
 public:
  static constexpr const char* PLAY_CAPTION = "Play";

  void Open(PopupType popupType, Callback actionEvent, Callback actionNegativeEvent, Callback actionCloseEvent,
            bool holdOK, bool holdNegative) override;
  void OnEventOK() override;
  void OnEventClose() override;
  // Drops the close action, closes, and loads (from the lobby) or reloads (in the game scene) the
  // game scene for the level shown.
  void OnEventButtonGamePlay(bool forceStart);
  // The level's number and goals on the popup (the current level when no data came with it).
  void SetPopupLevelStart(int level);
  int nStartLevel = 0;
  // "Level 12".
  static std::string TitleOf(int level);
  // One line per goal, "Red x 12", from the stored level record; "" when it has none.
  static std::string GoalsOf(int level);
};

}  // namespace game
