#pragma once

#include <cstddef>
#include <memory>

#include "engine/net/HttpTransport.h"

namespace engine {

// libcurl's multi interface on one worker thread. Process-wide settings of every request: at most
// four connections to one host, keep-alive, one cookie jar shared by all requests of this
// transport (a Set-Cookie in one reply goes out with the next request), no
// `Expect: 100-continue`, redirects followed, the request's own connect and total time-outs.
// Answers are posted to MainThreadQueue. A request whose op is abandoned is removed from the
// transfer on the worker within a few milliseconds and never answered. Destroying the transport
// joins the worker at once and answers what was in flight with HttpResult::Aborted.
class CurlTransport final : public HttpTransport {
 public:
  struct Options {
    long maxHostConnections = 4;
    // A longer reply ends as HttpResult::Error, so a broken server cannot exhaust memory.
    std::size_t maxBodyBytes = std::size_t{256} << 20;
  };

  CurlTransport();
  explicit CurlTransport(Options options);
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  void Start(HttpRequest request, HttpDelivery delivery) override;

  // Requests started and neither answered (posted) nor dropped yet. Any thread.
  int InFlight() const;
  // Requests dropped unanswered because their op was abandoned. Any thread.
  int Cancelled() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
