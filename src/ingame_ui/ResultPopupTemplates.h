#pragma once

namespace engine {
class Entity;
class Transform;
}  // namespace engine

namespace game {

// The layouts of the level's end popups (pig, bank, clear, boxes, out of moves, quit, leave
// warning, restart), in the popups' art; registered with the popup kinds, so an open builds them.
class ResultPopupTemplates {
 public:
  static void Register();
  // The quit popup's other layout, which shows the goals and what leaving costs itself
  // (PopupGameQuitNew); the registered quit layout leaves that to the leave warning.
  static engine::Entity& BuildQuitShowingTheStake(engine::Transform* parent);
};

}  // namespace game
