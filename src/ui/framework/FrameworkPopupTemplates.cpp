/*
 * Builds the object trees of four popups in code and registers one builder for each popup type.
 * Every builder takes the same path: a root, the popup component on it, a framed panel with a
 * ribbon, then texts and buttons bound to handlers of that component. The builders also fill the
 * component's references and its tween lists, which Popup reads when it animates the window open.
 */
#include "ui/framework/FrameworkPopupTemplates.h"

#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/framework/PopupAppQuit.h"
#include "ui/framework/PopupFrame.h"
#include "ui/framework/PopupNewLobbyMessage.h"
#include "ui/framework/PopupReview.h"
#include "ui/framework/PopupRewardItems.h"
#include "ui/framework/PopupTemplates.h"

namespace game {

namespace {

using engine::Entity;
using engine::Vec2;
using F = PopupFrame;

// Used with both signs, so the centres of a button pair lie 270 units apart.
constexpr float TWO_BUTTONS_X = 135;
constexpr Vec2 SLOT_SIZE{180, 180};
constexpr float SLOT_SPACING = 200;
constexpr Vec2 REWARD_FRAME_SIZE{640, 640};
constexpr Vec2 LOBBY_FRAME_SIZE{640, 760};
constexpr Vec2 LAYOUT_PICTURE_SIZE{240, 360};

Entity& Root(PopupType type, engine::Transform* parent) {
  Entity& root = F::Root(type, parent);
  return root;
}

// The offsets are insets from the frame's edges: {56, 150} with {-56, -80} keeps the text 56 units
// from either side, 150 above the bottom, where the buttons sit, and 80 below the top, under the
// ribbon.
engine::Text& Message(Entity& frame, std::string text, Vec2 offsetMin, Vec2 offsetMax, int size = 34) {
  Entity& body = F::Fill("Message", frame, offsetMin, offsetMax);
  auto& message = body.AddComponent<engine::Text>();
  message.text = std::move(text);
  message.fontSize = size;
  message.color = F::MESSAGE_COLOUR;
  message.alignment = engine::TextAnchor::MiddleCenter;
  // The text area covers much of the frame, so it must not catch presses itself.
  message.raycastTarget = false;
  return message;
}

// Replaces the whole close list, so the popup ends up with just this button in it; Popup pops that
// list in only after the delayed parts.
Entity& Close(Entity& frame, Popup& popup) {
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(popup, &Popup::OnEventClose));
  popup.CloseTweeningButtons = {&close};
  return close;
}

Entity& BuildAppQuit(engine::Transform* parent) {
  Entity& root = Root(PopupType::PopupAppQuit, parent);
  auto& popup = root.AddComponent<PopupAppQuit>();
  Entity& frame = F::Panel(root);
  F::Ribbon(frame, "Quit");
  Message(frame, "Do you want to quit the game?", {56, 150}, {-56, -80});
  // What Yes does rests on the callback given to Popup::Open; the template itself quits nothing.
  Entity& ok = F::Button("Button_Yes", frame, "popup_button_ok", "Quit", {0.5f, 0}, F::BUTTON_SIZE,
                         {TWO_BUTTONS_X, F::BUTTON_Y}, F::Bind<Popup>(popup, &Popup::OnEventOK));
  Entity& no = F::Button("Button_No", frame, "popup_button_no", "Cancel", {0.5f, 0}, F::BUTTON_SIZE,
                         {-TWO_BUTTONS_X, F::BUTTON_Y}, F::Bind<Popup>(popup, &Popup::OnEventNegative));
  popup.DefaultTweeningButtons = {&no, &ok};
  Close(frame, popup);
  return root;
}

Entity& BuildReview(engine::Transform* parent) {
  Entity& root = Root(PopupType::PopupReview, parent);
  auto& popup = root.AddComponent<PopupReview>();
  Entity& frame = F::Panel(root);
  F::Ribbon(frame, "Enjoying the game?");
  Message(frame, "Rate us in the store and tell us what you like!", {56, 150}, {-56, -80});
  Entity& store = F::Button("Button_Store", frame, "popup_button_ok", "Rate", {0.5f, 0}, F::BUTTON_SIZE,
                            {0, F::BUTTON_Y}, F::Bind(popup, &PopupReview::OnClickStore));
  popup.DefaultTweeningButtons = {&store};
  Close(frame, popup);
  return root;
}

Entity& BuildNewLobbyMessage(engine::Transform* parent) {
  Entity& root = Root(PopupType::PopupNewLobbyMessage, parent);
  auto& popup = root.AddComponent<PopupNewLobbyMessage>();
  Entity& frame = F::Panel(root, LOBBY_FRAME_SIZE);
  F::Ribbon(frame, "New Lobby");
  // In a frame 760 high these insets leave 760 - 560 - 100 = 100 units for the text. The pictures
  // below, 360 high and centred 10 under the middle, reach up to 550.
  Message(frame, "Try the new lobby! You can switch back in the settings.", {50, 560}, {-50, -100}, 30);
  const engine::Ref<PopupNewLobbyMessage> ref(&popup);
  struct Choice {
    const char* name;
    const char* art;
    const char* caption;
    const char* lobby;
    float x;
  };
  for (const Choice c : {Choice{"Button_LobbyA", "lobby_layout_a", "Classic", "a", -150},
                         Choice{"Button_LobbyB", "lobby_layout_b", "New", "b", 150}}) {
    Entity& picture = F::Node(std::string(c.name) + "_Picture", frame, {0.5f, 0.5f}, LAYOUT_PICTURE_SIZE, {c.x, -10});
    F::Picture(picture, c.art).raycastTarget = false;
    const std::string lobby = c.lobby;
    // The handler needs the lobby key as an argument, so a lambda replaces F::Bind. It holds its
    // own copy of the key, as the loop's locals are gone by the time of a press, and a Ref, so a
    // press after the popup's end does nothing.
    Entity& button = F::Button(c.name, frame, "popup_button_ok", c.caption, {0.5f, 0}, F::BUTTON_SIZE,
                               {c.x, F::BUTTON_Y}, [ref, lobby] {
                                 if (PopupNewLobbyMessage* p = ref.Get()) p->OnClickReStart(lobby);
                               });
    popup.DefaultTweeningButtons.emplace_back(&button);
  }
  Close(frame, popup);
  return root;
}

Entity& BuildRewardItems(engine::Transform* parent) {
  Entity& root = Root(PopupType::PopupRewardItems, parent);
  auto& popup = root.AddComponent<PopupRewardItems>();
  // One coin sprite flies for a coin reward set by the first form, which sets no amount.
  popup.RewardCount = {10, 10, 10};
  Entity& frame = F::Panel(root, REWARD_FRAME_SIZE);
  F::Ribbon(frame, "Reward");
  Entity& grid = F::Node("Grid", frame, {0.5f, 0.5f}, {0, 0}, {0, 60});
  popup.gridRoot = &grid.GetTransform();
  // Slot i lies 200 * i to the right of the grid's origin: 0, 200 and so on. The popup gets each
  // slot's parts at the same index k, so its arrays must hold at least SLOTS entries.
  for (int i = 0; i < PopupRewardItems::SLOTS; ++i) {
    const auto k = static_cast<std::size_t>(i);
    Entity& slot = F::Node("Item" + std::to_string(i), grid, {0.5f, 0.5f}, SLOT_SIZE,
                           {SLOT_SPACING * static_cast<float>(i), 0});
    F::Picture(slot, "popup_reward_slot").raycastTarget = false;
    Entity& icon = F::Node("Icon", slot, {0.5f, 0.5f}, {130, 130}, {0, 6});
    engine::UiImage& image = icon.AddComponent<engine::UiImage>();
    image.raycastTarget = false;
    popup.ImageRewardItem[k] = &image;
    Entity& amount = F::Node("Amount", slot, {0.5f, 0}, {200, 50}, {0, -20});
    popup.TextRewardValue[k] = &F::Label(amount, "Text", "", 38, true, F::MESSAGE_COLOUR);
    Entity& moves = F::Node("Moves", slot, {0.5f, 0}, {200, 40}, {0, -58});
    engine::Text& moveText = F::Label(moves, "Text", "", 30, true, F::MESSAGE_COLOUR);
    popup.TextMoveValue[k] = &moveText;
    // Only the text's own object is off, not its Moves parent, so it is the text that must be
    // activated to show it.
    moveText.GetEntity().SetActive(false);
    popup.items[k] = &slot;
  }
  Entity& cs = F::Node("UserCSRewardPanel", frame, {0.5f, 1}, {540, 60}, {0, -125});
  popup.TextUserCSRewardMessage = &Message(cs, "", {}, {}, 28);
  popup.ObjUserCSRewardPanel = &cs;
  cs.SetActive(false);
  Entity& claim = F::Button("Button_Claim", frame, "popup_button_claim", "Claim", {0.5f, 0}, F::BUTTON_SIZE,
                            {0, F::BUTTON_Y}, F::Bind(popup, &PopupRewardItems::OnPressClaim));
  popup.ObjButtonClaim = &claim;
  Entity& video = F::Button("Button_Video", frame, "popup_button_video", "x2", {0.5f, 0}, F::BUTTON_SIZE,
                            {0, F::BUTTON_Y + 100}, F::Bind(popup, &PopupRewardItems::OnPressDoubleRewardForWatchAD));
  // Shown only by the forms that offer the video.
  video.SetActive(false);
  popup.ObjButtonRewardVideoAD = &video;
  // The video button is not listed, so this list gives it no pop-in even if a form has activated
  // it.
  popup.DefaultTweeningButtons = {&claim};
  Close(frame, popup);
  return root;
}

}  // namespace

void FrameworkPopupTemplates::Register() {
  PopupTemplates::SetKindTemplate(PopupType::PopupAppQuit, BuildAppQuit);
  PopupTemplates::SetKindTemplate(PopupType::PopupReview, BuildReview);
  PopupTemplates::SetKindTemplate(PopupType::PopupNewLobbyMessage, BuildNewLobbyMessage);
  PopupTemplates::SetKindTemplate(PopupType::PopupRewardItems, BuildRewardItems);
}

}  // namespace game
