#pragma once

#include <array>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/framework/PanelButtons.h"
#include "ui/framework/Popup.h"

namespace game {

// The options popup of the lobby and of a level: music and effect switches (a switch that is on
// means muted), the social login, the device id with its copy control, the help page, quitting
// the application or the level, the build's version and, for the players who did not start with
// the new lobby (a new install stays in the new one), the switch between the two lobby layouts.
class PopupSetting : public Popup {
 public:
  enum class OptionType { Basic = 0, New = 1 };
  using OptionMenuType = UIOptionButton::OptionMenuType;

  static constexpr const char* COPY_FORMAT_PREFIX = "DeviceID : ";
  static constexpr const char* COPIED_TOAST = "Copied to clipboard.";
  static constexpr const char* EVENT_PLACE = "Option";

  // Set on the template: New shows the lobby layout switch.
  OptionType _type = OptionType::Basic;
  engine::Ref<engine::Entity> buttonHome;
  engine::Ref<engine::Entity> buttonQuit;
  engine::Ref<engine::Text> DebugBuildVersion;
  engine::Ref<engine::Entity> ObjGroupOption;
  engine::Ref<engine::Toggle> ToggleSoundBGMButton;
  engine::Ref<engine::Toggle> ToggleSoundEffectButton;
  engine::Ref<engine::Text> deviceID;
  // 0: the switch shown to A/B type "a" players; 1: the one shown to the others.
  std::array<engine::Ref<engine::Entity>, 2> btnNewLobb;
  OptionMenuType type = OptionMenuType::Lobby;

  void SetPopup(OptionMenuType menuType);
  // The switches as the settings are saved, without running their handlers; each enable shows
  // them, and the template once it has wired them.
  void ShowSoundSwitches();
  void OnToggleSoundBGMButton(bool changed);
  void OnToggleSoundEffectButton(bool changed);
  // Logs out (and closes) when logged in; otherwise, with a network, logs in behind the loading
  // overlay, and without one opens the connection-lost popup.
  void OnPressButtonFacebook();
  // Quits the application.
  void OnPressTitle();
  // Leaves the level (through its quit popup).
  void OnPressGameQuit();
  void OnPressCopyToClipboard();
  void OnPressHelpShiftFAQ();
  // "a" or "b": switches the lobby layout and reloads the lobby in it.
  void OnClickChange(std::string lobby);
  void OnEventClose() override;

  // The templates of both settings kinds: PopupSettingLobby, which the players who did not start
  // with the new lobby get, has the lobby layout switch; PopupSetting not, as the lobby of a
  // player who started with the new one stays new.
  static void RegisterTemplates();

  // "Ver : 1.0.0-<build>.<revision>".
  static std::string VersionLine();

 protected:
  void OnEnable() override;
};

}  // namespace game
