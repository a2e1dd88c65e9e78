/*
 * Checks the party time gauge and the pig icon on hand-built entities, with no app or template.
 * The gauge fixture wires the slider, texts and step marks itself, and Seconds steps the runtime
 * in fixed 50 ms slices, so the waits and moves of Attack can be read at chosen times. The still
 * forms are checked right after the call; the form with an old and a new step changes its label at
 * once and its slider only with time. The pig test builds its own entities and puts the shared
 * coin count back.
 */
#include "economy/events/PartyTimeGauge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "economy/events/IconPig.h"
#include "data/player/PlayerDataManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {
namespace {

// A gauge of three step marks (ids 1 to 3) on a slider from 0 to 3, as the template lays it out.
class PartyTimeGaugeTest : public ::testing::Test {
 protected:
  PartyTimeGaugeTest() {
    engine::Entity& root = engine::Entity::Create("PartyTimeGauge", nullptr, true);
    gauge = &root.AddComponent<PartyTimeGauge>();
    engine::Slider& s = engine::Entity::Create("Slider", &root.GetTransform(), true).AddComponent<engine::Slider>();
    s.SetRange(0, 3);
    gauge->slider = &s;
    gauge->fillImage = &engine::Entity::Create("Fill", &s.GetTransform(), true).AddComponent<engine::UiImage>();
    gauge->textDesc = &engine::Entity::Create("Desc", &root.GetTransform(), true).AddComponent<engine::Text>();
    gauge->txtCnt = &engine::Entity::Create("Count", &root.GetTransform(), true).AddComponent<engine::Text>();
    for (int id = 1; id <= 3; ++id) {
      engine::Transform& mark = engine::Entity::Create("Step" + std::to_string(id), &root.GetTransform(), true).GetTransform();
      auto child = [&mark](const char* name) { return &engine::Entity::Create(name, &mark, true); };
      PartyTimeGauge::TimeGaugeItem item;
      item.id = id;
      item.targetObj = child("Target");
      item.objOpen = child("Open");
      item.objClose = child("Close");
      item.aniOpen = &child("Ani")->AddComponent<engine::Animator>();
      item.particalShield = child("Shield");
      item.particalExplosion = child("Explosion");
      item.objItem = child("Item");
      item.particalShield->SetActive(false);
      item.particalExplosion->SetActive(false);
      gauge->listGauge.push_back(item);
    }
  }
  void Seconds(double s) {
    // Adding 0.5 rounds to the nearest step: 0.45 s is 9 steps, and a product that lands just
    // under a whole number does not lose its last step.
    for (int i = 0; i < static_cast<int>(s * 20 + 0.5); ++i) rt.StepMicros(50'000);
  }
  // Ids start at 1 and the list at 0; there is no range check, so only 1 to 3 may be passed.
  const PartyTimeGauge::TimeGaugeItem& Item(int id) { return gauge->listGauge[id - 1]; }
  static bool Shown(const engine::Ref<engine::Entity>& e) { return e.Get() != nullptr && e->IsActive(); }
  bool DescShown() { return gauge->textDesc->GetEntity().IsActive(); }
  float Value() { return gauge->slider->Value(); }
  std::string Label() { return gauge->txtCnt->text; }
  engine::Color Fill() { return gauge->fillImage->color; }

  engine::Runtime rt;
  PartyTimeGauge* gauge = nullptr;
};

TEST_F(PartyTimeGaugeTest, TheStillFormsShowTheStepWithOrWithoutTheDescription) {
  gauge->Attack(2, std::string("#17D200"), false);
  EXPECT_EQ(Label(), "2/3");
  EXPECT_FLOAT_EQ(Value(), 2);
  EXPECT_FALSE(DescShown());
  EXPECT_EQ(Fill(), engine::Color::FromBytes(0x17, 0xD2, 0x00));
  EXPECT_TRUE(Shown(Item(2).targetObj) && Shown(Item(2).objOpen) && !Shown(Item(2).objClose));
  EXPECT_FALSE(Item(2).aniOpen->IsEnabled());
  EXPECT_FALSE(Shown(Item(1).targetObj) || Shown(Item(3).targetObj));

  // The bool in second place picks a different form from the int in Attack(2, 2, ...): here 1 is
  // the step shown, and false is an outcome, not a target step.
  gauge->Attack(1, false, std::string("#C80000"));
  EXPECT_EQ(Label(), "1/3");
  EXPECT_TRUE(DescShown()) << "the outcome form always shows the description";
  EXPECT_EQ(Fill(), engine::Color::FromBytes(0xC8, 0x00, 0x00));
}

TEST_F(PartyTimeGaugeTest, StepZeroMarksTheFirstItemClosedAndHidesTheOthers) {
  // No item has id 0, so the first mark stands in for the start, in its closed look.
  gauge->SetTargetEffect(0);
  EXPECT_TRUE(Shown(Item(1).targetObj));
  EXPECT_TRUE(Shown(Item(1).objClose));
  EXPECT_FALSE(Shown(Item(1).objOpen));
  EXPECT_FALSE(Shown(Item(1).particalShield) || Shown(Item(1).particalExplosion));
  EXPECT_FALSE(Shown(Item(2).targetObj));
  EXPECT_FALSE(Shown(Item(3).targetObj));
}

TEST_F(PartyTimeGaugeTest, AnUnchangedStepNeitherMovesNorPlaysTheRise) {
  gauge->Attack(2, 2, "#17D200");
  Seconds(2);
  EXPECT_EQ(Label(), "2/3");
  EXPECT_FALSE(DescShown());
  EXPECT_FLOAT_EQ(Value(), 2);
  EXPECT_FALSE(Shown(Item(2).particalExplosion));
  EXPECT_FALSE(Item(2).aniOpen->IsEnabled());
}

TEST_F(PartyTimeGaugeTest, ARiseWaitsHalfASecondThenLightsTheNewStep) {
  gauge->Attack(1, 2, "#17D200");
  EXPECT_EQ(Label(), "2/3");
  EXPECT_FALSE(DescShown());
  EXPECT_TRUE(Shown(Item(1).targetObj));
  // 0.45 s is still inside the wait of half a second, so the slider stays at 1; at 0.95 s the move
  // is over.
  Seconds(0.45);
  EXPECT_FLOAT_EQ(Value(), 1);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(Value(), 2);
  EXPECT_TRUE(Shown(Item(2).targetObj) && Shown(Item(2).objOpen) && Shown(Item(2).particalExplosion));
  EXPECT_TRUE(Item(2).aniOpen->IsEnabled());
  EXPECT_FALSE(Shown(Item(1).targetObj));
}

TEST_F(PartyTimeGaugeTest, AFallShowsTheWarningAndMovesOnlyAfterSevenTenths) {
  gauge->Attack(2, 0, "#C80000");
  EXPECT_EQ(Label(), "0/3");
  EXPECT_TRUE(DescShown());
  EXPECT_EQ(Fill(), engine::Color::FromBytes(0xC8, 0x00, 0x00));
  // A fall waits longer than a rise: at 0.65 s a rise would already be moving, while here the
  // slider is still at 2. At 1.15 s it has arrived at 0.
  Seconds(0.65);
  EXPECT_FLOAT_EQ(Value(), 2);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(Value(), 0);
  EXPECT_FALSE(Shown(Item(1).particalExplosion)) << "a fall plays no rise effect";
}

TEST_F(PartyTimeGaugeTest, UnAttackStopsTheRunningMove) {
  gauge->Attack(0, 3, "#17D200");
  // 0.6 s is just after the half-second wait, so the move has begun but is not finished when it is
  // stopped.
  Seconds(0.6);
  gauge->UnAttack();
  const float stopped = Value();
  Seconds(1);
  EXPECT_FLOAT_EQ(Value(), stopped);
  EXPECT_LT(stopped, 3);
  EXPECT_FALSE(Shown(Item(3).particalExplosion));
}

TEST_F(PartyTimeGaugeTest, OnlyHtmlColoursChangeTheFill) {
  struct Case {
    const char* text;
    std::optional<engine::Color> color;
  };
  // Short forms double each digit, so #F00 is FF 00 00 and the 8 in #F008 is alpha 88. The
  // rejected texts lack the hash, have a wrong number of digits or hold a character that is no hex
  // digit, a minus sign included.
  const Case cases[] = {
      {"#17D200", engine::Color::FromBytes(0x17, 0xD2, 0x00)},
      {"#c80000", engine::Color::FromBytes(0xC8, 0x00, 0x00)},
      {"#F00", engine::Color::FromBytes(0xFF, 0x00, 0x00)},
      {"#F008", engine::Color::FromBytes(0xFF, 0x00, 0x00, 0x88)},
      {"#17D20080", engine::Color::FromBytes(0x17, 0xD2, 0x00, 0x80)},
      {"17D200", std::nullopt},
      {"#17D20", std::nullopt},
      {"#GGGGGG", std::nullopt},
      {"#-17D20", std::nullopt},
      {"", std::nullopt},
      {"#", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(PartyTimeGauge::ParseHtmlColor(c.text), c.color);
    // A colour no case uses is set first, so a rejected text can be seen to leave the fill alone.
    gauge->fillImage->color = engine::Color(0.25f, 0.5f, 0.75f, 1);
    gauge->SetGaugeColor(std::string(c.text));
    EXPECT_EQ(Fill(), c.color.value_or(engine::Color(0.25f, 0.5f, 0.75f, 1)));
  }
}

TEST(IconPig, ShowsTheFullPigFromThreeHundredCoinsWheneverItIsEnabled) {
  engine::Runtime rt;
  engine::Entity& root = engine::Entity::Create("IconPig", nullptr, true);
  root.SetActive(false);
  IconPig& icon = root.AddComponent<IconPig>();
  icon._currentCoin = &engine::Entity::Create("Coin", &root.GetTransform(), true).AddComponent<engine::Text>();
  icon._goPig[0] = &engine::Entity::Create("Empty", &root.GetTransform(), true);
  icon._goPig[1] = &engine::Entity::Create("Full", &root.GetTransform(), true);
  PlayerDataManager& player = PlayerDataManager::Instance();
  const int saved = player._pigCoin;
  // 299 and 300 stand on both sides of the limit; 0 after 300 shows that the full pig gives way
  // again.
  for (const auto& [coins, full] : {std::pair{299, false}, std::pair{300, true}, std::pair{0, false}}) {
    SCOPED_TRACE(coins);
    player._pigCoin = coins;
    root.SetActive(true);
    EXPECT_EQ(icon._goPig[1]->IsActive(), full);
    EXPECT_EQ(icon._goPig[0]->IsActive(), !full);
    EXPECT_EQ(icon._currentCoin->text, std::to_string(coins));
    // Switching off makes the next SetActive(true) a real enabling, which is what refreshes the
    // icon.
    root.SetActive(false);
  }
  player._pigCoin = saved;
}

}  // namespace
}  // namespace game
