#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Result.h"

namespace engine {

class SdlEventSink;

struct PixelSize {
  int width = 0;
  int height = 0;
  bool operator==(const PixelSize&) const = default;
};

// `wanted` shrunk to fit inside `area` with its proportions kept; as it is when it fits.
PixelSize FitInside(PixelSize wanted, PixelSize area);


// What happened to the window since the previous pump.
struct WindowEvents {
  bool quit = false;  // close button, or the system asked the app to quit
  bool focusLost = false;
  bool focusGained = false;
  bool minimized = false;
  bool restored = false;
  bool resized = false;
  PixelSize newSize;  // pixels, when resized
  bool Any() const { return quit || focusLost || focusGained || minimized || restored || resized; }
};

// The desktop window (SDL). Its events are pumped once per frame: input goes to the event sink,
// window changes to flags and to the WindowEvents of that pump.
class Window {
 public:
  // Initialises SDL video if needed. Fullscreen takes the desktop's size and mode.
  static Result<std::unique_ptr<Window>> Create(std::string_view title, int width, int height, bool resizable,
                                                bool fullscreen);
  // A real display to open windows on: $DISPLAY or $WAYLAND_DISPLAY is set and SDL video starts
  // with a driver that shows something (not "dummy" or "offscreen").
  static bool DisplayAvailable();

  // Anything made on the native window (a renderer) must be destroyed first.
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The SDL_Window*, for the render backend.
  void* NativeHandle() const;
  // In SDL's window coordinates, and in pixels.
  PixelSize Size() const;
  PixelSize DrawableSize() const;
  void SetFullscreen(bool fullscreen);
  bool Fullscreen() const;
  // A windowed size in SDL's window coordinates; the event sink hears the new size at once.
  void SetSize(int width, int height);
  void SetTitle(std::string_view title);

  // Polls every pending SDL event. Call once per frame.
  const WindowEvents& PumpEvents();
  const WindowEvents& LastEvents() const;
  // Stays set once asked until ClearCloseRequest (a game may refuse to quit).
  bool CloseRequested() const;
  void ClearCloseRequest();
  bool Minimized() const;
  bool Focused() const;
  // Resized during the last pump.
  bool Resized() const;

  // Receives the input events and the window's size (now and after each resize). nullptr: input is dropped.
  void SetEventSink(std::shared_ptr<SdlEventSink> sink);

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  void SendSize();
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
