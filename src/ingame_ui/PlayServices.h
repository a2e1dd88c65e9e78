#pragma once

namespace game {

// Fills the level controller's hooks with the classes above it: the head-up display, the sound
// table, the interface manager, the scene switcher and the analytics records. The app calls it
// once at start-up, before the first level.
void InstallPlayServices();

}  // namespace game
