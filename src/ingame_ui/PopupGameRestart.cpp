#include "ingame_ui/PopupGameRestart.h"

#include <string>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "ingame_ui/PopupGameOver.h"
#include "play/GameMain.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

constexpr int GAUGE_LEVELS = 10;

}  // namespace

void PopupGameRestart::OnStart() {
  Popup::OnStart();
  if (engine::RectTransform* main = rectViewMain.Get()) main->SetAnchoredPosition({0, 0});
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
    if (level != current) {
      if (gauge != nullptr) gauge->SetActive(false);
    } else {
      const int g = (current - 1) % GAUGE_LEVELS;
      box->SetValue(static_cast<float>(g) * 0.1f);
      if (engine::Text* label = txtReward.Get()) label->text = std::to_string(g) + "/" + std::to_string(GAUGE_LEVELS);
    }
  }
  if (engine::Text* title = TextLevel.Get()) title->text = "LEVEL " + std::to_string(level);
  PopupGameOver::FillGoalList(TargetList.Get(), PrefabCollect, false);
}

void PopupGameRestart::OnClickRetry() {
  eventClose = {};
  Popup::OnEventOK();
  if (GameMain* gm = GameMain::main.Get()) gm->OnEventGameRetry();
}

void PopupGameRestart::OnEventClose() {
  Popup::OnEventClose();
  PlayerDataManager::Instance()._getCollectCnt = 0;
  SceneControlManager::Instance().LoadScene(SceneType::Lobby, SceneChangeEffect::Color);
}

}  // namespace game
