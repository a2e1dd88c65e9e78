#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/ObjectDeaths.h"
#include "engine/core/TreeChanges.h"

#include "engine/ui/UiKind.h"

namespace engine {

namespace {

void CollectGroups(const Entity& e, std::vector<LayoutGroup*>& out) {
  if (!e.IsActiveInTree()) return;
  for (const auto& c : e.Components()) {
    if (!(UiKind::Of(*c) & UiKind::LAYOUT_GROUP) || !c->IsEnabled() || !e.GetRectTransform()) continue;
    out.push_back(static_cast<LayoutGroup*>(c.get()));
  }
  const Transform& t = e.GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) CollectGroups(t.GetChild(i)->GetEntity(), out);
}

float Get(Vec2 v, int axis) { return axis == 0 ? v.x : v.y; }
void Set(Vec2& v, int axis, float value) {
  if (axis == 0)
    v.x = value;
  else
    v.y = value;
}

}  // namespace

void LayoutGroup::RunLayout(RectTransform& root) {
  // The walk over the whole tree costs more than the layout of a frame in which nothing moved, and
  // which groups there are, and their order, change only with the interface's structure; a
  // destroyed root or group moves the deaths, so a kept pointer is never a dead one.
  struct Kept {
    const RectTransform* root;
    std::uint64_t structure, deaths;
    std::vector<LayoutGroup*> groups;
  };
  static std::vector<Kept> kept;
  const std::uint64_t structure = TreeChanges::interfaceStructure, deaths = ObjectDeaths();
  Kept* k = nullptr;
  for (Kept& c : kept) {
    if (c.root == &root) k = &c;
  }
  if (k == nullptr) {
    if (kept.size() >= 64) kept.clear();
    kept.push_back({&root, ~std::uint64_t{0}, 0, {}});
    k = &kept.back();
  }
  if (k->structure != structure || k->deaths != deaths) {
    k->groups.clear();
    CollectGroups(root.GetEntity(), k->groups);
    k->structure = structure;
    k->deaths = deaths;
  } else {
#ifndef NDEBUG
    // Kept groups are proved right by a fresh walk in debug and sanitizer builds.
    std::vector<LayoutGroup*> fresh;
    CollectGroups(root.GetEntity(), fresh);
    if (fresh != k->groups) {
      LogError("the layout kept a list of groups that a fresh walk contradicts: a change went unseen");
      std::abort();
    }
#endif
  }
  const std::vector<LayoutGroup*> groups = k->groups;
  if (groups.empty()) return;
  for (int axis = 0; axis < 2; ++axis) {
    for (LayoutGroup* g : groups) g->SetLayout(axis);
  }
}

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
  std::vector<RectTransform*> out;
  const Transform& t = GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) {
    Transform* c = t.GetChild(i);
    RectTransform* rt = c->AsRect();
    if (!rt || !c->GetEntity().IsActiveInTree() || LayoutUtility::IgnoresLayout(*rt)) continue;
    out.push_back(rt);
  }
  return out;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
  float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.Horizontal() : padding.Vertical());
  float available = Get(OwnRect().Size(), axis);
  float surplus = available - required;
  return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  // Without a size the child keeps the size it has now, even when its anchors stretched it.
  if (size < 0) size = Get(child.Size(), axis);
  Vec2 anchorMin = child.AnchorMin(), anchorMax = child.AnchorMax();
  float edge = axis == 0 ? 0.0f : 1.0f;
  Set(anchorMin, axis, edge);
  Set(anchorMax, axis, edge);
  if (anchorMin != child.AnchorMin() || anchorMax != child.AnchorMax()) child.SetAnchors(anchorMin, anchorMax);
  Vec2 sizeDelta = child.SizeDelta();
  Set(sizeDelta, axis, size);
  if (sizeDelta != child.SizeDelta()) child.SetSizeDelta(sizeDelta);
  Vec2 anchored = child.AnchoredPosition();
  float pivot = Get(child.Pivot(), axis);
  Set(anchored, axis, axis == 0 ? pos + size * pivot : -pos - size * (1 - pivot));
  if (anchored != child.AnchoredPosition()) child.SetAnchoredPosition(anchored);
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  if (control) {
    min = LayoutUtility::MinSize(child, axis);
    preferred = LayoutUtility::PreferredSize(child, axis);
    flexible = LayoutUtility::FlexibleSize(child, axis);
  } else {
    min = preferred = Get(child.Size(), axis);
    flexible = 0;
  }
  if (expand) flexible = std::max(flexible, 1.0f);
}

LayoutGroup::Sizes3 HorizontalOrVerticalLayoutGroup::Sizes(int axis) const {
  float pad = axis == 0 ? padding.Horizontal() : padding.Vertical();
  bool along = (axis == 1) == vertical_;
  Sizes3 total{pad, pad, 0};
  auto children = RectChildren();
  for (RectTransform* child : children) {
    float min, pref, flex;
    ChildSizes(*child, axis, min, pref, flex);
    if (along) {
      total.min += min + spacing;
      total.preferred += pref + spacing;
      total.flexible += flex;
    } else {
      total.min = std::max(total.min, min + pad);
      total.preferred = std::max(total.preferred, pref + pad);
      total.flexible = std::max(total.flexible, flex);
    }
  }
  if (along && !children.empty()) {
    total.min -= spacing;
    total.preferred -= spacing;
  }
  total.preferred = std::max(total.preferred, total.min);
  return total;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
  float size = Get(OwnRect().Size(), axis);
  bool control = axis == 0 ? childControlWidth : childControlHeight;
  float alignment = AlignmentOnAxis(axis);
  bool along = (axis == 1) == vertical_;
  auto children = RectChildren();
  if (!along) {
    float inner = size - (axis == 0 ? padding.Horizontal() : padding.Vertical());
    for (RectTransform* child : children) {
      float min, pref, flex;
      ChildSizes(*child, axis, min, pref, flex);
      float required = std::clamp(inner, min, flex > 0 ? size : pref);
      float start = StartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        float offsetInCell = (required - Get(child->Size(), axis)) * alignment;
        SetChildAlongAxis(*child, axis, start + offsetInCell);
      }
    }
    return;
  }
  Sizes3 total = Sizes(axis);
  float pos = axis == 0 ? padding.left : padding.top;
  float flexMultiplier = 0;
  float surplus = size - total.preferred;
  if (surplus > 0) {
    if (total.flexible == 0)
      pos = StartOffset(axis, total.preferred - (axis == 0 ? padding.Horizontal() : padding.Vertical()));
    else
      flexMultiplier = surplus / total.flexible;
  }
  float minMaxLerp = 0;
  if (total.min != total.preferred) minMaxLerp = Clamp01((size - total.min) / (total.preferred - total.min));
  for (RectTransform* child : children) {
    float min, pref, flex;
    ChildSizes(*child, axis, min, pref, flex);
    float childSize = Lerp(min, pref, minMaxLerp) + flex * flexMultiplier;
    if (control) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      float offsetInCell = (childSize - Get(child->Size(), axis)) * alignment;
      SetChildAlongAxis(*child, axis, pos + offsetInCell);
    }
    pos += childSize + spacing;
  }
}

}  // namespace engine
