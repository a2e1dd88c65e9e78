/*
 * Builds the level editor's scene in code and runs its log console. Build creates the root, camera
 * and manager, then the board, region buttons, palette, layer toggles, menus and top bar, and
 * stores the parts the manager needs in its fields. From then on the callbacks set here pass
 * presses, drags and toggles to MapToolManager::Instance(), the state they share. The order in
 * Build matters: the manager is initialised before the palette asks it for sprites, and the board
 * data is reset last. Log lines wait in a queue under a lock until OnUpdate shows them.
 */
#include "editor/SceneMapTool.h"

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include "data/util/Debug.h"
#include "editor/MapToolGeneratorWeightedMenu.h"
#include "editor/MapToolGeneratorMenu.h"
#include "editor/MapToolMainMenu.h"
#include "editor/MapToolMainMenuCollect.h"
#include "editor/MapToolMainMenuDrop.h"
#include "editor/MapToolMainMenuMode.h"
#include "editor/MapToolMainMenuSlotSubMenuMoving.h"
#include "editor/MapToolMainMenuSlotSubMenuRotation.h"
#include "editor/MapToolManager.h"
#include "editor/MapToolUi.h"
#include "editor/MapToolMovingButton.h"
#include "editor/MapToolOptionMenu.h"
#include "editor/MapToolRotationButton.h"
#include "editor/MapToolTopMenu.h"
#include "engine/art/ArtCatalog.h"
#include "engine/core/Entity.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiImage.h"
#include "services/ads/AdNetworkManager.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/GameScenes.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

using engine::Color;
using engine::Entity;
using engine::Vec2;
using MapToolUi::Node;
using MenuType = MapToolMainMenu::MenuType;

constexpr Color BACKGROUND{0.16f, 0.17f, 0.22f, 1};
constexpr Color BOARD_BACK{0.10f, 0.10f, 0.14f, 1};
constexpr Color PANEL{0.22f, 0.24f, 0.30f, 1};
constexpr Color TITLE_COLOUR{0.85f, 0.88f, 0.95f, 1};
// Region buttons are small dots, so the cells stay readable under the overlays.
constexpr Color REGION_DOT{1, 1, 1, 0.35f};
constexpr float CELL = 100;
// The nine cells take 9 * 100 * 0.6 = 540 canvas units, so around this centre the board spans x
// from -600 to -60 and y from -290 to 250. Moving it or raising BOARD_SCALE has to leave room for
// the palette, whose left edge is at 295 - 320 = -25.
constexpr Vec2 BOARD_CENTRE{-330, -20};
// The palette and the menu panels share the space right of the board, below the tab strip.
constexpr Vec2 MENUS_CENTRE{295, -36};
// The board is laid out in cells of 100 units, the cells' own measure, and drawn smaller.
constexpr float BOARD_SCALE = 0.6f;
constexpr float ITEM = 34;
// Leaves a gap of 3 units between items of 34.
constexpr float ITEM_STEP = 37;
// Sixteen steps of 37 and a last item of 34 make 626 units, which just fits the 630 wide group. A
// change to the item, the step or this count needs that sum worked out again.
constexpr int ITEMS_PER_ROW = 17;
// The region buttons' overlay counts 50 units a cell; the overlays are scaled to the board.
constexpr float OVERLAY_CELL = 50;


// With `hit` left false the image ignores the pointer, so a background or picture does not take
// the press from the widget it decorates. Pass true for the box that is meant to be pressed.
engine::UiImage& Fill(Entity& e, Color colour, bool hit = false) {
  auto& image = e.AddComponent<engine::UiImage>();
  image.color = colour;
  image.raycastTarget = hit;
  return image;
}

// Unlike MapToolUi::Label this one takes the parent first and sets the alignment. It never catches
// the pointer, so a caption inside a toggle leaves the click to the toggle's box.
engine::Text& Label(Entity& parent, std::string name, Vec2 position, Vec2 size, std::string text, int fontSize,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft) {
  Entity& e = Node(std::move(name), parent, position, size);
  auto& label = e.AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = TITLE_COLOUR;
  label.alignment = alignment;
  label.raycastTarget = false;
  return label;
}

// Cell (4, 4) is the middle of the board and sits at the origin. Column 0 of row 8 gives ((0 - 4)
// * 100, (8 - 4) * 100) = (-400, 400), so row 0 is the bottom row.
Vec2 CellPosition(float x, float y) { return {(x - 4) * CELL, (y - 4) * CELL}; }

// The 81 cells named "row x col", each editing itself on a press and on a drag over it.
void BuildCells(Entity& board) {
  for (int y = 0; y < MapToolManager::BOARD_MAX_ROW; ++y) {
    for (int x = 0; x < MapToolManager::BOARD_MAX_COL; ++x) {
      // The row comes first in the name: y = 2, x = 5 gives "2x5" at (100, -200). The size is 4
      // units under the pitch, which leaves a thin line between neighbours.
      Entity& cell = Node(std::to_string(y) + "x" + std::to_string(x), board,
                          CellPosition(static_cast<float>(x), static_cast<float>(y)), {CELL - 4, CELL - 4});
      Fill(cell, Color::White(), true).sprite = engine::ArtCatalog::Get().Sprite("MapToolCell");
      auto& trigger = cell.AddComponent<engine::EventTrigger>();
      trigger.Add(engine::EventTriggerType::PointerDown,
                  [](engine::PointerEventData& d) { MapToolManager::Instance().OnSelectSlot(d); });
      engine::Ref<Entity> self = &cell;
      trigger.Add(engine::EventTriggerType::PointerEnter, [self](engine::PointerEventData&) {
        // Entering a cell edits it only while a button is down, so plain hovering changes nothing.
        // With both buttons held, button 0 wins. The cell where a drag begins was entered before
        // the press, so the PointerDown handler above covers it.
        const int button = engine::Input::ButtonHeld(0) ? 0 : engine::Input::ButtonHeld(1) ? 1 : -1;
        if (button >= 0) MapToolManager::Instance().EditSlotObject(self.Get(), button);
      });
    }
  }
}

// The scale works out as 0.6 * 100 / 50 = 1.2, so the overlay's 450 units cover 540 on the canvas,
// the same as the scaled board. Since it is derived from the three constants, the buttons stay on
// their cells when one of them changes.
Entity& Overlay(std::string name, Entity& parent) {
  Entity& e = Node(std::move(name), parent, BOARD_CENTRE, {9 * OVERLAY_CELL, 9 * OVERLAY_CELL});
  const float scale = BOARD_SCALE * CELL / OVERLAY_CELL;
  e.GetTransform().SetLocalScale({scale, scale, 1});
  return e;
}

Vec2 OverlayPosition(float x, float y) { return {(x - 4) * OVERLAY_CELL, (y - 4) * OVERLAY_CELL}; }

// The region buttons in the order the manager numbers them: moving buttons on every cell, cell
// rotation buttons on the inner 7 x 7 cells, grid rotation buttons on the inner 8 x 8 corners.
void BuildRegionButtons(Entity& canvas, MapToolManager& manager) {
  Entity& moving = Overlay("GroupMovingPoint", canvas);
  Entity& movingCells = Node("BoardMovingInfoInCell", moving, {0, 0}, {9 * OVERLAY_CELL, 9 * OVERLAY_CELL});
  // Counts row by row from the bottom left: k = 10 is column 1, row 1, at (-150, -150). The 9 in
  // the remainder and the division is the board's column count, so it has to change together with
  // BOARD_MAX_COL.
  for (int k = 0; k < MapToolManager::BOARD_MAX_ROW * MapToolManager::BOARD_MAX_COL; ++k) {
    MapToolMovingButton& button = MapToolMovingButton::Create(movingCells);
    button.GetEntity().GetRectTransform()->SetAnchoredPosition(
        OverlayPosition(static_cast<float>(k % 9), static_cast<float>(k / 9)));
  }
  moving.SetActive(false);

  Entity& rotation = Overlay("GroupRotationPoint", canvas);
  Entity& rotationCells = Node("BoardRotationInfoInCell", rotation, {0, 0}, {9 * OVERLAY_CELL, 9 * OVERLAY_CELL});
  Entity& rotationGrid = Node("BoardRotationInfoInGrid", rotation, {0, 0}, {9 * OVERLAY_CELL, 9 * OVERLAY_CELL});
  using Position = MapToolRotationButton::ButtonPositionType;
  // Cells 1 to 7 leave out the border, so each centre has neighbours on all sides.
  for (int y = 1; y <= 7; ++y) {
    for (int x = 1; x <= 7; ++x) {
      MapToolRotationButton::Create(rotationCells, Position::Cell)
          .GetEntity()
          .GetRectTransform()
          ->SetAnchoredPosition(OverlayPosition(static_cast<float>(x), static_cast<float>(y)));
    }
  }
  // Corners 1 to 8, less half a cell, run from 0.5 to 7.5, which is -175 to 175 in overlay units.
  // These are the points where four cells meet; the board's outer edge has none.
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      // A grid point is the lower-left corner of its cell.
      MapToolRotationButton::Create(rotationGrid, Position::Grid)
          .GetEntity()
          .GetRectTransform()
          ->SetAnchoredPosition(OverlayPosition(static_cast<float>(x) - 0.5f, static_cast<float>(y) - 0.5f));
    }
  }
  // Both overlays start hidden, in step with the Moving and Rotation toggles, which start off.
  rotation.SetActive(false);
  manager.GroupMovingPoint = &moving;
  manager.GroupRotationPoint = &rotation;
  manager.BoardMovingInfoInCell = &movingCells;
  manager.BoardRotationInfoInCell = &rotationCells;
  manager.BoardRotationInfoInGrid = &rotationGrid;
}

// The palette: one labelled group of items a menu, every item named by its key and showing the
// key's picture; a click selects it for the board.
Entity& BuildPalette(Entity& canvas, MapToolManager& manager) {
  Entity& palette = Node("Palette", canvas, MENUS_CENTRE, {640, 560});
  // The lookups below use at(), which throws for a missing key, so a menu added to the loop needs
  // a title here as well.
  static const std::map<MenuType, const char*> TITLES = {{MenuType::Block, "Chips"},   {MenuType::Obstacle, "Obstacles"},
                                                          {MenuType::Slot, "Slots"},   {MenuType::Direction, "Cell features"},
                                                          {MenuType::Collect, "Rescue figures"}};
  // `top` is the running upper edge of the free space, measured from the palette's centre. Every
  // group node sits at (0, 0) of the palette, so the same measure holds for the items inside it.
  float top = 262;
  for (MenuType menu : {MenuType::Block, MenuType::Obstacle, MenuType::Slot, MenuType::Direction, MenuType::Collect}) {
    Label(palette, std::string("Title") + TITLES.at(menu), {0, top}, {630, 20}, TITLES.at(menu), 15);
    top -= 14;
    Entity& group = Node(std::string("Group") + TITLES.at(menu), palette, {0, 0}, {630, 10});
    int n = 0;
    for (const MapToolManager::PaletteItem& item : MapToolManager::PaletteItems()) {
      // The whole item list is walked once for each menu, and `n` counts just the matching items,
      // so the grid has no holes where other menus' items were skipped.
      if (item.menu != menu) continue;
      // Item centres start at -315 + 17 = -298 and wrap after 17. For n = 20 that is column 3 of
      // the second row: x = -298 + 3 * 37 = -187 and y = top - 37 - 17.
      const float x = -315 + ITEM / 2 + static_cast<float>(n % ITEMS_PER_ROW) * ITEM_STEP;
      const float y = top - static_cast<float>(n / ITEMS_PER_ROW) * ITEM_STEP - ITEM / 2;
      Entity& e = Node(item.key, group, {x, y}, {ITEM, ITEM});
      // The box takes the pointer and the picture inside it does not, so a click lands on the
      // entity that carries the trigger and the item key as its name.
      Fill(e, PANEL, true);
      Entity& picture = Node("Image", e, {0, 0}, {ITEM - 4, ITEM - 4});
      auto& image = Fill(picture, Color::White());
      image.sprite = manager.GetBlockSprite(item.key);
      image.preserveAspect = true;
      engine::Ref<Entity> self = &e;
      e.AddComponent<engine::EventTrigger>().Add(engine::EventTriggerType::PointerClick,
                                                 [self, menu](engine::PointerEventData&) {
                                                   if (Entity* it = self.Get()) MapToolManager::Instance().OnSelectItem(menu, *it);
                                                 });
      ++n;
    }
    // The integer division rounds the rows up before the cast: 20 items give 36 / 17 = 2 rows, so
    // `top` drops by 2 * 37 + 12 = 86. A menu with no items moves it by the 12 unit gap alone.
    top -= static_cast<float>((n + ITEMS_PER_ROW - 1) / ITEMS_PER_ROW) * ITEM_STEP + 12;
  }
  Entity& info = Node("SelectedItemInfo", canvas, {590, -322}, {64, 64});
  Fill(info, PANEL);
  Entity& infoImage = Node("Image", info, {0, 0}, {54, 54});
  manager.ImageSelectedItemInfo = &Fill(infoImage, Color::White());
  manager.ImageSelectedItemInfo->preserveAspect = true;
  info.SetActive(false);
  manager.ObjSelectedItemInfo = &info;
  return palette;
}

void BuildTopBar(Entity& canvas, MapToolManager& manager) {
  manager.topMenu = &MapToolTopMenu::Create(canvas);
  manager.optionMenu = &MapToolOptionMenu::Create(canvas);
}

// The layer toggles: drop directions, moving regions, rotating regions, rescue figures.
void BuildLayerToggles(Entity& canvas, MapToolManager& manager) {
  Entity& group = Node("GroupLayerMenu", canvas, {250, -322}, {560, 36});
  // The order here is tied to the switch in the listener below, which picks the layer by index.
  // Reorder or extend both together; the default case stands for index 3.
  const char* names[] = {"Directions", "Moving", "Rotation", "Rescue"};
  for (int i = 0; i < 4; ++i) {
    Entity& e = Node(std::string("Toggle") + names[i], group, {-210 + static_cast<float>(i) * 140, 0}, {132, 32});
    auto& toggle = e.AddComponent<engine::Toggle>();
    toggle.targetGraphic = &Fill(e, PANEL, true);
    Entity& mark = Node("Checkmark", e, {-52, 0}, {20, 20});
    toggle.graphic = &Fill(mark, Color{0.4f, 0.9f, 0.5f, 1});
    Label(e, "Label", {14, 0}, {100, 28}, names[i], 15);
    // Set silently and before the listener is added, so building the toggles does not call into
    // the manager.
    toggle.SetIsOnWithoutNotify(i == 0);
    toggle.onValueChanged.AddListener([i](bool on) {
      MapToolManager& m = MapToolManager::Instance();
      switch (i) {
        case 0: m.ToggleShowDirectionLayer(on); break;
        case 1: m.ToggleShowMovingLayer(on); break;
        case 2: m.ToggleShowRotationLayer(on); break;
        default: m.ToggleShowRescueBearLayer(on); break;
      }
    });
  }
  manager.ObjGroupLayerMenu = &group;
}

// The panels of the goal, drop and mode tabs, the generator menus and the region sub-menus. The
// tab strip above them shows one panel at a time, the palette first; the second mode panel and
// the region sub-menus open from their palette items.
void BuildMenus(Entity& canvas, MapToolManager& manager, Entity& palette) {
  // Has the palette's centre and size, so a tab's panel appears exactly where the palette was.
  Entity& menus = Node("MainMenus", canvas, MENUS_CENTRE, {640, 560});
  manager.mainMenuCollect = &MapToolMainMenuCollect::Create(menus);
  manager.mainMenuDrop = &MapToolMainMenuDrop::Create(menus);
  manager.mainMenuMode = &MapToolMainMenuMode::Create(menus);
  // A second instance of the mode panel, kept in its own field and without a tab of its own.
  manager.modeParamMenu = &MapToolMainMenuMode::Create(menus);
  manager.generatorMenu = &MapToolGeneratorMenu::Create(menus);
  manager.generatorSpecialMenu = &MapToolGeneratorSpecialMenu::Create(menus);
  manager.slotMovingMenu = &MapToolMainMenuSlotSubMenuMoving::Create(menus);
  manager.slotRotationMenu = &MapToolMainMenuSlotSubMenuRotation::Create(menus);
  // These three have no tab to hide them, so they are switched off here.
  for (engine::Component* sub : std::initializer_list<engine::Component*>{
           manager.modeParamMenu.Get(), manager.slotMovingMenu.Get(), manager.slotRotationMenu.Get()}) {
    if (sub != nullptr) sub->GetEntity().SetActive(false);
  }
  // Tabs are 112 units apart from 560 left of the strip's centre: the first starts at the
  // palette's left edge and the sixth ends at the window's right edge.
  MapToolMainMenu& tabs = Node("MainMenu", canvas, {585, 262}, {1280, 36}).AddComponent<MapToolMainMenu>();
  engine::Toggle& first = tabs.AddTab("Palette", palette, MenuType::Block);
  tabs.AddTab("Goals", manager.mainMenuCollect->GetEntity(), MenuType::Collect);
  tabs.AddTab("Drop", manager.mainMenuDrop->GetEntity(), MenuType::Drop);
  tabs.AddTab("Mode", manager.mainMenuMode->GetEntity(), MenuType::Mode);
  // This tab and the next carry the same menu type, so the type alone does not tell which of the
  // two panels is open.
  tabs.AddTab("Generators", manager.generatorMenu->GetEntity(), MenuType::Direction);
  tabs.AddTab("Specials", manager.generatorSpecialMenu->GetEntity(), MenuType::Direction);
  // Switched on last, when all the tabs and their panels have been added.
  first.SetIsOn(true);
}

}  // namespace

void SceneMapTool::Build(engine::SceneContext& scene) {
  GameScenes::CreateInterface();
  // Has to come before BuildCells, which asks the catalog for this sprite by name.
  engine::ArtCatalog::Get().RegisterPlaceholder("MapToolCell", engine::PlaceholderShape::Panel,
                                                Color{0.78f, 0.80f, 0.86f, 1});
  Entity& root = scene.CreateRoot("SceneMapTool");
  auto& sceneRoot = root.AddComponent<SceneMapTool>();
  sceneRoot.DontDestroyAtSceneChange = true;

  Entity& cameraEntity = Entity::Create("Main Camera", &root.GetTransform());
  auto& camera = cameraEntity.AddComponent<engine::Camera>();
  camera.isMain = true;
  camera.backgroundColor = BACKGROUND;
  cameraEntity.GetTransform().SetPosition({0, 0, -10});

  auto& manager = root.AddComponent<MapToolManager>();

  Entity& canvas = Entity::Create("MapToolCanvas", &root.GetTransform(), true);
  // On the scene's camera, so the popups' own camera draws over the editor.
  auto& editorCanvas = canvas.AddComponent<engine::Canvas>();
  editorCanvas.renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
  editorCanvas.worldCamera = &camera;
  auto& scaler = canvas.AddComponent<engine::CanvasScaler>();
  scaler.referenceResolution = {REFERENCE_WIDTH, REFERENCE_HEIGHT};
  // Matches the height alone: a window 1080 high draws the layout at 1080 / 720 = 1.5 whatever its
  // width. A window narrower than 16:9 therefore cuts the sides off.
  scaler.matchWidthOrHeight = 1;
  // Far larger than the layout, since a wide window shows more than 1280 units across. At 720
  // units of height, 4000 covers windows up to about 5.5 times as wide as they are high.
  Fill(Node("Background", canvas, {0, 0}, {4000, 4000}), BACKGROUND);

  Entity& boardBack = Node("BoardBack", canvas, BOARD_CENTRE, {(9 * CELL + 20) * BOARD_SCALE, (9 * CELL + 20) * BOARD_SCALE});
  Fill(boardBack, BOARD_BACK);
  // The sprite table first: the cells and the palette draw from it.
  Entity& board = Node("Board", canvas, BOARD_CENTRE, {9 * CELL, 9 * CELL});
  board.GetTransform().SetLocalScale({BOARD_SCALE, BOARD_SCALE, 1});
  BuildCells(board);
  Entity& rescue = Node("RescueGingerManLayer", canvas, BOARD_CENTRE, {9 * CELL, 9 * CELL});
  // Same centre, size and scale as the board, so a cell position means the same place in both.
  rescue.GetTransform().SetLocalScale({BOARD_SCALE, BOARD_SCALE, 1});
  manager.ObjParentRescueGingerMan = &rescue;
  // Fills the manager's five region fields, so they are set by the time InitEditor runs.
  BuildRegionButtons(canvas, manager);
  manager.InitEditor(board);
  Entity& palette = BuildPalette(canvas, manager);
  BuildLayerToggles(canvas, manager);
  BuildMenus(canvas, manager, palette);

  engine::Text& message = Label(canvas, "TextMessageLog", {-330, -320}, {560, 30}, "", 18,
                                engine::TextAnchor::MiddleCenter);
  manager.TextMessageLog = &message;
  // With debugging off TextConsole stays unset, and OnUpdate returns at once.
  if constexpr (Debug::ENABLED) {
    engine::Text& console = Label(canvas, "DebugConsole", {295, -340}, {640, 36}, "", 10,
                                  engine::TextAnchor::LowerLeft);
    console.color = Color{0.7f, 0.75f, 0.8f, 1};
    sceneRoot.TextConsole = &console;
  }
  BuildTopBar(canvas, manager);
  // Runs last, when the menus, the message line and the top bar are in the manager's fields.
  manager.ResetCurrentBoardData();
}

void SceneMapTool::OnStart() {
  SceneControlManager::Instance().SetFirstMapToolSet(*this);
  if constexpr (Debug::ENABLED) {
    consoleOn_ = true;
    // The sink captures `this`, so it must be taken out before this object goes away; OnDestroy
    // does that. The sink that was there before is kept, both to pass lines on and to be put back.
    previousSink_ = engine::SetLogSink([this](engine::LogLevel level, std::string_view line) { AppendConsole(level, line); });
  }
  if (MapToolTopMenu* top = MapToolManager::Instance().topMenu.Get()) top->RefreshSaveAndPlayButtonInteractive();
  UIManager::Instance().HideLoading();
  // The banner strip would cover the palette; designers see no ads.
  AdNetworkManager::Instance().HideBanner();
  // Its camera draws over the scene's; the editor has no coins.
  UIManager::Instance().HideCoinCurrentMenuLayer();
}

engine::Routine SceneMapTool::OnSceneShow() {
  // The board is reset only on the way back from a test play. The play is ended first because that
  // brings back the grids from which the cells are then rebuilt.
  if (SceneControlManager::Instance().OldSceneType == SceneType::Game) {
    MapToolManager& manager = MapToolManager::Instance();
    manager.EndTestGamePlay();
    manager.ResetCurrentBoardData();
  }
  co_await engine::NextFrame{};
}

void SceneMapTool::OnDestroy() {
  // Without the flag, a build that never installed the console would replace the current log sink
  // with an empty one.
  if (consoleOn_) engine::SetLogSink(std::move(previousSink_));
  consoleOn_ = false;
}

void SceneMapTool::AppendConsole(engine::LogLevel level, std::string_view line) {
  // Done before the lock is taken, so the earlier sink never runs with this mutex held and the
  // console does not swallow lines meant for it.
  if (previousSink_) {
    previousSink_(level, line);
  } else if (level >= engine::LogLevel::Warning) {
    // What the log writes without a sink of its own.
    std::fprintf(stderr, "[%s] %.*s\n", level == engine::LogLevel::Error ? "error" : "warning",
                 static_cast<int>(line.size()), line.data());
  }
  std::lock_guard lock(consoleMutex_);
  // The view is copied into a string because the line is shown on a later frame. The oldest lines
  // are dropped: after a, b, c, d the queue holds b, c, d.
  consoleLines_.emplace_back(line);
  while (consoleLines_.size() > CONSOLE_LINES) consoleLines_.pop_front();
  consoleChanged_ = true;
}

void SceneMapTool::OnUpdate() {
  engine::Text* console = TextConsole.Get();
  if (console == nullptr) return;
  // The widget is written here and not in AppendConsole, which may run on another thread. The flag
  // skips the rebuild on frames without new lines, and it is cleared under the same lock that
  // guards the queue, so a line added meanwhile is shown next frame.
  std::lock_guard lock(consoleMutex_);
  if (!consoleChanged_) return;
  consoleChanged_ = false;
  std::string text;
  for (const std::string& l : consoleLines_) text += l + "\n";
  console->text = std::move(text);
}

}  // namespace game
