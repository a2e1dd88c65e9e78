#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace game {

// The build's settings for the game server. The start-up loader fills them from the build
// configuration before the network manager wakes.
struct VorteGameSettings {
  // The build's identifiers, in the order the build configuration lists them. Ids and tokens
  // are empty by default (a deployment sets them) and nothing writes them to a log.
  // The application's bundle id, which names its page in the device store.
  static inline std::string BundleName = "com.chipfall.game";
  // The App Store's numeric id of the iOS build; nothing reads it here.
  static inline std::string iOSAppID;
  // The game server's base address, ending in "/"; empty: the game runs offline.
  static inline std::string GameServerURL;
  // The push service's application id; nothing reads it here.
  static inline std::string OneSignalAppID;
  // The maker's code of this build, as the cross-promotion service and the build-specific layout
  // holders know it ("CHF"). Empty by default: no holder acts.
  static inline std::string VQCrossPromotionAppID;
  // The Amazon store's product id; nothing reads it here.
  static inline std::string amazonUrlID;
  // The attribution service's app token, given to its start-up by the lobby.
  static inline std::string adjustAppToken;
  // The attribution service's event token of a store purchase's revenue.
  static inline std::string AdJustIAPEventToken;

  // The maker's platform servers, as HTTPS base addresses without a trailing "/". Empty by
  // default: then nothing is sent and each client takes its no-reply path (no promotion, the age
  // gate passes, no store version).
  static inline std::string CrossPromotionServerURL;
  static inline std::string BannerServerURL;
  static inline std::string CommonServerURL;
  // The device store's public pages ("https://store.example"), read for the published version.
  static inline std::string MarketServerURL;

  // Whether the level editor's scene is offered at all; players never get it.
  static inline bool LevelEditorEnabled = false;
  // The local content server's write token for this run (it prints it and keeps it in a file
  // beside its folder); sent with the editor's saves only, never logged. Empty: none is sent.
  static inline std::string ContentServerToken;

  // The analytics reports' back ends. Empty by default: then no report is sent. The token and
  // the keys are secrets of a deployment: no build ships them, and nothing writes them to a log.
  // The BI endpoint's address (its path is /index.php) and token.
  static inline std::string BIServerURL;
  static inline std::string BIToken;
  // The crash-report back end's address (its path is /1/classes/CrashReport), application id
  // and REST key.
  static inline std::string CrashReportURL;
  static inline std::string CrashReportAppID;
  static inline std::string CrashReportRESTKey;
  // The attribution service's app secret (an id and four numbers).
  static inline std::array<std::int64_t, 5> AdjustAppSecret{};

  // The ad mediation service's unit ids (32 lower-case hexadecimal characters each) and the
  // mediated networks' identifiers, keyed "<network>.<key>" ("AdColony.appId"). Empty by
  // default; the local ad service answers without them. Never logged.
  static inline std::string AdBannerUnitId;
  static inline std::string AdInterstitialUnitId;
  static inline std::string AdRewardedUnitId;
  static inline std::map<std::string, std::string> AdMediatedNetworkIds;

  // The social network's Graph service as an HTTPS base address with no path ("https://graph.
  // example"). Empty by default: then profile pictures come from the local fixtures.
  static inline std::string SocialGraphHost;
};

}  // namespace game
