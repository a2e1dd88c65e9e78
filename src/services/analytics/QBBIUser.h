#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "data/util/MonoSingleton.h"
#include "engine/routine/Routine.h"

namespace game {

// The client of the maker's BI endpoint: an engagement report at every start and a progress
// report at the first clear of the early odd levels, each one JSON POST with no retry and no
// queue. Without a configured address or token nothing is sent.
class QBBIUser : public MonoSingleton<QBBIUser> {
 public:
  using PostCallback = std::function<void(bool ok, const std::string& result)>;

  static constexpr std::string_view NOT_REACHABLE = "NetworkReachability is not reachable";

  // The BI endpoint's address (a build setting); empty: no report goes out.
  static inline std::string baseURL;

  std::optional<std::string> user_token;
  std::int32_t user_uid = 0;

  // With the build's BI token and the user number 0.
  void Init();
  void Initialize(const std::string& token, std::int32_t uid);
  void ReportProgress(std::int32_t step);
  // The manager exists and has a token.
  bool CheckUsable() const;

  // The two report bodies, in their key order.
  static std::string InitializeReqJson(const std::string& token, const std::string& deviceId, std::int32_t uid);
  static std::string ProgressReqJson(const std::string& token, const std::string& deviceId, std::int32_t step);

  // Posts the JSON; the callback gets (true, the reply) or (false, why): the reachability text
  // when offline, else the HTTP status in decimal. Stopping the routine drops the request.
  engine::Routine Post(std::string url, std::string paramsJson, PostCallback callback);
};

}  // namespace game
