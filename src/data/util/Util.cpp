/*
 * Forwards draws to the engine's generator and builds file paths under the writable data folder or
 * the content folder. The paths are only joined; no file is opened or checked here.
 */
#include "data/util/Util.h"

#include <cstdlib>

#include "engine/scene/Content.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/Random.h"

namespace game {

int Util::RandomRange(int min, int max) { return engine::Random::Engine().Range(min, max); }

float Util::RandomRange(float min, float max) { return engine::Random::Engine().Range(min, max); }

std::string Util::GetFilePath(std::string_view fileName) {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // getenv gives null for an unset variable, which must not become a string, so "" stands in.
  auto root = engine::DataFolder::Locate({}, xdg ? xdg : "", home ? home : "");
  if (!root) return "";
  return (*root / std::string(fileName)).string();
}

std::string Util::GetFileStreamingAssetsPath(std::string_view fileName) {
  return (engine::Content::Root() / std::string(fileName)).string();
}

}  // namespace game
