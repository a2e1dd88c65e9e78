/*
 * Writes a MapBoardData back into the text fields of a map record, in the form the board reader
 * takes. ToMapRecord collects the fields; the board text is joined from one token per cell, and
 * the drop text from the fixed lists and the weighted tables. A token starts with a main part for
 * the chip or block, and the features follow, each after a ':'. Part lengths and digit positions
 * are read back by index, so a change here needs the same change in the reader.
 */
#include <algorithm>
#include <string>

#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "data/util/Utils.h"

namespace game {

namespace {

// 5 becomes "05" and 12 stays "12". The reader finds ribbon and rail image numbers by fixed
// positions, so a missing zero would shift them.
std::string TwoDigits(std::int32_t n) {
  std::string digits = std::to_string(n);
  if (n >= 0 && n < 10) digits.insert(digits.begin(), '0');
  return digits;
}

bool HasColourlessCode(ChipType kind) {
  return kind == ChipType::RainbowBomb || kind == ChipType::BringDown || kind == ChipType::ChamelonChip ||
         kind == ChipType::OreoCracker;
}

}  // namespace

// A cell outside the grid gives an empty text. The goal only decides whether the bring-down marks
// are written.
std::string MapBoardData::GetSlotInfoJsonFormat(std::int32_t x, std::int32_t y, GoalTarget goal) const {
  if (!InGrid(x, y)) return "";
  std::string token;
  const auto add = [&token](std::string_view part) {
    if (part.empty()) return;
    token += ':';
    token += part;
  };
  const auto addRockJellyMilk = [&]() {
    if (rockCandyTile[x][y] > 0) add("B" + std::to_string(rockCandyTile[x][y]));
    if (jellyTile[x][y]) add("J");
    if (milkTile[x][y]) add("MK");
  };
  const auto addWalls = [&]() {
    if (wallsH[x][y]) add("WH");
    if (wallsV[x][y]) add("WV");
  };
  if (!slots[x][y]) {
    token = "0";
    addRockJellyMilk();
    addWalls();
    return token;
  }

  const std::int32_t chip = chips[x][y];
  const auto power = static_cast<Powerup>(powerUps[x][y]);
  const ChipType special = MapData::GetChipTypeFromPower(power);
  std::string main;
  // A special kind without a code would write "0", which reads back as a cell without a slot;
  // such a cell is written as its plain chip instead.
  if ((power == Powerup::None || special == ChipType::None) && (chip == 0 || chip == -1)) {
    main = chip == 0 ? "R" : "E";
  } else if (special == ChipType::None) {
    main = MapData::GetChipJsonFormat(ChipType::SimpleChip, chip);
  } else if (HasColourlessCode(special) && chip != 0) {
    // The colourless codes are written with colour 0; a cell the reader gave another value
    // ("N3R", a chameleon starting yellow) keeps it, or the colour would be lost.
    main = MapData::GetChipJsonFormat(ChipType::SimpleChip, chip) + MapData::GetChipJsonFormat(special, 0).substr(2);
  } else {
    main = MapData::GetChipJsonFormat(special, chip);
  }

  std::string layer2Block;
  const IBlockType block = blocks[x][y];
  if (block == IBlockType::PastryBag) {
    // The bag's parameters travel only in a feature part ("R:O6.2.3"); written as the main part
    // they would read back as 0 and 0.
    layer2Block = "O6." + std::to_string(param1[x][y]) + "." + std::to_string(param2[x][y]);
  } else if (block != IBlockType::None && block != IBlockType::Ribbon) {
    // A layer 1 block takes the place of the chip in the main part, so that chip is not written; a
    // block of another layer becomes a feature and keeps the chip beside it. The number of a
    // number chocolate must follow at once, because the reader takes it from the second part.
    if (MapData::GetBlockLayerNo(block) == 1) {
      main = MapData::GetBlockJsonFormat(block);
      if (MapData::IsNumberChocolate(block)) main += ":" + std::to_string(inOrder[x][y]);
    } else {
      layer2Block = MapData::GetBlockJsonFormat(block);
    }
  }
  token = main;

  // Both parts when the cell has both: the reader takes both, and "GS" alone would lose the list.
  if (dicGeneratorDropBlock.Contains(BoardPosition(x, y))) add("G");
  if (dicGeneratorSpecialDropBlock.Contains(BoardPosition(x, y))) add("GS");

  std::string direction;
  switch (dropDirection[x][y]) {
    case DropDirection::Left:
      direction = "DL";
      break;
    case DropDirection::Right:
      direction = "DR";
      break;
    case DropDirection::Up:
      direction = "DU";
      break;
    default:
      break;
  }
  // The lock is read from the third letter, so a locked cell without a written direction becomes
  // "DDL" and not "L".
  if (dropLock[x][y]) direction = (direction.empty() ? std::string("DD") : direction) + "L";
  add(direction);
  add(layer2Block);

  const RescueGingerManSize figure = rescueGinerManSize[x][y];
  if (figure != RescueGingerManSize::Null) {
    add("RB" + std::to_string(Utils::GetRescueGingerManSizeWidth(figure)) +
        std::to_string(Utils::GetRescueGingerManSizeHeight(figure)));
  }
  addRockJellyMilk();
  // For any other goal the two marks are left out even when they are set, so the record then does
  // not carry them.
  if (goal == GoalTarget::BringDown || goal == GoalTarget::CollectCracker) {
    // A cell can be both; the reader takes both parts.
    if (bringDownGenerator[x][y]) add("BDS");
    if (bringDownGoal[x][y]) add("BDE");
  }
  if (const BoardPosition* next = dicRailNextPosition.Find(BoardPosition(x, y))) {
    std::string part = "RAIL" + std::to_string(next->x) + std::to_string(next->y);
    // Image 7 for next cell x 4, y 5 gives "RAIL4507", the 8 characters at which the reader takes
    // an image. Without an image the part ends after the two position digits.
    if (railImage[x][y] > 0) part += TwoDigits(railImage[x][y]);
    add(part);
  }
  if (safeObsSlot[x][y]) add("SAFE");
  if (tunnel[x][y] > 0) add("TN" + std::to_string(tunnel[x][y]));
  // A knot without a ribbon number is still data the reader took ("RBN00.5").
  if (ribbon[x][y] > 0 || knot[x][y] > 0) {
    std::string part = "RBN" + TwoDigits(std::max(ribbon[x][y], 0));
    if (knot[x][y] > 0) part += "." + std::to_string(knot[x][y]);
    add(part);
  }
  if (yarn[x][y]) add(clothButton[x][y] > 0 ? "YARN." + std::to_string(clothButton[x][y]) : std::string("YARN"));
  addWalls();
  return token;
}

// y is the outer loop because the reader turns token k into x = k % BOARD_WIDTH and y = k /
// BOARD_WIDTH. The cells come back in their places only if width equals BOARD_WIDTH.
std::string MapBoardData::GetBoardJsonFormat(GoalTarget goal) const {
  std::string text;
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      if (x > 0 || y > 0) text += ',';
      text += GetSlotInfoJsonFormat(x, y, goal);
    }
  }
  return text;
}

std::string MapBoardData::GetRoadJsonFormat() const {
  return std::to_string(gateEnterX) + std::to_string(gateEnterY) + ":" + std::to_string(gateExitX) +
         std::to_string(gateExitY);
}

// Each list adds a comma after itself and the last comma is removed at the end, so a skipped empty
// list leaves no gap.
std::string MapBoardData::GetGeneratorDropJsonFormat() const {
  std::string text;
  for (const auto& [position, list] : dicGeneratorDropBlock) {
    const std::string one = list.GetJsonFormat();
    if (one.empty()) continue;
    text += one;
    text += ',';
  }
  if (!text.empty()) text.pop_back();
  return text;
}

std::string MapBoardData::GetGeneratorSpecialDropJsonFormat() const {
  std::string text;
  for (const auto& [position, table] : dicGeneratorSpecialDropBlock) {
    text += table.GetJsonFormat();
    text += ',';
  }
  if (!text.empty()) text.pop_back();
  return text;
}

// With fixed lists but no weighted tables the text ends in a comma; ReadDrop skips the empty piece
// that follows it.
std::string MapBoardData::GetDropJsonFormat() const {
  const std::string fixed = GetGeneratorDropJsonFormat();
  const std::string weighted = GetGeneratorSpecialDropJsonFormat();
  return fixed.empty() ? weighted : fixed + "," + weighted;
}

std::string MapBoardData::GetDropBlockProbJsonFormat() const {
  std::string text;
  for (std::size_t i = 0; i < dropBlockProb.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(dropBlockProb[i]);
  }
  return text;
}

std::string MapBoardData::GetMovingJsonFormat() const {
  std::string text;
  for (const auto& region : listMovingSlot) {
    if (!text.empty()) text += ',';
    text += region.GetJsonFormat();
  }
  return text;
}

std::string MapBoardData::GetRotaitonJsonFormat() const {
  std::string text;
  for (const auto& region : listRotationSlot) {
    if (!text.empty()) text += ',';
    text += region.GetJsonFormat();
  }
  return text;
}

// A single corner value of -1 means no tutorial area, and then nothing is written, not even the
// values that are set.
std::string MapBoardData::GetMapParamJsonFormat() const {
  if (tutorial1X == -1 || tutorial1Y == -1 || tutorial2X == -1 || tutorial2Y == -1) return "";
  return "Tutorial:" + std::to_string(tutorial1X) + "," + std::to_string(tutorial1Y) + "," +
         std::to_string(tutorial2X) + "," + std::to_string(tutorial2Y);
}

// mid counts from 1: the map store in MapData puts a record at index mid - 1 and ignores a mid of
// 0.
PacketGameMapData MapBoardData::ToMapRecord(std::int32_t gid, std::int32_t mid, GoalTarget goal) const {
  PacketGameMapData record;
  record.gid = gid;
  record.mid = mid;
  record.road = GetRoadJsonFormat();
  record.drop_block_prob = GetDropBlockProbJsonFormat();
  record.moving = GetMovingJsonFormat();
  record.rotation = GetRotaitonJsonFormat();
  record.board_data = GetBoardJsonFormat(goal);
  record.drop = GetDropJsonFormat();
  record.map_param = GetMapParamJsonFormat();
  return record;
}

}  // namespace game
