#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/render/Image.h"

namespace engine {

// A TrueType font at any pixel size (SDL_ttf). Glyphs the font lacks are taken from a CJK fallback
// font when one is installed (fonts-wqy-microhei). Main thread only.
class Font {
 public:
  static constexpr int MAX_PIXEL_SIZE = 512;

  // DejaVu Sans (bold: DejaVu Sans Bold) found with $GAME_FONT_DIR first, then
  // /usr/share/fonts/truetype/dejavu; an error naming the places searched when missing. Cached per (bold).
  static Result<std::shared_ptr<Font>> Default(bool bold = false);
  static Result<std::shared_ptr<Font>> Load(const std::string& path);

  explicit Font(std::string path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Width and height in pixels of one line, the size of RenderLine's image; empty text measures
  // {0, LineHeight} so an empty line still takes its room in a layout.
  Vec2 MeasureLine(std::string_view utf8, int pixelSize);
  // Distance between baselines of consecutive lines.
  int LineHeight(int pixelSize);
  // Baseline to the top of the tallest glyph.
  int Ascent(int pixelSize);
  // One line, white with alpha coverage (colour is applied by vertex colours); empty image for
  // empty text. Invalid UTF-8 bytes are drawn as U+FFFD.
  Image RenderLine(std::string_view utf8, int pixelSize);

  const std::string& Path() const { return path_; }
  // The CJK fallback font's path, empty when none is installed.
  static std::string FallbackPath();

  // Where Default looks for its files, in order.
  static std::vector<std::filesystem::path> SearchDirs();

  struct Impl;

 private:
  std::string path_;
  std::unique_ptr<Impl> impl_;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace engine
