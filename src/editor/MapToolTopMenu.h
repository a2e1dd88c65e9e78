#pragma once

#include <cstdint>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"

namespace game {

// The editor's top bar: the episode and level lists that choose the level being edited.
class MapToolTopMenu : public engine::Component {
 public:
  engine::Ref<engine::Button> ButtonSaveMobile;
  engine::Ref<engine::Button> ButtonPlay;
  engine::Ref<engine::Dropdown> DropDownEpisode;
  engine::Ref<engine::Dropdown> DropDownLevel;

  // The bar with its episode and level lists under `parent`.
  static MapToolTopMenu& Create(engine::Entity& parent);
  void ResetEpisodeList(std::int32_t maxSize);
  void ResetLevelList(std::int32_t episode, std::int32_t startLevel);
  void OnSelectDropDownEpisode(std::int32_t index);
  void OnSelectDropDownLevel(std::int32_t index);
  void ChangeLevel(std::int32_t gid);
  void Reset() {}
  void RefreshSaveAndPlayButtonInteractive();
};

}  // namespace game
