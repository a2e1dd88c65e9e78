#pragma once

namespace game {

// Fills the hooks of the level controller's win, loss, quit and return flows with the classes
// above it (display, sound table, popups, scenes, ads, analytics) and gives the in-game popup
// kinds their classes. InstallPlayServices calls it.
void InstallVerdictServices();

}  // namespace game
