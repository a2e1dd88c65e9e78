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
  static constexpr float STRIP_WIDTH = 720;

  // A second call changes nothing.
  static void Register();
  // The icon strip across the top of the map under the top bar (and under the collect display
  // while that shows), with the lobby's own icons (starter pack, sale, piggy bank, ad-free pack)
  // before the event icons the controller adds. While any icon shows, the level list starts
  // under the strip, so no icon covers a level ball. The collect display becomes the collect
  // button.
  static void BuildLobbyIconStrip(SceneLobby& lobby, engine::Entity& mapPanel, float topBarHeight);
};

}  // namespace game
