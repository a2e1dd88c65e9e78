#pragma once

#include <optional>
#include <string>

#include "economy/shop/AbstractTimeData.h"
#include "engine/time/DateTime.h"

namespace game {

// The starter pack's offer window (UTC): it opens the first time the pack is offered, stays open
// for the server's duration and may open again after the server's pause; and whether the pack
// was bought. Both survive restarts in the plain settings.
class StartPackData final : public AbstractTimeData {
 public:
  static constexpr const char* OPEN_STARTPACK_UTCTIME = "OpenStartPackTime";
  static constexpr const char* OPEN_STARTPACK_BUYABLED = "OpenStartPackBuyAbled";

  int IsBuy = 0;

  void Init() override;
  void Tick() override;
  void FirstOpen() override;
  // The pack was bought: for good.
  void Clear() override;
  bool IsFirstOpen() const override;
  bool IsOpenStartPackTime() const;
  // Open, not bought and opened once: the lobby icon and the coin-shop entry offer it.
  bool IsLive() const { return IsOpenStartPackTime() && IsBuy == 0 && !OpenTime.empty(); }

 private:
  // Seconds since the window opened; none when it never opened or its text cannot be read
  // (which counts as never opened).
  std::optional<double> Elapsed() const;
  void RecomputeRemainTime();
};

}  // namespace game
