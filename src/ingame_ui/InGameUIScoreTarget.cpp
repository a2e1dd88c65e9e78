/*
 * Shows the next score to reach beside the picture of its reward, and moves on as the score grows.
 * SetData stores two lists matched by index and draws their first entries; UpdateScore tests a
 * score against the entry at the shared index, and ChangeTarget redraws both parts for the new
 * index. A separate component below draws a current and a maximum number from digit sprites.
 */
#include "ingame_ui/InGameUIScoreTarget.h"

#include "data/util/Utils.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringEffect.h"
#include "ui/framework/UIManager.h"

namespace game {

void InGameUIScoreTarget::SetData(std::vector<int> starPoint, std::vector<ServerItemIndex> bonusRewardItemIndex) {
  itemIndex = std::move(bonusRewardItemIndex);
  if (engine::UiImage* image = ImageRewardItemTarget.Get()) {
    if (!itemIndex.empty()) image->sprite = UIManager::Instance().GetServerRewardItemTypeSprite(itemIndex.front());
    image->GetEntity().SetActive(true);
  }
  scoreTargetPoint = std::move(starPoint);
  if (engine::Text* text = TextTargetScore.Get(); text != nullptr && !scoreTargetPoint.empty()) {
    text->text = Utils::GetCurrencyNumberString(static_cast<std::int32_t>(scoreTargetPoint.front()));
  }
}

// One call moves on by one target at most. With targets 100, 200, 300 and three rewards, a score
// of 250 takes index 0 to 1, and the next call with 250 takes it to 2.
void InGameUIScoreTarget::UpdateScore(int score) {
  if (scoreTargetPoint.empty()) return;
  const int i = reachedTargetPointIndex;
  if (i < 0 || i >= static_cast<int>(scoreTargetPoint.size())) return;
  if (score < scoreTargetPoint[static_cast<std::size_t>(i)]) return;
  // The last reward stays on display after its target is reached. The size is cast to int before
  // the subtraction, so an empty list gives -1 and stops here instead of wrapping to a huge
  // number.
  if (i >= static_cast<int>(itemIndex.size()) - 1) return;
  ++reachedTargetPointIndex;
  ChangeTarget(reachedTargetPointIndex);
}

void InGameUIScoreTarget::ChangeTarget(int targetPointIndex) {
  if (targetPointIndex < 0) return;
  const auto i = static_cast<std::size_t>(targetPointIndex);
  engine::UiImage* image = ImageRewardItemTarget.Get();
  if (image != nullptr && i < itemIndex.size()) image->sprite = UIManager::Instance().GetServerRewardItemTypeSprite(itemIndex[i]);
  if (engine::Text* text = TextTargetScore.Get(); text != nullptr && i < scoreTargetPoint.size()) {
    text->text = Utils::GetCurrencyNumberString(static_cast<std::int32_t>(scoreTargetPoint[i]));
  }
  // Picture and text are already up to date here; a hidden display just goes without the effect.
  if (image == nullptr || !GetEntity().IsActiveInTree()) return;
  if (engine::Entity* effect = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::CollectBonusReward)) {
    effect->GetTransform().SetParent(&image->GetTransform(), false);
    effect->GetTransform().SetLocalPosition({0, 0, -10});
    ReturnToOwnPool(*effect, 0.9f);
  }
}

void InGameTextDepth::SetNumber(int currentNumber, int maxNumber) {
  const int count = static_cast<int>(SpritesNumberFont.size());
  const auto valid = [count](int n) { return n >= 1 && n <= count; };
  // Both numbers are checked before either is drawn, so the pair stays consistent. With 9 sprites,
  // 9 uses index 8, while 10 leaves both pictures as they were.
  if (!valid(currentNumber) || !valid(maxNumber)) return;
  if (engine::SpriteRenderer* current = SRCurrentNumber.Get()) {
    current->sprite = SpritesNumberFont[static_cast<std::size_t>(currentNumber - 1)];
  }
  if (engine::SpriteRenderer* max = SRMaxNumber.Get()) max->sprite = SpritesNumberFont[static_cast<std::size_t>(maxNumber - 1)];
}

}  // namespace game
