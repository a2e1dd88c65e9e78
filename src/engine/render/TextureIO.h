#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "engine/core/Result.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

// Pictures wider or taller than this are refused before decoding, so a hostile header cannot make
// the decoder allocate gigabytes.
inline constexpr int MAX_IMAGE_SIDE = 8192;

// PNG or JPEG bytes (shipped or downloaded) to pixels; anything else is an error, never a crash.
Result<Image> DecodeImage(std::span<const std::uint8_t> bytes);
Result<TexturePtr> LoadTexture(std::span<const std::uint8_t> bytes, TextureFilter filter = TextureFilter::Point,
                               std::string name = {});
// SVG text rasterised to fit width x height, keeping its aspect (SDL_image's nanosvg).
Result<Image> RasteriseSvg(std::span<const std::uint8_t> bytes, int width, int height);
// The size RasteriseSvg gives, read from the document's own width and height without drawing it;
// false when the root element does not state them as plain pixel integers (then only drawing tells).
bool SvgRasterSize(std::span<const std::uint8_t> bytes, int width, int height, int& outWidth, int& outHeight);
Status SavePng(const Image& image, const std::filesystem::path& path);

}  // namespace engine
