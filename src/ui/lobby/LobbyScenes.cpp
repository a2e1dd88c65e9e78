/*
 * Assembles the lobby's entity tree in code: small helpers place rects, pictures and labels, the
 * row and ball builders are registered as templates, and BuildLobby is the builder of both lobby
 * scenes. The builders store the parts they make in fields of SceneLobby, ScrollManager and
 * UIEpisodeItemList, which is how those components reach them. The pager's panels and tab markers
 * are listed in one order, shop then map, and have to stay in step. BuildCoinBar stands apart: its
 * bar belongs to no scene and is tied to the interface manager instead.
 */
#include "ui/lobby/LobbyScenes.h"

#include <string>

#include "economy/events/EventTemplates.h"
#include "economy/shop/ShopTemplates.h"
#include "engine/art/ArtCatalog.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/framework/PanelButtons.h"
#include "ui/framework/ScreenFitting.h"
#include "ui/framework/ScrollHelpers.h"
#include "ui/framework/ScrollRectEx.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UpdateCoin.h"
#include "ui/lobby/LobbyCrossPromotion.h"
#include "ui/lobby/LobbyManager.h"
#include "ui/lobby/PopupSetting.h"
#include "ui/lobby/SceneLobby.h"
#include "ui/lobby/ScrollManager.h"
#include "ui/lobby/UIEpisodeItemList.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

using engine::Color;
using engine::Entity;
using engine::Vec2;

constexpr Color SKY = Color::FromBytes(246, 193, 227);
constexpr Color CAPTION = Color::FromBytes(110, 28, 70);
constexpr Color RANGE = Color::FromBytes(150, 80, 110);
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color LOCKED_TINT = Color::FromBytes(200, 190, 205);
// The background is cut into 8 rows of 4 tiles, and the art names are built from the indexes, from
// lobby_background_0_0 to lobby_background_7_3. Changing either count needs art cut to match.
constexpr int BACKGROUND_ROWS = 8;
constexpr int BACKGROUND_COLUMNS = 4;
constexpr float BALL_SIZE = 112;
constexpr float BALL_SPACING = 12;
constexpr int BALL_COLUMNS = 5;
// Where a drag's reference points stand from the view's centre: a drag of a quarter screen
// toward a panel selects it.
constexpr float CENTER_OFFSET_FRACTION = 0.25f;
// The size is a delta on the span between the anchors. Where the anchors coincide it is the plain
// size; where they are apart, 0 means exactly as large as that span and a negative value makes the
// rect smaller.
Entity& Rect(std::string name, Entity& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 position) {
  Entity& e = Entity::Create(std::move(name), &parent.GetTransform(), true);
  engine::RectTransform& rt = *e.GetRectTransform();
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetPivot(pivot);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return e;
}

// The pivot is the centre, so the position tells where the middle of the rect stands from the
// anchor point. Anchor {1, 1} with {-150, -55} puts the middle 150 left of and 55 below the
// parent's top right corner.
Entity& Fixed(std::string name, Entity& parent, Vec2 anchor, Vec2 size, Vec2 position) {
  return Rect(std::move(name), parent, anchor, anchor, {0.5f, 0.5f}, size, position);
}

// The offsets move the lower left and upper right corners away from the parent's. An inset needs a
// positive minimum and a negative maximum: {8, 8} with {-8, -8} leaves 8 units all round. Equal
// offsets, such as {0, 4} twice, shift the rect without resizing it.
Entity& Stretch(std::string name, Entity& parent, Vec2 offsetMin = {}, Vec2 offsetMax = {}) {
  Entity& e = Entity::Create(std::move(name), &parent.GetTransform(), true);
  engine::RectTransform& rt = *e.GetRectTransform();
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetOffsetMin(offsetMin);
  rt.SetOffsetMax(offsetMax);
  return e;
}

// Sliced art keeps its borders unstretched, which suits frames and bars shown at varying sizes.
// Callers switch off raycastTarget on the returned image where the picture must not take presses.
engine::UiImage& Picture(Entity& e, const char* art, bool sliced = false) {
  auto& image = e.AddComponent<engine::UiImage>();
  image.sprite = engine::ArtCatalog::Get().Sprite(art);
  if (sliced) image.type = engine::UiImage::Type::Sliced;
  return image;
}

// A label does not take raycasts, so it cannot cover the button it stands on, and a text wider
// than its rect runs over the sides instead of wrapping.
engine::Text& Label(Entity& e, std::string text, int size, Color colour, engine::TextAnchor align, bool bold = true) {
  auto& label = e.AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = size;
  label.bold = bold;
  label.color = colour;
  label.alignment = align;
  label.raycastTarget = false;
  label.horizontalOverflow = engine::Text::HorizontalOverflow::Overflow;
  return label;
}

// A locked row looks greyed. The row's number is set after the template is built, so the tint
// follows the lock each frame.
class LockTint : public engine::Component {
 public:
  // Both references are filled by BuildEpisodeRow after the component is added; until both
  // resolve, the update leaves the colour alone.
  engine::Ref<UIEpisodeItemList> row;
  engine::Ref<engine::UiImage> frame;

 protected:
  void OnLateUpdate() override {
    if (row.Get() != nullptr && frame.Get() != nullptr) frame->color = row->IsLocked() ? LOCKED_TINT : WHITE;
  }
};

// The shop panels end above the bottom bar, which the banner's layout moves.
class ShopAboveBottomBar : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> bar;

 protected:
  void OnLateUpdate() override {
    engine::RectTransform* b = bar.Get();
    engine::RectTransform* self = GetEntity().GetRectTransform();
    if (b == nullptr || self == nullptr) return;
    // The bar's pivot is at its bottom, so position plus height gives its upper edge; 12 more is
    // the gap. A bar at 0 with height 96 gives 0 + 96 + 12 = 108. The sum can serve as the panel's
    // offset because both are measured from the canvas's lower edge.
    const float bottom = b->AnchoredPosition().y + b->SizeDelta().y + 12;
    // Only the lower edge is changed, and only when it differs, so an unmoved bar causes no layout
    // write each frame.
    if (self->OffsetMin().y != bottom) self->SetOffsetMin({self->OffsetMin().x, bottom});
  }
};

// The child parts are not passed to UILevelBallButtonEvent here, unlike the row's parts, which go
// into fields. Before renaming or moving a child, check how that class finds it.
Entity& BuildLevelBall(engine::Transform* parent) {
  Entity& ball = Entity::Create(std::string(LobbyScenes::TEMPLATE_LEVEL_BALL), parent, true);
  ball.GetRectTransform()->SetSizeDelta({BALL_SIZE, BALL_SIZE});
  Picture(ball, "lobby_ball");
  auto& press = ball.AddComponent<UILevelBallButtonEvent>();
  auto& button = ball.AddComponent<engine::Button>();
  const engine::Ref<UILevelBallButtonEvent> ref(&press);
  // The listener outlives this function, so it captures the Ref by value and tests it at each
  // press; a component that is gone makes the press do nothing.
  button.onClick.AddListener([ref] {
    if (UILevelBallButtonEvent* b = ref.Get()) b->OnPressLevelBallButton();
  });
  // At 140 against the ball's 112, the mark stands out 14 units on every side.
  Entity& current = Fixed("Current", ball, {0.5f, 0.5f}, {140, 140}, {0, 0});
  Picture(current, "lobby_ball_current").raycastTarget = false;
  Entity& text = Stretch("TextLevel", ball, {0, 4}, {0, 4});
  Label(text, "", 46, WHITE, engine::TextAnchor::MiddleCenter);
  Entity& disabled = Stretch("Disabled", ball);
  Picture(disabled, "lobby_ball_disabled").raycastTarget = false;
  Entity& reward = Fixed("RewardBox", ball, {1, 1}, {56, 56}, {-10, -10});
  Picture(reward, "lobby_reward_box").raycastTarget = false;
  Entity& season = Fixed("SeasonEvent", ball, {0, 0}, {48, 48}, {14, 14});
  Picture(season, "lobby_reward_box").raycastTarget = false;
  // The season mark starts hidden. The current mark, the disabled cover and the reward box start
  // active, so a ball that is not set up after creation shows all three.
  season.SetActive(false);
  return ball;
}

Entity& BuildEpisodeRow(engine::Transform* parent) {
  Entity& row = Entity::Create(std::string(LobbyScenes::TEMPLATE_EPISODE_ROW), parent, true);
  engine::RectTransform& rt = *row.GetRectTransform();
  // Anchored and pivoted at the top centre, so a change of height moves the lower edge and leaves
  // the header where it is.
  rt.SetAnchors({0.5f, 1}, {0.5f, 1});
  rt.SetPivot({0.5f, 1});
  rt.SetSizeDelta({LobbyScenes::ROW_WIDTH, LobbyScenes::ROW_HEIGHT});
  // The balls of an opening row stay inside it while it grows.
  row.AddComponent<engine::RectMask>();
  auto& item = row.AddComponent<UIEpisodeItemList>();
  item.RectPanel = &rt;
  // The ball is passed by its template name, not as an entity, so that template has to be
  // registered before a row creates balls. Register adds both together.
  item.PrefabLevelBall = std::string(LobbyScenes::TEMPLATE_LEVEL_BALL);
  engine::ArtCatalog& art = engine::ArtCatalog::Get();
  item.SpriteStateLock = art.Sprite("lobby_state_lock");
  item.SpriteStateNormal = art.Sprite("lobby_state_open");
  item.SpriteLevelBallCleared = art.Sprite("lobby_ball_cleared");

  Entity& frame = Stretch("Frame", row, {4, 4}, {-4, -4});
  engine::UiImage& frameImage = Picture(frame, "lobby_row_frame", true);

  // Keeps the closed row's height of 150 and hangs from the row's top edge, so an opened row grows
  // below it and the pressable area stays the same.
  Entity& header = Rect("Header", row, {0, 1}, {1, 1}, {0.5f, 1}, {0, LobbyScenes::ROW_HEIGHT}, {0, 0});
  auto& headerHit = header.AddComponent<engine::UiImage>();
  // A button needs a graphic to be hit. Alpha 0 makes this one invisible while it still covers the
  // whole header.
  headerHit.color = {1, 1, 1, 0};
  auto& button = header.AddComponent<engine::Button>();
  const engine::Ref<UIEpisodeItemList> ref(&item);
  button.onClick.AddListener([ref] {
    if (UIEpisodeItemList* r = ref.Get()) r->OnPressButton(false);
  });
  Entity& caption = Rect("TextEpisodeNo", header, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {420, 60}, {48, 20});
  item.TextEpisodeNo = &Label(caption, "", 46, CAPTION, engine::TextAnchor::MiddleLeft);
  Entity& range = Rect("TextLevelRange", header, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {420, 44}, {50, -30});
  item.TextLevelRange = &Label(range, "", 30, RANGE, engine::TextAnchor::MiddleLeft, false);
  Entity& state = Fixed("ImageEpisodeState", header, {1, 0.5f}, {72, 72}, {-70, 0});
  engine::UiImage& stateImage = Picture(state, "lobby_state_open");
  stateImage.raycastTarget = false;
  item.ImageEpisodeState = &stateImage;

  // 5 * 112 + 4 * 12 = 608, which leaves 36 units free on each side of the 680-wide row.
  const float ballsWidth = BALL_COLUMNS * BALL_SIZE + (BALL_COLUMNS - 1) * BALL_SPACING;
  // The upper edge stands at -150 + 10 = -140, so the area reaches 10 units up into the header.
  Entity& balls = Rect("PosLevelBallParent", row, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {ballsWidth, 500},
                       {0, -LobbyScenes::ROW_HEIGHT + 10});
  auto& grid = balls.AddComponent<engine::GridLayoutGroup>();
  grid.cellSize = {BALL_SIZE, BALL_SIZE};
  grid.spacing = {BALL_SPACING, BALL_SPACING};
  // The wrap comes from the column count, not from the rect's width. Twenty balls make four rows
  // of 4 * 112 + 3 * 12 = 484 units, within the 500 given above; a fifth row would run past it.
  grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  grid.constraintCount = BALL_COLUMNS;
  item.PosLevelBallParent = &balls.GetTransform();

  auto& tint = row.AddComponent<LockTint>();
  tint.row = ref;
  tint.frame = &frameImage;
  return row;
}

// Makes one tab, 96 - 16 = 80 units high and standing on the bar's lower edge, with x counted from
// the bar's centre. The marker parameter is an output: it receives the tab's highlight, which the
// caller passes on to the pager. The panel number is what a press sends to the pager.
Entity& BottomButton(Entity& bar, const char* name, const char* icon, const char* caption, float x, float width,
                     ScrollManager& pager, int panel, Entity*& marker) {
  Entity& button = Rect(name, bar, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {width, LobbyScenes::BOTTOM_BAR_HEIGHT - 16}, {x, 0});
  Entity& mark = Stretch("Marker", button, {8, 6}, {-8, -2});
  Picture(mark, "lobby_tab_marker", true).raycastTarget = false;
  marker = &mark;
  auto& hit = button.AddComponent<engine::UiImage>();
  hit.color = {1, 1, 1, 0};
  auto& b = button.AddComponent<engine::Button>();
  const engine::Ref<ScrollManager> ref(&pager);
  // The panel number is copied into the listener because the parameter is gone by the time of a
  // press.
  b.onClick.AddListener([ref, panel] {
    if (ScrollManager* p = ref.Get()) p->OnCliCkChangePanel(panel);
  });
  Entity& image = Fixed("Icon", button, {0.5f, 0.5f}, {52, 52}, {0, 12});
  Picture(image, icon).raycastTarget = false;
  Entity& text = Rect("Caption", button, {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {0, 2});
  Label(text, caption, 24, WHITE, engine::TextAnchor::MiddleCenter);
  return button;
}

// The block-collect gauge over the top of the map: the block to collect, its count and goal, the
// step's reward; while the event is off, the time to the next one.
// The daily spin's wheel button, in the top bar between the settings gear and the coin bar.
void BuildDailySpinButton(SceneLobby& lobby, Entity& mapPanel) {
  // Spans 377 - 46 = 331 to 423 from the left edge. The gear ends at 328 and, on a canvas 720
  // wide, the coin bar's coin begins at 427, so there are only 3 and 4 units to spare. Moving or
  // enlarging one of the three means doing this sum again.
  Entity& spin = Fixed("ButtonDailySpin", mapPanel, {0, 1}, {92, 92}, {377, -55});
  Picture(spin, "lobby_button_daily_spin");
  auto& button = spin.AddComponent<engine::Button>();
  const engine::Ref<SceneLobby> ref(&lobby);
  button.onClick.AddListener([ref] {
    if (SceneLobby* l = ref.Get()) l->OnPressDailySpin();
  });
}

// CollectUi and RemainText each fill the whole holder and both start active under the hidden
// holder, so one of them has to be chosen whenever the holder is shown. The parts that change
// later are stored in the lobby's fields.
void BuildCollectDisplay(SceneLobby& lobby, Entity& mapPanel) {
  // The centre lies 110 + 52 = 162 below the top, so with a height of 96 the upper edge stands 4
  // units under the top bar.
  Entity& holder = Fixed("CollectEvent", mapPanel, {0.5f, 1}, {640, 96}, {0, -LobbyScenes::TOP_BAR_HEIGHT - 52});
  // Shown by the lobby while the event is on.
  holder.SetActive(false);
  Entity& ui = Stretch("CollectUi", holder);
  Picture(ui, "shop_row", true).raycastTarget = false;
  Entity& block = Fixed("ImageBlock", ui, {0, 0.5f}, {72, 72}, {50, 0});
  lobby._imgCurrectBlock = &Picture(block, "reward_item_1");
  lobby._imgCurrectBlock->raycastTarget = false;
  Entity& bar = Fixed("SliderCollect", ui, {0, 0.5f}, {330, 44}, {265, -4});
  Picture(bar, "lobby_collect_gauge", true).raycastTarget = false;
  Entity& area = Stretch("FillArea", bar, {8, 8}, {-8, -8});
  Entity& fill = Stretch("Fill", area);
  Picture(fill, "lobby_collect_gauge_fill", true).raycastTarget = false;
  auto& slider = bar.AddComponent<engine::Slider>();
  slider.fillRect = fill.GetRectTransform();
  // The gauge only displays: the player cannot drag it, and its value is set from code.
  slider.SetInteractable(false);
  slider.SetValue(0);
  lobby._sldCollectEvent = &slider;
  Entity& counts = Rect("Counts", bar, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The count ends 2 units left of the bar's middle and the goal starts 2 units right of it, with
  // the slash as part of the goal's text. So "3" and "/10" read as one figure whatever their
  // lengths.
  lobby._txtCurrentCnt = &Label(Rect("TextCurrent", counts, {0, 0}, {0.5f, 1}, {1, 0.5f}, {0, 0}, {-2, 0}), "0", 26, WHITE,
                                engine::TextAnchor::MiddleRight);
  lobby._txtMaxtCnt = &Label(Rect("TextMax", counts, {0.5f, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {2, 0}), "/0", 26, WHITE,
                             engine::TextAnchor::MiddleLeft);
  Entity& reward = Fixed("ImageReward", ui, {1, 0.5f}, {64, 64}, {-110, 0});
  lobby._imgReward = &Picture(reward, "reward_item_30");
  lobby._imgReward->raycastTarget = false;
  lobby._txtRewardCnt = &Label(Fixed("TextReward", ui, {1, 0.5f}, {70, 40}, {-45, 0}), "0", 30, CAPTION,
                               engine::TextAnchor::MiddleLeft);
  Entity& remain = Stretch("RemainText", holder);
  Picture(remain, "shop_row", true).raycastTarget = false;
  Label(Rect("Caption", remain, {0, 0}, {0.6f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "Next collect event in", 26, CAPTION,
        engine::TextAnchor::MiddleCenter);
  lobby._remainTimer = &Label(Rect("Timer", remain, {0.6f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), "", 30, CAPTION,
                              engine::TextAnchor::MiddleCenter);
  lobby._collectUi = &ui;
  lobby._remainText = &remain;
  // Shares its centre with the reward picture and is 120 wide against 64, so it shows around it.
  // It hangs on the holder, so switching CollectUi off does not hide it.
  Entity& full = Fixed("AnimFull", holder, {1, 0.5f}, {120, 120}, {-110, 0});
  Picture(full, "shop_coupon_glow").raycastTarget = false;
  full.SetActive(false);
  lobby._animFull = &full;
  Entity& point = Fixed("TextPoint", holder, {0.5f, 0.5f}, {160, 50}, {0, 0});
  lobby._txtPoint = &Label(point, "+0", 40, Color::FromBytes(255, 214, 79), engine::TextAnchor::MiddleCenter);
  point.SetActive(false);
}

// Both lobby scenes are built by this function, so a change here reaches both. The order matters
// in places: the pager component exists before the tab buttons that refer to it, and its lists are
// filled once the panels and markers have been made.
void BuildLobby(engine::SceneContext& scene) {
  Entity& root = scene.CreateRoot("SceneLobby");
  SceneLobby& lobby = root.AddComponent<SceneLobby>();
  lobby.BaseEpisodeListItem = std::string(LobbyScenes::TEMPLATE_EPISODE_ROW);
  lobby.closedRowHeight = LobbyScenes::ROW_HEIGHT;
  Entity::Create("LobbyManager", &root.GetTransform()).AddComponent<LobbyManager>();

  Entity& cameraEntity = Entity::Create("Main Camera", &root.GetTransform());
  auto& camera = cameraEntity.AddComponent<engine::Camera>();
  camera.isMain = true;
  camera.depth = LobbyScenes::LOBBY_CAMERA_DEPTH;
  camera.backgroundColor = SKY;
  cameraEntity.GetTransform().SetPosition({0, 0, -10});

  Entity& canvasEntity = Entity::Create("LobbyCanvas", &root.GetTransform(), true);
  AddFittedCanvas(canvasEntity, &camera);

  // The background comes in tiles (rows from the top), each small enough for the software
  // renderer.
  Entity& background = Stretch("Background", canvasEntity);
  for (int row = 0; row < BACKGROUND_ROWS; ++row) {
    for (int col = 0; col < BACKGROUND_COLUMNS; ++col) {
      Entity& tile = Entity::Create("Tile", &background.GetTransform(), true);
      engine::RectTransform& rt = *tile.GetRectTransform();
      // Anchors count upward while art rows count downward, hence the subtraction. Row 1, column 2
      // covers x from 0.5 to 0.75 and y from 0.75 to 0.875 of the screen.
      const auto x0 = static_cast<float>(col) / BACKGROUND_COLUMNS;
      const auto y1 = 1 - static_cast<float>(row) / BACKGROUND_ROWS;
      rt.SetAnchors({x0, y1 - 1.0f / BACKGROUND_ROWS}, {x0 + 1.0f / BACKGROUND_COLUMNS, y1});
      // Zero offsets pin the tile to its anchors, so neighbours share their edges at any screen
      // size.
      rt.SetOffsetMin({0, 0});
      rt.SetOffsetMax({0, 0});
      const std::string art = "lobby_background_" + std::to_string(row) + "_" + std::to_string(col);
      Picture(tile, art.c_str()).raycastTarget = false;
    }
  }

  // The pager: a horizontal strip of the shop and the map, moved by drags on any panel.
  Entity& pagerEntity = Stretch("Pager", canvasEntity);
  auto& pagerHit = pagerEntity.AddComponent<engine::UiImage>();
  // Invisible, but it gives the pager an area that drags can hit where no panel part lies.
  pagerHit.color = {1, 1, 1, 0};
  Entity& strip = Stretch("ScrollPanel", pagerEntity);
  auto& pagerScroll = pagerEntity.AddComponent<engine::ScrollRect>();
  pagerScroll.content = strip.GetRectTransform();
  // The strip follows a drag sideways only. With no inertia and no limits the scroll rect does not
  // bring it to rest at a panel; that is left to the ScrollManager, which is told when the drag
  // ends.
  pagerScroll.vertical = false;
  pagerScroll.inertia = false;
  pagerScroll.movementType = engine::ScrollRect::MovementType::Unrestricted;
  auto& pager = pagerEntity.AddComponent<ScrollManager>();
  const engine::Ref<ScrollManager> pagerRef(&pager);
  // The scroll rect moves the strip during a drag, while these two triggers tell the pager when it
  // starts and stops.
  auto& drags = pagerEntity.AddComponent<engine::EventTrigger>();
  drags.Add(engine::EventTriggerType::BeginDrag, [pagerRef](engine::PointerEventData&) {
    if (ScrollManager* p = pagerRef.Get()) p->OnTriggerEventStartDrag();
  });
  drags.Add(engine::EventTriggerType::EndDrag, [pagerRef](engine::PointerEventData&) {
    if (ScrollManager* p = pagerRef.Get()) p->OnTriggerEventEndDrag();
  });
  pager._scrollPanel = strip.GetRectTransform();
  pager._uiLobby = canvasEntity.GetRectTransform();
  lobby._scrollManager = &pager;

  // Both panels fill the strip and so start in the same place. Nothing here sets them side by
  // side; the pager receives them in _panelList.
  Entity& shopPanel = Stretch("PanelShop", strip);
  // The lower offset of 96 + 20 = 116 is only a start value: ShopAboveBottomBar replaces it from
  // its first update on.
  Entity& shopArea = Stretch("ShopArea", shopPanel, {20, LobbyScenes::BOTTOM_BAR_HEIGHT + 20},
                             {-20, -LobbyScenes::TOP_BAR_HEIGHT - 10});
  // Both shop variants are built into the same area, Regular first and DoubleCoin second; readers
  // of the list depend on that order.
  lobby._shopPopupList = {&ShopTemplates::BuildLobbyPanel(shopArea, PopupShopCoin::CoinShopType::Regular),
                          &ShopTemplates::BuildLobbyPanel(shopArea, PopupShopCoin::CoinShopType::DoubleCoin)};

  Entity& mapPanel = Stretch("PanelMap", strip);
  // Its bottom edge follows the bottom bar and the banner (SceneLobby::SetLevelBallScrollView).
  Entity& listPanel = Stretch("LevelBallScrollPanel", mapPanel, {0, 0}, {0, -LobbyScenes::TOP_BAR_HEIGHT});
  auto& listHit = listPanel.AddComponent<engine::UiImage>();
  listHit.color = {1, 1, 1, 0};
  listPanel.AddComponent<engine::RectMask>();
  // Starts with no height, as wide as the list and hanging from its top edge, so added height
  // extends it downward.
  Entity& content = Rect("Content", listPanel, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
  auto& list = listPanel.AddComponent<ScrollRectEx>();
  list.content = content.GetRectTransform();
  list.horizontal = false;
  auto& tick = listPanel.AddComponent<PlayScrollSound>();
  tick.scrollRect = &list;
  lobby.LevelBallScrollRect = &list;
  LobbyCrossPromotion::Build(lobby, content, mapPanel);
  lobby.RTLevelBallScrollPanel = listPanel.GetRectTransform();
  Entity& levelBadge = Fixed("CurrentLevel", mapPanel, {0, 1}, {220, 64}, {130, -55});
  Picture(levelBadge, "coin_bar", true).raycastTarget = false;
  lobby._currentLevel = &Label(Stretch("Text", levelBadge), "", 32, WHITE, engine::TextAnchor::MiddleCenter);
  pager._panelList = {&shopPanel, &mapPanel};
  BuildCollectDisplay(lobby, mapPanel);
  BuildDailySpinButton(lobby, mapPanel);
  EventTemplates::BuildLobbyIconStrip(lobby, mapPanel, LobbyScenes::TOP_BAR_HEIGHT);

  // The settings gear in the top bar, between the level badge and the coin bar.
  Entity& gear = Fixed("ButtonOption", mapPanel, {0, 1}, {76, 76}, {290, -55});
  Picture(gear, "button_option");
  auto& option = gear.AddComponent<UIOptionButton>();
  option.optionMenuType = UIOptionButton::OptionMenuType::Lobby;
  auto& gearButton = gear.AddComponent<engine::Button>();
  const engine::Ref<UIOptionButton> optionRef(&option);
  gearButton.onClick.AddListener([optionRef] {
    if (UIOptionButton* o = optionRef.Get()) o->OnPressMainButton();
  });

  // The drag's reference points, fixed over the pager.
  const float offset = 720 * CENTER_OFFSET_FRACTION;
  // 720 * 0.25 = 180, so the points stand 180 units right and left of the middle. As children of
  // the pager, not of the strip, they keep still while the panels move past them.
  pager._center[0] = Fixed("Center0", pagerEntity, {0.5f, 0.5f}, {1, 1}, {offset, 0}).GetRectTransform();
  pager._center[1] = Fixed("Center1", pagerEntity, {0.5f, 0.5f}, {1, 1}, {-offset, 0}).GetRectTransform();

  // A child of the canvas, not of the strip, so it stays in place while the panels slide.
  Entity& bar = Rect("BottomBar", canvasEntity, {0, 0}, {1, 0}, {0.5f, 0}, {0, LobbyScenes::BOTTOM_BAR_HEIGHT}, {0, 0});
  Picture(bar, "lobby_bottom_bar", true);
  lobby._rectBottom = bar.GetRectTransform();
  shopArea.AddComponent<ShopAboveBottomBar>().bar = bar.GetRectTransform();
  Entity* shopMarker = nullptr;
  Entity* mapMarker = nullptr;
  // Each tab is 320 wide and centred 180 from the middle, so it covers 20 to 340 on its side. That
  // leaves 40 units between the tabs for the line.
  Entity& shopButton = BottomButton(bar, "ButtonShop", "lobby_icon_shop", "Shop", -180, 320, pager,
                                    ScrollManager::PANEL_SHOP, shopMarker);
  BottomButton(bar, "ButtonMap", "lobby_icon_map", "Map", 180, 320, pager, ScrollManager::PANEL_MAP, mapMarker);
  // The two BottomButton calls above fill these pointers, so this has to come after them. The
  // order must match _panelList.
  pager._bottomBtn = {shopMarker, mapMarker};
  pager._btmStore = &shopButton.GetTransform();
  Entity& line = Fixed("Line", bar, {0.5f, 0.5f}, {4, 70}, {0, 0});
  line.AddComponent<engine::UiImage>().color = {1, 1, 1, 0.5f};
  pager._lineList = {line.GetRectTransform()};
  // The x at which the line was created above; a moved line needs this value changed too.
  pager._defaultLinePos = {0};
}

}  // namespace

void LobbyScenes::BuildCoinBar() {
  UIManager& ui = UIManager::Instance();
  // The manager's camera reference doubles as the mark that the bar exists. It is set at the very
  // end, and if it ever stops resolving, the next call builds a new bar.
  if (ui.CoinCurrencyCamera.Get() != nullptr) return;
  Entity& root = Entity::Create("CoinCurrency", nullptr);
  // Without a parent and marked persistent, the bar outlives scene changes.
  root.MarkPersistent();
  Entity& cameraEntity = Entity::Create("CoinCurrencyCamera", &root.GetTransform());
  auto& camera = cameraEntity.AddComponent<engine::Camera>();
  // Clearing nothing keeps what earlier cameras have drawn; any clearing would wipe the scene
  // under the bar.
  camera.clearFlags = engine::CameraClearFlags::Nothing;
  camera.depth = UIManager::COIN_BAR_DEPTH_UNDER_POPUPS;
  // It draws its own canvas (and the coins flying to it), nothing of the scenes: at its small view
  // size it would otherwise draw the scene's world a hundred times enlarged over the whole screen.
  camera.cullingMask = 1u << UIManager::UI_LAYER;
  cameraEntity.GetTransform().SetPosition({0, 0, -10});
  Entity& canvasEntity = Entity::Create("CoinCanvas", &root.GetTransform(), true);
  // Has to be the layer in the camera's culling mask, or the camera would not draw the canvas.
  canvasEntity.layer = UIManager::UI_LAYER;
  AddFittedCanvas(canvasEntity, &camera);

  // Narrow enough that its coin clears the daily-spin wheel beside it in the lobby's top bar.
  Entity& bar = Fixed("CoinBar", canvasEntity, {1, 1}, {250, 72}, {-150, -55});
  Picture(bar, "coin_bar", true).raycastTarget = false;
  Entity& coin = Fixed("Coin", bar, {0, 0.5f}, {76, 76}, {20, 2});
  Picture(coin, "coin_icon").raycastTarget = false;
  // 250 - 120 = 130 wide, with 60 free on each side. The coin reaches 58 in from the left and the
  // add button 54 in from the right, so both stay clear of the number's rect.
  Entity& amount = Rect("Amount", bar, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-120, 0}, {0, 0});
  Label(amount, "0", 34, WHITE, engine::TextAnchor::MiddleCenter).GetEntity().AddComponent<UpdateCoin>();
  Entity& add = Fixed("ButtonAddCoin", bar, {1, 0.5f}, {68, 68}, {-20, 0});
  Picture(add, "coin_add");
  auto& button = add.AddComponent<engine::Button>();
  const engine::Ref<engine::Button> ref(&button);
  button.onClick.AddListener([ref] { UIManager::Instance().OnPopupShopCoin(ref.Get()); });
  ui.CoinCurrencyCamera = &camera;
}

void LobbyScenes::Register() {
  // These three run on every call, outside the two checks below, so each of them has to bear being
  // repeated.
  PopupSetting::RegisterTemplates();
  ShopTemplates::Register();
  EventTemplates::Register();
  engine::Templates& templates = engine::Templates::Get();
  // One check answers for both templates because they are added together.
  if (!templates.Has(TEMPLATE_LEVEL_BALL)) {
    templates.Add(std::string(TEMPLATE_LEVEL_BALL), [](engine::Transform* parent) -> Entity& { return BuildLevelBall(parent); });
    templates.Add(std::string(TEMPLATE_EPISODE_ROW), [](engine::Transform* parent) -> Entity& { return BuildEpisodeRow(parent); });
  }
  engine::SceneLoader& loader = engine::SceneLoader::Get();
  // The first lobby scene answers for both, so the two registrations have to stay together.
  if (loader.IsRegistered(SceneControlManager::SCENE_LOBBY)) return;
  loader.Register(std::string(SceneControlManager::SCENE_LOBBY), LOBBY_SCENE_INDEX, BuildLobby);
  loader.Register(std::string(SceneControlManager::SCENE_LOBBY_NEW), LOBBY_NEW_SCENE_INDEX, BuildLobby);
}

}  // namespace game
