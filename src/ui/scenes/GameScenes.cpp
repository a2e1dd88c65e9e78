/*
 * Assembles in code the entities of several scenes and of the interface that outlives them.
 * Register gives the loader a builder function per scene, and the first-load builder creates the
 * interface before its own scene object. The interface is a popup layer with its own camera, plus
 * a root canvas for the banners, waiting overlay, platform prompts and scene cover; UIManager and
 * SceneControlManager receive pointers to the overlay and the cover. The game scene's builder
 * makes its camera early, since the background canvas, the HUD and the controls are all given it.
 */
#include "ui/scenes/GameScenes.h"

#include "board/live/BoardManager.h"
#include "data/util/PoolManager.h"
#include "editor/SceneMapTool.h"
#include "engine/art/ArtCatalog.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ingame_ui/GameHud.h"
#include "play/AnimationAssistant.h"
#include "play/ControlAssistant.h"
#include "play/GameMain.h"
#include "services/device/PlatformPrompts.h"
#include "ui/framework/Banner.h"
#include "ui/framework/PopupFrame.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/RewardEffects.h"
#include "ui/framework/ScreenFitting.h"
#include "ui/framework/UIOverlayEffectManager.h"
#include "ui/framework/PopupTemplates.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIModalLoading.h"
#include "ui/framework/UISceneLoading.h"
#include "ui/lobby/LobbyScenes.h"
#include "ui/scenes/SceneControlManager.h"
#include "ui/scenes/SceneFirstLoad.h"
#include "ui/scenes/SceneGame.h"

namespace game {

namespace {

using engine::Color;
using engine::Entity;

// The alpha of 0.6 lets the screen beneath the popups show through the black.
constexpr Color BLOCKER_COLOUR{0, 0, 0, 0.6f};
constexpr Color MODAL_DIM_COLOUR{0.05f, 0.02f, 0.1f, 0.55f};
constexpr Color GAME_BACKGROUND = Color::FromBytes(40, 30, 70);
// Half the height of the board camera's view in board units: slots stand 68 units apart.
constexpr float BOARD_VIEW_HALF_HEIGHT = 640;
// The level's background is drawn before every piece of the board.
constexpr int GAME_BACKGROUND_SORTING_ORDER = -1000;

Entity& FullScreen(std::string name, Entity& parent) {
  Entity& e = Entity::Create(std::move(name), &parent.GetTransform(), true);
  engine::RectTransform& rt = *e.GetRectTransform();
  // Anchors on the parent's corners with zero offsets make the rect cover its parent and follow it
  // when the size changes.
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetOffsetMin({0, 0});
  rt.SetOffsetMax({0, 0});
  return e;
}

engine::UiImage& Fill(Entity& e, Color colour) {
  auto& image = e.AddComponent<engine::UiImage>();
  image.color = colour;
  return image;
}

// The popup layer on a camera of its own, between the coin bar's two depths, so the coin bar can
// be raised over the popups: the dark blocker, the popups' parent, the template list and the
// overlay effect layer over the popups.
void BuildPopupLayer() {
  Entity& root = Entity::Create("PopupLayer", nullptr);
  root.MarkPersistent();
  Entity& cameraEntity = Entity::Create("PopupCamera", &root.GetTransform());
  auto& camera = cameraEntity.AddComponent<engine::Camera>();
  // Clearing nothing keeps the picture of the cameras drawn earlier, so the popups appear on top
  // of it. The mask holds one bit per layer, which is why the canvas below is put on UI_LAYER too.
  camera.clearFlags = engine::CameraClearFlags::Nothing;
  camera.depth = PopupManager::POPUP_CAMERA_DEPTH;
  camera.cullingMask = 1u << UIManager::UI_LAYER;
  cameraEntity.GetTransform().SetPosition({0, 0, -10});
  Entity& canvas = Entity::Create("PopupCanvas", &root.GetTransform(), true);
  canvas.layer = UIManager::UI_LAYER;
  AddFittedCanvas(canvas, &camera);

  Entity& layer = FullScreen("PopupManager", canvas);
  // Made before the popups' parent, the blocker is the earlier sibling and draws behind the
  // popups, darkening only what lies under them.
  Entity& blocker = FullScreen("BackBlocking", layer);
  Fill(blocker, BLOCKER_COLOUR);
  blocker.SetActive(false);
  Entity& group = FullScreen("PopupGroup", layer);
  // The manager finds its template list among its children when it wakes.
  engine::Templates::Get().Build(PopupTemplates::POPUP_LIST, &layer.GetTransform());
  PopupManager& popups = layer.AddComponent<PopupManager>();
  popups.ObjBackBlocking = &blocker;
  popups.ParentPopupGroup = &group.GetTransform();
  popups.popupCanvasScaler = canvas.GetComponent<engine::CanvasScaler>();
  popups.PopupCamera = &camera;
  popups.PrefabCombinationBG = std::string(PopupFrame::COMBINATION_BG);
  // A click that lands on the blocker, not on a popup above it, is passed to the manager, which
  // decides what it does.
  blocker.AddComponent<engine::EventTrigger>().Add(engine::EventTriggerType::PointerClick,
                                                   [](engine::PointerEventData&) {
                                                     PopupManager::Instance().OnPressBlocker();
                                                   });

  Entity& overlayHolder = FullScreen("UIOverlayEffect", canvas);
  // The component sits on the holder and only the child layer is hidden, so the manager's own
  // entity stays active while no effect shows.
  auto& overlay = overlayHolder.AddComponent<UIOverlayEffectManager>();
  Entity& overlayLayer = FullScreen("Layer", overlayHolder);
  overlay.layerObject = &overlayLayer;
  overlay.posParent = &overlayLayer.GetTransform();
  overlay.uiCamera = &camera;
  // The effects are installed once the layer, the parent and the camera are set on the overlay.
  RewardEffects::Install(overlay);
  overlayLayer.SetActive(false);
}

// The notification banners, over the popups and under the waiting overlay.
void BuildBanners(Entity& canvas) {
  BannerManager::RegisterTemplates();
  Entity& layer = FullScreen("BannerManager", canvas);
  auto& banners = layer.AddComponent<BannerManager>();
  banners.PrefabBannerList = BannerManager::TEMPLATE_LIST;
  banners.ParentPopupGroup = &layer.GetTransform();
}

void BuildModalLoading(Entity& canvas) {
  Entity& overlay = FullScreen("ModalLoading", canvas);
  auto& modal = overlay.AddComponent<UIModalLoading>();
  Entity& panel = FullScreen("Panel", overlay);
  // The group sits above both the dim and the label, so a single alpha fades them together.
  modal.PanelObject = &panel.AddComponent<engine::CanvasGroup>();
  Fill(panel, MODAL_DIM_COLOUR);
  Entity& label = FullScreen("Text", panel);
  auto& text = label.AddComponent<engine::Text>();
  text.text = "Loading...";
  text.fontSize = 48;
  text.bold = true;
  text.alignment = engine::TextAnchor::MiddleCenter;
  // The label stretches over the whole panel; switched off as a target, it does not take the
  // presses itself.
  text.raycastTarget = false;
  overlay.SetActive(false);
  UIManager::Instance().modalLoading = &modal;
}

void BuildSceneCover(Entity& canvas) {
  Entity& coverRoot = FullScreen("SceneChangeLoading", canvas);
  auto& cover = coverRoot.AddComponent<UISceneLoading>();
  Entity& colourPanel = FullScreen("PanelColor", coverRoot);
  cover.PanelsGroupChangeEffect.emplace_back(&colourPanel.AddComponent<engine::CanvasGroup>());
  cover.ImageColorFade = &Fill(colourPanel, {0, 0, 0, 1});
  // The panel and its root both start hidden, so showing the colour cover means activating both.
  colourPanel.SetActive(false);
  coverRoot.SetActive(false);
  SceneControlManager::Instance().sceneChangeLoading = &cover;
}

void BuildFirstLoad(engine::SceneContext& scene) {
  // The interface comes first, so the popups, the waiting overlay and the scene cover already
  // exist when SceneFirstLoad is added.
  GameScenes::CreateInterface();
  scene.CreateRoot("SceneFirstLoad").AddComponent<SceneFirstLoad>();
}

void BuildGamePool(engine::SceneContext& scene) {
  Entity& root = scene.CreateRoot("GamePool");
  // A persistent root outlives the scene that creates it.
  root.MarkPersistent();
  PoolManager::PoolGameBlocks();
  PoolManager::PoolGameEffect();
}

void BuildGame(engine::SceneContext& scene) {
  Entity& root = scene.CreateRoot("SceneGame");
  root.AddComponent<SceneGame>();

  Entity& cameraEntity = Entity::Create("Main Camera", &root.GetTransform());
  auto& camera = cameraEntity.AddComponent<engine::Camera>();
  camera.isMain = true;
  // Half a height of 640 gives a view 1280 units high, room for 18 slots at 68 units each (1224).
  camera.orthoSize = BOARD_VIEW_HALF_HEIGHT;
  camera.backgroundColor = GAME_BACKGROUND;
  cameraEntity.GetTransform().SetPosition({0, 0, -10});

  // The background fills the screen on the board camera's canvas; the level start scales it in.
  Entity& backgroundCanvas = Entity::Create("GameBGCanvas", &root.GetTransform(), true);
  auto& canvas = backgroundCanvas.AddComponent<engine::Canvas>();
  canvas.renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
  canvas.worldCamera = &camera;
  canvas.sortingOrder = GAME_BACKGROUND_SORTING_ORDER;
  // A match of 0.5 weighs the screen's width and height equally when scaling the background
  // canvas.
  backgroundCanvas.AddComponent<engine::CanvasScaler>().matchWidthOrHeight = 0.5f;
  auto& background = FullScreen("UIGameBG", backgroundCanvas).AddComponent<engine::UiImage>();
  background.sprite = engine::ArtCatalog::Get().Sprite("game_background");
  // The picture covers the whole screen, so as a raycast target it could take presses meant for
  // other things.
  background.raycastTarget = false;

  auto& gm = Entity::Create("GameMain", &root.GetTransform()).AddComponent<GameMain>();
  // GameMain gets its background before the HUD is built, because GameHud::Build is handed both.
  gm.UIGameBG = &background;
  GameHud::Build(root, camera, background, gm);
  Entity::Create("BoardManager", &root.GetTransform()).AddComponent<BoardManager>();
  Entity::Create("AnimationAssistant", &root.GetTransform()).AddComponent<AnimationAssistant>();
  auto& control = Entity::Create("ControlAssistant", &root.GetTransform()).AddComponent<ControlAssistant>();
  control.controlCamera = &camera;
}

}  // namespace

void GameScenes::CreateInterface() {
  // The scene cover stands for the whole interface: if one exists, nothing is built again. The
  // cover is created inactive, so the search has to include inactive entities.
  if (engine::FindFirst<UISceneLoading>(true) != nullptr) return;
  // BuildPopupLayer builds the popup list by its template name, so the templates must be
  // registered by then. Register makes the same call, so it has to tolerate being repeated.
  PopupTemplates::Register();
  Entity& canvas = Entity::Create("UIRoot", nullptr, true);
  canvas.MarkPersistent();
  auto& c = AddFittedCanvas(canvas, nullptr);
  c.overrideSorting = true;
  // The explicit sorting order places this canvas among the others; within it, the order of the
  // build calls below decides what covers what.
  c.sortingOrder = GameScenes::INTERFACE_SORTING_ORDER;
  BuildPopupLayer();
  // This canvas draws after every camera; sibling order is drawing order: the cover over
  // everything, the waiting overlay over the banners.
  BuildBanners(canvas);
  BuildModalLoading(canvas);
  PlatformPrompts::Build(canvas);
  BuildSceneCover(canvas);
  LobbyScenes::BuildCoinBar();
  // This second installation serves UIManager; the one in BuildPopupLayer serves the overlay
  // effect layer.
  RewardEffects::Install(UIManager::Instance());
}

void GameScenes::Register() {
  PopupTemplates::Register();
  engine::SceneLoader& loader = engine::SceneLoader::Get();
  // The first-load scene stands for the whole set: once it is registered, a repeated call leaves
  // before registering a scene twice.
  if (loader.IsRegistered(SCENE_FIRST_LOAD)) return;
  // The builders are handed over as functions and not called here, so registering creates none of
  // these scenes' entities.
  loader.Register(std::string(SCENE_FIRST_LOAD), 0, BuildFirstLoad);
  loader.Register(std::string(SceneControlManager::SCENE_GAME_POOL), GAME_POOL_SCENE_INDEX, BuildGamePool);
  loader.Register(std::string(SceneControlManager::SCENE_GAME), GAME_SCENE_INDEX, BuildGame);
  LobbyScenes::Register();
  loader.Register(std::string(SceneMapTool::SCENE_NAME), SceneMapTool::SCENE_INDEX, SceneMapTool::Build);
}

}  // namespace game
