#pragma once

namespace chipfall_app {

// Registers the "Demo" scene that `chipfall` shows until the game's own scenes exist: the chip
// art on a board-coloured backdrop, a tween, a button and a text.
void RegisterDemoScene();

}  // namespace chipfall_app
