/*
 * Wraps one SDL window and turns SDL's event queue into per-pump flags, lasting state and input
 * for the sink. Create starts SDL video, opens the window and fits it to the display; the
 * destructor undoes both. PumpEvents then drains the queue once per frame. The sink is told the
 * window's size whenever it is attached or the size changes, because it needs both window and
 * pixel sizes to convert input.
 */
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "engine/input/SdlInputSource.h"
#include "engine/platform/Window.h"

#include "engine/platform/sdl_video_driver.h"

namespace engine {

struct Window::Impl {
  SDL_Window* window = nullptr;
  // Tells this window's events from those of other SDL windows.
  Uint32 id = 0;
  std::shared_ptr<SdlEventSink> sink;
  // Replaced at each pump, while the three flags below carry over from one pump to the next.
  WindowEvents last;
  bool closeRequested = false;
  bool minimized = false;
  bool focused = true;
};

namespace {

bool IsInputEvent(Uint32 type) {
  switch (type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTINPUT:
      return true;
    default:
      return false;
  }
}

// A display with no screen behind it (dummy, offscreen) has no size a window must keep inside.
bool RealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver != nullptr && std::string_view(driver) != "dummy" && std::string_view(driver) != "offscreen";
}

// Keeps a windowed window inside the usable part of its display: shrunk to it, keeping its
// proportions, when larger, and centred in it.
void KeepInsideDisplay(SDL_Window* w) {
  if (!RealDisplay() || (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0) return;
  // SDL answers with a negative index on failure; the first display is used then.
  const int display = std::max(0, SDL_GetWindowDisplayIndex(w));
  SDL_Rect area{};
  if (SDL_GetDisplayUsableBounds(display, &area) != 0 || area.w <= 0 || area.h <= 0) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(w, &width, &height);
  if (width <= 0 || height <= 0) return;
  const PixelSize fitted = FitInside({width, height}, {area.w, area.h});
  if (fitted.width != width || fitted.height != height) SDL_SetWindowSize(w, fitted.width, fitted.height);
  // Offset by the area's origin, since the usable part may start below a menu bar or on a second
  // monitor. A height of 600 in an area 900 high leaves 150 above and below.
  SDL_SetWindowPosition(w, area.x + (area.w - fitted.width) / 2, area.y + (area.h - fitted.height) / 2);
}

}  // namespace

// The tighter of the two ratios scales both sides: 1600x1200 into 800x900 gives ratios 0.5 and
// 0.75, so 0.5 wins and the result is 800x600. Fractions are cut off, which keeps the result
// inside the area, and a very thin side stays at least 1.
PixelSize FitInside(PixelSize wanted, PixelSize area) {
  if (wanted.width <= area.width && wanted.height <= area.height) return wanted;
  const double scale = std::min(static_cast<double>(area.width) / wanted.width,
                                static_cast<double>(area.height) / wanted.height);
  return {std::max(1, static_cast<int>(wanted.width * scale)), std::max(1, static_cast<int>(wanted.height * scale))};
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Result<std::unique_ptr<Window>> Window::Create(std::string_view title, int width, int height, bool resizable,
                                               bool fullscreen) {
  if (width <= 0 || height <= 0) return Error{"window size must be positive"};
  ChooseSdlVideoDriver();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Error{std::string("SDL video: ") + SDL_GetError()};
  // With high DPI allowed, the drawable may have more pixels than the window has coordinates,
  // hence the separate Size and DrawableSize.
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::string t(title);
  SDL_Window* w = SDL_CreateWindow(t.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w) {
    // Copied before the shutdown call, which may change SDL's error text.
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return Error{"SDL_CreateWindow: " + why};
  }
  KeepInsideDisplay(w);
  auto impl = std::make_unique<Impl>();
  impl->window = w;
  impl->id = SDL_GetWindowID(w);
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

bool Window::DisplayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (!(x11 && *x11) && !(wayland && *wayland)) return false;
  ChooseSdlVideoDriver();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    // A busy display sometimes refuses the first connection and answers the next, as a window
    // open does: one more try before the display counts as missing.
    SDL_Delay(250);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  // Copied because the name belongs to the video driver, which the next line may shut down.
  std::string name = driver ? driver : "";
  // Balances the successful init above. SDL counts these, so video that was already running for
  // someone else stays up.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return !name.empty() && name != "dummy" && name != "offscreen";
}

Window::~Window() {
  // The window goes before the video subsystem it depends on; the quit pairs with the init in
  // Create.
  SDL_DestroyWindow(impl_->window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void* Window::NativeHandle() const { return impl_->window; }

PixelSize Window::Size() const {
  PixelSize s;
  SDL_GetWindowSize(impl_->window, &s.width, &s.height);
  return s;
}

PixelSize Window::DrawableSize() const {
  PixelSize s;
  SDL_GetWindowSizeInPixels(impl_->window, &s.width, &s.height);
  return s;
}

void Window::SetFullscreen(bool fullscreen) {
  SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Sent right away rather than waiting for the size event of the next pump.
  SendSize();
}

void Window::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  SDL_SetWindowSize(impl_->window, width, height);
  KeepInsideDisplay(impl_->window);
  SendSize();
}

bool Window::Fullscreen() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetTitle(std::string_view title) { SDL_SetWindowTitle(impl_->window, std::string(title).c_str()); }

const WindowEvents& Window::PumpEvents() {
  Impl& m = *impl_;
  // Flags describe a single pump, so they start clear; a quit seen here also sets closeRequested,
  // which outlives it.
  m.last = WindowEvents{};
  SDL_Event ev;
  while (SDL_PollEvent(&ev) != 0) {
    if (ev.type == SDL_QUIT) {
      m.last.quit = true;
      m.closeRequested = true;
    } else if (ev.type == SDL_WINDOWEVENT && ev.window.windowID == m.id) {
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          m.last.quit = true;
          m.closeRequested = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          m.last.focusGained = true;
          m.focused = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          m.last.focusLost = true;
          m.focused = false;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          m.last.minimized = true;
          m.minimized = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
          // Maximizing also ends a minimized state, but maximizing a window that was visible is
          // not reported as restored.
          if (m.minimized) m.last.restored = true;
          m.minimized = false;
          break;
        // SDL sends this for size changes made by the user and by the program alike.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          m.last.resized = true;
          m.last.newSize = DrawableSize();
          // At once, so input later in this pump is converted with the new size.
          SendSize();
          break;
        default:
          break;
      }
    } else if (IsInputEvent(ev.type) && m.sink) {
      m.sink->Push(&ev);
    }
  }
  return m.last;
}

const WindowEvents& Window::LastEvents() const { return impl_->last; }
bool Window::CloseRequested() const { return impl_->closeRequested; }
void Window::ClearCloseRequest() { impl_->closeRequested = false; }
bool Window::Minimized() const { return impl_->minimized; }
bool Window::Focused() const { return impl_->focused; }
bool Window::Resized() const { return impl_->last.resized; }

void Window::SetEventSink(std::shared_ptr<SdlEventSink> sink) {
  impl_->sink = std::move(sink);
  // A new sink learns the size before any input reaches it; with nullptr this does nothing.
  SendSize();
}

void Window::SendSize() {
  if (!impl_->sink) return;
  PixelSize s = Size(), p = DrawableSize();
  impl_->sink->SetWindowSize(s.width, s.height, p.width, p.height);
}

}  // namespace engine
