/*
 * Play(), disabling and destruction all go through Stop(), so a player holds at most one tween.
 */
#include "engine/tween/TweenPlayer.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

Tween TweenPlayer::Play() {
  Stop();
  if (!recipe) return {};
  try {
    current_ = recipe(GetEntity());
  } catch (const std::exception& e) {
    LogError("tween recipe on " + GetTransform().Path() + " failed: " + e.what());
    current_ = {};
  }
  return current_;
}

void TweenPlayer::Stop(bool complete) {
  // Emptied before the kill: its callbacks may call Play(), and the tween that stores must
  // survive.
  Tween previous = std::exchange(current_, {});
  previous.Kill(complete);
}

void TweenPlayer::OnEnable() {
  if (playOnEnable) Play();
}

void TweenPlayer::OnDisable() { Stop(); }
void TweenPlayer::OnDestroy() { Stop(); }

}  // namespace engine
