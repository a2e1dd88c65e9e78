#pragma once

#include <array>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace game {

// The lobby's horizontal pager of full-screen panels (0 the coin shop, 1 the episode map) and
// its bottom bar: lays the panels side by side, follows the player's drag, glides to the
// selected panel, and moves the bar's separators and selection markers.
class ScrollManager : public engine::Component {
 public:
  static constexpr int PANEL_SHOP = 0;
  static constexpr int PANEL_MAP = 1;
  // The glide's interpolation factor per second.
  static constexpr float GLIDE_RATE = 7;
  // How far a separator leans away from the selected panel.
  static constexpr int SEPARATOR_SHIFT = 25;
  static constexpr const char* SHOP_PLACE_BOTTOM_BAR = "2. Bottom Bar";

  engine::Ref<engine::RectTransform> _scrollPanel;
  std::vector<engine::Ref<engine::Entity>> _panelList;
  // Reference points of a drag: index 1 while the drag heads for a lower panel, else index 0.
  std::array<engine::Ref<engine::RectTransform>, 2> _center;
  std::vector<engine::Ref<engine::RectTransform>> _lineList;
  std::vector<int> _defaultLinePos{-180, 0, 180};
  std::vector<engine::Ref<engine::Entity>> _bottomBtn;
  std::vector<float> _distance;
  std::vector<float> _distRetposition;
  bool _isDragg = false;
  int _panelDistance = 0;
  int _minPanelNum = PANEL_MAP;
  engine::Ref<engine::Entity> _currentSelectObj;
  engine::Ref<engine::Transform> _btmStore;
  engine::Ref<engine::RectTransform> _uiLobby;
  float _rectSize = 0;
  engine::Vec3 currentPos;

  void ChangePanel(int idx);
  // The bottom bar's buttons: ChangePanel with the shop visit events.
  void OnCliCkChangePanel(int idx);
  void OnTriggerEventStartDrag();
  void OnTriggerEventEndDrag();
  // Selects a panel and moves the separators, leaving the markers.
  void MoveScroll(int num);
  // The strip's rest position of a panel.
  float PanelX(int idx) const { return -static_cast<float>(_panelDistance * idx); }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void SetPos();
  void init();
  void SetWith();
  void Glide(float factor);
  void DragFrame();
  void ChangeBtn(int idx);
  void lineMove();
  void Select(int idx);
  int PanelCount() const { return static_cast<int>(_panelList.size()); }
};

}  // namespace game
