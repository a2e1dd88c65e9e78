/*
 * Covers small helpers that share no state with one another: list text, an ordered table keyed by
 * enum or integer, key comparers, integer vectors, per-axis transform setters and the game's
 * pools. Most tests work on plain values. The transform and pool tests need a running Runtime, and
 * the pool test also asks once before there is one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/util/CommonUtil.h"
#include "data/util/DictEnumKeyGenericVal.h"
#include "data/util/IntVector2.h"
#include "data/util/PoolManager.h"
#include "data/util/TransformExtension.h"
#include "engine/core/Entity.h"
#include "engine/core/Runtime.h"

namespace game {
namespace {

TEST(CommonUtilArrayToString, WritesTheListFormTheServerReads) {
  EXPECT_EQ(CommonUtil::ArrayToString(std::vector<int>{1, 2, 3}), "[1,2,3]");
  EXPECT_EQ(CommonUtil::ArrayToString(std::vector<int>{}), "[]");
  EXPECT_EQ(CommonUtil::ArrayToString(std::vector<int>{-7}), "[-7]");
  // Strings are written without quotes or escaping, and no space follows a comma.
  EXPECT_EQ(CommonUtil::ArrayToString(std::vector<std::string>{"coin_1", "pack"}), "[coin_1,pack]");
}

enum class Kind { A = 0, B = 5, C = 26 };

TEST(DictEnumKeyGenericVal, KeepsInsertionOrderAndAnswersMissingKeysEmpty) {
  DictEnumKeyGenericVal<std::string> table;
  EXPECT_TRUE(table.Add(Kind::B, "b"));
  EXPECT_TRUE(table.Add(Kind::A, "a"));
  // Enum keys are stored as their integer value, so plain integers and enum values share one key
  // space: Kind::B and 5 name the same entry.
  EXPECT_TRUE(table.Add(3, "three"));
  EXPECT_FALSE(table.Add(Kind::A, "again")) << "a key is added once";
  std::vector<int> order;
  for (const auto& [key, value] : table) order.push_back(key);
  EXPECT_EQ(order, (std::vector<int>{5, 0, 3}));
  EXPECT_EQ(table.Get(Kind::A), "a");
  // A missing key gives an empty value and is not added by the lookup; the count below is still 3.
  EXPECT_EQ(table.Get(Kind::C), "");
  EXPECT_FALSE(table.ContainsKey(Kind::C));
  std::string out = "untouched";
  EXPECT_FALSE(table.TryGetValue(Kind::C, out));
  EXPECT_EQ(out, "untouched");
  // Set replaces the value of a key that is already there, where Add refuses and leaves the old
  // value.
  table.Set(Kind::B, "B");
  EXPECT_EQ(table.Get(5), "B");
  EXPECT_EQ(table.Count(), 3u);
}

TEST(KeyComparers, TheHashIsTheKey) {
  EXPECT_EQ(IntKeyComparer::GetHashCode(-3), -3);
  EXPECT_TRUE(IntKeyComparer::Instance()(7, 7));
  EXPECT_EQ(ByteKeyComparer::GetHashCode(255), 255);
  EXPECT_EQ(&IntKeyComparer::Instance(), &IntKeyComparer::Instance());
}

TEST(IntVector2, FloatStepsAreTruncatedTowardZero) {
  const IntVector2 p{3, 4};
  EXPECT_EQ(p + IntVector2(1, -1), IntVector2(4, 3));
  EXPECT_EQ(p - IntVector2(1, -1), IntVector2(2, 5));
  // The step is truncated before it is added: (1.9, -1.9) becomes (1, -1), giving (4, 3).
  // Truncating the sum instead would turn 2.1 into 2 for y.
  EXPECT_EQ(p + engine::Vec2(1.9f, -1.9f), IntVector2(4, 3));
  EXPECT_EQ(p - engine::Vec2(0.5f, -2.5f), IntVector2(3, 6));
  EXPECT_EQ(p * -2, IntVector2(-6, -8));
  // Converting NaN or an out-of-range float with a plain cast is undefined in C++, so Truncate
  // settles both: NaN gives 0 and too large a value gives the largest int.
  EXPECT_EQ(IntVector2::Truncate(std::nanf("")), 0);
  EXPECT_EQ(IntVector2::Truncate(1e20f), 2147483647);
}

TEST(TransformExtension, PerAxisSettersKeepTheOtherAxesInWorldSpace) {
  engine::Runtime rt;
  engine::Entity& parent = engine::Entity::Create("Parent");
  parent.GetTransform().SetPosition({100, 0, 0});
  engine::Entity& child = engine::Entity::Create("Child", &parent.GetTransform());
  child.GetTransform().SetLocalPosition({1, 2, 3});
  // The setter works in world space: the child stands at x = 101, moves to 50, and its local x
  // becomes 50 - 100 = -50 under the parent.
  TransformExtension::SetPositionX(child.GetTransform(), 50);
  EXPECT_TRUE(engine::NearlyEqual(child.GetTransform().Position(), {50, 2, 3}));
  EXPECT_TRUE(engine::NearlyEqual(child.GetTransform().LocalPosition(), {-50, 2, 3}));
  TransformExtension::AddLocalPositionY(child.GetTransform(), 5);
  EXPECT_TRUE(engine::NearlyEqual(child.GetTransform().LocalPosition(), {-50, 7, 3}));
  TransformExtension::SetLocalEulerAnglesZ(child.GetTransform(), 30);
  TransformExtension::AddLocalEulerAnglesZ(child.GetTransform(), 15);
  EXPECT_TRUE(engine::NearlyEqual(child.GetTransform().LocalEuler(), {0, 0, 45}));
  TransformExtension::SetLocalScaleY(child.GetTransform(), 2);
  EXPECT_TRUE(engine::NearlyEqual(child.GetTransform().LocalScale(), {1, 2, 1}));
}

TEST(GamePools, AskingWhetherAPoolExistsDoesNotCreateIt) {
  // This has to come before the Runtime is made, since it checks that asking is allowed with no
  // game running.
  EXPECT_FALSE(PoolManager::IsEnablePoolGameBlocks()) << "no game running";
  engine::Runtime rt;
  EXPECT_FALSE(PoolManager::IsEnablePoolGameBlocks());
  EXPECT_FALSE(PoolManager::IsEnablePoolGameEffect());
  // Fetching the pool is what creates it, and it creates this one only; the effect pool still does
  // not exist afterwards.
  engine::Pool& blocks = PoolManager::PoolGameBlocks();
  EXPECT_TRUE(PoolManager::IsEnablePoolGameBlocks());
  EXPECT_FALSE(PoolManager::IsEnablePoolGameEffect());
  EXPECT_EQ(&blocks, &PoolManager::PoolGameBlocks());
}

}  // namespace
}  // namespace game
