/*
 * Builds rows of chance fields for special generators and carries values between them and the
 * current board. A finished edit climbs from the field's item to its row and on to the menu, which
 * finds the cell by row number and stores the chance under the code's index; the row then adds up
 * its total again. Loading runs the other way, from the board's table into the fields. A field's
 * entity name is its chip code, and that name ties field, row and table together.
 */
#include "editor/MapToolGeneratorWeightedMenu.h"

#include <memory>
#include <string>

#include "board/model/MapData.h"
#include "editor/MapToolManager.h"
#include "editor/MapToolUi.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {

namespace {

// The sum at which a row's total turns white. It only steers the colour: other sums are stored as
// well.
constexpr std::int32_t FULL_CHANCE = 100;
constexpr float ROW_HEIGHT = 150;
constexpr float FIRST_ROW_Y = 160;

MapBoardData& CurrentBoard() {
  if (!MapData::main) MapData::main = std::make_shared<MapData>();
  return MapData::main->CurrentMapBoardData();
}

}  // namespace

// Passes the text on with the field's entity name as the code. If a parent or the row component is
// missing, the edit is dropped.
void GeneratorSpecialDropItems::OnEndEdit(std::string_view text) {
  // Fields sit in an item holder under their row, so the row is the holder's parent.
  engine::Entity* holder = GetEntity().Parent();
  engine::Entity* rowEntity = holder != nullptr ? holder->Parent() : nullptr;
  if (rowEntity == nullptr) return;
  if (auto* row = rowEntity->GetComponent<GeneratorSpecialDropList>()) row->OnChangeItemsProb(GetEntity().Name(), text);
}

void GeneratorSpecialDropList::SetGeneratorNo(std::int32_t value) {
  generatorNo = value;
  if (engine::Text* label = TextGeneratorIndex.Get()) label->text = std::to_string(value);
}

void GeneratorSpecialDropList::OnChangeItemsProb(std::string_view objName, std::string_view strProb) {
  // Text that gives no number counts as 0, the same rule RefreshTotalProb uses, so the stored
  // chance and the total agree.
  const std::int32_t prob = MapToolUi::ParseInt(strProb).value_or(0);
  if (MapToolGeneratorSpecialMenu* m = menu.Get()) m->SetProb(generatorNo, objName, prob);
  RefreshTotalProb();
}

// Adds up what the fields show, not what the board holds. Fields of 60 and 30 give 90 in red; a
// further 10 makes 100 and turns the label white. The sum is returned even without a label.
std::int32_t GeneratorSpecialDropList::RefreshTotalProb() {
  std::int32_t sum = 0;
  for (const auto& [code, ref] : dicItems) {
    if (const engine::InputField* field = ref.Get()) sum += MapToolUi::ParseInt(field->GetText()).value_or(0);
  }
  if (engine::Text* label = TextTotalProb.Get()) {
    label->text = std::to_string(sum);
    label->color = sum == FULL_CHANCE ? MapToolUi::WHITE : MapToolUi::RED;
  }
  return sum;
}

void GeneratorSpecialDropList::SetBlock(std::string_view block, std::int32_t prob) {
  if (block.empty()) return;
  auto it = dicItems.find(block);
  if (it == dicItems.end()) return;
  // Set without notifying, so that filling a field from board data is not taken for a user's edit.
  if (engine::InputField* field = it->second.Get()) field->SetTextWithoutNotify(std::to_string(prob));
  RefreshTotalProb();
}

MapToolGeneratorSpecialMenu& MapToolGeneratorSpecialMenu::Create(engine::Entity& parent) {
  using namespace MapToolUi;
  engine::Entity& panel = Panel("GeneratorSpecialMenu", parent, {0, 0}, {560, 540}).GetEntity();
  auto& menu = panel.AddComponent<MapToolGeneratorSpecialMenu>();
  Label("Title", panel, {0, 250}, {540, 24}, "Special generator chances", 16);
  menu.ObjGeneratorListContent = &Node("GeneratorListContent", panel, {0, 0}, {540, 480});
  return menu;
}

void MapToolGeneratorSpecialMenu::SetProb(std::int32_t generatorIndex, std::string_view blockName, std::int32_t prob) {
  // The index decides which weight is written, so a name outside the code list is turned away
  // before the board is touched.
  const int index = GetGeneratorSpecialBlockIndex(blockName);
  if (index < 0) return;
  const MapToolSlot* cell = MapToolManager::Instance().GetSlotFromGeneratorSpecialNo(generatorIndex);
  // The cell holds the weights; without it there is nowhere to keep the chance.
  if (cell == nullptr) return;
  CurrentBoard().SetGeneratorSpecialDropBlock(cell->boardPosition, index, blockName, prob);
}

void MapToolGeneratorSpecialMenu::AddGenerator() {
  using namespace MapToolUi;
  engine::Entity* content = ObjGeneratorListContent.Get();
  if (content == nullptr) content = &GetEntity();
  engine::Entity& rowEntity = Panel("GeneratorSpecialList", *content, {0, 0}, {540, ROW_HEIGHT - 6}).GetEntity();
  auto& row = rowEntity.AddComponent<GeneratorSpecialDropList>();
  row.menu = this;
  row.TextGeneratorIndex = &Label("TextGeneratorIndex", rowEntity, {-250, 50}, {36, 30}, "", 18);
  row.TextTotalProb = &Label("TextTotalProb", rowEntity, {-250, -40}, {36, 30}, "0", 16);
  engine::Entity& items = Node("Items", rowEntity, {20, 0}, {480, 140});
  for (std::size_t i = 0; i < blockListNames.size(); ++i) {
    // Nine fields to a line: i = 13 falls in column 4 of the second line, giving x = 2 and y = 0.
    const float x = -210 + 53 * static_cast<float>(i % 9);
    const float y = 46 - 46 * static_cast<float>(i / 9);
    const std::string code(blockListNames[i]);
    Label("Code" + code, items, {x, y + 13}, {50, 16}, code, 11);
    // The code must be the entity name, since OnEndEdit reports the edit under that name.
    engine::InputField& field = MakeInput(code, items, {x, y - 6}, {48, 22});
    auto& item = field.GetEntity().AddComponent<GeneratorSpecialDropItems>();
    engine::Ref<GeneratorSpecialDropItems> itemRef(&item);
    field.onEndEdit.AddListener([itemRef](const std::string& text) {
      if (GeneratorSpecialDropItems* it = itemRef.Get()) it->OnEndEdit(text);
    });
    // Keyed by code so that SetBlock can find the field; RefreshTotalProb sums over this same map.
    row.dicItems[code] = &field;
  }
  // Listed first, because RefreshGenerator numbers and places only rows in the list, and SetProb
  // needs that number to find the cell.
  listGeneratorSpecialDropList.emplace_back(&row);
  RefreshGenerator();
  row.RefreshTotalProb();
}

// Takes the one-based row number. The rows behind keep their number and place until
// RefreshGenerator runs.
void MapToolGeneratorSpecialMenu::RemoveGenerator(std::int32_t generatorIndex) {
  if (generatorIndex < 1 || generatorIndex > static_cast<std::int32_t>(listGeneratorSpecialDropList.size())) return;
  const auto at = listGeneratorSpecialDropList.begin() + (generatorIndex - 1);
  if (GeneratorSpecialDropList* row = at->Get()) engine::Object::Destroy(&row->GetEntity());
  listGeneratorSpecialDropList.erase(at);
}

// Renumbers from the list order and spaces the rows: the first three sit at y = 160, 10 and -140.
void MapToolGeneratorSpecialMenu::RefreshGenerator() {
  for (std::size_t i = 0; i < listGeneratorSpecialDropList.size(); ++i) {
    GeneratorSpecialDropList* row = listGeneratorSpecialDropList[i].Get();
    if (row == nullptr) continue;
    row->SetGeneratorNo(static_cast<std::int32_t>(i) + 1);
    // From under the title down, three rows inside the tab area.
    row->GetTransform().SetLocalPosition({0, FIRST_ROW_Y - ROW_HEIGHT * static_cast<float>(i), 0});
  }
}

void MapToolGeneratorSpecialMenu::RefreshFromMapData(std::int32_t slotX, std::int32_t slotY,
                                                     std::int32_t generatorIndex) {
  // Zero-based here, so index 0 is the row numbered 1.
  if (generatorIndex < 0 || generatorIndex >= static_cast<std::int32_t>(listGeneratorSpecialDropList.size())) return;
  GeneratorSpecialDropList* row = listGeneratorSpecialDropList[static_cast<std::size_t>(generatorIndex)].Get();
  const MapDataGeneratorSpecialDrop* table =
      CurrentBoard().dicGeneratorSpecialDropBlock.Find(BoardPosition(slotX, slotY));
  if (row == nullptr || table == nullptr) return;
  // Weight i belongs to blockListNames[i], so the table must not be longer than that list. Zero
  // chances are written too and replace what a field showed before.
  for (std::size_t i = 0; i < table->dropBlocks.size(); ++i) row->SetBlock(blockListNames[i], table->dropBlocks[i].prob);
}

// Removes the rows only; the weights on the board stay.
void MapToolGeneratorSpecialMenu::Reset() {
  for (auto& ref : listGeneratorSpecialDropList) {
    if (GeneratorSpecialDropList* row = ref.Get()) engine::Object::Destroy(&row->GetEntity());
  }
  listGeneratorSpecialDropList.clear();
}

}  // namespace game
