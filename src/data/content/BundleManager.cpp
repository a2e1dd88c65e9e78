#include "data/content/BundleManager.h"

#include <utility>
#include <vector>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

#include "data/content/UIDownloadEpisode.h"
#include "data/server/IRVManager.h"
#include "data/server/NetworkManager.h"
#include "data/server/ServerDataTable.h"
#include "data/util/Debug.h"
#include "engine/app/App.h"
#include "engine/pack/PackFetch.h"

namespace game {

namespace {

// Takes a pack off the in-progress list however its routine ends, stopped from outside included.
// The routine may run in another object's routine (the download dialog's) and outlive the
// manager, so the list is reached only through a handle that reads null once it is gone.
struct LoadingEntry {
  engine::Ref<BundleManager> manager;
  std::string name;
  ~LoadingEntry() {
    if (BundleManager* m = manager.Get()) m->ForgetLoading(name);
  }
};

std::optional<engine::DataFolder>& FolderSlot() {
  static std::optional<engine::DataFolder> folder;
  return folder;
}

}  // namespace

void BundleManager::SetDataFolder(std::optional<engine::DataFolder> folder) { FolderSlot() = std::move(folder); }

std::optional<engine::pack::PackCache> BundleManager::Cache() const {
  if (FolderSlot()) return engine::pack::PackCache(*FolderSlot());
  engine::App* app = engine::App::Current();
  auto folder = app != nullptr && !app->DataDir().empty() ? engine::DataFolder::At(app->DataDir())
                                                          : engine::DataFolder::Open();
  if (!folder) return std::nullopt;
  return engine::pack::PackCache(std::move(*folder));
}

std::string BundleManager::GetPlatformForAssetBundles() {
#if defined(__ANDROID__)
  return "Android";
#elif defined(__EMSCRIPTEN__)
  return "WebGL";
#elif defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
  return "iOS";
#elif defined(__APPLE__)
  return "OSX";
#elif defined(_WIN32)
  return "Windows";
#elif defined(__linux__)
  // The desktop build is this game's development and test platform, so it has a folder of its own.
  return "Linux";
#else
  return "";
#endif
}

std::string BundleManager::GetPlatformName() {
  const std::string platform = GetPlatformForAssetBundles();
  return platform.empty() ? std::string() : platform + "_V_5_5";
}

void BundleManager::OnCreate() {
  if (instance && instance.Get() != this) {
    engine::Object::Destroy(&GetEntity());
    return;
  }
  instance = this;
  GetEntity().MarkPersistent();
}

void BundleManager::OnDisable() {
  if (manifest) bundles.clear();
}

void BundleManager::Fail(std::string message) {
  Debug::LogError(message);
  lastError = std::move(message);
}

engine::Routine BundleManager::LoadManifest() {
  // A run that fails must not leave the manager ready on the manifest of an earlier run.
  manifest.reset();
  const std::string name = GetPlatformName();
  if (name.empty()) co_return;
  const engine::pack::PackSourcePolicy policy = Policy();
  const auto server = static_cast<std::size_t>(NetworkManager::Instance().ConnectURL);
  pathToBundles = strURLList[server % strURLList.size()];
  if (NetworkManager::Instance().ConnectURL == NetworkManager::URLList::Release) {
    const auto& options = ServerDataTable::Instance().m_dicTableOption;
    auto host = options.find("RESOURCE_HOST_M");
    if (host != options.end() && !host->second.empty()) {
      // The server may move the content, but only to an HTTPS host the build lists.
      if (engine::Status allowed = policy.Check(host->second); allowed) {
        pathToBundles = host->second;
      } else {
        Debug::LogWarning("RESOURCE_HOST_M ignored: " + allowed.ErrorText());
      }
    }
  }
  if (!pathToBundles.empty() && pathToBundles.back() != '/') pathToBundles += '/';
  pathToBundles += name + "/";
  bundles.clear();
  bundleVariants.clear();

  const std::optional<engine::pack::PackCache> cache = Cache();
  if (IRVManager::Instance().IsOnline()) {
    auto state = std::make_shared<engine::pack::FetchState>();
    const engine::Ref<BundleManager> self = this;
    co_await engine::pack::FetchUncached(policy, pathToBundles + name, state);
    if (!self) co_return;
    if (!state->status) {
      Fail("pack manifest not loaded: " + state->status.ErrorText());
      co_return;
    }
    const std::string text = engine::codec::AsString(state->bytes);
    auto parsed = engine::pack::PackManifest::Parse(text);
    if (!parsed) {
      Fail("pack manifest not loaded: " + parsed.ErrorText());
      co_return;
    }
    manifest = std::move(*parsed);
    lastError.clear();
    if (cache && !cache->WriteFile(LocalManifestFileName, text)) {
      Debug::LogWarning("pack manifest copy not written");
    }
    co_return;
  }
  if (!cache) co_return;
  auto text = cache->ReadFile(LocalManifestFileName);
  if (!text) co_return;
  auto parsed = engine::pack::PackManifest::Parse(*text);
  if (!parsed) {
    Fail("cached pack manifest unreadable: " + parsed.ErrorText());
    co_return;
  }
  manifest = std::move(*parsed);
  lastError.clear();
}

bool BundleManager::IsBundleLoaded(std::string_view bundleName) const {
  if (!manifest) return false;
  return bundles.contains(bundleName) || bundles.contains(RemapVariantName(bundleName));
}

const engine::codec::Bytes* BundleManager::GetAssetFromBundle(std::string_view bundleName,
                                                              std::string_view assetName) const {
  auto it = bundles.find(bundleName);
  if (it == bundles.end()) it = bundles.find(RemapVariantName(bundleName));
  return it == bundles.end() ? nullptr : it->second->Asset(assetName);
}

engine::Routine BundleManager::LoadBundle(std::string bundleName) {
  if (!IsBundleLoaded(bundleName)) co_await LoadBundleCoroutine(bundleName);
}

engine::Routine BundleManager::LoadBundleCoroutine(std::string bundleName) {
  co_await LoadOne(std::move(bundleName), true);
}

engine::Routine BundleManager::LoadOne(std::string bundleName, bool countForDialog) {
  if (IsBundleLoaded(bundleName) || !manifest) co_return;
  // This routine may run in the download dialog's routine, so the manager can go while it
  // waits: after every wait it goes on only while the manager lives, and reads `this` only then.
  const engine::Ref<BundleManager> self = this;
  // The manifest gives every dependency once, dependencies first, so the dialog counts each pack
  // exactly once whatever the depth of the tree. A copy: a new manifest may arrive meanwhile.
  const std::vector<std::string> dependencies = manifest->GetAllDependencies(bundleName);
  for (const std::string& dep : dependencies) {
    co_await FetchOne(dep);
    if (!self) co_return;
    if (!IsBundleLoaded(dep)) {
      Fail("pack \"" + bundleName + "\" not loaded: its dependency \"" + dep + "\" failed");
      co_return;
    }
    if (countForDialog) {
      if (UIDownloadEpisode* dialog = uiDownloadEpsiode.Get()) dialog->currentDownloadBundleIndex += 1;
    }
  }
  co_await FetchOne(bundleName);
}

bool BundleManager::IsLoading(std::string_view bundleName) const { return loading_.contains(bundleName); }

void BundleManager::ForgetLoading(std::string_view bundleName) {
  auto it = loading_.find(bundleName);
  if (it != loading_.end()) loading_.erase(it);
}

engine::Routine BundleManager::FetchOne(std::string bundleName) {
  if (IsBundleLoaded(bundleName) || !manifest) co_return;
  const engine::Ref<BundleManager> self = this;
  const std::string name = RemapVariantName(bundleName);
  const std::optional<engine::pack::PackCache> cache = Cache();
  if (IsLoading(name)) {
    // Another request is fetching this pack: wait for it and take its result. A request that
    // only filled the cache leaves the pack there, and it is then loaded from the cache.
    engine::Until finished{[self, name] { return !self || !self->IsLoading(name); }};
    co_await std::move(finished);
    if (!self || IsBundleLoaded(bundleName) || !manifest || IsLoading(name)) co_return;
    if (!cache || !cache->Has(name, manifest->GetHash(name))) co_return;
  }
  const std::string hash = manifest->GetHash(name);
  if (hash.empty() || !cache) {
    Fail("pack \"" + name + "\" is not in the manifest");
    co_return;
  }
  loading_.insert(name);
  LoadingEntry entry{self, name};
  // The fetch runs on the manager, which reports its progress to the dialog every frame. It
  // stops with the manager (deactivated, destroyed, quit), and then no result ever comes: that
  // ends the wait as a failure instead of leaving the dialog waiting for good.
  auto state = std::make_shared<engine::pack::FetchState>();
  const engine::RoutineHandle fetch =
      StartRoutine(engine::pack::FetchPack(*cache, Policy(), pathToBundles + name, name, hash, state));
  while (!state->done) {
    if (!fetch.IsRunning()) {
      Fail("pack \"" + name + "\" not loaded: its download was stopped");
      co_return;
    }
    if (UIDownloadEpisode* dialog = uiDownloadEpsiode.Get()) dialog->SetProgress(state->progress);
    co_await engine::NextFrame{};
    if (!self) co_return;
  }
  if (UIDownloadEpisode* dialog = uiDownloadEpsiode.Get()) dialog->SetProgress(state->progress);
  if (!state->status) {
    Fail("pack \"" + name + "\" refused: " + state->status.ErrorText());
    co_return;
  }
  auto pack = engine::pack::Pack::Parse(state->bytes);
  if (!pack) {
    Fail("pack \"" + name + "\" unreadable: " + pack.ErrorText());
    co_return;
  }
  bundles[name] = std::make_shared<const engine::pack::Pack>(std::move(*pack));
  lastError.clear();
}

void BundleManager::OnlyDownloadBundle(std::string bundleName) {
  StartRoutine(OnlyDownloadBundleCoroutine(std::move(bundleName)));
}

engine::Routine BundleManager::OnlyDownloadBundleCoroutine(std::string bundleName) {
  if (!manifest) co_return;
  const std::optional<engine::pack::PackCache> cache = Cache();
  if (!cache || cache->Has(bundleName, manifest->GetHash(bundleName))) co_return;
  if (!loading_.insert(bundleName).second) co_return;
  const engine::Ref<BundleManager> self = this;
  LoadingEntry entry{self, bundleName};
  const std::vector<std::string> dependencies = manifest->GetAllDependencies(bundleName);
  for (const std::string& dep : dependencies) {
    co_await OnlyDownloadBundleCoroutine(dep);
    if (!self || !manifest) co_return;
  }
  const std::string name = RemapVariantName(bundleName);
  auto state = std::make_shared<engine::pack::FetchState>();
  co_await engine::pack::FetchPack(*cache, Policy(), pathToBundles + name, name, manifest->GetHash(name), state);
  if (!self) co_return;
  if (!state->status) Fail("pack \"" + name + "\" not cached: " + state->status.ErrorText());
}

void BundleManager::RegisterVariant(std::string bundleName, std::string variantName) {
  bundleVariants.try_emplace(std::move(bundleName), std::move(variantName));
}

std::string BundleManager::RemapVariantName(std::string_view assetBundleName) const {
  const std::string base(assetBundleName.substr(0, assetBundleName.find('.')));
  auto it = bundleVariants.find(base);
  if (it == bundleVariants.end() || !manifest) return std::string(assetBundleName);
  const std::string variant = base + "." + it->second;
  for (const std::string& name : manifest->GetAllPacksWithVariant()) {
    if (name == variant) return variant;
  }
  return std::string(assetBundleName);
}

void BundleManager::UnloadAssetBundle(std::string_view assetBundleName) {
  if (!manifest || !IsBundleLoaded(assetBundleName)) return;
  for (const std::string& dep : manifest->GetAllDependencies(assetBundleName)) bundles.erase(dep);
}

}  // namespace game
