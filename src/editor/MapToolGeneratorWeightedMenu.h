#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "board/model/MapDataDropBlock.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace game {

class MapToolGeneratorSpecialMenu;

// A chance field in a special generator's row, named after the chip code it weighs.
class GeneratorSpecialDropItems : public engine::Component {
 public:
  void OnEndEdit(std::string_view text);
};

// A special generator's row: a chance field per special chip code and a sum label that turns
// white only when the chances add up to 100.
class GeneratorSpecialDropList : public engine::Component {
 public:
  std::map<std::string, engine::Ref<engine::InputField>, std::less<>> dicItems;
  engine::Ref<engine::Text> TextGeneratorIndex;
  engine::Ref<engine::Text> TextTotalProb;
  engine::Ref<MapToolGeneratorSpecialMenu> menu;

  std::int32_t GeneratorNo() const { return generatorNo; }
  void SetGeneratorNo(std::int32_t value);
  void OnChangeItemsProb(std::string_view objName, std::string_view strProb);
  std::int32_t RefreshTotalProb();
  void SetBlock(std::string_view block, std::int32_t prob);

 private:
  std::int32_t generatorNo = 0;
};

// The editor's menu for the special generators of the board being edited. The order of
// `blockListNames` is also the order of a generator's weights when a level is read.
class MapToolGeneratorSpecialMenu : public engine::Component {
 public:
  static constexpr std::array<std::string_view, 27> blockListNames = MapDataGeneratorSpecialDrop::CODES;

  std::vector<engine::Ref<GeneratorSpecialDropList>> listGeneratorSpecialDropList;
  engine::Ref<engine::Entity> ObjGeneratorListContent;

  // The code's position in blockListNames, -1 when absent.
  static constexpr int GetGeneratorSpecialBlockIndex(std::string_view strBlockName) {
    for (std::size_t i = 0; i < blockListNames.size(); ++i) {
      if (blockListNames[i] == strBlockName) return static_cast<int>(i);
    }
    return -1;
  }

  static MapToolGeneratorSpecialMenu& Create(engine::Entity& parent);

  void SetProb(std::int32_t generatorIndex, std::string_view blockName, std::int32_t prob);
  void AddGenerator();
  void RemoveGenerator(std::int32_t generatorIndex);
  void RefreshGenerator();
  void RefreshFromMapData(std::int32_t slotX, std::int32_t slotY, std::int32_t generatorIndex);
  void Reset();
};

}  // namespace game
