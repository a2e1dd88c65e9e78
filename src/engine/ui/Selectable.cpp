/*
 * Turns pointer, selection and interactability changes into one visible state. Handlers set a flag
 * and call Refresh, which asks CurrentState for the state that wins and calls DoStateTransition
 * when it differs from the one last shown. Late updates use the same Refresh, so an unchanged
 * state starts no new fade.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Selectable::SetInteractable(bool interactable) {
  if (interactable_ == interactable) return;
  interactable_ = interactable;
  Refresh();
}

bool Selectable::IsInteractable() const {
  return interactable_ && IsActiveAndEnabled() && groups_.Effective(GetEntity()).interactable;
}

Selectable::SelectionState Selectable::CurrentState() const {
  // The order is the priority: a selected widget under the pointer shows Selected, and a press
  // stays Pressed even after the pointer leaves.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Refresh(bool instant) {
  SelectionState s = CurrentState();
  // shownValid_ is false until the first transition and after OnDisable, so the next state is
  // shown even if it equals the one in shown_.
  if (shownValid_ && s == shown_ && !instant) return;
  shown_ = s;
  shownValid_ = true;
  DoStateTransition(s, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  if (transition != Transition::ColorTint) return;
  // A graphic found here is kept for later transitions.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  Color c = colors.normalColor;
  switch (state) {
    case SelectionState::Normal:
      c = colors.normalColor;
      break;
    case SelectionState::Highlighted:
      c = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Selected:
      c = colors.selectedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
  }
  float m = colors.colorMultiplier;
  // The multiplier scales alpha too: disabled alpha 0.5 with multiplier 2 gives 1.
  g->CrossFadeColor({c.r * m, c.g * m, c.b * m, c.a * m}, instant ? 0.0f : colors.fadeDuration);
}

void Selectable::OnPointerEnter(PointerEventData& /*data*/) {
  pointerInside_ = true;
  Refresh();
}

void Selectable::OnPointerExit(PointerEventData& /*data*/) {
  pointerInside_ = false;
  Refresh();
}

void Selectable::OnPointerDown(PointerEventData& data) {
  if (data.button != 0) return;
  pointerDown_ = true;
  Refresh();
}

void Selectable::OnPointerUp(PointerEventData& data) {
  if (data.button != 0) return;
  pointerDown_ = false;
  Refresh();
}

void Selectable::OnSelect() {
  hasSelection_ = true;
  Refresh();
}

void Selectable::OnDeselect() {
  hasSelection_ = false;
  Refresh();
}

void Selectable::OnEnable() { Refresh(true); }

void Selectable::OnDisable() {
  // Cleared so that a widget enabled again does not come back hovered, pressed or selected.
  pointerInside_ = pointerDown_ = hasSelection_ = false;
  shownValid_ = false;
  if (Graphic* g = targetGraphic.Get(); g && transition == Transition::ColorTint)
    g->CrossFadeColor(colors.normalColor, 0);
}

}  // namespace engine
