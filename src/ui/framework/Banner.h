#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/util/MonoSingleton.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace game {

enum class BannerType { BannerNone = -1, BannerUpdate = 0, GettingToken = 1, CompleteQuest = 2, Max = 3 };

// A strip that slides down from the top over everything, rests two seconds and slides back up,
// then removes itself. In landscape its background is inset from both sides.
class Banner : public engine::Component {
 public:
  static constexpr float HIDDEN_Y = 55;
  static constexpr float HEIGHT = 110;
  static constexpr float LANDSCAPE_INSET = 300;

  engine::Ref<engine::RectTransform> BGRectTransform;
  float fromY = 0;
  bool isShowing = false;
  engine::Ref<engine::Entity> ObjectMainView;
  engine::Vec2 resizePosMax{};
  engine::Vec2 resizePosMin{};
  // Set on the template: the banner stays shown and never slides back.
  bool stopShowDelay = false;
  float tweenValueInTime = 0.4f;
  float tweenValueOutTime = 0.45f;
  float tweenValueShowingTime = 2;

  // Lowers the manager's open count.
  virtual void CloseBanner();

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Routine Show();
};

// The update notice; its button opens the store page.
class BannerUpdateNotification : public Banner {
 public:
  bool isSendedAppEvent = false;
  std::string storeVersion;

  void CloseBanner() override;
  void PressGoToMarketButton();
};

// The banner templates by kind: two parallel lists filled on the template.
class BannerList : public engine::Component {
 public:
  std::map<BannerType, std::string> dicBannerList;
  std::vector<std::string> listBannerObject;
  std::vector<BannerType> listBannerType;

  void BuildDictionary();
  // "" for a kind without a template.
  std::string GetBanner(BannerType type) const;

 protected:
  void OnCreate() override { BuildDictionary(); }
};

// Opens banners by kind over the popups.
class BannerManager : public MonoSingleton<BannerManager> {
 public:
  static constexpr const char* TEMPLATE_LIST = "BannerList";
  static constexpr const char* TEMPLATE_UPDATE = "BannerUpdate";

  // The list and the update banner's template; a second call changes nothing.
  static void RegisterTemplates();

  engine::Ref<BannerList> m_BannerList;
  engine::Ref<engine::Transform> ParentPopupGroup;
  int OpenedBannerCount = 0;
  std::string PrefabBannerList;

  // nullptr for a kind without a template (nothing opens).
  Banner* Open(BannerType type);
  void Close();

 protected:
  void OnStart() override;

 private:
  void MakeList();
};

// Lifts an interface element by the ad banner's height while an ad banner can show, and drops
// it back when the banner is removed.
class UIAdBannerRelation : public engine::Component {
 public:
  float _origionY = 0;

  void ChangePlace();
  void AdsRemove();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void SetY(float y);
  int subscription_ = 0;
};

}  // namespace game
