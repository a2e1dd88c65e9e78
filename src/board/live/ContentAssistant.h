#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

// The board's templates by name: slots, walls, layers, markers, gates, portals and rescue
// figures. Templates are builders in the engine's registry, so GetItem works in any Runtime, with
// or without a ContentAssistant object in the scene; the object only narrows the names to the
// scene's list and remembers the last positioned copy.
//
// The block templates ("ChocolateJail", "Obstacle_Crunky_lv1", ... "Yarn", "RockCandy") carry
// their block components and are registered with the piece templates (RegisterPieceTemplates);
// GetItem registers both sets on first use.
class ContentAssistant : public engine::Component {
 public:
  static inline engine::Ref<ContentAssistant> main;

  // The template names this scene offers; empty means every registered board or piece template.
  std::vector<std::string> cItems;
  // Name -> template name, built from cItems when the object wakes.
  std::vector<std::string> content;
  // The last copy placed by a positioned GetItem.
  engine::Ref<engine::Entity> zObj;

  // A new copy of the named template (a root entity at the origin), or nullptr with a warning
  // when no template has that name.
  static engine::Entity* GetItem(std::string_view key);
  static engine::Entity* GetItem(std::string_view key, engine::Vec3 position);
  // Rotation as Euler angles in degrees.
  static engine::Entity* GetItem(std::string_view key, engine::Vec3 position, engine::Vec3 rotation);
  static bool HasItem(std::string_view key);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
};

// The board template names registered by RegisterBoardTemplates, in registration order.
const std::vector<std::string>& BoardTemplateNames();

// Registers every board template (once per Runtime; later calls do nothing, and a name another
// part already registered keeps its builder).
void RegisterBoardTemplates();

}  // namespace game
