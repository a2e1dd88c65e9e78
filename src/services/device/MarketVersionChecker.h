#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Entity.h"
#include "engine/routine/Routine.h"

namespace game {

// Compares the running version with the one the device store publishes and, when the store has a
// newer one, opens the update banner. With no store configured nothing is read and the state
// stays None.
class MarketVersionChecker : public engine::Component {
 public:
  enum class VersionState { None = 0, OldVersion = 1, EqualMarketVersion = 2 };

  static constexpr std::string_view ANDROID_PAGE_PATH = "/store/apps/details?id=";
  static constexpr std::string_view IOS_LOOKUP_PATH = "/lookup?bundleId=";
  // A page longer than this is not read: the pattern's matcher recurses per character.
  static constexpr std::size_t MAX_PAGE_BYTES = std::size_t{4} << 20;
  static constexpr std::string_view VERSION_MARKER = "Current Version";
  // How much of the page after the marker the pattern is matched against.
  static constexpr std::size_t MATCH_WINDOW = 2048;

  static inline std::string appBundleId;
  static inline std::string currentVersion;

  std::string AndroidRegex = "Current Version</div><span[^>]*?><div><span[^>]*?>(.*?)</span></div>";
  std::string AndroidUrl;
  std::string iOSRegex = "\"version\":\"(.*?)\",";
  std::string iOSUrl = std::string(IOS_LOOKUP_PATH);
  std::string storeVersion;
  bool storeVersionReady = false;
  VersionState CurrentVersionState = VersionState::None;

  void OnCreate() override;
  void Initialize();
  void versionReady(std::string version);
  std::optional<std::string> GetStoreVersion() const;
  void UpdateVersionState();

  // The pattern's first group on the page from its version marker on, spaces removed; "" when
  // the page is too long, has no marker or does not match, or the pattern is not valid.
  static std::string ReadStoreVersion(std::string_view page, const std::string& pattern);
  // The comparison of a running version with the store's.
  static VersionState Compare(std::string_view running, std::string_view store);

 private:
  engine::Routine FetchRoutine();
};

}  // namespace game
