/*
 * Runs the promotion features against the loopback server: the info reply and its picture cache,
 * the links that are opened, the quit popup, the lobby's banner row and the separate promoted-app
 * client. A typical test serves a reply naming pictures, boots the game, waits for IsCompleted and
 * then looks at the textures, the CrossPromotion folder and the names kept in the settings.
 * IsCompleted tells that loading is over, even after a failure, while IsEnable tells whether there
 * is a promotion to show. The last two tests check the list of cached names without a running
 * game.
 */
#include "services/device/VQCrossPromotion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/server/ServerDataTable.h"
#include "engine/codec/Json.h"
#include "engine/input/Input.h"
#include "services/device/DeviceFixture.h"
#include "services/device/PopupAppQuitCrossPromotion.h"
#include "services/device/PopupCrossPromotion.h"
#include "services/device/VQCrossPromotionImage.h"
#include "services/device/ZN_main.h"
#include "ui/Recorders.h"
#include "ui/framework/PopupManager.h"

namespace game {
namespace {

namespace fs = std::filesystem;

constexpr engine::Color PINK{1, 0.4f, 0.7f, 1};
constexpr engine::Color NAVY{0.1f, 0.15f, 0.45f, 1};
constexpr engine::Color GOLD{1, 0.8f, 0.2f, 1};

class CrossPromotion : public test::DeviceFixture {
 protected:
  void SetUp() override {
    DeviceFixture::SetUp();
    // Set before a test calls Boot, because the promotion is loaded while the game starts.
    VorteGameSettings::CrossPromotionServerURL = server.Url("");
  }
  // The info reply naming the three images under the server's /img/.
  void ServeInfo(int showOn, const std::string& icon, const std::string& banner, const std::string& popup,
                 const std::string& link = "https://store.example/app?id=9") {
    // The reply gives one base address and three bare names. With the base ending in /img/, the
    // name icon1.png is requested as /img/icon1.png.
    engine::Json info = {{"show_on", showOn},
                         {"data_version", {{"table_version", 3}}},
                         {"xpm_url", link},
                         {"xpm_image_info",
                          {{"app_id", 7},
                           {"url", server.Url("/img/")},
                           {"icon_name", icon},
                           {"front_popup_name", popup},
                           {"banner_name", banner}}}};
    server.Reply("POST", "/xpm/get_xpm_info", {200, info.dump(), "application/json", {}});
  }
  void ServeImage(const std::string& name, std::string bytes) {
    server.Reply("GET", "/img/" + name, {200, std::move(bytes), "image/png", {}});
  }
  void ServeThree() {
    ServeInfo(1, "icon1.png", "banner1.png", "popup1.png");
    ServeImage("icon1.png", test::StripedPng(dir, 64, 64, GOLD, NAVY));
    ServeImage("banner1.png", test::StripedPng(dir, 600, 180, PINK, NAVY));
    ServeImage("popup1.png", test::StripedPng(dir, 520, 560, NAVY, GOLD));
  }
  static VQCrossPromotion& Promotion() { return VQCrossPromotion::Instance(); }
  bool Completed() {
    return StepUntil([] { return Promotion().IsCompleted; });
  }
  std::vector<std::string> ImageRequests() const {
    std::vector<std::string> paths;
    for (const auto& r : server.Requests()) {
      // Pictures are fetched with GET and the info with POST, so the method tells them apart. The
      // order of arrival is kept.
      if (r.method == "GET") paths.push_back(r.path);
    }
    return paths;
  }
  static engine::KeyValueStore& Settings() { return PlayerDataManager::Stores().Plain(); }
  std::string ReadFile(const fs::path& p) const {
    // Read as binary so that the bytes compare exactly; a missing file gives an empty string.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(CrossPromotion, TheInfoRequestCarriesTheAppKeyDeviceAndCountry) {
  // The country comes from the secure store and must be there before the game starts.
  PlayerDataManager::Stores().Secure().SetText("CountryCode", "FR");
  ServeInfo(0, "", "", "");
  Boot();
  ASSERT_TRUE(Completed());
  const auto requests = server.Requests();
  // With the promotion off there are no pictures to fetch, and the other servers have no address,
  // so the info request stands alone.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/xpm/get_xpm_info");
  EXPECT_EQ(requests[0].Field("app_key"), "CHF");
  EXPECT_EQ(requests[0].Field("device"), "aos");
  EXPECT_EQ(requests[0].Field("country_code"), "FR");
}

// Off, failed or garbled: completed, disabled, nothing downloaded; the back key in the lobby
// quits at once.
TEST_F(CrossPromotion, WithoutAPromotionTheBackKeyInTheLobbyQuitsAtOnce) {
  struct Case {
    const char* name;
    int status;
    std::string body;
  };
  // The server error carries a body that would switch the promotion on, so it also shows that the
  // status outweighs the body.
  const std::vector<Case> cases{{"show_on 0", 200, R"({"show_on":0})"},
                                {"server error", 500, R"({"show_on":1})"},
                                {"garbled", 200, "{show_on:"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A request to quit stays with its app, so each case needs a new one.
    TearDown();
    SetUp();
    server.Reply("POST", "/xpm/get_xpm_info", {c.status, c.body, "application/json", {}});
    Boot();
    ASSERT_TRUE(Completed());
    EXPECT_FALSE(Promotion().IsEnable);
    EXPECT_TRUE(ImageRequests().empty());
    ASSERT_TRUE(RunToLobby());
    const SceneLobby& lobby = *dynamic_cast<SceneLobby*>(SceneControlManager::Instance().CurrentScene.Get());
    ASSERT_NE(lobby.VQCPBannerListItem.Get(), nullptr);
    // Gives the row time to react to the finished loading; it could still be switched on in these
    // frames.
    app->RunFrames(2);
    EXPECT_FALSE(lobby.VQCPBannerListItem->IsActive()) << "the banner row stays hidden";
    // With no picture to show, the key leads straight to the request to quit. The frames leave
    // time for a popup, had one opened.
    app->Input()->Back();
    app->RunFrames(40);
    EXPECT_TRUE(app->QuitRequested());
  }
}

TEST_F(CrossPromotion, ImagesDownloadOneAtATimeAndAreReusedFromTheCache) {
  ServeThree();
  Boot();
  ASSERT_TRUE(Completed());
  EXPECT_TRUE(Promotion().IsEnable);
  // The order can be compared because each download starts after the one before it has ended.
  EXPECT_EQ(ImageRequests(), (std::vector<std::string>{"/img/icon1.png", "/img/banner1.png", "/img/popup1.png"}));
  for (auto kind : {VQXPMSource::Icon, VQXPMSource::Banner, VQXPMSource::Popup}) {
    EXPECT_NE(Promotion().GetTexture(kind), nullptr);
  }
  // A value outside the enum gives no texture and no other failure.
  EXPECT_EQ(Promotion().GetTexture(static_cast<VQXPMSource>(7)), nullptr);
  EXPECT_TRUE(fs::exists(dir.Path() / "CrossPromotion" / "popup1.png"));
  const LocalImageFiles files = LocalImageFiles::Parse(Settings().GetText("LocalImageFiles", ""));
  EXPECT_EQ(files.listIcon, (std::vector<std::string>{"icon1.png"}));
  EXPECT_EQ(files.listBanner, (std::vector<std::string>{"banner1.png"}));
  EXPECT_EQ(files.listPopup, (std::vector<std::string>{"popup1.png"}));

  // The next start: all three on disk, so nothing is fetched and the cache completes at once.
  VQCrossPromotion& p = Promotion();
  // Plays a restart within one run: flags and textures are dropped, while the files and the stored
  // names remain.
  p.IsEnable = p.IsCompleted = false;
  p.textureIcon = p.textureBanner = p.texturePopup = nullptr;
  const int before = server.RequestCount();
  p.LoadData();
  // Both parts are needed: the count shows that the server was asked again, and the flag that its
  // reply has been worked through.
  ASSERT_TRUE(StepUntil([&] { return server.RequestCount() > before && p.IsCompleted; }));
  EXPECT_EQ(server.RequestCount(), before + 1) << "only the info request";
  EXPECT_NE(p.GetTexture(VQXPMSource::Popup), nullptr);
}

TEST_F(CrossPromotion, ACachedFileThatDoesNotDecodeIsFetchedAgain) {
  ServeThree();
  fs::create_directories(dir.Path() / "CrossPromotion");
  // The temporary stream closes at the end of the statement, so the content is on disk before the
  // game starts.
  std::ofstream(dir.Path() / "CrossPromotion" / "icon1.png") << "not a picture";
  // The name is listed as cached as well, so the download has to follow from the failed decoding
  // and not from a missing entry.
  Settings().SetText("LocalImageFiles", R"({"listIcon":["icon1.png"],"listPopup":[],"listBanner":[]})");
  Boot();
  ASSERT_TRUE(Completed());
  EXPECT_EQ(ImageRequests().front(), "/img/icon1.png");
  EXPECT_NE(Promotion().GetTexture(VQXPMSource::Icon), nullptr);
  // Recording a name that is already listed must not delete its file, which has just been
  // replaced.
  EXPECT_TRUE(fs::exists(dir.Path() / "CrossPromotion" / "icon1.png")) << "the file just written is kept";
  EXPECT_EQ(LocalImageFiles::Parse(Settings().GetText("LocalImageFiles", "")).listIcon,
            (std::vector<std::string>{"icon1.png"}));
}

TEST_F(CrossPromotion, TheEleventhIconDeletesTheOldestFile) {
  fs::create_directories(dir.Path() / "CrossPromotion");
  LocalImageFiles files;
  for (int i = 0; i < 10; ++i) {
    // Ten names, the oldest first, each with a file so that its deletion can be seen. Their
    // content does not matter, since the reply names none of them.
    files.listIcon.push_back("old" + std::to_string(i) + ".png");
    std::ofstream(dir.Path() / "CrossPromotion" / files.listIcon.back()) << "x";
  }
  Settings().SetText("LocalImageFiles", files.Dump());
  ServeThree();
  Boot();
  ASSERT_TRUE(Completed());
  const LocalImageFiles after = LocalImageFiles::Parse(Settings().GetText("LocalImageFiles", ""));
  // The new name pushes out just the first one: old1 to old9 and icon1 make ten again.
  ASSERT_EQ(after.listIcon.size(), 10u);
  EXPECT_EQ(after.listIcon.front(), "old1.png");
  EXPECT_EQ(after.listIcon.back(), "icon1.png");
  EXPECT_FALSE(fs::exists(dir.Path() / "CrossPromotion" / "old0.png"));
  EXPECT_TRUE(fs::exists(dir.Path() / "CrossPromotion" / "old1.png"));
}

// Server-named files stay plain names in their own folder: the saves beside them are untouched.
TEST_F(CrossPromotion, UnsafeNamesAreRefusedAndSettingsDbIsKeptApart) {
  std::ofstream(dir.Path() / "settings.db") << "SAVES";
  fs::create_directories(dir.Path() / "CrossPromotion");
  // A tampered list naming files outside the folder: never deleted.
  Settings().SetText("LocalImageFiles",
                     R"({"listIcon":["../settings.db","/etc/passwd","a","b","c","d","e","f","g","h"]})");
  // The icon name climbs out of the folder and the banner name contains a subfolder, so neither is
  // requested. The popup name is a plain file name and is accepted, although a file of that name
  // stands one folder higher.
  ServeInfo(1, "../settings.db", "sub/banner.png", "settings.db");
  ServeImage("settings.db", test::StripedPng(dir, 32, 32, PINK, NAVY));
  Boot();
  ASSERT_TRUE(Completed());
  EXPECT_EQ(ImageRequests(), (std::vector<std::string>{"/img/settings.db"}));
  EXPECT_EQ(ReadFile(dir.Path() / "settings.db"), "SAVES");
  // The picture lands inside the cache folder, so both files exist side by side under the same
  // name.
  EXPECT_TRUE(fs::exists(dir.Path() / "CrossPromotion" / "settings.db"));
  EXPECT_EQ(Promotion().GetTexture(VQXPMSource::Icon), nullptr);
  EXPECT_EQ(Promotion().GetTexture(VQXPMSource::Banner), nullptr);
  EXPECT_NE(Promotion().GetTexture(VQXPMSource::Popup), nullptr);
}

TEST_F(CrossPromotion, AnOversizedImageIsRefused) {
  ServeInfo(1, "big.png", "", "");
  // One byte above the limit. Loading still completes, with no texture and no file for this
  // picture.
  ServeImage("big.png", std::string(VQCrossPromotion::MAX_IMAGE_BYTES + 1, 'x'));
  Boot();
  ASSERT_TRUE(Completed());
  EXPECT_EQ(Promotion().GetTexture(VQXPMSource::Icon), nullptr);
  EXPECT_FALSE(fs::exists(dir.Path() / "CrossPromotion" / "big.png"));
}

TEST_F(CrossPromotion, ThePromotionLinkNamesTheCreativeAndPassesTheUrlPolicy) {
  Boot();
  VQCrossPromotion& p = Promotion();
  // Set directly, as the key ends up in the adgroup part of the link.
  p.APP_KEY = "CHF";
  struct Case {
    std::string link;
    VQXPMSource kind;
    std::vector<std::string> want;
  };
  const std::string base = "https://store.example/app?id=9";
  // The base link already has a query, so the additions start with an ampersand. A kind outside
  // the enum still opens the link, with an empty creative. An empty link, a plain http link and a
  // script link open nothing, so their expected lists are empty.
  const std::vector<Case> cases{
      {base, VQXPMSource::Icon, {base + "&adgroup=CHF&creative=icon"}},
      {base, VQXPMSource::Banner, {base + "&adgroup=CHF&creative=banner"}},
      {base, VQXPMSource::Popup, {base + "&adgroup=CHF&creative=front_popup"}},
      {base, static_cast<VQXPMSource>(9), {base + "&adgroup=CHF&creative="}},
      {"", VQXPMSource::Icon, {}},
      {"http://evil.example/app?id=9", VQXPMSource::Icon, {}},
      {"javascript:alert(1)//", VQXPMSource::Icon, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    // The list gathers links over the whole test, so it starts afresh for each case.
    opened.clear();
    // The link is written into the loaded data directly, which spares a server reply for each
    // case.
    p.data.xpm_url = c.link;
    p.OnPressBanner(c.kind);
    EXPECT_EQ(opened, c.want);
  }
}

// Counts its deliveries. It is attached to an entity, so destroying the entity takes the observer
// away while it is still registered.
class CountingObserver : public IVQCrossPromotionObserver {
 public:
  int calls = 0;
  void SetImage() override { ++calls; }
};

TEST_F(CrossPromotion, ObserversAreServedOnceAndADestroyedOneIsSkipped) {
  Boot();
  VQCrossPromotion& p = Promotion();
  auto& kept = engine::Entity::Create("Kept").AddComponent<CountingObserver>();
  engine::Entity& gone = engine::Entity::Create("Gone");
  p.AddObserver(kept);
  // Added twice on purpose: the count of 1 below shows that a repeated registration is not served
  // twice.
  p.AddObserver(kept);
  p.AddObserver(gone.AddComponent<CountingObserver>());
  engine::Object::Destroy(&gone);
  // Lets the destruction take effect before the delivery, so the list really holds an observer
  // that is gone.
  app->RunFrames(1);
  p.IsEnable = true;
  // Delivery happens in a later frame that finds the flags set, not in the assignment, hence the
  // frames before the count.
  p.IsCompleted = true;
  app->RunFrames(2);
  EXPECT_EQ(kept.calls, 1);
  EXPECT_TRUE(p.listObserver.empty());
  // The list was emptied by the delivery, so the same observer can register again and gets its
  // second call.
  p.AddObserver(kept);
  app->RunFrames(1);
  EXPECT_EQ(kept.calls, 2) << "a later observer is served on the next frame";
}

TEST_F(CrossPromotion, TheQuitPopupShowsThePromotionPictureAndItsOkQuits) {
  ServeThree();
  Boot();
  ASSERT_TRUE(Completed());
  ASSERT_TRUE(RunToLobby());
  // Unlike the case without a promotion, the key opens a popup here and leaves the request to quit
  // to its OK button.
  app->Input()->Back();
  app->RunFrames(40);
  // The cast also checks the kind of popup; an ordinary quit popup would give null.
  auto* popup = dynamic_cast<PopupAppQuitCrossPromotion*>(PopupManager::Instance().CurrentPopup.Get());
  ASSERT_NE(popup, nullptr);
  EXPECT_FALSE(app->QuitRequested());
  ASSERT_NE(popup->ImageCrossPromotion.Get(), nullptr);
  // The popup shows the very texture the promotion holds, not another copy of the picture.
  EXPECT_EQ(popup->ImageCrossPromotion->texture, Promotion().GetTexture(VQXPMSource::Popup));
  EXPECT_GT(Screenshot("popup_app_quit_cross_promotion.png"), 20u);
  // Opens the link but leaves the popup usable: the request to quit comes from OK afterwards.
  popup->OnPressDownload();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].ends_with("&creative=front_popup"));
  popup->OnEventOK();
  app->RunFrames(1);
  EXPECT_TRUE(app->QuitRequested());
}

TEST_F(CrossPromotion, FromAnIconTheQuitPopupOnlyCloses) {
  // No info reply is set, so loading ends without a picture. The back key would quit at once in
  // this state, but the icon's click opens the popup all the same.
  Boot();
  ASSERT_TRUE(Completed());
  auto& icon = engine::Entity::Create("Icon").AddComponent<VQCrossPromotionImage>();
  icon.OnClickIcon();
  app->RunFrames(2);
  auto* popup = dynamic_cast<PopupAppQuitCrossPromotion*>(PopupManager::Instance().CurrentPopup.Get());
  ASSERT_NE(popup, nullptr) << "no picture, but not a quit either";
  // The click marks the popup so that OK only closes it; the same button requests the quit when
  // the popup comes from the back key.
  EXPECT_TRUE(popup->_isDontQuit);
  EXPECT_FALSE(app->QuitRequested());
  popup->OnEventOK();
  app->RunFrames(1);
  EXPECT_FALSE(app->QuitRequested());
  EXPECT_FALSE(PopupManager::Instance().IsOpenPopupNow());
}

TEST_F(CrossPromotion, TheBannerRowAndThePromotionButtonStandInTheLobby) {
  ServeThree();
  ServerDataTable::Instance().EnableBrenvoltCrossPromotion = true;
  Boot();
  ASSERT_TRUE(Completed());
  ASSERT_TRUE(RunToLobby());
  ZN_main& client = ZN_main::instance();
  // The promoted-app client is filled by hand instead of loading its list, and borrows the
  // promotion's icon as its picture.
  client.isCrossPromotionSuceess = true;
  client.ZN_SmallIcon = Promotion().GetTexture(VQXPMSource::Icon);
  SceneLobby& lobby = *dynamic_cast<SceneLobby*>(SceneControlManager::Instance().CurrentScene.Get());
  // The button was set up when the lobby opened, before the client had a picture, so it has to be
  // refreshed.
  lobby.RefreshCrossPromotionIcon();
  app->RunFrames(90);
  engine::Entity* row = lobby.VQCPBannerListItem.Get();
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->IsActive());
  auto* widget = row->GetComponent<VQCrossPromotionImage>();
  EXPECT_EQ(widget->TargetImage->texture, Promotion().GetTexture(VQXPMSource::Banner));
  // The field refers to the picture inside the button; what is shown or hidden is its parent.
  engine::Entity* button = lobby.ImageBrenvoltCrossPromotionButtonIcon->GetEntity().Parent();
  EXPECT_TRUE(button->IsActive());
  EXPECT_GT(Screenshot("lobby_cross_promotion.png"), 30u);
  // These singletons outlive the app and the base TearDown does not touch them, so the test puts
  // them back itself.
  ServerDataTable::Instance().EnableBrenvoltCrossPromotion = false;
  client.isCrossPromotionSuceess = false;
  client.ZN_SmallIcon = nullptr;
}

// Where the banner row goes among the episode rows, by the current level.
TEST_F(CrossPromotion, TheBannerRowIsPlacedByTheCurrentLevel) {
  Boot();
  ASSERT_TRUE(RunToLobby());
  SceneLobby& lobby = *dynamic_cast<SceneLobby*>(SceneControlManager::Instance().CurrentScene.Get());
  engine::Entity* row = lobby.VQCPBannerListItem.Get();
  ASSERT_NE(row, nullptr);
  // Counts the row itself, since it is one of its parent's children.
  const int children = row->GetTransform().Parent()->ChildCount();
  struct Case {
    int level;
    int index;
  };
  // Gives the row a known place to start from before the first case.
  row->GetTransform().SetSiblingIndex(0);
  const int savedMax = ServerDataTable::MAX_LEVEL;
  // Fixed so that the third case does not depend on how many levels the game has.
  ServerDataTable::MAX_LEVEL = 100;
  // Level 5 leaves the row first and level 45 puts it at index 2. Level 100 - 3 = 97 puts it just
  // before the last child: with ten children that is index 8.
  for (const Case c : {Case{5, 0}, Case{45, 2}, Case{ServerDataTable::MAX_LEVEL - 3, children - 2}}) {
    SCOPED_TRACE(c.level);
    PlayerDataManager::Instance().CurrentLevelNo = c.level;
    lobby.CompletedVQCrossProtmotion();
    EXPECT_EQ(row->GetTransform().SiblingIndex(), c.index);
  }
  ServerDataTable::MAX_LEVEL = savedMax;
}

// Builds on the plain device fixture, so the promotion server has no address here and does not add
// to the counted requests.
class PromotedApp : public test::DeviceFixture {
 protected:
  static ZN_main& Client() { return ZN_main::instance(); }
};

TEST_F(PromotedApp, TheListLoadsTheBannerThenTheIcon) {
  VorteGameSettings::BannerServerURL = server.Url("");
  Boot();
  ZN_main& client = Client();
  client.BannerURL = server.Url(ZN_main::LIST_PATH);
  engine::Json list = engine::Json::array();
  list.push_back({{"destination_app", "PBX"},
                  {"store_url", "https://store.example/pbx"},
                  {"icon_url", server.Url("/icon.png")},
                  {"image_url", server.Url("/banner.png")}});
  server.Reply("POST", std::string(ZN_main::LIST_PATH), {200, list.dump(), "application/json", {}});
  server.Reply("GET", "/banner.png", {200, test::StripedPng(dir, 500, 280, PINK, GOLD), "image/png", {}});
  server.Reply("GET", "/icon.png", {200, test::StripedPng(dir, 64, 64, GOLD, NAVY), "image/png", {}});
  // The missing second argument leaves the display field out of the request altogether instead of
  // sending it empty.
  client.callAppInfo("CHF", std::nullopt, "aos");
  // The icon is fetched last, so once its texture is there the banner has been dealt with too.
  ASSERT_TRUE(StepUntil([&] { return client.ZN_SmallIcon != nullptr; }));
  const auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].Field("from"), "CHF");
  EXPECT_FALSE(requests[0].HasField("display"));
  EXPECT_EQ(requests[0].Field("data"), "json");
  EXPECT_EQ(requests[1].path, "/banner.png");
  EXPECT_EQ(requests[2].path, "/icon.png");
  EXPECT_TRUE(client.isCrossPromotionSuceess);
  EXPECT_EQ(client.TargetProjectCode, "PBX");

  // The promotion popup over the loaded banner: OK logs the download step with the game's code.
  auto sink = std::make_shared<test::RecordingAnalyticsSink>();
  // The recording starts after the loading, so the events checked below come from the popup.
  test::StartAnalytics(app->GetRuntime(), sink);
  auto* popup = dynamic_cast<PopupCrossPromotion*>(PopupManager::Instance().Open(PopupType::PopupBrenvoltCrossPromotion));
  ASSERT_NE(popup, nullptr);
  // Lets the popup take over the banner before it is compared.
  app->RunFrames(2);
  EXPECT_EQ(popup->ImageBanner->texture, client.ZN_LageBanner);
  popup->OnEventOK();
  EXPECT_EQ(opened, (std::vector<std::string>{"https://store.example/pbx"}));
  ASSERT_EQ(sink->Names(), (std::vector<std::string>{"CROSS_PROMOTION_CONVERSION_RATE_M"}));
  // The logged code is that of the promoted game, taken from destination_app in the list, not the
  // CHF sent as the asking game.
  EXPECT_EQ(sink->events[0].Find("GAME_NAME")->value, AppEventParameter::Value(std::string("PBX")));
  EXPECT_EQ(sink->events[0].Find("CROSSPROMOTION_STEP_REACHED")->value, AppEventParameter::Value(std::string("2.Clicked Download Button")));
  // This fixture's TearDown does not detach the sink, so it is done here.
  AppEventManager::Instance().SetSink(nullptr);
  client.isCrossPromotionSuceess = false;
  // The client is a singleton, and the tests after this one count on finding it without a banner.
  client.ZN_LageBanner = client.ZN_SmallIcon = nullptr;
}

TEST_F(PromotedApp, AnEmptyListOrARefusedPictureLeavesItNotLoaded) {
  Boot();
  ZN_main& client = Client();
  client.OnListReply("[]");
  EXPECT_FALSE(client.isCrossPromotionSuceess);
  // Neither address passes: one is plain http and the other ftp. The reply itself is well formed,
  // so what fails is the choice of address and not the parsing.
  client.OnListReply(R"([{"destination_app":"PBX","image_url":"http://evil.example/b.png","icon_url":"ftp://x/i.png"}])");
  app->RunFrames(3);
  EXPECT_FALSE(client.isCrossPromotionSuceess);
  EXPECT_EQ(client.ZN_LageBanner, nullptr);
  // Zero holds for the whole test, Boot included, because no server address is set.
  EXPECT_EQ(server.RequestCount(), 0);
}

// Without a banner the popup leaves through the manager: no popup and no blocker stay.
TEST_F(PromotedApp, WithoutABannerThePromotionPopupLeavesNoPopupOrBlocker) {
  Boot();
  app->RunFrames(2);
  PopupManager& popups = PopupManager::Instance();
  // Opening still returns a popup; it closes itself within the next frames when it finds no
  // banner.
  ASSERT_NE(popups.Open(PopupType::PopupBrenvoltCrossPromotion), nullptr);
  app->RunFrames(2);
  EXPECT_FALSE(popups.IsOpenPopupNow());
  EXPECT_EQ(popups.CurrentPopupType, PopupType::PopupNone);
  // The blocker object is kept and only switched off, so it has to exist and be inactive.
  ASSERT_NE(popups.ObjBackBlocking.Get(), nullptr);
  EXPECT_FALSE(popups.ObjBackBlocking->IsActive());
}

TEST(LocalImageFilesRecord, KeepsTheNewestTenAndNeverDropsTheNameJustRecorded) {
  // The list before, the name added, the list expected afterwards, and the names whose files are
  // to be deleted.
  struct Case {
    const char* name;
    std::vector<std::string> list;
    std::string add;
    std::vector<std::string> want;
    std::vector<std::string> deleted;
  };
  std::vector<std::string> ten;
  // n0 is the oldest and n9 the newest; the expected lists below are built from this order.
  for (int i = 0; i < 10; ++i) ten.push_back("n" + std::to_string(i));
  std::vector<std::string> tenShifted(ten.begin() + 1, ten.end());
  tenShifted.push_back("new");
  std::vector<std::string> zeroLast(ten.begin() + 1, ten.end());
  zeroLast.push_back("n0");
  std::vector<std::string> withEmpty = ten;
  // An empty name is dropped from the list like any other but not returned. Joined to a folder it
  // would name the folder itself, not a file in it.
  withEmpty[0] = "";
  // Adding n0 to n0 to n9 gives n1 to n9 and then n0: still ten names, so nothing is deleted.
  // Adding new to the same ten drops n0 and returns it.
  const std::vector<Case> cases{
      {"into an empty list", {}, "a", {"a"}, {}},
      {"an eleventh name", ten, "new", tenShifted, {"n0"}},
      {"a name already listed moves to the end", ten, "n0", zeroLast, {}},
      {"an empty oldest name deletes no file", withEmpty, "new", tenShifted, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Works on a copy because Record changes the list it is given.
    std::vector<std::string> list = c.list;
    EXPECT_EQ(LocalImageFiles::Record(list, c.add), c.deleted);
    EXPECT_EQ(list, c.want);
  }
}

TEST(LocalImageFilesParse, DropsNamesThatAreNotPlainFileNames) {
  const LocalImageFiles files = LocalImageFiles::Parse(
      R"({"listIcon":["ok.png","../up.png","a/b.png","..",".","","C:\\x.png","dot.file-1_2"],"listPopup":"x"})");
  // Dots inside a name are accepted, but a name that is only one or two dots is not, nor is one
  // with a slash, backslash or colon.
  EXPECT_EQ(files.listIcon, (std::vector<std::string>{"ok.png", "dot.file-1_2"}));
  // A list of the wrong type becomes empty without costing the other lists their names.
  EXPECT_TRUE(files.listPopup.empty());
  EXPECT_TRUE(LocalImageFiles::Parse("not json").listBanner.empty());
  // One character above the limit; the letters themselves are acceptable, so only the length can
  // refuse it.
  EXPECT_FALSE(VQCrossPromotion::IsSafeFileName(std::string(VQCrossPromotion::MAX_FILE_NAME_LENGTH + 1, 'a')));
  // What Dump writes has to come back unchanged through Parse, as the settings keep the lists in
  // that form.
  EXPECT_EQ(LocalImageFiles::Parse(files.Dump()).listIcon, files.listIcon);
}

}  // namespace
}  // namespace game
