#pragma once

#include <cstdint>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Entity.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

// Places the active children of its RectTransform (those not ignoring layout). Layout runs in the
// render phase, or on Canvas::ForceLayout: every group sets its children's widths, parents before
// children, then every group sets the heights, so heights may depend on widths (wrapped text).
// A group is also a layout element: its preferred size is what its children need.
class LayoutGroup : public Component, public ILayoutElement {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  // Positions (and, if the group controls them, sizes) the children along one axis.
  virtual void SetLayout(int axis) = 0;

  // Every group in the subtree of `root`, both axes. A root whose layout changed nothing when it
  // last ran, and where nothing a group reads has changed since, is not laid out again.
  static void RunLayout(RectTransform& root);
  // Whether RunLayout(root) finds any group to lay out: a root without one is left as it is.
  static bool AnyGroupIn(const RectTransform& root);
  // Layouts run and skipped by RunLayout so far.
  static std::uint64_t LayoutRuns();
  static std::uint64_t LayoutSkips();

  float MinSize(int axis) const override { return Sizes(axis).min; }
  float PreferredSize(int axis) const override { return Sizes(axis).preferred; }
  float FlexibleSize(int axis) const override { return Sizes(axis).flexible; }

 protected:
  struct Sizes3 {
    float min = 0, preferred = 0, flexible = 0;
  };
  virtual Sizes3 Sizes(int axis) const = 0;
  // Where the numbers a layout reads go: appended to a list, or compared in place with a list
  // read earlier (most frames they are all the same, and the first difference ends the look).
  class InputCursor {
   public:
    static InputCursor Appending(std::vector<float>& out) {
      InputCursor io;
      io.out_ = &out;
      return io;
    }
    static InputCursor Comparing(const std::vector<float>& was) {
      InputCursor io;
      io.at_ = was.data();
      io.end_ = was.data() + was.size();
      return io;
    }
    // Inlined into the readers' loops: it runs for every number of every root each frame.
    [[gnu::always_inline]] void Put(float v) {
      if (out_) Append(v);
      else if (at_ == end_ || *at_++ != v) Differ();
    }
    // Put() of each of `n` numbers in turn; a group's settings are compared as one run.
    [[gnu::always_inline]] void PutRun(const float* v, int n) {
      if (out_) {
        AppendRun(v, n);
        return;
      }
      if (end_ - at_ < n) {
        Differ();
        return;
      }
      int i = 0;
#if defined(__SSE2__)
      // Four float equalities at a time where SSE2 is there (the same == as one by one).
      for (; i + 4 <= n; i += 4) {
        if (_mm_movemask_ps(_mm_cmpeq_ps(_mm_loadu_ps(at_ + i), _mm_loadu_ps(v + i))) != 0xF) {
          Differ();
          return;
        }
      }
#endif
      for (; i < n; ++i) {
        if (at_[i] != v[i]) {
          Differ();
          return;
        }
      }
      at_ += n;
    }
    // Compared to the end and found equal throughout.
    bool Same() const { return same_ && at_ == end_; }
    bool Differs() const { return !same_; }

   private:
    InputCursor() = default;
    void Append(float v);
    void AppendRun(const float* v, int n);
    void Differ();
    std::vector<float>* out_ = nullptr;
    const float* at_ = nullptr;
    const float* end_ = nullptr;
    bool same_ = true;
  };
  // The group's own settings, as numbers, for telling that nothing a layout reads has changed:
  // written to `out` (at most MAX_SETTINGS), their count returned.
  static constexpr int MAX_SETTINGS = 16;
  virtual int ReadSettings(float* out) const;
  // Whether the group sizes its children along an axis from their layout sizes.
  virtual bool ControlsChildSize(int /*axis*/) const { return false; }
  std::vector<RectTransform*> RectChildren() const;
  RectTransform& OwnRect() const { return *GetEntity().GetRectTransform(); }
  // Where content of the given size starts along an axis, from the left or top edge, after
  // padding and alignment.
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
  float AlignmentOnAxis(int axis) const { return axis == 0 ? AnchorX(childAlignment) : AnchorFromTop(childAlignment); }
  // Anchors the child to the top-left corner and places it `pos` in from the left (axis 0) or
  // down from the top (axis 1); size < 0 keeps its size.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size = -1);

 private:
  struct KeptLayout;
  static void KeepChildren(KeptLayout& k);
  static void ReadInputs(const KeptLayout& k, InputCursor& io);
#ifndef NDEBUG
  static void ReadInputsFresh(const std::vector<LayoutGroup*>& groups, std::vector<float>& out);
#endif
};

// A row (horizontal) or column (vertical) of children with spacing.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0;
  // Size the children from their layout sizes (otherwise their own sizes are kept).
  bool childControlWidth = false, childControlHeight = false;
  // Hand spare room to the children (as flexible size 1 at least).
  bool childForceExpandWidth = false, childForceExpandHeight = false;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
  void SetLayout(int axis) override;
  Sizes3 Sizes(int axis) const override;
  bool ControlsChildSize(int axis) const override { return axis == 0 ? childControlWidth : childControlHeight; }
  int ReadSettings(float* out) const override;

 private:
  void ChildSizes(const RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

}  // namespace engine
