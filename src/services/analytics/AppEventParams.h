/*
 * Assembles the parameters of one analytics event through chained calls. Construction fixes the
 * facts and the level id, each chained call appends to the same list, and List() exposes the
 * result for logging. Nothing removes or merges entries, so adding a name twice sends it twice.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <numeric>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/analytics/AppEventCommonParameters.h"

namespace game {

// Builds one event's parameter list in the order it is sent: common kinds (valued from one
// snapshot of the facts, so every parameter of an event describes the same moment) and the
// event's own parameters.
class AppEventParams {
 public:
  using P = AppEventCommonParam::ParamType;
  using G = AppEventCommonParam::ParamTypeIncGID;

  explicit AppEventParams(int gid = 0) : facts_(AppEventCommonParameters::Gather()), gid_(gid) {}
  // For callers that must correct some facts first, such as a balance from before the event.
  // Changes to the caller's copy after this have no effect here.
  AppEventParams(AppEventCommonParameters::Facts facts, int gid) : facts_(std::move(facts)), gid_(gid) {}

  AppEventParams& Common(std::initializer_list<P> kinds) {
    for (P k : kinds) list_.push_back(AppEventCommonParameters::SetParamFireBase(k, facts_));
    return *this;
  }
  AppEventParams& Common(const std::vector<P>& kinds) {
    for (P k : kinds) list_.push_back(AppEventCommonParameters::SetParamFireBase(k, facts_));
    return *this;
  }
  AppEventParams& Level(std::initializer_list<G> kinds) {
    // Valued for the gid from construction, so an event using these kinds needs a real one.
    for (G k : kinds) list_.push_back(AppEventCommonParameters::SetParamFireBaseIncGID(k, gid_, facts_));
    return *this;
  }
  AppEventParams& Text(std::string_view name, std::string value) {
    list_.push_back(AppEventParameter::Text(std::string(name), std::move(value)));
    return *this;
  }
  AppEventParams& Int(std::string_view name, std::int64_t value) {
    list_.push_back(AppEventParameter::Int(std::string(name), value));
    return *this;
  }
  AppEventParams& Real(std::string_view name, double value) {
    list_.push_back(AppEventParameter::Real(std::string(name), value));
    return *this;
  }

  const AppEventCommonParameters::Facts& Facts() const { return facts_; }
  // Refers to the builder's own list, so use it before the builder is destroyed.
  const std::vector<AppEventParameter>& List() const { return list_; }

  // Adds in 64 bits, so large int counts do not overflow; an empty list gives 0.
  static std::int64_t Sum(const std::vector<int>& counts) {
    return std::accumulate(counts.begin(), counts.end(), std::int64_t{0});
  }

 private:
  AppEventCommonParameters::Facts facts_;
  int gid_;
  std::vector<AppEventParameter> list_;
};

}  // namespace game
