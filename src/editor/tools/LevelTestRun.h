#pragma once

#include <functional>
#include <future>

#include "editor/tools/SceneLevelTestToolStart.h"
#include "engine/core/Entity.h"

namespace game {

// The level test's run where a window shows it: once the scene's start button asked for a run,
// the levels of its range are played one after another, each on a worker thread so the window
// keeps drawing and answering while it plays; the scene tells which level plays and lists every
// verdict as it comes, and says when the run is done.
class LevelTestRun : public engine::Component {
 public:
  // Plays one level at a time scale to its verdict; runs on the worker, so it touches no scene.
  using PlayLevel = std::function<LevelTestResult(int gid, float timeScale)>;
  PlayLevel playLevel;
  // On the main thread: each result before the scene lists it, and the end of the run with the
  // line the scene shows last (the results file, or why it was not written).
  std::function<void(const LevelTestResult&)> onResult;
  std::function<std::string()> onFinished;

  bool Running() const { return running_; }
  // Runs that came to their end since the scene was made.
  int FinishedRuns() const { return finishedRuns_; }

 protected:
  void OnUpdate() override;
  // The level in play is waited for: its worker must not outlive the run.
  void OnDestroy() override;

 private:
  void StartNext();
  void Finish();

  // How long the start's waiting overlay shows before the first level plays, in unscaled seconds.
  static constexpr float LOADING_SECONDS = 0.5f;

  std::future<LevelTestResult> playing_;
  float askedAt_ = -1;
  bool running_ = false;
  int next_ = 0;
  int from_ = 0;
  int to_ = 0;
  float timeScale_ = 1;
  int finishedRuns_ = 0;
};

}  // namespace game
