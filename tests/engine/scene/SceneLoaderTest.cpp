/*
 * Runs the scene loader inside a live runtime and checks when scenes are built, how their roots
 * are tagged and what remains after failure or unloading. The fixture registers builders that
 * write what they observe into shared records, so a test requests a load, steps the runtime and
 * then compares the record with the world. Queued loads need that step, while LoadNow builds
 * inside the call. The scene tag links the two sides: the loader reports it by scene name and
 * entities carry it, with 0 meaning no scene.
 */
#include "engine/scene/SceneLoader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "engine/core/Runtime.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Content.h"
#include "support/TempDir.h"

namespace {

using engine::AsyncOp;
using engine::Entity;
using engine::Phase;
using engine::SceneContext;
using engine::SceneLoader;
using LoadState = engine::SceneLoader::LoadState;
using PersistentRoots = engine::SceneLoader::PersistentRoots;

// What a builder saw when it last ran. The defaults differ from what the first test expects of a
// build (frame 2, SceneLoads phase), so a builder that never ran cannot pass by accident.
struct BuildSeen {
  int count = 0;
  int frame = -1;
  Phase phase = Phase::Render;
  int tag = 0;
};

// Writes the frame in which the awaited load let it continue. The pointer is used after the
// suspension, so the caller's variable has to outlive the routine.
engine::Routine AwaitLoad(AsyncOp<void> op, int* resumedFrame) {
  co_await op;
  *resumedFrame = engine::Time::FrameCount();
}

class SceneLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Makes three roots and one child. The mix matters to the later counts: Button is not a root,
    // and Audio leaves the scene's own set once it is persistent.
    loader.Register("Main", 1, [this](SceneContext& ctx) {
      main.count++;
      main.frame = engine::Time::FrameCount();
      main.phase = rt.CurrentPhase();
      main.tag = ctx.Tag();
      Entity& root = ctx.CreateRoot("MainCanvas");
      Entity::Create("Button", &root.GetTransform());
      // Made the plain way: still tagged, because the loader sets the building tag.
      Entity::Create("MainCamera");
      ctx.CreateRoot("Audio").MarkPersistent();
    });
    loader.Register("Game", 2, [this](SceneContext& ctx) {
      game.count++;
      game.tag = ctx.Tag();
      ctx.CreateRoot("Board");
    });
  }
  // Members initialise in declaration order, so the runtime exists before the next line calls
  // Get().
  engine::Runtime rt;
  SceneLoader& loader = SceneLoader::Get();
  BuildSeen main, game;
};

TEST_F(SceneLoaderTest, AdditiveLoadBuildsInTheNextSceneLoadsPhase) {
  // Moves the frame count on first, so the load requested below is expected in frame 2.
  rt.Step();
  AsyncOp<void> op = loader.LoadAdditive("Main");
  int resumedFrame = -1;
  engine::MainScheduler().Start(AwaitLoad(op, &resumedFrame));
  // Neither the request nor a routine waiting on it may run the builder. That is left to the next
  // Step.
  EXPECT_EQ(main.count, 0);
  EXPECT_FALSE(op.IsDone());
  EXPECT_EQ(loader.StateOf("Main"), LoadState::Pending);

  rt.Step();
  EXPECT_EQ(main.count, 1);
  EXPECT_EQ(main.phase, Phase::SceneLoads);
  EXPECT_EQ(main.frame, 2);
  EXPECT_TRUE(op.IsDone());
  EXPECT_EQ(resumedFrame, 2) << "the awaiting routine resumes in the load's frame";
  EXPECT_TRUE(loader.IsLoaded("Main"));
  EXPECT_EQ(loader.StateOf("Main"), LoadState::Loaded);
}

TEST_F(SceneLoaderTest, LoadsByIndex) {
  // The number is the one given to Register, not a position: Game is registered second with 2,
  // which would be 1 if counted from zero.
  AsyncOp<void> op = loader.LoadAdditive(2);
  rt.Step();
  EXPECT_EQ(game.count, 1);
  EXPECT_TRUE(op.IsDone());
  EXPECT_NE(rt.GetWorld().FindRoot("Board"), nullptr);
}

TEST_F(SceneLoaderTest, RootsCarryTheirSceneTag) {
  loader.LoadAdditive("Main");
  loader.LoadAdditive("Game");
  rt.Step();
  engine::World& world = rt.GetWorld();
  // Stops here if the tag is 0, because an unset record and untagged roots would then agree and
  // the comparisons below would prove nothing.
  ASSERT_NE(main.tag, 0);
  EXPECT_NE(main.tag, game.tag);
  EXPECT_EQ(loader.SceneTagOf("Main"), main.tag);
  EXPECT_EQ(loader.SceneTagOf("Game"), game.tag);
  EXPECT_EQ(world.FindRoot("MainCanvas")->SceneTag(), main.tag);
  EXPECT_EQ(world.FindRoot("MainCamera")->SceneTag(), main.tag);
  EXPECT_EQ(world.FindByPath("MainCanvas/Button")->SceneTag(), main.tag);
  EXPECT_EQ(world.FindRoot("Board")->SceneTag(), game.tag);
  EXPECT_TRUE(world.FindRoot("Audio")->IsPersistent());
  // MainCanvas and MainCamera. Audio was made by the same builder but is persistent, and Button is
  // only a child.
  EXPECT_EQ(world.RootsInScene(main.tag).size(), 2u);
  // Roots made after the load belong to no scene again.
  EXPECT_EQ(world.BuildingSceneTag(), 0);
  EXPECT_EQ(Entity::Create("Later").SceneTag(), 0);
  EXPECT_EQ(loader.LoadedScenes(), (std::vector<std::string>{"Main", "Game"}));
}

TEST_F(SceneLoaderTest, UnknownSceneBuildsNothingAndCompletes) {
  test::LogCapture log;
  size_t roots = rt.GetWorld().Roots().size();
  AsyncOp<void> byName = loader.LoadAdditive("Shop");
  AsyncOp<void> byIndex = loader.LoadAdditive(99);
  // Checked before the Step: a refused request is finished on return, so a routine awaiting it
  // would not hang.
  EXPECT_TRUE(byName.IsDone());
  EXPECT_TRUE(byIndex.IsDone());
  EXPECT_FALSE(loader.LoadNow("Shop"));
  rt.Step();
  // One problem for each refused call: by name, by index and through LoadNow.
  EXPECT_EQ(log.Problems(), 3);
  EXPECT_TRUE(log.Mentions("Shop"));
  EXPECT_EQ(rt.GetWorld().Roots().size(), roots);
  EXPECT_EQ(loader.StateOf("Shop"), LoadState::Unregistered);
  EXPECT_FALSE(loader.IsLoaded("Shop"));
  EXPECT_FALSE(loader.SceneTagOf("Shop").has_value());
}

TEST_F(SceneLoaderTest, LoadNowBuildsAtOnce) {
  EXPECT_TRUE(loader.LoadNow("Game"));
  EXPECT_EQ(game.count, 1);
  EXPECT_NE(rt.GetWorld().FindRoot("Board"), nullptr);
  EXPECT_EQ(rt.GetWorld().BuildingSceneTag(), 0);
}

// A scene that asks for the next one while it is being built must not have it built in the same
// pass: the contract is one frame later.
TEST_F(SceneLoaderTest, LoadRequestedWhileBuildingWaitsForTheNextFrame) {
  // The request is made from inside a builder, while the first Step is still working through its
  // loads.
  loader.Register("Boot", 0, [this](SceneContext&) { loader.LoadAdditive("Game"); });
  loader.LoadAdditive("Boot");
  rt.Step();
  EXPECT_EQ(game.count, 0);
  rt.Step();
  EXPECT_EQ(game.count, 1);
}

TEST_F(SceneLoaderTest, LoadingAgainBuildsACopyUnderANewTag) {
  loader.LoadNow("Game");
  // Copied because the second build overwrites the record.
  const int first = game.tag;
  loader.LoadNow("Game");
  EXPECT_NE(game.tag, first);
  EXPECT_EQ(loader.SceneTagOf("Game"), game.tag);
  EXPECT_EQ(loader.LoadedScenes(), (std::vector<std::string>{"Game"}));
}

TEST_F(SceneLoaderTest, ThrowingBuilderFailsCleanly) {
  // Leaves one plain and one persistent root behind before throwing. Persistent roots are not
  // among those RootsInScene returns, so a cleanup that relied on that list alone would miss the
  // second.
  loader.Register("Broken", 7, [](SceneContext& ctx) {
    ctx.CreateRoot("HalfBuilt");
    ctx.CreateRoot("HalfPersistent").MarkPersistent();
    throw std::runtime_error("table missing");
  });
  test::LogCapture log;
  AsyncOp<void> op = loader.LoadAdditive("Broken");
  rt.Step();
  // A failed load still completes its operation, so being done does not mean being loaded. StateOf
  // tells the two apart.
  EXPECT_TRUE(op.IsDone());
  EXPECT_TRUE(log.Mentions("table missing"));
  EXPECT_EQ(loader.StateOf("Broken"), LoadState::Failed);
  EXPECT_FALSE(loader.IsLoaded("Broken"));
  EXPECT_EQ(rt.GetWorld().FindRoot("HalfBuilt"), nullptr);
  EXPECT_EQ(rt.GetWorld().FindRoot("HalfPersistent"), nullptr);
  // The building tag has to be cleared on the exception path too, or roots made later would be
  // counted in the broken scene.
  EXPECT_EQ(rt.GetWorld().BuildingSceneTag(), 0);
  // The loader goes on working.
  EXPECT_TRUE(loader.LoadNow("Game"));
}

struct UnloadCase {
  const char* name;
  PersistentRoots mode;
  bool audioActive;
};

// The base fixture already derives from Test, so only the parameter interface is added.
class SceneUnloadTest : public SceneLoaderTest, public ::testing::WithParamInterface<UnloadCase> {};

TEST_P(SceneUnloadTest, DestroysTheScenesRootsButNotPersistentOnes) {
  loader.LoadNow("Main");
  loader.LoadNow("Game");
  // Persistent but made outside a builder, so it shows whether Deactivate reaches beyond Main's
  // own persistent roots.
  Entity& pooled = Entity::Create("ProcessLived");
  pooled.MarkPersistent();

  // Counts the destroyed roots, MainCanvas and MainCamera. Audio is left out in both modes, even
  // when it is switched off.
  EXPECT_EQ(loader.UnloadRoots("Main", GetParam().mode), 2);
  rt.Step();
  engine::World& world = rt.GetWorld();
  EXPECT_EQ(world.FindRoot("MainCanvas"), nullptr);
  EXPECT_EQ(world.FindRoot("MainCamera"), nullptr);
  EXPECT_NE(world.FindRoot("Board"), nullptr) << "other scenes keep their roots";
  EXPECT_NE(world.FindRoot("ProcessLived"), nullptr);
  EXPECT_TRUE(world.FindRoot("ProcessLived")->IsActive()) << "only the scene's own persistent roots switch off";
  ASSERT_NE(world.FindRoot("Audio"), nullptr);
  EXPECT_EQ(world.FindRoot("Audio")->IsActive(), GetParam().audioActive);
  EXPECT_TRUE(loader.IsLoaded("Main")) << "scenes are never unloaded, only their roots";
}

// The case name becomes the test name suffix, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Modes, SceneUnloadTest,
                         ::testing::Values(UnloadCase{"Keep", PersistentRoots::Keep, true},
                                           UnloadCase{"Deactivate", PersistentRoots::Deactivate, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(SceneLoaderTest, PersistentRootsCannotBeUnloadedAsAScene) {
  loader.LoadNow("Main");
  test::LogCapture log;
  // Passes the persistent tag where a scene's tag would go. The call must destroy nothing and log
  // one problem.
  EXPECT_EQ(loader.UnloadRoots(Entity::PERSISTENT_SCENE), 0);
  rt.Step();
  EXPECT_NE(rt.GetWorld().FindRoot("Audio"), nullptr);
  EXPECT_EQ(log.Problems(), 1);
}

TEST_F(SceneLoaderTest, ReleaseUnusedDropsCachedContent) {
  test::TempDir dir;
  std::ofstream(dir.Path() / "a.txt") << "text";
  engine::Content::SetRoot(dir.Path());
  engine::Content::LoadText("a.txt");
  int released = 0;
  loader.AddReleaseListener([&released]() { released++; });
  loader.ReleaseUnused();
  EXPECT_EQ(engine::Content::CachedCount(), 0);
  // Counts calls to the listener, not files dropped.
  EXPECT_EQ(released, 1);
  // The root is set through a static call, outside the fixture, so it is reset before the
  // temporary folder goes out of scope.
  engine::Content::SetRoot({});
}

}  // namespace
