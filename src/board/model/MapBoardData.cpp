/*
 * Edits, prepares and compares the data of one sub-board. The cell editors ignore positions
 * outside width and height, while the generator lists are keyed by whatever position they are
 * given. InitForGamePlay turns the stored weights into bags to draw from and resets the regions,
 * and it also writes the bring-down bag into the level it is handed. FirstDifference goes through
 * grids, tables and single values in a fixed order, and operator== rests on its result.
 */
#include "board/model/MapBoardData.h"

#include <algorithm>

#include "board/model/MapData.h"
#include "data/util/Utils.h"

namespace game {

// Outside the grid this answers 0, the same value as a random-chip cell, so neighbour checks may
// probe past the edge but cannot tell the two cases apart.
std::int32_t MapBoardData::GetChip(std::int32_t x, std::int32_t y) const { return InGrid(x, y) ? chips[x][y] : 0; }

// The bounds come from the current level's digging size, not from this sub-board's width and
// height.
std::int32_t MapBoardData::GetChipDig(std::int32_t x, std::int32_t y) const {
  const MapData* level = MapData::main.get();
  if (level == nullptr || x < 0 || y < 0 || x >= level->widthDig || y >= level->heightDig) return 0;
  // The grids are allocated with the sizes; a level whose sizes changed since is read as empty.
  const auto ux = static_cast<std::size_t>(x);
  const auto uy = static_cast<std::size_t>(y);
  if (ux >= level->chipsDig.size() || uy >= level->chipsDig[ux].size()) return 0;
  return level->chipsDig[ux][uy];
}

// With no current level the pointer is null, and then just the colour bag and the regions are
// prepared.
void MapBoardData::InitForGamePlay() { InitForGamePlay(MapData::main.get()); }

void MapBoardData::InitForGamePlay(MapData* level) {
  const auto weights = EffectiveDropBlockProb();
  // Counts the colours that can be drawn: the default weights 25, 25, 25, 25, 0, 0 give 4. The bag
  // below is built from the same weights, so the count and the bag agree at this point.
  chipCount = static_cast<std::int32_t>(std::count_if(weights.begin(), weights.end(), [](std::int32_t w) { return w > 0; }));
  dropRandomChipColor = GenerateRandomList(weights);
  if (level != nullptr) {
    // All-zero bring-down weights would leave a bag no bring-down look can be drawn from.
    const auto& probs = level->dropBringDownProb;
    const bool any = std::any_of(probs.begin(), probs.end(), [](std::int32_t w) { return w > 0; });
    // The bag belongs to the level, so preparing another sub-board of the same level builds it
    // again.
    level->dropRandomBringDown = GenerateRandomList(any ? probs : MapData::DEFAULT_DROP_BRING_DOWN_PROB);
  }
  for (auto& region : listMovingSlot) region.InitForGamePlay();
  for (auto& region : listRotationSlot) region.InitForGamePlay();
  if (level != nullptr && level->target == GoalTarget::Digging) level->InitForDiggingMode();
}

// Places a chip for the editor by writing the colour and the power-up together, then clears a
// block that may not stay with it. The colour argument matters just for the types that pass it on;
// a rainbow bomb, for instance, stores 0 whatever colour is given.
void MapBoardData::SetChip(std::int32_t x, std::int32_t y, ChipType type, std::int32_t colour) {
  if (!InGrid(x, y)) return;
  // Both grids are written on each call, so a cell that held a bomb does not keep its old power-up
  // when it becomes a simple chip.
  auto set = [&](std::int32_t chip, Powerup power) {
    chips[x][y] = chip;
    powerUps[x][y] = static_cast<std::int32_t>(power);
  };
  switch (type) {
    case ChipType::None:
      set(0, Powerup::None);
      break;
    case ChipType::SimpleChip:
      set(colour, Powerup::None);
      break;
    case ChipType::BringDown:
      set(0, Powerup::BringDownObject);
      break;
    case ChipType::SimpleBomb:
      set(colour, Powerup::SimpleBomb);
      break;
    case ChipType::RainbowBomb:
      set(0, Powerup::RainbowBomb);
      break;
    case ChipType::HBomb:
      set(colour, Powerup::ColorHBomb);
      break;
    case ChipType::VBomb:
      set(colour, Powerup::ColorVBomb);
      break;
    case ChipType::Chip2x2:
      set(colour, Powerup::Chip2x2);
      break;
    case ChipType::ChamelonChip:
      set(0, Powerup::Chameleon);
      break;
    case ChipType::OreoCracker:
      set(0, Powerup::OreoCracker);
      break;
    // Empty stores -1, a cell without a chip, whereas None stores 0, which the first fill replaces
    // with a random colour.
    case ChipType::Empty:
      set(-1, Powerup::None);
      break;
    // A type not listed leaves chip and power-up as they were, but the block step below still
    // runs.
    default:
      break;
  }
  // A block on layer 2 stays with the new chip; a block with another layer number is removed.
  if (MapData::GetBlockLayerNo(blocks[x][y]) != 2) blocks[x][y] = IBlockType::None;
}

void MapBoardData::SetBlock(std::int32_t x, std::int32_t y, IBlockType type) {
  if (InGrid(x, y)) blocks[x][y] = type;
}

void MapBoardData::SetRescueBear(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  if (InGrid(x, y)) rescueGinerManSize[x][y] = Utils::GetRescueGingerManSize(w, h);
}

void MapBoardData::RemoveRescueBear(std::int32_t x, std::int32_t y) {
  if (InGrid(x, y)) rescueGinerManSize[x][y] = RescueGingerManSize::Null;
}

void MapBoardData::SetRailNextPosition(std::int32_t x, std::int32_t y, std::int32_t nx, std::int32_t ny) {
  if (!InGrid(x, y)) return;
  // The table entry and the rail flag describe the same cell and must change together, here and in
  // RemoveRail. Just the start cell is checked against the grid; the next position is stored as
  // given.
  dicRailNextPosition.Set(BoardPosition(x, y), BoardPosition(nx, ny));
  rail[x][y] = true;
}

void MapBoardData::RemoveRail(std::int32_t x, std::int32_t y) {
  if (!InGrid(x, y)) return;
  dicRailNextPosition.Erase(BoardPosition(x, y));
  rail[x][y] = false;
  // The picture number goes too, or a later rail on this cell would start with the old image.
  railImage[x][y] = 0;
}

void MapBoardData::AddGeneratorDropList(BoardPosition p) {
  // An existing list is kept, so adding the same generator twice does not wipe its entries.
  if (!dicGeneratorDropBlock.Contains(p)) dicGeneratorDropBlock.Set(p, MapDataGeneratorDrop(p.x, p.y));
}

void MapBoardData::RemoveGeneratorDropList(BoardPosition p) { dicGeneratorDropBlock.Erase(p); }

void MapBoardData::SetGeneratorDropBlock(BoardPosition p, std::int32_t index, std::string_view code) {
  // The index is checked before the list is made, so a bad index does not leave an empty list
  // behind.
  if (index < 0 || index >= MapData::MaxDropList) return;
  AddGeneratorDropList(p);
  // Find has an entry to return because the call above has just made sure of one.
  dicGeneratorDropBlock.Find(p)->dropBlocks[static_cast<std::size_t>(index)] =
      MapDataDropBlock(MapData::GetChipTypeFromString(code), MapData::GetChipColorFromString(code));
}

void MapBoardData::AddGeneratorSpecialDropList(BoardPosition p) {
  if (!dicGeneratorSpecialDropBlock.Contains(p)) {
    dicGeneratorSpecialDropBlock.Set(p, MapDataGeneratorSpecialDrop(p.x, p.y));
  }
}

void MapBoardData::RemoveGeneratorSpecialDropList(BoardPosition p) { dicGeneratorSpecialDropBlock.Erase(p); }

void MapBoardData::SetGeneratorSpecialDropBlock(BoardPosition p, std::int32_t index, std::string_view code,
                                                std::int32_t weight) {
  // The weighted tables have their own limit, separate from the one for the fixed lists.
  if (index < 0 || index >= MapData::MaxDropProbList) return;
  AddGeneratorSpecialDropList(p);
  dicGeneratorSpecialDropBlock.Find(p)->dropBlocks[static_cast<std::size_t>(index)] =
      MapDataDropProbBlock(MapData::GetChipTypeFromString(code), MapData::GetChipColorFromString(code), weight);
}

// Turns a direction and a distance into the target cell that the region stores. From (2, 3) with
// distance 4, direction 0 gives the target (6, 3) and direction 1 gives (2, 7).
void MapBoardData::AddMovingSlot(std::int32_t sx, std::int32_t sy, std::int32_t direction, std::int32_t w,
                                 std::int32_t h, std::int32_t distance) {
  for (const auto& region : listMovingSlot) {
    // The start cell identifies a region, so a second one with the same start is dropped even if
    // its size or path differs.
    if (region.startX == sx && region.startY == sy) return;
  }
  std::int32_t tx = sx;
  std::int32_t ty = sy;
  switch (direction) {
    case 0:
      tx = sx + distance;
      break;
    case 1:
      ty = sy + distance;
      break;
    case 2:
      tx = sx - distance;
      break;
    case 3:
      ty = sy - distance;
      break;
    // An unknown direction leaves the target on the start cell, and the region is still added.
    default:
      break;
  }
  listMovingSlot.emplace_back(sx, sy, tx, ty, w, h);
}

bool MapBoardData::RemoveMovingSlot(std::int32_t sx, std::int32_t sy) {
  const auto it = std::find_if(listMovingSlot.begin(), listMovingSlot.end(),
                               [&](const MapDataMovingSlot& r) { return r.startX == sx && r.startY == sy; });
  if (it == listMovingSlot.end()) return false;
  // Effects are cleared while the element still exists; after erase the iterator is no longer
  // valid.
  it->ClearEffects();
  listMovingSlot.erase(it);
  return true;
}

void MapBoardData::AddRotationSlot(bool isGrid, std::int32_t cx, std::int32_t cy, std::int32_t size,
                                   bool isClockwork) {
  for (const auto& region : listRotationSlot) {
    // Rotating regions are identified by their centre, so a second one there is ignored whatever
    // its size or sense of rotation.
    if (region.centerX == cx && region.centerY == cy) return;
  }
  listRotationSlot.emplace_back(isGrid, cx, cy, size, isClockwork);
}

bool MapBoardData::RemoveRotationSlot(std::int32_t cx, std::int32_t cy) {
  const auto it = std::find_if(listRotationSlot.begin(), listRotationSlot.end(),
                               [&](const MapDataRotationSlot& r) { return r.centerX == cx && r.centerY == cy; });
  if (it == listRotationSlot.end()) return false;
  it->ClearEffects();
  listRotationSlot.erase(it);
  return true;
}

namespace {

// Finds the first cell where two grids differ, going through y within x, and writes its name and
// position to out. On equal grids out is left untouched.
template <class T>
bool GridDiffers(const char* name, const BoardGrid<T>& a, const BoardGrid<T>& b, std::string& out) {
  // The loops cover the full board size and not width and height, so cells outside a smaller
  // sub-board count as data too.
  for (int x = 0; x < BOARD_WIDTH; ++x) {
    for (int y = 0; y < BOARD_HEIGHT; ++y) {
      if (!(a[x][y] == b[x][y])) {
        out = std::string(name) + " at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        return true;
      }
    }
  }
  return false;
}

// Compared as tables: the cell text puts generators and rails in cell order, whatever order
// an editor added them in, so the order is not part of the sub-board's data.
template <class K, class V>
bool MapsDiffer(const engine::OrderedMap<K, V>& a, const engine::OrderedMap<K, V>& b) {
  // With equal sizes and unique keys, looking up the keys of a in b is enough: an extra key in b
  // would mean one of a's keys is missing there.
  if (a.Size() != b.Size()) return true;
  for (const auto& [key, value] : a) {
    const V* other = b.Find(key);
    if (other == nullptr || !(*other == value)) return true;
  }
  return false;
}

}  // namespace

// A data field added to the sub-board needs a check here as well, or operator== will call two
// boards equal that differ in it.
std::string MapBoardData::FirstDifference(const MapBoardData& o) const {
  std::string out;
  // The chain stops at the first grid that differs, so out holds that grid's text and no later one
  // overwrites it.
  if (GridDiffers("slots", slots, o.slots, out) || GridDiffers("chips", chips, o.chips, out) ||
      GridDiffers("powerUps", powerUps, o.powerUps, out) || GridDiffers("blocks", blocks, o.blocks, out) ||
      GridDiffers("inOrder", inOrder, o.inOrder, out) || GridDiffers("param1", param1, o.param1, out) ||
      GridDiffers("param2", param2, o.param2, out) ||
      GridDiffers("dropDirection", dropDirection, o.dropDirection, out) ||
      GridDiffers("dropLock", dropLock, o.dropLock, out) || GridDiffers("wallsH", wallsH, o.wallsH, out) ||
      GridDiffers("wallsV", wallsV, o.wallsV, out) || GridDiffers("dropWallsH", dropWallsH, o.dropWallsH, out) ||
      GridDiffers("dropWallsV", dropWallsV, o.dropWallsV, out) ||
      GridDiffers("jellyTile", jellyTile, o.jellyTile, out) || GridDiffers("milkTile", milkTile, o.milkTile, out) ||
      GridDiffers("rockCandyTile", rockCandyTile, o.rockCandyTile, out) ||
      GridDiffers("bringDownGenerator", bringDownGenerator, o.bringDownGenerator, out) ||
      GridDiffers("bringDownGoal", bringDownGoal, o.bringDownGoal, out) || GridDiffers("rail", rail, o.rail, out) ||
      GridDiffers("railImage", railImage, o.railImage, out) ||
      GridDiffers("rescueGinerManSize", rescueGinerManSize, o.rescueGinerManSize, out) ||
      GridDiffers("rescueGingerManSubPosX", rescueGingerManSubPosX, o.rescueGingerManSubPosX, out) ||
      GridDiffers("rescueGingerManSubPosY", rescueGingerManSubPosY, o.rescueGingerManSubPosY, out) ||
      GridDiffers("rescueMouseRoadType", rescueMouseRoadType, o.rescueMouseRoadType, out) ||
      GridDiffers("ribbon", ribbon, o.ribbon, out) || GridDiffers("knot", knot, o.knot, out) ||
      GridDiffers("yarn", yarn, o.yarn, out) || GridDiffers("clothButton", clothButton, o.clothButton, out) ||
      GridDiffers("safeObsSlot", safeObsSlot, o.safeObsSlot, out) || GridDiffers("tunnel", tunnel, o.tunnel, out) ||
      GridDiffers("teleport", teleport, o.teleport, out)) {
    return out;
  }
  if (MapsDiffer(dicGeneratorDropBlock, o.dicGeneratorDropBlock)) return "dicGeneratorDropBlock";
  if (MapsDiffer(dicGeneratorSpecialDropBlock, o.dicGeneratorSpecialDropBlock)) return "dicGeneratorSpecialDropBlock";
  if (MapsDiffer(dicRailNextPosition, o.dicRailNextPosition)) return "dicRailNextPosition";
  // The stored weights are compared, not the effective ones: all zeros and the default weights
  // count as different although they build the same bag.
  if (dropBlockProb != o.dropBlockProb) return "dropBlockProb";
  if (gateEnterX != o.gateEnterX || gateEnterY != o.gateEnterY) return "gateEnter";
  if (gateExitX != o.gateExitX || gateExitY != o.gateExitY) return "gateExit";
  // Unlike the tables above, the region lists are compared in order, so the same regions added in
  // another order count as a difference.
  if (listMovingSlot != o.listMovingSlot) return "listMovingSlot";
  if (listRotationSlot != o.listRotationSlot) return "listRotationSlot";
  if (tutorial1X != o.tutorial1X || tutorial1Y != o.tutorial1Y || tutorial2X != o.tutorial2X ||
      tutorial2Y != o.tutorial2Y) {
    return "tutorial";
  }
  if (width != o.width || height != o.height) return "size";
  if (isNewMap != o.isNewMap) return "isNewMap";
  return "";
}

}  // namespace game
