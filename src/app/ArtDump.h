#pragma once

#include <string>

#include "engine/app/App.h"

namespace chipfall_app {

// `--dump-art DIR`: registers every look the game has (the demo's, the board's, the pieces' and
// blocks', the score digits'), then writes each sprite name as DIR/<name>.png and DIR/index.json.
// Returns the process exit status.
int DumpArtCommand(engine::App& app, const std::string& dir);

}  // namespace chipfall_app
