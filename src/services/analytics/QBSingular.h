#pragma once

#include <string>

#include "data/util/MonoSingleton.h"

namespace game {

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
};

}  // namespace game
