#pragma once

#include <string>
#include <string_view>

#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"

namespace game {

// The one way analytics reports (BI, crash reports) leave the device: a JSON POST through the
// engine's HTTP client, only to an address the game's request policy accepts (HTTPS; plain HTTP
// only to 127.0.0.1), never following a redirect, so a report is never led elsewhere.
class ReportPost {
 public:
  static bool IsAllowed(std::string_view url);
  // The request for a JSON body given as UTF-8 text, with the caller's headers first.
  static engine::HttpRequest Build(const std::string& url, const std::string& jsonUtf8,
                                   const engine::HttpHeaders& headers);
  // Sends the request; an address the policy refuses is answered at once with an error and
  // nothing is sent.
  static engine::HttpOp Send(const std::string& url, const std::string& jsonUtf8,
                             const engine::HttpHeaders& headers = {});
};

}  // namespace game
