/*
 * Draws the lines round the board and round parts of it. For the board frame, each grid corner is
 * classified by which of its four cells exist, and DrawBoardOutline turns that type into a
 * positioned piece under one outline group, which the fade and off methods then recolour. Moving
 * and rotating areas get edge pieces parented to their slots, chosen by which neighbours lie
 * inside the area, and the area's own effect list records them. The tutorial highlight rings two
 * neighbouring cells and loops a hand until RemoveTutorialOutlineEffect destroys both.
 */
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/ContentAssistant.h"
#include "board/live/Slot.h"
#include "board/model/GoalTarget.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapData.h"
#include "board/model/MapDataMovingSlot.h"
#include "board/model/MapDataRotationSlot.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/tween/Targets.h"
#include "pieces/common/SpawnStringGamePlaying.h"
#include "play/GameMain.h"

namespace game {

namespace {

constexpr float OUTLINE_FADE_TIME = 0.42f;

void SetOutlineAlpha(engine::Entity* group, float alpha) {
  if (!group) return;
  std::vector<engine::SpriteRenderer*> renderers;
  group->CollectInChildren(renderers, true);
  for (auto* r : renderers) r->color = {1, 1, 1, alpha};
}

// A gate on the board's edge opens the frame beside it: the rounded outer corners next to the
// gate cell become straight edges running past the gate's side. The first matching edge decides.
BoardOutlineType OpenForGate(BoardOutlineType type, int i, int j, int gx, int gy, int w, int h) {
  using T = BoardOutlineType;
  // Both the corner and its current type must match; otherwise the type comes back unchanged, and
  // out == type then leads on to the gate's other side. For a gate at (4, 8) on a board 9 high,
  // RoundRT at corner (5, 9) becomes VR and RoundLT at corner (4, 9) becomes VL.
  const auto change = [&](int pi, int pj, T from, T to) { return i == pi && j == pj && type == from ? to : type; };
  T out = type;
  if (gy == h - 1) {
    out = change(gx + 1, gy + 1, T::RoundRT, T::VR);
    if (out == type) out = change(gx, gy + 1, T::RoundLT, T::VL);
  } else if (gy == 0) {
    out = change(gx + 1, 0, T::RoundRB, T::VR);
    if (out == type) out = change(gx, 0, T::RoundLB, T::VL);
  } else if (gx == 0) {
    out = change(0, gy + 1, T::RoundLT, T::HT);
    if (out == type) out = change(0, gy, T::RoundLB, T::HB);
  } else if (gx == w - 1) {
    out = change(gx + 1, gy + 1, T::RoundRT, T::HT);
    if (out == type) out = change(gx + 1, gy, T::RoundRB, T::HB);
  }
  return out;
}

}  // namespace

BoardOutlineType OutlineTypeOfCornerMask(int mask) {
  using T = BoardOutlineType;
  // Indexed by the mask built in GetOutlineType: 1 is the upper left cell, 2 the upper right, 4
  // the lower left, 8 the lower right. Round types have one cell present, straight types two side
  // by side, LT_RB and RT_LB a diagonal pair, and LT, RT, LB and RB three. Mask 2, only the upper
  // right cell, is that cell's bottom left corner, so RoundLB. No cells or all four need no line.
  static constexpr T TABLE[16] = {T::Null,  T::RoundRB, T::RoundLB, T::HB, T::RoundRT, T::VR, T::LT_RB, T::LT,
                                  T::RoundLT, T::RT_LB, T::VL,      T::RT, T::HT,      T::LB, T::RB,    T::Null};
  return mask >= 0 && mask < 16 ? TABLE[mask] : T::Null;
}

// Here x, y names a grid corner, not a cell: it is the point where cells (x - 1, y - 1) and (x, y)
// meet. Cells off the board count as absent, which gives the outer rim its frame. At corner (0, 0)
// with cell (0, 0) present the mask is 2, so RoundLB.
BoardOutlineType BoardManager::GetOutlineType(int x, int y) const {
  if (!boardData) return BoardOutlineType::Null;
  const auto has = [this](int cx, int cy) {
    return cx >= 0 && cy >= 0 && cx < width && cy < height && boardData->GetSlot(cx, cy);
  };
  int mask = 0;
  if (has(x - 1, y)) mask |= 1;
  if (has(x, y)) mask |= 2;
  if (has(x - 1, y - 1)) mask |= 4;
  if (has(x, y - 1)) mask |= 8;
  return OutlineTypeOfCornerMask(mask);
}

void BoardManager::DrawBoardOutline() {
  if (engine::Entity* old = BoardOutlineGroup.Get()) engine::Object::Destroy(old);
  BoardOutlineGroup = nullptr;
  engine::Entity* group = slotGroup.Get();
  if (!group || !boardData) return;
  engine::Entity& outline = engine::Entity::Create("outline", &group->GetTransform());
  outline.GetTransform().SetLocalPosition({0, 0, 0});
  BoardOutlineGroup = &outline;

  const MapBoardData& data = *boardData;
  const int w = data.width;
  const int h = data.height;
  const GoalTarget goal = level_ ? level_->target : GoalTarget::Score;
  struct Gate {
    int x, y;
  };
  std::vector<Gate> gates;
  // Only a Lurivan goal has openings: the enter gate, and the exit gate while another sub map
  // follows. With three sub maps, index 2 is the last and gets no exit.
  if (goal == GoalTarget::Lurivan) {
    gates.push_back({data.gateEnterX, data.gateEnterY});
    const bool last = level_ && CurrentMapIndex + 1 >= level_->SubMapCount();
    if (!last) gates.push_back({data.gateExitX, data.gateExitY});
  }
  using T = BoardOutlineType;
  const float rect = outlineRectObjectOffset;
  const float round = outlineRoundObjectOffset;
  // Corners outnumber cells by one in each direction, hence <= in both loops.
  for (int i = 0; i <= w; ++i) {
    for (int j = 0; j <= h; ++j) {
      T type = GetOutlineType(i, j);
      if (type == T::Null) continue;
      for (const Gate& g : gates) type = OpenForGate(type, i, j, g.x, g.y, w, h);
      int cx = i;
      int cy = j;
      float ox = 0;
      float oy = 0;
      // Each case picks the cell the piece is placed from and an offset toward the corner.
      // Three-cell corners and diagonal pairs start from an empty cell, round corners from the one
      // cell present. For LT the lower right cell is the empty one, so cy is j - 1 and the offset
      // is (-rect, rect).
      switch (type) {
        case T::LT:
          cy = j - 1, ox = -rect, oy = rect;
          break;
        case T::RT:
          cx = i - 1, cy = j - 1, ox = rect, oy = rect;
          break;
        case T::RB:
        case T::LT_RB:
          cx = i - 1, ox = rect, oy = -rect;
          break;
        case T::LB:
        case T::RT_LB:
          ox = -rect, oy = -rect;
          break;
        case T::RoundLT:
          cy = j - 1, ox = -round, oy = round;
          break;
        case T::RoundRT:
          cx = i - 1, cy = j - 1, ox = round, oy = round;
          break;
        case T::RoundLB:
          ox = -round, oy = -round;
          break;
        case T::RoundRB:
          cx = i - 1, ox = round, oy = -round;
          break;
        case T::HT:
          cy = j - 1, ox = -outlineStraightHOffsetX, oy = outlineStraightHOffsetY;
          break;
        case T::HB:
          ox = -outlineStraightHOffsetX, oy = -outlineStraightHOffsetY;
          break;
        case T::VL:
          ox = -outlineStraightVOffsetX, oy = -outlineStraightVOffsetY;
          break;
        case T::VR:
          cx = i - 1, ox = outlineStraightVOffsetX, oy = -outlineStraightVOffsetY;
          break;
        default:
          break;
      }
      const engine::Vec3 cell = GetSlotPosition(cx, cy);
      const engine::Vec3 position{cell.x + ox, cell.y + oy, cell.z};
      // Swapped only after the position was worked out, so the edge variants take the round
      // pieces' offsets.
      if (goal == GoalTarget::Digging) {
        if (type == T::RoundLT) type = T::LT_Edge;
        if (type == T::RoundLB) type = T::LB_Edge;
        if (type == T::RoundRT) type = T::RT_Edge;
        if (type == T::RoundRB) type = T::RB_Edge;
      }
      // The type's value is the index, so PrefabBoardOutlines must follow the enum's order. An
      // empty name means no piece for that type.
      const std::string& name = PrefabBoardOutlines[static_cast<std::size_t>(type)];
      engine::Entity* piece = name.empty() ? nullptr : ContentAssistant::GetItem(name);
      if (!piece) continue;
      piece->GetTransform().SetParent(&outline.GetTransform(), false);
      piece->GetTransform().SetPosition(position);
      if (goal == GoalTarget::Digging) {
        std::vector<engine::SpriteRenderer*> renderers;
        piece->CollectInChildren(renderers, true);
        for (auto* r : renderers) r->sortingOrder = 0;
      }
    }
  }
}

void BoardManager::OffBoardOutline() { SetOutlineAlpha(BoardOutlineGroup.Get(), 0); }

// Stopping the running fade first keeps two routines from writing different alphas to the same
// renderers.
void BoardManager::FadeBoardOutline(bool isFadeIn) {
  fadeOutline_.Stop();
  fadeOutline_ = StartRoutine(ProcessFadeBoardOutline(isFadeIn));
}

// The group is read again each frame, so the fade carries on with a replaced outline and skips a
// destroyed one. At t = 0.21 alpha is 0.5 in either direction.
engine::Routine BoardManager::ProcessFadeBoardOutline(bool isFadeIn) {
  float t = 0;
  while (t < OUTLINE_FADE_TIME) {
    const float alpha = isFadeIn ? t / OUTLINE_FADE_TIME : (OUTLINE_FADE_TIME - t) / OUTLINE_FADE_TIME;
    SetOutlineAlpha(BoardOutlineGroup.Get(), std::clamp(alpha, 0.0f, 1.0f));
    co_await engine::NextFrame{};
    t += engine::Time::Delta();
  }
}

// CurrentX and CurrentY name the top left cell, so rows count downward. The region is filled
// completely before any piece is drawn because GetOutlineSideType looks at neighbours. Cells
// outside the area stay false even where the board has slots, which puts the line round the area
// instead of the board.
void BoardManager::DrawMovingSlotOutlineEffect(MapDataMovingSlot& movingSlot) {
  movingSlot.ClearEffects();
  if (!boardData) return;
  BoardGrid<bool> region = MakeBoardGrid(false);
  const int cx = movingSlot.CurrentX();
  const int cy = movingSlot.CurrentY();
  const auto inBoard = [](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
  for (int col = 0; col < movingSlot.width; ++col) {
    for (int row = 0; row < movingSlot.height; ++row) {
      const int x = cx + col;
      const int y = cy - row;
      if (inBoard(x, y)) region[x][y] = boardData->slots[x][y];
    }
  }
  for (int col = 0; col < movingSlot.width; ++col) {
    for (int row = 0; row < movingSlot.height; ++row) {
      const int x = cx + col;
      const int y = cy - row;
      if (!inBoard(x, y)) continue;
      if (Slot* slot = GetSlot(x, y)) DrawOutlineEffect(&movingSlot.listEffects, slot, GetOutlineSideType(region, x, y));
    }
  }
}

// Same two passes as for a moving area, here on a square counted right and down from Left and Top.
void BoardManager::DrawRotationSlotOutlineEffect(MapDataRotationSlot& rotationSlot) {
  rotationSlot.ClearEffects();
  if (!boardData) return;
  BoardGrid<bool> region = MakeBoardGrid(false);
  const int size = rotationSlot.size;
  const int left = rotationSlot.Left();
  const int top = rotationSlot.Top();
  const auto inBoard = [](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height; };
  for (int col = 0; col < size; ++col) {
    for (int row = 0; row < size; ++row) {
      if (inBoard(left + col, top - row)) region[left + col][top - row] = boardData->slots[left + col][top - row];
    }
  }
  for (int col = 0; col < size; ++col) {
    for (int row = 0; row < size; ++row) {
      const int x = left + col;
      const int y = top - row;
      if (!inBoard(x, y)) continue;
      if (Slot* slot = GetSlot(x, y)) DrawOutlineEffect(&rotationSlot.listEffects, slot, GetOutlineSideType(region, x, y));
    }
  }
}

// Sets a bit for each side without a neighbour in baseSlots: 1 left, 2 right, 4 above, 8 below.
// The top left cell of a full 2 by 2 area gives 1 + 4 = 5. The edge tests come first so that no
// index leaves the grid.
int BoardManager::GetOutlineSideType(const BoardGrid<bool>& baseSlots, int x, int y) {
  int side = 0;
  if (x == 0 || !baseSlots[x - 1][y]) side |= 1;
  if (x + 1 == width || !baseSlots[x + 1][y]) side |= 2;
  if (y == 0 || !baseSlots[x][y - 1]) side |= 8;
  if (y + 1 == height || !baseSlots[x][y + 1]) side |= 4;
  return side;
}

// A value of 5 makes two pieces, left and top, each half a slot from the centre. They are children
// of the slot and so travel with it. A zero value is an inner cell and draws nothing; addLists may
// be null, and then the pieces are not recorded.
void BoardManager::DrawOutlineEffect(std::vector<engine::Ref<engine::Entity>>* addLists, Slot* parentSlot,
                                     int sideData) {
  if (sideData == 0 || !parentSlot) return;
  struct Edge {
    int bit;
    float angle;
    engine::Vec3 local;
  };
  const float half = slotoffset * 0.5f;
  const Edge edges[4] = {{1, 0, {-half, 0, 0}}, {2, 180, {half, 0, 0}}, {4, 270, {0, half, 0}}, {8, 90, {0, -half, 0}}};
  for (const Edge& edge : edges) {
    if ((sideData & edge.bit) == 0) continue;
    engine::Entity* piece = CreateMovableBoardEffect(parentSlot->GetTransform());
    if (!piece) continue;
    piece->GetTransform().SetLocalEuler({0, 0, edge.angle});
    piece->GetTransform().SetLocalPosition(edge.local);
    if (addLists) addLists->emplace_back(piece);
  }
}

engine::Entity* BoardManager::CreateMovableBoardEffect(engine::Transform& parent) {
  engine::Entity* e = SpawnStringGamePlaying::GetSpawnObject(SpawnStringGamePlayingType::MovableBoardEffect);
  if (!e) return nullptr;
  e->GetTransform().SetParent(&parent, false);
  e->GetTransform().SetLocalEuler({0, 0, 0});
  return e;
}

void BoardManager::DrawTutorialOutlineEffect() {
  objTutorialEffects.clear();
  enabledTutorialOutlineEffect = false;
  if (!boardData) return;
  const MapBoardData& data = *boardData;
  // A coordinate of -1 means that no highlight is set for this board.
  if (data.tutorial1X == -1 || data.tutorial1Y == -1 || data.tutorial2X == -1 || data.tutorial2Y == -1) return;
  const bool horizontal = data.tutorial1Y == data.tutorial2Y && std::abs(data.tutorial1X - data.tutorial2X) == 1;
  const bool vertical = data.tutorial1X == data.tutorial2X && std::abs(data.tutorial1Y - data.tutorial2Y) == 1;
  if (!horizontal && !vertical) return;
  enabledTutorialOutlineEffect = true;
  // Start is the left or lower cell, whichever order the data uses. For (4, 3) and (3, 3) the
  // start is (3, 3) and the end (4, 3).
  const bool firstIsStart = horizontal ? data.tutorial1X < data.tutorial2X : data.tutorial1Y < data.tutorial2Y;
  const int sx = firstIsStart ? data.tutorial1X : data.tutorial2X;
  const int sy = firstIsStart ? data.tutorial1Y : data.tutorial2Y;
  const int ex = firstIsStart ? data.tutorial2X : data.tutorial1X;
  const int ey = firstIsStart ? data.tutorial2Y : data.tutorial1Y;

  const GameMain* gm = GameMain::main.Get();
  if (gm && !gm->PrefabTutorialGuideCursor.empty()) {
    if (engine::Entity* cursor = ContentAssistant::GetItem(gm->PrefabTutorialGuideCursor, GetSlotPosition(sx, sy))) {
      engine::Vec3 local = cursor->GetTransform().LocalPosition();
      cursor->GetTransform().SetLocalPosition({local.x + 10, local.y + 10, local.z});
      objTutorialGuideCursor = cursor;
    }
  }
  // Six sides ring the pair and the shared side is left out: a horizontal pair skips the start's
  // right and the end's left, a vertical pair the start's top and the end's bottom.
  createTutorialOutlineEffect(sx, sy, Side::Bottom);
  createTutorialOutlineEffect(sx, sy, Side::Left);
  createTutorialOutlineEffect(sx, sy, horizontal ? Side::Top : Side::Right);
  createTutorialOutlineEffect(ex, ey, horizontal ? Side::Bottom : Side::Left);
  createTutorialOutlineEffect(ex, ey, Side::Right);
  createTutorialOutlineEffect(ex, ey, Side::Top);
  if (horizontal) {
    StartRoutine(doTutorialCursorAnimation(sx, sy, ex, ey));
  } else {
    StartRoutine(doTutorialCursorAnimation(sx, ey, ex, sy));
  }
}

engine::Routine BoardManager::doTutorialCursorAnimation(int startX, int startY, int endX, int endY) {
  constexpr float zoomIn = 0.2f;
  constexpr float moveTime = 1.0f;
  constexpr float zoomOut = 0.2f;
  constexpr float moveBack = 0.74f;
  constexpr float pause = 0.2f;
  // The loop follows the hand it was started for: a later highlight's hand has a loop of its own.
  const engine::Ref<engine::Entity> hand = objTutorialGuideCursor;
  const auto cursor = [&hand]() { return hand.Get(); };
  // One round takes 2.84 seconds. The hand is tested after each wait because
  // RemoveTutorialOutlineEffect may have destroyed it meanwhile; that is also how the loop ends.
  while (cursor()) {
    co_await engine::Seconds{pause};
    if (!cursor()) break;
    engine::tw::Scale(cursor()->GetTransform(), 1.0f, zoomIn);
    co_await engine::Seconds{zoomIn + 0.5f};
    if (!cursor()) break;
    engine::tw::Move(cursor()->GetTransform(), GetSlotPosition(endX, endY), moveTime);
    co_await engine::Seconds{moveTime};
    if (!cursor()) break;
    engine::tw::Scale(cursor()->GetTransform(), 1.3f, zoomOut);
    co_await engine::Seconds{zoomOut};
    if (!cursor()) break;
    engine::tw::Move(cursor()->GetTransform(), GetSlotPosition(startX, startY), moveBack);
    co_await engine::Seconds{moveBack};
  }
}

void BoardManager::createTutorialOutlineEffect(int x, int y, Side side) {
  // With other values turned away here, default in the switch below can only mean Left.
  if (side != Side::Top && side != Side::Bottom && side != Side::Right && side != Side::Left) return;
  const GameMain* gm = GameMain::main.Get();
  Slot* slot = GetSlot(x, y);
  if (!gm || !slot || gm->PrefabTutorialOutlineEffect.empty()) return;
  engine::Entity* e = ContentAssistant::GetItem(gm->PrefabTutorialOutlineEffect);
  if (!e) return;
  engine::Transform& t = e->GetTransform();
  // Taken from the piece as built, before it is parented; Top and Bottom turn it a further 90
  // degrees, while Left and Right use zero rotation.
  const engine::Vec3 templateEuler = t.LocalEuler();
  t.SetParent(&slot->GetTransform(), false);
  const float half = slotoffset / 2;
  switch (side) {
    case Side::Top:
      t.SetLocalEuler({templateEuler.x, templateEuler.y, templateEuler.z + 90});
      t.SetLocalPosition({0, half, 0});
      break;
    case Side::Bottom:
      t.SetLocalEuler({templateEuler.x, templateEuler.y, templateEuler.z + 90});
      t.SetLocalPosition({0, -half, 0});
      break;
    case Side::Right:
      t.SetLocalEuler({0, 0, 0});
      t.SetLocalPosition({half, 0, 0});
      break;
    default:
      t.SetLocalEuler({0, 0, 0});
      t.SetLocalPosition({-half, 0, 0});
      break;
  }
  objTutorialEffects.emplace_back(e);
}

// Can be called with no highlight showing: the list is then empty and null references are passed
// over.
void BoardManager::RemoveTutorialOutlineEffect() {
  enabledTutorialOutlineEffect = false;
  for (const engine::Ref<engine::Entity>& ref : objTutorialEffects) {
    if (engine::Entity* e = ref.Get()) engine::Object::Destroy(e);
  }
  objTutorialEffects.clear();
  if (engine::Entity* cursor = objTutorialGuideCursor.Get()) engine::Object::Destroy(cursor);
  objTutorialGuideCursor = nullptr;
}

}  // namespace game
