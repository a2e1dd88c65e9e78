#include "play/ScoreEffect.h"

#include <algorithm>
#include <cstdlib>

#include "engine/art/ArtCatalog.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Targets.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/PieceTemplates.h"
#include "pieces/common/SpawnStringEffect.h"

namespace game {

namespace {

// The art catalogue lives with the Runtime, so the looks are registered once per Runtime.
struct ScoreDigitLooksMark {
  bool registered = false;
};

}  // namespace

void ScoreEffect::RegisterDigitLooks() {
  engine::Runtime* rt = engine::Runtime::Installed();
  if (rt == nullptr) return;
  ScoreDigitLooksMark& mark = rt->Service<ScoreDigitLooksMark>();
  if (mark.registered) return;
  mark.registered = true;
  for (int d = 0; d <= 9; ++d) {
    // White, so the chip colour tints it.
    engine::ArtCatalog::Get().RegisterPlaceholder(ScoreEffect::DigitArtName(d), engine::PlaceholderShape::Circle,
                                                  engine::Color::White(), std::to_string(d));
  }
}

std::string ScoreEffect::DigitArtName(int digit) { return "score_digit_" + std::to_string(digit); }

std::string ScoreEffect::Text() const { return std::to_string(std::max(0, score)); }

ScoreEffect* ScoreEffect::SetScoreEffect(int score, engine::Vec3 pos, int colorId) {
  engine::Entity* e = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::ScoreEffect);
  if (e == nullptr) return nullptr;
  ScoreEffect* effect = e->GetComponent<ScoreEffect>();
  if (effect == nullptr) effect = &e->AddComponent<ScoreEffect>();
  effect->score = score;
  effect->colorId = colorId;
  effect->Show(pos);
  return effect;
}

void ScoreEffect::Show(engine::Vec3 pos) {
  RegisterDigitLooks();
  // The template's own picture is only its placeholder; the digits are the effect.
  if (auto* own = GetComponent<engine::SpriteRenderer>()) own->SetEnabled(false);
  tint_ = colorId >= 0 && colorId <= 5 ? ChipColourLook(colorId).color : engine::Color::White();

  const std::string text = Text();
  // The digits are found again on every show: a despawn clears every handle into the effect.
  std::vector<engine::SpriteRenderer*> digits = Digits();
  while (digits.size() < text.size()) {
    engine::Entity& child = engine::Entity::Create(DIGIT_CHILD, &GetTransform());
    auto& r = child.AddComponent<engine::SpriteRenderer>();
    r.drawMode = engine::SpriteDrawMode::Sliced;
    r.size = {DIGIT_WIDTH, DIGIT_HEIGHT};
    r.sortingOrder = SORTING_ORDER;
    digits.push_back(&r);
  }
  const float left = -0.5f * DIGIT_WIDTH * static_cast<float>(text.size() - 1);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    engine::SpriteRenderer* r = digits[i];
    const bool used = i < text.size();
    r->GetEntity().SetActive(used);
    if (!used) continue;
    r->sprite = engine::ArtCatalog::Get().Sprite(DigitArtName(text[i] - '0'));
    r->GetTransform().SetLocalPosition({left + DIGIT_WIDTH * static_cast<float>(i), 0, 0});
  }

  start_ = pos;
  Step(0.0f);
  const engine::Ref<ScoreEffect> self(this);
  engine::tw::Value(
      0.0f, 1.0f, LIFE_TIME,
      [self](float t) {
        if (ScoreEffect* s = self.Get()) s->Step(t);
      },
      this);
  ReturnToOwnPool(GetEntity(), LIFE_TIME);
}

std::vector<engine::SpriteRenderer*> ScoreEffect::Digits() const {
  std::vector<engine::SpriteRenderer*> digits;
  const engine::Transform& t = GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) {
    engine::Entity& child = t.GetChild(i)->GetEntity();
    if (child.Name() != DIGIT_CHILD) continue;
    if (auto* r = child.GetComponent<engine::SpriteRenderer>()) digits.push_back(r);
  }
  return digits;
}

void ScoreEffect::Step(float t) {
  GetTransform().SetPosition(start_ + engine::Vec3{0, RISE * t, 0});
  engine::Color c = tint_;
  c.a = t < 0.5f ? 1.0f : std::max(0.0f, 2.0f * (1.0f - t));
  for (engine::SpriteRenderer* r : Digits()) r->color = c;
}

}  // namespace game
