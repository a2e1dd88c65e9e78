#pragma once

#include "engine/ui/ScrollRect.h"

namespace game {

// A scroll view inside other scroll views and pagers: a gesture along the axis it cannot
// scroll goes to its ancestors instead (a mostly horizontal swipe on a vertical list moves the
// pager around it). The route is decided at drag begin, or by a wheel event, and lasts until
// the drag ends.
class ScrollRectEx : public engine::ScrollRect {
 public:
  // The current gesture belongs to the ancestors.
  bool routeToParent = false;

  void OnInitializePotentialDrag(engine::PointerEventData& data) override;
  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;
  void OnScroll(engine::PointerEventData& data) override;

 private:
  // Whether a gesture of this motion is the ancestors' to handle.
  bool BelongsToAncestors(engine::Vec2 motion) const;
  // Calls `call` on every component of every ancestor, parent first, that handles T.
  template <class T, class F>
  void ToAncestors(F&& call);
};

}  // namespace game
