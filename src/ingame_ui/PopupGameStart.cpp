#include "ingame_ui/PopupGameStart.h"

#include <array>
#include <memory>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"

namespace game {

namespace {

// Goal names by collect kind, in the kinds' order.
constexpr std::array<const char*, static_cast<std::size_t>(CollectBlockType::Max)> GOAL_NAMES = {
    "Red",        "Orange",    "Yellow",       "Green",        "Blue",        "Purple",
    "Gingerbread", "Bring Down", "Rock Candy",  "Crow",         "Friend",      "Crunky",
    "Chocolate Jail", "Jelly",  "Chameleon",    "Pastry Bag",   "Magical Crow", "Bomb",
    "Line Bomb",  "Line Bomb",  "Candy Chip",   "Rainbow Bomb", "Candy",       "Path",
    "Treasure",   "Treasure",   "Treasure",     "Cracker",      "Soda",        "Pocket Candy",
    "Number Chocolate"};

}  // namespace

void PopupGameStart::Open(PopupType popupType, Callback actionEvent, Callback actionNegativeEvent,
                          Callback actionCloseEvent, bool holdOK, bool holdNegative) {
  PopupPlaceholder::Open(popupType, std::move(actionEvent), std::move(actionNegativeEvent),
                         std::move(actionCloseEvent), holdOK, holdNegative);
  const auto* data = dynamic_cast<const PopupDataGameStart*>(popupData.get());
  SetPopupLevelStart(data != nullptr ? data->level : PlayerDataManager::Instance().CurrentLevelNo);
}

void PopupGameStart::SetPopupLevelStart(int level) { SetText(TitleOf(level), GoalsOf(level), PLAY_CAPTION); }

std::string PopupGameStart::TitleOf(int level) { return "Level " + std::to_string(level); }

std::string PopupGameStart::GoalsOf(int level) {
  const MapData record(level);
  std::string lines;
  for (const MapDataCollectBlock& goal : record.collectBlocks) {
    const CollectBlockType kind = goal.GetCollectBlockType();
    if (kind == CollectBlockType::Null || goal.count <= 0) continue;
    const auto index = static_cast<std::size_t>(kind);
    const char* name = index < GOAL_NAMES.size() ? GOAL_NAMES[index] : "Goal";
    if (!lines.empty()) lines += '\n';
    lines += std::string(name) + " x " + std::to_string(goal.count);
  }
  return lines;
}

}  // namespace game
