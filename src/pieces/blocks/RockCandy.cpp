/*
 * Changes the crust's level and animates the change. Crush, Remove and Fill go through the Level
 * setter, which picks the removing or the creating path. Both paths write the new level at once
 * and leave the picture to a tween, so game logic can read a level that is not fully drawn yet.
 */
#include "pieces/blocks/RockCandy.h"

#include <algorithm>

#include "board/live/MatchAnalysisChanges.h"
#include "engine/tween/Targets.h"
#include "play/GameMain.h"

namespace game {

namespace {

// A level outside 1 to the sprite count leaves the old picture, so level 0 has to be hidden by
// RefreshCrust.
void Show(engine::SpriteRenderer* renderer, const std::vector<engine::SpriteRef>& sprites, std::int32_t level) {
  if (renderer == nullptr) return;
  if (level > 0 && level <= static_cast<std::int32_t>(sprites.size())) {
    renderer->sprite = sprites[static_cast<std::size_t>(level - 1)];
  }
}

}  // namespace

// With three sprites, 5 becomes 3 and -1 becomes 0.
std::int32_t RockCandy::Capped(std::int32_t value) const {
  return std::clamp(value, 0, static_cast<std::int32_t>(sprites.size()));
}

void RockCandy::RefreshCrust() {
  engine::SpriteRenderer* crust = crustRenderer.Get();
  if (crust == nullptr) return;
  Show(crust, sprites, level);
  crust->SetEnabled(level != 0);
}

void RockCandy::Level(std::int32_t value) {
  MatchAnalysisChanges::Bump();
  if (value < level) {
    RemoveTowards(value);
  } else if (value > level) {
    CreateTowards(value);
  } else {
    RefreshCrust();
  }
  // Takes the capped result, not the requested value.
  targetLevel = level;
}

void RockCandy::RemoveTowards(std::int32_t value) {
  const std::int32_t old = level;
  const engine::Ref<RockCandy> self(this);
  engine::SpriteRenderer* eff = effSr.Get();
  // Going from 3 to 2, the overlay shows 3 and shrinks while the crust already shows 2.
  if (old > 1 && value > 0 && eff != nullptr) {
    // A crust remains: the old picture shrinks away over the new one.
    Show(eff, sprites, old);
    level = Capped(value);
    RefreshCrust();
    engine::Transform& t = eff->GetTransform();
    t.SetLocalScale({1, 1, 1});
    engine::tw::Scale(t, 0.0f, effSpeed).OnComplete([self] {
      RockCandy* r = self.Get();
      engine::SpriteRenderer* overlay = r != nullptr ? r->effSr.Get() : nullptr;
      if (overlay == nullptr) return;
      overlay->GetTransform().SetLocalScale({1, 1, 1});
      overlay->sprite = {};
    });
    return;
  }
  // The whole object shrinks here, and the crust is refreshed only afterwards, or it would vanish
  // before the animation.
  level = Capped(value);
  engine::tw::Scale(GetTransform(), 0.0f, effSpeed).OnComplete([self] {
    if (RockCandy* r = self.Get()) {
      r->GetTransform().SetLocalScale({1, 1, 1});
      r->RefreshCrust();
    }
  });
}

void RockCandy::CreateTowards(std::int32_t value) {
  const std::int32_t old = level;
  const engine::Ref<RockCandy> self(this);
  if (old < 1) {
    level = Capped(value);
    GetTransform().SetLocalScale({0, 0, 0});
    RefreshCrust();
    engine::tw::Scale(GetTransform(), 1.0f, effSpeed);
    return;
  }
  level = Capped(value);
  engine::SpriteRenderer* eff = effSr.Get();
  // Filling a crust already at its cap ends here with no animation.
  if (level == old) return;
  if (eff == nullptr) {
    RefreshCrust();
    return;
  }
  Show(eff, sprites, level);
  engine::Transform& t = eff->GetTransform();
  t.SetLocalScale({0, 0, 0});
  // The crust keeps the old picture until the overlay has grown over it.
  engine::tw::Scale(t, 1.0f, effSpeed).OnComplete([self] {
    RockCandy* r = self.Get();
    if (r == nullptr) return;
    r->RefreshCrust();
    if (engine::SpriteRenderer* overlay = r->effSr.Get()) overlay->sprite = {};
  });
}

bool RockCandy::Crush() {
  if (level < 1) return false;
  Level(level - 1);
  if (level != 0) return false;
  if (GameMain* gm = GameMain::main.Get()) gm->DecreaseCollect(CollectBlockType::RockCandy, true);
  return true;
}

void RockCandy::Remove() {
  if (level >= 1) Level(0);
}

void RockCandy::Fill() { Level(level + 1); }

}  // namespace game
