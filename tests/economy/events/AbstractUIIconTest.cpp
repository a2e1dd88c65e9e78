/*
 * Checks that an icon shows and hides its entity only on a real change of state, and that its time
 * flag is set through a virtual writer. A counting subclass records hook calls and writes, which
 * the tests compare after calling the base's public methods.
 */
#include "economy/events/AbstractUIIcon.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Runtime.h"

namespace game {
namespace {

class CountingIcon final : public AbstractUIIcon {
 public:
  EventConstants::eEventKey KEY() const override { return EventConstants::eEventKey::HALLOWEEN; }
  using AbstractUIIcon::IsTimeEvent;
  // This override would hide the base's getter of the same name, so the using-declaration keeps it
  // callable on the subclass.
  void IsTimeEvent(bool value) override {
    ++writes;
    AbstractUIIcon::IsTimeEvent(value);
  }
  int enables = 0;
  int disables = 0;
  int writes = 0;

 protected:
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

TEST(AbstractUIIcon, ShowsAndHidesItsObjectOnlyWhenItIsNotAlreadySo) {
  engine::Runtime rt;
  engine::Entity& entity = engine::Entity::Create("IconHalloween");
  CountingIcon& icon = entity.AddComponent<CountingIcon>();
  // Adding the component may already have run OnEnable, so later counts are measured from here,
  // not from zero.
  const int enables = icon.enables;
  icon.Active();
  EXPECT_EQ(icon.enables, enables) << "already shown";
  icon.DeActive();
  icon.DeActive();
  EXPECT_FALSE(entity.IsActive());
  EXPECT_EQ(icon.disables, 1);
  icon.Active();
  icon.Active();
  EXPECT_TRUE(entity.IsActiveInTree());
  EXPECT_EQ(icon.enables, enables + 1);
  engine::Object::Destroy(&entity);
  rt.Step();
}

TEST(AbstractUIIcon, SetTimeEventWritesThroughTheVirtualWriter) {
  engine::Runtime rt;
  engine::Entity& entity = engine::Entity::Create("IconSaintPatrick");
  CountingIcon& icon = entity.AddComponent<CountingIcon>();
  EXPECT_FALSE(icon.IsTimeEvent());
  icon.SetTimeEvent(true);
  EXPECT_TRUE(icon.IsTimeEvent());
  EXPECT_EQ(icon.writes, 1);
  icon.Active(12.5);
  icon.Active(std::string("00m 12s"));
  icon.Init();
  EXPECT_TRUE(entity.IsActive()) << "the base's timed forms and Init draw nothing and keep the object";
  engine::Object::Destroy(&entity);
  rt.Step();
}

}  // namespace
}  // namespace game
