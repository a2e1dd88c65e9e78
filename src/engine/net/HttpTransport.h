#pragma once

#include <functional>
#include <memory>

#include "engine/net/HttpRequest.h"
#include "engine/routine/AsyncOp.h"

namespace engine {

using HttpOp = AsyncOp<HttpResponse>;
using HttpCallback = std::function<void(const HttpResponse&)>;

// Where a transport hands a request's answer: an awaited op or a callback. Made on the main thread;
// a transport may keep it on its worker thread, where only Abandoned() may be asked.
class HttpDelivery {
 public:
  HttpDelivery() = default;
  explicit HttpDelivery(HttpOp::Completer completer) : completer_(std::move(completer)), isOp_(true) {}
  explicit HttpDelivery(HttpCallback callback) : callback_(std::move(callback)) {}
  // An answer that `step` sees first (to follow a redirect, say) and hands on to `next` when it
  // is done; abandoned when `next` is.
  using Step = std::function<void(HttpResponse, std::shared_ptr<HttpDelivery> next)>;
  HttpDelivery(std::shared_ptr<HttpDelivery> next, Step step) : next_(std::move(next)), step_(std::move(step)) {}

  // Every copy of the op is gone (its awaiting routine was stopped): nobody will read the answer,
  // so the transport drops the request. A callback is never abandoned. Safe on any thread.
  bool Abandoned() const {
    if (next_) return next_->Abandoned();
    return isOp_ && completer_.Abandoned();
  }
  // Main thread only. An abandoned op takes nothing.
  void Deliver(HttpResponse response) {
    if (step_)
      step_(std::move(response), next_);
    else if (isOp_)
      completer_.Complete(std::move(response));
    else if (callback_)
      callback_(response);
  }

 private:
  HttpOp::Completer completer_;
  HttpCallback callback_;
  std::shared_ptr<HttpDelivery> next_;
  Step step_;
  bool isOp_ = false;
};

// Carries requests to a server. Every platform facility has twins: CurlTransport (libcurl on a
// worker thread) and FakeTransport (scripted answers after a number of frames).
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // Called on the main thread. The answer reaches `delivery` on the main thread, normally through
  // MainThreadQueue; an abandoned delivery gets nothing. Destroying the transport answers what is
  // still in flight with HttpResult::Aborted.
  virtual void Start(HttpRequest request, HttpDelivery delivery) = 0;
};

}  // namespace engine
