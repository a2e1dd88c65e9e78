#pragma once

#include <cstdint>

#include "engine/core/Entity.h"

namespace game {

// The editor's menu of the generators' fixed drop lists.
class MapToolGeneratorMenu : public engine::Component {
 public:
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
