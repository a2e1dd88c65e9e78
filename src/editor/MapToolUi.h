#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class Dropdown;
class InputField;
class Slider;
class Text;
class Toggle;
class UiImage;
}  // namespace engine

namespace game {

// The widgets the editor's menus are made of, built in code in the editor canvas's units (the
// editor is laid out for a 1280 x 720 landscape screen). Every widget is placed by its centre
// relative to the parent's centre.
namespace MapToolUi {

inline constexpr engine::Color PANEL_COLOUR{0.16f, 0.18f, 0.22f, 0.92f};
inline constexpr engine::Color FIELD_COLOUR{0.95f, 0.95f, 0.95f, 1};
inline constexpr engine::Color LABEL_COLOUR{1, 1, 1, 1};
inline constexpr engine::Color DARK_LABEL_COLOUR{0.1f, 0.1f, 0.1f, 1};
inline constexpr engine::Color RED{1, 0, 0, 1};
inline constexpr engine::Color WHITE{1, 1, 1, 1};

engine::Entity& Node(std::string name, engine::Entity& parent, engine::Vec2 position, engine::Vec2 size);
engine::UiImage& Panel(std::string name, engine::Entity& parent, engine::Vec2 position, engine::Vec2 size,
                       engine::Color colour = PANEL_COLOUR);
engine::Text& Label(std::string name, engine::Entity& parent, engine::Vec2 position, engine::Vec2 size,
                    std::string text, int fontSize = 20, engine::Color colour = LABEL_COLOUR);
engine::UiImage& Picture(std::string name, engine::Entity& parent, engine::Vec2 position, engine::Vec2 size,
                         std::string_view art);
engine::Button& MakeButton(std::string name, engine::Entity& parent, engine::Vec2 position, engine::Vec2 size,
                           std::string caption);
engine::Dropdown& MakeDropdown(std::string name, engine::Entity& parent, engine::Vec2 position, engine::Vec2 size);
engine::InputField& MakeInput(std::string name, engine::Entity& parent, engine::Vec2 position, engine::Vec2 size,
                              bool integer = true);
engine::Toggle& MakeToggle(std::string name, engine::Entity& parent, engine::Vec2 position, engine::Vec2 size,
                           std::string caption);
engine::Slider& MakeSlider(std::string name, engine::Entity& parent, engine::Vec2 position, engine::Vec2 size,
                           float minValue, float maxValue);

// The whole text as a decimal integer (an optional sign, digits, nothing else); none otherwise,
// an empty text included.
std::optional<std::int32_t> ParseInt(std::string_view text);

// The digit at `index` of a button name as a number below `limit`; none for a name too short, a
// character that is no digit or a number out of range, so a mistyped name edits nothing.
std::optional<std::int32_t> IndexFromName(std::string_view name, std::size_t index, std::int32_t limit);

}  // namespace MapToolUi

}  // namespace game
