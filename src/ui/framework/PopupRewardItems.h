#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/player/ServerItemIndex.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "ui/framework/Popup.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace game {

// The common reward popup: one to three reward items with their icons and amounts, a move count
// under an item or a support message over a single one. For one reward it can offer to double
// it for a rewarded video; the claim button then shows only after a delay. Its openers grant the
// rewards; the popup grants only the doubled part.
class PopupRewardItems : public Popup {
 public:
  static constexpr int SLOTS = 3;
  // The claim button hides this long (game time) while the video button is offered.
  static constexpr float CLAIM_DELAY = 2;
  // The coin flight starts here in the popup.
  static constexpr engine::Vec2 COIN_FLY_OFFSET{0, 100};

  engine::Ref<engine::Transform> gridRoot;
  std::array<engine::Ref<engine::UiImage>, SLOTS> ImageRewardItem;
  std::array<engine::Ref<engine::Entity>, SLOTS> items;
  engine::Ref<engine::Entity> ObjButtonRewardVideoAD;
  engine::Ref<engine::Entity> ObjButtonClaim;
  engine::Ref<engine::Entity> ObjUserCSRewardPanel;
  engine::Ref<engine::Text> TextUserCSRewardMessage;
  std::array<ServerItemIndex, SLOTS> rewardItemIndex{};
  std::array<engine::Ref<engine::Text>, SLOTS> TextRewardValue;
  std::array<engine::Ref<engine::Text>, SLOTS> TextMoveValue;
  // Set on the template: the amounts the slots start with.
  std::vector<int> RewardCount;
  RewardItemData recvedRewardItemData;

  // One item; the amount shows for coins, the four boosters and the three pre-boosters only.
  // `buffTimeSec` is not used.
  void SetData(int item_index, int value, int buffTimeSec);
  // One item; with the video offered, the claim button waits.
  void SetData(int item_index, int value, bool enalbeRewardVideoAD);
  // One item with its move count under it; `isMove` is not used.
  void SetData(bool isMove, int item_index, int value, int moveCount, bool enalbeRewardVideoAD);
  // Up to three items, in order.
  void SetData(const std::vector<RewardItemData>& data);
  // One item under the support message.
  void SetDataUserCSReward(int item_index, int value, const std::string& csRewardMessage);
  // Shows the first `count` slots, centred.
  void SetGrid(int count);

  void OnPressClaim();
  void OnPressDoubleRewardForWatchAD();
  // The base close, then the coin labels show the new balance.
  void OnEventClose() override;

 protected:
  void OnStart() override;

 private:
  void SetSlot(int slot, int item_index, int value, bool showMove, int moveCount);
  void ShowButtons(bool enableRewardVideoAD);
  void ShowCSPanel(bool show);
  engine::Routine ShowClaimLater();
};

}  // namespace game
