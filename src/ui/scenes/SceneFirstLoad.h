#pragma once

#include "ui/scenes/SceneClass.h"

namespace game {

// Root of the first scene: sets the frame rate, reads the build's configuration, starts the
// start-up table load and moves on to the lobby.
class SceneFirstLoad : public SceneClass {
 public:
  // The start-up loader's move to the lobby. Until the game has a lobby scene it opens the game
  // scene on the player's current level instead.
  static void MoveToLobby();

 protected:
  void OnCreate() override;
  void OnStart() override;
};

}  // namespace game
