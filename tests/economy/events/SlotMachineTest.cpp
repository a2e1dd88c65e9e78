/*
 * Checks the Halloween and Saint Patrick slot machine popups by opening them in the running game,
 * calling their press handlers and stepping frames. A press draws a row from the loaded reward
 * table, and the tests follow its prize, gauge count and free spin through the player data, the
 * secure store, analytics events and widgets, first at the draw and again after the reels stop.
 * Reward rows, player values and the installed clock are global state that outlives a test, so the
 * fixture sets them up front and resets the shared tables, sink and clock at the end. Tables and
 * flags are set before a machine opens, since its drawable rows and labels are filled in by the
 * time Open returns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/util/ProportionValue.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "economy/events/CommonServerDataTable.h"
#include "economy/events/CommonUserLocalData.h"
#include "economy/events/PopupDataHalloweenSlot.h"
#include "economy/events/PopupSlotGame.h"
#include "economy/events/SlotGameReel.h"
#include "economy/shop/ShopFixture.h"
#include "economy/shop/StartPackData.h"
#include "engine/input/Input.h"
#include "engine/time/DateTime.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "play/SFXIndex.h"
#include "services/analytics/AppEventTempBox.h"
#include "ui/Recorders.h"
#include "ui/framework/SoundSFX.h"

namespace game {
namespace {

using Item = ServerItemIndex;

// Event 1 is Halloween and 2 is Saint Patrick; table 1 serves the daily free spin and table 2 the
// other spins. The probability is a weight, and a row with weight 0 stays in the table but cannot
// be drawn.
PacketDataSpecEventReward Row(int event, int table, Item item, int amount, int prob) {
  PacketDataSpecEventReward row;
  row.event_type = event;
  row.table_type = table;
  row.item_index = static_cast<int>(item);
  row.item_amount = amount;
  row.prob = prob;
  return row;
}

// The game's interface on a fake clock in the Halloween season, with the test's own reward rows
// for both machines: the Halloween free-spin table pays 50 coins, its paid table a hammer; Saint
// Patrick pays 20 coins or a shuffle.
class SlotMachineTest : public test::ShopTest {
 protected:
  SlotMachineTest() {
    // The fake clock goes in before any event state is touched, so that the season and free-spin
    // checks below see the October date and not the machine's real time.
    engine::WallClock::Install(&clock);
    clock.Set(engine::TimePoint(std::chrono::milliseconds(engine::DateTime::FromLocal(2025, 10, 25, 8, 0, 0, 0).UnixMillis())));
    Rows({Row(1, 1, Item::Coin, 50, 1), Row(1, 2, Item::BoosterHammer, 2, 1), Row(2, 1, Item::Coin, 20, 1),
          Row(2, 2, Item::BoosterShuffle, 1, 1)});
    // Both events start with the special shop on and no daily spin waiting, so a test that needs
    // the daily spin turns it on itself before opening the machine.
    for (UserLocalSlotEventTime* state : {Halloween(), Saint()}) {
      state->IsSpecialShop = true;
      state->UpdateFreeSpin(false);
    }
    Player().SlotLuckyGaugeValue = 0;
    Player().SaintSlotLuckyGaugeValue = 0;
    SetCoins(100);
  }
  // Popups are closed first, while the reward rows and the fake clock they may use are still in
  // place, and the waiting queue is emptied so that no popup carries over into the next test. The
  // clock is uninstalled last, but still before the member it points to is destroyed.
  ~SlotMachineTest() override {
    Popups().CloseAllPopup();
    Popups().waitingPopups.clear();
    CommonServerDataTable::Instance().LoadTableSpecSeasonEventReward({});
    ServerDataTable::Instance().HalloweenAutoPopup = 1;
    AppEventManager::Instance().SetSink(nullptr);
    engine::WallClock::Install(nullptr);
  }

  static void Rows(const std::vector<PacketDataSpecEventReward>& rows) {
    CommonServerDataTable::Instance().LoadTableSpecSeasonEventReward(rows);
  }
  CommonUserLocalData& Registry() {
    return *dynamic_cast<CommonUserLocalData*>(PlayerDataManager::Instance().commonUserLocalData.get());
  }
  // Both accessors return the common base type, which lets the constructor and the tests treat the
  // two events alike.
  UserLocalSlotEventTime* Halloween() { return Registry().GetData<UserLocalHalloweenTime>(); }
  UserLocalSlotEventTime* Saint() { return Registry().GetData<UserLocalSaintTime>(); }
  // Empties the purse before filling it, so the result is exact whatever was there: from 150
  // coins, SetCoins(4) takes 150 and adds 4.
  void SetCoins(int coins) {
    (void)Player().DecreaseCoin(Player().Coin());
    Player().IncreaseCoin(coins);
  }
  // The returned reference is good until the popup is closed. Empty data stands for a machine that
  // came up by itself, which the slot result event later reports as an automatic popup.
  PopupSlotMachine& Open(PopupType type = PopupType::PopupSlotGame, std::shared_ptr<IPopupData> data = {}) {
    auto* machine = dynamic_cast<PopupSlotMachine*>(
        Popups().Open(type, true, {}, {}, {}, false, false, false, false, false, true, std::move(data)));
    EXPECT_NE(machine, nullptr);
    app.RunFrames(2);
    return *machine;
  }
  // An empty reference counts as hidden, so the active flag is read only from an entity that
  // exists.
  static bool Shown(const engine::Ref<engine::Entity>& e) { return e.Get() != nullptr && e->IsActive(); }
  // Until the spin has given input back; the reward popup then stands over the machine.
  void FinishSpin(const PopupSlotMachine& machine) {
    // The 600 frames are an upper limit, so a spin that does not end cannot hang the test. The two
    // further frames give the reward popup time to appear.
    app.RunUntil([&] { return !machine.IsSpinning(); }, 600);
    app.RunFrames(2);
  }
  // Collects the row indices the machine can draw next, with repeats folded together. Indices
  // count within the event's own rows, so with the fixture's rows 0 is Halloween's free-spin row
  // and 1 its paid row.
  std::set<int> DrawnRows(const PopupSlotMachine& machine) {
    std::set<int> rows;
    for (const auto& e : machine.prob) rows.insert(e.Value());
    return rows;
  }

  // Installed by address, so it has to live as long as the installation does; the destructor body
  // uninstalls it before members are destroyed.
  engine::FakeWallClock clock;
};

// Symbols: coin 5; a coin prize shows one coin below 10, two below 50, three from 50; the decoys
// of one spin are distinct and never the coin. Item rows show their symbol three times.
TEST_F(SlotMachineTest, ReelSymbolsFollowTheRowDrawn) {
  PopupSlotMachine& machine = Open();
  struct Case {
    Item item;
    int amount;
    int coins;  // coin symbols, from the left; -1: three of `symbol`
    int symbol;
  };
  // The coin amounts sit on both sides of each limit: 9 and 10 around the step to two coins, 49
  // and 50 around the step to three.
  const Case cases[] = {{Item::Coin, 9, 1, 5},        {Item::Coin, 10, 2, 5},           {Item::Coin, 49, 2, 5},
                        {Item::Coin, 50, 3, 5},       {Item::BoosterHBomb, 1, -1, 1},   {Item::BoosterVBomb, 1, -1, 6},
                        {Item::BoosterShuffle, 1, -1, 0}, {Item::PreBoosterPlusMove, 3, -1, 7},
                        {Item::CouponPoint, 1, -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.item) << " x" << c.amount);
    // Decoys are random, so each case runs over 40 fixed seeds; a failure can be repeated, and a
    // clash that only some draws produce has many chances to show.
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
      ProportionValue<>::SharedRandom().Seed(seed);
      // The prize is put in by hand, so SetReel is checked on its own, without a draw, a payment
      // or a running spin.
      machine.reward = Row(1, 2, c.item, c.amount, 1);
      machine.SetReel();
      ASSERT_EQ(machine.resultRealValue.size(), 3u);
      if (c.coins < 0) {
        EXPECT_EQ(machine.resultRealValue, std::vector<int>(3, c.symbol));
        continue;
      }
      for (int i = 0; i < 3; ++i) {
        if (i < c.coins) {
          EXPECT_EQ(machine.resultRealValue[i], 5);
        } else {
          EXPECT_NE(machine.resultRealValue[i], 5) << "a decoy is never the coin";
        }
      }
      // Only a one-coin result has two decoys to compare. For 9 coins the reels hold the coin at
      // index 0 and decoys at 1 and 2; for 10 coins just index 2 is a decoy.
      if (c.coins == 1) {
        EXPECT_NE(machine.resultRealValue[1], machine.resultRealValue[2]) << "distinct decoys";
      }
    }
  }
}

// The daily free spin draws from table 1 only; it is marked used and the next draw is table 2's.
// Everything is kept at the draw, before the reels stop.
TEST_F(SlotMachineTest, TheFreeSpinDrawsTableOneThenTableTwoAndIsKeptAtTheDraw) {
  Halloween()->UpdateFreeSpin(true);
  PopupSlotMachine& machine = Open();
  EXPECT_EQ(DrawnRows(machine), (std::set<int>{0}));
  EXPECT_TRUE(Shown(machine.ObjButtonFreeSpin));
  EXPECT_FALSE(Shown(machine.ObjButtonSpin)) << "Halloween hides the paid button while a free spin waits";
  machine.OnEventFreeSpin();
  ASSERT_TRUE(machine.IsSpinning());
  EXPECT_FALSE(engine::EventSystem::Get().IsEnabled()) << "input is locked for the spin";
  // The purse already holds 100 + 50 while the reels still turn, so a spin that is cut short
  // cannot lose its prize.
  EXPECT_EQ(Player().Coin(), 150) << "granted at the draw";
  EXPECT_TRUE(UIManager::holdOnUpdateCoin) << "the coin display waits for the prize";
  EXPECT_FALSE(Halloween()->IsFreeSpin);
  // Read from the store and not from the player object, which proves the save. The default of -1
  // keeps a key that was not written from passing as a count.
  EXPECT_EQ(PlayerDataManager::Stores().Secure().GetInt("SlotLuckyGaugeValue", -1), 1);
  EXPECT_EQ(machine.textLucyGaugeValue->text, "0/10") << "shown only after the reels";
  FinishSpin(machine);
  EXPECT_TRUE(engine::EventSystem::Get().IsEnabled());
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupRewardItems);
  EXPECT_FALSE(Shown(machine.ObjView)) << "the body hides under the reward";
  EXPECT_EQ(machine.textLucyGaugeValue->text, "1/10");
  EXPECT_EQ(DrawnRows(machine), (std::set<int>{1}));
  EXPECT_FALSE(Shown(machine.ObjButtonFreeSpin));
  EXPECT_TRUE(Shown(machine.ObjButtonSpin));
  Popups().Close();
  app.RunFrames(2);
  EXPECT_TRUE(Shown(machine.ObjView));
}

// A full gauge gives a free spin from table 2 and starts the gauge over at 1; with the daily spin
// ready too, one spin uses both.
TEST_F(SlotMachineTest, AFullGaugeGivesAFreeSpinAndStartsOver) {
  // The two rounds differ in the table drawn: with the daily spin ready the draw comes from table
  // 1 and pays 50 coins, without it from table 2, which gives hammers and leaves the purse at 100.
  for (bool daily : {false, true}) {
    SCOPED_TRACE(daily ? "daily spin ready" : "no daily spin");
    Halloween()->UpdateFreeSpin(daily);
    Player().SlotLuckyGaugeValue = 10;
    SetCoins(100);
    PopupSlotMachine& machine = Open();
    EXPECT_EQ(machine.textLucyGaugeValue->text, "10/10");
    EXPECT_TRUE(Shown(machine.ObjLucySlotMachine));
    EXPECT_TRUE(Shown(machine.ObjButtonFreeSpin));
    EXPECT_EQ(DrawnRows(machine), (std::set<int>{daily ? 0 : 1}));
    machine.OnEventFreeSpin();
    FinishSpin(machine);
    EXPECT_EQ(Player().Coin(), daily ? 150 : 100) << "nothing paid";
    // The spin that uses up the full gauge is itself counted, so the gauge goes from 10 to 1 and
    // not to 0.
    EXPECT_EQ(Player().SlotLuckyGaugeValue, 1);
    EXPECT_FALSE(Halloween()->IsFreeSpin);
    EXPECT_FALSE(Shown(machine.ObjLucySlotMachine));
    Popups().CloseAllPopup();
    app.RunFrames(2);
  }
}

// A paid spin takes 5 coins; with fewer, the event's sale opens while its special shop is on,
// else the coin shop, each with its coin category.
TEST_F(SlotMachineTest, FiveCoinsSpinAndFourOpenTheSaleOrTheShop) {
  auto sink = std::make_shared<test::RecordingAnalyticsSink>();
  test::StartAnalytics(app.GetRuntime(), sink);
  {
    // Exactly the price, so this is the lowest balance that may spin; the cases further down use
    // 4, one coin short.
    SetCoins(5);
    // Boosters are not reset by the fixture, so the check compares against the count held before
    // the spin.
    const int hammers = Player().BoosterCount[static_cast<std::size_t>(BoosterType::Hammer)];
    PopupSlotMachine& machine = Open();
    machine.OnEventSpin();
    EXPECT_EQ(Player().Coin(), 0);
    ASSERT_TRUE(machine.IsSpinning());
    const auto consumed = std::find_if(sink->events.begin(), sink->events.end(),
                                        [](const auto& e) { return e.name == "COIN_CONSUMED_M"; });
    ASSERT_NE(consumed, sink->events.end());
    EXPECT_EQ(consumed->Find("PLAYER_COIN_BALANCE_BEFORE_EVENT")->value, AppEventParameter::Value(std::int64_t{5}));
    EXPECT_EQ(consumed->Find("PLAYER_COIN_BALANCE_AFTER_EVENT")->value, AppEventParameter::Value(std::int64_t{0}));
    // The event names the prize, two hammers, and is already recorded before the reels stop, so it
    // is sent after the draw but does not wait for the result.
    EXPECT_EQ(consumed->Find("SPECIFIC_TYPE")->value, AppEventParameter::Value(std::string("HalloweenSlot : Hammer (2)")));
    FinishSpin(machine);
    EXPECT_EQ(Player().BoosterCount[static_cast<std::size_t>(BoosterType::Hammer)], hammers + 2);
    Popups().CloseAllPopup();
    app.RunFrames(2);
  }
  struct Case {
    PopupType machine;
    bool specialShop;
    PopupType opens;
    AppEventManager::CoinCategory category;
  };
  using C = AppEventManager::CoinCategory;
  const Case cases[] = {{PopupType::PopupSlotGame, true, PopupType::PopupSlotSale, C::Halloween_Slot},
                        {PopupType::PopupSlotGame, false, PopupType::PopupShopCoin, C::Halloween_Event},
                        {PopupType::PopupSaintPatrick, true, PopupType::PopupSaintSale, C::SaintPatrick_Slot},
                        {PopupType::PopupSaintPatrick, false, PopupType::PopupShopCoin, C::SaintPatrick_Event}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.opens));
    SetCoins(4);
    // Both events get the flag, so a case need not know which machine reads which state.
    Halloween()->IsSpecialShop = c.specialShop;
    Saint()->IsSpecialShop = c.specialShop;
    PopupSlotMachine& machine = Open(c.machine);
    machine.OnEventSpin();
    EXPECT_FALSE(machine.IsSpinning());
    EXPECT_EQ(Player().Coin(), 4);
    EXPECT_EQ(Popups().CurrentPopupType, c.opens);
    EXPECT_EQ(AppEventManager::m_TempBox().coinCategory, c.category);
    Popups().CloseAllPopup();
    app.RunFrames(2);
  }
}

// Option 1 leaves the machine on top and option 2 brings up the sale at opening, without a press.
// The option is set before each Open, and the fixture's destructor puts it back to 1.
TEST_F(SlotMachineTest, TheServerCanAskForTheShopAtOpening) {
  for (const auto& [option, opens] : {std::pair{1, PopupType::PopupSlotGame}, std::pair{2, PopupType::PopupSlotSale}}) {
    SCOPED_TRACE(option);
    ServerDataTable::Instance().HalloweenAutoPopup = option;
    Open();
    EXPECT_EQ(Popups().CurrentPopupType, opens);
    Popups().CloseAllPopup();
    app.RunFrames(2);
  }
}

// Saint Patrick lights the pay-table row of the prize; a prize without a row keeps the last one.
TEST_F(SlotMachineTest, SaintPatrickLightsThePrizeRow) {
  struct Case {
    Item item;
    int amount;
    int row;  // -1: unchanged
  };
  // The coin limits are tried from both sides: 100 lights row 0, 99 and 15 light row 1, and 14
  // falls to row 2. Shuffle and plus-move have no row, which TableIndexOf reports as an empty
  // optional, turned into -1 here.
  const Case cases[] = {{Item::Coin, 100, 0}, {Item::Coin, 99, 1}, {Item::Coin, 15, 1}, {Item::Coin, 14, 2},
                        {Item::PreBoosterSimpleBomb, 1, 3}, {Item::BoosterCandyPack, 1, 4}, {Item::BoosterHBomb, 1, 5},
                        {Item::BoosterVBomb, 1, 6}, {Item::BoosterHammer, 1, 7}, {Item::PreBoosterHBomb, 1, 8},
                        {Item::BoosterShuffle, 1, -1}, {Item::PreBoosterPlusMove, 1, -1}};
  for (const Case& c : cases) {
    const auto row = PopupSaintPatrick::TableIndexOf(Row(2, 2, c.item, c.amount, 1));
    EXPECT_EQ(row.value_or(-1), c.row) << static_cast<int>(c.item) << " x" << c.amount;
  }

  Saint()->UpdateFreeSpin(true);
  auto& machine = dynamic_cast<PopupSaintPatrick&>(Open(PopupType::PopupSaintPatrick));
  // Stops the test unless there are nine effects, because the loop below indexes all of them.
  ASSERT_EQ(machine._endTableEffect.size(), 9u);
  auto* spin = machine.ObjButtonSpin->GetComponent<engine::Button>();
  EXPECT_TRUE(Shown(machine.ObjButtonSpin));
  // Unlike Halloween, which hides the paid button while a free spin waits, this machine keeps it
  // visible and blocks the press.
  EXPECT_FALSE(spin->Interactable()) << "shown but not pressable while the free spin waits";
  machine.OnEventFreeSpin();
  FinishSpin(machine);
  // The free spin pays the fixture's 20 coins, which lies between 15 and 99 and so belongs to row
  // 1.
  EXPECT_EQ(machine._tableIdx, 1) << "20 coins";
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Shown(machine._endTableEffect[i]), i == 1) << i;
  EXPECT_TRUE(spin->Interactable());
  Popups().Close();
  app.RunFrames(2);
  // A shuffle keeps the lit row.
  machine.OnEventSpin();
  FinishSpin(machine);
  EXPECT_EQ(machine._tableIdx, 1);
  EXPECT_TRUE(Shown(machine._endTableEffect[1]));
}

// The slot result tells how the machine was reached and the balances before the prize.
TEST_F(SlotMachineTest, TheSlotResultTellsHowTheMachineWasReached) {
  auto sink = std::make_shared<test::RecordingAnalyticsSink>();
  test::StartAnalytics(app.GetRuntime(), sink);
  auto icon = std::make_shared<PopupDataHalloweenSlot>();
  icon->eHalloweenSlotAccessed = AppEventManager::eHalloweenSlotAccessed::ICON;
  // The same spin runs twice, once with popup data that names the lobby icon and once with none,
  // so the reported way in is the one thing that should differ.
  for (const auto& [data, accessed] : {std::pair<std::shared_ptr<IPopupData>, std::string>{icon, "Icon in Lobby"},
                                       std::pair<std::shared_ptr<IPopupData>, std::string>{{}, "Automatic Popup"}}) {
    SCOPED_TRACE(accessed);
    Halloween()->UpdateFreeSpin(true);
    SetCoins(100);
    // Cleared in each round, or the search below would find the first round's event again. The
    // free spin and the 100 coins are also renewed, since the previous round used the one and won
    // 50 on top of the other.
    sink->events.clear();
    PopupSlotMachine& machine = Open(PopupType::PopupSlotGame, data);
    machine.OnEventFreeSpin();
    FinishSpin(machine);
    const auto it = std::find_if(sink->events.begin(), sink->events.end(),
                                 [](const auto& e) { return e.name == "HALLOWEEN_SLOT_COLLECTED"; });
    ASSERT_NE(it, sink->events.end());
    EXPECT_EQ(it->Find("ACCESSED_BY")->value, AppEventParameter::Value(accessed));
    EXPECT_EQ(it->Find("SPIN_TYPE")->value, AppEventParameter::Value(std::string("Free")));
    EXPECT_EQ(it->Find("PLAYER_COIN_BALANCE_BEFORE_EVENT")->value, AppEventParameter::Value(std::int64_t{100}));
    EXPECT_EQ(it->Find("PLAYER_COIN_BALANCE_AFTER_EVENT")->value, AppEventParameter::Value(std::int64_t{150}));
    Popups().CloseAllPopup();
    app.RunFrames(2);
  }
}

// A table with nothing to draw: either press shows a notice, takes nothing and keeps input.
TEST_F(SlotMachineTest, AnEmptyTableShowsANoticeAndTakesNothing) {
  // Halloween's free row has weight 0 and its paid table has no row at all, while Saint Patrick
  // has a drawable one. A draw that ignored the weight or the event would find a prize here.
  Rows({Row(1, 1, Item::Coin, 50, 0), Row(2, 2, Item::Coin, 5, 1)});
  // A full gauge allows the free press, and it makes visible that a failed draw does not use the
  // gauge up.
  Player().SlotLuckyGaugeValue = 10;
  for (bool paid : {true, false}) {
    SCOPED_TRACE(paid ? "paid" : "free");
    PopupSlotMachine& machine = Open();
    if (paid) {
      machine.OnEventSpin();
    } else {
      machine.OnEventFreeSpin();
    }
    EXPECT_FALSE(machine.IsSpinning());
    EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupCommonInfo);
    EXPECT_EQ(Player().Coin(), 100);
    EXPECT_EQ(Player().SlotLuckyGaugeValue, 10);
    EXPECT_TRUE(engine::EventSystem::Get().IsEnabled());
    Popups().CloseAllPopup();
    app.RunFrames(2);
  }
}

// Mid-spin the back key leaves the machine open, and a machine torn down mid-spin gives input
// back; what the spin paid for was kept, and a fresh start reads it back.
TEST_F(SlotMachineTest, TheBackKeyWaitsForTheSpinAndATeardownMidSpinKeepsIt) {
  {
    PopupSlotMachine& machine = Open();
    machine.OnEventSpin();
    app.RunFrames(30);
    // Sent while the reels are turning; the popup has to be the same one after 30 more frames.
    app.Input()->Back();
    app.RunFrames(30);
    EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupSlotGame) << "not closed under its spin";
    FinishSpin(machine);
    EXPECT_TRUE(engine::EventSystem::Get().IsEnabled());
    Popups().CloseAllPopup();
    app.RunFrames(2);
  }
  // The daily spin is ready, yet the paid handler is called. The draw still comes from table 1, so
  // the purse goes 100 - 5 + 50 = 145, the daily spin is used up and the gauge moves from 4 to 5.
  Halloween()->UpdateFreeSpin(true);
  SetCoins(100);
  Player().SlotLuckyGaugeValue = 4;
  PopupSlotMachine& machine = Open();
  machine.OnEventSpin();
  app.RunFrames(60);
  ASSERT_TRUE(machine.IsSpinning());
  Popups().CloseAllPopup();
  app.RunFrames(2);
  EXPECT_TRUE(engine::EventSystem::Get().IsEnabled());
  // The spin held back the coin display; tearing the machine down has to release it, or the
  // display would stay frozen with no machine left to do so.
  EXPECT_FALSE(UIManager::holdOnUpdateCoin);
  EXPECT_EQ(Player().Coin(), 145) << "5 paid, 50 won";
  // A newly built object takes its state from storage, so it stands in for a restart and shows
  // that the used free spin was saved.
  UserLocalHalloweenTime reloaded;
  EXPECT_FALSE(reloaded.IsFreeSpin);
  EXPECT_EQ(PlayerDataManager::Stores().Secure().GetInt("SlotLuckyGaugeValue", -1), 5);

  // A new machine starts at rest.
  PopupSlotMachine& again = Open();
  EXPECT_FALSE(again.IsSpinning());
  EXPECT_EQ(again.textLucyGaugeValue->text, "5/10");
  again.OnEventSpin();
  FinishSpin(again);
  EXPECT_TRUE(engine::EventSystem::Get().IsEnabled());
}

// The pay table shows each row's amount; a label whose row the table lacks keeps its text.
TEST_F(SlotMachineTest, ThePayTableShowsTheAmountsOfItsRows) {
  std::vector<PacketDataSpecEventReward> rows;
  // Six paid rows with amounts 10 to 15, each different, so a label that reads the wrong row shows
  // a wrong number.
  for (int i = 0; i < 6; ++i) rows.push_back(Row(1, 2, Item::Coin, 10 + i, 1));
  Rows(rows);
  Player().SlotLuckyGaugeValue = 7;
  PopupSlotMachine& machine = Open();
  EXPECT_EQ(machine.textLucyGaugeValue->text, "7/10");
  // The slider holds the gauge count itself, 7, and not a fraction of 10.
  EXPECT_FLOAT_EQ(machine.sliderLuckyGauge->Value(), 7);
  EXPECT_EQ(machine.textSpinCost->text, "5");
  for (const auto& item : machine.listPayTables) {
    SCOPED_TRACE(item.itemIndex);
    // Labels 0 to 5 show x10 to x15; a label with a higher index has no row and keeps the x0 it
    // came with.
    EXPECT_EQ(item.txt->text, item.itemIndex < 6 ? "x" + std::to_string(10 + item.itemIndex) : "x0");
  }
}

// A reel rests on its target at (target + 1) x 0.1 after the 0.8 s stop, and reports the result
// in the step its stop sound plays; the window wraps with the strip's period.
TEST_F(SlotMachineTest, AReelRestsOnItsTargetAndWraps) {
  PopupSlotMachine& machine = Open();
  SlotGameReel& reel = *machine.slotGameReels[0];
  // The expected values follow two steps: whole turns drop out, so 1.3 becomes 0.3 and 2.05
  // becomes 0.05, and a rest above 0.9 goes back by 0.9, so 0.95 becomes 0.05. Exactly 0.9 stays,
  // as it is the resting place of the last symbol.
  for (const auto& [offset, shown] : {std::pair{0.95f, 0.05f}, std::pair{1.3f, 0.3f}, std::pair{0.5f, 0.5f},
                                      std::pair{0.9f, 0.9f}, std::pair{2.05f, 0.05f}}) {
    reel.SetUvOffset(offset);
    EXPECT_NEAR(reel.uvOffset.y, shown, 1e-5) << offset;
    EXPECT_NEAR(reel.targetImage->uvRect.height, 0.1f, 1e-6) << "one symbol tall";
  }
  const std::string stopClip(SoundSFX::ClipName(SFXIndex::SlotGameReelStop));
  // Counts the stop sounds among all clips played so far, so callers compare with an earlier count
  // and not with zero.
  auto stops = [&] {
    const std::vector<std::string> clips = test::PlayedClips();
    return std::count(clips.begin(), clips.end(), stopClip);
  };
  // Targets 0 and 8 are the two ends of the strip, resting at 0.1 and 0.9, and 4 lies in the
  // middle at 0.5.
  for (int target : {0, 8, 4}) {
    SCOPED_TRACE(target);
    reel.StartSpin(target);
    EXPECT_EQ(reel.targetImage->texture, reel._sprSlot[1]) << "blurred while spinning";
    // The target is added to the frame count, so each stop begins from a different point of the
    // turn.
    app.RunFrames(37 + target);
    reel.StopSpin();
    // Stopping twice is deliberate: the second call must neither restart the delay nor add a
    // second stop sound, which the count of before + 1 and the timing check confirm.
    reel.StopSpin();
    const auto before = stops();
    int frames = 0;
    // The limit of 120 frames ends the loop for a reel that does not come to rest, and the
    // assertion after it then reports that.
    while (!reel.isResult && frames < 120) {
      EXPECT_EQ(stops(), before) << "no stop sound before the result";
      app.RunFrames(1);
      ++frames;
    }
    ASSERT_TRUE(reel.isResult);
    EXPECT_EQ(stops(), before + 1);
    // Frames are turned into seconds at 60 per second. A stop of 0.8 s takes 48 frames, and the
    // tolerance of 0.05 s allows 3 either way.
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, SlotGameReel::STOP_IMPEDENCE_DELAY_TIME, 0.05f);
    EXPECT_NEAR(reel.uvOffset.y, static_cast<float>(target + 1) * 0.1f, 1e-4);
    EXPECT_EQ(reel.targetImage->texture, reel._sprSlot[0]);
  }
}

// Rows as the shipped table holds them: Halloween's free-spin table 0-2 and paid table 3-11,
// Saint Patrick's 0-5 and 6-14; `only` leaves one paid row of Saint Patrick drawable.
std::vector<PacketDataSpecEventReward> ShippedLikeRows(int onlySaintPaidRow = -1) {
  // Order matters, because a row's place within its event is its index. The weights of each of the
  // four tables add up to 100, so they read as percentages as long as no row is switched off.
  std::vector<PacketDataSpecEventReward> rows = {
      Row(1, 1, Item::Coin, 50, 60),          Row(1, 1, Item::BoosterHammer, 1, 25), Row(1, 1, Item::BoosterHBomb, 1, 15),
      Row(1, 2, Item::Coin, 10, 35),          Row(1, 2, Item::Coin, 30, 15),         Row(1, 2, Item::Coin, 100, 3),
      Row(1, 2, Item::BoosterCandyPack, 1, 12), Row(1, 2, Item::BoosterVBomb, 1, 10), Row(1, 2, Item::PreBoosterPlusMove, 1, 10),
      Row(1, 2, Item::PreBoosterHBomb, 1, 6), Row(1, 2, Item::PreBoosterSimpleBomb, 1, 5), Row(1, 2, Item::BoosterShuffle, 1, 4)};
  const std::vector<PacketDataSpecEventReward> saint = {
      Row(2, 1, Item::Coin, 100, 10),         Row(2, 1, Item::Coin, 30, 40),         Row(2, 1, Item::Coin, 10, 20),
      Row(2, 1, Item::PreBoosterSimpleBomb, 1, 10), Row(2, 1, Item::BoosterCandyPack, 1, 10), Row(2, 1, Item::BoosterHammer, 1, 10),
      Row(2, 2, Item::Coin, 100, 2),          Row(2, 2, Item::Coin, 20, 20),         Row(2, 2, Item::Coin, 5, 38),
      Row(2, 2, Item::PreBoosterSimpleBomb, 1, 8), Row(2, 2, Item::BoosterCandyPack, 1, 8), Row(2, 2, Item::BoosterHBomb, 1, 8),
      Row(2, 2, Item::BoosterVBomb, 1, 8),    Row(2, 2, Item::BoosterHammer, 1, 4),  Row(2, 2, Item::PreBoosterHBomb, 1, 4)};
  for (std::size_t i = 0; i < saint.size(); ++i) {
    rows.push_back(saint[i]);
    // The index counts Saint Patrick's rows alone, not the Halloween rows stored before them. With
    // 11, the paid rows 6 to 10 and 12 to 14 get weight 0 and the line bomb remains; the free-spin
    // rows keep their weights. Just the copy in the result is changed.
    if (onlySaintPaidRow >= 0 && saint[i].table_type == 2 && static_cast<int>(i) != onlySaintPaidRow) rows.back().prob = 0;
  }
  return rows;
}

// The machines as a player sees them: Halloween at rest with its gauge and pay table, then
// spinning with blurred reels; Saint Patrick after a line-bomb prize with its row lit.
TEST_F(SlotMachineTest, ScreenshotsOfTheMachines) {
  // Row 11 is the line bomb, so the Saint Patrick spin at the end has one possible prize and its
  // picture shows the same result each time.
  Rows(ShippedLikeRows(11));
  Player().SlotLuckyGaugeValue = 7;
  PopupSlotMachine& machine = Open();
  app.RunFrames(40);
  EXPECT_EQ(machine.textLucyGaugeValue->text, "7/10");
  // Labels are not in row order: the first shows x100, the paid table's third row, and the third
  // shows x10, its first row.
  EXPECT_EQ(machine.listPayTables[0].txt->text, "x100");
  EXPECT_EQ(machine.listPayTables[2].txt->text, "x10");
  EXPECT_GT(Screenshot("event_slot_halloween.png"), 40u);
  machine.OnEventSpin();
  app.RunFrames(25);
  // After 25 frames no reel has stopped yet, so the picture that follows shows all of them
  // blurred.
  for (const auto& reel : machine.slotGameReels) EXPECT_EQ(reel->targetImage->texture, reel->_sprSlot[1]);
  EXPECT_GT(Screenshot("event_slot_halloween_spin.png"), 40u);
  FinishSpin(machine);
  Popups().CloseAllPopup();
  app.RunFrames(2);

  auto& saint = dynamic_cast<PopupSaintPatrick&>(Open(PopupType::PopupSaintPatrick));
  saint.OnEventSpin();
  FinishSpin(saint);
  // The reward popup covers the finished machine and hides its body, so it is closed before the
  // picture is taken.
  Popups().Close();
  app.RunFrames(240);
  EXPECT_EQ(saint.resultRealValue, std::vector<int>(3, 1)) << "three line bombs";
  // Effect 5 is the pay-table row of the line bomb, the same pairing that the prize-row test
  // checks through TableIndexOf.
  EXPECT_TRUE(Shown(saint._endTableEffect[5]));
  EXPECT_GT(Screenshot("event_slot_saint_result.png"), 40u);
}

}  // namespace
}  // namespace game
