#include "ui/framework/PopupCommon.h"

namespace game {

namespace {

void Replace(const engine::Ref<engine::Text>& target, const std::string& value) {
  if (value.empty()) return;
  if (engine::Text* text = target.Get()) text->text = value;
}

}  // namespace

void PopupCommon::SetText(const std::string& title, const std::string& message, const std::string& button) {
  Replace(TextTitle, title);
  Replace(TextMessage, message);
  Replace(TextButton, button);
}

void PopupCommon::SetText(const std::string& /*title*/, const std::string& /*message*/,
                          const std::string& /*buttonYes*/, const std::string& /*buttonNo*/) {}

void PopupCommonCustom::SetText(const std::string& title, const std::string& message, const std::string& buttonYes,
                                const std::string& buttonNo) {
  Replace(TextTitle, title);
  Replace(TextMessage, message);
  Replace(TextButtonYes, buttonYes);
  Replace(TextButtonNo, buttonNo);
}

}  // namespace game
