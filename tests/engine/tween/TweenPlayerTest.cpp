/*
 * Tests a component that builds a tween from a stored recipe whenever it is played and holds on to
 * the current one. Playing again, stopping, disabling, deactivating or destroying the player must
 * end that tween, which the tests see through the handles that Play returned. The fixture's recipe
 * moves the host and counts kills.
 */
#include "engine/tween/TweenPlayer.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "TweenTesting.h"
#include "engine/core/Entity.h"
#include "engine/tween/Targets.h"

namespace {

using engine::Entity;
using engine::Tween;
using engine::TweenPlayer;
using engine::Vec3;
namespace tw = engine::tw;

class TweenPlayerTest : public ::testing::Test {
 protected:
  TweenPlayer& MakePlayer(Entity& e) {
    auto& p = e.AddComponent<TweenPlayer>();
    // The recipe runs on every Play and captures the fixture, so kills adds up over all the tweens
    // it has built.
    p.recipe = [this](Entity& host) {
      return tw::LocalMove(host.GetTransform(), {1, 0, 0}, 0.5f).OnKill([this] { ++kills; });
    };
    return p;
  }
  tweentest::Frames frames;
  int kills = 0;
};

TEST_F(TweenPlayerTest, PlayBuildsAFreshTweenAndKillsThePrevious) {
  Entity& e = Entity::Create("Button");
  TweenPlayer& p = MakePlayer(e);
  Tween first = p.Play();
  frames.Steps(10);
  Tween second = p.Play();
  EXPECT_FALSE(first.IsActive());
  EXPECT_EQ(kills, 1);
  EXPECT_TRUE(second.IsPlaying());
  EXPECT_TRUE(p.IsPlaying());
  frames.RunUntilDone(second);
  EXPECT_EQ(e.GetTransform().LocalPosition(), (Vec3{1, 0, 0}));
}

TEST_F(TweenPlayerTest, StopAndDisablingKillTheTween) {
  Entity& e = Entity::Create("Button");
  TweenPlayer& p = MakePlayer(e);
  Tween t = p.Play();
  p.Stop();
  EXPECT_FALSE(t.IsActive());
  // After Stop the player holds no tween at all, not just a dead one.
  EXPECT_FALSE(p.Current().Valid());
  t = p.Play();
  p.SetEnabled(false);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(kills, 2);
}

// The tween targets another object that stays alive, so the loss of its target cannot be what ends
// it. The player has to kill it while being destroyed.
TEST_F(TweenPlayerTest, DestroyingThePlayerKillsATweenOfAnotherObject) {
  Entity& host = Entity::Create("Host");
  Entity& other = Entity::Create("Other");
  auto& p = host.AddComponent<TweenPlayer>();
  p.recipe = [&other](Entity&) { return tw::LocalMove(other.GetTransform(), {1, 0, 0}, 0.5f); };
  Tween t = p.Play();
  frames.Steps(3);
  engine::Object::Destroy(&host);
  frames.Steps(1);
  EXPECT_FALSE(t.IsActive());
  const Vec3 at = other.GetTransform().LocalPosition();
  frames.Steps(10);
  EXPECT_EQ(other.GetTransform().LocalPosition(), at);
}

TEST_F(TweenPlayerTest, PlayOnEnablePlaysAtEachActivation) {
  Entity& e = Entity::Create("Popup");
  // The entity is inactive while the player is added and set up, so playOnEnable is in place
  // before the first activation.
  e.SetActive(false);
  TweenPlayer& p = MakePlayer(e);
  p.playOnEnable = true;
  EXPECT_FALSE(p.Current().Valid());
  e.SetActive(true);
  EXPECT_TRUE(p.IsPlaying());
  e.SetActive(false);
  EXPECT_FALSE(p.Current().Valid());
  e.SetActive(true);
  EXPECT_TRUE(p.IsPlaying());
}

TEST_F(TweenPlayerTest, ThrowingRecipeIsLoggedAndPlaysNothing) {
  tweentest::LogCapture log;
  auto& p = Entity::Create("Button").AddComponent<TweenPlayer>();
  p.recipe = [](Entity&) -> Tween { throw std::runtime_error("no sprite"); };
  // The exception stays inside Play, which returns an empty handle and logs the message.
  EXPECT_FALSE(p.Play().Valid());
  EXPECT_TRUE(log.Contains("no sprite"));
}

}  // namespace
