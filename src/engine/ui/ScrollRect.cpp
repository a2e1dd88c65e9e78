/*
 * Scrolls by changing the content's anchored position, with the measuring done on two rectangles
 * held in the viewport's local space. UpdateBounds refreshes both, and CalculateOffset then gives
 * the shift that brings a proposed move back to the edge, so the bounds must be current before it
 * is called. Drag and wheel handlers move the content at once, while OnLateUpdate applies coasting
 * and spring-back, samples drag speed and raises the change event.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// A critically damped spring toward `target` (the usual game-engine smoothing step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // Approximates e^-x without calling exp: x = 1 gives 1 / 2.715 = 0.3683 against 0.3679.
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = dt > 0 ? (output - target) / dt : 0;
  }
  return output;
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* v = viewport.Get()) return v;
  return GetEntity().GetRectTransform();
}

// Measures the content's corners in view space, so its scale and rotation are included. With no
// view or content the old bounds stay.
void ScrollRect::UpdateBounds() {
  RectTransform* view = ViewRect();
  RectTransform* c = content.Get();
  if (!view || !c) return;
  Rect vr = view->LocalRect();
  viewBounds_ = {vr.Min(), vr.Max()};
  Vec3 corners[4];
  c->GetWorldCorners(corners);
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const Vec3& w : corners) {
    Vec2 p = view->InverseTransformPoint(w).XY();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  // Content smaller than the view counts as view-sized, grown about its pivot, so that it rests
  // against the edge its pivot points at.
  Vec2 size = hi - lo, center = (lo + hi) * 0.5f, viewSize = viewBounds_.Size();
  for (int axis = 0; axis < 2; ++axis) {
    float excess = At(viewSize, axis) - At(size, axis);
    if (excess > 0) {
      // With view 0..100, content 40..100 and pivot 1, excess is 40 and the centre moves from 70
      // to 50: the bounds become 0..100 and the top edge stays put.
      At(center, axis) -= excess * (At(c->Pivot(), axis) - 0.5f);
      At(size, axis) = At(viewSize, axis);
    }
  }
  contentBounds_ = {center - size * 0.5f, center + size * 0.5f};
}

// Takes a move not yet made and returns the correction to add to it, zero on an axis that is
// disabled or in range. UpdateBounds makes the content at least view-sized, so apart from rounding
// only one edge per axis can show a gap.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Vec2 min = contentBounds_.min + delta, max = contentBounds_.max + delta;
  if (horizontal) {
    float minOffset = viewBounds_.min.x - min.x;
    float maxOffset = viewBounds_.max.x - max.x;
    // Content starting 30 right of the view's left edge gives -30, which pulls it back; the 0.001
    // margin ignores rounding noise.
    if (minOffset < -0.001f)
      offset.x = minOffset;
    else if (maxOffset > 0.001f)
      offset.x = maxOffset;
  }
  if (vertical) {
    float maxOffset = viewBounds_.max.y - max.y;
    float minOffset = viewBounds_.min.y - min.y;
    if (maxOffset > 0.001f)
      offset.y = maxOffset;
    else if (minOffset < -0.001f)
      offset.y = minOffset;
  }
  return offset;
}

// Eases an overshoot so that it levels off toward the view size: 100 past the edge of a 200 view
// gives (1 - 1 / 1.275) * 200, about 43.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  float sign = overStretching < 0 ? -1.0f : 1.0f;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  Vec2 current = c->AnchoredPosition();
  if (!horizontal) position.x = current.x;
  if (!vertical) position.y = current.y;
  if (position != current) {
    c->SetAnchoredPosition(position);
    UpdateBounds();
  }
}

Vec2 ScrollRect::NormalizedPosition() const {
  auto* self = const_cast<ScrollRect*>(this);
  self->UpdateBounds();
  Vec2 out;
  for (int axis = 0; axis < 2; ++axis) {
    float contentSize = At(contentBounds_.Size(), axis), viewSize = At(viewBounds_.Size(), axis);
    float viewMin = At(viewBounds_.min, axis), contentMin = At(contentBounds_.min, axis);
    // Also keeps a zero range out of the division below. Otherwise content 300 wide starting 50
    // left of a 100-wide view gives 50 / 200 = 0.25.
    if (contentSize <= viewSize)
      At(out, axis) = viewMin > contentMin ? 1.0f : 0.0f;
    else
      At(out, axis) = (viewMin - contentMin) / (contentSize - viewSize);
  }
  return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
  SetNormalizedAxis(value.x, 0);
  SetNormalizedAxis(value.y, 1);
}

void ScrollRect::SetNormalizedAxis(float value, int axis) {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  float hidden = At(contentBounds_.Size(), axis) - At(viewBounds_.Size(), axis);
  // The inverse of NormalizedPosition: 0.25 with 200 hidden puts the content's low edge 50 before
  // the view's. The value is not clamped.
  float contentMinPosition = At(viewBounds_.min, axis) - value * hidden;
  Vec2 anchored = c->AnchoredPosition();
  At(anchored, axis) += contentMinPosition - At(contentBounds_.min, axis);
  if (std::fabs(At(anchored, axis) - At(c->AnchoredPosition(), axis)) > 0.01f) {
    c->SetAnchoredPosition(anchored);
    velocity = {};
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& data) {
  if (data.button != 0) return;
  velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  RectTransform* view = ViewRect();
  if (data.button != 0 || !IsActiveAndEnabled() || !view || !content) return;
  UpdateBounds();
  pointerStartLocal_ = Canvas::ScreenToLocal(*view, data.position);
  contentStartPosition_ = content->AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  RectTransform* view = ViewRect();
  if (!dragging_ || data.button != 0 || !IsActiveAndEnabled() || !view || !content) return;
  Vec2 local = Canvas::ScreenToLocal(*view, data.position);
  UpdateBounds();
  // Works from the drag's start, not the last event, so edge corrections do not accumulate.
  Vec2 position = contentStartPosition_ + (local - pointerStartLocal_);
  Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
  position += offset;
  if (movementType == MovementType::Elastic) {
    // Past the edge the content follows the pointer less and less, like a stretched band.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.Size().x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.Size().y);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
  if (data.button != 0) return;
  // Velocity is left as it is, so with inertia the content coasts from here.
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!IsActiveAndEnabled() || !content) return;
  UpdateBounds();
  Vec2 delta = data.scrollDelta;
  if (vertical && !horizontal) {
    // A one-axis scroller takes the stronger wheel axis, so a sideways wheel also moves a vertical
    // list.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  // The wheel turned away from the user shows what lies above (or to the right): the content
  // moves the other way.
  Vec2 position = content->AnchoredPosition() - delta * scrollSensitivity;
  if (movementType == MovementType::Clamped) position += CalculateOffset(position - content->AnchoredPosition());
  // Makes the elastic spring three times slower until OnLateUpdate clears the flag.
  scrolling_ = true;
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnLateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  float dt = Time::UnscaledDelta();
  Vec2 offset = CalculateOffset({});
  if (dt > 0 && !dragging_ && (offset != Vec2{} || velocity != Vec2{})) {
    Vec2 position = c->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& v = At(velocity, axis);
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        float smoothTime = scrolling_ ? elasticity * 3 : elasticity;
        float current = At(position, axis);
        At(position, axis) = SmoothDamp(current, current + At(offset, axis), v, smoothTime, dt);
        if (std::fabs(v) < 1) v = 0;
      } else if (inertia) {
        // Raising to dt makes the decay independent of frame rate: at 0.135, a speed of 1000 is
        // 135 after one second.
        v *= std::pow(decelerationRate, dt);
        if (std::fabs(v) < 1) v = 0;
        At(position, axis) += v * dt;
      } else {
        v = 0;
      }
    }
    if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->AnchoredPosition());
    SetContentAnchoredPosition(position);
  }
  if (dt > 0 && dragging_ && inertia) {
    // prevPosition_ still holds the last recorded place here, so it must be updated only below.
    // Blending by dt * 10 (0.2 at 0.02 s) smooths the speed, and a pointer held still lets it fade
    // before release.
    Vec2 newVelocity = (c->AnchoredPosition() - prevPosition_) / dt;
    velocity = Vec2::Lerp(velocity, newVelocity, std::min(1.0f, dt * 10));
  }
  if (!hasPrev_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
      c->AnchoredPosition() != prevPosition_) {
    // The first pass only records, so the starting position raises no event.
    if (hasPrev_) onValueChanged.Invoke(NormalizedPosition());
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = c->AnchoredPosition();
    hasPrev_ = true;
  }
  scrolling_ = false;
}

void ScrollRect::OnDisable() {
  // OnDrag then does nothing until a new OnBeginDrag, even if the pointer is still held.
  dragging_ = false;
  velocity = {};
}

}  // namespace engine
