#pragma once

namespace game {

// Connects the lower layers' hooks to the classes above them, once at start-up: the level
// controller's (through InstallPlayServices), the player data's (analytics, ads, interface,
// scenes) and the pieces' level link (the running level controller).
void InstallGameServices();

}  // namespace game
