/*
 * Checks the download, verification, caching and unloading of content packs, and the dialog that
 * shows their progress. Tests script HTTP answers in a fake transport, load the manifest first,
 * because packs are looked up in it, and then step the runtime so that the manager's routines
 * advance. A pack is fetched after its dependencies, compared with the manifest's hash and kept on
 * disk, so later loads need no request. Further tests cover waiting requests, a manager that stops
 * mid-fetch, the resource cache and the progress text.
 */
#include "data/content/BundleManager.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/content/LocalizingStringManager.h"
#include "data/content/ResourcesManager.h"
#include "data/content/UIDownloadEpisode.h"
#include "data/player/PlayerStores.h"
#include "data/server/NetworkManager.h"
#include "data/server/ServerDataTable.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/net/FakeTransport.h"
#include "engine/net/HttpClient.h"
#include "engine/pack/PackCache.h"
#include "engine/scene/Templates.h"
#include "engine/storage/MemorySettings.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"

namespace game {
namespace {

constexpr const char* BASE = "https://cdn.example.com/Builds/lurivan_m/";

class BundleManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlayerStores::Install(&stores);
    engine::HttpClient::Default().SetTransport(fake);
    Online(true);
    BundleSettings::allowedHosts = {"cdn.example.com"};
    BundleManager::SetDataFolder(*engine::DataFolder::At(dir.Path()));
    NetworkManager::Instance().ConnectURL = NetworkManager::URLList::Release;
    engine::Entity& e = engine::Entity::Create("BundleManager");
    manager = &e.AddComponent<BundleManager>();
    // The tests connect as Release and expect the second address, BASE, to be used; the order of
    // the list matters.
    manager->strURLList = {"https://cdn.example.com/Publish/Lurivan/AssetBundles/", BASE};
  }
  // All of this is shared by the process, so it is undone before the fixture's members go.
  // Otherwise the player stores would still point at destroyed objects and the next suite would
  // see this one's hosts and network state.
  void TearDown() override {
    engine::HttpClient::Default().SetTransport(nullptr);
    Online(true);
    engine::HttpClient::Default().Reach().Set(engine::Reachability::Status::PendingVerification);
    BundleSettings::allowedHosts.clear();
    BundleManager::SetDataFolder(std::nullopt);
    BundleManager::instance = nullptr;
    PlayerStores::Install(nullptr);
  }
  static void Online(bool on) {
    engine::HttpClient::Default().Reach().Set(on ? engine::Reachability::Status::NetVerified
                                                 : engine::Reachability::Status::Offline);
  }
  std::string Folder() { return BundleManager::GetPlatformName(); }
  // BASE already ends in a slash, so on Linux the pack "common" is at BASE + "Linux_V_5_5/common".
  std::string PackUrl(const std::string& name) { return std::string(BASE) + Folder() + "/" + name; }
  // A pack file for `name`, served at its address; returns its hash.
  std::string Serve(const std::string& name, bool tamper = false, int frames = 1) {
    const std::string body = engine::pack::Pack::Write({{name + ".txt", engine::codec::Bytes(name.begin(), name.end())}});
    const std::string hash = engine::pack::Sha256Hex(engine::codec::AsBytes(body));
    // The hash is taken from the true body. A tampered pack is served with one extra byte, so its
    // content no longer matches the hash that goes into the manifest.
    fake->Script("GET", PackUrl(name), engine::HttpResponse::Reply(200, tamper ? body + "x" : body), frames);
    return hash;
  }
  void ServeManifest(const std::vector<std::pair<std::string, std::vector<std::string>>>& packs,
                     const std::string& tampered = "") {
    std::string json = R"({"packs":[)";
    for (std::size_t i = 0; i < packs.size(); ++i) {
      const auto& [name, deps] = packs[i];
      // Serve both scripts the pack's answer and returns its hash, so building the manifest also
      // makes each listed pack available.
      json += (i ? "," : "") + std::string(R"({"name":")") + name + R"(","sha256":")" + Serve(name, name == tampered) +
              R"(","dependencies":[)";
      for (std::size_t k = 0; k < deps.size(); ++k) json += (k ? ",\"" : "\"") + deps[k] + "\"";
      json += "]}";
    }
    json += "]}";
    // The manifest has the same name as its folder, on Linux "Linux_V_5_5/Linux_V_5_5".
    fake->Script("GET", PackUrl(Folder()), engine::HttpResponse::Reply(200, json));
  }
  void Run(engine::Routine routine, int frames = 30) {
    // The routine belongs to the manager and advances only with the steps below; too few frames
    // leave it unfinished without any error.
    manager->StartRoutine(std::move(routine));
    for (int i = 0; i < frames; ++i) rt.Step();
  }

  // Members are built in this order and destroyed in reverse, so the runtime outlives the rest,
  // and plain and secure exist before the stores that refer to them.
  engine::Runtime rt;
  ::test::TempDir dir;
  engine::MemorySettings plain;
  MemorySecureStore secure;
  FixedPlayerStores stores{plain, secure};
  std::shared_ptr<engine::FakeTransport> fake = std::make_shared<engine::FakeTransport>();
  BundleManager* manager = nullptr;
};

TEST_F(BundleManagerTest, OfflineWithoutACachedManifestIsNotReady) {
  Online(false);
  Run(manager->LoadManifest());
  EXPECT_FALSE(manager->isReady());
  // Without a manifest the load has to end quietly, with no request sent.
  Run(manager->LoadBundle("episode_2"), 2);
  EXPECT_FALSE(manager->IsBundleLoaded("episode_2"));
  EXPECT_TRUE(fake->Requests().empty());
}

TEST_F(BundleManagerTest, TheManifestIsCachedForOfflineStarts) {
  ServeManifest({{"episode_2", {}}});
  Run(manager->LoadManifest());
  ASSERT_TRUE(manager->isReady()) << manager->lastError;
  EXPECT_EQ(manager->GetBundleUrl(), std::string(BASE) + Folder() + "/");
  // Drops the copy in memory, so the second, offline load can succeed only from the file the first
  // one left on disk.
  manager->manifest.reset();
  Online(false);
  Run(manager->LoadManifest());
  ASSERT_TRUE(manager->isReady());
  EXPECT_EQ(manager->Manifest()->GetAllPacks(), std::vector<std::string>{"episode_2"});
}

TEST_F(BundleManagerTest, DependenciesLoadFirstAndTheDialogCountsEveryPack) {
  ServeManifest({{"common", {}}, {"fx", {}}, {"music", {}}, {"episode_2", {"common", "fx", "music"}}});
  Run(manager->LoadManifest());
  ASSERT_TRUE(manager->isReady()) << manager->lastError;
  LocalizingStringManager::Instance().dicStringByKey = {{"Popup_ResoureceDown_Des1", "Downloading"}};

  engine::Entity& dialogObject = engine::Entity::Create("UIDownloadEpisode");
  auto& dialog = dialogObject.AddComponent<UIDownloadEpisode>();
  engine::Entity& progressObject = engine::Entity::Create("TextProgress");
  dialog.TextProgress = &progressObject.AddComponent<engine::Text>();
  engine::Entity& messageObject = engine::Entity::Create("TextMessage");
  dialog.TextMessage = &messageObject.AddComponent<engine::Text>();
  dialog.SetData(2, "episode_2", true);
  // Three dependencies plus the pack itself.
  EXPECT_EQ(dialog.totalDependencyFileCount, 4);
  EXPECT_EQ(dialog.TextMessage->text, "Downloading");

  std::vector<std::string> shown;
  // The text is sampled before each step, and the loop ends as soon as the pack is loaded, so it
  // records what a player would see along the way.
  for (int i = 0; i < 40 && !manager->IsBundleLoaded("episode_2"); ++i) {
    const std::string text = dialog.TextProgress->text;
    if (shown.empty() || shown.back() != text) shown.push_back(text);
    rt.Step();
  }
  ASSERT_TRUE(manager->IsBundleLoaded("episode_2")) << manager->lastError;
  std::vector<std::string> counts;
  for (const std::string& text : shown) {
    const auto open = text.find('(');
    // Keeps the part from the bracket on, so "37 %(2/4)" becomes "(2/4)". Only neighbouring
    // repeats are merged, so a count that jumped back would show as an extra entry and fail the
    // comparison.
    if (open != std::string::npos && (counts.empty() || counts.back() != text.substr(open))) {
      counts.push_back(text.substr(open));
    }
  }
  EXPECT_EQ(counts, (std::vector<std::string>{"(1/4)", "(2/4)", "(3/4)", "(4/4)"}));
  std::vector<std::string> order;
  for (const auto& r : fake->Requests()) order.push_back(r.url.substr(r.url.rfind('/') + 1));
  // The manifest comes first, then the dependencies in the order it lists them, and the requested
  // pack last.
  EXPECT_EQ(order, (std::vector<std::string>{Folder(), "common", "fx", "music", "episode_2"}));
  const engine::codec::Bytes* asset = manager->GetAssetFromBundle("episode_2", "episode_2.txt");
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(engine::codec::AsString(*asset), "episode_2");
  // Done a second after the load (the dialog goes half a second later).
  for (int i = 0; i < 65; ++i) rt.Step();
  EXPECT_TRUE(dialog.isDone);
}

TEST_F(BundleManagerTest, ATamperedPackIsRefusedAndTheDialogOffersARetry) {
  ServeManifest({{"common", {}}, {"episode_2", {"common"}}}, "episode_2");
  Run(manager->LoadManifest());
  ASSERT_TRUE(manager->isReady());
  engine::Entity& dialogObject = engine::Entity::Create("UIDownloadEpisode");
  auto& dialog = dialogObject.AddComponent<UIDownloadEpisode>();
  engine::Entity& retry = engine::Entity::Create("Retry");
  dialog.ObjRetryButton = &retry;
  dialog.SetData(2, "episode_2", false);
  EXPECT_FALSE(retry.IsActive());
  for (int i = 0; i < 30; ++i) rt.Step();
  // The dependency was sound and stays loaded; only the pack with the wrong hash is refused.
  EXPECT_TRUE(manager->IsBundleLoaded("common"));
  EXPECT_FALSE(manager->IsBundleLoaded("episode_2"));
  EXPECT_NE(manager->lastError.find("does not match"), std::string::npos) << manager->lastError;
  EXPECT_TRUE(retry.IsActive());
  EXPECT_FALSE(dialog.isDone);
}

TEST_F(BundleManagerTest, ACachedPackIsNotDownloadedAgain) {
  ServeManifest({{"episode_2", {}}});
  Run(manager->LoadManifest());
  Run(manager->LoadBundle("episode_2"));
  ASSERT_TRUE(manager->IsBundleLoaded("episode_2")) << manager->lastError;
  // Forgets the loaded packs but leaves their files on disk. The second load succeeds with the
  // request count still at 1, so it read the file.
  manager->bundles.clear();
  Run(manager->LoadBundle("episode_2"));
  EXPECT_TRUE(manager->IsBundleLoaded("episode_2"));
  EXPECT_EQ(fake->CountRequests("GET", PackUrl("episode_2")), 1);
  // A download without loading also finds the file and sends nothing.
  manager->OnlyDownloadBundle("episode_2");
  rt.Step();
  EXPECT_EQ(fake->CountRequests("GET", PackUrl("episode_2")), 1);
}

TEST_F(BundleManagerTest, TheServersContentHostIsUsedOnlyOverHttpsFromTheAllowedList) {
  struct Case {
    const char* option;
    const char* base;
  };
  // The server's address is taken only with https and a host equal to a listed one. The last case
  // begins with the allowed name but is a different host, so comparing by prefix would wrongly
  // accept it. Refused addresses fall back to BASE.
  const std::vector<Case> cases = {
      {"https://cdn.example.com/moved/", "https://cdn.example.com/moved/"},
      {"http://cdn.example.com/moved/", BASE},
      {"https://evil.example.net/moved/", BASE},
      {"https://cdn.example.com.evil.net/", BASE},
  };
  for (const Case& c : cases) {
    ServerDataTable::Instance().m_dicTableOption["RESOURCE_HOST_M"] = c.option;
    fake->ClearScripts();
    // The address is chosen even when offline, so one frame without any scripted answer is enough
    // to see it.
    Online(false);
    Run(manager->LoadManifest(), 1);
    EXPECT_EQ(manager->GetBundleUrl(), c.base + Folder() + "/") << c.option;
  }
  // The option table is shared by the process and would change the address used by later tests.
  ServerDataTable::Instance().m_dicTableOption.erase("RESOURCE_HOST_M");
}

TEST_F(BundleManagerTest, VariantsAndUnloadingDependencies) {
  ServeManifest({{"common", {}}, {"episode_2", {"common"}}, {"episode_2.hd", {"common"}}});
  Run(manager->LoadManifest());
  manager->RegisterVariant("episode_2", "hd");
  // The first variant registered for a pack wins, so "sd" does not replace "hd". Names without a
  // variant pass through unchanged.
  manager->RegisterVariant("episode_2", "sd");
  EXPECT_EQ(manager->RemapVariantName("episode_2"), "episode_2.hd");
  EXPECT_EQ(manager->RemapVariantName("other"), "other");
  Run(manager->LoadBundle("episode_2"));
  EXPECT_TRUE(manager->IsBundleLoaded("episode_2.hd")) << manager->lastError;
  // Unloading here releases what the pack depends on; the pack itself stays loaded.
  manager->UnloadAssetBundle("episode_2");
  EXPECT_FALSE(manager->IsBundleLoaded("common"));
  EXPECT_TRUE(manager->IsBundleLoaded("episode_2"));
}

// Loads a pack from a routine of its own and notes what it then sees.
engine::Routine LoadAndSee(engine::Ref<BundleManager> manager, std::string name, std::shared_ptr<int> seen) {
  BundleManager* m = manager.Get();
  if (m == nullptr) co_return;
  co_await m->LoadBundle(name);
  if (BundleManager* after = manager.Get()) *seen = after->IsBundleLoaded(name) ? 1 : 0;
}

TEST_F(BundleManagerTest, ASecondRequestWaitsForTheFetchUnderWayAndSeesItsResult) {
  struct Case {
    const char* pack;
    bool tamper;
    bool loaded;
  };
  // Each case uses its own pack, so neither the file nor the request count of the first can affect
  // the second.
  const std::vector<Case> cases = {{"episode_2", false, true}, {"episode_3", true, false}};
  for (const Case& c : cases) {
    fake->ClearScripts();
    ServeManifest({{c.pack, {}}}, c.tamper ? c.pack : "");
    Run(manager->LoadManifest(), 3);
    ASSERT_TRUE(manager->isReady()) << c.pack;
    // The pack's answer takes a while, so the second request comes while the first is fetching.
    fake->ClearScripts();
    // Served again, now answering after 5 frames. The manifest still holds the hash from the
    // earlier Serve, which fits because the same name gives the same bytes.
    Serve(c.pack, c.tamper, 5);
    auto first = std::make_shared<int>(-1), second = std::make_shared<int>(-1);
    manager->StartRoutine(LoadAndSee(manager, c.pack, first));
    rt.Step();
    manager->StartRoutine(LoadAndSee(manager, c.pack, second));
    EXPECT_EQ(*second, -1) << c.pack << ": the second request did not wait";
    for (int i = 0; i < 30 && (*first < 0 || *second < 0); ++i) rt.Step();
    EXPECT_EQ(*first, c.loaded ? 1 : 0) << c.pack;
    EXPECT_EQ(*second, c.loaded ? 1 : 0) << c.pack;
    // One request for two callers: the second joined the running fetch, and it also shares the
    // failure when the pack is refused.
    EXPECT_EQ(fake->CountRequests("GET", PackUrl(c.pack)), 1) << c.pack;
  }
}

TEST_F(BundleManagerTest, TheDialogStopsWaitingWhenTheManagerStopsOrGoes) {
  struct Case {
    const char* name;
    bool destroy;
  };
  for (const Case& c : {Case{"deactivated", false}, Case{"destroyed", true}}) {
    // Creates the manager again if an earlier case destroyed it, so the cases do not depend on
    // their order.
    if (BundleManager::instance.Get() == nullptr) {
      engine::Entity& e = engine::Entity::Create("BundleManager");
      manager = &e.AddComponent<BundleManager>();
      manager->strURLList = {"https://cdn.example.com/Publish/Lurivan/AssetBundles/", BASE};
    }
    fake->ClearScripts();
    ServeManifest({{"episode_2", {}}});
    Run(manager->LoadManifest(), 3);
    ASSERT_TRUE(manager->isReady()) << c.name;
    // An answer far off: the manager stops while the pack is on its way.
    fake->ClearScripts();
    // The answer is 600 frames away and a case steps about a dozen, so the dialog can stop waiting
    // only because the manager stopped.
    Serve("episode_2", false, 600);

    engine::Entity& dialogObject = engine::Entity::Create("UIDownloadEpisode");
    auto& dialog = dialogObject.AddComponent<UIDownloadEpisode>();
    engine::Entity& retry = engine::Entity::Create("Retry");
    dialog.ObjRetryButton = &retry;
    dialog.SetData(2, "episode_2", false);
    for (int i = 0; i < 3; ++i) rt.Step();
    ASSERT_FALSE(retry.IsActive()) << c.name;
    if (c.destroy) {
      engine::Object::Destroy(&manager->GetEntity());
      manager = nullptr;
    } else {
      manager->GetEntity().SetActive(false);
    }
    for (int i = 0; i < 10; ++i) rt.Step();
    EXPECT_TRUE(dialog.isNetError) << c.name << ": the dialog still waits for a fetch that stopped";
    EXPECT_TRUE(retry.IsActive()) << c.name;
    if (!c.destroy) {
      // The loading mark has to go with the stopped routine, or a later request for this pack
      // would wait for a fetch that can never finish.
      EXPECT_FALSE(manager->IsLoading("episode_2")) << c.name;
      manager->GetEntity().SetActive(true);
    }
    engine::Object::Destroy(&dialogObject);
    rt.Step();
  }
}

TEST_F(BundleManagerTest, AFailedManifestLoadIsNotReadyOnAnOldManifest) {
  ServeManifest({{"episode_2", {}}});
  Run(manager->LoadManifest());
  ASSERT_TRUE(manager->isReady());
  fake->ClearScripts();
  fake->Script("GET", PackUrl(Folder()), engine::HttpResponse::Reply(500, "down"));
  // The first load left a manifest both in memory and on disk. When the server answers with an
  // error, neither is used, unlike an offline start, which does take the cached file.
  Run(manager->LoadManifest());
  EXPECT_FALSE(manager->isReady());
  EXPECT_EQ(manager->Manifest(), nullptr);
}

// Android compilers define __linux__ too, so it has to be excluded before the desktop name is
// expected.
TEST(BundlePlatform, TheFolderCarriesThePlatformName) {
#if defined(__linux__) && !defined(__ANDROID__)
  EXPECT_EQ(BundleManager::GetPlatformName(), "Linux_V_5_5");
#else
  EXPECT_FALSE(BundleManager::GetPlatformName().empty());
#endif
}

TEST(ResourcesManager, ResourcesAreKeptByNameNotByAHashTwoNamesCanShare) {
  engine::Runtime rt;
  // Templates are found under folder and name joined by a slash, as in "Popup/Aa".
  engine::Templates::Get().Add("Popup/Aa", [](engine::Transform* parent) -> engine::Entity& {
    return engine::Entity::Create("Aa", parent);
  });
  ResourcesManager& resources = ResourcesManager::Instance();
  PrefabResource* first = resources.CreatePrefabResource("Aa", "Popup");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(resources.CreatePrefabResource("Aa", "Popup"), first);
  // "Aa" and "BB" share a string hash code in the platform the game came from.
  PrefabResource* other = resources.CreatePrefabResource("BB", "Popup");
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, first);
  EXPECT_EQ(other->Prefab(), "") << "no template of that name: a wrapper holding nothing";
  EXPECT_EQ(other->Instantiate(), nullptr);
  ASSERT_NE(first->Instantiate(), nullptr);
  // An empty name gives no wrapper at all, while an unknown name gives one that holds nothing.
  EXPECT_EQ(resources.CreateResource(eResourceType::Prefab, "", "Popup"), nullptr);
  EXPECT_EQ(resources.FindResource(eResourceType::Prefab, "Aa"), first);
}

TEST(UIDownloadEpisode, TheProgressText) {
  EXPECT_EQ(UIDownloadEpisode::ProgressText(0.5f, 0, 1), "50 %");
  // The percentage is cut off, not rounded, so 100 appears only when the pack is complete. The
  // index counts from 0, so 2 of 4 reads as 3/4, and a single pack gets no bracket. Values below 0
  // show as 0.
  EXPECT_EQ(UIDownloadEpisode::ProgressText(0.999f, 2, 4), "99 %(3/4)");
  EXPECT_EQ(UIDownloadEpisode::ProgressText(1.0f, 3, 4), "100 %(4/4)");
  EXPECT_EQ(UIDownloadEpisode::ProgressText(-1.0f, 0, 2), "0 %(1/2)");
}

}  // namespace
}  // namespace game
