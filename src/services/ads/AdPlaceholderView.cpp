/*
 * Builds a full-screen test ad, counts it down and reports back through two callbacks. Show
 * assembles the canvas and hands the callbacks to the view, OnUpdate takes frame time off
 * secondsLeft until it runs out, and Close tears the canvas down. The reward depends on the
 * countdown alone and the close callback on Close alone, so a rewarded ad closed early reports
 * only the close.
 */
#include "services/ads/AdPlaceholderView.h"

#include <cmath>
#include <utility>

#include "engine/core/Object.h"
#include "engine/time/Time.h"
#include "services/device/LocalOverlay.h"

namespace game {

namespace {

// Rounds up, so 4.2 seconds reads "5" and 0.1 still reads "1"; the number never shows 0, because
// zero and below switch to the finished text.
std::string CountdownText(float seconds, bool rewarded) {
  if (seconds <= 0) return rewarded ? "Reward granted" : "Ad finished";
  const int whole = static_cast<int>(std::ceil(seconds));
  return (rewarded ? "Reward in " : "Ends in ") + std::to_string(whole);
}

}  // namespace

AdPlaceholderView& AdPlaceholderView::Show(bool rewarded, float seconds, std::function<void()> onReward,
                                           std::function<void()> onClose) {
  engine::Entity& canvas = overlay::MakeCanvas("TestAdVideo", 300);
  engine::Entity& screen = overlay::MakePanel(canvas.GetTransform(), "Screen", {0.5f, 0.5f}, {720, 1280}, {0, 0},
                                              engine::Color::FromBytes(10, 10, 20));
  screen.GetRectTransform()->SetAnchors({0, 0}, {1, 1});
  screen.GetRectTransform()->SetSizeDelta({0, 0});
  engine::Entity& panel = overlay::MakePanel(screen.GetTransform(), "Panel", {0.5f, 0.5f}, {600, 400}, {0, 120},
                                             engine::Color::FromBytes(70, 55, 120));
  overlay::MakeLabel(panel.GetTransform(), "Title", TITLE, 64).bold = true;
  engine::Entity& line = overlay::MakePanel(screen.GetTransform(), "Countdown", {0.5f, 0.5f}, {600, 80}, {-0, -160},
                                            engine::Color::FromBytes(10, 10, 20));
  auto& view = canvas.AddComponent<AdPlaceholderView>();
  view.rewarded = rewarded;
  view.secondsLeft = seconds;
  view.onReward_ = std::move(onReward);
  view.onClose_ = std::move(onClose);
  view.countdown = &overlay::MakeLabel(line.GetTransform(), "Text", CountdownText(seconds, rewarded), 40);
  // The click handler finds the view through this Ref, so a click that arrives when the view is
  // gone does nothing.
  engine::Ref<AdPlaceholderView> self(&view);
  view.closeButton = &overlay::MakeButton(screen.GetTransform(), "Button_Close", "Close", {240, 100}, {0, -320}, [self] {
    if (AdPlaceholderView* v = self.Get()) v->Close();
  });
  return view;
}

void AdPlaceholderView::OnUpdate() {
  if (closed_ || secondsLeft <= 0) return;
  // Unscaled time keeps the countdown running when the game's time scale is changed or zero.
  secondsLeft -= engine::Time::UnscaledDelta();
  if (engine::Text* t = countdown.Get()) t->text = CountdownText(secondsLeft, rewarded);
  // Only the frame that crosses zero gets here: 0.01 left minus a 0.016 frame gives -0.006, and
  // later frames return at the top.
  if (secondsLeft <= 0 && rewarded && !rewardGranted) {
    rewardGranted = true;
    if (onReward_) onReward_();
  }
}

void AdPlaceholderView::Close() {
  if (closed_) return;
  // Set before anything else, so a second click, or a Close made from inside onClose_, returns at
  // once and the close is reported once.
  closed_ = true;
  GetEntity().SetActive(false);
  engine::Object::Destroy(&GetEntity());
  if (onClose_) onClose_();
}

}  // namespace game
