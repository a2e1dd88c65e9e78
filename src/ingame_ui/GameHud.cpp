/*
 * Builds the in-game display from code: two extra cameras, the board mask, both layouts, the ad
 * button and the skip area. Build is the entry point and first registers the templates from which
 * booster buttons and goal icons are made by name. The layout functions create the panels and
 * store references to them in the layout components, which the display then reaches through its
 * own references. The display's entity stays inactive while this wiring goes on and is switched on
 * near the end, so the order of steps in Build matters.
 */
#include "ingame_ui/GameHud.h"

#include <array>
#include <string>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "engine/art/ArtCatalog.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ingame_ui/CPanelGameUI.h"
#include "ingame_ui/InGameUICollectBlock.h"
#include "ingame_ui/InGameUIOrientationLandscape.h"
#include "ingame_ui/InGameUIOrientationPortrait.h"
#include "ingame_ui/PopupLiteTutorial.h"
#include "ingame_ui/RotationCheckGameCamera.h"
#include "pieces/boosters/Booster.h"
#include "pieces/boosters/ButtonBooster.h"
#include "pieces/boosters/InGameUIBoosterUsingGuide.h"
#include "pieces/common/AnimationEvent.h"
#include "play/GameMain.h"
#include "ui/framework/Gradient.h"
#include "ui/framework/PanelButtons.h"
#include "ui/framework/ScreenFitting.h"

namespace game {

namespace {

using engine::Color;
using engine::Entity;
using engine::Vec2;

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color CAPTION = Color::FromBytes(255, 226, 246);
constexpr Color COUNT_TEXT = Color::FromBytes(255, 255, 255);
constexpr Color GUIDE_DIM{0.05f, 0.02f, 0.12f, 0.55f};
constexpr Color GUIDE_TEXT = Color::FromBytes(255, 244, 210);
constexpr Color MASK_COLOUR = Color::FromBytes(58, 36, 92);
// The higher depth draws later, so the effect camera's flights come out on top of the display.
constexpr float UI_CAMERA_DEPTH = 2;
constexpr float EFFECT_CAMERA_DEPTH = 3;
constexpr int MASK_SORTING_ORDER = 30000;
constexpr float BOOSTER_BUTTON = 100;
constexpr float COLLECT_ICON = 84;
constexpr float GAUGE_WIDTH = 206;

// Both anchors sit on one point, so the size delta is the plain size and the position runs from
// that point to the pivot, with y upwards. The level tag, 170 by 62 at {100, -45} from the top
// left corner, covers x 15 to 185 and lies 14 to 76 below the top.
Entity& Node(std::string name, Entity& parent, Vec2 anchor, Vec2 size, Vec2 position, Vec2 pivot = {0.5f, 0.5f}) {
  Entity& e = Entity::Create(std::move(name), &parent.GetTransform(), true);
  engine::RectTransform& rt = *e.GetRectTransform();
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot(pivot);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return e;
}

// Fills the parent and follows its size. The offsets move the lower left and upper right corners:
// {4, 4} with {-4, -4} insets by 4 on each side, while {-10, -10} with {10, 10} sticks out by 10.
Entity& Stretch(std::string name, Entity& parent, Vec2 offsetMin = {}, Vec2 offsetMax = {}) {
  Entity& e = Entity::Create(std::move(name), &parent.GetTransform(), true);
  engine::RectTransform& rt = *e.GetRectTransform();
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetOffsetMin(offsetMin);
  rt.SetOffsetMax(offsetMax);
  return e;
}

// Pictures take no touches by default, so decoration cannot block a button beneath it. A caller
// that wants a clickable picture turns raycastTarget back on. Sliced is for art that is stretched
// to a panel's size.
engine::UiImage& Picture(Entity& e, std::string_view art, bool sliced = false) {
  auto& image = e.AddComponent<engine::UiImage>();
  image.sprite = engine::ArtCatalog::Get().Sprite(art);
  if (sliced) image.type = engine::UiImage::Type::Sliced;
  image.raycastTarget = false;
  return image;
}

// Text runs past its box sideways instead of wrapping, which suits short captions and numbers;
// Guide switches its longer text to wrapping. Like pictures, labels let touches through.
engine::Text& Label(Entity& e, std::string text, int size, Color colour, bool bold = true) {
  auto& label = e.AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = size;
  label.bold = bold;
  label.color = colour;
  label.alignment = engine::TextAnchor::MiddleCenter;
  label.raycastTarget = false;
  label.horizontalOverflow = engine::Text::HorizontalOverflow::Overflow;
  // A line a little taller than its box still shows.
  label.verticalOverflow = engine::Text::VerticalOverflow::Overflow;
  return label;
}

// A big number with the moves' two-colour gradient over a dark drop shadow.
engine::Text& GradientNumber(Entity& parent, std::string name, Vec2 anchor, Vec2 size, Vec2 position, int fontSize) {
  // Made before the number so that it comes first among the siblings and is drawn beneath it, 2
  // units to the right and 4 down.
  Entity& shadow = Node(name + "Shadow", parent, anchor, size, {position.x + 2, position.y - 4});
  Label(shadow, "", fontSize, Color::FromBytes(70, 20, 60, 200));
  Entity& e = Node(std::move(name), parent, anchor, size, position);
  engine::Text& text = Label(e, "", fontSize, WHITE);
  e.AddComponent<Gradient>();
  // The shadow follows the number it lies under.
  struct Follow : engine::Component {
    engine::Ref<engine::Text> from, to;
    // Runs late in the frame, after the ordinary updates, so the shadow picks up the text and
    // scale set in the same frame. Copying the scale keeps the two together when the number is
    // enlarged or shrunk.
    void OnLateUpdate() override {
      if (from.Get() != nullptr && to.Get() != nullptr) {
        to->text = from->text;
        to->GetTransform().SetLocalScale(from->GetTransform().LocalScale());
      }
    }
  };
  auto& follow = shadow.AddComponent<Follow>();
  follow.from = &text;
  follow.to = shadow.GetComponent<engine::Text>();
  return text;
}

// A score bar with its star markers; the stars light as their scores are reached.
void ScoreGauge(Entity& parent, Vec2 anchor, Vec2 position, InGameUIOrientationVariable& layout) {
  Entity& bar = Node("GaugeBar", parent, anchor, {GAUGE_WIDTH, 24}, position);
  Picture(bar, "hud_gauge_bg", true);
  auto& slider = bar.AddComponent<engine::Slider>();
  // The sliders here only display a value; without this a player could drag the score bar or a
  // star.
  slider.SetInteractable(false);
  Entity& area = Stretch("Fill Area", bar, {4, 4}, {-4, -4});
  Entity& fill = Stretch("Fill", area);
  Picture(fill, "hud_gauge_fill", true);
  slider.fillRect = fill.GetRectTransform();
  layout.sldGaugeBar = &slider;
  for (std::size_t i = 0; i < 3; ++i) {
    // All three stars start at the left end of the bar with no offset of their own. The index ties
    // a star's gauge to its lit picture, so starGauges and FullStarEffects must be filled in the
    // same order.
    Entity& star = Node("Star" + std::to_string(i + 1), bar, {0, 0.5f}, {46, 46}, {0, 0});
    Picture(star, "hud_star_off");
    auto& gauge = star.AddComponent<engine::Slider>();
    gauge.SetInteractable(false);
    layout.starGauges[i] = &gauge;
    // The lit star reaches 14 units past the unlit one on each side, 74 against 46, so it covers
    // it fully. It stays hidden until the score is reached.
    Entity& full = Stretch("FullStar", star, {-14, -14}, {14, 14});
    Picture(full, "hud_star_on");
    full.SetActive(false);
    layout.FullStarEffects[i] = &full;
  }
}

Entity& CollectRow(Entity& parent, Vec2 anchor, Vec2 size, Vec2 position) {
  // The row is returned empty; the group centres whatever goal icons are put in it later, so they
  // need no positions of their own.
  Entity& row = Node("CollectParent", parent, anchor, size, position);
  auto& group = row.AddComponent<engine::HorizontalLayoutGroup>();
  group.childAlignment = engine::TextAnchor::MiddleCenter;
  group.spacing = 4;
  return row;
}

Entity& OptionButton(Entity& layout, Vec2 anchor, Vec2 position, InGameUIOrientationVariable& variable) {
  // Two entities share the work: the outer panel is the one handed over for sliding, and the gear
  // stretched inside it takes the touches and moves along.
  Entity& panel = Node("OptionPanel", layout, anchor, {78, 78}, position);
  variable.TweenValueOption = panel.GetRectTransform();
  Entity& gear = Stretch("ButtonOption", panel);
  Picture(gear, "button_option").raycastTarget = true;
  auto& option = gear.AddComponent<UIOptionButton>();
  option.optionMenuType = UIOptionButton::OptionMenuType::Game;
  auto& button = gear.AddComponent<engine::Button>();
  // The listener holds a reference and checks it at the press, so it does not rely on a raw
  // pointer outliving the component.
  const engine::Ref<UIOptionButton> ref(&option);
  button.onClick.AddListener([ref] {
    if (UIOptionButton* o = ref.Get()) o->OnPressMainButton();
  });
  return gear;
}

std::vector<engine::SpriteRef> BoosterIcons() {
  engine::ArtCatalog& art = engine::ArtCatalog::Get();
  // Indexed by booster kind: hammer, candy pack, shuffle, line bombs.
  return {art.Sprite("reward_item_7"), art.Sprite("reward_item_8"), art.Sprite("reward_item_16"),
          art.Sprite("reward_item_17"), art.Sprite("reward_item_18")};
}

// The guide band: the dim background, the icon with its shadow, the text and the ring.
InGameUIBoosterUsingGuide& Guide(Entity& guideEntity, Vec2 bandSize, Vec2 bandPosition) {
  auto& guide = guideEntity.AddComponent<InGameUIBoosterUsingGuide>();
  Entity& dim = Stretch("bg", guideEntity);
  dim.AddComponent<engine::UiImage>().color = GUIDE_DIM;
  guide.bg = &dim;
  Entity& band = Node("Band", guideEntity, {0.5f, 0.5f}, bandSize, bandPosition);
  Picture(band, "hud_guide_band", true);
  Entity& shadow = Node("IconShadow", band, {0, 0.5f}, {96, 96}, {72, -6});
  // The icon and its shadow start with the first booster's art as a placeholder; SpriteBoosterIcon
  // holds the full set to choose from.
  auto& shadowImage = Picture(shadow, "reward_item_7");
  shadowImage.color = {0, 0, 0, 0.35f};
  guide.boosterIconShadow = &shadowImage;
  Entity& icon = Node("Icon", band, {0, 0.5f}, {96, 96}, {66, 0});
  guide.boosterIcon = &Picture(icon, "reward_item_7");
  // Leaves room for the icon at the left. In a band 660 wide the text is 490 wide and centred 60
  // to the right, so it spans -185 to 305 around the middle, while the icon ends at -216.
  Entity& text = Node("Text", band, {0.5f, 0.5f}, {bandSize.x - 170, bandSize.y - 20}, {60, 0});
  engine::Text& label = Label(text, "", 28, GUIDE_TEXT);
  label.horizontalOverflow = engine::Text::HorizontalOverflow::Wrap;
  guide.textGuide = &label;
  Entity& ring = Node("Circle", guideEntity, {0.5f, 0.5f}, {150, 150}, {0, 0});
  Picture(ring, "hud_guide_circle");
  ring.SetActive(false);
  guide.circle = &ring;
  guide.SpriteBoosterIcon = BoosterIcons();
  return guide;
}

void BoosterBar(Entity& layout, bool horizontal, InGameUIOrientationVariable& variable, Entity& guideHolder) {
  (void)guideHolder;
  const Vec2 panelSize = horizontal ? Vec2{650, 140} : Vec2{136, 630};
  Entity& panel = horizontal ? Node("BoosterPanel", layout, {1, 0}, panelSize, {-320, 18}, {0.5f, 0})
                             : Node("BoosterPanel", layout, {1, 0.5f}, panelSize, {-320, -30});
  variable.TweenValueBoosterButton = panel.GetRectTransform();
  // The slide's resting x is the same for both bars; the bar itself stands off it.
  const Vec2 inner = horizontal ? Vec2{-40, 70} : Vec2{245, 0};
  // Both panels stand 320 in from the right edge and the inner offset places the visible bar. The
  // horizontal bar is centred at -360 and spans -685 to -35; the vertical one is centred at -75
  // and spans -143 to -7. Changing the panel's x moves the bar and its buttons alike.
  Entity& strip = Node("Bar", panel, {0.5f, horizontal ? 0.0f : 0.5f}, panelSize, inner);
  Picture(strip, horizontal ? "hud_booster_bar" : "hud_booster_bar_v", true);
  // The buttons get a parent of their own, apart from the strip's picture, so the layout group
  // arranges nothing but buttons. Five of them at 100 units take 596 of the 620 across with a
  // spacing of 24, and 588 of the 600 down with 22.
  Entity& root = Node("BoosterRoot", panel, {0.5f, horizontal ? 0.0f : 0.5f},
                      horizontal ? Vec2{620, 120} : Vec2{120, 600}, inner);
  root.layer = CPanelGameUI::UI_IN_GAME_LAYER;
  if (horizontal) {
    auto& group = root.AddComponent<engine::HorizontalLayoutGroup>();
    group.spacing = 24;
    group.childAlignment = engine::TextAnchor::MiddleCenter;
  } else {
    auto& group = root.AddComponent<engine::VerticalLayoutGroup>();
    group.spacing = 22;
    group.childAlignment = engine::TextAnchor::MiddleCenter;
  }
  variable.boosterRoot = &root.GetTransform();
}

void PortraitLayout(Entity& hud, InGameUIOrientationPortrait& layout) {
  Entity& e = layout.GetEntity();
  Entity& level = Node("LevelInfo", e, {0, 1}, {170, 62}, {100, -45});
  Picture(level, "hud_level_tag", true);
  layout.TweenValueLevelInfo = level.GetRectTransform();
  layout.TextLevel = &Label(Stretch("TextLevel", level), "Lv. 1", 30, WHITE);

  OptionButton(e, {1, 1}, {-55, -45}, layout);

  Entity& score = Node("ScoreInfo", e, {0.5f, 1}, {250, 160}, {-230, -165});
  Picture(score, "hud_panel", true);
  layout.TweenValueScoreInfo = score.GetRectTransform();
  Label(Node("Caption", score, {0.5f, 1}, {200, 30}, {0, -26}), "Score", 24, CAPTION);
  layout.TextScore = &Label(Node("TextScore", score, {0.5f, 1}, {230, 44}, {0, -66}), "0", 36, WHITE);
  ScoreGauge(score, {0.5f, 0}, {-4, 38}, layout);

  Entity& moves = Node("MoveInfo", e, {0.5f, 1}, {190, 180}, {0, -150});
  Picture(moves, "hud_moves");
  layout.TweenValueMoveInfo = moves.GetRectTransform();
  Label(Node("Caption", moves, {0.5f, 1}, {160, 30}, {0, -42}), "Moves", 24, CAPTION);
  layout.TextMoveCount = &GradientNumber(moves, "TextMoveCount", {0.5f, 0.5f}, {160, 80}, {0, -14}, 66);

  // Its x counts from the left edge, whereas the score and moves panels count from the middle, so
  // the 585 cannot be compared with their offsets.
  Entity& goals = Node("CollectInfo", e, {0, 1}, {250, 160}, {585, -165});
  Picture(goals, "hud_panel", true);
  layout.TweenValueCollectInfo = goals.GetRectTransform();
  Label(Node("Caption", goals, {0.5f, 1}, {200, 30}, {0, -26}), "Goals", 24, CAPTION);
  layout.ObjCollectParent = &CollectRow(goals, {0.5f, 0.5f}, {236, 110}, {0, -16});
  Entity& box = Node("BonusLevelRewardBox", goals, {1, 1}, {70, 70}, {-8, -8});
  Picture(box, "lobby_reward_box");
  box.SetActive(false);
  layout.ObjBonusLevelRewardBox = &box;
  // The order is score, goals, moves, and the hard sprites below follow it: the two plain panels
  // share one sprite and the moves panel comes last with its own. Reorder both lists together.
  layout._imgHardMode = {score.GetComponent<engine::UiImage>(), goals.GetComponent<engine::UiImage>(),
                         moves.GetComponent<engine::UiImage>()};
  engine::ArtCatalog& art = engine::ArtCatalog::Get();
  layout._sprHardMode = {art.Sprite("hud_panel_hard"), art.Sprite("hud_panel_hard"), art.Sprite("hud_moves_hard")};

  // The two markers bound the space for the board, from 262 below the top to 185 above the bottom.
  // On a canvas 1280 high that leaves 833.
  Entity& top = Node("AnchorBoardPositionTop", e, {0.5f, 1}, {1, 1}, {0, -262});
  Entity& bottom = Node("AnchorBoardPositionBottom", e, {0.5f, 0}, {1, 1}, {0, 185});
  layout.AnchorBoardPositionTop = &top.GetTransform();
  layout.AnchorBoardPositionBottom = &bottom.GetTransform();
  layout.throwingTarget = &moves;

  BoosterBar(e, true, layout, e);
  // A row's buttons find the guide beside their bar's panel.
  Entity& guideEntity = Entity::Create("ItemGuide_top", &e.GetTransform(), true);
  engine::RectTransform& rt = *guideEntity.GetRectTransform();
  // Spans the full width and hangs from the top edge, 262 high like the top marker's depth, so the
  // guide fills the strip above the board. Its band of 150 sits in the middle of that strip.
  rt.SetAnchors({0, 1}, {1, 1});
  rt.SetPivot({0.5f, 1});
  rt.SetSizeDelta({0, 262});
  auto& guide = Guide(guideEntity, {660, 150}, {0, 0});
  guide.boardTopLocalPositionAboutGuide = &top.GetTransform();
  guideEntity.SetActive(false);
  (void)hud;
}

void LandscapeLayout(Entity& hud, InGameUIOrientationLandscape& layout) {
  Entity& e = layout.GetEntity();
  // One panel carries everything the portrait layout spreads over four, so a single slide moves it
  // all. The rows are placed by their distance from its top: the goal row, centred at 450 and 110
  // high, ends at 505 of 570.
  Entity& main = Node("MainInfo", e, {0, 0.5f}, {300, 570}, {170, 60});
  Picture(main, "hud_main_panel", true);
  layout.TweenValueMainInfo = main.GetRectTransform();
  layout.TextLevel = &Label(Node("TextLevel", main, {0.5f, 1}, {240, 40}, {0, -40}), "Lv. 1", 32, WHITE);
  Label(Node("CaptionMoves", main, {0.5f, 1}, {240, 30}, {0, -92}), "Moves", 24, CAPTION);
  layout.TextMoveCount = &GradientNumber(main, "TextMoveCount", {0.5f, 1}, {200, 76}, {0, -146}, 64);
  Label(Node("CaptionScore", main, {0.5f, 1}, {240, 30}, {0, -212}), "Score", 24, CAPTION);
  layout.TextScore = &Label(Node("TextScore", main, {0.5f, 1}, {240, 44}, {0, -252}), "0", 36, WHITE);
  ScoreGauge(main, {0.5f, 1}, {-4, -306}, layout);
  Label(Node("CaptionGoals", main, {0.5f, 1}, {240, 30}, {0, -368}), "Goals", 24, CAPTION);
  layout.ObjCollectParent = &CollectRow(main, {0.5f, 1}, {180, 110}, {0, -450});
  // Uses the move count itself when there is one and the whole panel otherwise; the portrait
  // layout uses its moves panel.
  layout.throwingTarget = layout.TextMoveCount.Get() != nullptr ? &layout.TextMoveCount->GetEntity() : &main;

  OptionButton(e, {1, 1}, {-55, -45}, layout);
  // A single marker suffices here. It lies 95 right of the middle because the main panel takes x
  // 20 to 320 at the left.
  Entity& anchor = Node("AnchorBoardPosition", e, {0.5f, 0.5f}, {1, 1}, {95, 0});
  layout.AnchorBoardPosition = &anchor.GetTransform();

  BoosterBar(e, false, layout, e);
  // A column's buttons find the guide inside their bar's panel.
  engine::RectTransform* panel = layout.TweenValueBoosterButton.Get();
  Entity& guideEntity = Node("ItemGuide", panel->GetEntity(), {0.5f, 0.5f}, {600, 150}, {-170, 0});
  Guide(guideEntity, {560, 150}, {0, 0});
  guideEntity.SetActive(false);
  (void)hud;
}

Entity& BuildButtonBooster(engine::Transform* parent) {
  Entity& button = Entity::Create(std::string(InGameUIOrientationVariable::TEMPLATE_BUTTON_BOOSTER), parent, true);
  button.GetRectTransform()->SetSizeDelta({BOOSTER_BUTTON, BOOSTER_BUTTON});
  auto& frame = Picture(Stretch("Frame", button), "hud_booster_button");
  frame.raycastTarget = true;
  auto& click = button.AddComponent<engine::Button>();
  // The button component sits on the root, which has no picture, so the frame is both what
  // receives the touch and what reacts to it.
  click.targetGraphic = &frame;
  button.AddComponent<ButtonBooster>();
  // Reaches 10 units past the button on each side, 120 in all. The bg made after it is 84 wide and
  // covers its middle, so keep this creation order.
  Entity& ring = Stretch("Eff_Item_use", button, {-10, -10}, {10, 10});
  Picture(ring, "hud_booster_ring");
  Picture(Node("Check", ring, {1, 1}, {34, 34}, {-10, -10}), "hud_check");
  ring.SetActive(false);
  Picture(Stretch("bg", button, {8, 8}, {-8, -8}), "hud_booster_button");
  Picture(Node("Item", button, {0.5f, 0.5f}, {72, 72}, {0, 4}), "reward_item_7");
  Entity& badge = Node("Button_number", button, {0.5f, 0.5f}, {44, 44}, {30, -21});
  Picture(badge, "hud_booster_badge");
  Picture(Stretch("ImageYellow", badge), "hud_booster_badge_yellow").GetEntity().SetActive(false);
  Label(Stretch("Text", badge), "0", 24, COUNT_TEXT);
  // Has the same place and size as the number badge, so it starts hidden to keep the two from
  // overlapping.
  Entity& buy = Node("Button_buy", button, {0.5f, 0.5f}, {44, 44}, {30, -21});
  Picture(buy, "hud_booster_buy");
  buy.SetActive(false);
  Entity& fail = Node("Eff_Itemuse_fail", button, {0.5f, 0.5f}, {90, 90}, {0, 0});
  Picture(fail, "hud_booster_refused");
  fail.SetActive(false);
  return button;
}

Entity& BuildCollectBlock(engine::Transform* parent) {
  Entity& goal = Entity::Create(std::string(GameHud::TEMPLATE_COLLECT_BLOCK), parent, true);
  // The width comes to 110, so two goals with the row's spacing of 4 take 224 of the portrait
  // row's 236.
  goal.GetRectTransform()->SetSizeDelta({COLLECT_ICON + 26, 110});
  auto& widget = goal.AddComponent<InGameUICollectBlock>();
  Entity& icon = Node("Icon", goal, {0.5f, 1}, {COLLECT_ICON, COLLECT_ICON}, {0, -44});
  widget.ImageTarget = &Picture(icon, "hud_check");
  Entity& count = Node("Count", goal, {0.5f, 0}, {100, 34}, {0, 14});
  widget.TextTargetCount = &Label(count, "0", 30, WHITE);
  // Lies almost where the count does, 16 against 14 above the bottom edge, so it can stand in for
  // the number once the goal is met.
  Entity& check = Node("Check", goal, {0.5f, 0}, {40, 40}, {0, 16});
  Picture(check, "hud_check");
  check.SetActive(false);
  widget.ObjCheck = &check;
  return goal;
}

}  // namespace

std::string_view GameHud::BackgroundArt(bool portrait, bool hard) {
  if (portrait) return hard ? "hud_background_portrait_hard" : "hud_background_portrait";
  return hard ? "hud_background_landscape_hard" : "hud_background_landscape";
}

// Build calls this each time, so the two templates are added only when their names are still free.
void GameHud::Register() {
  engine::Templates& templates = engine::Templates::Get();
  if (!templates.Has(InGameUIOrientationVariable::TEMPLATE_BUTTON_BOOSTER)) {
    templates.Add(std::string(InGameUIOrientationVariable::TEMPLATE_BUTTON_BOOSTER), BuildButtonBooster);
  }
  if (!templates.Has(TEMPLATE_COLLECT_BLOCK)) templates.Add(std::string(TEMPLATE_COLLECT_BLOCK), BuildCollectBlock);
  PopupLiteTutorial::Register();
}

void GameHud::Build(Entity& sceneRoot, engine::Camera& mainCamera, engine::UiImage& background, GameMain& gm) {
  Register();
  const bool portrait = engine::Screen::Portrait();
  // Takes layers 8 and 9, together 0x300, away from the board's camera. Otherwise it would draw
  // the display and the flights as well as their own cameras.
  mainCamera.cullingMask &= ~((1u << CPanelGameUI::UI_IN_GAME_LAYER) | (1u << CPanelGameUI::GAME_EFFECT_LAYER));

  Entity& uiCameraEntity = Entity::Create("UIGameCamera", &sceneRoot.GetTransform());
  auto& uiCamera = uiCameraEntity.AddComponent<engine::Camera>();
  uiCamera.depth = UI_CAMERA_DEPTH;
  // Clearing nothing keeps the picture the earlier cameras have drawn; the effect camera does the
  // same.
  uiCamera.clearFlags = engine::CameraClearFlags::Nothing;
  uiCamera.cullingMask = 1u << CPanelGameUI::UI_IN_GAME_LAYER;
  uiCamera.orthoSize = mainCamera.orthoSize;
  // Copies the position once and hangs under the scene root, so the display stays still when the
  // board's camera moves.
  uiCameraEntity.GetTransform().SetPosition(mainCamera.GetTransform().Position());
  // The effect camera moves with the board's, so flights keep to the board while it shakes.
  Entity& effectEntity = Entity::Create("GameEffectCamera", &mainCamera.GetTransform());
  auto& effectCamera = effectEntity.AddComponent<engine::Camera>();
  effectCamera.depth = EFFECT_CAMERA_DEPTH;
  effectCamera.clearFlags = engine::CameraClearFlags::Nothing;
  effectCamera.cullingMask = 1u << CPanelGameUI::GAME_EFFECT_LAYER;
  effectCamera.orthoSize = mainCamera.orthoSize;
  gm.UIGameCamera = &uiCamera;
  gm.GameEffectCamera = &effectCamera;
  auto& rotation = mainCamera.GetEntity().AddComponent<RotationCheckGameCamera>();
  rotation.followers = {&uiCamera, &effectCamera};
  // The size is adapted to the window's shape only now, after both other cameras copied the old
  // one, so they are set again on the next line. All three must agree for a point to appear at the
  // same place in each.
  mainCamera.orthoSize = RotationCheckGameCamera::NextOrthoSize(mainCamera.orthoSize, RotationCheckGameCamera::WindowOrientation());
  uiCamera.orthoSize = effectCamera.orthoSize = mainCamera.orthoSize;

  // The board mask: over the board's pieces, under the display.
  Entity& maskCanvasEntity = Entity::Create("GameBGMaskCanvas", &sceneRoot.GetTransform(), true);
  auto& maskCanvas = maskCanvasEntity.AddComponent<engine::Canvas>();
  maskCanvas.renderMode = engine::CanvasRenderMode::ScreenSpaceCamera;
  maskCanvas.worldCamera = &mainCamera;
  maskCanvas.sortingLayer = engine::SortingLayers::Id("GameEffect");
  maskCanvas.sortingOrder = MASK_SORTING_ORDER;
  auto& maskScaler = maskCanvasEntity.AddComponent<engine::CanvasScaler>();
  maskScaler.matchWidthOrHeight = 0.5f;
  Entity& maskRoot = Stretch("BGMask", maskCanvasEntity);
  auto& maskCopy = maskRoot.AddComponent<engine::UiImage>();
  maskCopy.raycastTarget = false;
  // Without stencils the copy of the background cannot be cut by the mask; the mask draws the
  // background's colour itself where it hides the board's surroundings.
  maskCopy.color = {1, 1, 1, 0};
  Entity& maskImageEntity = Stretch("ImageBGMask", maskRoot);
  auto& maskImage = maskImageEntity.AddComponent<engine::UiImage>();
  maskImage.color = MASK_COLOUR;
  maskImage.raycastTarget = false;
  // The mask image is a child of this entity, so one switch hides it along with the background
  // copy. The mask starts off.
  maskRoot.SetActive(false);

  Entity& canvasEntity = Entity::Create("UIInGame", &sceneRoot.GetTransform(), true);
  canvasEntity.layer = CPanelGameUI::UI_IN_GAME_LAYER;
  AddFittedCanvas(canvasEntity, &uiCamera);

  // The display's references are set before it is made, as a scene sets them.
  Entity& hudEntity = Stretch("CPanelGameUI", canvasEntity);
  hudEntity.SetActive(false);
  auto& hud = hudEntity.AddComponent<CPanelGameUI>();
  hud.IsOrientationPortrait = portrait;
  hud.BGCanvasScaler = background.GetEntity().FindInParents<engine::CanvasScaler>();
  hud.BGMaskCanvasScaler = &maskScaler;
  hud.ImageBGMask = &maskImage;
  hud.ImageGameBG = &background;
  hud.ImageGameMaskBG = &maskCopy;
  hud.ObjBGMask = &maskRoot;

  Entity& portraitEntity = Stretch("Portrait", hudEntity);
  auto& portraitLayout = portraitEntity.AddComponent<InGameUIOrientationPortrait>();
  // The layout gets the template's name, not an entity; it must be the name under which Register
  // added the goal icon.
  portraitLayout.PrefabCollect = std::string(TEMPLATE_COLLECT_BLOCK);
  PortraitLayout(hudEntity, portraitLayout);
  Entity& landscapeEntity = Stretch("Landscape", hudEntity);
  auto& landscapeLayout = landscapeEntity.AddComponent<InGameUIOrientationLandscape>();
  landscapeLayout.PrefabCollect = std::string(TEMPLATE_COLLECT_BLOCK);
  LandscapeLayout(hudEntity, landscapeLayout);
  // Both layouts are built whatever the window's shape, so a turn of the screen needs no
  // rebuilding. Exactly one starts active.
  portraitEntity.SetActive(portrait);
  landscapeEntity.SetActive(!portrait);
  hud.varPortrait = &portraitLayout;
  hud.varLandscape = &landscapeLayout;
  hud.ObjOptionButton = portraitLayout.TweenValueOption.Get() != nullptr ? &portraitLayout.TweenValueOption->GetEntity() : nullptr;

  // The button belongs to the display and serves both layouts, so each keeps its own spot for it,
  // measured from the bottom left corner. In portrait the 112 unit button covers x 22 to 134 and y
  // 176 to 288.
  portraitLayout.adBoosterPosition = {78, 232};
  landscapeLayout.adBoosterPosition = {170, 68};
  Entity& ad = Node("ButtonAdBooster", hudEntity, {0, 0}, {112, 112},
                    portrait ? portraitLayout.adBoosterPosition : landscapeLayout.adBoosterPosition);
  auto& adFrame = Picture(ad, "hud_ad_bomb_button");
  adFrame.raycastTarget = true;
  ad.AddComponent<AnimationEvent>();
  Entity& adIcon = Node("Icon", ad, {0.5f, 0.5f}, {70, 70}, {0, 6});
  hud.ImageAdBoosterIcon = &Picture(adIcon, "hud_ad_bomb_h_0");
  Label(Node("Caption", ad, {0.5f, 0}, {110, 26}, {0, 12}), "FREE", 20, WHITE);
  auto& adButton = ad.AddComponent<engine::Button>();
  adButton.targetGraphic = &adFrame;
  const engine::Ref<CPanelGameUI> hudRef(&hud);
  adButton.onClick.AddListener([hudRef] {
    if (CPanelGameUI* ui = hudRef.Get()) ui->OnPressAdBooster();
  });
  engine::ArtCatalog& art = engine::ArtCatalog::Get();
  for (int colour = 0; colour < 6; ++colour) {
    // Both lists grow in step, so an index picks the same colour in either: entry 2 is the art
    // ending in 2, horizontal or vertical.
    hud.SpriteHBombs.push_back(art.Sprite("hud_ad_bomb_h_" + std::to_string(colour)));
    hud.SpriteVBombs.push_back(art.Sprite("hud_ad_bomb_v_" + std::to_string(colour)));
  }
  hud.ObjButtonAdBooster = &ad;

  Entity& skip = Stretch("TouchToSkipEndBonusTime", hudEntity);
  auto& skipArea = skip.AddComponent<engine::UiImage>();
  // Alpha 0 draws nothing but still gives the button a touch area over the whole display. The band
  // and its text let touches through, so a tap on them counts too.
  skipArea.color = {0, 0, 0, 0};
  Entity& skipBand = Node("Band", skip, {0.5f, 0}, {420, 90}, {0, 220});
  Picture(skipBand, "hud_touch_to_skip", true);
  Label(Stretch("Text", skipBand), "Touch to skip", 34, WHITE);
  auto& skipButton = skip.AddComponent<engine::Button>();
  skipButton.targetGraphic = &skipArea;
  skipButton.onClick.AddListener([hudRef] {
    if (CPanelGameUI* ui = hudRef.Get()) ui->OnPressTouchToSkipGameEndBonus();
  });
  hud.ObjTouchToSkipEndBonusTime = &skip;

  // Without a loaded map the gid is 0, and the check above zero keeps that on the normal
  // background although 0 divides by ten. Levels 10 and 20 get the hard one, 25 does not.
  const int gid = MapData::main ? MapData::main->gid : 0;
  background.sprite = art.Sprite(BackgroundArt(portrait, gid > 0 && gid % 10 == 0));
  // Comes after the references, layouts, sprites and buttons are set, so the display finds them in
  // place once it becomes active.
  hudEntity.SetActive(true);
  hud.SetBGCanvasScalar();
}

}  // namespace game
