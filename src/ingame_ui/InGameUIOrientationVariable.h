#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board/model/CollectBlockType.h"
#include "board/model/MapDataCollectBlock.h"
#include "data/player/BoosterType.h"
#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/OrderedMap.h"
#include "engine/routine/Routine.h"
#include "engine/time/Random.h"
#include "engine/tween/Ease.h"

namespace engine {
class Slider;
class Text;
class UiImage;
}  // namespace engine

namespace game {

class Booster;
class InGameUICollectBlock;

// The drawing half of the level's display: the booster bar, the level, moves and score texts,
// the three-star gauge, one goal icon per collect goal, the panels' slides, the fly-in of bought
// or granted items and the low-moves booster shake. The portrait and landscape layouts derive
// from it and differ in their panels.
class InGameUIOrientationVariable : public engine::Component {
 public:
  enum class OrientationType : std::int32_t { Portrait = 0, Landscape = 1 };

  // The effect kinds and their grants (SpawnStringEffectType numbers).
  static constexpr int EFFECT_BUY_MOVE = 134;
  static constexpr int EFFECT_BUY_HAMMER = 135;
  static constexpr int EFFECT_BUY_CANDY_PACK = 137;
  static constexpr int EFFECT_BUY_H_BOMB = 139;
  static constexpr int EFFECT_BUY_V_BOMB = 140;
  static constexpr std::string_view TEMPLATE_BUTTON_BOOSTER = "ButtonBooster";

  bool IsInit = false;
  engine::Ref<engine::Transform> boosterRoot;
  std::vector<engine::Ref<Booster>> boosterUI;
  bool enableCreateCollectEffect = true;
  // Goal icon per goal kind, in the goal row's order. Keys outlive their icons (the result popups
  // count them); an icon destroyed with the scene reads as gone.
  engine::OrderedMap<CollectBlockType, engine::Ref<InGameUICollectBlock>> dicCollectObjs;
  engine::Ref<engine::Entity> ObjCollectParent;
  OrientationType orientationType = OrientationType::Portrait;
  std::string PrefabCollect;
  engine::Ref<engine::Text> TextLevel;
  engine::Ref<engine::Text> TextMoveCount;
  engine::Ref<engine::Text> TextScore;
  float textTweenTime = 1.2f;
  float throwEffectTime = 1.5f;
  engine::Ref<engine::Entity> throwingTarget;
  bool isShowUITween = false;
  engine::Ref<engine::RectTransform> TweenValueBoosterButton;
  float tweenValueBoosterButtonStartX = 0;
  engine::Ref<engine::RectTransform> TweenValueOption;
  float tweenValueOptionStartX = 0;
  std::array<engine::Ref<engine::Slider>, 3> starGauges;
  std::array<engine::Ref<engine::Entity>, 3> FullStarEffects;
  engine::Ref<engine::Slider> sldGaugeBar;
  float maxScore = 0;
  bool playedShakeBooster = false;
  engine::Ref<engine::UiImage> shakeBoosterImage;
  engine::Vec3 shakeBoosterOrgPosition{};
  // Where the display's ad bomb button stands while this layout shows (anchored position).
  engine::Vec2 adBoosterPosition{};

  virtual void InitUITween();
  virtual void ShowUITween();
  virtual void HideUITween();
  virtual void Reset(const std::vector<MapDataCollectBlock>& collectBlocks, std::array<int, 3> starPoint, int gid);
  virtual engine::Vec3 GetBoardPosition() const = 0;

  void UpdateStarPoint(int score);
  void UpdateCollect(CollectBlockType collectBlockType, int count);
  void SetEnableCreateCollectEffect() { enableCreateCollectEffect = true; }
  engine::Vec3 GetCollectObjectPosition(CollectBlockType collectBlockType) const;
  void UpdateTextBoosterCount();
  // The fly-in of a bought or granted item; the item is granted on arrival, or at once when no
  // flight can be shown, or when the flight is cut short (the level left, the scene reloaded).
  engine::Routine BuyEffect(int EffectType, engine::Ref<engine::Entity> effTargetObject, int NumOfItem, int earnedBy,
                            bool gameContinue, engine::Vec3 startPos);
  engine::Routine DoShake(BoosterType boosterType);
  // The object's position as the game-effect camera sees it.
  static engine::Vec3 GetGameCameraPosition(const engine::Entity& obj);
  // What a fly-in of `EffectType` grants on arrival; kinds without a grant do nothing.
  static void GrantPurchasedItem(int EffectType, int NumOfItem, int earnedBy, bool gameContinue);
  // The booster the low-moves shake picks: the first owned of candy pack, line bombs, else the hammer.
  static BoosterType ShakeBoosterChoice();
  InGameUICollectBlock* CollectObj(CollectBlockType kind) const;

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void OnCreate() override;
  void ShakeImage(engine::Transform& t);
  // The shake's draws come from the layout's own generator: the level's seeded draws stay as they were.
  engine::Random random_{0x5eedb005};
  static void Park(engine::RectTransform* panel, std::optional<float> x, std::optional<float> y);
  static void SlideX(engine::RectTransform* panel, float x, float duration, engine::Ease ease, float delay, bool snap);
  static void SlideY(engine::RectTransform* panel, float y, float duration, engine::Ease ease, float delay, bool snap);
};

}  // namespace game
