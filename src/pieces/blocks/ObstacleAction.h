#pragma once

#include "engine/core/Object.h"

namespace game {

class GameMain;

// The input and drop pause of the obstacles that act between turns (slime growth, pastry-bag
// shots). Several act in one turn and end at different times; input reopens and chips drop again
// only when the last of them has ended, so no obstacle hands the board back while another still
// works on it.
class ObstacleAction {
 public:
  // One acting obstacle. Dropping it (also by a stopped routine) ends that obstacle's action.
  class Hold {
   public:
    Hold() = default;
    Hold(Hold&& o) noexcept : level_(o.level_), held_(o.held_) { o.held_ = false; }
    Hold& operator=(Hold&& o) noexcept;
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    ~Hold() { Release(); }
    void Release();
    bool Held() const { return held_; }

   private:
    friend class ObstacleAction;
    explicit Hold(GameMain* level);
    engine::Ref<GameMain> level_;
    bool held_ = false;
  };

  // Clears the running level's isPlaying and sets its drop lock; nothing without a level.
  static Hold Begin();
  // Obstacles of the running level still acting.
  static int Acting();
};

}  // namespace game
