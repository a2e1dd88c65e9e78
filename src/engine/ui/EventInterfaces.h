#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// What a pointer handler learns about the pointer. Positions are screen pixels, origin
// bottom-left. The entity fields are weak: a handler may destroy what it was told about.
struct PointerEventData {
  int button = 0;  // 0 left (and the first touch), 1 right, 2 middle
  Vec2 position;
  Vec2 delta;  // since the last frame
  Vec2 pressPosition;
  Vec2 scrollDelta;             // y > 0: the wheel turned away from the user
  Ref<Entity> pointerEnter;     // the entity under the pointer that received enter
  Ref<Entity> pointerPress;     // the entity that took the press (down or click handler)
  Ref<Entity> rawPointerPress;  // the entity hit by the press, handler or not
  Ref<Entity> pointerDrag;      // the entity with the drag handler found at the press
  Ref<Entity> pointerCurrent;   // the topmost entity under the pointer this frame
  bool dragging = false;
  bool eligibleForClick = false;
  // Handlers of InitializePotentialDrag may turn it off to begin dragging on the first move.
  bool useDragThreshold = true;
  int clickCount = 0;
  float clickTime = 0;  // unscaled seconds of the last click
};

enum class EventTriggerType {
  PointerEnter,
  PointerExit,
  PointerDown,
  PointerUp,
  PointerClick,
  InitializePotentialDrag,
  BeginDrag,
  Drag,
  EndDrag,
  Scroll,
  Select,
  Deselect,
};

// A component implements any subset of these; the event system finds the nearest
// ancestor-or-self with an active, enabled component implementing the one it needs.
class IPointerEnterHandler {
 public:
  static constexpr EventTriggerType TYPE = EventTriggerType::PointerEnter;
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
 public:
  static constexpr EventTriggerType TYPE = EventTriggerType::PointerExit;
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IPointerDownHandler {
 public:
  static constexpr EventTriggerType TYPE = EventTriggerType::PointerDown;
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
 public:
  static constexpr EventTriggerType TYPE = EventTriggerType::PointerUp;
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
 public:
  static constexpr EventTriggerType TYPE = EventTriggerType::PointerClick;
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
 public:
  static constexpr EventTriggerType TYPE = EventTriggerType::InitializePotentialDrag;
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
 public:
  static constexpr EventTriggerType TYPE = EventTriggerType::BeginDrag;
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
 public:
  static constexpr EventTriggerType TYPE = EventTriggerType::Drag;
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
 public:
  static constexpr EventTriggerType TYPE = EventTriggerType::EndDrag;
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IScrollHandler {
 public:
  static constexpr EventTriggerType TYPE = EventTriggerType::Scroll;
  virtual ~IScrollHandler() = default;
  virtual void OnScroll(PointerEventData& data) = 0;
};
// Selection follows presses: the pressed entity's selectable becomes the current selection.
class ISelectHandler {
 public:
  static constexpr EventTriggerType TYPE = EventTriggerType::Select;
  virtual ~ISelectHandler() = default;
  virtual void OnSelect() = 0;
};
class IDeselectHandler {
 public:
  static constexpr EventTriggerType TYPE = EventTriggerType::Deselect;
  virtual ~IDeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

// A component implementing many handler interfaces (EventTrigger) answers here which events it
// actually wants, so that, say, a click-only trigger inside a scroll list does not take its drags.
class IEventFilter {
 public:
  virtual ~IEventFilter() = default;
  virtual bool WantsEvent(EventTriggerType type) const = 0;
};

}  // namespace engine
