/*
 * Checks the Utils calls that switch renderers and particle systems across a hierarchy, and the
 * query that asks whether UI lies under a point. The switch tests build a small entity tree inside
 * a live Runtime, call Utils on its root and then read the state of each component. The hit test
 * adds panels one at a time and updates the canvases by hand, since it steps no frames.
 */
#include <gtest/gtest.h>

#include "data/util/Utils.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiImage.h"

namespace game {
namespace {

// A root, an active child and an inactive child, each carrying a T.
template <class T>
struct Tree {
  // Members are initialised in declaration order, so root must stay first for the children to take
  // its transform, and the entities must precede their components. The child is switched off in
  // the constructor body, once its component exists.
  engine::Entity& root = engine::Entity::Create("Root");
  engine::Entity& shown = engine::Entity::Create("Shown", &root.GetTransform());
  engine::Entity& off = engine::Entity::Create("Off", &root.GetTransform());
  T& atRoot = root.AddComponent<T>();
  T& atShown = shown.AddComponent<T>();
  T& atOff = off.AddComponent<T>();
  Tree() { off.SetActive(false); }
};

TEST(UtilsSpriteSwitches, EnableReachesInactiveChildrenDisableOnlyActiveOnes) {
  engine::Runtime rt;
  Tree<engine::SpriteRenderer> tree;
  Utils::DisableAllSpriteRenderer(&tree.root);
  EXPECT_FALSE(tree.atRoot.IsEnabled());
  EXPECT_FALSE(tree.atShown.IsEnabled());
  EXPECT_TRUE(tree.atOff.IsEnabled());

  // The disable call left this one enabled, so it is turned off by hand; otherwise the last check
  // would pass even if the enable call never reached it.
  tree.atOff.SetEnabled(false);
  Utils::EnableAllSpriteRenderer(&tree.root);
  EXPECT_TRUE(tree.atRoot.IsEnabled());
  EXPECT_TRUE(tree.atShown.IsEnabled());
  EXPECT_TRUE(tree.atOff.IsEnabled());

  Utils::EnableAllSpriteRenderer(nullptr);
  Utils::DisableAllSpriteRenderer(nullptr);
}

TEST(UtilsParticleSwitches, PlayAndRestartReachActiveSystems) {
  engine::Runtime rt;
  Tree<engine::ParticleSystem> tree;
  for (engine::ParticleSystem* ps : {&tree.atRoot, &tree.atShown, &tree.atOff}) ps->Stop(false, true);

  Utils::PlayChildrenParticleSystem(&tree.root);
  EXPECT_TRUE(tree.atRoot.IsPlaying());
  EXPECT_TRUE(tree.atShown.IsPlaying());
  EXPECT_FALSE(tree.atOff.IsPlaying());

  // Time and particle count must be above zero before the restart, or the zeros read after it
  // would prove nothing.
  for (int i = 0; i < 30; ++i) rt.Step();
  tree.atShown.EmitNow(5);
  ASSERT_GT(tree.atShown.ParticleCount(), 0);
  ASSERT_GT(tree.atShown.SystemTime(), 0.0f);
  Utils::RestartChildrenParticleSystem(&tree.root);
  EXPECT_EQ(tree.atShown.ParticleCount(), 0);
  EXPECT_EQ(tree.atShown.SystemTime(), 0.0f);
  EXPECT_TRUE(tree.atShown.IsPlaying());

  Utils::PlayChildrenParticleSystem(nullptr);
  Utils::RestartChildrenParticleSystem(nullptr);
}

engine::Entity& Panel(engine::Transform& parent, const char* name) {
  engine::Entity& e = engine::Entity::Create(name, &parent, true);
  e.GetRectTransform()->SetSizeDelta({200, 200});
  e.AddComponent<engine::UiImage>();
  return e;
}

TEST(UtilsIsUGUIHit, TrueOnlyWhenMoreThanOneElementIsUnderThePoint) {
  EXPECT_FALSE(Utils::IsUGUIHit({0, 0})) << "no game running, no event system";
  engine::Runtime rt;
  engine::Screen::SetSize(800, 600);
  engine::Entity& root = engine::Entity::Create("Canvas", nullptr, true);
  root.AddComponent<engine::Canvas>();
  const engine::Vec2 centre{400, 300};
  const engine::Vec2 corner{5, 5};

  engine::Entity& back = Panel(root.GetTransform(), "Back");
  engine::Canvas::ForceUpdateCanvases();
  EXPECT_FALSE(Utils::IsUGUIHit(centre)) << "one element: the board's own touch surface";
  Panel(back.GetTransform(), "Front");
  engine::Canvas::ForceUpdateCanvases();
  EXPECT_TRUE(Utils::IsUGUIHit(centre));
  EXPECT_FALSE(Utils::IsUGUIHit(corner));

  // Both panels still lie under the centre, so the false answer comes from the disabled event
  // system.
  engine::EventSystem::Get().SetEnabled(false);
  EXPECT_FALSE(Utils::IsUGUIHit(centre));
}

}  // namespace
}  // namespace game
