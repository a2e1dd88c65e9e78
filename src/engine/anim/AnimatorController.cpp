/*
 * Builds the layers, states, transitions and parameters that an Animator plays, and looks them up
 * by name. Searches are linear and return the first match, so a second state or layer with the
 * same name is not reachable through them.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

AnimatorLayer& AnimatorLayer::AddState(std::string stateName, ClipRef clip, float speed, std::optional<bool> loop) {
  states.push_back({std::move(stateName), std::move(clip), speed, loop});
  return *this;
}

// The returned reference lets the caller fill in conditions and exit time. It points into the
// vector, so finish with it before adding another transition to this layer.
AnimatorTransition& AnimatorLayer::AddTransition(std::string from, std::string to) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  transitions.push_back(std::move(t));
  return transitions.back();
}

int AnimatorLayer::StateIndex(std::string_view stateName) const {
  for (size_t i = 0; i < states.size(); ++i) {
    if (states[i].name == stateName) return static_cast<int>(i);
  }
  return -1;
}

// With states Idle and Run, a default of Run gives 1, while an unset or unknown name gives 0.
int AnimatorLayer::DefaultStateIndex() const {
  if (states.empty()) return -1;
  if (defaultState.empty()) return 0;
  int i = StateIndex(defaultState);
  return i < 0 ? 0 : i;
}

AnimatorLayer& AnimatorController::AddLayer(std::string name) {
  layers.push_back({});
  layers.back().name = std::move(name);
  return layers.back();
}

// Declaring a name again overwrites its type and default in place, which keeps names unique.
AnimatorController& AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                                     double defaultValue) {
  for (auto& p : parameters) {
    if (p.name == name) {
      p.type = type;
      p.defaultValue = defaultValue;
      return *this;
    }
  }
  parameters.push_back({std::move(name), type, defaultValue});
  return *this;
}

int AnimatorController::LayerIndex(std::string_view name) const {
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
  for (const auto& p : parameters) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

}  // namespace engine
