/*
 * Builds and runs the editor panel in which each generator's drop list is edited. A press on an
 * entry goes from its row to the menu, which remembers row and entry and turns that entry's frame
 * red; a chip button or number key then goes through SelectCode, which changes the row's picture
 * and writes the code to the current board. Rows find their board cell by a one-based number taken
 * from their place in the list, so list order and cell numbering have to agree.
 */
#include "editor/MapToolGeneratorMenu.h"

#include <algorithm>
#include <memory>
#include <string>

#include "editor/MapToolManager.h"
#include "editor/MapToolUi.h"
#include "engine/art/ArtCatalog.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {

namespace {

// Distance between row centres; the row panels are built 4 shorter, which leaves the gap between
// them.
constexpr float ROW_HEIGHT = 44;
// The first row's centre in the row list, whose top lies under the panel's title.
constexpr float FIRST_ROW_Y = 205;
// The chip picker has four columns beside the rows, so a level's every generator row stays free.
constexpr int PICKER_COLUMNS = 4;
// Each string is at once the button's entity name, the key for its sprite and the code written to
// the board.
constexpr std::array<std::string_view, 16> BLOCK_BUTTONS{"RA",  "N1",  "N2",  "N3",  "N4",  "N5",  "N6",  "N1H",
                                                         "N1V", "N1B", "N0R", "N0W", "N2H", "N2V", "N2B", "N0D"};

// Makes a map on first use, so the menu works before one exists. Callers fetch the board anew for
// each edit, which therefore lands on the sub-board current at that moment.
MapBoardData& CurrentBoard() {
  if (!MapData::main) MapData::main = std::make_shared<MapData>();
  return MapData::main->CurrentMapBoardData();
}

// The frame around a drop entry's picture.
engine::UiImage* EntryFrame(const GeneratorDropList& row, std::int32_t index) {
  if (index < 0 || index >= MapData::MaxDropList) return nullptr;
  const engine::UiImage* image = row.ImageDropBlocks[static_cast<std::size_t>(index)].Get();
  if (image == nullptr) return nullptr;
  // AddGenerator puts the picture directly inside its frame, so an entity inserted between the two
  // would break this lookup.
  engine::Entity* parent = image->GetEntity().Parent();
  return parent != nullptr ? parent->GetComponent<engine::UiImage>() : nullptr;
}

// Replaces the colour's own alpha, so recolouring keeps the frame's transparency. A null frame is
// ignored, which lets callers pass EntryFrame's result unchecked.
void PaintFrame(engine::UiImage* frame, engine::Color colour, float alpha) {
  if (frame == nullptr) return;
  colour.a = alpha;
  frame->color = colour;
}

}  // namespace

void GeneratorDropList::SetGeneratorNo(std::int32_t value) {
  generatorNo = value;
  if (engine::Text* label = TextGeneratorIndex.Get()) label->text = std::to_string(value);
}

void GeneratorDropList::OnPressSelectDropBlockButton(std::int32_t dropIndex) {
  MapToolManager::Instance().OnSelectGeneratorDropListToHighlight(generatorNo);
  if (MapToolGeneratorMenu* m = menu.Get()) m->OnPressSelectGeneratorDropList(*this, dropIndex);
}

void GeneratorDropList::SetBlock(std::int32_t index, const engine::SpriteRef& sprite, std::string_view block) {
  if (index < 0 || index >= MapData::MaxDropList) return;
  const auto i = static_cast<std::size_t>(index);
  // Stored before the picture is looked up, so Codes() is up to date even when the picture is
  // gone.
  codes_[i] = std::string(block);
  engine::UiImage* image = ImageDropBlocks[i].Get();
  if (image == nullptr) return;
  if (block == RANDOM_CODE) {
    image->SetEnabled(false);
    return;
  }
  image->SetEnabled(true);
  image->sprite = sprite;
}

MapToolGeneratorMenu& MapToolGeneratorMenu::Create(engine::Entity& parent) {
  using namespace MapToolUi;
  engine::Entity& panel = Panel("GeneratorMenu", parent, {0, 0}, {640, 540}).GetEntity();
  // Its first showing wires the buttons built below, so it shows once they exist.
  panel.SetActive(false);
  auto& menu = panel.AddComponent<MapToolGeneratorMenu>();
  Label("Title", panel, {-110, 250}, {400, 24}, "Generator drops", 16);
  menu.ObjGeneratorListContent = &Node("GeneratorListContent", panel, {-110, 0}, {400, 480});
  Label("TitleBlocks", panel, {215, 250}, {200, 24}, "Chips", 16);
  engine::Entity& blocks = Node("BlockListContent", panel, {215, 125}, {200, 184});
  for (std::size_t k = 0; k < BLOCK_BUTTONS.size(); ++k) {
    // Column is the remainder and row the whole quotient: k = 5 gives column 1, row 1, so x = -25
    // and y = 23.
    const float x = -75 + 50 * static_cast<float>(k % PICKER_COLUMNS);
    const float y = 69 - 46 * static_cast<float>(k / PICKER_COLUMNS);
    engine::UiImage& image = Picture(std::string(BLOCK_BUTTONS[k]), blocks, {x, y}, {42, 42}, "");
    image.raycastTarget = true;
    image.GetEntity().AddComponent<engine::Button>();
    if (BLOCK_BUTTONS[k] == GeneratorDropList::RANDOM_CODE) Label("Caption", image.GetEntity(), {0, 0}, {42, 42}, "RA", 14, DARK_LABEL_COLOUR);
  }
  menu.ObjBlockListContent = &blocks;
  panel.SetActive(true);
  return menu;
}

void MapToolGeneratorMenu::OnEnable() {
  // Wiring happens once; repeating it at each showing would add another listener per button, and
  // one press would then select several times. The flag is set even if no block list is assigned
  // yet, so that reference must be in place before the first showing.
  if (!shownOnce_) {
    shownOnce_ = true;
    if (engine::Entity* blocks = ObjBlockListContent.Get()) {
      std::vector<engine::Button*> buttons;
      blocks->CollectInChildren(buttons, true);
      const MapToolManager& manager = MapToolManager::Instance();
      for (engine::Button* button : buttons) {
        engine::Ref<engine::Entity> item(&button->GetEntity());
        if (auto* image = button->GetEntity().GetComponent<engine::UiImage>(); image != nullptr && !image->sprite) {
          image->sprite = manager.GetBlockSprite(button->GetEntity().Name());
        }
        // The listener holds the menu by plain pointer, which relies on the buttons living under
        // the menu's own panel.
        button->onClick.AddListener([this, item] {
          if (engine::Entity* e = item.Get()) OnPressSelectBlock(*e);
        });
      }
    }
  }
  if (const GeneratorDropList* row = SelectedGeneratorDropList.Get()) {
    MapToolManager::Instance().OnSelectGeneratorDropListToHighlight(row->GeneratorNo());
  }
}

// Row numbers start at 1, so 0 matches no row. The selection itself is kept, and OnEnable uses it
// to bring the highlight back.
void MapToolGeneratorMenu::OnDisable() {
  if (SelectedGeneratorDropList.Get() != nullptr) MapToolManager::Instance().OnSelectGeneratorDropListToHighlight(0);
}

std::int32_t MapToolGeneratorMenu::PressedColourKey(const std::function<bool(engine::Key)>& keyDown) {
  static constexpr std::array<engine::Key, 6> KEYS{engine::Key::Num1, engine::Key::Num2, engine::Key::Num3,
                                                   engine::Key::Num4, engine::Key::Num5, engine::Key::Num6};
  // The place in KEYS gives the colour, so the order matters: Num3 at index 2 returns 3. With Num2
  // and Num5 both down the result is 2.
  for (std::size_t i = 0; i < KEYS.size(); ++i) {
    if (keyDown(KEYS[i])) return static_cast<std::int32_t>(i) + 1;
  }
  return 0;
}

void MapToolGeneratorMenu::OnUpdate() {
  if (SelectedGeneratorDropList.Get() == nullptr) return;
  const std::int32_t colour = PressedColourKey([](engine::Key k) { return engine::Input::KeyDown(k); });
  if (colour != 0) OnKeyPressSelectBlock(colour);
}

void MapToolGeneratorMenu::OnPressSelectGeneratorDropList(GeneratorDropList& dropList, std::int32_t index) {
  if (index < 0 || index >= MapData::MaxDropList) return;
  engine::UiImage* next = EntryFrame(dropList, index);
  // Read before any painting, since both the old and the new frame are given this alpha.
  const float alpha = next != nullptr ? next->color.a : 1.0f;
  // The old frame is whitened before the new one is reddened; in the opposite order, pressing the
  // selected entry again would leave it white.
  if (GeneratorDropList* previous = SelectedGeneratorDropList.Get()) {
    PaintFrame(EntryFrame(*previous, SelectedGeneratorDropListIndex), MapToolUi::WHITE, alpha);
  }
  PaintFrame(next, MapToolUi::RED, alpha);
  SelectedGeneratorDropList = &dropList;
  SelectedGeneratorDropListIndex = index;
}

void MapToolGeneratorMenu::SelectCode(const engine::SpriteRef& sprite, const std::string& code) {
  GeneratorDropList* row = SelectedGeneratorDropList.Get();
  if (row == nullptr || SelectedGeneratorDropListIndex < 0) return;
  row->SetBlock(SelectedGeneratorDropListIndex, sprite, code);
  // The board keys drops by cell position while the row knows only its number, so the manager
  // translates. Without a matching cell the board is left untouched.
  const MapToolSlot* cell = MapToolManager::Instance().GetSlotFromGeneratorNo(row->GeneratorNo());
  if (cell == nullptr) return;
  CurrentBoard().SetGeneratorDropBlock(cell->boardPosition, SelectedGeneratorDropListIndex, code);
}

void MapToolGeneratorMenu::OnPressSelectBlock(engine::Entity& blockButton) {
  const engine::UiImage* image = blockButton.GetComponent<engine::UiImage>();
  SelectCode(image != nullptr ? image->sprite : engine::SpriteRef{}, blockButton.Name());
}

// Key 3 becomes code "N3" with the plain chip sprite of colour 3. Other ids outside the colour
// range are ignored.
void MapToolGeneratorMenu::OnKeyPressSelectBlock(std::int32_t blockId) {
  if (blockId < 1 || blockId > MapData::MaxBlockColor) return;
  SelectCode(MapToolManager::Instance().GetBlockSprite(ChipType::SimpleChip, blockId), "N" + std::to_string(blockId));
}

void MapToolGeneratorMenu::AddGenerator() {
  using namespace MapToolUi;
  engine::Entity* content = ObjGeneratorListContent.Get();
  if (content == nullptr) content = &GetEntity();
  // Taken before the row joins the list: with two rows present the new one is number 3.
  const auto number = static_cast<std::int32_t>(listGeneratorDropList.size()) + 1;
  engine::Entity& rowEntity = Panel("GeneratorList", *content, {0, 0}, {400, ROW_HEIGHT - 4}).GetEntity();
  auto& row = rowEntity.AddComponent<GeneratorDropList>();
  row.menu = this;
  row.TextGeneratorIndex = &Label("TextGeneratorIndex", rowEntity, {-180, 0}, {36, 36}, "", 18);
  for (std::int32_t i = 0; i < MapData::MaxDropList; ++i) {
    // Entries are 48 apart and 42 wide, leaving 6 between frames; entry 3 is centred at x = 14.
    engine::Entity& frame = Panel("Entry" + std::to_string(i), rowEntity, {-130 + 48 * static_cast<float>(i), 0},
                                  {42, 36}, WHITE)
                                .GetEntity();
    engine::Ref<GeneratorDropList> rowRef(&row);
    // The row is reached through a Ref checked at press time, and i is copied, so each button
    // keeps its own entry index.
    frame.AddComponent<engine::Button>().onClick.AddListener([rowRef, i] {
      if (GeneratorDropList* r = rowRef.Get()) r->OnPressSelectDropBlockButton(i);
    });
    engine::UiImage& image = Picture("Image", frame, {0, 0}, {34, 34}, "");
    image.SetEnabled(false);
    row.ImageDropBlocks[static_cast<std::size_t>(i)] = &image;
  }
  row.SetGeneratorNo(number);
  // The row must be in the list before RefreshGenerator runs, because that call moves it from {0,
  // 0} to its place.
  listGeneratorDropList.emplace_back(&row);
  RefreshGenerator();
}

// Takes the one-based row number, unlike RefreshFromMapData, which takes a zero-based index.
void MapToolGeneratorMenu::RemoveGenerator(std::int32_t generatorIndex) {
  if (generatorIndex < 1 || generatorIndex > static_cast<std::int32_t>(listGeneratorDropList.size())) return;
  const auto at = listGeneratorDropList.begin() + (generatorIndex - 1);
  if (GeneratorDropList* row = at->Get()) {
    // The selection is dropped before the row is destroyed, so no later key or chip press is aimed
    // at it.
    if (row == SelectedGeneratorDropList.Get()) {
      SelectedGeneratorDropList = nullptr;
      SelectedGeneratorDropListIndex = -1;
    }
    engine::Object::Destroy(&row->GetEntity());
  }
  // Rows behind the removed one keep their old number and position until RefreshGenerator runs.
  listGeneratorDropList.erase(at);
}

// Derives number and position from the list index: index 2 becomes number 3 at y = 205 - 88 = 117.
// An empty reference still uses up its index.
void MapToolGeneratorMenu::RefreshGenerator() {
  for (std::size_t i = 0; i < listGeneratorDropList.size(); ++i) {
    GeneratorDropList* row = listGeneratorDropList[i].Get();
    if (row == nullptr) continue;
    row->SetGeneratorNo(static_cast<std::int32_t>(i) + 1);
    row->GetTransform().SetLocalPosition({0, FIRST_ROW_Y - ROW_HEIGHT * static_cast<float>(i), 0});
  }
}

void MapToolGeneratorMenu::RefreshFromMapData(std::int32_t slotX, std::int32_t slotY, std::int32_t generatorIndex) {
  if (generatorIndex < 0 || generatorIndex >= static_cast<std::int32_t>(listGeneratorDropList.size())) return;
  GeneratorDropList* row = listGeneratorDropList[static_cast<std::size_t>(generatorIndex)].Get();
  const MapDataGeneratorDrop* drops = CurrentBoard().dicGeneratorDropBlock.Find(BoardPosition(slotX, slotY));
  if (row == nullptr || drops == nullptr) return;
  const MapToolManager& manager = MapToolManager::Instance();
  for (std::size_t i = 0; i < drops->dropBlocks.size(); ++i) {
    const MapDataDropBlock& entry = drops->dropBlocks[i];
    // Random entries are passed over; on a newly added row their picture is still hidden.
    if (entry.IsRandom()) continue;
    row->SetBlock(static_cast<std::int32_t>(i), manager.GetBlockSprite(entry.chipType, entry.chipColor), "");
  }
}

// Clears the rows and the selection only; the board's drop data is not touched.
void MapToolGeneratorMenu::Reset() {
  SelectedGeneratorDropList = nullptr;
  SelectedGeneratorDropListIndex = -1;
  for (auto& ref : listGeneratorDropList) {
    if (GeneratorDropList* row = ref.Get()) engine::Object::Destroy(&row->GetEntity());
  }
  listGeneratorDropList.clear();
}

}  // namespace game
