#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "board/model/BoardPosition.h"
#include "board/model/ChipType.h"
#include "board/model/DropDirection.h"
#include "board/model/IBlockType.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

// One cell of the editor board: remembers what the cell of the current sub-board holds and draws
// it as a stack of images under the cell's interface object, one image per layer. The editor's
// dispatcher changes the sub-board and then the cell; the only write a cell makes to the
// sub-board itself is the obstacle removal.
class MapToolSlot {
 public:
  // Marker sizes and offsets in the cell's units (a cell is 100 across).
  static constexpr float MARKER_SIZE = 37;
  static constexpr float MARKER_OFFSET = 32;
  static constexpr float LAYER_SCALE = 0.9f;
  static constexpr float DIRECTION_SCALE = 0.6f;
  static constexpr float WALL_OFFSET = 50;

  BoardPosition boardPosition;
  std::array<std::string, 6> chipColors{"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};
  std::int32_t chipID = 0;
  ChipType chipType = ChipType::None;
  DropDirection dropDirection = DropDirection::Down;
  std::int32_t generatorIndex = 0;
  std::int32_t generatorSpecialIndex = 0;
  std::int32_t numberChocolateIndex = 0;
  IBlockType iBlockType = IBlockType::None;
  bool isBringDownEnd = false;
  bool isBringDownStart = false;
  bool isDropLock = false;
  bool isGenerator = false;
  bool isGeneratorSpecial = false;
  bool isNumberChocolate = false;
  bool IsNull = false;
  bool isRail = false;

  engine::Ref<engine::Entity> objBackTile;
  engine::Ref<engine::Entity> objBringDownStartOrEnd;
  engine::Ref<engine::Entity> objChip;
  engine::Ref<engine::Entity> objClothButton;
  engine::Ref<engine::Entity> objDropDirection;
  engine::Ref<engine::Entity> objGenerator;
  engine::Ref<engine::Entity> objJellyTile;
  engine::Ref<engine::Entity> objMilkTile;
  engine::Ref<engine::Entity> objKnot;
  engine::Ref<engine::Entity> objRibbon;
  engine::Ref<engine::Entity> objYarn;
  engine::Ref<engine::Entity> objObstacle;
  engine::Ref<engine::Entity> objParent;
  engine::Ref<engine::Entity> objRailImage;
  engine::Ref<engine::Entity> objRailInfo;
  engine::Ref<engine::Entity> objRailNextPosition;
  engine::Ref<engine::Entity> objRescueGingerMan;
  engine::Ref<engine::Entity> objRoadEnterOrExit;
  engine::Ref<engine::Entity> objSafeObs;
  engine::Ref<engine::Entity> objTutorial;
  engine::Ref<engine::Entity> objTunnel;
  engine::Ref<engine::Entity> objWallH;
  engine::Ref<engine::Entity> objWallV;
  std::int32_t obsLayerNo = 1;
  std::int32_t railNextX = -1;
  std::int32_t railNextY = -1;
  engine::Ref<engine::Text> TextGeneratorIndex;
  engine::Ref<engine::Text> TextNumberChocolateIndex;

  MapToolSlot(BoardPosition pos, engine::Entity& parent);

  std::int32_t GeneratorIndex() const { return generatorIndex; }
  void SetGeneratorIndex(std::int32_t value);
  std::int32_t GeneratorSpecialIndex() const { return generatorSpecialIndex; }
  void SetGeneratorSpecialIndex(std::int32_t value);
  std::int32_t NumberChocolateIndex() const { return numberChocolateIndex; }
  void SetNumberChocolateIndex(std::int32_t value);

  void Reset();
  void SetNull(bool newSetValue);
  void ChangeNull();
  void RemoveAllObject();
  void SetActiveDirectionLayer(bool isActive);

  void SetBlock(ChipType type, std::int32_t id, IBlockType block);
  void SetChip(ChipType type, std::int32_t id);
  void NewSetChip();
  void SetEraseChip();
  std::int32_t GetChipIdByColorName(std::string_view name) const;

  void SetObs(IBlockType blockType);
  void RemoveObs();
  void RemoveNumberChocolate();

  void SetRockCandyTile(std::int32_t level);
  void RemoveRockCandyTile();
  void SetJellyTile();
  void RemoveJellyTile();
  void SetMilkTile();
  void RemoveMilkTile();

  // Toggles: true when the layer is now present.
  bool SetTunnel(const std::string& tunnelImageKey);
  bool SetRibbon(const std::string& ribbonImageKey);
  bool SetYarn(const std::string& yarnImageKey);
  // Only over a straight ribbon ("H" or "V").
  bool SetKnot(const std::string& knotImageKey);
  // Only over a yarn whose picture is "yarn"; elsewhere it places nothing and answers false, so
  // no cloth button is recorded where none is drawn.
  bool SetClothButton(const std::string& buttonImageKey);
  // The ribbon picture's name; "" when there is no ribbon.
  std::string GetRibbonName() const;
  void RemoveTunnel();
  void RemoveRibbon();
  void RemoveKnot();
  void RemoveYarn();
  void RemoveClothButton();
  bool SetWall(bool isH);
  void RemoveWall(bool isH);

  void SetDirection(DropDirection dir, bool isLock);
  bool SetGenerator();
  bool SetGeneratorSpecial();
  bool SetRailInfo();
  bool SetRailImage(const std::string& railImageKey);
  void SetNextRail(std::int32_t x, std::int32_t y);
  bool SetBringDown(bool isStart);
  bool SetTutorial();
  bool SetSafeObs();
  void SetRoadGate(bool isGateEnter);
  void RemoveRoadGate();
  void SetRescueGingerMan(const std::string& sizeName);
  void RemoveRescueGingerMan();

  // Renumbers the present layer images back to front in the fixed layer order.
  void ResetSibling();

 private:
  engine::Entity& CreateChildObject(const std::string& spriteKey, engine::Ref<engine::Entity>& target);
  engine::Entity& CreateMarker(const std::string& spriteKey, engine::Ref<engine::Entity>& target, float x, float y);
  bool ToggleLayer(const std::string& spriteKey, engine::Ref<engine::Entity>& target);
  void ApplyDirectionLook();
  void SetBackgroundVisible(bool visible);
};

}  // namespace game
