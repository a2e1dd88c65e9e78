/*
 * Sends exception logs as JSON posts to a configured back end. OnCreate fills the address, the
 * headers and the fields that describe the app and device, the SetUserInfo methods add who is
 * playing, and CaptureLog writes the exception text and starts the send. One LogJson serves all
 * reports, so user fields set once go out with later reports too, and a new exception text
 * replaces the previous one.
 */
#include "services/analytics/LogReporterToParse.h"

#include "data/player/PlayerDataManager.h"
#include "data/server/GlobalSetting.h"
#include "data/server/VorteGameSettings.h"
#include "engine/codec/Json.h"
#include "services/analytics/AppEventCommonParameters.h"
#include "services/analytics/ReportPost.h"

namespace game {

namespace {

constexpr std::string_view PRODUCT_NAME = "chipfall";

}  // namespace

std::string LogJson::ToJson() const {
  engine::Json j = engine::Json::object();
  j["AppName"] = AppName;
  j["AppVersion"] = AppVersion;
  j["CCID"] = CCID;
  j["Device"] = Device;
  j["DeviceUniqueKey"] = DeviceUniqueKey;
  j["ExceptionLog"] = ExceptionLog;
  j["OS"] = OS;
  j["UID"] = UID;
  j["UserName"] = UserName;
  // Not ensure_ascii: the text stays UTF-8; bytes that are not UTF-8 are replaced, not fatal.
  return j.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

LogReporterToParse& LogReporterToParse::instance() {
  // OnCreate sets this reference, so a reporter that was not made here is found as well.
  if (LogReporterToParse* existing = s_instance.Get()) return *existing;
  engine::Entity& holder = engine::Entity::Create(std::string(OBJECT_NAME));
  return holder.AddComponent<LogReporterToParse>();
}

void LogReporterToParse::OnCreate() {
  s_instance = this;
  GetEntity().MarkPersistent();
  postURL = VorteGameSettings::CrashReportURL;
  parseAppID = VorteGameSettings::CrashReportAppID;
  parseAPIKey = VorteGameSettings::CrashReportRESTKey;
  // The keys are copied into the headers here; changing parseAppID or parseAPIKey afterwards does
  // not alter what is sent.
  headers = {{"X-Parse-Application-Id", parseAppID},
             {"X-Parse-REST-API-Key", parseAPIKey},
             {"Content-Type", "application/json"}};
  logJson.AppName = std::string(PRODUCT_NAME);
  logJson.DeviceUniqueKey = PlayerDataManager::GetDeviceID();
  logJson.AppVersion = GlobalSetting::ConfigData.AppVersion;
  // The device's own name is left out: on a desktop it is the computer's name, often its owner's.
  logJson.Device = AppEventCommonParameters::GetDeviceModel() + ":";
  logJson.OS = AppEventCommonParameters::GetOperatingSystem();
}

void LogReporterToParse::OnDestroy() {
  // Clears the reference only if it still points here, so destroying an older reporter leaves a
  // newer one registered.
  if (s_instance.Get() == this) s_instance.Reset();
}

void LogReporterToParse::CaptureLog(std::string_view condition, std::string_view stacktrace, LogType type) {
  if (type != LogType::Exception) return;
  logJson.ExceptionLog = "Exception " + std::string(condition) + "\n" + std::string(stacktrace);
  StartRoutine(SendDebugToServer());
}

engine::Routine LogReporterToParse::SendDebugToServer() {
  if (postURL.empty()) co_return;
  engine::HttpOp op = ReportPost::Send(postURL, logJson.ToJson(), headers);
  // The operation lives in the routine's frame, so waiting holds it until the request is over; the
  // response is discarded.
  co_await op;
}

void LogReporterToParse::SetUserInfo(const std::string& uid, const std::string& userName) {
  logJson.UID = uid;
  logJson.UserName = userName;
}

void LogReporterToParse::SetUserInfo_Guest(const std::string& ccid) { logJson.CCID = ccid; }

}  // namespace game
