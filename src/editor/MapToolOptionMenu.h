#pragma once

#include <cstdint>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Text;
class Toggle;
}  // namespace engine

namespace game {

// The editor's sliding option panel: the build's revision, the first load of the editor data,
// and the copy and paste of one level's head values and maps into another.
class MapToolOptionMenu : public engine::Component {
 public:
  // The panel sits in the top bar's free stretch between the selected piece and Save, and slides
  // up out of the window when folded; its show toggle stays in the bar beside it.
  static constexpr float SHOWN_Y = 0;
  static constexpr float HIDDEN_Y = 80;
  static constexpr float SLIDE_SECONDS = 0.5f;

  engine::Ref<engine::Button> ButtonLevelPaste;
  std::int32_t clipBoardCopyLevel = 0;
  engine::Ref<engine::Text> TextBuildNumber;
  engine::Ref<engine::Toggle> ToggleShowButton;
  engine::Ref<engine::Entity> ViewPanel;

  static MapToolOptionMenu& Create(engine::Entity& parent);

  void OnPressShowButton(bool changed);
  void OnPressLevelCopy();
  void OnPressLevelPaste();

 protected:
  void OnStart() override;
};

}  // namespace game
