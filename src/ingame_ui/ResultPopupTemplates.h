#pragma once

namespace game {

// The layouts of the level result popups that have one of their own (the level clear), in the
// popups' art; registered with the popup kinds, so an open builds them.
class ResultPopupTemplates {
 public:
  static void Register();
};

}  // namespace game
