/*
 * Tracks toggles by reference and switches the rest off when one goes on. Decisions are taken over
 * Members, a fresh list without dead or inactive toggles, so listeners may register or unregister
 * during a loop. Switching a toggle off goes through Toggle::Set, which can refuse.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::Register(Toggle& t) {
  for (const auto& r : toggles_) {
    if (r.Get() == &t) return;
  }
  toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(const Toggle& t) {
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                [&t](const Ref<Toggle>& r) {
                                  Toggle* p = r.Get();
                                  return !p || p == &t;
                                }),
                 toggles_.end());
}

std::vector<Toggle*> ToggleGroup::Members() const {
  std::vector<Toggle*> out;
  for (const auto& r : toggles_) {
    Toggle* t = r.Get();
    if (t && t->IsActiveAndEnabled()) out.push_back(t);
  }
  return out;
}

bool ToggleGroup::AnyTogglesOn() const {
  for (Toggle* t : Members()) {
    if (t->IsOn()) return true;
  }
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (Toggle* t : Members()) {
    if (t->IsOn()) out.push_back(t);
  }
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  bool keep = allowSwitchOff;
  // Without this the last toggle still on would refuse to go off.
  allowSwitchOff = true;
  for (Toggle* t : Members()) t->Set(false, notify);
  allowSwitchOff = keep;
}

// The given toggle must already be on, or the last of the others may refuse.
void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  for (Toggle* t : Members()) {
    if (t != &toggle && t->IsOn()) t->Set(false, notify);
  }
}

void ToggleGroup::EnsureValidState() {
  auto members = Members();
  if (members.empty()) return;
  auto on = ActiveToggles();
  if (on.empty()) {
    if (!allowSwitchOff) members.front()->SetIsOn(true);
    return;
  }
  // Registration order decides: with two toggles on, the one registered earlier stays.
  NotifyToggleOn(*on.front());
}

}  // namespace engine
