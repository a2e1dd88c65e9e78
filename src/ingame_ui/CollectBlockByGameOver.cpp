/*
 * Fills one popup goal line with its icon, remaining count and total, and the banner's bare icon.
 * SetData prepares the icon and passes the numbers to UpdateTargetCount, which also works alone
 * for new counts. Each reference is checked before use, so a line may lack parts.
 */
#include "ingame_ui/CollectBlockByGameOver.h"

#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {

namespace {

// Replaces the first match only; a text without the field comes back unchanged.
std::string Replace(std::string text, std::string_view field, const std::string& value) {
  if (const auto at = text.find(field); at != std::string::npos) text.replace(at, field.size(), value);
  return text;
}

}  // namespace

void CollectBlockByGameOver::SetData(CollectBlockType /*_collectType*/, int remainCount, int targetCount,
                                     engine::SpriteRef _targetSprite) {
  // Hidden first, because UpdateTargetCount only ever turns the check on.
  if (engine::Entity* check = ObjCheck.Get()) check->SetActive(false);
  if (engine::UiImage* image = ImageTarget.Get()) {
    image->sprite = _targetSprite;
    if (!isSize) image->SizeToSprite();
  }
  UpdateTargetCount(remainCount, targetCount);
}

void CollectBlockByGameOver::UpdateTargetCount(int _remainCount, int _targetCount) {
  engine::Text* text = TextTargetCount.Get();
  if (text == nullptr) return;
  engine::UiImage* image = ImageTarget.Get();
  const auto unitScale = [this, image] {
    if (!isSize && image != nullptr) image->GetTransform().SetLocalScale({1, 1, 1});
  };
  engine::Entity* check = ObjCheck.Get();
  // A total of zero or less shows the check instead of numbers. Without a check the line falls
  // through and prints a negative total as 0.
  if (_targetCount <= 0 && check != nullptr) {
    check->SetActive(true);
    text->GetEntity().SetActive(false);
    if (engine::Text* red = TextRemainCount.Get()) red->GetEntity().SetActive(false);
    unitScale();
    return;
  }
  const std::string remain = std::to_string(_remainCount);
  const std::string total = std::to_string(_targetCount < 0 ? 0 : _targetCount);
  // With 3 left of 20, the red text shows 3 and the other /20; without a red text one label shows
  // 3/20.
  lineText = Replace(Replace(std::string(LINE_FORMAT), "{0}", remain), "{1}", total);
  text->GetEntity().SetActive(true);
  if (engine::Text* red = TextRemainCount.Get()) {
    red->GetEntity().SetActive(true);
    red->text = remain;
    text->text = "/" + total;
  } else {
    text->text = remain + "/" + total;
  }
  unitScale();
}

void CollectBlockByGameOver::SetDataForTreasure(int remainCount, int /*targetCount*/) {
  if (engine::Text* header = TextTreasureHeader.Get()) header->text = std::to_string(remainCount) + "  more";
}

void CollectBlockOnlyIcon::SetData(CollectBlockType /*_collectType*/, engine::SpriteRef _targetSprite) {
  if (engine::UiImage* image = ImageTarget.Get()) {
    image->sprite = _targetSprite;
    image->SizeToSprite();
  }
}

}  // namespace game
