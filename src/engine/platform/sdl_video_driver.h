#pragma once

#include <SDL.h>

#include <cstdlib>

namespace engine {

// With an X display and no Wayland one, SDL would still try Wayland when the X connection
// fails for a moment (a busy or just-started X server), and the Wayland client library then
// writes its own complaint to stderr. Only X is worth trying there; SDL_VIDEODRIVER, when set,
// still decides.
inline void ChooseSdlVideoDriver() {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (chosen && *chosen) return;
  if (x11 && *x11 && !(wayland && *wayland)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

}  // namespace engine
