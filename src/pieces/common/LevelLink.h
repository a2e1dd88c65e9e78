#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "board/model/CollectBlockType.h"
#include "engine/core/Entity.h"
#include "engine/render/Texture.h"

namespace game {

// The few answers the pieces' shared parts need from the level controller, the board and the
// interface. Those are built in other folders (some above this one), so they install their
// answers here: the level controller when it wakes, the board when it builds its slot group, the
// interface manager when it loads its sprites. Until an answer is installed each call gives the
// "no level running" reply noted beside it. One set per Runtime.
struct LevelLink {
  // GameMain.main.CanIWait(): the board is quiet. Unset: false, so nothing waits on a level that
  // is not there.
  std::function<bool()> canIWait;
  // GameMain.isGameResult: the level has its verdict. Unset: false.
  std::function<bool()> isGameResult;
  // The board manager's slot group, the parent of every piece on the board. Unset or none: no
  // board, so the idle scheduler plays nothing.
  std::function<engine::Transform*()> slotGroup;
  // The collect kinds of the goal widgets of the portrait display (its dicCollectObjs), in the
  // display's order. Unset: no goals.
  std::function<std::vector<CollectBlockType>()> collectKindsOnDisplay;
  // UIManager.GetServerRewardItemTypeSprite(itemIndex): the reward icon of an item (the manager
  // itself takes entry itemIndex - 1). Unset: a drawn stand-in.
  std::function<engine::SpriteRef(std::int32_t itemIndex)> serverRewardItemTypeSprite;
  // The same manager's block sprite of a chip colour 0-5. Unset: the chip's own art.
  std::function<engine::SpriteRef(std::int32_t colour)> blockTypeSprite;

  static LevelLink& Get();

  static bool CanIWait();
  static bool IsGameResult();
  static engine::Transform* SlotGroup();
  static std::vector<CollectBlockType> CollectKindsOnDisplay();
  static engine::SpriteRef ServerRewardItemTypeSprite(std::int32_t itemIndex);
  static engine::SpriteRef BlockTypeSprite(std::int32_t colour);
};

}  // namespace game
