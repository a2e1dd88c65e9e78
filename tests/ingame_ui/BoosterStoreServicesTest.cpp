/*
 * Checks what a hammer button does when pressed in a level with the game's services installed.
 * Each case sets the network status, the record of a bought pack and the number owned, presses the
 * button, and compares the popups opened by that press with the expected list. All cases run in
 * one test and share the player data and the popup recorder, so each one writes its full state
 * before the press.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/player/PlayerDataHooks.h"
#include "data/player/PlayerStores.h"
#include "data/server/ServerDataHooks.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Reachability.h"
#include "ingame_ui/GameServices.h"
#include "pieces/boosters/Booster.h"
#include "play/PlayFixture.h"
#include "play/PlayHooks.h"
#include "ui/Recorders.h"
#include "ui/framework/PopupManager.h"

namespace game {
namespace {

// A booster button in a level as installed, when its booster has run out.
class BoosterStoreServicesTest : public testing::PlayFixture {
 protected:
  void SetUp() override {
    PlayFixture::SetUp();
    InstallGameServices();
  }
  void TearDown() override {
    // Puts the network status back to verified, so that an offline case cannot reach into later
    // tests.
    engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::NetVerified);
    PlayerDataHooks::Get().Clear();
    ServerDataHooks::Get().Clear();
    PlayFixture::TearDown();
  }
};

// None left: no network gives the connection notice, a pack never bought its pack, a bought
// one the item store; one left uses it and opens nothing.
TEST_F(BoosterStoreServicesTest, ABoosterWithNoneLeftOpensTheNoticeItsPackOrTheStore) {
  const struct Case {
    const char* name;
    bool online, packBought;
    int owned;
    std::vector<PopupType> opens;
  } cases[] = {
      {"offline", false, false, 0, {PopupType::PopupConnectionLost}},
      {"pack never bought", true, false, 0, {PopupType::PopupBoosterPackHammer}},
      {"pack bought", true, true, 0, {PopupType::PopupInGameItemStore}},
      {"one left", true, false, 1, {}},
  };
  test::PopupRecorder popups{PopupType::PopupGameMessageStart, PopupType::PopupConnectionLost,
                             PopupType::PopupBoosterPackHammer, PopupType::PopupInGameItemStore};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start(testing::QuietCells());
    PopupManager::Instance().CloseAllPopup();
    ASSERT_TRUE(StepUntil([this] { return gm->isPlaying && gm->CanIWait(); }, 600));
    engine::HttpClient::Default().Reach().Set(c.online ? engine::Reachability::Status::NetVerified
                                                       : engine::Reachability::Status::Offline);
    // Clears the bought record before every case; otherwise the purchase of "pack bought" would
    // still count in "one left".
    PlayerStores::Current().Plain().Remove("BuyBoosterV2Hammer");
    if (c.packBought) PlayerDataManager::Instance().SetBuyBoosterPack(BoosterPackType::Hammer);
    PlayerDataManager::Instance().BoosterCount[static_cast<std::size_t>(BoosterType::Hammer)] = c.owned;
    Booster& hammer = engine::Entity::Create("Hammer").AddComponent<Booster>();
    hammer.boosterType = BoosterType::Hammer;
    // The recorder keeps its list across all cases, so only the kinds added after this mark belong
    // to the press.
    const std::size_t before = popups.Kinds().size();
    EXPECT_EQ(hammer.CheckEnableBooster(false), c.owned > 0);
    const std::vector<PopupType> all = popups.Kinds();
    EXPECT_EQ(std::vector<PopupType>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.opens);
    // Popups and button go before the next Start, so each case begins with nothing open.
    PopupManager::Instance().CloseAllPopup();
    engine::Object::Destroy(&hammer.GetEntity());
  }
}

}  // namespace
}  // namespace game
