#pragma once

#include <string>

#include "data/util/MonoSingleton.h"

namespace game {

// One ad impression's revenue as the ad-revenue service takes it.
struct SingularAdData {
  std::string adPlatform;
  std::string currency;
  double revenue = 0;
  std::string adGroupId;
  std::string adGroupName;
  std::string adGroupType;
  // The priority as text; empty when the impression had none.
  std::string adGroupPriority;
  std::string adUnitId;
  std::string adUnitName;
  std::string impressionId;
  std::string networkName;
};

// The ad-revenue service's report facade. No report of it is wanted by this game, so every
// operation is empty; the callers keep their calls at the moments they report.
class QBSingular : public MonoSingleton<QBSingular> {
 public:
  void SendSingularEventLevelClearData() {}
  void SendSingularEventTutorialEnd() {}
  void SendSingularEventRetention() {}
  void SendSingularEventInterstitalADcompleted() {}
  void SendSingularEventRewardADCompleted() {}
  void SendSingularEventVisitShop() {}
  void SendSingularEventLevelClear(int /*level*/) {}
  void SendSingularEvent(const std::string& /*eventName*/, const std::string& /*parameter*/) {}
  void AdRevenue(const SingularAdData& /*data*/) {}
};

}  // namespace game
