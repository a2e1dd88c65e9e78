/*
 * Builds small JSON reports and posts them from routines. Init stores the address and then calls
 * Initialize, which keeps a non-empty token and sends the engagement report; ReportProgress sends
 * nothing until such a token is held. Both hand their JSON to Post, which checks the network,
 * sends through ReportPost and gives the outcome to a callback, here one that ignores it.
 */
#include "services/analytics/QBBIUser.h"

#include "data/player/PlayerDataManager.h"
#include "data/server/IRVManager.h"
#include "data/server/VorteGameSettings.h"
#include "engine/codec/Json.h"
#include "services/analytics/ReportPost.h"

namespace game {

namespace {

engine::Json BaseRequest(const std::string& token, const std::string& deviceId, std::int32_t uid,
                         std::string_view eventName) {
  engine::Json j = engine::Json::object();
  j["token"] = token;
  j["device_id"] = deviceId;
  j["custom_user_id"] = uid;
  j["event_name"] = eventName;
  return j;
}

void IgnoreResult(bool /*ok*/, const std::string& /*result*/) {}

}  // namespace

std::string QBBIUser::InitializeReqJson(const std::string& token, const std::string& deviceId, std::int32_t uid) {
  engine::Json j = BaseRequest(token, deviceId, uid, "user_engagement");
  j["event_params"] = "";
  return j.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

std::string QBBIUser::ProgressReqJson(const std::string& token, const std::string& deviceId, std::int32_t step) {
  engine::Json j = BaseRequest(token, deviceId, 0, "progress");
  // Step 5 gives {"step":5}, an object, while the engagement report carries an empty string under
  // the same key.
  j["event_params"] = engine::Json::object({{"step", step}});
  return j.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

void QBBIUser::Init() {
  // The address has to be set first, because Initialize passes it to Post straight away.
  baseURL = VorteGameSettings::BIServerURL;
  Initialize(VorteGameSettings::BIToken, 0);
}

void QBBIUser::Initialize(const std::string& token, std::int32_t uid) {
  // No token configured: the client stays unusable and sends nothing.
  if (token.empty()) return;
  user_token = token;
  user_uid = uid;
  StartRoutine(Post(baseURL, InitializeReqJson(token, PlayerDataManager::GetDeviceID(), uid), IgnoreResult));
}

void QBBIUser::ReportProgress(std::int32_t step) {
  if (!CheckUsable()) return;
  StartRoutine(Post(baseURL, ProgressReqJson(*user_token, PlayerDataManager::GetDeviceID(), step), IgnoreResult));
}

bool QBBIUser::CheckUsable() const { return user_token.has_value() && !user_token->empty(); }

// The texts are taken by value because the routine can outlive the caller's temporaries;
// references would dangle after a suspension.
engine::Routine QBBIUser::Post(std::string url, std::string paramsJson, PostCallback callback) {
  if (!IRVManager::Instance().IsOnline()) {
    if (callback) callback(false, std::string(NOT_REACHABLE));
    co_return;
  }
  if (url.empty()) co_return;
  engine::HttpOp op = ReportPost::Send(url, paramsJson);
  const engine::HttpResponse response = co_await op;
  // Both the transfer and the status must succeed: 204 passes, while 404 yields false and the text
  // "404".
  const bool ok = response.result == engine::HttpResult::Ok && response.status >= 200 && response.status < 300;
  if (callback) callback(ok, ok ? response.body : std::to_string(response.status));
}

}  // namespace game
