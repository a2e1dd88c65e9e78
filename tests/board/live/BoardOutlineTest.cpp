/*
 * Checks the frame drawn around the occupied cells, the lit edges around rotating and moving
 * regions, and the tutorial highlight with its hand. Outline types are asked for at grid points,
 * the corners between cells, so a 9 x 9 board has points 0 to 9 on each axis. The tests compare
 * both that type and the sprites found under the outline group, since a gate can change what is
 * drawn without changing the type. Fades and the hand's swipe are followed by running frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/live/BoardFixture.h"
#include "board/model/MapDataMovingSlot.h"
#include "board/model/MapDataRotationSlot.h"
#include "engine/render/SpriteRenderer.h"

namespace game {
namespace {

using testing::Cells;
using T = BoardOutlineType;

TEST(BoardOutlineType, EachCornerMaskHasItsPiece) {
  // The mask says which of the four cells round a grid point are occupied. Matched with the board
  // corners tested below, 1 is upper left, 2 upper right, 4 lower left and 8 lower right: 3 fills
  // both upper cells and gives a bottom edge, HB, while 7 lacks only the lower right and gives the
  // inner corner LT.
  const T expected[16] = {T::Null,    T::RoundRB, T::RoundLB, T::HB, T::RoundRT, T::VR, T::LT_RB, T::LT,
                          T::RoundLT, T::RT_LB,   T::VL,      T::RT, T::HT,      T::LB, T::RB,    T::Null};
  for (int mask = 0; mask < 16; ++mask) EXPECT_EQ(OutlineTypeOfCornerMask(mask), expected[mask]) << "mask " << mask;
  // Masks above 15 give no piece.
  EXPECT_EQ(OutlineTypeOfCornerMask(16), T::Null);
}

// The helpers read the outline group afresh on each call, so a test can draw or fade and then
// simply ask again.
class BoardOutline : public testing::BoardFixture {
 protected:
  struct Piece {
    std::string name;
    engine::Vec3 position;
    engine::SpriteRenderer* sprite;
  };
  std::vector<Piece> Pieces() const {
    std::vector<Piece> out;
    engine::Entity* group = bm->BoardOutlineGroup.Get();
    // Without an outline group the list is simply empty.
    if (!group) return out;
    for (int i = 0; i < group->GetTransform().ChildCount(); ++i) {
      engine::Entity& e = group->GetTransform().GetChild(i)->GetEntity();
      out.push_back({e.Name(), e.GetTransform().Position(), e.GetComponent<engine::SpriteRenderer>()});
    }
    return out;
  }
  std::map<std::string, int> CountByName() const {
    std::map<std::string, int> count;
    for (const Piece& p : Pieces()) count[p.name] += 1;
    return count;
  }
  // The piece drawn at a world point.
  std::optional<Piece> PieceNear(engine::Vec3 at, float within = 1.0f) const {
    // Returns the first piece whose x and y are each within the tolerance, so a test must aim at a
    // point where only one piece can lie.
    for (const Piece& p : Pieces()) {
      if (std::abs(p.position.x - at.x) < within && std::abs(p.position.y - at.y) < within) return p;
    }
    return std::nullopt;
  }
  // Offsets count from the cell's centre. With 68-unit cells, (-34, 34) is the upper left grid
  // point; 14 units inward from there is (-20, 20), and 19 units inward is (-15, 15).
  engine::Vec3 Cell(int x, int y, float ox, float oy) {
    const engine::Vec3 c = bm->GetSlotPosition(x, y);
    return {c.x + ox, c.y + oy, c.z};
  }
  std::vector<float> Alphas() const {
    std::vector<float> out;
    // A missing sprite counts as -1, which no faded piece would show.
    for (const Piece& p : Pieces()) out.push_back(p.sprite ? p.sprite->color.a : -1);
    return out;
  }
};

TEST_F(BoardOutline, AFullBoardIsFramedByItsEdgesAndFourRoundCorners) {
  Build(Cells().Text());
  // Point (0, 9) is the upper left corner of cell (0, 8), the only cell that touches it.
  EXPECT_EQ(bm->GetOutlineType(0, 9), T::RoundLT);
  EXPECT_EQ(bm->GetOutlineType(9, 9), T::RoundRT);
  EXPECT_EQ(bm->GetOutlineType(0, 0), T::RoundLB);
  EXPECT_EQ(bm->GetOutlineType(9, 0), T::RoundRB);
  // Points 1 to 8 on each side lie between two edge cells, and the inner points have all four
  // cells filled.
  for (int k = 1; k < 9; ++k) {
    EXPECT_EQ(bm->GetOutlineType(k, 9), T::HT);
    EXPECT_EQ(bm->GetOutlineType(k, 0), T::HB);
    EXPECT_EQ(bm->GetOutlineType(0, k), T::VL);
    EXPECT_EQ(bm->GetOutlineType(9, k), T::VR);
    for (int j = 1; j < 9; ++j) EXPECT_EQ(bm->GetOutlineType(k, j), T::Null);
  }
  const std::map<std::string, int> want{{"BoardOutline_HB", 8},      {"BoardOutline_HT", 8},
                                        {"BoardOutline_RoundLB", 1}, {"BoardOutline_RoundLT", 1},
                                        {"BoardOutline_RoundRB", 1}, {"BoardOutline_RoundRT", 1},
                                        {"BoardOutline_VL", 8},      {"BoardOutline_VR", 8}};
  EXPECT_EQ(CountByName(), want);
  // Rounded corners sit 14 units into their cell from the grid point, straight pieces on it.
  std::optional<Piece> corner = PieceNear(Cell(0, 8, -20, 20));
  ASSERT_TRUE(corner);
  EXPECT_EQ(corner->name, "BoardOutline_RoundLT");
  std::optional<Piece> top = PieceNear(Cell(3, 8, -34, 34));
  ASSERT_TRUE(top);
  EXPECT_EQ(top->name, "BoardOutline_HT");
  std::optional<Piece> right = PieceNear(Cell(8, 4, 34, -34));
  ASSERT_TRUE(right);
  EXPECT_EQ(right->name, "BoardOutline_VR");
  ASSERT_NE(corner->sprite, nullptr);
  EXPECT_LT(corner->sprite->sortingOrder, 0) << "under the pieces in the cells";
}

TEST_F(BoardOutline, AOneCellHoleGetsFourInnerCorners) {
  Cells cells;
  cells(4, 4) = "0";
  Build(cells.Text());
  // Grid point (4, 4) is the lower left corner of the hole; the other three are one step right,
  // one up, or both.
  EXPECT_EQ(bm->GetOutlineType(4, 4), T::LB);
  EXPECT_EQ(bm->GetOutlineType(5, 4), T::RB);
  EXPECT_EQ(bm->GetOutlineType(4, 5), T::LT);
  EXPECT_EQ(bm->GetOutlineType(5, 5), T::RT);
  // Inner corners sit 19 units into the hole from their grid point.
  struct Want {
    engine::Vec3 at;
    const char* name;
  } wants[] = {{Cell(4, 4, -15, -15), "BoardOutline_LB"},
               {Cell(4, 4, 15, -15), "BoardOutline_RB"},
               {Cell(4, 4, -15, 15), "BoardOutline_LT"},
               {Cell(4, 4, 15, 15), "BoardOutline_RT"}};
  for (const Want& w : wants) {
    std::optional<Piece> p = PieceNear(w.at);
    ASSERT_TRUE(p) << w.name;
    EXPECT_EQ(p->name, w.name);
  }
  // The frame has 4 * 8 straight pieces and 4 corners, 36 in all, and the hole adds 4.
  EXPECT_EQ(Pieces().size(), 36u + 4u);
}

TEST_F(BoardOutline, CellsTouchingOnlyAtACornerMeetInADiagonalJoint) {
  Cells cells("0");
  cells(3, 3) = "R";
  cells(4, 4) = "R";
  cells(6, 3) = "R";
  cells(5, 4) = "R";
  Build(cells.Text());
  // Cells (3, 3) and (4, 4) touch here at lower left and upper right, which is LT_RB; (5, 4) and
  // (6, 3) form the mirrored pair at (6, 4).
  EXPECT_EQ(bm->GetOutlineType(4, 4), T::LT_RB);
  EXPECT_EQ(bm->GetOutlineType(6, 4), T::RT_LB);
  // The joint is not drawn on the grid point but 19 units into the empty cell, as inner corners
  // are.
  std::optional<Piece> joint = PieceNear(Cell(3, 4, 15, -15));
  ASSERT_TRUE(joint);
  EXPECT_EQ(joint->name, "BoardOutline_LT_RB");
  joint = PieceNear(Cell(6, 4, -15, -15));
  ASSERT_TRUE(joint);
  EXPECT_EQ(joint->name, "BoardOutline_RT_LB");
}

TEST_F(BoardOutline, APathGateOpensTheFrameBesideIt) {
  Cells cells;
  cells(0, 2) = "0";
  cells(0, 4) = "0";
  Build(cells.Text(), GoalTarget::Lurivan, [](PacketGameMapData& r) { r.road = "03:48"; });
  // The cells above and below the gate cell (0, 3) are empty, so its two left corners count as
  // round. They are drawn as straight pieces on the grid points instead, which leaves the side
  // toward the gate open.
  EXPECT_EQ(bm->GetOutlineType(0, 4), T::RoundLT);
  EXPECT_EQ(bm->GetOutlineType(0, 3), T::RoundLB);
  std::optional<Piece> above = PieceNear(Cell(0, 3, -34, 34));
  ASSERT_TRUE(above);
  EXPECT_EQ(above->name, "BoardOutline_HT");
  std::optional<Piece> below = PieceNear(Cell(0, 3, -34, -34));
  ASSERT_TRUE(below);
  EXPECT_EQ(below->name, "BoardOutline_HB");
  // The last sub-board's exit (4, 8) is no gate: its corners stay closed.
  EXPECT_EQ(CountByName()["BoardOutline_RoundLT"], 2);
}

TEST_F(BoardOutline, ADiggingBoardHasSquareEdgeCornersInTheChipsOrder) {
  Build(Cells().Text(), GoalTarget::Digging);
  const std::map<std::string, int> count = CountByName();
  for (const char* edge : {"BoardOutline_LT_Edge", "BoardOutline_RT_Edge", "BoardOutline_LB_Edge",
                           "BoardOutline_RB_Edge"}) {
    // The map is const, so a missing name has to be looked up with count before at.
    EXPECT_EQ(count.count(edge) ? count.at(edge) : 0, 1) << edge;
  }
  EXPECT_EQ(count.count("BoardOutline_RoundLT"), 0u);
  for (const Piece& p : Pieces()) {
    ASSERT_NE(p.sprite, nullptr);
    // Other boards draw the frame below 0, under the pieces; here it shares order 0.
    EXPECT_EQ(p.sprite->sortingOrder, 0) << p.name;
  }
}

TEST_F(BoardOutline, ASecondFadeReplacesTheFirst) {
  Build(Cells().Text());
  bm->OffBoardOutline();
  for (float a : Alphas()) EXPECT_EQ(a, 0);
  bm->FadeBoardOutline(true);
  // Twelve frames stop the fade in part way, so both fades would be active together if the second
  // did not end the first.
  RunFrames(12);
  const float midway = Alphas().front();
  EXPECT_GT(midway, 0.2f);
  EXPECT_LT(midway, 0.9f);
  bm->FadeBoardOutline(false);
  // Starts above any value that can follow, so the first comparison holds.
  float last = midway + 1;
  for (int frame = 0; frame < 40; ++frame) {
    const float a = Alphas().front();
    // A fade in that was still running would lift the alpha again on some frame.
    EXPECT_LE(a, last) << "only the fade out runs, frame " << frame;
    last = a;
    RunFrames(1);
  }
  EXPECT_LT(last, 0.1f);
  for (float a : Alphas()) EXPECT_EQ(a, last) << "every piece alike";
}

TEST_F(BoardOutline, AFadeInEndsJustBelowFull) {
  Build(Cells().Text());
  bm->FadeBoardOutline(true);
  RunFrames(60);
  const float a = Alphas().front();
  EXPECT_GT(a, 0.9f);
  // The fade in stops short of 1, so code that waits for full alpha would not see it.
  EXPECT_LT(a, 1.0f);
}

TEST_F(BoardOutline, RegionsGetLitEdgesOnTheirOpenSides) {
  Build(Cells().Text());
  MapDataRotationSlot square(false, 4, 4, 3, true);
  bm->DrawRotationSlotOutlineEffect(square);
  // Each of the 3 x 3 square's four sides has three open cell edges, 12 in all; a 2 x 2 square has
  // 8.
  EXPECT_EQ(square.listEffects.size(), 12u) << "the 3 x 3 square's rim";
  for (auto& ref : square.listEffects) ASSERT_TRUE(ref);
  MapDataRotationSlot grid(true, 4, 4, 2, true);
  bm->DrawRotationSlotOutlineEffect(grid);
  EXPECT_EQ(grid.listEffects.size(), 8u);
  // With isGrid the square's top row is centreY + 1 - 1: cells (3..4, 3..4).
  for (auto& ref : grid.listEffects) {
    const engine::Vec3 p = ref->GetTransform().Position();
    // The rim of row 3 lies 34 units below its centre, so 35 leaves one unit of tolerance; the
    // same goes for the top of row 4.
    EXPECT_GE(p.y, bm->GetSlotPosition(0, 3).y - 35);
    EXPECT_LE(p.y, bm->GetSlotPosition(0, 4).y + 35);
  }

  // A region two cells wide and one high, covering (7, 5) and (8, 5).
  MapDataMovingSlot strip(7, 5, 7, 5, 2, 1);
  bm->DrawMovingSlotOutlineEffect(strip);
  EXPECT_EQ(strip.listEffects.size(), 6u) << "left, right and both long sides of two cells";
  int right = 0;
  for (auto& ref : strip.listEffects) {
    // The right edge lies 34 units from the centre of column 8, so 30 separates it from the pieces
    // along the top and bottom.
    if (ref->GetTransform().Position().x > bm->GetSlotPosition(8, 5).x + 30) right += 1;
  }
  EXPECT_EQ(right, 1) << "the board's right edge bounds the region too";

  bm->DrawMovingSlotOutlineEffect(strip);
  EXPECT_EQ(strip.listEffects.size(), 6u) << "a redraw replaces the edges";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

class TutorialHighlight : public testing::BoardFixture {
 protected:
  // The prefab names are set before Build, because the highlight is already in place when Build
  // returns.
  void BuildTutorial(const char* param) {
    gm->PrefabTutorialGuideCursor = "TutorialGuideCursor";
    gm->PrefabTutorialOutlineEffect = "TutorialOutlineEffect";
    Build(Cells().Text(), GoalTarget::Score, [param](PacketGameMapData& r) { r.map_param = param; });
  }
};

TEST_F(TutorialHighlight, TheHandSwipesFromTheStartCellAndLoopsUntilRemoved) {
  BuildTutorial("Tutorial:3,4,3,5");
  ASSERT_TRUE(bm->enabledTutorialOutlineEffect);
  // The two cells are lit as one region, with six edges round it and none between them.
  EXPECT_EQ(bm->objTutorialEffects.size(), 6u);
  engine::Ref<engine::Entity> cursor = bm->objTutorialGuideCursor;
  ASSERT_TRUE(cursor);
  const engine::Vec3 upper = bm->GetSlotPosition(3, 5);
  const engine::Vec3 lower = bm->GetSlotPosition(3, 4);
  // A vertical swipe runs from the upper cell to the lower one.
  const auto at = [&](float seconds) {
    // The time is added to what has already passed: the three calls below end at about 1.92, 2.86
    // and 4.76 s.
    for (int ms = 0; ms < static_cast<int>(seconds * 1000); ms += 10) rt.StepMicros(10'000);
    return cursor->GetTransform().Position();
  };
  EXPECT_NEAR(at(0.2f + 0.7f + 1.0f + 0.02f).y, lower.y, 0.5);
  EXPECT_NEAR(at(0.2f + 0.74f).y, upper.y, 0.5);
  // The hand is enlarged while it stands on the upper cell.
  EXPECT_NEAR(cursor->GetTransform().LocalScale().x, 1.3f, 1e-3);
  EXPECT_NEAR(at(0.2f + 0.7f + 1.0f).y, lower.y, 0.5) << "the loop goes round again";

  // The copied references let the edges be checked after the manager has dropped its own list.
  std::vector<engine::Ref<engine::Entity>> edges = bm->objTutorialEffects;
  bm->RemoveTutorialOutlineEffect();
  RunFrames(1);
  EXPECT_FALSE(bm->enabledTutorialOutlineEffect);
  EXPECT_FALSE(cursor);
  for (auto& e : edges) EXPECT_FALSE(e);
  // The swipe loops without end, so these frames check that nothing still drives the destroyed
  // hand.
  RunFrames(200);
}

TEST_F(TutorialHighlight, CellsThatAreNotNeighboursGetNoHighlight) {
  // The cells (3, 4) and (5, 4) are two columns apart, so neither edges nor a hand are made.
  BuildTutorial("Tutorial:3,4,5,4");
  EXPECT_FALSE(bm->enabledTutorialOutlineEffect);
  EXPECT_TRUE(bm->objTutorialEffects.empty());
  EXPECT_FALSE(bm->objTutorialGuideCursor);
}

}  // namespace
}  // namespace game
