#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

enum class ClipFormat { Wav, Ogg };

struct ClipFile {
  std::string path;  // relative to the content root
  ClipFormat format = ClipFormat::Wav;
  std::vector<std::uint8_t> bytes;
};

// Sound is data: a clip named "ui/click" is content/sound/ui/click.wav, else .ogg. Anything else
// (no file, an unreadable one) plays the placeholder.
class SoundContent {
 public:
  // The clip's file, nullopt when there is none (or the name is refused by Content).
  static std::optional<ClipFile> Find(std::string_view clip);
  // Length of a WAV (PCM or any codec with a block size) or Ogg (Vorbis or Opus) file; an error
  // says why the bytes are not one.
  static Result<double> MeasureSeconds(std::span<const std::uint8_t> bytes, ClipFormat format);
  // The same for a file in the content folder, reading only the parts the length depends on.
  static Result<double> MeasureFileSeconds(const std::string& relPath, ClipFormat format);
  // How long the clip plays at pitch 1: its file's length, else the placeholder's. A bad file is
  // warned about once and counts as missing. Cached per content root and clip.
  static double ClipSeconds(std::string_view clip, bool music);
  // Warns once per clip that its file is unusable (backends that decode report their own failures here).
  static void WarnBadClip(std::string_view clip, std::string_view why);
  static void ReleaseCache();
};

}  // namespace engine
