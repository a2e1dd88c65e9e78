#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "board/model/CollectBlockType.h"
#include "data/player/BoosterType.h"
#include "data/util/Side.h"
#include "engine/core/Entity.h"
#include "engine/render/Texture.h"
#include "play/SFXIndex.h"

namespace game {

class Chip;
class Slot;

// The few answers the pieces need from the interface above them and from the swap animator. The
// game's installation fills every entry whose target exists; an entry marked "Waiting for" names
// the class it will call once that exists. Until an answer is installed each call gives the
// reply noted beside it. One set per Runtime. The level controller and the board share the
// pieces' layer and are asked directly (CanIWait, IsGameResult, SlotGroup).
struct LevelLink {
  // The collect kinds of the goal widgets of the portrait display (its dicCollectObjs), in the
  // display's order. Unset: no goals.
  std::function<std::vector<CollectBlockType>()> collectKindsOnDisplay;
  // The remaining count (remainCnt) of the portrait display's goal widget of a kind, to read and
  // lower: the 2x2 flyers count their hit in advance. Unset, or nullptr: no widget of that kind.
  std::function<int*(CollectBlockType)> collectRemainCount;
  // UIManager.GetServerRewardItemTypeSprite(itemIndex): the reward icon of an item (the manager
  // itself takes entry itemIndex - 1). Unset: a drawn stand-in.
  std::function<engine::SpriteRef(std::int32_t itemIndex)> serverRewardItemTypeSprite;
  // The same manager's block sprite of a chip colour 0-5. Unset: the chip's own art.
  std::function<engine::SpriteRef(std::int32_t colour)> blockTypeSprite;
  // PopupManager.Instance.CurrentPopup is set: chips ignore taps while a popup is open. Unset:
  // false.
  std::function<bool()> isPopupOpen;
  // SoundSFX.Play(index): an uncapped effect sound. Unset: silence.
  std::function<void(SFXIndex)> playSound;
  // CPanelGameUI.GetBoardPosition(): the display's board anchor in world space. Unset: the origin.
  std::function<engine::Vec3()> boardPosition;
  // CPanelGameUI.InitGameCameraMasking(kind): 0 the path mask, 1 the digging mask. Unset: no mask.
  std::function<void(std::int32_t maskingType)> initGameCameraMasking;
  // CPanelGameUI.EnableGameCameraMasking(kind) / DisableGameCameraMasking(): show and hide the
  // board mask over the background (0 the path mask, 1 the digging mask). Unset: no mask.
  std::function<void(std::int32_t maskingType)> enableGameCameraMasking;
  std::function<void()> disableGameCameraMasking;
  // CPanelGameUI.ThrowPurchasedItemEffectForDigging(effectType, count, from, gameContinue): flies
  // an earned item from the board to its counter on the display, which adds it on arrival. Unset:
  // nothing is thrown and nothing is added.
  std::function<void(std::int32_t effectType, std::int32_t numOfItem, engine::Vec3 startPos, bool gameContinue)>
      throwPurchasedItemEffectForDigging;

  // PopupManager.Open(type) at once on top, the back key closing it, blocking on, no callbacks:
  // the boosters' purchase and connection popups (12, 16, 89-92); the in-game item store is
  // preset to `kind`. Unset: nothing opens.
  std::function<void(std::int32_t popupType, BoosterType kind)> openBoosterPopup;
  // The coin shop, opened by a booster short of coins, with the analytics scratch record's coin
  // category set first (the pre-boosters' or the in-game items').
  std::function<void(bool preBooster)> openPopupShopCoin;
  // AdNetworkManager.ShowRewardAVIAd(handler). Unset: no video, the handler never runs.
  std::function<void(std::function<void(bool)>)> showRewardAVIAd;
  // CPanelGameUI.Instance.isPlayingBoosterItem and isOpenBoosterItem. Unset: nothing shown.
  std::function<void(bool playing, bool open)> setBoosterUseState;
  // UIManager.eventCancelBooster: the in-game booster buttons subscribe their cancel (an id to
  // unsubscribe with). Unset: nothing subscribes and 0 comes back.
  std::function<int(std::function<void()>)> subscribeCancelBooster;
  std::function<void(int)> unsubscribeCancelBooster;
  // Clears UIManager.shakeSelectedBooster: a booster press ends the display's low-moves shake.
  // Unset: nothing shakes to end.
  std::function<void()> stopBoosterShake;
  // A finished booster use, for the analytics scratch record, the level statistics and the
  // in-game item event (the free-item event too for a tutorial use). Unset: not counted.
  std::function<void(BoosterType kind, bool tutorial, std::int32_t countAfter)> boosterUsed;
  // A pre-booster bought with coins: the purchase and coin-consumed events. Unset: not sent.
  std::function<void(BoosterType kind, std::int32_t price, std::int32_t coinsBefore, std::int32_t coinsAfter)>
      preBoosterPurchased;
  // A step of the start popup's video offer on a pre-booster (2: the video asked for, 3: its
  // reward earned), for the popup's ad-watching funnel. Unset: not sent.
  std::function<void(std::int32_t step)> preBoosterAdFunnel;

  static LevelLink& Get();
  // Every entry by name with whether it is set, in declaration order.
  std::vector<std::pair<std::string_view, bool>> Entries() const;

  // GameMain.main.CanIWait(): the board is quiet; false with no level, so nothing waits on a
  // level that is not there.

  static bool CanIWait();
  // GameMain.isGameResult: the level has its verdict; false with no level.
  static bool IsGameResult();
  // The board manager's slot group, the parent of every piece on the board; none without a board,
  // so the idle scheduler plays nothing.
  static engine::Transform* SlotGroup();
  static std::vector<CollectBlockType> CollectKindsOnDisplay();
  static int* CollectRemainCount(CollectBlockType kind);
  static engine::SpriteRef ServerRewardItemTypeSprite(std::int32_t itemIndex);
  static engine::SpriteRef BlockTypeSprite(std::int32_t colour);
  static bool IsPopupOpen();
  static void PlaySound(SFXIndex index);
};

}  // namespace game
