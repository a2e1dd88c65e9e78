/*
 * Builds JSON posts with fixed time limits and sends them once the address has passed the request
 * policy.
 */
#include "services/analytics/ReportPost.h"

#include "data/server/NetworkManager.h"

namespace game {

namespace {

constexpr int CONNECT_TIMEOUT_S = 30;
constexpr int TOTAL_TIMEOUT_S = 60;

}  // namespace

bool ReportPost::IsAllowed(std::string_view url) { return NetworkManager::IsAcceptedBaseUrl(url); }

engine::HttpRequest ReportPost::Build(const std::string& url, const std::string& jsonUtf8,
                                      const engine::HttpHeaders& headers) {
  engine::HttpRequest request;
  request.method = "POST";
  request.url = url;
  request.headers = headers;
  // Added only when the caller gave none, so a caller's own Content-Type is kept and the header is
  // not doubled.
  if (engine::FindHeader(request.headers, "Content-Type") == nullptr) {
    request.headers.emplace_back("Content-Type", "application/json");
  }
  request.body = engine::RawBody::FromText(jsonUtf8, "application/json");
  request.connectTimeoutS = CONNECT_TIMEOUT_S;
  request.totalTimeoutS = TOTAL_TIMEOUT_S;
  // A followed redirect could carry the report to an address that IsAllowed has not checked.
  request.redirects = engine::HttpRequest::Redirects::Refuse;
  return request;
}

engine::HttpOp ReportPost::Send(const std::string& url, const std::string& jsonUtf8,
                                const engine::HttpHeaders& headers) {
  if (!IsAllowed(url)) {
    // The refusal comes back as a finished operation, so callers await it like a real request.
    return engine::HttpOp::Completed(engine::HttpResponse::Failure(engine::HttpResult::Error, "address refused"));
  }
  return engine::HttpClient::Default().Send(Build(url, jsonUtf8, headers));
}

}  // namespace game
