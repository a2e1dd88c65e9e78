#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Keys the game and the editor read (a subset of a keyboard).
enum class Key : int {
  Unknown = 0,
  Escape, Return, Space, Backspace, Tab, Delete, Home, End, PageUp, PageDown,
  Left, Right, Up, Down,
  LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  COUNT
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vec2 position;
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// One raw input event, as a source reports it. Positions are screen pixels, origin bottom-left.
struct InputEvent {
  enum class Type { PointerMove, ButtonDown, ButtonUp, KeyDown, KeyUp, Wheel, Text };
  Type type = Type::PointerMove;
  Vec2 position;
  int button = 0;  // 0 left, 1 right, 2 middle
  Key key = Key::Unknown;
  Vec2 wheel;
  std::string text;
};

// Where events come from: the window (SDL), or a script in tests.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends the events that arrived since the last call.
  virtual void Poll(std::vector<InputEvent>& out) = 0;
};

// Input scripted by tests and tools: every call queues events for a later frame.
class ScriptedInput final : public InputSource {
 public:
  void Poll(std::vector<InputEvent>& out) override;
  // Each call's events are delivered in one frame, in order.
  void PointerDown(Vec2 p, int button = 0);
  void PointerMove(Vec2 p);
  void PointerUp(Vec2 p, int button = 0);
  // Down and up in consecutive frames.
  void Tap(Vec2 p, int button = 0);
  // Down at a, moves over `frames` frames to b, up in the frame after.
  void Drag(Vec2 a, Vec2 b, int frames, int button = 0);
  void Key(enum Key k);
  void KeyDown(enum Key k);
  void KeyUp(enum Key k);
  void Back() { Key(Key::Escape); }
  void Text(std::string text);
  void Wheel(Vec2 delta);
  // Frames of events still queued.
  int Pending() const { return static_cast<int>(frames_.size()); }

 private:
  std::deque<std::vector<InputEvent>>& Frames() { return frames_; }
  void Append(std::vector<InputEvent> frame) { frames_.push_back(std::move(frame)); }
  std::deque<std::vector<InputEvent>> frames_;
};

// Several sources read as one: each frame, every source's events in the order the sources were
// given (a window's own events first, then a script's).
class CombinedInput final : public InputSource {
 public:
  explicit CombinedInput(std::vector<std::shared_ptr<InputSource>> sources) : sources_(std::move(sources)) {}
  void Poll(std::vector<InputEvent>& out) override {
    for (const auto& s : sources_) s->Poll(out);
  }

 private:
  std::vector<std::shared_ptr<InputSource>> sources_;
};

// The input snapshot of the current frame, taken in the platform phase.
class Input {
 public:
  static Vec2 PointerPosition();
  static Vec2 PointerDelta();
  static bool ButtonDown(int button);
  static bool ButtonHeld(int button);
  static bool ButtonUp(int button);
  // The first touch only (multi-touch is off); a mouse left button acts as finger 0.
  static const std::vector<Touch>& Touches();
  static int TouchCount() { return static_cast<int>(Touches().size()); }
  static bool KeyDown(Key k);
  static bool KeyHeld(Key k);
  static bool KeyUp(Key k);
  static Vec2 Wheel();
  static const std::string& TextTyped();
  // The device's back key: Escape released, while the profile enables it.
  static bool BackPressed();
  static void SetBackKeyEnabled(bool enabled);
  static bool AnyInputThisFrame();

  // Frame loop side.
  static void SetSource(std::shared_ptr<InputSource> source);
  static InputSource* Source();
  static void BeginFrame();  // polls the source and builds the snapshot
  // BeginFrame at most once per frame of the frame loop: every Platform-phase hook that needs
  // input calls this, so two modules never consume two frames of scripted events.
  static void EnsureFrame();
  static void Reset();
};

}  // namespace engine
