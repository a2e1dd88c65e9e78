#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;

// Sets the scale factor of the root canvas on its entity, so that an interface authored at the
// reference resolution fits any screen.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode {
    ConstantPixelSize,   // scale = scaleFactor
    ScaleWithScreenSize  // scale from the screen against the reference resolution
  };
  static constexpr Vec2 REFERENCE_RESOLUTION{720, 1280};

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1;
  Vec2 referenceResolution = REFERENCE_RESOLUTION;
  // 0 matches the width, 1 the height, between them a blend on a log scale.
  float matchWidthOrHeight = 0;

  // 2^lerp(log2(w / refW), log2(h / refH), match).
  static float ScaleFor(Vec2 screen, Vec2 reference, float match);
  // Inline, as every root's scaler asks it each frame: the memo answers on an unchanged screen.
  float ComputeScale(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (memo_.known && memo_.screen == screen && memo_.reference == referenceResolution &&
        memo_.match == matchWidthOrHeight) {
      return memo_.scale;
    }
    return ComputeScaleAfresh(screen);
  }
  // Computes the scale for the current screen and gives it to the canvas.
  void Apply();
  // The same for the canvas Apply would find on this entity (the interface's pass keeps it).
  void ApplyTo(Canvas* canvas);

 protected:
  void OnEnable() override { Apply(); }
  void OnDisable() override;

 private:
  // The last scale worked out and what it was worked out from (runs every frame on an unchanged
  // screen).
  struct Memo {
    Vec2 screen, reference;
    float match = 0;
    bool known = false;
    float scale = 1;
  };
  mutable Memo memo_;
  float ComputeScaleAfresh(Vec2 screen) const;
};

}  // namespace engine
