#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/EventInterfaces.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class Text;

// A one-field text editor (for the editor tools): a click focuses it, typed text goes in at the
// caret, Backspace and Delete remove, Left/Right/Home/End move the caret, Return or a click
// elsewhere ends the edit.
class InputField : public Selectable, public IPointerClickHandler {
 public:
  enum class ContentType { Standard, IntegerNumber, DecimalNumber };

  Ref<Text> textComponent;
  // Shown while the text is empty.
  Ref<Graphic> placeholder;
  // Code points; 0 means no limit.
  int characterLimit = 0;
  ContentType contentType = ContentType::Standard;
  // Caret blinks per second; 0 keeps it steady.
  float caretBlinkRate = 0.85f;
  UiEvent<std::string> onValueChanged;
  UiEvent<std::string> onEndEdit;

  const std::string& GetText() const { return text_; }
  // Replaces the text, dropping what the content type or limit refuses.
  void SetText(std::string_view text);
  void SetTextWithoutNotify(std::string_view text);

  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();
  // In code points.
  int CaretPosition() const { return caret_; }
  void SetCaretPosition(int position);

  // Typed text at the caret, one code point at a time through the content rules.
  void Type(std::string_view utf8);

  void OnPointerClick(PointerEventData& data) override;
  void OnDeselect() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // Reads the frame's typed text and keys while focused.
  void OnUpdate() override;

 private:
  bool Accepts(std::string_view current, int caret, std::string_view codePoint) const;
  std::string Filtered(std::string_view text) const;
  void Changed(bool notify);
  void UpdateLabel();
  std::string text_;
  int caret_ = 0;
  bool focused_ = false;
  float blinkStart_ = 0;
};

}  // namespace engine
