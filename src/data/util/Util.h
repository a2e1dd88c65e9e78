#pragma once

#include <string>
#include <string_view>

namespace game {

// Paths and draws from the game's first tools; nothing in play depends on it.
class Util {
 public:
  // [min, max) for integers, [min, max] for floats, from the engine's generator.
  static int RandomRange(int min, int max);
  static float RandomRange(float min, float max);
  // A file in the writable data folder ("" when the environment names none).
  static std::string GetFilePath(std::string_view fileName);
  // A file shipped with the game, in the content folder.
  static std::string GetFileStreamingAssetsPath(std::string_view fileName);
};

}  // namespace game
