#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "board/model/CollectBlockType.h"
#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "pieces/common/SpawnStringEffect.h"
#include "ui/framework/CPanel.h"

namespace engine {
class UiImage;
}

namespace game {

// The head-up display of a running level: it shows what the level controller tells it (score
// counting up, moves, goal counts), gives flying goal items their target, and holds the
// rewarded-ad bomb button and the board mask. One lives in the game scene.
class CPanelGameUI : public CPanel {
 public:
  enum class GameCameraMaskingType : std::int32_t { Lurivan = 0, Digging = 1 };

  static constexpr float MaskBoardOffsetValue = 312;
  // A count-up takes a quarter of a second.
  static constexpr float SCORE_COUNT_UP_SPEED = 4;

  // The registered display, else the first one in the loaded scenes; nullptr outside a level.
  static CPanelGameUI* Instance();

  // Scene values.
  engine::Ref<engine::Entity> ObjBGMask;
  engine::Ref<engine::Entity> ObjTouchToSkipEndBonusTime;
  engine::Ref<engine::Entity> ObjButtonAdBooster;
  engine::Ref<engine::UiImage> ImageAdBoosterIcon;
  engine::Ref<engine::Entity> TestVersionWatermark;
  std::vector<engine::SpriteRef> SpriteHBombs;
  std::vector<engine::SpriteRef> SpriteVBombs;

  bool IsOrientationPortrait = true;
  // A booster effect is playing; a booster was selected and waits for its target.
  bool isPlayingBoosterItem = false;
  bool isOpenBoosterItem = false;
  float lerpScoreTimeDuration = 0;
  int targetScore = 0;
  int oldScore = 0;
  // The ad bomb was earned in this level: the button never shows again.
  bool pressedAdBooster = false;
  bool adBoosterHBomb = false;
  // The remaining count each goal icon shows (-1 for the path connector's signal).
  std::map<CollectBlockType, int> collectCounts;

  int currentMoveCount() const { return currentMoveCount_; }
  void currentMoveCount(int value) { currentMoveCount_ = value; }
  int currentScore() const { return currentScore_; }
  void currentScore(int value) { currentScore_ = value; }

  // Counts the shown score up from where it is now to `score`.
  void SetTargetScore(int score);
  void SetMoveCount(int moveCount) { currentMoveCount(moveCount); }
  void UpdateCollect(CollectBlockType collectBlockType, int count) { collectCounts[collectBlockType] = count; }
  // The goal icon's position in the interface camera; zero while no layout shows goal icons.
  engine::Vec3 GetCollectObjectPosition(CollectBlockType collectBlockType) const;
  // The same point as the game-effect camera sees it: where flying goal items aim.
  engine::Vec3 GetCollectObjectGameCameraPosition(CollectBlockType collectBlockType) const;
  // The board anchor of the layout; zero while there is none.
  engine::Vec3 GetBoardPosition() const { return {}; }
  // The booster bar belongs to the layout, which redraws its counts.
  void UpdateTextBoosterCount() {}
  // The display's entrance at level start.
  void ShowUITween() { SetActive(true); }
  // The display slides out at a win; the touch-to-skip control stands outside its panel.
  void HideUITween() { SetActive(false); }
  // Writes the stars a score has reached into the level controller (they never go down).
  void UpdateStarPoint(int score);
  // The level controller's stars for a score, as the star update writes them; also the path
  // of a level played with no display up (headless), so a clear stores the stars it earned.
  static void ReachStarPoint(int score);
  // The touch-to-skip control's press: hides it and skips the end-of-level bonus.
  void OnPressTouchToSkipGameEndBonus();
  // Flies bought items to the display and grants them on arrival; the layout has no flight
  // picture yet, so bought moves (SuccessBuyMove) land at once. `gameContinue` marks the moves of
  // a continue: their landing resumes the level.
  void ThrowPurchasedItemEffect(SpawnStringEffectType effectType, int numOfItem, bool gameContinue);
  void SetActiveButtonAdBooster(bool active);
  void EnableGameCameraMasking(GameCameraMaskingType maskingType);
  void DisableGameCameraMasking();
  // Flies an item earned on the board from startPos to its counter while the level's move-effect
  // counter is raised; the extra-moves kind adds its moves on arrival.
  void ThrowPurchasedItemEffectForDigging(int EffectType, int NumOfItem, engine::Vec3 startPos, bool gameContinue);
  static constexpr float PURCHASED_ITEM_FLIGHT_TIME = 0.8f;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void SetAdBoosterIcon();
  engine::Routine FlyPurchasedItem(engine::Ref<engine::Entity> effect, int effectType, int numOfItem);

  int currentMoveCount_ = 0;
  int currentScore_ = 0;
  static inline engine::Ref<CPanelGameUI> instance_;
};

}  // namespace game
