/*
 * Starts the real level 1 in a headless app and steps it until the board rests with no match
 * standing, then checks that play is open and the goals are loaded. Level stores, play hooks and
 * player stores are shared by the whole process, so the case resets them before it starts and
 * clears the level and player stores at its end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "board/live/BoardManager.h"
#include "board/model/LevelTables.h"
#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "data/player/PlayerStores.h"
#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"
#include "support/HeadlessApp.h"

namespace game {
namespace {

TEST(ShippedLevel, LevelOneStartsHeadlessAndSettlesWithNoStandingMatch) {
  MapData::ClearStores();
  MapData::main.reset();
  PlayHooks::Get().Clear();
  engine::MemorySettings plain;
  MemorySecureStore secure;
  FixedPlayerStores stores{plain, secure};
  PlayerStores::Install(&stores);
  {
    engine::App app(::test::HeadlessGameConfig(5));
    auto tables = LoadLevelTables();
    ASSERT_TRUE(tables.Ok()) << tables.ErrorText();
    InstallLevelTables(*tables);
    // The player data loads on its first frame, so it is created and stepped once before the level
    // starts.
    PlayerDataManager::Instance();
    app.Step();

    GameMain& gm = engine::Entity::Create("GameMain").AddComponent<GameMain>();
    BoardManager& bm = engine::Entity::Create("BoardManager").AddComponent<BoardManager>();
    gm.StartProto(1);
    ASSERT_NE(MapData::main, nullptr);
    EXPECT_EQ(MapData::main->gid, 1);
    ASSERT_FALSE(bm.slots.empty()) << "the level's board is built";
    EXPECT_GT(gm.MoveCount(), 0);

    bool still = false;
    // Stops at the first frame at rest, or fails after 1200.
    for (int frame = 0; frame < 1200 && !still; ++frame) {
      app.Step();
      still = !gm.isFirstBoardSetting && gm.isTurnResultEnd && gm.CanIWait() && gm.FindSolutions().empty();
    }
    EXPECT_TRUE(still) << "the board comes to rest with no match standing";
    EXPECT_FALSE(gm.isGameEnd);
    EXPECT_TRUE(gm.isPlaying);
    EXPECT_TRUE(gm.isCollectMode) << "level 1's goals are loaded";
  }
  PlayerStores::Install(nullptr);
  MapData::ClearStores();
  MapData::main.reset();
}

}  // namespace
}  // namespace game
