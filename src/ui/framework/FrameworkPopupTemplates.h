#pragma once

namespace game {

// The own templates of the framework's popups that are no common message: the application quit,
// the review request, the new-lobby message and the reward popup.
class FrameworkPopupTemplates {
 public:
  static void Register();
};

}  // namespace game
