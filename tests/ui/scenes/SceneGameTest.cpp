/*
 * Calls the show and hide steps of SceneGame by hand, without the scene switcher, and checks what
 * leaving gives back: the pool holders in one test, the pooled objects in the other. The results
 * are read after one more frame.
 */
#include "ui/scenes/SceneGame.h"

#include <gtest/gtest.h>

#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/pool/PoolManager.h"
#include "engine/scene/Templates.h"

namespace game {
namespace {

TEST(SceneGame, LeavingWithoutPoolsStillDestroysTheThreeHolders) {
  engine::Runtime rt;
  // Must be added before OnSceneShow, which makes the visit's holder from the template named in
  // PrefabGamePlayingPool.
  engine::Templates::Get().Add("PlayingPoolHolder", [](engine::Transform* parent) -> engine::Entity& {
    return engine::Entity::Create("PlayingPoolHolder", parent);
  });
  SceneGame& scene = engine::Entity::Create("SceneGame").AddComponent<SceneGame>();
  scene.PrefabGamePlayingPool = "PlayingPoolHolder";
  scene.ObjPoolGameCharacterEffectGretel = &engine::Entity::Create("Gretel");
  scene.ObjPoolGameCharacterEffectWitch = &engine::Entity::Create("Witch");
  scene.StartRoutine(scene.OnSceneShow());
  // No step has run yet, so the holder must be made before the routine first waits.
  ASSERT_TRUE(scene.ObjPoolGamePlaying) << "a holder for each visit";
  ASSERT_TRUE(engine::PoolManager::Instance().Names().empty());

  scene.OnSceneHideStart();
  scene.OnSceneHideEnd();
  rt.Step();
  EXPECT_FALSE(scene.ObjPoolGamePlaying);
  EXPECT_FALSE(scene.ObjPoolGameCharacterEffectGretel);
  EXPECT_FALSE(scene.ObjPoolGameCharacterEffectWitch);
}

TEST(SceneGame, LeavingReturnsThePooledEffectsAndBlocks) {
  engine::Runtime rt;
  engine::Templates::Get().Add("Spark", [](engine::Transform* parent) -> engine::Entity& {
    return engine::Entity::Create("Spark", parent);
  });
  engine::Pool& effects = engine::Pools::Get("GameEffect");
  engine::Pool& blocks = engine::Pools::Get("Blocks");
  // One object is out in each pool, so the zero counts below mean that both came back, on
  // OnSceneHideStart alone.
  effects.Spawn("Spark");
  blocks.Spawn("Spark");
  SceneGame& scene = engine::Entity::Create("SceneGame").AddComponent<SceneGame>();
  scene.OnSceneHideStart();
  rt.Step();
  EXPECT_EQ(effects.ActiveCount(), 0);
  EXPECT_EQ(blocks.ActiveCount(), 0);
}

}  // namespace
}  // namespace game
