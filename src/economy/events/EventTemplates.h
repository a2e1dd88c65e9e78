#pragma once

namespace engine {
class Entity;
}  // namespace engine

namespace game {

class SceneLobby;

// The live events' templates in the folder "Event": the three event icons and the party step
// gauge; and the lobby's strip the controller fills with icons.
class EventTemplates {
 public:
  static constexpr const char* FOLDER = "Event";
  static constexpr float ICON_SIZE = 112;
  static constexpr float ICON_GAP = 8;

  // A second call changes nothing.
  static void Register();
  // The icon strip under the lobby's top bar, down its left side.
  static void BuildLobbyIconStrip(SceneLobby& lobby, engine::Entity& mapPanel, float topBarHeight);
};

}  // namespace game
