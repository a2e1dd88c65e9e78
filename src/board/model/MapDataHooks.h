#pragma once

#include <functional>
#include <string_view>

namespace game {

// What the level record asks of layers above it (the scene switcher, popups, the editor) and of
// the server tables, which are built on top of the level model. An empty entry does nothing,
// which is the record's behaviour outside the editor and with no cached tables.
struct MapDataHooks {
  // True while the level editor's scene is the current scene.
  std::function<bool()> isMapToolScene;
  // Opens the common alarm popup with a title and a message (back key closes it).
  std::function<void(std::string_view title, std::string_view message)> openCommonAlarm;
  // Resets the editor's level and views to the empty level.
  std::function<void()> mapToolMapDataReset;
  // Reloads the editor with a level number (it rebuilds MapData::main from the stores).
  std::function<void(int gid)> mapToolChangeLevel;
  // Reads the level table from its cached copy into the level store.
  std::function<void()> loadGameLevelDataFromLocalFile;

  static MapDataHooks& Get();
  void Clear() { *this = MapDataHooks{}; }
};

}  // namespace game
