#pragma once

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine {

enum class PlaceholderShape { Circle, RoundedSquare, Diamond, Triangle, Hexagon, Star, Rings, Panel, Box };

// How a name with no art file is drawn until real art replaces it.
struct PlaceholderLook {
  PlaceholderShape shape = PlaceholderShape::Box;
  Color color{0.6f, 0.6f, 0.6f, 1};
  std::string label;
};

// The shape filling a width x height picture, anti-aliased by coverage, with a darker rim, a
// lighter top and a gloss spot, and the label centred on it (shrunk to fit, cut with an ellipsis
// if it still does not). The label is left out when no font can be found.
Image DrawPlaceholder(const PlaceholderLook& look, int width, int height);

// The 9-slice border (pixels, each side) that keeps a Panel placeholder's rounded corners whole.
int PanelBorder(int width, int height);

// A stable, fairly saturated colour for a name, so unknown sprites are told apart at a glance.
Color ColorFromName(std::string_view name);

}  // namespace engine
