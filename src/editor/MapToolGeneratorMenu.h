#pragma once

#include <cstdint>

#include "engine/core/Entity.h"

namespace game {

// The editor's menu of the generators' fixed drop lists.
class MapToolGeneratorMenu : public engine::Component {
 public:
  // Its panel under `parent`, hidden until its tab or item shows it.
  static MapToolGeneratorMenu& Create(engine::Entity& parent) {
    engine::Entity& e = engine::Entity::Create("GeneratorMenu", &parent.GetTransform(), true);
    e.SetActive(false);
    return e.AddComponent<MapToolGeneratorMenu>();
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
