/*
 * Turns the screen size into a scale factor for a root canvas. The memo is refilled only when the
 * screen, the reference or the match differs, and Apply touches the canvas only when the scale
 * changes.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiKind.h"

namespace engine {

float CanvasScaler::ScaleFor(Vec2 screen, Vec2 reference, float match) {
  if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
  // Blending logs lets doubling and halving cancel: 1440 x 640 against 720 x 1280 gives 1 and -1,
  // so match 0.5 yields 2^0 = 1.
  float logW = std::log2(screen.x / reference.x);
  float logH = std::log2(screen.y / reference.y);
  return std::exp2(Lerp(logW, logH, Clamp01(match)));
}

float CanvasScaler::ComputeScaleAfresh(Vec2 screen) const {
  memo_ = {screen, referenceResolution, matchWidthOrHeight, true,
           ScaleFor(screen, referenceResolution, matchWidthOrHeight)};
  return memo_.scale;
}

void CanvasScaler::Apply() { ApplyTo(UiKind::Find<Canvas>(GetEntity(), UiKind::CANVAS)); }

void CanvasScaler::ApplyTo(Canvas* canvas) {
  if (!canvas || !canvas->IsRootCanvas()) return;
  Vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
  float s = ComputeScale(screen);
  if (s != canvas->ScaleFactor()) canvas->SetScaleFactor(s);
}

void CanvasScaler::OnDisable() {
  if (auto* canvas = GetComponent<Canvas>()) canvas->SetScaleFactor(1);
}

}  // namespace engine
