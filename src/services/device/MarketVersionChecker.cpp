/*
 * Reads the published version from the store's page and compares it with the running one to decide
 * whether to open the update banner. OnCreate sets the page address, and Initialize fills in the
 * bundle id and running version before starting the fetch. The fetched page goes through
 * ReadStoreVersion to versionReady, which stores the result and triggers the comparison. A failed
 * fetch takes the same path with an empty version, which compares as None.
 */
#include "services/device/MarketVersionChecker.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <regex>
#include <vector>

#include "data/server/GlobalSetting.h"
#include "data/server/VorteGameSettings.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "ui/framework/Banner.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

// Keeps empty parts: "1..3" gives "1", "" and "3", and an empty text gives one empty part. The
// parts are views into the argument, so its characters must outlive them.
std::vector<std::string_view> SplitAtDots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

int PartValue(std::string_view part) {
  int value = 0;
  const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
  // The whole part has to be a number that fits an int; "3b", an empty part or an overflowing one
  // counts as 0.
  return ec == std::errc{} && end == part.data() + part.size() ? value : 0;
}

}  // namespace

void MarketVersionChecker::OnCreate() {
  if (!VorteGameSettings::MarketServerURL.empty()) {
    AndroidUrl = VorteGameSettings::MarketServerURL + std::string(ANDROID_PAGE_PATH);
  }
}

void MarketVersionChecker::Initialize() {
  appBundleId = VorteGameSettings::BundleName;
  currentVersion = GlobalSetting::ConfigData.AppVersion;
  // The map tool scene skips the store check, though the bundle id and version above are already
  // set by then.
  if (SceneControlManager::Instance().CurrentSceneType == SceneType::MapTool) return;
  StartRoutine(FetchRoutine());
}

engine::Routine MarketVersionChecker::FetchRoutine() {
  storeVersion.clear();
  if (AndroidUrl.empty()) co_return;
  engine::HttpResponse page = co_await engine::HttpClient::Default().Get(AndroidUrl + appBundleId);
  std::string version;
  if (page.result == engine::HttpResult::Ok && page.status >= 200 && page.status < 300) {
    version = ReadStoreVersion(page.body, AndroidRegex);
  }
  // Reached after a failed request as well, so storeVersionReady then means the attempt is over,
  // and GetStoreVersion gives an empty text instead of nullopt.
  versionReady(std::move(version));
}

std::string MarketVersionChecker::ReadStoreVersion(std::string_view page, const std::string& pattern) {
  if (page.size() > MAX_PAGE_BYTES) return {};
  const std::size_t marker = page.find(VERSION_MARKER);
  if (marker == std::string_view::npos) return {};
  // Copied into a string of its own because the match results point into it; it has to stay alive
  // until the group is read.
  const std::string window(page.substr(marker, MATCH_WINDOW));
  std::smatch match;
  try {
    const std::regex re(pattern);
    // A valid pattern without a capture group yields a match of size 1, so it is turned away
    // before match[1] is read.
    if (!std::regex_search(window, match, re) || match.size() < 2) return {};
  } catch (const std::regex_error&) {
    engine::LogWarning("the store page's version pattern is not valid");
    return {};
  }
  std::string version = match[1].str();
  std::erase(version, ' ');
  return version;
}

void MarketVersionChecker::versionReady(std::string version) {
  storeVersion = std::move(version);
  storeVersionReady = true;
  UpdateVersionState();
}

std::optional<std::string> MarketVersionChecker::GetStoreVersion() const {
  if (!storeVersionReady) return std::nullopt;
  return storeVersion;
}

MarketVersionChecker::VersionState MarketVersionChecker::Compare(std::string_view running, std::string_view store) {
  const std::vector<std::string_view> mine = SplitAtDots(running);
  const std::vector<std::string_view> theirs = SplitAtDots(store);
  // A version with fewer than three parts cannot be compared; this also covers the empty store
  // version of a failed fetch. Parts after the third are ignored.
  if (mine.size() < 3 || theirs.size() < 3) return VersionState::None;
  for (std::size_t i = 0; i < 3; ++i) {
    const int a = PartValue(mine[i]);
    const int b = PartValue(theirs[i]);
    // The first differing part decides, compared as numbers. Running 1.10.0 against store 1.9.5
    // stops at 10 > 9 and gives None, whereas 1.4.2 against 1.5.0 stops at 4 < 5 and gives
    // OldVersion.
    if (a > b) return VersionState::None;
    if (a < b) return VersionState::OldVersion;
  }
  return VersionState::EqualMarketVersion;
}

void MarketVersionChecker::UpdateVersionState() {
  CurrentVersionState = VersionState::None;
  if (!storeVersionReady) return;
  CurrentVersionState = Compare(currentVersion, storeVersion);
  if (CurrentVersionState == VersionState::OldVersion) BannerManager::Instance().Open(BannerType::BannerUpdate);
}

}  // namespace game
