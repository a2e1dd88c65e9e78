#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "data/util/MonoSingleton.h"
#include "services/analytics/AnalyticsSink.h"

namespace game {

// Starts the analytics service and owns the readiness flag that gates every app event. The
// service's dependency check may answer on a worker thread: the continuation configures the
// service and only then sets the flag (release), and the main thread reads it (acquire), so an
// event is either dropped or sent to a fully configured service.
class FirebaseHandler : public MonoSingleton<FirebaseHandler> {
 public:
  using DependencyStatus = IAnalyticsSink::DependencyStatus;

  // False until the service is ready and configured; then true for the rest of the process.
  std::atomic<bool> firebaseInitialized{false};
  // Written by the dependency check's continuation, on whichever thread it runs.
  std::atomic<DependencyStatus> dependencyStatus{DependencyStatus::UnavailableOther};

  bool IsInitialized() const { return firebaseInitialized.load(std::memory_order_acquire); }

  // Configures the service with the values taken on the main thread when the check began, then
  // marks it ready; the service's login event follows on the main thread.
  void InitializeFirebase();
  void AnalyticsLogin();

 protected:
  void OnStart() override;

 private:
  // What the configuration needs, taken on the main thread before the check can leave it.
  std::shared_ptr<IAnalyticsSink> service_;
  // Made on the main thread: a copy may travel through another thread, a fresh one may not.
  engine::Ref<FirebaseHandler> self_;
  std::string platformName_;
  std::string deviceId_;
};

}  // namespace game
