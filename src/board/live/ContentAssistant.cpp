#include "board/live/ContentAssistant.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/live/Slot.h"
#include "board/live/SlotForChip.h"
#include "board/live/SlotGravity.h"
#include "board/live/Wall.h"
#include "engine/art/ArtCatalog.h"
#include "engine/art/Placeholder.h"
#include "engine/core/Runtime.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Templates.h"
#include "pieces/common/BoardDecorations.h"
#include "pieces/common/PieceTemplates.h"

namespace game {

namespace {

using engine::Color;
using engine::PlaceholderShape;

// Drawing order on the board: the cells under everything, their layers over them, then the
// pieces (chips and blocks at 0), then the edge pieces and markers.
constexpr int SLOT_ORDER = -20;
// The frame over the cells' edges, under every layer and piece standing in the cells.
constexpr int OUTLINE_ORDER = -19;
constexpr int EMPTY_LAYER_ORDER = -18;
constexpr int JELLY_ORDER = -17;
constexpr int MILK_ORDER = -16;
constexpr int FIGURE_ORDER = -12;
constexpr int WALL_ORDER = 8;
constexpr int MARKER_ORDER = 9;
constexpr int GATE_ORDER = 10;
constexpr int EFFECT_ORDER = 20;

constexpr float CELL = PIECE_SIZE;
constexpr float WALL_THICKNESS = 10.0f;
// A straight frame piece overlaps its neighbours by 2 units each side; a diagonal joint sits 19
// units off its grid point and must still reach 34 units past it.
constexpr float OUTLINE_STRAIGHT = CELL + 4.0f;
constexpr float OUTLINE_JOINT = 2.0f * (19.0f + 36.0f);

engine::SpriteRenderer& AddSprite(engine::Entity& e, const std::string& art, engine::Vec2 size, int order,
                                  Color tint = Color::White()) {
  auto& r = e.AddComponent<engine::SpriteRenderer>();
  r.sprite = engine::ArtCatalog::Get().Sprite(art);
  r.drawMode = engine::SpriteDrawMode::Sliced;
  r.size = size;
  r.sortingOrder = order;
  r.color = tint;
  return r;
}

// A template whose root carries one sprite of its own art name, plus whatever `extra` adds.
template <class Extra>
void AddSpriteTemplate(std::vector<std::string>& names, std::string name, engine::Vec2 size, int order, Extra extra) {
  names.push_back(name);
  if (engine::Templates::Get().Has(name)) return;
  engine::Templates::Get().Add(name, [name, size, order, extra](engine::Transform* parent) -> engine::Entity& {
    engine::Entity& e = engine::Entity::Create(name, parent);
    AddSprite(e, name, size, order);
    extra(e);
    return e;
  });
}

void AddSpriteTemplate(std::vector<std::string>& names, std::string name, engine::Vec2 size, int order) {
  AddSpriteTemplate(names, std::move(name), size, order, [](engine::Entity&) {});
}

void AddSlotTemplate(std::vector<std::string>& names, const std::string& name) {
  names.push_back(name);
  if (engine::Templates::Get().Has(name)) return;
  engine::Templates::Get().Add(name, [name](engine::Transform* parent) -> engine::Entity& {
    engine::Entity& e = engine::Entity::Create(name, parent);
    // The renderer first: the slot takes it when it wakes.
    AddSprite(e, name == "SlotEmptyRail" ? "board_slot_rail" : "board_slot_0", {CELL, CELL}, SLOT_ORDER);
    // The slot before its holder and gravity, which take it when they wake; the slot's own links
    // to them are set here since they come later.
    Slot& slot = e.AddComponent<Slot>();
    slot.slotForChip = &e.AddComponent<SlotForChip>();
    slot.slotGravity = &e.AddComponent<SlotGravity>();
    // The board input picks the cell under the pointer, and through it the cell's chip.
    e.AddComponent<engine::BoxCollider2D>().size = {CELL, CELL};
    return e;
  });
}

void RegisterLooks() {
  engine::ArtCatalog& art = engine::ArtCatalog::Get();
  // The checkerboard of the cells: two close tints, so the chips stay the eye-catcher.
  art.RegisterPlaceholder("board_slot_0", PlaceholderShape::RoundedSquare, {0.20f, 0.24f, 0.42f, 0.92f});
  art.RegisterPlaceholder("board_slot_1", PlaceholderShape::RoundedSquare, {0.26f, 0.31f, 0.52f, 0.92f});
  art.RegisterPlaceholder("board_slot_rail", PlaceholderShape::RoundedSquare, {0.45f, 0.34f, 0.24f, 0.92f}, "=");
  art.RegisterPlaceholder("Wall", PlaceholderShape::Box, {0.55f, 0.32f, 0.16f, 1});
  art.RegisterPlaceholder("MilkLayer", PlaceholderShape::RoundedSquare, {0.97f, 0.97f, 0.93f, 0.8f});
  art.RegisterPlaceholder("MilkLayer_Bubble", PlaceholderShape::Rings, {1, 1, 1, 0.7f});
  art.RegisterPlaceholder("JellyLayer", PlaceholderShape::RoundedSquare, {0.92f, 0.36f, 0.75f, 0.6f});
  art.RegisterPlaceholder("BringDownEndInfo", PlaceholderShape::Triangle, {0.35f, 0.85f, 0.45f, 1}, "v");
  art.RegisterPlaceholder("BringDownStartInfo", PlaceholderShape::Triangle, {0.95f, 0.75f, 0.25f, 1}, "v");
  art.RegisterPlaceholder("CowBell", PlaceholderShape::Circle, {0.95f, 0.82f, 0.2f, 1}, "Bell");
  art.RegisterPlaceholder("LurivanGate", PlaceholderShape::Panel, {0.3f, 0.75f, 0.95f, 1}, "Gate");
  art.RegisterPlaceholder("Eff_straw_arrow2", PlaceholderShape::Triangle, {0.95f, 0.3f, 0.3f, 1}, "^");
  art.RegisterPlaceholder("TutorialGuideCursor", PlaceholderShape::Circle, {1.0f, 0.95f, 0.85f, 0.95f}, "Tap");
  art.RegisterPlaceholder("TutorialOutlineEffect", PlaceholderShape::Box, {1.0f, 1.0f, 0.6f, 1});
  art.RegisterPlaceholder("DragLine", PlaceholderShape::RoundedSquare, {1.0f, 0.9f, 0.4f, 0.9f});
  art.RegisterPlaceholder("Eff_QZmode_fillmilk", PlaceholderShape::Rings, {1, 1, 1, 0.9f});
  for (const char* figure : {"Eff_Saveginger_21", "Eff_Saveginger_42", "Eff_Saveginger_63", "Eff_Saveginger_84"}) {
    art.RegisterPlaceholder(figure, PlaceholderShape::Panel, {0.78f, 0.52f, 0.3f, 0.85f}, "Ginger");
  }
}

const char* const PORTAL_LETTERS[6] = {"R", "O", "Y", "G", "B", "P"};

std::vector<std::string> Register() {
  std::vector<std::string> names;
  RegisterLooks();
  AddSlotTemplate(names, "SlotEmpty");
  AddSlotTemplate(names, "SlotEmptyRail");
  // A vertical bar on a cell's right edge; the builder turns it for a top edge.
  AddSpriteTemplate(names, "Wall", {WALL_THICKNESS, CELL}, WALL_ORDER,
                    [](engine::Entity& e) { e.AddComponent<Wall>(); });
  AddSpriteTemplate(names, "MilkLayer", {CELL, CELL}, MILK_ORDER, [](engine::Entity& e) {
    // The slot shows and hides the first child with the layer.
    engine::Entity& bubble = engine::Entity::Create("Bubble", &e.GetTransform());
    AddSprite(bubble, "MilkLayer_Bubble", {CELL * 0.5f, CELL * 0.5f}, MILK_ORDER + 1);
  });
  AddSpriteTemplate(names, "JellyLayer", {CELL, CELL}, JELLY_ORDER);
  AddSpriteTemplate(names, "BringDownEndInfo", {CELL * 0.5f, CELL * 0.35f}, MARKER_ORDER,
                    [](engine::Entity& e) { e.AddComponent<AnimationBringdownExit>(); });
  AddSpriteTemplate(names, "BringDownStartInfo", {CELL * 0.5f, CELL * 0.35f}, MARKER_ORDER,
                    [](engine::Entity& e) { e.AddComponent<AnimationBringdownEntry>(); });
  AddSpriteTemplate(names, "CowBell", {CELL * 0.5f, CELL * 0.5f}, MARKER_ORDER);
  AddSpriteTemplate(names, "LurivanGate", {CELL, CELL * 0.6f}, GATE_ORDER);
  AddSpriteTemplate(names, "Eff_straw_arrow2", {CELL * 0.5f, CELL * 0.5f}, GATE_ORDER + 1,
                    [](engine::Entity& e) { e.AddComponent<AnimationLurivanExit>(); });
  for (int colour = 0; colour < 6; ++colour) {
    const std::string name = std::string("EffPotal") + PORTAL_LETTERS[colour];
    const engine::PlaceholderLook look = ChipColourLook(colour);
    engine::ArtCatalog::Get().RegisterPlaceholder(name, PlaceholderShape::Rings, look.color);
    AddSpriteTemplate(names, name, {CELL * 0.7f, CELL * 0.7f}, MARKER_ORDER,
                      [](engine::Entity& e) { e.AddComponent<AnimationRailPortal>(); });
  }
  // Drawn upright (one column, two rows per unit); the builder turns the wide footprints.
  for (int unit = 1; unit <= 4; ++unit) {
    const std::string name = "Eff_Saveginger_" + std::to_string(2 * unit) + std::to_string(unit);
    AddSpriteTemplate(names, name, {CELL * static_cast<float>(unit), CELL * static_cast<float>(2 * unit)},
                      FIGURE_ORDER, [](engine::Entity& e) { e.AddComponent<AnimationGingermanUnderTile>(); });
  }
  AddSpriteTemplate(names, "Eff_QZmode_fillmilk", {CELL, CELL}, EFFECT_ORDER);
  AddSpriteTemplate(names, "BlockCrush", {CELL, CELL}, EFFECT_ORDER);
  AddSpriteTemplate(names, "Eff_Finale", {CELL * 2, CELL * 2}, EFFECT_ORDER);
  AddSpriteTemplate(names, "Eff_DB_booster", {CELL, CELL}, EFFECT_ORDER);
  AddSpriteTemplate(names, "Obstacle_pastrybag_tray", {CELL, CELL}, EMPTY_LAYER_ORDER);
  // The frame pieces, each drawn about its own place (a grid point, or a point beside it toward a
  // cell), large enough to reach halfway to the next grid point so that neighbours overlap.
  // The straight pieces are centred on their grid point; a diagonal joint reaches into two cells.
  for (const char* straight : {"HT", "HB", "VL", "VR"}) {
    AddSpriteTemplate(names, std::string("BoardOutline_") + straight, {OUTLINE_STRAIGHT, OUTLINE_STRAIGHT}, OUTLINE_ORDER);
  }
  for (const char* corner : {"LT", "RT", "LB", "RB", "RoundLT", "RoundRT", "RoundLB", "RoundRB", "LT_Edge", "RT_Edge",
                             "LB_Edge", "RB_Edge"}) {
    AddSpriteTemplate(names, std::string("BoardOutline_") + corner, {CELL, CELL}, OUTLINE_ORDER);
  }
  for (const char* joint : {"LT_RB", "RT_LB"}) {
    AddSpriteTemplate(names, std::string("BoardOutline_") + joint, {OUTLINE_JOINT, OUTLINE_JOINT}, OUTLINE_ORDER);
  }
  // The tutorial's hand and one edge of its frame (a vertical bar, turned for the top and bottom),
  // named by the level controller's tutorial templates.
  AddSpriteTemplate(names, "TutorialGuideCursor", {CELL * 0.8f, CELL * 0.8f}, EFFECT_ORDER);
  AddSpriteTemplate(names, "TutorialOutlineEffect", {CELL * 0.12f, CELL}, EFFECT_ORDER - 1);
  // A vertical bar of the fruit box's drag line, half a cell long each side of its centre.
  AddSpriteTemplate(names, "DragLine", {CELL * 0.2f, CELL}, MARKER_ORDER);
  return names;
}

struct BoardTemplateState {
  bool registered = false;
  std::vector<std::string> names;
};

BoardTemplateState& State() {
  if (engine::Runtime* rt = engine::Runtime::Installed()) return rt->Service<BoardTemplateState>();
  static BoardTemplateState detached;
  return detached;
}

void EnsureRegistered() {
  // The piece templates first: their builders carry the block components, and a name both
  // register keeps the piece builder.
  RegisterPieceTemplates();
  RegisterBoardTemplates();
}

}  // namespace

void RegisterBoardTemplates() {
  BoardTemplateState& state = State();
  if (state.registered) return;
  state.registered = true;
  state.names = Register();
}

const std::vector<std::string>& BoardTemplateNames() {
  RegisterBoardTemplates();
  return State().names;
}

void ContentAssistant::OnCreate() {
  main = this;
  EnsureRegistered();
  content.clear();
  for (const std::string& name : cItems) {
    if (std::find(content.begin(), content.end(), name) == content.end()) content.push_back(name);
  }
}

void ContentAssistant::OnDestroy() {
  if (main.Get() == this) main = nullptr;
}

bool ContentAssistant::HasItem(std::string_view key) {
  EnsureRegistered();
  if (ContentAssistant* ca = main.Get(); ca && !ca->content.empty()) {
    if (std::find(ca->content.begin(), ca->content.end(), key) == ca->content.end()) return false;
  }
  return engine::Templates::Get().Has(key);
}

engine::Entity* ContentAssistant::GetItem(std::string_view key) {
  EnsureRegistered();
  if (ContentAssistant* ca = main.Get(); ca && !ca->content.empty()) {
    if (std::find(ca->content.begin(), ca->content.end(), key) == ca->content.end()) return nullptr;
  }
  return engine::Templates::Get().Build(key);
}

engine::Entity* ContentAssistant::GetItem(std::string_view key, engine::Vec3 position) {
  engine::Entity* e = GetItem(key);
  if (!e) return nullptr;
  e->GetTransform().SetPosition(position);
  if (ContentAssistant* ca = main.Get()) ca->zObj = e;
  return e;
}

engine::Entity* ContentAssistant::GetItem(std::string_view key, engine::Vec3 position, engine::Vec3 rotation) {
  engine::Entity* e = GetItem(key, position);
  if (e) e->GetTransform().SetEuler(rotation);
  return e;
}

}  // namespace game
