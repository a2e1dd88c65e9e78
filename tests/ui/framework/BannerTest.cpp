/*
 * Opens banners through BannerManager inside the headless interface and checks where they stand,
 * how they sound and how the manager counts them as frames pass. The update banner is followed
 * from its entry to its destruction, then held on screen, drawn in landscape and drawn over a
 * popup. The last test leaves BannerManager aside and checks how an ordinary element is lifted to
 * make room for an ad banner. Screen size, the ad settings and the server table are process-wide,
 * so the tests that change them put them back.
 */
#include "ui/framework/Banner.h"

#include <gtest/gtest.h>

#include "data/server/ServerDataTable.h"
#include "engine/render/Screen.h"
#include "services/ads/AdNetworkManager.h"
#include "ui/framework/InterfaceFixture.h"

namespace game {
namespace {

class BannerTest : public test::InterfaceTest {
 protected:
  // Screen size outlives the fixture. Resetting it here covers a landscape test that stops at a
  // failed assertion before its own reset.
  ~BannerTest() override { engine::Screen::SetSize(720, 1280); }
  BannerManager& Banners() { return BannerManager::Instance(); }
  static float ViewY(Banner& b) { return b.ObjectMainView->GetTransform().LocalPosition().y; }
};

TEST_F(BannerTest, TheUpdateBannerSlidesInRestsAndSlidesOut) {
  const int before = Banners().OpenedBannerCount;
  Banner* banner = Banners().Open(BannerType::BannerUpdate);
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(Banners().OpenedBannerCount, before + 1);
  // The raw pointer dangles once the banner destroys itself; the Ref reads null then, which is how
  // the end of the slide out is detected.
  const engine::Ref<Banner> ref(banner);
  app.RunFrames(1);
  EXPECT_GT(ViewY(*banner), 30) << "starting out of sight";
  // Times from the banner's first frame.
  struct Step {
    float at;
    float y;
    bool showing;
    int hideSounds;
  };
  // Each step runs just the difference to the previous time: 0.42 s gives 25 frames, then 1.96 s
  // gives 118, so the second check falls at frame 143, about 2.38 s.
  float now = 0;
  for (const Step s : {Step{0.42f, -55, true, 0}, Step{2.38f, -55, true, 0}}) {
    Seconds(s.at - now);
    now = s.at;
    SCOPED_TRACE(s.at);
    ASSERT_NE(ref.Get(), nullptr);
    EXPECT_NEAR(ViewY(*banner), s.y, 0.5f);
    EXPECT_EQ(banner->isShowing, s.showing);
    EXPECT_EQ(Plays(SFXIndex::SlidePopupHide), s.hideSounds);
  }
  EXPECT_EQ(Plays(SFXIndex::SlidePopupShow), 1);
  // The hide sound comes a quarter into the 0.45 s slide out, at 2.51 s.
  Seconds(2.49f - now);
  // Seven more frames make 150, or 2.50 s, just short of the sound. The two after that reach 2.53
  // s, just past it.
  EXPECT_EQ(Plays(SFXIndex::SlidePopupHide), 0);
  Seconds(0.04f);
  now = 2.53f;
  EXPECT_EQ(Plays(SFXIndex::SlidePopupHide), 1);
  Seconds(2.9f - now);
  EXPECT_EQ(ref.Get(), nullptr) << "gone after 2.85 s";
  EXPECT_EQ(Banners().OpenedBannerCount, before);
}

TEST_F(BannerTest, ABannerHeldOnScreenNeverLowersTheCount) {
  Banner* banner = Banners().Open(BannerType::BannerUpdate);
  ASSERT_NE(banner, nullptr);
  // Keeps the banner resting. Four seconds is well beyond the 2.85 s after which it would
  // otherwise be gone and the count lowered.
  banner->stopShowDelay = true;
  const int open = Banners().OpenedBannerCount;
  Seconds(4);
  ASSERT_NE(engine::Ref<Banner>(banner).Get(), nullptr);
  EXPECT_NEAR(ViewY(*banner), -55, 0.5f);
  EXPECT_EQ(Banners().OpenedBannerCount, open);
}

TEST_F(BannerTest, AKindWithoutATemplateOpensNothing) {
  const int before = Banners().OpenedBannerCount;
  EXPECT_EQ(Banners().Open(BannerType::GettingToken), nullptr);
  EXPECT_EQ(Banners().OpenedBannerCount, before);
}

TEST_F(BannerTest, InLandscapeTheBackgroundIsInsetFromBothSides) {
  Banner* banner = Banners().Open(BannerType::BannerUpdate);
  ASSERT_NE(banner, nullptr);
  engine::Screen::SetSize(1280, 720);
  app.RunFrames(1);
  // The right edge's offset is negative because it is measured inwards from the parent's right
  // side.
  EXPECT_EQ(banner->BGRectTransform->OffsetMin().x, Banner::LANDSCAPE_INSET);
  EXPECT_EQ(banner->BGRectTransform->OffsetMax().x, -Banner::LANDSCAPE_INSET);
  engine::Screen::SetSize(720, 1280);
  app.RunFrames(1);
  EXPECT_EQ(banner->BGRectTransform->OffsetMin().x, 0);
  EXPECT_EQ(banner->BGRectTransform->OffsetMax().x, 0);
}

TEST_F(BannerTest, TheUpdateBannerIsDrawnOverThePopups) {
  Popups().OpenCommonPopup(PopupType::PopupCommonInfo, "Hello", "A popup under the banner");
  Banners().Open(BannerType::BannerUpdate);
  Seconds(0.6f);
  // Screenshot gives 0 when saving fails, so this also catches a picture that was not written.
  EXPECT_GT(Screenshot("banner_update.png"), 20u);
}

TEST_F(BannerTest, AnElementIsLiftedOverTheAdBannerUntilTheBannerGoes) {
  ServerDataTable& table = ServerDataTable::Instance();
  AdNetworkManager& ads = AdNetworkManager::Instance();
  for (const bool option : {false, true}) {
    table.IngameBanner = option;
    ads.NoAds = false;
    engine::Entity& e = engine::Entity::Create("Lifted", nullptr);
    e.GetTransform().SetLocalPosition({5, 100, 0});
    auto& lift = e.AddComponent<UIAdBannerRelation>();
    // With the option off the element stays at 100; with it on it rises by the banner's height.
    // _origionY holds the unlifted 100 in both passes, and the event returns the element to it.
    EXPECT_FLOAT_EQ(e.GetTransform().LocalPosition().y, option ? 100 + AdNetworkManager::GetBannerHeight() : 100);
    ads.OnAdRemoveBanner.Raise();
    EXPECT_FLOAT_EQ(e.GetTransform().LocalPosition().y, 100);
    EXPECT_FLOAT_EQ(e.GetTransform().LocalPosition().x, 5);
    EXPECT_FLOAT_EQ(lift._origionY, 100);
    engine::Object::Destroy(&e);
    app.RunFrames(1);
  }
  ads.OnAdRemoveBanner.Raise();  // the destroyed ones are no longer called
  table.IngameBanner = false;
}

}  // namespace
}  // namespace game
