/*
 * Registers builder functions by name and checks what building from them puts into the world. A
 * builder receives the parent transform and returns the entity it made, which Build hands back as
 * a pointer, or null when the name is unknown or the builder throws. The failure tests compare the
 * world before and after, since a half-finished build must vanish without taking older entities
 * along.
 */
#include "engine/scene/Templates.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "engine/core/Runtime.h"

namespace {

using engine::Entity;
using engine::Templates;
using engine::Transform;

class TemplatesTest : public ::testing::Test {
 protected:
  // Constructed before the line below fetches the template registry, since members initialise in
  // order.
  engine::Runtime rt;
  Templates& templates = Templates::Get();
};

TEST_F(TemplatesTest, BuildsUnderTheGivenParent) {
  templates.Add("Star", [](Transform* parent) -> Entity& {
    Entity& e = Entity::Create("Star", parent);
    Entity::Create("Glow", &e.GetTransform());
    return e;
  });
  Entity& board = Entity::Create("Board");
  Entity* star = templates.Build("Star", &board.GetTransform());
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(star->Parent(), &board);
  EXPECT_NE(star->GetTransform().Find("Glow"), nullptr);
  // Reaches Glow from the world's roots and from the star's transform. Both routes must end at the
  // same entity, not merely at one with the same name.
  EXPECT_EQ(rt.GetWorld().FindByPath("Board/Star/Glow"), &star->GetTransform().Find("Glow")->GetEntity());
}

TEST_F(TemplatesTest, UnknownNameBuildsNothingAndWarns) {
  test::LogCapture log;
  size_t roots = rt.GetWorld().Roots().size();
  EXPECT_EQ(templates.Build("Missing"), nullptr);
  EXPECT_FALSE(templates.Has("Missing"));
  EXPECT_TRUE(log.Mentions("Missing"));
  EXPECT_EQ(rt.GetWorld().Roots().size(), roots);
}

TEST_F(TemplatesTest, NamesKeepTheOrderTheyWereAdded) {
  // Shared by three names and never run here, since only the registry's bookkeeping is tested.
  auto build = [](Transform* parent) -> Entity& { return Entity::Create("x", parent); };
  templates.Add("Zeta", build);
  templates.Add("Alpha", build);
  templates.Add("Mid", build);
  // Sorting would give Alpha, Mid, Zeta, so this order can only pass if insertion order is kept.
  EXPECT_EQ(templates.Names(), (std::vector<std::string>{"Zeta", "Alpha", "Mid"}));
  EXPECT_TRUE(templates.Has("Alpha"));
}

TEST_F(TemplatesTest, ALaterBuilderReplacesTheFirst) {
  test::LogCapture log;
  templates.Add("Chip", [](Transform* parent) -> Entity& { return Entity::Create("Old", parent); });
  templates.Add("Chip", [](Transform* parent) -> Entity& { return Entity::Create("New", parent); });
  Entity* e = templates.Build("Chip");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Name(), "New");
  EXPECT_EQ(templates.Names().size(), 1u);
  // The two Adds and the Build log one problem between them: a repeated name is reported, yet the
  // newer builder is still used.
  EXPECT_EQ(log.Problems(), 1);
}

// A builder that fails halfway must not leave its first entities in play, under the parent or as
// roots it made on its own.
TEST_F(TemplatesTest, ThrowingBuilderLeavesNothingBehind) {
  // Fails with one entity under the parent and one at the top level, so clearing the parent's
  // children would not be enough.
  templates.Add("Broken", [](Transform* parent) -> Entity& {
    Entity::Create("Half", parent);
    Entity::Create("StrayRoot");
    throw std::runtime_error("sprite sheet missing");
  });
  Entity& board = Entity::Create("Board");
  test::LogCapture log;
  // The exception stops inside Build. The caller sees only null, and the message goes to the log.
  EXPECT_EQ(templates.Build("Broken", &board.GetTransform()), nullptr);
  EXPECT_TRUE(log.Mentions("sprite sheet missing"));
  rt.Step();
  EXPECT_EQ(board.GetTransform().ChildCount(), 0);
  EXPECT_EQ(rt.GetWorld().FindRoot("StrayRoot"), nullptr);
  EXPECT_EQ(rt.GetWorld().FindRoot("Board"), &board);
}

// What a failing builder did not make stays, even when it moved it under the parent or among the
// roots before it threw: only the build's own entities are taken back.
TEST_F(TemplatesTest, ThrowingBuilderTakesBackOnlyWhatItMade) {
  Entity& board = Entity::Create("Board");
  Entity& old = Entity::Create("Old", &board.GetTransform());
  Entity& elsewhere = Entity::Create("Elsewhere");
  Entity& movedIn = Entity::Create("MovedIn", &elsewhere.GetTransform());
  Entity& madeFirst = Entity::Create("MadeBefore");
  // Moves two older entities before making its own. Comparing the parent's children before and
  // after would take MovedIn for a new one and destroy it, so cleanup has to know what was created
  // during the build.
  templates.Add("Broken", [&](Transform* parent) -> Entity& {
    movedIn.GetTransform().SetParent(parent, true);
    madeFirst.GetTransform().SetParent(nullptr, true);
    Entity& half = Entity::Create("Half", parent);
    // Nested below Half, so the undo also meets an entity that is neither a root nor a direct
    // child of the parent.
    Entity::Create("Inner", &half.GetTransform());
    Entity::Create("StrayRoot");
    throw std::runtime_error("sprite sheet missing");
  });
  test::LogCapture log;
  EXPECT_EQ(templates.Build("Broken", &board.GetTransform()), nullptr);
  rt.Step();
  EXPECT_EQ(rt.GetWorld().FindByPath("Board/Half"), nullptr);
  EXPECT_EQ(rt.GetWorld().FindRoot("StrayRoot"), nullptr);
  EXPECT_EQ(rt.GetWorld().FindByPath("Board/Old"), &old);
  EXPECT_EQ(rt.GetWorld().FindByPath("Board/MovedIn"), &movedIn);
  // Being found is not enough: an entity wrongly caught by the cleanup might still be in the tree
  // but switched off.
  EXPECT_TRUE(movedIn.IsActiveInTree());
  EXPECT_EQ(rt.GetWorld().FindRoot("MadeBefore"), &madeFirst);
  // Old and MovedIn. Half is gone, and the builder's move is not undone.
  EXPECT_EQ(board.GetTransform().ChildCount(), 2);
}

}  // namespace
