/*
 * Builds two promotion entries into a lobby that already has its episode list and map panel: a
 * banner row in the list and a square button on the panel. Build hands the row and the button's
 * icon image back through the lobby's fields, while a widget on the row receives the banner
 * picture. Both click handlers keep an engine::Ref and resolve it at press time, so a target that
 * no longer resolves turns the press into nothing.
 */
#include "ui/lobby/LobbyCrossPromotion.h"

#include "engine/art/ArtCatalog.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/UiImage.h"
#include "services/device/VQCrossPromotionImage.h"
#include "ui/lobby/LobbyScenes.h"
#include "ui/lobby/SceneLobby.h"

namespace game {

namespace {

using engine::Entity;
using engine::Vec2;

// With equal anchors the size is the real size; with spread anchors it is added to the parent's
// extent, so a negative value insets.
Entity& Node(const char* name, Entity& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Vec2 position) {
  Entity& e = Entity::Create(name, &parent.GetTransform(), true);
  engine::RectTransform& rt = *e.GetRectTransform();
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetPivot(pivot);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return e;
}

engine::UiImage& Picture(Entity& e, const char* art) {
  auto& image = e.AddComponent<engine::UiImage>();
  image.sprite = engine::ArtCatalog::Get().Sprite(art);
  image.type = engine::UiImage::Type::Sliced;
  return image;
}

}  // namespace

void LobbyCrossPromotion::Build(SceneLobby& lobby, Entity& listContent, Entity& mapPanel) {
  // The row stands first among the episode rows until the list places it by the current level.
  Entity& row = Node("VQCPBannerListItem", listContent, {0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                     {LobbyScenes::ROW_WIDTH, BANNER_ROW_HEIGHT}, {0, 0});
  Entity& frame = Node("Frame", row, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                       {LobbyScenes::ROW_WIDTH - 20, BANNER_ROW_HEIGHT - 16}, {0, 0});
  Picture(frame, "lobby_cp_banner_frame");
  // Spans the frame less 28 units each way, a border of 14: 632 x 176 inside the 660 x 204 frame.
  Entity& banner = Node("Banner", frame, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-28, -28}, {0, 0});
  auto& picture = banner.AddComponent<engine::RawImage>();
  auto& widget = row.AddComponent<VQCrossPromotionImage>();
  widget.Source = VQXPMSource::Banner;
  // The whole row is handed over, not the banner alone, so switching it takes the frame and the
  // button along.
  widget.ActiveOrDeactiveGameObject = &row;
  widget.TargetImage = &picture;
  const engine::Ref<VQCrossPromotionImage> ref(&widget);
  banner.AddComponent<engine::Button>().onClick.AddListener([ref] {
    if (VQCrossPromotionImage* w = ref.Get()) w->OnPressDownloadButton();
  });
  lobby.VQCPBannerListItem = &row;

  // Bottom right over the list, clear of the top bar and the banner row.
  Entity& button = Node("ButtonBrenvoltPromotion", mapPanel, {1, 0}, {1, 0}, {0.5f, 0.5f}, {110, 110},
                         {-75, LobbyScenes::BOTTOM_BAR_HEIGHT + 75});
  Picture(button, "lobby_cp_button");
  Entity& icon = Node("Icon", button, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {76, 76}, {0, 4});
  auto& iconImage = icon.AddComponent<engine::RawImage>();
  // The icon leaves presses to the button's own picture beneath it.
  iconImage.raycastTarget = false;
  const engine::Ref<SceneLobby> lobbyRef(&lobby);
  button.AddComponent<engine::Button>().onClick.AddListener([lobbyRef] {
    if (SceneLobby* l = lobbyRef.Get()) l->OnPressBrenvoltPromotion();
  });
  button.SetActive(false);
  lobby.ImageBrenvoltCrossPromotionButtonIcon = &iconImage;
}

}  // namespace game
