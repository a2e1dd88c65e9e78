// The editor manager's start-up: the cells on the board's cell objects, the sprite table of the
// palette keys, the cell templates and the region-button maps.
#include <memory>
#include <vector>
#include <string>

#include "board/model/MapData.h"
#include "editor/MapToolManager.h"
#include "engine/art/ArtCatalog.h"
#include "engine/art/Raster.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "pieces/common/PieceTemplates.h"

namespace game {

namespace {

using MenuType = MapToolMainMenu::MenuType;

// InitEditor stores these names, not entities, in the manager's fields, so they must match what
// was registered.
constexpr const char* NUMBER_LABEL_TEMPLATE = "MapToolNumberLabel";
constexpr const char* RAIL_NEXT_TEMPLATE = "MapToolRailNextLabel";
constexpr const char* RESCUE_TEMPLATE_PREFIX = "MapToolRescue_";
// The rescue figures' sizes as palette keys: "RB" + width + height.
constexpr const char* RESCUE_KEYS[] = {"RB12", "RB21", "RB24", "RB42", "RB36", "RB63", "RB48", "RB84"};
// The size of one cell in the rescue figures' arithmetic.
constexpr float CELL_UNITS = 100;

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Gives 0 for a position past the end as well as for a character that is no digit, so callers that
// need an index from 1 clamp the result.
int DigitAt(std::string_view key, std::size_t i) {
  return i < key.size() && key[i] >= '0' && key[i] <= '9' ? key[i] - '0' : 0;
}

// A copy of a picture under another name: the cells read some pictures' names (a straight
// ribbon is "H" or "V", a yarn that takes a cloth button is "yarn").
engine::SpriteRef Renamed(const engine::SpriteRef& sprite, std::string name) {
  // The copy is needed because several keys can share one picture: "GateEnter" and "GateExit" have
  // the same art, and renaming it in place would rename it for both. The reference is followed
  // without a test and must not be null.
  auto copy = std::make_shared<engine::Sprite>(*sprite);
  copy->name = std::move(name);
  return copy;
}

// The palette name of a key's picture: the key, except where the cells read the name.
std::string SpriteNameOfKey(std::string_view key) {
  if (key == "RBN01") return "H";
  if (key == "RBN02") return "V";
  if (key == "YARN") return "yarn";
  return std::string(key);
}

void RegisterLabelTemplate(const char* name, int fontSize, engine::Color colour) {
  engine::Templates& templates = engine::Templates::Get();
  // A second InitEditor finds the name and keeps the template already there.
  if (templates.Has(name)) return;
  // The lambda holds the name as a bare pointer and may run much later, so the text must outlive
  // the template. The callers pass constants, which do.
  templates.Add(name, [fontSize, colour, name](engine::Transform* parent) -> engine::Entity& {
    engine::Entity& e = engine::Entity::Create(name, parent, true);
    e.GetRectTransform()->SetSizeDelta({60, 30});
    auto& text = e.AddComponent<engine::Text>();
    text.fontSize = fontSize;
    text.bold = true;
    text.color = colour;
    text.alignment = engine::TextAnchor::MiddleCenter;
    text.horizontalOverflow = engine::Text::HorizontalOverflow::Overflow;
    // Keeps the label out of the pointer's hits, so the cell beneath it stays the object that is
    // clicked.
    text.raycastTarget = false;
    return e;
  });
}

// Reads the size from the key's two digits: "RB24" is 2 cells wide and 4 high, so 200 x 400 units.
// Here the lambda captures the name as a string by value, because the local one is gone when it
// runs.
void RegisterRescueTemplate(const std::string& key) {
  engine::Templates& templates = engine::Templates::Get();
  const std::string name = RESCUE_TEMPLATE_PREFIX + key;
  if (templates.Has(name)) return;
  const int w = DigitAt(key, 2);
  const int h = DigitAt(key, 3);
  templates.Add(name, [name, w, h](engine::Transform* parent) -> engine::Entity& {
    engine::Entity& e = engine::Entity::Create(name, parent, true);
    engine::RectTransform& rt = *e.GetRectTransform();
    // Placed by its top-left corner on the anchor cell's top-left corner, w cells right and h down.
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0, 1});
    rt.SetSizeDelta({CELL_UNITS * static_cast<float>(w), CELL_UNITS * static_cast<float>(h)});
    auto& image = e.AddComponent<engine::UiImage>();
    // The picture is the same for each size; only the rect differs.
    image.sprite = engine::ArtCatalog::Get().Sprite("Obstacle_gingerman_idle");
    image.color = {1, 1, 1, 0.8f};
    image.raycastTarget = false;
    return e;
  });
}

// An arrow pointing `dir` on a clear 64 x 64 picture (image rows run top to bottom).
engine::SpriteRef ArrowSprite(DropDirection dir, engine::Color colour, const std::string& name) {
  constexpr int SIZE = 64;
  engine::Image image(SIZE, SIZE);
  // Pointing down in picture space; turned for the other directions.
  const engine::Vec2 shape[] = {{0.42f, 0.12f}, {0.58f, 0.12f}, {0.58f, 0.52f}, {0.80f, 0.52f},
                                {0.50f, 0.88f}, {0.20f, 0.52f}, {0.42f, 0.52f}};
  std::vector<engine::Vec2> points;
  for (engine::Vec2 p : shape) {
    // Turned about the centre: the tip {0.50, 0.88} is {0, 0.38} from the middle. Right swaps the
    // axes to {0.38, 0}, which puts the tip at about pixel (56.3, 32); left gives {-0.38, 0}; up
    // mirrors y. Down matches none of the tests and keeps the shape.
    const engine::Vec2 c{p.x - 0.5f, p.y - 0.5f};
    engine::Vec2 r = c;
    if (dir == DropDirection::Up) r = {c.x, -c.y};
    if (dir == DropDirection::Right) r = {c.y, c.x};
    if (dir == DropDirection::Left) r = {-c.y, c.x};
    points.push_back({(r.x + 0.5f) * SIZE, (r.y + 0.5f) * SIZE});
  }
  for (int y = 0; y < SIZE; ++y) {
    for (int x = 0; x < SIZE; ++x) {
      // Each pixel is measured at its centre, hence the 0.5, and the points are in pixels as well.
      const float d = engine::raster::Polygon({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, points);
      engine::raster::BlendOver(image, x, y, colour, engine::raster::Coverage(d));
    }
  }
  // The image is moved into the texture here and must not be used afterwards.
  return engine::Sprite::FromTexture(engine::Texture::Create(std::move(image), engine::TextureFilter::Linear, name),
                                     100, name);
}

}  // namespace

// Builds the whole list anew on each call. The menu counts as much as the key, because
// EditSlotObject picks the edit method by menu: a key belongs under the menu whose method knows
// it. "Eraser" stands in four menus and clears something different in each.
std::vector<MapToolManager::PaletteItem> MapToolManager::PaletteItems() {
  std::vector<PaletteItem> items;
  const auto add = [&items](MenuType menu, std::string key) { items.push_back({menu, std::move(key)}); };
  // Chips: random, plain colours, the coloured specials, the colourless ones and the empty cell.
  add(MenuType::Block, "Eraser");
  add(MenuType::Block, "R");
  // The suffix is the outer loop, so the plain colours come first (N1, N2 and on), then N1H, N2H,
  // and so on through the C group.
  for (const char* special : {"", "H", "V", "B", "C"}) {
    for (int colour = 1; colour <= MapData::MaxBlockColor; ++colour) {
      add(MenuType::Block, "N" + std::to_string(colour) + special);
    }
  }
  for (const char* code : {"N0R", "N0W", "N0D", "N0O", "E"}) add(MenuType::Block, code);
  // Obstacles: walls, then every block code by family.
  for (const char* code : {"Eraser", "WH", "WV", "O1"}) add(MenuType::Obstacle, code);
  for (int hp = 1; hp <= 3; ++hp) add(MenuType::Obstacle, "O2." + std::to_string(hp));
  for (int colour = 1; colour <= 6; ++colour) add(MenuType::Obstacle, "O3." + std::to_string(colour));
  for (const char* code : {"O4", "O5", "O6", "O7"}) add(MenuType::Obstacle, code);
  for (int hp = 1; hp <= 3; ++hp) add(MenuType::Obstacle, "O8.H" + std::to_string(hp));
  for (const char* code : {"O9", "O10", "O12"}) add(MenuType::Obstacle, code);
  for (int colour = 1; colour <= 6; ++colour) {
    // Six colours with three levels each make 18 codes, from "O11.1.H1" to "O11.6.H3".
    for (int hp = 1; hp <= 3; ++hp) add(MenuType::Obstacle, "O11." + std::to_string(colour) + ".H" + std::to_string(hp));
  }
  // Starts at 0, unlike the loops above, for seven codes from "O13.0" to "O13.6".
  for (int n = 0; n <= 6; ++n) add(MenuType::Obstacle, "O13." + std::to_string(n));
  for (const char* code : {"SLOT", "B1", "B2", "J", "MK"}) add(MenuType::Slot, code);
  // EditDirectionMenu reads numbers by position and length, so the spelling matters: "KNOT.1" and
  // "CBTN.1" have their digit at index 5, "RBN01" two digits from index 3. Another length would be
  // stored as 0.
  for (const char* code : {"Eraser", "G", "GS", "GateEnter", "GateExit", "DD", "DR", "DL", "DU", "DDL", "DRL", "DLL",
                           "DUL", "BDS", "BDE", "RBN01", "RBN02", "RBN03", "RBN04", "RBN05", "RBN06", "KNOT.1",
                           "KNOT.2", "KNOT.3", "YARN", "CBTN.1", "CBTN.2", "CBTN.3", "RI1", "RI2", "RI3", "RI4",
                           "Rail", "TN1", "TN2", "TN3", "Tutorial", "Safe"}) {
    add(MenuType::Direction, code);
  }
  add(MenuType::Collect, "Eraser");
  for (const char* key : RESCUE_KEYS) add(MenuType::Collect, key);
  return items;
}

// Turns a key into its picture's name in the catalogue. The first test that fits wins. A key that
// fits none is returned unchanged, which is how the placeholders registered under their own key in
// FillSpriteTable are found.
std::string MapToolManager::ArtNameOfKey(std::string_view key) {
  // Indexed by colour minus 1, so "O3.2" takes the letter O and gives "Eff_jam_O".
  static constexpr const char* COLOUR_LETTERS = "ROYGBP";
  // Chips.
  if (key.size() == 2 && key[0] == 'N' && key[1] >= '1' && key[1] <= '6') return ChipArtName(key[1] - '1');
  if (key.size() == 3 && key[0] == 'N' && key[1] >= '1' && key[1] <= '6') {
    // The colour plays no part here: "N1H" and "N5H" both give "chip_line_h".
    switch (key[2]) {
      case 'H': return "chip_line_h";
      case 'V': return "chip_line_v";
      case 'B': return "chip_bomb";
      case 'C': return "chip_2x2";
      default: break;
    }
  }
  if (key == "N0W") return "chip_rainbow";
  if (key == "N0D") return "BringDownObjectBag";
  if (key == "N0O") return "OreoCracker";
  // Blocks.
  if (key == "O1") return "ChocolateJail";
  if (StartsWith(key, "O2.")) return "Obstacle_Crunky_lv" + std::to_string(std::max(1, DigitAt(key, 3)));
  if (StartsWith(key, "O3.")) {
    const int colour = std::clamp(DigitAt(key, 3), 1, 6);
    return std::string("Eff_jam_") + COLOUR_LETTERS[colour - 1];
  }
  if (key == "O4") return "Eff_Crow_idle";
  if (key == "O5") return "Obstacle_gingerman_idle";
  if (key == "O6") return "Obstacle_pastrybag_idle";
  if (key == "O7") return "Eff_MC_idle";
  if (StartsWith(key, "O8.H")) return "Obstacle_D_normal_lv" + std::to_string(std::clamp(DigitAt(key, 4), 1, 3));
  if (key == "O9") return "Obstacle_Slime_body_idle";
  if (key == "O10") return "Obstacle_MilkCarton";
  // Eight characters are needed to reach the level digit at index 7. "O11.4.H2" has colour 4,
  // letter G, and gives "Obstacle_Sprite_Drink_G_lv2".
  if (StartsWith(key, "O11.") && key.size() >= 8) {
    const int colour = std::clamp(DigitAt(key, 4), 1, 6);
    return std::string("Obstacle_Sprite_Drink_") + COLOUR_LETTERS[colour - 1] + "_lv" +
           std::to_string(std::clamp(DigitAt(key, 7), 1, 3));
  }
  if (key == "O12") return "Obstacle_Pocket";
  // 0 is raised to 1, so "O13.0" and "O13.1" share a picture.
  if (StartsWith(key, "O13.")) return "Obstacle_Number_Chocolate_" + std::to_string(std::max(1, DigitAt(key, 4)));
  // Cell features with art of their own.
  if (key == "B1") return "Obstacle_RockCandy_lv1";
  if (key == "B2") return "Obstacle_RockCandy_lv2";
  if (key == "YARN") return "YarnImg";
  // The digit is capped at 3, so "RBN03" to "RBN06" all give "ribbon_03_before".
  if (StartsWith(key, "RBN")) return "ribbon_0" + std::to_string(std::clamp(DigitAt(key, 4), 1, 3)) + "_before";
  if (StartsWith(key, "KNOT.")) return "Obstacle_Knot_" + std::to_string(std::clamp(DigitAt(key, 5), 1, 3));
  if (key == "GateEnter" || key == "GateExit") return "LurivanGate";
  if (StartsWith(key, "RB") && key.size() == 4) return "Obstacle_gingerman_idle";
  return std::string(key);
}

// Fills dicSpriteBlockList in layers: palette keys first, then block codes, rails and tunnels
// where a key is still missing, and last the arrows, which replace earlier entries. The markers
// are registered ahead of this because the lookups ask the catalogue for them by name.
void MapToolManager::FillSpriteTable() {
  engine::ArtCatalog& art = engine::ArtCatalog::Get();
  // The editor's own markers have no game art: plain labelled shapes.
  art.RegisterPlaceholder("G", engine::PlaceholderShape::Circle, {0.95f, 0.6f, 0.1f, 1}, "G");
  art.RegisterPlaceholder("GS", engine::PlaceholderShape::Circle, {0.85f, 0.3f, 0.6f, 1}, "GS");
  art.RegisterPlaceholder("BDS", engine::PlaceholderShape::Triangle, {0.2f, 0.7f, 0.3f, 1}, "S");
  art.RegisterPlaceholder("BDE", engine::PlaceholderShape::Triangle, {0.8f, 0.2f, 0.2f, 1}, "E");
  art.RegisterPlaceholder("Tutorial", engine::PlaceholderShape::Star, {1, 0.85f, 0.1f, 1}, "T");
  art.RegisterPlaceholder("Safe", engine::PlaceholderShape::Hexagon, {0.2f, 0.75f, 0.75f, 1}, "S");
  art.RegisterPlaceholder("WH", engine::PlaceholderShape::Box, {0.35f, 0.2f, 0.1f, 1});
  art.RegisterPlaceholder("WV", engine::PlaceholderShape::Box, {0.35f, 0.2f, 0.1f, 1});
  art.RegisterPlaceholder("J", engine::PlaceholderShape::RoundedSquare, {0.95f, 0.45f, 0.75f, 0.6f}, "J");
  art.RegisterPlaceholder("MK", engine::PlaceholderShape::RoundedSquare, {0.95f, 0.95f, 0.9f, 0.8f}, "MK");
  art.RegisterPlaceholder("SLOT", engine::PlaceholderShape::Panel, {0.9f, 0.9f, 0.95f, 1}, "SLOT");
  art.RegisterPlaceholder("Rail", engine::PlaceholderShape::Rings, {0.5f, 0.5f, 0.55f, 1}, "Rail");
  art.RegisterPlaceholder("Eraser", engine::PlaceholderShape::Box, {0.9f, 0.3f, 0.3f, 1}, "Erase");
  art.RegisterPlaceholder("R", engine::PlaceholderShape::Circle, {0.75f, 0.75f, 0.75f, 1}, "?");
  art.RegisterPlaceholder("E", engine::PlaceholderShape::Box, {0.2f, 0.2f, 0.2f, 0.5f}, "E");
  // OnSelectItem accepts only keys found in this table, so a palette key left out here could not
  // be selected.
  dicSpriteBlockList.clear();
  for (const PaletteItem& item : PaletteItems()) {
    // Keys repeat between menus, as "Eraser" does, and one entry serves them all.
    if (dicSpriteBlockList.count(item.key) != 0) continue;
    dicSpriteBlockList[item.key] = Renamed(art.Sprite(ArtNameOfKey(item.key)), SpriteNameOfKey(item.key));
  }
  // Codes the board can hold beyond the palette's (other cement variants, reloaded levels).
  for (int kind = 1; kind < BLOCK_TYPE_COUNT; ++kind) {
    const std::string code = MapData::GetBlockJsonFormat(static_cast<IBlockType>(kind));
    // Kinds without a code are skipped, and entries made from the palette keep their picture.
    if (!code.empty() && dicSpriteBlockList.count(code) == 0) {
      dicSpriteBlockList[code] = Renamed(art.Sprite(ArtNameOfKey(code)), code);
    }
  }
  for (int n = 1; n <= 12; ++n) {
    // The remainder keeps tunnel keys to one digit, the only form EditDirectionMenu takes a number
    // from. 10 gives "TN0", while 11 and 12 repeat "TN1" and "TN2" and are passed over. Rail keys
    // may have two digits.
    for (const std::string& key : {"RI" + std::to_string(n), "TN" + std::to_string(n % 10)}) {
      if (dicSpriteBlockList.count(key) == 0) dicSpriteBlockList[key] = Renamed(art.Sprite(key), key);
    }
  }
  // The drop directions are drawn arrows: the cells tint them (white, red when locked) and lay
  // them over the chip, so they are bare arrows on a clear ground.
  for (const char* key : {"DD", "DR", "DL", "DU", "DDL", "DRL", "DLL", "DUL"}) {
    // The second letter is the direction and a third one means locked: "DL" is left and white,
    // "DLL" left and red.
    const std::string_view k(key);
    const DropDirection dir = k[1] == 'R' ? DropDirection::Right : k[1] == 'L' ? DropDirection::Left
                              : k[1] == 'U' ? DropDirection::Up : DropDirection::Down;
    dicSpriteBlockList[key] = ArrowSprite(dir, k.size() == 3 ? engine::Color{1, 0.25f, 0.25f, 1} : engine::Color::White(), key);
  }
  // Down, right, left, up, in the unlocked form. The loop above has just set these keys, so the
  // lookups add no empty entries.
  SpriteDropDirection = {dicSpriteBlockList["DD"], dicSpriteBlockList["DR"], dicSpriteBlockList["DL"],
                         dicSpriteBlockList["DU"]};
}

// Sets up in order: pictures and templates, then the cells, then the region buttons. The board
// must already have a child for each cell. On a repeated call the tables and lists are emptied
// before they are filled.
void MapToolManager::InitEditor(engine::Entity& board) {
  FillSpriteTable();
  RegisterLabelTemplate(NUMBER_LABEL_TEMPLATE, 24, GENERATOR_NUMBER_COLOUR);
  RegisterLabelTemplate(RAIL_NEXT_TEMPLATE, 20, engine::Color{1, 1, 1, 1});
  PrefabGeneratorIndex = NUMBER_LABEL_TEMPLATE;
  PrefabRailNextText = RAIL_NEXT_TEMPLATE;
  dicPrefabRescueGingerMan.clear();
  for (const char* key : RESCUE_KEYS) {
    RegisterRescueTemplate(key);
    dicPrefabRescueGingerMan[key] = RESCUE_TEMPLATE_PREFIX + std::string(key);
  }
  SlotsInfo.clear();
  objBoardSlots.clear();
  for (std::int32_t i = 0; i < BOARD_MAX_ROW * BOARD_MAX_COL; ++i) {
    // Goes row by row: with 9 columns, i = 23 is x = 5, y = 2, and the object sought is "2x5", the
    // form ParseSlotName reads back.
    const std::int32_t x = i % BOARD_MAX_COL;
    const std::int32_t y = i / BOARD_MAX_COL;
    engine::Transform* cellObject = board.GetTransform().Find(std::to_string(y) + "x" + std::to_string(x));
    // All or nothing: one missing cell empties both lists and ends the set-up before the region
    // buttons, so no half-filled board remains.
    if (cellObject == nullptr) {
      SlotsInfo.clear();
      objBoardSlots.clear();
      return;
    }
    // Both lists grow together, so one index means the same cell in each.
    objBoardSlots.emplace_back(&cellObject->GetEntity());
    SlotsInfo.push_back(std::make_unique<MapToolSlot>(BoardPosition(x, y), cellObject->GetEntity()));
  }
  InitMovingButton();
  InitRotationButton();
}

}  // namespace game
