/*
 * Draws live boards headless, saves a PNG of each scene and checks board state and draw order on
 * the way. A test makes a BoardPicture, puts a level into MapData::main, calls StartBoard, lets
 * frames run so that the board settles, and then saves. Scrolls, board changes and turns are
 * routines: the test starts one, steps frames and watches a flag or the routine's handle to know
 * where it is. MapData::main, its stores and the hooks are process-wide, so BoardPicture clears
 * them at both ends of its life. The last test also sorts the draw log by slot, to compare what
 * was drawn before, during and after a turn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/Slot.h"
#include "board/model/GoalTarget.h"
#include "board/model/LevelTables.h"
#include "board/model/MapBoardData.h"
#include "board/model/PacketGameMapData.h"
#include "board/model/MapData.h"
#include "board/model/MapDataHooks.h"
#include "board/model/MapDataRotationSlot.h"
#include "engine/app/App.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "engine/render/RecordingBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureIO.h"
#include "play/GameMain.h"
#include "play/PlayHooks.h"
#include "support/HeadlessApp.h"
#include "support/Screenshots.h"

namespace game {
namespace {

// Empties the level state that outlives a single test. It runs before a scene is built, in case an
// earlier test left something behind, and again when the scene goes.
void CleanLevelState() {
  MapData::ClearStores();
  MapData::main.reset();
  MapDataHooks::Get().Clear();
  PlayHooks::Get().Clear();
}

// A game scene reduced to a camera, the level controller and the board, drawn headless for
// people to look at; the checks only make sure each picture shows something.
class BoardPicture {
 public:
  // The app is constructed in the initialiser list, so it already exists when the body creates
  // entities.
  BoardPicture() : app_(Config()) {
    CleanLevelState();
    engine::Entity& cameraRoot = engine::Entity::Create("Main Camera");
    auto& camera = cameraRoot.AddComponent<engine::Camera>();
    camera.orthoSize = 640;
    camera.isMain = true;
    cameraRoot.GetTransform().SetPosition({0, 0, -10});
    gm = &engine::Entity::Create("GameMain").AddComponent<GameMain>();
    bm = &engine::Entity::Create("BoardManager").AddComponent<BoardManager>();
  }
  // A destructor's body runs before its members are destroyed, so the level state and hooks are
  // cleared while app_ is still alive.
  ~BoardPicture() { CleanLevelState(); }

  // A shipped level as the level start reads it.
  ::testing::AssertionResult LoadShipped(int levelNumber) {
    // The tables must be installed before LoadForPlay is asked for a level. MapData::main is set
    // only once both steps have succeeded; a failure returns its error text for the caller's
    // ASSERT_TRUE to print.
    auto tables = LoadLevelTables();
    if (!tables.Ok()) return ::testing::AssertionFailure() << tables.ErrorText();
    InstallLevelTables(*tables);
    auto level = MapData::LoadForPlay(levelNumber);
    if (!level.Ok()) return ::testing::AssertionFailure() << level.ErrorText();
    MapData::main = std::make_shared<MapData>(std::move(*level));
    return ::testing::AssertionSuccess();
  }

  // A plain board of random chips fed from the top row, with one three-cell turning square in
  // its middle (centre 4, 4): the square's pictures do not depend on what the shipped levels hold.
  ::testing::AssertionResult LoadTurningSquare() {
    // Builds the level and map records in memory, then takes the same install and load path as a
    // shipped level. Both records carry gid 1, the number LoadForPlay is given below.
    LevelTables tables;
    PacketGameLevelData level;
    level.gid = 1;
    level.map_count = 1;
    level.collect_data = "N1:30";
    level.move_count = 20;
    level.star_point_1 = 1000;
    level.star_point_2 = 2000;
    level.star_point_3 = 3000;
    tables.game.push_back(level);
    PacketGameMapData map;
    map.gid = 1;
    map.mid = 1;
    // Writes 81 comma-separated cells, with no comma before the first. Rows run from the bottom
    // up, so k from 72 to 80 is the ninth and top row, and those cells get "R:G" where the others
    // get "R".
    for (int k = 0; k < 81; ++k) map.board_data += std::string(k == 0 ? "" : ",") + (k >= 72 ? "R:G" : "R");
    map.drop_block_prob = "25,25,25,25,0,0";
    map.road = "-1-1:-1-1";
    map.rotation = "44:3C";
    tables.map.push_back(map);
    InstallLevelTables(tables);
    auto loaded = MapData::LoadForPlay(1);
    if (!loaded.Ok()) return ::testing::AssertionFailure() << loaded.ErrorText();
    MapData::main = std::make_shared<MapData>(std::move(*loaded));
    return ::testing::AssertionSuccess();
  }

  void RunFrames(int n) { app_.RunFrames(n); }
  const std::vector<engine::DrawRecord>& DrawLog() { return app_.DrawLog(); }
  // Tests the condition before each frame, so no frame runs if it already holds, and once more at
  // the end, so a condition met by the last allowed frame still counts. The condition can be
  // called again after it has come true and should have no side effects.
  bool RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !done(); ++i) app_.RunFrames(1);
    return done();
  }

  // Writes the picture and checks that it holds more than a few colours.
  void Save(const std::string& name) {
    std::filesystem::create_directories(test::ScreenshotDir());
    const std::filesystem::path file = test::ScreenshotDir() / (name + ".png");
    // A failed ASSERT here leaves Save only; the calling test carries on.
    ASSERT_TRUE(app_.SaveScreenshot(file.string()).Ok());
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto image = engine::DecodeImage(bytes);
    ASSERT_TRUE(image.Ok()) << image.ErrorText();
    std::set<std::uint32_t> colours;
    // Every seventh pixel in both directions is enough to count colours, and reads about one pixel
    // in 49.
    for (int y = 0; y < image->height; y += 7) {
      for (int x = 0; x < image->width; x += 7) {
        const std::uint8_t* p = image->PixelAt(x, y);
        // Packs red, green and blue into one number so that the set can compare colours: 255, 128,
        // 0 becomes 0xFF8000. Alpha is left out.
        colours.insert(static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
      }
    }
    // Cells, chips, the frame and the background: far more than one colour.
    EXPECT_GT(colours.size(), 8u);
  }

  // Set by the constructor and not owned here: the components belong to the entities they were
  // added to.
  GameMain* gm = nullptr;
  BoardManager* bm = nullptr;

 private:
  // Static, because it is called to construct app_ while the object is still being built.
  static engine::AppConfig Config() { return ::test::HeadlessGameConfig(3); }
  engine::App app_;
};

TEST(BoardScreenshot, AShippedLevelsBoardIsDrawn) {
  BoardPicture picture;
  const int levelNumber = 5;
  ASSERT_TRUE(picture.LoadShipped(levelNumber));
  picture.bm->StartBoard();
  ASSERT_FALSE(picture.bm->slots.empty());
  picture.RunFrames(120);
  picture.Save("board_level_" + std::to_string(levelNumber));
}

TEST(BoardScreenshot, AShippedDiggingLevelAfterOneScroll) {
  BoardPicture picture;
  ASSERT_TRUE(picture.LoadShipped(9));
  // The rest of the test makes sense only for a digging level, so a change to the shipped level
  // stops it here.
  ASSERT_EQ(MapData::main->target, GoalTarget::Digging);
  picture.bm->StartBoard();
  picture.RunFrames(60);
  picture.gm->CheckDiggingCondition();
  picture.bm->StartRoutine(picture.bm->ProcessDigMoveNextLine());
  // Gives the routine time to raise isProcessDigBoard. RunUntil tests before it steps, so with the
  // flag still down it would return at once, before any scroll.
  picture.RunFrames(2);
  ASSERT_TRUE(picture.RunUntil([&] { return !picture.bm->isProcessDigBoard; }, 300));
  picture.RunFrames(60);
  EXPECT_GE(MapData::main->currentLineDataIndex, 1);
  // 81 is the full nine by nine: the scroll must leave neither missing nor surplus slots.
  EXPECT_EQ(picture.bm->slots.size(), 81u);
  picture.Save("board_digging_level_9_scrolled");
}

TEST(BoardScreenshot, ABoardWithHolesShowsItsFrame) {
  BoardPicture picture;
  // Top row first: a notch, a one-cell hole, a two-cell hole, a diagonal joint and a ragged edge.
  const char* rows[9] = {
      "0 0 R R R R R 0 0", "0 R R R R R R R 0", "R R R 0 R R R R R", "R R R R R 0 0 R R", "R R R R R R R R R",
      "R R 0 R R R R R 0", "R 0 R R R R R 0 0", "R R R R 0 R R R 0", "0 R R R R R R R 0",
  };
  std::string text;
  for (int y = 0; y < 9; ++y) {
    // The drawing has its top row first but the board data starts at the bottom, so y = 0 reads
    // rows[8] and y = 8 reads rows[0].
    std::istringstream in(rows[8 - y]);
    for (std::string cell; in >> cell;) text += (text.empty() ? "" : ",") + cell;
  }
  PacketGameMapData record;
  record.gid = 1;
  record.mid = 1;
  record.board_data = text;
  auto board = MapBoardData::Read(record);
  ASSERT_TRUE(board.Ok()) << board.ErrorText();
  auto level = std::make_shared<MapData>();
  // The board goes straight into a bare MapData, without level tables or LoadForPlay.
  level->listBoardData = {*board};
  MapData::main = level;
  picture.bm->StartBoard();
  // Cell (3, 7) is in rows[1]: a filled cell straight above the one-cell hole at (3, 6).
  EXPECT_EQ(picture.bm->GetOutlineType(3, 7), BoardOutlineType::LT);
  picture.RunFrames(90);
  picture.Save("board_with_holes_outline");
}

TEST(BoardScreenshot, ATwoBoardLevelAfterTheMoveToItsSecondBoard) {
  BoardPicture picture;
  ASSERT_TRUE(picture.LoadShipped(8));
  ASSERT_EQ(MapData::main->SubMapCount(), 2);
  picture.bm->StartBoard();
  picture.RunFrames(60);
  picture.bm->StartRoutine(picture.bm->GoNextMapOrClear());
  // Waits for the flag to rise and then to fall. Waiting only for it to be down would succeed
  // before the move had begun.
  ASSERT_TRUE(picture.RunUntil([&] { return picture.gm->IsMovingNextMap; }, 600));
  ASSERT_TRUE(picture.RunUntil([&] { return !picture.gm->IsMovingNextMap; }, 600));
  picture.RunFrames(60);
  // The index counts from zero, so 1 is the second board.
  EXPECT_EQ(MapData::main->currentBoardDataIndex, 1);
  EXPECT_FALSE(picture.bm->oldSlotGroup);
  picture.Save("board_two_board_level_8_second_board");
}

TEST(BoardScreenshot, ASquareHalfWayThroughItsTurn) {
  BoardPicture picture;
  ASSERT_TRUE(picture.LoadTurningSquare());
  picture.bm->StartBoard();
  ASSERT_EQ(picture.bm->boardData->listRotationSlot.size(), 1u);
  picture.RunFrames(120);
  const engine::RoutineHandle turn = picture.gm->StartRoutine(picture.gm->DoRotationBoardEachBoard(0, true));
  // Past the scale pulse (0.24 s) and into the turn, at the level's 50 frames a second.
  picture.RunFrames(22);
  // 22 frames at 50 a second are 0.44 s; less the 0.24 s pulse, that leaves about 0.2 s of
  // turning.
  ASSERT_TRUE(turn.IsRunning());
  const engine::Transform* pivot = picture.bm->slotGroup->GetTransform().Find("rotation_center");
  ASSERT_NE(pivot, nullptr);
  // Brings the angle into -180 to 180 and drops the sign, so the direction of the turn does not
  // matter: 315 becomes -45 and then 45.
  const float z = std::fabs(std::remainder(pivot->Euler().z, 360.0f));
  EXPECT_GT(z, 15.0f) << "turning";
  EXPECT_LT(z, 75.0f) << "not yet done";
  picture.Save("board_square_mid_turn");
  EXPECT_TRUE(picture.RunUntil([&] { return !turn.IsRunning(); }, 120));
}


// What the recorder drew of one turning square, in draw order: its chips and its outline pieces.
struct SquareDraws {
  // These point into the log that was passed in and hold only while that vector is unchanged.
  std::vector<const engine::DrawRecord*> chips;
  std::vector<const engine::DrawRecord*> outline;
  // Parallel to chips, as outlineAt is to outline: the place of each record in the log. Places are
  // added in rising order, so front() is the earliest draw.
  std::vector<std::size_t> chipAt;
  std::vector<std::size_t> outlineAt;
  bool drewHidden = false;
};

SquareDraws DrawsOfSquare(const std::vector<engine::DrawRecord>& log, const MapDataRotationSlot& square) {
  SquareDraws out;
  for (std::size_t i = 0; i < log.size(); ++i) {
    const engine::DrawRecord& d = log[i];
    // Checked before the slot filter, so the mark is noticed wherever in the log it turns up.
    if (d.tag.path.find("hidden_mark") != std::string::npos) out.drewHidden = true;
    const std::size_t at = d.tag.path.find("Slot_");
    int x = -1;
    int y = -1;
    // Reads the cell from the slot's name in the path: "Slot_4x5" gives x = 4, y = 5. Records
    // outside a slot, or without both numbers, are skipped.
    if (at == std::string::npos || std::sscanf(d.tag.path.c_str() + at, "Slot_%dx%d", &x, &y) != 2) continue;
    // Columns count right from Left and rows count down from Top, size of each. With Left 3, Top 5
    // and size 3, x and y both run from 3 to 5.
    if (x < square.Left() || x >= square.Left() + square.size || y > square.Top() || y <= square.Top() - square.size) {
      continue;
    }
    // Matched by path, so records with another sprite under the same object count as outline too;
    // chips are told by the start of their sprite name.
    if (d.tag.path.find("Eff_board_light_04") != std::string::npos) {
      out.outline.push_back(&d);
      out.outlineAt.push_back(i);
    } else if (d.tag.sprite.rfind("chip_", 0) == 0) {
      out.chips.push_back(&d);
      out.chipAt.push_back(i);
    }
  }
  return out;
}

// The square lifts its slots onto the effect layer while it turns; its outline, which lies
// under the chips at rest, must not come up over them, and a hidden picture stays hidden.
TEST(BoardScreenshot, ATurningSquaresOutlineNeverDrawsOverItsChips) {
  BoardPicture picture;
  ASSERT_TRUE(picture.LoadTurningSquare());
  picture.bm->StartBoard();
  ASSERT_EQ(picture.bm->boardData->listRotationSlot.size(), 1u);
  picture.RunFrames(120);
  const MapDataRotationSlot& square = picture.bm->boardData->listRotationSlot[0];
  Slot* middle = picture.bm->GetSlot(square.centerX, square.centerY);
  ASSERT_NE(middle, nullptr);
  // A disabled picture on the square's middle slot, named so that DrawsOfSquare can find it. If
  // the lift or the landing switched renderers on without regard to their earlier state, it would
  // appear in the log.
  engine::Entity& mark = engine::Entity::Create("hidden_mark", &middle->GetTransform());
  auto& hidden = mark.AddComponent<engine::SpriteRenderer>();
  hidden.sprite = middle->GetComponent<engine::SpriteRenderer>()->sprite;
  hidden.sortingOrder = 50;
  hidden.SetEnabled(false);
  const int defaultLayer = engine::SortingLayers::Id("Default");
  const int effectLayer = engine::SortingLayers::Id("GameEffect");

  const SquareDraws rest = DrawsOfSquare(picture.DrawLog(), square);
  ASSERT_FALSE(rest.chips.empty());
  ASSERT_FALSE(rest.outline.empty()) << "the square shows its outline at rest";
  EXPECT_FALSE(rest.drewHidden);
  std::size_t restSprites = 0;
  for (std::size_t k = 0; k < rest.outline.size(); ++k) {
    if (rest.outline[k]->tag.sprite != "Eff_board_light_04") continue;
    ++restSprites;
    // Being before the earliest chip means being before all of them.
    EXPECT_LT(rest.outlineAt[k], rest.chipAt.front()) << "at rest the outline lies under the chips";
  }
  ASSERT_GT(restSprites, 0u);

  const engine::RoutineHandle turn = picture.gm->StartRoutine(picture.gm->DoRotationBoardEachBoard(0, true));
  picture.RunFrames(22);
  ASSERT_TRUE(turn.IsRunning());
  const SquareDraws mid = DrawsOfSquare(picture.DrawLog(), square);
  ASSERT_FALSE(mid.chips.empty());
  for (const engine::DrawRecord* chip : mid.chips) EXPECT_EQ(chip->tag.sortingLayer, effectLayer) << chip->tag.path;
  // No outline piece may be drawn at all mid-turn, so every one found is a failure, reported with
  // its place in the draw order.
  for (std::size_t k = 0; k < mid.outline.size(); ++k) {
    ADD_FAILURE() << "outline piece drawn mid-turn: " << mid.outline[k]->tag.path << " (draw " << mid.outlineAt[k]
                  << ", the square's first chip at " << mid.chipAt.front() << ")";
  }
  EXPECT_FALSE(mid.drewHidden) << "a hidden picture stays hidden through the lift";

  ASSERT_TRUE(picture.RunUntil([&] { return !turn.IsRunning(); }, 120));
  // Steps past the end of the routine, so that the log read next shows the landed square.
  picture.RunFrames(2);
  const SquareDraws after = DrawsOfSquare(picture.DrawLog(), square);
  EXPECT_FALSE(after.drewHidden);
  // Read from the component, because a disabled picture leaves no draw record to show its layer.
  EXPECT_EQ(hidden.sortingLayer, defaultLayer);
  for (const engine::DrawRecord* chip : after.chips) EXPECT_EQ(chip->tag.sortingLayer, defaultLayer) << chip->tag.path;
  std::size_t afterSprites = 0;
  for (std::size_t k = 0; k < after.outline.size(); ++k) {
    if (after.outline[k]->tag.sprite != "Eff_board_light_04") continue;
    ++afterSprites;
    EXPECT_EQ(after.outline[k]->tag.sortingLayer, defaultLayer);
    EXPECT_LT(after.outlineAt[k], after.chipAt.front()) << "the outline is back under the chips";
  }
  // Guards against a landing that brings back only some of the outline, which the loop above would
  // let through.
  EXPECT_EQ(afterSprites, restSprites) << "the outline is drawn again once the square has landed";
  picture.Save("board_square_after_turn");
}

}  // namespace
}  // namespace game
