#include "ingame_ui/PopupGameStart.h"

#include <array>
#include <memory>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "play/GameMain.h"
#include "services/ads/AdNetworkManager.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/SceneControlManager.h"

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

void PopupGameStart::SetPopupLevelStart(int level) {
  nStartLevel = level;
  SetText(TitleOf(level), GoalsOf(level), PLAY_CAPTION);
}

void PopupGameStart::OnEventOK() {
  if (eventOK) {
    PopupPlaceholder::OnEventOK();
    return;
  }
  OnEventButtonGamePlay(false);
}

void PopupGameStart::OnEventClose() {
  const bool inLobby = SceneControlManager::Instance().CurrentSceneType == SceneType::Lobby;
  if (inLobby) {
    AdNetworkManager::Instance().ShowBanner();
  } else {
    AdNetworkManager::Instance().HideBanner();
  }
  PopupPlaceholder::OnEventClose();
  if (inLobby) {
    UIManager::Instance().SetCoinCurrencyMenuLayer(false);
  } else {
    UIManager::Instance().HideCoinCurrentMenuLayer();
  }
}

void PopupGameStart::OnEventButtonGamePlay(bool /*forceStart*/) {
  eventClose = nullptr;
  const int level = nStartLevel;
  OnEventClose();
  PlayerDataManager::Instance().lastPlayedLevel = level;
  MapData::main = std::make_shared<MapData>(level);
  SceneControlManager& scenes = SceneControlManager::Instance();
  if (scenes.CurrentSceneType == SceneType::Game) {
    scenes.ReloadGameScene();
  } else {
    scenes.LoadScene(SceneType::Game, SceneChangeEffect::Color);
  }
  GameMain::CompleteGameStart();
}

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
