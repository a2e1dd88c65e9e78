#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "ui/scenes/SceneType.h"

namespace game {

// The scene-change cover: one panel per scene-change effect, faded in over 0.6 s while the scene
// switcher replaces one scene with another and out over 0.8 s once the new scene has shown. The
// switcher polls its fade state.
//
// The cover fades on unscaled time: pausing sets the time scale to 0, and a scene change asked
// for during a pause must still end.
class UISceneLoading : public engine::Component {
 public:
  enum class FadeState : std::int32_t { None = 0, FadeIn = 1, FadeOut = 2 };

  // Also the in-game message popups' wait before they slide in.
  static inline float FadeOutDefaultTimes = 0.8f;
  float FadeInDefaultTimes = 0.6f;
  FadeState CurFadeState = FadeState::None;
  SceneChangeEffect currentChangeEffect = SceneChangeEffect::None;
  engine::Ref<engine::CanvasGroup> currentPanel;
  float fadeDeltaTime = 0.0f;
  float fadeInTime = 0.6f;
  float fadeOutTime = 0.8f;
  engine::Ref<engine::UiImage> ImageColorFade;
  std::function<void()> OnCompleteFadeIn;
  std::function<void()> OnCompleteFadeOut;
  // Indexed by the SceneChangeEffect value from 0.
  std::vector<engine::Ref<engine::CanvasGroup>> PanelsGroupChangeEffect;

  // The whole work happens in the routine's first step; `newSceneType` is not used. An effect
  // without a panel shows nothing and ends the fade at once.
  engine::Routine FadeIn(SceneType newSceneType, SceneChangeEffect effect, std::function<void()> onEventFadeInEnd,
                         engine::Color fadeColor);
  // Before any fade-in there is no panel: the state stays None and the callback never runs.
  void FadeOut(std::function<void()> onEventFadeOutEnd = {});

 protected:
  void OnUpdate() override;

 private:
  void BeginFadeIn(SceneChangeEffect effect, std::function<void()> onEventFadeInEnd, engine::Color fadeColor);
  void HideAllPanels();
};

}  // namespace game
