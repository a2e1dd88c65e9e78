/*
 * Runs one parameterised test over a table of cases in which an update hook adds or removes hooks
 * while its own phase is running. Each case gives the action and the logs expected from two
 * successive frames. The first log shows how the change affects the pass already under way, the
 * second what is left registered afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

// Hooks A, B and C of the update phase log their names; one of them acts once, in the first
// frame, on the others while the phase's hooks run.
struct HookCase {
  const char* what;
  const char* actor;
  std::function<void(Runtime&, std::map<std::string, int>&, std::vector<std::string>&)> act;
  std::vector<std::string> frame1, frame2;
};

class RuntimeHooks : public ::testing::TestWithParam<HookCase> {};

TEST_P(RuntimeHooks, RunInPlaceInTheOrderAddedAndFollowRemovalsAtOnce) {
  const HookCase& c = GetParam();
  Runtime rt;
  std::vector<std::string> log;
  std::map<std::string, int> ids;
  bool acted = false;
  for (const char* name : {"A", "B", "C"}) {
    // Copied into the hook, since the loop's variable is gone by the time it runs; the locals
    // captured by reference outlive both steps.
    std::string n = name;
    ids[n] = rt.AddHook(Phase::Update, [&, n]() {
      log.push_back(n);
      // Without the flag the second frame would repeat the action, for instance removing an id
      // that is already gone.
      if (n == c.actor && !acted) {
        acted = true;
        c.act(rt, ids, log);
      }
    });
  }
  rt.StepMicros(16'667);
  EXPECT_EQ(log, c.frame1);
  log.clear();
  rt.StepMicros(16'667);
  EXPECT_EQ(log, c.frame2);
}

// at() throws for a name without an id, so a case can remove A, B or C but not D, which is never
// entered in the map.
void Remove(Runtime& rt, std::map<std::string, int>& ids, const char* name) { rt.RemoveHook(ids.at(name)); }

INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeHooks,
    ::testing::Values(
        HookCase{"removes a later hook", "A", [](auto& rt, auto& ids, auto&) { Remove(rt, ids, "B"); }, {"A", "C"},
                 {"A", "C"}},
        HookCase{"removes an earlier hook", "B", [](auto& rt, auto& ids, auto&) { Remove(rt, ids, "A"); },
                 {"A", "B", "C"}, {"B", "C"}},
        HookCase{"removes itself", "B", [](auto& rt, auto& ids, auto&) { Remove(rt, ids, "B"); }, {"A", "B", "C"},
                 {"A", "C"}},
        HookCase{"adds a hook", "A",
                 [](Runtime& rt, auto&, std::vector<std::string>& log) {
                   rt.AddHook(Phase::Update, [&log]() { log.push_back("D"); });
                 },
                 {"A", "B", "C"}, {"A", "B", "C", "D"}},
        HookCase{"adds one and removes another", "B",
                 [](Runtime& rt, auto& ids, std::vector<std::string>& log) {
                   // D waits for the next frame while C drops out of this one: A, B, then A, B, D.
                   rt.AddHook(Phase::Update, [&log]() { log.push_back("D"); });
                   Remove(rt, ids, "C");
                 },
                 {"A", "B"}, {"A", "B", "D"}}),
    [](const ::testing::TestParamInfo<HookCase>& c) {
      // Test names may hold only letters, digits and underscores, so "removes itself" becomes
      // "removes_itself".
      std::string s = c.param.what;
      for (char& ch : s) {
        if (ch == ' ') ch = '_';
      }
      return s;
    });

}  // namespace
}  // namespace engine
