/*
 * Drives the social manager against a scripted local SDK, with server traffic and pictures
 * answered by a loopback server. Each test starts from a fixture that names the SDK, creates the
 * manager and steps the runtime. Login, permission, name and friend replies arrive on later steps,
 * so tests call, step and only then check. Results are read from the manager's static fields, the
 * next request packet, the popup recorder and the temporary data folder. Picture tests also point
 * the graph host at the loopback server before logging in.
 */
#include "services/social/FacebookManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/player/PlayerDataManager.h"
#include "data/server/LocalDataManager.h"
#include "data/server/NetRequests.h"
#include "data/server/ServerFixture.h"
#include "data/server/VorteGameSettings.h"
#include "engine/scene/Content.h"
#include "engine/storage/DataFolder.h"
#include "ingame_ui/GameServices.h"
#include "services/social/LocalSocialSdk.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/Recorders.h"
#include "ui/framework/UIManager.h"

namespace game {
namespace {

using Answer = LocalSocialSdk::LoginAnswer;

// Login yields exactly this text, so tests can find it in a packet field or header and search
// addresses and log lines for it.
constexpr const char* TOKEN = "LOCALTESTTOKEN0000local";
constexpr const char* USER = "1000000000001";
// Both ids consist of digits only, as IsValidUserId requires, and each also names a picture under
// social/pictures and a cached file.
constexpr const char* FRIEND = "1000000000002";
constexpr const char* OTHER_FRIEND = "1000000000003";

class FacebookManagerTest : public test_support::ServerFixture {
 protected:
  // The data folder and the SDK are set before the manager is first touched. The closing step lets
  // the SDK's start finish, so a login made afterwards meets a started SDK.
  void SetUp() override {
    ServerFixture::SetUp();
    LocalDataManager::SetDataFolder(*engine::DataFolder::At(dir.Path()));
    FacebookManager::UseSdk(sdk);
    InstallGameServices();
    Social();
    rt.Step();  // the SDK's start
  }
  // These settings are static and outlive the fixture, so they are undone here. The graph host
  // must end up empty because the last test in this file relies on that default.
  void TearDown() override {
    FacebookManager::UseSdk(nullptr);
    LocalDataManager::SetDataFolder(std::nullopt);
    VorteGameSettings::SocialGraphHost.clear();
    ServerFixture::TearDown();
  }

  // The loading cover goes up first so that a test can see the login's answer take it down.
  // Success is not checked here, because the error and cancel cases use this helper too.
  void LogIn() {
    UIManager::Instance().ShowLoading();
    Social().CallFBLogin(AppEventManager::FacebookLoginFromWhere::Option_Popup);
    rt.Step();
  }
  std::string TokenOfNextPacket(int n) {
    NetRequestResume::Request();
    EXPECT_TRUE(AwaitAnswered("resume", n));
    const auto got = server.Received("resume");
    return got.empty() ? "<none>" : got.back().Field("access_token");
  }
  std::string PngBytes(const std::string& id) {
    const std::vector<std::uint8_t> b = engine::Content::LoadBytes("social/pictures/" + id + ".png");
    return {b.begin(), b.end()};
  }
  // The name is relative to the temporary folder that SetUp made the data folder, so a cached
  // picture is looked for at its top level.
  bool CacheExists(const std::string& name) { return std::filesystem::exists(dir.Path() / name); }

  ::test::TempDir dir;
  test::PopupRecorder popups{PopupType::PopupCommonAlarm, PopupType::PopupConnectionLost};
  // The fixture keeps its own share, so a test can change the SDK's answers or read its counters
  // while the manager is using it.
  std::shared_ptr<LocalSocialSdk> sdk = std::make_shared<LocalSocialSdk>();
  // Made in SetUp, after the SDK it uses is named.
  static FacebookManager& Social() { return FacebookManager::Instance(); }
};

TEST_F(FacebookManagerTest, LoginPutsTheTokenIntoTheNextRequestPacketAndLogoutEmptiesIt) {
  EXPECT_EQ(sdk->activations, 1) << "the SDK's start reports the app's activation";
  LogIn();
  EXPECT_TRUE(Social().IsLogin);
  EXPECT_FALSE(UIManager::Instance().IsModalLoading);
  ASSERT_TRUE(FacebookManager::fbAccessToken.has_value());
  EXPECT_GT(AppEventManager::Instance().startTimeAfterLogin, 0);
  EXPECT_EQ(TokenOfNextPacket(1), TOKEN);

  // Logout takes effect inside the call: the flag and the token are checked without another step.
  Social().CallFBLogout();
  EXPECT_FALSE(Social().IsLogin);
  EXPECT_FALSE(FacebookManager::fbAccessToken.has_value());
  EXPECT_EQ(TokenOfNextPacket(2), "");
}

TEST_F(FacebookManagerTest, ALoginErrorShowsItsPopupAndACancelIsSilent) {
  struct Case {
    Answer answer;
    std::vector<PopupType> popups;
  };
  const Case cases[] = {{Answer::Error, {PopupType::PopupCommonAlarm}}, {Answer::Cancelled, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    // The recorder keeps its entries across both cases, so each case compares only what was added
    // after this point. If the error case adds one popup, the cancel case starts one further on
    // and must find nothing new.
    const std::size_t before = popups.Kinds().size();
    PopupManager::Instance().CloseAllPopup();
    sdk->loginAnswer = c.answer;
    LogIn();
    const std::vector<PopupType> kinds = popups.Kinds();
    const std::vector<PopupType> opened(kinds.begin() + static_cast<std::ptrdiff_t>(before), kinds.end());
    EXPECT_EQ(opened, c.popups);
    EXPECT_FALSE(Social().IsLogin);
    EXPECT_FALSE(FacebookManager::fbAccessToken.has_value());
    EXPECT_FALSE(UIManager::Instance().IsModalLoading);
  }
}

// Needs no fixture because the check works on the reply's text alone. It is a text match, not a
// JSON parse: a space after a colon or swapped keys mean the same in JSON, yet both count as not
// granted.
TEST(FacebookPermissions, OnlyTheExactCompactGrantedObjectCounts) {
  struct Case {
    const char* reply;
    bool friends;
  };
  const Case cases[] = {
      {R"({"data":[{"permission":"user_friends","status":"granted"}]})", true},
      {R"({"data":[{"permission": "user_friends", "status": "granted"}]})", false},
      {R"({"data":[{"status":"granted","permission":"user_friends"}]})", false},
      {R"({"data":[{"permission":"user_friends","status":"declined"}]})", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FacebookManager::HasGrantedPermission(c.reply, "user_friends"), c.friends) << c.reply;
  }
}

TEST_F(FacebookManagerTest, ThePermissionCheckReadsTheFixturesCompactReply) {
  LogIn();
  Social().CheckPermissions_Init();
  // The permission flags change only once the reply is delivered, so the runtime is stepped before
  // they are read.
  for (int i = 0; i < 3; ++i) rt.Step();
  EXPECT_TRUE(Social().Permission_User_Friends);
  EXPECT_FALSE(Social().Permission_Publish_Actions) << "the fixture declines it";
}

TEST_F(FacebookManagerTest, NamesAreCachedUnderTheirIds) {
  LogIn();
  Social().CallAPI_GetPlayerName();
  Social().CallAPI_GetUserFullName();
  for (int i = 0; i < 3; ++i) rt.Step();
  EXPECT_EQ(FacebookManager::FBName, "Robin");
  EXPECT_EQ(FacebookManager::FBFullName, "Robin Local");
  // Names are stored under the user's id, for example 1000000000001_FirstName, which keeps one
  // account's name from being shown for another.
  engine::KeyValueStore& settings = PlayerDataManager::Stores().Plain();
  EXPECT_EQ(settings.GetText(std::string(USER) + "_FirstName", ""), "Robin");
  EXPECT_EQ(settings.GetText(std::string(USER) + "_FullName", ""), "Robin Local");
  // The count is taken after the first replies and the name is then cleared. The second call must
  // refill it with no step in between and leave the count unchanged, which only the cache can do.
  const std::size_t queries = sdk->graphQueries.size();
  FacebookManager::FBName.clear();
  Social().CallAPI_GetPlayerName();
  EXPECT_EQ(FacebookManager::FBName, "Robin") << "from the cache";
  EXPECT_EQ(sdk->graphQueries.size(), queries);
}

TEST_F(FacebookManagerTest, FriendsComeParsedFromTheFixture) {
  LogIn();
  std::vector<std::string> ids;
  // The callback writes to a local vector by reference, so it has to run before the test returns;
  // the step below delivers it.
  Social().CallAPI_friends([&](const FB_Friends& friends) {
    for (const FB_Friends_Data& f : friends.data) ids.push_back(f.id);
  });
  rt.Step();
  EXPECT_EQ(ids, (std::vector<std::string>{FRIEND, OTHER_FRIEND}));
}

// Pictures from the loopback server standing in for the graph host.
class ProfilePictureTest : public FacebookManagerTest {
 protected:
  void SetUp() override {
    FacebookManagerTest::SetUp();
    // Picture addresses are built from this host, so it has to be set before a test calls
    // GetPictureURL.
    VorteGameSettings::SocialGraphHost = loop().Url("");
    for (const char* id : {FRIEND, OTHER_FRIEND}) {
      loop().Reply("GET", std::string("/") + id + "/picture", {200, PngBytes(id), "image/png", {}});
    }
    LogIn();
  }
  ::test::LoopbackServer& loop() { return server.Loopback(); }
  engine::RawImage& Widget(const char* name) {
    engine::Entity& e = engine::Entity::Create(name, nullptr, true);
    return e.AddComponent<engine::RawImage>();
  }
  int PictureRequests() const { return const_cast<ProfilePictureTest*>(this)->loop().RequestCount(); }
};

TEST_F(ProfilePictureTest, PicturesLoadOneAtATimeAndTheSecondComesFromTheCache) {
  engine::RawImage& first = Widget("First");
  engine::RawImage& second = Widget("Second");
  const std::string url = FacebookManager::GetPictureURL(FRIEND, 50, 50);
  EXPECT_EQ(url.find(TOKEN), std::string::npos);
  Social().ReserveDownloadProfileImage(FRIEND, url, &first);
  // Both reservations are made before any step, so the second has to wait for the first. By its
  // turn the picture is on disk, hence a single request for two widgets.
  Social().ReserveDownloadProfileImage(FRIEND, url, &second);
  EXPECT_TRUE(Social().isLoadingProfileImage);
  ASSERT_TRUE(StepUntil([&] { return second.texture != nullptr; }));
  EXPECT_NE(first.texture, nullptr);
  EXPECT_EQ(loop().RequestCount(), 1) << "the second picture came from the cache";
  const ::test::ServerRequest got = loop().LastRequest();
  EXPECT_EQ(got.Header("Authorization"), std::string("Bearer ") + TOKEN) << "the token goes in a header";
  // The cached name ends in .jpg whatever the served type; the reply here is image/png.
  EXPECT_TRUE(CacheExists(std::string(FRIEND) + ".jpg"));
  EXPECT_FALSE(Social().isLoadingProfileImage);
}

TEST_F(ProfilePictureTest, ACancelledSecondReservationLoadsNothing) {
  engine::RawImage& first = Widget("First");
  engine::RawImage& second = Widget("Second");
  Social().ReserveDownloadProfileImage(FRIEND, FacebookManager::GetPictureURL(FRIEND), &first);
  Social().ReserveDownloadProfileImage(OTHER_FRIEND, FacebookManager::GetPictureURL(OTHER_FRIEND), &second);
  // The reservation is cancelled by its widget, while the first picture is still pending.
  Social().CancelReserveDownloadProfileImage(&second);
  ASSERT_TRUE(StepUntil([&] { return first.texture != nullptr; }));
  // Gives a load that wrongly survived the cancel time to show up before the checks that nothing
  // happened.
  Settle();
  EXPECT_EQ(second.texture, nullptr);
  EXPECT_EQ(loop().RequestCount(), 1);
  EXPECT_FALSE(CacheExists(std::string(OTHER_FRIEND) + ".jpg"));
}

TEST_F(ProfilePictureTest, AnIdThatIsNotAllDigitsIsRefused) {
  engine::RawImage& widget = Widget("Widget");
  // The id becomes part of the cache file's name, so "../settings" would lead out of the data
  // folder. The last entry has 33 digits, one more than the 32 accepted at the end of this test.
  for (const std::string& id : std::vector<std::string>{"../settings", "12/34", "..", "12a", std::string(33, '1')}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(FacebookManager::IsValidUserId(id));
    // The address is a good one for another id, so a refusal can only be due to the id.
    Social().ReserveDownloadProfileImage(id, FacebookManager::GetPictureURL(FRIEND), &widget);
    EXPECT_FALSE(Social().IsReserved(&widget));
  }
  Settle();
  EXPECT_EQ(loop().RequestCount(), 0);
  EXPECT_EQ(widget.texture, nullptr);
  EXPECT_TRUE(FacebookManager::IsValidUserId(std::string(32, '9')));
}

TEST_F(ProfilePictureTest, APictureOverTheSizeCapIsNeitherDecodedNorCached) {
  // Replaces the reply registered in SetUp with a body one byte over the cap.
  loop().Reply("GET", std::string("/") + OTHER_FRIEND + "/picture",
               {200, std::string(FacebookManager::MAX_PICTURE_BYTES + 1, 'x'), "image/png", {}});
  engine::RawImage& widget = Widget("Widget");
  ::test::LogCapture log;
  Social().ReserveDownloadProfileImage(OTHER_FRIEND, FacebookManager::GetPictureURL(OTHER_FRIEND), &widget);
  // Waits for loading to end instead of for a texture, since none is expected.
  ASSERT_TRUE(StepUntil([&] { return !Social().isLoadingProfileImage; }));
  EXPECT_EQ(widget.texture, nullptr);
  EXPECT_FALSE(CacheExists(std::string(OTHER_FRIEND) + ".jpg"));
  // A body of x characters would fail to decode anyway, so the log line is what shows the size
  // check stopped it.
  EXPECT_TRUE(log.Mentions("larger than"));
}

TEST_F(ProfilePictureTest, AReplysPictureAddressGoesThroughTheUrlPolicy) {
  engine::RawImage& widget = Widget("Widget");
  ::test::LogCapture log;
  // The id is valid and only the address is foreign, so the refusal in the log must come from the
  // address.
  Social().ReserveDownloadProfileImage(FRIEND, "http://example.com/" + std::string(FRIEND) + "/picture", &widget);
  ASSERT_TRUE(StepUntil([&] { return !Social().isLoadingProfileImage; }));
  EXPECT_EQ(widget.texture, nullptr);
  EXPECT_TRUE(log.Mentions("refused"));
}

TEST_F(FacebookManagerTest, NoTokenInAnyAddressOrLogLine) {
  ::test::LogCapture log;
  // The threshold is lowered before login so that the most detailed lines of the whole run are
  // captured too. It is global, so it goes back to Info before the checks.
  engine::SetLogThreshold(engine::LogLevel::Debug);
  VorteGameSettings::SocialGraphHost = server.Loopback().Url("");
  server.Loopback().Reply("GET", std::string("/") + FRIEND + "/picture", {200, PngBytes(FRIEND), "image/png", {}});
  LogIn();
  Social().CheckPermissions_Init();
  engine::RawImage& widget = engine::Entity::Create("W", nullptr, true).AddComponent<engine::RawImage>();
  Social().ReserveDownloadProfileImage(FRIEND, FacebookManager::GetPictureURL(FRIEND, 50, 50, "square"), &widget);
  ASSERT_TRUE(StepUntil([&] { return widget.texture != nullptr; }));
  // Sends a packet that really carries the token, so that path is covered by the log check as
  // well; the returned value is not needed.
  TokenOfNextPacket(1);
  engine::SetLogThreshold(engine::LogLevel::Info);
  EXPECT_FALSE(log.Mentions(TOKEN)) << log.Text();
  for (const ::test::ServerRequest& r : server.Loopback().Requests()) EXPECT_EQ(r.path.find(TOKEN), std::string::npos);
  EXPECT_EQ(FacebookManager::GetPictureURL(FRIEND), VorteGameSettings::SocialGraphHost + "/" + FRIEND + "/picture?g");
}

TEST_F(FacebookManagerTest, WithoutAGraphHostPicturesComeFromTheFixtures) {
  LogIn();
  engine::RawImage& widget = engine::Entity::Create("W", nullptr, true).AddComponent<engine::RawImage>();
  // No graph host is set in this test, so the widget must still get its texture while the loopback
  // server sees no request.
  Social().ReserveDownloadProfileImage(FRIEND, FacebookManager::GetPictureURL(FRIEND), &widget);
  ASSERT_TRUE(StepUntil([&] { return widget.texture != nullptr; }));
  EXPECT_EQ(server.Loopback().RequestCount(), 0);
}

}  // namespace
}  // namespace game
