/*
 * Keeps a stack of open popups and a queue of waiting ones. Open builds a popup from its template
 * and makes it current; Close removes the top one and either brings back the popup below or, with
 * none left, lets NextOpen take the next from the queue. CurrentPopup, CurrentPopupType and the
 * blocker's tap flag describe the top of the stack and must change together with it. The coin shop
 * methods at the end chain offers through close actions, so that the shop follows an offer.
 */
#include "ui/framework/PopupManager.h"

#include <algorithm>
#include <utility>

#include "data/player/PlayerDataManager.h"
#include "economy/events/AbstractServerData.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "economy/events/CommonServerDataTable.h"
#include "economy/events/CommonUserLocalData.h"
#include "economy/shop/PopupSeasonSpinEventBase.h"
#include "economy/shop/PopupStarterPack.h"
#include "economy/shop/PopupEventSale.h"
#include "economy/shop/StartPackData.h"
#include "engine/scene/Templates.h"
#include "services/analytics/AppEventManager.h"
#include "services/analytics/AppEventTempBox.h"
#include "engine/ui/CanvasScaler.h"
#include "ui/framework/PopupCommon.h"
#include "ui/framework/PopupList.h"
#include "ui/framework/UITweenList.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

// Where the shop's A/B events say the shop was entered from.
constexpr const char* SHOP_PLACE_NOT_ENOUGH_COIN = "3. Not enough Coin";

}  // namespace

void PopupManager::OnCreate() {
  if (!PrefabPopupList.empty()) {
    if (engine::Entity* list = engine::Templates::Get().Build(PrefabPopupList, &GetTransform())) {
      m_PopupList = list->GetComponentInChildren<PopupList>(true);
    }
  }
  // The fallback is a list placed among the manager's own children, used when no template name is
  // set or its build gave no list.
  if (!m_PopupList) m_PopupList = GetEntity().GetComponentInChildren<PopupList>(true);
  MonoSingleton::OnCreate();
}

void PopupManager::OnStart() { OnOffBackBlocker(false); }

Popup* PopupManager::Open(PopupType type, bool enableBackCloseButton, Callback actionCloseEvent, Callback actionEvent,
                          Callback actionNegativeEvent, bool holdEventOK, bool holdEventNegative, bool /*isReserve*/,
                          bool enableOverlapPopup, bool disableBackKey, bool enableBlocking,
                          std::shared_ptr<IPopupData> data) {
  // Asking for the kind already on top returns that popup as it is: the new callbacks, data and
  // flags are dropped. If the popup has died in the meantime, a new one is built.
  if (type == CurrentPopupType) {
    if (Popup* current = CurrentPopup.Get()) return current;
  }
  const PopupList* list = m_PopupList.Get();
  const std::string_view templateName = list != nullptr ? list->GetPopup(type) : std::string_view();
  if (templateName.empty()) return nullptr;
  engine::Transform* parent = ParentPopupGroup ? ParentPopupGroup.Get() : &GetTransform();
  engine::Entity* instance = engine::Templates::Get().Build(templateName, parent);
  if (instance == nullptr) return nullptr;
  if (!instance->IsActive()) instance->SetActive(true);
  Popup* popup = instance->GetComponent<Popup>();
  RefreshCanvasScaler();
  if (popup == nullptr) {
    // Nothing may stay on screen that the stack does not track.
    engine::Object::Destroy(instance);
    return nullptr;
  }
  // These are set before popup->Open, which is virtual, so an override can already read the data
  // and flags.
  popup->EnableOverlapPopup = enableOverlapPopup;
  popup->popupData = std::move(data);
  popup->DisableBackKey = disableBackKey;
  instance->GetTransform().SetLocalPosition({0, 0, 0});
  popup->Open(type, std::move(actionEvent), std::move(actionNegativeEvent), std::move(actionCloseEvent), holdEventOK,
              holdEventNegative);
  // This waits until the popup is in place, because the blocker's new position is worked out from
  // the popup's sibling index.
  if (enableOverlapPopup) PlaceBlockerBehind(*popup);
  listOpenedPopupObject.emplace_back(popup);
  popup->enableBackBlockingClose = enableBackCloseButton;
  CurrentPopup = popup;
  CurrentPopupType = type;
  popup->SoundPlayShow();
  backBlockingTapEnabled = popup->enableBackBlockingClose;
  // Without enableBlocking the blocker is left as it was, so one switched on for a popup below
  // stays on.
  if (enableBlocking) OnOffBackBlocker(true);
  if (auto* tweens = instance->GetComponent<UITweenList>()) tweens->PlayTweenListOpen();
  return popup;
}

// Returns true only when the popup joined the queue. False covers a refusal and also a popup
// opened at once because the stack was empty.
bool PopupManager::Add(PopupType type, std::shared_ptr<IPopupData> popupdata, bool enableBackCloseButton,
                       Callback actionCloseEvent, Callback actionEvent, Callback actionNegativeEvent, bool holdEventOK,
                       bool holdEventNegative, bool isReserve, bool enableOverlapPopup, bool disableBackKey,
                       bool enableBlocking) {
  if (type == CurrentPopupType && CurrentPopup) return false;
  const PopupList* list = m_PopupList.Get();
  if (list == nullptr || list->GetPopup(type).empty()) return false;
  if (listOpenedPopupObject.empty()) {
    Open(type, enableBackCloseButton, std::move(actionCloseEvent), std::move(actionEvent),
         std::move(actionNegativeEvent), holdEventOK, holdEventNegative, false, enableOverlapPopup, disableBackKey,
         enableBlocking, std::move(popupdata));
    return false;
  }
  // Each kind waits at most once; a second request is dropped together with its data and
  // callbacks.
  const bool waiting = std::any_of(waitingPopups.begin(), waitingPopups.end(),
                                   [type](const WaitingPopupItem& item) { return item.Type == type; });
  if (waiting) return false;
  waitingPopups.push_back({type, std::move(popupdata), enableBackCloseButton, std::move(actionCloseEvent),
                           std::move(actionEvent), std::move(actionNegativeEvent), holdEventOK, holdEventNegative,
                           isReserve, enableOverlapPopup, disableBackKey, enableBlocking});
  return true;
}

void PopupManager::Close() {
  Popup* current = CurrentPopup.Get();
  // Kept in a local because a listener may change CurrentPopupType while the close event runs.
  const PopupType closedType = CurrentPopupType;
  if (current != nullptr) {
    if (current->EnableOverlapPopup) PlaceBlockerFirst();
    current->SoundPlayHide();
    // A DontDestroy popup is only hidden, but it leaves the stack like the others, so its owner
    // must keep track of it.
    if (current->DontDestroy) {
      current->GetEntity().SetActive(false);
    } else {
      engine::Object::Destroy(&current->GetEntity());
    }
    if (current->IsCloseEvent) {
      // A snapshot, so a listener may subscribe or unsubscribe while the event runs.
      const std::vector<CloseListener> listeners = closeListeners_;
      for (const CloseListener& l : listeners) l.fn(closedType);
    }
  }
  if (!listOpenedPopupObject.empty()) listOpenedPopupObject.pop_back();
  if (!listOpenedPopupObject.empty()) {
    // The popup below takes over the current state, including its own tap setting. The early
    // return leaves the blocker switched as it is and the queue untouched, since waiting popups
    // come only after the stack.
    if (Popup* below = listOpenedPopupObject.back().Get()) {
      below->GetEntity().SetActive(true);
      CurrentPopup = below;
      CurrentPopupType = below->m_PopupType;
      RefreshCanvasScaler();
      backBlockingTapEnabled = below->enableBackBlockingClose;
      return;
    }
  }
  // Reached when the stack is empty or the popup directly below no longer exists.
  OnOffBackBlocker(false);
  CurrentPopupType = PopupType::PopupNone;
  CurrentPopup = nullptr;
  // During CloseAllPopup the queue stays shut, or each emptied stack would open another popup for
  // the loop to close.
  if (!closingAll_) NextOpen();
}

void PopupManager::CloseAllPopup(bool UseCloseEvent) {
  closingAll_ = true;
  while (!listOpenedPopupObject.empty()) {
    Popup* top = CurrentPopup.Get();
    // The callback is copied before Close, which may destroy the popup that holds it.
    Callback close = top != nullptr ? top->eventClose : Callback{};
    // Each pass removes one entry from the top. With A over B, A closes and its callback runs,
    // then B becomes current and goes the same way. A popup opened by a callback joins the stack
    // and is closed by a later pass.
    Close();
    if (UseCloseEvent && close) close();
  }
  // Waiting popups are kept but not opened here; OpenWaitingPopup or a later Close gets the queue
  // moving again.
  closingAll_ = false;
  listOpenedPopupObject.clear();
  OnOffBackBlocker(false);
  CurrentPopupType = PopupType::PopupNone;
  CurrentPopup = nullptr;
}

bool PopupManager::IsOpendPopupObject(PopupType type) const {
  // Searches the whole stack, not just the top, and skips entries whose popup has been destroyed.
  return std::any_of(listOpenedPopupObject.begin(), listOpenedPopupObject.end(), [type](const engine::Ref<Popup>& p) {
    const Popup* popup = p.Get();
    return popup != nullptr && popup->m_PopupType == type;
  });
}

PopupCommon* PopupManager::OpenCommonPopup(PopupType type, const std::string& title, const std::string& message,
                                           Callback actionCloseEvent, Callback actionEvent,
                                           Callback actionNegativeEvent, bool enableBackCloseButton,
                                           bool disableBackKey) {
  Popup* popup = Open(type, enableBackCloseButton, std::move(actionCloseEvent), std::move(actionEvent),
                      std::move(actionNegativeEvent), false, false, false, false, disableBackKey, true);
  // A kind that is not a PopupCommon still opens, but gets no texts and the caller receives null.
  // If the kind was already on top, the new texts go to that popup while its first callbacks stay.
  auto* common = dynamic_cast<PopupCommon*>(popup);
  if (common != nullptr) common->SetText(title, message);
  return common;
}

PopupCommon* PopupManager::OpenCommonCustomPopup(PopupType type, const std::string& title, const std::string& message,
                                                 const std::string& buttonYes, const std::string& buttonNo,
                                                 Callback actionCloseEvent, Callback actionEvent,
                                                 Callback actionNegativeEvent, bool enableBackCloseButton,
                                                 bool disableBackKey) {
  Popup* popup = Open(type, enableBackCloseButton, std::move(actionCloseEvent), std::move(actionEvent),
                      std::move(actionNegativeEvent), false, false, false, false, disableBackKey, true);
  auto* common = dynamic_cast<PopupCommon*>(popup);
  // This call is virtual and has an effect only on kinds that override it, such as
  // PopupCommonCustom.
  if (common != nullptr) common->SetText(title, message, buttonYes, buttonNo);
  return common;
}

int PopupManager::AddPopupCloseListener(std::function<void(PopupType)> listener) {
  // Ids count up and are not handed out again after a removal, so an old id cannot remove a newer
  // listener.
  const int id = nextListenerId_++;
  closeListeners_.push_back({id, std::move(listener)});
  return id;
}

void PopupManager::RemovePopupCloseListener(int id) {
  std::erase_if(closeListeners_, [id](const CloseListener& l) { return l.id == id; });
}

void PopupManager::OnPressBlocker() {
  // Two switches must agree before a tap closes the popup: the opener's choice, copied into
  // backBlockingTapEnabled, and the popup's own UseClosingByBlocker.
  if (!backBlockingTapEnabled) return;
  Popup* top = CurrentPopup.Get();
  if (top != nullptr && top->UseClosingByBlocker) top->OnEventClose();
}

void PopupManager::OnOffBackBlocker(bool isOn) {
  if (engine::Entity* blocker = ObjBackBlocking.Get()) blocker->SetActive(isOn);
}

engine::Transform* PopupManager::GetBackBlockingTransform() const {
  engine::Entity* blocker = ObjBackBlocking.Get();
  return blocker != nullptr ? &blocker->GetTransform() : nullptr;
}

// Tries the offers in a fixed order: a live starter pack, the package of the season spin popup on
// top, a running season event, and last the plain shop. The two spin popups skip the starter pack
// so that their own package gets its turn.
void PopupManager::OpenPopupShopCoin() {
  const PopupType top = CurrentPopupType;
  const auto pack = PlayerDataManager::Instance().GetData<StartPackData>();
  if (pack != nullptr && pack->IsLive() && top != PopupType::PopupSeansonSpinEventChristmas &&
      top != PopupType::PopupSeansonSpinEventValentine) {
    if (auto* starter = dynamic_cast<PopupStarterPack*>(Open(PopupType::PopupStarterPack, true))) {
      // The shop opens from the offer's close action, so the player sees the offer first and the
      // shop after it.
      starter->ActionCloseEvent = [] { PopupManager::Instance().StarterPackCloseEventAfterShopCoinButtonPress(); };
    }
    return;
  }
  if (OpenSeasonPackage(top)) return;
  if (!CheckSeasonEvent()) StarterPackCloseEventAfterShopCoinButtonPress();
}

bool PopupManager::OpenSeasonPackage(PopupType top) {
  if (top == PopupType::PopupSeansonSpinEventChristmas) return PopupSeasonSpinEventBase::CheckOpenChristmasPackage();
  if (top == PopupType::PopupSeansonSpinEventValentine) return PopupSeasonSpinEventBase::CheckOpenValentinePackage();
  return false;
}

bool PopupManager::CheckSeasonEvent() {
  const auto* registry = dynamic_cast<const CommonUserLocalData*>(PlayerDataManager::Instance().commonUserLocalData.get());
  if (registry == nullptr) return false;
  using Key = EventConstants::eEventKey;
  // The order is the priority: the first event that passes all the checks wins, and the later ones
  // are not looked at.
  for (Key key : {Key::EVENTPARTYTIME, Key::HALLOWEEN, Key::SAINTPATRICK}) {
    const AbstractServerData* server = CommonServerDataTable::Instance().GetDataKey(key);
    const AbstractUserEventLocalData* local = registry->GetDataKey(key);
    if (server == nullptr || local == nullptr) continue;
    // The player's local data and the server's data must both allow it: event and shop on locally,
    // event time and special offer on the server.
    if (!local->IsEventOn || !local->IsShopOn() || !server->IsEventTime() || !server->IsSpecialOffer()) continue;
    AppEventManager::m_TempBox().coinCategory = server->AppEventCoinCategory();
    // The coin shop follows the offer.
    if (auto* offer = dynamic_cast<ISeasonShopPopup*>(Open(server->NameSpecialPopup(), true))) {
      offer->ActionCloseEvent = [] { PopupManager::Instance().StarterPackCloseEventAfterShopCoinButtonPress(); };
    }
    // True means that an event qualified, which keeps the caller from opening the shop itself.
    return true;
  }
  return false;
}

void PopupManager::StarterPackCloseEventAfterShopCoinButtonPress() {
  const PlayerDataManager& player = PlayerDataManager::Instance();
  PopupType shop = PopupType::PopupShopCoin;
  if (player.EnabledDoubleShopCoin) {
    AppEventManager::m_TempBox().adAccessedBy = AppEventManager::AdAccessedBy::Coin_Store_Automatic_Popup;
    shop = PopupType::PopupCoinDoubleShop;
  }
  // Whichever shop was chosen, closing it tells the UI manager that the coin shop is off.
  Open(shop, true, [] { UIManager::Instance().OffPopupShopCoin(); });
  AppEventManager& events = AppEventManager::Instance();
  const int coin = player.Coin();
  events.SendAppEvenShopABTestClick(player.adtest_type, coin, coin, SHOP_PLACE_NOT_ENOUGH_COIN);
  events.SendAppEvenShopABTestEnter(player.adtest_type, coin, coin, SHOP_PLACE_NOT_ENOUGH_COIN);
}

void PopupManager::OpenWaitingPopup() {
  // Needed because NextOpen gives up during a scene change and nothing in this class retries it by
  // itself.
  if (listOpenedPopupObject.empty()) NextOpen();
}

void PopupManager::NextOpen() {
  if (waitingPopups.empty()) return;
  // Never under the scene-change cover: the switcher opens it once the change has ended.
  if (SceneControlManager::Instance().IsChangingScene()) return;
  // The item is moved out and removed before Open, so the queue is already consistent if opening a
  // popup leads to Add. One item is taken per call; the next waits until the stack empties again.
  WaitingPopupItem item = std::move(waitingPopups.front());
  waitingPopups.pop_front();
  Open(item.Type, item.EnableBackCloseButton, std::move(item.ActionCloseEvent), std::move(item.ActionEvent),
       std::move(item.ActionNegativeEvent), item.HoldEventOK, item.HoldEventNegative, false, item.EnableOverlapPopup,
       item.DisableBackKey, item.EnableBlocking, std::move(item.PopupData));
}

void PopupManager::RefreshCanvasScaler() {
  // Switching the scaler off and on makes the canvas apply its scaling to the new layout.
  if (engine::CanvasScaler* scaler = popupCanvasScaler.Get()) {
    scaler->SetEnabled(false);
    scaler->SetEnabled(true);
  }
}

void PopupManager::PlaceBlockerBehind(Popup& popup) {
  engine::Transform* blocker = GetBackBlockingTransform();
  engine::Transform& t = popup.GetTransform();
  // Sibling indexes can be compared only under the same parent.
  if (blocker == nullptr || blocker->Parent() != t.Parent()) return;
  const int popupIndex = t.SiblingIndex();
  // Taking the blocker out from below shifts the popup down by one. With the blocker at 0 and the
  // popup at 3, the target is 2 and the popup ends at 3 again. With the popup at 1 and the blocker
  // at 2, the target is 1 and the popup moves up to 2.
  blocker->SetSiblingIndex(blocker->SiblingIndex() < popupIndex ? popupIndex - 1 : popupIndex);
}

void PopupManager::PlaceBlockerFirst() {
  // As the first sibling, the blocker is behind the other popups of its group again.
  if (engine::Transform* blocker = GetBackBlockingTransform()) blocker->SetAsFirstSibling();
}

}  // namespace game
