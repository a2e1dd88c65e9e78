#include "Startup.h"

#include <cstdio>

#include "data/server/LocalDataManager.h"
#include "data/server/ServerDataTable.h"
#include "engine/app/App.h"
#include "engine/scene/Content.h"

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
  if (game::ServerDataTable::Instance().levelRowCount > 0) return 0;
  const std::string shipped = (engine::Content::Root() / RequiredContentFile()).string();
  std::fprintf(stderr, "chipfall: no readable level table (neither the table cache nor %s holds levels)\n",
               shipped.c_str());
  return 1;
}

}  // namespace chipfall_app
