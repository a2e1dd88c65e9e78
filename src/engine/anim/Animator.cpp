/*
 * Runs a controller's layers as state machines over microsecond clocks. Advance moves a layer's
 * clock, sends the events it passed, lets PickTransition test the parameters and exit times, and
 * samples the clip of the state that results. Parameters are shared by the layers, which run in
 * index order. Event handlers can call back into the animator at any point, so Play and Rebind
 * bump an epoch, and a frame in progress ends as soon as it sees that the epoch changed or the
 * animator was disabled or destroyed.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <utility>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// An empty state still passes time, so exit-time transitions can leave it.
constexpr std::int64_t EMPTY_STATE_US = 1'000'000;
}  // namespace

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  Rebind();
}

// Since enabling runs this too, parameter values set while disabled are lost, and parameters the
// controller does not declare disappear. The layer list is rebuilt with one entry per controller
// layer, in the same order, which lets one index serve both.
void Animator::Rebind() {
  ++epoch_;
  params_.clear();
  layers_.clear();
  if (!controller_) return;
  for (const auto& p : controller_->parameters) params_.push_back({p.name, p.type, p.defaultValue});
  for (const auto& layer : controller_->layers) {
    LayerPlay lp;
    // -1 for a layer without states; StateOf turns that into nullptr and Advance skips the layer.
    lp.state = layer.DefaultStateIndex();
    layers_.push_back(lp);
  }
}

void Animator::OnEnable() {
  Rebind();
  if (AnimationSystem* sys = AnimationSystem::Find()) sys->Add(*this);
}

void Animator::OnDisable() {
  if (AnimationSystem* sys = AnimationSystem::Find()) sys->Remove(*this);
}

Animator::Param* Animator::FindParam(std::string_view name) {
  for (auto& p : params_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

const Animator::Param* Animator::FindParam(std::string_view name) const {
  for (const auto& p : params_) {
    if (p.name == name) return &p;
  }
  return nullptr;
}

// An existing parameter keeps its type whichever setter writes it: one declared as a trigger is
// still consumed by a transition after SetBool.
void Animator::SetParam(std::string_view name, AnimatorParameterType type, double value) {
  if (Param* p = FindParam(name)) {
    p->value = value;
    return;
  }
  params_.push_back({std::string(name), type, value});
}

void Animator::SetTrigger(std::string_view name) { SetParam(name, AnimatorParameterType::Trigger, 1); }

void Animator::ResetTrigger(std::string_view name) {
  if (Param* p = FindParam(name)) p->value = 0;
}

void Animator::SetBool(std::string_view name, bool value) {
  SetParam(name, AnimatorParameterType::Bool, value ? 1 : 0);
}
void Animator::SetInteger(std::string_view name, int value) { SetParam(name, AnimatorParameterType::Int, value); }
void Animator::SetFloat(std::string_view name, float value) { SetParam(name, AnimatorParameterType::Float, value); }

bool Animator::GetBool(std::string_view name) const {
  const Param* p = FindParam(name);
  return p && p->value != 0;
}

int Animator::GetInteger(std::string_view name) const {
  const Param* p = FindParam(name);
  // Rounds to the nearest whole number, so a stored 2.6 reads as 3.
  return p ? static_cast<int>(std::lround(p->value)) : 0;
}

float Animator::GetFloat(std::string_view name) const {
  const Param* p = FindParam(name);
  return p ? static_cast<float>(p->value) : 0.0f;
}

bool Animator::HasParameter(std::string_view name) const { return FindParam(name) != nullptr; }

// Both indexes are checked here, so callers only test for nullptr. The pointer leads into the
// controller and lasts no longer than the controller does.
const AnimatorState* Animator::StateOf(int layer) const {
  if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return nullptr;
  const auto& states = controller_->layers[static_cast<size_t>(layer)].states;
  int s = layers_[static_cast<size_t>(layer)].state;
  if (s < 0 || s >= static_cast<int>(states.size())) return nullptr;
  return &states[static_cast<size_t>(s)];
}

std::int64_t Animator::StateLengthUs(const AnimatorState& s) const {
  return s.clip ? s.clip->LengthMicros() : EMPTY_STATE_US;
}

// The state's own loop setting wins over the clip's wrap mode; a ping-pong clip in a state with
// loop set to true plays as a plain loop.
WrapMode Animator::StateWrap(const AnimatorState& s) const {
  if (s.loop) return *s.loop ? WrapMode::Loop : WrapMode::Once;
  return s.clip ? s.clip->wrapMode : WrapMode::Once;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  if (!controller_ || layer < 0 || layer >= static_cast<int>(layers_.size())) {
    LogWarning("Animator on " + GetTransform().Path() + ": no layer " + std::to_string(layer) + " to play '" +
               std::string(state) + "'");
    return;
  }
  int index = controller_->layers[static_cast<size_t>(layer)].StateIndex(state);
  if (index < 0) {
    LogWarning("Animator on " + GetTransform().Path() + ": no state '" + std::string(state) + "' in layer " +
               controller_->layers[static_cast<size_t>(layer)].name);
    return;
  }
  // Comes after the lookups, so a failed Play does not interrupt a frame in progress. A successful
  // one from an event handler ends that frame's Advance, and the remaining layers wait for the
  // next one.
  ++epoch_;
  LayerPlay& lp = layers_[static_cast<size_t>(layer)];
  lp.state = index;
  const auto& s = controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(index)];
  // Negative starts count as 0, and values above 1 are kept: 1.5 on a 2 s clip gives 3,000,000,
  // half way through the second pass of a loop.
  lp.timeUs = std::llround(static_cast<double>(std::max(0.0f, normalizedTime)) * static_cast<double>(StateLengthUs(s)));
  lp.entering = true;
}

int Animator::LayerIndex(std::string_view name) const { return controller_ ? controller_->LayerIndex(name) : -1; }

const std::string& Animator::CurrentState(int layer) const {
  static const std::string none;
  const AnimatorState* s = StateOf(layer);
  return s ? s->name : none;
}

float Animator::CurrentStateNormalizedTime(int layer) const {
  const AnimatorState* s = StateOf(layer);
  if (!s) return 0;
  std::int64_t len = StateLengthUs(*s);
  // A state without length counts as finished, which also avoids dividing by zero.
  if (len <= 0) return 1;
  return static_cast<float>(static_cast<double>(layers_[static_cast<size_t>(layer)].timeUs) / static_cast<double>(len));
}

bool Animator::IsInState(std::string_view name, int layer) const {
  const AnimatorState* s = StateOf(layer);
  return s && s->name == name;
}

bool Animator::Holds(const AnimatorCondition& c) const {
  const Param* p = FindParam(c.parameter);
  // An unknown parameter fails every mode, IfNot and NotEqual included.
  if (!p) return false;
  switch (c.mode) {
    case AnimatorCondition::Mode::If:
      return p->value != 0;
    case AnimatorCondition::Mode::IfNot:
      return p->value == 0;
    case AnimatorCondition::Mode::Greater:
      return p->value > c.threshold;
    case AnimatorCondition::Mode::Less:
      return p->value < c.threshold;
    case AnimatorCondition::Mode::Equals:
      return p->value == c.threshold;
    case AnimatorCondition::Mode::NotEqual:
      return p->value != c.threshold;
  }
  return false;
}

// Tells whether the step from fromUs to toUs satisfies the exit time, a fraction of the state's
// length. Looping states need the point to be crossed in this very step, whereas other states only
// need to have reached it.
bool Animator::ExitTimeReached(const AnimatorTransition& t, const AnimatorState& s, std::int64_t fromUs,
                               std::int64_t toUs) const {
  const std::int64_t len = StateLengthUs(s);
  if (len <= 0) return true;
  const double exit = std::max(0.0, static_cast<double>(t.exitTime));
  if (AnimationClip::IsLooping(StateWrap(s)) && exit < 1) {
    // The same point of every pass: the latest one at or before toUs must lie after fromUs.
    const std::int64_t e = std::llround(exit * static_cast<double>(len));
    if (toUs < e) return false;
    // k is the pass holding the latest exit point. With a length of 1,000,000 and exit 0.25, e is
    // 250,000; a step from 1,200,000 to 1,300,000 gives k = 1 and the point 1,250,000, which lies
    // after fromUs, so it counts.
    const std::int64_t k = (toUs - e) / len;
    return k * len + e > fromUs;
  }
  const std::int64_t e = std::llround(exit * static_cast<double>(len));
  // From 1 upwards the exit time counts whole passes and comes up once: 2.5 means the middle of
  // the third pass, not the middle of each.
  if (AnimationClip::IsLooping(StateWrap(s))) return fromUs < e && e <= toUs;
  // A state that holds its end may leave any time after the exit point, once the rest holds.
  return toUs >= e;
}

const AnimatorTransition* Animator::PickTransition(int layer, std::int64_t fromUs, std::int64_t toUs) const {
  const AnimatorState* s = StateOf(layer);
  if (!s) return nullptr;
  const auto& lay = controller_->layers[static_cast<size_t>(layer)];
  auto passes = [&](const AnimatorTransition& t) {
    // Neither an exit time nor a condition would fire every frame: such a transition is inert.
    if (!t.hasExitTime && t.conditions.empty()) return false;
    if (t.hasExitTime && !ExitTimeReached(t, *s, fromUs, toUs)) return false;
    for (const auto& c : t.conditions) {
      if (!Holds(c)) return false;
    }
    return true;
  };
  // Transitions from any state are tried before those of the current state, and within each group
  // the first that passes wins, so the order in which they were added is their priority. Their
  // exit times are measured against the current state.
  for (const auto& t : lay.transitions) {
    if (t.from != AnimatorTransition::ANY_STATE) continue;
    if (!t.canTransitionToSelf && t.to == s->name) continue;
    if (passes(t)) return &t;
  }
  for (const auto& t : lay.transitions) {
    if (t.from == s->name && passes(t)) return &t;
  }
  return nullptr;
}

bool Animator::StillPlaying(std::uint64_t epoch) const { return epoch_ == epoch && IsActiveAndEnabled(); }

bool Animator::FireEvents(int layer, std::int64_t fromUs, std::int64_t toUs, bool includeFrom) {
  const AnimatorState* s = StateOf(layer);
  // Nothing to send counts as success, so the caller goes on with the frame.
  if (!s || !s->clip || s->clip->Events().empty()) return true;
  // Handlers may replace the controller or play another state: the clip is held here and the
  // epoch tells whether the rest of the frame still applies.
  ClipRef clip = s->clip;
  const WrapMode wrap = StateWrap(*s);
  const std::uint64_t epoch = epoch_;
  Ref<Animator> self(this);
  return clip->ForEachEventBetween(fromUs, toUs, includeFrom, wrap, [&](const AnimationEvent& ev) {
    anim_detail::SendEvent(GetEntity(), ev, clip->name);
    // The reference is tested first because a handler may have destroyed this animator, and
    // StillPlaying reads its members.
    return self && StillPlaying(epoch);
  });
}

void Animator::Advance(std::int64_t deltaUs) {
  if (!controller_) return;
  auto keep = controller_;  // a handler may drop the controller mid-frame
  const std::uint64_t epoch = epoch_;
  Ref<Animator> self(this);
  for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
    const AnimatorState* s = StateOf(i);
    if (!s) continue;
    LayerPlay& play = layers_[static_cast<size_t>(i)];
    const std::int64_t fromUs = play.timeUs;
    // Both speeds multiply: a delta of 16,000 at animator speed 2 and state speed 0.5 moves the
    // clock by 16,000. A negative product runs it back, and the clamp below stops it at 0.
    const double step = static_cast<double>(deltaUs) * static_cast<double>(speed) * static_cast<double>(s->speed);
    const std::int64_t toUs = std::max<std::int64_t>(0, fromUs + std::llround(step));
    // Cleared before any event is sent, so that a handler calling Play can set it again for the
    // next step. An entering layer sends its start events even when the delta is 0.
    const bool entering = std::exchange(play.entering, false);
    // Stored before the events, so handlers that ask for the normalized time see the new position.
    play.timeUs = toUs;
    // Played backwards, time only rewinds: events fire on forward play.
    if ((toUs > fromUs || entering) && !FireEvents(i, fromUs, std::max(fromUs, toUs), entering)) return;

    // Handlers may have set parameters without changing the epoch; those values already count
    // here.
    if (const AnimatorTransition* t = PickTransition(i, fromUs, toUs)) {
      const auto& lay = keep->layers[static_cast<size_t>(i)];
      const int target = lay.StateIndex(t->to);
      if (target < 0) {
        LogWarning("Animator on " + GetTransform().Path() + ": transition to missing state '" + t->to + "'");
      } else {
        // Only triggers named in the taken transition's conditions are consumed, and only once its
        // target is known to exist. Later layers no longer see them in this frame.
        for (const auto& c : t->conditions) {
          if (const Param* p = FindParam(c.parameter); p && p->type == AnimatorParameterType::Trigger)
            ResetTrigger(c.parameter);
        }
        LayerPlay& lp = layers_[static_cast<size_t>(i)];
        lp.state = target;
        // The new state starts at 0; time left over from the old state's step is not carried
        // across.
        lp.timeUs = 0;
        // The call below sends the events at time 0 now, and leaving this true would send them
        // again on the next step.
        lp.entering = false;
        if (!FireEvents(i, 0, 0, true)) return;
      }
    }

    // Looked up again because a transition may have changed the state. Layers write in index
    // order, so where two clips animate the same property of one entity, the later layer's value
    // stays.
    if (const AnimatorState* now = StateOf(i); now && now->clip) {
      now->clip->Sample(GetEntity(), now->clip->LocalTime(layers_[static_cast<size_t>(i)].timeUs, StateWrap(*now)));
    }
    // An active track may have switched this animator's own entity off.
    if (!self || !StillPlaying(epoch)) return;
  }
}

}  // namespace engine
