/*
 * Opens the collect event's start popup in a lobby and compares its label, slider, reward, cover
 * and timer with the server table and player progress that were set up. SetUp starts the event
 * today. Open installs a single goal row and the player's progress before it opens the popup, and
 * the tests then read what the popup shows after it has run for some frames.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/player/QBTimer.h"
#include "data/server/CollectTableRow.h"
#include "economy/events/PopupBlockCollectStart.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "support/Screenshots.h"
#include "ui/framework/UIManager.h"
#include "ui/lobby/LobbyFixture.h"

namespace game {
namespace {

// The lobby with the collect event in its first day of seven, or started a week ago and over.
class BlockCollectStartTest : public test::LobbyFixture {
 protected:
  void SetUp() override {
    LobbyFixture::SetUp();
    ServerDataTable& t = ServerDataTable::Instance();
    t.BLOCK_COLLECT_ONOFF = 1;
    t.BLOCK_COLLECT_DATE = 7;
    t.BLOCK_COLLECT_NEXT_DATE = 2;
    t.BLOCK_COLLECT_STARTTIME = engine::DateTime::Now().ToIsoString().substr(0, 10);
    Player().adtest_type = "b";
  }
  void TearDown() override {
    // The server table is shared through Instance, so settings left on would reach later tests.
    ServerDataTable& t = ServerDataTable::Instance();
    t.BLOCK_COLLECT_ONOFF = 0;
    t.BLOCK_COLLECT_NEXT_DATE = 0;
    t.BLOCK_COLLECT_STARTTIME.clear();
    t.m_dicTableCurrentCollectData.clear();
    Player().adtest_type = "a";
    LobbyFixture::TearDown();
  }
  PopupBlockCollectStart& Open(int goal, int count, int collected) {
    PacketDataSpecCollect row;
    row.id = 1;
    row.block_order = 1;
    row.goal_type = goal;
    row.collect_count = count;
    row.reward_type = 1;
    row.reward_count = 25;
    auto& table = ServerDataTable::Instance().m_dicTableCurrentCollectData;
    table.clear();
    table[1] = row;
    Player().SaveCollectIdx(1);
    // SaveCollectCnt is handed the difference to the current count, not the target: going from 12
    // to 30 passes 18.
    Player().SaveCollectCnt(collected - Player().GetCollectCnt());
    Popups().CloseAllPopup();
    app->RunFrames(2);
    auto* popup = dynamic_cast<PopupBlockCollectStart*>(Popups().Open(PopupType::PopupBlockCollectStart));
    EXPECT_NE(popup, nullptr) << "the popup's own template";
    app->RunFrames(40);
    return *popup;
  }
};

TEST_F(BlockCollectStartTest, ShowsTheGoalItsRewardAndTheProgress) {
  struct Case {
    int goal, count, collected;
    const char* label;
    float value;
  };
  // 12 of 30 fills the slider to 0.4. A goal count of 0 has to give 0, not the result of dividing
  // 0 by 0.
  const Case cases[] = {{3, 30, 12, "12/30", 0.4f}, {7, 30, 30, "30/30", 1}, {3, 0, 0, "0/0", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PopupBlockCollectStart& popup = Open(c.goal, c.count, c.collected);
    EXPECT_EQ(popup._txtCurrentCnt->text, c.label);
    EXPECT_FLOAT_EQ(popup._sldCollectEvent->Value(), c.value);
    EXPECT_EQ(popup._txtRewardCnt->text, "25");
    EXPECT_FALSE(popup._objGameWait->IsActive()) << "the event runs";
    EXPECT_NE(popup._remainTimer->text, "00:00");
    UIManager& ui = UIManager::Instance();
    if (c.goal == 7) {
      EXPECT_EQ(popup._imgCurrectBlock->sprite, ui.GetServerRewardItemTypeSprite(static_cast<ServerItemIndex>(7)));
    }
    if (c.collected == 12) {
      std::filesystem::create_directories(::test::ScreenshotDir());
      EXPECT_TRUE(app->SaveScreenshot((::test::ScreenshotDir() / "event_block_collect.png").string()).Ok());
    }
  }
}

TEST_F(BlockCollectStartTest, BetweenPeriodsTheCoverStaysAndTheTimerCountsToTheNextStart) {
  ServerDataTable::Instance().BLOCK_COLLECT_STARTTIME =
      engine::DateTime::Now().AddDays(-7.5).ToIsoString().substr(0, 10);
  PopupBlockCollectStart& popup = Open(3, 30, 12);
  EXPECT_TRUE(popup._objGameWait->IsActive());
  EXPECT_NE(popup._remainTimer->text, "00:00");
}

}  // namespace
}  // namespace game
