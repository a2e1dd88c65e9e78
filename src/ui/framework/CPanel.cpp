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
  // The clip starts at 0 and is counted before its first step, which may already end it (a clip
  // of no length, or one left at its end): that step then lowers only what it raised.
  state->SetTime(0.0f);
  ++uiAnimation;
  counted_ = true;
  Update();
}

void CPanel::OnUpdate() { Update(); }

void CPanel::Update() {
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
    Uncount();
    if (hiding) GetEntity().SetActive(false);
  }
}

void CPanel::Uncount() {
  if (!counted_) return;
  counted_ = false;
  --uiAnimation;
}

void CPanel::OnDestroy() {
  // A panel destroyed mid-clip must not hold page switches back for ever.
  Uncount();
  currentClip.clear();
}

}  // namespace game
