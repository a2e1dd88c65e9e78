/*
 * Keeps one number inside a range, moves two rectangles to show it and turns pointer positions
 * back into that number. Each change of the value goes through Set, which clamps it, stores it,
 * places the rectangles and then fires the event if asked. Pointer input takes the reverse path: a
 * screen point becomes a fraction of the track and comes back in through SetNormalizedValue. A
 * press fixes offset_, which later drags subtract.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Canvas.h"

namespace engine {

namespace {
float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Put(Vec2& v, int axis, float value) {
  if (axis == 0)
    v.x = value;
  else
    v.y = value;
}
}  // namespace

void Slider::SetRange(float minValue, float maxValue) {
  minValue_ = minValue;
  maxValue_ = maxValue;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  Set(value_, true);
  UpdateVisuals();
}

inline float Slider::ClampValue(float v) const {
  // The ends may be given in reverse, and std::clamp needs its low bound first.
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

float Slider::NormalizedValue() const {
  if (NearlyEqual(minValue_, maxValue_, 1e-6f)) return 0;
  return InverseLerp(minValue_, maxValue_, value_);
}

void Slider::Set(float v, bool notify) {
  float next = ClampValue(v);
  // An unchanged value fires no event but may still have to move: 5 is half of 0 to 10 and a
  // quarter of 0 to 20.
  if (next == value_) {
    UpdateVisuals();
    return;
  }
  value_ = next;
  UpdateVisuals();
  // Stored first, so a listener that reads Value() gets the new number.
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  // Many sliders show their value through neither (a star's gauge only holds the count), and
  // their value is set every frame the score counts up.
  RectTransform* fill = fillRect.Get();
  RectTransform* handle = handleRect.Get();
  if (fill == nullptr && handle == nullptr) return;
  int axis = Axis();
  float t = NormalizedValue();
  if (fill != nullptr) {
    Vec2 lo{0, 0}, hi{1, 1};
    if (Reversed())
      Put(lo, axis, 1 - t);
    else
      Put(hi, axis, t);
    if (fill->AnchorMin() != lo || fill->AnchorMax() != hi) fill->SetAnchors(lo, hi);
  }
  if (handle != nullptr) {
    Vec2 lo{0, 0}, hi{1, 1};
    float at = Reversed() ? 1 - t : t;
    Put(lo, axis, at);
    Put(hi, axis, at);
    if (handle->AnchorMin() != lo || handle->AnchorMax() != hi) handle->SetAnchors(lo, hi);
  }
}

void Slider::UpdateDrag(Vec2 screen) {
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.Get(); h && h->Parent()) area = h->Parent()->AsRect();
  if (!area) {
    if (RectTransform* f = fillRect.Get(); f && f->Parent()) area = f->Parent()->AsRect();
  }
  if (!area) return;
  int axis = Axis();
  Rect r = area->LocalRect();
  float size = Get(r.Size(), axis);
  if (size <= 0) return;
  Vec2 local = Canvas::ScreenToLocal(*area, screen) - offset_;
  // In an area running from -100 to 100, a local 50 gives 150 / 200 = 0.75, or 0.25 on a reversed
  // slider.
  float t = Clamp01((Get(local, axis) - Get(r.Min(), axis)) / size);
  SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
  if (!CanDrag(data)) return;
  Selectable::OnPointerDown(data);
  offset_ = {};
  RectTransform* handle = handleRect.Get();
  // A press on the handle leaves the value alone until a drag comes; one elsewhere sets it at
  // once.
  if (handle && handle->GetEntity().IsActiveInTree() && Canvas::ScreenRect(*handle).Contains(data.position)) {
    // Keep the grab point: the handle moves with the pointer instead of jumping to it.
    Vec2 inHandle = Canvas::ScreenToLocal(*handle, data.position);
    Rect hr = handle->LocalRect();
    offset_ = inHandle - hr.Center();
    Put(offset_, 1 - Axis(), 0);
  } else {
    UpdateDrag(data.position);
  }
}

void Slider::OnDrag(PointerEventData& data) {
  if (!CanDrag(data)) return;
  UpdateDrag(data.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& data) { data.useDragThreshold = false; }

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings the value into range without telling listeners.
  Set(value_, false);
  UpdateVisuals();
}

}  // namespace engine
