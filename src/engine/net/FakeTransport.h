#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/net/HttpTransport.h"

namespace engine {

// Scripted answers, frame-exact, for tests. A request sent during frame k (Time::FrameCount() == k)
// with an answer scripted for n frames is answered in the platform phase of frame k + n, so a
// routine awaiting it resumes in that frame's routine phase with FrameCount() == k + n. With n = 0
// the answer is given at once, inside Start. Frames are counted by a platform-phase hook of the
// current Runtime. Main thread only.
class FakeTransport final : public HttpTransport {
 public:
  FakeTransport();
  ~FakeTransport() override;
  FakeTransport(const FakeTransport&) = delete;
  FakeTransport& operator=(const FakeTransport&) = delete;

  // Answers requests with this method and URL (both compared exactly). Several scripts for one
  // method and URL answer successive requests in order; the last one keeps answering.
  void Script(std::string method, std::string url, HttpResponse response, int frames = 1);
  // The answer to requests with no script; by default HttpResult::Error after one frame.
  void ScriptUnmatched(HttpResponse response, int frames = 1);
  void ClearScripts();

  // Every request received, in order.
  const std::vector<HttpRequest>& Requests() const { return requests_; }
  const HttpRequest* LastRequest() const { return requests_.empty() ? nullptr : &requests_.back(); }
  int CountRequests(std::string_view method, std::string_view url) const;
  // Requests waiting for their frame.
  int Pending() const { return static_cast<int>(pending_.size()); }
  // Requests dropped unanswered because their op was abandoned.
  int Dropped() const { return dropped_; }

  void Start(HttpRequest request, HttpDelivery delivery) override;

  // Hands out what is due in the frame about to run. The frame hook calls it.
  void Tick();

 private:
  struct Answer {
    HttpResponse response;
    int frames = 1;
  };
  struct ScriptEntry {
    std::string method, url;
    std::vector<Answer> answers;
    std::size_t next = 0;
  };
  struct PendingAnswer {
    int dueFrame;
    HttpResponse response;
    HttpDelivery delivery;
  };
  Answer NextAnswer(const HttpRequest& request);

  std::vector<ScriptEntry> scripts_;
  bool hasUnmatched_ = false;
  Answer unmatched_;
  std::vector<HttpRequest> requests_;
  std::vector<PendingAnswer> pending_;
  int dropped_ = 0;
};

}  // namespace engine
