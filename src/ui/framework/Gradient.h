#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

// A colour of 8-bit channels.
struct Color32 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color32&) const = default;
  engine::Color ToColor() const;
  static Color32 FromColor(engine::Color c);
};

// A vertical two-colour gradient over each quad of a graphic. The mesh is rewritten as a stream
// of six vertices per quad (top left, top right, bottom right, bottom right, bottom left, top
// left); the top vertices take the blend from bottom to top at Offset + 0.5 and the bottom ones
// the blend from top to bottom at 1.5 - Offset, which replaces their colour.
class Gradient : public engine::Component, public engine::IMeshModifier {
 public:
  Color32 bottomColor{0, 0, 0, 255};
  float Offset = 0.5f;
  Color32 topColor{255, 255, 255, 255};

  void ChangeColor(Color32 top, Color32 bottom);
  void ModifyMesh(std::vector<engine::Vertex>& vertices, std::vector<int>& indices) override;

  // The six-vertex stream of a triangle list of quads (two triangles each).
  static std::vector<engine::Vertex> QuadStream(const std::vector<engine::Vertex>& vertices,
                                                const std::vector<int>& indices);
  // Recolours a six-vertex stream.
  static void Recolour(std::vector<engine::Vertex>& stream, Color32 top, Color32 bottom, float offset);

 protected:
  virtual void Colours(Color32& top, Color32& bottom) const;
};

// The gradient that fades with its text: both colours take the text's alpha.
class GradientText : public Gradient {
 public:
  engine::Ref<engine::Text> textComponent;

 protected:
  void Colours(Color32& top, Color32& bottom) const override;
};

}  // namespace game
