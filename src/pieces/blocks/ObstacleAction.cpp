/*
 * Keeps input and drops paused while at least one hold is open on the current level. Begin opens a
 * hold, Release or the destructor closes it, and the last one closed sets both flags back.
 */
#include "pieces/blocks/ObstacleAction.h"

#include "play/GameMain.h"

namespace game {

namespace {

// The count belongs to one level controller: a new level starts from none acting.
struct ActingCount {
  engine::Ref<GameMain> level;
  int count = 0;
};

ActingCount& Count() {
  static ActingCount state;
  return state;
}

int& CountFor(GameMain* gm) {
  ActingCount& state = Count();
  if (state.level.Get() != gm) {
    state.level = engine::Ref<GameMain>(gm);
    state.count = 0;
  }
  return state.count;
}

}  // namespace

ObstacleAction::Hold::Hold(GameMain* level) : level_(level), held_(level != nullptr) {
  if (level == nullptr) return;
  CountFor(level) += 1;
  level->isPlaying = false;
  level->isLockDrop = true;
}

ObstacleAction::Hold& ObstacleAction::Hold::operator=(Hold&& o) noexcept {
  if (this != &o) {
    Release();
    level_ = o.level_;
    held_ = o.held_;
    // The source gives up its claim, or its destructor would count the same action off twice.
    o.held_ = false;
  }
  return *this;
}

void ObstacleAction::Hold::Release() {
  if (!held_) return;
  held_ = false;
  GameMain* gm = level_.Get();
  // A hold that outlived its level must not lower the count of the level after it.
  if (gm == nullptr || Count().level.Get() != gm) return;
  int& count = Count().count;
  if (count > 0) count -= 1;
  if (count > 0) return;
  gm->isPlaying = true;
  gm->isLockDrop = false;
}

ObstacleAction::Hold ObstacleAction::Begin() { return Hold(GameMain::main.Get()); }

int ObstacleAction::Acting() {
  GameMain* gm = GameMain::main.Get();
  return gm != nullptr ? CountFor(gm) : 0;
}

}  // namespace game
