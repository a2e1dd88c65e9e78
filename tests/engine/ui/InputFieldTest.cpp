/*
 * Drives a text field through simulated taps, typing and keys, then checks what it keeps, shows
 * and reports. MakeField builds the field and records the texts sent to onEndEdit in ended. Input
 * calls are followed by Frames, which let the field act on them before the checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace engine::uitest {
namespace {

class InputFieldTest : public UiTest {
 protected:
  InputField& MakeField() {
    Entity& e = ImageBox("Field", {100, 100, 300, 60}).GetEntity();
    auto& f = e.AddComponent<InputField>();
    f.textComponent = &Box("Text", {0, 0, 300, 60}, &e.GetTransform()).AddComponent<Text>();
    f.placeholder = &Box("Placeholder", {0, 0, 300, 60}, &e.GetTransform()).AddComponent<Text>();
    // Both texts cover the whole field, so they stay out of raycasts and leave the tap to the
    // field's image.
    f.textComponent->raycastTarget = false;
    f.placeholder->raycastTarget = false;
    f.onEndEdit.AddListener([this](const std::string& s) { ended.push_back(s); });
    return f;
  }
  std::vector<std::string> ended;
};

TEST_F(InputFieldTest, AClickFocusesTypingFollowsTheContentTypeAndReturnEnds) {
  InputField& f = MakeField();
  f.contentType = InputField::ContentType::IntegerNumber;
  f.characterLimit = 4;
  input->Text("-1");
  Frames(1);
  EXPECT_EQ(f.GetText(), "") << "not focused yet";
  input->Tap({200, 130});
  Frames(2);
  ASSERT_TRUE(f.IsFocused());
  EXPECT_TRUE(f.placeholder->IsEnabled());
  // Traced: '-' and '1' go in, 'a' is refused, '2' goes in, the second '-' is refused, '3' makes
  // four characters and '4' exceeds the limit.
  input->Text("-1a2-");
  input->Text("34");
  Frames(2);
  EXPECT_EQ(f.GetText(), "-123") << "letters and a second minus refused, then the limit";
  EXPECT_EQ(f.textComponent->text, "-123");
  EXPECT_FALSE(f.placeholder->IsEnabled());
  // The caret steps from 4 to 3, so Backspace removes the '2' before it and leaves the caret at 2.
  input->Key(Key::Left);
  input->Key(Key::Backspace);
  Frames(4);
  EXPECT_EQ(f.GetText(), "-13");
  EXPECT_EQ(f.CaretPosition(), 2);
  input->Key(Key::Return);
  Frames(2);
  EXPECT_FALSE(f.IsFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"-13"}));
  EXPECT_EQ(f.textComponent->caretPosition, -1);
}

TEST_F(InputFieldTest, AClickElsewhereEndsTheEdit) {
  InputField& f = MakeField();
  ImageBox("Elsewhere", {100, 400, 100, 100});
  input->Tap({200, 130});
  input->Text("héllo");
  input->Tap({150, 450});
  Frames(6);
  EXPECT_FALSE(f.IsFocused());
  // Comparing the whole list also checks that the edit ended just once.
  EXPECT_EQ(ended, (std::vector<std::string>{"héllo"}));
  f.SetText("a\tb");
  EXPECT_EQ(f.GetText(), "ab") << "control characters are refused";
}

}  // namespace
}  // namespace engine::uitest
