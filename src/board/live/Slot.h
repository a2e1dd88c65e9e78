#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "board/live/MatchAnalysisChanges.h"
#include "board/live/RestChanges.h"
#include "board/live/SlotForChip.h"
#include "board/live/SlotGravity.h"
#include "board/model/DropDirection.h"
#include "data/util/Side.h"
#include "engine/core/BusyCounter.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

class BlockInterface;
class RockCandy;
class Chip;
class Slot;

// A slot's neighbour on each side, indexed by the side: read for every cell many times a frame.
struct NearSlots {
  static constexpr std::size_t COUNT = static_cast<std::size_t>(Side::BottomLeft) + 1;
  engine::Ref<Slot>& operator[](Side side) { return refs.at(static_cast<std::size_t>(side)); }
  // The side's entry, or nullptr for a value outside the sides.
  const engine::Ref<Slot>* Find(Side side) const {
    const auto i = static_cast<std::size_t>(side);
    return i < COUNT ? &refs[i] : nullptr;
  }
  std::array<engine::Ref<Slot>, COUNT> refs{};
};

// One live cell of the board being played: coordinates, flags, the block standing on it, its
// layers, its eight neighbours and its wall masks. The chip holder (SlotForChip) and the gravity
// component (SlotGravity) sit on the same object.
class Slot : public engine::Component {
 public:
  // Life of one milk-fill effect; the fill routine and the effect return share it.
  static constexpr float FILLING_MILK_EFFECT_TIME = 1.017f;
  static constexpr float MILK_FILL_STEP_TIME = 0.12f;

  // 0 in this game: the empty layer stays off.
  static inline int jellyModeTileTestLogicIndex = 0;
  // The opening jelly animation has finished; the builder clears it when it places jelly.
  static inline bool isFirstJellyComplete = true;

  RestFlag gravity{false};
  bool canBeCrush = true;
  bool canBeControl = true;
  RestFlag isPausingGravity{false};
  bool generator = false;
  bool teleportTarget = false;
  bool isRailRoad = false;
  bool isSafeObs = false;
  engine::Ref<Slot> railNextSlot;
  bool IsControlLock = false;
  float fillingMilkEffectTime = FILLING_MILK_EFFECT_TIME;
  engine::Ref<BlockInterface> block;
  bool initialized = false;
  int x = 0;
  int y = 0;
  engine::Ref<RockCandy> rockCandy;
  DropDirection dropDirection = DropDirection::Down;
  bool isFillSweet = false;
  bool IsFilledSweet = false;
  engine::Ref<engine::SpriteRenderer> MilkLayer;
  bool IsPaintedJelly = false;
  engine::Ref<engine::SpriteRenderer> JellyLayer;
  engine::Ref<engine::SpriteRenderer> EmptyLayer;
  bool _isTargeting = false;
  std::vector<Side> fillingSide;
  int fillMilkFrameCount = 0;
  NearSlots nearSlot;
  std::map<Side, bool> wallMask;
  std::map<Side, bool> dropWallMask;
  engine::Ref<SlotForChip> slotForChip;
  engine::Ref<SlotGravity> slotGravity;
  bool bringDownEndSlot = false;
  engine::Ref<engine::SpriteRenderer> SlotSpriteRenderer;
  float delayPaintJellyTime = 1.4f;
  float jellyEffectSpeed = 1.0f;
  bool isInfinityPauseGravity = false;

  // Moves whenever a slot's neighbours may differ: its links or drop direction set, a slot made
  // or destroyed. Gravity keeps each resting cell's neighbours while it stands. Process-global
  // and only ever compared.
  static inline std::uint64_t linkChanges = 0;
  static void NoteLinksChanged() { ++linkChanges; }

  // Properties.
  DropDirection DropDir() const { return dropDirection; }
  // The drop direction names the cells this one hands its chip to: gravity keeps them while the
  // link counter stands.
  void DropDir(DropDirection dir) { SetDropDirection(dir); }
  bool DropLock() const { return dropLock_; }
  void DropLock(bool value) { SetDropLock(value); }

  // Set-up and position.
  void Initialize();
  void SetPositionByGrid();
  void Dig();
  void MoveGrid();
  void SetSlotBackground(int index);
  void SetRailImage(int index);
  void SetDropDirection(DropDirection dir) {
    if (dir != dropDirection) {
      MatchAnalysisChanges::Bump();
      NoteLinksChanged();
    }
    dropDirection = dir;
  }
  void SetDropLock(bool _dropLock) {
    dropLock_ = _dropLock;
    RestChanges::Note();
  }

  // Chip and block.
  Chip* GetChip() const {
    const SlotForChip* holder = slotForChip.Get();
    return holder ? holder->GetChip() : nullptr;
  }
  BlockInterface* GetBlock() const;
  void SetChip(Chip* c);
  void SetBlock(BlockInterface* b);
  // nearSlot of the side, or nullptr.
  Slot* Item(Side side) const {
    const engine::Ref<Slot>* near = nearSlot.Find(side);
    return near ? near->Get() : nullptr;
  }

  // Neighbours and drops (by the drop-direction table).
  Slot* GetNearSlotDropHead() const;
  Slot* GetNearSlotDropUp() const { return Item(DropSide(UP)); }
  Slot* GetNearSlotDropDown() const { return Item(DropSide(DOWN)); }
  Slot* GetNearSlotDropLeft() const { return Item(DropSide(LEFT)); }
  Slot* GetNearSlotDropRight() const { return Item(DropSide(RIGHT)); }
  Slot* GetNearSlotDropDownLeft() const { return Item(DropSide(DOWN_LEFT)); }
  Slot* GetNearSlotDropDownRight() const { return Item(DropSide(DOWN_RIGHT)); }
  Side GetSideSlotHead() const { return DropSide(HEAD); }
  bool IsExistDropWall() const;
  bool GetShadow() const {
    const SlotGravity* g = slotGravity.Get();
    return g && g->shadow;
  }
  bool GetChipShadow() const;
  void SetWall(Side side);
  void SetDropWall(Side side);

  // Gravity pause.
  void PauseGravity(float time);
  void ResumeGravity();

  // Layers.
  void GenerateJellyLayer();
  void PaintJelly(bool decreaseCollect);
  void PaintJellyFirst();
  void FillMilk();
  void FillMilkTile();
  bool IsEnableContinuousDiagonalFill() const { return fillMilkFrameCount > 0; }
  // Lowers the milk-effect count the token holds once the effect's life is over.
  engine::Routine InvokeBubbleEffectDespawn(engine::BusyCounter::Token effect);
  void GenerateEmptyLayer();
  void EnableEmptyLayer();
  void DisableEmptyLayer();
  void GenerateRockCandy(int level);
  void RockCandyCrush();
  void RockCandyFill() {}
  void RockCandyRemove();
  bool IsExistRockCandy() const;

  // The milk layer and its first child shown or hidden together.
  void ShowMilkLayer(bool show);

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  // Columns of the drop-direction table.
  enum DropColumn { UP = 0, DOWN, LEFT, RIGHT, DOWN_LEFT, DOWN_RIGHT, HEAD, COLUMN_COUNT };
  // The side of each column by drop direction (Down, Right, Left, Up).
  static constexpr Side DROP_TABLE[4][COLUMN_COUNT] = {
      {Side::Top, Side::Bottom, Side::Left, Side::Right, Side::BottomLeft, Side::BottomRight, Side::Top},
      {Side::Left, Side::Right, Side::Bottom, Side::Top, Side::BottomRight, Side::TopRight, Side::Left},
      {Side::Right, Side::Left, Side::Top, Side::Bottom, Side::TopLeft, Side::BottomLeft, Side::Right},
      {Side::Bottom, Side::Top, Side::Right, Side::Left, Side::TopRight, Side::TopLeft, Side::Bottom},
  };

  // Side of the drop-direction table's column for this slot's direction; Null outside 0-3.
  Side DropSide(DropColumn column) const {
    const int dir = static_cast<int>(dropDirection);
    if (dir < 0 || dir > 3) return Side::Null;
    return DROP_TABLE[dir][column];
  }
  engine::Routine WaitPauseGravity(float time);
  engine::Routine FillingMilk();
  engine::Routine waitNextFrameMilkFill();
  engine::Routine delayPaintJelly();
  engine::Routine delayPaintJellyFirst();

  bool dropLock_ = false;
  engine::RoutineHandle pauseGravityRoutine_;
};

}  // namespace game
