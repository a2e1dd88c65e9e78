#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Entity.h"

namespace engine {

// Plays an AnimatorController on its entity. Advanced in the animation phase by AnimationSystem,
// after the frame's updates, routines and tweens: a trigger set in any of them is seen in the same
// frame. Each frame a layer advances its state, fires the clip events passed, takes at most one
// transition and samples the state it is in. Enabling the animator resets it (Rebind).
class Animator : public Component {
 public:
  float speed = 1;
  bool updateUnscaled = false;  // advance by the unscaled delta (plays on at time scale 0)

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& Controller() const { return controller_; }

  // A parameter not declared by the controller is created by its first setter.
  void SetTrigger(std::string_view name);  // stays set until a transition consumes it
  void ResetTrigger(std::string_view name);
  void ClearTrigger(std::string_view name) { ResetTrigger(name); }
  void SetBool(std::string_view name, bool value);
  void SetInteger(std::string_view name, int value);
  void SetFloat(std::string_view name, float value);
  bool GetBool(std::string_view name) const;  // also a trigger's state
  bool GetTrigger(std::string_view name) const { return GetBool(name); }
  int GetInteger(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Switches the layer to `state` at once (CurrentState tells it); play goes on from there in the
  // next animation phase (this frame's if it has not run yet), where events at the start time fire
  // as well.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
  int LayerIndex(std::string_view name) const;
  int LayerCount() const { return static_cast<int>(layers_.size()); }
  // "" when the layer has no state.
  const std::string& CurrentState(int layer = 0) const;
  // Passes played, counting from 0: 2.5 is half way through the third pass.
  float CurrentStateNormalizedTime(int layer = 0) const;
  bool IsInState(std::string_view name, int layer = 0) const;

  // Every layer back to its default state at the start, parameters to their defaults.
  void Rebind();

  // One step of `deltaUs` (already scaled as the animator wants); the animation phase calls it.
  void Advance(std::int64_t deltaUs);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Param {
    std::string name;
    AnimatorParameterType type;
    double value;
  };
  struct LayerPlay {
    int state = -1;
    std::int64_t timeUs = 0;  // state time, speeds applied
    bool entering = true;     // events at the start time are still due
  };

  Param* FindParam(std::string_view name);
  const Param* FindParam(std::string_view name) const;
  void SetParam(std::string_view name, AnimatorParameterType type, double value);
  bool Holds(const AnimatorCondition& c) const;
  bool ExitTimeReached(const AnimatorTransition& t, const AnimatorState& s, std::int64_t fromUs,
                       std::int64_t toUs) const;
  const AnimatorTransition* PickTransition(int layer, std::int64_t fromUs, std::int64_t toUs) const;
  void Enter(int layer, int state, std::int64_t timeUs);
  // False when an event handler changed or disabled the animator, so the frame's work stops.
  bool FireEvents(int layer, std::int64_t fromUs, std::int64_t toUs, bool includeFrom);
  bool StillPlaying(std::uint64_t epoch) const;
  const AnimatorState* StateOf(int layer) const;
  std::int64_t StateLengthUs(const AnimatorState& s) const;
  WrapMode StateWrap(const AnimatorState& s) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Param> params_;
  std::vector<LayerPlay> layers_;
  std::uint64_t epoch_ = 0;  // bumped by Play, Rebind and SetController
};

}  // namespace engine
