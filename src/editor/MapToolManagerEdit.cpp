// Palette selection and the cell dispatcher of the editor manager.
#include <charconv>
#include <string>

#include "board/model/MapData.h"
#include "editor/MapToolManager.h"
#include "editor/MapToolMovingButton.h"
#include "editor/MapToolRotationButton.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace game {

namespace {

using MenuType = MapToolMainMenu::MenuType;

constexpr engine::Color ITEM_WHITE{1, 1, 1, 1};
constexpr engine::Color ITEM_RED{1, 0, 0, 1};

// substr cuts its length to what is there, so a text shorter than the prefix compares unequal
// instead of failing.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The whole text as a decimal integer; false for anything else.
bool ParseInt(std::string_view text, std::int32_t& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The end test rejects trailing text: "12a" stops at the a with 12 already written to out, so
  // out means nothing when the result is false. A number too large for the type fails through ec.
  return ec == std::errc() && ptr == end;
}

// The digits of key[from, from + count) as a number, 0 when they do not parse.
std::int32_t NumberIn(std::string_view key, std::size_t from, std::size_t count) {
  std::int32_t value = 0;
  // substr throws when its start lies past the end, so a key that is too short leaves here with 0.
  // A count that runs over the end is merely cut.
  if (from >= key.size()) return 0;
  return ParseInt(key.substr(from, count), value) ? value : 0;
}

// Uses MapData::main without a test. EditSlotObject checks it before it calls an edit method, and
// a new caller has to do the same.
MapBoardData& Board() { return MapData::main->CurrentMapBoardData(); }

}  // namespace

// Cell objects are named row first: "3x5" gives y = 3 and x = 5. Exactly one x is allowed, with a
// whole number on both sides. The outputs are written after the last check, so a failed call
// leaves the caller's values alone.
bool MapToolManager::ParseSlotName(std::string_view name, std::int32_t& x, std::int32_t& y) {
  const std::size_t split = name.find('x');
  if (split == std::string_view::npos || name.find('x', split + 1) != std::string_view::npos) return false;
  std::int32_t row = 0;
  std::int32_t column = 0;
  if (!ParseInt(name.substr(0, split), row) || !ParseInt(name.substr(split + 1), column)) return false;
  // A name from the pointer must never address outside the 81 cells.
  if (row < 0 || row >= BOARD_MAX_ROW || column < 0 || column >= BOARD_MAX_COL) return false;
  x = column;
  y = row;
  return true;
}

void MapToolManager::SetSelectedItemColour(engine::Color colour) {
  if (engine::UiImage* image = ImageSelectedItemInfo.Get()) image->color = colour;
}

// Looks the key up in the sprite table and keeps it as the brush for later cell edits. An unknown
// key clears the brush and hides the info object, after which EditSlotObject can only erase. The
// menu is stored in both cases.
void MapToolManager::OnSelectItem(MenuType selectMenu, std::string_view spriteKeyName) {
  SelectedMenuType = selectMenu;
  const auto it = dicSpriteBlockList.find(spriteKeyName);
  if (it != dicSpriteBlockList.end()) {
    SelectedSpriteKey = std::string(spriteKeyName);
    if (engine::Entity* info = ObjSelectedItemInfo.Get()) info->SetActive(true);
    if (engine::UiImage* image = ImageSelectedItemInfo.Get()) {
      image->sprite = it->second;
      image->color = ITEM_WHITE;
    }
  } else {
    SelectedSpriteKey.clear();
    if (engine::Entity* info = ObjSelectedItemInfo.Get()) info->SetActive(false);
  }
}

// The object's name is the key. For a direction item, the first Toggle among the children of its
// "GroupDirection" parent acts as the lock: when it is on, "DR" becomes "DRL", which
// EditDirectionMenu reads as right and locked.
void MapToolManager::OnSelectItem(MenuType selectMenu, engine::Entity& selectObject) {
  OnSelectItem(selectMenu, selectObject.Name());
  if (selectMenu != MenuType::Direction) return;
  engine::Transform* parent = selectObject.GetTransform().Parent();
  if (parent == nullptr || !StartsWith(parent->GetEntity().Name(), "GroupDirection")) return;
  const engine::Toggle* lock = nullptr;
  for (int i = 0; i < parent->ChildCount() && lock == nullptr; ++i) {
    lock = parent->GetChild(i)->GetEntity().GetComponent<engine::Toggle>();
  }
  if (lock == nullptr) return;
  if (lock->IsOn()) {
    SetSelectedItemColour(ITEM_RED);
    // A name missing from the table has left the key empty; adding the letter then would make a
    // brush out of "L" alone.
    if (!SelectedSpriteKey.empty()) SelectedSpriteKey += "L";
  } else {
    SetSelectedItemColour(ITEM_WHITE);
  }
}

// Takes the first object that is set: the one entered, then the one pressed, then the current one.
// All three may be null, which EditSlotObject turns down.
void MapToolManager::OnSelectSlot(engine::PointerEventData& eventData) {
  engine::Entity* under = eventData.pointerEnter.Get();
  if (under == nullptr) under = eventData.rawPointerPress.Get();
  if (under == nullptr) under = eventData.pointerCurrent.Get();
  EditSlotObject(under, eventData.button);
}

bool MapToolManager::EditSlotObject(engine::Entity* cellObject, int button) {
  // The same object twice in a row is ignored, so a toggling key such as "J" does not flip back
  // while the pointer stays on one cell.
  if (cellObject == nullptr || cellObject == prevInputDownSlot.Get()) return false;
  // Stored before the name is parsed, so an object that is no cell counts too: going from a cell
  // to such an object and back edits the cell again.
  prevInputDownSlot = cellObject;
  std::int32_t x = 0;
  std::int32_t y = 0;
  if (!ParseSlotName(cellObject->Name(), x, y)) return false;
  MapToolSlot* cell = SlotAt(x, y);
  if (cell == nullptr || !MapData::main) return false;
  // Button 1 erases whatever the menu and the key are, so it has to be tested before the empty
  // key.
  if (button == 1) {
    EraseSlot(*cell, x, y);
    return true;
  }
  // True tells the caller that a cell was hit, not that the board changed.
  if (SelectedSpriteKey.empty()) return true;
  switch (SelectedMenuType) {
    case MenuType::Slot: EditSlotMenu(*cell, x, y); break;
    case MenuType::Direction: EditDirectionMenu(*cell, x, y); break;
    case MenuType::Block: EditBlockMenu(*cell, x, y); break;
    case MenuType::Obstacle: EditObstacleMenu(*cell, x, y); break;
    case MenuType::Collect: EditCollectMenu(*cell, x, y); break;
    case MenuType::Drop:
    case MenuType::Mode: break;
  }
  return true;
}

// Works on two sides: the board's entries are cleared one by one, the cell's display by its Remove
// calls and the closing Reset. The generator tests near the end still read flags and numbers from
// the cell, so Reset has to stay last.
void MapToolManager::EraseSlot(MapToolSlot& cell, std::int32_t x, std::int32_t y) {
  MapBoardData& board = Board();
  cell.RemoveRescueGingerMan();
  board.SetChip(x, y, ChipType::None, 0);
  cell.RemoveObs();
  board.RemoveRescueBear(x, y);
  board.tunnel[x][y] = 0;
  board.RemoveGeneratorDropList(BoardPosition(x, y));
  board.RemoveGeneratorSpecialDropList(BoardPosition(x, y));
  board.bringDownGoal[x][y] = false;
  board.bringDownGenerator[x][y] = false;
  board.ribbon[x][y] = 0;
  board.knot[x][y] = 0;
  board.yarn[x][y] = false;
  board.clothButton[x][y] = 0;
  board.RemoveRail(x, y);
  board.rockCandyTile[x][y] = 0;
  board.jellyTile[x][y] = false;
  board.wallsH[x][y] = false;
  board.wallsV[x][y] = false;
  // The cell's generator number leaves the list before the display is cleared, so the other
  // generators are renumbered as the board now holds them.
  if (cell.isGenerator) RemoveGeneratorList(cell.GeneratorIndex());
  if (cell.isGeneratorSpecial) RemoveGeneratorSpecialList(cell.GeneratorSpecialIndex());
  cell.Reset();
}

void MapToolManager::EditSlotMenu(MapToolSlot& cell, std::int32_t x, std::int32_t y) {
  MapBoardData& board = Board();
  const std::string& key = SelectedSpriteKey;
  if (key == "SLOT") {
    cell.ChangeNull();
    // A cell that has just become null gives up its moving or rotation region: the button is
    // deselected and the board's entry removed. The maps are keyed by position, and a missing or
    // empty entry is skipped.
    if (cell.IsNull) {
      const BoardPosition at(x, y);
      if (auto it = dicCellMovingButton.find(at); it != dicCellMovingButton.end() && it->second) {
        it->second->Deselect();
        board.RemoveMovingSlot(x, y);
      }
      if (auto it = dicCellRotationButton.find(at); it != dicCellRotationButton.end() && it->second) {
        it->second->Deselect();
        board.RemoveRotationSlot(x, y);
      }
      if (auto it = dicGridRotationButton.find(at); it != dicGridRotationButton.end() && it->second) {
        it->second->Deselect();
        board.RemoveRotationSlot(x, y);
      }
      board.rockCandyTile[x][y] = 0;
    }
    // Taken from the cell's flag after the change, so display and board agree. The senses are
    // opposite: slots is true where the cell is not null.
    board.slots[x][y] = !cell.IsNull;
  } else if (key == "B1" || key == "B2") {
    const std::int32_t level = key == "B1" ? 1 : 2;
    // The same level again takes the tile off, while the other level replaces it: on a cell with
    // 1, "B2" writes 2 and a second "B2" writes 0.
    if (board.rockCandyTile[x][y] != level) {
      cell.SetRockCandyTile(level);
      board.rockCandyTile[x][y] = level;
    } else {
      cell.RemoveRockCandyTile();
      board.rockCandyTile[x][y] = 0;
    }
  } else if (key == "J") {
    // The board flips first and the cell follows its new value, so the two cannot drift apart over
    // repeated clicks.
    board.jellyTile[x][y] = !board.jellyTile[x][y];
    if (board.jellyTile[x][y]) cell.SetJellyTile(); else cell.RemoveJellyTile();
  } else if (key == "MK") {
    board.milkTile[x][y] = !board.milkTile[x][y];
    if (board.milkTile[x][y]) cell.SetMilkTile(); else cell.RemoveMilkTile();
  }
}

// Clears the four layers on the cell and on the board together. The direction eraser uses it, and
// so does each obstacle edit before it does anything else.
void MapToolManager::RemoveStringLayers(MapToolSlot& cell, std::int32_t x, std::int32_t y) {
  MapBoardData& board = Board();
  cell.RemoveYarn();
  cell.RemoveClothButton();
  cell.RemoveKnot();
  cell.RemoveRibbon();
  board.ribbon[x][y] = 0;
  board.knot[x][y] = 0;
  board.yarn[x][y] = false;
  board.clothButton[x][y] = 0;
}

void MapToolManager::EditDirectionMenu(MapToolSlot& cell, std::int32_t x, std::int32_t y) {
  MapBoardData& board = Board();
  const std::string key = SelectedSpriteKey;
  const BoardPosition at(x, y);
  if (key == "Eraser") {
    RemoveStringLayers(cell, x, y);
  } else if (key == "G") {
    // False leaves the board untouched. On success the cell's flag says whether the generator is
    // now on or off, and the position leaves the special list either way, so it never ends up in
    // both. "GS" mirrors this.
    if (!cell.SetGenerator()) return;
    if (cell.isGenerator) board.AddGeneratorDropList(at); else board.RemoveGeneratorDropList(at);
    board.RemoveGeneratorSpecialDropList(at);
  } else if (key == "GS") {
    if (!cell.SetGeneratorSpecial()) return;
    if (cell.isGeneratorSpecial) board.AddGeneratorSpecialDropList(at); else board.RemoveGeneratorSpecialDropList(at);
    board.RemoveGeneratorDropList(at);
  } else if (key == "GateEnter" || key == "GateExit") {
    const bool enter = key == "GateEnter";
    // The references choose the enter or the exit pair, so the writes at the end go straight to
    // the board. There is one gate of each kind, with -1 for unset, and moving it takes the gate
    // off the old cell first.
    std::int32_t& gx = enter ? board.gateEnterX : board.gateExitX;
    std::int32_t& gy = enter ? board.gateEnterY : board.gateExitY;
    if (gx == x && gy == y) return;
    if (gx != -1 && gy != -1) {
      if (MapToolSlot* old = SlotAt(gx, gy)) old->RemoveRoadGate();
    }
    cell.SetRoadGate(enter);
    gx = x;
    gy = y;
  } else if (key == "DD" || key == "DR" || key == "DL" || key == "DU" || key == "DDL" || key == "DRL" ||
             key == "DUL" || key == "DLL") {
    // The length test keeps "DL" from being read as locked: "DL" is left and free, "DLL" left and
    // locked, "DRL" right and locked.
    const bool lock = key.size() == 3 && key[2] == 'L';
    const std::string_view head = std::string_view(key).substr(0, 2);
    const DropDirection dir = head == "DR"   ? DropDirection::Right
                              : head == "DL" ? DropDirection::Left
                              : head == "DU" ? DropDirection::Up
                                             : DropDirection::Down;
    cell.SetDirection(dir, lock);
    board.dropDirection[x][y] = dir;
    board.dropLock[x][y] = lock;
  } else if (key == "BDS") {
    if (cell.SetBringDown(true)) board.bringDownGenerator[x][y] = cell.isBringDownStart;
  } else if (key == "BDE") {
    if (cell.SetBringDown(false)) board.bringDownGoal[x][y] = cell.isBringDownEnd;
  } else if (key.size() >= 3 && StartsWith(key, "RBN")) {
    if (cell.SetRibbon(key)) {
      // "RBN04" stores 4, the two digits from index 3.
      board.ribbon[x][y] = key.size() == 5 ? NumberIn(key, 3, 2) : 0;
      cell.RemoveObs();
    } else {
      board.ribbon[x][y] = 0;
    }
  } else if (key.size() > 3 && StartsWith(key, "KNOT")) {
    // && binds tighter than the conditional, so SetKnot runs first and both tests must hold for a
    // number: "KNOT.2" stores 2, a refused knot stores 0. The cloth button and tunnel lines work
    // the same way.
    board.knot[x][y] = cell.SetKnot(key) && key.size() == 6 ? NumberIn(key, 5, 1) : 0;
  } else if (key == "YARN") {
    if (cell.SetYarn(key)) {
      board.yarn[x][y] = true;
      cell.RemoveObs();
    } else {
      board.yarn[x][y] = false;
    }
  } else if (key.size() > 3 && StartsWith(key, "CBTN")) {
    board.clothButton[x][y] = cell.SetClothButton(key) && key.size() == 6 ? NumberIn(key, 5, 1) : 0;
  } else if (key.size() > 2 && StartsWith(key, "RI")) {
    // One or two digits are read by length: "RI4" gives 4 and "RI12" gives 12.
    board.railImage[x][y] = cell.SetRailImage(key) ? NumberIn(key, 2, key.size() == 3 ? 1 : 2) : 0;
  } else if (key == "Rail") {
    EditRail(cell, x, y);
  } else if (key.size() > 2 && StartsWith(key, "TN")) {
    board.tunnel[x][y] = cell.SetTunnel(key) && key.size() == 3 ? NumberIn(key, 2, 1) : 0;
  } else if (key == "Tutorial") {
    EditTutorial(cell, x, y);
  } else if (key == "Safe") {
    board.safeObsSlot[x][y] = cell.SetSafeObs();
  }
}

// Links rails in two clicks. The first, on A, arms the tool and turns the item red; the next, on
// another cell B, writes B as A's next position and disarms. B is not armed by that, so going on
// to C means picking B again as a start. A second click on A disarms and lets SetRailInfo decide
// anew.
void MapToolManager::EditRail(MapToolSlot& cell, std::int32_t x, std::int32_t y) {
  MapBoardData& board = Board();
  if (isReadyNextRail && !(selectedRailPosition.x == x && selectedRailPosition.y == y)) {
    if (selectedRailPosition.x == -1 || selectedRailPosition.y == -1) return;
    board.SetRailNextPosition(selectedRailPosition.x, selectedRailPosition.y, x, y);
    if (MapToolSlot* from = SlotAt(selectedRailPosition.x, selectedRailPosition.y)) from->SetNextRail(x, y);
    isReadyNextRail = false;
    SetSelectedItemColour(ITEM_WHITE);
    return;
  }
  if (isReadyNextRail) {
    isReadyNextRail = false;
    SetSelectedItemColour(ITEM_WHITE);
  }
  if (cell.SetRailInfo()) {
    SetSelectedItemColour(ITEM_RED);
    isReadyNextRail = true;
    selectedRailPosition = BoardPosition(x, y);
  } else {
    // Reached when SetRailInfo returns false; the board then drops its rail for this cell too.
    board.RemoveRail(x, y);
  }
}

void MapToolManager::EditTutorial(MapToolSlot& cell, std::int32_t x, std::int32_t y) {
  MapBoardData& board = Board();
  const bool t1Set = board.tutorial1X != -1 || board.tutorial1Y != -1;
  const bool t2Set = board.tutorial2X != -1 || board.tutorial2Y != -1;
  const bool isT1 = board.tutorial1X == x && board.tutorial1Y == y;
  const bool isT2 = board.tutorial2X == x && board.tutorial2Y == y;
  // Two places exist, and -1 in both coordinates marks a free one. This has to come before
  // SetTutorial, since a third cell would otherwise overwrite the second place.
  if (t1Set && t2Set && !isT1 && !isT2) return;
  if (cell.SetTutorial()) {
    // Fills the first free place: once place 1 has been cleared, the next new cell becomes 1 again
    // while 2 keeps its position.
    if (!t1Set) {
      board.tutorial1X = x;
      board.tutorial1Y = y;
    } else {
      board.tutorial2X = x;
      board.tutorial2Y = y;
    }
  } else if (isT1) {
    board.tutorial1X = -1;
    board.tutorial1Y = -1;
  } else {
    board.tutorial2X = -1;
    board.tutorial2Y = -1;
  }
}

void MapToolManager::EditBlockMenu(MapToolSlot& cell, std::int32_t x, std::int32_t y) {
  MapBoardData& board = Board();
  const std::string& key = SelectedSpriteKey;
  if (key == "Eraser") {
    cell.SetEraseChip();
    board.SetChip(x, y, ChipType::None, 0);
    return;
  }
  // Reads the block before the new chip is written. A block of layer 2 stays on the cell along
  // with the chip; otherwise the cell's obstacle is taken off first.
  if (MapData::GetBlockLayerNo(board.blocks[x][y]) != 2) cell.RemoveObs();
  const ChipType kind = MapData::GetChipTypeFromString(key);
  const std::int32_t colour = MapData::GetChipColorFromString(key);
  cell.SetChip(kind, colour);
  board.SetChip(x, y, kind, colour);
}

void MapToolManager::EditObstacleMenu(MapToolSlot& cell, std::int32_t x, std::int32_t y) {
  MapBoardData& board = Board();
  RemoveStringLayers(cell, x, y);
  const std::string& key = SelectedSpriteKey;
  if (key == "Eraser") {
    cell.RemoveObs();
  } else if (key == "WH" || key == "WV") {
    const bool horizontal = key == "WH";
    // Walls are only added here; a second click must not take the picture away from a wall the
    // board still holds.
    const bool present = horizontal ? static_cast<bool>(cell.objWallH) : static_cast<bool>(cell.objWallV);
    if (!present) cell.SetWall(horizontal);
    (horizontal ? board.wallsH : board.wallsV)[x][y] = true;
  } else {
    // Whatever is left counts as a block code, so a new obstacle key that is no block needs its
    // own branch above.
    const IBlockType block = MapData::GetBlockTypeFromString(key);
    board.SetBlock(x, y, block);
    cell.SetObs(block);
  }
}

void MapToolManager::EditCollectMenu(MapToolSlot& cell, std::int32_t x, std::int32_t y) {
  MapBoardData& board = Board();
  const std::string& key = SelectedSpriteKey;
  if (key == "Eraser") {
    cell.RemoveRescueGingerMan();
    board.RemoveRescueBear(x, y);
    return;
  }
  if (!StartsWith(key, "RB")) return;
  // Both characters must be digits before they are turned into numbers: "RB24" passes 2 and 4 on
  // to the board.
  if (key.size() < 4 || key[2] < '0' || key[2] > '9' || key[3] < '0' || key[3] > '9') return;
  cell.SetRescueGingerMan(key);
  board.SetRescueBear(x, y, key[2] - '0', key[3] - '0');
}

}  // namespace game
