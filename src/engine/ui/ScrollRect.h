#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Moves a content rectangle inside a viewport by dragging and the wheel, with inertia and an
// elastic or hard edge. The drag and scroll handlers are virtual: a nested scroller overrides
// them and hands drags it does not want to an ancestor's handler (EventSystem::GetHandler).
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType {
    Unrestricted,  // the content goes anywhere
    Elastic,       // may be pulled past an edge and springs back
    Clamped,       // never passes an edge
  };

  Ref<RectTransform> content;
  // nullptr: this entity's own rectangle.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  // Seconds the elastic spring takes to settle (roughly).
  float elasticity = 0.1f;
  bool inertia = true;
  // Fraction of the velocity kept after one second.
  float decelerationRate = 0.135f;
  // Canvas units per wheel step.
  float scrollSensitivity = 1;
  // Canvas units per second of the content, while coasting.
  Vec2 velocity;
  UiEvent<Vec2> onValueChanged;

  void StopMovement() { velocity = {}; }
  void StopInertia() { StopMovement(); }
  bool Dragging() const { return dragging_; }

  // 0 shows the content's left (bottom) edge, 1 its right (top) edge.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 value);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

 protected:
  // Coasting, springing back and change notification, on unscaled time.
  void OnLateUpdate() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 Size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };
  RectTransform* ViewRect() const;
  void UpdateBounds();
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentAnchoredPosition(Vec2 position);
  void SetNormalizedAxis(float value, int axis);
  static float RubberDelta(float overStretching, float viewSize);

  Bounds viewBounds_, contentBounds_;
  Bounds prevViewBounds_, prevContentBounds_;
  Vec2 prevPosition_;
  Vec2 pointerStartLocal_, contentStartPosition_;
  bool dragging_ = false;
  bool scrolling_ = false;
  bool hasPrev_ = false;
};

}  // namespace engine
