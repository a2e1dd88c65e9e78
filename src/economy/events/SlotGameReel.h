#pragma once

#include <array>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"

namespace engine {
class RawImage;
}  // namespace engine

namespace game {

// One reel of the event slot machine: a window onto a strip of nine symbols that scrolls while
// the reel spins and eases onto the target symbol when told to stop. The machine picks the
// symbols; the reel only animates them.
//
// The window is one symbol tall (a tenth of the strip): symbol s shows at offset (s + 1) x 0.1,
// and the strip's bottom tenth repeats its top symbol, so a window never crosses the strip's
// end and one quad draws it.
class SlotGameReel : public engine::Component {
 public:
  static constexpr int SYMBOLS = 9;
  static constexpr float STOP_IMPEDENCE_DELAY_TIME = 0.8f;
  static constexpr float PERIOD = 0.9f;
  static constexpr float WRAP_MARGIN = 1e-4f;

  float scrollSpeed = 1;
  bool isSpin = false;
  bool isResult = false;
  int symbol = 0;
  engine::Ref<engine::RawImage> targetImage;
  float baseUVHeight = 1;
  engine::Rect uvOffset{0, 0, 1, 1};
  int targetSymbol = 0;
  // Shown when the reel comes to rest.
  engine::Ref<engine::Entity> _endEffect;
  // [0] the still strip, [1] the blurred one shown while spinning.
  std::array<engine::TexturePtr, 2> _sprSlot;
  float endSpinTweenValue = 0;

  void StartSpin(int target);
  void StopSpin();
  void SetSymbol(int s);
  void SetUvOffset(float offsetY);
  void HighLight();
  void SuperHighLight();
  // Where a symbol rests.
  static float RestOffset(int s) { return static_cast<float>(s + 1) * 0.1f; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  engine::Tween stopTween_;
};

}  // namespace game
