#include "ArtDump.h"

#include <cstdio>

#include "DemoScene.h"
#include "board/live/ContentAssistant.h"
#include "engine/art/ArtCatalog.h"
#include "pieces/common/PieceTemplates.h"
#include "play/ScoreEffect.h"

namespace chipfall_app {

int DumpArtCommand(engine::App& app, const std::string& dir) {
  // Looks are registered where they are first needed; a dump asks for all of them at once, so a
  // placeholder that no scene has shown yet is written too.
  RegisterDemoScene();
  app.Boot("Demo");
  game::RegisterPieceTemplates();
  game::RegisterBoardTemplates();
  game::ScoreEffect::RegisterDigitLooks();
  if (auto st = engine::ArtCatalog::Get().DumpArt(dir); !st) {
    std::fprintf(stderr, "chipfall: %s\n", st.ErrorText().c_str());
    return 1;
  }
  return 0;
}

}  // namespace chipfall_app
