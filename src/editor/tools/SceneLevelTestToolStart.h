#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "ui/scenes/SceneClass.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

namespace game {

// One level of a level-test run as the autoplayer reported it.
struct LevelTestResult {
  std::int32_t level = 0;
  // "win", "lose", "stuck", or "error" when the level could not be played.
  std::string verdict;
  std::string reason;
  std::int32_t movesUsed = 0;
  std::int32_t score = 0;
  std::int32_t stars = 0;
};

// The level-test scene: the first and last level and the time scale of an unattended run, and
// its start. The settings are static so they outlive the scene; the run itself (the autoplayer
// over each level in turn) belongs to the application, which reads `RunRequested`, plays the
// levels and adds each verdict here, where the scene lists it (in a window through LevelTestRun).
class SceneLevelTestToolStart : public SceneClass {
 public:
  static constexpr std::string_view RESULT_FILE = "level-test.json";

  static inline std::int32_t TestStartLevel = 1;
  static inline std::int32_t TestEndLevel = 100;
  static inline float TestTimeScale = 3;
  static inline std::int32_t TestPlayCount = 1;
  static inline float TestStartUnixTime = 0;
  static inline engine::Ref<engine::Entity> PrefabDoingLevelTestText;
  // Set by a valid start, taken by the application's run.
  static inline bool RunRequested = false;
  static inline std::vector<LevelTestResult> Results;

  engine::Ref<engine::InputField> InputStartLevel;
  engine::Ref<engine::InputField> InputEndLevel;
  engine::Ref<engine::InputField> InputTimeScale;
  engine::Ref<engine::Entity> ObjDoingLevelTestText;
  engine::Ref<engine::Text> TextResults;
  // Which level plays, and the run's summary once it is done.
  engine::Ref<engine::Text> TextProgress;

  // The scene's interface under `root` (a canvas): the three fields, the start button, the notice
  // and the result list.
  static SceneLevelTestToolStart& Create(engine::Entity& root);

  static void OnValueChangedInputStartLevel(std::string_view text);
  static void OnValueChangedInputEndLevel(std::string_view text);
  static void OnValueChangedInputTimeScale(std::string_view text);
  // The settings allow a run: a start level of 1 or more, an end not below it, a positive scale.
  static bool CanStart();
  // Starts the run when the settings allow it and none is running; false (and nothing happens)
  // otherwise.
  static bool OnPressTestStart();

  // A finished level: counted, kept, and shown by the scene when there is one.
  static void AddResult(LevelTestResult result);
  static std::string ResultLine(const LevelTestResult& result);
  // The run's verdicts counted: "Level test done: 10 levels, 9 won, 1 lost".
  static std::string Summary();
  // The run's results as one JSON document, written atomically to `path`.
  static engine::Status WriteResults(const std::filesystem::path& path);

  void RefreshResults();
  void ShowProgress(std::string text);

 protected:
  void OnStart() override;
};

// Present in the scene and doing nothing, as the run needs no per-frame step of its own.
class SceneLevelTestTool : public engine::Component {};

}  // namespace game
