/*
 * Builds the entity trees of the level's result, restart, quit, leave and piggy bank popups in
 * code. Each builder makes a root with the popup's component, adds a panel and its contents, and
 * stores the parts in the component's fields, through which the popup later fills, shows and hides
 * them. Shared helpers make the captions, pictures, reward-box gauge, goal lines and warnings.
 * Register ties each popup kind to its builder, so it has to run before those kinds are opened
 * from these templates.
 */
#include "ingame_ui/ResultPopupTemplates.h"

#include <memory>
#include <string>
#include <type_traits>

#include "data/player/PlayerDataManager.h"
#include "economy/shop/ItemsShopCoinPackage.h"
#include "economy/shop/PopupPiggyBank.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/art/ArtCatalog.h"
#include "engine/tween/Targets.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ingame_ui/CollectBlockByGameOver.h"
#include "ingame_ui/PopupGameClearNew.h"
#include "ingame_ui/PopupGameOver.h"
#include "ingame_ui/PopupBonusLevelClearReward.h"
#include "ingame_ui/PopupBlockCollectQuit.h"
#include "ingame_ui/PopupGameQuit.h"
#include "ingame_ui/PopupGameQuitNew.h"
#include "ingame_ui/PopupGameRestart.h"
#include "ingame_ui/PopupInGamePig.h"
#include "ui/framework/PopupFrame.h"
#include "ui/framework/PopupTemplates.h"
#include "ui/framework/UIManager.h"

namespace game {

namespace {

using engine::Color;
using engine::Entity;
using engine::Vec2;
using F = PopupFrame;

constexpr Color BROWN = F::MESSAGE_COLOUR;
constexpr Color WHITE{1, 1, 1, 1};
constexpr Vec2 CLEAR_FRAME{640, 1000};
constexpr Vec2 STAR_SIZE{150, 150};
// Measured from centre to centre: with stars 150 wide, 170 leaves a gap of 20 between neighbours.
constexpr float STAR_SPACING = 170;
constexpr float STAR_LIFT = 24;
constexpr Vec2 BURST_SIZE{220, 220};
constexpr Vec2 GLOW_SIZE{200, 200};
// The step-sale packages give four boosters; the starter pack coins and the four boosters.
constexpr int PACKAGE_ITEMS = 4;
constexpr int STARTER_ITEMS = 5;

// Puts a label in a box of fixed size. Best fit lets a long text shrink from `size` down to 12
// instead of leaving the box, so `size` should not be below 12; the smallest passed here is 16.
// The label is returned, not its node.
engine::Text& Caption(Entity& parent, const char* name, std::string text, int size, Color colour, Vec2 anchor,
                      Vec2 box, Vec2 position, engine::TextAnchor align = engine::TextAnchor::MiddleCenter) {
  Entity& node = F::Node(name, parent, anchor, box, position);
  engine::Text& label = F::Label(node, "Text", std::move(text), size, true, colour);
  label.alignment = align;
  label.bestFit = true;
  label.minSize = 12;
  label.maxSize = size;
  return label;
}

// Raycasts are turned off so that a decoration laid over a button does not take the button's taps.
// Callers that need to hide the picture go through GetEntity of the image returned.
engine::UiImage& Pic(Entity& parent, const char* name, std::string_view art, Vec2 anchor, Vec2 size, Vec2 position) {
  Entity& e = F::Node(name, parent, anchor, size, position);
  engine::UiImage& image = F::Picture(e, art);
  image.raycastTarget = false;
  return image;
}

// A picture built under a star slot at its centre: the burst, the glow.
engine::TemplateBuilder Effect(const char* name, const char* art, Vec2 size, bool behind) {
  // The builder runs later, when the popup wants the effect, so it captures by value. `name` and
  // `art` are bare pointers and must outlive the builder, which the string literals passed by
  // Stars do.
  return [name, art, size, behind](engine::Transform* parent) -> Entity& {
    // `size` is used only when there is a parent; without one the entity is made on its own.
    Entity& e = parent != nullptr ? F::Node(name, parent->GetEntity(), {0.5f, 0.5f}, size, {0, 0})
                                  : Entity::Create(name, nullptr, true);
    F::Picture(e, art).raycastTarget = false;
    // The first child is drawn first, so the glow lies under its siblings, while the burst stays
    // on top of them.
    if (behind) e.GetTransform().SetSiblingIndex(0);
    return e;
  };
}

// The gift box at the gauge's end bounces while the animator plays "Box".
class BoxBounce : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;

 protected:
  // Reacts to entering the state, not to being in it. `bounced_` holds the last frame's answer, so
  // one visit to "Box" starts a single tween of three 0.6 s punches, and leaving the state arms it
  // again. A missing animator counts as not being in the state.
  void OnUpdate() override {
    engine::Animator* a = anim.Get();
    const bool inBox = a != nullptr && a->IsInState("Box");
    if (inBox && !bounced_) engine::tw::PunchScale(GetTransform(), {0.35f, 0.35f, 0}, 0.6f, 6).SetLoops(3);
    bounced_ = inBox;
  }

 private:
  bool bounced_ = false;
};

std::shared_ptr<const engine::AnimatorController> BoxController() {
  // Made on the first call and shared by later gift boxes. It is handed out as const because a
  // change would reach every animator that uses it.
  static const auto controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    engine::AnimatorLayer& layer = c->AddLayer("Base");
    layer.AddState("Idle", {});
    // The states carry no motion of their own; the movement comes from BoxBounce, which looks for
    // this exact name.
    layer.AddState("Box", {}, 1, true);
    return c;
  }();
  return controller;
}

void Stars(PopupGameClearNew& popup, Entity& frame) {
  Entity& row = F::Node("Stars", frame, {0.5f, 1}, {3 * STAR_SPACING, STAR_SIZE.y + STAR_LIFT}, {0, -150});
  for (int i = 0; i < 3; ++i) {
    // For i = 0, 1, 2 this gives x = -170, 0, 170, and only the middle star is lifted, by 24.
    const float x = STAR_SPACING * static_cast<float>(i - 1);
    const float y = i == 1 ? STAR_LIFT : 0;
    const std::string n = std::to_string(i + 1);
    // The temporary string behind c_str() lives until the call ends, which is long enough as the
    // name is used inside it.
    Pic(row, ("Slot" + n).c_str(), "result_star_slot", {0.5f, 0.5f}, STAR_SIZE, {x, y});
    Entity& star = F::Node("Star" + n, row, {0.5f, 0.5f}, STAR_SIZE, {x, y});
    F::Picture(star, "result_star").raycastTarget = false;
    // The empty slot stays visible while the star over it starts hidden. ObjsStar runs from left
    // to right, so index 1 is the raised star.
    star.SetActive(false);
    popup.ObjsStar.emplace_back(&star);
  }
  // These are builders, not entities: nothing is made until the popup calls them, and each call
  // gives a new effect.
  popup.PrefabGetStarEffect = Effect("GetStarEffect", "result_star_burst", BURST_SIZE, false);
  popup.PrefabStarIdleEffect = Effect("StarIdleEffect", "result_star_glow", GLOW_SIZE, true);
}

// The ten-level reward-box gauge with its label and the gift box at its end.
Entity& BoxGauge(Entity& frame, float top, engine::Slider*& slider, engine::Text*& label) {
  Entity& box = F::Node("RewardBox", frame, {0.5f, 1}, {520, 110}, {0, top});
  Caption(box, "Title", "Reward box", 24, BROWN, {0, 1}, {300, 30}, {150, -8}, engine::TextAnchor::MiddleLeft);
  Entity& bar = F::Node("SliderBox", box, {0, 0.5f}, {400, 44}, {210, -12});
  F::Picture(bar, "result_box_gauge_bar", true).raycastTarget = false;
  // The area is inset by 7 at the sides and 6 above and below, so in the 400 by 44 bar the fill
  // gets 386 by 32 and leaves the bar's border in view.
  Entity& area = F::Fill("FillArea", bar, {7, 6}, {-7, -6});
  Entity& fill = F::Fill("Fill", area);
  F::Picture(fill, "result_box_gauge_fill", true).raycastTarget = false;
  slider = &bar.AddComponent<engine::Slider>();
  slider->fillRect = fill.GetRectTransform();
  // The slider only displays progress; without this the player could drag it.
  slider->SetInteractable(false);
  slider->SetValue(0);
  // Added to the bar after the fill area, so the count is drawn over the fill.
  label = &Caption(bar, "TextBonus", "0/10", 26, WHITE, {0.5f, 0.5f}, {160, 40}, {0, 0});
  return box;
}

void Gauge(PopupGameClearNew& popup, Entity& frame) {
  engine::Slider* slider = nullptr;
  engine::Text* label = nullptr;
  Entity& box = BoxGauge(frame, -470, slider, label);
  // Despite the field's name, this is the slider of the reward box.
  popup._sldParty = slider;
  popup._txtBonus = label;
  // The bar covers x = 10 to 410 of the 520 wide row. The gift is 110 wide with its centre 55 from
  // the right edge, so it covers 410 to 520 and just touches the bar's end.
  Entity& gift = F::Node("Box", box, {1, 0.5f}, {110, 110}, {-55, -4});
  F::Picture(gift, "result_box").raycastTarget = false;
  auto& anim = gift.AddComponent<engine::Animator>();
  anim.SetController(BoxController());
  popup._anim = &anim;
  // The bounce scales the entity it sits on, so it belongs on the gift and not on the row, which
  // would shake the bar as well.
  gift.AddComponent<BoxBounce>().anim = &anim;
}

// Builds one sale row with `slots` reward places. BuildGameClearNew calls it twice and both rows
// land on the same spot, so the two cannot be read together.
ItemsShopCoinPackage& Offer(Entity& frame, const char* name, int slots) {
  Entity& row = F::Node(name, frame, {0.5f, 0}, {580, 150}, {0, 320});
  F::Picture(row, "shop_bundle_row", true).raycastTarget = false;
  auto& offer = row.AddComponent<ItemsShopCoinPackage>();
  Pic(row, "Chest", "shop_bundle_3", {0, 0.5f}, {100, 100}, {64, 4});
  offer.TextName = &Caption(row, "TextName", "", 26, BROWN, {0, 1}, {220, 34}, {240, -26},
                            engine::TextAnchor::MiddleLeft);
  Pic(row, "Coin", "reward_item_1", {0, 1}, {36, 36}, {150, -62});
  offer.TextRewardCoin = &Caption(row, "TextRewardCoin", "0", 26, BROWN, {0, 1}, {90, 34}, {220, -62},
                                  engine::TextAnchor::MiddleLeft);
  // Nodes are placed by their centre: 130 is the left edge wanted and 150 is half of the 300
  // width.
  Entity& items = F::Node("Items", row, {0, 0}, {300, 48}, {130 + 150, 30});
  for (int k = 0; k < slots; ++k) {
    // Centres lie 60 apart from 28 on. Four slots end at 208 and the starter pack's fifth at 268,
    // whose right edge of 296 still fits the 300 wide strip. A sixth would not.
    Entity& slot = F::Node("Item_" + std::to_string(k), items, {0, 0.5f}, {56, 56}, {28 + 60.0f * static_cast<float>(k), 0});
    // The icon and the count are added in the same turn, so the same index in both lists means the
    // same slot.
    offer.ImageRewardItems.emplace_back(&Pic(slot, "Icon", "reward_item_7", {0.5f, 0.5f}, {42, 42}, {0, 6}));
    offer.TextRewardValue.emplace_back(&Caption(slot, "Count", "x1", 16, BROWN, {0.5f, 0}, {56, 18}, {0, 4}));
  }
  // The click handler lives longer than this function, so it holds a Ref and looks the offer up
  // again at each press; if the offer is gone, the press does nothing.
  const engine::Ref<ItemsShopCoinPackage> ref(&offer);
  engine::Text* price = nullptr;
  Entity& buy = F::Button("Button_Buy", row, "shop_button_buy", "USD 0.99", {1, 0.5f}, {150, 70}, {-88, 0},
                          [ref] {
                            if (ItemsShopCoinPackage* b = ref.Get()) b->OnPressPurchaseButton();
                          },
                          &price);
  price->fontSize = 26;
  // Price texts differ in length, so the caption may shrink to 14 to stay within the 150 wide
  // button. "USD 0.99" is only there until the real price is set.
  price->bestFit = true;
  price->minSize = 14;
  price->maxSize = 26;
  offer.TextPrice = price;
  offer.ButtonPurchase = buy.GetComponent<engine::Button>();
  return offer;
}

Entity& BuildGameClearNew(engine::Transform* parent) {
  Entity& root = F::Root(PopupType::PopupGameClearNew, parent);
  auto& popup = root.AddComponent<PopupGameClearNew>();
  Entity& frame = F::Panel(root, CLEAR_FRAME);
  popup.rectViewMain = frame.GetRectTransform();
  popup.TextLevel.emplace_back(&F::Ribbon(frame, "Level"));
  Entity& hard = F::Node("Hard", frame, {0, 1}, {96, 96}, {70, -40});
  F::Picture(hard, "result_hard_badge").raycastTarget = false;
  hard.SetActive(false);
  popup._objHard = &hard;
  Stars(popup, frame);
  Caption(frame, "ScoreTitle", "Score", 28, BROWN, {0.5f, 1}, {300, 36}, {0, -290});
  popup.TextScore = &Caption(frame, "TextScore", "0", 56, BROWN, {0.5f, 1}, {400, 70}, {0, -344});
  Gauge(popup, frame);
  popup.packageBehavior = &Offer(frame, "Package", PACKAGE_ITEMS);
  popup.starterPackageBehavior = &Offer(frame, "StarterPackage", STARTER_ITEMS);
  // The handler is named through the base class, but OnEventOK is virtual, so a press still runs
  // the popup's own override. The other buttons bound with Bind<Popup> work the same way.
  Entity& next = F::Button("Button_OK", frame, "popup_button_ok", "Next", {0.5f, 0}, F::BUTTON_SIZE,
                           {135, F::BUTTON_Y + 50}, F::Bind<Popup>(popup, &Popup::OnEventOK));
  engine::Text* videoCaption = nullptr;
  Entity& video = F::Button("Button_NextByAD", frame, "popup_button_video", "+3 moves", {0.5f, 0}, F::BUTTON_SIZE,
                            {-135, F::BUTTON_Y + 50}, F::Bind(popup, &PopupGameClearNew::OnPressNextByAD),
                            &videoCaption);
  // Clear of the play mark at the button's left.
  F::Stretch(videoCaption->GetEntity(), {56, 0}, {-10, 0});
  videoCaption->bestFit = true;
  videoCaption->minSize = 16;
  videoCaption->fontSize = 28;
  videoCaption->maxSize = 28;
  videoCaption->horizontalOverflow = engine::Text::HorizontalOverflow::Overflow;
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(popup, &Popup::OnEventClose));
  popup.DefaultTweeningButtons = {&video, &next};
  popup.CloseTweeningButtons = {&close};
  // The order is Next, video, close. Keep it when adding a button, as code that picks from this
  // list by index would otherwise reach a different one.
  for (Entity* b : {&next, &video, &close}) popup._btnActive.emplace_back(b->GetComponent<engine::Button>());
  return root;
}

// One goal line of the game-over popups: the goal's icon, what is left in red and the total.
Entity& GoalLine(engine::Transform* parent) {
  // Serves as PrefabCollect for the game-over, restart and quit popups, so it must cope with
  // having no parent; the 120 by 150 size is set only when there is one.
  Entity& line = parent != nullptr ? F::Node("Collect", parent->GetEntity(), {0.5f, 0.5f}, {120, 150}, {0, 0})
                                   : Entity::Create("Collect", nullptr, true);
  auto& goal = line.AddComponent<CollectBlockByGameOver>();
  goal.isSize = true;
  Pic(line, "Back", "popup_reward_slot", {0.5f, 1}, {110, 110}, {0, -55});
  goal.ImageTarget = &Pic(line, "Icon", "reward_item_1", {0.5f, 1}, {84, 84}, {0, -55});
  // The two counts meet in the middle: this box ends 2 left of the centre and is aligned right,
  // the total starts 2 right of it and is aligned left. Together they read as one text, such as
  // "3/10".
  goal.TextRemainCount = &Caption(line, "Remain", "0", 30, Color::FromBytes(220, 30, 30), {0.5f, 0}, {60, 36},
                                  {-32, 18}, engine::TextAnchor::MiddleRight);
  goal.TextTargetCount = &Caption(line, "Total", "/0", 30, BROWN, {0.5f, 0}, {70, 36}, {37, 18},
                                  engine::TextAnchor::MiddleLeft);
  // The check stands in the middle of the line of the counts and starts hidden.
  Entity& check = F::Node("Check", line, {0.5f, 0}, {44, 44}, {0, 18});
  F::Picture(check, "hud_check").raycastTarget = false;
  check.SetActive(false);
  goal.ObjCheck = &check;
  return line;
}

// The block-collect and party-time warnings above the panel: what giving up costs.
template <class P>
void Warnings(P& popup, Entity& frame, float top = -470) {
  // The position of a text is the index of its panel in `_objBlockDesc`, so the order must match
  // the popup's warning constants. WARNINGS has to be 4: a smaller value does not compile, and a
  // larger one leaves null pointers that Caption would try to turn into strings.
  static constexpr const char* TEXTS[P::WARNINGS] = {
      "Give up and lose the event blocks of this level!",
      "Give up and lose your party streak!",
      "Give up and lose your party streak and the event blocks!",
      "This level's blocks reach the event reward! Give up anyway?",
  };
  Entity& holder = F::Node("Warnings", frame, {0.5f, 1}, {560, 190}, {0, top});
  for (int i = 0; i < P::WARNINGS; ++i) {
    // The panels lie exactly on top of each other and start hidden, so no more than one should be
    // shown at a time.
    Entity& w = F::Node("BlockDesc_" + std::to_string(i), holder, {0.5f, 0.5f}, {560, 190}, {0, 0});
    F::Picture(w, "result_warning", true).raycastTarget = false;
    Caption(w, "Text", TEXTS[i], 24, WHITE, {0.5f, 1}, {420, 60}, {30, -40});
    Pic(w, "Icon", "result_warning_mark", {0, 1}, {70, 70}, {50, -42});
    w.SetActive(false);
    popup._objBlockDesc[static_cast<std::size_t>(i)] = &w;
  }
  // Other popup types that use this template need not have the fields below. For them the branch
  // is dropped at compile time, which a plain `if` would not do.
  if constexpr (std::is_base_of_v<PopupGameOver, P>) {
    // Shown once the player's block-collect row fills it.
    Entity& collect = F::Node("Collect", holder, {0.5f, 0}, {420, 50}, {30, 36});
    collect.SetActive(false);
    popup._imgCurrectBlock_2 = &Pic(collect, "Block", "reward_item_1", {0, 0.5f}, {44, 44}, {22, 0});
    Entity& bar = F::Node("Slider", collect, {0, 0.5f}, {240, 30}, {174, 0});
    F::Picture(bar, "result_box_gauge_bar", true).raycastTarget = false;
    Entity& area = F::Fill("FillArea", bar, {5, 4}, {-5, -4});
    Entity& fill = F::Fill("Fill", area);
    F::Picture(fill, "result_box_gauge_fill", true).raycastTarget = false;
    auto& slider = bar.AddComponent<engine::Slider>();
    slider.fillRect = fill.GetRectTransform();
    slider.SetInteractable(false);
    popup._sldCollectEvent = &slider;
    popup._txtCurrentCnt = &Caption(bar, "Count", "0/0", 20, WHITE, {0.5f, 0.5f}, {200, 28}, {0, 0});
    popup._txtRemainCnt = &Caption(collect, "Level", "0", 22, WHITE, {0, 0.5f}, {40, 30}, {22, -26});
    // Both fields point at the same label, so a text written through one replaces what was written
    // through the other.
    popup._txtCurrentCnt_2 = popup._txtRemainCnt;
    popup._imgReward_2 = &Pic(collect, "Reward", "reward_item_1", {1, 0.5f}, {44, 44}, {-60, 0});
    popup._txtNextReward = &Caption(collect, "RewardCount", "0", 22, WHITE, {1, 0.5f}, {40, 30}, {-20, 0});
    for (int i = 0; i < PopupGameOver::PARTY_STEPS; ++i) {
      // With the 30 added below, the first mark's centre is at -30 and the next at 30. Marks are
      // 50 wide and 60 apart, which leaves gaps of 10. The 30 keeps them in line with the warning
      // text, which is shifted by the same amount.
      const float x = -60.0f + 60.0f * static_cast<float>(i);
      Entity& mark = F::Node("PartyStep_" + std::to_string(i + 1), holder, {0.5f, 1}, {50, 50}, {x + 30, -100});
      F::Picture(mark, "result_step_marker").raycastTarget = false;
      mark.SetActive(false);
      popup._partyStep[static_cast<std::size_t>(i)] = &mark;
      // The block mark takes the same place as the plain mark of its step, so for each step they
      // are alternatives. Both start hidden.
      Entity& block = F::Node("PartyStepBlock_" + std::to_string(i + 1), holder, {0.5f, 1}, {50, 50}, {x + 30, -100});
      F::Picture(block, "result_step_marker_block").raycastTarget = false;
      block.SetActive(false);
      popup._partyStepBlock[static_cast<std::size_t>(i)] = &block;
    }
  }
}

// Serves two popup kinds that share one component and one layout. The kind decides only what the
// root is made for and the caption above the goals.
Entity& BuildGameOver(PopupType type, engine::Transform* parent) {
  Entity& root = F::Root(type, parent);
  auto& popup = root.AddComponent<PopupGameOver>();
  Entity& frame = F::Panel(root, {640, 860});
  popup.ObjectMainView = &frame;
  // Reaches 40 past the panel on both sides and is moved to the first place among the children,
  // which keeps it behind all that is added later.
  popup.BGRectTransform = F::Fill("Back", frame, {-40, 0}, {40, 0}).GetRectTransform();
  popup.BGRectTransform->GetTransform().SetSiblingIndex(0);
  F::Ribbon(frame, "Out of moves");
  Caption(frame, "Goals", type == PopupType::PopupGameOverCollectInfo ? "Your goals" : "Still to collect", 28, BROWN,
          {0.5f, 1}, {400, 40}, {0, -100});
  Entity& list = F::Node("TargetList", frame, {0.5f, 1}, {520, 150}, {0, -210});
  // The group places the goal lines itself, so the position GoalLine gives them does not matter.
  // Three lines take 3 * 120 + 2 * 16 = 392 of the 520 width and are centred.
  auto& layout = list.AddComponent<engine::HorizontalLayoutGroup>();
  layout.spacing = 16;
  layout.childAlignment = engine::TextAnchor::MiddleCenter;
  popup.TargetList = &list.GetTransform();
  // The function itself is stored, not a line, so the popup can make as many lines as the level
  // has goals.
  popup.PrefabCollect = GoalLine;
  Warnings(popup, frame);
  engine::Text* caption = nullptr;
  Entity& ok = F::Button("Button_OK", frame, "popup_button_ok", "+5", {0.5f, 0}, {260, 110}, {0, 200},
                         F::Bind<Popup>(popup, &Popup::OnEventOK), &caption);
  // In the 260 wide button the caption keeps x = 20 to 140, and the cost node covers 143 to 253,
  // so the text and the price stay apart.
  F::Stretch(caption->GetEntity(), {20, 0}, {-120, 0});
  Entity& cost = F::Node("Cost", ok, {1, 0.5f}, {110, 60}, {-62, 0});
  Pic(cost, "Coin", "reward_item_1", {0, 0.5f}, {44, 44}, {22, 0});
  popup.TextCostValue = &Caption(cost, "Value", "10", 34, WHITE, {1, 0.5f}, {64, 50}, {-32, 0});
  popup.ObjNormalButton = &ok;
  // The field holds the image, so it is hidden through its entity, as on the next line. The tag
  // sits at the button's top right corner and is its child, so it moves and hides with it.
  popup.saleTag = &Pic(ok, "SaleTag", "result_sale_badge", {1, 1}, {80, 80}, {-10, -6});
  popup.saleTag->GetEntity().SetActive(false);
  Entity& video = F::Button("Button_Video", frame, "popup_button_video", "+3", {0.5f, 0}, {200, 90}, {0, 80},
                            F::Bind(popup, &PopupGameOver::OnPressAD));
  popup.ObjButtonAD = &video;
  Entity& pack = F::Button("Button_StartPack", frame, "shop_bundle_3", "", {0, 0}, {110, 110}, {80, 90},
                           F::Bind(popup, &PopupGameOver::OnPressStartpack));
  Caption(pack, "Label", "Starter Pack", 20, WHITE, {0.5f, 0}, {130, 30}, {0, -6});
  // Hidden from the start and left out of the tweening buttons below; the popup gets it through
  // ObjStartPackButton.
  pack.SetActive(false);
  popup.ObjStartPackButton = &pack;
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(popup, &Popup::OnEventClose));
  popup.PosButtonCancel = close.GetRectTransform();
  popup.DefaultTweeningButtons = {&ok, &video};
  popup.CloseTweeningButtons = {&close};
  return root;
}

Entity& BuildGameRestart(engine::Transform* parent) {
  Entity& root = F::Root(PopupType::PopupGameRestart, parent);
  auto& popup = root.AddComponent<PopupGameRestart>();
  Entity& frame = F::Panel(root, {640, 760});
  popup.rectViewMain = frame.GetRectTransform();
  Entity& normal = F::Fill("Back", frame, {14, 14}, {-14, -14});
  normal.SetActive(false);
  Entity& hard = F::Fill("BackHard", frame, {14, 14}, {-14, -14});
  F::Picture(hard, "result_hard_back", true).raycastTarget = false;
  hard.SetActive(false);
  // The order matters: index 0 is the normal back and index 1 the hard one. Both start hidden, so
  // neither is seen until the popup picks one.
  popup._objHard = {&normal, &hard};
  popup.TextLevel = &F::Ribbon(frame, "LEVEL");
  Caption(frame, "Goals", "Still to collect", 28, BROWN, {0.5f, 1}, {400, 40}, {0, -100});
  Entity& list = F::Node("TargetList", frame, {0.5f, 1}, {520, 150}, {0, -210});
  auto& layout = list.AddComponent<engine::HorizontalLayoutGroup>();
  layout.spacing = 16;
  layout.childAlignment = engine::TextAnchor::MiddleCenter;
  popup.TargetList = &list.GetTransform();
  popup.PrefabCollect = GoalLine;
  engine::Slider* slider = nullptr;
  engine::Text* label = nullptr;
  // The same gauge as in the clear popup, placed higher. Its gift box is a plain picture with no
  // animator, so it does not bounce here.
  Entity& gauge = BoxGauge(frame, -380, slider, label);
  popup._sldBox = slider;
  popup.txtReward = label;
  Pic(gauge, "Box", "result_box", {1, 0.5f}, {110, 110}, {-55, -4});
  // Retry has its own handler and does not go through OnEventOK, unlike the OK buttons of the
  // other popups here.
  Entity& retry = F::Button("Button_OK", frame, "popup_button_ok", "Retry", {0.5f, 0}, F::BUTTON_SIZE,
                            {0, F::BUTTON_Y + 30}, F::Bind(popup, &PopupGameRestart::OnClickRetry));
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(popup, &Popup::OnEventClose));
  popup.DefaultTweeningButtons = {&retry};
  popup.CloseTweeningButtons = {&close};
  return root;
}


// The pig after a first clear: the coins this level adds over the pig, its effect behind it and
// the bank's count below, where the coin pops in at the end.
Entity& BuildInGamePig(engine::Transform* parent) {
  Entity& root = F::Root(PopupType::PopupInGamePig, parent);
  auto& popup = root.AddComponent<PopupInGamePig>();
  Entity& frame = F::Panel(root, {560, 660});
  F::Ribbon(frame, "Piggy Bank");
  // In this 300 wide row the plus covers x = 20 to 60, the coin 62 to 122 and the number starts at
  // 130. The number is aligned left, so it stays beside the coin while it counts down to fewer
  // digits.
  Entity& gain = F::Node("Gain", frame, {0.5f, 1}, {300, 70}, {0, -110});
  Caption(gain, "Plus", "+", 48, BROWN, {0, 0.5f}, {40, 64}, {40, 0});
  Pic(gain, "Coin", "reward_item_1", {0, 0.5f}, {60, 60}, {92, 0});
  popup._txtGetCoin = &Caption(gain, "TextGetCoin", "0", 48, BROWN, {0, 0.5f}, {160, 64}, {210, 0},
                               engine::TextAnchor::MiddleLeft);
  Entity& pig = F::Node("Pig", frame, {0.5f, 0.5f}, {300, 270}, {0, 10});
  // The index is the one EndEffectAction uses: 0 for a pig that still had room before this level,
  // 1 for one that was already full. The effects are made before the pigs, which puts them behind.
  const char* effects[2] = {"piggy_effect_coins", "piggy_effect_full"};
  for (std::size_t i = 0; i < 2; ++i) {
    Entity& e = Pic(pig, i == 0 ? "EffectNormal" : "EffectFull", effects[i], {0.5f, 0.5f}, {360, 360}, {0, 0}).GetEntity();
    e.SetActive(false);
    popup._goEffect[i] = &e;
  }
  popup._goPig[0] = &Pic(pig, "PigNormal", "piggy_pig", {0.5f, 0.5f}, {256, 228}, {0, 0}).GetEntity();
  Entity& full = Pic(pig, "PigFull", "piggy_pig_full", {0.5f, 0.5f}, {256, 228}, {0, 0}).GetEntity();
  // Exactly one pig may be active. Init swaps them when the bank was already full, and TweenEffect
  // shakes the first one if it is active and the second otherwise.
  full.SetActive(false);
  popup._goPig[1] = &full;
  Entity& count = F::Node("Count", frame, {0.5f, 0}, {380, 72}, {0, 110});
  F::Picture(count, "piggy_bar", true).raycastTarget = false;
  // Left active here; PopupInGamePig::Init hides it until the pop at the end.
  popup._goCoin = &Pic(count, "Coin", "reward_item_1", {0, 0.5f}, {76, 76}, {14, 0}).GetEntity();
  popup._txtCurrentCoin = &Caption(count, "TextCurrentCoin", "0", 40, WHITE, {0.5f, 0.5f}, {260, 60}, {24, 0});
  // Init hides this button at once, and the popup's OnEventClose override is empty, so a press
  // could not close the popup anyway.
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(popup, &Popup::OnEventClose));
  popup._btnClose = &close;
  return root;
}

// The bank: the pig, its fill bar with the count and the 150 mark, the explanation and the buy
// button whose caption is the price (or "OK").
Entity& BuildPiggyBank(engine::Transform* parent) {
  Entity& root = F::Root(PopupType::PopupPiggyBank, parent);
  auto& popup = root.AddComponent<PopupPiggyBank>();
  // Set before the bar is built, because the caption at the bar's end is taken from it.
  popup._maxCoin = PlayerDataManager::MAX_PIG_COIN;
  Entity& frame = F::Panel(root, {600, 780});
  F::Ribbon(frame, "Piggy Bank");
  Pic(frame, "Pig", "piggy_pig", {0.5f, 1}, {256, 228}, {0, -230});
  Entity& bar = F::Node("SliderPigBank", frame, {0.5f, 1}, {440, 56}, {0, -400});
  F::Picture(bar, "piggy_bar", true).raycastTarget = false;
  Entity& area = F::Fill("FillArea", bar, {8, 8}, {-8, -8});
  Entity& fill = F::Fill("Fill", area);
  F::Picture(fill, "piggy_bar_fill", true).raycastTarget = false;
  auto& slider = bar.AddComponent<engine::Slider>();
  slider.fillRect = fill.GetRectTransform();
  slider.SetInteractable(false);
  // An empty bar is the starting state; the popup moves it through `_sldPigBank`.
  slider.SetValue(0);
  popup._sldPigBank = &slider;
  Pic(bar, "Coin", "reward_item_1", {0, 0.5f}, {70, 70}, {0, 0});
  popup._txtCoin = &Caption(bar, "TextCoin", "0", 32, WHITE, {0.5f, 0.5f}, {240, 48}, {0, 0});
  const float half = 0.5f * static_cast<float>(PopupPiggyBank::BUYABLE_COINS) / static_cast<float>(popup._maxCoin);
  Caption(bar, "Mark150", std::to_string(PopupPiggyBank::BUYABLE_COINS), 20, BROWN, {half, 0}, {60, 26}, {0, -18});
  Caption(bar, "Mark300", std::to_string(popup._maxCoin), 20, BROWN, {1, 0}, {60, 26}, {-10, -18});
  popup._txtEx = &Caption(frame, "TextEx", "", 26, BROWN, {0.5f, 1}, {520, 100}, {0, -520});
  engine::Text* price = nullptr;
  Entity& buy = F::Button("Button_OK", frame, "popup_button_ok", "Buy", {0.5f, 0}, {260, 100}, {0, F::BUTTON_Y + 20},
                          F::Bind<Popup>(popup, &Popup::OnEventOK), &price);
  // The field points at the buy button's own caption, so writing the price changes the text on the
  // button.
  popup._txtPrice = price;
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(popup, &Popup::OnEventClose));
  popup.DefaultTweeningButtons = {&buy};
  popup.CloseTweeningButtons = {&close};
  return root;
}

// The reward shown in place of an opened box, on a glow: its picture (child 0), a spacer
// (child 1) and its count (child 2).
Entity& RewardItem(engine::Transform* parent) {
  Entity& item = parent != nullptr ? F::Node("RewardItem", parent->GetEntity(), {0.5f, 0.5f}, {170, 170}, {0, 0})
                                   : Entity::Create("RewardItem", nullptr, true);
  F::Picture(item, "result_star_glow").raycastTarget = false;
  Pic(item, "Icon", "reward_item_1", {0.5f, 0.5f}, {120, 120}, {0, 14});
  // Has no size and draws nothing. It keeps the count at child index 2; without it the count would
  // move to index 1 and code that reads the children by position would miss it.
  F::Node("Spacer", item, {0.5f, 0.5f}, {0, 0}, {0, 0});
  Caption(item, "Count", "x 1", 34, BROWN, {0.5f, 0}, {160, 44}, {0, 4});
  return item;
}

Entity& BuildBonusLevelClearReward(engine::Transform* parent) {
  using P = PopupBonusLevelClearReward;
  Entity& root = F::Root(PopupType::PopupBonusLevelClearReward, parent);
  auto& popup = root.AddComponent<P>();
  Entity& frame = F::Panel(root, {660, 640});
  F::Ribbon(frame, "Bonus Boxes");
  Caption(frame, "Desc", "Tap a box to open it!", 30, BROWN, {0.5f, 1}, {560, 50}, {0, -110});
  // The box handlers below run long after this function has returned, so they reach the popup
  // through this Ref and do nothing once it is gone.
  const engine::Ref<P> ref(&popup);
  for (int k = 0; k < P::BOXES; ++k) {
    const auto i = static_cast<std::size_t>(k);
    // Taking 1 from the index centres a row of three: x = -200, 0, 200. Slots are 190 wide, so 10
    // stays free between them.
    const float x = 200.0f * static_cast<float>(k - 1);
    Entity& slot = F::Node("Slot_" + std::to_string(k), frame, {0.5f, 0.5f}, {190, 300}, {x, 0});
    // Made before the box so that the larger shine, 230 against 180, shows around it from behind.
    Entity& shine = Pic(slot, "Enhanced", "result_reward_box_shine", {0.5f, 1}, {230, 230}, {0, -95}).GetEntity();
    popup.EnhancedEffect[i] = &shine;
    // The entity is named by its bare index. The handler keeps the index as well and looks the box
    // up in ObjRewardBox when pressed, so the popup always gets the entity it holds at that
    // moment.
    Entity& box = F::Button(std::to_string(k), slot, "result_reward_box", "", {0.5f, 1}, {180, 180}, {0, -95},
                            [ref, i] {
                              if (P* p = ref.Get()) p->OnOpenRewardBox(p->ObjRewardBox[i].Get());
                            });
    popup.ObjRewardBox[i] = &box;
    // Has the same centre as the closed box, so that showing it while hiding the box looks like
    // one box opening. It starts hidden.
    Entity& opening = Pic(slot, "Opening", "result_reward_box_open", {0.5f, 1}, {190, 190}, {0, -95}).GetEntity();
    opening.SetActive(false);
    popup.ObjRewardBoxOpenAnimation[i] = &opening;
    Entity& price = F::Node("Price", slot, {0.5f, 0}, {150, 68}, {0, 40});
    F::Picture(price, "result_box_price", true);
    Pic(price, "Icon", "reward_item_1", {0, 0.5f}, {46, 46}, {32, 2});
    // The label is the price button's own child, so that hiding its parent hides the button.
    engine::Text& label = F::Label(price, "TextPrice", "3", 32, true, WHITE);
    F::Stretch(label.GetEntity(), {56, 0}, {-8, 0});
    popup.TextPriceCoin[i] = &label;
  }
  // The sprite is fetched while the popup is being built, so UIManager has to be ready by then.
  popup.iconPrice = {UIManager::Instance().GetServerRewardItemTypeSprite(0)};
  // A builder again: each opened box can get a new reward item of its own.
  popup.ObjBaseRewardItem = RewardItem;
  engine::Text* allCaption = nullptr;
  Entity& all = F::Button("Button_OpenAll", frame, "popup_button_ok", "Open all", {0.5f, 0}, {280, 100},
                          {0, F::BUTTON_Y + 10}, F::Bind(popup, &P::OnOpenAll), &allCaption);
  // Keeps the caption clear of most of the right side, where the cost is placed.
  F::Stretch(allCaption->GetEntity(), {16, 0}, {-96, 0});
  allCaption->bestFit = true;
  allCaption->minSize = 16;
  allCaption->fontSize = 30;
  allCaption->maxSize = 30;
  allCaption->horizontalOverflow = engine::Text::HorizontalOverflow::Overflow;
  Entity& allCost = F::Node("Cost", all, {1, 0.5f}, {100, 60}, {-56, 0});
  Pic(allCost, "Coin", "reward_item_1", {0, 0.5f}, {44, 44}, {22, 0});
  // The price shown comes from the popup's own constant, so changing the constant changes the
  // caption too.
  Caption(allCost, "Value", std::to_string(P::PRICE_COIN_FOR_OPEN_ALL), 34, WHITE, {1, 0.5f}, {50, 50}, {-26, 0});
  popup.buttonOpenAll = &all;
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(popup, &Popup::OnEventClose));
  popup.ObjCloseButton = &close;
  return root;
}

// The quit popup: its question, Quit and Retry, over a backdrop that darkens as the panel slides in.
Entity& BuildGameQuit(engine::Transform* parent) {
  Entity& root = F::Root(PopupType::PopupGameQuit, parent);
  auto& popup = root.AddComponent<PopupGameQuit>();
  // Made before the panel, so it lies behind it and darkens only what is under the popup.
  Entity& backdrop = F::Fill("BackBlocking", root);
  auto& dark = backdrop.AddComponent<engine::UiImage>();
  // No picture: a plain dark rectangle over the whole screen.
  dark.color = {0, 0, 0, 0};
  dark.raycastTarget = false;
  popup.ImageBackBlocking = &dark;
  Entity& frame = F::Panel(root, {600, 460});
  popup.ObjectMainView = &frame;
  // Reaches 100 past the panel at the left and right, and is put first among the children to stay
  // behind the ribbon and the buttons.
  popup.BGRectTransform = F::Fill("Back", frame, {-100, 0}, {100, 0}).GetRectTransform();
  popup.BGRectTransform->GetTransform().SetSiblingIndex(0);
  popup.TextTitle = &F::Ribbon(frame, "Quit Level");
  // Placed by its local position from the panel's centre, as the popup moves it.
  Entity& text = F::Node("TextPos", frame, {0.5f, 0.5f}, {500, 140}, {0, 0});
  popup.ObjTextPos = &text;
  popup.TextMessage = &F::Label(text, "Text", "Do you want to quit this level?", 30, true, BROWN);
  popup.TextMessage->bestFit = true;
  popup.TextMessage->minSize = 16;
  popup.TextMessage->maxSize = 30;
  Entity& quit = F::Button("Button_Yes", frame, "popup_button_no", "Quit", {0.5f, 0}, F::BUTTON_SIZE,
                           {-135, F::BUTTON_Y - 20}, F::Bind<Popup>(popup, &Popup::OnEventOK));
  popup.ObjQuitButton = &quit;
  Entity& retry = F::Button("Button_No", frame, "popup_button_ok", "Retry", {0.5f, 0}, F::BUTTON_SIZE,
                            {135, F::BUTTON_Y - 20}, F::Bind(popup, &PopupGameQuit::OnPressButtonRetry));
  popup.ObjRetryButton = &retry;
  // A second Retry with the same place, look and handler as the one above. It starts hidden, and
  // the two are alternatives: shown together they would cover each other. Only the first is in the
  // tweening list.
  Entity& resume = F::Button("Button_RetryResume", frame, "popup_button_ok", "Retry", {0.5f, 0}, F::BUTTON_SIZE,
                             {135, F::BUTTON_Y - 20}, F::Bind(popup, &PopupGameQuit::OnPressButtonRetry));
  resume.SetActive(false);
  popup.ObjRetryButtonResume = &resume;
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(popup, &Popup::OnEventClose));
  popup.DefaultTweeningButtons = {&quit, &retry};
  popup.CloseTweeningButtons = {&close};
  return root;
}

// The quit popup that shows the stake itself: the goals, the warnings, Quit, Retry and Close.
Entity& BuildGameQuitNew(engine::Transform* parent) {
  // The root is made for the same kind as BuildGameQuit, though the component is a different
  // class. Register does not install this builder; it is reached through BuildQuitShowingTheStake.
  Entity& root = F::Root(PopupType::PopupGameQuit, parent);
  auto& popup = root.AddComponent<PopupGameQuitNew>();
  Entity& frame = F::Panel(root, {640, 860});
  F::Ribbon(frame, "Quit Level");
  Caption(frame, "Goals", "Still to collect", 28, BROWN, {0.5f, 1}, {400, 40}, {0, -100});
  Entity& list = F::Node("TargetList", frame, {0.5f, 1}, {520, 150}, {0, -210});
  auto& layout = list.AddComponent<engine::HorizontalLayoutGroup>();
  layout.spacing = 16;
  layout.childAlignment = engine::TextAnchor::MiddleCenter;
  popup.TargetList = &list.GetTransform();
  popup.PrefabCollect = GoalLine;
  Warnings(popup, frame);
  Entity& quit = F::Button("Button_Yes", frame, "popup_button_no", "Quit", {0.5f, 0}, F::BUTTON_SIZE,
                           {-135, F::BUTTON_Y + 30}, F::Bind<Popup>(popup, &Popup::OnEventOK));
  // QuitEvent is static, so the handler needs no popup to call it on and captures nothing.
  Entity& retry = F::Button("Button_No", frame, "popup_button_ok", "Retry", {0.5f, 0}, F::BUTTON_SIZE,
                            {135, F::BUTTON_Y + 30}, [] { PopupGameQuitNew::QuitEvent(); });
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(popup, &Popup::OnEventClose));
  popup.DefaultTweeningButtons = {&quit, &retry};
  popup.CloseTweeningButtons = {&close};
  return root;
}

// The leave warning (and its out-of-moves kind): what leaving costs, the block-collect panel with
// its timer and the party step, Leave and Stay (or the two continues).
template <class P>
Entity& BuildBlockCollect(PopupType type, engine::Transform* parent) {
  Entity& root = F::Root(type, parent);
  auto& popup = root.AddComponent<P>();
  // The kind chooses the title, while the type P chooses the buttons further down. The two must
  // agree, and the pairs in Register see to that.
  const bool over = type == PopupType::PopupBlockCollectOver;
  Entity& frame = F::Panel(root, {620, 760});
  F::Ribbon(frame, over ? "Out of moves" : "Leave level?");
  // Placed higher than the default of -470, which the block-collect panel takes here. The warnings
  // cover 120 to 310 below the top and the panel 355 to 585, so they do not overlap.
  Warnings(popup, frame, -215);
  Entity& holder = F::Node("BlockCollect", frame, {0.5f, 1}, {560, 230}, {0, -470});
  popup._objBlockCollect = &holder;
  Entity& panel = F::Node("View", holder, {0.5f, 0.5f}, {560, 230}, {0, 0});
  F::Picture(panel, "result_hard_back", true).raycastTarget = false;
  popup._retView = panel.GetRectTransform();
  popup._imgMissionBlock = &Pic(panel, "Mission", "reward_item_1", {0, 1}, {70, 70}, {60, -50});
  Caption(panel, "Title", "Block collect", 26, BROWN, {0, 1}, {260, 34}, {240, -34}, engine::TextAnchor::MiddleLeft);
  popup._remainTimer = &Caption(panel, "Timer", "", 22, BROWN, {1, 1}, {160, 30}, {-90, -34});
  Entity& bar = F::Node("SliderCollect", panel, {0.5f, 0.5f}, {360, 40}, {0, -6});
  F::Picture(bar, "result_box_gauge_bar", true).raycastTarget = false;
  Entity& area = F::Fill("FillArea", bar, {6, 5}, {-6, -5});
  Entity& fill = F::Fill("Fill", area);
  F::Picture(fill, "result_box_gauge_fill", true).raycastTarget = false;
  auto& slider = bar.AddComponent<engine::Slider>();
  slider.fillRect = fill.GetRectTransform();
  slider.SetInteractable(false);
  popup._sldCollectEvent = &slider;
  popup._txtCurrentCnt = &Caption(bar, "Count", "0/0", 22, WHITE, {0.5f, 0.5f}, {200, 32}, {0, 0});
  popup._imgCurrectBlock = &Pic(panel, "Block", "reward_item_1", {0, 0.5f}, {50, 50}, {40, -6});
  popup._imgReward = &Pic(panel, "Reward", "reward_item_1", {1, 0.5f}, {56, 56}, {-60, -6});
  popup._txtRewardCnt = &Caption(panel, "RewardCount", "0", 22, BROWN, {1, 0.5f}, {50, 30}, {-20, -30});
  Entity& lost = F::Node("Lost", panel, {0.5f, 0}, {400, 50}, {0, 34});
  Caption(lost, "Label", "Blocks of this level:", 22, BROWN, {0, 0.5f}, {260, 40}, {130, 0}, engine::TextAnchor::MiddleRight);
  popup._imgCurrectBlock_2 = &Pic(lost, "Block", "reward_item_1", {0, 0.5f}, {40, 40}, {290, 0});
  popup._txtRemainCnt = &Caption(lost, "Count", "0", 26, BROWN, {0, 0.5f}, {60, 40}, {340, 0});
  // This and the two fields below reuse elements made above, so several fields share one label or
  // picture. A write through either name shows in the same place, and the last one wins.
  popup._txtCurrentCnt_2 = popup._txtRemainCnt;
  popup._imgReward_2 = popup._imgReward;
  popup._txtNextReward = popup._txtRewardCnt;
  // Index 0 gets the block marker and indices 1 to 3 the plain one, so the list has four entries
  // and must be indexed from 0 to 3.
  for (const char* art : {"result_step_marker_block", "result_step_marker", "result_step_marker", "result_step_marker"}) {
    popup._sprParty.push_back(engine::ArtCatalog::Get().Sprite(art));
  }
  // The streak's warnings carry the step at stake.
  for (int w : {P::WARNING_PARTY, P::WARNING_BOTH}) {
    Entity& step = F::Node("PartyStep", *popup._objBlockDesc[static_cast<std::size_t>(w)], {0.5f, 0}, {300, 60}, {30, 40});
    popup._imgParty.emplace_back(&Pic(step, "Icon", "result_step_marker", {0, 0.5f}, {52, 52}, {60, 0}));
    popup._txtStep.emplace_back(&Caption(step, "Step", "Step.0", 28, WHITE, {0, 0.5f}, {180, 44}, {180, 0}));
  }
  Entity* left = nullptr;
  Entity* right = nullptr;
  // The branch is chosen at compile time because OnPressAD and ObjButtonAD are used only for the
  // out-of-moves type. That type offers two ways to go on and a close button; the other has no
  // close button, as Leave already runs OnEventClose and Stay runs CloseEvent.
  if constexpr (std::is_same_v<P, PopupBlockCollectOver>) {
    left = &F::Button("Button_Video", frame, "popup_button_video", "+3", {0.5f, 0}, F::BUTTON_SIZE,
                      {-135, F::BUTTON_Y + 10}, F::Bind(popup, &PopupBlockCollectOver::OnPressAD));
    popup.ObjButtonAD = left;
    right = &F::Button("Button_OK", frame, "popup_button_ok", "+5  10", {0.5f, 0}, F::BUTTON_SIZE,
                       {135, F::BUTTON_Y + 10}, F::Bind<Popup>(popup, &Popup::OnEventOK));
    F::CloseButton(frame, F::Bind<Popup>(popup, &Popup::OnEventClose));
  } else {
    left = &F::Button("Button_Leave", frame, "popup_button_no", "Leave", {0.5f, 0}, F::BUTTON_SIZE,
                      {-135, F::BUTTON_Y + 10}, F::Bind<Popup>(popup, &Popup::OnEventClose));
    right = &F::Button("Button_Stay", frame, "popup_button_ok", "Stay", {0.5f, 0}, F::BUTTON_SIZE,
                       {135, F::BUTTON_Y + 10}, F::Bind(popup, &PopupBlockCollectQuit::CloseEvent));
  }
  // Both branches have set the pointers by now, so neither entry is null.
  popup.DefaultTweeningButtons = {left, right};
  return root;
}

}  // namespace

// Gives other code the quit popup with goals and warnings, since the builder itself is private to
// this source.
Entity& ResultPopupTemplates::BuildQuitShowingTheStake(engine::Transform* parent) { return BuildGameQuitNew(parent); }

// Builders that take only a parent are passed as they are. Those that serve two kinds are wrapped
// in lambdas that fix the kind. For the quit kind, the plain question popup is the one installed.
void ResultPopupTemplates::Register() {
  PopupTemplates::SetKindTemplate(PopupType::PopupGameRestart, BuildGameRestart);
  PopupTemplates::SetKindTemplate(PopupType::PopupGameOver,
                                  [](engine::Transform* p) -> Entity& { return BuildGameOver(PopupType::PopupGameOver, p); });
  PopupTemplates::SetKindTemplate(PopupType::PopupGameOverCollectInfo, [](engine::Transform* p) -> Entity& {
    return BuildGameOver(PopupType::PopupGameOverCollectInfo, p);
  });
  PopupTemplates::SetKindTemplate(PopupType::PopupGameClearNew, BuildGameClearNew);
  PopupTemplates::SetKindTemplate(PopupType::PopupInGamePig, BuildInGamePig);
  PopupTemplates::SetKindTemplate(PopupType::PopupPiggyBank, BuildPiggyBank);
  PopupTemplates::SetKindTemplate(PopupType::PopupBonusLevelClearReward, BuildBonusLevelClearReward);
  PopupTemplates::SetKindTemplate(PopupType::PopupGameQuit, BuildGameQuit);
  // The class and the kind are named separately, and the compiler does not check that they belong
  // together, so change them as a pair.
  PopupTemplates::SetKindTemplate(PopupType::PopupBlockCollectQuit, [](engine::Transform* p) -> Entity& {
    return BuildBlockCollect<PopupBlockCollectQuit>(PopupType::PopupBlockCollectQuit, p);
  });
  PopupTemplates::SetKindTemplate(PopupType::PopupBlockCollectOver, [](engine::Transform* p) -> Entity& {
    return BuildBlockCollect<PopupBlockCollectOver>(PopupType::PopupBlockCollectOver, p);
  });
}

}  // namespace game
