/*
 * Edits the drop weights of the current sub-board and provides the weight table widget that the
 * mode tab also uses. Build creates the widgets, and the owner then attaches its own listeners to
 * them. Input goes through StepWeightByButton or TakeWeightText into the stored weights, after
 * which Show redraws fields, icons and the bar from those weights. The widget stores no weights
 * itself, so they are passed in on each call.
 */
#include "editor/MapToolMainMenuDrop.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "editor/MapToolUi.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {

namespace {

constexpr std::int32_t MAX_WEIGHT = 100;
constexpr std::array<std::string_view, 6> COLOUR_ICONS{"chip_red", "chip_orange", "chip_yellow",
                                                       "chip_green", "chip_blue", "chip_purple"};
constexpr std::array<engine::Color, 6> GRAPH_COLOURS{
    engine::Color{0.9f, 0.2f, 0.2f, 1}, engine::Color{0.95f, 0.55f, 0.15f, 1}, engine::Color{0.95f, 0.85f, 0.2f, 1},
    engine::Color{0.3f, 0.8f, 0.3f, 1}, engine::Color{0.25f, 0.45f, 0.95f, 1}, engine::Color{0.65f, 0.3f, 0.85f, 1}};

// Looked up afresh on each use, so edits follow the selected sub-board. An empty level is made
// when none is loaded.
MapBoardData& CurrentBoard() {
  if (!MapData::main) MapData::main = std::make_shared<MapData>();
  return MapData::main->CurrentMapBoardData();
}

}  // namespace

bool StepWeightByButton(std::span<std::int32_t> weights, std::string_view buttonName) {
  // The span's size is the upper bound, so the same function serves tables of different length.
  const auto index = MapToolUi::IndexFromName(buttonName, 0, static_cast<std::int32_t>(weights.size()));
  if (!index) return false;
  std::int32_t& w = weights[static_cast<std::size_t>(*index)];
  // The side is the second character, so button names must have a one-digit index: "3L" takes
  // weight 3 from 10 to 9.
  const bool down = buttonName.size() > 1 && buttonName[1] == 'L';
  w = std::clamp(w + (down ? -1 : 1), 0, MAX_WEIGHT);
  return true;
}

bool TakeWeightText(std::span<std::int32_t> weights, std::int32_t index, std::string_view text) {
  if (index < 0 || index >= static_cast<std::int32_t>(weights.size())) return false;
  const auto value = MapToolUi::ParseInt(text);
  if (!value) return false;
  // A number outside the range is accepted and clamped: "250" is stored as 100 and "-5" as 0.
  weights[static_cast<std::size_t>(index)] = std::clamp(*value, 0, MAX_WEIGHT);
  return true;
}

void MapToolWeightGraph::Show(std::span<const std::int32_t> weights) const {
  for (std::size_t i = 0; i < weights.size(); ++i) {
    // Widgets are bounded by their own lists, so a weight without a row is skipped here while
    // still counting in the sum.
    if (i < InputBlockProb.size()) {
      if (engine::InputField* field = InputBlockProb[i].Get()) field->SetTextWithoutNotify(std::to_string(weights[i]));
    }
    if (i < ImageBlocks.size()) {
      if (engine::UiImage* icon = ImageBlocks[i].Get()) {
        icon->color = engine::Color{1, 1, 1, weights[i] == 0 ? ZERO_WEIGHT_ALPHA : 1.0f};
      }
    }
  }
  CalculateGraph(weights);
}

// Writes the sum as a percentage and draws the bar when it is exactly 100. The weights are not
// rescaled to fit.
void MapToolWeightGraph::CalculateGraph(std::span<const std::int32_t> weights) const {
  const std::int32_t sum = std::accumulate(weights.begin(), weights.end(), 0);
  const bool valid = sum == MAX_WEIGHT;
  if (engine::Text* total = TextTotalProb.Get()) {
    total->text = std::to_string(sum) + "%";
    total->color = valid ? MapToolUi::WHITE : MapToolUi::RED;
  }
  if (engine::CanvasGroup* group = groupGraph.Get()) group->alpha = valid ? 1.0f : INVALID_GRAPH_ALPHA;
  // At any other sum the segments keep their previous fill and are merely dimmed by the group's
  // alpha.
  if (!valid) return;
  std::int32_t running = 0;
  for (std::size_t i = 0; i < weights.size() && i < ImageGraphs.size(); ++i) {
    engine::UiImage* bar = ImageGraphs[i].Get();
    if (bar == nullptr) continue;
    if (weights[i] == 0) {
      bar->SetEnabled(false);
      continue;
    }
    bar->SetEnabled(true);
    // Each fill reaches from the left edge to the running total: weights 20, 30 and 50 give 0.2,
    // 0.5 and 1.0, and the overlap hides all but each one's own share.
    bar->fillAmount = static_cast<float>(weights[i] + running) / static_cast<float>(MAX_WEIGHT);
    running += weights[i];
  }
}

void MapToolWeightGraph::Build(engine::Entity& parent, std::span<const std::string_view> icons, float top) {
  using namespace MapToolUi;
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const float y = top - 40 * static_cast<float>(i);
    ImageBlocks.emplace_back(&Picture("Icon" + std::to_string(i), parent, {-130, y}, {34, 34}, icons[i]));
    InputBlockProb.emplace_back(&MakeInput("InputProb" + std::to_string(i), parent, {-40, y}, {80, 30}));
    // The buttons get no listener here; the owner finds them by these names and attaches its own.
    MakeButton(std::to_string(i) + "L", parent, {30, y}, {36, 30}, "-");
    MakeButton(std::to_string(i) + "R", parent, {70, y}, {36, 30}, "+");
  }
  const float barY = top - 40 * static_cast<float>(icons.size());
  TextTotalProb = &Label("TextTotalProb", parent, {-130, barY}, {80, 30}, "0%", 18);
  engine::Entity& bar = Node("GroupGraph", parent, {30, barY}, {180, 24});
  groupGraph = &bar.AddComponent<engine::CanvasGroup>();
  // Drawn last first: each segment ends at its running total, so the earlier ones lie on top.
  for (std::size_t k = icons.size(); k-- > 0;) {
    engine::UiImage& segment = Panel("Graph" + std::to_string(k), bar, {0, 0}, {180, 24}, GRAPH_COLOURS[k % 6]);
    segment.type = engine::UiImage::Type::Filled;
    segment.fillMethod = engine::UiImage::FillMethod::Horizontal;
    segment.raycastTarget = false;
  }
  // The segments were created in reverse, so they are found by name to make ImageGraphs[i] match
  // weight i, as CalculateGraph expects.
  for (std::size_t k = 0; k < icons.size(); ++k) {
    ImageGraphs.emplace_back(bar.GetTransform().Find("Graph" + std::to_string(k))->GetEntity().GetComponent<engine::UiImage>());
  }
}

MapToolMainMenuDrop& MapToolMainMenuDrop::Create(engine::Entity& parent) {
  engine::Entity& panel = MapToolUi::Panel("MainMenuDrop", parent, {0, 0}, {360, 330}).GetEntity();
  auto& menu = panel.AddComponent<MapToolMainMenuDrop>();
  MapToolMainMenuDrop* m = &menu;
  // Must come before the wiring loop, which indexes the fields and looks up the buttons made here.
  menu.graph.Build(panel, COLOUR_ICONS, 120);
  for (std::size_t i = 0; i < COLOUR_ICONS.size(); ++i) {
    const auto index = static_cast<std::int32_t>(i);
    menu.graph.InputBlockProb[i]->onEndEdit.AddListener([m, index](const std::string&) { m->OnChangedInputText(index); });
    for (const char* side : {"L", "R"}) {
      const std::string name = std::to_string(i) + side;
      if (engine::Transform* t = panel.GetTransform().Find(name)) {
        t->GetEntity().GetComponent<engine::Button>()->onClick.AddListener([m, name] { m->OnPressControlProbButton(name); });
      }
    }
  }
  return menu;
}

// Redraws at each enabling, which picks up a sub-board chosen while the tab was hidden.
void MapToolMainMenuDrop::OnEnable() { Refresh(); }

void MapToolMainMenuDrop::Refresh() { graph.Show(CurrentBoard().dropBlockProb); }

void MapToolMainMenuDrop::OnChangedInputText(std::int32_t index) {
  if (index >= 0 && static_cast<std::size_t>(index) < graph.InputBlockProb.size()) {
    if (engine::InputField* field = graph.InputBlockProb[static_cast<std::size_t>(index)].Get()) {
      TakeWeightText(CurrentBoard().dropBlockProb, index, field->GetText());
    }
  }
  // Runs even when the text was refused, putting the stored weight back in the field.
  Refresh();
}

void MapToolMainMenuDrop::OnPressControlProbButton(std::string_view buttonName) {
  StepWeightByButton(CurrentBoard().dropBlockProb, buttonName);
  Refresh();
}

void MapToolMainMenuDrop::CalculateGraph() { graph.CalculateGraph(CurrentBoard().dropBlockProb); }

}  // namespace game
