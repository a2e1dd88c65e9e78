/*
 * Builds the popup of either slot machine in code. Register stores one builder per popup type;
 * when called, BuildMachine adds the machine component to a new root, makes the frame, gauge, pay
 * table and buttons under it, and writes the parts the popup must drive into the component's
 * fields. BuildReels does the same for the three reels and leaves them at rest on different
 * symbols. The stop effects, pay row highlights, lucky banner and free spin button start inactive.
 */
#include "economy/events/SlotMachineTemplates.h"

#include <string>
#include <vector>

#include "economy/events/PopupSlotGame.h"
#include "economy/events/SlotGameReel.h"
#include "engine/art/ArtCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ui/framework/PopupFrame.h"
#include "ui/framework/PopupTemplates.h"

namespace game {
namespace {

using engine::Color;
using engine::Entity;
using engine::Vec2;
using F = PopupFrame;

constexpr Color WHITE{1, 1, 1, 1};
constexpr Color BROWN = F::MESSAGE_COLOUR;
constexpr Vec2 FRAME{660, 1060};
constexpr float REEL_SIZE = 150;
// Distance between reel centres: with windows 150 wide it leaves 25 between neighbours.
constexpr float REEL_GAP = 175;

// The pay table: a reward row index (into the event's own list) and the item pictured beside it.
struct PayRow {
  int rowIndex;
  int item;
};

// Halloween's paid table, smallest prize last.
const std::vector<PayRow> HALLOWEEN_PAY = {{5, 1}, {4, 1}, {3, 1}, {6, 8}, {7, 18}, {8, 19}, {9, 20}, {10, 21}, {11, 16}};
// Saint Patrick's, in the order of its highlights: coins 100, 20 and 5, then the items.
const std::vector<PayRow> SAINT_PAY = {{6, 1}, {7, 1}, {8, 1}, {9, 21}, {10, 8}, {11, 17}, {12, 18}, {13, 7}, {14, 20}};

// The text shrinks to fit its box, from the given size down to 10, so longer wording or larger
// counts stay inside. It takes no raycasts, so a caption on a button leaves the press to the
// button.
engine::Text& Caption(Entity& parent, std::string name, std::string text, int size, Color colour, Vec2 anchor, Vec2 box,
                      Vec2 at) {
  engine::Text& label = F::Label(F::Node(std::move(name), parent, anchor, box, at), "Text", std::move(text), size, true,
                                 colour);
  label.alignment = engine::TextAnchor::MiddleCenter;
  label.raycastTarget = false;
  label.bestFit = true;
  label.minSize = 10;
  label.maxSize = size;
  return label;
}

engine::UiImage& Pic(Entity& parent, std::string name, std::string art, Vec2 anchor, Vec2 size, Vec2 at) {
  engine::UiImage& image = F::Picture(F::Node(std::move(name), parent, anchor, size, at), art);
  image.raycastTarget = false;
  return image;
}

// Fills machine.slotGameReels from left to right: index 0 is at x -175, 1 at 0 and 2 at 175.
void BuildReels(PopupSlotMachine& machine, Entity& body) {
  engine::ArtCatalog& art = engine::ArtCatalog::Get();
  const engine::SpriteRef still = art.Sprite(SlotMachineTemplates::STRIP);
  const engine::SpriteRef blur = art.Sprite(SlotMachineTemplates::STRIP_BLUR);
  for (int i = 0; i < 3; ++i) {
    Entity& window = F::Node("Reel" + std::to_string(i), body, {0.5f, 0.5f}, {REEL_SIZE, REEL_SIZE},
                             {REEL_GAP * static_cast<float>(i - 1), -10});
    auto& image = window.AddComponent<engine::RawImage>();
    image.raycastTarget = false;
    // A missing sprite gives a null texture; SlotGameReel tests its strips before swapping them,
    // so it then keeps the picture it has.
    image.texture = still ? still->texture : nullptr;
    // Set before the reel is added, since SlotGameReel::OnCreate finds this image and takes the
    // window height from its uvRect. The reels open on symbols 0, 3 and 6, at offsets 0.1, 0.4 and
    // 0.7.
    image.uvRect = {0, SlotGameReel::RestOffset(i * 3), 1, SlotMachineTemplates::WINDOW_HEIGHT};
    auto& reel = window.AddComponent<SlotGameReel>();
    reel._sprSlot = {still ? still->texture : nullptr, blur ? blur->texture : nullptr};
    Entity& stop = F::Fill("EndEffect", window, {-14, -14}, {14, 14});
    F::Picture(stop, "slot_reel_stop").raycastTarget = false;
    stop.SetActive(false);
    reel._endEffect = &stop;
    reel.SetSymbol(i * 3);
    machine.slotGameReels[static_cast<std::size_t>(i)] = &reel;
  }
}

Entity& BuildMachine(PopupType type, engine::Transform* parent) {
  const bool halloween = type == PopupType::PopupSlotGame;
  const std::string event = halloween ? "halloween" : "saint";
  Entity& root = F::Root(type, parent);
  PopupSlotMachine* machine = nullptr;
  // Stays null for Halloween; the pay table loop tests it to decide whether the cells get
  // highlights.
  PopupSaintPatrick* saint = nullptr;
  if (halloween) {
    machine = &root.AddComponent<PopupSlotGame>();
  } else {
    saint = &root.AddComponent<PopupSaintPatrick>();
    machine = saint;
  }
  Entity& frame = F::Panel(root, FRAME, {0, -30});
  machine->ObjView = &frame;
  F::Ribbon(frame, halloween ? "Halloween Slots" : "Lucky Clover Slots");

  Entity& body = F::Node("Machine", frame, {0.5f, 1}, {620, 400}, {0, -290});
  F::Picture(body, "slot_machine_" + event).raycastTarget = false;
  BuildReels(*machine, body);
  Entity& win = F::Fill("ObjReelMatchEffect", body, {20, 90}, {-20, -90});
  F::Picture(win, "slot_win_effect", true).raycastTarget = false;
  machine->ObjReelMatchEffect = &win;
  if (halloween) {
    Entity& lucky = F::Node("ObjLucySlotMachine", body, {0.5f, 1}, {360, 70}, {0, -20});
    F::Picture(lucky, "slot_lucky_banner").raycastTarget = false;
    lucky.SetActive(false);
    machine->ObjLucySlotMachine = &lucky;
  }

  // The lucky gauge: a free spin once it is full.
  Caption(frame, "LuckyCaption", "Lucky gauge", 26, BROWN, {0.5f, 1}, {200, 34}, {-200, -522});
  Entity& bar = F::Node("SliderLuckyGauge", frame, {0.5f, 1}, {320, 40}, {84, -522});
  F::Picture(bar, "slot_gauge", true).raycastTarget = false;
  auto& slider = bar.AddComponent<engine::Slider>();
  slider.SetRange(0, PopupSlotMachine::MAX_LUCKY_GAUGE);
  // For display only: the player can't drag the gauge.
  slider.SetInteractable(false);
  // The slider sizes Fill inside FillArea, whose inset of 5 keeps the fill off the bar's edge.
  Entity& fill = F::Fill("Fill", F::Fill("FillArea", bar, {5, 5}, {-5, -5}));
  F::Picture(fill, "slot_gauge_fill", true).raycastTarget = false;
  slider.fillRect = fill.GetRectTransform();
  machine->sliderLuckyGauge = &slider;
  machine->textLucyGaugeValue = &Caption(bar, "TextLucyGaugeValue", "0/10", 26, WHITE, {0.5f, 0.5f}, {200, 36}, {0, 0});

  // The pay table, three by three.
  Entity& table = F::Node("PayTable", frame, {0.5f, 1}, {600, 240}, {0, -700});
  F::Picture(table, "slot_pay_table", true).raycastTarget = false;
  const std::vector<PayRow>& pay = halloween ? HALLOWEEN_PAY : SAINT_PAY;
  for (std::size_t i = 0; i < pay.size(); ++i) {
    // The column is i % 3 and the row is i / 3 in whole numbers: i = 5 gives x = -195 + 390 = 195
    // and y = 76 - 76 = 0, the right end of the middle row.
    const float x = -195 + 195.0f * static_cast<float>(i % 3);
    const float y = 76 - 76.0f * static_cast<float>(i / 3);
    Entity& cell = F::Node("PayRow" + std::to_string(i), table, {0.5f, 0.5f}, {186, 68}, {x, y});
    if (saint != nullptr) {
      Entity& glow = F::Fill("EndTableEffect", cell, {-6, -6}, {6, 6});
      F::Picture(glow, "slot_pay_highlight", true).raycastTarget = false;
      glow.SetActive(false);
      // Pushed in cell order, so highlight i belongs to SAINT_PAY[i]; reordering that table also
      // moves the highlights.
      saint->_endTableEffect.push_back(&glow);
    }
    Pic(cell, "Icon", "reward_item_" + std::to_string(pay[i].item), {0, 0.5f}, {58, 58}, {40, 0});
    // Pairs the label with its reward row index, which isn't the cell number: Halloween's first
    // cell holds row 5. The x0 stands until a count is written.
    PopupSlotMachine::PayTableItem item;
    item.itemIndex = pay[i].rowIndex;
    item.txt = &Caption(cell, "Txt", "x0", 30, BROWN, {1, 0.5f}, {110, 50}, {-62, 0});
    machine->listPayTables.push_back(item);
  }

  // Spin buttons share one place: the free one shows while a free spin waits.
  engine::Text* spinLabel = nullptr;
  // The button is made without text and hands back its label through spinLabel, which is then
  // aligned left to leave the right side for the coin and the cost.
  Entity& spin = F::Button("ButtonSpin", frame, "slot_button_spin", "", {0.5f, 0}, {300, 110}, {0, 150},
                           F::Bind(*machine, &PopupSlotMachine::OnEventSpin), &spinLabel);
  spinLabel->text = "Spin";
  spinLabel->alignment = engine::TextAnchor::MiddleLeft;
  spinLabel->GetEntity().GetRectTransform()->SetOffsetMin({40, 0});
  Pic(spin, "Coin", "coin_icon", {1, 0.5f}, {52, 52}, {-96, 0});
  machine->textSpinCost = &Caption(spin, "TextSpinCost", "5", 36, WHITE, {1, 0.5f}, {50, 50}, {-42, 0});
  machine->ObjButtonSpin = &spin;
  Entity& freeSpin = F::Button("ButtonFreeSpin", frame, "slot_button_free", "Free Spin", {0.5f, 0}, {300, 110}, {0, 150},
                               F::Bind(*machine, &PopupSlotMachine::OnEventFreeSpin));
  freeSpin.SetActive(false);
  machine->ObjButtonFreeSpin = &freeSpin;
  Entity& timer = F::Node("ObjFreeSpinTimer", frame, {0.5f, 0}, {420, 50}, {0, 66});
  F::Picture(timer, "coin_bar", true).raycastTarget = false;
  Caption(timer, "Caption", "Free spin in", 24, WHITE, {0, 0.5f}, {200, 44}, {110, 0});
  machine->textTimer = &Caption(timer, "TextTimer", "", 26, WHITE, {1, 0.5f}, {170, 44}, {-100, 0});
  machine->objFreeSpinTimer = &timer;

  Entity& close = F::CloseButton(frame, F::Bind<Popup>(*machine, &Popup::OnEventClose));
  machine->CloseTweeningButtons = {&close};
  return root;
}

}  // namespace

// Only stores the builders: nothing is made until one is called with a parent.
void SlotMachineTemplates::Register() {
  PopupTemplates::SetKindTemplate(PopupType::PopupSlotGame, [](engine::Transform* parent) -> Entity& {
    return BuildMachine(PopupType::PopupSlotGame, parent);
  });
  PopupTemplates::SetKindTemplate(PopupType::PopupSaintPatrick, [](engine::Transform* parent) -> Entity& {
    return BuildMachine(PopupType::PopupSaintPatrick, parent);
  });
}

}  // namespace game
