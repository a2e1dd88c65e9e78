/*
 * Handles presses of several kinds of interface button: showing a page or sending a message,
 * opening the help page and opening the settings, plus a button that swaps state objects. The
 * press handlers look up the shared objects they need at the time of the press instead of keeping
 * them.
 */
#include "ui/framework/PanelButtons.h"

#include "data/player/PlayerDataManager.h"
#include "data/server/ServerDataTable.h"
#include "engine/core/Log.h"
#include "play/GameMain.h"
#include "services/device/DeviceLinks.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIServer.h"
#include "ui/lobby/PopupSetting.h"

namespace game {

void BoosterButton::OnCreate() {
  button = GetComponent<engine::Button>();
  // The listener holds a Ref rather than a bare pointer, so a press after the component's end does
  // nothing.
  if (engine::Button* b = button.Get()) b->onClick.AddListener([self = engine::Ref<BoosterButton>(this)] {
    if (BoosterButton* bb = self.Get()) bb->OnClick();
  });
}

void BoosterButton::OnClick() {
  if (type == BoosterButtonType::Message) {
    GetEntity().SendByName(value);
    return;
  }
  // A switcher destroyed since it woke leaves no page to show.
  if (UIServer* server = UIServer::main.Get()) server->ShowPage(value);
}

void ButtonActiveGameobject::OnStart() {
  engine::Button::OnStart();
  // Turns off the base button's own transition, leaving the object swap in DoStateTransition as
  // the visible change.
  transition = Transition::None;
}

// States other than Normal and Disabled leave both objects as they were.
void ButtonActiveGameobject::DoStateTransition(SelectionState state, bool /*instant*/) {
  engine::Entity* normal = ObjNormalState.Get();
  engine::Entity* disabled = ObjDisabledState.Get();
  if (state == SelectionState::Normal) {
    if (normal != nullptr) normal->SetActive(true);
    if (disabled != nullptr) disabled->SetActive(false);
  } else if (state == SelectionState::Disabled) {
    if (normal != nullptr) normal->SetActive(false);
    if (disabled != nullptr) disabled->SetActive(true);
  }
}

void ButtonLinkToCSUrl::OnPressButton() { OpenHelpPage(); }

void ButtonLinkToCSUrl::OpenHelpPage() {
  const std::string& url = ServerDataTable::Instance().faqCsUrl;
  if (url.empty()) {
    // Shared by all callers, so the message is logged once per run, not once per button.
    static bool told = false;
    if (!told) engine::LogInfo("no help page is configured; the help button opens nothing");
    told = true;
    return;
  }
  DeviceLinks::Open(url);
}

void UIOptionButton::OnPressMainButton() {
  if (const GameMain* gm = GameMain::main.Get(); gm != nullptr && gm->CanIWait()) UIManager::Instance().CancelBooster();
  PlayerDataManager& player = PlayerDataManager::Instance();
  const PopupType kind = player.GetNewLobbyPlayer() ? PopupType::PopupSetting : PopupType::PopupSettingLobby;
  Popup* popup = PopupManager::Instance().Open(kind, true, {}, {}, {}, false, false, false, false, false, true);
  // The cast also yields null when Open returns null, so the menu type is set only on an actual
  // settings popup.
  if (auto* setting = dynamic_cast<PopupSetting*>(popup)) setting->SetPopup(optionMenuType);
}

}  // namespace game
