#include "pieces/common/PieceTemplates.h"

#include <array>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "engine/art/ArtCatalog.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Templates.h"
#include "pieces/blocks/BlockTemplates.h"
#include "pieces/chips/ChipTemplates.h"
#include "pieces/common/BoardDecorations.h"
#include "pieces/common/ChipAnimationEvent.h"
#include "pieces/common/GetBlockEffect.h"
#include "pieces/common/ParticleEffect.h"
#include "pieces/common/SpawnStringBlock.h"
#include "pieces/common/SpawnStringEffect.h"
#include "pieces/common/SpawnStringGamePlaying.h"

namespace game {

namespace {

using engine::Color;
using engine::PlaceholderLook;
using engine::PlaceholderShape;

struct ColourArt {
  const char* art;
  PlaceholderShape shape;
  Color color;
};

// The shapes follow the chip drawings, so a placeholder of a colour looks like that colour's chip.
constexpr std::array<ColourArt, 6> COLOURS{{
    {"chip_red", PlaceholderShape::Circle, {0.90f, 0.22f, 0.21f, 1}},
    {"chip_orange", PlaceholderShape::Hexagon, {0.98f, 0.55f, 0.0f, 1}},
    {"chip_yellow", PlaceholderShape::Star, {0.99f, 0.85f, 0.21f, 1}},
    {"chip_green", PlaceholderShape::RoundedSquare, {0.26f, 0.63f, 0.28f, 1}},
    {"chip_blue", PlaceholderShape::Diamond, {0.12f, 0.53f, 0.90f, 1}},
    {"chip_purple", PlaceholderShape::Triangle, {0.56f, 0.14f, 0.67f, 1}},
}};

constexpr Color COLOURLESS{1.0f, 0.92f, 0.55f, 1};
constexpr const char* PLUS_MOVE_BADGE = "chip_badge_plus_move";
constexpr float BADGE_SCALE = 0.62f;
constexpr int PIECE_ORDER = 0;
constexpr int EFFECT_ORDER = 20;
// A moving or turning region's glow lies over the cells and under the chips and obstacles
// whatever was made first: it is drawn anew after every slide and turn, after the chips.
constexpr int REGION_GLOW_ORDER = -11;

enum class Recipe {
  Chip,            // one sprite
  SpecialChip,     // the colour's chip with a badge over it
  MakeEffect,      // the chip being made, with a spark burst its owner removes
  Piece,           // a placeholder sprite
  Burst,           // particles that remove themselves when spent
  SpriteEffect,    // a placeholder sprite its spawner moves and removes
  CollectedBlock,  // GetBlockEffect with its picture
  BoardGlow,       // the board-edge glow
};

struct TemplatePlan {
  std::string name;
  Recipe recipe = Recipe::SpriteEffect;
  int colour = -1;
  std::string art;    // the root picture
  std::string badge;  // SpecialChip and MakeEffect: drawn over the root picture
  bool ownLook = false;
  PlaceholderLook look;
  float size = PIECE_SIZE;
  // The "Blocks" pool kind, whose chip class the template carries; -1 for the other pools.
  std::int32_t blockKey = -1;
};

bool IsColour(int colour) { return colour >= 0 && colour < 6; }

Color ColourOf(int colour) { return IsColour(colour) ? COLOURS[static_cast<std::size_t>(colour)].color : COLOURLESS; }

// A label short enough to read on a placeholder: the name without its family prefix.
std::string ShortLabel(const std::string& name) {
  for (const char* prefix : {"Obstacle_", "Effect_", "Eff_", "FX_", "Eff"}) {
    const std::string p(prefix);
    if (name.size() > p.size() && name.compare(0, p.size(), p) == 0) return name.substr(p.size());
  }
  return name;
}

TemplatePlan WithLook(std::string name, Recipe recipe, PlaceholderShape shape, Color color, std::string label,
                      int colour = -1) {
  TemplatePlan s;
  s.recipe = recipe;
  s.colour = colour;
  s.art = name;
  s.ownLook = true;
  s.look = {shape, color, std::move(label)};
  s.name = std::move(name);
  return s;
}

// A look in the colour's own shape, so coloured effects stay apart without their colour.
TemplatePlan ColouredLook(std::string name, Recipe recipe, int colour, std::string label) {
  const PlaceholderLook base = ChipColourLook(colour);
  return WithLook(std::move(name), recipe, base.shape, base.color, std::move(label), colour);
}

TemplatePlan BlockPlan(std::int32_t key, const std::string& name) {
  const auto run = [key](std::int32_t first) { return key - first; };
  TemplatePlan s;
  s.name = name;
  if (key >= 0 && key <= 5) {
    s.recipe = Recipe::Chip;
    s.colour = key;
    s.art = ChipArtName(key);
  } else if (key == 24 || key == 25) {
    s.recipe = Recipe::Chip;
    s.art = "chip_rainbow";
  } else if ((key >= 6 && key <= 23) || (key >= 51 && key <= 56) || (key >= 89 && key <= 94)) {
    s.recipe = Recipe::SpecialChip;
    s.colour = key >= 89 ? run(89) : key >= 51 ? run(51) : (key - 6) % 6;
    s.art = ChipArtName(s.colour);
    s.badge = key >= 89   ? "chip_2x2"
              : key >= 51 ? PLUS_MOVE_BADGE
              : key < 12  ? "chip_bomb"
              : key < 18  ? "chip_line_h"
                          : "chip_line_v";
  } else if ((key >= 57 && key <= 74) || (key >= 95 && key <= 100)) {
    s.recipe = Recipe::MakeEffect;
    s.colour = key >= 95 ? run(95) : (key - 57) % 6;
    s.art = ChipArtName(s.colour);
    s.badge = key >= 95 ? "chip_2x2" : key < 63 ? "chip_bomb" : key < 69 ? "chip_line_h" : "chip_line_v";
  } else if (key == 76) {
    s.recipe = Recipe::MakeEffect;
    s.art = "chip_rainbow";
  } else if (key == 78) {
    s = WithLook(name, Recipe::MakeEffect, PlaceholderShape::Rings, COLOURLESS, "R+R");
  } else if (key >= 27 && key <= 29) {
    static const std::array<const char*, 3> labels{"Hat", "Bag", "Shoes"};
    s = WithLook(name, Recipe::Piece, PlaceholderShape::Box, {0.62f, 0.42f, 0.25f, 1},
                 labels[static_cast<std::size_t>(run(27))]);
  } else if (key == 87) {
    s = WithLook(name, Recipe::Piece, PlaceholderShape::Rings, {0.24f, 0.16f, 0.12f, 1}, "Oreo");
  } else if (key == 88) {
    s = WithLook(name, Recipe::Piece, PlaceholderShape::Box, {0.45f, 0.27f, 0.14f, 1}, "Choco");
  } else {
    // The combination pieces: what shows of them is their effects.
    static const std::array<std::pair<std::int32_t, const char*>, 14> mixLabels{{
        {30, "B+B"},
        {31, "H+V"},
        {32, "B+H"},
        {33, "B+V"},
        {34, "R+C"},
        {35, "R+R"},
        {36, "R+B"},
        {37, "R+H"},
        {38, "R+V"},
        {46, "2+2"},
        {47, "2+R"},
        {48, "2+H"},
        {49, "2+V"},
        {50, "2+B"},
    }};
    std::string label = ShortLabel(name);
    for (const auto& [k, text] : mixLabels) {
      if (k == key) label = text;
    }
    s = WithLook(name, Recipe::Piece, PlaceholderShape::Rings, {0.75f, 0.75f, 0.95f, 1}, label);
  }
  return s;
}

bool IsBurstEffect(std::int32_t key) {
  return (key >= 0 && key <= 23) || (key >= 25 && key <= 29) || (key >= 38 && key <= 43) || (key >= 68 && key <= 73) ||
         key == 87 || key == 111 || (key >= 118 && key <= 121) || key == 124 || (key >= 125 && key <= 133) ||
         key == 153 || (key >= 173 && key <= 178) || key == 185;
}

int EffectColour(std::int32_t key) {
  if (key >= 0 && key <= 23) return key % 6;
  const std::array<std::int32_t, 6> runs{32, 38, 68, 91, 97, 173};
  for (std::int32_t first : runs) {
    if (key >= first && key < first + 6) return key - first;
  }
  if (key >= 179 && key <= 184) return key - 179;
  return -1;
}

TemplatePlan EffectPlan(std::int32_t key, const std::string& name) {
  if (key == static_cast<std::int32_t>(SpawnStringEffectType::FXGetBlock)) {
    TemplatePlan s = WithLook(name, Recipe::CollectedBlock, PlaceholderShape::Rings, COLOURLESS, "Get");
    return s;
  }
  if (key == static_cast<std::int32_t>(SpawnStringEffectType::RainbowThrow)) {
    // A small spark: the bolt grows up to 1.8 times on its way, and many fly at once.
    TemplatePlan s = WithLook(name, Recipe::SpriteEffect, PlaceholderShape::Star, {1.0f, 0.97f, 0.75f, 1}, "");
    s.size = 0.4f * PIECE_SIZE;
    return s;
  }
  const int colour = EffectColour(key);
  const Recipe recipe = IsBurstEffect(key) ? Recipe::Burst : Recipe::SpriteEffect;
  TemplatePlan s =
      IsColour(colour)
          ? ColouredLook(name, recipe, colour, recipe == Recipe::Burst ? "" : ShortLabel(name))
          : WithLook(name, recipe, recipe == Recipe::Burst ? PlaceholderShape::Star : PlaceholderShape::Box,
                     recipe == Recipe::Burst ? COLOURLESS : engine::ColorFromName(name),
                     recipe == Recipe::Burst ? "" : ShortLabel(name));
  // Texts and purchase effects fly over the board and read from afar.
  if ((key >= 105 && key <= 107) || (key >= 134 && key <= 142)) s.size = 2.0f * PIECE_SIZE;
  // The make-a-special-chip goals' flights keep their table names; their pictures have plain file names.
  if (key == static_cast<std::int32_t>(SpawnStringEffectType::CollectMakeCandyBlock)) s.art = "collect_make_candy_block";
  if (key == static_cast<std::int32_t>(SpawnStringEffectType::CollectMakeRainbowBlock)) s.art = "collect_make_rainbow_block";
  // The chameleon wears its idle effect at 35 times the effect's own scale.
  if (key == static_cast<std::int32_t>(SpawnStringEffectType::ChameleonChipIdle)) s.size = PIECE_SIZE / 35.0f;
  return s;
}

TemplatePlan GamePlayingPlan(std::int32_t key, const std::string& name) {
  if (key == static_cast<std::int32_t>(SpawnStringGamePlayingType::MovableBoardEffect)) {
    return WithLook(name, Recipe::BoardGlow, PlaceholderShape::Rings, {1.0f, 0.95f, 0.7f, 0.8f}, "");
  }
  return WithLook(name, Recipe::SpriteEffect, PlaceholderShape::Box, engine::ColorFromName(name), ShortLabel(name));
}

std::vector<TemplatePlan> AllPlans() {
  std::vector<TemplatePlan> plans;
  std::set<std::string> seen;
  const auto add = [&](TemplatePlan s) {
    // Two kinds may share a template; its first kind decides the look.
    if (seen.insert(s.name).second) plans.push_back(std::move(s));
  };
  for (const auto& [key, name] : SpawnStringBlock::dicSpawnStringType()) {
    TemplatePlan plan = BlockPlan(key, name);
    plan.blockKey = key;
    add(std::move(plan));
  }
  for (const auto& [key, name] : SpawnStringEffect::dicSpawnStringType()) add(EffectPlan(key, name));
  for (const auto& [key, name] : SpawnStringGamePlaying::dicSpawnStringType()) add(GamePlayingPlan(key, name));
  return plans;
}

engine::SpriteRenderer& AddSprite(engine::Entity& e, const std::string& art, float size, int order, Color tint) {
  auto& renderer = e.AddComponent<engine::SpriteRenderer>();
  renderer.sprite = engine::ArtCatalog::Get().Sprite(art);
  // Stretched to the cell whatever the picture's pixel size (no border: a plain stretch).
  renderer.drawMode = engine::SpriteDrawMode::Sliced;
  renderer.size = {size, size};
  renderer.sortingOrder = order;
  renderer.color = tint;
  return renderer;
}

// A short one-shot spray: 0.35 s of emission, particles living up to 0.55 s, so the effect is
// spent 0.9 s after it starts, before any caller's own return time of the crush effects.
void SetUpBurst(engine::ParticleSystem& ps, const std::string& art, Color color, bool loop) {
  ps.sprite = engine::ArtCatalog::Get().Sprite(art);
  ps.main.duration = 0.35f;
  ps.main.loop = loop;
  ps.main.startLifetime = {0.35f, 0.55f};
  ps.main.startSpeed = {60.0f, 170.0f};
  ps.main.startSize = {10.0f, 22.0f};
  ps.main.startRotation = {0.0f, 360.0f};
  ps.main.startColor = color;
  ps.main.simulationSpace = engine::SimulationSpace::World;
  ps.main.maxParticles = 64;
  ps.emission.rateOverTime = loop ? 12.0f : 0.0f;
  ps.emission.bursts =
      loop ? std::vector<engine::ParticleBurst>{} : std::vector<engine::ParticleBurst>{{0.0f, 14, 1, 0.01f}};
  ps.shape.type = engine::ParticleShapeType::Circle;
  ps.shape.radius = 0.3f * PIECE_SIZE;
  ps.colorOverLifetime.enabled = true;
  Color fade = Color::White();
  fade.a = 0;
  ps.colorOverLifetime.gradient.keys = {{0.0f, Color::White()}, {0.6f, Color::White()}, {1.0f, fade}};
  ps.sortingOrder = EFFECT_ORDER;
}

void AddBadge(engine::Entity& root, const std::string& badge, float size, int order) {
  if (badge.empty()) return;
  engine::Entity& child = engine::Entity::Create("Badge", &root.GetTransform());
  AddSprite(child, badge, size * BADGE_SCALE, order + 1, Color::White());
}

engine::Entity& Build(const TemplatePlan& plan, engine::Transform* parent) {
  engine::Entity& e = engine::Entity::Create(plan.name, parent);
  switch (plan.recipe) {
    case Recipe::Chip:
      AddSprite(e, plan.art, plan.size, PIECE_ORDER, Color::White());
      e.AddComponent<ChipAnimationEvent>();
      break;
    case Recipe::SpecialChip:
      AddSprite(e, plan.art, plan.size, PIECE_ORDER, Color::White());
      AddBadge(e, plan.badge, plan.size, PIECE_ORDER);
      e.AddComponent<ChipAnimationEvent>();
      break;
    case Recipe::MakeEffect: {
      AddSprite(e, plan.art, plan.size, EFFECT_ORDER, Color::White());
      AddBadge(e, plan.badge, plan.size, EFFECT_ORDER);
      engine::Entity& sparks = engine::Entity::Create("Sparks", &e.GetTransform());
      SetUpBurst(sparks.AddComponent<engine::ParticleSystem>(), "piece_spark", ColourOf(plan.colour), false);
      break;
    }
    case Recipe::Piece:
    case Recipe::SpriteEffect:
      AddSprite(e, plan.art, plan.size, plan.recipe == Recipe::Piece ? PIECE_ORDER : EFFECT_ORDER, Color::White());
      break;
    case Recipe::Burst: {
      SetUpBurst(e.AddComponent<engine::ParticleSystem>(), plan.art, Color::White(), false);
      auto& effect = e.AddComponent<ParticleEffect>();
      effect.sortingOrder = EFFECT_ORDER;
      break;
    }
    case Recipe::CollectedBlock: {
      engine::Entity& image = engine::Entity::Create(GetBlockEffect::IMAGE_CHILD, &e.GetTransform());
      AddSprite(image, plan.art, plan.size, EFFECT_ORDER, Color::White());
      e.AddComponent<GetBlockEffect>();
      break;
    }
    case Recipe::BoardGlow: {
      AddSprite(e, plan.art, plan.size, REGION_GLOW_ORDER, Color::White());
      SetUpBurst(e.AddComponent<engine::ParticleSystem>(), "piece_spark", COLOURLESS, true);
      e.AddComponent<AnimationBoardLine>();
      break;
    }
  }
  return e;
}

void RegisterLooks(const std::vector<TemplatePlan>& plans) {
  engine::ArtCatalog& art = engine::ArtCatalog::Get();
  for (const TemplatePlan& plan : plans) {
    if (plan.ownLook) art.RegisterPlaceholder(plan.name, plan.look.shape, plan.look.color, plan.look.label);
  }
  // The chip drawings exist; these looks only show if one goes missing.
  for (int colour = 0; colour < 6; ++colour) {
    const PlaceholderLook look = ChipColourLook(colour);
    art.RegisterPlaceholder(ChipArtName(colour), look.shape, look.color);
  }
  art.RegisterPlaceholder("chip_bomb", PlaceholderShape::Circle, {0.25f, 0.27f, 0.32f, 1}, "Bomb");
  art.RegisterPlaceholder("chip_line_h", PlaceholderShape::Box, {0.36f, 0.49f, 0.98f, 1}, "<->");
  art.RegisterPlaceholder("chip_line_v", PlaceholderShape::Box, {0.36f, 0.49f, 0.98f, 1}, "^v");
  art.RegisterPlaceholder("chip_rainbow", PlaceholderShape::Rings, COLOURLESS, "Rainbow");
  art.RegisterPlaceholder("chip_2x2", PlaceholderShape::RoundedSquare, {0.96f, 0.72f, 0.0f, 1}, "2x2");
  art.RegisterPlaceholder(PLUS_MOVE_BADGE, PlaceholderShape::Circle, Color::White(), "+5");
  art.RegisterPlaceholder("piece_spark", PlaceholderShape::Star, Color::White());
}

struct PieceTemplatesMark {
  bool registered = false;
};

}  // namespace

std::string ChipArtName(int colour) {
  return IsColour(colour) ? COLOURS[static_cast<std::size_t>(colour)].art : "chip_none";
}

PlaceholderLook ChipColourLook(int colour) {
  if (!IsColour(colour)) return {PlaceholderShape::Box, {0.6f, 0.6f, 0.6f, 1}, {}};
  const ColourArt& c = COLOURS[static_cast<std::size_t>(colour)];
  return {c.shape, c.color, {}};
}

void RegisterPieceTemplates() {
  engine::Runtime* rt = engine::Runtime::Installed();
  if (rt == nullptr) return;
  PieceTemplatesMark& mark = rt->Service<PieceTemplatesMark>();
  if (mark.registered) return;
  mark.registered = true;

  // The block templates first: a block name some effect table also lists keeps its block.
  RegisterBlockTemplates();
  const std::vector<TemplatePlan> plans = AllPlans();
  RegisterLooks(plans);
  engine::Templates& templates = engine::Templates::Get();
  for (const TemplatePlan& plan : plans) {
    if (templates.Has(plan.name)) continue;
    templates.Add(plan.name, [plan](engine::Transform* parent) -> engine::Entity& {
      engine::Entity& e = Build(plan, parent);
      if (plan.blockKey >= 0) AddChipComponents(e, plan.blockKey);
      return e;
    });
  }
}

}  // namespace game
