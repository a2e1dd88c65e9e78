#pragma once

namespace game {

// The cross-promotion client as the quit popup asks it: whether its data and its large banner
// have loaded. Nothing loads them yet, so it answers "not loaded" and the quit popup quits.
class ZN_main {
 public:
  static ZN_main& instance();

  bool isLoadedData = false;
  // The large banner the app-quit cross-promotion popup shows (`ZN_LageBanner`).
  bool isLoadedLageBanner = false;

  bool HasAppQuitBanner() const { return isLoadedData && isLoadedLageBanner; }
};

}  // namespace game
