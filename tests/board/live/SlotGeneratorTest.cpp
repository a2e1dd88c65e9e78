/*
 * Runs a real generator on a board whose only cell is (0, 8). BuildGenerator writes the drop text
 * into the map record, builds the board and keeps the cell's SlotGenerator. Tests then either call
 * Generate directly, often through MakeAndTake, which empties the cell again, or run frames and
 * let the generator act by itself. Results are read from the chip in the cell, from
 * generatorDropIndex and from the level's flags and counters, which the tests also set by hand to
 * hold or release the generator.
 */
#include "board/live/SlotGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "board/live/BoardFixture.h"
#include "board/live/SlotForChip.h"
#include "engine/render/Camera.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/scene/Templates.h"
#include "pieces/blocks/BlockInterface.h"
#include "pieces/chips/Chip.h"

namespace game {
namespace {

// One generator cell alone at the top-left corner (0, 8), empty at the start; `part` adds its
// further cell parts (":BDS" for a bring-down generator).
std::string GeneratorBoard(const std::string& part = "") {
  // Every other cell is "0", no cell at all, so a chip that enters has nowhere further to fall.
  testing::Cells cells("0");
  cells(0, 8) = "E:G" + part;
  return cells.Text();
}

class SlotGeneratorTest : public testing::BoardFixture {
 protected:
  // Must run before generator is used. It returns void because the ASSERT macros need that, so the
  // result is handed over through the member.
  void BuildGenerator(const std::string& drop, const std::string& part = "", GoalTarget goal = GoalTarget::Score) {
    // Tests for the prefix: rfind from position 0 can match only at the start. A weighted drop
    // also needs an "S" in the cell's code, so "GS|08=N2H-5" builds the cell "E:GS".
    const bool weighted = drop.rfind("GS|", 0) == 0;
    std::string board = GeneratorBoard(weighted ? "S" + part : part);
    Build(board, goal, [&](PacketGameMapData& record) { record.drop = drop; });
    ASSERT_NE(bm->GetSlot(0, 8), nullptr);
    generator = bm->GetSlot(0, 8)->GetComponent<SlotGenerator>();
    ASSERT_NE(generator, nullptr);
  }

  // Runs one generation step and takes the chip it made off the board again.
  std::pair<ChipType, int> MakeAndTake() {
    // The kind and colour are copied before HideChip takes the chip away. Without that removal the
    // next step would find a full holder and make nothing. A step that made nothing returns None
    // with -2, which matches no colour.
    generator->Generate();
    Chip* c = bm->GetSlot(0, 8)->GetChip();
    if (!c) return {ChipType::None, -2};
    const std::pair<ChipType, int> made{c->chipType, c->id};
    c->HideChip(false);
    return made;
  }

  // Belongs to the cell on the board, not to the test; null until BuildGenerator has run.
  SlotGenerator* generator = nullptr;
};

TEST_F(SlotGeneratorTest, ItsOffsetAndFlagAreSetWhenItWakes) {
  BuildGenerator("08=N1");
  EXPECT_TRUE(bm->GetSlot(0, 8)->generator);
  EXPECT_EQ(generator->vCreateOffset, engine::Vec3(0, BoardManager::slotoffset, 0));
}

TEST_F(SlotGeneratorTest, NewChipsAppearOneCellAboveAndFillTheHolder) {
  BuildGenerator("08=N3");
  // Cleared first, so that finding it set afterwards proves this step did it.
  gm->isJustGenerateChip = false;
  generator->Generate();
  Chip* c = bm->GetSlot(0, 8)->GetChip();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->id, 2);
  const engine::Vec3 above =
      bm->GetSlot(0, 8)->GetTransform().Position() + engine::Vec3(0, BoardManager::slotoffset, 0);
  // No frame has run since the step, so the chip has not begun to fall.
  EXPECT_EQ(c->GetTransform().Position(), above);
  EXPECT_TRUE(gm->isJustGenerateChip);
  // A full holder makes nothing more.
  generator->Generate();
  EXPECT_EQ(bm->GetSlot(0, 8)->GetChip(), c);
  // A step that makes nothing also clears the flag, so it tells about the latest step only.
  EXPECT_FALSE(gm->isJustGenerateChip);
}

// The top of every draw of the chip, as far as its clip lets it show; none when it is not drawn.
std::vector<float> VisibleTops(const engine::RecordingBackend& rec, const std::string& chipPath) {
  // Matching the start of the path takes in the chip and whatever is drawn beneath it in the
  // hierarchy. A clip can only lower the visible top, hence the smaller of the two values.
  std::vector<float> tops;
  for (const engine::DrawRecord& d : rec.Draws()) {
    if (d.tag.path.rfind(chipPath, 0) != 0) continue;
    float top = d.bounds.YMax();
    if (d.clip) top = std::min(top, static_cast<float>(d.clip->y + d.clip->height));
    tops.push_back(top);
  }
  return tops;
}

TEST_F(SlotGeneratorTest, ANewChipShowsNothingAboveTheBoardWhileItEntersAndIsWholeOnceIn) {
  engine::Screen::SetSize(640, 960);
  engine::Entity& cameraRoot = engine::Entity::Create("Main Camera");
  auto& camera = cameraRoot.AddComponent<engine::Camera>();
  camera.orthoSize = 640;
  camera.isMain = true;
  cameraRoot.GetTransform().SetPosition({0, 0, -10});
  BuildGenerator("08=N1");
  Slot* cell = bm->GetSlot(0, 8);
  generator->Generate();
  Chip* c = cell->GetChip();
  ASSERT_NE(c, nullptr);
  const std::string path = c->GetTransform().Path();
  // The cell's upper border in screen pixels: half a cell above its centre. The draw bounds are
  // compared with it in the same units.
  const float edge =
      camera.WorldToScreen(cell->GetTransform().Position() + engine::Vec3(0, BoardManager::slotoffset / 2, 0)).y;

  // Within half a unit of the cell's height counts as arrived.
  const auto in = [&] { return std::abs(c->GetTransform().Position().y - cell->GetTransform().Position().y) < 0.5f; };
  bool sawEntering = false;
  // Each frame is drawn before the board is stepped, so the chip is also checked at its starting
  // place, a full cell above. The limit of 120 frames ends the loop if the chip never arrives.
  for (int frame = 0; frame < 120 && !in(); ++frame) {
    engine::RecordingBackend rec;
    engine::RenderPipeline::Get().RenderFrame(rec);
    const std::vector<float> tops = VisibleTops(rec, path);
    // Without a draw the loop below would check nothing and pass.
    ASSERT_FALSE(tops.empty()) << "the chip is drawn at frame " << frame;
    for (float top : tops) EXPECT_LE(top, edge + 1) << "frame " << frame;
    sawEntering = true;
    RunFrames(1);
  }
  // Guards against a chip that starts inside its cell, which would skip the loop and leave the
  // clipping unchecked.
  EXPECT_TRUE(sawEntering);
  ASSERT_TRUE(in()) << "the chip fell into its cell";
  RunFrames(2);
  engine::RecordingBackend rec;
  engine::RenderPipeline::Get().RenderFrame(rec);
  // One draw of the chip without a clip is enough.
  bool unclipped = false;
  for (const engine::DrawRecord& d : rec.Draws()) {
    if (d.tag.path.rfind(path, 0) == 0) unclipped = unclipped || !d.clip;
  }
  EXPECT_TRUE(unclipped) << "a chip that has entered is drawn whole";
}

TEST_F(SlotGeneratorTest, AFixedListIsMadeInOrderThenRandomPlainChips) {
  BuildGenerator("08=N1:N2H:N3V:N4B:N5:N6:N1");
  using Made = std::pair<ChipType, int>;
  // The digit is the colour counted from 1 and the letter picks the kind, so N2H becomes an HBomb
  // with id 1.
  const std::vector<Made> expected{{ChipType::SimpleChip, 0}, {ChipType::HBomb, 1},      {ChipType::VBomb, 2},
                                   {ChipType::SimpleBomb, 3}, {ChipType::SimpleChip, 4}, {ChipType::SimpleChip, 5},
                                   {ChipType::SimpleChip, 0}};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(MakeAndTake(), expected[i]) << "entry " << i;
  EXPECT_EQ(generator->generatorDropIndex, 7);
  // With the list used up the index stays out of play, and the chip on the board carries a real
  // colour from 0 to 5, not a marker.
  for (int i = 0; i < 10; ++i) {
    const auto [kind, colour] = MakeAndTake();
    EXPECT_EQ(kind, ChipType::SimpleChip);
    EXPECT_TRUE(colour >= 0 && colour <= 5);
  }
}

TEST_F(SlotGeneratorTest, NothingIsMadeWhileGravityMayNotRun) {
  BuildGenerator("08=N1");
  gm->isLockDrop = true;
  generator->Generate();
  EXPECT_EQ(bm->GetSlot(0, 8)->GetChip(), nullptr);
  // A refused step must not use up the entry, or N1 would be lost.
  EXPECT_EQ(generator->generatorDropIndex, 0);
  gm->isLockDrop = false;
  bm->GetSlot(0, 8)->PauseGravity(0);
  generator->Generate();
  EXPECT_EQ(bm->GetSlot(0, 8)->GetChip(), nullptr);
}

// What holds a generator with nothing to make, and the change that frees its cell.
struct HeldGenerator {
  // Names the case in failure messages.
  const char* what;
  // Applied once the first chip is in the cell. Plain function pointers suffice because the
  // lambdas capture nothing.
  void (*hold)(BoardManager&, GameMain&);
  void (*free)(BoardManager&, GameMain&);
};

// GoogleTest finds this by argument type and prints the case by name instead of as raw bytes.
void PrintTo(const HeldGenerator& r, std::ostream* os) { *os << r.what; }

void TakeGeneratorChip(BoardManager& bm) { bm.GetSlot(0, 8)->GetChip()->HideChip(false); }

// The first case holds the generator by leaving its cell full. The others take the chip away as
// well, so only the pause, lock or block keeps the empty cell from being filled.
const HeldGenerator HELD_GENERATORS[] = {
    {"its chip is crushed", [](BoardManager&, GameMain&) {}, [](BoardManager& bm, GameMain&) { TakeGeneratorChip(bm); }},
    {"its pause ends",
     [](BoardManager& bm, GameMain&) {
       bm.GetSlot(0, 8)->PauseGravity(0);
       TakeGeneratorChip(bm);
     },
     [](BoardManager& bm, GameMain&) { bm.GetSlot(0, 8)->ResumeGravity(); }},
    {"the level's drop lock is lifted",
     [](BoardManager& bm, GameMain& gm) {
       gm.isLockDrop = true;
       TakeGeneratorChip(bm);
     },
     [](BoardManager&, GameMain& gm) { gm.isLockDrop = false; }},
    {"a block on its cell is taken off",
     [](BoardManager& bm, GameMain&) {
       engine::Entity* e = engine::Templates::Get().Build("ChocolateJail");
       ASSERT_NE(e, nullptr);
       bm.GetSlot(0, 8)->SetBlock(e->GetComponent<BlockInterface>());
       TakeGeneratorChip(bm);
     },
     [](BoardManager& bm, GameMain&) { bm.GetSlot(0, 8)->SetBlock(nullptr); }},
};

class HeldGeneratorTest : public SlotGeneratorTest, public ::testing::WithParamInterface<HeldGenerator> {};

// A generator that stayed full or held for many frames makes its next entry in the first frame
// its cell is free to take one.
TEST_P(HeldGeneratorTest, ItMakesItsNextEntryOnceItsCellIsFree) {
  const HeldGenerator& r = GetParam();
  BuildGenerator("08=N1:N2:N3");
  // One frame makes N1 and moves the index to 1.
  RunFrames(1);
  ASSERT_NE(bm->GetSlot(0, 8)->GetChip(), nullptr);
  r.hold(*bm, *gm);
  RunFrames(30);
  // Still 1 after 30 held frames: nothing was made and no entry was skipped.
  EXPECT_EQ(generator->generatorDropIndex, 1) << r.what;
  r.free(*bm, *gm);
  // Just one frame, so a generator that wakes late fails here.
  RunFrames(1);
  EXPECT_EQ(generator->generatorDropIndex, 2) << r.what;
  const Chip* made = bm->GetSlot(0, 8)->GetChip();
  ASSERT_NE(made, nullptr) << r.what;
  // Id 1 is N2, the entry next in line when the hold began.
  EXPECT_EQ(made->id, 1) << r.what;
}

INSTANTIATE_TEST_SUITE_P(EveryWayItIsFreed, HeldGeneratorTest, ::testing::ValuesIn(HELD_GENERATORS));

// Whether the board is held while the generator idles (else its cell is full).
class IdleGeneratorTest : public SlotGeneratorTest, public ::testing::WithParamInterface<bool> {};

// The level's just-generated flag is cleared by the next step of any generator, also one that
// has had nothing to do for many frames.
TEST_P(IdleGeneratorTest, ItsNextStepClearsTheJustGeneratedFlag) {
  BuildGenerator("08=N1:N2:N3");
  // Long enough for the generator to have sat idle behind its full cell.
  RunFrames(30);
  ASSERT_NE(bm->GetSlot(0, 8)->GetChip(), nullptr);
  gm->isLockDrop = GetParam();
  RunFrames(30);
  // Set by hand, since an idle generator would not set it; the next frame has to clear it.
  gm->isJustGenerateChip = true;
  RunFrames(1);
  EXPECT_FALSE(gm->isJustGenerateChip);
  // The index shows that the flag was cleared without a chip being made.
  EXPECT_EQ(generator->generatorDropIndex, 1);
}

INSTANTIATE_TEST_SUITE_P(FullOrHeld, IdleGeneratorTest, ::testing::Bool());

TEST_F(SlotGeneratorTest, AWeightedTableWithoutWeightGivesPlainChips) {
  // The bomb is the only entry and weighs 0, so nothing can be drawn from the table.
  BuildGenerator("GS|08=N2H-0");
  for (int i = 0; i < 10; ++i) EXPECT_EQ(MakeAndTake().first, ChipType::SimpleChip);
}

TEST_F(SlotGeneratorTest, AWeightedTableMakesItsSpecialsUntilTheResultIsDecided) {
  // As the only entry with weight, the bomb comes every time until isGameResult is set.
  BuildGenerator("GS|08=N2H-5");
  EXPECT_EQ(MakeAndTake(), std::make_pair(ChipType::HBomb, 1));
  gm->isGameResult = true;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(MakeAndTake().first, ChipType::SimpleChip);
}

TEST_F(SlotGeneratorTest, BringDownItemsKeepTheirNumberOnTheBoard) {
  BuildGenerator("08=N1", ":BDS", GoalTarget::BringDown);
  // At most one item may be under way, out of two for the whole level. Items under way are those
  // created less those collected, and collected is targetBringDownCount less
  // targetBringDownRemainCount.
  MapData::main->keepShowBringDownObjectCount = 1;
  gm->targetBringDownCount = 2;
  gm->targetBringDownRemainCount = 2;
  gm->createdBringDownCount = 0;

  EXPECT_EQ(MakeAndTake().first, ChipType::BringDown);
  // MakeAndTake has removed the item, but it still counts as under way: 1 created less 2 - 2
  // collected is 1, the limit.
  EXPECT_EQ(gm->createdBringDownCount, 1);
  // The first item is still on its way down: plain chips until it is collected.
  EXPECT_NE(MakeAndTake().first, ChipType::BringDown);
  EXPECT_NE(MakeAndTake().first, ChipType::BringDown);
  // One item collected: 1 created less 2 - 1 leaves none under way, so a second may come.
  gm->targetBringDownRemainCount = 1;
  EXPECT_EQ(MakeAndTake().first, ChipType::BringDown);
  EXPECT_EQ(gm->createdBringDownCount, 2);
  // The goal's count is made: no more items, even once both are collected.
  gm->targetBringDownRemainCount = 0;
  for (int i = 0; i < 5; ++i) EXPECT_NE(MakeAndTake().first, ChipType::BringDown);
  EXPECT_EQ(gm->createdBringDownCount, 2);
}

TEST_F(SlotGeneratorTest, OnlyBringDownGeneratorsMakeItems) {
  BuildGenerator("08=N1", "", GoalTarget::BringDown);
  MapData::main->keepShowBringDownObjectCount = 1;
  gm->targetBringDownCount = 2;
  gm->targetBringDownRemainCount = 2;
  // The counters would allow an item, but the cell lacks the ":BDS" part, so the list's plain chip
  // comes.
  EXPECT_EQ(MakeAndTake().first, ChipType::SimpleChip);
  EXPECT_EQ(gm->createdBringDownCount, 0);
}

TEST_F(SlotGeneratorTest, CrackersComeOnlyWhileTheLevelAllowsThem) {
  BuildGenerator("08=N1", ":BDS", GoalTarget::CollectCracker);
  // With limits of 3 the counters never stand in the way, leaving canMakeOreoCracker to decide.
  MapData::main->keepShowBringDownObjectCount = 3;
  gm->targetBringDownCount = 3;
  gm->targetBringDownRemainCount = 3;
  gm->canMakeOreoCracker = false;
  EXPECT_EQ(MakeAndTake().first, ChipType::SimpleChip);
  gm->canMakeOreoCracker = true;
  EXPECT_EQ(MakeAndTake().first, ChipType::OreoCracker);
  // Crackers share the counter of the bring-down items.
  EXPECT_EQ(gm->createdBringDownCount, 1);
}

}  // namespace
}  // namespace game
