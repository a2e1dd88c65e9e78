#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/live/SlotGravity.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "data/util/Utils.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/chips/Chip.h"
#include "play/GameMain.h"

namespace game::test {

// A small live board made directly, without the builder: one slot object (Slot, SlotForChip,
// SlotGravity) per cell, neighbours linked as the board would link them, a level controller and
// a board manager. Rows are drawn top row first: '.' a falling cell, 'w' a cell without gravity,
// '#' no cell. Chips are plain Chip components resting on their slots.
class GravityTestBoard {
 public:
  explicit GravityTestBoard(std::vector<std::string> rows) {
    MapData::main = std::make_shared<MapData>();
    data = &MapData::main->CurrentMapBoardData();
    height = static_cast<int>(rows.size());
    width = static_cast<int>(rows[0].size());
    data->width = width;
    data->height = height;

    level = &engine::Entity::Create("GameMain").AddComponent<GameMain>();
    GameMain::main = level;
    board = &engine::Entity::Create("BoardManager").AddComponent<BoardManager>();
    BoardManager::main = board;
    board->boardData = data;
    engine::Entity& group = engine::Entity::Create("Slots");
    board->slotGroup = &group;

    for (int x = 0; x < BOARD_WIDTH; ++x) {
      for (int y = 0; y < BOARD_HEIGHT; ++y) data->slots[x][y] = false;
    }
    for (int row = 0; row < height; ++row) {
      const int y = height - 1 - row;
      for (int x = 0; x < width; ++x) {
        const char ch = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(x)];
        if (ch == '#') continue;
        data->slots[x][y] = true;
        engine::Entity& e =
            engine::Entity::Create("Slot" + std::to_string(x) + "x" + std::to_string(y), &group.GetTransform());
        e.GetTransform().SetPosition(
            {BoardManager::slotoffset * static_cast<float>(x), BoardManager::slotoffset * static_cast<float>(y), 0});
        Slot& s = e.AddComponent<Slot>();
        SlotForChip& holder = e.AddComponent<SlotForChip>();
        SlotGravity& g = e.AddComponent<SlotGravity>();
        s.x = x;
        s.y = y;
        s.gravity = ch != 'w';
        s.slotForChip = &holder;
        s.slotGravity = &g;
        holder.slot = &s;
        g.slot = &s;
        g.slotForChip = &holder;
        board->slots[BoardManager::SlotKey(x, y)] = &s;
      }
    }
    for (auto& [key, ref] : board->slots) {
      Slot* s = ref.Get();
      for (Side side : Utils::allSides) {
        s->nearSlot[side] = At(s->x + Utils::SideOffsetX(side), s->y + Utils::SideOffsetY(side));
      }
    }
    SlotGravity::Reshading();
  }

  ~GravityTestBoard() {
    GameMain::main = nullptr;
    BoardManager::main = nullptr;
    MapData::main.reset();
  }

  Slot* At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    const auto it = board->slots.find(BoardManager::SlotKey(x, y));
    return it == board->slots.end() ? nullptr : it->second.Get();
  }
  SlotGravity* Gravity(int x, int y) const { return At(x, y)->slotGravity.Get(); }

  // A chip of the colour resting on slot (x, y).
  Chip* PutChip(int x, int y, int colour = 0) {
    Slot* s = At(x, y);
    engine::Entity& e = engine::Entity::Create("Chip", &board->slotGroup->GetTransform());
    e.GetTransform().SetPosition(s->GetTransform().Position());
    Chip& c = e.AddComponent<Chip>();
    c.id = colour;
    c.chipType = ChipType::SimpleChip;
    s->SetChip(&c);
    return &c;
  }

  // The slot whose holder has the chip, or nullptr.
  Slot* SlotOf(const Chip* c) const {
    for (const auto& [key, ref] : board->slots) {
      if (ref->GetChip() == c) return ref.Get();
    }
    return nullptr;
  }

  engine::Runtime rt;
  MapBoardData* data = nullptr;
  GameMain* level = nullptr;
  BoardManager* board = nullptr;
  int width = 0;
  int height = 0;
};

}  // namespace game::test
