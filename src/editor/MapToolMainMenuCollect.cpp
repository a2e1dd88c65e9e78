/*
 * Builds the goal tab and edits the collect goals of the level held in MapData::main. The widgets
 * keep no goal data of their own: handlers change the level's collectBlocks and then call Refresh,
 * which writes the stored state back to fields, icons and the top menu. selectedBlockIndex ties
 * the goal toggles to the block list, because a click in the list applies to the goal whose toggle
 * was switched on last. Create wires the widgets while the panel is inactive, and OnEnable
 * finishes the setup once.
 */
#include "editor/MapToolMainMenuCollect.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/model/CollectBlockType.h"
#include "editor/MapToolManager.h"
#include "editor/MapToolSelectObject.h"
#include "editor/MapToolTopMenu.h"
#include "editor/MapToolUi.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiImage.h"

namespace game {

namespace {

// This key and the rescue key below must stay spelled as in GOAL_BLOCKS, because list items are
// named after those codes and SelectBlock compares the names with them.
constexpr std::string_view CLEAR_KEY = "X";
constexpr std::string_view RESCUE_KEY = "RB";
// The goal blocks offered by the list: plain chips, the goal obstacles and the special goals.
constexpr std::array<std::string_view, 16> GOAL_BLOCKS{"X",   "N1",  "N2",  "N3",  "N4", "N5", "N6", "O1",
                                                       "O2.1", "O5", "O9",  "RB", "J",  "B1", "N0D", "O13"};

// Makes an empty level when none is loaded, so the handlers can edit goals without checking for
// one.
MapData& Level() {
  if (!MapData::main) MapData::main = std::make_shared<MapData>();
  return *MapData::main;
}

bool IsAny(IBlockType block, std::initializer_list<IBlockType> kinds) {
  return std::find(kinds.begin(), kinds.end(), block) != kinds.end();
}

}  // namespace

// Turns the block code into a collect kind once, then tests the board cell by cell. A cell adds at
// most one to the result, whatever its layers or remaining hits.
std::int32_t MapToolMainMenuCollect::CountOnBoard(const MapBoardData& board, std::string_view blockType) {
  const CollectBlockType kind = MapDataCollectBlock::GetCollectBlockTypeFromString(blockType);
  std::int32_t count = 0;
  for (std::int32_t x = 0; x < MapData::MaxWidth; ++x) {
    for (std::int32_t y = 0; y < MapData::MaxHeight; ++y) {
      // Cells without a slot are not part of the playable board, so whatever data they hold is
      // left out of the count.
      if (!board.slots[x][y]) continue;
      const IBlockType block = board.blocks[x][y];
      bool counted = false;
      switch (kind) {
        case CollectBlockType::RescueGingerMan:
          counted = board.rescueGinerManSize[x][y] != RescueGingerManSize::Null;
          break;
        case CollectBlockType::RockCandy:
          // The tile value is tested, not added: a cell holding 3 still counts as one.
          counted = board.rockCandyTile[x][y] > 0;
          break;
        case CollectBlockType::Crunky:
          // The three hit-point stages are separate block types but the same goal, so two HP1
          // cells and one HP3 cell give 3.
          counted = IsAny(block, {IBlockType::Crunky_HP1, IBlockType::Crunky_HP2, IBlockType::Crunky_HP3});
          break;
        case CollectBlockType::ChocolateJail:
          counted = block == IBlockType::ChocolateJail;
          break;
        case CollectBlockType::Jelly:
          counted = !board.jellyTile[x][y];
          break;
        case CollectBlockType::DiggingCandy:
          counted = IsAny(block, {IBlockType::Digging_HP1_Collect, IBlockType::Digging_HP2_Collect,
                                  IBlockType::Digging_HP3_Collect});
          break;
        default:
          break;
      }
      count += counted ? 1 : 0;
    }
  }
  return count;
}

MapToolMainMenuCollect& MapToolMainMenuCollect::Create(engine::Entity& parent) {
  using namespace MapToolUi;
  // The goal rows above and the goal-piece lists below them, inside the tab area's 640 units, so
  // nothing reaches over the board or past the window's edge.
  engine::Entity& panel = Panel("MainMenuCollect", parent, {0, 0}, {640, 540}).GetEntity();
  // Its first showing wires the buttons built below, so it shows once they exist.
  panel.SetActive(false);
  auto& menu = panel.AddComponent<MapToolMainMenuCollect>();
  MapToolMainMenuCollect* m = &menu;
  auto& group = panel.AddComponent<engine::ToggleGroup>();
  // Lets the user click the selected goal again and end up with no goal selected, the case
  // OnChangedToggleBlocks handles by closing the lists.
  group.allowSwitchOff = true;
  for (std::size_t i = 0; i < MapData::MaxCollect; ++i) {
    // Rows go down by 55 units from 225, so the row at index 2 is at 115.
    const float y = 225 - 55 * static_cast<float>(i);
    const auto index = static_cast<std::int32_t>(i);
    engine::Toggle& toggle = MakeToggle("ToggleCollect" + std::to_string(i), panel, {-180, y}, {60, 50}, "");
    toggle.SetGroup(&group);
    // The new state is not passed on, because the handler reads it from the toggle itself.
    toggle.onValueChanged.AddListener([m, index](bool) { m->OnChangedToggleBlocks(index); });
    menu.ToggleCollectBlocks[i] = &toggle;
    menu.ImageBlocks[i] = &Picture("ImageBlock" + std::to_string(i), panel, {-120, y}, {44, 44}, "");
    engine::InputField& field = MakeInput("InputCollectCount" + std::to_string(i), panel, {-40, y}, {90, 30});
    field.onEndEdit.AddListener([m, index](const std::string&) { m->OnChangedInputText(index); });
    menu.InputCollectCount[i] = &field;
    for (const char* side : {"L", "R"}) {
      // Names such as "0L" and "2R" carry the goal index and the side, and
      // OnPressControlCountButton takes them apart again. The listener holds its own copy of the
      // string, since this one ends with the loop pass.
      const std::string name = std::to_string(i) + side;
      MakeButton(name, panel, {side[0] == 'L' ? 30.0f : 70.0f, y}, {36, 30}, side[0] == 'L' ? "-" : "+")
          .onClick.AddListener([m, name] { m->OnPressControlCountButton(name); });
    }
    MakeButton("Auto" + std::to_string(i), panel, {125, y}, {60, 30}, "Auto").onClick.AddListener([m, index] {
      m->OnPressCollectAutoSet(index);
    });
  }
  engine::Entity& list = Panel("ObjListSelectCollectBlock", panel, {0, -70}, {340, 220}).GetEntity();
  for (std::size_t k = 0; k < GOAL_BLOCKS.size(); ++k) {
    // Five items to a row: k = 7 falls in column 2 of row 1, at x = 0 and y = 25. The sixteenth
    // item starts a fourth row at y = -85.
    const float x = -130 + 65 * static_cast<float>(k % 5);
    const float y = 80 - 55 * static_cast<float>(k / 5);
    // The entity's name is the block code. OnEnable looks up the sprite by it and SelectBlock
    // stores it in the goal, so renaming an item changes what it sets.
    engine::Entity& item = Picture(std::string(GOAL_BLOCKS[k]), list, {x, y}, {50, 50}, "").GetEntity();
    auto& button = item.AddComponent<engine::Button>();
    engine::Ref<engine::Entity> ref(&item);
    button.onClick.AddListener([m, ref] {
      if (engine::Entity* e = ref.Get()) m->OnPressSelectBlock(*e);
    });
  }
  list.SetActive(false);
  menu.ObjListSelectCollectBlock = &list;
  engine::Entity& rescue = Panel("ObjListSelectRescueBear", panel, {0, -220}, {340, 70}).GetEntity();
  auto& rescueList = rescue.AddComponent<MapToolSelectObjectRescueBear>();
  // Marks the rescue list as belonging to this tab, not to one of the palette tabs.
  rescueList.menuType = MapToolMainMenu::MenuType::Collect;
  rescueList.layoutGroup = &rescue;
  for (const char* key : {"Eraser", "RB11", "RB12", "RB21", "RB22", "RB23", "RB32", "RB33"}) rescueList.AddItem(key, "");
  rescue.SetActive(false);
  menu.ObjListSelectRescueBear = &rescue;
  panel.SetActive(true);
  return menu;
}

// Does its work on the first showing alone; later showings keep the selection and the open lists
// as they were left.
void MapToolMainMenuCollect::OnEnable() {
  if (shownOnce_) return;
  shownOnce_ = true;
  Refresh();
  // The sprites of the goal list come from the editor's table, which exists once the editor runs.
  if (engine::Entity* list = ObjListSelectCollectBlock.Get()) {
    const MapToolManager& manager = MapToolManager::Instance();
    std::vector<engine::UiImage*> images;
    list->CollectInChildren(images, true);
    for (engine::UiImage* image : images) {
      // The list's own background image is collected along with the items and is skipped, as its
      // name is no block code.
      if (&image->GetEntity() != list) image->sprite = manager.GetBlockSprite(image->GetEntity().Name());
    }
    list->SetActive(false);
  }
  ShowRescueList(false);
}

// Brings the tab back to the state with no goal selected: both lists closed, the selected row's
// colour restored and the stored goals shown again.
void MapToolMainMenuCollect::Reset() {
  Refresh();
  if (engine::Entity* list = ObjListSelectCollectBlock.Get()) list->SetActive(false);
  ShowRescueList(false);
  if (selectedBlockIndex >= 0 && selectedBlockIndex < MapData::MaxCollect) {
    if (engine::Toggle* toggle = ToggleCollectBlocks[static_cast<std::size_t>(selectedBlockIndex)].Get()) {
      if (engine::Graphic* g = toggle->GetEntity().GetComponent<engine::UiImage>()) g->color = MapToolUi::PANEL_COLOUR;
    }
  }
  // Cleared last, because the lines above still need the index to find the coloured toggle. From
  // here SelectBlock ignores clicks until a goal is chosen.
  selectedBlockIndex = -1;
}

// Copies the stored goals into the widgets and never changes the level, so it can follow any edit.
// The text is set without notification to keep a redraw from acting like user input.
void MapToolMainMenuCollect::Refresh() {
  const MapData& level = Level();
  const MapToolManager& manager = MapToolManager::Instance();
  for (std::size_t i = 0; i < MapData::MaxCollect; ++i) {
    const MapDataCollectBlock& goal = level.collectBlocks[i];
    if (engine::InputField* field = InputCollectCount[i].Get()) field->SetTextWithoutNotify(std::to_string(goal.count));
    engine::UiImage* icon = ImageBlocks[i].Get();
    if (icon == nullptr) continue;
    // A goal without a code has no sprite to show, so its icon is disabled; its count field has
    // already been written above.
    if (goal.blockType.empty()) {
      icon->SetEnabled(false);
      icon->sprite = {};
      continue;
    }
    icon->SetEnabled(true);
    icon->sprite = manager.GetBlockSprite(goal.blockType);
    // A goal that has a block but a count of 0 stays visible at an alpha of 0.2, telling it apart
    // from an unused row.
    icon->color = engine::Color{1, 1, 1, goal.count != 0 ? 1.0f : ZERO_COUNT_ALPHA};
  }
  if (MapToolTopMenu* top = topMenu.Get()) top->RefreshCollect();
}

void MapToolMainMenuCollect::ShowRescueList(bool show) {
  if (engine::Entity* list = ObjListSelectRescueBear.Get()) list->SetActive(show);
}

// Runs for a toggle going on as well as off, and updates the row colour, the selection and the
// lists to match.
void MapToolMainMenuCollect::OnChangedToggleBlocks(std::int32_t index) {
  if (index < 0 || index >= MapData::MaxCollect) return;
  engine::Toggle* toggle = ToggleCollectBlocks[static_cast<std::size_t>(index)].Get();
  if (toggle == nullptr) return;
  engine::UiImage* graphic = toggle->GetEntity().GetComponent<engine::UiImage>();
  if (!toggle->IsOn()) {
    if (graphic != nullptr) graphic->color = MapToolUi::PANEL_COLOUR;
    // Another goal's toggle switched this one off: its lists are that goal's now.
    if (selectedBlockIndex != index) return;
    selectedBlockIndex = -1;
    if (engine::Entity* list = ObjListSelectCollectBlock.Get()) list->SetActive(false);
    ShowRescueList(false);
    return;
  }
  if (graphic != nullptr) graphic->color = MapToolUi::RED;
  selectedBlockIndex = index;
  if (engine::Entity* list = ObjListSelectCollectBlock.Get()) list->SetActive(true);
  // A goal that already collects rescue figures needs its figure list and board layer at once,
  // without the block being picked again.
  if (Level().collectBlocks[static_cast<std::size_t>(index)].blockType == RESCUE_KEY) {
    ShowRescueList(true);
    MapToolManager::Instance().ToggleShowRescueBearLayer(true);
  }
}

void MapToolMainMenuCollect::OnPressSelectBlock(engine::Entity& blockButton) {
  SelectBlock(blockButton, engine::Input::KeyHeld(engine::Key::LeftShift));
}

// Applies a list item to the selected goal, and does nothing when no goal is selected. The clear
// item is tested before the modifier, so it clears with or without Shift.
void MapToolMainMenuCollect::SelectBlock(engine::Entity& blockButton, bool leftShift) {
  if (selectedBlockIndex < 0 || selectedBlockIndex >= MapData::MaxCollect) return;
  ShowRescueList(false);
  const auto i = static_cast<std::size_t>(selectedBlockIndex);
  MapDataCollectBlock& goal = Level().collectBlocks[i];
  const std::string& name = blockButton.Name();
  if (name == CLEAR_KEY) {
    goal.blockType.clear();
    goal.count = 0;
  } else if (leftShift) {
    MapToolSelectObject::OpenBlockTypeSearch(MapToolSelectObject::SearchType::Collect, name);
    // The goal has not been touched on this path, so there is nothing to redraw.
    return;
  } else {
    // The count is kept when the block changes: a goal of 12 stays at 12 with its new code. After
    // a clear the count is 0, so the new icon appears faint until a count is set.
    goal.blockType = name;
    if (name == RESCUE_KEY) {
      ShowRescueList(true);
      MapToolManager::Instance().ToggleShowRescueBearLayer(true);
    }
  }
  Refresh();
}

// Takes the count from the field's text once editing ends, then redraws so that the field shows
// what was really stored.
void MapToolMainMenuCollect::OnChangedInputText(std::int32_t index) {
  if (index < 0 || index >= MapData::MaxCollect) return;
  const auto i = static_cast<std::size_t>(index);
  MapDataCollectBlock& goal = Level().collectBlocks[i];
  engine::InputField* field = InputCollectCount[i].Get();
  const auto value = field != nullptr ? MapToolUi::ParseInt(field->GetText()) : std::nullopt;
  if (!value) {
    // Not a number (an empty field included): the stored count stays and is shown again.
    Refresh();
    return;
  }
  // A count needs a block to belong to: "12" on a row without a code is stored as 0, and so is
  // "-3" on any row.
  if (*value > 0 && !goal.blockType.empty()) {
    goal.count = *value;
  } else {
    goal.count = 0;
  }
  Refresh();
}

void MapToolMainMenuCollect::OnPressControlCountButton(std::string_view buttonName) {
  const auto index = MapToolUi::IndexFromName(buttonName, 0, MapData::MaxCollect);
  if (!index) return;
  MapDataCollectBlock& goal = Level().collectBlocks[static_cast<std::size_t>(*index)];
  if (!goal.blockType.empty()) {
    // The side is read from the second character, which relies on the goal index being a single
    // digit.
    const bool down = buttonName.size() > 1 && buttonName[1] == 'L';
    // Stops at 0 going down and has no upper limit: "1L" on a count of 0 leaves 0, "1R" makes it
    // 1.
    goal.count = std::max(0, goal.count + (down ? -1 : 1));
  }
  Refresh();
}

// Sets the goal to the number of matching cells on the current sub-board; other sub-boards of the
// level are not added in.
void MapToolMainMenuCollect::OnPressCollectAutoSet(std::int32_t index) {
  if (index < 0 || index >= MapData::MaxCollect) return;
  MapDataCollectBlock& goal = Level().collectBlocks[static_cast<std::size_t>(index)];
  if (goal.blockType.empty()) return;
  const std::int32_t count = CountOnBoard(Level().CurrentMapBoardData(), goal.blockType);
  // Nothing found, or a kind that CountOnBoard does not count, leaves a count typed by hand in
  // place.
  if (count <= 0) return;
  goal.count = count;
  Refresh();
}

}  // namespace game
