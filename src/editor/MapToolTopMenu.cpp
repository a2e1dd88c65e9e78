/*
 * Runs the editor's top bar over the shared level in MapData::main: widget callbacks write into
 * that level, and ShowLevel pushes it back into the widgets without firing those callbacks again.
 * Saving is a chain of server requests in which each reply handler starts the next request: game
 * row, optional clearing of the old maps, one request per board, then a reload of both. Uploading
 * a new episode is a second chain with the same pattern. Both share pendingStep_, so one runs at a
 * time, and OnUpdate ends a chain whose reply stays out too long.
 */
#include "editor/MapToolTopMenu.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/server/NetRequests.h"
#include "data/server/PacketBase.h"
#include "data/server/ReqPackets.h"
#include "editor/MapToolMainMenuMode.h"
#include "editor/MapToolManager.h"
#include "editor/MapToolUi.h"
#include "engine/app/App.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiImage.h"
#include "play/SFXIndex.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

using engine::Entity;
using engine::Vec2;

// Entry i names the GoalTarget with value i - 1, so NotAssign (-1) is entry 0. Reset and
// OnSelectDropDownGameMode convert with that offset; reordering the names or the enum alone would
// make the list select the wrong mode.
constexpr std::array<const char*, 12> GOAL_TARGET_NAMES{
    "NotAssign", "Score",           "BringDown", "Lurivan", "RescueVS", "RescueMouse",
    "RescueGingerMan", "BonusRoulette", "BonusScore", "Jelly",   "Digging",  "CollectCracker"};

// Shown for a null reply and also for a readable one that holds no row of the saved level.
constexpr std::string_view RELOAD_GAME_ERROR = "Reload game data error (Network)";
constexpr std::string_view RELOAD_MAP_ERROR = "Reload map data error (Network)";

// Creates an empty level on first use, so callers need no null check. The reference is good only
// until MapData::main is replaced, as ChangeLevel does; do not keep it across such a call.
MapData& Level() {
  if (!MapData::main) MapData::main = std::make_shared<MapData>();
  return *MapData::main;
}

// The reply handlers are bound to a weak handle: a bar destroyed with its scene while a request
// is on its way must not be called.
template <class T>
std::function<void(const T*)> Bind(MapToolTopMenu* menu, void (MapToolTopMenu::*handler)(const T*)) {
  return [self = engine::Ref<MapToolTopMenu>(menu), handler](const T* res) {
    if (MapToolTopMenu* m = self.Get()) (m->*handler)(res);
  };
}

void OpenAlarm(std::string_view message) {
  PopupManager::Instance().OpenCommonPopup(PopupType::PopupCommonAlarm, "Error", std::string(message));
}

// Text for the failure messages. The switch has no default, so a compiler can warn when a new step
// is added without a name; None yields an empty string.
const char* StepName(MapToolTopMenu::ChainStep step) {
  switch (step) {
    case MapToolTopMenu::ChainStep::SaveGame:
      return "save_game";
    case MapToolTopMenu::ChainStep::ClearAllMap:
      return "clear all maps";
    case MapToolTopMenu::ChainStep::SaveMap:
      return "save_map";
    case MapToolTopMenu::ChainStep::ReloadGame:
      return "reload game (load_game)";
    case MapToolTopMenu::ChainStep::ReloadMap:
      return "reload map (load_map)";
    case MapToolTopMenu::ChainStep::NewEpisodeGame:
      return "new episode save_game";
    case MapToolTopMenu::ChainStep::NewEpisodeMap:
      return "new episode save_map";
    case MapToolTopMenu::ChainStep::None:
      break;
  }
  return "";
}

}  // namespace

// Builds the widgets and stores them in the component's fields, which OnStart and InitUI then rely
// on. The listeners sit on widgets below the bar itself and take a plain pointer; popup and
// network callbacks, which may come after the bar is gone, go through a Ref instead.
MapToolTopMenu& MapToolTopMenu::Create(Entity& parent) {
  using namespace MapToolUi;
  Entity& bar = Panel("TopMenu", parent, {0, 320}, {1280, 80}).GetEntity();
  auto& menu = bar.AddComponent<MapToolTopMenu>();
  MapToolTopMenu* m = &menu;

  engine::Dropdown& episode = MakeDropdown("DropDownEpisode", bar, {-540, 18}, {190, 30});
  episode.onValueChanged.AddListener([m](int i) { m->OnSelectDropDownEpisode(i); });
  menu.DropDownEpisode = &episode;
  MakeButton("ButtonPrevLevel", bar, {-565, -20}, {40, 30}, "<").onClick.AddListener([m] { m->OnPressButtonPrevLevel(); });
  engine::Dropdown& level = MakeDropdown("DropDownLevel", bar, {-485, -20}, {110, 30});
  level.onValueChanged.AddListener([m](int i) { m->OnSelectDropDownLevel(i); });
  menu.DropDownLevel = &level;
  MakeButton("ButtonNextLevel", bar, {-405, -20}, {40, 30}, ">").onClick.AddListener([m] { m->OnPressButtonNextLevel(); });

  Label("LabelMode", bar, {-385, 18}, {60, 30}, "Mode", 16);
  engine::Dropdown& mode = MakeDropdown("DropDownGameMode", bar, {-250, 18}, {160, 30});
  mode.onValueChanged.AddListener([m](int i) { m->OnSelectDropDownGameMode(i); });
  menu.DropDownGameMode = &mode;
  engine::Dropdown& moves = MakeDropdown("DropDownMoveCount", bar, {-250, -20}, {160, 30});
  moves.onValueChanged.AddListener([m](int i) { m->OnSelectDropDownMoveCount(i); });
  menu.DropDownMoveCount = &moves;

  engine::Toggle& scoreToggle = MakeToggle("ToggleScore", bar, {-110, 18}, {110, 30}, "Score");
  scoreToggle.onValueChanged.AddListener([m](bool on) { m->ToggleScoreDetailPanel(on); });
  Entity& scores = Panel("ObjScorePanel", bar, {-110, -60}, {120, 110}).GetEntity();
  // The rows sit at y 34, 0 and -34. The listener captures i by value, so it still knows its own
  // row after the loop has ended.
  for (std::int32_t i = 0; i < 3; ++i) {
    engine::InputField& field = MakeInput("InputScore" + std::to_string(i + 1), scores,
                                          {0, 34 - 34 * static_cast<float>(i)}, {110, 30});
    field.onEndEdit.AddListener([m, i](const std::string&) { m->OnValueChangedInputScore(i); });
    menu.InputTextScore[static_cast<std::size_t>(i)] = &field;
  }
  // Hidden to match the score toggle, which starts off; from here on ToggleScoreDetailPanel keeps
  // the two in step.
  scores.SetActive(false);
  menu.ObjScorePanel = &scores;

  for (std::size_t i = 0; i < MapData::MaxCollect; ++i) {
    // Holders are 64 wide at a step of 70, so x runs 10, 80, 150 and so on with a gap of 6 between
    // neighbours.
    Entity& holder = Node("CollectInfo" + std::to_string(i), bar, {10 + 70 * static_cast<float>(i), 0}, {64, 70});
    menu.ImageCollectBlock[i] = &Picture("Icon", holder, {0, 10}, {46, 46}, "");
    menu.TextCollectCount[i] = &Label("Count", holder, {0, -26}, {64, 20}, "", 15);
    menu.ObjCollectInfos[i] = &holder;
  }

  Entity& modes = Node("ModeSubMenus", bar, {330, 0}, {140, 70});
  // These panels all lie on the same spot, so at most one may be active. They start hidden, and
  // SetModePanel does the switching.
  auto modePanel = [&](const char* name, const char* caption) {
    Entity& p = Panel(name, modes, {0, 0}, {140, 60}, {0.25f, 0.3f, 0.4f, 1}).GetEntity();
    Label("Caption", p, {0, 0}, {140, 60}, caption, 15);
    p.SetActive(false);
    return &p;
  };
  menu.ModeSubMenuBonus = modePanel("ModeSubMenuBonus", "Bonus");
  menu.ModeSubMenuBringDown = modePanel("ModeSubMenuBringDown", "Bring down");
  menu.ModeSubMenuDigging = modePanel("ModeSubMenuDigging", "Digging");
  menu.ModeSubMenuRescueVS = modePanel("ModeSubMenuRescueVS", "Rescue VS");
  menu.ModeSubMenuLurivan = modePanel("ModeSubMenuLurivan", "Lurivan");

  engine::Button& save = MakeButton("ButtonSaveMobile", bar, {460, 18}, {100, 30}, "Save");
  save.onClick.AddListener([m] { m->OnPressButtonSaveMobile(); });
  menu.ButtonSaveMobile = &save;
  engine::Button& play = MakeButton("ButtonPlay", bar, {570, 18}, {100, 30}, "Play");
  play.onClick.AddListener([m] { m->OnPressButtonGamePlay(); });
  menu.ButtonPlay = &play;
  MakeButton("ButtonNewEpisode", bar, {515, -20}, {210, 30}, "New episode").onClick.AddListener([m] {
    m->OnPressButtonNewEpisode();
  });
  menu.TextEditorLogPrev = &Label("TextEditorLogPrev", bar, {-480, -52}, {300, 18}, "", 12);
  menu.TextEditorLogLast = &Label("TextEditorLogLast", bar, {-180, -52}, {300, 18}, "", 12);
  return menu;
}

// The map copies the panel refs, so this has to run after Create has filled them. Some goals share
// a panel: both bonus goals use the bonus one, and CollectCracker uses the one of BringDown. A
// goal without an entry, such as Score or Jelly, shows no panel. The flag keeps a second call from
// resetting the lists.
void MapToolTopMenu::OnStart() {
  if (started_) return;
  started_ = true;
  dicModeSubMenu[GoalTarget::BringDown] = ModeSubMenuBringDown;
  dicModeSubMenu[GoalTarget::Lurivan] = ModeSubMenuLurivan;
  dicModeSubMenu[GoalTarget::RescueVS] = ModeSubMenuRescueVS;
  dicModeSubMenu[GoalTarget::BonusRoulette] = ModeSubMenuBonus;
  dicModeSubMenu[GoalTarget::BonusScore] = ModeSubMenuBonus;
  dicModeSubMenu[GoalTarget::Digging] = ModeSubMenuDigging;
  dicModeSubMenu[GoalTarget::CollectCracker] = ModeSubMenuBringDown;
  InitUI();
}

// Fills the lists with starting entries. The level entries are placeholders numbered from 1 until
// ResetLevelList writes the real level ids; the mode and move lists are not refilled elsewhere in
// the class. Clearing before filling lets it run again without doubling entries.
void MapToolTopMenu::InitUI() {
  if (engine::Dropdown* level = DropDownLevel.Get()) {
    level->options.clear();
    for (std::int32_t n = 1; n <= LIST_COUNT; ++n) level->options.push_back("LEVEL " + std::to_string(n));
    level->RefreshShownValue();
  }
  if (engine::Dropdown* mode = DropDownGameMode.Get()) {
    mode->options.assign(GOAL_TARGET_NAMES.begin(), GOAL_TARGET_NAMES.end());
    mode->RefreshShownValue();
  }
  if (engine::Dropdown* moves = DropDownMoveCount.Get()) {
    moves->options.clear();
    for (std::int32_t n = 1; n <= LIST_COUNT; ++n) moves->options.push_back(std::to_string(n) + " MOVE");
    moves->RefreshShownValue();
  }
  for (auto& holder : ObjCollectInfos) {
    if (Entity* e = holder.Get()) e->SetActive(false);
  }
  for (auto* log : {TextEditorLogPrev.Get(), TextEditorLogLast.Get()}) {
    if (log != nullptr) log->text.clear();
  }
}

void MapToolTopMenu::ResetEpisodeList(std::int32_t maxSize) {
  if (engine::Dropdown* episode = DropDownEpisode.Get()) {
    episode->options.clear();
    for (std::int32_t i = 1; i <= maxSize; ++i) {
      // With L levels per episode, the second entry (i = 2) reads "2 (L+1~2L)", because level ids
      // are numbered from 1 across all episodes.
      episode->options.push_back(std::to_string(i) + " (" + std::to_string(LEVELS_PER_EPISODE * (i - 1) + 1) + "~" +
                                 std::to_string(LEVELS_PER_EPISODE * i) + ")");
    }
    episode->RefreshShownValue();
  }
  ResetLevelList(0, 1);
}

// Rewrites the level list as LEVELS_PER_EPISODE consecutive ids from startLevel. The episode
// argument is not used; the caller has already turned it into the start id.
void MapToolTopMenu::ResetLevelList(std::int32_t /*episode*/, std::int32_t startLevel) {
  if (engine::Dropdown* level = DropDownLevel.Get()) {
    level->options.clear();
    for (std::int32_t i = 0; i < LEVELS_PER_EPISODE; ++i) {
      const std::int32_t gid = startLevel + i;
      std::string entry = "LEVEL " + std::to_string(gid);
      auto record = MapData::dicServerGameData.find(gid);
      // The mark goes only to levels the server knows but that have no mode (-1). An id without a
      // server record stays unmarked. RecvReloadCurrentMapData strips the mark again after a save.
      if (record != MapData::dicServerGameData.end() && record->second.game_mode == -1) entry += NO_MODE_MARK;
      level->options.push_back(std::move(entry));
    }
    level->RefreshShownValue();
  }
  // Ids start at 1, so 0 means that the current data belongs to no entry of the new list until
  // ChangeLevel loads one.
  Level().gid = 0;
  RefreshSaveAndPlayButtonInteractive();
}

std::int32_t MapToolTopMenu::EpisodeIndex() const {
  const engine::Dropdown* episode = DropDownEpisode.Get();
  return episode != nullptr ? episode->Value() : 0;
}

std::int32_t MapToolTopMenu::LevelIndex() const {
  const engine::Dropdown* level = DropDownLevel.Get();
  return level != nullptr ? level->Value() : 0;
}

// Rebuilds the list first, then loads the episode's first level directly. The list value is set
// without notification afterwards, since a notifying set could load the same level a second time.
void MapToolTopMenu::OnSelectDropDownEpisode(std::int32_t index) {
  ResetLevelList(index, LEVELS_PER_EPISODE * index + 1);
  OnSelectDropDownLevel(0);
  if (engine::Dropdown* level = DropDownLevel.Get()) level->SetValueWithoutNotify(0);
}

void MapToolTopMenu::OnSelectDropDownLevel(std::int32_t index) {
  // Zero-based list positions become a one-based id: with L levels per episode, episode index 2
  // and level index 4 give 2L + 5. The episode comes from the dropdown, so that must already hold
  // its new value.
  ChangeLevel(LEVELS_PER_EPISODE * EpisodeIndex() + index + 1);
}

void MapToolTopMenu::OnPressButtonPrevLevel() {
  if (engine::Dropdown* level = DropDownLevel.Get(); level != nullptr && level->Value() > 0) {
    // Setting the value with notification is what loads the level, through OnSelectDropDownLevel.
    // At the first entry nothing happens; the button does not step into the previous episode.
    level->SetValue(level->Value() - 1);
  }
}

void MapToolTopMenu::OnPressButtonNextLevel() {
  // The + 1 keeps the new value inside the list: with 50 entries the last step goes from 48 to 49,
  // and at 49 the press is ignored. An empty list is covered too, as 0 + 1 is not below 0.
  if (engine::Dropdown* level = DropDownLevel.Get();
      level != nullptr && level->Value() + 1 < static_cast<int>(level->options.size())) {
    level->SetValue(level->Value() + 1);
  }
}

// The new level must be in MapData::main before ShowLevel runs, because that reads the level from
// there and not from an argument.
void MapToolTopMenu::ChangeLevel(std::int32_t gid) {
  MapData::main = std::make_shared<MapData>(gid);
  MapToolManager::Instance().ChangeLevel();
  ShowLevel();
}

void MapToolTopMenu::ShowLevel() {
  MapToolManager& manager = MapToolManager::Instance();
  MapData& level = Level();
  if (MapToolMainMenuMode* mode = manager.modeParamMenu.Get()) {
    // Sub-level lists are refreshed only for Lurivan and Digging, the two goals that
    // OnPressButtonSave lets keep more than one board.
    if (level.target == GoalTarget::Lurivan) mode->ResetSubLevelList(level.SubMapCount());
    if (level.target == GoalTarget::Digging) {
      mode->ResetSubLevelListDiggingMode(level.SubMapCount());
      mode->SetDiggingDirection(level.diggingScrollDirection);
    }
  }
  Reset();
  RefreshCollect();
  RefreshSaveAndPlayButtonInteractive();
}

// Copies the level into the widgets. Every setter here is the one without notification; otherwise
// the callbacks would write back into the level while it is being shown, and the move list would
// overwrite orgMoveCount.
void MapToolTopMenu::Reset() {
  const MapData& level = Level();
  if (engine::Dropdown* mode = DropDownGameMode.Get()) mode->SetValueWithoutNotify(static_cast<int>(level.target) + 1);
  SetModePanel(level.target);
  // Entry 0 is one move, so 30 moves select entry 29; OnSelectDropDownMoveCount adds the 1 back.
  if (engine::Dropdown* moves = DropDownMoveCount.Get()) moves->SetValueWithoutNotify(level.moveCount - 1);
  for (std::size_t i = 0; i < InputTextScore.size(); ++i) {
    if (engine::InputField* field = InputTextScore[i].Get()) field->SetTextWithoutNotify(std::to_string(level.scorePoint[i]));
  }
}

void MapToolTopMenu::RefreshCollect() {
  const MapData& level = Level();
  const MapToolManager& manager = MapToolManager::Instance();
  for (std::size_t i = 0; i < MapData::MaxCollect; ++i) {
    Entity* holder = ObjCollectInfos[i].Get();
    if (holder == nullptr) continue;
    const MapDataCollectBlock& goal = level.collectBlocks[i];
    // The sprite is looked up only for a goal with a count. A goal whose block type has no sprite
    // is hidden like an empty one, so a slot with a missing sprite does not mean its count is 0.
    engine::SpriteRef sprite = goal.count != 0 ? manager.GetBlockSprite(goal.blockType) : engine::SpriteRef{};
    if (goal.count == 0 || !sprite) {
      holder->SetActive(false);
      continue;
    }
    holder->SetActive(true);
    if (engine::Text* count = TextCollectCount[i].Get()) count->text = std::to_string(goal.count);
    if (engine::UiImage* icon = ImageCollectBlock[i].Get()) icon->sprite = sprite;
  }
}

// A level without a mode can be neither saved nor played from the bar. Whatever changes the target
// or replaces the level has to call this, or the buttons keep their old state.
void MapToolTopMenu::RefreshSaveAndPlayButtonInteractive() {
  const bool hasMode = Level().target != GoalTarget::NotAssign;
  for (auto* button : {ButtonSaveMobile.Get(), ButtonPlay.Get()}) {
    if (button != nullptr) button->SetInteractable(hasMode);
  }
}

void MapToolTopMenu::SetModePanel(GoalTarget target) {
  // Hiding runs as a full pass of its own before one panel is shown. With a single loop that set
  // each panel by comparing its key, BonusRoulette would show the shared bonus panel and the
  // BonusScore entry would hide it again.
  for (auto& [kind, panel] : dicModeSubMenu) {
    if (Entity* p = panel.Get()) p->SetActive(false);
  }
  if (auto it = dicModeSubMenu.find(target); it != dicModeSubMenu.end()) {
    if (Entity* p = it->second.Get()) p->SetActive(true);
  }
}

void MapToolTopMenu::OnSelectDropDownGameMode(std::int32_t index) {
  // Accepted entries run from 0 (NotAssign) to CollectCracker + 1, which keeps the cast below
  // within the enum's values.
  if (index < 0 || index > static_cast<std::int32_t>(GoalTarget::CollectCracker) + 1) return;
  Level().target = static_cast<GoalTarget>(index - 1);
  SetModePanel(Level().target);
  RefreshSaveAndPlayButtonInteractive();
}

void MapToolTopMenu::OnSelectDropDownMoveCount(std::int32_t index) {
  if (index < 0) return;
  Level().moveCount = index + 1;
  // The original count follows the edited one, so both hold the same number after a choice: entry
  // 29 sets both to 30.
  Level().orgMoveCount = index + 1;
}

void MapToolTopMenu::OnValueChangedInputScore(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(InputTextScore.size())) return;
  engine::InputField* field = InputTextScore[static_cast<std::size_t>(index)].Get();
  if (field == nullptr) return;
  const std::string& text = field->GetText();
  // An emptied field leaves the stored score as it was, whereas text that is not a valid integer
  // sets it to 0.
  if (text.empty()) return;
  Level().scorePoint[static_cast<std::size_t>(index)] = MapToolUi::ParseInt(text).value_or(0);
}

void MapToolTopMenu::ToggleScoreDetailPanel(bool changed) {
  if (Entity* panel = ObjScorePanel.Get()) panel->SetActive(changed);
}

void MapToolTopMenu::OnPressButtonSaveMobile() {
  auto self = engine::Ref<MapToolTopMenu>(this);
  // The popup can outlive the bar, so the answer goes through a Ref and does nothing once the bar
  // is gone.
  PopupManager::Instance().OpenCommonPopup(PopupType::PopupCommonYesNo, "Save", "[Mobile] Save ?", {}, [self] {
    if (MapToolTopMenu* m = self.Get()) m->OnPopupSaveYes();
  });
}

void MapToolTopMenu::OnPopupSaveYes() { OnPressButtonSave(); }

// Starts the save chain. The request only goes out after the board list has its final shape,
// because the chosen path and the later board requests depend on its count.
void MapToolTopMenu::OnPressButtonSave() {
  // A running chain owns clearAllMap, reqSaveMapIndex and the loading overlay; a second start
  // would reset them under it.
  if (pendingStep_ != ChainStep::None) return;
  UIManager::Instance().ShowLoading();
  MapData& level = Level();
  // A level always saves at least one board: an empty one (marked new) when it has none.
  level.CurrentMapBoardData();
  // Goals other than Lurivan and Digging are saved with a single board. This comes before the
  // comparison with the server's count, so boards dropped here count as removed.
  if (level.SubMapCount() > 1 && level.target != GoalTarget::Lurivan && level.target != GoalTarget::Digging) {
    level.SetCurrentOneMap();
  }
  clearAllMap = false;
  // Saving boards one by one cannot remove surplus ones on the server. If it holds 3 and the level
  // now has 2, the server's maps are cleared first and both boards are marked new, so they are
  // sent with mid 0 instead of 1 and 2.
  if (level.SubMapCount() < level.receivedServerMapCount) {
    clearAllMap = true;
    for (MapBoardData& board : level.listBoardData) board.isNewMap = true;
  }
  ReqPacketSaveGameData req = ReqPacketSaveGameData::FromLevelRow(level.ToLevelRecord());
  req.type = level.isNewLevel ? "IN" : "UP";
  reqSaveMapIndex = 0;
  // The step is set before the request goes out, so the handler accepts the reply even if it
  // arrives during the Request call.
  Await(ChainStep::SaveGame);
  NetRequestSaveGameData::Request(std::move(req), Bind(this, &MapToolTopMenu::RecvSaveGameData));
}

// A reply that arrives while the chain is at another step, or while no chain runs, is ignored; the
// other handlers start with the same check.
void MapToolTopMenu::RecvSaveGameData(const ResPacketSaveGameData* res) {
  if (pendingStep_ != ChainStep::SaveGame) return;
  if (res == nullptr) return FailUnreadable();
  // The clearing has to be confirmed before the first board is sent, or it could wipe boards just
  // saved.
  if (clearAllMap) {
    Await(ChainStep::ClearAllMap);
    NetRequestSaveMapData::RequestClearAllMap(ReqPacketClearAllMapData(Level().gid),
                                              Bind(this, &MapToolTopMenu::RecvClearAllMapData));
    return;
  }
  RequestSaveMapData(reqSaveMapIndex);
}

void MapToolTopMenu::RecvClearAllMapData(const ResPacketSaveMapData* res) {
  if (pendingStep_ != ChainStep::ClearAllMap) return;
  if (res == nullptr) return FailUnreadable();
  RequestSaveMapData(reqSaveMapIndex);
}

void MapToolTopMenu::RequestSaveMapData(std::int32_t subMapIndex) {
  MapData& level = Level();
  if (subMapIndex < 0 || subMapIndex >= level.SubMapCount()) return;
  MapBoardData& board = level.listBoardData[static_cast<std::size_t>(subMapIndex)];
  // A new board goes out with mid 0, an existing one with its position counted from 1: the board
  // at index 2 is sent as mid 3.
  const std::int32_t mid = board.isNewMap ? 0 : subMapIndex + 1;
  ReqPacketSaveMapData req = ReqPacketSaveMapData::FromMapRow(board.ToMapRecord(level.gid, mid, level.target));
  req.gid = level.gid;
  req.mid = mid;
  board.isNewMap = false;
  Await(ChainStep::SaveMap);
  NetRequestSaveMapData::Request(std::move(req), Bind(this, &MapToolTopMenu::RecvSaveMapData));
}

// Boards go out one at a time, the next only after the last was answered. With 3 boards the index
// goes 1, 2, 3, and at 3 the chain moves on to reading the level back.
void MapToolTopMenu::RecvSaveMapData(const ResPacketSaveMapData* res) {
  if (pendingStep_ != ChainStep::SaveMap) return;
  if (res == nullptr) return FailUnreadable();
  ++reqSaveMapIndex;
  if (reqSaveMapIndex < Level().SubMapCount()) {
    RequestSaveMapData(reqSaveMapIndex);
    return;
  }
  Await(ChainStep::ReloadGame);
  NetRequestLoadGameData::Request(Level().gid, Bind(this, &MapToolTopMenu::RecvReloadCurrentGameData));
}

void MapToolTopMenu::RecvReloadCurrentGameData(const ResPacketLoadGameData* res) {
  if (pendingStep_ != ChainStep::ReloadGame) return;
  MapData& level = Level();
  // Every save step has been answered by now, so the next save of this level goes out as "UP",
  // even if the reload itself fails.
  level.isNewLevel = false;
  std::vector<PacketGameLevelData> rows;
  if (res != nullptr) {
    for (PacketGameLevelData& row : ReadPacketRows<PacketGameLevelData>(res->game)) {
      // Keeps only the rows of the saved level, so rows.front() below is that level's record
      // whatever else the reply holds.
      if (row.gid == level.gid) rows.push_back(std::move(row));
    }
  }
  if (rows.empty()) {
    EndChain();
    OpenAlarm(RELOAD_GAME_ERROR);
    return;
  }
  // The first level saved to an empty server has no record to replace: the reloaded one is it.
  if (MapData::dicServerGameData.count(level.gid) == 0) {
    MapData::dicServerGameData[level.gid] = rows.front();
  } else {
    MapData::UpdateServerGameData(level.gid, rows);
  }
  // The next save compares its board count with this number to decide whether the server's maps
  // must be cleared first.
  level.receivedServerMapCount = rows.front().map_count;
  Await(ChainStep::ReloadMap);
  NetRequestLoadMapData::Request(level.gid, Bind(this, &MapToolTopMenu::RecvReloadCurrentMapData));
}

void MapToolTopMenu::RecvReloadCurrentMapData(const ResPacketLoadMapData* res) {
  if (pendingStep_ != ChainStep::ReloadMap) return;
  const std::int32_t gid = Level().gid;
  std::vector<PacketGameMapData> rows;
  if (res != nullptr) {
    for (PacketGameMapData& row : ReadPacketRows<PacketGameMapData>(res->map)) {
      if (row.gid == gid) rows.push_back(std::move(row));
    }
  }
  // The chain ends before the outcome is examined, so the overlay is gone on both the error path
  // and the success path.
  EndChain();
  if (rows.empty()) {
    OpenAlarm(RELOAD_MAP_ERROR);
    return;
  }
  MapData::UpdateServerMapData(gid, rows);
  if (engine::Dropdown* list = DropDownLevel.Get()) {
    const int index = list->Value();
    if (index >= 0 && index < static_cast<int>(list->options.size())) {
      std::string& entry = list->options[static_cast<std::size_t>(index)];
      // The saved level has a mode now, so its mark goes: "LEVEL 7 X" has 9 characters and is cut
      // by 2 to "LEVEL 7". Entries without the mark are left alone.
      if (entry.ends_with(NO_MODE_MARK)) entry.resize(entry.size() - NO_MODE_MARK.size());
      list->RefreshShownValue();
    }
  }
  MapToolManager::Instance().SetMessageLog(std::string(SAVED_MESSAGE));
}

void MapToolTopMenu::OnPressButtonNewEpisode() {
  auto self = engine::Ref<MapToolTopMenu>(this);
  PopupManager::Instance().OpenCommonPopup(PopupType::PopupCommonYesNo, "Really?", "Makes 45Level. Proces ?", {},
                                           [self] {
                                             if (MapToolTopMenu* m = self.Get()) m->OnPressNewEpisodeYes();
                                           });
}

// Starts the upload chain: first a game row for each level of the episode, then a map for each. It
// has its own two counters but shares pendingStep_ with the save, so it does not start during one.
void MapToolTopMenu::OnPressNewEpisodeYes() {
  if (pendingStep_ != ChainStep::None) return;
  UIManager::Instance().ShowLoading();
  newEpisodeSubLevelIndex = 0;
  newEpisodeSubMapIndex = 0;
  // Has to come before the uploads, because SendNewEpisodeMap takes the front board of the current
  // level for the new maps.
  MapToolManager::Instance().MapDataReset();
  SendNewEpisode();
}

// Sends one blank level and returns; WaitNetworkNewEpisode raises the index and calls it again.
// Once the index reaches LEVELS_PER_EPISODE, the maps follow.
void MapToolTopMenu::SendNewEpisode() {
  if (newEpisodeSubLevelIndex >= LEVELS_PER_EPISODE) {
    SendNewEpisodeMap();
    return;
  }
  MapData blank;
  // New ids follow those of the existing episodes: with L levels per episode and MaxEpisode 3, the
  // first is 3L + 1. SendNewEpisodeMap repeats the formula, so MaxEpisode must not change while
  // the chain runs, or maps and levels would no longer match.
  blank.gid = LEVELS_PER_EPISODE * MapData::MaxEpisode + newEpisodeSubLevelIndex + 1;
  blank.target = GoalTarget::NotAssign;
  blank.collectBlocks = {};
  ReqPacketSaveGameData req = ReqPacketSaveGameData::FromLevelRow(blank.ToLevelRecord());
  req.type = "IN";
  Await(ChainStep::NewEpisodeGame);
  NetRequestSaveGameData::Request(std::move(req), Bind(this, &MapToolTopMenu::WaitNetworkNewEpisode));
}

void MapToolTopMenu::WaitNetworkNewEpisode(const ResPacketSaveGameData* res) {
  if (pendingStep_ != ChainStep::NewEpisodeGame) return;
  if (res == nullptr) return FailUnreadable();
  ++newEpisodeSubLevelIndex;
  SendNewEpisode();
}

void MapToolTopMenu::SendNewEpisodeMap() {
  if (newEpisodeSubMapIndex >= LEVELS_PER_EPISODE) {
    // The chain is closed before the data is loaded again, so the step timeout does not run on
    // during that load.
    EndChain();
    MapToolManager::Instance().WaitLoadData();
    return;
  }
  const std::int32_t gid = LEVELS_PER_EPISODE * MapData::MaxEpisode + newEpisodeSubMapIndex + 1;
  // With an empty board list a default board is sent. The conditional yields a temporary, and
  // binding it to the const reference keeps it alive to the end of the function.
  const MapBoardData& first = Level().listBoardData.empty() ? MapBoardData{} : Level().listBoardData.front();
  ReqPacketSaveMapData req = ReqPacketSaveMapData::FromMapRow(first.ToMapRecord(gid, 0, GoalTarget::NotAssign));
  req.gid = gid;
  req.mid = 0;
  Await(ChainStep::NewEpisodeMap);
  NetRequestSaveMapData::Request(std::move(req), Bind(this, &MapToolTopMenu::WaitNetworkNewEpisodeSendMap));
}

void MapToolTopMenu::WaitNetworkNewEpisodeSendMap(const ResPacketSaveMapData* res) {
  if (pendingStep_ != ChainStep::NewEpisodeMap) return;
  if (res == nullptr) return FailUnreadable();
  ++newEpisodeSubMapIndex;
  SendNewEpisodeMap();
}

// Looks on each board for one cell with a value above 0 and stops both loops at the first. One
// board without such a cell fails the level, and so does a Lurivan level with no boards.
// MapData::main is dereferenced directly and must exist.
bool MapToolTopMenu::CheckTestPlay() const {
  const MapData& level = *MapData::main;
  if (level.target != GoalTarget::Lurivan) return true;
  for (const MapBoardData& board : level.listBoardData) {
    bool backTile = false;
    for (std::int32_t x = 0; x < MapData::MaxWidth && !backTile; ++x) {
      for (std::int32_t y = 0; y < MapData::MaxHeight && !backTile; ++y) backTile = board.rockCandyTile[x][y] > 0;
    }
    if (!backTile) return false;
  }
  return !level.listBoardData.empty();
}

void MapToolTopMenu::OnPressButtonGamePlay() {
  SoundSFX::Play(SFXIndex::ButtonClick);
  // Called for its side effect: it creates MapData::main if there is none, which CheckTestPlay
  // needs.
  Level();
  if (!CheckTestPlay()) {
    OpenAlarm("0 BackTile");
    return;
  }
  MapToolManager::Instance().InitTestGamePlay();
  SceneControlManager::Instance().LoadScene(SceneType::Game, SceneChangeEffect::Color, {0, 0, 0, 0});
  engine::App::SetCurrentWindowSize(TEST_PLAY_WIDTH, TEST_PLAY_HEIGHT, false);
}

// Restarts the clock with each request, so the limit applies to one reply and not to the whole
// chain; a long episode upload may take far longer than STEP_TIMEOUT_SECONDS.
void MapToolTopMenu::Await(ChainStep step) {
  pendingStep_ = step;
  waitedSeconds_ = 0;
}

// The one place that returns the bar to idle. A chain that stops without it would keep the overlay
// up and block the next save until the timeout.
void MapToolTopMenu::EndChain() {
  pendingStep_ = ChainStep::None;
  waitedSeconds_ = 0;
  UIManager::Instance().HideLoading();
}

void MapToolTopMenu::FailChain(std::string_view message) {
  EndChain();
  OpenAlarm(message);
  MapToolManager::Instance().SetMessageLog(std::string(message));
}

void MapToolTopMenu::FailUnreadable() {
  // The step name is read while the argument is built, before FailChain resets the step to None.
  FailChain("Unreadable reply from the content server (" + std::string(StepName(pendingStep_)) +
            "); the level is kept as edited, save again");
}

void MapToolTopMenu::OnUpdate() {
  if (pendingStep_ == ChainStep::None) return;
  // Wall time: the overlay pauses nothing, and a request's wait is real seconds.
  waitedSeconds_ += engine::Time::UnscaledDelta();
  if (waitedSeconds_ < STEP_TIMEOUT_SECONDS) return;
  // Taken before FailChain, which clears the step this name comes from.
  const std::string step = StepName(pendingStep_);
  FailChain("No reply from the content server (" + step + "); the level is kept as edited, save again");
}

}  // namespace game
