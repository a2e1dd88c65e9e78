/*
 * Shares gestures between a scroll view and its ancestors. Drag begin picks the receiver and
 * stores it in routeToParent, which the drag and end handlers then follow, so one receiver gets
 * the whole gesture.
 */
#include "ui/framework/ScrollRectEx.h"

#include <cmath>

#include "engine/ui/EventSystem.h"

namespace game {

template <class T, class F>
void ScrollRectEx::ToAncestors(F&& call) {
  for (engine::Entity* e = GetEntity().Parent(); e != nullptr; e = e->Parent()) {
    engine::EventSystem::Execute<T>(e, call);
  }
}

bool ScrollRectEx::BelongsToAncestors(engine::Vec2 motion) const {
  const float dx = std::fabs(motion.x);
  const float dy = std::fabs(motion.y);
  // On a vertical view a motion of (30, 10) goes to the ancestors. Equal distances stay here, and
  // so does everything on a view that scrolls both ways.
  return (!horizontal && dx > dy) || (!vertical && dx < dy);
}

// No direction is known at the press, so both the ancestors and this view are prepared.
void ScrollRectEx::OnInitializePotentialDrag(engine::PointerEventData& data) {
  ToAncestors<engine::IInitializePotentialDragHandler>(
      [&data](engine::IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
  ScrollRect::OnInitializePotentialDrag(data);
}

void ScrollRectEx::OnBeginDrag(engine::PointerEventData& data) {
  // The whole motion since the press: the first frame's step alone may point anywhere.
  const engine::Vec2 motion = data.position - data.pressPosition;
  // With no distance covered since the press, the frame's own step has to decide.
  routeToParent = BelongsToAncestors(motion.x == 0 && motion.y == 0 ? data.delta : motion);
  if (routeToParent) {
    ToAncestors<engine::IBeginDragHandler>([&data](engine::IBeginDragHandler& h) { h.OnBeginDrag(data); });
    return;
  }
  ScrollRect::OnBeginDrag(data);
}

void ScrollRectEx::OnDrag(engine::PointerEventData& data) {
  if (routeToParent) {
    ToAncestors<engine::IDragHandler>([&data](engine::IDragHandler& h) { h.OnDrag(data); });
    return;
  }
  ScrollRect::OnDrag(data);
}

void ScrollRectEx::OnEndDrag(engine::PointerEventData& data) {
  if (routeToParent) {
    ToAncestors<engine::IEndDragHandler>([&data](engine::IEndDragHandler& h) { h.OnEndDrag(data); });
  } else {
    ScrollRect::OnEndDrag(data);
  }
  // Cleared only after the end has been delivered by the chosen route.
  routeToParent = false;
}

void ScrollRectEx::OnScroll(engine::PointerEventData& data) {
  routeToParent = BelongsToAncestors(data.scrollDelta);
  if (routeToParent) {
    ToAncestors<engine::IScrollHandler>([&data](engine::IScrollHandler& h) { h.OnScroll(data); });
    return;
  }
  ScrollRect::OnScroll(data);
}

}  // namespace game
