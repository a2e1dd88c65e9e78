/*
 * Fixes the order of work inside one frame, and when added components, delayed destroys and long
 * frames take effect. Probe writes its hooks, routine steps and delayed call to a shared log, and
 * a hook on each phase writes there too, so two whole frames can be compared as lists. Two further
 * tests step frame by frame and use Time::FrameCount to tell on which frame something happened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Runtime.h"
#include "engine/routine/Routine.h"

namespace engine {
namespace {

// One component that records every hook and starts work in each phase, so the whole frame order
// is pinned by one list.
struct Probe : Component {
  std::vector<std::string>* log;
  explicit Probe(std::vector<std::string>* l) : log(l) {}
  void OnCreate() override { log->push_back("create"); }
  void OnEnable() override { log->push_back("enable"); }
  void OnStart() override {
    log->push_back("start");
    // The routine runs to its first wait inside this call, whereas a delay of 0 still waits for
    // the frame's own turn for delayed calls, after the routines.
    StartRoutine(Run());
    InvokeAfter(0, [this] { log->push_back("invoke"); });
  }
  void OnUpdate() override { log->push_back("update"); }
  void OnFixedStep() override { log->push_back("fixed"); }
  void OnLateUpdate() override { log->push_back("late"); }
  void OnDisable() override { log->push_back("disable"); }
  void OnDestroy() override { log->push_back("destroy"); }
  Routine Run() {
    log->push_back("routine-first-step");
    co_await NextFrame{};
    log->push_back("routine");
    // Only a request: the routine carries on past it, and late update still runs in this frame
    // before disable and destroy.
    Object::Destroy(&GetEntity());
    log->push_back("destroy-requested");
  }
};

TEST(FrameContract, PhasesRunInTheDocumentedOrder) {
  Runtime rt;
  std::vector<std::string> log;
  for (int p = 0; p < static_cast<int>(Phase::COUNT); ++p) {
    // A phase's hook comes after the components' own calls in it, so "update" precedes
    // "phase:Update". `p` is copied, as the hooks run after the loop has ended.
    rt.AddHook(static_cast<Phase>(p), [&log, p] { log.push_back(std::string("phase:") + PhaseName(static_cast<Phase>(p))); });
  }
  Time::SetTargetFrameRate(50);  // exactly one fixed step per frame
  Entity& e = Entity::Create("probe");
  e.AddComponent<Probe>(&log);
  EXPECT_EQ(log, (std::vector<std::string>{"create", "enable"})) << "both run inside AddComponent";
  log.clear();
  MainThreadQueue::Get().Post([&log] { log.push_back("queued"); });

  rt.Step();
  std::vector<std::string> frame1 = {
      "phase:Platform",  // input snapshot first
      // no fixed step yet: a component only steps once it has started
      "queued",          "phase:Time", "phase:Fixed", "phase:SceneLoads",
      "start",           "routine-first-step", "phase:Start",  "phase:Events",
      "update",          "phase:Update", "phase:Routines", "invoke", "phase:Tweens", "phase:Animation",
      "late",            "phase:Late", "phase:Destroy", "phase:Render"};
  EXPECT_EQ(log, frame1);

  log.clear();
  rt.Step();
  std::vector<std::string> frame2 = {"phase:Platform", "phase:Time", "fixed", "phase:Fixed", "phase:SceneLoads",
                                     "phase:Start", "phase:Events", "update", "phase:Update", "routine",
                                     "destroy-requested", "phase:Routines", "phase:Tweens", "phase:Animation",
                                     // still usable until the destroy phase
                                     "late", "phase:Late", "disable", "destroy", "phase:Destroy", "phase:Render"};
  EXPECT_EQ(log, frame2);
  EXPECT_EQ(World::Current().FindRoot("probe"), nullptr);
}

TEST(FrameContract, ComponentsAddedAfterTheStartPhaseStartNextFrame) {
  Runtime rt;
  std::vector<std::string> log;
  struct Late : Component {
    std::vector<std::string>* log;
    explicit Late(std::vector<std::string>* l) : log(l) {}
    void OnStart() override { log->push_back("late-start@" + std::to_string(Time::FrameCount())); }
  };
  struct Spawner : Component {
    std::vector<std::string>* log;
    explicit Spawner(std::vector<std::string>* l) : log(l) {}
    void OnUpdate() override {
      // Updates come after the start phase, so a component added here has missed the starts of
      // frame 1 and gets its own in frame 2.
      if (Time::FrameCount() == 1) GetEntity().AddComponent<Late>(log);
    }
  };
  Entity& e = Entity::Create("e");
  e.AddComponent<Spawner>(&log);
  rt.Step();
  EXPECT_TRUE(log.empty());
  rt.Step();
  EXPECT_EQ(log, std::vector<std::string>{"late-start@2"});
}

TEST(FrameContract, DelayedDestroyHappensOnTheDueFrame) {
  Runtime rt;
  Entity& e = Entity::Create("doomed");
  Ref<Entity> ref(e);
  Object::Destroy(&e, 0.5f);
  EXPECT_FALSE(e.PendingDestroy()) << "a delayed destroy is not pending until it is due";
  int gone = -1;
  for (int i = 0; i < 60 && gone < 0; ++i) {
    rt.Step();
    if (!ref) gone = Time::FrameCount();
  }
  // At a sixtieth of a second per Step, 0.5 s is 30 frames. The loop stops at the first frame that
  // finds the ref null, and `gone` stays -1 if none does.
  EXPECT_EQ(gone, 30);
}

TEST(FrameContract, MaxDeltaCapsTheScaledStep) {
  Runtime rt;
  Time::SetMaxDelta(0.1f);
  // The frame lasts 2 s; the cap of 0.1 s holds for the scaled delta, while the unscaled one
  // reports the full time.
  rt.StepMicros(2'000'000);
  EXPECT_FLOAT_EQ(Time::UnscaledDelta(), 2.0f);
  EXPECT_FLOAT_EQ(Time::Delta(), 0.1f);
}

}  // namespace
}  // namespace engine
