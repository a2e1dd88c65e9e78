/*
 * Finds the component of an entity that can take a colour, alpha or sprite and passes the value to
 * it. Colours and sprites go to a SpriteRenderer first and to an interface target otherwise, so an
 * entity with both has only its renderer changed.
 */
#include "engine/anim/AnimTargets.h"

#include "engine/core/Entity.h"
#include "engine/render/SpriteRenderer.h"

namespace engine::anim_targets {

// A sprite renderer is written directly; anything else animatable implements the interfaces.
bool ReadColor(const Entity& e, Color& out) {
  if (const auto* sr = e.GetComponent<SpriteRenderer>()) {
    out = sr->color;
    return true;
  }
  if (const auto* t = e.GetComponent<IColorTarget>()) {
    out = t->GetColor();
    return true;
  }
  // `out` is left as it was when nothing could be read.
  return false;
}

bool WriteColor(Entity& e, Color c) {
  if (auto* sr = e.GetComponent<SpriteRenderer>()) {
    sr->color = c;
    return true;
  }
  if (auto* t = e.GetComponent<IColorTarget>()) {
    t->SetColor(c);
    return true;
  }
  return false;
}

bool WriteAlpha(Entity& e, float alpha) {
  // An alpha target takes the value alone, and the entity's colour stays untouched.
  if (auto* a = e.GetComponent<IAlphaTarget>()) {
    a->SetAlpha(alpha);
    return true;
  }
  // Otherwise the colour is read first, so that writing it back changes alpha and keeps red, green
  // and blue.
  Color c;
  if (!ReadColor(e, c)) return false;
  c.a = alpha;
  return WriteColor(e, c);
}

bool WriteSprite(Entity& e, const SpriteRef& sprite) {
  if (auto* sr = e.GetComponent<SpriteRenderer>()) {
    sr->sprite = sprite;
    return true;
  }
  if (auto* t = e.GetComponent<ISpriteTarget>()) {
    t->SetSprite(sprite);
    return true;
  }
  return false;
}

}  // namespace engine::anim_targets
