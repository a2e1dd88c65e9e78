/*
 * Fills an episode row from its number and keeps level balls in it only while it is open or
 * moving. The level bounds and the lock are computed from EpisodeNo, so SetData has to run before
 * a press. Opening makes the balls and then grows the panel; closing shrinks the panel and then
 * destroys them, with tweenState holding off presses in between. Each ball carries its level in
 * its entity name, which its button reads back to queue the start popup, whose OK loads the game
 * scene.
 */
#include "ui/lobby/UIEpisodeItemList.h"

#include <charconv>

#include "board/model/MapData.h"
#include "data/content/LocalizingStringManager.h"
#include "data/player/PlayerDataManager.h"
#include "economy/events/ControllerFirstLobby.h"
#include "economy/events/ControllerLobbyAlertPoup.h"
#include "economy/shop/SeasonSpinEventData.h"
#include "engine/art/ArtCatalog.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Targets.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ingame_ui/PopupGameStart.h"
#include "play/GameMain.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/SoundSFX.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

void Show(engine::Transform& ball, const char* child, bool on) {
  if (engine::Transform* t = ball.Find(child)) t->GetEntity().SetActive(on);
}

}  // namespace

// Episode 2 begins at level 21, so it is locked while the current level is 20 and unlocked from 21
// on.
bool UIEpisodeItemList::IsLocked() const { return PlayerDataManager::Instance().CurrentLevelNo < FirstLevel(); }

void UIEpisodeItemList::SetData(int episodeNo) {
  EpisodeNo = episodeNo;
  const LocalizingStringManager& texts = LocalizingStringManager::Instance();
  if (engine::Text* caption = TextEpisodeNo.Get()) {
    texts.SetFont(caption);
    caption->text = texts.GetLangValue("LOBBY_EPISODE_PREFIX") + std::to_string(episodeNo);
  }
  if (engine::Text* range = TextLevelRange.Get()) {
    texts.SetFont(range);
    range->text = std::to_string(FirstLevel()) + "~" + std::to_string(LastLevel()) + " " + texts.GetLangValue("LOBBY_LEVELS");
  }
  // The picture is chosen only here, so a row unlocked later shows it after another SetData, while
  // a press tests the lock afresh.
  if (engine::UiImage* state = ImageEpisodeState.Get()) state->sprite = IsLocked() ? SpriteStateLock : SpriteStateNormal;
}

void UIEpisodeItemList::OnStart() { ReadBaseSize(); }

void UIEpisodeItemList::ReadBaseSize() {
  // The size is taken once, while the panel is still closed: a later reading could take the open
  // height of 670 as the size to shrink back to. Without a panel the flag stays false and the next
  // call tries again.
  if (baseRead_) return;
  if (engine::RectTransform* panel = RectPanel.Get()) {
    baseSizeDelta = panel->SizeDelta();
    baseRead_ = true;
  }
}

void UIEpisodeItemList::OnPressButton(bool doNotTween) {
  if (IsLocked()) return;
  // The lobby opens the current row in the frame the row is made, before its start step.
  ReadBaseSize();
  engine::RectTransform* panel = RectPanel.Get();
  engine::UiImage* state = ImageEpisodeState.Get();
  // The tween callbacks hold this Ref and test it before use, because the row may be gone by the
  // time the tween ends.
  const engine::Ref<UIEpisodeItemList> self(this);
  switch (tweenState) {
    case EpisodeItemTweenState::Open: {
      SoundSFX::Play(SFXIndex::ButtonClick);
      tweenState = EpisodeItemTweenState::Closing;
      if (state != nullptr) engine::tw::LocalRotate(state->GetTransform(), {0, 0, 0}, TURN_SECONDS, engine::RotateMode::Shortest);
      if (panel == nullptr) {
        DestroyLevelBalls();
        tweenState = EpisodeItemTweenState::Close;
        return;
      }
      // The balls go only when the shrinking is done, so the row does not empty while it is still
      // open on screen.
      engine::tw::SizeDelta(*panel, baseSizeDelta, SIZE_SECONDS).OnComplete([self] {
        if (UIEpisodeItemList* row = self.Get()) {
          row->DestroyLevelBalls();
          row->tweenState = EpisodeItemTweenState::Close;
        }
      });
      return;
    }
    case EpisodeItemTweenState::Close: {
      SoundSFX::Play(SFXIndex::ButtonClick);
      MakeLevelBalls();
      if (state != nullptr) {
        engine::tw::LocalRotate(state->GetTransform(), {0, 0, OPEN_TURN_DEGREES}, TURN_SECONDS, engine::RotateMode::Shortest);
      }
      const engine::Vec2 open{baseSizeDelta.x, OPEN_HEIGHT};
      // doNotTween skips only the panel's growth: the arrow still turns over 0.4 s, and the
      // closing branch does not look at the flag.
      if (doNotTween || panel == nullptr) {
        tweenState = EpisodeItemTweenState::Open;
        if (panel != nullptr) panel->SetSizeDelta(open);
        return;
      }
      tweenState = EpisodeItemTweenState::Opening;
      engine::tw::SizeDelta(*panel, open, SIZE_SECONDS).OnComplete([self] {
        if (UIEpisodeItemList* row = self.Get()) row->tweenState = EpisodeItemTweenState::Open;
      });
      return;
    }
    // Dropping presses in mid-tween keeps a second set of balls from being made and two size
    // tweens from pulling at the same panel.
    case EpisodeItemTweenState::Opening:
    case EpisodeItemTweenState::Closing:
      return;
  }
}

void UIEpisodeItemList::MakeLevelBalls() {
  const int current = PlayerDataManager::Instance().CurrentLevelNo;
  const int season = static_cast<int>(SeasonSpinEventData::GetCurrentEvent());
  for (int level = FirstLevel(); level <= LastLevel(); ++level) MakeLevelBall(level, current, season);
}

void UIEpisodeItemList::MakeLevelBall(int level, int currentLevel, int seasonEvent) {
  engine::Entity* ball = engine::Templates::Get().Build(PrefabLevelBall, PosLevelBallParent.Get());
  if (ball == nullptr) return;
  // The name is data, not just a label: OnPressLevelBallButton parses the level out of it.
  ball->SetName(std::to_string(level));
  engine::Transform& t = ball->GetTransform();
  if (engine::Transform* label = t.Find("TextLevel")) {
    if (auto* text = label->GetEntity().GetComponent<engine::Text>()) text->text = std::to_string(level);
  }
  // With current level 25, episode 2 shows 21 to 24 as cleared, 25 as current and 26 to 40 as
  // disabled.
  if (level < currentLevel) {
    Show(t, "Current", false);
    Show(t, "Disabled", false);
    if (auto* image = ball->GetComponent<engine::UiImage>()) image->sprite = SpriteLevelBallCleared;
  } else {
    Show(t, "Current", level == currentLevel);
    Show(t, "Disabled", level != currentLevel);
  }
  const bool ahead = level >= currentLevel;
  // Reward boxes take the multiples of ten still ahead, the season mark the other multiples of
  // five. At current level 25, episode 2 has boxes on 30 and 40 and season marks on 25 and 35.
  // AllLevelCleared removes the boxes but does not affect the season marks.
  Show(t, "RewardBox", !PlayerDataManager::Instance().AllLevelCleared && ahead && level % 10 == 0);
  const auto season = static_cast<SeasonSpinEventData::SeasonSpinEvent>(seasonEvent);
  const bool seasonShown =
      season != SeasonSpinEventData::SeasonSpinEvent::None && ahead && level % 10 != 0 && level % 5 == 0;
  Show(t, "SeasonEvent", seasonShown);
  if (seasonShown) {
    if (engine::Transform* image = t.Find("SeasonEvent")) {
      if (auto* picture = image->GetEntity().GetComponent<engine::UiImage>()) {
        picture->sprite = engine::ArtCatalog::Get().Sprite(SeasonSpinEventData::Name(season));
        picture->SetNativeSize();
      }
    }
  }
  listObjLevelBalls.emplace_back(ball);
}

void UIEpisodeItemList::DestroyLevelBalls() {
  for (const engine::Ref<engine::Entity>& ref : listObjLevelBalls) {
    if (engine::Entity* e = ref.Get()) engine::Object::Destroy(e);
  }
  listObjLevelBalls.clear();
}

void UILevelBallButtonEvent::OnPressLevelBallButton() {
  const std::string& name = GetEntity().Name();
  int parsed = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), parsed);
  // The whole name must be a number: "25" passes, while an empty name or "25a" is ignored and
  // leaves level unchanged.
  if (ec != std::errc() || end != name.data() + name.size()) return;
  level = parsed;
  if (level > PlayerDataManager::Instance().CurrentLevelNo) return;
  SoundSFX::Play(SFXIndex::ButtonClick);
  MapData::main = std::make_shared<MapData>(level);
  // The first press creates the two controllers; later presses on the same ball refresh them
  // instead.
  if (_controllerFirstLobby) {
    _controllerFirstLobby->Refresh();
  } else {
    _controllerFirstLobby = std::make_shared<ControllerFirstLobby>();
  }
  if (_controllerAlertPopup) {
    _controllerAlertPopup->Refresh();
  } else {
    _controllerAlertPopup = std::make_shared<ControllerLobbyAlertPoup>();
  }
  // The level is captured, not the ball: the popup may wait in the queue while the row closes.
  const int chosen = level;
  PopupManager::Instance().Add(PopupType::PopupGameStart, std::make_shared<PopupDataGameStart>(level), false, {},
                               [chosen] { StartLevel(chosen); });
}

void UILevelBallButtonEvent::GameStart() { StartLevel(level); }

void UILevelBallButtonEvent::StartLevel(int level) {
  PlayerDataManager::Instance().lastPlayedLevel = level;
  // The map is made again because another ball may have replaced MapData::main while this level's
  // popup waited. It is in place before the game scene is requested.
  MapData::main = std::make_shared<MapData>(level);
  SceneControlManager::Instance().LoadScene(SceneType::Game, SceneChangeEffect::Color);
  GameMain::CompleteGameStart();
}

}  // namespace game
