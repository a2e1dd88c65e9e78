#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

// What a window feeds its input: raw SDL events and its size. An interface, so the window's module
// needs no link to this one.
class SdlEventSink {
 public:
  virtual ~SdlEventSink() = default;
  // `sdlEvent` points to an SDL_Event.
  virtual void Push(const void* sdlEvent) = 0;
  // Window size in SDL's coordinates and in pixels (they differ on high-density screens).
  virtual void SetWindowSize(int width, int height, int pixelWidth, int pixelHeight) = 0;
};

// Converts SDL mouse, touch, keyboard and text events to InputEvents in screen pixels with the
// origin at the bottom-left. Touch reports its first finger only, as button 0; mouse events SDL
// synthesises from touches (and touches from the mouse) are dropped so nothing arrives twice.
class SdlInputSource final : public InputSource, public SdlEventSink {
 public:
  // Events kept when nobody polls; older ones are dropped past this.
  static constexpr std::size_t MAX_QUEUED = 4096;

  void Poll(std::vector<InputEvent>& out) override;
  void Push(const void* sdlEvent) override;
  void SetWindowSize(int width, int height, int pixelWidth, int pixelHeight) override;
  int Pending() const { return static_cast<int>(queue_.size()); }

  // Key::Unknown for keys the game does not read. `sdlKeycode` is an SDL_Keycode.
  static Key KeyFromSdl(std::int32_t sdlKeycode);

 private:
  void Queue(InputEvent e);
  Vec2 FromWindow(float x, float y) const;
  std::vector<InputEvent> queue_;
  int width_ = 0, height_ = 0, pixelWidth_ = 0, pixelHeight_ = 0;
  bool fingerDown_ = false;
  std::int64_t finger_ = 0;
};

}  // namespace engine
