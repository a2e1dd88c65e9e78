/*
 * Keeps a popup's callbacks and layouts and plays its opening animation. Open only records the
 * type, callbacks and hold flags; the animation starts from OnStart or OnEnable, scaling the
 * window and then its parts, close buttons and list items in staggered order. The button handlers
 * copy their callback, close through PopupManager unless held, and then run the copy.
 */
#include "ui/framework/Popup.h"

#include <algorithm>
#include <utility>

#include "engine/tween/Targets.h"
#include "play/SFXIndex.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/SoundSFX.h"

namespace game {

namespace {

bool PresentAndActive(const engine::Ref<engine::Entity>& obj) {
  const engine::Entity* e = obj.Get();
  return e != nullptr && e->IsActive();
}

// The parts wait for the window's scale-in to be under way.
constexpr float PART_DELAY_AFTER_WINDOW = 0.2f;
constexpr float BUTTON_POP_TIME = 0.3f;

}  // namespace

// With a hold flag set, the matching button runs its callback without closing the popup; the close
// button has no such flag.
void Popup::Open(PopupType popupType, Callback actionEvent, Callback actionNegativeEvent, Callback actionCloseEvent,
                 bool holdOK, bool holdNegative) {
  m_PopupType = popupType;
  eventOK = std::move(actionEvent);
  eventNegative = std::move(actionNegativeEvent);
  eventClose = std::move(actionCloseEvent);
  holdEventOK = holdOK;
  holdEventNegative = holdNegative;
}

void Popup::SoundPlayShow() {
  // The reward popup plays its own fanfare.
  if (m_PopupType == PopupType::PopupRewardItems) return;
  SoundSFX::Play(SFXIndex::ZoomPopupShow);
}

void Popup::OnEventOK() {
  SoundSFX::Play(SFXIndex::ButtonClick);
  // Taken first: closing may destroy this popup's callbacks with it.
  Callback ok = eventOK;
  if (!holdEventOK) PopupManager::Instance().Close();
  if (ok) ok();
}

void Popup::OnEventNegative() {
  Callback negative = eventNegative;
  // Closing comes first, so a popup opened by the callback is not the one this call closes.
  if (!holdEventNegative) PopupManager::Instance().Close();
  if (negative) negative();
}

void Popup::OnEventClose() {
  SoundSFX::Play(SFXIndex::PopupHideAfterClick);
  Callback close = eventClose;
  PopupManager::Instance().Close();
  if (close) close();
}

// Everything in layoutObjects goes off before the entries of the wanted type go on, so an object
// used by several types ends up visible if the new type lists it.
void Popup::ChangeLayout(int type) {
  for (const auto& obj : layoutObjects) {
    if (engine::Entity* e = obj.Get()) e->SetActive(false);
  }
  for (const PopupLayout& layout : layouts) {
    engine::Entity* e = layout.obj.Get();
    if (layout.type != type || e == nullptr) continue;
    e->SetActive(true);
    // All zeros mean the object stays as it is placed. A size of {300, 0} at position {0, 0} is
    // still applied in full.
    const bool keep = layout.position.x == 0 && layout.position.y == 0 && layout.size.x == 0 && layout.size.y == 0;
    if (keep) continue;
    e->GetTransform().SetLocalPosition({layout.position.x, layout.position.y, 0});
    if (engine::RectTransform* rect = e->GetRectTransform()) rect->SetSizeDelta(layout.size);
  }
}

void Popup::SetLayout(int type, engine::Entity* obj, engine::Vec2 position, engine::Vec2 size) {
  layouts.push_back({type, engine::Ref<engine::Entity>(obj), position, size});
}

void Popup::OnStart() {
  if (!DontDestroy) StartPopupTween();
}

// A popup with DontDestroy set animates on each enable, so it does so again whenever it is
// reshown; others animate once, on start.
void Popup::OnEnable() {
  if (DontDestroy) StartPopupTween();
}

void Popup::StartPopupTween() {
  PopupOpenDateTime = engine::DateTime::Now();
  if (ShowOpenCloseTweenEffect) {
    engine::Transform& t = GetTransform();
    orgScale = t.LocalScale();
    t.SetLocalScale({0, 0, 0});
    const engine::Vec3 target = orgScale;
    engine::Transform* tp = &t;
    engine::tw::Scale(t, target, tweenTimeToOpen).SetEase(engine::Ease::OutBack).OnComplete([tp, target]() {
      tp->SetLocalScale(target);
    });
  }
  // Hidden parts do not count: visible delays of 0.1 and 0.4 beside a hidden 0.9 give 0.4. This
  // must be settled before StartTweeningObjects, which times the close buttons and the list from
  // it.
  tweeningMaxDelay = 0.0f;
  for (const TweeningPopupObject& part : tweeningObjects) {
    if (PresentAndActive(part.obj)) tweeningMaxDelay = std::max(tweeningMaxDelay, part.delay);
  }
  StartTweeningObjects();
}

void Popup::StartTweeningObjects() {
  for (const auto& obj : DefaultTweeningButtons) {
    if (PresentAndActive(obj)) TweenScaleObject(*obj.Get(), BUTTON_POP_TIME, 0.0f);
  }
  // A non-empty list sounds even when all its parts are hidden.
  if (!DefaultTweeningButtons.empty()) SoundSFX::PlayCap(SFXIndex::PopupOpenEffectLow);

  for (const TweeningPopupObject& part : tweeningObjects) {
    if (PresentAndActive(part.obj)) TweenScaleObject(*part.obj.Get(), part.duration, part.delay);
  }
  if (!tweeningObjects.empty()) {
    SoundSFX::PlayCapDelay(*this, tweeningObjects.front().delay, SFXIndex::PopupOpenEffectMid);
  }

  for (const auto& obj : CloseTweeningButtons) {
    if (PresentAndActive(obj)) TweenScaleObject(*obj.Get(), BUTTON_POP_TIME, tweeningMaxDelay + 0.1f);
  }
  if (!CloseTweeningButtons.empty()) {
    SoundSFX::PlayCapDelay(*this, tweeningMaxDelay + 0.2f, SFXIndex::PopupOpenEffectHigh);
  }

  // With a largest delay of 0.4 the first visible list item gets 0.5 plus listTweenObjectsDelay,
  // and each further one 0.1 more; hidden ones take no turn.
  float delay = tweeningMaxDelay + 0.1f + listTweenObjectsDelay;
  for (std::size_t i = 0; i < ListTweenObjects.size(); ++i) {
    if (!PresentAndActive(ListTweenObjects[i])) continue;
    TweenScaleObject(*ListTweenObjects[i].Get(), BUTTON_POP_TIME, delay);
    const bool last = i + 1 == ListTweenObjects.size();
    SoundSFX::Play(last ? SFXIndex::PopupOpenEffectLow : SFXIndex::PopupOpenEffectHigh, false, delay);
    delay += 0.1f;
  }
}

void Popup::TweenScaleObject(engine::Entity& obj, float duration, float delay) {
  engine::Transform& t = obj.GetTransform();
  // The scale is recorded on the first run only. A later run may find the part at 0 or mid-tween,
  // and would otherwise take that as its full size.
  auto [it, inserted] = dicTweeningBaseScale.try_emplace(obj.Serial(), t.LocalScale());
  t.SetLocalScale({0, 0, 0});
  const float start = delay + (ShowOpenCloseTweenEffect ? PART_DELAY_AFTER_WINDOW : 0.0f);
  engine::tw::Scale(t, it->second, duration).SetEase(engine::Ease::OutBack).SetDelay(start);
}

}  // namespace game
