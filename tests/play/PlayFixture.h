#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/live/BoardFixture.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/model/ChipType.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "data/server/ServerDataTable.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "pieces/chips/Chip.h"
#include "play/AnimationAssistant.h"
#include "play/ControlAssistant.h"

namespace game::testing {

// A small board of 6 x 6 cells (the rest of the 9 x 9 grid has no cells) whose chips stand in
// three colours so that no line and no square stands: colour (x + 2y) mod 3. The cases write the
// matches they need in the colours 3, 4 and 5 ("N4" to "N6"). There are no generators, so what
// the resolver crushes stays empty and only the chips above fall.
inline constexpr int PLAY_SIZE = 6;

inline std::string ColourCode(int colour) { return "N" + std::to_string(colour + 1); }

inline Cells QuietCells() {
  Cells cells("0");
  for (int x = 0; x < PLAY_SIZE; ++x) {
    for (int y = 0; y < PLAY_SIZE; ++y) cells(x, y) = ColourCode((x + 2 * y) % 3);
  }
  return cells;
}

// The quiet board with one swap that matches: row 0 reads N4 N4 N5 N4, so moving the N5 at
// (2, 0) right lines up three N4.
inline Cells OneSwapCells() {
  Cells cells = QuietCells();
  cells(0, 0) = "N4";
  cells(1, 0) = "N4";
  cells(2, 0) = "N5";
  cells(3, 0) = "N4";
  return cells;
}

// A level started through the level controller on a fixture board, with the player's data and
// the server tables in the process only.
class PlayFixture : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    PlayerStores::Install(&stores);
    PlayerDataManager& player = PlayerDataManager::Instance();
    // The player data loads on its first frame; the cases set their values after it.
    rt.Step();
    player.CurrentLevelNo = 1;
    player.lastLevelStreakClearCount = 0;
    player.lastLevelStreakFailCount = 0;
    player.runPreBooster.assign(3, false);
    player.BoosterCount.fill(1);
    ServerDataTable::Instance().m_dicTableDynamicTry.clear();
    ServerDataTable::Instance().m_dicTableDynamicSuc.clear();
    GameMain::Game_key = 0;
  }
  void TearDown() override {
    PlayerStores::Install(nullptr);
    BoardFixture::TearDown();
  }

  // Starts level 1 of `moves` moves on the board, as the game scene does; `level` sets the
  // level's other values before the start.
  void Start(const Cells& cells, int moves = 20, GoalTarget goal = GoalTarget::Score,
             const std::function<void(MapData&)>& level = {}) {
    PacketGameMapData record;
    record.gid = 1;
    record.mid = 1;
    record.board_data = cells.Text();
    MakeLevel(record, goal);
    if (::testing::Test::HasFatalFailure()) return;
    MapData::main->gid = 1;
    MapData::main->moveCount = moves;
    if (level) level(*MapData::main);
    gm->StartProto(MapData::main);
    // The level controller runs at 50 frames a second; the cases count frames.
    engine::Time::SetTargetFrameRate(60);
  }

  Chip* ChipAt(int x, int y) const {
    Slot* s = bm->GetSlot(x, y);
    return s != nullptr ? s->GetChip() : nullptr;
  }
  ChipType TypeAt(int x, int y) const {
    const Chip* c = ChipAt(x, y);
    return c != nullptr ? c->chipType : ChipType::None;
  }

  // The player's swap of two neighbouring chips, as the swap routine leaves them: exchanged on
  // their cells, standing, with a new movement id each, in a new move.
  void Swap(int ax, int ay, int bx, int by) {
    Chip* a = ChipAt(ax, ay);
    Chip* b = ChipAt(bx, by);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    SlotForChip* ha = bm->GetSlot(ax, ay)->slotForChip.Get();
    SlotForChip* hb = bm->GetSlot(bx, by)->slotForChip.Get();
    ha->SetChip(b);
    hb->SetChip(a);
    a->GetTransform().SetPosition(bm->GetSlot(bx, by)->GetTransform().Position());
    b->GetTransform().SetPosition(bm->GetSlot(ax, ay)->GetTransform().Position());
    gm->TurnStart();
    const int id = gm->GetMovementID();
    a->movementID = id;
    b->movementID = id;
  }

  // Steps until no chip falls, rolls or is being crushed and no match stands.
  bool SettleBoard(int maxFrames = 900) {
    return StepUntil([this] { return gm->CanIWait() && gm->FindSolutions().empty(); }, maxFrames);
  }

  engine::MemorySettings plain;
  MemorySecureStore secure;
  FixedPlayerStores stores{plain, secure};
};

// The level played from scripted pointer input through the swap animator and the pointer
// control. No camera: screen points are world points.
class PointerPlayFixture : public PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    input = std::make_shared<engine::ScriptedInput>();
    engine::Input::SetSource(input);
    rt.AddHook(engine::Phase::Platform, [] { engine::Input::EnsureFrame(); });
    assistant = &engine::Entity::Create("AnimationAssistant").AddComponent<AnimationAssistant>();
    control = &engine::Entity::Create("ControlAssistant").AddComponent<ControlAssistant>();
  }
  void TearDown() override {
    engine::Input::SetSource(nullptr);
    engine::Input::Reset();
    PlayFixture::TearDown();
  }

  engine::Vec2 Point(int x, int y) const {
    const engine::Vec3 p = bm->GetSlot(x, y)->GetTransform().Position();
    return {p.x, p.y};
  }

  std::shared_ptr<engine::ScriptedInput> input;
  AnimationAssistant* assistant = nullptr;
  ControlAssistant* control = nullptr;
};

}  // namespace game::testing
