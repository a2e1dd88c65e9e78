#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Image.h"

namespace engine {

enum class TextureFilter { Point, Linear };

// A texture: CPU pixels that a backend uploads on first use and again after a change.
// Single-channel alpha textures are kept as white RGBA with the alpha in A.
class Texture {
 public:
  // Makes the pixels of a texture whose size is known before they are drawn.
  using Producer = std::function<Image()>;

  Texture(Image image, TextureFilter filter = TextureFilter::Linear, std::string name = {});
  // Pixels drawn on first read (a draw, a screenshot, a dump), so a picture nobody looks at costs
  // nothing; the producer must give an image of exactly width x height.
  Texture(int width, int height, Producer producer, TextureFilter filter = TextureFilter::Linear, std::string name = {});
  ~Texture();
  static std::shared_ptr<Texture> Create(Image image, TextureFilter filter = TextureFilter::Linear, std::string name = {});
  static std::shared_ptr<Texture> CreateLazy(int width, int height, Producer producer,
                                             TextureFilter filter = TextureFilter::Linear, std::string name = {});
  // A white texture of the given size whose alpha is written pixel by pixel.
  static std::shared_ptr<Texture> CreateAlpha(int width, int height, std::string name = {});

  int Width() const { return image_.width; }
  int Height() const { return image_.height; }
  TextureFilter Filter() const { return filter_; }
  const std::string& Name() const { return name_; }
  const Image& Pixels() const {
    if (producer_) Produce();
    return image_;
  }
  // False while the pixels of a lazy texture are not drawn yet.
  bool HasPixels() const { return !producer_; }
  // Writes; the next draw re-uploads.
  Image& EditPixels() {
    if (producer_) Produce();
    ++version_;
    return image_;
  }
  void SetAlpha(int x, int y, float alpha);
  std::uint64_t Version() const { return version_; }
  // Process-unique id, the key of backends' upload caches.
  std::uint64_t Id() const { return id_; }

  // Backends drop their uploaded copy when the texture dies (text and downloads come and go).
  // Main thread only; the returned id removes the listener.
  static int AddDestroyListener(std::function<void(std::uint64_t textureId)> listener);
  static void RemoveDestroyListener(int listenerId);

 private:
  void Produce() const;

  // Until the producer runs, image_ has the size and no pixels.
  mutable Image image_;
  mutable Producer producer_;
  TextureFilter filter_;
  std::string name_;
  std::uint64_t version_ = 1;
  std::uint64_t id_;
};

using TexturePtr = std::shared_ptr<Texture>;

// A rectangle of a texture drawn at `pixelsPerUnit`, placed by its pivot; border is the 9-slice
// frame in pixels (left, bottom, right, top).
struct Sprite {
  TexturePtr texture;
  Rect rect;                  // pixels in the texture, origin bottom-left
  Vec2 pivot{0.5f, 0.5f};     // normalised within rect
  float pixelsPerUnit = 100;
  float border[4] = {0, 0, 0, 0};
  std::string name;

  Vec2 SizeInUnits() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  bool HasBorder() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
  // Whole texture as one sprite.
  static std::shared_ptr<const Sprite> FromTexture(TexturePtr t, float pixelsPerUnit = 100, std::string name = {});
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace engine
