/*
 * Two scroll view helpers driven by routines: one requests the Scroll effect at a pace set by the
 * view's velocity, the other resets the content once after start.
 */
#include "ui/framework/ScrollHelpers.h"

#include <cmath>

#include "engine/ui/ScrollRect.h"
#include "ui/framework/SoundSFX.h"

namespace game {

void PlayScrollSound::OnStart() {
  if (scrollRect.Get() == nullptr) scrollRect = GetEntity().GetComponent<engine::ScrollRect>();
}

void PlayScrollSound::OnBeginDrag(engine::PointerEventData& /*data*/) {
  // The old loop must end first, or two would run side by side.
  StopRoutine(curCoroutine);
  curCoroutine = StartRoutine(Ticks());
}

float PlayScrollSound::TickInterval(int speed, float verticalSpeed) {
  if (verticalSpeed == 0) return 0;
  // With speed 100, a velocity of 400 in either direction gives 0.25 seconds.
  return static_cast<float>(speed) / std::fabs(verticalSpeed);
}

engine::Routine PlayScrollSound::Ticks() {
  for (;;) {
    const engine::ScrollRect* view = scrollRect.Get();
    const float interval = view != nullptr ? TickInterval(speed, view->velocity.y) : 0;
    if (interval == 0) {
      // Without this wait the endless loop would never yield while the view rests.
      co_await engine::NextFrame{};
      continue;
    }
    SoundSFX::Play(SFXIndex::Scroll);
    co_await engine::Seconds{interval};
  }
}

void ScrollRectConstraint::OnStart() { StartRoutine(Pin()); }

engine::Routine ScrollRectConstraint::Pin() {
  co_await engine::FixedStep{};
  if (auto* view = GetEntity().GetComponent<engine::ScrollRect>()) view->StopMovement();
  if (engine::RectTransform* rt = content.Get()) rt->SetAnchoredPosition({rt->AnchoredPosition().x, 0});
}

}  // namespace game
