#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "board/model/GoalTarget.h"
#include "board/model/MapData.h"
#include "data/server/ResPackets.h"
#include "engine/core/Entity.h"
#include "engine/core/Object.h"

namespace engine {
class Button;
class Dropdown;
class InputField;
class Text;
class Toggle;
class UiImage;
}  // namespace engine

namespace game {

// The editor's top bar: the episode and level lists, the level's head values (game mode, moves,
// star scores), the goal summary, the save of a level with all its sub-boards to the content
// server, the upload of a new episode of empty levels, and the test play of the level.
class MapToolTopMenu : public engine::Component {
 public:
  static constexpr std::int32_t LEVELS_PER_EPISODE = MapData::LEVEL_NORMAL_COUNT_PER_EPISODE;
  static constexpr std::int32_t LIST_COUNT = 50;
  static constexpr std::string_view NO_MODE_MARK = " X";
  static constexpr std::int32_t TEST_PLAY_WIDTH = 640;
  static constexpr std::int32_t TEST_PLAY_HEIGHT = 960;
  // A save or upload step whose reply has not come after this many seconds ends its chain: the
  // request layer drops a failed request without calling back, and the overlay must not stay.
  static constexpr float STEP_TIMEOUT_SECONDS = 20;
  static constexpr std::string_view SAVED_MESSAGE = "MapData Saved";

  // The request a chain waits for.
  enum class ChainStep {
    None,
    SaveGame,
    ClearAllMap,
    SaveMap,
    ReloadGame,
    ReloadMap,
    NewEpisodeGame,
    NewEpisodeMap,
  };

  engine::Ref<engine::Button> ButtonSaveMobile;
  engine::Ref<engine::Button> ButtonPlay;
  bool clearAllMap = false;
  std::map<GoalTarget, engine::Ref<engine::Entity>> dicModeSubMenu;
  engine::Ref<engine::Dropdown> DropDownEpisode;
  engine::Ref<engine::Dropdown> DropDownLevel;
  engine::Ref<engine::Dropdown> DropDownGameMode;
  engine::Ref<engine::Dropdown> DropDownMoveCount;
  std::array<engine::Ref<engine::UiImage>, MapData::MaxCollect> ImageCollectBlock;
  std::array<engine::Ref<engine::Entity>, MapData::MaxCollect> ObjCollectInfos;
  std::array<engine::Ref<engine::Text>, MapData::MaxCollect> TextCollectCount;
  std::array<engine::Ref<engine::InputField>, 3> InputTextScore;
  engine::Ref<engine::Entity> ModeSubMenuBonus;
  engine::Ref<engine::Entity> ModeSubMenuBringDown;
  engine::Ref<engine::Entity> ModeSubMenuDigging;
  engine::Ref<engine::Entity> ModeSubMenuRescueVS;
  engine::Ref<engine::Entity> ModeSubMenuLurivan;
  std::int32_t newEpisodeSubLevelIndex = 0;
  std::int32_t newEpisodeSubMapIndex = 0;
  engine::Ref<engine::Entity> ObjScorePanel;
  std::int32_t reqSaveMapIndex = 0;
  engine::Ref<engine::Text> TextEditorLogPrev;
  engine::Ref<engine::Text> TextEditorLogLast;

  // The bar with its widgets under `parent`, bound to the operations below.
  static MapToolTopMenu& Create(engine::Entity& parent);

  void InitUI();
  void ResetEpisodeList(std::int32_t maxSize);
  void ResetLevelList(std::int32_t episode, std::int32_t startLevel);
  void OnSelectDropDownEpisode(std::int32_t index);
  void OnSelectDropDownLevel(std::int32_t index);
  void OnPressButtonPrevLevel();
  void OnPressButtonNextLevel();
  void ChangeLevel(std::int32_t gid);
  // The bar and the mode lists for MapData::main as it stands (after a level change or a paste).
  void ShowLevel();
  void Reset();
  void RefreshCollect();
  void RefreshSaveAndPlayButtonInteractive();
  void OnSelectDropDownGameMode(std::int32_t index);
  void OnSelectDropDownMoveCount(std::int32_t index);
  void OnValueChangedInputScore(std::int32_t index);
  void ToggleScoreDetailPanel(bool changed);

  void OnPressButtonSaveMobile();
  void OnPopupSaveYes();
  void OnPressButtonSave();
  void RecvSaveGameData(const ResPacketSaveGameData* res);
  void RecvClearAllMapData(const ResPacketSaveMapData* res);
  void RequestSaveMapData(std::int32_t subMapIndex);
  void RecvSaveMapData(const ResPacketSaveMapData* res);
  void RecvReloadCurrentGameData(const ResPacketLoadGameData* res);
  void RecvReloadCurrentMapData(const ResPacketLoadMapData* res);

  void OnPressButtonNewEpisode();
  void OnPressNewEpisodeYes();
  void SendNewEpisode();
  void WaitNetworkNewEpisode(const ResPacketSaveGameData* res);
  void WaitNetworkNewEpisodeSendMap(const ResPacketSaveMapData* res);

  void OnPressButtonGamePlay();
  // A Lurivan level needs back tiles on every sub-board (the path runs over them); every other
  // level passes.
  bool CheckTestPlay() const;

  // The episode list value, the level list value and its entries (for the option menu and tests).
  std::int32_t EpisodeIndex() const;
  std::int32_t LevelIndex() const;
  ChainStep PendingStep() const { return pendingStep_; }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void Await(ChainStep step);
  void EndChain();
  void FailChain(std::string_view message);
  // A reply that cannot be read may or may not have been applied: the chain stops rather than
  // report a save it cannot vouch for.
  void FailUnreadable();
  void SendNewEpisodeMap();
  void SetModePanel(GoalTarget target);

  ChainStep pendingStep_ = ChainStep::None;
  float waitedSeconds_ = 0;
  bool started_ = false;
};

}  // namespace game
