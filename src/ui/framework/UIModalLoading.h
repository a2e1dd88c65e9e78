#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

// The waiting overlay shown while the game waits for an outside answer (a purchase, a login, a
// video, a download). The interface manager shows and hides it; it fades its panel in and out
// by hand each frame and reports the end of a fade through a callback and its fade state.
class UIModalLoading : public engine::Component {
 public:
  enum class FadeState : std::int32_t { None = 0, FadeIn = 1, FadeOut = 2 };

  float FadeInTimes = 0.4f;
  float FadeOutTimes = 0.4f;
  FadeState CurFadeState = FadeState::None;
  float fadeDeltaTime = 0.0f;
  std::function<void()> OnCompleteFadeIn;
  std::function<void()> OnCompleteFadeOut;
  engine::Ref<engine::CanvasGroup> PanelObject;

  // Activates the overlay and fades it in from transparent.
  void FadeIn(std::function<void()> onEventFadeInEnd = {});
  // Jumps to opaque and fades out; the overlay's object is deactivated at the end.
  void FadeOut(std::function<void()> onEventFadeOutEnd = {});

 protected:
  void OnUpdate() override;
};

}  // namespace game
