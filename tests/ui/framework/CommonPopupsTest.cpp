/*
 * Opens the shared popups through PopupManager and checks their texts, buttons, tweens and the
 * effects of pressing them. Where a test needs content of its own, it registers a template for a
 * popup kind before opening it and takes the template away afterwards. Effects that would leave
 * the process are caught: store links go to a list, analytics events to a recording sink, and a
 * quit is read from the app as a request. Most settings touched here live in singletons or
 * statics, so a test that changes one must restore it for those that follow.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/content/LocalizingStringManager.h"
#include "data/player/PlayerDataManager.h"
#include "data/server/GlobalSetting.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "data/server/ServerDataTable.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/device/DeviceLinks.h"
#include "services/device/ZN_main.h"
#include "ui/Recorders.h"
#include "ui/framework/InterfaceFixture.h"
#include "ui/framework/PopupAppQuit.h"
#include "ui/framework/PopupCombination.h"
#include "ui/framework/PopupCommon.h"
#include "ui/framework/PopupFrame.h"
#include "ui/framework/PopupNewLobbyMessage.h"
#include "ui/framework/PopupReview.h"
#include "ui/framework/PopupTemplates.h"
#include "ui/framework/TweenPunch.h"
#include "ui/framework/UITweenList.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {
namespace {

class CommonPopupsTest : public test::InterfaceTest {
 protected:
  // Stands in for the platform's URL opener: it notes the address and reports success, so nothing
  // is launched.
  CommonPopupsTest() {
    DeviceLinks::Platform().SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return engine::Status{};
    });
  }
  // The opener captures this fixture, so it has to be removed before the fixture and its list are
  // gone.
  ~CommonPopupsTest() override { DeviceLinks::Platform().SetUrlOpener(nullptr); }
  std::vector<std::string> opened;
};

// Only non-empty texts replace the template's, per kind.
TEST_F(CommonPopupsTest, SetTextKeepsTheTemplatesTextsForEmptyOnes) {
  // Texts are plain C strings and the message is dereferenced below, so a case uses "" for no
  // text, not null.
  struct Case {
    PopupType kind;
    const char* title;
    const char* message;
    const char* wantTitle;
  };
  for (const Case c : {Case{PopupType::PopupCommonYesNo, "Quit?", "Leave?", "Quit?"},
                       Case{PopupType::PopupCommonInfo, "", "New levels!", "Common Info"},
                       Case{PopupType::PopupCommonAlarm, "Oops", "", "Oops"},
                       Case{PopupType::PopupCommonCustom, "", "", "Common Custom"}}) {
    SCOPED_TRACE(PopupTemplates::KindName(c.kind));
    PopupCommon* popup = Popups().OpenCommonPopup(c.kind, c.title, c.message);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->TextTitle->text, c.wantTitle);
    // For an empty message only the title is compared; what the template's message says is left
    // unchecked.
    if (*c.message != 0) {
      EXPECT_EQ(popup->TextMessage->text, c.message);
    }
    Popups().Close();
  }
  auto* yesNo = dynamic_cast<PopupCommonYesNo*>(Popups().OpenCommonPopup(PopupType::PopupCommonYesNo, "a", "b"));
  EXPECT_NE(yesNo, nullptr) << "each kind has its own class";
  Popups().Close();
}

TEST_F(CommonPopupsTest, AnEmptyTitleKeepsTheTemplatesTextInTheLanguagesFont) {
  LocalizingStringManager& texts = LocalizingStringManager::Instance();
  auto font = engine::Font::Default(true);
  ASSERT_TRUE(font.Ok());
  // The default font stands in for the Japanese one. Together with the "ja" override it shows that
  // the font follows the language even for a title whose text was not replaced.
  texts.FontJapanese = *font;
  GlobalSetting::systemLanguageOverride = "ja";
  PopupCommon* popup = Popups().OpenCommonPopup(PopupType::PopupCommonInfo, "", "Hello");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->TextTitle->text, "Common Info");
  EXPECT_EQ(popup->TextTitle->font, *font);
  EXPECT_EQ(popup->TextMessage->font, *font);
  // Both the override and the font belong to process-wide state and would change the texts of
  // later tests.
  GlobalSetting::systemLanguageOverride.reset();
  texts.FontJapanese = nullptr;
}

TEST_F(CommonPopupsTest, TheCustomKindFillsItsTwoButtonsAndTheOthersIgnoreThem) {
  PopupCommon* custom =
      Popups().OpenCommonCustomPopup(PopupType::PopupCommonCustom, "Gift", "Take it?", "Take", "");
  // The call returns the base type; the button captions exist on the custom class, so the cast
  // also proves which class was built.
  auto* c = dynamic_cast<PopupCommonCustom*>(custom);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->TextButtonYes->text, "Take");
  EXPECT_EQ(c->TextButtonNo->text, "No") << "an empty caption keeps the template's";
  Popups().Close();
  PopupCommon* info = Popups().OpenCommonCustomPopup(PopupType::PopupCommonInfo, "Gift", "Take it?", "Take", "Leave");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->TextTitle->text, "Common Info") << "only the custom kind sets texts this way";
}

// A combination popup for the tests: its content is one description text.
class CombinationKind {
 public:
  // Tests open this same constant, so the template registered here and the popup opened cannot
  // drift apart.
  static constexpr PopupType KIND = PopupType::PopupBrenvoltCrossPromotion;
  CombinationKind(bool closeButton, bool openTween) {
    // The builder runs later, when the popup is opened, so it copies the two flags rather than
    // referring to the constructor's arguments.
    PopupTemplates::SetKindTemplate(KIND, [closeButton, openTween](engine::Transform* parent) -> engine::Entity& {
      engine::Entity& root = engine::Entity::Create("Combination", parent, true);
      PopupFrame::Stretch(root);
      auto& popup = root.AddComponent<PopupCombination>();
      popup.showCloseButton = closeButton;
      popup.ShowOpenCloseTweenEffect = openTween;
      popup.strTitle = "More games";
      popup.keyTextDesc = "";
      popup.strDesc = "Try our other games!";
      engine::Entity& desc = PopupFrame::Node("Desc", root, {0.5f, 0.5f}, {400, 100}, {0, 0});
      popup.TextDesc = &desc.AddComponent<engine::Text>();
      // A marker that the popup must overwrite with strDesc. If the text were not filled in, the
      // tests would read "template" and fail.
      popup.TextDesc->text = "template";
      return root;
    });
  }
  // Takes the builder away again, so an instance has to stay alive for as long as its test opens
  // the kind.
  ~CombinationKind() { PopupTemplates::SetKindTemplate(KIND, {}); }
};

TEST_F(CommonPopupsTest, ACombinationPopupStandsOnTheSharedFrameWithItsTitleAndClose) {
  const CombinationKind kind(true, true);
  auto* popup = dynamic_cast<PopupCombination*>(Popups().Open(CombinationKind::KIND));
  ASSERT_NE(popup, nullptr);
  app.RunFrames(1);
  // Read after a frame has run, since the popup's frame and texts are checked as they stand after
  // its first update.
  engine::Entity* frame = popup->frame.Get();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetTransform().SiblingIndex(), 0) << "behind the content";
  EXPECT_EQ(frame->GetComponentInChildren<engine::Text>(true)->text, "More games");
  EXPECT_EQ(popup->TextDesc->text, "Try our other games!");
  engine::Button* close = frame->GetComponentInChildren<engine::Button>(true);
  ASSERT_NE(close, nullptr);
  // Pops in after 0 + 0.3 s, over 0.3 s.
  Seconds(0.28f);
  // 0.28 s is 17 frames, 18 with the one already run, so the button has not started to grow. The
  // further 30 frames take it past the end of the pop at 0.6 s.
  EXPECT_FLOAT_EQ(close->GetTransform().LocalScale().x, 0);
  Seconds(0.5f);
  EXPECT_NEAR(close->GetTransform().LocalScale().x, 1, 1e-4);
  close->Press();
  EXPECT_FALSE(Popups().IsOpenPopupNow());
}

TEST_F(CommonPopupsTest, WithoutTheCloseButtonTheBlockerTapIsOff) {
  const CombinationKind kind(false, false);
  Popup* popup = Popups().Open(CombinationKind::KIND, true);
  ASSERT_NE(popup, nullptr);
  // Still on right after opening; it goes off during the popup's first frame. Checking on both
  // sides of that frame pins down when the change happens.
  EXPECT_TRUE(Popups().backBlockingTapEnabled);
  app.RunFrames(1);
  EXPECT_FALSE(Popups().backBlockingTapEnabled);
  // The search includes inactive entities, so the close button is found even though it is hidden.
  EXPECT_FALSE(popup->GetEntity().GetComponentInChildren<engine::Button>(true)->GetEntity().IsActive());
  // A tap on the blocker would otherwise close the popup; with the flag off it has to stay open.
  Popups().OnPressBlocker();
  EXPECT_TRUE(Popups().IsOpenPopupNow());
}

TEST_F(CommonPopupsTest, WithoutAFrameTemplateACombinationPopupStillOpens) {
  const CombinationKind kind(true, true);
  // A copy, not a reference, because the manager's own string is cleared on the next line and
  // restored from this one at the end.
  const std::string frame = Popups().PrefabCombinationBG;
  Popups().PrefabCombinationBG.clear();
  auto* popup = dynamic_cast<PopupCombination*>(Popups().Open(CombinationKind::KIND));
  ASSERT_NE(popup, nullptr);
  app.RunFrames(1);
  EXPECT_EQ(popup->frame.Get(), nullptr);
  EXPECT_EQ(popup->TextDesc->text, "Try our other games!");
  Popups().PrefabCombinationBG = frame;
}

// OK, or the back key, quits at once while the app-quit cross promotion is off.
class QuitPopupTest : public CommonPopupsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(QuitPopupTest, QuitsAtOnceWithTheCrossPromotionOff) {
  auto* popup = dynamic_cast<PopupAppQuit*>(Popups().Open(PopupType::PopupAppQuit));
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(app.QuitRequested());
  // The parameter picks the way out: true takes the back key, false the OK button. Both must end
  // in the same state.
  if (GetParam()) {
    popup->OnEventAppQuitByBackButton();
  } else {
    popup->OnEventOK();
  }
  // The quit reaches the components (which save) in the next frame's platform phase.
  app.RunFrames(1);
  EXPECT_TRUE(app.QuitRequested());
  EXPECT_FALSE(Popups().IsOpenPopupNow());
}

// Bool() yields false and true, so the test runs twice, once for each way out.
INSTANTIATE_TEST_SUITE_P(OkAndBackKey, QuitPopupTest, ::testing::Bool());

TEST_F(CommonPopupsTest, TheQuitPopupShowsTheCrossPromotionWhenItIsOnAndLoaded) {
  // The promotion needs the server option, a successful load and a banner texture. The 4 by 4
  // texture is there merely so that one exists.
  ServerDataTable::Instance().EnableAndroidAppQuitCrossPromotionPopup = true;
  ZN_main::instance().isCrossPromotionSuceess = true;
  ZN_main::instance().ZN_LageBanner = engine::Texture::CreateAlpha(4, 4);
  auto* popup = dynamic_cast<PopupAppQuit*>(Popups().Open(PopupType::PopupAppQuit));
  ASSERT_NE(popup, nullptr);
  popup->OnEventOK();
  // OK must lead to the promotion instead of quitting, so no quit is requested and the current
  // popup type changes.
  EXPECT_FALSE(app.QuitRequested());
  EXPECT_EQ(Popups().CurrentPopupType, PopupType::PopupAppQuitCrossPromotion);
  // These singletons outlast the test; left on, they would send the quit tests to the promotion
  // instead of out of the app.
  ServerDataTable::Instance().EnableAndroidAppQuitCrossPromotionPopup = false;
  ZN_main::instance().isCrossPromotionSuceess = false;
  ZN_main::instance().ZN_LageBanner = nullptr;
}

TEST_F(CommonPopupsTest, OpeningAPopupPlaysItsOpenTweenList) {
  // Borrows an existing kind for a template of its own; the empty builder at the end removes it
  // again.
  constexpr PopupType KIND = PopupType::PopupComingSoon;
  PopupTemplates::SetKindTemplate(KIND, [](engine::Transform* parent) -> engine::Entity& {
    engine::Entity& root = engine::Entity::Create("Listed", parent, true);
    root.AddComponent<PopupCommonInfo>();
    auto& punch = root.AddComponent<TweenPunchScale>();
    punch.to = {1.2f, 1.2f, 1};
    punch.duration = 0.3f;
    auto& list = root.AddComponent<UITweenList>();
    // The list points at the tween on the same entity, so the two are destroyed together and the
    // pointer does not outlive its target.
    list.m_listTweenOpen = {&punch};
    return root;
  });
  Popup* popup = Popups().Open(KIND);
  ASSERT_NE(popup, nullptr);
  auto* punch = popup->GetComponent<TweenPunchScale>();
  EXPECT_TRUE(punch->IsEnabled()) << "played by the open";
  app.RunFrames(1);
  // The components' start comes after the open has already begun the tween. A start that reset the
  // list's tweens would cut the animation off here, one frame into its 0.3 s.
  EXPECT_TRUE(punch->IsEnabled()) << "not stopped again by the list's start";
  PopupTemplates::SetKindTemplate(KIND, {});
}

TEST_F(CommonPopupsTest, TheReviewsStoreButtonOpensTheStorePageOnce) {
  auto* popup = dynamic_cast<PopupReview*>(Popups().Open(PopupType::PopupReview));
  ASSERT_NE(popup, nullptr);
  popup->OnClickStore();
  // Comparing the whole list checks the address and also that the link was opened a single time.
  EXPECT_EQ(opened, (std::vector<std::string>{UIManager::StoreURL}));
  // The fallback is false, so this passes only if the click really stored the flag.
  EXPECT_TRUE(PlayerDataManager::Stores().Secure().GetBool(PopupReview::KEY_GO_STORE, false));
}

TEST_F(CommonPopupsTest, TheNewLobbyMessageSwitchesOnlyToTheOtherLayout) {
  auto sink = std::make_shared<test::RecordingAnalyticsSink>();
  // Starting the service logs a login event, which StartAnalytics clears. Without that, the check
  // for no events below would fail for the wrong reason.
  test::StartAnalytics(app.GetRuntime(), sink);
  PlayerDataManager& player = PlayerDataManager::Instance();
  player.adtest_type = "a";
  auto* popup = dynamic_cast<PopupNewLobbyMessage*>(Popups().Open(PopupType::PopupNewLobbyMessage));
  ASSERT_NE(popup, nullptr);
  Seconds(0.8f);
  EXPECT_GT(Screenshot("popup_new_lobby_message.png"), 30u);
  const int switches = player.GetSwichUICnt();
  // The player is already on "a", so choosing it must not reload the lobby, raise the switch count
  // or log anything.
  popup->OnClickReStart("a");
  EXPECT_FALSE(SceneControlManager::Instance().IsChangingScene());
  EXPECT_EQ(player.GetSwichUICnt(), switches);
  EXPECT_TRUE(sink->events.empty());
  // The other layout does all of it: the type is stored, the count rises by one, the scene changes
  // and one event is logged.
  popup->OnClickReStart("b");
  EXPECT_EQ(player.adtest_type, "b");
  EXPECT_EQ(player.GetAbTest_Type(), "b");
  EXPECT_EQ(player.GetSwichUICnt(), switches + 1);
  EXPECT_TRUE(SceneControlManager::Instance().IsChangingScene()) << "the lobby reloads";
  EXPECT_EQ(sink->Names(), (std::vector<std::string>{"UI_AB"}));
  // Detaches the recorder from the event manager, which outlives this test, and then puts the
  // layout back to "a".
  AppEventManager::Instance().SetSink(nullptr);
  player.adtest_type = "a";
}

}  // namespace
}  // namespace game
