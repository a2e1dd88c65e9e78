#pragma once

#include <string>

#include "ui/framework/PopupTemplates.h"

namespace game {

// What the opener of the game start popup hands it: the level to start.
class PopupDataGameStart : public IPopupData {
 public:
  explicit PopupDataGameStart(int level_) : level(level_) {}
  int level = 1;
};

// The game start popup until its own layout is built: the framed popup with the level's number
// as its title, its goals as its message and a Play button that runs the opener's OK action.
class PopupGameStart : public PopupPlaceholder {
 public:
  static constexpr const char* PLAY_CAPTION = "Play";

  void Open(PopupType popupType, Callback actionEvent, Callback actionNegativeEvent, Callback actionCloseEvent,
            bool holdOK, bool holdNegative) override;
  // The level's number and goals on the popup (the current level when no data came with it).
  void SetPopupLevelStart(int level);
  // "Level 12".
  static std::string TitleOf(int level);
  // One line per goal, "Red x 12", from the stored level record; "" when it has none.
  static std::string GoalsOf(int level);
};

}  // namespace game
