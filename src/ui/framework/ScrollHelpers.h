#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {
class ScrollRect;
}  // namespace engine

namespace game {

// A tick sound while the scroll view on the same object moves: one tick per `speed` units of
// vertical travel, silent at rest. Each drag begin starts the ticking anew.
class PlayScrollSound : public engine::Component, public engine::IBeginDragHandler {
 public:
  engine::Ref<engine::ScrollRect> scrollRect;
  int speed = 100;

  void OnBeginDrag(engine::PointerEventData& data) override;
  // Seconds until the next tick at a vertical speed (0: none, the list rests).
  static float TickInterval(int speed, float verticalSpeed);

 protected:
  void OnStart() override;

 private:
  engine::Routine Ticks();
  engine::RoutineHandle curCoroutine;
};

// Pins its scroll view's content to the top once, after the first physics step: the view
// stops and the content's anchored y becomes 0.
class ScrollRectConstraint : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> content;

 protected:
  void OnStart() override;

 private:
  engine::Routine Pin();
};

}  // namespace game
