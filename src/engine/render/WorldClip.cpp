#include "engine/render/WorldClip.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"

namespace engine {

int WorldClip::setCount_ = 0;

void WorldClip::Set(Rect area) {
  area_ = area;
  if (!set_) ++setCount_;
  set_ = true;
}

void WorldClip::Release() {
  if (set_) --setCount_;
  set_ = false;
}

std::optional<RectInt> WorldClip::For(const Transform& t, const RenderContext& ctx) {
  // Most frames have no clip at all; they skip the walk up every renderer's parents.
  if (setCount_ == 0) return std::nullopt;
  for (const Transform* at = &t; at != nullptr; at = at->Parent()) {
    const WorldClip* clip = at->GetEntity().GetComponent<WorldClip>();
    if (clip == nullptr || !clip->set_ || !clip->IsActiveAndEnabled()) continue;
    const Rect& a = clip->area_;
    const Vec2 p0 = ctx.WorldToScreen({a.x, a.y, 0}), p1 = ctx.WorldToScreen({a.XMax(), a.YMax(), 0});
    // Screen pixels are ints: a huge world rectangle (a half-plane) is kept to a sane range.
    const auto pixel = [](float v, bool up) {
      constexpr float LIMIT = 1.0e6f;
      return static_cast<int>(std::clamp(up ? std::ceil(v) : std::floor(v), -LIMIT, LIMIT));
    };
    const int left = pixel(std::min(p0.x, p1.x), false), right = pixel(std::max(p0.x, p1.x), true);
    const int bottom = pixel(std::min(p0.y, p1.y), false), top = pixel(std::max(p0.y, p1.y), true);
    return RectInt{left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
  }
  return std::nullopt;
}

}  // namespace engine
