#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// What the level record asks of layers above it (the scene switcher, popups, the editor). The
// game's installation fills every entry whose target exists; an entry marked "Waiting for" names
// the class it will call once that exists. An empty entry does nothing, which is the record's
// behaviour outside the editor.
struct MapDataHooks {
  // True while the level editor's scene is the current scene.
  std::function<bool()> isMapToolScene;
  // Opens the common alarm popup with a title and a message (back key closes it).
  std::function<void(std::string_view title, std::string_view message)> openCommonAlarm;
  // Resets the editor's level and views to the empty level.
  std::function<void()> mapToolMapDataReset;
  // Reloads the editor with a level number (it rebuilds MapData::main from the stores).
  std::function<void(int gid)> mapToolChangeLevel;

  static MapDataHooks& Get();
  // Every entry by name with whether it is set, in declaration order.
  std::vector<std::pair<std::string_view, bool>> Entries() const;
  void Clear() { *this = MapDataHooks{}; }
};

}  // namespace game
