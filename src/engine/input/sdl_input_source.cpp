/*
 * Turns each raw SDL event passed to Push into zero, one or two engine events and keeps them in
 * arrival order until Poll moves them out. Pointer positions go through FromWindow, which uses the
 * size last stored by SetWindowSize, so that size must be set before the events it should scale.
 * Touch carries state from one call to the next: the finger that went down first is followed until
 * it lifts. The queue has no lock, so Push and Poll must not run at the same time.
 */
#include <SDL.h>

#include <algorithm>
#include <utility>

#include "engine/input/SdlInputSource.h"

namespace engine {

namespace {

// Fields other than these two keep their InputEvent defaults; Push fills in the button, wheel, key
// or text afterwards.
InputEvent Make(InputEvent::Type type, Vec2 position = {}) {
  InputEvent e;
  e.type = type;
  e.position = position;
  return e;
}

// SDL numbers buttons 1 left, 2 middle, 3 right; the engine 0 left, 1 right, 2 middle.
int ButtonFromSdl(Uint8 b) {
  switch (b) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      // Push drops the event on a negative number, so extra side buttons never reach the queue.
      return -1;
  }
}

}  // namespace

Key SdlInputSource::KeyFromSdl(std::int32_t code) {
  // The three ranges map by offset, so Key must list its letters, digits and F-keys consecutively
  // in SDL's order: SDLK_c is 2 past SDLK_a and becomes Key::A + 2. Keypad digits have keycodes of
  // their own and end as Key::Unknown.
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;  // a phone's back button is the back key
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_DELETE:
      return Key::Delete;
    case SDLK_HOME:
      return Key::Home;
    case SDLK_END:
      return Key::End;
    case SDLK_PAGEUP:
      return Key::PageUp;
    case SDLK_PAGEDOWN:
      return Key::PageDown;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftCtrl;
    case SDLK_RCTRL:
      return Key::RightCtrl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    default:
      return Key::Unknown;
  }
}

void SdlInputSource::SetWindowSize(int width, int height, int pixelWidth, int pixelHeight) {
  width_ = width;
  height_ = height;
  // A pixel size of zero or less falls back to the window size, which makes the scale in
  // FromWindow exactly 1.
  pixelWidth_ = pixelWidth > 0 ? pixelWidth : width;
  pixelHeight_ = pixelHeight > 0 ? pixelHeight : height;
}

// Scales to pixels and flips y. With an 800x600 window of 1600x1200 pixels, (10, 100) becomes (20,
// 1199 - 200) = (20, 999).
Vec2 SdlInputSource::FromWindow(float x, float y) const {
  // Until a usable size is set, coordinates pass through unscaled and unflipped; this also keeps
  // the divisions below from dividing by zero.
  if (width_ <= 0 || height_ <= 0) return {x, y};
  float sx = static_cast<float>(pixelWidth_) / static_cast<float>(width_);
  float sy = static_cast<float>(pixelHeight_) / static_cast<float>(height_);
  // SDL counts rows down from the top; the engine counts them up from the bottom, so the top
  // row is pixelHeight - 1.
  return {x * sx, static_cast<float>(pixelHeight_ - 1) - y * sy};
}

void SdlInputSource::Queue(InputEvent e) {
  // The oldest event goes first, so the latest input survives. Once the queue is full, each new
  // event shifts all the others down by one.
  if (queue_.size() >= MAX_QUEUED) queue_.erase(queue_.begin());
  queue_.push_back(std::move(e));
}

// Appends to `out` without clearing what it already holds. The clear afterwards is needed because
// moving from the events leaves their emptied shells in the queue.
void SdlInputSource::Poll(std::vector<InputEvent>& out) {
  for (auto& e : queue_) out.push_back(std::move(e));
  queue_.clear();
}

void SdlInputSource::Push(const void* sdlEvent) {
  if (!sdlEvent) return;
  const SDL_Event& ev = *static_cast<const SDL_Event*>(sdlEvent);
  switch (ev.type) {
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
      Queue(Make(InputEvent::Type::PointerMove,
                 FromWindow(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y))));
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = ButtonFromSdl(ev.button.button);
      if (ev.button.which == SDL_TOUCH_MOUSEID || button < 0) return;
      auto type = ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp;
      InputEvent e = Make(type, FromWindow(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
      e.button = button;
      Queue(std::move(e));
      return;
    }
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
      // SDL negates the wheel values when the system scrolls in the flipped direction; multiplying
      // by -1 undoes that, so the sign means the same under either setting.
      float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      InputEvent e = Make(InputEvent::Type::Wheel);
      e.wheel = {ev.wheel.preciseX * flip, ev.wheel.preciseY * flip};
      Queue(std::move(e));
      return;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      // True only for events of the finger being followed; the id in finger_ counts only while
      // fingerDown_ is set.
      bool first = fingerDown_ && ev.tfinger.fingerId == finger_;
      if (ev.type == SDL_FINGERDOWN) {
        // A second finger is ignored and its id is not stored, so its later motion and lift fail
        // the test below. It does not take over when the first finger lifts; that takes a new
        // SDL_FINGERDOWN.
        if (fingerDown_) return;
        fingerDown_ = true;
        finger_ = ev.tfinger.fingerId;
      } else if (!first) {
        return;
      }
      // Finger positions are fractions of the window; the bottom edge (1.0) is still the last row.
      float fx = std::clamp(ev.tfinger.x, 0.0f, 1.0f) * static_cast<float>(std::max(width_, 1) - 1);
      // With a height of 600 in both units, y = 1.0 gives 599 and FromWindow returns row 0;
      // without the - 1 it would return -1. Before a size is set the factor is 0, so the position
      // is (0, 0).
      float fy = std::clamp(ev.tfinger.y, 0.0f, 1.0f) * static_cast<float>(std::max(height_, 1) - 1);
      Vec2 p = FromWindow(fx, fy);
      if (ev.type == SDL_FINGERMOTION) {
        Queue(Make(InputEvent::Type::PointerMove, p));
        return;
      }
      // A finger does not hover its way to a spot, so a move goes out first and the pointer is
      // already in place when the button changes.
      Queue(Make(InputEvent::Type::PointerMove, p));
      InputEvent e = Make(ev.type == SDL_FINGERDOWN ? InputEvent::Type::ButtonDown : InputEvent::Type::ButtonUp, p);
      e.button = 0;
      Queue(std::move(e));
      // The next finger to go down, whatever its id, can now become button 0.
      if (ev.type == SDL_FINGERUP) fingerDown_ = false;
      return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Held keys repeat as more downs; "pressed this frame" must mean the first one only.
      if (ev.key.repeat != 0) return;
      // Uses the keycode, which follows the keyboard layout, and not the scancode, which names the
      // physical key.
      Key k = KeyFromSdl(ev.key.keysym.sym);
      if (k == Key::Unknown) return;
      InputEvent e = Make(ev.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp);
      e.key = k;
      Queue(std::move(e));
      return;
    }
    // Typed text comes separately from key events, so one keystroke can queue both a KeyDown and a
    // Text. SDL delivers it as UTF-8, and one event may hold several characters.
    case SDL_TEXTINPUT: {
      InputEvent e = Make(InputEvent::Type::Text);
      e.text = ev.text.text;
      Queue(std::move(e));
      return;
    }
    default:
      return;
  }
}

}  // namespace engine
