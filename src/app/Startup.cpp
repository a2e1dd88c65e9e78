/*
 * Holds the start-up and wind-up steps that runs share: the engine configuration, the checks that
 * content and level table are there, the installation of the game's services, and the closing
 * screenshot and report. StartGame ties the checks together and stops at the first one that
 * returns non-zero, handing that value on as the exit status. Failures go to stderr with the same
 * "chipfall:" prefix, so callers only pass the result on.
 */
#include "Startup.h"

#include <cstdio>

#include "data/server/GlobalSetting.h"
#include "data/server/LocalDataManager.h"
#include "data/server/ServerDataTable.h"
#include "economy/shop/StoreInstall.h"
#include "engine/app/App.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Report.h"
#include "engine/scene/Content.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/Time.h"
#include "ingame_ui/GameServices.h"
#include "services/analytics/AnalyticsInstall.h"

namespace chipfall_app {

std::string RequiredContentFile() {
  return game::LocalDataManager::ShippedTablePath(game::LocalDataManager::FILE_NAME_TABLE_LEVEL_DATA);
}

int ContentProblem(const engine::App& app) {
  if (app.ContentStatus()) return 0;
  std::fprintf(stderr, "chipfall: %s\n", app.ContentStatus().ErrorText().c_str());
  return 1;
}

int LevelTableProblem() {
  // Means something only after LoadTableFromLocalFile has run; before that a count of zero says
  // nothing about the files.
  if (game::ServerDataTable::Instance().levelRowCount > 0) return 0;
  const std::string shipped = (engine::Content::Root() / RequiredContentFile()).string();
  std::fprintf(stderr, "chipfall: no readable level table (neither the table cache nor %s holds levels)\n",
               shipped.c_str());
  return 1;
}

int StartGame(engine::App& app) {
  if (int problem = ContentProblem(app)) return problem;
  game::InstallGameServices();
  game::InstallAnalytics(app.DataDir());
  // The table cache lives in the run's data folder (--data-dir included).
  if (!app.DataDir().empty()) {
    // If the folder cannot be opened the run goes on, and LocalDataManager keeps the folder
    // setting it had. This has to come before the table load below, which would otherwise look in
    // the old place.
    if (auto folder = engine::DataFolder::At(app.DataDir())) game::LocalDataManager::SetDataFolder(std::move(*folder));
  }
  game::GlobalSetting::LoadConfigData();
  game::ServerDataTable::Instance().LoadTableFromLocalFile();
  if (int problem = LevelTableProblem()) return problem;
  game::InstallStore(app.DataDir());
  return 0;
}

engine::AppConfig RunConfig(const engine::CommandLine& cl) {
  engine::AppConfig config;
  config.fullscreen = cl.fullscreen;
  config.width = cl.width;
  config.height = cl.height;
  config.dataDir = cl.dataDir;
  if (cl.seed) config.seed = *cl.seed;
  config.contentRequiredFile = RequiredContentFile();
  return config;
}

bool SaveAskedScreenshot(engine::App& app, const engine::CommandLine& cl, engine::RunReport& report) {
  if (cl.screenshotPath.empty()) return true;
  auto st = app.SaveScreenshot(cl.screenshotPath);
  if (st) return true;
  std::fprintf(stderr, "chipfall: %s\n", st.ErrorText().c_str());
  report.exitReason = "error";
  return false;
}

int WriteAskedReport(const engine::CommandLine& cl, engine::RunReport& report, std::int64_t startUs) {
  // Filled in even when no report was asked for. Microseconds become seconds: 2500000 gives 2.5.
  report.wallSeconds = static_cast<double>(engine::SteadyNowMicros() - startUs) / 1e6;
  if (cl.reportPath.empty()) return 0;
  auto st = engine::WriteReport(cl.reportPath, report);
  if (st) return 0;
  std::fprintf(stderr, "chipfall: %s\n", st.ErrorText().c_str());
  return 1;
}

}  // namespace chipfall_app
