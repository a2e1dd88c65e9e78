#pragma once

namespace engine {

// The size of the window (or of the headless frame) in pixels.
class Screen {
 public:
  static int Width();
  static int Height();
  static void SetSize(int width, int height);
  static bool Fullscreen();
  static void SetFullscreenFlag(bool fullscreen);
  // Portrait when taller than wide.
  static bool Portrait() { return Height() >= Width(); }
};

}  // namespace engine
