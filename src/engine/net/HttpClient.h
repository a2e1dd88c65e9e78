#pragma once

#include <memory>
#include <string>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpTransport.h"
#include "engine/net/Reachability.h"

namespace engine {

// The game's HTTP entry: requests go to the installed transport unless reachability says offline.
// Main thread only.
//
//   HttpResponse r = co_await HttpClient::Default().Send(req);   // resumes in the routine phase
//
// Keep the returned op while waiting: once every copy is gone (the awaiting routine was stopped)
// the request is abandoned and its answer dropped. For fire-and-forget use the callback form.
class HttpClient {
 public:
  HttpClient();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The process's client. The App installs its transport; tests install theirs and reset it.
  static HttpClient& Default();

  // Replacing or clearing the transport destroys the old one (if nothing else holds it), which
  // answers its requests in flight with HttpResult::Aborted.
  void SetTransport(std::shared_ptr<HttpTransport> transport);
  HttpTransport* Transport() const { return transport_.get(); }

  Reachability& Reach() { return reach_; }
  const Reachability& Reach() const { return reach_; }

  // Offline, or without a transport: the op is complete at once with HttpResult::Error and the
  // error "offline" (or "no HTTP transport"), and nothing is sent. An address the URL policy
  // refuses (UrlPolicy.h) is logged and answered the same way, with the policy's reason.
  // Redirects follow the request's `redirects` rule.
  HttpOp Send(HttpRequest request);
  // The callback runs on the main thread when the request ends (the platform phase of a frame);
  // offline or without a transport it runs at once, inside this call.
  void Send(HttpRequest request, HttpCallback callback);

  HttpOp Get(std::string url);
  void Get(std::string url, HttpCallback callback);

 private:
  bool Refuse(const HttpRequest& request, HttpResponse& out) const;
  void Start(HttpRequest request, HttpDelivery delivery);

  std::shared_ptr<HttpTransport> transport_;
  Reachability reach_;
};

}  // namespace engine
