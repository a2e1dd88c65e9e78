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
#include "data/util/PoolManager.h"
#include "data/util/Utils.h"
#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/time/Time.h"
#include "pieces/chips/Chip.h"
#include "pieces/common/PieceTemplates.h"
#include "pieces/common/SpawnStringBlock.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"

namespace game::test {

// Off leaves chips where they are put: most chip tests step the runtime and must not see them
// fall away.
enum class Falling { Off, On };

// A small live board made without the builder, so that a test decides every cell itself and
// nothing of a level's content comes along: a playing level controller, a board manager and one
// slot object per cell, linked as the builder links them. Rows are drawn top row first: '.' a
// cell with gravity, 'w' a cell without, '#' no cell. Cell (0, 0) stands at the origin.
class HandBuiltBoard {
 public:
  explicit HandBuiltBoard(std::vector<std::string> rows, Falling falling = Falling::Off) {
    PlayHooks::Get().Clear();
    MapData::main = std::make_shared<MapData>();
    data = &MapData::main->CurrentMapBoardData();
    height = static_cast<int>(rows.size());
    width = static_cast<int>(rows[0].size());
    data->width = width;
    data->height = height;

    level = &engine::Entity::Create("GameMain").AddComponent<GameMain>();
    GameMain::main = level;
    level->isPlaying = true;
    level->isGameEnd = false;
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
        engine::Entity& e = engine::Entity::Create("Slot" + std::to_string(x) + "x" + std::to_string(y),
                                                   &group.GetTransform());
        e.GetTransform().SetPosition(CellPosition(x, y));
        Slot& s = e.AddComponent<Slot>();
        SlotForChip& holder = e.AddComponent<SlotForChip>();
        s.x = x;
        s.y = y;
        s.gravity = ch != 'w';
        s.slotForChip = &holder;
        holder.slot = &s;
        if (falling == Falling::On) {
          SlotGravity& g = e.AddComponent<SlotGravity>();
          s.slotGravity = &g;
          g.slot = &s;
          g.slotForChip = &holder;
        }
        board->StoreSlot(BoardManager::SlotKey(x, y), &s);
      }
    }
    for (auto& [key, ref] : board->slots) {
      Slot* s = ref.Get();
      for (Side side : Utils::allSides) {
        s->nearSlot[side] = At(s->x + Utils::SideOffsetX(side), s->y + Utils::SideOffsetY(side));
      }
    }
    // The builder leaves the shadow flags computed; slides depend on them.
    SlotGravity::Reshading();
    RegisterPieceTemplates();
  }

  // The level controller, the board and the hooks are process-wide; the next test must not
  // inherit this board's.
  ~HandBuiltBoard() {
    GameMain::main = nullptr;
    BoardManager::main = nullptr;
    MapData::main.reset();
    PlayHooks::Get().Clear();
  }

  static engine::Vec3 CellPosition(int x, int y) {
    return {BoardManager::slotoffset * static_cast<float>(x), BoardManager::slotoffset * static_cast<float>(y), 0};
  }

  // Bounded, because slot keys of cells off the board alias cells on it.
  Slot* At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
    const auto it = board->slots.find(BoardManager::SlotKey(x, y));
    return it == board->slots.end() ? nullptr : it->second.Get();
  }
  SlotGravity* Gravity(int x, int y) const { return At(x, y)->slotGravity.Get(); }

  // The slot whose holder has the chip, or nullptr.
  Slot* SlotOf(const Chip* c) const {
    for (const auto& [key, ref] : board->slots) {
      if (ref->GetChip() == c) return ref.Get();
    }
    return nullptr;
  }

  // A plain chip of the colour on slot (x, y), left unstepped for tests that drive each reaction
  // by hand.
  Chip* PutChip(int x, int y, int colour = 0) { return PlainChip(x, y, colour, false); }

  // A plain chip that can play bounces and clicks, landed on slot (x, y).
  Chip* RestPlainChipWithAnimator(int x, int y, int colour = 0) {
    Chip* c = PlainChip(x, y, colour, true);
    rt.Step();
    return c;
  }

  // A pooled chip of the "Blocks" kind placed into slot (x, y) at the slot's position. It comes
  // counted as moving, as every spawned chip does, until its first landing.
  Chip* Spawn(SpawnStringBlockType kind, int x, int y) {
    engine::Entity* e = SpawnStringBlock::GetSpawnBlockObject(kind);
    if (e == nullptr) return nullptr;
    e->GetTransform().SetParent(&board->slotGroup->GetTransform(), false);
    e->GetTransform().SetPosition(At(x, y)->GetTransform().Position());
    Chip* c = e->GetComponent<Chip>();
    At(x, y)->SetChip(c);
    return c;
  }

  // A chip of the kind resting in slot (x, y): spawned, then landed.
  Chip* Rest(SpawnStringBlockType kind, int x, int y) {
    Chip* c = Spawn(kind, x, y);
    rt.Step();
    return c;
  }

  // Frames until `seconds` of game time have passed.
  void StepFor(float seconds) {
    const float until = engine::Time::Elapsed() + seconds;
    for (int i = 0; i < 10000 && engine::Time::Elapsed() < until; ++i) rt.Step();
  }

  bool InPool(const Chip* c) const {
    return c != nullptr && PoolManager::PoolGameBlocks().Owns(c->GetEntity()) && !c->GetEntity().PendingDestroy();
  }

  engine::Runtime rt;
  MapBoardData* data = nullptr;
  GameMain* level = nullptr;
  BoardManager* board = nullptr;
  int width = 0;
  int height = 0;

 private:
  Chip* PlainChip(int x, int y, int colour, bool animated) {
    engine::Entity& e = engine::Entity::Create("Chip", &board->slotGroup->GetTransform());
    // Before the chip, which looks its animator up when it is added.
    if (animated) e.AddComponent<engine::Animator>();
    e.GetTransform().SetPosition(At(x, y)->GetTransform().Position());
    Chip& c = e.AddComponent<Chip>();
    c.id = colour;
    c.chipType = ChipType::SimpleChip;
    At(x, y)->SetChip(&c);
    return &c;
  }
};

}  // namespace game::test
