#pragma once

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Entity;

// What colour and alpha tracks write to besides a SpriteRenderer (which they write directly): a
// component implements it to be animatable (the UI's graphics, say) without this module knowing
// its type. Header-only, so implementing it needs no link to this module.
class IColorTarget {
 public:
  virtual ~IColorTarget() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color color) = 0;
};

// An alpha of its own, apart from any colour (a group fade). Alpha tracks prefer it to the
// colour's alpha channel when an entity has both.
class IAlphaTarget {
 public:
  virtual ~IAlphaTarget() = default;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
};

// What sprite tracks write to, besides sprite renderers.
class ISpriteTarget {
 public:
  virtual ~ISpriteTarget() = default;
  virtual SpriteRef GetSprite() const = 0;
  virtual void SetSprite(SpriteRef sprite) = 0;
};

// The writes of colour, alpha and sprite tracks; each returns false when the entity has nothing
// to take the value.
namespace anim_targets {
bool ReadColor(const Entity& e, Color& out);
bool WriteColor(Entity& e, Color c);
bool WriteAlpha(Entity& e, float alpha);
bool WriteSprite(Entity& e, const SpriteRef& sprite);
}  // namespace anim_targets

}  // namespace engine
