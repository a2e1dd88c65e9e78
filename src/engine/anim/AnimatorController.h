#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  double defaultValue = 0;  // a bool or trigger is 0 or 1
};

struct AnimatorCondition {
  enum class Mode {
    If,     // bool true, or trigger set
    IfNot,  // bool false
    Greater,
    Less,
    Equals,
    NotEqual,
  };
  Mode mode = Mode::If;
  std::string parameter;
  double threshold = 0;

  static AnimatorCondition Trigger(std::string name) { return {Mode::If, std::move(name), 0}; }
  static AnimatorCondition IsTrue(std::string name) { return {Mode::If, std::move(name), 0}; }
  static AnimatorCondition IsFalse(std::string name) { return {Mode::IfNot, std::move(name), 0}; }
  static AnimatorCondition Greater(std::string name, double v) { return {Mode::Greater, std::move(name), v}; }
  static AnimatorCondition Less(std::string name, double v) { return {Mode::Less, std::move(name), v}; }
  static AnimatorCondition Equals(std::string name, double v) { return {Mode::Equals, std::move(name), v}; }
  static AnimatorCondition NotEqual(std::string name, double v) { return {Mode::NotEqual, std::move(name), v}; }
};

struct AnimatorState {
  std::string name;
  ClipRef clip;  // none: an empty state that lasts one second per pass
  float speed = 1;
  // Overrides the clip's wrap mode: true loops, false plays once and holds the end.
  std::optional<bool> loop;
};

// Every transition is instantaneous: the target state starts at its beginning in the frame the
// transition fires.
struct AnimatorTransition {
  static constexpr const char* ANY_STATE = "any";
  std::string from;  // a state's name, or ANY_STATE
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  // With an exit time the transition waits until the state's normalised time reaches exitTime:
  // below 1 on a looping state, at that point of every pass; otherwise once.
  bool hasExitTime = false;
  float exitTime = 1;
  // For transitions from any state: whether one may restart the state it leads to.
  bool canTransitionToSelf = true;

  AnimatorTransition& When(AnimatorCondition c) {
    conditions.push_back(std::move(c));
    return *this;
  }
  AnimatorTransition& ExitTime(float normalized) {
    hasExitTime = true;
    exitTime = normalized;
    return *this;
  }
  AnimatorTransition& NotToSelf() {
    canTransitionToSelf = false;
    return *this;
  }
};

struct AnimatorLayer {
  std::string name;
  std::vector<AnimatorState> states;
  // Tried in order, transitions from any state first. A deque, so that the reference AddTransition
  // returns stays valid while more are added.
  std::deque<AnimatorTransition> transitions;
  std::string defaultState;  // empty: the first state

  AnimatorLayer& AddState(std::string stateName, ClipRef clip, float speed = 1, std::optional<bool> loop = {});
  AnimatorTransition& AddTransition(std::string from, std::string to);
  AnimatorTransition& AddAnyStateTransition(std::string to) {
    return AddTransition(AnimatorTransition::ANY_STATE, std::move(to));
  }
  // -1 when absent.
  int StateIndex(std::string_view stateName) const;
  int DefaultStateIndex() const;
};

// A state machine per layer, built in C++ and shared by animators as a
// shared_ptr<const AnimatorController>. Later layers write after earlier ones; there is no
// blending.
class AnimatorController {
 public:
  std::deque<AnimatorLayer> layers;  // references from AddLayer stay valid as more are added
  std::vector<AnimatorParameter> parameters;

  AnimatorLayer& AddLayer(std::string name);
  AnimatorController& AddParameter(std::string name, AnimatorParameterType type, double defaultValue = 0);
  // -1 when absent.
  int LayerIndex(std::string_view name) const;
  const AnimatorParameter* FindParameter(std::string_view name) const;
};

}  // namespace engine
