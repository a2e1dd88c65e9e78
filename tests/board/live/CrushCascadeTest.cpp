#include <gtest/gtest.h>

#include <vector>

#include "board/live/BoardFixture.h"
#include "board/live/SlotForChip.h"
#include "pieces/chips/Chip.h"
#include "play/ScoreManager.h"

namespace game {
namespace {

class CrushCascade : public testing::BoardFixture {
 protected:
  // Random chips under a row of generators, with a red three in a row at the bottom left.
  void BuildCascadeBoard() {
    testing::Cells cells;
    for (int x = 0; x < 9; ++x) cells(x, 8) = "R:G";
    for (int x = 0; x < 3; ++x) cells(x, 0) = "N1";
    Build(cells.Text());
  }

  // Frames until the level controller has seen a quiet board for several frames in a row (a
  // generator may start a chip in the frame after the last one lands).
  bool RunUntilStill(int maxFrames = 900) {
    int quiet = 0;
    for (int i = 0; i < maxFrames; ++i) {
      rt.Step();
      quiet = GameMain::main->CanIWait() ? quiet + 1 : 0;
      if (quiet >= 10) return true;
    }
    return false;
  }

  std::vector<Slot*> EmptySlots() const {
    std::vector<Slot*> empty;
    for (auto& [key, ref] : bm->slots) {
      Slot* s = ref.Get();
      if (s != nullptr && (s->GetChip() == nullptr || s->GetChip()->destroing)) empty.push_back(s);
    }
    return empty;
  }
};

TEST_F(CrushCascade, AMatchedThreeIsCrushedScoredAndRefilledUntilTheBoardIsStill) {
  struct Case {
    int combo;
    int expectedScore;
  };
  const int unit = ScoreManager::Instance().GetScoreUnit(ScoreType::Match3);
  for (const Case& c : {Case{0, 3 * unit}, Case{1, 3 * unit}, Case{3, 3 * unit * 3}}) {
    SCOPED_TRACE(c.combo);
    BuildCascadeBoard();
    ASSERT_TRUE(RunUntilStill());
    ASSERT_TRUE(EmptySlots().empty());
    std::vector<engine::Ref<Chip>> matched;
    for (int x = 0; x < 3; ++x) {
      Chip* chip = bm->GetSlot(x, 0)->GetChip();
      ASSERT_NE(chip, nullptr);
      ASSERT_EQ(chip->id, 0);
      matched.emplace_back(chip);
    }
    ASSERT_TRUE(bm->GetSlot(0, 0)->slotForChip->MatchAnaliz(false).has_value());

    gm->ComboCount(c.combo);
    gm->EventCounter();
    for (int x = 0; x < 3; ++x) {
      bm->SlotCrush(x, 0, true, ScoreType::Match3, true, 0, 0, Side::Null, false, -1, false);
    }
    EXPECT_EQ(gm->Score(), c.expectedScore);

    ASSERT_TRUE(RunUntilStill());
    EXPECT_TRUE(EmptySlots().empty());
    for (const auto& chip : matched) EXPECT_EQ(chip.Get(), nullptr) << "crushed chips are back in their pool";
    for (auto& [key, ref] : bm->slots) {
      const Chip* chip = ref->GetChip();
      ASSERT_NE(chip, nullptr);
      EXPECT_FALSE(chip->move) << ref->x << "," << ref->y;
    }
    EXPECT_EQ(gm->Score(), c.expectedScore) << "the refill scores nothing";
  }
}

}  // namespace
}  // namespace game
