#include "editor/tools/LevelTestRun.h"

#include <chrono>
#include <string>

#include "engine/time/Time.h"
#include "ui/framework/UIManager.h"

namespace game {

void LevelTestRun::OnUpdate() {
  if (!running_) {
    if (!SceneLevelTestToolStart::RunRequested || !playLevel) {
      askedAt_ = -1;
      return;
    }
    // The start's waiting overlay shows while the data load sets off, then the run begins.
    if (askedAt_ < 0) askedAt_ = engine::Time::UnscaledElapsed();
    if (engine::Time::UnscaledElapsed() - askedAt_ < LOADING_SECONDS) return;
    askedAt_ = -1;
    // The range and scale as they stood at the start: the fields may change while it runs.
    running_ = true;
    from_ = SceneLevelTestToolStart::TestStartLevel;
    to_ = SceneLevelTestToolStart::TestEndLevel;
    timeScale_ = SceneLevelTestToolStart::TestTimeScale;
    next_ = from_;
    // The start's waiting overlay gives way to the run's own progress.
    UIManager::Instance().HideLoading();
    StartNext();
    return;
  }
  if (playing_.valid()) {
    if (playing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    LevelTestResult result = playing_.get();
    if (onResult) onResult(result);
    SceneLevelTestToolStart::AddResult(std::move(result));
    ++next_;
  }
  if (next_ > to_) {
    Finish();
    return;
  }
  StartNext();
}

void LevelTestRun::StartNext() {
  if (next_ > to_) return;
  const int count = to_ - from_ + 1;
  const int index = next_ - from_ + 1;
  if (auto* scene = engine::FindFirst<SceneLevelTestToolStart>()) {
    scene->ShowProgress("Playing level " + std::to_string(next_) + " (" + std::to_string(index) + " of " +
                        std::to_string(count) + ")...");
  }
  playing_ = std::async(std::launch::async, playLevel, next_, timeScale_);
}

void LevelTestRun::Finish() {
  running_ = false;
  SceneLevelTestToolStart::RunRequested = false;
  ++finishedRuns_;
  const std::string last = onFinished ? onFinished() : std::string();
  auto* scene = engine::FindFirst<SceneLevelTestToolStart>();
  if (scene == nullptr) return;
  if (engine::Entity* notice = scene->ObjDoingLevelTestText.Get()) notice->SetActive(false);
  scene->ShowProgress(SceneLevelTestToolStart::Summary() + (last.empty() ? "" : "\n" + last));
}

void LevelTestRun::OnDestroy() {
  if (playing_.valid()) playing_.wait();
}

}  // namespace game
