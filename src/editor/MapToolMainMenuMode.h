#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "board/model/MapData.h"
#include "editor/MapToolMainMenuDrop.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace engine {
class Dropdown;
class InputField;
class Text;
class Toggle;
class UiImage;
}  // namespace engine

namespace game {

// The mode tab: bring-down object weights, the boss's thrown-obstacle weights, the bring-down
// keep-show count, the digging direction and the sub-board lists of path and digging levels. The
// editor holds two of them: the tab itself and the mode parameter panel.
class MapToolMainMenuMode : public engine::Component {
 public:
  // Kinds of obstacle the boss throws on versus levels: the size of a level's throw weights.
  static constexpr int MaxBossThrowBlockCount = MapData::MaxBossThrowBlockCount;

  engine::Ref<engine::Dropdown> DropDownSubLevel;
  engine::Ref<engine::Dropdown> DropDownSubLevelDigging;
  MapToolWeightGraph bringDownGraph;
  std::array<engine::Ref<engine::UiImage>, MaxBossThrowBlockCount> ImageBossThrowObsBlocks;
  std::array<engine::Ref<engine::InputField>, MaxBossThrowBlockCount> InputBossThrowObsProb;
  engine::Ref<engine::InputField> InputFieldBringDownKeepShowObject;
  engine::Ref<engine::Text> TextBossThrowObsTotalProb;
  std::array<engine::Ref<engine::Toggle>, 4> ToggleDiggingDirections;

  static MapToolMainMenuMode& Create(engine::Entity& parent);

  void Reset();
  void ModeBringDownRefresh();
  void CalculateBringDownGraph();
  void OnChangedInputText(std::int32_t index);
  void OnPressControlProbButton(std::string_view buttonName);
  void RefreshBossThrowObs();
  void OnChangedBossThrowProbInputText(std::int32_t index);
  void SetBringDownKeepShowObject(std::int32_t keepShowObjectCount);
  void OnValueChangeBringDownKeepShowObject(std::string_view value);
  void SetDiggingDirection(std::int32_t direction);
  void OnValueChangedDiggingDirection(std::int32_t index);

  void ResetSubLevelList(std::int32_t maxSize);
  void OnSelectDropDownSubLevel(std::int32_t index);
  void OnPressButtonNewSubLevel();
  void OnPressButtonPrevSubLevel();
  void OnPressButtonNextSubLevel();
  void OnPressButtonRemoveSubLevel();
  void ResetSubLevelListDiggingMode(std::int32_t maxSize);
  void OnSelectDropDownSubLevelDiggingMode(std::int32_t index);
  void OnPressButtonNewSubLevelDiggingMode();
  void OnPressButtonPrevSubLevelDiggingMode();
  void OnPressButtonNextSubLevelDiggingMode();
  void OnPressButtonRemoveSubLevelDiggingMode();

 protected:
  void OnEnable() override;

 private:
  void ResetList(engine::Dropdown* list, std::int32_t maxSize);
  void SelectSubLevel(std::int32_t index);
  void NewSubLevel(engine::Dropdown* list);
  void StepSubLevel(engine::Dropdown* list, std::int32_t delta);
  void RemoveSubLevel(engine::Dropdown* list);
  bool shownOnce_ = false;
};

}  // namespace game
