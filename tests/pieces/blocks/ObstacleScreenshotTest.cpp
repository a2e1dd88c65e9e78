#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "board/live/BoardFixture.h"
#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/model/GoalTarget.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "board/model/PacketGameMapData.h"
#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "pieces/blocks/NumberChocolateBlock.h"
#include "pieces/chips/Chip.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringBlock.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"
#include "support/HeadlessApp.h"
#include "support/Screenshots.h"

namespace game {
namespace {

// Every obstacle family on one board, drawn headless for people to look at: the layers of the
// drinks, the numbers of the chocolate, the crows, slimes, bag, bottles, figure, pocket, yarn and
// the goal chips; crackers and rock candy at each layer count, a jail and a milk carton; jelly
// under a row of every chip colour and milk under the row below it.
TEST(ObstacleScreenshot, EveryObstacleFamilyIsDrawnWithItsOwnArt) {
  MapData::ClearStores();
  MapData::main.reset();
  PlayHooks::Get().Clear();
  {
    engine::App app(::test::HeadlessGameConfig(3));
    testing::Cells cells;
    for (int x : {0, 1, 2, 3}) cells(x, 8) = "E";
    PacketGameMapData record;
    record.gid = 1;
    record.mid = 1;
    record.board_data = cells.Text();
    auto board = MapBoardData::Read(record);
    ASSERT_TRUE(board.Ok()) << board.ErrorText();
    auto level = std::make_shared<MapData>();
    level->listBoardData.push_back(*board);
    // A cracker level, whose cells carry the milk layer.
    level->target = GoalTarget::CollectCracker;
    for (int x = 2; x <= 6; ++x) level->listBoardData[0].yarn[x][0] = true;
    level->listBoardData[0].clothButton[2][0] = 1;
    level->listBoardData[0].clothButton[4][0] = 2;
    level->listBoardData[0].clothButton[6][0] = 3;
    for (int x : {0, 1, 2, 3}) level->listBoardData[0].inOrder[x][8] = x + 1;
    MapData::main = level;

    engine::Entity& cameraRoot = engine::Entity::Create("Main Camera");
    auto& camera = cameraRoot.AddComponent<engine::Camera>();
    camera.orthoSize = 640;
    camera.isMain = true;
    cameraRoot.GetTransform().SetPosition({0, 0, -10});
    engine::Entity::Create("GameMain").AddComponent<GameMain>();
    auto& bm = engine::Entity::Create("BoardManager").AddComponent<BoardManager>();
    bm.StartBoard();
    ASSERT_FALSE(bm.slots.empty());
    const auto clear = [&bm](int x, int y) {
      if (Chip* c = bm.GetSlot(x, y)->GetChip()) {
        c->ParentRemoveFromBoard();
        ReturnToOwnPool(c->GetEntity());
      }
    };
    const auto block = [&](int x, int y, int kind) {
      clear(x, y);
      bm.CompatibleCreateBlock(x, y, static_cast<IBlockType>(kind), 0, 0);
    };
    // Row 8: number chocolate 1-4 of four colours; the rest of the row drinks of three levels.
    for (int x = 0; x < 4; ++x) block(x, 8, 70 + x);
    for (int lv = 0; lv < 3; ++lv) block(4 + lv, 8, 51 + 3 * (lv + 1) + lv);
    block(7, 8, 51 + 3 * 5 + 2);
    block(8, 8, 51 + 0);
    // Row 7: crows, slime parent, pastry bag, jam bottles.
    block(0, 7, static_cast<int>(IBlockType::Crow));
    block(1, 7, static_cast<int>(IBlockType::MagicalCrow));
    block(2, 7, static_cast<int>(IBlockType::GreenSlime));
    block(4, 7, static_cast<int>(IBlockType::PastryBag));
    for (int c = 0; c < 3; ++c) block(6 + c, 7, 3 + c * 2);
    // Row 6: the figure, the pocket, a slime child over a chip.
    block(0, 6, static_cast<int>(IBlockType::RescueFriend));
    block(2, 6, static_cast<int>(IBlockType::Pocket));
    if (engine::Entity* child = ContentAssistant::GetItem("Obstacle_Slime_idle", bm.GetSlot(3, 7)->GetTransform().Position())) {
      child->GetTransform().SetParent(&bm.GetSlot(3, 7)->GetTransform(), true);
    }
    // Row 5: bring-down items, a cracker, a number chocolate chip of each colour's first number.
    for (int k = 0; k < 3; ++k) {
      clear(k, 5);
      engine::Entity* e = SpawnStringBlock::GetSpawnBlockObjectBringDown(k);
      Chip* item = e != nullptr ? e->GetComponent<Chip>() : nullptr;
      if (item == nullptr) continue;
      e->GetTransform().SetParent(&bm.slotGroup->GetTransform(), true);
      e->GetTransform().SetPosition(bm.GetSlot(k, 5)->GetTransform().Position());
      bm.GetSlot(k, 5)->SetChip(item);
    }
    clear(3, 5);
    bm.GetOreoCrackerChip(3, 5, bm.GetSlot(3, 5)->GetTransform().Position());
    if (engine::Entity* box = ContentAssistant::GetItem("Obstacle_FruitsBox", bm.GetSlot(4, 5)->GetTransform().Position())) {
      clear(4, 5);
      box->GetTransform().SetParent(&bm.GetSlot(4, 5)->GetTransform(), true);
    }
    // Row 4: crackers of one, two and three layers, rock candy of each level, a jail, a carton.
    for (int lv = 0; lv < 3; ++lv) block(lv, 4, static_cast<int>(IBlockType::Crunky_HP1) + lv);
    for (int lv = 0; lv < 3; ++lv) bm.GetSlot(3 + lv, 4)->GenerateRockCandy(lv + 1);
    block(6, 4, static_cast<int>(IBlockType::ChocolateJail));
    block(7, 4, static_cast<int>(IBlockType::MilkCarton));
    // Row 3 on jelly and row 2 in milk, under chips of the board's colours.
    for (int x = 0; x < 9; ++x) {
      // Painted as a jelly level's start leaves it, without that level's paint-in effects.
      bm.GetSlot(x, 3)->GenerateJellyLayer();
      if (engine::SpriteRenderer* jelly = bm.GetSlot(x, 3)->JellyLayer.Get()) jelly->SetEnabled(true);
      bm.GetSlot(x, 2)->FillMilkTile();
    }
    app.RunFrames(2);
    // Number 1 wakes: its block turns into the chip of its colour.
    NumberChocolateBlock::ActiveNumberChocolateOnBoard(1);
    app.RunFrames(30);

    std::filesystem::create_directories(test::ScreenshotDir());
    const std::filesystem::path file = test::ScreenshotDir() / "obstacles.png";
    ASSERT_TRUE(app.SaveScreenshot(file.string()).Ok());
    EXPECT_TRUE(std::filesystem::file_size(file) > 1000);
  }
  MapData::ClearStores();
  MapData::main.reset();
}

}  // namespace
}  // namespace game
