#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Entity.h"

namespace game {

// The editor's menu of a generator's weighted special drops. Its code list is also the index
// table of a generator's special drop weights that the level reader fills.
class MapToolGeneratorSpecialMenu : public engine::Component {
 public:
  // Its panel under `parent`, hidden until its tab or item shows it.
  static MapToolGeneratorSpecialMenu& Create(engine::Entity& parent) {
    engine::Entity& e = engine::Entity::Create("GeneratorSpecialMenu", &parent.GetTransform(), true);
    e.SetActive(false);
    return e.AddComponent<MapToolGeneratorSpecialMenu>();
  }
  static constexpr std::array<std::string_view, 27> blockListNames{
      "N1",  "N2",  "N3",  "N4",  "N5",  "N6",  "N1H", "N2H", "N3H", "N4H", "N5H", "N6H", "N1V", "N2V",
      "N3V", "N4V", "N5V", "N6V", "N1B", "N2B", "N3B", "N4B", "N5B", "N6B", "N0W", "N0L", "N0R"};

  // The code's position in blockListNames, -1 when absent.
  static constexpr int GetGeneratorSpecialBlockIndex(std::string_view strBlockName) {
    for (std::size_t i = 0; i < blockListNames.size(); ++i) {
      if (blockListNames[i] == strBlockName) return static_cast<int>(i);
    }
    return -1;
  }

  void Reset() {}
  void RefreshFromMapData(std::int32_t x, std::int32_t y, std::int32_t generatorIndex) {
    (void)x;
    (void)y;
    (void)generatorIndex;
  }
  void AddGenerator() {}
  void RemoveGenerator(std::int32_t generatorNo) { (void)generatorNo; }
  void RefreshGenerator() {}
};

}  // namespace game
