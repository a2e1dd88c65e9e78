#pragma once

#include <functional>

#include "engine/core/Entity.h"
#include "engine/tween/Tween.h"

namespace engine {

// Builds a tween from a recipe on demand, so the same animation can be replayed: Play() kills
// the tween it built last and builds a fresh one. The tween is killed when the component is
// disabled or destroyed.
class TweenPlayer : public Component {
 public:
  std::function<Tween(Entity&)> recipe;
  bool playOnEnable = false;

  Tween Play();
  void Stop(bool complete = false);
  const Tween& Current() const { return current_; }
  bool IsPlaying() const { return current_.IsPlaying(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  Tween current_;
};

}  // namespace engine
