#pragma once

#include <vector>

#include "board/model/CollectBlockType.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace game {

// One goal of the level's display and of the level-start popup: the goal's icon, what is still
// to collect and a check mark once nothing is.
class InGameUICollectBlock : public engine::Component {
 public:
  CollectBlockType collectType = CollectBlockType::Null;
  engine::Ref<engine::UiImage> ImageTarget;
  engine::Ref<engine::Entity> ObjCheck;
  int targetCount = 0;
  engine::Ref<engine::Text> TextTargetCount;
  // The last count given (may be negative); the 2x2 chip lowers it when it picks a colour goal.
  int remainCnt = 0;
  bool _isTween = false;

  virtual void SetData(CollectBlockType _collectType, int _targetCount, engine::SpriteRef _targetSprite, bool isTween);
  virtual void UpdateTargetCount(int _targetCount, int param1);
  virtual void Reset();

 protected:
  // The count the widget shows for `n`: the board's remaining friends for a rescue goal outside an
  // editor test play, else n with a negative read as 0.
  int ShownCount(int n) const;
  static void Pulse(engine::Transform& t);
};

// A row of treasure slots by grade (grade 3 first), each filled as a treasure of its grade is found.
class InGameUICollectBlockTreasure : public InGameUICollectBlock {
 public:
  engine::Ref<engine::UiImage> ObjBaseTreasure;
  // Index 0 grade 1, 1 grade 2, 2 grade 3.
  std::vector<engine::SpriteRef> SpriteTreasuresByGrade;
  std::vector<engine::SpriteRef> SpriteTreasuresDisableByGrade;
  std::vector<engine::Ref<engine::UiImage>> listImageTreasures;
  int g1Count = 0;
  int g2Count = 0;
  int g3Count = 0;
  int allCollectCount = 0;

  using InGameUICollectBlock::SetData;
  void SetData(int _g1_count, int _g2_count, int _g3_count);
  // `param1` is the grade (1 to 3) of the treasure found; `_targetCount` what is left of it.
  void UpdateTargetCount(int _targetCount, int param1) override;
  void Reset() override {}

 private:
  engine::SpriteRef GradeSprite(const std::vector<engine::SpriteRef>& sprites, int grade) const;
};

}  // namespace game
