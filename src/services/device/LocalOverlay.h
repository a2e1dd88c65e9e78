#pragma once

#include <functional>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game::overlay {

// The small screens the local stand-ins of the platform services draw in the window (a test ad,
// a banner strip, a login dialog, a toast): plain panels, labels and buttons on an overlay canvas
// over everything else, in the interface's reference units (720 x 1280).

// A process-lived overlay canvas; a higher order draws over a lower one.
engine::Entity& MakeCanvas(const std::string& name, int sortingOrder);
// A plain coloured rectangle anchored at `anchor` (both corners), `size` units, offset `at`.
engine::Entity& MakePanel(engine::Transform& parent, const std::string& name, engine::Vec2 anchor, engine::Vec2 size,
                          engine::Vec2 at, engine::Color color);
// A centred label filling its parent.
engine::Text& MakeLabel(engine::Transform& parent, const std::string& name, const std::string& text, int fontSize);
engine::Button& MakeButton(engine::Transform& parent, const std::string& name, const std::string& label,
                           engine::Vec2 size, engine::Vec2 at, std::function<void()> onClick);

}  // namespace game::overlay
