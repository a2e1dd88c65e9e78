#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "board/model/LevelTables.h"
#include "data/server/GlobalSetting.h"
#include "data/server/ServerDataTable.h"
#include "engine/app/App.h"
#include "ingame_ui/GameServices.h"

namespace bench {

// A headless app with the game installed and the shipped levels read, as the game starts one;
// null (the benchmark skipped with the reason) when the level tables do not read.
inline std::unique_ptr<engine::App> MakeGameApp(benchmark::State& state, std::uint64_t seed) {
  engine::AppConfig config;
  config.memorySettings = true;
  config.seed = seed;
  auto app = std::make_unique<engine::App>(config);
  game::InstallGameServices();
  game::GlobalSetting::LoadConfigData();
  game::ServerDataTable::Instance().LoadTableFromLocalFile();
  auto tables = game::LoadLevelTables();
  if (!tables) {
    state.SkipWithError(tables.ErrorText().c_str());
    return nullptr;
  }
  game::InstallLevelTables(*tables);
  return app;
}

}  // namespace bench
