#pragma once

#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace engine {

class Toggle;

// Keeps its toggles exclusive: turning one on turns the others off.
class ToggleGroup : public Component {
 public:
  // Lets the last toggle that is on be switched off, leaving none on.
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);
  // Turns the others off; called by a toggle turning on.
  void NotifyToggleOn(Toggle& toggle, bool notify = true);
  // With switching off refused and no toggle on, the first active toggle is turned on.
  void EnsureValidState();

 protected:
  void OnEnable() override { EnsureValidState(); }
  // Toggles built after the group have joined by now.
  void OnStart() override { EnsureValidState(); }

 private:
  friend class Toggle;
  void Register(Toggle& t);
  void Unregister(const Toggle& t);
  std::vector<Toggle*> Members() const;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
