#pragma once

#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Calls its onClick listeners when clicked (press and release on it, no drag between).
class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  // As a click, from code: nothing happens while the button is not interactable.
  void Press();
  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
