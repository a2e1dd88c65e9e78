/*
 * Answers the pieces' questions about the level, the board and the interface. Level and board
 * state is read directly from GameMain and BoardManager, while interface answers go through
 * replaceable function entries held in one shared set. Each static wrapper tests its entry before
 * the call, since calling an empty std::function throws, and falls back to a neutral reply or to
 * catalog art. Entries without a wrapper here have to be tested by whoever calls them.
 */
#include "pieces/common/LevelLink.h"

#include <string>

#include "board/live/BoardManager.h"
#include "engine/art/ArtCatalog.h"
#include "engine/core/Runtime.h"
#include "pieces/common/PieceTemplates.h"
#include "play/GameMain.h"

namespace game {

LevelLink& LevelLink::Get() {
  if (engine::Runtime* rt = engine::Runtime::Installed()) return rt->Service<LevelLink>();
  // Shared by all callers while no Runtime is installed; entries set on it do not carry over to a
  // Runtime's own set.
  static LevelLink detached;
  return detached;
}

std::vector<std::pair<std::string_view, bool>> LevelLink::Entries() const {
// The macro takes both the text and the test from one member name, so they cannot drift apart. The
// list itself is kept by hand: a new entry has to be added here, at its place in the declaration
// order.
#define LEVEL_LINK(name) {#name, static_cast<bool>(name)}
  return {LEVEL_LINK(collectKindsOnDisplay),    LEVEL_LINK(collectRemainCount),
          LEVEL_LINK(serverRewardItemTypeSprite), LEVEL_LINK(blockTypeSprite),
          LEVEL_LINK(isPopupOpen),              LEVEL_LINK(playSound),
          LEVEL_LINK(boardPosition),            LEVEL_LINK(initGameCameraMasking),
          LEVEL_LINK(enableGameCameraMasking),  LEVEL_LINK(disableGameCameraMasking),
          LEVEL_LINK(throwPurchasedItemEffectForDigging), LEVEL_LINK(openBoosterPopup),
          LEVEL_LINK(openPopupShopCoin),        LEVEL_LINK(showRewardAVIAd),
          LEVEL_LINK(setBoosterUseState),       LEVEL_LINK(subscribeCancelBooster),
          LEVEL_LINK(unsubscribeCancelBooster), LEVEL_LINK(stopBoosterShake),
          LEVEL_LINK(boosterUsed),
          LEVEL_LINK(preBoosterPurchased),      LEVEL_LINK(preBoosterAdFunnel)};
#undef LEVEL_LINK
}

bool LevelLink::CanIWait() {
  const GameMain* gm = GameMain::main.Get();
  return gm != nullptr && gm->CanIWait();
}

bool LevelLink::IsGameResult() {
  const GameMain* gm = GameMain::main.Get();
  return gm != nullptr && gm->isGameResult;
}

engine::Transform* LevelLink::SlotGroup() {
  const BoardManager* board = BoardManager::main.Get();
  // A missing board and a missing group both end as nullptr, so callers have one case to check.
  engine::Entity* group = board != nullptr ? board->slotGroup.Get() : nullptr;
  return group != nullptr ? &group->GetTransform() : nullptr;
}

std::vector<CollectBlockType> LevelLink::CollectKindsOnDisplay() {
  const LevelLink& link = Get();
  return link.collectKindsOnDisplay ? link.collectKindsOnDisplay() : std::vector<CollectBlockType>{};
}

int* LevelLink::CollectRemainCount(CollectBlockType kind) {
  const LevelLink& link = Get();
  return link.collectRemainCount ? link.collectRemainCount(kind) : nullptr;
}

engine::SpriteRef LevelLink::ServerRewardItemTypeSprite(std::int32_t itemIndex) {
  const LevelLink& link = Get();
  if (link.serverRewardItemTypeSprite) return link.serverRewardItemTypeSprite(itemIndex);
  // Without an installed answer the name is built from the index: item 7 asks the catalog for
  // "RewardItem_7".
  return engine::ArtCatalog::Get().Sprite("RewardItem_" + std::to_string(itemIndex));
}

engine::SpriteRef LevelLink::BlockTypeSprite(std::int32_t colour) {
  const LevelLink& link = Get();
  if (link.blockTypeSprite) return link.blockTypeSprite(colour);
  return engine::ArtCatalog::Get().Sprite(ChipArtName(colour));
}

bool LevelLink::IsPopupOpen() {
  const LevelLink& link = Get();
  return link.isPopupOpen ? link.isPopupOpen() : false;
}

void LevelLink::PlaySound(SFXIndex index) {
  const LevelLink& link = Get();
  if (link.playSound) link.playSound(index);
}

}  // namespace game
