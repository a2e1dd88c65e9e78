#include "play/ScoreEffect.h"

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "engine/art/ArtCatalog.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/tween/Targets.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/PieceTemplates.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/GameMain.h"

namespace game {

namespace {

constexpr std::array<const char*, 6> COLOUR_NAMES{"Red", "Orange", "Yellow", "Green", "Blue", "Purple"};

// The art catalogue lives with the Runtime, so the digit looks are registered once per Runtime:
// a placeholder per digit and colour, in the chip colour, until the real font art is there.
struct ScoreDigitLooksMark {
  bool registered = false;
  // The digit sprites as last looked up, shared by every effect while the catalogue's stamp stays:
  // a new effect would otherwise look up all sixty by name.
  std::array<std::array<engine::SpriteRef, 10>, 6> digits;
  std::uint64_t digitsStamp = 0;
};

engine::SpriteRef LookUpDigit(std::size_t colour, int digit) {
  return engine::ArtCatalog::Get().Sprite(ScoreEffect::DigitArtName(COLOUR_NAMES[colour], digit));
}

}  // namespace

void ScoreEffect::RegisterDigitLooks() {
  engine::Runtime* rt = engine::Runtime::Installed();
  if (rt == nullptr) return;
  ScoreDigitLooksMark& mark = rt->Service<ScoreDigitLooksMark>();
  if (mark.registered) return;
  mark.registered = true;
  for (std::size_t c = 0; c < COLOUR_NAMES.size(); ++c) {
    for (int d = 0; d <= 9; ++d) {
      engine::ArtCatalog::Get().RegisterPlaceholder(ScoreEffect::DigitArtName(COLOUR_NAMES[c], d),
                                                    engine::PlaceholderShape::Circle,
                                                    ChipColourLook(static_cast<int>(c)).color, std::to_string(d));
    }
  }
}


std::string ScoreEffect::DigitArtName(const std::string& colour, int digit) {
  return "score_font_" + colour + "_" + std::to_string(digit);
}

void ScoreEffect::OnCreate() {
  RegisterDigitLooks();
  std::array<std::array<engine::SpriteRef, 10>*, 6> sets{&SpriteImageFontRed,   &SpriteImageFontOrange,
                                                         &SpriteImageFontYellow, &SpriteImageFontGreen,
                                                         &SpriteImageFontBlue,  &SpriteImageFontPurple};
  ScoreDigitLooksMark* shared = nullptr;
  if (engine::Runtime* rt = engine::Runtime::Installed()) {
    shared = &rt->Service<ScoreDigitLooksMark>();
    if (std::uint64_t stamp = engine::ArtCatalog::Get().CacheStamp(); stamp != shared->digitsStamp) {
      for (std::size_t c = 0; c < shared->digits.size(); ++c) {
        for (int d = 0; d <= 9; ++d) shared->digits[c][static_cast<std::size_t>(d)] = LookUpDigit(c, d);
      }
      shared->digitsStamp = stamp;
    }
  }
  for (std::size_t c = 0; c < sets.size(); ++c) {
    for (int d = 0; d <= 9; ++d) {
      auto& sprite = (*sets[c])[static_cast<std::size_t>(d)];
      if (sprite) continue;
      sprite = shared ? shared->digits[c][static_cast<std::size_t>(d)] : LookUpDigit(c, d);
#ifndef NDEBUG
      // The shared set must be exactly what a lookup gives now.
      if (sprite != LookUpDigit(c, d)) std::abort();
#endif
    }
  }
  m_strBuilder.reserve(12);
  // The template's own picture is only its placeholder; the digits are the effect.
  if (auto* own = GetComponent<engine::SpriteRenderer>()) own->SetEnabled(false);
}

void ScoreEffect::MakeDigits(int needed) {
  const bool intact = std::all_of(ImageScoresDigit.begin(), ImageScoresDigit.end(), [](const auto& r) { return r.Get(); });
  if (!intact || ImageScoresDigit.empty()) {
    // A despawn clears every handle into the effect; its digit children are still there.
    ImageScoresDigit.clear();
    const engine::Transform& own = GetTransform();
    for (int i = 0; i < own.ChildCount(); ++i) {
      engine::Entity& child = own.GetChild(i)->GetEntity();
      if (child.Name() != DIGIT_CHILD) continue;
      if (auto* r = child.GetComponent<engine::SpriteRenderer>()) ImageScoresDigit.emplace_back(r);
    }
  }
  // Digits are made as numbers come that need them: most awards show two or three, and every
  // digit child is walked again at each hand-out and return of the effect.
  needed = std::min(needed, MAX_DIGITS);
  // Placed right to left: the units digit stands at the right.
  const float right = 0.5f * DIGIT_SPACING * static_cast<float>(MAX_DIGITS - 1);
  for (int k = static_cast<int>(ImageScoresDigit.size()); k < needed; ++k) {
    engine::Entity& child = engine::Entity::Create(DIGIT_CHILD, &GetTransform());
    auto& r = child.AddComponent<engine::SpriteRenderer>();
    r.sortingOrder = SORTING_ORDER;
    child.GetTransform().SetLocalPosition({right - DIGIT_SPACING * static_cast<float>(k), 0, 0});
    ImageScoresDigit.emplace_back(&r);
  }
#ifndef NDEBUG
  // However the digits came to be made, entry k must be a live digit standing in column k.
  if (static_cast<int>(ImageScoresDigit.size()) < needed) std::abort();
  for (std::size_t k = 0; k < ImageScoresDigit.size(); ++k) {
    const engine::SpriteRenderer* r = ImageScoresDigit[k].Get();
    if (r == nullptr || r->GetTransform().LocalPosition().x != right - DIGIT_SPACING * static_cast<float>(k)) std::abort();
  }
#endif
}

const std::array<engine::SpriteRef, 10>& ScoreEffect::DigitSet(int colorId) const {
  switch (colorId) {
    case 1:
      return SpriteImageFontOrange;
    case 2:
      return SpriteImageFontYellow;
    case 3:
      return SpriteImageFontGreen;
    case 4:
      return SpriteImageFontBlue;
    case 5:
      return SpriteImageFontPurple;
    default:
      return SpriteImageFontRed;
  }
}

ScoreEffect* ScoreEffect::SetScoreEffect(int score, engine::Vec3 pos, int colorId) {
  engine::Entity* e = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::ScoreEffect);
  if (e == nullptr) return nullptr;
  ScoreEffect* effect = e->GetComponent<ScoreEffect>();
  if (effect == nullptr) effect = &e->AddComponent<ScoreEffect>();
  engine::Transform& t = e->GetTransform();
  if (GameMain* gm = GameMain::main.Get()) {
    if (engine::Camera* camera = gm->GameEffectCamera.Get()) t.SetParent(&camera->GetTransform(), true);
  }
  t.SetPosition(pos);
  const float scale = score < LARGE_SCORE ? 1.0f : LARGE_SCALE;
  t.SetLocalScale({scale, scale, 1});
  ReturnToOwnPool(*e, TweenTimeValue);
  effect->Start(score, colorId, Tweens::NoneYet);
  return effect;
}

namespace {

#ifndef NDEBUG
// A digit left shown rather than hidden and shown again must be one whose hiding and showing does
// nothing else: a plain sprite child, no interface element, no children, no other component.
bool PlainDigit(const engine::Entity& digit) {
  const auto& comps = digit.Components();
  return !digit.GetTransform().IsRect() && digit.GetTransform().ChildCount() == 0 && comps.size() == 2 &&
         typeid(*comps[0]) == typeid(engine::Transform) && typeid(*comps[1]) == typeid(engine::SpriteRenderer);
}
#endif

}  // namespace

void ScoreEffect::Start(int score, int colorId, Tweens tweens) {
  m_strBuilder.clear();
  m_strBuilder += std::to_string(score);
  const int length = static_cast<int>(m_strBuilder.size());
  MakeDigits(length);
  const int slots = static_cast<int>(ImageScoresDigit.size());
  auto shows = [&](int k) {
    if (k >= length || k >= MAX_DIGITS || k >= slots) return false;
    const char ch = m_strBuilder[static_cast<std::size_t>(length - 1 - k)];
    return ch >= '0' && ch <= '9';
  };
  // Every digit goes dark and the shown ones light again; a plain digit shown before and again
  // would only be switched off and on, which changes nothing, so it stays lit.
  for (int k = 0; k < slots; ++k) {
    engine::SpriteRenderer* r = ImageScoresDigit[static_cast<std::size_t>(k)].Get();
    if (r == nullptr) continue;
    if (shows(k)) {
#ifndef NDEBUG
      if (!PlainDigit(r->GetEntity())) std::abort();
#endif
      continue;
    }
    r->GetEntity().SetActive(false);
  }
  const std::array<engine::SpriteRef, 10>& set = DigitSet(colorId);
  for (int k = 0; k < slots; ++k) {
    if (!shows(k)) continue;
    const char ch = m_strBuilder[static_cast<std::size_t>(length - 1 - k)];
    engine::SpriteRenderer* r = ImageScoresDigit[static_cast<std::size_t>(k)].Get();
    if (r == nullptr) continue;
    const engine::SpriteRef& sprite = set[static_cast<std::size_t>(ch - '0')];
    r->sprite = sprite;
    if (sprite) {
      r->drawMode = engine::SpriteDrawMode::Sliced;
      r->size = sprite->SizeInUnits();
    }
    r->GetEntity().SetActive(true);
  }
  engine::Transform& t = GetTransform();
  if (tweens == Tweens::MayHaveSome) {
    engine::tw::KillAllInTree(GetEntity());
  } else {
#ifndef NDEBUG
    // Stopping them now must find nothing to stop.
    if (engine::tw::KillAllInTree(GetEntity()) != 0) std::abort();
#endif
  }
  engine::tw::LocalMoveY(t, t.LocalPosition().y + TweenPosYValue, TweenTimeValue).SetEase(engine::Ease::OutBack);
}

}  // namespace game
