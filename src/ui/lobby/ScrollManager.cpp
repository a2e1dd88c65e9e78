/*
 * Keeps one selected index, _minPanelNum, and moves a strip of side-by-side panels towards it.
 * Start-up measures the lobby width first, because the rest positions are multiples of it. After
 * that a frame takes one of two paths: during a drag, the panel nearest a reference point becomes
 * the selection; otherwise the strip eases to the selected panel's rest position. Ending a drag
 * therefore needs no snapping step, as the next frame glides to whatever the last drag frame
 * selected.
 */
#include "ui/lobby/ScrollManager.h"

#include <algorithm>
#include <cmath>

#include "data/player/PlayerDataManager.h"
#include "engine/time/Time.h"
#include "services/analytics/AppEventManager.h"

namespace game {

namespace {

engine::RectTransform* RectOf(const engine::Ref<engine::Entity>& e) {
  engine::Entity* entity = e.Get();
  return entity != nullptr ? entity->GetRectTransform() : nullptr;
}

}  // namespace

void ScrollManager::OnStart() {
  SetPos();
  init();
}

void ScrollManager::SetPos() {
  engine::RectTransform* lobby = _uiLobby.Get();
  _rectSize = lobby != nullptr ? lobby->Size().x : 0;
  for (int i = 0; i < PanelCount(); ++i) {
    if (engine::RectTransform* rt = RectOf(_panelList[static_cast<std::size_t>(i)])) {
      const float x = _rectSize * static_cast<float>(i);
      rt->SetSizeDelta({x, 0});
      rt->SetAnchoredPosition({x, 0});
    }
  }
  // PanelX multiplies this, so it must be set before init glides. The cast drops the fraction: a
  // width of 1080.5 gives steps of 1080.
  _panelDistance = static_cast<int>(_rectSize);
}

void ScrollManager::init() {
  SetWith();
  _distance.assign(_panelList.size(), 0);
  _distRetposition.assign(_panelList.size(), 0);
  _minPanelNum = PANEL_MAP;
  if (_minPanelNum < PanelCount()) _currentSelectObj = _panelList[static_cast<std::size_t>(_minPanelNum)];
  ChangeBtn(_minPanelNum);
  // The lobby opens on the map, not gliding to it from the shop.
  Glide(1);
}

void ScrollManager::SetWith() {
  engine::RectTransform* first = _panelList.empty() ? nullptr : RectOf(_panelList.front());
  const float w = first != nullptr ? first->Size().x : 0;
  for (int i = 0; i < PanelCount(); ++i) {
    if (engine::RectTransform* rt = RectOf(_panelList[static_cast<std::size_t>(i)])) {
      // Equal offsets at both corners shift the panel without stretching it, replacing the size
      // SetPos gave: with a width of 1080, panel 1 gets 1080 for both.
      const engine::Vec2 offset{w * static_cast<float>(i), 0};
      rt->SetOffsetMin(offset);
      rt->SetOffsetMax(offset);
    }
  }
}

void ScrollManager::OnUpdate() {
  if (_isDragg) {
    DragFrame();
    return;
  }
  Glide(engine::Time::Delta() * GLIDE_RATE);
}

void ScrollManager::Glide(float factor) {
  engine::RectTransform* strip = _scrollPanel.Get();
  if (strip == nullptr) return;
  const engine::Vec2 at = strip->AnchoredPosition();
  // The cap keeps a long frame from overshooting: at rate 7, a frame of 0.2 s gives 1.4, cut to 1,
  // which lands exactly on the panel.
  const float t = std::clamp(factor, 0.0f, 1.0f);
  strip->SetAnchoredPosition({at.x + (PanelX(_minPanelNum) - at.x) * t, at.y});
}

void ScrollManager::DragFrame() {
  engine::RectTransform* strip = _scrollPanel.Get();
  if (strip == nullptr || PanelCount() == 0) return;
  // currentPos is the selected panel's local position when the drag began. With 1080 there and the
  // strip now at -900, 1080 - 900 is positive, so the drag heads for a lower panel.
  const bool towardLower = currentPos.x - std::fabs(strip->LocalPosition().x) > 0;
  const engine::RectTransform* reference = _center[towardLower ? 1 : 0].Get();
  if (reference != nullptr && _distance.size() == _panelList.size()) {
    const float refX = reference->Position().x;
    int nearest = -1;
    for (int i = 0; i < PanelCount(); ++i) {
      const engine::RectTransform* panel = RectOf(_panelList[static_cast<std::size_t>(i)]);
      if (panel == nullptr) continue;
      const float d = refX - panel->Position().x;
      _distRetposition[static_cast<std::size_t>(i)] = d;
      _distance[static_cast<std::size_t>(i)] = std::fabs(d);
      // The strict comparison leaves a tie with the lower index. The entry at nearest was written
      // earlier in this same loop, so it is current.
      if (nearest < 0 || std::fabs(d) < _distance[static_cast<std::size_t>(nearest)]) nearest = i;
    }
    if (nearest >= 0) {
      _minPanelNum = nearest;
      lineMove();
      _currentSelectObj = _panelList[static_cast<std::size_t>(nearest)];
      ChangeBtn(nearest);
    }
  }
  const engine::Vec2 at = strip->AnchoredPosition();
  // Rest positions run from 0 down to this negative value, and the strip is held between the two.
  const float last = PanelX(PanelCount() - 1);
  if (at.x >= 0) {
    strip->SetAnchoredPosition({0, at.y});
  } else if (at.x <= last) {
    strip->SetAnchoredPosition({last, at.y});
  }
}

void ScrollManager::Select(int idx) {
  _minPanelNum = idx;
  if (idx >= 0 && idx < PanelCount()) _currentSelectObj = _panelList[static_cast<std::size_t>(idx)];
}

void ScrollManager::ChangePanel(int idx) {
  if (idx == _minPanelNum || idx < 0 || idx >= PanelCount()) return;
  Select(idx);
  Glide(engine::Time::Delta() * GLIDE_RATE);
  ChangeBtn(idx);
}

void ScrollManager::OnCliCkChangePanel(int idx) {
  // Repeats ChangePanel's test because an ignored press must send no events, and after ChangePanel
  // the index would already match.
  if (idx == _minPanelNum || idx < 0 || idx >= PanelCount()) return;
  ChangePanel(idx);
  const PlayerDataManager& player = PlayerDataManager::Instance();
  AppEventManager& events = AppEventManager::Instance();
  events.SendAppEvenShopABTestEnter(player.adtest_type, player.Coin(), player.Coin(), SHOP_PLACE_BOTTOM_BAR);
  events.SendAppEvenShopABTestClick(player.adtest_type, player.Coin(), player.Coin(), SHOP_PLACE_BOTTOM_BAR);
}

void ScrollManager::MoveScroll(int num) {
  if (num < 0 || num >= PanelCount()) return;
  Select(num);
  lineMove();
}

void ScrollManager::ChangeBtn(int idx) {
  for (const auto& marker : _bottomBtn) {
    if (engine::Entity* e = marker.Get()) e->SetActive(false);
  }
  if (idx >= 0 && idx < static_cast<int>(_bottomBtn.size())) {
    if (engine::Entity* e = _bottomBtn[static_cast<std::size_t>(idx)].Get()) e->SetActive(true);
  }
}

void ScrollManager::lineMove() {
  for (std::size_t i = 0; i < _lineList.size() && i < _defaultLinePos.size(); ++i) {
    engine::RectTransform* line = _lineList[i].Get();
    if (line == nullptr) continue;
    // With panel 1 selected, the defaults -180, 0 and 180 become -205, 25 and 205. Starting from
    // the defaults keeps repeated calls during a drag from adding up.
    const int shift = static_cast<int>(i) < _minPanelNum ? -SEPARATOR_SHIFT : SEPARATOR_SHIFT;
    line->SetAnchoredPosition({static_cast<float>(_defaultLinePos[i] + shift), line->AnchoredPosition().y});
  }
}

void ScrollManager::OnTriggerEventStartDrag() {
  _isDragg = true;
  if (engine::Entity* selected = _currentSelectObj.Get()) currentPos = selected->GetTransform().LocalPosition();
}

void ScrollManager::OnTriggerEventEndDrag() { _isDragg = false; }

}  // namespace game
