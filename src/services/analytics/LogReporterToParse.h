#pragma once

#include <string>
#include <string_view>

#include "engine/core/Entity.h"
#include "engine/net/HttpRequest.h"
#include "engine/routine/Routine.h"

namespace game {

// One crash report, as the crash-report back end stores it (keys in this order).
struct LogJson {
  std::string AppName;
  std::string AppVersion;
  std::string CCID;
  std::string Device;
  std::string DeviceUniqueKey;
  std::string ExceptionLog;
  std::string OS;
  std::string UID;
  std::string UserName;

  // The report as UTF-8 JSON: texts go out as they are, never narrowed to ASCII.
  std::string ToJson() const;
};

// Posts the log of every exception to the crash-report back end, once, without reading the
// reply. It runs only where its object exists; the game never makes one on its own. Without a
// configured address nothing is sent; the back end's keys travel only in the request headers.
class LogReporterToParse : public engine::Component {
 public:
  // The kinds of log message the reporter is handed; only exceptions are reported.
  enum class LogType { Error, Assert, Warning, Log, Exception };

  static constexpr std::string_view OBJECT_NAME = "LogReport";

  // The one reporter, made on a new object (kept across scene changes) when there is none.
  static LogReporterToParse& instance();

  engine::HttpHeaders headers;
  LogJson logJson;
  std::string parseAPIKey;
  std::string parseAppID;
  std::string postURL;

  void OnCreate() override;
  void OnDestroy() override;

  // The receiver of log messages.
  void CaptureLog(std::string_view condition, std::string_view stacktrace, LogType type);
  engine::Routine SendDebugToServer();
  void SetUserInfo(const std::string& uid, const std::string& userName);
  void SetUserInfo_Guest(const std::string& ccid);

 private:
  static inline engine::Ref<LogReporterToParse> s_instance;
};

}  // namespace game
