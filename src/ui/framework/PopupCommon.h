#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "ui/framework/Popup.h"

namespace game {

// The common message popups: the caller fills the title and the message. The kinds differ only
// in their templates (which answer buttons they have).
class PopupCommon : public Popup {
 public:
  engine::Ref<engine::Text> TextButton;
  engine::Ref<engine::Text> TextMessage;
  engine::Ref<engine::Text> TextTitle;

  // Only non-empty texts replace the template's; the button caption only where there is one.
  // The title and the message then take the current language's font.
  void SetText(const std::string& title, const std::string& message, const std::string& button = {});
  // The custom kind fills its two button captions as well; the others do nothing here.
  virtual void SetText(const std::string& title, const std::string& message, const std::string& buttonYes,
                       const std::string& buttonNo);
};

// Yes and No.
class PopupCommonYesNo : public PopupCommon {};
// One OK button.
class PopupCommonInfo : public PopupCommon {};
// One OK button, for warnings.
class PopupCommonAlarm : public PopupCommon {};

class PopupCommonCustom : public PopupCommon {
 public:
  engine::Ref<engine::Text> TextButtonNo;
  engine::Ref<engine::Text> TextButtonYes;

  using PopupCommon::SetText;
  void SetText(const std::string& title, const std::string& message, const std::string& buttonYes,
               const std::string& buttonNo) override;
};

}  // namespace game
