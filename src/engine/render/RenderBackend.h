#pragma once

#include <optional>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace engine {

// Screen pixels, origin bottom-left, y up (as input reports the pointer).
struct Vertex {
  Vec2 position;
  Color color;
  Vec2 uv;  // texture coordinates, origin top-left of the texture image
};

enum class BlendMode { Alpha, Additive, Premultiplied };

struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const RectInt&) const = default;
};

// What a draw was, for the recording backend's assertions; backends that draw ignore it.
struct DrawTag {
  std::string path;    // entity path
  std::string sprite;  // sprite or texture name
  Rect worldRect;      // bounds in world units (interface: screen pixels)
  // Degrees the drawn picture is turned on the screen, counter-clockwise: bounds alone cannot
  // tell a square turned a quarter from one left upright.
  float rotation = 0;
  int sortingLayer = 0;
  int sortingOrder = 0;
};

// One interface over the window renderer, the software renderer and the recorder.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual void BeginFrame(int width, int height) = 0;
  virtual void Clear(Color color) = 0;
  virtual void SetViewport(RectInt viewport) = 0;
  // nullopt: no clip.
  virtual void SetClip(std::optional<RectInt> clip) = 0;
  // texture nullptr: untextured (white) triangles.
  virtual void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                             BlendMode blend, const DrawTag& tag) = 0;
  virtual void EndFrame() = 0;
  // The last frame's pixels; false when the backend has none (the recorder).
  virtual bool ReadPixels(Image& out) = 0;
  // Upload cache is dropped (textures re-upload on next use).
  virtual void ForgetTexture(std::uint64_t /*textureId*/) {}
  // True when the backend keeps DrawTags (the recorder), so renderers may skip building paths.
  virtual bool RecordsTags() const { return false; }
};

}  // namespace engine
