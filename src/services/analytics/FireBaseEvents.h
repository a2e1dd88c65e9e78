#pragma once

#include <string>

#include "data/util/MonoSingleton.h"

namespace game {

// The coin-flow report facade. Its reports duplicate the app events, so every operation is
// empty; the callers keep their calls at the moments coins are spent or earned.
class FireBaseEvents : public MonoSingleton<FireBaseEvents> {
 public:
  void FireBase_Coin_Consumed_Itme(int /*value*/, const std::string& /*flow_type*/, const std::string& /*flow_where*/) {}
  void FireBase_Coin_Consumed_Continue(int /*value*/, const std::string& /*flow_type*/,
                                       const std::string& /*flow_where*/) {}
  void FireBase_Coin_Consumed_BonusBox(int /*value*/, const std::string& /*flow_type*/,
                                       const std::string& /*flow_where*/) {}
  void FireBase_Coin_Consumed_Booster(int /*value*/, const std::string& /*flow_type*/,
                                      const std::string& /*flow_where*/) {}
  void FireBase_Coin_Consumed_Spin(int /*value*/, const std::string& /*flow_type*/, const std::string& /*flow_where*/) {}
  void FireBase_Coin_Earn_Spin(int /*value*/, const std::string& /*flow_type*/, const std::string& /*flow_where*/) {}
  void FireBase_Coin_Earn_Purchase(int /*value*/, const std::string& /*flow_type*/, const std::string& /*flow_where*/) {}
  void FireBase_Coin_Earn_FreeCoin(int /*value*/, const std::string& /*flow_type*/, const std::string& /*flow_where*/) {}
  void FireBase_Coin_Earn_BonusBox(int /*value*/, const std::string& /*flow_type*/, const std::string& /*flow_where*/) {}
  void FireBase_Coin_Earn_Ad_Double(int /*value*/, const std::string& /*flow_type*/, const std::string& /*flow_where*/) {}
  void FireBase_Coin_Flow(int /*value*/, const std::string& /*type*/, const std::string& /*where*/,
                          const std::string& /*flowType*/) {}
  void FireBase_Earn_virtual_Currency(int /*value*/, const std::string& /*name*/, const std::string& /*type*/,
                                      const std::string& /*where*/) {}
  void FireBase_Spend_virtual_Currency(int /*value*/, const std::string& /*name*/, const std::string& /*type*/,
                                       const std::string& /*where*/) {}
};

}  // namespace game
