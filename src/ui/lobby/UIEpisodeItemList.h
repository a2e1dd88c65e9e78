#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace game {

class ControllerFirstLobby;
class ControllerLobbyAlertPoup;

enum class EpisodeItemTweenState { Opening = 0, Closing = 1, Open = 2, Close = 3 };

// One episode row of the lobby's map: its caption, level range and lock, and, while open, its
// 20 level balls. A press on an unlocked row opens or closes it.
class UIEpisodeItemList : public engine::Component {
 public:
  static constexpr int LEVELS_PER_EPISODE = 20;
  static constexpr float OPEN_HEIGHT = 670;
  static constexpr float SIZE_SECONDS = 0.5f;
  static constexpr float TURN_SECONDS = 0.4f;
  static constexpr float OPEN_TURN_DEGREES = 90;

  int EpisodeNo = 0;
  engine::Ref<engine::RectTransform> RectPanel;
  engine::Ref<engine::Text> TextEpisodeNo;
  engine::Ref<engine::Text> TextLevelRange;
  engine::Ref<engine::UiImage> ImageEpisodeState;
  engine::Ref<engine::Transform> PosLevelBallParent;
  // The level ball's template name.
  std::string PrefabLevelBall;
  engine::SpriteRef SpriteStateLock;
  engine::SpriteRef SpriteStateNormal;
  engine::SpriteRef SpriteLevelBallCleared;
  EpisodeItemTweenState tweenState = EpisodeItemTweenState::Close;
  std::vector<engine::Ref<engine::Entity>> listObjLevelBalls;
  engine::Vec2 baseSizeDelta{};

  void SetData(int episodeNo);
  void OnPressButton(bool doNotTween);
  int FirstLevel() const { return LEVELS_PER_EPISODE * EpisodeNo - (LEVELS_PER_EPISODE - 1); }
  int LastLevel() const { return LEVELS_PER_EPISODE * EpisodeNo; }
  bool IsLocked() const;

 protected:
  void OnStart() override;

 private:
  void MakeLevelBalls();
  void MakeLevelBall(int level, int currentLevel, int seasonEvent);
  void DestroyLevelBalls();
  void ReadBaseSize();
  bool baseRead_ = false;
};

// A level ball's button: opens the game start popup of its level when the level is reached.
class UILevelBallButtonEvent : public engine::Component {
 public:
  int level = 1;
  std::shared_ptr<ControllerFirstLobby> _controllerFirstLobby;
  std::shared_ptr<ControllerLobbyAlertPoup> _controllerAlertPopup;

  void OnPressLevelBallButton();
  // The game start popup's OK: the level's game scene.
  void GameStart();
  // A level started from the lobby: the last played level, the level record, the game scene
  // with the colour fade and the start's analytics.
  static void StartLevel(int level);
};

// Marks the arrow of a row; it has no behaviour of its own.
class UIEpisodeControlArrow : public engine::Component {};

}  // namespace game
