/*
 * Builds the settings popup's entity tree in code and registers one builder for each of the two
 * settings kinds. Both go through the same function, which adds the popup component first and then
 * fills its fields with the entities and texts it creates, so that the popup can reach them later.
 * Presses run the other way: toggles and buttons call the popup's handlers. Buttons that share a
 * place start with at most one of them active.
 */
#include <string>

#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiImage.h"
#include "ui/framework/PopupFrame.h"
#include "ui/framework/PopupTemplates.h"
#include "ui/lobby/PopupSetting.h"

namespace game {

namespace {

using engine::Entity;
using engine::Vec2;
using F = PopupFrame;

constexpr Vec2 SETTING_FRAME_SIZE{620, 780};
constexpr Vec2 WIDE_BUTTON{300, 90};
constexpr Vec2 TOGGLE_SIZE{150, 80};

// Puts a caption above a toggle in a holder x units from the group's middle, and returns the
// toggle for the popup to keep. Centred 240-wide holders at -130 and 130 leave a gap of 20 between
// the two switches.
engine::Toggle& Switch(Entity& group, const char* name, const char* caption, float x, PopupSetting& popup,
                       void (PopupSetting::*handler)(bool)) {
  Entity& holder = F::Node(name, group, {0.5f, 0.5f}, {240, 150}, {x, 0});
  Entity& label = F::Node("Caption", holder, {0.5f, 1}, {240, 44}, {0, -22});
  F::Label(label, "Text", caption, 32, true, F::MESSAGE_COLOUR);
  Entity& body = F::Node("Toggle", holder, {0.5f, 0}, TOGGLE_SIZE, {0, 45});
  F::Picture(body, "toggle_on");
  auto& toggle = body.AddComponent<engine::Toggle>();
  // On means muted: the off picture covers the on one.
  Entity& muted = F::Fill("Muted", body);
  engine::UiImage& mutedImage = F::Picture(muted, "toggle_off");
  // This picture lies over the toggle's own, so it is kept out of hit tests and presses reach the
  // toggle beneath it.
  mutedImage.raycastTarget = false;
  toggle.graphic = &mutedImage;
  // The listener keeps a Ref, not the bare address, and does nothing once the popup is gone.
  const engine::Ref<PopupSetting> ref(&popup);
  toggle.onValueChanged.AddListener([ref, handler](bool on) {
    if (PopupSetting* p = ref.Get()) (p->*handler)(on);
  });
  return toggle;
}

Entity& WideButton(const char* name, Entity& parent, const char* art, const char* caption, Vec2 position,
                   PopupFrame::Action press) {
  Entity& b = F::Button(name, parent, art, caption, {0.5f, 0.5f}, WIDE_BUTTON, position, std::move(press));
  // The caption size is changed after the button is built, through its child named Label; if that
  // child or its text is missing, the button keeps the size it came with.
  if (engine::Transform* label = b.GetTransform().Find("Label")) {
    if (auto* text = label->GetEntity().GetComponent<engine::Text>()) text->fontSize = 32;
  }
  return b;
}

Entity& BuildSetting(PopupType kind, engine::Transform* parent) {
  Entity& root = F::Root(kind, parent);
  auto& popup = root.AddComponent<PopupSetting>();
  popup._type = kind == PopupType::PopupSettingLobby ? PopupSetting::OptionType::New : PopupSetting::OptionType::Basic;
  Entity& frame = F::Panel(root, SETTING_FRAME_SIZE);
  F::Ribbon(frame, "Settings");

  Entity& group = F::Node("GroupOption", frame, {0.5f, 0.5f}, {560, 660}, {0, -20});
  popup.ObjGroupOption = &group;
  Entity& switches = F::Node("Sound", group, {0.5f, 1}, {560, 160}, {0, -100});
  popup.ToggleSoundBGMButton = &Switch(switches, "Music", "Music", -130, popup, &PopupSetting::OnToggleSoundBGMButton);
  popup.ToggleSoundEffectButton =
      &Switch(switches, "Effects", "Sound", 130, popup, &PopupSetting::OnToggleSoundEffectButton);

  WideButton("Button_Facebook", group, "button_setting", "Log in", {-145, 70},
             F::Bind(popup, &PopupSetting::OnPressButtonFacebook));
  WideButton("Button_Help", group, "button_setting", "Help", {145, 70},
             F::Bind(popup, &PopupSetting::OnPressHelpShiftFAQ));
  Entity& home = WideButton("Button_Home", group, "popup_button_no", "Quit game", {-145, -40},
                            F::Bind(popup, &PopupSetting::OnPressTitle));
  popup.buttonHome = &home;
  Entity& quit = WideButton("Button_Quit", group, "popup_button_no", "Leave level", {-145, -40},
                            F::Bind(popup, &PopupSetting::OnPressGameQuit));
  // Shares its place with the Quit game button, so it starts hidden; showing one means hiding the
  // other.
  quit.SetActive(false);
  popup.buttonQuit = &quit;

  const engine::Ref<PopupSetting> ref(&popup);
  struct Switcher {
    const char* name;
    const char* caption;
    const char* lobby;
  };
  // Both entries land on the same spot and start hidden. Their order matters: the index is the
  // slot in btnNewLobb, and slot 0, for type "a" players, carries the letter of the other layout,
  // "b".
  const Switcher switchers[2] = {{"Button_NewLobby", "New lobby", "b"}, {"Button_ClassicLobby", "Classic lobby", "a"}};
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string lobby = switchers[i].lobby;
    Entity& b = WideButton(switchers[i].name, group, "button_lobby_switch", switchers[i].caption, {145, -40},
                           [ref, lobby] {
                             if (PopupSetting* p = ref.Get()) p->OnClickChange(lobby);
                           });
    b.SetActive(false);
    popup.btnNewLobb[i] = &b;
  }

  Entity& idRow = F::Node("DeviceID", group, {0.5f, 0}, {540, 70}, {0, 120});
  Entity& idText = F::Node("Text", idRow, {0, 0.5f}, {420, 60}, {215, 0});
  engine::Text& id = F::Label(idText, "Value", "", 19, false, F::MESSAGE_COLOUR);
  // A long id runs on past its 420-wide box instead of being wrapped.
  id.horizontalOverflow = engine::Text::HorizontalOverflow::Overflow;
  popup.deviceID = &id;
  F::Button("Button_Copy", idRow, "popup_button_ok", "Copy", {1, 0.5f}, {110, 60}, {-55, 0},
            F::Bind(popup, &PopupSetting::OnPressCopyToClipboard));
  if (engine::Transform* copyLabel = idRow.GetTransform().Find("Button_Copy/Label")) {
    if (auto* text = copyLabel->GetEntity().GetComponent<engine::Text>()) text->fontSize = 26;
  }

  Entity& versionRow = F::Node("Version", group, {0.5f, 0}, {540, 40}, {0, 60});
  engine::Text& version = F::Label(versionRow, "Text", "", 15, false, F::MESSAGE_COLOUR);
  version.horizontalOverflow = engine::Text::HorizontalOverflow::Overflow;
  popup.DebugBuildVersion = &version;
  versionRow.SetActive(false);

  // OnEventClose is virtual, so binding the base's member still runs PopupSetting's own override.
  Entity& close = F::CloseButton(frame, F::Bind<Popup>(popup, &Popup::OnEventClose));
  popup.CloseTweeningButtons = {&close};
  popup.ShowSoundSwitches();
  return root;
}

}  // namespace

// The builders only fix the kind; a tree is built when one is called with a parent, not at
// registration.
void PopupSetting::RegisterTemplates() {
  PopupTemplates::SetKindTemplate(PopupType::PopupSetting,
                                  [](engine::Transform* parent) -> Entity& { return BuildSetting(PopupType::PopupSetting, parent); });
  PopupTemplates::SetKindTemplate(PopupType::PopupSettingLobby, [](engine::Transform* parent) -> Entity& {
    return BuildSetting(PopupType::PopupSettingLobby, parent);
  });
}

}  // namespace game
