#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "board/model/LevelText.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"

namespace {

using game::GoalTarget;
using game::MapBoardData;

// What the writer may drop of a board the reader made (the differences the format keeps): a
// chip under a block that replaces it, and a tutorial highlight that is only partly set.
MapBoardData WithoutKeptDifferences(MapBoardData board) {
  for (int x = 0; x < game::BOARD_WIDTH; ++x) {
    for (int y = 0; y < game::BOARD_HEIGHT; ++y) {
      const game::IBlockType block = board.blocks[x][y];
      if (block != game::IBlockType::None && block != game::IBlockType::PastryBag &&
          game::MapData::GetBlockLayerNo(block) == 1) {
        board.chips[x][y] = 0;
        board.powerUps[x][y] = 0;
      }
    }
  }
  if (board.tutorial1X == -1 || board.tutorial1Y == -1 || board.tutorial2X == -1 || board.tutorial2Y == -1) {
    board.tutorial1X = board.tutorial1Y = board.tutorial2X = board.tutorial2Y = -1;
  }
  return board;
}

}  // namespace

// Lines of the input are the record's texts: board_data, road, drop, drop_block_prob, moving,
// rotation, map_param, then a level's collect_data and map_mode. Any input must read or fail
// without a crash; what reads must be written and read back to the same board, and the
// writers' texts must be their own fixed point.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> lines = game::level_text::Split(input, '\n');
  const auto line = [&](std::size_t i) { return i < lines.size() ? std::string(lines[i]) : std::string(); };

  game::PacketGameMapData record;
  record.gid = 1;
  record.mid = 1;
  record.board_data = line(0);
  record.road = line(1);
  record.drop = line(2);
  record.drop_block_prob = line(3);
  record.moving = line(4);
  record.rotation = line(5);
  record.map_param = line(6);
  if (auto board = game::MapBoardData::Read(record)) {
    const game::PacketGameMapData written = board->ToMapRecord(1, 1, GoalTarget::BringDown);
    auto again = game::MapBoardData::Read(written);
    if (!again) std::abort();
    if (!(WithoutKeptDifferences(*again) == WithoutKeptDifferences(*board))) std::abort();
    if (!(again->ToMapRecord(1, 1, GoalTarget::BringDown) == written)) std::abort();
    engine::Random random(size);
    board->InitForGamePlay(nullptr);
    board->FirstChipGeneration(random);
  }

  const auto goal = static_cast<GoalTarget>(size % 11);
  game::MapData level;
  level.target = goal;
  if (level.ReadCollectData(line(7)).Ok() && level.ReadMapMode(line(8)).Ok()) {
    game::MapData back;
    back.target = goal;
    if (!back.ReadCollectData(level.GetCollectJsonFormat()).Ok()) std::abort();
    if (!back.ReadMapMode(level.GetParamJsonFormat()).Ok()) std::abort();
    if (back.GetCollectJsonFormat() != level.GetCollectJsonFormat()) std::abort();
    if (back.GetParamJsonFormat() != level.GetParamJsonFormat()) std::abort();
  }
  return 0;
}
