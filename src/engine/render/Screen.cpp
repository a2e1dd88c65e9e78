/*
 * Keeps the screen size and fullscreen flag as process-wide state; SetSize raises each side to at
 * least 1, so 0 x 600 becomes 1 x 600.
 */
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

namespace {
int g_width = 720;
int g_height = 1280;
bool g_fullscreen = false;
}  // namespace

int Screen::Width() { return g_width; }
int Screen::Height() { return g_height; }
void Screen::SetSize(int width, int height) {
  g_width = std::max(1, width);
  g_height = std::max(1, height);
}
bool Screen::Fullscreen() { return g_fullscreen; }
void Screen::SetFullscreenFlag(bool fullscreen) { g_fullscreen = fullscreen; }

}  // namespace engine
