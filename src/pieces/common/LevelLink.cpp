#include "pieces/common/LevelLink.h"

#include <string>

#include "engine/art/ArtCatalog.h"
#include "engine/core/Runtime.h"
#include "pieces/common/PieceTemplates.h"

namespace game {

LevelLink& LevelLink::Get() {
  if (engine::Runtime* rt = engine::Runtime::Installed()) return rt->Service<LevelLink>();
  static LevelLink detached;
  return detached;
}

bool LevelLink::CanIWait() {
  const LevelLink& link = Get();
  return link.canIWait ? link.canIWait() : false;
}

bool LevelLink::IsGameResult() {
  const LevelLink& link = Get();
  return link.isGameResult ? link.isGameResult() : false;
}

engine::Transform* LevelLink::SlotGroup() {
  const LevelLink& link = Get();
  return link.slotGroup ? link.slotGroup() : nullptr;
}

std::vector<CollectBlockType> LevelLink::CollectKindsOnDisplay() {
  const LevelLink& link = Get();
  return link.collectKindsOnDisplay ? link.collectKindsOnDisplay() : std::vector<CollectBlockType>{};
}

engine::SpriteRef LevelLink::ServerRewardItemTypeSprite(std::int32_t itemIndex) {
  const LevelLink& link = Get();
  if (link.serverRewardItemTypeSprite) return link.serverRewardItemTypeSprite(itemIndex);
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

void LevelLink::SwapTwoItem(Chip* a, Chip* b, Side side) {
  const LevelLink& link = Get();
  if (link.swapTwoItem) link.swapTwoItem(a, b, side);
}

}  // namespace game
