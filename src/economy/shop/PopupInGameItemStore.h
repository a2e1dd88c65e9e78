#pragma once

#include <array>
#include <string>
#include <vector>

#include "data/player/BoosterType.h"
#include "data/server/ResPackets.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/routine/Routine.h"
#include "ui/framework/Popup.h"

namespace engine {
class ScrollRect;
class Text;
class UiImage;
}  // namespace engine

namespace game {

class PopupInGameItemStore;

// One offer of the in-game item store: its booster's icon, its count, its price in coins (or the
// video of a free offer), its badge and its discount tag.
class ItemsInGameStore : public engine::Component {
 public:
  BoosterType boosterType = BoosterType::Hammer;
  int buyingItemListIndex = 0;
  PacketDataSpecItemData itemData;
  bool hasItem = false;
  int itemPrice = 0;
  int itemCount = 0;
  // An icon per booster kind, by kind.
  std::array<engine::Ref<engine::Entity>, 8> ObjsBoosterIcon;
  engine::Ref<engine::Entity> _adIcon;
  engine::Ref<engine::Entity> _coinIcon;
  // By badge number - 1.
  std::vector<engine::Ref<engine::Entity>> ObjsMark;
  std::vector<engine::Ref<engine::Entity>> ObjsMarkBG;
  engine::Ref<engine::Text> TextCost;
  engine::Ref<engine::Text> TextCount;
  engine::Ref<engine::Text> TextDiscount;
  engine::Ref<engine::Entity> SaleTag;

  void SetItem(const PacketDataSpecItemData& offer, BoosterType kind, int position);
  // The row's button: the video of a free offer, else the coins.
  void OnPressBuyItem();
  // A separate video button (the shipped row carries none).
  void OnPressBuyItemByRewardAVI();

 private:
  void OnRewardedAd(bool rewarded);
  void OnRewardedAdByButton(bool rewarded);
};

// The boosters of one kind for coins during a level, or one for a video.
class PopupInGameItemStore : public Popup {
 public:
  static constexpr int OFFERS = 5;
  static constexpr int SCROLL_WAIT_FRAMES = 3;
  static constexpr const char* KEY_AD_ITEM = "key_ad_item_";
  // The row's template: the popup holds one built from it, and each further row is another.
  static constexpr const char* TEMPLATE_ROW = "ItemsInGameStore";

  std::vector<engine::Ref<ItemsInGameStore>> listItems;
  engine::Ref<engine::Entity> ObjBaseItem;
  engine::Ref<engine::Text> TextTitle;
  engine::Ref<engine::Text> TextDesc;
  engine::Ref<engine::ScrollRect> _scroll;

  // The offers of a kind in list order: iid, count, price, sale %, mark. Entry 0 is the free
  // offer, paid by a video. Empty for another kind.
  static const std::vector<PacketDataSpecItemData>& Offers(BoosterType kind);
  static int Get1BoosterPrice(BoosterType kind);
  // No flow asks it: the free offer has no daily limit.
  static bool IsBuyableAdItem(BoosterType kind);
  // "Hammer", "CandyPack", "HBomb", "VBomb"; "" for another kind.
  static std::string ShortName(BoosterType kind);
  // The title and description keys of a kind; "" for another kind.
  static std::string TitleKey(BoosterType kind);
  static std::string DescKey(BoosterType kind);
  // The effect a bought booster of the kind flies with.
  static int PurchaseEffect(BoosterType kind);
  // Flies the boosters to their button (granted on arrival), then closes `popup` when it is on
  // top, else lowers the coin bar.
  static void Deliver(BoosterType kind, int count, int earnedBy, PopupType popup);

  void SetPopup(BoosterType kind, bool isTutorial);
  void OnEventClose() override;

  static engine::Entity& Build(engine::Transform* parent);
  // The item store's and the x3 store's templates; a second call changes nothing.
  static void Register();

 private:
  engine::Routine ScrollToTop();
};

// One pack of three of a booster for coins, offered when a booster pack popup closes.
class PopupBoosterx3 : public Popup {
 public:
  BoosterType _boosterType = BoosterType::Hammer;
  PacketDataSpecItemData _itemData;
  int _itemPrice = 0;
  std::array<engine::SpriteRef, 4> _itemSprite;
  engine::Ref<engine::UiImage> _bgItem;
  engine::Ref<engine::Text> _cnt;
  engine::Ref<engine::Text> _price;
  engine::Ref<engine::Text> TextTitle;
  engine::Ref<engine::Text> TextDesc;

  // The single offer of a kind and the index of its picture; nullptr for another kind.
  static const PacketDataSpecItemData* Offer(BoosterType kind, int* picture = nullptr);

  void SetPopup(BoosterType kind, bool isTutorial);
  void OnClickBuyItem();
  void OnEventClose() override;

  static engine::Entity& Build(engine::Transform* parent);
};

}  // namespace game
