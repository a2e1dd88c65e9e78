#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "board/model/MapData.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace game {

class MapToolGeneratorMenu;

// One generator's row: its number and its seven drop entries.
class GeneratorDropList : public engine::Component {
 public:
  static constexpr std::string_view RANDOM_CODE = "RA";

  std::array<engine::Ref<engine::UiImage>, MapData::MaxDropList> ImageDropBlocks;
  engine::Ref<engine::Text> TextGeneratorIndex;
  engine::Ref<MapToolGeneratorMenu> menu;

  std::int32_t GeneratorNo() const { return generatorNo; }
  void SetGeneratorNo(std::int32_t value);
  void OnPressSelectDropBlockButton(std::int32_t dropIndex);
  // "RA" hides the entry's picture; any other code shows `sprite`.
  void SetBlock(std::int32_t index, const engine::SpriteRef& sprite, std::string_view block);
  // The code each entry shows ("" for an entry never set).
  const std::array<std::string, MapData::MaxDropList>& Codes() const { return codes_; }

 private:
  std::int32_t generatorNo = 0;
  std::array<std::string, MapData::MaxDropList> codes_{};
};

// The drop lists of the current sub-board's generators: one row per generator in placing order,
// an entry chosen in a row and then a chip button (or a number key 1 to 6 for a plain colour).
class MapToolGeneratorMenu : public engine::Component {
 public:
  std::vector<engine::Ref<GeneratorDropList>> listGeneratorDropList;
  engine::Ref<engine::Entity> ObjGeneratorListContent;
  engine::Ref<engine::Entity> ObjBlockListContent;
  engine::Ref<GeneratorDropList> SelectedGeneratorDropList;
  std::int32_t SelectedGeneratorDropListIndex = -1;

  static MapToolGeneratorMenu& Create(engine::Entity& parent);

  // The lowest colour key 1 to 6 down this frame by `keyDown`, 0 for none.
  static std::int32_t PressedColourKey(const std::function<bool(engine::Key)>& keyDown);

  void OnPressSelectGeneratorDropList(GeneratorDropList& dropList, std::int32_t index);
  void OnPressSelectBlock(engine::Entity& blockButton);
  void OnKeyPressSelectBlock(std::int32_t blockId);
  void AddGenerator();
  void RemoveGenerator(std::int32_t generatorIndex);
  void RefreshGenerator();
  void RefreshFromMapData(std::int32_t slotX, std::int32_t slotY, std::int32_t generatorIndex);
  void Reset();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void SelectCode(const engine::SpriteRef& sprite, const std::string& code);
  bool shownOnce_ = false;
};

}  // namespace game
