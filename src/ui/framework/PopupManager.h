#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/util/MonoSingleton.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "ui/framework/Popup.h"
#include "ui/framework/PopupType.h"

namespace engine {
class Camera;
class CanvasScaler;
}  // namespace engine

namespace game {

class PopupCommon;
class PopupList;

// Opens every popup by its kind from the template registered for it, stacks it over the popups
// already open with a dark blocker behind, closes the top popup on request and re-activates the
// one below, and keeps a first-in-first-out queue (one entry per kind) of popups that wait until
// no popup is open. The stack and the queue outlive scene changes.
class PopupManager : public MonoSingleton<PopupManager> {
 public:
  using Callback = std::function<void()>;
  // The popup layer's camera draws between the coin bar under the popups and over them.
  static constexpr float POPUP_CAMERA_DEPTH = 5;

  // The arguments of the Add call that queued a popup.
  struct WaitingPopupItem {
    PopupType Type = PopupType::PopupNone;
    std::shared_ptr<IPopupData> PopupData;
    bool EnableBackCloseButton = true;
    Callback ActionCloseEvent;
    Callback ActionEvent;
    Callback ActionNegativeEvent;
    bool HoldEventOK = false;
    bool HoldEventNegative = false;
    bool IsReserve = false;
    bool EnableOverlapPopup = false;
    bool DisableBackKey = false;
    bool EnableBlocking = true;
  };

  // Scene values: the template list's template name, the popup camera, the blocker, the parent
  // of the popups, the popup canvas's scaler and the shared frame of the combination popups.
  std::string PrefabPopupList;
  std::string PrefabCombinationBG;
  engine::Ref<engine::Camera> PopupCamera;
  engine::Ref<engine::Entity> ObjBackBlocking;
  engine::Ref<engine::Transform> ParentPopupGroup;
  engine::Ref<engine::CanvasScaler> popupCanvasScaler;

  engine::Ref<PopupList> m_PopupList;
  PopupType CurrentPopupType = PopupType::PopupNone;
  engine::Ref<Popup> CurrentPopup;
  // Top last.
  std::vector<engine::Ref<Popup>> listOpenedPopupObject;
  std::deque<WaitingPopupItem> waitingPopups;
  // Whether a tap on the blocker reaches OnPressBlocker.
  bool backBlockingTapEnabled = false;

  // Shows the popup at once on top; returns it, the current popup when that kind is already on
  // top (keeping its old callbacks), or nullptr for a kind without a template.
  Popup* Open(PopupType type, bool enableBackCloseButton = true, Callback actionCloseEvent = {},
              Callback actionEvent = {}, Callback actionNegativeEvent = {}, bool holdEventOK = false,
              bool holdEventNegative = false, bool isReserve = false, bool enableOverlapPopup = false,
              bool disableBackKey = false, bool enableBlocking = true, std::shared_ptr<IPopupData> data = {});
  // Opens at once when no popup is open, else queues (one entry per kind, the first request's
  // callbacks stay); true only when it queued.
  bool Add(PopupType type, std::shared_ptr<IPopupData> popupdata = {}, bool enableBackCloseButton = true,
           Callback actionCloseEvent = {}, Callback actionEvent = {}, Callback actionNegativeEvent = {},
           bool holdEventOK = false, bool holdEventNegative = false, bool isReserve = false,
           bool enableOverlapPopup = false, bool disableBackKey = false, bool enableBlocking = true);
  // Closes the top popup; when the stack becomes empty the oldest waiting popup opens.
  void Close();
  // Closes every open popup, newest first, running each one's close callback after it only with
  // UseCloseEvent. The waiting popups stay queued: none is opened into a stack being emptied.
  void CloseAllPopup(bool UseCloseEvent = false);
  // Opens the oldest waiting popup when none is open and no scene change is covering the screen;
  // the scene switcher calls it once a change has ended.
  void OpenWaitingPopup();
  bool IsOpenPopupNow() const { return !listOpenedPopupObject.empty(); }
  bool IsOpendPopupObject(PopupType type) const;

  // Open with the blocker on and no holds; sets the texts of a common popup and returns it
  // (nullptr when the opened popup is not a common one).
  PopupCommon* OpenCommonPopup(PopupType type, const std::string& title, const std::string& message,
                               Callback actionCloseEvent = {}, Callback actionEvent = {},
                               Callback actionNegativeEvent = {}, bool enableBackCloseButton = true,
                               bool disableBackKey = false);
  PopupCommon* OpenCommonCustomPopup(PopupType type, const std::string& title, const std::string& message,
                                     const std::string& buttonYes, const std::string& buttonNo,
                                     Callback actionCloseEvent = {}, Callback actionEvent = {},
                                     Callback actionNegativeEvent = {}, bool enableBackCloseButton = true,
                                     bool disableBackKey = false);

  // The popup-closed event, raised by Close for popups whose IsCloseEvent is set.
  int AddPopupCloseListener(std::function<void(PopupType)> listener);
  void RemovePopupCloseListener(int id);

  // The blocker's tap: closes the top popup when it allows closing by the blocker.
  void OnPressBlocker();
  void EnableBackCloseEvent() { backBlockingTapEnabled = true; }
  void DisableBackCloseEvent() { backBlockingTapEnabled = false; }
  void OnOffBackBlocker(bool isOn);
  engine::Transform* GetBackBlockingTransform() const;

  // What the coin-shop buttons open: a live event's special offer when one runs, else the shop.
  void OpenPopupShopCoin();
  // The first event, in event-key order, that is on with its shop, in its time and a special
  // offer opens that offer; false when none qualifies.
  bool CheckSeasonEvent();
  // Over the Christmas or Valentine wheel, the season's first booster pack not bought yet; false
  // when none opened.
  static bool OpenSeasonPackage(PopupType top);
  // The coin shop (the doubled one when the player has it) with its analytics.
  void StarterPackCloseEventAfterShopCoinButtonPress();

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void NextOpen();
  void RefreshCanvasScaler();
  void PlaceBlockerBehind(Popup& popup);
  void PlaceBlockerFirst();

  struct CloseListener {
    int id;
    std::function<void(PopupType)> fn;
  };
  std::vector<CloseListener> closeListeners_;
  int nextListenerId_ = 1;
  bool closingAll_ = false;
};

}  // namespace game
