#pragma once

#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "ui/framework/Popup.h"

namespace engine {
class Text;
}

namespace game {

// The one-page tutorial the level controller opens after the start banner on tutorial levels.
class PopupLiteTutorial : public Popup {
 public:
  static constexpr int PAGE_COUNT = 8;

  // One page per tutorial index.
  std::vector<engine::Ref<engine::Entity>> ObjTutorailGroups;
  engine::Ref<engine::Text> TextTutorialTitle;
  engine::Ref<engine::Text> TextTutorialDesc;

  // Shows the page of `tutorialIndex` with its texts; an index without a page shows nothing.
  void SetData(int tutorialIndex);

  // The popup's template, built by the popup manager at each open.
  static engine::Entity& Build(engine::Transform* parent);
  static void Register();
};

}  // namespace game
