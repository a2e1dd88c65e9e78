// The editor manager's rebuild of the cells from a sub-board, its generator and number-chocolate
// lists, the sprite lookups and the region buttons.
#include <array>
#include <cstdio>
#include <string>

#include "board/model/MapData.h"
#include "data/util/Utils.h"
#include "editor/MapToolGeneratorWeightedMenu.h"
#include "editor/MapToolGeneratorMenu.h"
#include "editor/MapToolMainMenuDrop.h"
#include "editor/MapToolMainMenuMode.h"
#include "editor/MapToolMainMenuSlotSubMenuMoving.h"
#include "editor/MapToolMainMenuSlotSubMenuRotation.h"
#include "editor/MapToolManager.h"
#include "editor/MapToolMovingButton.h"
#include "editor/MapToolRotationButton.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace game {

namespace {

using MovingDirection = MapToolMainMenuSlotSubMenuMoving::MovingDirection;

// The size of the flag arrays the region buttons are judged with: 9 * 9 = 81 entries, one for each
// board position.
constexpr int CELL_COUNT = MapToolManager::BOARD_MAX_ROW * MapToolManager::BOARD_MAX_COL;

// Pads to at least two digits, so 3 becomes "03" and 12 stays "12". The ribbon keys below depend
// on this width.
std::string TwoDigits(std::int32_t n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// The region buttons' clickable parts are the scene's button control and its image; the image
// stays shown.
// An unclickable button also lets presses through to the cell under it.
void SetClickable(engine::Component& button, bool clickable) {
  auto* control = button.GetEntity().GetComponent<engine::Button>();
  if (control == nullptr) return;
  control->SetInteractable(clickable);
  if (engine::Graphic* graphic = control->targetGraphic.Get()) graphic->raycastTarget = clickable;
}

// Must be asked before CellIndex: position (9, 0) would otherwise give index 9, which belongs to
// (0, 1).
bool InBoard(std::int32_t x, std::int32_t y) {
  return x >= 0 && x < MapToolManager::BOARD_MAX_COL && y >= 0 && y < MapToolManager::BOARD_MAX_ROW;
}

// Uses the same row-by-row order as SlotsInfo, so (4, 2) gives 4 + 9 * 2 = 22. It does no range
// check of its own.
std::size_t CellIndex(std::int32_t x, std::int32_t y) {
  return static_cast<std::size_t>(x + MapToolManager::BOARD_MAX_COL * y);
}

}  // namespace

// Brings the cells, menus and region buttons in line with the current sub-board. The order
// matters: first the old view is cleared, then the single markers are set, then the cells are
// filled one by one, and last the moving and rotation regions are selected. Without map data
// nothing is touched, so the old view stays.
void MapToolManager::ResetCurrentBoardData() {
  if (!MapData::main) return;
  MapBoardData& board = MapData::main->CurrentMapBoardData();
  if (MapToolMainMenuMode* param = modeParamMenu.Get()) {
    param->SetBringDownKeepShowObject(MapData::main->keepShowBringDownObjectCount);
  }
  // Each entry is used without a null test, so SlotsInfo must hold only real cells by now.
  for (const auto& cell : SlotsInfo) cell->Reset();
  // The region buttons outlive a change of sub-board, so a selection left here would show a region
  // that the new sub-board does not have.
  for (auto& [pos, btn] : dicCellRotationButton) {
    if (btn) btn->Deselect();
  }
  for (auto& [pos, btn] : dicGridRotationButton) {
    if (btn) btn->Deselect();
  }
  for (auto& [pos, btn] : dicCellMovingButton) {
    if (btn) btn->Deselect();
  }
  if (MapToolMainMenuDrop* drop = mainMenuDrop.Get()) drop->Refresh();
  selectedDropListGeneratorNo = 0;
  // Generator numbers come from the list sizes, so both lists have to be empty before the cell
  // loop meets the first generator. Entries left over would shift the numbers and the menu indices
  // used there.
  listGeneratorSlot.clear();
  listGeneratorSpecialSlot.clear();
  if (MapToolGeneratorMenu* menu = generatorMenu.Get()) menu->Reset();
  if (MapToolGeneratorSpecialMenu* menu = generatorSpecialMenu.Get()) menu->Reset();
  if (MapToolMainMenuMode* mode = mainMenuMode.Get()) {
    mode->ModeBringDownRefresh();
    mode->RefreshBossThrowObs();
  }

  // A coordinate of -1 means the marker is not placed. The gates and the two tutorial cells are
  // all stored this way; the flag of SetRoadGate tells the entrance (true) from the exit (false).
  if (board.gateEnterX != -1 && board.gateEnterY != -1) {
    if (MapToolSlot* cell = SlotAt(board.gateEnterX, board.gateEnterY)) cell->SetRoadGate(true);
  }
  if (board.gateExitX != -1 && board.gateExitY != -1) {
    if (MapToolSlot* cell = SlotAt(board.gateExitX, board.gateExitY)) cell->SetRoadGate(false);
  }
  if (board.tutorial1X != -1 && board.tutorial1Y != -1) {
    if (MapToolSlot* cell = SlotAt(board.tutorial1X, board.tutorial1Y)) cell->SetTutorial();
  }
  if (board.tutorial2X != -1 && board.tutorial2Y != -1) {
    if (MapToolSlot* cell = SlotAt(board.tutorial2X, board.tutorial2Y)) cell->SetTutorial();
  }

  // The walk goes column by column, with y rising inside each column. A generator at (0, 5) is
  // therefore met before one at (1, 0), and this sets their order in the rebuilt lists.
  for (std::int32_t x = 0; x < MapData::MaxWidth; ++x) {
    for (std::int32_t y = 0; y < MapData::MaxHeight; ++y) {
      MapToolSlot* cell = SlotAt(x, y);
      if (cell == nullptr) continue;
      const BoardPosition at(x, y);
      // A position without a slot takes none of the layers in the other branch. Only the rescue
      // figure further down is still applied to it.
      if (!board.slots[x][y]) {
        cell->SetNull(true);
      } else {
        cell->SetNull(false);
        // The board keeps the power as a plain number; it is turned into a chip type first,
        // because type and chip id together select the chip.
        cell->SetChip(MapData::GetChipTypeFromPower(static_cast<Powerup>(board.powerUps[x][y])), board.chips[x][y]);
        cell->SetDirection(board.dropDirection[x][y], board.dropLock[x][y]);
        if (board.blocks[x][y] != IBlockType::None) {
          // The stored order number first, so the obstacle keeps it instead of taking a new one.
          cell->SetNumberChocolateIndex(board.inOrder[x][y]);
          cell->SetObs(board.blocks[x][y]);
        }
        // A position listed in both dictionaries becomes an ordinary generator, as the special one
        // is looked up only when the first is absent.
        if (board.dicGeneratorDropBlock.Contains(at)) {
          cell->SetGenerator();
          if (MapToolGeneratorMenu* menu = generatorMenu.Get()) {
            // This relies on SetGenerator having put the cell at the end of the list. The menu
            // takes an index from 0 while generator numbers start at 1: after the third generator
            // the size is 3 and the index passed is 2.
            menu->RefreshFromMapData(x, y, static_cast<std::int32_t>(listGeneratorSlot.size()) - 1);
          }
        } else if (board.dicGeneratorSpecialDropBlock.Contains(at)) {
          cell->SetGeneratorSpecial();
          if (MapToolGeneratorSpecialMenu* menu = generatorSpecialMenu.Get()) {
            menu->RefreshFromMapData(x, y, static_cast<std::int32_t>(listGeneratorSpecialSlot.size()) - 1);
          }
        }
        if (board.rockCandyTile[x][y] >= 1) cell->SetRockCandyTile(board.rockCandyTile[x][y]);
        else cell->RemoveRockCandyTile();
        if (board.jellyTile[x][y]) cell->SetJellyTile(); else cell->RemoveJellyTile();
        if (board.milkTile[x][y]) cell->SetMilkTile(); else cell->RemoveMilkTile();
        // When a position is marked both as generator and as goal, the generator mark wins.
        if (board.bringDownGenerator[x][y]) cell->SetBringDown(true);
        else if (board.bringDownGoal[x][y]) cell->SetBringDown(false);
        // The link to the next rail is restored only if the cell accepted the rail itself. A rail
        // without an entry in the dictionary, such as the end of a line, gets no link.
        if (board.rail[x][y] && cell->SetRailInfo()) {
          if (const BoardPosition* next = board.dicRailNextPosition.Find(at)) cell->SetNextRail(next->x, next->y);
        }
        if (board.railImage[x][y] > 0) cell->SetRailImage("RI" + std::to_string(board.railImage[x][y]));
        // From here to the cloth button each layer is removed first and set again only when the
        // board holds a value. The values become palette keys: tunnel 3 gives "TN3", knot 2 gives
        // "KNOT.2".
        cell->RemoveTunnel();
        if (board.tunnel[x][y] > 0) cell->SetTunnel("TN" + std::to_string(board.tunnel[x][y]));
        cell->RemoveRibbon();
        // Ribbon keys have two digits, unlike the tunnel and rail image keys: ribbon 3 is "RBN03",
        // not "RBN3".
        if (board.ribbon[x][y] > 0) cell->SetRibbon("RBN" + TwoDigits(board.ribbon[x][y]));
        cell->RemoveKnot();
        if (board.knot[x][y] > 0) cell->SetKnot("KNOT." + std::to_string(board.knot[x][y]));
        cell->RemoveYarn();
        if (board.yarn[x][y]) cell->SetYarn("YARN");
        cell->RemoveClothButton();
        if (board.clothButton[x][y] > 0) cell->SetClothButton("CBTN." + std::to_string(board.clothButton[x][y]));
        if (board.safeObsSlot[x][y]) cell->SetSafeObs();
        if (board.wallsH[x][y]) cell->SetWall(true);
        if (board.wallsV[x][y]) cell->SetWall(false);
      }
      // This stands outside the slot test on purpose of the data: a figure is stored per position
      // and is shown even where the board has no slot.
      const RescueGingerManSize figure = board.rescueGinerManSize[x][y];
      if (figure != RescueGingerManSize::Null) {
        // Width comes before height, so a figure one wide and two high gets the key "RB12", the
        // form used by the rescue-figure templates.
        cell->SetRescueGingerMan("RB" + std::to_string(Utils::GetRescueGingerManSizeWidth(figure)) +
                                 std::to_string(Utils::GetRescueGingerManSizeHeight(figure)));
      }
    }
  }

  // The board stores a moving region by its start and target, while the button wants a direction
  // and a distance. Start (2, 4) with target (5, 4) gives Right and 3. Left and right are tested
  // before down and up, so a region differing on both axes is shown by its horizontal part. Larger
  // y means up.
  for (const MapDataMovingSlot& region : board.listMovingSlot) {
    MovingDirection direction = MovingDirection::None;
    std::int32_t distance = 0;
    if (region.targetX < region.startX) {
      direction = MovingDirection::Left;
      distance = region.startX - region.targetX;
    } else if (region.targetX > region.startX) {
      direction = MovingDirection::Right;
      distance = region.targetX - region.startX;
    } else if (region.targetY < region.startY) {
      direction = MovingDirection::Down;
      distance = region.startY - region.targetY;
    } else if (region.targetY > region.startY) {
      direction = MovingDirection::Up;
      distance = region.targetY - region.startY;
    } else {
      // Start and target are the same, so there is no direction to show.
      continue;
    }
    // The start position is the key of the button map. A region whose start has no button is
    // passed over.
    const auto it = dicCellMovingButton.find(BoardPosition(region.startX, region.startY));
    if (it != dicCellMovingButton.end() && it->second) it->second->Select(direction, region.width, region.height, distance);
  }
  for (const MapDataRotationSlot& region : board.listRotationSlot) {
    // Cells and grid points use the same coordinate pairs for different places, so the flag has to
    // choose the map before the centre is looked up.
    auto& buttons = region.isGrid ? dicGridRotationButton : dicCellRotationButton;
    const auto it = buttons.find(BoardPosition(region.centerX, region.centerY));
    if (it != buttons.end() && it->second) it->second->Select(region.size, region.isClockwork);
  }
  if (engine::Entity* layers = ObjGroupLayerMenu.Get()) {
    std::vector<engine::Toggle*> toggles;
    layers->CollectInChildren(toggles, true);
    for (engine::Toggle* toggle : toggles) toggle->SetIsOn(true);
  }
}

// A key missing from the table gives a null sprite, so callers must be ready for one. The map's
// transparent comparison lets the view be searched without building a string.
engine::SpriteRef MapToolManager::GetBlockSprite(std::string_view key) const {
  const auto it = dicSpriteBlockList.find(key);
  return it != dicSpriteBlockList.end() ? it->second : nullptr;
}

// The key is the text the map format uses for this chip, so the sprite table has to be filled
// under the same texts. The block overload works likewise.
engine::SpriteRef MapToolManager::GetBlockSprite(ChipType type, std::int32_t chipId) const {
  return GetBlockSprite(MapData::GetChipJsonFormat(type, chipId));
}

engine::SpriteRef MapToolManager::GetBlockSprite(IBlockType block) const {
  return GetBlockSprite(MapData::GetBlockJsonFormat(block));
}


// The two generator kinds keep the same numbering and highlight, each on its own list, number
// and menu; `setIndex` is the cell's number of the kind.
namespace {

// Returns the new size, which is the added cell's number counting from 1. The list only points at
// the cell; SlotsInfo owns it.
template <class Menu>
std::int32_t AddToList(std::vector<MapToolSlot*>& list, Menu* menu, MapToolSlot& slot) {
  list.push_back(&slot);
  if (menu != nullptr) menu->AddGenerator();
  return static_cast<std::int32_t>(list.size());
}

// Turns a number from 1 into a list entry. Zero, which stands for no selection, and numbers past
// the end give null, so callers may pass either without a test.
MapToolSlot* FromList(const std::vector<MapToolSlot*>& list, std::int32_t generatorNo) {
  if (generatorNo < 1 || generatorNo > static_cast<std::int32_t>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(generatorNo - 1)];
}

// Writes position + 1 into each cell through the given setter. The menu is refreshed last, when
// the numbers are already right.
template <class Menu>
void RenumberList(std::vector<MapToolSlot*>& list, Menu* menu, void (MapToolSlot::*setIndex)(std::int32_t)) {
  for (std::size_t i = 0; i < list.size(); ++i) (list[i]->*setIndex)(static_cast<std::int32_t>(i) + 1);
  if (menu != nullptr) menu->RefreshGenerator();
}

// Takes one generator out and closes the gap. With numbers 1 to 4, removing 2 turns the old 3 and
// 4 into 2 and 3.
template <class Menu>
void RemoveFromList(std::vector<MapToolSlot*>& list, std::int32_t& selectedNo, Menu* menu,
                    void (MapToolSlot::*setIndex)(std::int32_t), std::int32_t generatorNo) {
  // The selection follows its cell through the renumbering: with 4 selected, removing 2 makes it
  // 3, removing 4 clears it to 0, and removing 5 leaves it alone.
  if (selectedNo != 0) {
    if (selectedNo == generatorNo) selectedNo = 0;
    else if (generatorNo < selectedNo) selectedNo -= 1;
  }
  if (FromList(list, generatorNo) == nullptr) return;
  list.erase(list.begin() + (generatorNo - 1));
  // The menu is told the old number, so this has to come before the cells are renumbered.
  if (menu != nullptr) menu->RemoveGenerator(generatorNo);
  RenumberList(list, menu, setIndex);
}

// Accepts a null cell, so the result of FromList can be passed straight in. A cell without a
// number label is left alone.
void NumberColour(MapToolSlot* slot, engine::Color colour) {
  if (slot == nullptr) return;
  if (engine::Text* label = slot->TextGeneratorIndex.Get()) label->color = colour;
}

// Restores the old number's colour before painting the new one red, so choosing the selected
// number again leaves it red. Passing 0 only takes the highlight away.
void Highlight(const std::vector<MapToolSlot*>& list, std::int32_t& selectedNo, std::int32_t generatorNo) {
  if (selectedNo != 0) NumberColour(FromList(list, selectedNo), MapToolManager::GENERATOR_NUMBER_COLOUR);
  if (generatorNo != 0) NumberColour(FromList(list, generatorNo), engine::Color{1, 0, 0, 1});
  selectedNo = generatorNo;
}

}  // namespace

// The number is returned but not written into the cell here.
std::int32_t MapToolManager::AddGeneratorList(MapToolSlot& slot) {
  return AddToList(listGeneratorSlot, generatorMenu.Get(), slot);
}
// The selected number goes in by reference, so the helper can move or clear it together with the
// list.
void MapToolManager::RemoveGeneratorList(std::int32_t generatorNo) {
  RemoveFromList(listGeneratorSlot, selectedDropListGeneratorNo, generatorMenu.Get(), &MapToolSlot::SetGeneratorIndex,
                 generatorNo);
}
void MapToolManager::RefreshGeneratorList() {
  RenumberList(listGeneratorSlot, generatorMenu.Get(), &MapToolSlot::SetGeneratorIndex);
}
MapToolSlot* MapToolManager::GetSlotFromGeneratorNo(std::int32_t generatorNo) const {
  return FromList(listGeneratorSlot, generatorNo);
}
void MapToolManager::OnSelectGeneratorDropListToHighlight(std::int32_t generatorNo) {
  Highlight(listGeneratorSlot, selectedDropListGeneratorNo, generatorNo);
}

// Special generators are counted on their own: the first one is number 1 however many ordinary
// generators exist.
std::int32_t MapToolManager::AddGeneratorSpecialList(MapToolSlot& slot) {
  return AddToList(listGeneratorSpecialSlot, generatorSpecialMenu.Get(), slot);
}
void MapToolManager::RemoveGeneratorSpecialList(std::int32_t generatorNo) {
  RemoveFromList(listGeneratorSpecialSlot, selectedDropListGeneratorSpecialNo, generatorSpecialMenu.Get(),
                 &MapToolSlot::SetGeneratorSpecialIndex, generatorNo);
}
void MapToolManager::RefreshGeneratorSpecialList() {
  RenumberList(listGeneratorSpecialSlot, generatorSpecialMenu.Get(), &MapToolSlot::SetGeneratorSpecialIndex);
}
MapToolSlot* MapToolManager::GetSlotFromGeneratorSpecialNo(std::int32_t generatorNo) const {
  return FromList(listGeneratorSpecialSlot, generatorNo);
}
void MapToolManager::OnSelectGeneratorSpecialDropListToHighlight(std::int32_t generatorNo) {
  Highlight(listGeneratorSpecialSlot, selectedDropListGeneratorSpecialNo, generatorNo);
}

// Zero means a cell holds no order number, so the result is also 0 when no cell has one or there
// is no map data.
std::int32_t MapToolManager::FindMaxInOrder() const {
  if (!MapData::main) return 0;
  const MapBoardData& board = MapData::main->CurrentMapBoardData();
  std::int32_t highest = 0;
  for (std::int32_t x = 0; x < MapData::MaxWidth; ++x) {
    for (std::int32_t y = 0; y < MapData::MaxHeight; ++y) highest = std::max(highest, board.inOrder[x][y]);
  }
  return highest;
}

// A cell that already has a number keeps it. Otherwise it gets the highest number plus one: with 1
// to 3 in use, the new one is 4. The number is stored on the board and returned, but the cell's
// own copy is not set here.
std::int32_t MapToolManager::AddNumberChocolateInOrder(MapToolSlot& slot) {
  if (slot.NumberChocolateIndex() != 0 || !MapData::main) return slot.NumberChocolateIndex();
  const std::int32_t next = FindMaxInOrder() + 1;
  MapData::main->CurrentMapBoardData().inOrder[slot.boardPosition.x][slot.boardPosition.y] = next;
  return next;
}

void MapToolManager::DeleteNumberChocolateInOrder(MapToolSlot& slot) {
  if (!MapData::main) return;
  std::int32_t& stored = MapData::main->CurrentMapBoardData().inOrder[slot.boardPosition.x][slot.boardPosition.y];
  // The number is copied first because `stored` refers to the board entry that the next line
  // clears. The entry must be 0 before the others are closed up, so that the deleted cell takes no
  // part in it.
  const std::int32_t deleted = stored;
  stored = 0;
  slot.SetNumberChocolateIndex(0);
  // Nothing to close up after a cell that held no number.
  if (deleted > 0) RefreshNumberChocolateInOrder(deleted);
}

// Lowers each number above the deleted one, on the board and in its cell, so the order stays
// without gaps. After deleting 2 from 1, 2, 3, 4, the old 3 and 4 become 2 and 3. Cells with 0 are
// never above the deleted number and stay empty.
void MapToolManager::RefreshNumberChocolateInOrder(std::int32_t deletedInOrder) {
  if (!MapData::main) return;
  MapBoardData& board = MapData::main->CurrentMapBoardData();
  for (std::int32_t x = 0; x < MapData::MaxWidth; ++x) {
    for (std::int32_t y = 0; y < MapData::MaxHeight; ++y) {
      if (board.inOrder[x][y] <= deletedInOrder) continue;
      board.inOrder[x][y] -= 1;
      if (MapToolSlot* cell = SlotAt(x, y)) cell->SetNumberChocolateIndex(board.inOrder[x][y]);
    }
  }
}

// A button's position comes from its place among the children alone, so they must stand row by row
// from y = 0: the child at index 13 gets (4, 1). Reordering them in the scene would move each
// region to another cell. The buttons end up unclickable until the moving layer is shown.
void MapToolManager::InitMovingButton() {
  dicCellMovingButton.clear();
  if (engine::Entity* parent = BoardMovingInfoInCell.Get()) {
    std::vector<MapToolMovingButton*> buttons;
    parent->CollectInChildren(buttons, true);
    int k = 0;
    for (MapToolMovingButton* btn : buttons) {
      btn->posX = k % BOARD_MAX_COL;
      btn->posY = k / BOARD_MAX_COL;
      dicCellMovingButton[BoardPosition(btn->posX, btn->posY)] = btn;
      ++k;
    }
  }
  HideMovingButton();
}

void MapToolManager::InitRotationButton() {
  dicCellRotationButton.clear();
  dicGridRotationButton.clear();
  // The buttons stand on the inner cells (or inner grid points) row by row: `lastInRow` columns
  // from the right edge a row ends and the next one starts one column in.
  auto place = [](engine::Entity* parent, MapToolRotationButton::ButtonPositionType type,
                  decltype(dicCellRotationButton)& out, int lastInRow) {
    if (parent == nullptr) return;
    std::vector<MapToolRotationButton*> buttons;
    parent->CollectInChildren(buttons, true);
    // Starts at 10, which is position (1, 1); the outer row and column have no rotation button.
    int k = BOARD_MAX_COL + 1;
    for (MapToolRotationButton* btn : buttons) {
      btn->posX = k % BOARD_MAX_COL;
      btn->posY = k / BOARD_MAX_COL;
      btn->positionType = type;
      out[BoardPosition(btn->posX, btn->posY)] = btn;
      // For cells, `lastInRow` is 2: at k = 16, position (7, 1), the sum 18 divides by 9, so k
      // jumps by 3 to 19, position (1, 2). For grid points it is 1: the row ends at k = 17,
      // position (8, 1), and a jump of 2 leads to the same 19. Cells thus use columns 1 to 7 and
      // points 1 to 8.
      k += (k + lastInRow) % BOARD_MAX_COL == 0 ? lastInRow + 1 : 1;
    }
  };
  place(BoardRotationInfoInCell.Get(), MapToolRotationButton::ButtonPositionType::Cell, dicCellRotationButton, 2);
  place(BoardRotationInfoInGrid.Get(), MapToolRotationButton::ButtonPositionType::Grid, dicGridRotationButton, 1);
  HideRotationButton();
}

// Only stops the presses; selections and the button map are kept, so the regions can be made
// editable again later.
void MapToolManager::HideMovingButton() {
  for (auto& [pos, btn] : dicCellMovingButton) {
    if (btn) SetClickable(*btn, false);
  }
}

void MapToolManager::HideRotationButton() {
  for (auto* buttons : {&dicCellRotationButton, &dicGridRotationButton}) {
    for (auto& [pos, btn] : *buttons) {
      if (btn) SetClickable(*btn, false);
    }
  }
}

// Works as a switch: a selected button gives up its region, another one takes the region set in
// the moving menu. Button and board are changed together so that both describe the same regions.
// Without the menu there are no values to add.
void MapToolManager::OnSelectMovingSlot(MapToolMovingButton& btn) {
  if (!MapData::main) return;
  MapBoardData& board = MapData::main->CurrentMapBoardData();
  if (btn.IsSelected()) {
    btn.Deselect();
    board.RemoveMovingSlot(btn.posX, btn.posY);
  } else if (const MapToolMainMenuSlotSubMenuMoving* menu = slotMovingMenu.Get()) {
    btn.Select(menu->direction, menu->sizeWidth, menu->sizeHeight, menu->movingCount);
    board.AddMovingSlot(btn.posX, btn.posY, static_cast<std::int32_t>(menu->direction), menu->sizeWidth,
                        menu->sizeHeight, menu->movingCount);
  }
  // Adding or removing one region changes which others still fit, so all buttons are judged again.
  ShowEnableMovingButton();
}

// Decides which moving buttons can be pressed. It marks the cells covered by selected regions,
// tries the menu's region at each free button, and then enables the buttons where it fits along
// with the selected ones.
void MapToolManager::ShowEnableMovingButton() {
  ToggleShowMovingLayer(true);
  std::array<bool, CELL_COUNT> free{};
  free.fill(true);
  for (const auto& [pos, btn] : dicCellMovingButton) {
    if (!btn || !btn->IsSelected()) continue;
    for (std::int32_t dx = 0; dx < btn->SizeWidth; ++dx) {
      for (std::int32_t dy = 0; dy < btn->SizeHeight; ++dy) {
        const std::int32_t x = btn->posX + dx;
        // A region grows to the right and downwards from its button, so y is reduced. A button at
        // (2, 5) with size 2 by 3 covers x 2 to 3 and y 3 to 5.
        const std::int32_t y = btn->posY - dy;
        if (InBoard(x, y)) free[CellIndex(x, y)] = false;
      }
    }
  }
  // Without the menu the test falls back to a single cell that does not move.
  const MapToolMainMenuSlotSubMenuMoving* menu = slotMovingMenu.Get();
  const std::int32_t width = menu != nullptr ? menu->sizeWidth : 1;
  const std::int32_t height = menu != nullptr ? menu->sizeHeight : 1;
  const std::int32_t count = menu != nullptr ? menu->movingCount : 0;
  std::int32_t mx = 0;
  std::int32_t my = 0;
  // Turns direction and distance into an offset with at most one part that is not 0: Left by 3
  // gives (-3, 0).
  switch (menu != nullptr ? menu->direction : MovingDirection::None) {
    case MovingDirection::Right: mx = count; break;
    case MovingDirection::Up: my = count; break;
    case MovingDirection::Left: mx = -count; break;
    case MovingDirection::Down: my = -count; break;
    case MovingDirection::None: break;
  }
  std::array<bool, CELL_COUNT> fit{};
  fit.fill(true);
  for (const auto& [pos, btn] : dicCellMovingButton) {
    // Buttons passed over here keep a true `fit`. That does no harm, because the final loop also
    // asks `free` and treats selected buttons separately.
    if (!btn || btn->IsSelected() || !InBoard(btn->posX, btn->posY) || !free[CellIndex(btn->posX, btn->posY)]) continue;
    bool fits = true;
    for (std::int32_t dx = 0; dx < width && fits; ++dx) {
      for (std::int32_t dy = 0; dy < height && fits; ++dy) {
        const std::int32_t x = btn->posX + dx;
        const std::int32_t y = btn->posY - dy;
        if (!InBoard(x, y)) continue;
        // The covered cell must be free now and must still be on the board after the move. Moving
        // right by 3, a cell at x = 5 ends at 8 and passes, while one at 6 would end at 9 and
        // fails.
        fits = free[CellIndex(x, y)] && InBoard(x + mx, y + my);
      }
    }
    fit[CellIndex(btn->posX, btn->posY)] = fits;
  }
  for (auto& [pos, btn] : dicCellMovingButton) {
    if (!btn) continue;
    const bool allowed = InBoard(btn->posX, btn->posY) && free[CellIndex(btn->posX, btn->posY)] &&
                         fit[CellIndex(btn->posX, btn->posY)];
    // A selected button stands on covered cells and would fail the test, yet it must stay
    // clickable so that its region can be taken away again.
    SetClickable(*btn, btn->IsSelected() || allowed);
  }
}

void MapToolManager::OnSelectRotationSlot(MapToolRotationButton& btn) {
  if (!MapData::main) return;
  MapBoardData& board = MapData::main->CurrentMapBoardData();
  if (btn.IsSelected()) {
    btn.Deselect();
    board.RemoveRotationSlot(btn.posX, btn.posY);
  } else if (const MapToolMainMenuSlotSubMenuRotation* menu = slotRotationMenu.Get()) {
    btn.Select(menu->size, menu->isClockwise);
    // The position type is stored with the centre, since the rebuild needs it to find the button
    // in the right map.
    board.AddRotationSlot(btn.positionType == MapToolRotationButton::ButtonPositionType::Grid, btn.posX, btn.posY,
                          menu->size, menu->isClockwise);
  }
  ShowEnableRotationButton();
}

// Decides which rotation buttons can be pressed. Regions of odd size turn around a cell and those
// of even size around a grid point, so cells and points have separate flags, and each selected
// region clears both kinds. Grid point (x, y) is the lower left corner of cell (x, y).
void MapToolManager::ShowEnableRotationButton() {
  ToggleShowRotationLayer(true);
  std::array<bool, CELL_COUNT> cellFlag{};
  std::array<bool, CELL_COUNT> pointFlag{};
  cellFlag.fill(true);
  pointFlag.fill(true);
  const auto clear = [](std::array<bool, CELL_COUNT>& flags, std::int32_t x0, std::int32_t x1, std::int32_t y0,
                        std::int32_t y1) {
    for (std::int32_t x = x0; x <= x1; ++x) {
      for (std::int32_t y = y0; y <= y1; ++y) {
        if (InBoard(x, y)) flags[CellIndex(x, y)] = false;
      }
    }
  };
  for (const auto& [pos, btn] : dicCellRotationButton) {
    if (!btn || !btn->IsSelected()) continue;
    // Half the size, rounded down. A 3 by 3 region on cell (4, 4) has 1 here and covers cells 3 to
    // 5 on both axes. The points reach one further, 3 to 6, because they include the corners on
    // the outer border.
    const std::int32_t hw = btn->SizeWidth / 2;
    const std::int32_t hh = btn->SizeHeight / 2;
    clear(cellFlag, btn->posX - hw, btn->posX + hw, btn->posY - hh, btn->posY + hh);
    clear(pointFlag, btn->posX - hw, btn->posX + hw + 1, btn->posY - hh, btn->posY + hh + 1);
  }
  for (const auto& [pos, btn] : dicGridRotationButton) {
    if (!btn || !btn->IsSelected()) continue;
    // Around a point the halves are even: size 4 at point (4, 4) covers cells 2 to 5 and points 2
    // to 6.
    const std::int32_t hw = btn->SizeWidth / 2;
    const std::int32_t hh = btn->SizeHeight / 2;
    clear(cellFlag, btn->posX - hw, btn->posX + hw - 1, btn->posY - hh, btn->posY + hh - 1);
    clear(pointFlag, btn->posX - hw, btn->posX + hw, btn->posY - hh, btn->posY + hh);
  }
  const MapToolMainMenuSlotSubMenuRotation* menu = slotRotationMenu.Get();
  // Without the menu the smallest odd region, 3 by 3, is assumed.
  const std::int32_t size = menu != nullptr ? menu->size : 3;
  const std::int32_t h = size / 2;
  // Each button is judged on the flags the regions left, not on its neighbours' verdicts.
  std::array<bool, CELL_COUNT> cellResult = cellFlag;
  std::array<bool, CELL_COUNT> pointResult = pointFlag;
  // Only one kind of button can carry the chosen size. The other kind is refused as a whole, apart
  // from those already selected.
  if (size % 2 != 0) {
    pointResult.fill(false);
    for (const auto& [pos, btn] : dicCellRotationButton) {
      if (!btn || btn->IsSelected() || !InBoard(btn->posX, btn->posY) || !cellFlag[CellIndex(btn->posX, btn->posY)]) continue;
      bool fits = true;
      for (std::int32_t x = btn->posX - h; x <= btn->posX + h && fits; ++x) {
        // Every cell of the square must be on the board and free. On cell (1, 4) size 3 needs x 0
        // to 2 and can fit, while size 5 needs x from -1 and cannot.
        for (std::int32_t y = btn->posY - h; y <= btn->posY + h && fits; ++y) fits = InBoard(x, y) && cellFlag[CellIndex(x, y)];
      }
      cellResult[CellIndex(btn->posX, btn->posY)] = fits;
    }
  } else {
    cellResult.fill(false);
    for (const auto& [pos, btn] : dicGridRotationButton) {
      if (!btn || btn->IsSelected() || !InBoard(btn->posX, btn->posY) || !pointFlag[CellIndex(btn->posX, btn->posY)]) continue;
      bool fits = true;
      // Only points inside the region are tested, not those on its border, so two regions may
      // share an edge. Size 2 tests just its own point; size 4 tests one more on each side.
      for (std::int32_t x = btn->posX - h + 1; x <= btn->posX + h - 1 && fits; ++x) {
        for (std::int32_t y = btn->posY - h + 1; y <= btn->posY + h - 1 && fits; ++y) {
          // Points inside a region must lie between 1 and 8, so that there are cells on both
          // sides. Size 4 at point (1, 4) would need a point at x = 0 and is refused.
          fits = x >= 1 && x <= BOARD_MAX_COL - 1 && y >= 1 && y <= BOARD_MAX_ROW - 1 && pointFlag[CellIndex(x, y)];
        }
      }
      pointResult[CellIndex(btn->posX, btn->posY)] = fits;
    }
  }
  // As with the moving buttons, selected ones stay clickable whatever the size in the menu, so
  // they can be switched off.
  for (auto& [pos, btn] : dicCellRotationButton) {
    if (btn) SetClickable(*btn, btn->IsSelected() || (InBoard(btn->posX, btn->posY) && cellResult[CellIndex(btn->posX, btn->posY)]));
  }
  for (auto& [pos, btn] : dicGridRotationButton) {
    if (btn) SetClickable(*btn, btn->IsSelected() || (InBoard(btn->posX, btn->posY) && pointResult[CellIndex(btn->posX, btn->posY)]));
  }
}

}  // namespace game
