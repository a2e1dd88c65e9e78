#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"
#include "ui/scenes/SceneClass.h"

namespace game {

// Root of the level editor's scene ("MapTool"): its start makes the editor the current scene,
// opens the developer console, refreshes the top bar and hides the loading overlay. The scene
// holds the editor board of 81 cells, the region-button overlays, the palette, the top bar and
// the editor's panels; the manager sits on the root. The root is kept while a test play runs in
// the game scene, so the level being edited and the editor's state wait for the way back.
class SceneMapTool : public SceneClass {
 public:
  static constexpr std::string_view SCENE_NAME = "MapTool";
  static constexpr int SCENE_INDEX = 4;
  // The editor's layout is drawn for this screen and scaled by height to the window.
  static constexpr float REFERENCE_WIDTH = 1280;
  static constexpr float REFERENCE_HEIGHT = 720;
  static constexpr int CONSOLE_LINES = 3;

  // Builds the whole scene into `scene` (the scene loader's builder).
  static void Build(engine::SceneContext& scene);

  engine::Ref<engine::Text> TextConsole;

  // Shown again after a test play: the sub-boards get their grids from before the play back and
  // the cells are rebuilt from them.
  engine::Routine OnSceneShow() override;

 protected:
  void OnStart() override;
  void OnDestroy() override;
  void OnUpdate() override;

 private:
  // The log may be written from any thread: lines are kept under a lock and shown each frame.
  void AppendConsole(engine::LogLevel level, std::string_view line);

  std::mutex consoleMutex_;
  std::deque<std::string> consoleLines_;
  bool consoleChanged_ = false;
  engine::LogSink previousSink_;
  bool consoleOn_ = false;
};

}  // namespace game
