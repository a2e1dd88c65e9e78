#pragma once

#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/LiveInstances.h"
#include "engine/core/Math.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

namespace engine {

class Canvas;

// The triangles of one graphic, in the graphic's local space (origin at its pivot) until the
// canvas maps them to the screen. Parts are runs of indices drawn with one texture each.
struct UiMesh {
  struct Part {
    const Texture* texture = nullptr;
    int firstIndex = 0;
    int indexCount = 0;
  };
  std::vector<Vertex> vertices;
  std::vector<int> indices;
  std::vector<Part> parts;

  void Clear();
  // Later triangles are drawn with `texture` (nullptr: untextured).
  void BeginPart(const Texture* texture);
  int AddVertex(Vec2 position, Color color, Vec2 uv);
  void AddTriangle(int a, int b, int c);
  // uvMin is the texture coordinate of the bottom-left corner, uvMax of the top-right.
  void AddQuad(Vec2 min, Vec2 max, Color color, Vec2 uvMin = {0, 1}, Vec2 uvMax = {1, 0});
  // Closes the open part; indices appended after it (by a modifier) join the last part.
  void EndParts();
};

// A component on a graphic's entity that rewrites its mesh before drawing. Positions are in the
// graphic's local space while this runs; vertices may be recoloured, moved or appended.
class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyMesh(std::vector<Vertex>& vertices, std::vector<int>& indices) = 0;
};

// What a canvas passes to each graphic it draws.
struct UiDrawContext {
  RenderBackend* backend = nullptr;
  int sortingLayer = 0;
  int sortingOrder = 0;
  float scaleFactor = 1;  // screen pixels per canvas unit, for text rasterisation
};

// Base of everything a canvas draws: a coloured mesh in the entity's RectTransform.
class Graphic : public Component, public LiveInstances<Graphic> {
 public:
  Color color = Color::White();
  // Hit tests skip graphics with this off, so a press goes through to what lies below.
  bool raycastTarget = true;
  bool HitTestable() const { return raycastTarget; }

  RectTransform* GetRect() const { return GetEntity().GetRectTransform(); }
  // The nearest canvas in the entity's parents (self included).
  Canvas* GetCanvas() const { return FindCanvas(GetEntity()); }
  static Canvas* FindCanvas(const Entity& e);

  // The tint that selectable transitions fade, kept apart from `color` so a colour tween and a
  // pressed tint combine. Fades run on unscaled time unless asked otherwise.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = true);
  Color CurrentTint() const;

  // The mesh with modifiers applied, in local space.
  const UiMesh& BuildMesh();
  // Maps the mesh to the screen and draws it; `alpha` is the canvas groups' product. Nothing is
  // drawn when the colour, tint or groups are fully transparent.
  void Draw(const UiDrawContext& ctx, const Mat4& localToScreen, float alpha);
  // True when a point in local space is on the graphic (its rectangle by default).
  virtual bool HitTestLocal(Vec2 local) const;

 protected:
  // Fills the mesh for the given local rectangle; the default is an untextured quad.
  virtual void PopulateMesh(UiMesh& mesh, const Rect& rect);
  // The name a draw is recorded under (sprite or texture name).
  virtual std::string DrawName() const { return {}; }
  // Runs before each draw with the canvas's pixel scale (text re-rasterises here when needed).
  virtual void PrepareDraw(const UiDrawContext& /*ctx*/) {}

 private:
  UiMesh mesh_;
  std::vector<Vertex> screen_;
  std::vector<int> partIndices_;
  Color tintFrom_ = Color::White(), tintTo_ = Color::White();
  float fadeStart_ = 0, fadeDuration_ = 0;
  bool fadeUnscaled_ = true;
};

}  // namespace engine
