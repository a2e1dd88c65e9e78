/*
 * Looks up the object's text component, sets its font first, and then replaces its text only if
 * the key gives a non-empty string.
 */
#include "data/content/LocalizingText.h"

#include "data/content/LocalizingStringManager.h"
#include "engine/core/Entity.h"
#include "engine/ui/Text.h"

namespace game {

void LocalizingText::Refresh() {
  auto* text = GetEntity().GetComponent<engine::Text>();
  if (text == nullptr) return;
  const LocalizingStringManager& texts = LocalizingStringManager::Instance();
  texts.SetFont(text);
  const std::string value = texts.GetLangValue(StringKey);
  if (!value.empty()) text->text = value;
}

}  // namespace game
