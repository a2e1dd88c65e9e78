#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class Graphic;

// Base of the interactive widgets: tracks hover, press and selection, and shows the resulting
// state on a target graphic. Only the left button (or the first touch) presses.
class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
  enum class Transition { None, ColorTint };
  struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
  };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  // The graphic the tint goes on; when unset, the first graphic on the entity.
  Ref<Graphic> targetGraphic;

  bool Interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Interactable, enabled, active, and not locked by a canvas group.
  bool IsInteractable() const;
  SelectionState CurrentState() const;

  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  // Shows a state; the default tints the target graphic. `instant` skips the fade.
  virtual void DoStateTransition(SelectionState state, bool instant);
  // Re-evaluates the state and transitions when it changed.
  void Refresh(bool instant = false);
  void OnEnable() override;
  void OnDisable() override;
  // Catches changes the widget is not told about (a canvas group turning non-interactable).
  void OnLateUpdate() override { Refresh(); }

  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;

 private:
  bool interactable_ = true;
  mutable CanvasGroup::Chain groups_;
  SelectionState shown_ = SelectionState::Normal;
  bool shownValid_ = false;
};

}  // namespace engine
