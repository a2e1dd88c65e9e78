/*
 * Exercises the popup stack and its waiting queue on a bare engine runtime, with a recorder that
 * makes a few kinds openable and logs what was shown. Open puts a popup on top at once, while Add
 * shows one only when nothing is open and otherwise lets it wait. Closing uncovers the popup
 * below, and once the stack is empty the oldest waiting popup is opened. Popups report back
 * through OnEventOK and OnEventClose, which lead to the manager closing them and to the callbacks
 * given on opening. The manager is a singleton, so the tests reach it through Instance and read
 * its public state directly.
 */
#include "ui/framework/PopupManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "data/player/PlayerDataManager.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/Recorders.h"
#include "ui/framework/PopupCommon.h"

namespace game {
namespace {

using test::PopupRecorder;

// Members are built in declaration order and destroyed in reverse, so the runtime exists before
// the recorder and outlives it. Keep rt first when adding members.
class PopupManagerTest : public ::testing::Test {
 protected:
  engine::Runtime rt;
  PopupRecorder popups{PopupType::PopupCommonInfo, PopupType::PopupGameStart, PopupType::PopupSetting,
                       PopupType::PopupPiggyBank};
  PopupManager& manager = PopupManager::Instance();
};

TEST_F(PopupManagerTest, OpenStacksOnTopAndCloseReturnsToTheOneBelow) {
  Popup* first = manager.Open(PopupType::PopupGameStart);
  Popup* second = manager.Open(PopupType::PopupSetting);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(popups.Kinds(), (std::vector<PopupType>{PopupType::PopupGameStart, PopupType::PopupSetting}));
  EXPECT_EQ(manager.CurrentPopup.Get(), second);
  EXPECT_EQ(manager.CurrentPopupType, PopupType::PopupSetting);
  // The covered popup still counts as open: this query looks through the stack, not just at its
  // top.
  EXPECT_TRUE(manager.IsOpendPopupObject(PopupType::PopupGameStart));

  // Each Close takes one level off: PopupSetting goes first and uncovers the same PopupGameStart
  // object, then the second Close empties the stack and the type falls back to PopupNone.
  manager.Close();
  EXPECT_EQ(manager.CurrentPopup.Get(), first);
  EXPECT_EQ(manager.CurrentPopupType, PopupType::PopupGameStart);
  manager.Close();
  EXPECT_FALSE(manager.IsOpenPopupNow());
  EXPECT_EQ(manager.CurrentPopupType, PopupType::PopupNone);
}

TEST_F(PopupManagerTest, OpeningTheKindOnTopReturnsItAndKeepsItsCallbacks) {
  int firstOk = 0;
  int secondOk = 0;
  Popup* popup = manager.Open(PopupType::PopupGameStart, true, {}, [&] { ++firstOk; });
  // The second request's callback is discarded, neither merged nor kept for later, so the OK below
  // raises firstOk to 1 and leaves secondOk at 0.
  Popup* again = manager.Open(PopupType::PopupGameStart, true, {}, [&] { ++secondOk; });
  EXPECT_EQ(again, popup);
  EXPECT_EQ(popups.Log().size(), 1u);
  popup->OnEventOK();
  EXPECT_EQ(firstOk, 1);
  EXPECT_EQ(secondOk, 0);
}

TEST_F(PopupManagerTest, AKindWithoutATemplateOpensNothing) {
  // PopupShopCoin is not among the kinds given to the recorder. Open answers with null, so callers
  // have to check its result before using it.
  EXPECT_EQ(manager.Open(PopupType::PopupShopCoin), nullptr);
  EXPECT_FALSE(manager.Add(PopupType::PopupShopCoin));
  EXPECT_FALSE(manager.IsOpenPopupNow());
}

TEST_F(PopupManagerTest, AddWaitsOnePerKindUntilEveryPopupIsClosed) {
  // A false from Add does not mean that nothing was shown. It says the request was not queued,
  // which covers a popup shown at once, a repeated kind and a kind without a template.
  EXPECT_FALSE(manager.Add(PopupType::PopupGameStart)) << "nothing open: shown at once, not queued";
  std::vector<std::string> closed;
  EXPECT_TRUE(manager.Add(PopupType::PopupPiggyBank, {}, true, [&] { closed.push_back("first"); }));
  EXPECT_FALSE(manager.Add(PopupType::PopupPiggyBank, {}, true, [&] { closed.push_back("second"); }))
      << "a second request of a waiting kind is dropped";
  EXPECT_TRUE(manager.Add(PopupType::PopupSetting));
  EXPECT_EQ(popups.Kinds(), (std::vector<PopupType>{PopupType::PopupGameStart}));

  // The queue moves only when the stack runs empty. This Close removes the sole open popup, so
  // PopupPiggyBank opens while PopupSetting goes on waiting.
  manager.Close();
  EXPECT_EQ(popups.Kinds(), (std::vector<PopupType>{PopupType::PopupGameStart, PopupType::PopupPiggyBank}));
  EXPECT_EQ(manager.CurrentPopupType, PopupType::PopupPiggyBank) << "one at a time, oldest first";
  // Closing through the popup's own event runs its close callback as well as removing it, and that
  // in turn lets PopupSetting out of the queue.
  manager.CurrentPopup->OnEventClose();
  EXPECT_EQ(closed, (std::vector<std::string>{"first"})) << "the first request's callbacks stay";
  EXPECT_EQ(manager.CurrentPopupType, PopupType::PopupSetting);
}

TEST_F(PopupManagerTest, ACallbackRunsAfterItsPopupClosedSoItMayOpenTheNext) {
  // The callback opens a popup from inside the OK of another. Were it run before the close,
  // PopupPiggyBank would lie on top when the close came and would be the one removed.
  Popup* start = manager.Open(PopupType::PopupGameStart, true, {}, [&] { manager.Open(PopupType::PopupPiggyBank); });
  start->OnEventOK();
  EXPECT_EQ(manager.CurrentPopupType, PopupType::PopupPiggyBank);
  EXPECT_FALSE(manager.IsOpendPopupObject(PopupType::PopupGameStart));
}

TEST_F(PopupManagerTest, AHeldOkRunsItsCallbackAndStaysOpen) {
  int ok = 0;
  // The final true is the hold: OK then runs the callback without closing, and the popup stays
  // until something else closes it.
  Popup* popup = manager.Open(
      PopupType::PopupGameStart, true, {}, [&] { ++ok; }, {}, true);
  popup->OnEventOK();
  EXPECT_EQ(ok, 1);
  EXPECT_EQ(manager.CurrentPopup.Get(), popup);
}

TEST_F(PopupManagerTest, CloseAllKeepsTheWaitingPopupsQueued) {
  manager.Open(PopupType::PopupGameStart);
  manager.Open(PopupType::PopupSetting);
  ASSERT_TRUE(manager.Add(PopupType::PopupPiggyBank));
  manager.CloseAllPopup(false);
  EXPECT_FALSE(manager.IsOpenPopupNow());
  EXPECT_EQ(manager.waitingPopups.size(), 1u) << "no popup may be opened into a stack being emptied";
  // Two log entries mean that only the two direct Open calls showed anything; the waiting
  // PopupPiggyBank was not opened on the way.
  EXPECT_EQ(popups.Log().size(), 2u);
}

TEST_F(PopupManagerTest, OpenCommonPopupFillsTheTexts) {
  PopupCommon* common = manager.OpenCommonPopup(PopupType::PopupCommonInfo, "Error", "Sorry");
  ASSERT_NE(common, nullptr);
  engine::Text& title = engine::Entity::Create("Title", nullptr, true).AddComponent<engine::Text>();
  engine::Text& message = engine::Entity::Create("Message", nullptr, true).AddComponent<engine::Text>();
  message.text = "template text";
  // The labels are attached after opening, so the texts passed to OpenCommonPopup never reach them
  // and SetText has to be called again.
  common->TextTitle = &title;
  common->TextMessage = &message;
  common->SetText("Notice", "");
  EXPECT_EQ(title.text, "Notice");
  EXPECT_EQ(message.text, "template text") << "an empty text keeps the template's";
}

TEST_F(PopupManagerTest, ABlockerTapClosesOnlyAPopupOpenedWithBackClose) {
  manager.Open(PopupType::PopupGameStart, false);
  manager.OnPressBlocker();
  EXPECT_TRUE(manager.IsOpenPopupNow());
  // The tap acts on the top popup alone. PopupSetting allows it and goes, leaving PopupGameStart,
  // which ignored the same tap a moment before.
  manager.Open(PopupType::PopupSetting, true);
  manager.OnPressBlocker();
  EXPECT_EQ(manager.CurrentPopupType, PopupType::PopupGameStart);
}

TEST_F(PopupManagerTest, TheBlockerStaysWhilePopupsRemainAndGoesWithTheLast) {
  engine::Entity& blocker = engine::Entity::Create("BackBlocking", nullptr, true);
  blocker.SetActive(false);
  manager.ObjBackBlocking = &blocker;
  Popup* first = manager.Open(PopupType::PopupGameStart);
  EXPECT_TRUE(blocker.IsActive());
  Popup* second = manager.Open(PopupType::PopupSetting, true, {}, {}, {}, false, false, false, false, false, false);
  // Switched off by hand so that the check after Close proves the manager activates the uncovered
  // popup itself.
  first->GetEntity().SetActive(false);
  EXPECT_TRUE(blocker.IsActive()) << "a popup without blocking leaves the blocker shown";
  ASSERT_NE(second, nullptr);
  manager.Close();
  EXPECT_TRUE(first->GetEntity().IsActive()) << "the popup below is active again";
  EXPECT_TRUE(blocker.IsActive());
  manager.Close();
  EXPECT_FALSE(blocker.IsActive());
}

// Stands outside the fixture because it needs the two shop kinds in its recorder.
TEST(PopupManagerShop, TheCoinButtonOpensTheShopTheDoubledOneForThoseWhoHaveIt) {
  engine::Runtime rt;
  test::PopupRecorder popups{PopupType::PopupShopCoin, PopupType::PopupCoinDoubleShop};
  PopupManager& manager = PopupManager::Instance();
  PlayerDataManager& player = PlayerDataManager::Instance();
  player.EnabledDoubleShopCoin = false;
  manager.OpenPopupShopCoin();
  EXPECT_EQ(manager.CurrentPopupType, PopupType::PopupShopCoin) << "no event runs: the shop";
  // Empties the stack, so that the second shop opens on its own and not over the first.
  manager.CloseAllPopup();
  player.EnabledDoubleShopCoin = true;
  manager.OpenPopupShopCoin();
  EXPECT_EQ(manager.CurrentPopupType, PopupType::PopupCoinDoubleShop);
  EXPECT_EQ(AppEventManager::m_TempBox().adAccessedBy, AppEventManager::AdAccessedBy::Coin_Store_Automatic_Popup);
  EXPECT_TRUE(manager.CurrentPopup->enableBackBlockingClose);
  // The flag belongs to a singleton, so it is put back before the test ends.
  player.EnabledDoubleShopCoin = false;
}

}  // namespace
}  // namespace game
