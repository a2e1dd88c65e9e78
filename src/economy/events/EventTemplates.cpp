/*
 * Builds the lobby event icons, the party step gauge and three event popups as entity trees, and
 * lays out the lobby's icon strip. Each builder stores references to the nodes it creates in the
 * fields of the icon, gauge or popup component, and that component drives them later through those
 * fields. Register puts the builders under their template names or popup types, while
 * BuildLobbyIconStrip works directly on one lobby and its map panel. From then on LobbyIconStrip
 * places the strip each frame and moves the top of the level list to make room for it.
 */
#include "economy/events/EventTemplates.h"

#include <string>

#include "data/player/QBTimer.h"
#include "economy/events/EventIcons.h"
#include "economy/events/IconPig.h"
#include "economy/events/LobbyIcons.h"
#include "economy/events/PartyTimeGauge.h"
#include "economy/events/PopupBlockCollectStart.h"
#include "economy/events/PopupEventPartyTime.h"
#include "economy/events/SlotMachineTemplates.h"
#include "economy/shop/EventSaleTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/framework/PopupFrame.h"
#include "ui/framework/PopupTemplates.h"
#include "ui/lobby/SceneLobby.h"

namespace game {
namespace {

using engine::Entity;
using engine::Vec2;
using F = PopupFrame;

constexpr engine::Color WHITE{1, 1, 1, 1};
// The gauge's starting fill colour, bytes 23, 210, 0; PartyTimeGauge::SetGaugeColor replaces it
// later.
constexpr engine::Color GREEN = engine::Color::FromBytes(0x17, 0xD2, 0x00);

// The key a template is registered under, folder first: "IconHalloween" becomes
// "Event/IconHalloween".
std::string Name(const char* object) { return std::string(EventTemplates::FOLDER) + "/" + object; }

// A centred white line in a node of its own. Best fit shrinks a long text from the given size down
// to 10 so that it stays in its box, and the label takes no raycasts, so a press goes through to
// what lies under it. Callers that need another colour set it on the returned text.
engine::Text& Caption(Entity& parent, const char* name, std::string text, int size, Vec2 anchor, Vec2 box, Vec2 at) {
  engine::Text& label = F::Label(F::Node(name, parent, anchor, box, at), "Text", std::move(text), size, true, WHITE);
  label.alignment = engine::TextAnchor::MiddleCenter;
  label.raycastTarget = false;
  label.bestFit = true;
  label.minSize = 10;
  label.maxSize = size;
  return label;
}

// A lobby icon's line (its time, coins or offer) on a dark pill along the icon's bottom edge.
engine::Text& IconLabel(Entity& icon, const char* name, std::string text, int size, Entity** pillOut = nullptr) {
  Entity& pill = F::Node(name, icon, {0.5f, 0}, {112, 30}, {0, 6});
  // Hands the pill itself to a caller that must hide the whole line, background included; the
  // returned text alone would leave the dark pill standing. The ad-free icon uses this to swap its
  // two lines.
  if (pillOut != nullptr) *pillOut = &pill;
  F::Picture(pill, "event_icon_label", true).raycastTarget = false;
  return Caption(pill, "Label", std::move(text), size, {0.5f, 0.5f}, {106, 28}, {0, 0});
}

// An icon's face, its limited-time ribbon and its time line; a press goes to the controller.
template <class Icon>
Entity& BuildSlotIcon(const char* object, const char* art, engine::Transform* parent) {
  // Halloween and Saint Patrick share this tree, so the Icon type must have the fields objLimit
  // and textRemainTime. The button sits on the root and gets no listener here.
  Entity& root = Entity::Create(object, parent, true);
  root.GetRectTransform()->SetSizeDelta({EventTemplates::ICON_SIZE, EventTemplates::ICON_SIZE});
  F::Picture(root, art);
  root.AddComponent<engine::Button>();
  Icon& icon = root.AddComponent<Icon>();
  Entity& limit = F::Node("ObjLimit", root, {0.5f, 1}, {96, 28}, {0, -6});
  // The ribbon lies over the face, so it must not catch raycasts, or it would take presses meant
  // for the root's button.
  F::Picture(limit, "event_icon_limit").raycastTarget = false;
  icon.objLimit = &limit;
  // The time line starts empty; IconSlotEvent::Active fills it with the text it is given.
  icon.textRemainTime = &IconLabel(root, "TextRemainTime", "", 22);
  return root;
}

// Like the slot icon, but with two ribbons in the same place, one for a limited party and one for
// an unlimited one. Both are active when built, and IconPartyTime::Init leaves just one of them
// showing.
Entity& BuildPartyIcon(engine::Transform* parent) {
  Entity& root = Entity::Create("IconPartyTime", parent, true);
  root.GetRectTransform()->SetSizeDelta({EventTemplates::ICON_SIZE, EventTemplates::ICON_SIZE});
  F::Picture(root, "event_icon_partytime");
  root.AddComponent<engine::Button>();
  IconPartyTime& icon = root.AddComponent<IconPartyTime>();
  Entity& limit = F::Node("ObjLimit", root, {0.5f, 1}, {96, 28}, {0, -6});
  F::Picture(limit, "event_icon_limit").raycastTarget = false;
  icon.objLimit = &limit;
  Entity& unlimited = F::Node("ObjUnLimit", root, {0.5f, 1}, {96, 28}, {0, -6});
  F::Picture(unlimited, "event_icon_unlimit").raycastTarget = false;
  icon.objUnLimit = &unlimited;
  icon.textRemainTime = &IconLabel(root, "TextRemainTime", "", 22);
  return root;
}

// Three step marks on a bar from 0 to 3, the "n/3" counter and a warning line under it.
Entity& BuildGauge(engine::Transform* parent) {
  Entity& root = Entity::Create("PartyTimeGauge", parent, true);
  root.GetRectTransform()->SetSizeDelta({460, 150});
  PartyTimeGauge& gauge = root.AddComponent<PartyTimeGauge>();
  Entity& bar = F::Node("Slider", root, {0.5f, 0.5f}, {360, 34}, {0, 10});
  F::Picture(bar, "lobby_collect_gauge", true).raycastTarget = false;
  auto& slider = bar.AddComponent<engine::Slider>();
  // With a range of 0 to MAX_STEP the slider's value is the step number itself, so PartyTimeGauge
  // can set or tween it with plain step ids. It is not interactable because it only displays
  // progress.
  slider.SetRange(0, PartyTimeGauge::MAX_STEP);
  slider.SetInteractable(false);
  // The fill area is inset by 4 on each side so that the bar's frame stays visible round the fill.
  Entity& fillArea = F::Fill("FillArea", bar, {4, 4}, {-4, -4});
  Entity& fill = F::Fill("Fill", fillArea);
  engine::UiImage& fillImage = F::Picture(fill, "lobby_collect_gauge_fill", true);
  fillImage.raycastTarget = false;
  fillImage.color = GREEN;
  slider.fillRect = fill.GetRectTransform();
  gauge.slider = &slider;
  gauge.fillImage = &fillImage;
  for (int id = 1; id <= PartyTimeGauge::MAX_STEP; ++id) {
    // Puts each mark where the bar reaches its step. The bar is 360 wide round x = 0, so it starts
    // at -180 and one step is 120 long: step 1 stands at -60, step 2 at 60 and step 3 at 180, the
    // right end. A change of the bar's width or of MAX_STEP needs new numbers here.
    const float x = -180 + 120.0f * static_cast<float>(id);
    Entity& mark = F::Node("Step" + std::to_string(id), root, {0.5f, 0.5f}, {64, 64}, {x, 10});
    PartyTimeGauge::TimeGaugeItem item;
    item.id = id;
    item.targetObj = &mark;
    Entity& open = F::Fill("ObjOpen", mark);
    F::Picture(open, "party_step_open").raycastTarget = false;
    item.aniOpen = &open.AddComponent<engine::Animator>();
    item.objOpen = &open;
    Entity& close = F::Fill("ObjClose", mark);
    F::Picture(close, "party_step_close").raycastTarget = false;
    item.objClose = &close;
    Entity& shield = F::Fill("ParticalShield", mark);
    // The shield and the burst start hidden. PartyTimeGauge shows the burst when a newly reached
    // step opens and keeps the shield off in both of its mark routines.
    shield.SetActive(false);
    item.particalShield = &shield;
    // At 96 against the mark's 64, the burst reaches 16 past the mark on every side.
    Entity& burst = F::Node("ParticalExplosion", mark, {0.5f, 0.5f}, {96, 96}, {0, 0});
    F::Picture(burst, "party_step_burst").raycastTarget = false;
    burst.SetActive(false);
    item.particalExplosion = &burst;
    // The buff picture hangs on the mark, so it disappears with it when the gauge hides the marks
    // of other steps.
    Entity& buff = F::Node("ObjItem", mark, {0.5f, 0.5f}, {40, 40}, {0, 0});
    F::Picture(buff, "party_step_buff_" + std::to_string(id)).raycastTarget = false;
    item.objItem = &buff;
    // push_back copies the item, so every reference has to be set before this line. The order
    // counts too: the first entry must be step 1, because the gauge shows that entry, closed, for
    // step 0.
    gauge.listGauge.push_back(item);
  }
  // The starting text has the 3 written out, while SetLabel later builds the same form from
  // MAX_STEP.
  gauge.txtCnt = &Caption(root, "TextCnt", "0/3", 30, {0.5f, 1}, {120, 40}, {0, -18});
  gauge.textDesc = &Caption(root, "TextDesc", "Clear the level to keep your party step!", 22, {0.5f, 0}, {440, 32},
                            {0, 18});
  return root;
}

constexpr engine::Color BROWN = F::MESSAGE_COLOUR;

// The steps 1 to 3 as closed or open badges on a bar, the buff each gives, and the time left.
Entity& BuildPartyAlert(PopupType type, engine::Transform* parent) {
  // The popup type is a parameter because the root is made for it; the component is
  // PopupEventPartyTimeAlert whatever type comes in.
  Entity& root = F::Root(type, parent);
  auto& popup = root.AddComponent<PopupEventPartyTimeAlert>();
  Entity& frame = F::Panel(root, {620, 720});
  F::Ribbon(frame, "Party Time");
  engine::Text& intro = Caption(frame, "Intro", "Clear levels in a row to power up!", 28, {0.5f, 1}, {540, 40}, {0, -120});
  intro.color = BROWN;
  Entity& bar = F::Node("Slider", frame, {0.5f, 1}, {420, 30}, {0, -300});
  F::Picture(bar, "lobby_collect_gauge", true).raycastTarget = false;
  auto& slider = bar.AddComponent<engine::Slider>();
  // Uses the gauge's step limit, so the popup's bar and the gauge count the same steps.
  slider.SetRange(0, PartyTimeGauge::MAX_STEP);
  slider.SetInteractable(false);
  Entity& fill = F::Fill("Fill", F::Fill("FillArea", bar, {4, 4}, {-4, -4}));
  F::Picture(fill, "lobby_collect_gauge_fill", true).raycastTarget = false;
  slider.fillRect = fill.GetRectTransform();
  popup.slider = &slider;
  for (int id = 1; id <= PartyTimeGauge::MAX_STEP; ++id) {
    // The same placing as on the gauge, for a bar 420 wide: it starts at -210 and a step is 140
    // long, which gives -70, 70 and 210.
    const float x = -210 + 140.0f * static_cast<float>(id);
    Entity& mark = F::Node("Step" + std::to_string(id), frame, {0.5f, 1}, {96, 96}, {x, -300});
    PopupEventPartyTimeAlert::StepItem item;
    item.stepId = id;
    Entity& open = F::Fill("ObjOpen", mark);
    F::Picture(open, "party_step_open").raycastTarget = false;
    item.aniOpen = &open.AddComponent<engine::Animator>();
    item.objOpen = &open;
    Entity& close = F::Fill("ObjClose", mark);
    F::Picture(close, "party_step_close").raycastTarget = false;
    item.objClose = &close;
    // The shield and the burst are bare nodes here, without a picture, and both start hidden; the
    // popup gets them through its step item.
    Entity& shield = F::Fill("ParticalShield", mark);
    shield.SetActive(false);
    item.particalShield = &shield;
    Entity& burst = F::Fill("ParticalExplosion", mark);
    burst.SetActive(false);
    item.particalExplosion = &burst;
    // The buff and the step's label hang on the frame under the bar, 100 and 160 lower, and are
    // not part of the step item. Switching a mark between open and closed therefore leaves them as
    // they are.
    Entity& buff = F::Node("Buff", frame, {0.5f, 1}, {72, 72}, {x, -400});
    F::Picture(buff, "party_step_buff_" + std::to_string(id)).raycastTarget = false;
    engine::Text& label = Caption(frame, ("StepLabel" + std::to_string(id)).c_str(), "Step " + std::to_string(id), 24,
                                  {0.5f, 1}, {120, 30}, {x, -460});
    label.color = BROWN;
    popup.listItems.push_back(item);
  }
  Entity& limit = F::Node("ObjTimeLimit", frame, {0.5f, 0}, {460, 56}, {0, 196});
  F::Picture(limit, "coin_bar", true).raycastTarget = false;
  // The popup gets the whole time bar as well as its text, so it can hide the background together
  // with the time.
  popup.objTimeLimit = &limit;
  popup.txtLeftTime = &Caption(limit, "TxtLeftTime", "", 26, {0.5f, 0.5f}, {440, 48}, {0, 0});
  F::Button("Button_OK", frame, "popup_button_ok", "OK", {0.5f, 0}, {230, 100}, {0, 110},
            F::Bind<Popup>(popup, &Popup::OnEventOK));
  Entity& closeButton = F::CloseButton(frame, F::Bind<Popup>(popup, &Popup::OnEventClose));
  popup.CloseTweeningButtons = {&closeButton};
  return root;
}

// How party time plays, as a page of three rules.
Entity& BuildPartyInfo(engine::Transform* parent) {
  Entity& root = F::Root(PopupType::PopupPartyTimeAlert, parent);
  auto& popup = root.AddComponent<PopupEventPartyInfo>();
  Entity& frame = F::Panel(root, {620, 640});
  F::Ribbon(frame, "Party Time");
  const char* rules[] = {"Every level starts with one move fewer.", "Each clear of a new level raises your step, up to 3.",
                         "Each step gives a bomb on the board. Losing a level drops you to step 0."};
  for (int i = 0; i < 3; ++i) {
    // The rules stand 100 apart, at -150, -250 and -350; each box is 80 high, which leaves 20
    // between them. A longer rule is shrunk by the caption's best fit instead of running into the
    // next one.
    engine::Text& rule = Caption(frame, ("Rule" + std::to_string(i + 1)).c_str(), rules[i], 26, {0.5f, 1}, {520, 80},
                                 {0, -150 - 100.0f * static_cast<float>(i)});
    rule.color = BROWN;
  }
  F::Button("Button_OK", frame, "popup_button_ok", "OK", {0.5f, 0}, {230, 100}, {0, 110},
            F::Bind<Popup>(popup, &Popup::OnEventOK));
  Entity& closeButton = F::CloseButton(frame, F::Bind<Popup>(popup, &Popup::OnEventClose));
  popup.CloseTweeningButtons = {&closeButton};
  return root;
}

// The goal and its reward over the progress bar, the time left, and the cover between periods.
Entity& BuildBlockCollectStart(engine::Transform* parent) {
  Entity& root = F::Root(PopupType::PopupBlockCollectStart, parent);
  auto& popup = root.AddComponent<PopupBlockCollectStart>();
  Entity& frame = F::Panel(root, {620, 640});
  F::Ribbon(frame, "Collect Event");
  engine::Text& intro = Caption(frame, "Intro", "Collect them across levels for a reward!", 26, {0.5f, 1}, {540, 40},
                                {0, -120});
  intro.color = BROWN;
  Entity& goal = F::Node("ImageBlock", frame, {0.5f, 1}, {110, 110}, {-200, -240});
  // The goal picture, the reward picture and the counts are only starting values; the popup holds
  // references to them so that it can put in those of the current event.
  popup._imgCurrectBlock = &F::Picture(goal, "reward_item_1");
  Entity& bar = F::Node("SliderCollect", frame, {0.5f, 1}, {300, 44}, {0, -240});
  F::Picture(bar, "lobby_collect_gauge", true).raycastTarget = false;
  auto& slider = bar.AddComponent<engine::Slider>();
  // No range is set here, unlike on the party bars, since the goal's size is not known while the
  // tree is built.
  slider.SetInteractable(false);
  Entity& fill = F::Fill("Fill", F::Fill("FillArea", bar, {4, 4}, {-4, -4}));
  F::Picture(fill, "lobby_collect_gauge_fill", true).raycastTarget = false;
  slider.fillRect = fill.GetRectTransform();
  popup._sldCollectEvent = &slider;
  popup._txtCurrentCnt = &Caption(bar, "TextCount", "0/0", 28, {0.5f, 0.5f}, {280, 40}, {0, 0});
  Entity& reward = F::Node("ImageReward", frame, {0.5f, 1}, {96, 96}, {200, -240});
  popup._imgReward = &F::Picture(reward, "reward_item_1");
  popup._txtRewardCnt = &Caption(reward, "TextReward", "0", 26, {0.5f, 0}, {90, 30}, {0, -10});
  popup._txtRewardCnt->color = BROWN;
  Entity& clock = F::Node("Timer", frame, {0.5f, 1}, {320, 52}, {0, -360});
  F::Picture(clock, "coin_bar", true).raycastTarget = false;
  popup._remainTimer = &Caption(clock, "Text", "00:00", 28, {0.5f, 0.5f}, {300, 44}, {0, 0});
  // Added after the goal, the reward and the clock, so it is drawn over them. The insets keep it
  // off the top 90, where the ribbon is, and off the bottom 190, where the OK button sits at
  // height 110.
  Entity& cover = F::Fill("ObjGameWait", frame, {20, 190}, {-20, -90});
  F::Picture(cover, "block_collect_cover", true).raycastTarget = false;
  Caption(cover, "Text", "The next collect event starts soon", 28, {0.5f, 1}, {520, 40}, {0, -60});
  popup._objGameWait = &cover;
  F::Button("Button_OK", frame, "popup_button_ok", "Play", {0.5f, 0}, {230, 100}, {0, 110},
            F::Bind<Popup>(popup, &Popup::OnEventOK));
  Entity& closeButton = F::CloseButton(frame, F::Bind<Popup>(popup, &Popup::OnEventClose));
  popup.CloseTweeningButtons = {&closeButton};
  return root;
}

// Makes room for the lobby's icon strip: the strip stands under the top bar and the collect
// display, and while any icon in it shows, the level list starts under it. The sale icon shows
// while the live-ops sale is switched on and in its window.
class LobbyIconStrip : public engine::Component {
 public:
  engine::Ref<SceneLobby> lobby;
  engine::Ref<Entity> sale;
  // Height of the lobby's top bar, handed over by BuildLobbyIconStrip; the strip's position is
  // counted from it.
  float topBarHeight = 0;

 protected:
  // The order of the steps matters: the sale icon is switched first, so that the search for a
  // showing icon further down already sees its new state and the list moves in the same frame.
  void OnLateUpdate() override {
    if (Entity* s = sale.Get()) {
      // The state is compared first, so SetActive is called only when the sale begins or ends.
      const bool running = QBTimer::Instance().CheckSaleTime();
      if (s->IsActive() != running) s->SetActive(running);
    }
    SceneLobby* scene = lobby.Get();
    engine::RectTransform& self = *GetEntity().GetRectTransform();
    float top = topBarHeight + EventTemplates::ICON_GAP;
    if (scene != nullptr && scene->_collectUi.Get() != nullptr) {
      // The display's parent is tested because that holder is what gets shown and hidden; its
      // height counts only while it is active.
      Entity* holder = scene->_collectUi->Parent();
      if (holder != nullptr && holder->IsActive() && holder->GetRectTransform() != nullptr) {
        top += holder->GetRectTransform()->SizeDelta().y + 10;
      }
    }
    // Y runs downwards as negative from the panel's top, and half an icon is added to the top
    // edge. With a top bar of 100 and no collect display, top is 108 and y is -164; an active
    // holder 60 high adds 70 and makes it -234.
    const engine::Vec2 at{0, -top - EventTemplates::ICON_SIZE / 2};
    if (self.AnchoredPosition() != at) self.SetAnchoredPosition(at);
    bool any = false;
    for (int i = 0; i < GetEntity().GetTransform().ChildCount(); ++i) {
      any = any || GetEntity().GetTransform().GetChild(i)->GetEntity().IsActive();
    }
    // Takes 112 + 8 = 120 from the list while an icon shows, and nothing while the strip is empty.
    const float want = any ? EventTemplates::ICON_SIZE + EventTemplates::ICON_GAP : 0;
    engine::RectTransform* list = scene != nullptr ? scene->RTLevelBallScrollPanel.Get() : nullptr;
    // Without a list applied_ stays unchanged, so the move is tried again in the next frame.
    if (list == nullptr || want == applied_) return;
    // Gives back the room taken before and takes the new amount. The first showing icon lowers the
    // list's top by 120, and when the last one hides, the same 120 are added again. Working with
    // the difference keeps whatever offset the list had from elsewhere.
    list->SetOffsetMax({list->OffsetMax().x, list->OffsetMax().y + applied_ - want});
    applied_ = want;
  }

 private:
  // How much the list's top is lowered at present. It must change together with the list's offset,
  // or the room would be taken twice or not given back.
  float applied_ = 0;
};

// A lobby icon's face with its button; `press` may be bound later.
Entity& LobbyIcon(const char* name, const char* art, Entity& strip, F::Action press) {
  Entity& icon = Entity::Create(name, &strip.GetTransform(), true);
  icon.GetRectTransform()->SetSizeDelta({EventTemplates::ICON_SIZE, EventTemplates::ICON_SIZE});
  engine::UiImage& face = art != nullptr ? F::Picture(icon, art) : icon.AddComponent<engine::UiImage>();
  // Without art the root still gets an image, fully transparent, so that the button has a surface
  // to be pressed; the visible picture then comes from child nodes, as with the pig.
  if (art == nullptr) face.color = {1, 1, 1, 0};
  auto& button = icon.AddComponent<engine::Button>();
  // An empty action adds no listener. Callers pass one when the handler belongs to a component
  // they can add only after this call returns.
  if (press) button.onClick.AddListener(std::move(press));
  return icon;
}

}  // namespace

void EventTemplates::Register() {
  engine::Templates& templates = engine::Templates::Get();
  // One name stands for the whole set: once it is there, the popup kinds and the slot machine and
  // sale templates are skipped as well. A new registration therefore belongs below this line.
  if (templates.Has(Name("IconHalloween"))) return;
  templates.Add(Name("IconHalloween"), [](engine::Transform* parent) -> Entity& {
    return BuildSlotIcon<IconHalloween>("IconHalloween", "event_icon_halloween", parent);
  });
  templates.Add(Name("IconSaintPatrick"), [](engine::Transform* parent) -> Entity& {
    return BuildSlotIcon<IconSaintPatrick>("IconSaintPatrick", "event_icon_saintpatrick", parent);
  });
  templates.Add(Name("IconPartyTime"), BuildPartyIcon);
  templates.Add(Name("PartyTimeGauge"), BuildGauge);
  // The popup types and the components are named crosswise: PopupEventPartInfo builds the popup
  // with the step bar, PopupPartyTimeAlert the page of rules. The lambda supplies the type that
  // BuildPartyAlert needs.
  PopupTemplates::SetKindTemplate(PopupType::PopupEventPartInfo, [](engine::Transform* parent) -> Entity& {
    return BuildPartyAlert(PopupType::PopupEventPartInfo, parent);
  });
  PopupTemplates::SetKindTemplate(PopupType::PopupPartyTimeAlert, BuildPartyInfo);
  PopupTemplates::SetKindTemplate(PopupType::PopupBlockCollectStart, BuildBlockCollectStart);
  SlotMachineTemplates::Register();
  EventSaleTemplates::Register();
}

// The strip belongs to this one lobby and is built directly, not through a template. The order in
// which the icons are created is their order from left to right.
void EventTemplates::BuildLobbyIconStrip(SceneLobby& lobby, Entity& mapPanel, float topBarHeight) {
  // The position is left at zero because LobbyIconStrip sets it every frame.
  Entity& strip = F::Node("IconTargetRect", mapPanel, {0.5f, 1}, {STRIP_WIDTH, ICON_SIZE}, {0, 0});
  auto& layout = strip.AddComponent<engine::HorizontalLayoutGroup>();
  layout.spacing = ICON_GAP;
  // Five icons end at 16 + 5 x 112 + 4 x 8 = 608 of the strip's 720.
  layout.padding.left = 16;
  layout.childAlignment = engine::TextAnchor::MiddleLeft;
  lobby.iconTargetRect = strip.GetRectTransform();
  auto& room = strip.AddComponent<LobbyIconStrip>();
  room.lobby = &lobby;
  room.topBarHeight = topBarHeight;

  Entity& starter = LobbyIcon("IconStarterPack", "event_icon_starterpack", strip,
                              F::Bind<SceneLobby>(lobby, &SceneLobby::OnPressStartPack));
  auto& starterIcon = starter.AddComponent<UIIconStarterPack>();
  starterIcon.txtremainTime = &IconLabel(starter, "TxtRemainTime", "", 20);
  lobby.iconStartPack = &starterIcon;
  // The lobby's routine shows it while the pack is on offer.
  starter.SetActive(false);

  // Created without a press action: the handler is a method of IconSaleEvent, which has to be
  // added to the icon first.
  Entity& sale = LobbyIcon("IconSaleEvent", "event_icon_sale", strip, {});
  auto& saleIcon = sale.AddComponent<IconSaleEvent>();
  saleIcon._txtRemainTime = &IconLabel(sale, "TxtRemainTime", "", 20);
  sale.GetComponent<engine::Button>()->onClick.AddListener(F::Bind<IconSaleEvent>(saleIcon, &IconSaleEvent::OnClickSalePopup));
  sale.SetActive(false);
  // From here on LobbyIconStrip shows and hides the icon; without this reference it would stay
  // hidden.
  room.sale = &sale;

  Entity& pig = LobbyIcon("IconPig", nullptr, strip, {});
  auto& pigIcon = pig.AddComponent<IconPig>();
  // The index of each face is the one IconPig::SetCoin uses: 0 below the full amount, 1 from it
  // on. The faces take no raycasts, so presses reach the transparent root with the button.
  for (int state = 0; state < 2; ++state) {
    Entity& face = F::Fill("Pig" + std::to_string(state), pig);
    F::Picture(face, "event_icon_pig_" + std::to_string(state)).raycastTarget = false;
    pigIcon._goPig[state] = &face;
  }
  pigIcon._currentCoin = &IconLabel(pig, "CurrentCoin", "0", 22);
  pig.GetComponent<engine::Button>()->onClick.AddListener(F::Bind<IconPig>(pigIcon, &IconPig::OnActivePopup));
  // Must follow the two faces and the coin label, since SetCoin skips references that are not set.
  // Until this call both faces are active.
  pigIcon.SetCoin();
  lobby.iconPig = &pigIcon;

  Entity& adFree = LobbyIcon("IconAdFreePack", "event_icon_adfree", strip, {});
  auto& adIcon = adFree.AddComponent<IconAdFreePack>();
  Entity* offer = nullptr;
  Entity* running = nullptr;
  // This line's text is fixed, so only its pill is kept; the timer line below needs both its text
  // and its pill.
  IconLabel(adFree, "AdTextOffer", "No Ads", 22, &offer);
  adIcon._txtAdRemainTimer = &IconLabel(adFree, "AdTextTimer", "", 20, &running);
  running->SetActive(false);
  // The order is fixed by IconAdFreePack::OnUpdate, which takes entry 0 as the offer and entry 1
  // as the running period. The icon starts on the offer, with the timer hidden.
  adIcon._adText = {offer, running};
  adFree.GetComponent<engine::Button>()->onClick.AddListener(
      F::Bind<IconAdFreePack>(adIcon, &IconAdFreePack::OnActivePopup));

  // The collect display is the collect button: a tap shows the collect event's start popup.
  if (Entity* collect = lobby._collectUi.Get()) {
    // A button reacts only if its picture takes raycasts, so they are switched on here. Without a
    // collect display there is no collect button.
    if (auto* face = collect->GetComponent<engine::UiImage>()) face->raycastTarget = true;
    collect->AddComponent<engine::Button>().onClick.AddListener(F::Bind<SceneLobby>(lobby, &SceneLobby::OnClickCollect));
  }
}

}  // namespace game
