/*
 * Slides notice strips in from the top edge and out again, and moves interface elements clear of
 * the ad banner. BannerManager::Open looks up a template name by kind in the BannerList, builds it
 * and raises the open count; the banner's own routine then runs the animation, lowers the count
 * through CloseBanner and destroys the entity. Templates must be registered, and PrefabBannerList
 * set, before anything can open. UIAdBannerRelation works apart from this and follows the ad
 * manager's state and its removal event.
 */
#include "ui/framework/Banner.h"

#include "data/server/ServerDataTable.h"
#include "engine/render/Screen.h"
#include "engine/scene/Templates.h"
#include "engine/tween/Targets.h"
#include "play/SFXIndex.h"
#include "services/ads/AdNetworkManager.h"
#include "services/device/DeviceLinks.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/framework/PopupFrame.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"

namespace game {

void Banner::OnStart() { StartRoutine(Show()); }

// With the default times the strip slides in for 0.4 s, rests for 2 s and slides out for 0.45 s,
// 2.85 s in all. The view goes from y = 55 to -55 and back, which is its full height of 110.
engine::Routine Banner::Show() {
  fromY = HIDDEN_Y;
  if (engine::RectTransform* rt = GetEntity().GetRectTransform()) rt->SetAnchoredPosition({0, 0});
  engine::Entity* view = ObjectMainView.Get();
  if (view != nullptr) {
    view->GetTransform().SetLocalPosition({0, fromY, 0});
    engine::tw::LocalMoveY(view->GetTransform(), -fromY, tweenValueInTime).SetEase(engine::Ease::OutCubic);
  }
  SoundSFX::Play(SFXIndex::SlidePopupShow);
  co_await engine::Seconds{tweenValueInTime};
  // True only during the rest, not during either slide.
  isShowing = true;
  co_await engine::Seconds{tweenValueShowingTime};
  isShowing = false;
  // Held on screen until something destroys it; it then never lowers the open count.
  if (stopShowDelay) co_return;
  // Fetched again, since the view may have been destroyed during the waits above.
  if (engine::Entity* v = ObjectMainView.Get()) {
    engine::tw::LocalMoveY(v->GetTransform(), fromY, tweenValueOutTime).SetEase(engine::Ease::InCubic);
  }
  // The hide sound comes a quarter into the slide, 0.1125 s by default; the remaining 0.3375 s is
  // waited out so the strip is gone before it is destroyed.
  co_await engine::Seconds{0.25f * tweenValueOutTime};
  SoundSFX::Play(SFXIndex::SlidePopupHide);
  co_await engine::Seconds{0.75f * tweenValueOutTime};
  CloseBanner();
  engine::Object::Destroy(&GetEntity());
}

// Runs every frame so that a turned screen is picked up at once. Only the x offsets are replaced,
// so the side insets given in the template don't last; y stays as it was. A square screen counts
// as portrait.
void Banner::OnUpdate() {
  engine::RectTransform* bg = BGRectTransform.Get();
  if (bg == nullptr) return;
  resizePosMax = bg->OffsetMax();
  resizePosMin = bg->OffsetMin();
  const bool landscape = engine::Screen::Width() > engine::Screen::Height();
  resizePosMax.x = landscape ? -LANDSCAPE_INSET : 0;
  resizePosMin.x = landscape ? LANDSCAPE_INSET : 0;
  bg->SetOffsetMax(resizePosMax);
  bg->SetOffsetMin(resizePosMin);
}

// Balances the increment in BannerManager::Open. Nothing stops the count at zero, so call it once
// for each opened banner.
void Banner::CloseBanner() { --BannerManager::Instance().OpenedBannerCount; }

void BannerUpdateNotification::CloseBanner() { Banner::CloseBanner(); }

void BannerUpdateNotification::PressGoToMarketButton() { DeviceLinks::Open(UIManager::StoreURL); }

// Pairs the lists by index up to the end of the shorter one; for a kind listed twice the later
// entry wins.
void BannerList::BuildDictionary() {
  dicBannerList.clear();
  for (std::size_t i = 0; i < listBannerType.size() && i < listBannerObject.size(); ++i) {
    dicBannerList[listBannerType[i]] = listBannerObject[i];
  }
}

std::string BannerList::GetBanner(BannerType type) const {
  const auto it = dicBannerList.find(type);
  return it != dicBannerList.end() ? it->second : std::string();
}

void BannerManager::OnStart() { MakeList(); }

void BannerManager::RegisterTemplates() {
  engine::Templates& templates = engine::Templates::Get();
  if (templates.Has(TEMPLATE_LIST)) return;
  templates.Add(TEMPLATE_LIST, [](engine::Transform* parent) -> engine::Entity& {
    engine::Entity& e = engine::Entity::Create(TEMPLATE_LIST, parent);
    auto& list = e.AddComponent<BannerList>();
    list.listBannerType = {BannerType::BannerUpdate};
    list.listBannerObject = {TEMPLATE_UPDATE};
    // The lists are filled after the component is added, so a build made in OnCreate could have
    // seen them empty.
    list.BuildDictionary();
    return e;
  });
  templates.Add(TEMPLATE_UPDATE, [](engine::Transform* parent) -> engine::Entity& {
    using F = PopupFrame;
    // A strip across the top edge; its view starts above it and slides down into sight.
    engine::Entity& root = engine::Entity::Create(TEMPLATE_UPDATE, parent, true);
    engine::RectTransform& rt = *root.GetRectTransform();
    rt.SetAnchors({0, 1}, {1, 1});
    // Centred on the top edge: the view at +55 is just out of sight, at -55 wholly in.
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta({0, Banner::HEIGHT});
    auto& banner = root.AddComponent<BannerUpdateNotification>();
    engine::Entity& view = F::Fill("MainView", root);
    banner.ObjectMainView = &view;
    engine::Entity& bg = F::Fill("BG", view, {10, 0}, {-10, 0});
    F::Picture(bg, "banner_update", true);
    banner.BGRectTransform = bg.GetRectTransform();
    // The right inset of 200 leaves room for the button, which is 176 wide.
    engine::Entity& text = F::Fill("Text", bg, {70, 10}, {-200, -10});
    engine::Text& label = F::Label(text, "Label", "A new version is ready!", 30, true, F::TITLE_COLOUR);
    label.alignment = engine::TextAnchor::MiddleLeft;
    engine::Text* caption = nullptr;
    F::Button("Button_Update", bg, "popup_button_ok", "Update", {1, 0.5f}, {176, 76}, {-104, 0},
              F::Bind<BannerUpdateNotification>(banner, &BannerUpdateNotification::PressGoToMarketButton), &caption);
    caption->fontSize = 30;
    return root;
  });
}

// Builds the list once. Open calls it too, so a PrefabBannerList set after OnStart still takes
// effect.
void BannerManager::MakeList() {
  if (m_BannerList.Get() != nullptr || PrefabBannerList.empty()) return;
  if (engine::Entity* list = engine::Templates::Get().Build(PrefabBannerList)) {
    list->GetTransform().SetParent(&GetTransform(), true);
    m_BannerList = list->GetComponentInChildren<BannerList>(true);
  }
}

// Returns null, with the count untouched, if any step fails. The registered list only knows
// BannerUpdate, so asking for CompleteQuest gets an empty name and opens nothing.
Banner* BannerManager::Open(BannerType type) {
  MakeList();
  const BannerList* list = m_BannerList.Get();
  const std::string name = list != nullptr ? list->GetBanner(type) : std::string();
  if (name.empty()) return nullptr;
  engine::Transform* parent = ParentPopupGroup.Get() != nullptr ? ParentPopupGroup.Get() : &GetTransform();
  engine::Entity* made = engine::Templates::Get().Build(name, parent);
  if (made == nullptr) return nullptr;
  auto* banner = made->GetComponent<Banner>();
  // Without a Banner component nothing would ever slide it out or lower the count, so the entity
  // is removed again.
  if (banner == nullptr) {
    engine::Object::Destroy(made);
    return nullptr;
  }
  ++OpenedBannerCount;
  made->GetTransform().SetLocalPosition({0, 0, 0});
  return banner;
}

// Changes only the count and removes no banner. One that slides out by itself already lowers it,
// so calling this for it as well would count it twice.
void BannerManager::Close() { --OpenedBannerCount; }

void UIAdBannerRelation::OnCreate() {
  // Must be read before ChangePlace, which works out the position from it.
  _origionY = GetTransform().LocalPosition().y;
  ChangePlace();
}

void UIAdBannerRelation::SetY(float y) {
  engine::Vec3 p = GetTransform().LocalPosition();
  p.y = y;
  GetTransform().SetLocalPosition(p);
}

// The height is added to the original y, not the current one, so repeated calls don't add up: with
// y = 100 and a height of 50 it gives 150 each time.
void UIAdBannerRelation::ChangePlace() {
  AdNetworkManager& ads = AdNetworkManager::Instance();
  const bool lifted = !ads.NoAds && ServerDataTable::Instance().IngameBanner;
  SetY(lifted ? _origionY + AdNetworkManager::GetBannerHeight() : _origionY);
  // Zero means not yet subscribed, so further calls don't add a second handler.
  if (subscription_ != 0) return;
  const engine::Ref<UIAdBannerRelation> self(this);
  subscription_ = ads.OnAdRemoveBanner.Add([self] {
    if (UIAdBannerRelation* r = self.Get()) r->AdsRemove();
  });
}

void UIAdBannerRelation::AdsRemove() { SetY(_origionY); }

void UIAdBannerRelation::OnDestroy() {
  if (subscription_ != 0) AdNetworkManager::Instance().OnAdRemoveBanner.Remove(subscription_);
}

}  // namespace game
