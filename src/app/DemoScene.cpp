/*
 * Puts a scene named "Demo" into the scene loader, with BuildDemo as the function that fills it.
 * BuildDemo makes a main camera, then a board with two rows of chips made by MakeChip, then a
 * canvas with a title and a button. HopChips runs once at the end of the board's construction and
 * again on a press of the button, which reaches the row through a checked reference. Placeholder
 * art is registered just before the sprite of that name is asked for.
 */
#include "DemoScene.h"

#include <array>
#include <string>

#include "engine/art/ArtCatalog.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Targets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace chipfall_app {

namespace {

using namespace engine;

// The order here is the order from left to right. The row's first x in BuildDemo, -2.5, is half of
// 6 - 1, so a longer or shorter list needs a new offset to stay centred.
constexpr std::array<const char*, 6> CHIP_ART = {"chip_red",   "chip_orange", "chip_yellow",
                                                 "chip_green", "chip_blue",   "chip_purple"};
constexpr std::array<const char*, 5> SPECIAL_ART = {"chip_bomb", "chip_line_h", "chip_line_v", "chip_rainbow",
                                                    "chip_2x2"};

// Every chip hops in turn, so the tween and the sorting show at once.
void HopChips(Transform& row) {
  // Chip i waits 0.08 * i seconds, rises for 0.22 and falls for 0.30. The sixth chip (i = 5)
  // therefore starts at 0.40 s and comes to rest at 0.92 s.
  for (int i = 0; i < row.ChildCount(); ++i) {
    Transform& chip = *row.GetChild(i);
    // A press can come while a chip is in the air, so its height goes back to the row's line
    // before the new hop is made; x and z are kept.
    Vec3 base = chip.LocalPosition();
    base.y = 0;
    chip.SetLocalPosition(base);
    Sequence::Create()
        .Wait(0.08f * static_cast<float>(i))
        .Then(tw::LocalMoveY(chip, 0.45f, 0.22f).SetEase(Ease::OutQuad))
        .Then(tw::LocalMoveY(chip, 0.0f, 0.30f).SetEase(Ease::OutBounce));
  }
}

// Sets the position relative to `parent`, so a whole row moves with its parent entity. The sorting
// order of 1 is set here because the backdrop keeps the renderer's default order and shares the
// chips' z.
Entity& MakeChip(std::string name, const char* art, Transform& parent, Vec3 at) {
  Entity& e = Entity::Create(std::move(name), &parent);
  e.GetTransform().SetLocalPosition(at);
  e.GetTransform().SetLocalScale({0.9f, 0.9f, 1});
  auto& sr = e.AddComponent<SpriteRenderer>();
  sr.sprite = ArtCatalog::Get().Sprite(art);
  sr.sortingOrder = 1;
  return e;
}

void BuildDemo(SceneContext& scene) {
  Entity& cameraRoot = scene.CreateRoot("Main Camera");
  auto& camera = cameraRoot.AddComponent<Camera>();
  camera.isMain = true;
  camera.backgroundColor = Color::FromBytes(40, 30, 70);
  cameraRoot.GetTransform().SetPosition({0, 0, -10});
  cameraRoot.AddComponent<CameraFit>();

  Entity& board = scene.CreateRoot("Board");
  auto& backdrop = board.AddComponent<SpriteRenderer>();
  ArtCatalog::Get().RegisterPlaceholder("demo_board", PlaceholderShape::Panel, Color::FromBytes(70, 55, 120), " ");
  backdrop.sprite = ArtCatalog::Get().Sprite("demo_board");
  backdrop.drawMode = SpriteDrawMode::Sliced;
  backdrop.size = {6.6f, 3.0f};

  Entity& chips = Entity::Create("Chips", &board.GetTransform());
  chips.GetTransform().SetLocalPosition({0, 0.55f, 0});
  // One unit apart from -2.5 to 2.5, inside the backdrop's half width of 3.3.
  for (size_t i = 0; i < CHIP_ART.size(); ++i) {
    MakeChip(CHIP_ART[i], CHIP_ART[i], chips.GetTransform(), {-2.5f + static_cast<float>(i), 0, 0});
  }
  Entity& specials = Entity::Create("Specials", &board.GetTransform());
  specials.GetTransform().SetLocalPosition({0, -0.75f, 0});
  for (size_t i = 0; i < SPECIAL_ART.size(); ++i) {
    Entity& s =
        MakeChip(SPECIAL_ART[i], SPECIAL_ART[i], specials.GetTransform(), {-2.0f + static_cast<float>(i), 0, 0});
    // The delay grows by 0.15 s a chip, up to 0.6 s for the fifth, so the punches run as a wave
    // instead of together.
    tw::PunchScale(s.GetTransform(), {0.15f, 0.15f, 0}, 0.8f).SetDelay(0.15f * static_cast<float>(i)).SetLoops(-1);
  }
  HopChips(chips.GetTransform());

  Entity& canvasRoot = scene.CreateRoot("Canvas", true);
  canvasRoot.AddComponent<Canvas>();
  canvasRoot.AddComponent<CanvasScaler>().matchWidthOrHeight = 0.5f;

  Entity& title = Entity::Create("Title", &canvasRoot.GetTransform(), true);
  RectTransform& tr = *title.GetRectTransform();
  // Anchored to both top corners with a width delta of 0, the title is as wide as the canvas; its
  // top edge sits 120 units below the canvas's.
  tr.SetAnchors({0, 1}, {1, 1});
  tr.SetPivot({0.5f, 1});
  tr.SetSizeDelta({0, 160});
  tr.SetAnchoredPosition({0, -120});
  auto& text = title.AddComponent<Text>();
  text.text = "chipfall";
  text.fontSize = 96;
  text.bold = true;
  text.alignment = TextAnchor::MiddleCenter;
  text.color = Color::FromBytes(255, 214, 90);

  Entity& button = Entity::Create("Button_Play", &canvasRoot.GetTransform(), true);
  RectTransform& br = *button.GetRectTransform();
  br.SetAnchors({0.5f, 0}, {0.5f, 0});
  br.SetSizeDelta({360, 120});
  br.SetAnchoredPosition({0, 260});
  auto& image = button.AddComponent<UiImage>();
  ArtCatalog::Get().RegisterPlaceholder("demo_button", PlaceholderShape::Panel, Color::FromBytes(60, 170, 90), " ");
  image.sprite = ArtCatalog::Get().Sprite("demo_button");
  image.type = UiImage::Type::Sliced;
  auto& b = button.AddComponent<Button>();
  Entity& label = Entity::Create("Label", &button.GetTransform(), true);
  label.GetRectTransform()->SetAnchors({0, 0}, {1, 1});
  label.GetRectTransform()->SetSizeDelta({0, 0});
  auto& lt = label.AddComponent<Text>();
  lt.text = "Hop!";
  lt.fontSize = 52;
  lt.bold = true;
  lt.alignment = TextAnchor::MiddleCenter;
  // The label covers the whole button, so it must not take the pointer hit meant for the button
  // beneath it.
  lt.raycastTarget = false;
  Transform* row = &chips.GetTransform();
  // The listener keeps a reference it can test, not the bare pointer: a click after the row is
  // destroyed finds null and does nothing.
  Ref<Transform> rowRef(row);
  b.onClick.AddListener([rowRef] {
    if (Transform* r = rowRef.Get()) HopChips(*r);
  });
}

}  // namespace

void RegisterDemoScene() {
  // A repeated call leaves the first registration in place.
  if (SceneLoader::Get().IsRegistered("Demo")) return;
  SceneLoader::Get().Register("Demo", 0, BuildDemo);
}

}  // namespace chipfall_app
