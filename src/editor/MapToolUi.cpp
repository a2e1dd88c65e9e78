/*
 * Builds the map tool's widgets in code and parses small integers for its fields. The builders
 * share one path: Node creates a centred entity of fixed size, a background image and the control
 * are added to it, and InnerLabel lays a stretched text over it where a caption is needed. The
 * returned references point to components owned by their entities, so callers only attach
 * listeners or store them in a Ref. The two parsers return nullopt instead of a default, leaving
 * the fallback to the caller.
 */
#include "editor/MapToolUi.h"

#include <charconv>

#include "engine/art/ArtCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiImage.h"

namespace game::MapToolUi {

namespace {

using engine::Entity;
using engine::Vec2;

constexpr engine::Color BUTTON_COLOUR{0.32f, 0.45f, 0.66f, 1};
constexpr engine::Color CHECK_COLOUR{0.35f, 0.8f, 0.4f, 1};
constexpr engine::Color SLIDER_BACK{0.3f, 0.3f, 0.3f, 1};
constexpr engine::Color SLIDER_FILL{0.45f, 0.65f, 0.95f, 1};

// Anchors on opposite corners with zero offsets make the entity cover its parent and follow its
// size.
void Stretch(Entity& e) {
  engine::RectTransform& rt = *e.GetRectTransform();
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetOffsetMin({0, 0});
  rt.SetOffsetMax({0, 0});
}

engine::Text& InnerLabel(Entity& parent, std::string text, int fontSize, engine::Color colour) {
  Entity& e = Entity::Create("Label", &parent.GetTransform(), true);
  Stretch(e);
  auto& label = e.AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = colour;
  label.alignment = engine::TextAnchor::MiddleCenter;
  // The text covers the whole control; as a raycast target it would take the presses meant for the
  // control below it.
  label.raycastTarget = false;
  return label;
}

}  // namespace

// Both anchors sit in the parent's middle, so positions are offsets from there: x -540 lies left
// of the centre, whatever the parent's width.
Entity& Node(std::string name, Entity& parent, Vec2 position, Vec2 size) {
  Entity& e = Entity::Create(std::move(name), &parent.GetTransform(), true);
  engine::RectTransform& rt = *e.GetRectTransform();
  rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return e;
}

engine::UiImage& Panel(std::string name, Entity& parent, Vec2 position, Vec2 size, engine::Color colour) {
  auto& image = Node(std::move(name), parent, position, size).AddComponent<engine::UiImage>();
  image.color = colour;
  return image;
}

engine::Text& Label(std::string name, Entity& parent, Vec2 position, Vec2 size, std::string text, int fontSize,
                    engine::Color colour) {
  auto& label = Node(std::move(name), parent, position, size).AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = colour;
  label.alignment = engine::TextAnchor::MiddleCenter;
  label.raycastTarget = false;
  return label;
}

engine::UiImage& Picture(std::string name, Entity& parent, Vec2 position, Vec2 size, std::string_view art) {
  auto& image = Node(std::move(name), parent, position, size).AddComponent<engine::UiImage>();
  // An empty name leaves the sprite unset, for pictures that get theirs later, such as the goal
  // icons of the top bar.
  if (!art.empty()) image.sprite = engine::ArtCatalog::Get().Sprite(art);
  image.preserveAspect = true;
  return image;
}

engine::Button& MakeButton(std::string name, Entity& parent, Vec2 position, Vec2 size, std::string caption) {
  Entity& e = Node(std::move(name), parent, position, size);
  e.AddComponent<engine::UiImage>().color = BUTTON_COLOUR;
  auto& button = e.AddComponent<engine::Button>();
  InnerLabel(e, std::move(caption), 18, LABEL_COLOUR);
  return button;
}

engine::Dropdown& MakeDropdown(std::string name, Entity& parent, Vec2 position, Vec2 size) {
  Entity& e = Node(std::move(name), parent, position, size);
  e.AddComponent<engine::UiImage>().color = FIELD_COLOUR;
  auto& dropdown = e.AddComponent<engine::Dropdown>();
  dropdown.itemHeight = 30;
  dropdown.itemFontSize = 16;
  dropdown.captionText = &InnerLabel(e, "", 16, DARK_LABEL_COLOUR);
  return dropdown;
}

engine::InputField& MakeInput(std::string name, Entity& parent, Vec2 position, Vec2 size, bool integer) {
  Entity& e = Node(std::move(name), parent, position, size);
  e.AddComponent<engine::UiImage>().color = FIELD_COLOUR;
  auto& field = e.AddComponent<engine::InputField>();
  // The content type only governs what can be typed; the text still has to be parsed, for instance
  // with ParseInt.
  field.contentType = integer ? engine::InputField::ContentType::IntegerNumber : engine::InputField::ContentType::Standard;
  field.textComponent = &InnerLabel(e, "", 16, DARK_LABEL_COLOUR);
  return field;
}

engine::Toggle& MakeToggle(std::string name, Entity& parent, Vec2 position, Vec2 size, std::string caption) {
  Entity& e = Node(std::move(name), parent, position, size);
  e.AddComponent<engine::UiImage>().color = PANEL_COLOUR;
  auto& toggle = e.AddComponent<engine::Toggle>();
  // For a width of 110 the mark is centred at x -45 and spans -52 to -38, just inside the left
  // edge at -55.
  auto& check = Panel("Check", e, {-size.x / 2 + 10, 0}, {14, 14}, CHECK_COLOUR);
  check.raycastTarget = false;
  toggle.graphic = &check;
  // The mark is given after the toggle woke: shown as the state the toggle has (off), not lit.
  toggle.SetIsOnWithoutNotify(toggle.IsOn());
  engine::Text& label = InnerLabel(e, std::move(caption), 15, LABEL_COLOUR);
  // Moves the caption's left edge in by 20, to x -35 in the same example, so it starts to the
  // right of the mark.
  label.GetEntity().GetRectTransform()->SetOffsetMin({20, 0});
  return toggle;
}

engine::Slider& MakeSlider(std::string name, Entity& parent, Vec2 position, Vec2 size, float minValue,
                           float maxValue) {
  Entity& e = Node(std::move(name), parent, position, size);
  e.AddComponent<engine::UiImage>().color = SLIDER_BACK;
  auto& slider = e.AddComponent<engine::Slider>();
  Entity& fill = Entity::Create("Fill", &e.GetTransform(), true);
  Stretch(fill);
  auto& fillImage = fill.AddComponent<engine::UiImage>();
  fillImage.color = SLIDER_FILL;
  // Presses on the filled part pass through to the slider's own image.
  fillImage.raycastTarget = false;
  slider.fillRect = fill.GetRectTransform();
  slider.SetRange(minValue, maxValue);
  slider.SetWholeNumbers(true);
  return slider;
}

// Accepts a whole decimal number and nothing around it: "+5" gives 5 and "-5" gives -5, while "",
// "+", "12a" and values beyond 32 bits give nullopt. The plus sign is removed by hand because
// from_chars does not accept one.
std::optional<std::int32_t> ParseInt(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  // Comparing stop with end rejects trailing characters, since from_chars itself succeeds on "12a"
  // and merely stops at the letter.
  if (text.empty() || ec != std::errc() || stop != end) return std::nullopt;
  return value;
}

// Reads a single digit at a fixed position: "InputScore2" with index 10 gives 2 if limit is at
// least 3, otherwise nullopt. Further digits are not looked at, so results stay within 0 to 9.
std::optional<std::int32_t> IndexFromName(std::string_view name, std::size_t index, std::int32_t limit) {
  if (index >= name.size()) return std::nullopt;
  const char c = name[index];
  if (c < '0' || c > '9') return std::nullopt;
  const std::int32_t value = c - '0';
  if (value >= limit) return std::nullopt;
  return value;
}

}  // namespace game::MapToolUi
