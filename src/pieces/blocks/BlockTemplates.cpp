/*
 * Turns a table of block plans into placeholder art and entity builders, so that a block can be
 * created by its template name. Plans() gives the name, look and setup of each kind.
 * RegisterBlockTemplates registers the art and wraps each plan in a builder that creates the
 * entity, adds its sprite and then runs the setup, which adds the block component and fills its
 * fields. The sprite has to come first because several setups read the renderer back. Rock candy
 * and the loose pictures are handled outside the table, and BlockTemplateNames appends them in the
 * order they are registered.
 */
#include "pieces/blocks/BlockTemplates.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/art/ArtCatalog.h"
#include "engine/art/Placeholder.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Templates.h"
#include "pieces/blocks/CandyFactory.h"
#include "pieces/blocks/ChocolateJail.h"
#include "pieces/blocks/Crunky.h"
#include "pieces/blocks/Dig.h"
#include "pieces/blocks/FruitsBox.h"
#include "pieces/blocks/DigBlank.h"
#include "pieces/blocks/GreenSlimeChild.h"
#include "pieces/blocks/GreenSlimeParent.h"
#include "pieces/blocks/MilkCarton.h"
#include "pieces/blocks/NumberChocolateBlock.h"
#include "pieces/blocks/PastryBag.h"
#include "pieces/blocks/Pocket.h"
#include "pieces/blocks/Ribbon.h"
#include "pieces/blocks/RescueFriend.h"
#include "pieces/blocks/RockCandy.h"
#include "pieces/blocks/SpriteDrink.h"
#include "pieces/blocks/Yarn.h"
#include "pieces/chips/Crow.h"
#include "pieces/chips/MagicalCrow.h"
#include "pieces/common/PieceTemplates.h"

namespace game {

namespace {

using engine::Color;
using engine::PlaceholderShape;

// Blocks that stand over a chip draw in front of it; the rest sit where a chip would.
constexpr int BLOCK_ORDER = 1;
constexpr int COVER_ORDER = 5;
// The crust lies at -1 and its overlay at 0, behind plain blocks at 1, covers at 5 and the loose
// pictures at 6.
constexpr int ROCK_CANDY_ORDER = -1;
// Indexed by colour 0 to 5. The letters become part of template and art names, so colour 2 gives
// Eff_jam_Y.
constexpr std::array<const char*, 6> COLOUR_LETTERS{"R", "O", "Y", "G", "B", "P"};

struct BlockLook {
  PlaceholderShape shape;
  Color color;
  std::string label;
  int order = BLOCK_ORDER;
};

using Setup = std::function<void(engine::Entity&)>;

// The name serves both as template name and as art name, so changing it moves both.
struct BlockPlan {
  std::string name;
  BlockLook look;
  Setup setup;
};

// The name is looked up when the entity is built, so its art must be registered by then. Each
// picture gets the same PIECE_SIZE square.
engine::SpriteRenderer& AddBlockSprite(engine::Entity& e, const std::string& art, int order) {
  auto& renderer = e.AddComponent<engine::SpriteRenderer>();
  renderer.sprite = engine::ArtCatalog::Get().Sprite(art);
  renderer.drawMode = engine::SpriteDrawMode::Sliced;
  renderer.size = {PIECE_SIZE, PIECE_SIZE};
  renderer.sortingOrder = order;
  return renderer;
}

// The returned setup adds T, stamps the kind and then runs `more`, which can therefore override
// blockType or reach the other components of the entity. Both arguments are captured by copy
// because the setup outlives this call.
template <class T>
Setup Block(IBlockType type, std::function<void(T&)> more = {}) {
  return [type, more](engine::Entity& e) {
    T& block = e.AddComponent<T>();
    block.blockType = type;
    if (more) more(block);
  };
}

// Lets the loops in Plans() compute a kind from colour, variant and level. Renumbering IBlockType
// would silently give those templates the wrong kind.
IBlockType Kind(int value) { return static_cast<IBlockType>(value); }

// Darkens the colour channels and leaves alpha alone, so translucent looks stay equally
// translucent at each level.
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Levels count from 1 here: colour 0 at level 2 gives Obstacle_Sprite_Drink_R_lv2. Registration
// and the drink setup both call this, which keeps their names in step.
std::string DrinkArt(int colour, int level) {
  return std::string("Obstacle_Sprite_Drink_") + COLOUR_LETTERS[static_cast<std::size_t>(colour)] + "_lv" +
         std::to_string(level);
}

// The crow's picture moves to a child it can hide and mirror without touching the crow itself.
engine::Ref<engine::Entity> RestingFigure(engine::Entity& crow, const std::string& art) {
  // The child inherits the sorting order of the renderer it replaces. That renderer is only
  // switched off, since leaving it on would draw the figure twice.
  engine::Entity& figure = engine::Entity::Create("ObjHide", &crow.GetTransform());
  auto* own = crow.GetComponent<engine::SpriteRenderer>();
  AddBlockSprite(figure, art, own != nullptr ? own->sortingOrder : BLOCK_ORDER);
  if (own != nullptr) own->SetEnabled(false);
  return engine::Ref<engine::Entity>(&figure);
}

// Pictures placed under a block (threads, buttons, knots), drawn over it.
constexpr std::array<const char*, 7> PICTURE_NAMES{"YarnImg",         "ribbon_01_before", "ribbon_02_before",
                                                   "ribbon_03_before", "Obstacle_Knot_1", "Obstacle_Knot_2",
                                                   "Obstacle_Knot_3"};

// Builds a new list on each call, so RegisterBlockTemplates can move the setups out of its own
// list while BlockTemplateNames reads another.
std::vector<BlockPlan> Plans() {
  std::vector<BlockPlan> plans;
  const auto add = [&plans](std::string name, BlockLook look, Setup setup) {
    plans.push_back({std::move(name), std::move(look), std::move(setup)});
  };

  const Color chocolate{0.45f, 0.27f, 0.14f, 0.85f};
  add("ChocolateJail", {PlaceholderShape::Panel, chocolate, "Jail", COVER_ORDER},
      Block<ChocolateJail>(IBlockType::ChocolateJail));
  // Colours 0 to 5 take kinds 3 to 8, and the same number becomes the colour the factory throws.
  for (int c = 0; c < 6; ++c) {
    add(std::string("Eff_jam_") + COLOUR_LETTERS[static_cast<std::size_t>(c)],
        {PlaceholderShape::Hexagon, ChipColourLook(c).color, "Jam"},
        Block<CandyFactory>(Kind(3 + c), [c](CandyFactory& f) { f.SpewCandyID = c; }));
  }
  const Color cracker{0.85f, 0.68f, 0.38f, 1};
  // Levels 1 to 3 take kinds 9 to 11 and are shaded by 1.0, 0.85 and 0.7.
  for (int lv = 1; lv <= 3; ++lv) {
    add("Obstacle_Crunky_lv" + std::to_string(lv),
        {PlaceholderShape::RoundedSquare, Shade(cracker, 1.0f - 0.15f * static_cast<float>(lv - 1)),
         "x" + std::to_string(lv)},
        Block<Crunky>(Kind(8 + lv), [lv](Crunky& b) { b.level = lv; }));
  }
  add("Obstacle_gingerman_idle", {PlaceholderShape::Star, {0.80f, 0.50f, 0.25f, 1}, "Friend"},
      Block<RescueFriend>(IBlockType::RescueFriend));
  add("Eff_Crow_idle", {PlaceholderShape::Triangle, {0.15f, 0.15f, 0.2f, 1}, "Crow"},
      Block<Crow>(IBlockType::Crow, [](Crow& c) { c.ObjHide = RestingFigure(c.GetEntity(), "Eff_Crow_idle"); }));
  add("Eff_MC_idle", {PlaceholderShape::Triangle, {0.45f, 0.2f, 0.6f, 1}, "Magic"},
      Block<MagicalCrow>(IBlockType::MagicalCrow,
                         [](MagicalCrow& c) { c.ObjHide = RestingFigure(c.GetEntity(), "Eff_MC_idle"); }));
  add("Obstacle_pastrybag_idle", {PlaceholderShape::Diamond, {0.95f, 0.85f, 0.8f, 1}, "Bag"},
      Block<PastryBag>(IBlockType::PastryBag));

  const Color soil{0.55f, 0.38f, 0.22f, 1};
  // Shared by the dig families: lv sets the starting level and the shade (1.0, 0.88, 0.76), while
  // the caller works out the kind.
  const auto dig = [&](const std::string& name, const std::string& label, int type, int lv) {
    add(name, {PlaceholderShape::Box, Shade(soil, 1.0f - 0.12f * static_cast<float>(lv - 1)), label},
        Block<Dig>(Kind(type), [lv](Dig& d) { d.level = lv; }));
  };
  // Normal digs take kinds 21 to 23 and candy digs 24 to 26, one per level.
  for (int lv = 1; lv <= 3; ++lv) {
    const std::string n = std::to_string(lv);
    dig("Obstacle_D_normal_lv" + n, "D" + n, 20 + lv, lv);
    dig("Obstacle_D_normal_Candy_lv" + n, "C" + n, 23 + lv, lv);
    // Each variant covers three kinds, one per level: b 2 at level 3 gives 26 + 3 + 3 = 32, and
    // the whole family spans 27 to 35.
    for (int b = 1; b <= 3; ++b) {
      dig("Obstacle_D_Question_b" + std::to_string(b) + "_lv" + n, "?" + n, 26 + 3 * (b - 1) + lv, lv);
    }
    // The base 42 is already level 1, hence lv - 1: g 3 at level 2 gives 42 + 6 + 1 = 49, and the
    // family spans 42 to 50.
    for (int g = 1; g <= 3; ++g) {
      dig("Obstacle_D_normal_Treasure_G" + std::to_string(g) + "_lv" + n, "T" + n, 42 + 3 * (g - 1) + (lv - 1), lv);
    }
  }
  const Color slime{0.45f, 0.80f, 0.25f, 1};
  add("Obstacle_Slime_body_idle", {PlaceholderShape::Circle, slime, "Slime"},
      Block<GreenSlimeParent>(IBlockType::GreenSlime));
  // The cover order and the reduced alpha keep the contents of the cell visible beneath it.
  add("Obstacle_Slime_idle", {PlaceholderShape::Circle, slime.WithAlpha(0.7f), "", COVER_ORDER},
      Block<GreenSlimeChild>(IBlockType::GreenSlimeChild));
  add("Obstacle_D_Blank", {PlaceholderShape::Box, {0.3f, 0.22f, 0.15f, 1}, ""}, Block<DigBlank>(IBlockType::DiggingBlank));
  add("Obstacle_MilkCarton", {PlaceholderShape::Panel, {0.95f, 0.95f, 1.0f, 1}, "Milk"},
      Block<MilkCarton>(IBlockType::MilkCarton));
  add("Obstacle_Pocket", {PlaceholderShape::Rings, {0.9f, 0.45f, 0.6f, 1}, "Pocket"}, Block<Pocket>(IBlockType::Pocket));
  // One template per colour serves all levels, unlike the crackers and digs. The kinds step by 3
  // per colour, so the provisional kind is 53 for colour 0 and 68 for colour 5.
  for (int c = 0; c < 6; ++c) {
    // The kind is set by Initialize from the colour and level the builder gives.
    add(std::string("Obstacle_Sprite_Drink_") + COLOUR_LETTERS[static_cast<std::size_t>(c)],
        {PlaceholderShape::RoundedSquare, ChipColourLook(c).color.WithAlpha(0.8f), "Soda"},
        Block<SpriteDrink>(Kind(51 + 3 * c + 2), [c](SpriteDrink& d) {
          d.DrinkID = c;
          d.spriteRenderer = d.GetComponent<engine::SpriteRenderer>();
          // Index 0 holds the art of level 1, so a level needs 1 taken off before it is used as an
          // index.
          for (std::size_t lv = 0; lv < d.levelSprites.size(); ++lv) {
            d.levelSprites[lv] = engine::ArtCatalog::Get().Sprite(DrinkArt(c, static_cast<int>(lv) + 1));
          }
        }));
  }
  add("Obstacle_Number_Chocolate", {PlaceholderShape::Panel, chocolate, "No."},
      Block<NumberChocolateBlock>(IBlockType::NumberChocolate, [](NumberChocolateBlock& b) {
        b.spriteRenderer = b.GetComponent<engine::SpriteRenderer>();
        // Index n holds the picture numbered n + 1.
        for (std::size_t n = 0; n < b.deactiveBlockSprites.size(); ++n) {
          b.deactiveBlockSprites[n] = engine::ArtCatalog::Get().Sprite("Obstacle_Number_Chocolate_" + std::to_string(n + 1));
        }
      }));
  add("Yarn", {PlaceholderShape::Rings, {0.85f, 0.3f, 0.45f, 1}, "Yarn"}, Block<Yarn>(IBlockType::Yarn));
  add("Obstacle_Ribbon", {PlaceholderShape::Panel, {0.9f, 0.25f, 0.25f, 1}, "Ribbon"}, Block<Ribbon>(IBlockType::Ribbon));
  add("Obstacle_FruitsBox", {PlaceholderShape::Box, {0.78f, 0.53f, 0.26f, 1}, "Fruits"},
      Block<FruitsBox>(IBlockType::FruitsBox, [](FruitsBox& b) { b.GetEntity().AddComponent<FruitsBoxDragEnable>(); }));
  return plans;
}

// The rock-candy crust: its own renderer over the cell and an overlay child for level changes.
engine::Entity& BuildRockCandy(engine::Transform* parent) {
  engine::Entity& e = engine::Entity::Create("RockCandy", parent);
  engine::SpriteRenderer& crust = AddBlockSprite(e, "Obstacle_RockCandy_lv1", ROCK_CANDY_ORDER);
  engine::Entity& overlay = engine::Entity::Create("Effect", &e.GetTransform());
  engine::SpriteRenderer& eff = AddBlockSprite(overlay, "Obstacle_RockCandy_lv1", ROCK_CANDY_ORDER + 1);
  // The overlay keeps the size and order just set but starts without a picture, so it draws
  // nothing until it is given one.
  eff.sprite = {};
  RockCandy& rock = e.AddComponent<RockCandy>();
  rock.crustRenderer = &crust;
  rock.effSr = &eff;
  for (int lv = 1; lv <= 3; ++lv) {
    // Pushed in level order, so sprites[0] is level 1 and sprites[2] is level 3.
    rock.sprites.push_back(engine::ArtCatalog::Get().Sprite("Obstacle_RockCandy_lv" + std::to_string(lv)));
  }
  // A new crust is invisible until its renderer is switched on.
  crust.SetEnabled(false);
  return e;
}

// Kept as a service of the Runtime, so a new Runtime starts with an unset mark and gets its own
// registration.
struct BlockTemplatesMark {
  bool registered = false;
};

}  // namespace

// Built on the first call and kept for the life of the program; it needs no Runtime and doesn't
// register anything.
const std::vector<std::string>& BlockTemplateNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const BlockPlan& plan : Plans()) out.push_back(plan.name);
    out.emplace_back("RockCandy");
    for (const char* picture : PICTURE_NAMES) out.emplace_back(picture);
    return out;
  }();
  return names;
}

void RegisterBlockTemplates() {
  engine::Runtime* rt = engine::Runtime::Installed();
  if (rt == nullptr) return;
  BlockTemplatesMark& mark = rt->Service<BlockTemplatesMark>();
  if (mark.registered) return;
  mark.registered = true;

  engine::ArtCatalog& art = engine::ArtCatalog::Get();
  engine::Templates& templates = engine::Templates::Get();
  // The art is registered before the name check, so a template that keeps its earlier builder
  // still has a placeholder under its name.
  for (BlockPlan& plan : Plans()) {
    art.RegisterPlaceholder(plan.name, plan.look.shape, plan.look.color, plan.look.label);
    if (templates.Has(plan.name)) continue;
    // The closure owns its name, order and setup because the plan list is gone once the loop ends.
    templates.Add(plan.name, [name = plan.name, order = plan.look.order,
                              setup = std::move(plan.setup)](engine::Transform* parent) -> engine::Entity& {
      engine::Entity& e = engine::Entity::Create(name, parent);
      AddBlockSprite(e, name, order);
      setup(e);
      return e;
    });
  }
  const Color rock{0.75f, 0.85f, 0.95f, 0.8f};
  for (int lv = 1; lv <= 3; ++lv) {
    art.RegisterPlaceholder("Obstacle_RockCandy_lv" + std::to_string(lv), PlaceholderShape::Diamond,
                            Shade(rock, 1.0f - 0.15f * static_cast<float>(lv - 1)), "Rock" + std::to_string(lv));
  }
  if (!templates.Has("RockCandy")) templates.Add("RockCandy", BuildRockCandy);
  for (const char* picture : PICTURE_NAMES) {
    const std::string name(picture);
    art.RegisterPlaceholder(name, PlaceholderShape::Rings, {0.85f, 0.3f, 0.45f, 1}, name);
    if (templates.Has(name)) continue;
    templates.Add(name, [name](engine::Transform* parent) -> engine::Entity& {
      engine::Entity& e = engine::Entity::Create(name, parent);
      AddBlockSprite(e, name, COVER_ORDER + 1);
      return e;
    });
  }
  // The plans register only the drink names without a level, so the 6 x 3 = 18 level pictures read
  // by the drink setup are added here.
  for (int c = 0; c < 6; ++c) {
    for (int lv = 1; lv <= 3; ++lv) {
      art.RegisterPlaceholder(DrinkArt(c, lv), PlaceholderShape::RoundedSquare, ChipColourLook(c).color.WithAlpha(0.8f),
                              "Soda" + std::to_string(lv));
    }
  }
  // These are the names the number block's setup asks for, counted from 1.
  for (int n = 1; n <= 9; ++n) {
    art.RegisterPlaceholder("Obstacle_Number_Chocolate_" + std::to_string(n), PlaceholderShape::Panel,
                            {0.45f, 0.27f, 0.14f, 0.85f}, std::to_string(n));
  }
}

}  // namespace game
