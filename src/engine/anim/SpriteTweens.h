#pragma once

#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Targets.h"
#include "engine/tween/Tween.h"

// Colour and fade tweens of sprites. Each tween dies with the renderer it writes, so the captured
// pointer is never used after it is gone.
namespace engine::tw {

inline Tween Color(SpriteRenderer& r, engine::Color end, float duration) {
  SpriteRenderer* p = &r;
  return Color([p]() { return p->color; }, [p](engine::Color c) { p->color = c; }, end, duration, p);
}

inline Tween Fade(SpriteRenderer& r, float alpha, float duration) {
  SpriteRenderer* p = &r;
  return Fade([p]() { return p->color; }, [p](engine::Color c) { p->color = c; }, alpha, duration, p);
}

}  // namespace engine::tw
