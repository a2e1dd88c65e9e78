#include "ui/framework/CPanel.h"

#include <algorithm>

#include "engine/anim/ClipPlayer.h"
#include "engine/time/Time.h"

namespace game {

void CPanel::SetActive(bool a) {
  engine::Entity& entity = GetEntity();
  if (entity.IsActive() == a) return;
  currentClip.clear();
  if (a) {
    entity.SetActive(true);
    if (show.empty()) return;
    currentClip = show;
  } else {
    if (hide.empty()) {
      entity.SetActive(false);
      return;
    }
    // The panel stays visible while its hide clip plays.
    currentClip = hide;
  }
  auto* player = GetComponent<engine::ClipPlayer>();
  engine::ClipState* state = player != nullptr ? player->State(currentClip) : nullptr;
  if (state == nullptr) {
    // Without the clip there is nothing to wait for.
    if (currentClip == hide) entity.SetActive(false);
    currentClip.clear();
    return;
  }
  state->SetTime(0.0f);
  ++uiAnimation;
}

void CPanel::OnUpdate() {
  if (currentClip.empty()) return;
  auto* player = GetComponent<engine::ClipPlayer>();
  engine::ClipState* state = player != nullptr ? player->State(currentClip) : nullptr;
  if (state == nullptr) return;
  const float maxDelta = engine::MicrosToSeconds(engine::Time::State().maxDeltaUs);
  state->SetTime(state->Time() + std::min(engine::Time::UnscaledDelta(), maxDelta));
  state->enabled = true;
  state->weight = 1;
  player->Sample();
  state->enabled = false;
  if (state->Time() >= state->Length()) {
    const bool hiding = currentClip == hide;
    currentClip.clear();
    --uiAnimation;
    if (hiding) GetEntity().SetActive(false);
  }
}

void CPanel::OnDestroy() {
  // A panel destroyed mid-clip must not hold page switches back for ever.
  if (!currentClip.empty()) --uiAnimation;
  currentClip.clear();
}

}  // namespace game
