#pragma once

#include <string>
#include <vector>

#include "engine/codec/Json.h"

namespace game {

// One line of the editor's edit log: when, who, which level, on which platform.
struct MapToolLogJSON {
  std::string datetime;
  std::string editor;
  std::string level;
  std::string platform;
};

struct MapToolLogJsonList {
  std::vector<MapToolLogJSON> log;
};

ENGINE_RECORD(MapToolLogJSON, datetime, editor, level, platform)
ENGINE_RECORD(MapToolLogJsonList, log)

}  // namespace game
