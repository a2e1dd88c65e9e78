/*
 * Shows what is left of each level goal, as a number with a check mark or, for treasures, as a row
 * of slots that light up. SetData stores the goal and its icon, then goes through the virtual
 * UpdateTargetCount, so the first number and the later changes take one path. The treasure row has
 * its own three-count SetData, which must run before its updates because they index the slots it
 * lays out.
 */
#include "ingame_ui/InGameUICollectBlock.h"

#include <string>

#include "board/live/BoardManager.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Targets.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "play/GameMain.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

// Running tweens are killed and the scale put back to 1 first, so a pulse that interrupts another
// starts from the normal size, not a half-grown one.
void InGameUICollectBlock::Pulse(engine::Transform& t) {
  engine::tw::KillAll(t);
  t.SetLocalScale({1, 1, 1});
  engine::Sequence::Create()
      .Then(engine::tw::Scale(t, 2.0f, 0.2f))
      .Then(engine::tw::Scale(t, 1.0f, 0.2f))
      .SetTarget(&t);
}

void InGameUICollectBlock::SetData(CollectBlockType _collectType, int _targetCount, engine::SpriteRef _targetSprite,
                                   bool isTween) {
  if (engine::Entity* check = ObjCheck.Get()) check->SetActive(false);
  _isTween = isTween;
  targetCount = _targetCount;
  remainCnt = _targetCount;
  collectType = _collectType;
  if (engine::UiImage* image = ImageTarget.Get()) {
    image->sprite = _targetSprite;
    image->SizeToSprite();
  }
  UpdateTargetCount(targetCount, 0);
}

int InGameUICollectBlock::ShownCount(int n) const {
  if (collectType == CollectBlockType::RescueFriend &&
      SceneControlManager::Instance().OldSceneType != SceneType::MapTool) {
    const BoardManager* board = BoardManager::main.Get();
    return board != nullptr ? board->remainRescueFriendInBoard : 0;
  }
  return n < 0 ? 0 : n;
}

void InGameUICollectBlock::UpdateTargetCount(int _targetCount, int /*param1*/) {
  remainCnt = _targetCount;
  engine::Text* text = TextTargetCount.Get();
  engine::Entity* check = ObjCheck.Get();
  // This goal has no number to count down: the text is hidden and the mark depends on
  // isConnectedOnlyLurivan alone, whatever count comes in.
  if (collectType == CollectBlockType::LurivanConnect) {
    if (text != nullptr) text->GetEntity().SetActive(false);
    const GameMain* gm = GameMain::main.Get();
    if (check != nullptr && gm != nullptr && gm->isConnectedOnlyLurivan) check->SetActive(true);
    return;
  }
  const int v = _targetCount < 0 ? 0 : _targetCount;
  if (text == nullptr) return;
  text->text = std::to_string(ShownCount(_targetCount));
  if (_isTween) Pulse(text->GetTransform());
  if (v == 0 && check != nullptr) check->SetActive(true);
}

void InGameUICollectBlock::Reset() {
  if (engine::Entity* check = ObjCheck.Get()) check->SetActive(false);
  if (engine::Text* text = TextTargetCount.Get()) text->text = std::to_string(ShownCount(targetCount));
}

engine::SpriteRef InGameUICollectBlockTreasure::GradeSprite(const std::vector<engine::SpriteRef>& sprites,
                                                           int grade) const {
  const int i = grade - 1;
  return i >= 0 && i < static_cast<int>(sprites.size()) ? sprites[static_cast<std::size_t>(i)] : engine::SpriteRef{};
}

void InGameUICollectBlockTreasure::SetData(int _g1_count, int _g2_count, int _g3_count) {
  g1Count = _g1_count;
  g2Count = _g2_count;
  g3Count = _g3_count;
  allCollectCount = g1Count + g2Count + g3Count;
  listImageTreasures.clear();
  engine::UiImage* base = ObjBaseTreasure.Get();
  if (base == nullptr) return;
  // The base picture is itself slot 0, so copies start at 1: 4 treasures need 3 copies.
  listImageTreasures.emplace_back(base);
  engine::Transform* parent = base->GetTransform().Parent();
  const engine::RectTransform* baseRect = base->GetEntity().GetRectTransform();
  for (int a = 1; a < allCollectCount; ++a) {
    engine::Entity& copy = engine::Entity::Create(std::to_string(a), parent, true);
    if (engine::RectTransform* rt = copy.GetRectTransform(); rt != nullptr && baseRect != nullptr) {
      rt->SetSizeDelta(baseRect->SizeDelta());
    }
    copy.GetTransform().SetLocalScale({1, 1, 1});
    copy.GetTransform().SetLocalPosition({0, 0, 0});
    auto& image = copy.AddComponent<engine::UiImage>();
    image.raycastTarget = false;
    listImageTreasures.emplace_back(&image);
  }
  for (int i = 0; i < allCollectCount; ++i) {
    // With 2, 1 and 1 treasures of grades 1, 2 and 3, slot 0 is grade 3, slot 1 grade 2, and slots
    // 2 and 3 grade 1.
    const int grade = i < g3Count ? 3 : i < g3Count + g2Count ? 2 : 1;
    if (engine::UiImage* image = listImageTreasures[static_cast<std::size_t>(i)].Get()) {
      image->sprite = GradeSprite(SpriteTreasuresDisableByGrade, grade);
    }
  }
}

void InGameUICollectBlockTreasure::UpdateTargetCount(int _targetCount, int param1) {
  int index = 0;
  // A grade's slots fill in rising order: the end of its run, less what is left, less 1. In the
  // example of 2, 1 and 1, the first grade 1 find leaves 1 and gives 4 - 1 - 1 = slot 2, the
  // second gives slot 3.
  switch (param1) {
    case 1:
      index = g3Count + g2Count + g1Count - _targetCount - 1;
      break;
    case 2:
      index = g3Count + g2Count - _targetCount - 1;
      break;
    case 3:
      index = g3Count - _targetCount - 1;
      break;
    default:
      break;
  }
  if (index < 0 || index >= static_cast<int>(listImageTreasures.size())) return;
  engine::UiImage* image = listImageTreasures[static_cast<std::size_t>(index)].Get();
  if (image == nullptr) return;
  image->sprite = GradeSprite(SpriteTreasuresByGrade, param1);
  Pulse(image->GetTransform());
}

}  // namespace game
