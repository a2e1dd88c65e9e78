/*
 * Fills the popup shown after a level was given up, then replaces the level or leaves for the
 * lobby. The start reads the loaded map for the title, background and goals, and the player's
 * current level for the box gauge. Both exits change scene themselves, so they need no opener's
 * action.
 */
#include "ingame_ui/PopupGameRestart.h"

#include <memory>
#include <string>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "engine/ui/Slider.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "economy/events/PartyTimeGauge.h"
#include "engine/ui/Text.h"
#include "ingame_ui/LevelPartyGauge.h"
#include "ingame_ui/PopupGameOver.h"
#include "play/GameMain.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

constexpr int GAUGE_LEVELS = 10;

}  // namespace

void PopupGameRestart::OnStart() {
  Popup::OnStart();
  const bool party = LevelPartyGauge::Shown();
  if (party) {
    if (PartyTimeGauge* gauge = LevelPartyGauge::Place(GetEntity(), PartyTimeObjectY)) {
      _partyGauge = gauge;
      gauge->GetEntity().SetActive(true);
      gauge->Attack(LevelPartyGauge::State()->AchievementGoalCount, "#17D200", false);
    }
  }
  // The view moves down by 100 to leave room for the party gauge placed above it.
  if (engine::RectTransform* main = rectViewMain.Get()) main->SetAnchoredPosition({0, party ? -100.0f : 0.0f});
  const int level = MapData::main ? MapData::main->gid : 0;
  if (level % GAUGE_LEVELS == 0 && static_cast<int>(_objHard.size()) > HARD_BACKGROUND) {
    for (const auto& bg : _objHard) {
      if (engine::Entity* e = bg.Get()) e->SetActive(false);
    }
    if (engine::Entity* hard = _objHard[HARD_BACKGROUND].Get()) hard->SetActive(true);
  }
  const int current = PlayerDataManager::Instance().CurrentLevelNo;
  if (engine::Slider* box = _sldBox.Get()) {
    engine::Entity* gauge = box->GetEntity().Parent();
    // The box counts progress of the current level only, so a replay of another level hides the
    // whole gauge.
    if (level != current) {
      if (gauge != nullptr) gauge->SetActive(false);
    } else {
      // Levels finished within the current ten: level 27 gives 26 % 10 = 6, a value of 0.6 and
      // "6/10"; level 31 starts again at 0.
      const int g = (current - 1) % GAUGE_LEVELS;
      box->SetValue(static_cast<float>(g) * 0.1f);
      if (engine::Text* label = txtReward.Get()) label->text = std::to_string(g) + "/" + std::to_string(GAUGE_LEVELS);
    }
  }
  if (engine::Text* title = TextLevel.Get()) title->text = "LEVEL " + std::to_string(level);
  PopupGameOver::FillGoalList(TargetList.Get(), PrefabCollect, false);
}

void PopupGameRestart::OnClickRetry() {
  // Cleared first, so closing through OK cannot trigger a close action.
  eventClose = {};
  Popup::OnEventOK();
  // The level is over already: a plain new start of it, not the quit-and-retry of a running one.
  const int level = MapData::main ? MapData::main->gid : PlayerDataManager::Instance().CurrentLevelNo;
  PlayerDataManager::Instance().lastPlayedLevel = level;
  // A fresh map must be in place before the scene reloads, since the old one carries the state of
  // the level just given up.
  MapData::main = std::make_shared<MapData>(level);
  SceneControlManager::Instance().ReloadGameScene();
  if (GameMain* gm = GameMain::main.Get()) gm->CompleteGameStart();
}

void PopupGameRestart::OnEventClose() {
  // The gauge sits on this popup's entity, so it is released before the popup closes.
  LevelPartyGauge::Release(_partyGauge);
  Popup::OnEventClose();
  PlayerDataManager::Instance()._getCollectCnt = 0;
  SceneControlManager::Instance().LoadScene(SceneType::Lobby, SceneChangeEffect::Color);
}

}  // namespace game
