#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/codec/Bytes.h"
#include "engine/core/Entity.h"
#include "engine/pack/Pack.h"
#include "engine/pack/PackCache.h"
#include "engine/pack/PackManifest.h"
#include "engine/pack/PackSourcePolicy.h"
#include "engine/routine/Routine.h"
#include "engine/storage/DataFolder.h"

namespace game {

class UIDownloadEpisode;

// The build's settings for the content server. Both lists are deployment settings; empty, no
// pack is ever fetched.
struct BundleSettings {
  // The default base addresses, indexed by the network manager's server choice (Dev, Release).
  static inline std::array<std::string, 2> strURLList{};
  // The origins packs may come from ("cdn.example.com" or "https://cdn.example.com:8443" mean
  // HTTPS; plain HTTP only where an entry names "http://" exactly, for local servers and tests).
  // A base address that the server option "RESOURCE_HOST_M" sets is used only when listed here.
  static inline std::vector<std::string> allowedHosts;
};

// Downloads episode content as packs from the content server: obtains the manifest (from the
// server, or offline from the copy cached in the data folder), loads a pack after every pack it
// depends on, each through the versioned cache at the manifest's hash, and can also only fill
// the cache. A pack whose bytes do not match the manifest's hash is refused with an error and
// never loaded. The first instance to wake is kept and survives scene changes.
class BundleManager : public engine::Component {
 public:
  static inline engine::Ref<BundleManager> instance;
  static constexpr const char* LocalManifestFileName = "Manifest_V_5_5.dat";

  std::array<std::string, 2> strURLList = BundleSettings::strURLList;
  std::string pathToBundles;
  std::map<std::string, std::shared_ptr<const engine::pack::Pack>, std::less<>> bundles;
  std::map<std::string, std::string, std::less<>> bundleVariants;
  std::optional<engine::pack::PackManifest> manifest;
  engine::Ref<UIDownloadEpisode> uiDownloadEpsiode;
  // Why the last manifest or pack load failed; "" after a success.
  std::string lastError;

  bool isReady() const { return manifest.has_value(); }
  const engine::pack::PackManifest* Manifest() const { return manifest ? &*manifest : nullptr; }
  std::string GetBundleUrl() const { return pathToBundles; }

  engine::Routine LoadManifest();
  engine::Routine LoadBundle(std::string bundleName);
  engine::Routine LoadBundleCoroutine(std::string bundleName);
  void OnlyDownloadBundle(std::string bundleName);
  engine::Routine OnlyDownloadBundleCoroutine(std::string bundleName);
  bool IsBundleLoaded(std::string_view bundleName) const;
  // nullptr when the pack is not loaded or has no such asset.
  const engine::codec::Bytes* GetAssetFromBundle(std::string_view bundleName, std::string_view assetName) const;
  void RegisterVariant(std::string bundleName, std::string variantName);
  std::string RemapVariantName(std::string_view assetBundleName) const;
  // Unloads the loaded packs the named one depends on; the named one stays.
  void UnloadAssetBundle(std::string_view assetBundleName);

  // The platform's folder on the content server: "Android_V_5_5", "iOS_V_5_5", "WebGL_V_5_5",
  // "Windows_V_5_5", "OSX_V_5_5", "Linux_V_5_5"; the manifest pack carries the same name.
  static std::string GetPlatformName();
  static std::string GetPlatformForAssetBundles();
  // The folder the pack cache and the manifest copy live in; until one is set, the running App's
  // data folder.
  static void SetDataFolder(std::optional<engine::DataFolder> folder);

  engine::pack::PackSourcePolicy Policy() const { return {BundleSettings::allowedHosts}; }

  // Whether a pack's download is under way.
  bool IsLoading(std::string_view bundleName) const;
  void ForgetLoading(std::string_view bundleName);

 protected:
  void OnCreate() override;
  void OnDisable() override;

 private:
  engine::Routine LoadOne(std::string bundleName, bool countForDialog);
  // One pack without its dependencies; a pack another request is fetching is waited for.
  engine::Routine FetchOne(std::string bundleName);
  std::optional<engine::pack::PackCache> Cache() const;
  void Fail(std::string message);

  std::set<std::string, std::less<>> loading_;
};

}  // namespace game
