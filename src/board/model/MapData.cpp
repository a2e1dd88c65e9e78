/*
 * Keeps the level records and their map records in stores keyed by level number, and builds
 * MapData objects from them. The Receive and Update methods fill the stores, level records first,
 * since map records are accepted only for a known level. Build reads the level record, then its
 * boards through MapBoardData::Read, then the goal settings; LoadForPlay adds the checks a
 * playable level needs. ToLevelRecord and MapBoardData::ToMapRecord go the other way, for storing
 * an edited level.
 */
#include "board/model/MapData.h"

#include <algorithm>
#include <utility>

#include "board/model/LevelText.h"
#include "board/model/MapDataHooks.h"
#include "data/server/ServerDataTable.h"
#include "data/util/Utils.h"

namespace game {

using level_text::Split;

// The index counts from 0, one less than the record's mid. An index without a record gives null,
// which the caller must handle.
const PacketGameMapData* MapRecordArray::At(std::int32_t index) const {
  auto it = records.find(index);
  return it == records.end() ? nullptr : &it->second;
}

MapData::MapData() { Reset(); }

// A failed build leaves the defaults from Reset in place and puts the reason into loadError_, so
// the object is usable but is not the requested level.
MapData::MapData(std::int32_t newGid) : MapData() {
  auto built = Build(newGid);
  if (built) {
    *this = std::move(built.Value());
  } else {
    loadError_ = built.ErrorText();
  }
}

void MapData::Reset() {
  reducingMoveCount = 0;
  target = GoalTarget::Score;
  moveCount = orgMoveCount = 30;
  scorePoint = {1000, 3000, 5000};
  dropBringDownProb = DEFAULT_DROP_BRING_DOWN_PROB;
  for (auto& goal : collectBlocks) goal = MapDataCollectBlock();
  listBoardData.clear();
  listBoardData.emplace_back();
  currentBoardDataIndex = 0;
  currentLineDataIndex = 0;
}

// Three cases end early with success: an empty store gives a default level marked as new, an
// unknown number gives plain defaults, and in the map tool a level without map records is reported
// through the hooks. A caller that needs a real level should use LoadForPlay.
engine::Result<MapData> MapData::Build(std::int32_t newGid) {
  MapData level;
  if (dicServerGameData.empty()) {
    level.isNewLevel = true;
    level.CurrentMapBoardData().isNewMap = true;
    return level;
  }
  const auto found = dicServerGameData.find(newGid);
  if (found == dicServerGameData.end()) return level;
  const PacketGameLevelData& r = found->second;
  level.receivedServerMapCount = r.map_count;
  level.gid = r.gid;
  level.target = static_cast<GoalTarget>(r.game_mode);
  // The number was already stored as the target above, so an unknown kind is kept and only noted.
  if (r.game_mode < static_cast<std::int32_t>(GoalTarget::Score) || r.game_mode >= static_cast<std::int32_t>(GoalTarget::Max)) {
    level_text::NoteDefault({r.gid, 0, "game_mode"}, "a goal kind the game does not know", std::to_string(r.game_mode),
                            "a level no goal completes");
  }
  level.moveCount = level.orgMoveCount = r.move_count;
  level.scorePoint = {r.star_point_1, r.star_point_2, r.star_point_3};
  level.bonusOpenConditionLevel = r.res_level;
  level.bonusOpenConditionStarCount = r.res_star;
  if (!r.collect_data.empty()) {
    if (auto status = level.ReadCollectData(r.collect_data); !status) return engine::Error{status.ErrorText()};
  }
  // Removes the default board that Reset added; otherwise it would stand in front of the boards
  // read below. A level without map records ends with an empty list.
  level.listBoardData.clear();
  level.currentBoardDataIndex = level.currentLineDataIndex = 0;

  const auto maps = dicArrayServerMapData.find(level.gid);
  const MapDataHooks& hooks = MapDataHooks::Get();
  if (hooks.isMapToolScene && hooks.isMapToolScene() && maps == dicArrayServerMapData.end()) {
    if (hooks.openCommonAlarm) hooks.openCommonAlarm(MAP_DATA_LOST_TITLE, MAP_DATA_LOST_MESSAGE);
    if (hooks.mapToolMapDataReset) hooks.mapToolMapDataReset();
    return level;
  }
  if (maps != dicArrayServerMapData.end()) {
    // Boards are appended, not placed by index: with records at 0 and 2 only, the list holds two
    // boards. One unreadable board fails the level.
    for (const auto& [index, record] : maps->second.records) {
      auto board = MapBoardData::Read(record);
      if (!board) return engine::Error{board.ErrorText()};
      level.listBoardData.push_back(std::move(board.Value()));
    }
  }
  // Has to come after the target is set, because ReadMapMode uses it to decide which items apply.
  if (!r.map_mode.empty()) {
    if (auto status = level.ReadMapMode(r.map_mode); !status) return engine::Error{status.ErrorText()};
  }
  level.isNewLevel = false;
  return level;
}

// Looks the number up first, since Build answers an unknown number with a default level and not
// with an error. The errors count boards from 1.
engine::Result<MapData> MapData::LoadForPlay(std::int32_t newGid) {
  const std::string level = "level " + std::to_string(newGid) + ": ";
  if (dicServerGameData.find(newGid) == dicServerGameData.end()) {
    return engine::Error{level + "there is no level record for this number"};
  }
  auto built = Build(newGid);
  if (!built) return built;
  const MapData& data = built.Value();
  if (data.listBoardData.empty()) return engine::Error{level + "the level has no map record, so no board"};
  if (data.target == GoalTarget::Digging && (data.diggingScrollDirection < 1 || data.diggingScrollDirection > 4)) {
    return engine::Error{level + "map_mode: a digging level's direction must be 1 to 4: \"Direction:" +
                         std::to_string(data.diggingScrollDirection) + "\""};
  }
  // The board build writes a figure into every cell of its footprint, which must stay on the board.
  for (std::size_t s = 0; s < data.listBoardData.size(); ++s) {
    const MapBoardData& board = data.listBoardData[s];
    for (std::int32_t x = 0; x < board.width; ++x) {
      for (std::int32_t y = 0; y < board.height; ++y) {
        const RescueGingerManSize figure = board.rescueGinerManSize[x][y];
        if (figure == RescueGingerManSize::Null) continue;
        const std::int32_t w = Utils::GetRescueGingerManSizeWidth(figure);
        const std::int32_t h = Utils::GetRescueGingerManSizeHeight(figure);
        // A figure reaches right from x and towards smaller y. On a board 9 wide, a figure 2 wide
        // and 3 high fits at (7, 2), as 7 + 2 = 9 and 2 - 3 + 1 = 0; at (7, 1) the second sum is
        // -1 and the level is refused.
        if (x + w > board.width || y - h + 1 < 0) {
          return engine::Error{level + "board " + std::to_string(s + 1) + ": board_data: the rescue figure at (" +
                               std::to_string(x) + ", " + std::to_string(y) + ") reaches outside the board: \"RB" +
                               std::to_string(w) + std::to_string(h) + "\""};
        }
      }
    }
  }
  return built;
}

// Returns the first board when the index is out of range, and creates one when there is none, so
// the call can change the list. The reference ends when the list is cleared.
MapBoardData& MapData::CurrentMapBoardData() {
  if (currentBoardDataIndex >= 0 && currentBoardDataIndex < SubMapCount()) {
    return listBoardData[static_cast<std::size_t>(currentBoardDataIndex)];
  }
  if (listBoardData.empty()) {
    listBoardData.emplace_back();
    listBoardData.back().isNewMap = true;
  }
  return listBoardData.front();
}

GoalTarget MapData::GetGoalTarget(std::int32_t level) {
  const auto it = dicServerGameData.find(level);
  return it == dicServerGameData.end() ? GoalTarget::Score : static_cast<GoalTarget>(it->second.game_mode);
}

bool MapData::IsHardLevel(std::int32_t level) {
  const auto it = dicServerGameData.find(level);
  return it != dicServerGameData.end() && (it->second.res_level == 1 || it->second.res_level == 3);
}

bool MapData::IsCollectMakeSpecial(std::int32_t level) {
  const auto it = dicServerGameData.find(level);
  if (it == dicServerGameData.end() || it->second.game_mode != static_cast<std::int32_t>(GoalTarget::Score)) {
    return false;
  }
  for (const std::string_view entry : Split(it->second.collect_data, ',')) {
    const auto parts = Split(entry, ':');
    if (parts.size() != 2) continue;
    if (parts[0] == "N0B" || parts[0] == "N0H" || parts[0] == "N0L" || parts[0] == "N0W") return true;
  }
  return false;
}

// With n levels per episode, n above 1, levels 1 to n give 1 and level n + 1 gives 2. Level 0 also
// gives 1, because integer division cuts towards zero; an empty level list relies on that for
// MaxEpisode.
std::int32_t MapData::GetEpsidoeNoByLevel(std::int32_t level) {
  return (level - 1) / LEVEL_NORMAL_COUNT_PER_EPISODE + 1;
}

std::int32_t MapData::GetRescueGingerManCount() const {
  for (const auto& goal : collectBlocks) {
    if (goal.blockType == "RB") return goal.count;
  }
  return 0;
}

std::int32_t MapData::GetBringDownCount() const {
  for (const auto& goal : collectBlocks) {
    if (goal.blockType == "N0D") return goal.count;
  }
  return 0;
}

// Replaces the whole store. Numbers from 10000 up are stored but do not count towards MaxEpisode,
// which would otherwise jump far ahead.
void MapData::ReceiveServerGameData(const std::vector<PacketGameLevelData>& lists) {
  dicServerGameData.clear();
  MaxEpisode = 1;
  std::int32_t highest = 0;
  for (const auto& record : lists) {
    dicServerGameData.emplace(record.gid, record);  // the first record of a number wins
    if (record.gid < 10000 && record.gid > highest) highest = record.gid;
  }
  MaxEpisode = GetEpsidoeNoByLevel(highest);
}

// Needs the level records for map_count, so it loads them from the local file when the store is
// empty. With a map_count of 2, mid 1 and 2 go to index 0 and 1 and mid 3 is dropped; a repeated
// mid replaces the earlier record.
void MapData::ReceiveServerMapData(const std::vector<PacketGameMapData>& lists) {
  dicArrayServerMapData.clear();
  if (dicServerGameData.empty()) {
    ServerDataTable::Instance().LoadGameLevelDataFromLocalFile();
  }
  for (const auto& record : lists) {
    const auto level = dicServerGameData.find(record.gid);
    if (level == dicServerGameData.end()) continue;
    auto [it, added] = dicArrayServerMapData.try_emplace(record.gid);
    if (added) it->second.length = level->second.map_count;
    if (record.mid < 1 || record.mid > it->second.length) continue;
    it->second.records[record.mid - 1] = record;
  }
}

// Replaces a known level only: it adds no new one, uses just the first record and leaves
// MaxEpisode alone.
void MapData::UpdateServerGameData(std::int32_t gid, const std::vector<PacketGameLevelData>& game) {
  auto it = dicServerGameData.find(gid);
  if (it == dicServerGameData.end() || game.empty()) return;
  it->second = game.front();
}

// The old maps are erased first, so a level without a level record ends with none. With a
// map_count of 3 but two records given, the length is 2 and a record with mid 3 is left out.
void MapData::UpdateServerMapData(std::int32_t gid, const std::vector<PacketGameMapData>& map) {
  dicArrayServerMapData.erase(gid);
  const auto level = dicServerGameData.find(gid);
  if (level == dicServerGameData.end()) return;
  MapRecordArray array;
  array.length = std::min(level->second.map_count, static_cast<std::int32_t>(std::min<std::size_t>(map.size(), INT32_MAX)));
  for (const auto& record : map) {
    if (record.mid >= 1 && record.mid <= array.length) array.records[record.mid - 1] = record;
  }
  dicArrayServerMapData[gid] = std::move(array);
}

void MapData::AddNewServerData(std::int32_t newGid, const MapData& mapData) {
  // The record carries the number it is stored under: a level made from scratch still has the
  // default number 1, and a record saying 1 would build level 1's sub-boards under newGid.
  PacketGameLevelData record = mapData.ToLevelRecord();
  record.gid = newGid;
  dicServerGameData[newGid] = record;
  MapRecordArray array;
  array.length = 1;
  // Declared here so that it outlives the reference first, which refers to it when the level has
  // no boards.
  const MapBoardData empty;
  const MapBoardData& first = mapData.listBoardData.empty() ? empty : mapData.listBoardData.front();
  array.records[0] = first.ToMapRecord(newGid, 1, mapData.target);
  dicArrayServerMapData[newGid] = std::move(array);
}

// Puts the copied level into the stores under toGid just long enough for the map tool hook to load
// it, then restores what was there or erases the entries. The kept records must therefore be
// copied before the stores are overwritten. The result of the paste lives on in main, not in the
// stores.
void MapData::CopyAndPasteGameData(std::int32_t toGid, std::int32_t fromGid) {
  const MapData from(fromGid);
  PacketGameLevelData pasted = from.ToLevelRecord();
  const auto keptRecord = dicServerGameData.find(toGid);
  const bool hadRecord = keptRecord != dicServerGameData.end();
  const PacketGameLevelData kept = hadRecord ? keptRecord->second : PacketGameLevelData{};
  pasted.gid = hadRecord ? kept.gid : toGid;
  const auto keptMaps = dicArrayServerMapData.find(toGid);
  const bool hadMaps = keptMaps != dicArrayServerMapData.end();
  const MapRecordArray keptArray = hadMaps ? keptMaps->second : MapRecordArray{};

  std::int32_t fromMapCount = 0;
  if (const auto fromRecord = dicServerGameData.find(fromGid); fromRecord != dicServerGameData.end()) {
    fromMapCount = fromRecord->second.map_count;
  }
  MapRecordArray copy;
  copy.length = fromMapCount;
  if (const auto fromMaps = dicArrayServerMapData.find(fromGid); fromMaps != dicArrayServerMapData.end()) {
    for (const auto& [index, record] : fromMaps->second.records) {
      if (index >= fromMapCount) continue;
      PacketGameMapData clone = record.Clone();
      clone.gid = toGid;
      copy.records[index] = std::move(clone);
    }
  }
  dicServerGameData[toGid] = pasted;
  dicArrayServerMapData[toGid] = std::move(copy);

  const MapDataHooks& hooks = MapDataHooks::Get();
  if (main != nullptr && hooks.mapToolChangeLevel) hooks.mapToolChangeLevel(main->gid);
  if (main != nullptr) {
    main->receivedServerMapCount = kept.map_count;
    // Marks the boards that the target level did not have before: with 1 kept map and 3 copied
    // ones, boards 1 and 2 become new. The bound on SubMapCount() covers a main with fewer boards.
    for (std::int32_t s = std::max(kept.map_count, 0); s < fromMapCount && s < main->SubMapCount(); ++s) {
      main->listBoardData[static_cast<std::size_t>(s)].isNewMap = true;
    }
  }

  if (hadRecord) {
    dicServerGameData[toGid] = kept;
  } else {
    dicServerGameData.erase(toGid);
  }
  if (hadMaps) {
    dicArrayServerMapData[toGid] = keptArray;
  } else {
    dicArrayServerMapData.erase(toGid);
  }
}

void MapData::ClearStores() {
  dicServerGameData.clear();
  dicArrayServerMapData.clear();
  MaxEpisode = 1;
}

// Takes a copy first, because the reference from CurrentMapBoardData points into the list that is
// cleared next.
void MapData::SetCurrentOneMap() {
  MapBoardData current = CurrentMapBoardData();
  listBoardData.clear();
  listBoardData.push_back(std::move(current));
  currentBoardDataIndex = 0;
}

void MapData::AddNewSubMap() {
  listBoardData.emplace_back();
  listBoardData.back().isNewMap = true;
}

// Never removes the last board. The current index goes back to 0, as the old one could now lie
// past the end or mean another board.
void MapData::RemoveSubMap(std::int32_t subMapIndex) {
  if (SubMapCount() <= 1 || subMapIndex < 0 || subMapIndex > SubMapCount() - 1) return;
  listBoardData.erase(listBoardData.begin() + subMapIndex);
  currentBoardDataIndex = 0;
  currentLineDataIndex = 0;
}

void MapData::MapToolReset() {
  collectBlocks[0] = MapDataCollectBlock("O2.1", 555);
  MapBoardData& board = CurrentMapBoardData();
  for (std::int32_t x = 0; x < MaxWidth; ++x) board.AddGeneratorDropList(BoardPosition(x, MaxHeight - 1));
}

// Goals keep their place in the text: if the second of three entries is malformed, the second goal
// stays at its default and the third is still stored third. Unknown codes and counts below 1 are
// noted but stored as they are.
engine::Status MapData::ReadCollectData(std::string_view text) {
  const auto entries = Split(text, ',');
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i >= collectBlocks.size()) {
      // A fifth goal has nowhere to go; silently dropping it would change the level's goals.
      if (entries[i].empty()) continue;
      return level_text::Fault({gid, 0, "collect_data"}, "more than 4 collect goals", entries[i]);
    }
    const auto parts = Split(entries[i], ':');
    const level_text::Place place{gid, 0, "collect_data"};
    if (parts.size() != 2) {
      if (!entries[i].empty()) level_text::NoteDefault(place, "a goal that is not \"code:count\"", entries[i], "no goal");
      continue;
    }
    const auto count = level_text::ParseInt(parts[1]);
    if (MapDataCollectBlock::GetCollectBlockTypeFromString(parts[0]) == CollectBlockType::Null) {
      level_text::NoteDefault(place, "unknown goal code", parts[0], "a goal that nothing on the board counts toward");
    }
    if (!count) level_text::NoteDefault(place, "a goal count that is not a number", parts[1], "0, no goal");
    else if (*count < 1) level_text::NoteDefault(place, "a goal count below 1:", parts[1], "a goal with nothing to collect");
    collectBlocks[i] = MapDataCollectBlock(std::string(parts[0]), count.value_or(0));
  }
  return engine::Status::Success();
}

// Reads items such as "KeepShow:2,Prob:10/20/30". An item that belongs to another kind of goal is
// noted and left unread.
engine::Status MapData::ReadMapMode(std::string_view text) {
  const bool bringDown = target == GoalTarget::BringDown || target == GoalTarget::CollectCracker;
  const level_text::Place place{gid, 0, "map_mode"};
  auto number = [&place](std::string_view value) {
    const auto n = level_text::ParseInt(value);
    if (!n) level_text::NoteDefault(place, "a value that is not a number", value, "0");
    return n.value_or(0);
  };
  for (const std::string_view item : Split(text, ',')) {
    struct Item {
      std::string_view prefix;
      bool read;
    };
    const Item items[] = {{"ReducingMoveCount", true},
                          {"KeepShow", bringDown},
                          {"Prob", bringDown},
                          {"ThrowProb", target == GoalTarget::RescueVS},
                          {"Direction", target == GoalTarget::Digging}};
    bool known = false;
    for (const auto& [prefix, read] : items) {
      if (item.substr(0, prefix.size()) != prefix) continue;
      known = true;
      if (!read) {
        level_text::NoteDefault(place, "an item another kind of goal reads", item, "nothing");
        break;
      }
      if (item.size() <= prefix.size()) {
        return level_text::Fault({gid, 0, "map_mode"}, "an item without its value", item);
      }
      // Skips the prefix and one separator: for "Prob:10/20/30" the value starts at index 5. The
      // length test above keeps substr from throwing on a bare "Prob". Surplus values in a list
      // are ignored, and missing ones leave the defaults.
      const std::string_view value = item.substr(prefix.size() + 1);
      if (prefix == "ReducingMoveCount") {
        reducingMoveCount = number(value);
      } else if (prefix == "KeepShow") {
        keepShowBringDownObjectCount = number(value);
      } else if (prefix == "Prob") {
        const auto values = Split(value, '/');
        for (std::size_t k = 0; k < values.size() && k < dropBringDownProb.size(); ++k) {
          dropBringDownProb[k] = number(values[k]);
        }
      } else if (prefix == "ThrowProb") {
        const auto values = Split(value, '/');
        for (std::size_t k = 0; k < values.size() && k < bossThrowObsProbs.size(); ++k) {
          bossThrowObsProbs[k] = number(values[k]);
        }
      } else {
        diggingScrollDirection = number(value);
      }
      break;
    }
    // Empty items pass without a note, since GetParamJsonFormat ends in a comma when only
    // ReducingMoveCount is written.
    if (!known && !item.empty()) level_text::NoteDefault(place, "unknown item", item, "nothing");
  }
  return engine::Status::Success();
}

// Goals without text are skipped, so gaps close: goals in the first and third place read back as
// first and second.
std::string MapData::GetCollectJsonFormat() const {
  std::string text;
  for (const auto& goal : collectBlocks) {
    const std::string entry = goal.GetJsonFormat();
    if (entry.empty()) continue;
    if (!text.empty()) text += ',';
    text += entry;
  }
  return text;
}

std::string MapData::GetParamJsonFormat() const {
  std::string text;
  if (reducingMoveCount > 0) text += "ReducingMoveCount:" + std::to_string(reducingMoveCount) + ",";
  switch (target) {
    case GoalTarget::BringDown:
    case GoalTarget::CollectCracker:
      text += "KeepShow:" + std::to_string(keepShowBringDownObjectCount) + ",Prob:" +
              std::to_string(dropBringDownProb[0]) + "/" + std::to_string(dropBringDownProb[1]) + "/" +
              std::to_string(dropBringDownProb[2]);
      break;
    case GoalTarget::RescueVS:
      text += "ThrowProb:";
      for (std::size_t k = 0; k < bossThrowObsProbs.size(); ++k) {
        if (k > 0) text += '/';
        text += std::to_string(bossThrowObsProbs[k]);
      }
      break;
    case GoalTarget::Digging:
      text += "Direction:" + std::to_string(diggingScrollDirection);
      break;
    default:
      break;
  }
  return text;
}

// Holds the level's own data only. The boards count in map_count, but their content needs a map
// record each from ToMapRecord.
PacketGameLevelData MapData::ToLevelRecord() const {
  PacketGameLevelData record;
  record.gid = gid;
  record.game_mode = static_cast<std::int32_t>(target);
  record.move_count = moveCount;
  record.map_count = SubMapCount();
  record.res_level = bonusOpenConditionLevel;
  record.res_star = bonusOpenConditionStarCount;
  record.star_point_1 = scorePoint[0];
  record.star_point_2 = scorePoint[1];
  record.star_point_3 = scorePoint[2];
  record.collect_data = GetCollectJsonFormat();
  record.map_mode = GetParamJsonFormat();
  return record;
}

}  // namespace game
