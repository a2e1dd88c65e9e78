#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Transform;

// The running tweens of one Runtime: advanced in the tween phase (9) by the scaled or unscaled
// delta, in creation order. Tweens owned by a sequence are advanced by it, not here.
class TweenManager {
 public:
  // Registers the tween phase hook of the current Runtime.
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The current Runtime's manager, created on first use; Find() is null when no Runtime runs.
  static TweenManager& Get();
  static TweenManager* Find();

  void Add(std::shared_ptr<TweenCore> core);
  void Update();

  // Tweens not killed, finished keep-alive ones included.
  int ActiveCount() const;
  // Each returns how many tweens it killed.
  int KillTarget(const Object& target, bool complete);
  int KillInTree(const Transform& root, bool complete);
  int KillId(std::string_view id, bool complete);
  int KillEverything(bool complete);
  // A tween of this target is running (neither done nor killed).
  bool IsTweening(const Object& target) const;

 private:
  template <class Pred>
  int KillWhere(Pred pred, bool complete);
  void Compact();

  std::vector<std::shared_ptr<TweenCore>> tweens_;
  int updating_ = 0;
  bool dirty_ = false;
};

}  // namespace engine
