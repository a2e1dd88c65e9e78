/*
 * Checks which object Instance() returns as managers are made, woken and destroyed. A registered
 * manager is returned first, then the first live and active one in the scenes, and failing both a
 * new one on a hidden persistent object. Registration happens in the base OnCreate, so the order
 * of calls inside an override matters. The MonoSingleton tests start a Runtime of their own before
 * making entities, and step it to let destruction take effect.
 */
#include "data/util/MonoSingleton.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/util/Singleton.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"

namespace game {
namespace {

class TestManager : public MonoSingleton<TestManager> {
 public:
  int wakeCount = 0;
  void OnCreate() override {
    // The base call registers this manager as the current one, so the last to wake is what
    // Instance() returns.
    MonoSingleton::OnCreate();
    ++wakeCount;
  }
};

// Calls the base last, and looks itself up before that, as some managers do.
class LateRegisteringManager : public MonoSingleton<LateRegisteringManager> {
 public:
  LateRegisteringManager* seenDuringWake = nullptr;
  void OnCreate() override {
    // Nothing is registered yet at this point, so the lookup has to find this object by searching;
    // otherwise it would make a second manager.
    seenDuringWake = &Instance();
    MonoSingleton::OnCreate();
  }
};

TEST(MonoSingleton, WithoutAnyManagerOneIsMadeOnAHiddenPersistentObject) {
  engine::Runtime rt;
  TestManager& made = TestManager::Instance();
  EXPECT_TRUE(made.GetEntity().hidden);
  EXPECT_TRUE(made.GetEntity().IsPersistent());
  EXPECT_EQ(made.GetEntity().Name(), "TestManager");
  // No frame has run yet, so the manager was woken inside the Instance() call itself.
  EXPECT_EQ(made.wakeCount, 1);
  EXPECT_EQ(&TestManager::Instance(), &made);
  rt.Step();
  EXPECT_EQ(&TestManager::Instance(), &made);
}

TEST(MonoSingleton, TheSceneManagerWakingLaterReplacesTheHiddenOne) {
  engine::Runtime rt;
  TestManager& hidden = TestManager::Instance();
  engine::Entity& sceneObject = engine::Entity::Create("Managers");
  TestManager& scene = sceneObject.AddComponent<TestManager>();
  EXPECT_EQ(&TestManager::Instance(), &scene);
  EXPECT_NE(&scene, &hidden);
  rt.Step();
  // Reading the old reference after a step relies on the replaced manager not being destroyed,
  // only passed over by Instance().
  EXPECT_EQ(hidden.wakeCount, 1) << "the earlier one stays alive";
}

TEST(MonoSingleton, AfterTheRegisteredOneIsDestroyedTheFirstLiveOneInTheScenesServes) {
  engine::Runtime rt;
  TestManager& first = engine::Entity::Create("A").AddComponent<TestManager>();
  TestManager& second = engine::Entity::Create("B").AddComponent<TestManager>();
  ASSERT_EQ(&TestManager::Instance(), &second);
  engine::Object::Destroy(&second.GetEntity());
  // Destroy takes effect during the step. After it the registration of second is gone, and the
  // search falls back to first, which had registered earlier and been replaced.
  rt.Step();
  EXPECT_EQ(&TestManager::Instance(), &first);
  engine::Object::Destroy(&first.GetEntity());
  rt.Step();
  TestManager& made = TestManager::Instance();
  EXPECT_TRUE(made.GetEntity().hidden) << "no dangling manager after its scene is gone";
}

TEST(MonoSingleton, AnInactiveObjectIsNotFound) {
  engine::Runtime rt;
  engine::Entity& off = engine::Entity::Create("Off");
  off.SetActive(false);
  // A component on an inactive object is passed over by the search, so the lookup below makes a
  // hidden manager instead.
  TestManager& asleep = off.AddComponent<TestManager>();
  TestManager& made = TestManager::Instance();
  EXPECT_NE(&made, &asleep);
  EXPECT_TRUE(made.GetEntity().hidden);
}

TEST(MonoSingleton, AManagerAskingForItselfBeforeRegisteringGetsItself) {
  engine::Runtime rt;
  LateRegisteringManager& made = LateRegisteringManager::Instance();
  EXPECT_EQ(made.seenDuringWake, &made);
  std::vector<LateRegisteringManager*> all;
  // Counting the live objects shows that the lookup during the wake did not create another
  // manager.
  for (engine::Object* o : engine::ObjectTable::Get().LiveObjects()) {
    if (auto* m = dynamic_cast<LateRegisteringManager*>(o)) all.push_back(m);
  }
  EXPECT_EQ(all.size(), 1u);
}

// The first live one is found from the managers' own list: one woken on a scene object finds
// itself before its base step runs, and one awaiting destruction is passed over.
TEST(MonoSingleton, TheSearchSeesSceneManagersFromTheirCreationAndSkipsDyingOnes) {
  engine::Runtime rt;
  LateRegisteringManager& scene = engine::Entity::Create("Scene").AddComponent<LateRegisteringManager>();
  EXPECT_EQ(scene.seenDuringWake, &scene);
  TestManager& first = engine::Entity::Create("A").AddComponent<TestManager>();
  TestManager& second = engine::Entity::Create("B").AddComponent<TestManager>();
  TestManager& third = engine::Entity::Create("C").AddComponent<TestManager>();
  engine::Object::Destroy(&third.GetEntity());
  rt.Step();
  // No step follows, so first still exists but is marked for destruction. With third gone and its
  // registration with it, the search must pass over first and reach second.
  engine::Object::Destroy(&first);
  EXPECT_EQ(&TestManager::Instance(), &second) << "the first is on its way out";
}

struct Counter : Singleton<Counter> {
  int value = 0;
};

TEST(Singleton, MadeOnceOnFirstUse) {
  Counter::Instance().value += 1;
  Counter::Instance().value += 1;
  EXPECT_EQ(&Counter::Instance(), &Counter::Instance());
  // The instance outlives the test, so a repeated run in one process would start from a higher
  // count; hence at least 2.
  EXPECT_GE(Counter::Instance().value, 2);
}

}  // namespace
}  // namespace game
