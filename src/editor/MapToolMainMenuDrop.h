#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>
#include <string_view>

#include "board/model/MapData.h"
#include "editor/MapToolMainMenu.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace engine {
class CanvasGroup;
class InputField;
class Text;
class UiImage;
}  // namespace engine

namespace game {

// A weight table shown as fields, icons and a stacked bar that is only drawn when the weights
// sum to 100 (the drop tab's colours and the mode tab's bring-down kinds).
struct MapToolWeightGraph {
  static constexpr float ZERO_WEIGHT_ALPHA = 0.2f;
  static constexpr float INVALID_GRAPH_ALPHA = 0.2f;

  engine::Ref<engine::CanvasGroup> groupGraph;
  std::vector<engine::Ref<engine::UiImage>> ImageBlocks;
  std::vector<engine::Ref<engine::UiImage>> ImageGraphs;
  std::vector<engine::Ref<engine::InputField>> InputBlockProb;
  engine::Ref<engine::Text> TextTotalProb;

  // Fields and icons from the weights, then the graph.
  void Show(std::span<const std::int32_t> weights) const;
  void CalculateGraph(std::span<const std::int32_t> weights) const;
  // Builds `count` rows of icon, field and "-"/"+" buttons named "<i>L" and "<i>R", and the bar.
  void Build(engine::Entity& parent, std::span<const std::string_view> icons, float top);
};

// The drop tab: the weight of each chip colour dropping into the current sub-board.
class MapToolMainMenuDrop : public engine::Component {
 public:
  MapToolWeightGraph graph;
  MapToolMainMenu::MenuType menuType = MapToolMainMenu::MenuType::Drop;

  static MapToolMainMenuDrop& Create(engine::Entity& parent);

  void Reset() { Refresh(); }
  void Refresh();
  void OnChangedInputText(std::int32_t index);
  void OnPressControlProbButton(std::string_view buttonName);
  void CalculateGraph();

 protected:
  void OnEnable() override;
};

// The change of a weight by a "-" or "+" button named "<index>L" or "<index>R": one down for "L",
// one up otherwise, within 0 to 100; false for a name naming no weight.
bool StepWeightByButton(std::span<std::int32_t> weights, std::string_view buttonName);
// A field's text as the weight at `index`: an integer (clamped to 0 to 100) replaces it; any other
// text keeps the stored weight. Returns whether the weight was taken.
bool TakeWeightText(std::span<std::int32_t> weights, std::int32_t index, std::string_view text);

}  // namespace game
