#pragma once

#include <array>
#include <vector>

#include "data/player/ServerItemIndex.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Templates.h"
#include "ui/framework/Popup.h"

namespace engine {
class Random;
class Text;
}  // namespace engine

namespace game {

// The three boxes after a tenth level's first clear: the first opens free, each further one
// costs 3 coins (or a video for a high-level player who never paid), and a coin player can open
// the last two together for 5. Every box draws one reward of a weighted table and grants it.
class PopupBonusLevelClearReward : public Popup {
 public:
  static constexpr int BOXES = 3;
  static constexpr int PRICE_COIN_FOR_OPEN = 3;
  static constexpr int PRICE_COIN_FOR_OPEN_ALL = 5;
  static constexpr float OPEN_SECONDS = 1.7f;
  static constexpr float ITEM_SCALE_FROM = 2.4f;
  static constexpr float ITEM_SHRINK = 0.6f;
  static constexpr float AFTER_ITEM = 0.4f;

  std::array<engine::Ref<engine::Entity>, BOXES> ObjRewardBox;
  std::array<engine::Ref<engine::Entity>, BOXES> ObjRewardBoxOpenAnimation;
  std::array<engine::Ref<engine::Text>, BOXES> TextPriceCoin;
  std::array<engine::Ref<engine::Entity>, BOXES> EnhancedEffect;
  std::vector<engine::SpriteRef> iconPrice;
  engine::Ref<engine::Entity> buttonOpenAll;
  engine::Ref<engine::Entity> ObjCloseButton;
  // Built in place of an opened box: an image at child 0, the count text at child 2.
  engine::TemplateBuilder ObjBaseRewardItem;
  bool openAll = false;
  int remainRewardBoxCount = BOXES;
  int totalDiceValue = 0;
  bool IsPriceTypeAD = false;
  std::vector<RewardBoxProbData> listProbTable = ProbTable();
  bool isAnimate = false;

  // The twelve rows, weights summing to 1000.
  static std::vector<RewardBoxProbData> ProbTable();
  // The row a draw in [0, total weight) lands on; null past the table.
  static const RewardBoxProbData* RowOf(const std::vector<RewardBoxProbData>& table, int dice);

  void OnOpenRewardBox(engine::Entity* pressedObj);
  void OnOpenAll();
  void OnEventClose() override;
  // The draws come from here; the engine's generator unless a test sets its own.
  engine::Random* random = nullptr;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void OpenRewardBox(engine::Entity* pressedObj, bool openedByCoin);
  void StartOpening(int k, int coins, bool openedByCoin, bool lastOfOpenAll);
  engine::Routine openAnimationBox(engine::Ref<engine::Entity> animation, int k, int coins, bool openedByCoin,
                                   bool lastOfOpenAll);
  static void ShowPriceButton(const engine::Ref<engine::Text>& price, bool shown);
  void SetBackKey(bool enabled);
  int running_ = 0;
  bool holdingCoins_ = false;
};

}  // namespace game
