/*
 * Checks that building a board from level text gives the right slots, links, walls, generators,
 * rails, rescue figures, blocks and first chips. BoardBuild builds one shared layout before each
 * test, so its tests only read different aspects of the same kind of board. BoardBuilder tests
 * each build a layout of their own, for special goals, column balance, odd rails and rebuilding.
 * Objects that are destroyed or chips that fall need frames to run before their final state can be
 * read.
 */
#include "board/live/BoardManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "board/live/BoardFixture.h"
#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/live/SlotGenerator.h"
#include "board/live/Wall.h"
#include "engine/core/Entity.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/chips/Chip.h"

namespace game {
namespace {

using testing::BoardFixture;
using testing::Cells;

// Half the distance between neighbouring cells; offsets of figures and of the whole board are
// counted in it.
constexpr float HALF = BoardManager::slotoffset / 2;

// Walks depth first and lists a parent before its children, so results come in hierarchy order.
// The root itself is not tested, and entities waiting to be destroyed are left out although their
// children are still searched.
std::vector<engine::Entity*> ChildrenNamedLike(engine::Transform& root, const std::string& prefix) {
  std::vector<engine::Entity*> out;
  for (int i = 0; i < root.ChildCount(); ++i) {
    engine::Transform* c = root.GetChild(i);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (c->GetEntity().Name().rfind(prefix, 0) == 0 && !c->GetEntity().PendingDestroy()) out.push_back(&c->GetEntity());
    for (engine::Entity* e : ChildrenNamedLike(*c, prefix)) out.push_back(e);
  }
  return out;
}

// The board of most cases: a hole at (4, 4), a wall right of (2, 2), a wall on top of (2, 5), a
// wall beside the hole, a jail at (6, 2), a cracker at (6, 6), generators along the top row, a
// rail loop with one jump at the right, a 2 x 4 rescue figure anchored at (0, 7) and a tunnel.
std::string FixtureBoard() {
  Cells c;
  c(4, 4) = "0";
  c(2, 2) = "R:WV";
  c(2, 5) = "R:WH";
  c(3, 4) = "R:WV";
  c(6, 2) = "O1";
  c(6, 6) = "O2.1";
  for (int x = 2; x <= 6; ++x) c(x, 8) = "R:G";
  // (7,0) -> (8,0) -> (8,1) => (8,3) -> (7,3) -> (7,2) -> (7,1) -> (7,0)
  c(7, 0) = "R:RAIL80";
  c(8, 0) = "R:RAIL81";
  // The first two digits name the next cell, so this one on (8, 1) leads to (8, 3) and jumps over
  // (8, 2).
  c(8, 1) = "R:RAIL8303";
  c(8, 3) = "R:RAIL73";
  c(7, 3) = "R:RAIL72";
  c(7, 2) = "R:RAIL71";
  c(7, 1) = "R:RAIL70";
  // The figure is 2 cells wide and 4 high and extends right and down from this anchor, over rows 7
  // to 4.
  c(0, 7) = "R:RB24";
  c(5, 4) = "R:TN1";
  return c.Text();
}

// Tests on this fixture call Build themselves with their own cells and goal.
class BoardBuilder : public BoardFixture {};

// Each test starts with FixtureBoard already built.
class BoardBuild : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    // The figures are built only on levels that count rescues among their goals.
    Build(FixtureBoard(), GoalTarget::Score, {}, [](MapData& level) {
      // The level is given one RB goal while Score stays the main target.
      level.collectBlocks[0].blockType = "RB";
      level.collectBlocks[0].count = 1;
    });
  }
  // Meant for cells that must have a slot; a missing one is reported with its coordinates.
  Slot& At(int x, int y) {
    Slot* s = bm->GetSlot(x, y);
    EXPECT_NE(s, nullptr) << x << "," << y;
    return *s;
  }
  // A cut link shows as a null neighbour on that side.
  static bool Linked(const Slot& s, Side side) { return s.Item(side) != nullptr; }
};

TEST_F(BoardBuild, EveryCellWithASlotIsKeyedNamedAndPlaced) {
  ASSERT_TRUE(bm->slotGroup);
  EXPECT_EQ(bm->slotGroup->Name(), "Slots");
  const engine::Vec3 group = bm->slotGroup->GetTransform().Position();
  for (int x = 0; x < 9; ++x) {
    for (int y = 0; y < 9; ++y) {
      const bool hole = x == 4 && y == 4;
      // Keys run column by column: cell (3, 8) has key 8 + 27 = 35, and the hole at (4, 4) leaves
      // key 40 out of the map.
      EXPECT_EQ(bm->slots.count(y + 9 * x), hole ? 0u : 1u) << x << "," << y;
      Slot* s = bm->GetSlot(x, y);
      if (hole) {
        EXPECT_EQ(s, nullptr);
        continue;
      }
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->GetEntity().Name(), "Slot_" + std::to_string(x) + "x" + std::to_string(y));
      EXPECT_EQ(s->x, x);
      EXPECT_EQ(s->y, y);
      EXPECT_TRUE(s->initialized);
      // Cell (4, 4) lies on the group's own position, so column 0 is 4 * 68 = 272 units to its
      // left.
      const engine::Vec3 expected{group.x + 68.0f * static_cast<float>(x - 4), group.y + 68.0f * static_cast<float>(y - 4),
                                  group.z};
      const engine::Vec3 at = bm->GetSlotPosition(x, y);
      EXPECT_FLOAT_EQ(at.x, expected.x);
      EXPECT_FLOAT_EQ(at.y, expected.y);
      EXPECT_FLOAT_EQ(s->GetTransform().Position().x, expected.x);
      EXPECT_FLOAT_EQ(s->GetTransform().Position().y, expected.y);
    }
  }
  EXPECT_EQ(bm->GetSlot(-1, 0), nullptr);
  EXPECT_EQ(bm->GetSlot(0, 9), nullptr);
  // The result is true for a cell on the board and false for one outside it, the reverse of what
  // the name suggests, so callers must read it that way round.
  EXPECT_TRUE(bm->IsInvalidCoordi(0, 0));
  EXPECT_FALSE(bm->IsInvalidCoordi(-1, 0));
}

TEST_F(BoardBuild, WallsCutTheirStraightAndDiagonalLinks) {
  // Vertical wall on the right edge of (2, 2).
  EXPECT_TRUE(At(2, 2).wallMask[Side::Right]);
  EXPECT_FALSE(Linked(At(2, 2), Side::Right));
  EXPECT_FALSE(Linked(At(3, 2), Side::Left));
  // The wall also cuts diagonals that pass its ends: (2, 3) to (3, 2) and (2, 1) to (3, 2).
  EXPECT_FALSE(Linked(At(2, 3), Side::BottomRight));
  EXPECT_FALSE(Linked(At(2, 1), Side::TopRight));
  EXPECT_TRUE(Linked(At(2, 2), Side::Top));
  // A diagonal leading away from the wall, here to (1, 2), stays linked.
  EXPECT_TRUE(Linked(At(2, 3), Side::BottomLeft));
  // Horizontal wall on the top edge of (2, 5).
  EXPECT_TRUE(At(2, 5).wallMask[Side::Top]);
  EXPECT_FALSE(Linked(At(2, 5), Side::Top));
  EXPECT_FALSE(Linked(At(2, 6), Side::Bottom));
  // Both diagonals that lead down into (2, 5) from the row above the wall are cut as well.
  EXPECT_FALSE(Linked(At(1, 6), Side::BottomRight));
  EXPECT_FALSE(Linked(At(3, 6), Side::BottomLeft));
  EXPECT_TRUE(Linked(At(2, 5), Side::Right));
}

TEST_F(BoardBuild, AWallBesideAHoleIsRemovedAndCutsNothing) {
  // The frame lets the removed wall be destroyed, after which its entry in the list reads as null.
  RunFrames(1);
  int live = 0;
  for (const auto& ref : bm->listWall) {
    if (Wall* w = ref.Get()) {
      ++live;
      EXPECT_FALSE(w->x == 3 && w->y == 4);
    }
  }
  // The layout asks for three walls, and the one next to the hole does not remain.
  EXPECT_EQ(live, 2);
  EXPECT_FALSE(At(3, 4).wallMask[Side::Right]);
  // The diagonal neighbours (4, 5) and (4, 3) exist, so a wall that was still in effect would show
  // here.
  EXPECT_TRUE(Linked(At(3, 4), Side::TopRight));
  EXPECT_TRUE(Linked(At(3, 4), Side::BottomRight));
}

TEST_F(BoardBuild, GeneratorsSitOnTheirCellsAndShareTheDropLists) {
  for (int x = 0; x < 9; ++x) {
    for (int y = 0; y < 9; ++y) {
      if (x == 4 && y == 4) continue;
      const bool generator = y == 8 && x >= 2 && x <= 6;
      EXPECT_EQ(At(x, y).GetComponent<SlotGenerator>() != nullptr, generator) << x << "," << y;
    }
  }
  ASSERT_EQ(bm->dicGeneratorDrop.Size(), 5u);
  auto* const* drop = bm->dicGeneratorDrop.Find(BoardPosition(3, 8));
  ASSERT_NE(drop, nullptr);
  // The pointers are compared, not the contents: the board refers to the map data's own drop list.
  EXPECT_EQ(*drop, Data().dicGeneratorDropBlock.Find(BoardPosition(3, 8)));
}

TEST_F(BoardBuild, ARailLoopWithOneJumpShowsOnePortalPairOfOneColour) {
  // Seven cells form one closed loop, and it is listed once, by its start cell.
  ASSERT_EQ(bm->listRailStartSlot.size(), 1u);
  EXPECT_EQ(bm->listRailStartSlot[0].Get(), &At(7, 0));
  for (auto [x, y] : std::vector<std::pair<int, int>>{{7, 0}, {8, 0}, {8, 1}, {8, 3}, {7, 3}, {7, 2}, {7, 1}}) {
    EXPECT_TRUE(At(x, y).isRailRoad) << x << "," << y;
    EXPECT_EQ(At(x, y).GetEntity().Name(), "Slot_" + std::to_string(x) + "x" + std::to_string(y));
  }
  EXPECT_EQ(At(8, 1).railNextSlot.Get(), &At(8, 3));
  EXPECT_EQ(At(7, 1).railNextSlot.Get(), &At(7, 0));
  EXPECT_FALSE(At(8, 2).isRailRoad);
  const auto portals = ChildrenNamedLike(bm->slotGroup->GetTransform(), "EffPotal");
  // Only the jump from (8, 1) to (8, 3) gets portals, one at each end. Equal names mean that both
  // ends use the same colour.
  ASSERT_EQ(portals.size(), 2u);
  EXPECT_EQ(portals[0]->Name(), portals[1]->Name());
  EXPECT_EQ(portals[0]->GetTransform().Parent(), &At(8, 1).GetTransform());
  EXPECT_EQ(portals[1]->GetTransform().Parent(), &At(8, 3).GetTransform());
  // Rail picture 3 turns the departure to 180 degrees.
  EXPECT_NEAR(portals[0]->GetTransform().LocalEuler().z, 180.0f, 1e-3);
}

TEST_F(BoardBuild, TheRescueFigureCoversItsFootprintAndStandsOnItsCentre) {
  for (int i = 0; i < 2; ++i) {
    for (int k = 0; k < 4; ++k) {
      // The footprint is entered cell by cell downward from the anchor, with sub-positions counted
      // from it: cell (1, 4) holds sub-position (1, 3).
      EXPECT_EQ(Data().rescueGinerManSize[0 + i][7 - k], RescueGingerManSize::Size2x4) << i << "," << k;
      EXPECT_EQ(Data().rescueGingerManSubPosX[0 + i][7 - k], i);
      EXPECT_EQ(Data().rescueGingerManSubPosY[0 + i][7 - k], k);
    }
  }
  // Row 3 is the first row below the figure and must stay untouched.
  EXPECT_EQ(Data().rescueGinerManSize[0][3], RescueGingerManSize::Null);
  ASSERT_EQ(bm->ObjRescueGingerMan.count("0x7"), 1u);
  engine::Entity* figure = bm->ObjRescueGingerMan["0x7"].Get();
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->Name(), "0x7");
  const engine::Vec3 anchor = bm->GetSlotPosition(0, 7);
  // The centre of a 2 x 4 figure is half a cell right of its anchor and one and a half cells below
  // it, hence 3 * HALF.
  EXPECT_FLOAT_EQ(figure->GetTransform().Position().x, anchor.x + HALF);
  EXPECT_FLOAT_EQ(figure->GetTransform().Position().y, anchor.y - 3 * HALF);
  EXPECT_NEAR(figure->GetTransform().Euler().z, 0.0f, 1e-3);
}

TEST_F(BoardBuild, ATunnelCellIsWalledOnItsDiagonalsAndItsTwoCodedSides) {
  Slot& tunnel = At(5, 4);
  for (Side side : {Side::Top, Side::Bottom, Side::TopLeft, Side::TopRight, Side::BottomLeft, Side::BottomRight}) {
    EXPECT_FALSE(Linked(tunnel, side)) << static_cast<int>(side);
    EXPECT_TRUE(tunnel.wallMask[side]);
  }
  // Only the right side can show that the tunnel stays open sideways, because the left neighbour
  // (4, 4) is the hole.
  EXPECT_TRUE(Linked(tunnel, Side::Right));
  // The cut holds from the neighbour's side too.
  EXPECT_FALSE(Linked(At(5, 5), Side::Bottom));
}

TEST_F(BoardBuild, BlocksStandOnTheirCellsAndOnlyTheJailKeepsAChip) {
  BlockInterface* jail = bm->GetBlock(6, 2);
  BlockInterface* cracker = bm->GetBlock(6, 6);
  ASSERT_NE(jail, nullptr);
  ASSERT_NE(cracker, nullptr);
  EXPECT_EQ(jail->blockType, IBlockType::ChocolateJail);
  EXPECT_EQ(cracker->blockType, IBlockType::Crunky_HP1);
  EXPECT_EQ(jail->GetEntity().Name(), "ChocolateJail_6x2");
  EXPECT_EQ(cracker->GetEntity().Name(), "Block_6x6");
  EXPECT_EQ(jail->slot.Get(), &At(6, 2));
  EXPECT_NE(At(6, 2).GetChip(), nullptr);
  EXPECT_EQ(At(6, 6).GetChip(), nullptr);
  EXPECT_EQ(bm->GetBlock(0, 0), nullptr);
}

TEST_F(BoardBuild, TheFirstFillComesToRestAndTheBoardIsQuiet) {
  EXPECT_EQ(gm->eventCount, 1);
  int chips = 0;
  for (auto& [key, ref] : bm->slots) {
    Slot* s = ref.Get();
    if (Chip* c = s->GetChip()) {
      ++chips;
      // A chip's parent is the slot's chip holder, not the slot itself.
      EXPECT_EQ(c->parentSlot.Get(), s->slotForChip.Get());
      EXPECT_EQ(Data().chips[s->x][s->y], c->id);
    }
  }
  EXPECT_EQ(chips, 80 - 1);  // every slot but the cracker's
  // Asking for more than ten frames keeps a zero count at the very beginning from ending the wait
  // too early.
  ASSERT_TRUE(StepUntil([&] { return gm->gravity.Value() == 0 && rt.FramesRun() > 10; }, 600));
  for (auto& [key, ref] : bm->slots) {
    Slot* s = ref.Get();
    Chip* c = s->GetChip();
    if (!c) continue;
    const engine::Vec3 at = c->GetTransform().Position();
    const engine::Vec3 home = s->slotForChip->GetTransform().Position();
    EXPECT_NEAR(at.x, home.x, 0.01f) << s->x << "," << s->y;
    EXPECT_NEAR(at.y, home.y, 0.01f) << s->x << "," << s->y;
  }
  EXPECT_EQ(gm->gravity.Value(), 0);
  // Settling must not leave an event open or close the one counted after the build.
  EXPECT_EQ(gm->eventCount, 1);
}

TEST_F(BoardBuilder, ARailTextJoiningALoopAwayFromItsStartFinishesBuilding) {
  Cells c;
  c(0, 0) = "R:RAIL10";
  c(1, 0) = "R:RAIL20";
  // The rail runs 0, 1, 2 and back to 1, so it never returns to its start at (0, 0). A walk that
  // waited for the start cell would not end.
  c(2, 0) = "R:RAIL10";
  Build(c.Text());
  ASSERT_NE(bm->GetSlot(0, 0), nullptr);
  ASSERT_EQ(bm->listRailStartSlot.size(), 1u);
  for (int x = 0; x < 3; ++x) EXPECT_TRUE(bm->GetSlot(x, 0)->isRailRoad);
  EXPECT_EQ(bm->GetSlot(2, 0)->railNextSlot.Get(), bm->GetSlot(1, 0));
}

TEST_F(BoardBuilder, ADiggingBoardHasASlotOnEveryCell) {
  Cells c;
  // Ten cells are marked empty, a whole column and (5, 5), yet this goal still gives 81 slots.
  for (int y = 0; y < 9; ++y) c(0, y) = "0";
  c(5, 5) = "0";
  Build(c.Text(), GoalTarget::Digging);
  EXPECT_EQ(bm->slots.size(), 81u);
  Slot* blank = bm->GetSlot(5, 5);
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(Data().blocks[5][5], IBlockType::DiggingBlank);
  EXPECT_FALSE(blank->canBeCrush);
  EXPECT_FALSE(blank->canBeControl);
  // The blank cell is closed on its four straight sides, so no neighbour is linked to it there.
  for (Side side : {Side::Top, Side::Bottom, Side::Left, Side::Right}) {
    EXPECT_TRUE(blank->wallMask[side]);
    EXPECT_EQ(blank->Item(side), nullptr);
  }
  EXPECT_TRUE(bm->GetSlot(6, 5)->canBeCrush);
}

// Column balance: the occupied columns end up centred on the display's anchor when their
// margins differ by one.
TEST_F(BoardBuilder, TheBoardIsShiftedHalfACellTowardItsWiderMargin) {
  // With column 8 empty, columns 0 to 7 are centred at 3.5, half a cell left of the group, so the
  // group moves half a cell right. Empty columns on both sides cancel out.
  struct Case {
    std::vector<int> emptyColumns;
    float groupOffset;
  } cases[] = {
      {{8}, +HALF},
      {{0}, -HALF},
      {{0, 8}, 0},
      {{}, 0},
  };
  const engine::Vec3 anchor{100, 50, 0};
  // LevelLink is shared between tests, so the hook is cleared at the end. The checks in the loop
  // are EXPECT, which lets that line run after a failure.
  LevelLink::Get().boardPosition = [anchor] { return anchor; };
  for (const Case& k : cases) {
    Cells c;
    for (int x : k.emptyColumns) {
      for (int y = 0; y < 9; ++y) c(x, y) = "0";
    }
    Build(c.Text());
    EXPECT_FLOAT_EQ(bm->slotGroup->GetTransform().Position().x, anchor.x + k.groupOffset);
    EXPECT_FLOAT_EQ(bm->slotGroup->GetTransform().Position().y, anchor.y);
    float minX = 1e9f, maxX = -1e9f;
    for (auto& [key, ref] : bm->slots) {
      minX = std::min(minX, ref->GetTransform().Position().x);
      maxX = std::max(maxX, ref->GetTransform().Position().x);
    }
    // Measured on the slots themselves: the middle of the outermost columns has to fall on the
    // anchor.
    EXPECT_FLOAT_EQ((minX + maxX) / 2, anchor.x);
    RunFrames(1);
  }
  LevelLink::Get().boardPosition = nullptr;
}

TEST_F(BoardBuilder, BringDownMarkersFollowTheDropDirection) {
  Cells c;
  c(3, 8) = "R:BDS:DL";
  c(3, 0) = "R:BDE";
  Build(c.Text(), GoalTarget::BringDown);
  engine::Transform* start = bm->GetSlot(3, 8)->GetTransform().Find("BringDownStartInfo");
  engine::Transform* end = bm->GetSlot(3, 0)->GetTransform().Find("BringDownEndInfo");
  ASSERT_NE(start, nullptr);
  ASSERT_NE(end, nullptr);
  // DL puts the start marker 48 units to the right of its cell, turned by -90; the end marker,
  // given no direction, hangs 48 below.
  EXPECT_FLOAT_EQ(start->LocalPosition().x, 48);
  EXPECT_FLOAT_EQ(start->LocalPosition().y, 0);
  EXPECT_NEAR(start->LocalEuler().z, -90, 1e-3);
  EXPECT_FLOAT_EQ(end->LocalPosition().y, -48);
  EXPECT_TRUE(bm->GetSlot(3, 0)->bringDownEndSlot);
}

TEST_F(BoardBuilder, ALurivanGateOnTheLastSubBoardHasNoExit) {
  // The road gives two cells as digit pairs, the entrance (0, 0) and the exit (4, 8).
  Build(Cells().Text(), GoalTarget::Lurivan, [](PacketGameMapData& r) { r.road = "00:48"; });
  ASSERT_TRUE(bm->objLurivanGateEnter);
  EXPECT_FALSE(bm->objLurivanGateExit);
  EXPECT_FALSE(bm->objLurivanGateExitArrow);
  // The corner gate counts as a bottom-row gate.
  const engine::Vec3 cell = bm->GetSlotPosition(0, 0);
  EXPECT_FLOAT_EQ(bm->objLurivanGateEnter->GetTransform().Position().x, cell.x);
  EXPECT_FLOAT_EQ(bm->objLurivanGateEnter->GetTransform().Position().y, cell.y - 68);
  // Turns of 180 and -180 are the same, so only the size is compared.
  EXPECT_NEAR(std::fabs(bm->objLurivanGateEnter->GetTransform().Euler().z), 180, 1e-3);
}

TEST_F(BoardBuilder, RemovingTheBoardLeavesNoSlotsAndRebuildingKeepsTheGridHonest) {
  Build(Cells().Text());
  engine::Ref<engine::Entity> oldGroup = bm->slotGroup;
  // CreateBoard replaces the board in place, and the old group is gone once frames have run.
  bm->CreateBoard();
  RunFrames(2);
  EXPECT_FALSE(oldGroup);
  ASSERT_TRUE(bm->slotGroup);
  for (auto& [key, ref] : bm->slots) {
    Slot* s = ref.Get();
    ASSERT_NE(s, nullptr);
    Chip* c = s->GetChip();
    ASSERT_NE(c, nullptr);
    // The map data must describe the new chips, not those of the board before.
    EXPECT_EQ(Data().chips[s->x][s->y], c->id);
  }
}

TEST_F(BoardBuilder, TheOldBoardsGeneratorsStopBeforeTheNewBoardIsFilled) {
  Cells cells;
  for (int x = 0; x < 9; ++x) cells(x, 8) = "R:G";
  Build(cells.Text());
  // These frames let the first board's generators run before it is replaced.
  RunFrames(120);
  bm->CreateBoard();
  RunFrames(3);
  std::vector<Chip*> chips;
  bm->slotGroup->CollectInChildren(chips, true);
  // A generator left over from the old board could add a chip beyond one per slot, or one that
  // belongs to no slot.
  EXPECT_EQ(chips.size(), bm->slots.size());
  for (Chip* c : chips) EXPECT_NE(c->GetParentSlot(), nullptr) << c->GetEntity().Name();
}

}  // namespace
}  // namespace game
