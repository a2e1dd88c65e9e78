#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/model/CollectBlockType.h"
#include "board/model/MapDataCollectBlock.h"
#include "data/player/BoosterType.h"
#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/time/Random.h"
#include "engine/tween/Tween.h"
#include "pieces/common/SpawnStringEffect.h"
#include "ui/framework/CPanel.h"
#include "ui/framework/Gradient.h"

namespace engine {
class CanvasScaler;
class UiImage;
}  // namespace engine

namespace game {

class InGameUIOrientationVariable;
class InGameUIOrientationPortrait;
class InGameUIOrientationLandscape;

// The head-up display of a running level: it shows what the level controller tells it (score
// counting up, moves, goal counts) through its layout, gives flying goal items their target, flies
// bought items in, and holds the rewarded-ad bomb button and the board mask. One lives in the game
// scene. The window's shape picks the layout: the portrait one, or the landscape one on a window
// wider than high.
class CPanelGameUI : public CPanel {
 public:
  enum class GameCameraMaskingType : std::int32_t { Lurivan = 0, Digging = 1 };

  static constexpr float MaskBoardOffsetValue = 312;
  // A count-up takes a quarter of a second.
  static constexpr float SCORE_COUNT_UP_SPEED = 4;
  // The display's canvas and the effect camera's own layer (fly-ins draw over the display).
  static constexpr int UI_IN_GAME_LAYER = 8;
  static constexpr int GAME_EFFECT_LAYER = 9;
  static constexpr std::string_view COLLECT_ICON_FOLDER = "UI/CollectIcon/";
  // Buff ids of the ad bomb (horizontal, vertical colour bomb).
  static constexpr int BUFF_AD_H_BOMB = 3;
  static constexpr int BUFF_AD_V_BOMB = 4;
  static constexpr std::uint64_t DISPLAY_RANDOM_SEED = 0x5eed0d15;

  // The display registered at its creation (the first one made wins); nullptr when none lives.
  static CPanelGameUI* Instance() { return instance_; }

  // Scene values.
  engine::Ref<engine::CanvasScaler> BGCanvasScaler;
  engine::Ref<engine::CanvasScaler> BGMaskCanvasScaler;
  engine::Ref<engine::UiImage> ImageBGMask;
  engine::Ref<engine::UiImage> ImageGameBG;
  engine::Ref<engine::UiImage> ImageGameMaskBG;
  engine::Ref<engine::Entity> ObjBGMask;
  engine::Ref<engine::Entity> ObjOptionButton;
  engine::Ref<engine::Entity> ObjTouchToSkipEndBonusTime;
  engine::Ref<engine::Entity> ObjButtonAdBooster;
  engine::Ref<engine::UiImage> ImageAdBoosterIcon;
  engine::Ref<engine::Entity> TestVersionWatermark;
  std::vector<engine::SpriteRef> SpriteHBombs;
  std::vector<engine::SpriteRef> SpriteVBombs;
  engine::Ref<InGameUIOrientationPortrait> varPortrait;
  engine::Ref<InGameUIOrientationLandscape> varLandscape;

  bool IsOrientationPortrait = true;
  // A booster effect is playing; a booster was selected and waits for its target.
  bool isPlayingBoosterItem = false;
  bool isOpenBoosterItem = false;
  float lerpScoreTimeDuration = 0;
  engine::Tween optionButtonTweener;
  Color32 orangeColor{255, 248, 198, 255};
  Color32 redColor{255, 0, 0, 255};
  Color32 yellowColor{255, 255, 36, 255};
  Color32 purpleColor{255, 248, 198, 255};
  Color32 pinkColor{255, 248, 198, 255};
  engine::Ref<Gradient> portraitMoveCountGradient;
  int targetScore = 0;
  int oldScore = 0;
  // The ad bomb was earned in this level: the button never shows again.
  bool pressedAdBooster = false;
  bool adBoosterHBomb = false;

  int currentMoveCount() const { return currentMoveCount_; }
  void currentMoveCount(int value);
  int currentScore() const { return currentScore_; }
  void currentScore(int value);

  // The layout on show: the landscape one while the window is wider than high (when there is one).
  InGameUIOrientationVariable* Layout() const;

  // Level start: the count-up and score at `startScore`, the moves, then the layout's level text,
  // star gauges and goal icons.
  void Reset(int startScore, int moveCount, std::array<int, 3> starPosition,
             const std::vector<MapDataCollectBlock>& collectBlocks, int gid);
  // Counts the shown score up from where it is now to `score`.
  void SetTargetScore(int score);
  void SetMoveCount(int moveCount) { currentMoveCount(moveCount); }
  void UpdateCollect(CollectBlockType collectBlockType, int count);
  // The goal icon's position in the interface camera (the goal row without an icon; zero
  // without either).
  engine::Vec3 GetCollectObjectPosition(CollectBlockType collectBlockType) const;
  // The same point as the game-effect camera sees it: where flying goal items aim.
  engine::Vec3 GetCollectObjectGameCameraPosition(CollectBlockType collectBlockType) const;
  void UpdateTextBoosterCount();
  void ShowUITween();
  void HideUITween();
  // Where the board's slot group is centred (z 0); zero without a layout.
  engine::Vec3 GetBoardPosition() const;
  // Writes the stars a score has reached into the level controller (they never go down).
  void UpdateStarPoint(int score);
  // The level controller's stars for a score without a display (a headless run), so a clear
  // stores the stars it earned.
  static void ReachStarPoint(int score);
  void OnPressTouchToSkipGameEndBonus();
  // Fly-ins of bought or granted items, granted on arrival (moves of a continue resume the level).
  void ThrowPurchasedItemEffect(SpawnStringEffectType EffectType, int NumOfItem, bool gameContinue);
  void ThrowPurchasedItemEffectForDigging(int EffectType, int NumOfItem, engine::Vec3 startPos, bool gameContinue);
  void ThrowPurchasedBoosterItemEffect(SpawnStringEffectType EffectType, BoosterType boosterTypeToInt, int NumOfItem,
                                       int earnedBy, bool gameContinue);
  static std::string GetCollectIconNormalBlockName(std::string_view blockTypeName);
  // Whether the goal icon art of a path exists, and its sprite.
  static bool CollectIconExists(const std::string& path);
  static engine::SpriteRef CollectIconSprite(const std::string& path);
  void SetActiveButtonAdBooster(bool active);
  void OnPressAdBooster();
  // The ad bomb's guards: the level idle, in play and undecided, no popup, the first jelly done.
  static bool CanPressAdBooster();
  engine::Routine runAdBooster();
  void RunPartyEventBooster();
  engine::Routine runAdBoosterPartyTime();
  // Builds the mask of `maskingType` for the screen's size and keeps it (one per kind and size).
  engine::SpriteRef InitGameCameraMasking(GameCameraMaskingType maskingType);
  void EnableGameCameraMasking(GameCameraMaskingType maskingType);
  void DisableGameCameraMasking();
  void SetBGCanvasScalar();
  engine::Routine waitChangedOrientation(bool isPortrait);
  // The mask's pixels: alpha 0 inside [left, right] x [bottom, top] (rows from the bottom), else 255.
  static std::vector<std::uint8_t> MaskAlpha(int width, int height, float left, float right, float bottom, float top);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void Update() override;
  void OnDestroy() override;

 public:
  ~CPanelGameUI() override;

 private:
  void SetAdBoosterIcon(bool hBomb);
  void ApplyMoveColours(int moves);
  engine::Routine delayedSetBoardPositionAndBGScalar();
  void OnOrientation(int orientation);
  // The mask's rectangle in screen pixels: left, right, bottom, top.
  std::array<float, 4> MaskRect(GameCameraMaskingType maskingType, int width, int height) const;

  int currentMoveCount_ = 0;
  int currentScore_ = 0;
  // The score's text as last grouped, and the score it shows.
  std::string scoreText_;
  int scoreTextValue_ = 0;
  bool scoreTextKnown_ = false;
  // The display's looks (which bomb, which icon) draw from a generator of their own, so that
  // showing them leaves the level's seeded draws, and so a seeded run's outcome, as they were.
  engine::Random random_{DISPLAY_RANDOM_SEED};
  int orientationSubscription_ = 0;
  static inline CPanelGameUI* instance_ = nullptr;
};

}  // namespace game
