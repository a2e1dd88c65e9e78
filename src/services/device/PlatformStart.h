#pragma once

namespace game {

// The platform services' start, once at start-up: the ad network (so the rewarded and
// interstitial asks have their adapter from the first frame) and the social SDK with its app
// activation.
void StartPlatformServices();

}  // namespace game
