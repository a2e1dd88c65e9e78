/*
 * Builds the mode tab and edits settings of the level in MapData::main: bring-down weights, boss
 * throw weights, digging direction and the list of sub-boards. Weight handlers store the accepted
 * value and redraw from the level, so refused input is replaced by the stored number. The two
 * sub-board dropdowns are separate widgets working on one shared currentBoardDataIndex, and their
 * paired methods lead to the same private helpers. Changing the board ends in
 * MapToolManager::ResetCurrentBoardData, which has to follow the change of index.
 */
#include "editor/MapToolMainMenuMode.h"

#include <memory>
#include <numeric>
#include <string>

#include "editor/MapToolManager.h"
#include "editor/MapToolUi.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiImage.h"

namespace game {

namespace {

// The order matters: icon i stands beside weight i of the level's dropBringDownProb.
constexpr std::array<std::string_view, MapData::MaxKindOfBringDown> BRING_DOWN_ICONS{
    "BringDownObjectBag", "BringDownObjectHat", "BringDownObjectShoes"};
// The position here is the index into bossThrowObsProbs, so reordering the icons would relabel
// stored weights.
constexpr std::array<std::string_view, MapToolMainMenuMode::MaxBossThrowBlockCount> BOSS_THROW_ICONS{
    "ChocolateJail", "Obstacle_Crunky_lv1", "Obstacle_Crunky_lv2", "Obstacle_Crunky_lv3", "Eff_Crow_idle",
    "Eff_Crow_move"};

// Makes an empty level when none is loaded, so the handlers below need no check.
MapData& Level() {
  if (!MapData::main) MapData::main = std::make_shared<MapData>();
  return *MapData::main;
}

}  // namespace

MapToolMainMenuMode& MapToolMainMenuMode::Create(engine::Entity& parent) {
  using namespace MapToolUi;
  // Two columns inside the tab area's 640 units, so nothing reaches over the board or past the
  // window's edge: the bring-down weights and the boss's throws above, the digging direction and
  // the sub-board lists below.
  engine::Entity& panel = Panel("MainMenuMode", parent, {0, 0}, {640, 540}).GetEntity();
  auto& menu = panel.AddComponent<MapToolMainMenuMode>();
  MapToolMainMenuMode* m = &menu;

  Label("TitleBringDown", panel, {-160, 252}, {300, 24}, "Bring-down items", 16);
  engine::Entity& bringDown = Node("BringDown", panel, {-150, 100}, {300, 320});
  // Creates the fields and the "0L" to "2R" buttons that the loop below looks up, so it has to run
  // first.
  menu.bringDownGraph.Build(bringDown, BRING_DOWN_ICONS, 120);
  for (std::size_t i = 0; i < BRING_DOWN_ICONS.size(); ++i) {
    const auto index = static_cast<std::int32_t>(i);
    menu.bringDownGraph.InputBlockProb[i]->onEndEdit.AddListener(
        [m, index](const std::string&) { m->OnChangedInputText(index); });
    for (const char* side : {"L", "R"}) {
      const std::string name = std::to_string(i) + side;
      // The search starts at the bring-down node, the parent that Build gave the buttons.
      if (engine::Transform* t = bringDown.GetTransform().Find(name)) {
        t->GetEntity().GetComponent<engine::Button>()->onClick.AddListener([m, name] { m->OnPressControlProbButton(name); });
      }
    }
  }
  engine::InputField& keep = MakeInput("InputFieldBringDownKeepShowObject", bringDown, {30, -80}, {80, 30});
  // The text is passed straight to the handler, unlike the weight fields, whose handlers read the
  // field by index.
  keep.onEndEdit.AddListener([m](const std::string& text) { m->OnValueChangeBringDownKeepShowObject(text); });
  Label("LabelKeepShow", bringDown, {-80, -80}, {130, 30}, "Keep shown", 14);
  menu.InputFieldBringDownKeepShowObject = &keep;

  Label("TitleBossThrow", panel, {170, 252}, {300, 24}, "Boss throws", 16);
  engine::Entity& boss = Node("BossThrow", panel, {170, 100}, {220, 320});
  for (std::size_t i = 0; i < BOSS_THROW_ICONS.size(); ++i) {
    const float y = 120 - 40 * static_cast<float>(i);
    menu.ImageBossThrowObsBlocks[i] = &Picture("Icon" + std::to_string(i), boss, {-60, y}, {34, 34}, BOSS_THROW_ICONS[i]);
    engine::InputField& field = MakeInput("InputBossProb" + std::to_string(i), boss, {20, y}, {80, 30});
    const auto index = static_cast<std::int32_t>(i);
    // The listener carries the row's index, as one handler serves all the throw fields.
    field.onEndEdit.AddListener([m, index](const std::string&) { m->OnChangedBossThrowProbInputText(index); });
    menu.InputBossThrowObsProb[i] = &field;
  }
  menu.TextBossThrowObsTotalProb = &Label("TextBossThrowObsTotalProb", boss, {-20, -112}, {160, 30}, "", 16);

  Label("TitleDigging", panel, {-160, -12}, {300, 24}, "Digging direction", 16);
  engine::Entity& digging = Node("Digging", panel, {-150, -100}, {240, 200});
  auto& group = digging.AddComponent<engine::ToggleGroup>();
  for (std::size_t i = 0; i < menu.ToggleDiggingDirections.size(); ++i) {
    static constexpr std::array<const char*, 4> NAMES{"Down", "Up", "Left", "Right"};
    // Two toggles to a row: Down and Up at y = 60, Left and Right at y = 20, with x at -60 and 60.
    engine::Toggle& toggle =
        MakeToggle(std::string("ToggleDig") + NAMES[i], digging, {-60 + 120 * static_cast<float>(i % 2),
                                                                  60 - 40 * static_cast<float>(i / 2)},
                   {110, 32}, NAMES[i]);
    toggle.SetGroup(&group);
    // Directions are stored from 1, so Down is 1, Up 2, Left 3 and Right 4. The array index is one
    // lower, which SetDiggingDirection and its listener allow for.
    const auto direction = static_cast<std::int32_t>(i) + 1;
    toggle.onValueChanged.AddListener([m, direction](bool) { m->OnValueChangedDiggingDirection(direction); });
    menu.ToggleDiggingDirections[i] = &toggle;
  }

  // Builds a dropdown with its row of four buttons 36 units below, wired to one of the two method
  // families. The outer lambda captures by reference as it runs at once; the listeners outlive
  // Create and therefore copy the menu pointer and the flag.
  auto subList = [&](const char* name, float y, bool diggingList) {
    engine::Dropdown& list = MakeDropdown(name, panel, {170, y}, {150, 30});
    if (diggingList) {
      list.onValueChanged.AddListener([m](int i) { m->OnSelectDropDownSubLevelDiggingMode(i); });
    } else {
      list.onValueChanged.AddListener([m](int i) { m->OnSelectDropDownSubLevel(i); });
    }
    const float by = y - 36;
    MakeButton(std::string(name) + "Prev", panel, {80, by}, {40, 30}, "<").onClick.AddListener([m, diggingList] {
      diggingList ? m->OnPressButtonPrevSubLevelDiggingMode() : m->OnPressButtonPrevSubLevel();
    });
    MakeButton(std::string(name) + "Next", panel, {125, by}, {40, 30}, ">").onClick.AddListener([m, diggingList] {
      diggingList ? m->OnPressButtonNextSubLevelDiggingMode() : m->OnPressButtonNextSubLevel();
    });
    MakeButton(std::string(name) + "New", panel, {185, by}, {70, 30}, "New").onClick.AddListener([m, diggingList] {
      diggingList ? m->OnPressButtonNewSubLevelDiggingMode() : m->OnPressButtonNewSubLevel();
    });
    MakeButton(std::string(name) + "Remove", panel, {260, by}, {70, 30}, "Del").onClick.AddListener([m, diggingList] {
      diggingList ? m->OnPressButtonRemoveSubLevelDiggingMode() : m->OnPressButtonRemoveSubLevel();
    });
    return &list;
  };
  Label("TitleSubLevel", panel, {170, -48}, {300, 24}, "Sub-boards", 16);
  // The list's y of -86 puts its buttons at -122, above the title of the second list at -160.
  menu.DropDownSubLevel = subList("DropDownSubLevel", -86, false);
  Label("TitleSubLevelDigging", panel, {170, -160}, {300, 24}, "Digging boards", 16);
  menu.DropDownSubLevelDigging = subList("DropDownSubLevelDigging", -198, true);
  return menu;
}

// Fills the tab from the level on the first showing alone. Later changes of the level reach it
// through Reset and the setters.
void MapToolMainMenuMode::OnEnable() {
  if (shownOnce_) return;
  shownOnce_ = true;
  ModeBringDownRefresh();
  RefreshBossThrowObs();
  SetDiggingDirection(Level().diggingScrollDirection);
}

// Redraws the two weight tables. The digging toggles and the sub-board lists have their own entry
// points, SetDiggingDirection and the two list resets.
void MapToolMainMenuMode::Reset() {
  ModeBringDownRefresh();
  RefreshBossThrowObs();
}

void MapToolMainMenuMode::ModeBringDownRefresh() { bringDownGraph.Show(Level().dropBringDownProb); }

void MapToolMainMenuMode::CalculateBringDownGraph() { bringDownGraph.CalculateGraph(Level().dropBringDownProb); }

void MapToolMainMenuMode::OnChangedInputText(std::int32_t index) {
  if (index >= 0 && static_cast<std::size_t>(index) < bringDownGraph.InputBlockProb.size()) {
    if (engine::InputField* field = bringDownGraph.InputBlockProb[static_cast<std::size_t>(index)].Get()) {
      TakeWeightText(Level().dropBringDownProb, index, field->GetText());
    }
  }
  // Redraws whether or not the text was taken, so a refused entry gives way to the stored weight
  // and the sum is brought up to date.
  ModeBringDownRefresh();
}

void MapToolMainMenuMode::OnPressControlProbButton(std::string_view buttonName) {
  StepWeightByButton(Level().dropBringDownProb, buttonName);
  ModeBringDownRefresh();
}

// Walks the level's weights and indexes the widget arrays with the same i, so the level must not
// hold more throw weights than MaxBossThrowBlockCount.
void MapToolMainMenuMode::RefreshBossThrowObs() {
  const auto& weights = Level().bossThrowObsProbs;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    if (engine::InputField* field = InputBossThrowObsProb[i].Get()) field->SetTextWithoutNotify(std::to_string(weights[i]));
    if (engine::UiImage* icon = ImageBossThrowObsBlocks[i].Get()) {
      icon->color = engine::Color{1, 1, 1, weights[i] == 0 ? MapToolWeightGraph::ZERO_WEIGHT_ALPHA : 1.0f};
    }
  }
  // The throw weights are drawn by weight, not as shares of 100, so the sum is shown plainly.
  if (engine::Text* total = TextBossThrowObsTotalProb.Get()) {
    total->text = "Sum " + std::to_string(std::accumulate(weights.begin(), weights.end(), 0));
  }
}

void MapToolMainMenuMode::OnChangedBossThrowProbInputText(std::int32_t index) {
  if (index < 0 || index >= MaxBossThrowBlockCount) return;
  if (engine::InputField* field = InputBossThrowObsProb[static_cast<std::size_t>(index)].Get()) {
    // Negative input is refused, not clamped, and there is no upper limit: "250" is stored, while
    // "-5" keeps the old weight.
    if (auto value = MapToolUi::ParseInt(field->GetText()); value && *value >= 0) {
      Level().bossThrowObsProbs[static_cast<std::size_t>(index)] = *value;
    }
  }
  RefreshBossThrowObs();
}

// Changes the field and not the level, and sends no notification; the caller passes the count to
// show.
void MapToolMainMenuMode::SetBringDownKeepShowObject(std::int32_t keepShowObjectCount) {
  if (engine::InputField* field = InputFieldBringDownKeepShowObject.Get()) {
    field->SetTextWithoutNotify(std::to_string(keepShowObjectCount));
  }
}

void MapToolMainMenuMode::OnValueChangeBringDownKeepShowObject(std::string_view value) {
  if (auto parsed = MapToolUi::ParseInt(value)) {
    // The field already shows the accepted number, so a redraw is needed just for text that is not
    // an integer.
    Level().keepShowBringDownObjectCount = *parsed;
  } else {
    SetBringDownKeepShowObject(Level().keepShowBringDownObjectCount);
  }
}

// Takes the stored direction, 1 to 4. Any other value leaves the toggles as they are.
void MapToolMainMenuMode::SetDiggingDirection(std::int32_t direction) {
  if (direction < 1 || direction > 4) return;
  if (engine::Toggle* toggle = ToggleDiggingDirections[static_cast<std::size_t>(direction - 1)].Get()) {
    // Switching on with notification: if this changes the toggle, its listener writes the same
    // direction back to the level.
    toggle->SetIsOn(true);
  }
}

void MapToolMainMenuMode::OnValueChangedDiggingDirection(std::int32_t index) {
  if (index < 1 || index > 4) return;
  const engine::Toggle* toggle = ToggleDiggingDirections[static_cast<std::size_t>(index - 1)].Get();
  // A change of direction reports two toggles. Going from Down to Left, the call for Down finds it
  // off and stores nothing, and the call for Left stores 3.
  if (toggle != nullptr && toggle->IsOn()) Level().diggingScrollDirection = index;
}

// Rebuilds the entries and returns to the first sub-board. The index goes to 0 even without a
// list, so callers can rely on it.
void MapToolMainMenuMode::ResetList(engine::Dropdown* list, std::int32_t maxSize) {
  Level().currentBoardDataIndex = 0;
  if (list == nullptr) return;
  list->options.clear();
  for (std::int32_t i = 1; i <= maxSize; ++i) {
    // Entries count from 1 while board indexes count from 0: level 12 with two sub-boards shows
    // "12 - 1" and "12 - 2".
    list->options.push_back(std::to_string(Level().gid) + " - " + std::to_string(i));
  }
  // Set silently, so rebuilding the list does not reload the board; a caller that needs the reload
  // asks for it.
  list->SetValueWithoutNotify(0);
  list->RefreshShownValue();
}

// Both dropdowns' listeners end here. Choosing the current board again, or an index outside the
// level, does nothing and so avoids a needless reload.
void MapToolMainMenuMode::SelectSubLevel(std::int32_t index) {
  MapData& level = Level();
  if (index == level.currentBoardDataIndex || index < 0 || index >= level.SubMapCount()) return;
  level.currentBoardDataIndex = index;
  MapToolManager::Instance().ResetCurrentBoardData();
}

// Adds a sub-board and selects the last entry. With two boards before, the list is rebuilt with
// three and the index set to 0, then value 2 is chosen.
void MapToolMainMenuMode::NewSubLevel(engine::Dropdown* list) {
  MapData& level = Level();
  level.AddNewSubMap();
  ResetList(list, level.SubMapCount());
  if (list != nullptr) {
    // Set with notification on purpose: the listener calls SelectSubLevel, which moves the index
    // and reloads the board. Without a list, the branch below calls it directly.
    list->SetValue(level.SubMapCount() - 1);
  } else {
    SelectSubLevel(level.SubMapCount() - 1);
  }
}

// Moves through the dropdown's value, so the board changes by the same listener as a choice by
// hand.
void MapToolMainMenuMode::StepSubLevel(engine::Dropdown* list, std::int32_t delta) {
  if (list == nullptr) return;
  const int next = list->Value() + delta;
  // Stops at both ends without wrapping: with three entries, going on from value 2 is refused.
  if (next < 0 || next >= static_cast<int>(list->options.size())) return;
  list->SetValue(next);
}

void MapToolMainMenuMode::RemoveSubLevel(engine::Dropdown* list) {
  MapData& level = Level();
  // A level keeps at least one sub-board, since the current index has to name one.
  if (level.SubMapCount() <= 1) return;
  // The board to remove comes from the level's index, not from the dropdown's value, so both
  // lists' buttons remove the board being edited.
  level.RemoveSubMap(level.currentBoardDataIndex);
  ResetList(list, level.SubMapCount());
  // Called directly because ResetList has already set the index to 0 silently, and
  // SelectSubLevel(0) would see no change and return.
  MapToolManager::Instance().ResetCurrentBoardData();
}

// Rebuilds this dropdown's entries and, through ResetList, also moves the level back to its first
// sub-board.
void MapToolMainMenuMode::ResetSubLevelList(std::int32_t maxSize) { ResetList(DropDownSubLevel.Get(), maxSize); }
void MapToolMainMenuMode::OnSelectDropDownSubLevel(std::int32_t index) { SelectSubLevel(index); }
void MapToolMainMenuMode::OnPressButtonNewSubLevel() { NewSubLevel(DropDownSubLevel.Get()); }
void MapToolMainMenuMode::OnPressButtonPrevSubLevel() { StepSubLevel(DropDownSubLevel.Get(), -1); }
void MapToolMainMenuMode::OnPressButtonNextSubLevel() { StepSubLevel(DropDownSubLevel.Get(), 1); }
void MapToolMainMenuMode::OnPressButtonRemoveSubLevel() { RemoveSubLevel(DropDownSubLevel.Get()); }
// The digging family differs from the one above in its dropdown alone; both act on the same
// sub-boards and the same current index.
void MapToolMainMenuMode::ResetSubLevelListDiggingMode(std::int32_t maxSize) {
  ResetList(DropDownSubLevelDigging.Get(), maxSize);
}
void MapToolMainMenuMode::OnSelectDropDownSubLevelDiggingMode(std::int32_t index) { SelectSubLevel(index); }
// Rebuilds the digging dropdown and not the plain one, whose entries stay as they were until its
// own reset.
void MapToolMainMenuMode::OnPressButtonNewSubLevelDiggingMode() { NewSubLevel(DropDownSubLevelDigging.Get()); }
void MapToolMainMenuMode::OnPressButtonPrevSubLevelDiggingMode() { StepSubLevel(DropDownSubLevelDigging.Get(), -1); }
void MapToolMainMenuMode::OnPressButtonNextSubLevelDiggingMode() { StepSubLevel(DropDownSubLevelDigging.Get(), 1); }
void MapToolMainMenuMode::OnPressButtonRemoveSubLevelDiggingMode() { RemoveSubLevel(DropDownSubLevelDigging.Get()); }

}  // namespace game
