#include "data/content/BundleManager.h"

#include <utility>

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
struct LoadingEntry {
  std::set<std::string, std::less<>>* list;
  std::string name;
  ~LoadingEntry() { list->erase(name); }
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
    co_await engine::pack::FetchUncached(policy, pathToBundles + name, state);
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
  // A pack already on its way in (a dependency cycle, or a second request) is not started again.
  if (!loading_.insert(bundleName).second) co_return;
  LoadingEntry entry{&loading_, bundleName};
  // The manifest gives every dependency once, dependencies first, so the dialog counts each pack
  // exactly once whatever the depth of the tree.
  for (const std::string& dep : manifest->GetAllDependencies(bundleName)) {
    co_await LoadOne(dep, false);
    if (!IsBundleLoaded(dep)) {
      Fail("pack \"" + bundleName + "\" not loaded: its dependency \"" + dep + "\" failed");
      co_return;
    }
    if (countForDialog) {
      if (UIDownloadEpisode* dialog = uiDownloadEpsiode.Get()) dialog->currentDownloadBundleIndex += 1;
    }
  }
  const std::string name = RemapVariantName(bundleName);
  const std::string hash = manifest ? manifest->GetHash(name) : std::string();
  const std::optional<engine::pack::PackCache> cache = Cache();
  if (hash.empty() || !cache) {
    Fail("pack \"" + name + "\" is not in the manifest");
    co_return;
  }
  auto state = std::make_shared<engine::pack::FetchState>();
  StartRoutine(engine::pack::FetchPack(*cache, Policy(), pathToBundles + name, name, hash, state));
  while (!state->done) {
    if (UIDownloadEpisode* dialog = uiDownloadEpsiode.Get()) dialog->SetProgress(state->progress);
    co_await engine::NextFrame{};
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
  LoadingEntry entry{&loading_, bundleName};
  for (const std::string& dep : manifest->GetAllDependencies(bundleName)) {
    co_await OnlyDownloadBundleCoroutine(dep);
  }
  const std::string name = RemapVariantName(bundleName);
  auto state = std::make_shared<engine::pack::FetchState>();
  co_await engine::pack::FetchPack(*cache, Policy(), pathToBundles + name, name, manifest->GetHash(name), state);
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
