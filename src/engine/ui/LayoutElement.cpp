/*
 * Works out the sizes a layout group reads from a child by asking the enabled layout elements on
 * its entity. The size queries share Property, which settles disagreements by priority and then by
 * size.
 */
#include "engine/ui/LayoutElement.h"

#include <algorithm>

#include "engine/ui/UiKind.h"

namespace engine {

namespace {

// Negative values are skipped before priorities are compared, so a high-priority element without
// an opinion does not hide a lower one. Priority 1 with 50 beats priority 0 with 80, while at
// equal priority 80 wins.
template <class F>
float Property(const RectTransform& rt, F get, float fallback) {
  float best = fallback;
  int bestPriority = -1 << 30;
  bool found = false;
  for (const auto& c : rt.GetEntity().Components()) {
    if (!(UiKind::Of(*c) & UiKind::LAYOUT_ELEMENT) || !c->IsEnabled()) continue;
    // The result is used unchecked, so a component flagged LAYOUT_ELEMENT must implement
    // ILayoutElement.
    auto* el = dynamic_cast<ILayoutElement*>(c.get());
    float v = get(*el);
    if (v < 0) continue;
    int p = el->LayoutPriority();
    if (!found || p > bestPriority) {
      best = v;
      bestPriority = p;
      found = true;
    } else if (p == bestPriority && v > best) {
      best = v;
    }
  }
  return best;
}

}  // namespace

namespace LayoutUtility {

float MinSize(const RectTransform& rt, int axis) {
  return Property(
      rt, [axis](const ILayoutElement& e) { return e.MinSize(axis); }, 0);
}

float PreferredSize(const RectTransform& rt, int axis) {
  float pref = Property(
      rt, [axis](const ILayoutElement& e) { return e.PreferredSize(axis); }, 0);
  // The two sizes may come from different components: a minimum of 120 lifts a preference of 100
  // to 120.
  return std::max(MinSize(rt, axis), pref);
}

float FlexibleSize(const RectTransform& rt, int axis) {
  return Property(
      rt, [axis](const ILayoutElement& e) { return e.FlexibleSize(axis); }, 0);
}

bool IgnoresLayout(const RectTransform& rt) {
  auto* el = UiKind::Find<LayoutElement>(rt.GetEntity(), UiKind::LAYOUT_OVERRIDE);
  return el && el->IsEnabled() && el->ignoreLayout;
}

}  // namespace LayoutUtility
}  // namespace engine
