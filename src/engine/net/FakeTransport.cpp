/*
 * Answers HTTP requests from a script instead of a network. Start picks the answer straight away
 * and either delivers it on the spot or parks it with a due frame; Tick later posts what is due to
 * MainThreadQueue. Because the choice is made in Start, changing the scripts does not alter
 * answers already parked. Live instances register in one static list, which a Runtime hook walks
 * to tick them.
 */
#include "engine/net/FakeTransport.h"

#include <algorithm>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// The pointers do not own: the constructor adds each fake and the destructor takes it out.
std::vector<FakeTransport*>& LiveFakes() {
  static std::vector<FakeTransport*> fakes;
  return fakes;
}

// One platform-phase hook per Runtime ticks every live fake.
struct FakeTransportPump {
  FakeTransportPump() {
    Runtime::Current().AddHook(Phase::Platform, [] {
      auto fakes = LiveFakes();  // a delivery may create or destroy fakes
      for (FakeTransport* f : fakes) {
        auto& live = LiveFakes();
        // The copy may still point to a fake destroyed by an earlier Tick in this loop, so each
        // pointer is looked up before it is used. Fakes created during the loop wait for the next
        // round.
        if (std::find(live.begin(), live.end(), f) != live.end()) f->Tick();
      }
    });
  }
};

// Does nothing while no Runtime is installed, which is why Start calls it again: a fake built
// before the Runtime still gets ticked.
void EnsurePump() {
  if (Runtime* rt = Runtime::Installed()) rt->Service<FakeTransportPump>();
}

}  // namespace

FakeTransport::FakeTransport() {
  LiveFakes().push_back(this);
  EnsurePump();
}

FakeTransport::~FakeTransport() {
  auto& live = LiveFakes();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  for (auto& p : pending_) {
    if (p.delivery.Abandoned()) continue;
    // The closure owns the delivery and holds nothing of this object, so it can run after the fake
    // is gone.
    MainThreadQueue::Get().Post([d = std::move(p.delivery)]() mutable {
      d.Deliver(HttpResponse::Failure(HttpResult::Aborted, "transport destroyed"));
    });
  }
}

void FakeTransport::Script(std::string method, std::string url, HttpResponse response, int frames) {
  // A negative frame count becomes 0, meaning an answer inside Start.
  Answer a{std::move(response), std::max(0, frames)};
  for (auto& s : scripts_) {
    if (s.method == method && s.url == url) {
      s.answers.push_back(std::move(a));
      return;
    }
  }
  scripts_.push_back({std::move(method), std::move(url), {std::move(a)}, 0});
}

void FakeTransport::ScriptUnmatched(HttpResponse response, int frames) {
  hasUnmatched_ = true;
  unmatched_ = {std::move(response), std::max(0, frames)};
}

// Recorded requests and answers already waiting are kept.
void FakeTransport::ClearScripts() {
  scripts_.clear();
  hasUnmatched_ = false;
}

int FakeTransport::CountRequests(std::string_view method, std::string_view url) const {
  return static_cast<int>(std::count_if(requests_.begin(), requests_.end(),
                                        [&](const HttpRequest& r) { return r.method == method && r.url == url; }));
}

FakeTransport::Answer FakeTransport::NextAnswer(const HttpRequest& request) {
  for (auto& s : scripts_) {
    if (s.method != request.method || s.url != request.url) continue;
    Answer a = s.answers[s.next];
    // The index stops at the last answer: with A and B scripted, three requests get A, B, B. That
    // is why the answer is copied out and not moved.
    if (s.next + 1 < s.answers.size()) s.next++;
    return a;
  }
  if (hasUnmatched_) return unmatched_;
  return {HttpResponse::Failure(HttpResult::Error, "no scripted answer for " + request.method + " " + request.url), 1};
}

void FakeTransport::Start(HttpRequest request, HttpDelivery delivery) {
  EnsurePump();
  // Must come before the request is moved into requests_. Recording in turn precedes delivery, so
  // a callback run from here already finds its own request in Requests().
  Answer a = NextAnswer(request);
  requests_.push_back(std::move(request));
  if (a.frames == 0) {
    delivery.Deliver(std::move(a.response));
    return;
  }
  // Sent in frame 10 with 2 frames, an answer is due at 12; the Tick that runs while FrameCount()
  // is still 11 hands it out.
  pending_.push_back({Time::FrameCount() + a.frames, std::move(a.response), std::move(delivery)});
}

void FakeTransport::Tick() {
  // The platform phase runs before the frame counter moves on.
  const int frame = Time::FrameCount() + 1;
  std::vector<PendingAnswer> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // Checked before the due frame, so a request abandoned just as it falls due counts as dropped
    // and is not posted.
    if (it->delivery.Abandoned()) {
      dropped_++;
      it = pending_.erase(it);
    } else if (it->dueFrame <= frame) {
      due.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Through the queue, like a real transport: drained later in this same platform phase, where a
  // throwing callback is caught and logged.
  for (auto& p : due) {
    MainThreadQueue::Get().Post(
        [d = std::move(p.delivery), r = std::move(p.response)]() mutable { d.Deliver(std::move(r)); });
  }
}

}  // namespace engine
