#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "board/model/MapData.h"
#include "board/model/MapBoardData.h"
#include "board/model/MapDataCollectBlock.h"
#include "editor/MapToolMainMenu.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace engine {
class InputField;
class Toggle;
class UiImage;
}  // namespace engine

namespace game {

class MapToolTopMenu;

// The goal tab: up to four collect goals of the level, each a block code and a count, with the
// goal-block and rescue-figure lists and a count taken from the board.
class MapToolMainMenuCollect : public engine::Component {
 public:
  static constexpr float ZERO_COUNT_ALPHA = 0.2f;

  std::array<engine::Ref<engine::UiImage>, MapData::MaxCollect> ImageBlocks;
  std::array<engine::Ref<engine::InputField>, MapData::MaxCollect> InputCollectCount;
  std::array<engine::Ref<engine::Toggle>, MapData::MaxCollect> ToggleCollectBlocks;
  MapToolMainMenu::MenuType menuType = MapToolMainMenu::MenuType::Collect;
  engine::Ref<engine::Entity> ObjListSelectCollectBlock;
  engine::Ref<engine::Entity> ObjListSelectRescueBear;
  std::int32_t selectedBlockIndex = -1;
  engine::Ref<MapToolTopMenu> topMenu;

  static MapToolMainMenuCollect& Create(engine::Entity& parent);

  void Reset();
  void Refresh();
  void OnChangedToggleBlocks(std::int32_t index);
  void OnPressSelectBlock(engine::Entity& blockButton);
  // The same with the modifier key as given (the click path reads it).
  void SelectBlock(engine::Entity& blockButton, bool leftShift);
  void OnChangedInputText(std::int32_t index);
  void OnPressControlCountButton(std::string_view buttonName);
  void OnPressCollectAutoSet(std::int32_t index);

  // The cells of `board` that a goal of `blockType` counts (0 for a kind not counted).
  static std::int32_t CountOnBoard(const MapBoardData& board, std::string_view blockType);

 protected:
  void OnEnable() override;

 private:
  void ShowRescueList(bool show);
  bool shownOnce_ = false;
};

}  // namespace game
