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

std::uint64_t g_layoutRuns = 0, g_layoutSkips = 0;

}  // namespace

// What one root's layout read when it last ran and changed nothing.
struct LayoutGroup::KeptLayout {
  const RectTransform* root = nullptr;
  std::uint64_t structure = 0, deaths = 0;
  std::vector<LayoutGroup*> groups;
  // Each group's rect children that are active in the tree, group after group (group i's end at
  // childEnds[i]), each with its first LayoutElement or null. Which they are changes only with the
  // interface's structure or a death, as the groups do.
  struct Child {
    const RectTransform* rect = nullptr;
    const LayoutElement* element = nullptr;
    bool operator==(const Child&) const = default;
  };
  std::vector<Child> children;
  std::vector<std::size_t> childEnds;
  // The same children that have a layout element, group after group (ends in elementEnds): a
  // group that sizes no child along either axis reads only whether each child ignores layout,
  // which is always no for a child without one.
  std::vector<Child> elementChildren;
  std::vector<std::size_t> elementEnds;
  // The last run changed nothing, and `mark`, `reach` and `inputs` describe the state it saw.
  bool settled = false;
  MoveLogMark mark;
  // Sorted: each group's transform and those above it (they size it), and each group's children
  // (whose rectangles and layout sizes it reads). A move of any other transform changes nothing a
  // group reads.
  std::vector<const Transform*> reach;
  std::vector<float> inputs;
};

void LayoutGroup::KeepChildren(KeptLayout& k) {
  k.children.clear();
  k.childEnds.clear();
  k.elementChildren.clear();
  k.elementEnds.clear();
  for (const LayoutGroup* g : k.groups) {
    const Transform& t = g->GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
      RectTransform* rt = t.GetChild(i)->AsRect();
      if (!rt || !rt->GetEntity().IsActiveInTree()) continue;
      const KeptLayout::Child c{rt, UiKind::Find<LayoutElement>(rt->GetEntity(), UiKind::LAYOUT_OVERRIDE)};
      k.children.push_back(c);
      if (c.element) k.elementChildren.push_back(c);
    }
    k.childEnds.push_back(k.children.size());
    k.elementEnds.push_back(k.elementChildren.size());
  }
}

void LayoutGroup::ReadInputs(const KeptLayout& k, InputCursor& io) {
  // What the transforms do not tell: the groups' settings, which children a layout element takes
  // out, and the layout sizes of children a group sizes (text, images, layout elements).
  // A group that sizes no child reads the flag of its children with a layout element only (the
  // others never ignore layout); whether it sizes them is among its settings, read first, so the
  // numbers read after them are in the same order whenever the settings read the same.
  for (std::size_t i = 0; i < k.groups.size() && !io.Differs(); ++i) {
    const LayoutGroup* g = k.groups[i];
    float settings[MAX_SETTINGS];
    const int n = g->ReadSettings(settings);
    io.PutRun(settings, n);
    const bool control[2] = {g->ControlsChildSize(0), g->ControlsChildSize(1)};
    const bool sizes = control[0] || control[1];
    const std::vector<KeptLayout::Child>& children = sizes ? k.children : k.elementChildren;
    const std::vector<std::size_t>& ends = sizes ? k.childEnds : k.elementEnds;
    for (std::size_t j = i == 0 ? 0 : ends[i - 1]; j < ends[i]; ++j) {
      const KeptLayout::Child& c = children[j];
      const bool ignored = c.element && c.element->IsEnabled() && c.element->ignoreLayout;
      io.Put(ignored ? 1.0f : 0.0f);
      if (ignored) continue;
      for (int axis = 0; axis < 2; ++axis) {
        if (!control[axis]) continue;
        io.Put(LayoutUtility::MinSize(*c.rect, axis));
        io.Put(LayoutUtility::PreferredSize(*c.rect, axis));
        io.Put(LayoutUtility::FlexibleSize(*c.rect, axis));
      }
    }
  }
}

#ifndef NDEBUG
void LayoutGroup::ReadInputsFresh(const std::vector<LayoutGroup*>& groups, std::vector<float>& out) {
  // The same read from the tree as it stands, without the kept children.
  out.clear();
  for (const LayoutGroup* g : groups) {
    float settings[MAX_SETTINGS];
    const int n = g->ReadSettings(settings);
    out.insert(out.end(), settings, settings + n);
    const bool control[2] = {g->ControlsChildSize(0), g->ControlsChildSize(1)};
    const Transform& t = g->GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
      RectTransform* rt = t.GetChild(i)->AsRect();
      if (!rt || !rt->GetEntity().IsActiveInTree()) continue;
      if (!control[0] && !control[1] && !UiKind::Has(rt->GetEntity(), UiKind::LAYOUT_OVERRIDE)) continue;
      const bool ignored = LayoutUtility::IgnoresLayout(*rt);
      out.push_back(ignored ? 1.0f : 0.0f);
      if (ignored) continue;
      for (int axis = 0; axis < 2; ++axis) {
        if (!control[axis]) continue;
        out.insert(out.end(), {LayoutUtility::MinSize(*rt, axis), LayoutUtility::PreferredSize(*rt, axis),
                               LayoutUtility::FlexibleSize(*rt, axis)});
      }
    }
  }
}
#endif

int LayoutGroup::ReadSettings(float* out) const {
  out[0] = padding.left;
  out[1] = padding.right;
  out[2] = padding.top;
  out[3] = padding.bottom;
  out[4] = static_cast<float>(childAlignment);
  return 5;
}

int HorizontalOrVerticalLayoutGroup::ReadSettings(float* out) const {
  const int n = LayoutGroup::ReadSettings(out);
  out[n] = spacing;
  out[n + 1] = childControlWidth ? 1.0f : 0.0f;
  out[n + 2] = childControlHeight ? 1.0f : 0.0f;
  out[n + 3] = childForceExpandWidth ? 1.0f : 0.0f;
  out[n + 4] = childForceExpandHeight ? 1.0f : 0.0f;
  return n + 5;
}

void LayoutGroup::InputCursor::Append(float v) { out_->push_back(v); }

void LayoutGroup::InputCursor::AppendRun(const float* v, int n) { out_->insert(out_->end(), v, v + n); }

void LayoutGroup::InputCursor::Differ() {
  same_ = false;
  at_ = end_;
}

bool LayoutGroup::AnyGroupIn(const RectTransform& root) {
  std::vector<LayoutGroup*> groups;
  CollectGroups(root.GetEntity(), groups);
  return !groups.empty();
}

std::uint64_t LayoutGroup::LayoutRuns() { return g_layoutRuns; }
std::uint64_t LayoutGroup::LayoutSkips() { return g_layoutSkips; }

void LayoutGroup::RunLayout(RectTransform& root) {
  // The walk over the whole tree costs more than the layout of a frame in which nothing moved, and
  // which groups there are, and their order, change only with the interface's structure; a
  // destroyed root or group moves the deaths, so a kept pointer is never a dead one.
  static std::vector<KeptLayout> kept;
  // Roots are laid out in the same order every frame: the look starts after the last one found.
  static std::size_t next = 0;
  const std::uint64_t structure = TreeChanges::interfaceStructure, deaths = ObjectDeaths();
  KeptLayout* k = nullptr;
  for (std::size_t i = 0, n = kept.size(); i < n; ++i) {
    KeptLayout& c = kept[(next + i) % n];
    if (c.root == &root) {
      k = &c;
      break;
    }
  }
  if (k == nullptr) {
    if (kept.size() >= 64) kept.clear();
    kept.push_back({});
    k = &kept.back();
    k->root = &root;
    k->structure = ~std::uint64_t{0};
  }
  next = static_cast<std::size_t>(k - kept.data()) + 1;
  if (k->structure != structure || k->deaths != deaths) {
    k->groups.clear();
    CollectGroups(root.GetEntity(), k->groups);
    KeepChildren(*k);
    k->structure = structure;
    k->deaths = deaths;
    k->settled = false;
  } else {
#ifndef NDEBUG
    // Kept groups are proved right by a fresh walk in debug and sanitizer builds.
    std::vector<LayoutGroup*> fresh;
    CollectGroups(root.GetEntity(), fresh);
    if (fresh != k->groups) {
      LogError("the layout kept a list of groups that a fresh walk contradicts: a change went unseen");
      std::abort();
    }
    KeptLayout again;
    again.groups = fresh;
    KeepChildren(again);
    if (again.children != k->children || again.childEnds != k->childEnds ||
        again.elementChildren != k->elementChildren || again.elementEnds != k->elementEnds) {
      LogError("the layout kept its groups' children unlike a fresh walk: a change went unseen");
      std::abort();
    }
#endif
  }
  if (k->groups.empty()) return;
  // A layout is a function of what it reads; once a run changed nothing, the same input changes
  // nothing again, so while no move touched a transform it reads and its other inputs read the
  // same, the layout stands as it is.
  if (k->settled) {
    const auto outside = [k](const Transform* moved) {
      return !std::binary_search(k->reach.begin(), k->reach.end(), moved);
    };
    bool same = k->mark.Quiet() || k->mark.Since(outside);
    if (same) {
      InputCursor io = InputCursor::Comparing(k->inputs);
      ReadInputs(*k, io);
      same = io.Same();
#ifndef NDEBUG
      // The in-place compare over the kept children is proved by a full read in debug and
      // sanitizer builds.
      std::vector<float> fresh;
      ReadInputsFresh(k->groups, fresh);
      if ((fresh == k->inputs) != same) {
        LogError("the layout compared its inputs in place unlike a full read");
        std::abort();
      }
#endif
    }
    if (same) {
      ++g_layoutSkips;
      k->mark.Take();
#ifndef NDEBUG
      // A skipped layout is proved right in debug and sanitizer builds: running it moves nothing.
      const std::vector<LayoutGroup*> all = k->groups;
      const std::uint64_t before = TreeChanges::interfaceTree;
      for (int axis = 0; axis < 2; ++axis) {
        for (LayoutGroup* g : all) g->SetLayout(axis);
      }
      if (TreeChanges::interfaceTree != before) {
        LogError("the layout was skipped but running it changes the interface: a change went unseen");
        std::abort();
      }
#endif
      return;
    }
  }
  ++g_layoutRuns;
  // A copy: a group's layout may lay out another root (a forced layout), which can move the kept
  // lists.
  const std::vector<LayoutGroup*> groups = k->groups;
  const std::uint64_t before = TreeChanges::interfaceTree;
  for (int axis = 0; axis < 2; ++axis) {
    for (LayoutGroup* g : groups) g->SetLayout(axis);
  }
  k = nullptr;
  for (KeptLayout& c : kept) {
    if (c.root == &root) k = &c;
  }
  if (k == nullptr) return;
  k->settled = TreeChanges::interfaceTree == before && TreeChanges::interfaceStructure == structure &&
               ObjectDeaths() == deaths;
  if (!k->settled) return;
  k->mark.Take();
  k->reach.clear();
  for (const LayoutGroup* g : groups) {
    for (const Transform* t = &g->GetTransform(); t; t = t->Parent()) k->reach.push_back(t);
    const Transform& t = g->GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) k->reach.push_back(t.GetChild(i));
  }
  std::sort(k->reach.begin(), k->reach.end());
  k->reach.erase(std::unique(k->reach.begin(), k->reach.end()), k->reach.end());
  k->inputs.clear();
  InputCursor io = InputCursor::Appending(k->inputs);
  ReadInputs(*k, io);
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
