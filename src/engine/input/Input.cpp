/*
 * Folds raw input events into one snapshot per frame, which the static getters then read.
 * BeginFrame clears what belongs to the previous frame, polls the installed source and applies its
 * events in order; EnsureFrame guards it so that repeated calls within a frame poll once. The
 * snapshot sits in a single function-local State with no locking. ScriptedInput is a source that
 * queues one event vector per frame and hands out one on each poll.
 */
#include "engine/input/Input.h"

#include <array>

#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

InputEvent MakeEvent(InputEvent::Type type, Vec2 position = {}, int button = 0) {
  InputEvent e;
  e.type = type;
  e.position = position;
  e.button = button;
  return e;
}

// The down, up, wheel, text, any and touches members describe one frame only; pointer, held and
// keyHeld carry over from frame to frame until an event changes them.
struct State {
  std::shared_ptr<InputSource> source;
  Vec2 pointer;
  Vec2 pointerDelta;
  std::array<bool, 3> held{}, down{}, up{};
  std::array<bool, static_cast<size_t>(Key::COUNT)> keyHeld{}, keyDown{}, keyUp{};
  std::vector<Touch> touches;
  Vec2 wheel;
  std::string text;
  bool backEnabled = true;
  bool any = false;
  int snapshotFrame = -1;
  std::uint64_t snapshotRuntime = 0;
};

State& S() {
  static State s;
  return s;
}

// Values outside the enum share slot 0 with Key::Unknown, so array access stays in bounds. A
// negative value becomes a huge size_t and fails the same comparison.
size_t KeyIndex(Key k) {
  auto i = static_cast<size_t>(k);
  return i < static_cast<size_t>(Key::COUNT) ? i : 0;
}

bool ValidButton(int b) { return b >= 0 && b < 3; }

}  // namespace

// Takes one queued frame per call, however many are waiting; the events can be moved from because
// their vector is popped right after.
void ScriptedInput::Poll(std::vector<InputEvent>& out) {
  if (frames_.empty()) return;
  for (auto& e : frames_.front()) out.push_back(std::move(e));
  frames_.pop_front();
}

void ScriptedInput::PointerDown(Vec2 p, int button) {
  Append({MakeEvent(InputEvent::Type::PointerMove, p), MakeEvent(InputEvent::Type::ButtonDown, p, button)});
}

void ScriptedInput::PointerMove(Vec2 p) { Append({MakeEvent(InputEvent::Type::PointerMove, p)}); }

void ScriptedInput::PointerUp(Vec2 p, int button) {
  Append({MakeEvent(InputEvent::Type::PointerMove, p), MakeEvent(InputEvent::Type::ButtonUp, p, button)});
}

// Two Append calls, hence two frames: in a single frame BeginFrame would report the touch as Ended
// without a Began.
void ScriptedInput::Tap(Vec2 p, int button) {
  PointerDown(p, button);
  PointerUp(p, button);
}

// With frames = 4 this queues six frames: the press at a, moves at 1/4, 2/4, 3/4 and 4/4 of the
// way, then the release at b. A count below 1 becomes 1, which also keeps the division valid.
void ScriptedInput::Drag(Vec2 a, Vec2 b, int frames, int button) {
  PointerDown(a, button);
  int n = frames < 1 ? 1 : frames;
  for (int i = 1; i <= n; ++i) PointerMove(Vec2::Lerp(a, b, static_cast<float>(i) / static_cast<float>(n)));
  PointerUp(b, button);
}

void ScriptedInput::Key(enum Key k) {
  KeyDown(k);
  KeyUp(k);
}

void ScriptedInput::KeyDown(enum Key k) {
  InputEvent e = MakeEvent(InputEvent::Type::KeyDown);
  e.key = k;
  Append({e});
}

void ScriptedInput::KeyUp(enum Key k) {
  InputEvent e = MakeEvent(InputEvent::Type::KeyUp);
  e.key = k;
  Append({e});
}

void ScriptedInput::Text(std::string text) {
  InputEvent e = MakeEvent(InputEvent::Type::Text);
  e.text = std::move(text);
  Append({e});
}

void ScriptedInput::Wheel(Vec2 delta) {
  InputEvent e = MakeEvent(InputEvent::Type::Wheel);
  e.wheel = delta;
  Append({e});
}

Vec2 Input::PointerPosition() { return S().pointer; }
Vec2 Input::PointerDelta() { return S().pointerDelta; }
bool Input::ButtonDown(int b) { return ValidButton(b) && S().down[static_cast<size_t>(b)]; }
bool Input::ButtonHeld(int b) { return ValidButton(b) && S().held[static_cast<size_t>(b)]; }
bool Input::ButtonUp(int b) { return ValidButton(b) && S().up[static_cast<size_t>(b)]; }
const std::vector<Touch>& Input::Touches() { return S().touches; }
bool Input::KeyDown(Key k) { return S().keyDown[KeyIndex(k)]; }
bool Input::KeyHeld(Key k) { return S().keyHeld[KeyIndex(k)]; }
bool Input::KeyUp(Key k) { return S().keyUp[KeyIndex(k)]; }
Vec2 Input::Wheel() { return S().wheel; }
const std::string& Input::TextTyped() { return S().text; }
// Fires on release, not on press. Disabling the back key leaves KeyUp(Key::Escape) unaffected.
bool Input::BackPressed() { return S().backEnabled && S().keyUp[KeyIndex(Key::Escape)]; }
void Input::SetBackKeyEnabled(bool enabled) { S().backEnabled = enabled; }
bool Input::AnyInputThisFrame() { return S().any; }

void Input::SetSource(std::shared_ptr<InputSource> source) { S().source = std::move(source); }
InputSource* Input::Source() { return S().source.get(); }

void Input::BeginFrame() {
  State& s = S();
  s.down = {};
  s.up = {};
  s.keyDown = {};
  s.keyUp = {};
  s.wheel = {};
  s.text.clear();
  s.any = false;
  // Both are read before polling, since the events below overwrite them.
  Vec2 before = s.pointer;
  bool wasHeld = s.held[0];
  bool pressedThisFrame = false, releasedThisFrame = false;
  std::vector<InputEvent> events;
  if (s.source) s.source->Poll(events);
  for (auto& e : events) {
    s.any = true;
    switch (e.type) {
      case InputEvent::Type::PointerMove: s.pointer = e.position; break;
      case InputEvent::Type::ButtonDown:
        s.pointer = e.position;
        if (ValidButton(e.button)) {
          // The down and up flags are separate from held, so a press and release within one frame
          // sets both flags and leaves held false.
          s.down[static_cast<size_t>(e.button)] = true;
          s.held[static_cast<size_t>(e.button)] = true;
          if (e.button == 0) pressedThisFrame = true;
        }
        break;
      case InputEvent::Type::ButtonUp:
        s.pointer = e.position;
        if (ValidButton(e.button)) {
          s.up[static_cast<size_t>(e.button)] = true;
          s.held[static_cast<size_t>(e.button)] = false;
          if (e.button == 0) releasedThisFrame = true;
        }
        break;
      case InputEvent::Type::KeyDown:
        s.keyDown[KeyIndex(e.key)] = true;
        s.keyHeld[KeyIndex(e.key)] = true;
        break;
      case InputEvent::Type::KeyUp:
        s.keyUp[KeyIndex(e.key)] = true;
        s.keyHeld[KeyIndex(e.key)] = false;
        break;
      case InputEvent::Type::Wheel: s.wheel += e.wheel; break;
      case InputEvent::Type::Text: s.text += e.text; break;
    }
  }
  // Net movement over the frame: x going 10, 30, 20 gives a delta of 10.
  s.pointerDelta = s.pointer - before;
  // The left button stands for the first finger, as a phone would report it.
  s.touches.clear();
  if (pressedThisFrame || wasHeld || releasedThisFrame) {
    Touch t;
    t.fingerId = 0;
    t.position = s.pointer;
    // On a press the pointer may have jumped from where it last hovered; that jump is not finger
    // movement.
    t.deltaPosition = pressedThisFrame ? Vec2{} : s.pointerDelta;
    if (pressedThisFrame && releasedThisFrame) t.phase = TouchPhase::Ended;
    else if (pressedThisFrame) t.phase = TouchPhase::Began;
    else if (releasedThisFrame) t.phase = TouchPhase::Ended;
    else t.phase = s.pointerDelta.SqrLength() > 0 ? TouchPhase::Moved : TouchPhase::Stationary;
    s.touches.push_back(t);
  }
}

void Input::EnsureFrame() {
  // Runs in the platform phase, before the frame counter advances in the time phase.
  int frame = Time::FrameCount();
  // Frame numbers can repeat under another runtime, so the serial is compared too; 0 stands for no
  // runtime installed.
  std::uint64_t runtime = Runtime::Installed() ? Runtime::Installed()->Serial() : 0;
  if (S().snapshotFrame == frame && S().snapshotRuntime == runtime) return;
  S().snapshotFrame = frame;
  S().snapshotRuntime = runtime;
  BeginFrame();
}

// Keeps the source but restores every other default, including the enabled back key and the
// snapshot markers.
void Input::Reset() {
  auto source = S().source;
  S() = State{};
  S().source = std::move(source);
}

}  // namespace engine
