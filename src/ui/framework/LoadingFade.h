#pragma once

#include <algorithm>
#include <functional>

#include "engine/core/Entity.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

// One frame of the linear fade both loading layers drive by hand: the time spent grows by
// `frameTime`, clamped to the fade's length so the last step lands exactly on 1 or 0, and the
// panel's alpha follows. True when the alpha has reached its end this frame.
inline bool StepLoadingFade(bool fadingIn, float frameTime, float length, float& fadeDeltaTime,
                            engine::CanvasGroup* panel) {
  fadeDeltaTime = std::min(fadeDeltaTime + frameTime, length);
  const float progress = fadeDeltaTime / length;
  const float alpha = fadingIn ? progress : 1.0f - progress;
  if (panel != nullptr) panel->alpha = alpha;
  return fadingIn ? alpha >= 1.0f : alpha <= 0.0f;
}

// Runs a completion callback that may replace itself (a callback that starts the next fade).
inline void RunFadeCallback(std::function<void()>& slot) {
  if (!slot) return;
  std::function<void()> callback = slot;
  callback();
}

// The per-frame step of a loading layer (its own FadeState, fadeDeltaTime, CurFadeState and
// completion callbacks): a fade-in ends visible, a fade-out deactivates the layer's object before
// its callback runs.
template <class Layer>
void AdvanceLoadingFade(Layer& layer, float frameTime, float fadeInLength, float fadeOutLength,
                        engine::CanvasGroup* panel) {
  using State = typename Layer::FadeState;
  switch (layer.CurFadeState) {
    case State::FadeIn:
      if (StepLoadingFade(true, frameTime, fadeInLength, layer.fadeDeltaTime, panel)) {
        layer.CurFadeState = State::None;
        RunFadeCallback(layer.OnCompleteFadeIn);
      }
      break;
    case State::FadeOut:
      if (StepLoadingFade(false, frameTime, fadeOutLength, layer.fadeDeltaTime, panel)) {
        layer.GetEntity().SetActive(false);
        layer.CurFadeState = State::None;
        RunFadeCallback(layer.OnCompleteFadeOut);
      }
      break;
    case State::None:
      break;
  }
}

}  // namespace game
