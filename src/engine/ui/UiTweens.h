#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Targets.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Slider.h"

// Tweens of interface values. Each tween dies with the component it writes, so the captured
// pointers are never used after it is gone.
namespace engine::tw {

inline Tween Color(Graphic& g, engine::Color end, float duration) {
  Graphic* p = &g;
  return Color([p]() { return p->color; }, [p](engine::Color c) { p->color = c; }, end, duration, p);
}

inline Tween Fade(Graphic& g, float alpha, float duration) {
  Graphic* p = &g;
  return Fade([p]() { return p->color; }, [p](engine::Color c) { p->color = c; }, alpha, duration, p);
}

inline Tween Fade(CanvasGroup& group, float alpha, float duration) {
  CanvasGroup* p = &group;
  return Property<float>([p]() { return p->alpha; }, [p](float a) { p->alpha = a; }, alpha, duration, p);
}

// Through SetValue, so the slider's listeners hear every step.
inline Tween Value(Slider& slider, float end, float duration) {
  Slider* p = &slider;
  return Property<float>([p]() { return p->Value(); }, [p](float v) { p->SetValue(v); }, end, duration, p);
}

}  // namespace engine::tw
