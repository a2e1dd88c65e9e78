/*
 * Prepares the panel, colour, times and state for a scene-change fade, which OnUpdate then moves
 * forward through AdvanceLoadingFade. FadeIn picks the panel and FadeOut reuses it, so the fade-in
 * must come first.
 */
#include "ui/framework/UISceneLoading.h"

#include <utility>

#include "engine/time/Time.h"
#include "ui/framework/LoadingFade.h"

namespace game {

void UISceneLoading::HideAllPanels() {
  for (const auto& panel : PanelsGroupChangeEffect) {
    if (engine::CanvasGroup* group = panel.Get()) group->GetEntity().SetActive(false);
  }
}

engine::Routine UISceneLoading::FadeIn(SceneType /*newSceneType*/, SceneChangeEffect effect,
                                       std::function<void()> onEventFadeInEnd, engine::Color fadeColor) {
  BeginFadeIn(effect, std::move(onEventFadeInEnd), fadeColor);
  co_return;
}

void UISceneLoading::BeginFadeIn(SceneChangeEffect effect, std::function<void()> onEventFadeInEnd,
                                 engine::Color fadeColor) {
  currentChangeEffect = effect;
  const int index = static_cast<int>(effect);
  // Both bounds are checked: with three panels, 0 to 2 pick one, while -1 or 3 leaves the
  // reference empty.
  currentPanel = index >= 0 && static_cast<std::size_t>(index) < PanelsGroupChangeEffect.size()
                     ? PanelsGroupChangeEffect[static_cast<std::size_t>(index)]
                     : engine::Ref<engine::CanvasGroup>();
  // Hides the panel of an earlier effect too, so that only the chosen one can show.
  HideAllPanels();
  if (engine::CanvasGroup* panel = currentPanel.Get()) panel->GetEntity().SetActive(true);
  // Both times are copied here, so a changed default counts from the next fade-in.
  fadeInTime = FadeInDefaultTimes;
  fadeOutTime = FadeOutDefaultTimes;
  GetEntity().SetActive(true);
  if (engine::UiImage* image = ImageColorFade.Get()) image->color = fadeColor;
  fadeDeltaTime = 0.0f;
  if (engine::CanvasGroup* panel = currentPanel.Get()) panel->alpha = 0.0f;
  CurFadeState = FadeState::FadeIn;
  OnCompleteFadeIn = std::move(onEventFadeInEnd);
}

void UISceneLoading::FadeOut(std::function<void()> onEventFadeOutEnd) {
  fadeDeltaTime = 0.0f;
  OnCompleteFadeOut = std::move(onEventFadeOutEnd);
  engine::CanvasGroup* panel = currentPanel.Get();
  // With no panel to fade, the state turns None at once, so code polling it does not wait. The
  // callback is stored but not run here.
  if (panel == nullptr) {
    CurFadeState = FadeState::None;
    return;
  }
  panel->alpha = 1.0f;
  CurFadeState = FadeState::FadeOut;
}

void UISceneLoading::OnUpdate() {
  AdvanceLoadingFade(*this, engine::Time::UnscaledDelta(), fadeInTime, fadeOutTime, currentPanel.Get());
}

}  // namespace game
