/*
 * Tests the small goal widgets on their own: the goal icon, the game-over line, the depth digits,
 * the score target and the treasure row. Each test builds a widget from bare entities, assigns its
 * parts by hand, feeds it counts and reads back texts, sprites and active flags. A few results
 * also depend on a live GameMain or BoardManager or on the previous scene's type, which the tests
 * set up themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/live/BoardManager.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ingame_ui/CollectBlockByGameOver.h"
#include "ingame_ui/InGameUICollectBlock.h"
#include "ingame_ui/InGameUIScoreTarget.h"
#include "play/GameMain.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {
namespace {

using Kind = CollectBlockType;

// Makes a sprite with only a name and a size. Tests tell sprites apart by name or pointer, and the
// default width of 40 is what the icon's sizing is checked against.
engine::SpriteRef Sprite(const char* name, float w = 40, float h = 30) {
  auto s = std::make_shared<engine::Sprite>();
  s->rect = {0, 0, w, h};
  s->name = name;
  return s;
}

class GoalWidgets : public ::testing::Test {
 protected:
  // Wires up the parts a goal icon needs. The check is left switched on here, so SetData has to
  // hide it.
  InGameUICollectBlock& Icon() {
    engine::Entity& root = engine::Entity::Create("Goal", nullptr, true);
    auto& widget = root.AddComponent<InGameUICollectBlock>();
    widget.ImageTarget = &engine::Entity::Create("Icon", &root.GetTransform(), true).AddComponent<engine::UiImage>();
    widget.TextTargetCount = &engine::Entity::Create("Count", &root.GetTransform(), true).AddComponent<engine::Text>();
    engine::Entity& check = engine::Entity::Create("Check", &root.GetTransform(), true);
    widget.ObjCheck = &check;
    return widget;
  }
  engine::Runtime rt;
};

TEST_F(GoalWidgets, ACountBelowZeroShowsZeroAndTheCheck) {
  InGameUICollectBlock& icon = Icon();
  icon.SetData(Kind::NormalRed, 5, Sprite("red"), true);
  EXPECT_EQ(icon.TextTargetCount->text, "5");
  EXPECT_FALSE(icon.ObjCheck->IsActive());
  EXPECT_FLOAT_EQ(icon.ImageTarget->GetEntity().GetRectTransform()->SizeDelta().x, 40) << "sized to its sprite";
  // The raw count of -1 is kept in remainCnt, and only the text is held at zero.
  icon.UpdateTargetCount(-1, 0);
  EXPECT_EQ(icon.remainCnt, -1);
  EXPECT_EQ(icon.TextTargetCount->text, "0");
  EXPECT_TRUE(icon.ObjCheck->IsActive());
  icon.UpdateTargetCount(3, 0);
  EXPECT_TRUE(icon.ObjCheck->IsActive()) << "the check stays until the widget is set up again";
  // Reset returns to the count given to SetData, which is 5, and not to the latest update of 3.
  icon.Reset();
  EXPECT_FALSE(icon.ObjCheck->IsActive());
  EXPECT_EQ(icon.TextTargetCount->text, "5");
}

TEST_F(GoalWidgets, ThePathGoalShowsOnlyItsCheckOnceConnected) {
  GameMain& gm = engine::Entity::Create("GameMain").AddComponent<GameMain>();
  InGameUICollectBlock& icon = Icon();
  icon.SetData(Kind::LurivanConnect, 1, Sprite("path"), true);
  EXPECT_FALSE(icon.TextTargetCount->GetEntity().IsActive());
  EXPECT_FALSE(icon.ObjCheck->IsActive());
  // The check for this goal follows the controller's flag, so the flag is set before the update
  // that shows it.
  gm.isConnectedOnlyLurivan = true;
  icon.UpdateTargetCount(-1, 0);
  EXPECT_TRUE(icon.ObjCheck->IsActive());
}

TEST_F(GoalWidgets, ARescueGoalCountsTheFriendsOnTheBoardExceptInAnEditorTestPlay) {
  BoardManager& board = engine::Entity::Create("BoardManager").AddComponent<BoardManager>();
  // The board's 4 differs from the 7 passed to SetData, so the text reveals which number the
  // widget used.
  board.remainRescueFriendInBoard = 4;
  InGameUICollectBlock& icon = Icon();
  SceneControlManager& scenes = SceneControlManager::Instance();
  scenes.OldSceneType = SceneType::Lobby;
  icon.SetData(Kind::RescueFriend, 7, Sprite("friend"), false);
  EXPECT_EQ(icon.TextTargetCount->text, "4");
  // After the map tool the widget must use the count passed in, 6, though the board still says 4.
  scenes.OldSceneType = SceneType::MapTool;
  icon.UpdateTargetCount(6, 0);
  EXPECT_EQ(icon.TextTargetCount->text, "6");
  // The scene manager is shared, so its scene type is put back for later tests.
  scenes.OldSceneType = SceneType::None;
}

TEST_F(GoalWidgets, TheGameOverLineShowsRemainingInRedOverTheTotal) {
  engine::Entity& root = engine::Entity::Create("Line", nullptr, true);
  auto& line = root.AddComponent<CollectBlockByGameOver>();
  line.ImageTarget = &engine::Entity::Create("Icon", &root.GetTransform(), true).AddComponent<engine::UiImage>();
  line.TextTargetCount = &engine::Entity::Create("Count", &root.GetTransform(), true).AddComponent<engine::Text>();
  line.TextRemainCount = &engine::Entity::Create("Remain", &root.GetTransform(), true).AddComponent<engine::Text>();
  // With 3 left of 10, lineText holds the whole coloured line, while the two text widgets split it
  // into "3" and "/10".
  line.SetData(Kind::NormalBlue, 3, 10, Sprite("blue"));
  EXPECT_EQ(line.lineText, "<color=#ff0000ff>3</color>/10");
  EXPECT_EQ(line.TextRemainCount->text, "3");
  EXPECT_EQ(line.TextTargetCount->text, "/10");
  // A total of 0 without a check mark still writes the line; with one, only the check shows.
  line.UpdateTargetCount(2, 0);
  EXPECT_EQ(line.lineText, "<color=#ff0000ff>2</color>/0");
  engine::Entity& check = engine::Entity::Create("Check", &root.GetTransform(), true);
  line.ObjCheck = &check;
  line.UpdateTargetCount(2, 0);
  EXPECT_TRUE(check.IsActive());
  EXPECT_FALSE(line.TextTargetCount->GetEntity().IsActive());
  // Borrows the remaining-count text as the header. The expected string has two spaces and shows
  // only the first number, 4.
  line.TextTreasureHeader = line.TextRemainCount;
  line.SetDataForTreasure(4, 9);
  EXPECT_EQ(line.TextTreasureHeader->text, "4  more");
}

TEST_F(GoalWidgets, DigitSpritesOutsideTheirRangeChangeNothing) {
  engine::Entity& root = engine::Entity::Create("Depth");
  auto& depth = root.AddComponent<InGameTextDepth>();
  depth.SRCurrentNumber = &engine::Entity::Create("Current", &root.GetTransform()).AddComponent<engine::SpriteRenderer>();
  depth.SRMaxNumber = &engine::Entity::Create("Max", &root.GetTransform()).AddComponent<engine::SpriteRenderer>();
  depth.SpritesNumberFont = {Sprite("1"), Sprite("2"), Sprite("3")};
  depth.SetNumber(1, 3);
  EXPECT_EQ(depth.SRCurrentNumber->sprite, depth.SpritesNumberFont[0]);
  EXPECT_EQ(depth.SRMaxNumber->sprite, depth.SpritesNumberFont[2]);
  // A pair is taken or refused as a whole. In {2, 4} the current digit has a sprite but the
  // maximum does not, so neither renderer may change.
  for (const auto& [current, max] : std::vector<std::pair<int, int>>{{0, 3}, {2, 4}, {-5, 1}, {4, 4}}) {
    depth.SetNumber(current, max);
    EXPECT_EQ(depth.SRCurrentNumber->sprite, depth.SpritesNumberFont[0]) << current << "/" << max;
    EXPECT_EQ(depth.SRMaxNumber->sprite, depth.SpritesNumberFont[2]);
  }
}

TEST_F(GoalWidgets, AScoreTargetAdvancesOnlyAsFarAsItsRewards) {
  engine::Entity& root = engine::Entity::Create("Target", nullptr, true);
  auto& target = root.AddComponent<InGameUIScoreTarget>();
  target.TextTargetScore = &engine::Entity::Create("Text", &root.GetTransform(), true).AddComponent<engine::Text>();
  target.UpdateScore(100);  // no targets yet
  // Three targets but two rewards make index 1 the last that can be reached. A score of 5000
  // passes all three targets, yet the widget stops at 2,000, and repeating the score does not move
  // it on.
  target.SetData({1000, 2000, 3000}, {ServerItemIndex::Coin, ServerItemIndex::BoosterHammer});
  EXPECT_EQ(target.TextTargetScore->text, "1,000");
  target.UpdateScore(5000);
  target.UpdateScore(5000);
  EXPECT_EQ(target.reachedTargetPointIndex, 1);
  EXPECT_EQ(target.TextTargetScore->text, "2,000");
}

TEST_F(GoalWidgets, TreasureFindsFillTheirGradesSlotsInOrder) {
  engine::Entity& root = engine::Entity::Create("Treasure", nullptr, true);
  auto& row = root.AddComponent<InGameUICollectBlockTreasure>();
  row.ObjBaseTreasure = &engine::Entity::Create("0", &root.GetTransform(), true).AddComponent<engine::UiImage>();
  row.SpriteTreasuresByGrade = {Sprite("g1"), Sprite("g2"), Sprite("g3")};
  row.SpriteTreasuresDisableByGrade = {Sprite("d1"), Sprite("d2"), Sprite("d3")};
  // One find of grade 1, one of grade 2 and two of grade 3 make four slots, laid out from the
  // highest grade down: d3, d3, d2, d1.
  row.SetData(1, 1, 2);
  ASSERT_EQ(row.listImageTreasures.size(), 4u);
  const std::vector<std::string> empty{"d3", "d3", "d2", "d1"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(row.listImageTreasures[i]->sprite->name, empty[i]) << i;
  // The arguments are the finds left and the grade. Grade 3 has two slots, so one left means that
  // its first slot is filled.
  row.UpdateTargetCount(1, 3);  // the first grade-3 find: one left
  EXPECT_EQ(row.listImageTreasures[0]->sprite->name, "g3");
  // Nothing left of the single grade 1 treasure fills its only slot, the last in the row.
  row.UpdateTargetCount(0, 1);
  EXPECT_EQ(row.listImageTreasures[3]->sprite->name, "g1");
  // With one grade 2 treasure, -3 left would mean four finds, which runs past the end of the row.
  row.UpdateTargetCount(-3, 2);  // outside the row: nothing
  EXPECT_EQ(row.listImageTreasures[2]->sprite->name, "d2");
}

}  // namespace
}  // namespace game
