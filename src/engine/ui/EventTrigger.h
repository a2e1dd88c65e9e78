#pragma once

#include <deque>
#include <functional>

#include "engine/core/Entity.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Calls listeners for chosen pointer events on its entity. It claims only the events it has an
// enabled entry for, so a click trigger inside a scroll list leaves the list its drags.
class EventTrigger : public Component,
                     public IEventFilter,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler,
                     public ISelectHandler,
                     public IDeselectHandler {
 public:
  struct Entry {
    EventTriggerType eventId = EventTriggerType::PointerClick;
    // Select and Deselect carry no pointer: their listeners get an empty PointerEventData.
    UiEvent<PointerEventData&> callback;
    bool enabled = true;
  };
  // A deque, so references to entries stay valid as more are added.
  std::deque<Entry> triggers;

  Entry& AddEntry(EventTriggerType type);
  // Adds an entry with one listener.
  Entry& Add(EventTriggerType type, std::function<void(PointerEventData&)> fn);

  bool WantsEvent(EventTriggerType type) const override;

  void OnPointerEnter(PointerEventData& d) override { Fire(EventTriggerType::PointerEnter, d); }
  void OnPointerExit(PointerEventData& d) override { Fire(EventTriggerType::PointerExit, d); }
  void OnPointerDown(PointerEventData& d) override { Fire(EventTriggerType::PointerDown, d); }
  void OnPointerUp(PointerEventData& d) override { Fire(EventTriggerType::PointerUp, d); }
  void OnPointerClick(PointerEventData& d) override { Fire(EventTriggerType::PointerClick, d); }
  void OnInitializePotentialDrag(PointerEventData& d) override { Fire(EventTriggerType::InitializePotentialDrag, d); }
  void OnBeginDrag(PointerEventData& d) override { Fire(EventTriggerType::BeginDrag, d); }
  void OnDrag(PointerEventData& d) override { Fire(EventTriggerType::Drag, d); }
  void OnEndDrag(PointerEventData& d) override { Fire(EventTriggerType::EndDrag, d); }
  void OnScroll(PointerEventData& d) override { Fire(EventTriggerType::Scroll, d); }
  void OnSelect() override;
  void OnDeselect() override;

 private:
  void Fire(EventTriggerType type, PointerEventData& data);
};

}  // namespace engine
