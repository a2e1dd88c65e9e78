/*
 * Edits a UTF-8 string whose caret counts code points, converting to byte offsets only where text
 * is inserted or erased. Typed and assigned text both pass through Accepts, one code point at a
 * time. Edits then go through Changed, which restarts the blink, refreshes the label and
 * optionally notifies listeners. Keys are read only while the field is focused, and the various
 * ways of ending an edit meet in DeactivateInputField.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {

// Judges one code point against the text and caret as they stand before it goes in. Control
// characters are refused for every content type, and the limit counts code points, not bytes.
bool InputField::Accepts(std::string_view current, int caret, std::string_view cp) const {
  if (cp.empty() || static_cast<unsigned char>(cp[0]) < 0x20 || cp[0] == 0x7F) return false;
  if (characterLimit > 0 && utf8::Count(current) >= characterLimit) return false;
  if (contentType == ContentType::Standard) return true;
  // A multi-byte code point becomes '\0' here and so fails each numeric test below.
  char c = cp.size() == 1 ? cp[0] : '\0';
  // A digit may not go in front of a leading minus.
  if (c >= '0' && c <= '9') return !(caret == 0 && !current.empty() && current[0] == '-');
  if (c == '-') return caret == 0 && (current.empty() || current[0] != '-');
  if (c == '.' && contentType == ContentType::DecimalNumber) return current.find('.') == std::string_view::npos;
  return false;
}

// Replays the text as if typed at the end, so each code point is judged against what was kept
// before it: as a decimal, "1-2.5.3" becomes "12.53".
std::string InputField::Filtered(std::string_view text) const {
  std::string out;
  int count = 0;
  for (size_t i = 0; i < text.size();) {
    size_t n = utf8::NextLength(text, i);
    std::string_view cp = text.substr(i, n);
    if (Accepts(out, count, cp)) {
      out.append(cp);
      ++count;
    }
    i += n;
  }
  return out;
}

void InputField::SetText(std::string_view text) {
  std::string next = Filtered(text);
  if (next == text_) return;
  text_ = std::move(next);
  // Shorter text can leave the caret past the end, so it is pulled back before the label is
  // updated.
  caret_ = std::min(caret_, utf8::Count(text_));
  Changed(true);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
  text_ = Filtered(text);
  caret_ = std::min(caret_, utf8::Count(text_));
  Changed(false);
}

void InputField::SetCaretPosition(int position) {
  caret_ = std::clamp(position, 0, utf8::Count(text_));
  blinkStart_ = Time::UnscaledElapsed();
  UpdateLabel();
}

void InputField::Type(std::string_view utf8Text) {
  bool changed = false;
  for (size_t i = 0; i < utf8Text.size();) {
    size_t n = utf8::NextLength(utf8Text, i);
    std::string_view cp = utf8Text.substr(i, n);
    if (Accepts(text_, caret_, cp)) {
      text_.insert(utf8::Offset(text_, caret_), cp);
      ++caret_;
      changed = true;
    }
    i += n;
  }
  // One notification covers the whole batch, however many code points went in.
  if (changed) Changed(true);
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  // Only a fresh focus moves the caret to the end; activating a focused field again leaves it in
  // place.
  if (!focused_) caret_ = utf8::Count(text_);
  focused_ = true;
  blinkStart_ = Time::UnscaledElapsed();
  UpdateLabel();
}

void InputField::DeactivateInputField() {
  // Lets Return, deselection and disabling overlap while onEndEdit fires once per edit.
  if (!focused_) return;
  focused_ = false;
  UpdateLabel();
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& data) {
  if (data.button != 0) return;
  ActivateInputField();
}

void InputField::OnDeselect() {
  Selectable::OnDeselect();
  DeactivateInputField();
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  UpdateLabel();
}

void InputField::OnDisable() {
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::OnUpdate() {
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  const std::string& typed = Input::TextTyped();
  if (!typed.empty()) Type(typed);
  // Taken after Type, which has already notified for its own insertions, so the comparison below
  // sees only the key edits.
  int before = caret_;
  std::string old = text_;
  if (Input::KeyDown(Key::Backspace) && caret_ > 0) {
    // Erases all bytes of the code point before the caret: in "aé" with the caret at 2, offsets 1
    // and 3 remove two bytes.
    size_t from = utf8::Offset(text_, caret_ - 1), to = utf8::Offset(text_, caret_);
    text_.erase(from, to - from);
    --caret_;
  }
  if (Input::KeyDown(Key::Delete) && caret_ < utf8::Count(text_)) {
    size_t from = utf8::Offset(text_, caret_), to = utf8::Offset(text_, caret_ + 1);
    text_.erase(from, to - from);
  }
  if (Input::KeyDown(Key::Left)) caret_ = std::max(0, caret_ - 1);
  if (Input::KeyDown(Key::Right)) caret_ = std::min(utf8::Count(text_), caret_ + 1);
  if (Input::KeyDown(Key::Home)) caret_ = 0;
  if (Input::KeyDown(Key::End)) caret_ = utf8::Count(text_);
  if (text_ != old)
    Changed(true);
  else if (caret_ != before)
    SetCaretPosition(caret_);
  // Handled after the other keys, so onEndEdit receives this frame's edits too.
  if (Input::KeyDown(Key::Return)) {
    DeactivateInputField();
    // The edit is over; leaving it selected would restart it on the next click only.
    if (Runtime::Installed() && EventSystem::Get().CurrentSelected() == &GetEntity())
      EventSystem::Get().SetSelected(nullptr);
    return;
  }
  // Runs on each focused frame, even without input, because the blink advances with time.
  UpdateLabel();
}

void InputField::Changed(bool notify) {
  blinkStart_ = Time::UnscaledElapsed();
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::UpdateLabel() {
  if (Text* t = textComponent.Get()) {
    t->text = text_;
    int caret = -1;
    if (focused_) {
      bool on = true;
      if (caretBlinkRate > 0) {
        float period = 1.0f / caretBlinkRate;
        // The caret shows for the first half of each period: at 0.85 blinks per second, about 0.59
        // of 1.18 seconds. Moving blinkStart_ to now makes it visible at once.
        on = std::fmod(Time::UnscaledElapsed() - blinkStart_, period) < period * 0.5f;
      }
      caret = on ? caret_ : -1;
    }
    t->caretPosition = caret;
  }
  if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

}  // namespace engine
