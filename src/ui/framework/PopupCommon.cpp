/*
 * Writes the caller's texts into a message popup's labels, then hands labels to the localizing
 * manager for their font. A label the template lacks is skipped when texts are written.
 */
#include "ui/framework/PopupCommon.h"

#include "data/content/LocalizingStringManager.h"

namespace game {

namespace {

void Replace(const engine::Ref<engine::Text>& target, const std::string& value) {
  if (value.empty()) return;
  if (engine::Text* text = target.Get()) text->text = value;
}

void ApplyFont(const engine::Ref<engine::Text>& target) {
  LocalizingStringManager::Instance().SetFont(target.Get());
}

}  // namespace

void PopupCommon::SetText(const std::string& title, const std::string& message, const std::string& button) {
  Replace(TextTitle, title);
  Replace(TextMessage, message);
  Replace(TextButton, button);
  // Fonts are set even where an empty string left the template's text in place. TextButton is not
  // passed on here, unlike the custom kind's two captions.
  ApplyFont(TextTitle);
  ApplyFont(TextMessage);
}

void PopupCommon::SetText(const std::string& /*title*/, const std::string& /*message*/,
                          const std::string& /*buttonYes*/, const std::string& /*buttonNo*/) {}

void PopupCommonCustom::SetText(const std::string& title, const std::string& message, const std::string& buttonYes,
                                const std::string& buttonNo) {
  Replace(TextTitle, title);
  Replace(TextMessage, message);
  Replace(TextButtonYes, buttonYes);
  Replace(TextButtonNo, buttonNo);
  ApplyFont(TextTitle);
  ApplyFont(TextMessage);
  ApplyFont(TextButtonYes);
  ApplyFont(TextButtonNo);
}

}  // namespace game
