#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HttpClient;

// Whether the network can be reached. Only Offline stops requests; every other state counts as
// online. Main thread only.
class Reachability {
 public:
  enum class Status { Offline = 0, PendingVerification = 1, Error = 2, Mismatch = 3, NetVerified = 4 };

  struct ProbeConfig {
    std::string url;       // fetched with GET
    std::string expected;  // the body that proves the real server was reached
    int timeoutS = 10;
  };

  Reachability();
  ~Reachability();
  Reachability(const Reachability&) = delete;
  Reachability& operator=(const Reachability&) = delete;

  Status GetStatus() const { return state_->status; }
  // The state as the game stores it: 0 offline … 4 verified.
  int State() const { return static_cast<int>(state_->status); }
  bool IsOnline() const { return state_->status != Status::Offline; }
  // Why the last probe failed (state Error); empty otherwise.
  const std::string& LastError() const { return state_->lastError; }

  // Sets the state (tests, the platform's own checker). A probe still in flight is forgotten.
  void Set(Status status);

  void Configure(ProbeConfig config) { config_ = std::move(config); }
  const ProbeConfig& Config() const { return config_; }
  // Marks the state pending and fetches the configured address through the client: the expected
  // body verifies (4), any other answer is a mismatch (3), no answer is an error (2). Without a
  // configured address nothing is sent and the state stays as it was. Returns whether a probe started.
  bool Probe(HttpClient& client);

  // Called after each change of state, with the new state.
  int AddListener(std::function<void(Status)> listener);
  void RemoveListener(int id);

 private:
  struct Listener {
    int id;
    std::function<void(Status)> fn;
  };
  // Shared with probe callbacks, which may outlive this object.
  struct Shared {
    Status status = Status::PendingVerification;
    std::string lastError;
    int generation = 0;
    std::vector<Listener> listeners;
    int nextListenerId = 1;
  };
  static void Change(Shared& s, Status status, std::string error);

  std::shared_ptr<Shared> state_;
  ProbeConfig config_;
};

}  // namespace engine
