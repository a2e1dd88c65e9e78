#include <cstdlib>
#include <vector>

#include "board/live/BoardManager.h"
#include "board/live/ContentAssistant.h"
#include "board/live/Slot.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapDataMovingSlot.h"
#include "board/model/MapDataRotationSlot.h"
#include "engine/render/SpriteRenderer.h"
#include "play/GameMain.h"

namespace game {

void BoardManager::DrawBoardOutline() {
  if (engine::Entity* old = BoardOutlineGroup.Get()) engine::Object::Destroy(old);
  BoardOutlineGroup = nullptr;
  engine::Entity* group = slotGroup.Get();
  if (!group) return;
  engine::Entity& outline = engine::Entity::Create("outline", &group->GetTransform());
  outline.GetTransform().SetLocalPosition({0, 0, 0});
  BoardOutlineGroup = &outline;
}

void BoardManager::OffBoardOutline() {
  engine::Entity* group = BoardOutlineGroup.Get();
  if (!group) return;
  std::vector<engine::SpriteRenderer*> renderers;
  group->CollectInChildren(renderers, true);
  for (auto* r : renderers) r->color = {1, 1, 1, 0};
}

void BoardManager::DrawMovingSlotOutlineEffect(MapDataMovingSlot& movingSlot) { movingSlot.ClearEffects(); }

void BoardManager::DrawRotationSlotOutlineEffect(MapDataRotationSlot& rotationSlot) { rotationSlot.ClearEffects(); }

void BoardManager::DrawTutorialOutlineEffect() {
  objTutorialEffects.clear();
  enabledTutorialOutlineEffect = false;
  if (!boardData) return;
  const MapBoardData& data = *boardData;
  if (data.tutorial1X == -1 || data.tutorial1Y == -1 || data.tutorial2X == -1 || data.tutorial2Y == -1) return;
  const bool horizontal = data.tutorial1Y == data.tutorial2Y && std::abs(data.tutorial1X - data.tutorial2X) == 1;
  const bool vertical = data.tutorial1X == data.tutorial2X && std::abs(data.tutorial1Y - data.tutorial2Y) == 1;
  if (!horizontal && !vertical) return;
  enabledTutorialOutlineEffect = true;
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
  createTutorialOutlineEffect(sx, sy, Side::Bottom);
  createTutorialOutlineEffect(sx, sy, Side::Left);
  createTutorialOutlineEffect(sx, sy, horizontal ? Side::Top : Side::Right);
  createTutorialOutlineEffect(ex, ey, horizontal ? Side::Bottom : Side::Left);
  createTutorialOutlineEffect(ex, ey, Side::Right);
  createTutorialOutlineEffect(ex, ey, Side::Top);
}

void BoardManager::createTutorialOutlineEffect(int x, int y, Side side) {
  if (side != Side::Top && side != Side::Bottom && side != Side::Right && side != Side::Left) return;
  const GameMain* gm = GameMain::main.Get();
  Slot* slot = GetSlot(x, y);
  if (!gm || !slot || gm->PrefabTutorialOutlineEffect.empty()) return;
  engine::Entity* e = ContentAssistant::GetItem(gm->PrefabTutorialOutlineEffect);
  if (!e) return;
  engine::Transform& t = e->GetTransform();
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
