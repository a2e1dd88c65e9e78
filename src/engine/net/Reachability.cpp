/*
 * Tracks a connection state that is set directly or found by fetching a configured address and
 * judging the answer. Set and Probe each raise a shared generation number, so an earlier probe's
 * answer no longer counts. Both report through Change, which tells the listeners.
 */
#include "engine/net/Reachability.h"

#include <algorithm>

#include "engine/net/HttpClient.h"

namespace engine {

Reachability::Reachability() : state_(std::make_shared<Shared>()) {}
Reachability::~Reachability() = default;

// The error text is replaced even when the status stays the same, but listeners then hear nothing.
void Reachability::Change(Shared& s, Status status, std::string error) {
  s.lastError = std::move(error);
  if (s.status == status) return;
  s.status = status;
  // A listener may add or remove listeners.
  auto listeners = s.listeners;
  // Walks the copy, so a listener removed during the round is still called in it, and an added one
  // waits for the next change.
  for (const auto& l : listeners) l.fn(status);
}

void Reachability::Set(Status status) {
  state_->generation++;
  Change(*state_, status, {});
}

bool Reachability::Probe(HttpClient& client) {
  if (config_.url.empty()) return false;
  int generation = ++state_->generation;
  // Must precede Send: a client that consults this object refuses requests while the state is
  // Offline.
  Change(*state_, Status::PendingVerification, {});
  HttpRequest req = HttpRequest::Get(config_.url);
  req.totalTimeoutS = config_.timeoutS;
  // With the defaults, min(30, 10) gives a connect limit of 10 seconds.
  req.connectTimeoutS = std::min(req.connectTimeoutS, config_.timeoutS);
  std::weak_ptr<Shared> weak = state_;
  std::string expected = config_.expected;
  client.Send(std::move(req), [weak, generation, expected](const HttpResponse& r) {
    auto s = weak.lock();
    if (!s || s->generation != generation) return;  // superseded by a later probe or Set
    if (r.result != HttpResult::Ok) {
      Change(*s, Status::Error, r.error.empty() ? HttpResultName(r.result) : r.error);
    } else if (r.status >= 200 && r.status < 300 && r.body == expected) {
      Change(*s, Status::NetVerified, {});
    } else {
      Change(*s, Status::Mismatch, {});
    }
  });
  return true;
}

int Reachability::AddListener(std::function<void(Status)> listener) {
  int id = state_->nextListenerId++;
  state_->listeners.push_back({id, std::move(listener)});
  return id;
}

void Reachability::RemoveListener(int id) {
  auto& v = state_->listeners;
  v.erase(std::remove_if(v.begin(), v.end(), [id](const Listener& l) { return l.id == id; }), v.end());
}

}  // namespace engine
