#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "data/util/Side.h"
#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics2d/Physics2d.h"

namespace engine {
class Camera;
}  // namespace engine

namespace game {

class Chip;
class FruitsBoxDragEnable;
class Slot;

// Turns the primary pointer into board actions: a press and a drag of at least 30 screen units
// toward a side asks the pressed chip to swap that way, a second press on a straight neighbour of
// the remembered chip does the same, and a short press is a click on the chip. A press resting on
// a blocked slot shakes the chip. The input comes from the engine's input snapshot, so the mouse,
// a touch and scripted input take the same path. One lives in the game scene as
// `ControlAssistant::main`.
class ControlAssistant final : public engine::Component {
 public:
  // The drag length below which a press is a click, in screen units; and the widest angle
  // between a drag and a side that still swaps toward it.
  static constexpr float SWAP_DRAG_LENGTH = 30.0f;
  static constexpr float SWAP_SIDE_ANGLE = 45.0f;

  static inline engine::Ref<ControlAssistant> main;
  // All eight sides instead of the four straight ones.
  static inline bool EnableDiagonicSwap = false;

  // Scene values: the camera whose screen point gives the picking point (the main camera when
  // unset); read the first touch instead of the mouse for the tap boosters; the life of a
  // remembered chip in seconds of play.
  engine::Ref<engine::Camera> controlCamera;
  bool isMobilePlatform = false;
  float waitingLimitTime = 1.0f;

  bool firstTap = false;
  std::optional<engine::RaycastHit2D> hit;
  std::function<void()> inputEvent;
  engine::Ref<Chip> pressedChip;
  engine::Vec2 pressPoint;
  float waitingTimeAfterFirstTap = 0.0f;

  // What a drag of `move` (pointer minus press point) does with the pressed chip.
  void CheckSwap(engine::Vec2 move);
  // Shakes the pressed chip while the pointer rests off the board or on a blocked slot.
  void CheckCantSwapOfDesktop();
  void OnTimerAfterFirstTap();
  // The slot under the pointer (the first touch on a mobile platform), for the tap boosters.
  Slot* GetSlotFromTouch();
  void ReleasePressedChip() { pressedChip.Reset(); }

  // The per-frame input handler.
  void DecktopUpdate2();

  // The fruit-box drag chain: a press on a fruits box starts it; the targets dragged over join it
  // while each neighbours the last (the eight sides) and either of the two is a box or both are
  // chips of one colour; one already in it cuts the chain back to it; the release removes the
  // boxes and crushes the chips of a chain of more than one, for one move.
  std::vector<engine::Ref<FruitsBoxDragEnable>> listPutFruitsBox;
  std::vector<engine::Ref<engine::Entity>> listPutFruitsBoxLine;
  void CheckPutFruitsBox(const engine::RaycastHit2D& target);
  void CheckPutFruitsBox(FruitsBoxDragEnable* target);
  void CrushFruitsBox();
  // The line from the chain's last slot to the new one.
  void AddDrawPutFruitsBoxLine(const Slot& from, const Slot& to);

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  // Picks at a screen point into `hit`; false when nothing is there.
  bool Pick(engine::Vec2 screen);
  // CheckCantSwapOfDesktop; true when its pick found something free under the pointer and it
  // shook nothing, so that `hit` still holds the pick at the pointer.
  bool ShakeUnlessFree();
  Chip* HitChip() const;
  Slot* HitSlot() const;
  void ClearFruitsBoxChain();
  bool fruitsBoxChainActive_ = false;
};

}  // namespace game
