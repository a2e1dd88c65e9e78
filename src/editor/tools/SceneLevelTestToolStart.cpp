/*
 * Builds the level-test panel, checks and starts a run, and collects, shows and saves its results.
 * The input fields write straight into static settings, and a valid start clears the old results
 * and raises RunRequested, which the code playing the levels watches. Each verdict comes back
 * through AddResult, which refreshes the list of whichever scene exists. Because settings and
 * results are static, a run can go on without a scene and a new scene shows what is already there.
 */
#include "editor/tools/SceneLevelTestToolStart.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <system_error>

#include "data/server/GameDataLoadManager.h"
#include "editor/MapToolUi.h"
#include "engine/core/Runtime.h"
#include "engine/codec/Json.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/WallClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/framework/UIManager.h"

namespace game {

namespace {

// The list shows only this many of the latest results; Summary and WriteResults still cover them
// all.
constexpr std::size_t SHOWN_RESULT_LINES = 12;

// Text that is no integer becomes 0, a value CanStart refuses for either level, so a half-typed
// field blocks the start.
std::int32_t IntOrZero(std::string_view text) { return MapToolUi::ParseInt(text).value_or(0); }

float DecimalOrZero(std::string_view text) {
  float value = 0;
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be one finite number: "2.5" gives 2.5, while "", "2x" and "inf" give 0,
  // which CanStart refuses as a time scale.
  if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(value)) return 0;
  return value;
}

}  // namespace

// Builds the panel from the current static settings, so values typed in an earlier scene appear
// again. The component keeps references to the fields and texts that later calls update.
SceneLevelTestToolStart& SceneLevelTestToolStart::Create(engine::Entity& root) {
  using namespace MapToolUi;
  auto& scene = root.AddComponent<SceneLevelTestToolStart>();
  root.AddComponent<SceneLevelTestTool>();
  engine::Entity& panel = Panel("LevelTestPanel", root, {0, 0}, {640, 960}).GetEntity();
  Label("Title", panel, {0, 420}, {600, 50}, "Level test", 32);
  auto field = [&](const char* caption, float y, std::string value, bool integer,
                   void (*onChange)(std::string_view)) -> engine::InputField& {
    Label(std::string("Label") + caption, panel, {-150, y}, {240, 44}, caption, 22);
    engine::InputField& input = MakeInput(std::string("Input") + caption, panel, {110, y}, {220, 44}, integer);
    if (!integer) input.contentType = engine::InputField::ContentType::DecimalNumber;
    // The text is set before the listener is added, so filling the field does not write back into
    // the setting.
    input.SetTextWithoutNotify(value);
    // The listener outlives this helper, so it captures the plain function pointer by value and
    // nothing of the local scope.
    input.onValueChanged.AddListener([onChange](const std::string& text) { onChange(text); });
    return input;
  };
  scene.InputStartLevel = &field("Start level", 320, std::to_string(TestStartLevel), true, OnValueChangedInputStartLevel);
  scene.InputEndLevel = &field("End level", 260, std::to_string(TestEndLevel), true, OnValueChangedInputEndLevel);
  std::string scale = std::to_string(TestTimeScale);
  // std::to_string writes six decimals: "3.000000" is cut to "3." and then "3", and "0.500000" to
  // "0.5". The decimal point stops the cut, so 10 keeps its zero.
  scale.erase(scale.find_last_not_of('0') + 1);
  if (!scale.empty() && scale.back() == '.') scale.pop_back();
  scene.InputTimeScale = &field("Time scale", 200, scale, false, OnValueChangedInputTimeScale);
  MakeButton("ButtonTestStart", panel, {0, 120}, {260, 60}, "Start").onClick.AddListener([] { OnPressTestStart(); });
  engine::Text& notice = Label("DoingLevelTest", panel, {0, 50}, {600, 40}, "Level test running...", 22,
                               {1, 0.85f, 0.3f, 1});
  notice.GetEntity().SetActive(false);
  scene.ObjDoingLevelTestText = &notice.GetEntity();
  engine::Text& progress = Label("TextProgress", panel, {0, -5}, {600, 60}, "", 20);
  scene.TextProgress = &progress;
  engine::Text& results = Label("TextResults", panel, {0, -250}, {600, 400}, "", 18);
  results.alignment = engine::TextAnchor::UpperLeft;
  scene.TextResults = &results;
  return scene;
}

void SceneLevelTestToolStart::OnStart() {
  TestPlayCount = 1;
  // OnPressTestStart is static and has no scene at hand; this static reference is how it reaches
  // the notice.
  PrefabDoingLevelTestText = ObjDoingLevelTestText;
  // A scene made while a run is still going shows the notice at once.
  if (engine::Entity* notice = ObjDoingLevelTestText.Get()) notice->SetActive(RunRequested);
  RefreshResults();
}

void SceneLevelTestToolStart::OnValueChangedInputStartLevel(std::string_view text) { TestStartLevel = IntOrZero(text); }

void SceneLevelTestToolStart::OnValueChangedInputEndLevel(std::string_view text) { TestEndLevel = IntOrZero(text); }

void SceneLevelTestToolStart::OnValueChangedInputTimeScale(std::string_view text) {
  TestTimeScale = DecimalOrZero(text);
}

bool SceneLevelTestToolStart::CanStart() {
  // An end equal to the start is allowed and plays one level.
  return TestStartLevel > 0 && TestEndLevel >= TestStartLevel && TestTimeScale > 0;
}

bool SceneLevelTestToolStart::OnPressTestStart() {
  // A second press while a run plays would clear the list the run is filling.
  if (!CanStart() || RunRequested) return false;
  TestStartUnixTime = static_cast<float>(engine::WallClock::Current().UnixSeconds());
  TestPlayCount = 1;
  Results.clear();
  // LevelTestRun polls this flag and clears it when the run finishes; until then it also blocks a
  // second start.
  RunRequested = true;
  if (engine::Entity* notice = PrefabDoingLevelTestText.Get()) notice->SetActive(true);
  // In a running game (the window) the start waits on the overlay while the start-up data load
  // checks the tables; a headless run plays every level on a fresh app that loads its own.
  if (engine::Runtime::Installed() != nullptr) {
    // LevelTestRun hides this overlay again once its short waiting time is over, just before the
    // first level plays.
    UIManager::Instance().ShowLoading();
    GameDataLoadManager::Instance().StartLoadData();
  }
  return true;
}

void SceneLevelTestToolStart::AddResult(LevelTestResult result) {
  Results.push_back(std::move(result));
  // The count begins at 1, so after three results of a run it stands at 4.
  ++TestPlayCount;
  // Without a scene the result is still kept; a later scene lists it from OnStart.
  if (auto* scene = engine::FindFirst<SceneLevelTestToolStart>()) scene->RefreshResults();
}

// A lost level 12 with a reason reads "level 12: lose (no moves), 20 moves, score 3400, 2 stars";
// an empty reason drops the brackets.
std::string SceneLevelTestToolStart::ResultLine(const LevelTestResult& r) {
  std::string line = "level " + std::to_string(r.level) + ": " + r.verdict;
  if (!r.reason.empty()) line += " (" + r.reason + ")";
  return line + ", " + std::to_string(r.movesUsed) + " moves, score " + std::to_string(r.score) + ", " +
         std::to_string(r.stars) + " stars";
}

std::string SceneLevelTestToolStart::Summary() {
  int won = 0;
  int lost = 0;
  int other = 0;
  // Verdicts other than "win" and "lose" share one counter, which the text mentions only when it
  // is above 0.
  for (const LevelTestResult& r : Results) (r.verdict == "win" ? won : r.verdict == "lose" ? lost : other)++;
  std::string text = "Level test done: " + std::to_string(Results.size()) + (Results.size() == 1 ? " level, " : " levels, ") +
                     std::to_string(won) + " won, " + std::to_string(lost) + " lost";
  if (other > 0) text += ", " + std::to_string(other) + " stuck or failed";
  return text;
}

void SceneLevelTestToolStart::ShowProgress(std::string text) {
  if (engine::Text* shown = TextProgress.Get()) shown->text = std::move(text);
}

void SceneLevelTestToolStart::RefreshResults() {
  engine::Text* text = TextResults.Get();
  if (text == nullptr) return;
  text->text.clear();
  // With 15 results the list starts at index 3 and shows the last 12, oldest first.
  const std::size_t first = Results.size() > SHOWN_RESULT_LINES ? Results.size() - SHOWN_RESULT_LINES : 0;
  for (std::size_t i = first; i < Results.size(); ++i) text->text += ResultLine(Results[i]) + "\n";
}

engine::Status SceneLevelTestToolStart::WriteResults(const std::filesystem::path& path) {
  engine::Json levels = engine::Json::array();
  for (const LevelTestResult& r : Results) {
    levels.push_back(engine::Json{{"level", r.level},       {"verdict", r.verdict}, {"reason", r.reason},
                                  {"moves_used", r.movesUsed}, {"score", r.score},     {"stars", r.stars}});
  }
  const engine::Json doc{{"from", TestStartLevel},
                         {"to", TestEndLevel},
                         {"time_scale", TestTimeScale},
                         {"start_unix_time", static_cast<std::int64_t>(TestStartUnixTime)},
                         {"levels", levels}};
  return engine::WriteFileAtomically(path, doc.dump(2) + "\n");
}

}  // namespace game
