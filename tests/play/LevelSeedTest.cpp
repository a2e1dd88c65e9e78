#include "play/LevelSeed.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/app/App.h"
#include "engine/time/Random.h"
#include "support/HeadlessApp.h"

namespace {

using game::LevelSeed;

std::uint64_t NextDraw() { return engine::Random::Engine().NextU64(); }

std::uint64_t DrawOf(std::uint64_t seed) {
  engine::Random r(seed);
  return r.NextU64();
}

// The seed tells every run seed, level and start apart, and is the same for the same three.
TEST(LevelSeed, EachRunLevelAndStartHasASeedOfItsOwn) {
  std::set<std::uint64_t> seeds;
  for (std::uint64_t run : {1u, 7u}) {
    for (int gid : {1, 2, 300}) {
      for (int attempt : {1, 2, 3}) {
        EXPECT_EQ(LevelSeed::For(run, gid, attempt), LevelSeed::For(run, gid, attempt));
        seeds.insert(LevelSeed::For(run, gid, attempt));
      }
    }
  }
  EXPECT_EQ(seeds.size(), 18u);
}

// In an app the first start of a level draws as in any other app, whatever came before; a second
// start is a retry's; a new app counts from the first start again.
TEST(LevelSeed, AStartReseedsTheStreamByItsLevelAndWhichStartItIs) {
  std::uint64_t firstOfLevel3 = 0;
  {
    engine::App app(::test::HeadlessGameConfig(7));
    NextDraw();
    LevelSeed::Start(3);
    firstOfLevel3 = NextDraw();
    EXPECT_EQ(firstOfLevel3, DrawOf(LevelSeed::For(7, 3, 1)));
    LevelSeed::Start(2);
    EXPECT_EQ(NextDraw(), DrawOf(LevelSeed::For(7, 2, 1))) << "another level counts its own starts";
    LevelSeed::Start(3);
    EXPECT_NE(NextDraw(), firstOfLevel3) << "a retry deals another board";
    EXPECT_EQ(LevelSeed::Attempts(3), 2);
    LevelSeed::CountStarts(3, 0);
    LevelSeed::Start(3);
    EXPECT_EQ(NextDraw(), firstOfLevel3);
  }
  engine::App again(::test::HeadlessGameConfig(7));
  for (int i = 0; i < 50; ++i) NextDraw();
  EXPECT_EQ(LevelSeed::Attempts(3), 0) << "a new app starts counting anew";
  LevelSeed::Start(3);
  EXPECT_EQ(NextDraw(), firstOfLevel3);
}

TEST(LevelSeed, WithoutAnAppTheStreamIsLeftAsSeeded) {
  engine::Random::Engine().Seed(11);
  EXPECT_EQ(LevelSeed::Start(3), 0u);
  EXPECT_EQ(NextDraw(), DrawOf(11));
}

}  // namespace
