/*
 * Holds an on or off state that a group can refuse to change or pass on to other toggles. A change
 * goes through Set, which checks the group, stores the state, shows it on the graphic and then
 * fires the event. Membership outlives disabling and ends on destruction or a change of group.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->Unregister(*this);
  group_ = group ? Ref<ToggleGroup>(group) : Ref<ToggleGroup>();
  if (!group) return;
  group->Register(*this);
  if (isOn_ && IsActiveAndEnabled() && group->IsActiveAndEnabled()) group->NotifyToggleOn(*this);
}

void Toggle::Set(bool on, bool notify) {
  // The graphic may have been given after the toggle woke: setting the state it already has
  // still shows it as that state.
  if (isOn_ == on) {
    ShowGraphic();
    return;
  }
  ToggleGroup* g = group_.Get();
  bool grouped = g && g->IsActiveAndEnabled() && IsActiveAndEnabled();
  if (!on && grouped && !g->allowSwitchOff) {
    bool othersOn = false;
    for (Toggle* t : g->Members()) othersOn = othersOn || (t != this && t->isOn_);
    // Refused when no other active member is on.
    if (!othersOn) return;
  }
  // Stored before the group is told: the others can go off only because they find this one on.
  isOn_ = on;
  if (on && grouped) g->NotifyToggleOn(*this, notify);
  ShowGraphic();
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData& data) {
  if (data.button != 0 || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.Get()) g->Register(*this);
  ShowGraphic();
}

void Toggle::OnDisable() { Selectable::OnDisable(); }

void Toggle::OnDestroy() {
  if (ToggleGroup* g = group_.Get()) g->Unregister(*this);
}

}  // namespace engine
