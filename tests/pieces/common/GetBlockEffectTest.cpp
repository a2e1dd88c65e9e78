#include "pieces/common/GetBlockEffect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "data/util/PoolManager.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"
#include "pieces/common/LevelLink.h"
#include "pieces/common/SpawnStringEffect.h"

namespace game {
namespace {

engine::SpriteRef Named(std::string name) {
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = std::move(name);
  return sprite;
}

class CollectedBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    // As the interface manager answers: blocks by colour, rewards at entry itemIndex - 1.
    LevelLink::Get().blockTypeSprite = [](std::int32_t colour) { return Named("block" + std::to_string(colour)); };
    LevelLink::Get().serverRewardItemTypeSprite = [](std::int32_t item) {
      return Named("reward" + std::to_string(item - 1));
    };
  }
  void RunSeconds(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds * 60.0));
    // Frames are counted at 60 to the second.
    for (int i = 0; i < frames; ++i) rt.Step();
  }
  engine::Runtime rt;
};

TEST_F(CollectedBlock, ShowsTheBlockOfAColourOrTheRewardOfAnItem) {
  struct Case {
    int getId;
    const char* sprite;
  };
  // Ids 0 to 5 are colours and 6 is the first item, so 5 and 6 sit on either side of the split. Id
  // 7 reaches the reward callback unchanged, which names it 7 - 1, reward6.
  for (const Case& c :
       {Case{3, "block3"}, Case{0, "block0"}, Case{5, "block5"}, Case{7, "reward6"}, Case{6, "reward5"}}) {
    engine::Entity* e = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::FXGetBlock);
    ASSERT_NE(e, nullptr);
    auto* effect = e->GetComponent<GetBlockEffect>();
    ASSERT_NE(effect, nullptr);
    effect->Init(c.getId);
    ASSERT_TRUE(effect->_imgBlock);
    EXPECT_EQ(effect->_imgBlock->sprite->name, c.sprite) << c.getId;
  }
}

TEST_F(CollectedBlock, GoesBackToTheEffectPoolOneAndAHalfSecondsAfterInit) {
  engine::Pool& pool = PoolManager::PoolGameEffect();
  engine::Entity* e = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::FXGetBlock);
  ASSERT_NE(e, nullptr);
  // Half a second passes before Init to show that the time counts from Init. The checks fall 1.4 s
  // and 1.6 s after it, which is 1.9 s and 2.1 s after the spawn.
  RunSeconds(0.5);
  e->GetComponent<GetBlockEffect>()->Init(2);
  RunSeconds(1.4);
  EXPECT_TRUE(pool.Owns(*e));
  RunSeconds(0.2);
  EXPECT_FALSE(pool.Owns(*e));

  // Reused: its picture is found again although the pool's return dropped the old handle.
  ASSERT_EQ(SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::FXGetBlock), e);
  auto* effect = e->GetComponent<GetBlockEffect>();
  effect->Init(4);
  ASSERT_TRUE(effect->_imgBlock);
  EXPECT_EQ(effect->_imgBlock->sprite->name, "block4");
}

}  // namespace
}  // namespace game
