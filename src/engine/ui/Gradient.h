#pragma once

#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A two-colour vertical gradient multiplied into the graphic's vertex colours: per quad of four
// vertices (for a Text, each line gets the whole gradient) or once over the whole mesh.
class Gradient : public Component, public IMeshModifier {
 public:
  enum class Mode { PerLine, WholeRect };

  Color top = Color::White();
  Color bottom = Color::Black();
  Mode mode = Mode::PerLine;

  void ModifyMesh(std::vector<Vertex>& vertices, std::vector<int>& indices) override;
};

}  // namespace engine
