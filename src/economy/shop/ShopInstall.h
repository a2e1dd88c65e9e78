#pragma once

namespace game {

// The shop's part of the game's installation: the templates of its popups and the redelivery
// grants of the products it sells (coin rows 0-4 and their coupon products 32-36 and 42-46, the
// bundles 11-15, 37-41 and 47-51, the starter packs 5 and 21, the seasonal pack 10,
// the booster packs 6-9, 22 and 23, the ad-free pack 52, the event sales 28-31 and 54, the special
// offers 25-27).
void InstallShop();

}  // namespace game
