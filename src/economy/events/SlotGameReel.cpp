/*
 * Animates a reel by moving one uv rectangle over its texture. While isSpin is set, OnUpdate
 * scrolls the rectangle; StopSpin clears the flag and hands the offset to a tween, so the two
 * don't write it at once. Both go through SetUvOffset, which wraps the value and keeps it in
 * uvOffset, where the next scroll or stop starts from. A stop is over when isResult turns true at
 * the tween's end.
 */
#include "economy/events/SlotGameReel.h"

#include <cmath>

#include "engine/time/Time.h"
#include "engine/tween/Targets.h"
#include "engine/ui/RawImage.h"
#include "play/SFXIndex.h"
#include "ui/framework/SoundSFX.h"

namespace game {

void SlotGameReel::OnCreate() {
  targetImage = GetEntity().GetComponent<engine::RawImage>();
  if (engine::RawImage* image = targetImage.Get()) {
    baseUVHeight = image->uvRect.height;
    uvOffset = image->uvRect;
  }
}

void SlotGameReel::SetUvOffset(float offsetY) {
  // Whole turns go first, then the repeated tenth: 1.95 becomes 0.95, then 0.05, which shows the
  // same picture.
  float y = std::fmod(offsetY, 1.0f);
  // The strip repeats every 0.9: the last tenth shows what the first one does. The margin keeps
  // a rest at 0.9 reached through float sums (2.9 mod 1) on symbol 8 rather than at 0.
  if (y > PERIOD + WRAP_MARGIN) y -= PERIOD;
  uvOffset = {0, y, 1, baseUVHeight};
  if (engine::RawImage* image = targetImage.Get()) image->uvRect = uvOffset;
}

void SlotGameReel::OnUpdate() {
  if (!isSpin) return;
  SetUvOffset(uvOffset.y + engine::Time::Delta() * scrollSpeed);
}

void SlotGameReel::StartSpin(int target) {
  // Taken even in mid-spin, so a second call changes where the reel will stop without restarting
  // it.
  targetSymbol = target;
  if (isSpin) return;
  stopTween_.Kill();
  // The stop flash belongs to the last stop.
  if (engine::Entity* effect = _endEffect.Get()) effect->SetActive(false);
  if (engine::RawImage* image = targetImage.Get(); image != nullptr && _sprSlot[1]) image->texture = _sprSlot[1];
  isSpin = true;
  isResult = false;
}

void SlotGameReel::StopSpin() {
  if (!isSpin) return;
  endSpinTweenValue = uvOffset.y;
  isSpin = false;
  // About two more turns while slowing down; the wrap lands the end on the target exactly.
  const float end = RestOffset(targetSymbol) + 2.0f;
  const engine::Ref<SlotGameReel> self(this);
  // For symbol 4 the end is 0.5 + 2 = 2.5, which wraps to 0.5. The callbacks hold a Ref and look
  // the reel up again, as it may be destroyed before the tween ends.
  stopTween_ = engine::tw::Value(endSpinTweenValue, end, STOP_IMPEDENCE_DELAY_TIME,
                                 [self](float v) {
                                   if (SlotGameReel* reel = self.Get()) reel->SetUvOffset(v);
                                 },
                                 this)
                   .SetEase(engine::Ease::OutQuad)
                   .OnComplete([self] {
                     SlotGameReel* reel = self.Get();
                     if (reel == nullptr) return;
                     if (engine::Entity* effect = reel->_endEffect.Get(); effect != nullptr && !effect->IsActive()) {
                       effect->SetActive(true);
                     }
                     if (engine::RawImage* image = reel->targetImage.Get(); image != nullptr && reel->_sprSlot[0]) {
                       image->texture = reel->_sprSlot[0];
                     }
                     if (engine::Entity* effect = reel->_endEffect.Get()) {
                       engine::tw::PunchScale(effect->GetTransform(), {0.3f, 0.3f, 0}, 0.4f, 4, 0.6f);
                     }
                     SoundSFX::Play(SFXIndex::SlotGameReelStop);
                     // Set last: a reader that sees it finds the still strip and the stop effect
                     // already in place.
                     reel->isResult = true;
                   });
}

void SlotGameReel::SetSymbol(int s) {
  symbol = s;
  SetUvOffset(RestOffset(s));
}

void SlotGameReel::HighLight() { engine::tw::PunchScale(GetEntity().GetTransform(), {0.8f, 0.8f, 0}, 0.8f, 3, 0.8f); }

void SlotGameReel::SuperHighLight() { HighLight(); }

}  // namespace game
