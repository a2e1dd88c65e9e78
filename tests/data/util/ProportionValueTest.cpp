/*
 * Checks how a weighted table turns a draw from 0 up to but not including 1 into one of its
 * entries. Weights are added up in table order, and the entry whose share of the range holds the
 * draw is chosen. Parameterized cases pass a fixed draw to hit the edges between entries, and the
 * last test uses random draws. A table without any weight gives an error result instead of a
 * value.
 */
#include "data/util/ProportionValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace game {
namespace {

using Table = std::vector<ProportionValue<std::string>>;

// The first entry covers 0 up to but not including 0.5, the second 0.5 up to 1, so a draw of
// exactly 0.5 belongs to the second.
Table Halves() {
  return {ProportionValue<>::Create(0.5, std::string("first")), ProportionValue<>::Create(0.5, std::string("second"))};
}

struct DrawCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  Table table;
  double draw;
  const char* chosen;
};

class ChooseByDraw : public ::testing::TestWithParam<DrawCase> {};

TEST_P(ChooseByDraw, PicksTheEntryTheDrawFallsOn) {
  const DrawCase& c = GetParam();
  auto chosen = ProportionValue<>::ChooseByRandom(c.table, c.draw);
  ASSERT_TRUE(chosen.Ok()) << chosen.ErrorText();
  EXPECT_EQ(*chosen, c.chosen);
}

// In PastARoundedSum the weights add up to 0.9999999, below the draw of 0.99999999, so the last
// entry takes it. In PastTheSumSkipsTrailingZeroWeights they reach 0.9999, below 0.99995, and the
// choice goes back to b because the entry after it has weight 0.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, ChooseByDraw,
    ::testing::Values(
        DrawCase{"ZeroIsTheFirst", Halves(), 0.0, "first"}, DrawCase{"JustBelowHalf", Halves(), 0.49, "first"},
        DrawCase{"HalfIsTheSecond", Halves(), 0.5, "second"},
        DrawCase{"JustBelowOne", Halves(), std::nextafter(1.0, 0.0), "second"},
        // Tenths do not sum to exactly 1 in binary: a draw past their sum still gets an entry.
        DrawCase{"PastARoundedSum",
                 {ProportionValue<>::Create(0.3, std::string("a")), ProportionValue<>::Create(0.3, std::string("b")),
                  ProportionValue<>::Create(0.3999999, std::string("c"))},
                 0.99999999,
                 "c"},
        // ... and never one that cannot be drawn at all.
        DrawCase{"PastTheSumSkipsTrailingZeroWeights",
                 {ProportionValue<>::Create(0.5, std::string("a")), ProportionValue<>::Create(0.4999, std::string("b")),
                  ProportionValue<>::Create(0.0, std::string("never"))},
                 0.99995,
                 "b"},
        DrawCase{
            "ZeroWeightInsideIsSkipped",
            {ProportionValue<>::Create(0.5, std::string("a")), ProportionValue<>::Create(0.0, std::string("never")),
             ProportionValue<>::Create(0.5, std::string("b"))},
            0.5,
            "b"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(ProportionValueChoose, ATableWithNothingToDrawIsAnError) {
  const Table empty;
  const Table zeros{ProportionValue<>::Create(0.0, std::string("a"))};
  for (const Table* table : {&empty, &zeros}) {
    // Without a draw argument ChooseByRandom makes its own. Both tables add up to 0, so no draw
    // could fall on an entry.
    auto chosen = ProportionValue<>::ChooseByRandom(*table);
    ASSERT_FALSE(chosen.Ok());
    EXPECT_EQ(chosen.ErrorText(), "The proportions in the collection do not add up to 1.");
  }
}

TEST(ProportionValueChoose, SharedDrawsStayBelowOneAndSkipZeroWeights) {
  const std::vector<ProportionValue<int>> table{ProportionValue<>::Create(0.25, 1), ProportionValue<>::Create(0.0, 2),
                                                ProportionValue<>::Create(0.75, 3)};
  // The draws are random, so the loop checks only what must hold for any of them: the range, a
  // successful choice, and never the entry of weight 0.
  for (int i = 0; i < 2000; ++i) {
    const double draw = ProportionValue<>::NextDraw();
    ASSERT_GE(draw, 0.0);
    ASSERT_LT(draw, 1.0);
    auto chosen = ProportionValue<>::ChooseByRandom(table);
    ASSERT_TRUE(chosen.Ok());
    ASSERT_NE(*chosen, 2);
  }
}

}  // namespace
}  // namespace game
