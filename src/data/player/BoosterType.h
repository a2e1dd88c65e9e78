#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// The booster kinds, numbered as the owned counts are indexed and stored ("Booster_0" is the
// hammer). The booster buttons above this layer name the same enumeration `Booster::BoosterType`.
enum class BoosterType : std::int32_t {
  Hammer = 0,
  CandyPack = 1,
  Shuffle = 2,
  HBomb = 3,
  VBomb = 4,
  PrePlusMove = 5,
  PreHBomb = 6,
  PreSimpleBomb = 7,
  Max = 8,
  Move5 = 9,
  Move1 = 10,
  NONE = 11,
};

// The shop's booster-pack kinds (`PopupBoosterPack::BoosterPackType` above this layer); their names
// follow "BuyBoosterV2" in the stored purchase marks.
enum class BoosterPackType : std::int32_t {
  CandyPack = 0,
  Hammer = 1,
  HBomb = 2,
  VBomb = 3,
  ChristmasPack_1 = 4,
  ChristmasPack_2 = 5,
  ValentinePack_1 = 6,
  ValentinePack_2 = 7,
  CandyPack2 = 8,
};

// "" for a value outside the kinds, so no mark is ever stored under a made-up name.
constexpr std::string_view BoosterPackTypeName(BoosterPackType kind) {
  switch (kind) {
    case BoosterPackType::CandyPack: return "CandyPack";
    case BoosterPackType::Hammer: return "Hammer";
    case BoosterPackType::HBomb: return "HBomb";
    case BoosterPackType::VBomb: return "VBomb";
    case BoosterPackType::ChristmasPack_1: return "ChristmasPack_1";
    case BoosterPackType::ChristmasPack_2: return "ChristmasPack_2";
    case BoosterPackType::ValentinePack_1: return "ValentinePack_1";
    case BoosterPackType::ValentinePack_2: return "ValentinePack_2";
    case BoosterPackType::CandyPack2: return "CandyPack2";
  }
  return "";
}

}  // namespace game
