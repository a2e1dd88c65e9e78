#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/time/DateTime.h"
#include "ui/framework/PopupType.h"

namespace game {

// Data an opener hands to the popup it opens; each popup kind defines its own.
class IPopupData {
 public:
  virtual ~IPopupData() = default;
};

// A part of a popup that pops in with its own delay and duration.
struct TweeningPopupObject {
  engine::Ref<engine::Entity> obj;
  float delay = 0.25f;
  float duration = 0.26f;
};

// An object shown by one layout number; x, y are its local position and z, w its rectangle size,
// all zero to leave both as they are.
struct PopupLayout {
  int type = 0;
  engine::Ref<engine::Entity> obj;
  engine::Vec2 position{};
  engine::Vec2 size{};
};

// Base of every popup window: its kind, the callbacks of its OK, negative and close buttons, the
// flags the popup manager sets when it opens it, and the open animation (the window scales in,
// then its parts pop in one after another with small sounds). Closing always goes through the
// popup manager, which closes the top popup; the callback runs after that, so it may open the
// next popup.
class Popup : public engine::Component {
 public:
  using Callback = std::function<void()>;

  std::vector<engine::Ref<engine::Entity>> CloseTweeningButtons;
  std::vector<engine::Ref<engine::Entity>> DefaultTweeningButtons;
  std::map<std::uint64_t, engine::Vec3> dicTweeningBaseScale;
  bool UseClosingByBlocker = true;
  bool DontDestroy = false;
  bool enableBackBlockingClose = false;
  bool EnableOverlapPopup = false;
  bool IsCloseEvent = false;
  Callback eventClose;
  Callback eventNegative;
  Callback eventOK;
  bool holdEventNegative = false;
  bool holdEventOK = false;
  std::vector<engine::Ref<engine::Entity>> layoutObjects;
  std::vector<PopupLayout> layouts;
  std::vector<engine::Ref<engine::Entity>> ListTweenObjects;
  float listTweenObjectsDelay = 0.0f;
  PopupType m_PopupType = PopupType::PopupNone;
  engine::Vec3 orgScale{1, 1, 1};
  engine::DateTime PopupOpenDateTime = engine::DateTime::Now();
  bool ShowOpenCloseTweenEffect = true;
  float tweeningMaxDelay = 0.0f;
  std::vector<TweeningPopupObject> tweeningObjects;
  float tweenTimeToOpen = 0.4f;
  bool DisableBackKey = false;
  std::shared_ptr<IPopupData> popupData;

  // The manager calls it once, right after making the instance.
  virtual void Open(PopupType popupType, Callback actionEvent, Callback actionNegativeEvent, Callback actionCloseEvent,
                    bool holdOK, bool holdNegative);
  virtual void SoundPlayShow();
  virtual void SoundPlayHide() {}
  virtual void OnEventOK();
  virtual void OnEventNegative();
  virtual void OnEventClose();

  void ChangeLayout(int type);
  void SetLayout(int type, engine::Entity* obj, engine::Vec2 position, engine::Vec2 size);

  void StartPopupTween();

 protected:
  void OnStart() override;
  void OnEnable() override;

 private:
  void StartTweeningObjects();
  void TweenScaleObject(engine::Entity& obj, float duration, float delay);
};

}  // namespace game
