/*
 * Turns a spawn key into the chip component that a piece template needs. AddChipComponents
 * compares the key with the runs of SpawnStringBlockType, where the distance from a run's first
 * entry becomes the colour or sprite number, and adds the matching component through Add. Keys
 * outside those runs go on to AddMixComponents, which handles the combination pieces and leaves an
 * unknown key without a component.
 */
#include "pieces/chips/ChipTemplates.h"

#include <array>
#include <string>

#include "board/model/Powerup.h"
#include "engine/art/ArtCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "pieces/chips/BringDownChip.h"
#include "pieces/chips/Chip2x2.h"
#include "pieces/chips/ColorHBomb.h"
#include "pieces/chips/ColorVBomb.h"
#include "pieces/chips/NumberChocolateChip.h"
#include "pieces/chips/OreoCracker.h"
#include "pieces/chips/RainbowBomb.h"
#include "pieces/chips/SimpleBomb.h"
#include "pieces/chips/SimpleChip.h"
#include "pieces/combinations/BombLineMixEffects.h"
#include "pieces/combinations/Chip2x2MixEffects.h"
#include "pieces/combinations/RainbowBombMixEffect.h"
#include "pieces/combinations/RainbowChipMixEffect.h"
#include "pieces/combinations/RainbowRainbowMixEffect.h"
#include "pieces/common/SpawnStringBlock.h"

namespace game {

namespace {

using K = SpawnStringBlockType;

// The range is half open: with length 6 the first key and the five after it match. It relies on
// the enum keeping the entries of a run consecutive and in colour order.
bool InRun(std::int32_t key, K first, int length = 6) {
  const auto f = static_cast<std::int32_t>(first);
  return key >= f && key < f + length;
}

std::int32_t Offset(std::int32_t key, K first) { return key - static_cast<std::int32_t>(first); }

// The hint weighs specials by power id (GetPotential): a simple chip 0, a bomb 1, a rainbow bomb 3
// and a line bomb 4; the 2x2 chip carries an id the hint does not weigh.
constexpr std::int32_t POWER_SIMPLE = 0;
constexpr auto POWER_BOMB = static_cast<std::int32_t>(Powerup::SimpleBomb);
constexpr auto POWER_RAINBOW = static_cast<std::int32_t>(Powerup::RainbowBomb);
// The horizontal bomb's power id stands for both line directions, so the vertical bomb is added
// with it too.
constexpr auto POWER_LINE = static_cast<std::int32_t>(Powerup::ColorHBomb);
constexpr auto POWER_2X2 = static_cast<std::int32_t>(Powerup::Chip2x2);

// Colour and power are written after AddComponent returns, so they replace whatever values the new
// component started with. The reference lets the caller set the fields of the concrete type.
template <class T>
T& Add(engine::Entity& e, std::int32_t colour, std::int32_t power) {
  T& chip = e.AddComponent<T>();
  chip.id = colour;
  chip.powerId = power;
  return chip;
}

// The combination pieces, with the kind each template's piece turns its targets into.
void AddMixComponents(engine::Entity& e, std::int32_t key) {
  // One component type serves several keys here, and only the stored Powerup tells the pieces
  // apart. The same holds for the line and 2x2 mixes below. Both lambdas capture the entity by
  // reference and are used only within this call.
  const auto rainbow = [&e](Powerup target) { Add<RainbowBombMixEffect>(e, -1, POWER_SIMPLE).targetBomb = target; };
  const auto line2x2 = [&e](Powerup p) { Add<Chip2x2HVBombMixEffect>(e, -1, POWER_SIMPLE).powerUp = p; };
  switch (static_cast<K>(key)) {
    case K::SimpleSimpleMixEffect:
      Add<SimpleSimpleMixEffect>(e, -1, POWER_SIMPLE);
      break;
    case K::HVBombMixEffect:
      Add<HVBombMixEffect>(e, -1, POWER_SIMPLE);
      break;
    case K::SimpleHBombMixEffect:
      Add<SimpleHBombMixEffect>(e, -1, POWER_SIMPLE);
      break;
    case K::SimpleVBombMixEffect:
      Add<SimpleVBombMixEffect>(e, -1, POWER_SIMPLE);
      break;
    case K::RainbowChipMixEffect:
      Add<RainbowChipMixEffect>(e, -1, POWER_SIMPLE);
      break;
    case K::RainbowRainbowMixEffect:
      Add<RainbowRainbowMixEffect>(e, -1, POWER_SIMPLE);
      break;
    case K::RainbowSimpleMixEffect:
      rainbow(Powerup::SimpleBomb);
      break;
    case K::RainbowHBombMixEffect:
      rainbow(Powerup::ColorHBomb);
      break;
    case K::RainbowVBombMixEffect:
      rainbow(Powerup::ColorVBomb);
      break;
    case K::Chip2x2RainbowMixEffect:
      rainbow(Powerup::Chip2x2);
      break;
    case K::Chip2x2Chip2x2MixEffect:
      Add<Chip2x2Chip2x2MixEffect>(e, -1, POWER_SIMPLE);
      break;
    case K::Chip2x2HBombMixEffect:
      line2x2(Powerup::ColorHBomb);
      break;
    case K::Chip2x2VBombMixEffect:
      line2x2(Powerup::ColorVBomb);
      break;
    case K::Chip2x2SimpleBombMixEffect:
      Add<Chip2x2SimpleBombMixEffect>(e, -1, POWER_SIMPLE);
      break;
    // An unknown key is no error; the entity simply gets no mix component.
    default:
      break;
  }
}

}  // namespace

// The first matching run wins, so runs must not overlap. A key two past BombRed gives a SimpleBomb
// with id 2.
void AddChipComponents(engine::Entity& e, std::int32_t key) {
  if (InRun(key, K::SimpleBlockRed)) {
    Add<SimpleChip>(e, Offset(key, K::SimpleBlockRed), POWER_SIMPLE);
  } else if (InRun(key, K::PlusMoveChipRed)) {
    // The same component as a simple chip, with the same ids 0 to 5; only the flag sets it apart.
    Add<SimpleChip>(e, Offset(key, K::PlusMoveChipRed), POWER_SIMPLE).increaseMoveCount = true;
  } else if (InRun(key, K::BombRed)) {
    Add<SimpleBomb>(e, Offset(key, K::BombRed), POWER_BOMB);
  } else if (InRun(key, K::HBombRed)) {
    Add<ColorHBomb>(e, Offset(key, K::HBombRed), POWER_LINE);
  } else if (InRun(key, K::VBombRed)) {
    Add<ColorVBomb>(e, Offset(key, K::VBombRed), POWER_LINE);
  } else if (InRun(key, K::Chip2x2Red)) {
    Add<Chip2x2>(e, Offset(key, K::Chip2x2Red), POWER_2X2);
  } else if (key == static_cast<std::int32_t>(K::RainbowBomb)) {
    // The id -1 stands for no colour, so colour searches that compare ids from 0 to 5 do not match
    // this chip.
    Add<RainbowBomb>(e, -1, POWER_RAINBOW);
  } else if (InRun(key, K::BringDownObjectHat, 3)) {
    // This run has three entries, and the offset from 0 to 2 selects the sprite, not a colour.
    Add<BringDownChip>(e, -1, POWER_SIMPLE).spriteType = Offset(key, K::BringDownObjectHat);
  } else if (key == static_cast<std::int32_t>(K::OreoCracker)) {
    Add<OreoCracker>(e, -1, POWER_SIMPLE);
  } else if (key == static_cast<std::int32_t>(K::NumberChocolate)) {
    NumberChocolateChip& chip = Add<NumberChocolateChip>(e, -1, POWER_SIMPLE);
    // Taken from the entity as it is now, so the template's renderer has to be in place before
    // this call.
    chip.spriteRenderer = e.GetComponent<engine::SpriteRenderer>();
    static constexpr std::array<const char*, 6> letters{"R", "O", "Y", "G", "B", "P"};
    for (std::size_t c = 0; c < letters.size(); ++c) {
      for (int n = 1; n <= NumberChocolateChip::MAX_ORDER; ++n) {
        // The sprites lie colour by colour, with orders from 1 to MAX_ORDER inside each colour.
        // Letter G has c = 3, so its order 1 goes to index 3 * MAX_ORDER under the name
        // NumberChocolate_G1. A change in the letters' order would shift each colour's block, and
        // the array needs room for 6 * MAX_ORDER entries.
        chip.activeBlockSprites[c * NumberChocolateChip::MAX_ORDER + static_cast<std::size_t>(n - 1)] =
            engine::ArtCatalog::Get().Sprite(std::string("NumberChocolate_") + letters[c] + std::to_string(n));
      }
    }
  } else {
    AddMixComponents(e, key);
  }
}

}  // namespace game
