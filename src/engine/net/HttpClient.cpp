#include "engine/net/HttpClient.h"

#include <utility>

#include "engine/core/MainThreadQueue.h"

namespace engine {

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

bool HttpClient::Refuse(HttpResponse& out) const {
  if (!reach_.IsOnline()) {
    out = HttpResponse::Failure(HttpResult::Error, "offline");
    return true;
  }
  if (!transport_) {
    out = HttpResponse::Failure(HttpResult::Error, "no HTTP transport");
    return true;
  }
  return false;
}

HttpOp HttpClient::Send(HttpRequest request) {
  HttpResponse refused;
  if (Refuse(refused)) return HttpOp::Completed(std::move(refused));
  HttpOp op;
  auto transport = transport_;  // a synchronous answer may replace the transport
  transport->Start(std::move(request), HttpDelivery(op.MakeCompleter()));
  return op;
}

void HttpClient::Send(HttpRequest request, HttpCallback callback) {
  HttpResponse refused;
  if (Refuse(refused)) {
    if (callback) callback(refused);
    return;
  }
  auto transport = transport_;
  transport->Start(std::move(request), HttpDelivery(std::move(callback)));
}

HttpOp HttpClient::Get(std::string url) { return Send(HttpRequest::Get(std::move(url))); }

void HttpClient::Get(std::string url, HttpCallback callback) {
  Send(HttpRequest::Get(std::move(url)), std::move(callback));
}

}  // namespace engine
