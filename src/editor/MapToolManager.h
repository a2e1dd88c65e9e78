#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/model/BoardPosition.h"
#include "board/model/ChipType.h"
#include "board/model/IBlockType.h"
#include "data/server/ResPackets.h"
#include "data/util/MonoSingleton.h"
#include "editor/MapToolMainMenu.h"
#include "editor/MapToolSlot.h"
#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {

class MapToolTopMenu;
class MapToolOptionMenu;
class MapToolMainMenuCollect;
class MapToolMainMenuDrop;
class MapToolMainMenuMode;
class MapToolGeneratorMenu;
class MapToolGeneratorSpecialMenu;
class MapToolMainMenuSlotSubMenuMoving;
class MapToolMainMenuSlotSubMenuRotation;
class MapToolMovingButton;
class MapToolRotationButton;

// The level editor's shared object: the 81 editor cells, the palette selection, the menus, the
// message line, the generator lists and region buttons; it loads the levels from the editor
// commands, edits the current sub-board of MapData::main from palette and pointer, rebuilds the
// cells from a sub-board and keeps the backup of a test play.
class MapToolManager : public MonoSingleton<MapToolManager> {
 public:
  static constexpr std::int32_t BOARD_MAX_ROW = 9;
  static constexpr std::int32_t BOARD_MAX_COL = 9;
  static constexpr float MESSAGE_FADE_SECONDS = 4;
  // A load step without an answer within this many seconds gives up and says which step failed.
  static constexpr float LOAD_TIMEOUT_SECONDS = 20;
  static constexpr std::string_view EPISODE_MISSING_TITLE = "Error";
  static constexpr std::string_view EPISODE_MISSING_MESSAGE = "해당 에피소드가 없어 1 에피소드로 이동합니다.";
  // The normal colour of a generator number (252, 186, 90); the highlighted one is red.
  static constexpr engine::Color GENERATOR_NUMBER_COLOUR{0.9882353f, 0.7294118f, 0.3529412f, 1};

  // Set while the editor scene is current, so editor sessions send no analytics.
  static inline bool IsMapTool = false;

  // Cells: entry x + BOARD_MAX_COL * y.
  std::vector<std::unique_ptr<MapToolSlot>> SlotsInfo;
  std::vector<engine::Ref<engine::Entity>> objBoardSlots;

  // Palette.
  MapToolMainMenu::MenuType SelectedMenuType = MapToolMainMenu::MenuType::Drop;
  std::string SelectedSpriteKey;
  std::map<std::string, engine::SpriteRef, std::less<>> dicSpriteBlockList;
  engine::Ref<engine::Entity> ObjSelectedItemInfo;
  engine::Ref<engine::UiImage> ImageSelectedItemInfo;

  std::int32_t CurrentSelectEpisodeIndex = 0;
  std::int32_t CurrentSelectLevelIndex = 0;

  // Menus (scene references; any may be missing).
  engine::Ref<MapToolTopMenu> topMenu;
  engine::Ref<MapToolOptionMenu> optionMenu;
  engine::Ref<MapToolMainMenuCollect> mainMenuCollect;
  engine::Ref<MapToolMainMenuDrop> mainMenuDrop;
  engine::Ref<MapToolMainMenuMode> mainMenuMode;
  engine::Ref<MapToolMainMenuMode> modeParamMenu;
  engine::Ref<MapToolGeneratorMenu> generatorMenu;
  engine::Ref<MapToolGeneratorSpecialMenu> generatorSpecialMenu;
  engine::Ref<MapToolMainMenuSlotSubMenuMoving> slotMovingMenu;
  engine::Ref<MapToolMainMenuSlotSubMenuRotation> slotRotationMenu;
  engine::Ref<MapToolMainMenu> obsMenu;
  engine::Ref<engine::Entity> objCurrentMainMenuTab;

  // Layers.
  engine::Ref<engine::Entity> GroupMovingPoint;
  engine::Ref<engine::Entity> GroupRotationPoint;
  engine::Ref<engine::Entity> ObjParentRescueGingerMan;
  engine::Ref<engine::Entity> ObjGroupLayerMenu;

  // Regions.
  std::map<BoardPosition, engine::Ref<MapToolMovingButton>> dicCellMovingButton;
  std::map<BoardPosition, engine::Ref<MapToolRotationButton>> dicCellRotationButton;
  std::map<BoardPosition, engine::Ref<MapToolRotationButton>> dicGridRotationButton;
  engine::Ref<engine::Entity> BoardMovingInfoInCell;
  engine::Ref<engine::Entity> BoardRotationInfoInCell;
  engine::Ref<engine::Entity> BoardRotationInfoInGrid;

  // Generators, in numbering order.
  std::vector<MapToolSlot*> listGeneratorSlot;
  std::vector<MapToolSlot*> listGeneratorSpecialSlot;
  std::int32_t selectedDropListGeneratorNo = 0;
  std::int32_t selectedDropListGeneratorSpecialNo = 0;

  // Rail link.
  bool isReadyNextRail = false;
  BoardPosition selectedRailPosition{-1, -1};

  engine::Ref<engine::Entity> prevInputDownSlot;

  // Message line.
  engine::Ref<engine::Text> TextMessageLog;
  engine::Color tweenMessageColor{1, 1, 1, 1};
  float tweenMessageTime = -1;

  // Cell art: rescue-figure templates by size key ("RB12"), the number label template and the
  // next-rail label template (template names), and the four direction sprites by DropDirection.
  std::map<std::string, std::string, std::less<>> dicPrefabRescueGingerMan;
  std::string PrefabGeneratorIndex;
  std::string PrefabRailNextText;
  std::array<engine::SpriteRef, 4> SpriteDropDirection{};

  // The editor's start-up: 81 cells on the cell objects named "row x col" under `board`, the
  // sprite table of every palette key, the rescue-figure templates, and the region-button maps.
  void InitEditor(engine::Entity& board);
  // The palette's items: each key with the menu it belongs to, in palette order.
  struct PaletteItem {
    MapToolMainMenu::MenuType menu;
    std::string key;
  };
  static std::vector<PaletteItem> PaletteItems();
  // The game's art name a palette key is drawn with (the chips' and blocks' own pictures);
  // the key itself for the editor's markers.
  static std::string ArtNameOfKey(std::string_view key);

  // Load flow.
  void WaitLoadData();
  void RecvGameData(const ResPacketLoadGameData* res);
  void RecvMapData(const ResPacketLoadMapData* res);
  bool IsLoading() const { return loadStep_ != LoadStep::None; }

  void ChangeLevel() { Reset(); }
  void ChangeSubMap() {}
  void Reset();
  void MapDataReset();
  void InitTestGamePlay();
  void EndTestGamePlay();
  // The level's own move count before a test play: the level start adds its move balance to it.
  std::int32_t orgMoveCount = -1;
  void SetMessageLog(std::string text);
  void OnSelectMainMenuTab(engine::Entity& objPanel);
  void ToggleShowDirectionLayer(bool isOn);
  void ToggleShowMovingLayer(bool isOn);
  void ToggleShowRotationLayer(bool isOn);
  void ToggleShowRescueBearLayer(bool isOn);
  void OnPressOptionAllBackTile();

  // Palette selection and cell editing.
  void OnSelectItem(MapToolMainMenu::MenuType selectMenu, std::string_view spriteKeyName);
  void OnSelectItem(MapToolMainMenu::MenuType selectMenu, engine::Entity& selectObject);
  void OnSelectSlot(engine::PointerEventData& eventData);
  // The edit of the cell object `cell` with `button`, as a pointer event gives it; false when
  // the object is no editor cell or was the last one edited.
  bool EditSlotObject(engine::Entity* cell, int button);
  // (x, y) of a cell object name "row x col" with both parts 0 to 8; false for any other name.
  static bool ParseSlotName(std::string_view name, std::int32_t& x, std::int32_t& y);
  MapToolSlot* SlotAt(std::int32_t x, std::int32_t y) const;

  // Rebuild, lists and sprites.
  void ResetCurrentBoardData();
  engine::SpriteRef GetBlockSprite(std::string_view key) const;
  engine::SpriteRef GetBlockSprite(ChipType type, std::int32_t chipId) const;
  engine::SpriteRef GetBlockSprite(IBlockType block) const;
  std::int32_t AddGeneratorList(MapToolSlot& slot);
  void RemoveGeneratorList(std::int32_t generatorNo);
  void RefreshGeneratorList();
  MapToolSlot* GetSlotFromGeneratorNo(std::int32_t generatorNo) const;
  void OnSelectGeneratorDropListToHighlight(std::int32_t generatorNo);
  std::int32_t AddGeneratorSpecialList(MapToolSlot& slot);
  void RemoveGeneratorSpecialList(std::int32_t generatorNo);
  void RefreshGeneratorSpecialList();
  MapToolSlot* GetSlotFromGeneratorSpecialNo(std::int32_t generatorNo) const;
  void OnSelectGeneratorSpecialDropListToHighlight(std::int32_t generatorNo);
  std::int32_t FindMaxInOrder() const;
  std::int32_t AddNumberChocolateInOrder(MapToolSlot& slot);
  void DeleteNumberChocolateInOrder(MapToolSlot& slot);
  void RefreshNumberChocolateInOrder(std::int32_t deletedInOrder);

  // Region buttons.
  void InitMovingButton();
  void InitRotationButton();
  void HideMovingButton();
  void HideRotationButton();
  void ShowEnableMovingButton();
  void ShowEnableRotationButton();
  void OnSelectMovingSlot(MapToolMovingButton& btn);
  void OnSelectRotationSlot(MapToolRotationButton& btn);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnUpdate() override;

 private:
  enum class LoadStep { None, Game, Map };

  void EraseSlot(MapToolSlot& cell, std::int32_t x, std::int32_t y);
  void EditSlotMenu(MapToolSlot& cell, std::int32_t x, std::int32_t y);
  void EditDirectionMenu(MapToolSlot& cell, std::int32_t x, std::int32_t y);
  void EditBlockMenu(MapToolSlot& cell, std::int32_t x, std::int32_t y);
  void EditObstacleMenu(MapToolSlot& cell, std::int32_t x, std::int32_t y);
  void EditCollectMenu(MapToolSlot& cell, std::int32_t x, std::int32_t y);
  void EditRail(MapToolSlot& cell, std::int32_t x, std::int32_t y);
  void EditTutorial(MapToolSlot& cell, std::int32_t x, std::int32_t y);
  void RemoveStringLayers(MapToolSlot& cell, std::int32_t x, std::int32_t y);
  void SetSelectedItemColour(engine::Color colour);
  void FillSpriteTable();
  void StartLoadStep(LoadStep step);

  LoadStep loadStep_ = LoadStep::None;
  float loadWaitSeconds_ = 0;
};

}  // namespace game
