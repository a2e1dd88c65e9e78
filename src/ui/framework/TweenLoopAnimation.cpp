/*
 * The start hook launches an endless routine that waits before it plays, so the first replay comes
 * one delay after start.
 */
#include "ui/framework/TweenLoopAnimation.h"

#include "engine/tween/TweenPlayer.h"

namespace game {

void TweenLoopAnimation::OnStart() {
  if (GetComponent<engine::TweenPlayer>() == nullptr) return;
  StartRoutine(Loop());
}

engine::Routine TweenLoopAnimation::Loop() {
  while (true) {
    co_await engine::Seconds{delay};
    // Looked up anew each round, so a player removed meanwhile is skipped.
    if (auto* player = GetComponent<engine::TweenPlayer>()) player->Play();
  }
}

}  // namespace game
