/*
 * Draws a jittering line between two transforms and removes it with a fade. CreateLightning
 * registers the template if needed, takes an object from ContentAssistant and fills in its ends,
 * bends and colour. SetUp sizes the buffers, OnUpdate then rebuilds the points, and FadeOut ends
 * the bolt when Remove is called or an end disappears.
 */
#include "pieces/chips/Lightning.h"

#include "board/live/BoardManager.h"
#include "board/live/ContentAssistant.h"
#include "board/live/MatchAnalysisChanges.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Templates.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"

namespace game {

namespace {

// How far a bend point strays, as a share of the bolt's length, either way.
constexpr float JITTER_SHARE = 0.1f;
constexpr float LINE_WIDTH = 4.0f;
constexpr int LIGHTNING_ORDER = 40;

bool Present(const engine::Ref<engine::Transform>& t) {
  const engine::Transform* p = t.Get();
  return p != nullptr && p->GetEntity().IsActiveInTree();
}

// Kept as a Runtime service, so the registration flag belongs to one Runtime and a new one starts
// unregistered.
struct LightningTemplateMark {
  bool registered = false;
};

}  // namespace

void RegisterLightningTemplate() {
  engine::Runtime* rt = engine::Runtime::Installed();
  if (rt == nullptr) return;
  LightningTemplateMark& mark = rt->Service<LightningTemplateMark>();
  if (mark.registered) return;
  mark.registered = true;
  engine::Templates& templates = engine::Templates::Get();
  if (templates.Has(Lightning::TEMPLATE_NAME)) return;
  templates.Add(std::string(Lightning::TEMPLATE_NAME), [](engine::Transform* parent) -> engine::Entity& {
    engine::Entity& e = engine::Entity::Create(std::string(Lightning::TEMPLATE_NAME), parent);
    auto& renderer = e.AddComponent<engine::LineRenderer>();
    renderer.startWidth = LINE_WIDTH;
    renderer.endWidth = LINE_WIDTH;
    // FadeOut starts the clip itself; playing it on creation would fade the bolt at once.
    e.AddComponent<engine::ClipPlayer>().playAutomatically = false;
    Lightning& bolt = e.AddComponent<Lightning>();
    bolt.sortingOrder = LIGHTNING_ORDER;
    return e;
  });
}

Lightning* Lightning::CreateLightning(std::int32_t bendCount, engine::Transform* from, engine::Transform* to,
                                      engine::Color tint) {
  RegisterLightningTemplate();
  engine::Entity* e = ContentAssistant::GetItem(TEMPLATE_NAME);
  if (e == nullptr) return nullptr;
  auto* bolt = e->GetComponent<Lightning>();
  if (bolt == nullptr) {
    engine::Object::Destroy(e);
    return nullptr;
  }
  if (BoardManager* board = BoardManager::main.Get()) {
    if (engine::Entity* group = board->slotGroup.Get()) e->GetTransform().SetParent(&group->GetTransform(), false);
  }
  e->GetTransform().SetLocalPosition(e->GetTransform().LocalPosition() + engine::Vec3{0, 0, -1});
  // SetUp copies bend and color into the buffers and the renderer, so changing them after it has
  // run does not alter the line.
  bolt->bend = bendCount;
  bolt->start = from;
  bolt->end = to;
  bolt->color = tint;
  return bolt;
}

void Lightning::SetUp() {
  setUp_ = true;
  line = GetComponent<engine::LineRenderer>();
  // A bend of zero or less leaves just the two end points, a straight line.
  bendPoint.assign(static_cast<std::size_t>(bend > 0 ? bend : 0), engine::Vec3{});
  if (engine::LineRenderer* l = line.Get()) {
    l->startColor = color;
    l->endColor = color;
    l->positions.assign(bendPoint.size() + 2, engine::Vec3{});
    l->SetSortingLayerName(sortingLayer);
    l->sortingOrder = sortingOrder;
  }
}

void Lightning::OnStart() { SetUp(); }

void Lightning::OnUpdate() {
  if (!setUp_) SetUp();
  if (!Present(end) || !Present(start)) {
    // This may repeat each frame while an end is missing; the destroing check in FadeOut makes the
    // later calls return at once. The line keeps its last points.
    StartRoutine(FadeOut());
    return;
  }
  // Once fading, the ends stay frozen, though the bends still jitter.
  if (!destroing) {
    a = start.Get()->Position();
    b = end.Get()->Position();
  }
  distance = engine::Vec3::Distance(a, b);
  const float now = engine::Time::Elapsed();
  // At frequency 20 the bends change at most every 0.05 s; the starting lastTime of -100 lets the
  // first update jitter.
  if (now > lastTime + 1.0f / frequency) {
    lastTime = now;
    engine::Random& random = engine::Random::Engine();
    for (engine::Vec3& p : bendPoint) {
      const float u = random.Value();
      const float v = random.Value();
      // With distance 100 and u at 0.75 the x offset is 100 * 0.5 * 0.1 = 5.
      p = engine::Vec3{distance * (2 * u - 1) * JITTER_SHARE, distance * (2 * v - 1) * JITTER_SHARE, 0};
    }
  }
  engine::LineRenderer* l = line.Get();
  if (l == nullptr) return;
  const std::size_t count = bendPoint.size();
  l->positions.resize(count + 2);
  l->positions[0] = a;
  for (std::size_t i = 1; i <= count; ++i) {
    // Two bends sit at 1/3 and 2/3 of the way before their offsets are added.
    const float share = static_cast<float>(i) / static_cast<float>(count + 1);
    l->positions[i] = a + (b - a) * share + bendPoint[i - 1];
  }
  l->positions[count + 1] = b;
}

void Lightning::Remove() { StartRoutine(FadeOut()); }

// Lets a running clip finish, plays the fade, then destroys the entity; with no player or no such
// clip it is destroyed without a fade.
engine::Routine Lightning::FadeOut() {
  if (destroing) co_return;
  destroing = true;
  MatchAnalysisChanges::Bump();
  auto* clips = GetComponent<engine::ClipPlayer>();
  while (clips != nullptr && clips->IsPlaying()) co_await engine::NextFrame{};
  if (clips != nullptr && clips->Play(FADE_OUT_ANIMATION)) {
    while (clips->IsPlaying()) co_await engine::NextFrame{};
  }
  engine::Object::Destroy(&GetEntity());
}

}  // namespace game
