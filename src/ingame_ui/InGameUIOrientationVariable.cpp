/*
 * Runs what both screen layouts share: the booster bar, the panel slides, the star gauges, the
 * goal icons and the flight of a bought item to its target. Reset builds the goal widgets into
 * dicCollectObjs, where UpdateCollect and GetCollectObjectPosition look them up. ShowUITween first
 * calls the virtual InitUITween, so a layout's own panels are parked along with the shared ones.
 * BuyEffect animates a purchase and has GrantPurchasedItem book it on landing. OnUpdate and the
 * DoShake routine work together through UIManager's shakeSelectedBooster flag.
 */
#include "ingame_ui/InGameUIOrientationVariable.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "board/model/MapData.h"
#include "data/player/PlayerDataManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Templates.h"
#include "engine/time/Random.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Targets.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ingame_ui/CPanelGameUI.h"
#include "ingame_ui/InGameUICollectBlock.h"
#include "pieces/boosters/Booster.h"
#include "pieces/boosters/ButtonBooster.h"
#include "pieces/common/AnimationController.h"
#include "pieces/common/PieceSpawn.h"
#include "pieces/common/SpawnStringEffect.h"
#include "play/GameMain.h"
#include "services/analytics/AppEventManager.h"
#include "ui/framework/SoundSFX.h"
#include "ui/framework/UIManager.h"

namespace game {

namespace {

// Slide-in and slide-out coordinates of the shared panels (parked off screen).
constexpr float OPTION_PARK_X = 350;
constexpr float BOOSTER_PARK_X = 320;
constexpr float BOOSTER_REST_X = -320;
constexpr float BOOSTER_HIDE_X = 400;
constexpr float BOOSTER_ICON_SIZE = 74;

void SetLayerInTree(engine::Entity& e, int layer) {
  e.layer = layer;
  // The layer is stored per entity, so setting the root alone would leave its children on their
  // old layer.
  for (int i = 0; i < e.GetTransform().ChildCount(); ++i) SetLayerInTree(e.GetTransform().GetChild(i)->GetEntity(), layer);
}

// A flight's effect draws over the display: on the effect camera's layer and sorting layer.
void OverTheDisplay(engine::Entity& effect) {
  SetLayerInTree(effect, CPanelGameUI::GAME_EFFECT_LAYER);
  std::vector<engine::Renderer*> renderers;
  effect.CollectInChildren(renderers, true);
  for (engine::Renderer* r : renderers) r->SetSortingLayerName("GameEffect");
}

// What a fly-in owes until it lands: granted on arrival, or by the destructor when the flight is
// cut short (its routine destroyed with the scene), so a bought booster is never lost.
class PendingGrant {
 public:
  PendingGrant(int effectType, int count, int earnedBy, bool gameContinue)
      : effectType_(effectType), count_(count), earnedBy_(earnedBy), gameContinue_(gameContinue) {}
  // A copy would grant the item a second time from its own destructor.
  PendingGrant(const PendingGrant&) = delete;
  PendingGrant& operator=(const PendingGrant&) = delete;
  ~PendingGrant() { Land(); }
  void Land() {
    if (landed_) return;
    // Marked before granting, so neither a call made from inside the grant nor the destructor can
    // grant it twice.
    landed_ = true;
    InGameUIOrientationVariable::GrantPurchasedItem(effectType_, count_, earnedBy_, gameContinue_);
  }

 private:
  int effectType_, count_, earnedBy_;
  bool gameContinue_;
  bool landed_ = false;
};

}  // namespace

// UpdateCollect's InvokeAfter reaches this by name, so the string there must match this one.
void InGameUIOrientationVariable::OnCreate() { BindMessage("SetEnableCreateCollectEffect", [this](const engine::MessageArg&) { SetEnableCreateCollectEffect(); }); }

void InGameUIOrientationVariable::OnStart() {
  IsInit = true;
  const auto& kinds = PlayerDataManager::enableBoosterIndexes;
  // Sized up front so that slot i stands for kinds[i] even when a button fails to build: that slot
  // stays empty and the later ones do not shift. DoShake relies on this pairing.
  boosterUI.assign(kinds.size(), {});
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    engine::Entity* button = engine::Templates::Get().Build(TEMPLATE_BUTTON_BOOSTER, boosterRoot.Get());
    if (button == nullptr) continue;
    auto* maker = button->GetComponent<ButtonBooster>();
    if (maker == nullptr) maker = &button->AddComponent<ButtonBooster>();
    maker->ForceStart(kinds[i]);
    Booster* booster = maker->booster.Get();
    boosterUI[i] = booster;
    if (engine::Transform* root = boosterRoot.Get()) button->GetTransform().SetParent(root, false);
    button->GetTransform().SetLocalScale({1.2f, 1.2f, 1.2f});
    button->GetTransform().SetLocalPosition({0, 0, 0});
    if (booster == nullptr) continue;
    booster->ForceStart();
    booster->SetUiIndex(static_cast<std::int32_t>(i));
    // The reward pictures are drawn large; on the bar they fit the button's face.
    if (engine::UiImage* icon = booster->itemImage.Get()) {
      if (engine::RectTransform* rt = icon->GetEntity().GetRectTransform()) rt->SetSizeDelta({BOOSTER_ICON_SIZE, BOOSTER_ICON_SIZE});
    }
  }
  for (const engine::Ref<Booster>& ref : boosterUI) {
    if (Booster* b = ref.Get()) b->GetEntity().SetActive(true);
  }
  UpdateTextBoosterCount();
}

void InGameUIOrientationVariable::UpdateTextBoosterCount() {
  for (const engine::Ref<Booster>& ref : boosterUI) {
    if (Booster* b = ref.Get()) b->UpdateTextBoosterCount();
  }
}

// An axis passed as nullopt keeps its present value, so a panel can be moved sideways without
// touching its height.
void InGameUIOrientationVariable::Park(engine::RectTransform* panel, std::optional<float> x, std::optional<float> y) {
  if (panel == nullptr) return;
  engine::Vec2 p = panel->AnchoredPosition();
  if (x) p.x = *x;
  if (y) p.y = *y;
  panel->SetAnchoredPosition(p);
}

void InGameUIOrientationVariable::SlideX(engine::RectTransform* panel, float x, float duration, engine::Ease ease,
                                         float delay, bool snap) {
  if (panel == nullptr) return;
  // The target carries the y of this moment, so sliding one panel on both axes at once would make
  // the two tweens compete.
  const engine::Vec2 p = panel->AnchoredPosition();
  engine::tw::AnchoredPosition(*panel, {x, p.y}, duration).SetEase(ease).SetDelay(delay).SetSnapping(snap);
}

void InGameUIOrientationVariable::SlideY(engine::RectTransform* panel, float y, float duration, engine::Ease ease,
                                         float delay, bool snap) {
  if (panel == nullptr) return;
  const engine::Vec2 p = panel->AnchoredPosition();
  engine::tw::AnchoredPosition(*panel, {p.x, y}, duration).SetEase(ease).SetDelay(delay).SetSnapping(snap);
}

void InGameUIOrientationVariable::InitUITween() {
  // The resting x is taken before Park overwrites it. A second call with the panel still parked
  // would store 350 as its rest, which is what the isShowUITween test in ShowUITween guards
  // against.
  if (engine::RectTransform* option = TweenValueOption.Get()) tweenValueOptionStartX = option->AnchoredPosition().x;
  Park(TweenValueOption.Get(), OPTION_PARK_X, std::nullopt);
  Park(TweenValueBoosterButton.Get(), BOOSTER_PARK_X, std::nullopt);
  tweenValueBoosterButtonStartX = BOOSTER_REST_X;
}

void InGameUIOrientationVariable::ShowUITween() {
  if (isShowUITween) return;
  InitUITween();
  CPanelGameUI* display = CPanelGameUI::Instance();
  engine::RectTransform* option = TweenValueOption.Get();
  // An option button slide that the display still has running is left to finish; otherwise the new
  // tween is stored in the display, where this test finds it next time.
  if (option != nullptr && (display == nullptr || !display->optionButtonTweener.IsPlaying())) {
    const engine::Vec2 p = option->AnchoredPosition();
    engine::Tween t = engine::tw::AnchoredPosition(*option, {tweenValueOptionStartX, p.y}, 0.6f)
                          .SetEase(engine::Ease::OutBack)
                          .SetDelay(2.7f)
                          .SetSnapping(true);
    if (display != nullptr) display->optionButtonTweener = t;
  }
  SlideX(TweenValueBoosterButton.Get(), tweenValueBoosterButtonStartX, 0.6f, engine::Ease::OutBack, 0.8f, true);
  isShowUITween = true;
}

// Moves the two shared panels out without delay, from wherever they are. isShowUITween stays set,
// and while it is set ShowUITween does nothing.
void InGameUIOrientationVariable::HideUITween() {
  SlideX(TweenValueOption.Get(), OPTION_PARK_X, 0.4f, engine::DEFAULT_EASE, 0, false);
  SlideX(TweenValueBoosterButton.Get(), BOOSTER_HIDE_X, 0.4f, engine::DEFAULT_EASE, 0, false);
}

void InGameUIOrientationVariable::Reset(const std::vector<MapDataCollectBlock>& collectBlocks,
                                        std::array<int, 3> starPoint, int gid) {
  if (engine::Text* level = TextLevel.Get()) level->text = "Lv. " + std::to_string(gid);
  for (std::size_t i = 0; i < 3; ++i) {
    if (engine::Slider* gauge = starGauges[i].Get()) {
      // Each gauge covers one star's stretch: with points of 100, 200 and 300 they run 0 to 100,
      // 100 to 200 and 200 to 300, each starting at its own minimum.
      gauge->SetRange(i == 0 ? 0.0f : static_cast<float>(starPoint[i - 1]), static_cast<float>(starPoint[i]));
      gauge->SetValueWithoutNotify(gauge->MinValue());
    }
    if (engine::Entity* effect = FullStarEffects[i].Get()) effect->SetActive(false);
  }
  maxScore = static_cast<float>(starPoint[2]);
  engine::Slider* bar = sldGaugeBar.Get();
  if (bar != nullptr) bar->SetValueWithoutNotify(0);
  const engine::RectTransform* barRect = bar != nullptr ? bar->GetEntity().GetRectTransform() : nullptr;
  const float w = barRect != nullptr ? barRect->Size().x : 0;
  for (std::size_t i = 0; i < 3; ++i) {
    engine::Slider* gauge = starGauges[i].Get();
    engine::RectTransform* rt = gauge != nullptr ? gauge->GetEntity().GetRectTransform() : nullptr;
    if (rt == nullptr) continue;
    // Puts each star at its share of the bar: with a width of 600 and points of 100, 200 and 300,
    // x is 200, 400 and 600. A maxScore of 0 or less puts all three at the full width instead of
    // dividing by it.
    const float x = i == 2 || maxScore <= 0 ? w : w * static_cast<float>(starPoint[i]) / maxScore;
    rt->SetAnchoredPosition({x, 0});
  }

  for (auto& [kind, icon] : dicCollectObjs) {
    if (InGameUICollectBlock* old = icon.Get()) engine::Object::Destroy(&old->GetEntity());
  }
  std::vector<CollectBlockType> present;
  int goals = 0;
  engine::Entity* row = ObjCollectParent.Get();
  for (const MapDataCollectBlock& goal : collectBlocks) {
    if (goal.blockType.empty() || goal.count <= 0 || PrefabCollect.empty()) continue;
    engine::Entity* made = engine::Templates::Get().Build(PrefabCollect, row != nullptr ? &row->GetTransform() : nullptr);
    if (made == nullptr) continue;
    ++goals;
    const CollectBlockType kind = goal.GetCollectBlockType();
    if (kind == CollectBlockType::Null) continue;
    const std::string art = CPanelGameUI::GetCollectIconNormalBlockName(goal.blockType);
    if (!CPanelGameUI::CollectIconExists(art)) continue;
    auto* icon = made->GetComponent<InGameUICollectBlock>();
    if (icon == nullptr) continue;
    icon->SetData(kind, goal.count, CPanelGameUI::CollectIconSprite(art), true);
    // One entry per kind: a later goal of the same kind takes it over, and updates then reach that
    // widget.
    dicCollectObjs[kind] = icon;
    present.push_back(kind);
  }
  if (row != nullptr) {
    // orientationType is set in the layouts' OnStart, so that has to have run for a lone goal to
    // be enlarged in the wide layout.
    const float s = goals == 1 && orientationType == OrientationType::Landscape ? 1.5f : 1.0f;
    row->GetTransform().SetLocalScale({s, s, 1});
  }
  AnimationController::Instance().RegistGoalAnimation(present);
}

InGameUICollectBlock* InGameUIOrientationVariable::CollectObj(CollectBlockType kind) const {
  const engine::Ref<InGameUICollectBlock>* icon = dicCollectObjs.Find(kind);
  return icon != nullptr ? icon->Get() : nullptr;
}

void InGameUIOrientationVariable::UpdateStarPoint(int score) {
  engine::Slider* last = starGauges[2].Get();
  // The bar takes a fraction of the last star's points, the gauges the raw score. With stars at
  // 100, 200 and 300, a score of 250 sets the bar to about 0.83 and lights two stars, so StarPoint
  // becomes at least 2.
  const float top = last != nullptr ? last->MaxValue() : maxScore;
  if (engine::Slider* bar = sldGaugeBar.Get()) bar->SetValueWithoutNotify(top > 0 ? static_cast<float>(score) / top : 0);
  GameMain* gm = GameMain::main.Get();
  for (std::size_t i = 0; i < 3; ++i) {
    engine::Slider* gauge = starGauges[i].Get();
    if (gauge != nullptr) gauge->SetValueWithoutNotify(static_cast<float>(score));
    engine::Entity* effect = FullStarEffects[i].Get();
    // An active effect marks its star as already reached, so a star is lit once and stays so until
    // Reset turns the effect off.
    if (effect == nullptr || effect->IsActive()) continue;
    const float needed = gauge != nullptr ? gauge->MaxValue() : maxScore;
    if (static_cast<float>(score) < needed) continue;
    // Stars only rise: a lower count from elsewhere never takes one back.
    if (gm != nullptr) gm->StarPoint = std::max(gm->StarPoint, static_cast<int>(i) + 1);
    if (gauge != nullptr) gauge->SetValueWithoutNotify(gauge->MaxValue());
    effect->SetActive(true);
  }
}

void InGameUIOrientationVariable::UpdateCollect(CollectBlockType collectBlockType, int count) {
  InGameUICollectBlock* icon = CollectObj(collectBlockType);
  if (icon == nullptr) return;
  icon->UpdateTargetCount(count, 0);
  engine::UiImage* image = icon->ImageTarget.Get();
  if (image == nullptr) return;
  engine::Transform& t = image->GetTransform();
  // Counts can drop faster than the 0.8 s this swell takes, so an older one is killed and the size
  // reset before the new one starts.
  engine::tw::KillAll(t);
  t.SetLocalScale({1, 1, 1});
  engine::Sequence::Create()
      .Then(engine::tw::Scale(t, 2.0f, 0.2f))
      .Then(engine::tw::Scale(t, 1.0f, 0.4f).SetDelay(0.2f))
      .SetTarget(&t);
  if (!GetEntity().IsActiveInTree() || !enableCreateCollectEffect) return;
  // Limits the bursts to one per 0.1 s: the flag stays down until the delayed message raises it,
  // so a run of quick updates does not pile up effects. The number and the swell above are not
  // limited.
  enableCreateCollectEffect = false;
  InvokeAfter(0.1f, std::string("SetEnableCreateCollectEffect"));
  if (engine::Entity* effect = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::BringDownUIEffectDecrease)) {
    effect->GetTransform().SetParent(&t, false);
    effect->GetTransform().SetLocalPosition({0, 0, -10});
    OverTheDisplay(*effect);
    ReturnToOwnPool(*effect, 0.9f);
  }
}

engine::Vec3 InGameUIOrientationVariable::GetCollectObjectPosition(CollectBlockType collectBlockType) const {
  // A widget without a picture gives the origin; the row's own position is the answer only for a
  // kind that has no entry.
  if (const engine::Ref<InGameUICollectBlock>* icon = dicCollectObjs.Find(collectBlockType)) {
    const InGameUICollectBlock* widget = icon->Get();
    const engine::UiImage* image = widget != nullptr ? widget->ImageTarget.Get() : nullptr;
    return image != nullptr ? image->GetTransform().Position() : engine::Vec3{};
  }
  const engine::Entity* row = ObjCollectParent.Get();
  return row != nullptr ? row->GetTransform().Position() : engine::Vec3{};
}

engine::Vec3 InGameUIOrientationVariable::GetGameCameraPosition(const engine::Entity& obj) {
  const engine::Vec3 point = obj.GetTransform().Position();
  const GameMain* gm = GameMain::main.Get();
  const engine::Camera* ui = gm != nullptr ? gm->UIGameCamera.Get() : nullptr;
  const engine::Camera* effect = gm != nullptr ? gm->GameEffectCamera.Get() : nullptr;
  if (ui == nullptr || effect == nullptr) return point;
  // Going through viewport coordinates puts the point at the same relative place in the effect
  // camera's view as it has in the display's.
  return effect->ViewportToWorld(ui->WorldToViewport(point));
}

void InGameUIOrientationVariable::GrantPurchasedItem(int EffectType, int NumOfItem, int earnedBy, bool gameContinue) {
  if (EffectType == EFFECT_BUY_MOVE) {
    // Moves belong to the level in play: a flight cut short by leaving it has no level to add to.
    GameMain* gm = GameMain::main.Get();
    if (gm == nullptr) return;
    // The moves are added before the game continues, so it resumes with them in hand.
    gm->IncreaseMoveCount(NumOfItem);
    if (gameContinue) gm->DoGameContinue();
    return;
  }
  BoosterType kind = BoosterType::NONE;
  switch (EffectType) {
    case EFFECT_BUY_HAMMER:
      kind = BoosterType::Hammer;
      break;
    case EFFECT_BUY_CANDY_PACK:
      kind = BoosterType::CandyPack;
      break;
    case EFFECT_BUY_H_BOMB:
      kind = BoosterType::HBomb;
      break;
    case EFFECT_BUY_V_BOMB:
      kind = BoosterType::VBomb;
      break;
    default:
      break;
  }
  // An effect type not listed above grants nothing and only refreshes the counts.
  if (kind != BoosterType::NONE) PlayerDataManager::Instance().IncreaseBoosterData(kind, NumOfItem, earnedBy);
  if (CPanelGameUI* display = CPanelGameUI::Instance()) display->UpdateTextBoosterCount();
}

engine::Routine InGameUIOrientationVariable::BuyEffect(int EffectType, engine::Ref<engine::Entity> effTargetObject,
                                                        int NumOfItem, int earnedBy, bool gameContinue,
                                                        engine::Vec3 startPos) {
  engine::Entity* effect = SpawnStringEffect::GetSpawnEffectObject(static_cast<SpawnStringEffectType>(EffectType));
  GameMain* gm = GameMain::main.Get();
  // Declared before the grant because locals are destroyed in reverse order: when the flight is
  // cut short, the item is granted first and the hold on throwingMoveEffectCount let go
  // afterwards.
  engine::BusyCounter::Token flight;
  if (gm != nullptr) flight = gm->throwingMoveEffectCount.Hold();
  PendingGrant grant(EffectType, NumOfItem, earnedBy, gameContinue);
  if (effect == nullptr) {
    // No flight to show: the item lands at once and the level is not kept waiting.
    grant.Land();
    co_return;
  }
  // The effect may be gone after a wait, so past the first co_await it is reached through this Ref
  // and not through the pointer or t.
  const engine::Ref<engine::Entity> effectRef(effect);
  engine::Transform& t = effect->GetTransform();
  const bool digging = MapData::main && MapData::main->target == GoalTarget::Digging;
  engine::Vec3 from = startPos;
  // Only a digging level starts the flight at startPos; elsewhere it starts from the main camera's
  // position.
  if (!digging) {
    const engine::Camera* camera = engine::Camera::Main();
    from = camera != nullptr ? camera->GetTransform().Position() : engine::Vec3{};
  }
  from.z = 0;
  t.SetPosition(from);
  const engine::Vec3 scale = t.LocalScale();
  t.SetLocalScale({0, 0, 0});
  OverTheDisplay(*effect);
  engine::tw::Scale(t, scale, 0.5f);
  // 0.5 s of growing plus the flight time, so the effect goes back to its pool as it lands.
  ReturnToOwnPool(*effect, throwEffectTime + 0.5f);
  SoundSFX::Play(SFXIndex::BuyBooster);
  co_await engine::Seconds{0.5f};

  if (engine::Entity* e = effectRef.Get()) {
    const engine::Entity* target = effTargetObject.Get();
    // Looked up after the growth, so a target that moved in the meantime is still hit. With the
    // target gone the effect shrinks where it is.
    const engine::Vec3 to = target != nullptr ? GetGameCameraPosition(*target) : e->GetTransform().Position();
    const bool portrait = CPanelGameUI::Instance() == nullptr || CPanelGameUI::Instance()->IsOrientationPortrait;
    engine::Transform& ft = e->GetTransform();
    // Different easings on x and y bend the path into a curve. The overshoot of InOutBack is on x
    // in the upright layout and on y in the wide one.
    engine::tw::MoveX(ft, to.x, throwEffectTime).SetEase(portrait ? engine::Ease::InOutBack : engine::Ease::InOutCubic);
    engine::tw::MoveY(ft, to.y, throwEffectTime).SetEase(portrait ? engine::Ease::InOutCubic : engine::Ease::InOutBack);
    engine::Sequence::Create()
        .Then(engine::tw::Scale(ft, ft.LocalScale() * 1.18f, throwEffectTime / 2))
        .Then(engine::tw::Scale(ft, 0.5f, throwEffectTime / 2))
        .SetTarget(&ft);
  }
  co_await engine::Seconds{throwEffectTime};

  SoundSFX::Play(SFXIndex::IncreaseBooster);
  // Granted before the target is asked for, so the item arrives even if the target has gone. From
  // here on the grant's destructor has nothing left to do.
  grant.Land();
  if (engine::Entity* target = effTargetObject.Get()) {
    if (engine::Entity* add = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::UIEffectAddMove)) {
      add->GetTransform().SetParent(&target->GetTransform(), false);
      add->GetTransform().SetLocalPosition({0, 0, -10});
      OverTheDisplay(*add);
      ReturnToOwnPool(*add, 0.8f);
    }
    if (engine::Entity* stuffs = SpawnStringEffect::GetSpawnEffectObject(SpawnStringEffectType::TextEffectAddStuffs)) {
      stuffs->GetTransform().SetParent(&target->GetTransform(), false);
      stuffs->GetTransform().SetLocalPosition({0, 0, 0});
      stuffs->GetTransform().SetLocalScale({1, 1, 1});
      OverTheDisplay(*stuffs);
      ReturnToOwnPool(*stuffs, textTweenTime);
      engine::tw::LocalMoveY(stuffs->GetTransform(), 30, textTweenTime).SetEase(engine::Ease::OutBack);
    }
    // The "+N" itself: the pooled effect is a picture only, so the display writes the number.
    engine::Entity& plus = engine::Entity::Create("TextAddStuffs", &target->GetTransform(), true);
    // Takes the target's layer, unlike the two effects above, so the number is drawn by the camera
    // that draws the target.
    plus.layer = target->layer;
    plus.GetRectTransform()->SetSizeDelta({160, 60});
    auto& label = plus.AddComponent<engine::Text>();
    label.text = "+" + std::to_string(NumOfItem);
    label.fontSize = 44;
    label.bold = true;
    label.alignment = engine::TextAnchor::MiddleCenter;
    label.raycastTarget = false;
    label.horizontalOverflow = engine::Text::HorizontalOverflow::Overflow;
    engine::tw::LocalMoveY(plus.GetTransform(), 30, textTweenTime).SetEase(engine::Ease::OutBack);
    engine::Object::Destroy(&plus, textTweenTime);
  }
}

void InGameUIOrientationVariable::ShakeImage(engine::Transform& t) {
  // 0.6 s, strength 10, 10 kicks, each about opposite the last give or take 90 degrees, fading
  // out, ending where it started.
  constexpr float DURATION = 0.6f;
  constexpr float STRENGTH = 10;
  constexpr int KICKS = 10;
  constexpr float RANDOMNESS = 90;
  engine::tw::KillAll(t);
  // The picture has to be at rest here, as the shake ends at this position. DoShake keeps to that
  // by waiting at least 1.8 s between calls, while a shake lasts 0.6 s.
  const engine::Vec3 home = t.LocalPosition();
  engine::Sequence shake = engine::Sequence::Create();
  float angle = random_.Range(0.0f, 360.0f);
  for (int k = 0; k < KICKS; ++k) {
    // The reach shrinks by a tenth of the strength with each kick, from 10 down to 1: k = 3 gives
    // a fade of 0.7 and a reach of 7.
    const float fade = 1.0f - static_cast<float>(k) / KICKS;
    const float radians = angle * 3.14159265f / 180.0f;
    const engine::Vec3 kick{home.x + std::cos(radians) * STRENGTH * fade, home.y + std::sin(radians) * STRENGTH * fade,
                            home.z};
    shake.Then(engine::tw::LocalMove(t, kick, DURATION / (KICKS + 1)));
    // An angle of 40 is followed by one between 130 and 310.
    angle += 180.0f + random_.Range(-RANDOMNESS, RANDOMNESS);
  }
  shake.Then(engine::tw::LocalMove(t, home, DURATION / (KICKS + 1)));
  shake.SetTarget(&t);
}

BoosterType InGameUIOrientationVariable::ShakeBoosterChoice() {
  const auto& counts = PlayerDataManager::Instance().BoosterCount;
  // The first owned kind in this order wins; the hammer is the answer even when none is owned.
  for (BoosterType kind : {BoosterType::CandyPack, BoosterType::HBomb, BoosterType::VBomb}) {
    if (counts[static_cast<std::size_t>(kind)] >= 1) return kind;
  }
  return BoosterType::Hammer;
}

void InGameUIOrientationVariable::OnUpdate() {
  const GameMain* gm = GameMain::main.Get();
  UIManager& ui = UIManager::Instance();
  const int moves = gm != nullptr ? gm->MoveCount() : 0;
  // With 5 moves down to 1 left a booster is shaken as a hint. playedShakeBooster keeps it from
  // starting again once stopped, for instance after bought moves have lifted the count above 5.
  if (gm != nullptr && gm->isPlaying && moves >= 1 && moves <= 5) {
    if (!ui.shakeSelectedBooster && !playedShakeBooster) StartRoutine(DoShake(ShakeBoosterChoice()));
    return;
  }
  if (!ui.shakeSelectedBooster) return;
  // Clearing the flag ends DoShake's loop when it next wakes. The picture is put back here at
  // once, since a shake killed halfway leaves it off its place.
  ui.shakeSelectedBooster = false;
  if (engine::UiImage* image = shakeBoosterImage.Get()) {
    engine::tw::KillAll(image->GetTransform());
    image->GetTransform().SetPosition(shakeBoosterOrgPosition);
  }
}

engine::Routine InGameUIOrientationVariable::DoShake(BoosterType boosterType) {
  const auto& kinds = PlayerDataManager::enableBoosterIndexes;
  std::size_t slot = kinds.size();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i] == boosterType) {
      slot = i;
      break;
    }
  }
  // Set before the early exits, so a booster without a button or picture is not tried again each
  // frame.
  playedShakeBooster = true;
  if (slot >= kinds.size() || slot >= boosterUI.size()) co_return;
  Booster* booster = boosterUI[slot].Get();
  engine::UiImage* image = booster != nullptr ? booster->itemImage.Get() : nullptr;
  if (image == nullptr) co_return;
  UIManager::Instance().shakeSelectedBooster = true;
  shakeBoosterImage = image;
  shakeBoosterOrgPosition = image->GetTransform().Position();
  while (UIManager::Instance().shakeSelectedBooster) {
    if (engine::UiImage* shaken = shakeBoosterImage.Get()) ShakeImage(shaken->GetTransform());
    // Waits 1.8 to 2.6 s, so a cleared flag may be noticed that much later; the picture is looked
    // up anew each round because it may have gone by then.
    co_await engine::Seconds{1.8f + random_.Range(0.0f, 0.8f)};
  }
}

}  // namespace game
