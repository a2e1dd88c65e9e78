/*
 * Builds the popups of the season wheels, the daily spin and the special offers in code, and
 * registers one builder per popup kind. Each builder makes a root, adds the popup component to it,
 * lays out the frame and its children, and stores pointers to the parts in the popup's fields.
 * Both wheel popups share the same wheel assembly, whose SpinWheel sits on the root. Texts left
 * empty here are reached through those fields, so a part that is renamed or moved must still be
 * assigned to its field.
 */
#include "economy/shop/WheelTemplates.h"

#include <cmath>
#include <string>

#include "economy/shop/PopupDailySpinReward.h"
#include "economy/shop/PopupSeasonSpinEventNormal.h"
#include "economy/shop/PopupOfferLadder.h"
#include "economy/shop/SpinWheel.h"
#include "engine/art/ArtCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/framework/PopupFrame.h"
#include "ui/framework/PopupTemplates.h"

namespace game {

namespace {

using engine::Color;
using engine::Entity;
using engine::Vec2;
using F = PopupFrame;

constexpr Color BROWN = F::MESSAGE_COLOUR;
constexpr Color WHITE{1, 1, 1, 1};
constexpr Color STRUCK = Color::FromBytes(150, 110, 100);
constexpr float WHEEL_SIZE = 470;
constexpr float LABEL_RADIUS = 160;
constexpr float PI = 3.14159265358979f;

// Adds a decorative picture. It takes no raycasts, so an icon lying on a button does not catch the
// press meant for the button.
engine::UiImage& Pic(Entity& parent, const char* name, const std::string& art, Vec2 anchor, Vec2 size, Vec2 position) {
  Entity& e = F::Node(name, parent, anchor, size, position);
  engine::UiImage& image = F::Picture(e, art);
  image.raycastTarget = false;
  return image;
}

// A point on the wheel for segment k: segment k stands under the pointer once the wheel has
// turned by k x 45 degrees, so the segments run clockwise from the top.
Vec2 SegmentPoint(int k, float radius) {
  // Sine gives x and cosine gives y, so the angle is measured from the top rather than from the
  // right. At radius 160, segment 0 is at (0, 160), segment 2 at (160, 0) on the right and segment
  // 4 at (0, -160).
  const float a = static_cast<float>(k) * SpinWheel::SEGMENT_DEGREES * PI / 180.0f;
  return {radius * std::sin(a), radius * std::cos(a)};
}

// The wheel body with its turning segments, the fixed hub and the pointer over the top.
SpinWheel& Wheel(Entity& root, Entity& parent, Vec2 position, Entity*& body) {
  Entity& holder = F::Node("Wheel", parent, {0.5f, 1}, {WHEEL_SIZE, WHEEL_SIZE}, position);
  // The body is a child of the holder, beside the hub and the pointer. Whatever has to turn must
  // hang under the body; whatever has to stand still must not.
  Entity& wheelBody = F::Node("WheelBody", holder, {0.5f, 0.5f}, {WHEEL_SIZE, WHEEL_SIZE}, {0, 0});
  F::Picture(wheelBody, "wheel_body").raycastTarget = false;
  Pic(holder, "Hub", "wheel_hub", {0.5f, 0.5f}, {110, 110}, {0, 0});
  Entity& pointer = F::Node("Pointer", holder, {0.5f, 1}, {76, 104}, {0, 6});
  // The pointer rocks about its pivot, so the pivot is set high on the picture and the lower tip
  // makes the wide swing.
  pointer.GetRectTransform()->SetPivot({0.5f, 0.8f});
  F::Picture(pointer, "wheel_pointer").raycastTarget = false;
  // The component goes on the popup's root and reaches the two transforms by reference, so the
  // wheel parts carry no logic themselves.
  auto& spinner = root.AddComponent<SpinWheel>();
  spinner.wheel = &wheelBody.GetTransform();
  spinner.pointer = &pointer.GetTransform();
  // Handed back so that the caller can attach its labels or slots to the turning part.
  body = &wheelBody;
  return spinner;
}

// A button with an icon on the left and a text beside it. The label comes back through the
// reference, because the caller either stores it in the popup or sets its text at once.
Entity& CoinButton(const char* name, Entity& parent, const char* art, Vec2 position, F::Action press,
                   engine::Text*& label, const char* icon) {
  // The button's own caption stays empty, since the text has to leave room for the icon and is
  // added separately below.
  Entity& button = F::Button(name, parent, art, "", {0.5f, 0}, {250, 100}, position, std::move(press));
  Pic(button, "Icon", icon, {0, 0.5f}, {56, 56}, {60, 4});
  label = &F::Caption(button, "Text", "", 36, WHITE, {0, 0.5f}, {140, 60}, {160, 4});
  return button;
}

// What differs between the season wheels. The header is a suffix of art names: "christmas" selects
// wheel_glow_christmas and wheel_header_christmas, so both pictures must exist for a new season.
struct SeasonSpec {
  PopupType kind;
  const char* eventName;
  const char* title;
  const char* header;
};

// The layout is the same for every season; the spec supplies the kind, the event name, the title
// and the art. The popup is given both whole entities, such as the time bar and the ticket, and
// the texts inside them, so a part can be switched as a unit while its text changes separately.
Entity& BuildSeasonWheel(const SeasonSpec& spec, engine::Transform* parent) {
  Entity& root = F::Root(spec.kind, parent);
  auto& popup = root.AddComponent<PopupSeasonSpinEventNormal>();
  popup.eventName = spec.eventName;
  popup.duration = 5;
  popup.numOfRotation = 10;
  // The season's glow behind the frame; widened on an upright screen, it still ends inside it.
  Entity& back = F::Fill("Background", F::Fill("BackgroundArea", root, {110, 180}, {-110, -180}));
  F::Picture(back, std::string("wheel_glow_") + spec.header).raycastTarget = false;
  popup.rectBackground = back.GetRectTransform();
  Entity& frame = F::Panel(root, {660, 1090}, {0, -60});
  Pic(frame, "Header", std::string("wheel_header_") + spec.header, {0.5f, 1}, {600, 200}, {0, -70});
  F::Ribbon(frame, spec.title);
  Entity& remain = F::Node("RemainTime", frame, {0.5f, 1}, {300, 48}, {0, -190});
  F::Picture(remain, "coin_bar", true).raycastTarget = false;
  popup.objRemainTime = &remain;
  popup.textRemainTime = &F::Caption(remain, "Text", "", 28, WHITE, {0.5f, 0.5f}, {280, 42}, {0, 0});

  Entity* body = nullptr;
  // The wheel is built before the labels because they become children of its body.
  popup.spinner = &Wheel(root, frame, {0, -460}, body);
  for (int k = 0; k < PopupSeasonSpinEventBase::MaxItem; ++k) {
    // Narrow, so "100% off" breaks after the number and fits its segment.
    engine::Text& label = F::Caption(*body, ("Segment_" + std::to_string(k)).c_str(), "", 30, WHITE, {0.5f, 0.5f},
                                  {96, 74}, SegmentPoint(k, LABEL_RADIUS));
    // The label keeps its size of 30 instead of being fitted to its box, which the line break
    // described above relies on.
    label.bestFit = false;
    // Each label is tilted against the later turn of the wheel. Segment 2 starts at -90 degrees,
    // and when the wheel has turned by +90 to bring it under the pointer, its text stands upright.
    label.GetTransform().SetLocalEuler({0, 0, -static_cast<float>(k) * SpinWheel::SEGMENT_DEGREES});
    popup.textSegments[static_cast<std::size_t>(k)] = &label;
  }
  Entity& ticket = F::Node("Ticket", frame, {0.5f, 1}, {200, 118}, {220, -250});
  F::Picture(ticket, "wheel_ticket").raycastTarget = false;
  popup.objTicket = &ticket;
  popup.textTicket = &F::Caption(ticket, "Text", "", 30, WHITE, {0.5f, 0.5f}, {136, 56}, {18, 0});

  popup.textDescription = &F::Caption(frame, "Description", "Spin the wheel for a discount on this pack!", 24, BROWN,
                                   {0.5f, 1}, {560, 36}, {0, -718});
  // The pack: its coins, then seven items (a slot hides with a count of 0).
  Entity& pack = F::Node("Pack", frame, {0.5f, 1}, {620, 120}, {0, -800});
  Entity& coinSlot = F::Node("Coin", pack, {0, 0.5f}, {76, 110}, {40, 0});
  Pic(coinSlot, "Icon", "coin_icon", {0.5f, 0.5f}, {56, 56}, {0, 12});
  popup.textRewardCoin = &F::Caption(coinSlot, "Text", "", 24, BROWN, {0.5f, 0}, {76, 28}, {0, 16});
  // The slots step by 72 from 120, so the seventh is at 120 + 72 x 6 = 552 within the pack's width
  // of 620. More items or a wider step would run out of the row. All start with the same picture
  // and an empty count, as the builder does not know the pack.
  for (int i = 0; i < PopupSeasonSpinEventBase::PACK_ITEMS; ++i) {
    Entity& slot =
        F::Node("Item_" + std::to_string(i), pack, {0, 0.5f}, {70, 110}, {120 + 72.0f * static_cast<float>(i), 0});
    F::Picture(slot, "popup_reward_slot").raycastTarget = false;
    popup.imageRewardItems[static_cast<std::size_t>(i)] =
        &Pic(slot, "Icon", "reward_item_7", {0.5f, 0.5f}, {50, 50}, {0, 10});
    popup.textRewardItems[static_cast<std::size_t>(i)] =
        &F::Caption(slot, "Count", "", 22, BROWN, {0.5f, 0}, {66, 26}, {0, 16});
  }
  Entity& discount = F::Node("Discount", frame, {0.5f, 0}, {200, 56}, {150, 176});
  F::Picture(discount, "wheel_discount_panel", true).raycastTarget = false;
  engine::Text& full = F::Caption(discount, "FullPrice", "", 30, STRUCK, {0.5f, 0.5f}, {120, 44}, {14, 0});
  Pic(discount, "Coin", "coin_icon", {0, 0.5f}, {36, 36}, {30, 0});
  // The strike is a child of the price text, not of the panel, so it follows the text when that is
  // moved or hidden.
  Pic(full.GetEntity(), "Strike", "shop_strike", {0.5f, 0.5f}, {70, 7}, {0, 0});
  popup.objDiscount = &discount;
  popup.textFullPrice = &full;
  engine::Text* buyLabel = nullptr;
  // The explicit base class in Bind matches the class that declares the handler; the popup itself
  // is of the derived type.
  Entity& buy = CoinButton("Button_Buy", frame, "shop_button_buy", {150, 60},
                           F::Bind<PopupSeasonSpinEventBase>(popup, &PopupSeasonSpinEventBase::OnPressBuyItem),
                           buyLabel, "coin_icon");
  F::Caption(buy, "Caption", "Buy", 24, BROWN, {0.5f, 1}, {120, 28}, {0, 18});
  popup.textSalePrice = buyLabel;
  engine::Text* freeLabel = nullptr;
  // This button and the coin spin button below share the position (-150, 60) and the same handler.
  // They are alternatives: with both active they would cover each other, so the popup gets a
  // pointer to each.
  Entity& free =
      F::Button("Button_FreeSpin", frame, "wheel_button_free", "Free Spin", {0.5f, 0}, {250, 100}, {-150, 60},
                F::Bind<PopupSeasonSpinEventBase>(popup, &PopupSeasonSpinEventBase::OnPressSpin), &freeLabel);
  freeLabel->fontSize = 34;
  popup.buttonFreeSpin = &free;
  engine::Text* coinLabel = nullptr;
  Entity& paid = CoinButton("Button_CoinSpin", frame, "wheel_button_coin", {-150, 60},
                            F::Bind<PopupSeasonSpinEventBase>(popup, &PopupSeasonSpinEventBase::OnPressSpin), coinLabel,
                            "coin_icon");
  F::Caption(paid, "Caption", "Spin again", 24, BROWN, {0.5f, 1}, {160, 28}, {0, 18});
  popup.buttonCoinSpin = &paid;
  popup.textCoinSpin = coinLabel;
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(popup, &Popup::OnEventClose));
  popup.buttonClose = &close;
  popup.CloseTweeningButtons = {&close};
  return root;
}

// The same wheel as the seasons use, but with an icon and a count in each segment and a board
// behind it.
Entity& BuildDailySpin(engine::Transform* parent) {
  Entity& root = F::Root(PopupType::PopupEventDailySpinReward, parent);
  auto& popup = root.AddComponent<PopupDailySpinReward>();
  popup.duration = 5;
  popup.numOfRotation = 10;
  Entity& back = F::Fill("Background", F::Fill("BackgroundArea", root, {110, 220}, {-110, -220}));
  F::Picture(back, "wheel_glow_daily").raycastTarget = false;
  popup.rectBackground = back.GetRectTransform();
  Entity& frame = F::Panel(root, {640, 1000}, {0, -20});
  F::Ribbon(frame, "Daily Spin");
  // The board hangs on the frame at the wheel's own position, 560 wide against the wheel's 470, so
  // it shows as a rim around the wheel and does not turn with it.
  Entity& board = F::Node("Board", frame, {0.5f, 1}, {560, 560}, {0, -370});
  engine::UiImage& boardImage = F::Picture(board, "wheel_daily_board_1");
  boardImage.raycastTarget = false;
  popup.imageBoard = &boardImage;
  engine::ArtCatalog& art = engine::ArtCatalog::Get();
  // The first sprite is the one the board already shows, so index 0 matches the starting picture.
  popup.spriteBoards = {art.Sprite("wheel_daily_board_1"), art.Sprite("wheel_daily_board_2")};
  Entity* body = nullptr;
  popup.spinner = &Wheel(root, frame, {0, -370}, body);
  for (int k = 0; k < PopupDailySpinReward::MaxItem; ++k) {
    const float turn = -static_cast<float>(k) * SpinWheel::SEGMENT_DEGREES;
    // The whole slot is tilted, so its icon and count turn together. Slot 4 lies at (0, -150),
    // upside down at rest, and becomes upright when a turn of 180 degrees brings it to the top.
    Entity& slot = F::Node("Slot_" + std::to_string(k), *body, {0.5f, 0.5f}, {110, 130}, SegmentPoint(k, 150));
    slot.GetTransform().SetLocalEuler({0, 0, turn});
    popup.imageSlots[static_cast<std::size_t>(k)] =
        &Pic(slot, "Icon", "reward_item_1", {0.5f, 0.5f}, {64, 64}, {0, 18});
    popup.textSlots[static_cast<std::size_t>(k)] =
        &F::Caption(slot, "Count", "", 26, WHITE, {0.5f, 0}, {100, 30}, {0, 16});
  }
  engine::Text* freeLabel = nullptr;
  // The free, coin and ad buttons all stand at (0, 110) and call the same handler, so the press
  // itself does not tell which one was used. One at a time is meant to be visible.
  Entity& free = F::Button("Button_FreeSpin", frame, "wheel_button_free", "Free Spin", {0.5f, 0}, {280, 104}, {0, 110},
                           F::Bind(popup, &PopupDailySpinReward::OnPressSpin), &freeLabel);
  freeLabel->fontSize = 36;
  popup.buttonFreeSpin = &free;
  engine::Text* coinLabel = nullptr;
  popup.buttonCoinSpin = &CoinButton("Button_CoinSpin", frame, "wheel_button_coin", {0, 110},
                                     F::Bind(popup, &PopupDailySpinReward::OnPressSpin), coinLabel, "coin_icon");
  popup.textCoinSpin = coinLabel;
  engine::Text* adLabel = nullptr;
  Entity& ad = CoinButton("Button_AdSpin", frame, "wheel_button_video", {0, 110},
                          F::Bind(popup, &PopupDailySpinReward::OnPressSpin), adLabel, "wheel_icon_video");
  // This label is not stored in the popup, so its text has to be set here.
  adLabel->text = "Spin";
  popup.buttonAdSpin = &ad;
  // The timer is a child of the ad button with the button's full size. It therefore covers the
  // button when active and disappears along with it.
  Entity& timer = F::Node("AdTimer", ad, {0.5f, 0.5f}, {250, 100}, {0, 0});
  F::Picture(F::Fill("Cover", timer), "wheel_timer_cover", true).raycastTarget = false;
  popup.textAdTimer = &F::Caption(timer, "Text", "", 34, WHITE, {0.5f, 0.5f}, {220, 60}, {0, 0});
  popup.objAdTimer = &timer;
  // Starts hidden, so a freshly built popup shows the plain ad button.
  timer.SetActive(false);
  F::Caption(frame, "Description", "Spin once a day for free!", 26, BROWN, {0.5f, 0}, {560, 40}, {0, 236});
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(popup, &Popup::OnEventClose));
  popup.buttonClose = &close;
  popup.CloseTweeningButtons = {&close};
  return root;
}

// One layout for every offer; the number selects the pack picture, so offer 2 shows offer_pack_2.
Entity& BuildSpecialOffer(PopupType kind, int offer, engine::Transform* parent) {
  Entity& root = F::Root(kind, parent);
  auto& popup = root.AddComponent<PopupSpecialOffer>();
  Entity& frame = F::Panel(root, {620, 900});
  F::Ribbon(frame, "Special Offer");
  Pic(frame, "Pack", "offer_pack_" + std::to_string(offer), {0.5f, 1}, {420, 300}, {0, -250});
  Entity& badge = F::Node("Sale", frame, {1, 1}, {170, 170}, {-110, -150});
  F::Picture(badge, "offer_badge").raycastTarget = false;
  popup.textSale = &F::Caption(badge, "Text", "", 34, WHITE, {0.5f, 0.5f}, {130, 90}, {0, 0});
  Entity& items = F::Node("Items", frame, {0.5f, 1}, {560, 120}, {0, -490});
  for (int k = 0; k < OfferData::REWARDS; ++k) {
    Entity& slot =
        F::Node("Item_" + std::to_string(k), items, {0, 0.5f}, {100, 116}, {56 + 112.0f * static_cast<float>(k), 0});
    F::Picture(slot, "popup_reward_slot").raycastTarget = false;
    // The picture comes from the popup's own reward table, which keeps the slot order and the
    // reward order the same. Reordering that table also changes which reward sits in slot 0, the
    // one stored as the coin icon below.
    engine::UiImage& icon = Pic(slot, "Icon", "reward_item_" + std::to_string(PopupSpecialOffer::rewardType[k]),
                                {0.5f, 0.5f}, {64, 64}, {0, 12});
    if (k == 0) popup.coinIcon = &icon.GetTransform();
    popup.textRewardCount[static_cast<std::size_t>(k)] =
        &F::Caption(slot, "Count", "", 24, BROWN, {0.5f, 0}, {96, 28}, {0, 18});
  }
  F::Caption(frame, "Caption", "Only for you, right now!", 30, BROWN, {0.5f, 1}, {500, 40}, {0, -590});
  Entity& ads = F::Node("Ads", frame, {0.5f, 0}, {300, 40}, {0, 250});
  popup.objAds = &ads;
  engine::Text* price = nullptr;
  F::Button("Button_Buy", frame, "shop_button_buy", "", {0.5f, 0}, {280, 100}, {0, 110},
            F::Bind(popup, &PopupSpecialOffer::OnPressButtonBuy), &price);
  popup.textPrice = price;
  // Unlike the wheels' close buttons, this one goes to the offer's own handler instead of
  // Popup::OnEventClose.
  Entity& close = F::CloseButton(frame, F::Bind(popup, &PopupSpecialOffer::OnPressYesOrNo));
  popup.CloseTweeningButtons = {&close};
  return root;
}

}  // namespace

// Stores builders and builds nothing yet; a popup's entities are made when its builder is called
// with a parent.
void WheelTemplates::Register() {
  // The specs are static because the builders below keep pointers to them and run after this
  // function has returned.
  static const SeasonSpec BLACK_FRIDAY{PopupType::PopupSeansonSpinEventBlackFriday, "BlackFriday", "Black Friday Spin",
                                       "blackfriday"};
  static const SeasonSpec CHRISTMAS{PopupType::PopupSeansonSpinEventChristmas, "Christmas", "Christmas Spin",
                                    "christmas"};
  static const SeasonSpec VALENTINE{PopupType::PopupSeansonSpinEventValentine, "Valentine", "Valentine Spin",
                                    "valentine"};
  for (const SeasonSpec* spec : {&BLACK_FRIDAY, &CHRISTMAS, &VALENTINE}) {
    PopupTemplates::SetKindTemplate(
        spec->kind, [spec](engine::Transform* parent) -> Entity& { return BuildSeasonWheel(*spec, parent); });
  }
  PopupTemplates::SetKindTemplate(PopupType::PopupEventDailySpinReward, BuildDailySpin);
  // Offers are numbered from 1 up to and including MAXOFFERINDEX.
  for (int offer = 1; offer <= OfferData::MAXOFFERINDEX; ++offer) {
    const PopupType kind = PopupSpecialOffer::PopupOf(offer);
    PopupTemplates::SetKindTemplate(
        kind, [kind, offer](engine::Transform* parent) -> Entity& { return BuildSpecialOffer(kind, offer, parent); });
  }
}

}  // namespace game
