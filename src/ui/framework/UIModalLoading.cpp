/*
 * Sets the starting state of each fade and leaves its progress to AdvanceLoadingFade, called from
 * every update.
 */
#include "ui/framework/UIModalLoading.h"

#include <utility>

#include "engine/time/Time.h"
#include "ui/framework/LoadingFade.h"

namespace game {

void UIModalLoading::FadeIn(std::function<void()> onEventFadeInEnd) {
  // Timer and alpha restart together, so a fade-in begun during another fade starts again from
  // transparent.
  fadeDeltaTime = 0.0f;
  if (engine::CanvasGroup* panel = PanelObject.Get()) panel->alpha = 0.0f;
  CurFadeState = FadeState::FadeIn;
  OnCompleteFadeIn = std::move(onEventFadeInEnd);
  GetEntity().SetActive(true);
}

// Unlike FadeIn, this does not activate the entity.
void UIModalLoading::FadeOut(std::function<void()> onEventFadeOutEnd) {
  fadeDeltaTime = 0.0f;
  if (engine::CanvasGroup* panel = PanelObject.Get()) panel->alpha = 1.0f;
  CurFadeState = FadeState::FadeOut;
  OnCompleteFadeOut = std::move(onEventFadeOutEnd);
}

void UIModalLoading::OnUpdate() {
  AdvanceLoadingFade(*this, engine::Time::Delta(), FadeInTimes, FadeOutTimes, PanelObject.Get());
}

}  // namespace game
