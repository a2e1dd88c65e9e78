#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Animator;
class ClipPlayer;

// The enabled animators and clip players of one Runtime, advanced in the animation phase:
// animators first, then clip players, each in the order they were enabled.
class AnimationSystem {
 public:
  // Registers the animation phase hook of the current Runtime.
  AnimationSystem();
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  // The current Runtime's system; nullptr when no Runtime runs.
  static AnimationSystem* Find();

  void Add(Animator& a);
  void Remove(const Animator& a);
  void Add(ClipPlayer& p);
  void Remove(const ClipPlayer& p);
  void Update();

 private:
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<ClipPlayer>> players_;
};

}  // namespace engine
