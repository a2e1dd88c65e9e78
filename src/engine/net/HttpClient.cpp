#include "engine/net/HttpClient.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/net/UrlPolicy.h"

namespace engine {

namespace {

bool IsRedirect(int status) { return status == 301 || status == 302 || status == 303 || status == 307 || status == 308; }

// 303, and 301 or 302 after a POST, continue as a GET without a body (as browsers do); 307 and 308
// repeat the request as it was. Credentials written by the caller stay with the host they were
// meant for.
HttpRequest NextHop(HttpRequest request, int status, const AcceptedUrl& from, const AcceptedUrl& to) {
  const bool keepsMethod = status == 307 || status == 308;
  if (!keepsMethod && request.method != "GET" && request.method != "HEAD") {
    request.method = "GET";
    request.body = std::monostate{};
    std::erase_if(request.headers, [](const auto& h) {
      return HeaderNameEquals(h.first, "Content-Type") || HeaderNameEquals(h.first, "Content-Length");
    });
  }
  if (from.host != to.host || from.port != to.port || from.scheme != to.scheme) {
    std::erase_if(request.headers, [](const auto& h) {
      return HeaderNameEquals(h.first, "Authorization") || HeaderNameEquals(h.first, "Cookie");
    });
  }
  request.url = to.url;
  return request;
}

HttpResponse RedirectFailure(const HttpResponse& reply, std::string why) {
  HttpResponse failed = HttpResponse::Failure(HttpResult::Error, std::move(why));
  failed.status = reply.status;
  failed.headers = reply.headers;
  return failed;
}

// Sends one hop and decides on its answer: a redirect is refused, or followed through the same
// transport when the request allows it and the policy accepts the target.
void StartHop(const std::shared_ptr<HttpTransport>& transport, HttpRequest request, AcceptedUrl at, int hops,
              std::shared_ptr<HttpDelivery> final) {
  const bool follow = request.redirects == HttpRequest::Redirects::FollowAccepted;
  // Only a request that may go on needs its copy kept for the next hop.
  HttpRequest kept = follow ? request : HttpRequest{};
  std::weak_ptr<HttpTransport> weak = transport;
  auto step = [weak, kept = std::move(kept), at = std::move(at), hops, follow](
                  HttpResponse response, std::shared_ptr<HttpDelivery> next) {
    const std::string* location = response.result == HttpResult::Ok && IsRedirect(response.status)
                                      ? response.FindHeader("Location")
                                      : nullptr;
    if (location == nullptr) {
      next->Deliver(std::move(response));
      return;
    }
    const std::string answered = "\"" + WithoutQuery(at.url) + "\" answered HTTP " +
                                 std::to_string(response.status) + " redirecting to \"" + WithoutQuery(*location) +
                                 "\"";
    if (!follow) {
      next->Deliver(RedirectFailure(response, answered + ": refused, this request follows no redirect"));
      return;
    }
    if (hops >= MAX_REDIRECT_HOPS) {
      next->Deliver(RedirectFailure(
          response, answered + ": refused after " + std::to_string(MAX_REDIRECT_HOPS) + " redirects"));
      return;
    }
    auto target = CheckRedirect(at, *location);
    if (!target) {
      next->Deliver(RedirectFailure(response, answered + ": " + target.ErrorText()));
      return;
    }
    auto live = weak.lock();
    if (!live) {
      next->Deliver(HttpResponse::Failure(HttpResult::Aborted, "HTTP transport shut down"));
      return;
    }
    StartHop(live, NextHop(kept, response.status, at, *target), *target, hops + 1, std::move(next));
  };
  transport->Start(std::move(request), HttpDelivery(std::move(final), std::move(step)));
}

}  // namespace

HttpClient::HttpClient() = default;
HttpClient::~HttpClient() = default;

HttpClient& HttpClient::Default() {
  // A transport torn down at exit posts to the queue, so the queue must be built first (and so
  // destroyed last).
  MainThreadQueue::Get();
  static HttpClient client;
  return client;
}

void HttpClient::SetTransport(std::shared_ptr<HttpTransport> transport) {
  // Swap first so the old transport's teardown never sees itself still installed.
  auto old = std::exchange(transport_, std::move(transport));
  old.reset();
}

bool HttpClient::Refuse(const HttpRequest& request, HttpResponse& out) const {
  if (!reach_.IsOnline()) {
    out = HttpResponse::Failure(HttpResult::Error, "offline");
    return true;
  }
  if (!transport_) {
    out = HttpResponse::Failure(HttpResult::Error, "no HTTP transport");
    return true;
  }
  if (auto accepted = CheckUrl(request.url); !accepted) {
    LogWarning(accepted.ErrorText());
    out = HttpResponse::Failure(HttpResult::Error, accepted.ErrorText());
    return true;
  }
  return false;
}

void HttpClient::Start(HttpRequest request, HttpDelivery delivery) {
  auto transport = transport_;  // a synchronous answer may replace the transport
  auto at = CheckUrl(request.url);
  StartHop(transport, std::move(request), std::move(at).Value(), 0,
           std::make_shared<HttpDelivery>(std::move(delivery)));
}

HttpOp HttpClient::Send(HttpRequest request) {
  HttpResponse refused;
  if (Refuse(request, refused)) return HttpOp::Completed(std::move(refused));
  HttpOp op;
  Start(std::move(request), HttpDelivery(op.MakeCompleter()));
  return op;
}

void HttpClient::Send(HttpRequest request, HttpCallback callback) {
  HttpResponse refused;
  if (Refuse(request, refused)) {
    if (callback) callback(refused);
    return;
  }
  Start(std::move(request), HttpDelivery(std::move(callback)));
}

HttpOp HttpClient::Get(std::string url) { return Send(HttpRequest::Get(std::move(url))); }

void HttpClient::Get(std::string url, HttpCallback callback) {
  Send(HttpRequest::Get(std::move(url)), std::move(callback));
}

}  // namespace engine
