#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"
#include "engine/core/World.h"
#include "engine/time/Random.h"

namespace engine {
namespace {

enum class Pass { UPDATE, LATE, FIXED };

// Logs its name in every per-frame hook; in the hook of the pass under test it may act once on
// the others while the pass is running.
struct Actor : Component {
  std::string name;
  Pass pass;
  std::vector<std::string>* log;
  std::function<void()> act;
  Actor(std::string n, Pass p, std::vector<std::string>* l) : name(std::move(n)), pass(p), log(l) {}
  void Hook(Pass p) {
    if (p != pass) return;
    log->push_back(name);
    if (act) {
      auto once = std::move(act);
      act = nullptr;
      once();
    }
  }
  void OnUpdate() override { Hook(Pass::UPDATE); }
  void OnLateUpdate() override { Hook(Pass::LATE); }
  void OnFixedStep() override { Hook(Pass::FIXED); }
};

struct Scene {
  Scene(Pass p, std::vector<std::string>* l) : pass(p), log(l) {}
  std::map<std::string, Entity*> entities;
  std::map<std::string, Actor*> actors;
  Pass pass;
  std::vector<std::string>* log;
  Entity& E(const std::string& n) { return *entities.at(n); }
  Actor& Add(const std::string& n, Transform* parent = nullptr) {
    Entity& e = Entity::Create(n, parent);
    entities[n] = &e;
    Actor& a = e.AddComponent<Actor>(n, pass, log);
    actors[n] = &a;
    return a;
  }
};

struct PassCase {
  const char* what;
  // After A..E have started, before the frame under test.
  std::function<void(Scene&)> prepare;
  // Which actor acts during its turn in the pass, and what it does.
  const char* actor;
  std::function<void(Scene&)> act;
  std::vector<std::string> frame1;
  std::vector<std::string> frame2;
};

const std::vector<std::string> ALL = {"A", "B", "C", "D", "E"};

std::vector<PassCase> Cases() {
  auto nothing = [](Scene&) {};
  return {
      {"a later one deactivated by an earlier one is skipped", nothing, "B",
       [](Scene& s) { s.E("D").SetActive(false); }, {"A", "B", "C", "E"}, {"A", "B", "C", "E"}},
      {"an earlier one deactivated after its turn has run", nothing, "D", [](Scene& s) { s.E("B").SetActive(false); },
       ALL, {"A", "C", "D", "E"}},
      {"a later started one activated by an earlier one runs in the same pass",
       [](Scene& s) { s.E("D").SetActive(false); }, "B", [](Scene& s) { s.E("D").SetActive(true); }, ALL, ALL},
      {"an earlier one activated after its turn waits for the next pass", [](Scene& s) { s.E("B").SetActive(false); },
       "D", [](Scene& s) { s.E("B").SetActive(true); }, {"A", "C", "D", "E"}, ALL},
      {"a later one switched off and on again by earlier ones runs", nothing, "B",
       [](Scene& s) {
         s.E("D").SetActive(false);
         s.actors["C"]->act = [&s] { s.E("D").SetActive(true); };
       },
       ALL, ALL},
      {"a later one disabled by an earlier one is skipped", nothing, "A", [](Scene& s) { s.actors["C"]->SetEnabled(false); },
       {"A", "B", "D", "E"}, {"A", "B", "D", "E"}},
      {"a later one enabled by an earlier one runs", [](Scene& s) { s.actors["D"]->SetEnabled(false); }, "B",
       [](Scene& s) { s.actors["D"]->SetEnabled(true); }, ALL, ALL},
      {"an earlier one enabled after its turn waits", [](Scene& s) { s.actors["A"]->SetEnabled(false); }, "C",
       [](Scene& s) { s.actors["A"]->SetEnabled(true); }, {"B", "C", "D", "E"}, ALL},
      {"one asked to be destroyed runs until the destroy phase", nothing, "B",
       [](Scene& s) { Object::Destroy(&s.E("D")); }, ALL, {"A", "B", "C", "E"}},
      {"one acting on itself: deactivated during its own turn", nothing, "C", [](Scene& s) { s.E("C").SetActive(false); },
       ALL, {"A", "B", "D", "E"}},
      {"an activated one that never started waits for its start",
       [](Scene& s) {
         s.Add("F");
         s.E("F").SetActive(false);
       },
       "B", [](Scene& s) { s.E("F").SetActive(true); }, ALL, {"A", "B", "C", "D", "E", "F"}},
      {"a component added during the pass waits, then runs last", nothing, "B", [](Scene& s) { s.Add("G"); }, ALL,
       {"A", "B", "C", "D", "E", "G"}},
      {"a later one moved under an inactive parent is skipped",
       [](Scene& s) {
         Entity& p = Entity::Create("P");
         s.entities["P"] = &p;
         p.SetActive(false);
       },
       "B", [](Scene& s) { s.E("D").GetTransform().SetParent(&s.E("P").GetTransform()); }, {"A", "B", "C", "E"},
       {"A", "B", "C", "E"}},
      {"a later one moved out from under an inactive parent runs",
       [](Scene& s) {
         Entity& p = Entity::Create("P");
         s.entities["P"] = &p;
         s.E("D").GetTransform().SetParent(&p.GetTransform());
         p.SetActive(false);
       },
       "B", [](Scene& s) { s.E("D").GetTransform().SetParent(nullptr); }, ALL, ALL},
      {"a child of a later entity activated with it runs in order",
       [](Scene& s) {
         s.E("E").GetTransform().SetParent(&s.E("D").GetTransform());
         s.E("D").SetActive(false);
       },
       "A", [](Scene& s) { s.E("D").SetActive(true); }, ALL, ALL},
      {"a later component destroyed on its own runs until the destroy phase, then never", nothing, "B",
       [](Scene& s) { Object::Destroy(s.actors["D"]); }, ALL, {"A", "B", "C", "E"}},
      {"a child freed with its destroyed parent is not called again",
       [](Scene& s) { s.E("E").GetTransform().SetParent(&s.E("D").GetTransform()); }, "A",
       [](Scene& s) { Object::Destroy(&s.E("D")); }, ALL, {"A", "B", "C"}},
      {"an earlier one disabled and enabled again after its turn runs once a pass", nothing, "D",
       [](Scene& s) {
         s.actors["B"]->SetEnabled(false);
         s.actors["B"]->SetEnabled(true);
       },
       ALL, ALL},
      {"one disabling itself and enabled again by a later one runs next pass", nothing, "C",
       [](Scene& s) {
         s.actors["C"]->SetEnabled(false);
         s.actors["E"]->act = [&s] { s.actors["C"]->SetEnabled(true); };
       },
       ALL, ALL},
      {"a later one deactivated and activated again with its parent runs in its place",
       [](Scene& s) { s.E("D").GetTransform().SetParent(&s.E("E").GetTransform()); }, "B",
       [](Scene& s) {
         s.E("E").SetActive(false);
         s.E("E").SetActive(true);
       },
       ALL, ALL},
      {"a later one deactivated and an earlier one reactivated by one actor", [](Scene& s) { s.E("A").SetActive(false); },
       "C",
       [](Scene& s) {
         s.E("A").SetActive(true);
         s.E("E").SetActive(false);
       },
       {"B", "C", "D"}, {"A", "B", "C", "D"}},
  };
}

class HookPass : public ::testing::TestWithParam<Pass> {};

TEST_P(HookPass, RunsWhatIsActiveAtItsTurnInRegistrationOrder) {
  for (const PassCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    Runtime rt;
    Time::SetTargetFrameRate(50);  // exactly one fixed step per frame
    std::vector<std::string> log;
    Scene s(GetParam(), &log);
    for (const auto& n : ALL) s.Add(n);
    rt.Step();  // all start
    rt.Step();
    c.prepare(s);
    rt.Step();  // a frame in the prepared state, so that what cannot run has been seen not to
    log.clear();
    Scene* sp = &s;
    auto act = c.act;
    s.actors.at(c.actor)->act = [sp, act] { act(*sp); };
    rt.Step();
    EXPECT_EQ(log, c.frame1);
    log.clear();
    rt.Step();
    EXPECT_EQ(log, c.frame2);
  }
}


// Components that started apart, never all in the list at once, come back together in one turn:
// the list outgrows its storage mid-pass, with entries coming back both ahead of the one acting
// and after it.
TEST_P(HookPass, ListOutgrowingItsStorageMidPassKeepsItsOrder) {
  Runtime rt;
  Time::SetTargetFrameRate(50);  // exactly one fixed step per frame
  std::vector<std::string> log;
  Scene s(GetParam(), &log);
  const std::vector<std::string> first = {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"};
  const std::vector<std::string> later = {"B1", "B2", "B3", "B4", "B5"};
  const std::vector<std::string> away = {"A1", "A2", "A3", "A4", "A7"};
  for (const auto& n : first) s.Add(n);
  rt.Step();  // all start
  for (const auto& n : away) s.E(n).SetActive(false);
  rt.Step();  // the emptied entries are compacted away
  for (const auto& n : later) s.Add(n);
  rt.Step();  // the later ones start and fill the list again
  rt.Step();
  Scene* sp = &s;
  s.actors.at("A6")->act = [sp, away] {
    for (const auto& n : away) sp->E(n).SetActive(true);
  };
  log.clear();
  rt.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"A5", "A6", "A7", "A8", "B1", "B2", "B3", "B4", "B5"}));
  log.clear();
  rt.Step();
  std::vector<std::string> all = first;
  all.insert(all.end(), later.begin(), later.end());
  EXPECT_EQ(log, all);
}
INSTANTIATE_TEST_SUITE_P(EachPerFramePass, HookPass, ::testing::Values(Pass::UPDATE, Pass::LATE, Pass::FIXED),
                         [](const ::testing::TestParamInfo<Pass>& p) {
                           return std::string(p.param == Pass::UPDATE ? "Update"
                                              : p.param == Pass::LATE ? "Late"
                                                                         : "Fixed");
                         });

// Logs its update and then sleeps through the update pass until woken.
struct Sleeper : Actor {
  using Actor::Actor;
  void OnUpdate() override {
    Hook(Pass::UPDATE);
    SleepUntilPlaced();
  }
};

struct SleepCase {
  const char* what;
  // Acted by A (before the sleeper's turn) or E (after it) during the pass under test.
  const char* actor;
  std::function<void(Scene&)> act;
  std::vector<std::string> frame1;
  std::vector<std::string> frame2;
};

// A sleeping component misses no update that would see a change of what it reads, and takes its
// old place in the pass when woken: this pass when its turn is still to come, else the next.
TEST(SleepPass, EveryChangeOfPlaceParentOrStateWakesASleeperAndNothingElseDoes) {
  const std::vector<std::string> quiet = {"A", "E"};
  const std::vector<std::string> woken = {"A", "S", "E"};
  const auto moveTo = [](Vec3 p) { return [p](Scene& s) { s.E("S").GetTransform().SetLocalPosition(p); }; };
  const std::vector<SleepCase> cases = {
      {"nothing changes", "A", [](Scene&) {}, quiet, quiet},
      {"moved by an earlier one", "A", moveTo({1, 0, 0}), woken, quiet},
      {"moved by a later one", "E", moveTo({1, 0, 0}), quiet, woken},
      {"moved to a zero of the other sign", "A", moveTo({-0.0f, 0, 0}), woken, quiet},
      {"placed where it already is", "A", moveTo({0, 0, 0}), quiet, quiet},
      {"placed in world space", "A", [](Scene& s) { s.E("S").GetTransform().SetPosition({0, 5, 0}); }, woken, quiet},
      {"moved under another parent", "A",
       [](Scene& s) { s.E("S").GetTransform().SetParent(&s.E("P").GetTransform(), false); }, woken, quiet},
      {"its parent moved, not it", "A", [](Scene& s) { s.E("Q").GetTransform().SetLocalPosition({3, 3, 0}); }, quiet,
       quiet},
      {"turned and scaled", "A",
       [](Scene& s) {
         s.E("S").GetTransform().SetLocalEuler({0, 0, 30});
         s.E("S").GetTransform().SetLocalScale({2, 2, 1});
       },
       quiet, quiet},
      {"woken by an earlier one", "A", [](Scene& s) { s.actors["S"]->Wake(); }, woken, quiet},
      {"woken by a later one", "E", [](Scene& s) { s.actors["S"]->Wake(); }, quiet, woken},
      {"disabled and enabled", "A",
       [](Scene& s) {
         s.actors["S"]->SetEnabled(false);
         s.actors["S"]->SetEnabled(true);
       },
       woken, quiet},
      {"deactivated and activated with its parent", "A",
       [](Scene& s) {
         s.E("Q").SetActive(false);
         s.E("Q").SetActive(true);
       },
       woken, quiet},
      {"deactivated, then moved", "A",
       [](Scene& s) {
         s.E("S").SetActive(false);
         s.E("S").GetTransform().SetLocalPosition({4, 0, 0});
       },
       quiet, quiet},
      // It runs until the destroy phase, as one awake would, and is then gone from the pass.
      {"asked to be destroyed, then moved", "A",
       [](Scene& s) {
         Object::Destroy(&s.E("S"));
         s.E("S").GetTransform().SetLocalPosition({2, 0, 0});
       },
       woken, quiet},
  };
  for (const SleepCase& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime rt;
    std::vector<std::string> log;
    Scene s(Pass::UPDATE, &log);
    s.Add("A");
    s.entities["P"] = &Entity::Create("P");
    s.entities["Q"] = &Entity::Create("Q");
    Entity& e = Entity::Create("S", &s.E("Q").GetTransform());
    s.entities["S"] = &e;
    s.actors["S"] = &e.AddComponent<Sleeper>("S", Pass::UPDATE, &log);
    s.Add("E");
    rt.Step();  // all start
    rt.Step();  // the sleeper runs and falls asleep
    log.clear();
    rt.Step();
    ASSERT_EQ(log, quiet);
    ASSERT_TRUE(s.actors["S"]->Asleep());
    Scene* sp = &s;
    auto act = c.act;
    s.actors.at(c.actor)->act = [sp, act] { act(*sp); };
    log.clear();
    rt.Step();
    EXPECT_EQ(log, c.frame1);
    log.clear();
    rt.Step();
    EXPECT_EQ(log, c.frame2);
  }
}

std::uint64_t oneDrawAnswer = 1;
std::uint64_t OneDrawGate() { return oneDrawAnswer; }

// Logs its update and draws once, or when `idle` not at all; when `tags`, it then declares its
// update to be just that under the gate's present answer.
struct Drawer : Component {
  std::string name;
  std::vector<std::string>* log;
  bool tags;
  int* checks;
  bool idle = false;
  Drawer(std::string n, std::vector<std::string>* l, bool t, int* c) : name(std::move(n)), log(l), tags(t), checks(c) {}
  void OnUpdate() override {
    log->push_back(name);
    if (!idle) (void)Random::Engine().NextU64();
    if (!tags) return;
    if (idle) {
      World::UpdateIsNothing(this, &OneDrawGate, oneDrawAnswer);
    } else {
      World::UpdateIsOneDraw(this, &OneDrawGate, oneDrawAnswer);
    }
  }
  void CheckAsleep() override { ++*checks; }
};

// Logs the generator's next value at its turn, after acting once if asked to.
struct Peeker : Component {
  std::string name;
  std::vector<std::string>* log;
  std::function<void()> act;
  Peeker(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
  void OnUpdate() override {
    if (act) {
      auto once = std::move(act);
      act = nullptr;
      once();
    }
    Random copy = Random::Engine();
    log->push_back(name + ":" + std::to_string(copy.NextU64() % 100000));
  }
};

struct OneDrawCase {
  const char* what;
  // Acted by A (before the drawers' turns), B (between them) or E (after them) in the second
  // frame of four.
  const char* actor;
  std::function<void(std::map<std::string, Entity*>&)> act;
  // Which drawers are called in each frame after the first.
  std::vector<std::vector<std::string>> called;
};

// A pass log split into what the drawers did, frame by frame ("|" starts a frame), and the
// rest, which must read the generator alike whether the pass draws for the drawers or not.
struct PassLog {
  std::vector<std::string> others;
  std::vector<std::vector<std::string>> calledPerFrame;
};
template <class IsDrawer>
PassLog SplitPassLog(const std::vector<std::string>& log, IsDrawer isDrawer) {
  PassLog out;
  for (const std::string& s : log) {
    if (!isDrawer(s)) out.others.push_back(s);
    if (s == "|")
      out.calledPerFrame.emplace_back();
    else if (isDrawer(s))
      out.calledPerFrame.back().push_back(s);
  }
  return out;
}

// The pass makes a one-draw update's draw in its place and skips an update that is nothing, so
// every other component sees the generator exactly where it would be had the update been called;
// and it calls the update again as soon as the gate's answer moves, closes, or the component
// re-enters the pass. Both drawers draw, both are idle, or one of each shares the gate.
TEST(OneDrawPass, DrawsInPlaceUntilTheGateMovesOrTheComponentReenters) {
  const auto answer = [](std::uint64_t a) { return [a](std::map<std::string, Entity*>&) { oneDrawAnswer = a; }; };
  const std::vector<OneDrawCase> cases = {
      {"nothing changes", "A", answer(1), {{}, {}, {}}},
      {"the answer moves before their turns", "A", answer(2), {{"C", "D"}, {}, {}}},
      {"the answer moves after their turns", "E", answer(2), {{}, {"C", "D"}, {}}},
      // The answer C declared under stands only up to the next call, which may move it.
      {"the answer moves between their turns", "B", answer(2), {{"D"}, {"C"}, {}}},
      {"the gate closes before their turns", "A", answer(0), {{"C", "D"}, {"C", "D"}, {"C", "D"}}},
      {"a drawer is disabled and enabled", "A",
       [](std::map<std::string, Entity*>& e) {
         e["C"]->GetComponent<Drawer>()->SetEnabled(false);
         e["C"]->GetComponent<Drawer>()->SetEnabled(true);
       },
       {{"C"}, {}, {}}},
      {"a drawer is deactivated", "A", [](std::map<std::string, Entity*>& e) { e["D"]->SetActive(false); },
       {{}, {}, {}}},
      {"a drawer is deactivated and activated", "A",
       [](std::map<std::string, Entity*>& e) {
         e["D"]->SetActive(false);
         e["D"]->SetActive(true);
       },
       {{"D"}, {}, {}}},
      {"another component asks for a drawer", "A",
       [](std::map<std::string, Entity*>& e) {
         World::UpdateIsOneDraw(e["C"]->GetComponent<Drawer>(), &OneDrawGate, 2);
         World::UpdateIsNothing(e["D"]->GetComponent<Drawer>(), &OneDrawGate, 2);
         oneDrawAnswer = 2;
       },
       {{"C", "D"}, {}, {}}},
  };
  struct Kinds {
    const char* what;
    bool cIdle, dIdle;
  };
  const Kinds kinds[] = {{"both draw", false, false}, {"both idle", true, true}, {"one of each", false, true}};
  for (const Kinds& k : kinds) {
    for (const OneDrawCase& c : cases) {
      SCOPED_TRACE(std::string(k.what) + ": " + c.what);
      std::vector<std::string> logs[2];
      int checks = 0;
      for (int tags = 0; tags < 2; ++tags) {
        Runtime rt;
        Random::Engine().Seed(5);
        oneDrawAnswer = 1;
        std::map<std::string, Entity*> e;
        std::vector<std::string>& log = logs[tags];
        for (const char* n : {"A", "C", "B", "D", "E"}) {
          e[n] = &Entity::Create(n);
          if (n[0] == 'C' || n[0] == 'D') {
            e[n]->AddComponent<Drawer>(n, &log, tags == 1, &checks).idle = n[0] == 'C' ? k.cIdle : k.dIdle;
          } else {
            e[n]->AddComponent<Peeker>(n, &log);
          }
        }
        rt.Step();  // all start
        rt.Step();  // the drawers declare their draws
        log.clear();
        auto act = c.act;
        e[c.actor]->GetComponent<Peeker>()->act = [&e, act] { act(e); };
        for (int frame = 0; frame < 3; ++frame) {
          log.push_back("|");
          rt.Step();
        }
      }
      // The others saw the generator in the same places with and without the pass's draws.
      const auto isDrawer = [](const std::string& s) { return s == "C" || s == "D"; };
      const PassLog with = SplitPassLog(logs[1], isDrawer);
      EXPECT_EQ(with.others, SplitPassLog(logs[0], isDrawer).others);
      EXPECT_EQ(with.calledPerFrame, c.called);
#ifndef NDEBUG
    EXPECT_GT(checks, 0);
#endif
    }
  }
  oneDrawAnswer = 1;
}

// Gated updates next to one another make a run that a later frame may take whole: the run must
// still draw exactly for those of its updates that stand, and give way to any that changed. An
// idle drawer heads a run of three (C idle, D and F one draw each), with G disabled among them.
TEST(OneDrawPass, ARunOfGatedUpdatesTakenWholeFollowsEveryChangeInIt) {
  const auto enabled = [](const char* n, bool on) {
    return [n, on](std::map<std::string, Entity*>& e) { e[n]->GetComponent<Drawer>()->SetEnabled(on); };
  };
  // The row whose drawer is enabled again between two frames, outside the pass.
  static constexpr const char* REENABLED = "the middle one is enabled again a frame after it was disabled";
  const std::vector<OneDrawCase> cases = {
      {"nothing changes", "A", [](std::map<std::string, Entity*>&) {}, {{}, {}, {}}},
      {"the answer moves", "A", [](std::map<std::string, Entity*>&) { oneDrawAnswer = 2; }, {{"C", "D", "F"}, {}, {}}},
      {"the middle one is disabled", "A", enabled("D", false), {{}, {}, {}}},
      {"the middle one is disabled and enabled",
       "A",
       [enabled](std::map<std::string, Entity*>& e) {
         enabled("D", false)(e);
         enabled("D", true)(e);
       },
       {{"D"}, {}, {}}},
      {"the first one is disabled after their turns", "E", enabled("C", false), {{}, {}, {}}},
      {"the last one is deactivated and activated after their turns",
       "E",
       [](std::map<std::string, Entity*>& e) {
         e["F"]->SetActive(false);
         e["F"]->SetActive(true);
       },
       {{}, {"F"}, {}}},
      {REENABLED, "A", enabled("D", false), {{}, {"D"}, {}}},
      {"one between them, disabled until now, is enabled after their turns", "E", enabled("G", true), {{}, {"G"}, {}}},
  };
  for (const OneDrawCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> logs[2];
    for (int tags = 0; tags < 2; ++tags) {
      Runtime rt;
      Random::Engine().Seed(9);
      oneDrawAnswer = 1;
      int checks = 0;
      std::map<std::string, Entity*> e;
      std::vector<std::string>& log = logs[tags];
      for (const char* n : {"A", "C", "D", "G", "F", "E"}) {
        e[n] = &Entity::Create(n);
        if (n[0] == 'A' || n[0] == 'E') {
          e[n]->AddComponent<Peeker>(n, &log);
        } else {
          Drawer& d = e[n]->AddComponent<Drawer>(n, &log, tags == 1, &checks);
          d.idle = n[0] == 'C';
          // G takes no part until a row enables it.
          if (n[0] == 'G') d.SetEnabled(false);
        }
      }
      for (int i = 0; i < 4; ++i) rt.Step();  // they start, declare their updates, and run whole
      log.clear();
      auto act = c.act;
      e[c.actor]->GetComponent<Peeker>()->act = [&e, act] { act(e); };
      const bool reenable = c.what == REENABLED;
      for (int frame = 0; frame < 3; ++frame) {
        if (reenable && frame == 1) e["D"]->GetComponent<Drawer>()->SetEnabled(true);
        log.push_back("|");
        rt.Step();
      }
    }
    const auto isDrawer = [](const std::string& s) { return s.size() == 1 && s != "|"; };
    const PassLog with = SplitPassLog(logs[1], isDrawer);
    EXPECT_EQ(with.others, SplitPassLog(logs[0], isDrawer).others);
    EXPECT_EQ(with.calledPerFrame, c.called);
  }
  oneDrawAnswer = 1;
}

// Logs its start; may act once on the others from inside its OnStart.
struct Starter : Component {
  std::string name;
  std::vector<std::string>* log;
  std::function<void()> act;
  Starter(std::string n, std::vector<std::string>* l) : name(std::move(n)), log(l) {}
  void OnStart() override {
    log->push_back(name);
    if (act) {
      auto once = std::move(act);
      act = nullptr;
      once();
    }
  }
};

struct StartScene {
  std::map<std::string, Entity*> entities;
  std::map<std::string, Starter*> starters;
  std::vector<std::string>* log;
  Entity& E(const std::string& n) { return *entities.at(n); }
  void Add(const std::string& n) {
    Entity& e = Entity::Create(n);
    entities[n] = &e;
    starters[n] = &e.AddComponent<Starter>(n, log);
  }
};

struct StartCase {
  const char* what;
  std::function<void(StartScene&)> prepare;  // after A..E are made, before the first frame
  const char* actor;                          // acts from its OnStart
  std::function<void(StartScene&)> act;
  std::function<void(StartScene&)> between;  // after the first frame
  std::vector<std::string> frame1;
  std::vector<std::string> frame2;
};

TEST(StartPass, StartsWhatCanStartAtItsTurnInRegistrationOrder) {
  auto nothing = [](StartScene&) {};
  const std::vector<StartCase> cases = {
      {"a later inactive one activated by an earlier start starts in the same pass",
       [](StartScene& s) { s.E("D").SetActive(false); }, "B", [](StartScene& s) { s.E("D").SetActive(true); }, nothing,
       ALL, {}},
      {"an earlier inactive one activated by a later start starts next frame",
       [](StartScene& s) { s.E("B").SetActive(false); }, "D", [](StartScene& s) { s.E("B").SetActive(true); }, nothing,
       {"A", "C", "D", "E"}, {"B"}},
      {"a later disabled one enabled by an earlier start starts in the same pass",
       [](StartScene& s) { s.starters["D"]->SetEnabled(false); }, "B",
       [](StartScene& s) { s.starters["D"]->SetEnabled(true); }, nothing, ALL, {}},
      {"a later one deactivated by an earlier start waits", nothing, "B", [](StartScene& s) { s.E("D").SetActive(false); },
       nothing, {"A", "B", "C", "E"}, {}},
      {"one parked for frames starts the frame after it is activated",
       [](StartScene& s) {
         s.E("C").SetActive(false);
         s.E("E").SetActive(false);
       },
       "A", [](StartScene&) {}, [](StartScene& s) { s.E("E").SetActive(true); }, {"A", "B", "D"}, {"E"}},
      {"one activated and deactivated again between frames does not start",
       [](StartScene& s) { s.E("C").SetActive(false); }, "A", [](StartScene&) {},
       [](StartScene& s) {
         s.E("C").SetActive(true);
         s.E("C").SetActive(false);
       },
       {"A", "B", "D", "E"}, {}},
      {"one enabled between frames starts, the earlier-registered first",
       [](StartScene& s) {
         s.starters["D"]->SetEnabled(false);
         s.E("B").SetActive(false);
       },
       "A", [](StartScene&) {},
       [](StartScene& s) {
         s.starters["D"]->SetEnabled(true);
         s.E("B").SetActive(true);
       },
       {"A", "C", "E"}, {"B", "D"}},
      {"a component added by a start starts next frame", nothing, "B", [](StartScene& s) { s.Add("G"); }, nothing, ALL,
       {"G"}},
      {"one whose parent is activated by an earlier start starts with it",
       [](StartScene& s) {
         s.E("E").GetTransform().SetParent(&s.E("D").GetTransform());
         s.E("D").SetActive(false);
       },
       "C", [](StartScene& s) { s.E("D").SetActive(true); }, nothing, ALL, {}},
  };
  for (const StartCase& c : cases) {
    SCOPED_TRACE(c.what);
    Runtime rt;
    std::vector<std::string> log;
    StartScene s;
    s.log = &log;
    for (const auto& n : ALL) s.Add(n);
    c.prepare(s);
    StartScene* sp = &s;
    auto act = c.act;
    s.starters.at(c.actor)->act = [sp, act] { act(*sp); };
    rt.Step();
    EXPECT_EQ(log, c.frame1);
    log.clear();
    rt.Step();  // nothing changed: nothing more starts
    c.between(s);
    rt.Step();
    EXPECT_EQ(log, c.frame2);
  }
}

}  // namespace
}  // namespace engine
