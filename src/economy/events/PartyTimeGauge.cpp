/*
 * Shows the party step as a counter, a bar and one visible step mark. The Attack overloads either
 * set a step at once or start from the previous step and tween the bar to the next. When the bar
 * rises, the end of the tween opens the new step's mark; when it falls, the warning line shows
 * instead. UnAttack stops the bar's tween.
 */
#include "economy/events/PartyTimeGauge.h"

#include <charconv>
#include <cstdint>

#include "engine/anim/Animator.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiTweens.h"

namespace game {
namespace {

void Show(const engine::Ref<engine::Entity>& obj, bool shown) {
  if (engine::Entity* e = obj.Get()) e->SetActive(shown);
}

void EnableAnimator(const engine::Ref<engine::Animator>& animator, bool enabled) {
  if (engine::Animator* a = animator.Get()) a->SetEnabled(enabled);
}

}  // namespace

// Reads "#" and 3, 4, 6 or 8 hex digits; anything else gives nullopt. A short digit is multiplied
// by 17, which doubles it: "#F80" gives 15, 8, 0 and so 255, 136, 0. Without alpha digits the
// alpha stays 255.
std::optional<engine::Color> PartyTimeGauge::ParseHtmlColor(std::string_view text) {
  if (text.size() < 2 || text[0] != '#') return std::nullopt;
  const std::string_view digits = text.substr(1);
  const std::size_t n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
  std::uint32_t value = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + n, value, 16);
  if (ec != std::errc{} || ptr != digits.data() + n) return std::nullopt;
  const bool shortForm = n <= 4;
  const int channels = shortForm ? static_cast<int>(n) : static_cast<int>(n / 2);
  const int bits = shortForm ? 4 : 8;
  std::uint8_t c[4] = {0, 0, 0, 255};
  for (int i = 0; i < channels; ++i) {
    const std::uint32_t v = (value >> (bits * (channels - 1 - i))) & ((1u << bits) - 1);
    c[i] = static_cast<std::uint8_t>(shortForm ? v * 17 : v);
  }
  return engine::Color::FromBytes(c[0], c[1], c[2], c[3]);
}

void PartyTimeGauge::SetLabel(int id) {
  if (engine::Text* t = txtCnt.Get()) t->text = std::to_string(id) + "/" + std::to_string(MAX_STEP);
}

void PartyTimeGauge::Attack(int id, const std::string& color, bool isText) {
  SetLabel(id);
  SetTargetEffect(id);
  SetGauge(id);
  SetGaugeColor(color);
  SetText(isText);
}

// The type of the second argument picks the overload: Attack(1, true, c) lands here, Attack(1, 2,
// c) moves from step 1 to step 2.
void PartyTimeGauge::Attack(int id, bool /*isSuccess*/, const std::string& color) { Attack(id, color, true); }

void PartyTimeGauge::Attack(int prevId, int nextId, const std::string& color) {
  SetLabel(nextId);
  // The counter already shows the new step, while the mark and the bar still start from the old
  // one.
  SetTargetEffect(prevId);
  SetGauge(prevId);
  SetGaugeColor(color);
  engine::Slider* s = slider.Get();
  if (nextId < prevId) {
    SetText(true);
    if (s) engine::tw::Value(*s, static_cast<float>(nextId), MOVE_SECONDS).SetDelay(FALL_DELAY_SECONDS);
    return;
  }
  SetText(false);
  if (nextId == prevId) return;
  _nextId = nextId;
  // Without a bar there is no tween to wait for, so the new mark opens at once.
  if (!s) {
    NextClearEffectItem();
    return;
  }
  // The tween can outlive the gauge, so the callback goes through a reference and checks it.
  const engine::Ref<PartyTimeGauge> self(this);
  engine::tw::Value(*s, static_cast<float>(nextId), MOVE_SECONDS)
      .SetDelay(RISE_DELAY_SECONDS)
      .OnComplete([self] {
        if (PartyTimeGauge* g = self.Get()) g->NextClearEffectItem();
      });
}

void PartyTimeGauge::SetTargetEffect(int id) {
  for (std::size_t p = 0; p < listGauge.size(); ++p) {
    const TimeGaugeItem& item = listGauge[p];
    const bool marked = item.id == id;
    // Step 0 has no mark of its own, so the first mark stands in for it, closed. For step 2 only
    // mark 2 shows, open.
    if (!marked && !(id == 0 && p == 0)) {
      Show(item.targetObj, false);
      continue;
    }
    Show(item.targetObj, true);
    Show(item.objOpen, marked);
    Show(item.objClose, !marked);
    EnableAnimator(item.aniOpen, false);
    Show(item.particalShield, false);
    Show(item.particalExplosion, false);
  }
}

void PartyTimeGauge::NextClearEffectItem() {
  for (const TimeGaugeItem& item : listGauge) {
    if (item.id != _nextId) {
      Show(item.targetObj, false);
      continue;
    }
    Show(item.targetObj, true);
    Show(item.objOpen, true);
    Show(item.objClose, false);
    if (engine::Animator* a = item.aniOpen.Get()) {
      // SetTargetEffect leaves the animator off, so it has to be enabled before the opening plays.
      a->SetEnabled(true);
      a->Play(OPEN_STATE);
    }
    Show(item.particalShield, false);
    Show(item.particalExplosion, true);
  }
}

void PartyTimeGauge::SetGauge(int id) {
  if (engine::Slider* s = slider.Get()) s->SetValue(static_cast<float>(id));
}

void PartyTimeGauge::SetGaugeColor(const std::string& text) {
  // A text that cannot be read leaves the fill's colour as it is.
  if (const std::optional<engine::Color> c = ParseHtmlColor(text)) SetGaugeColor(c->r, c->g, c->b, c->a);
}

void PartyTimeGauge::SetGaugeColor(float r, float g, float b, float a) {
  if (engine::UiImage* img = fillImage.Get()) img->color = engine::Color(r, g, b, a);
}

void PartyTimeGauge::SetText(bool show) {
  if (engine::Text* t = textDesc.Get()) t->GetEntity().SetActive(show);
}

void PartyTimeGauge::UnAttack() {
  engine::Slider* s = slider.Get();
  if (!s) return;
  // Find may return null; then there is no manager and no tween to stop.
  if (engine::TweenManager* tweens = engine::TweenManager::Find()) tweens->KillTarget(*s, false);
}

}  // namespace game
