#pragma once

#include <string>
#include <vector>

namespace game {

// Registers the template of every block the board builder places ("ChocolateJail",
// "Obstacle_Crunky_lv1" .. "Yarn", "RockCandy"): a placeholder sprite with the block's component,
// its kind and its starting level. Once per Runtime, with the piece templates; a name already
// registered keeps its builder.
void RegisterBlockTemplates();

// The block template names, in registration order.
const std::vector<std::string>& BlockTemplateNames();

}  // namespace game
