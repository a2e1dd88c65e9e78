#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

// A label: UTF-8 text in DejaVu Sans (or Sans Bold), aligned in its rectangle, wrapped at word
// boundaries or left to overflow. Each line is rasterised once into a texture at the canvas's
// pixel scale and kept until its text, size or font changes, so a scale or colour tween never
// re-rasterises.
class Text : public Graphic, public ILayoutElement {
 public:
  enum class HorizontalOverflow { Wrap, Overflow };
  enum class VerticalOverflow { Truncate, Overflow };

  std::string text;
  int fontSize = 28;
  bool bold = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
  // Truncate drops the lines that do not fit the rectangle's height.
  VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
  float lineSpacing = 1;
  // The largest size in [minSize, maxSize] at which the text fits the rectangle.
  bool bestFit = false;
  int minSize = 10, maxSize = 40;
  // nullptr: the default font for `bold`.
  FontPtr font;
  // Code points before the caret, -1 for none (the input field's caret).
  int caretPosition = -1;
  float caretWidth = 2;

  struct Line {
    std::string text;
    float width = 0;         // canvas units
    int firstCodePoint = 0;  // in `text` of the component
  };
  struct Layout {
    int fontSize = 0;   // after best fit
    int pixelSize = 0;  // fontSize at the canvas's scale
    float scale = 1;
    float lineHeight = 0;  // canvas units
    float advance = 0;     // baseline to baseline, with line spacing
    std::vector<Line> lines;
  };
  // The layout for the current rectangle and canvas scale.
  const Layout& CurrentLayout() const;

  // The widest line without wrapping, and the height of the wrapped text, in canvas units.
  float PreferredWidth() const;
  float PreferredHeight() const;
  float MinSize(int /*axis*/) const override { return 0; }
  float PreferredSize(int axis) const override { return axis == 0 ? PreferredWidth() : PreferredHeight(); }
  float FlexibleSize(int /*axis*/) const override { return -1; }

  // Line images rasterised so far (cache misses).
  int RasterCount() const { return rasterCount_; }

 protected:
  void PopulateMesh(UiMesh& mesh, const Rect& rect) override;
  std::string DrawName() const override { return text; }

 private:
  struct CachedLine {
    std::string text;
    int pixelSize = 0;
    const Font* font = nullptr;
    TexturePtr texture;
    Vec2 sizePx;
  };
  // Everything a layout depends on but the text itself, which is compared in place.
  struct LayoutKey {
    int fontSize = 0, minSize = 0, maxSize = 0;
    bool bold = false, bestFit = false, wrap = false;
    float lineSpacing = 0, width = 0, height = 0, scale = 0;
    const Font* font = nullptr;
    bool operator==(const LayoutKey&) const = default;
  };
  Font* ResolveFont() const;
  float PixelScale() const;
  Layout ComputeLayout(float width, float height, float scale, bool wrap, bool fit) const;
  std::vector<Line> BreakLines(Font& f, int pixelSize, float maxWidthPx) const;
  const CachedLine* Raster(const std::string& line, int pixelSize, Font& f);

  mutable FontPtr resolved_;
  mutable bool resolvedBold_ = false;
  mutable bool fontFailed_ = false;
  mutable LayoutKey layoutKey_;
  mutable std::string layoutText_;
  mutable Layout layout_;
  mutable bool hasLayout_ = false;
  mutable LayoutKey widthKey_;
  mutable std::string widthText_;
  mutable float preferredWidth_ = 0;
  mutable bool hasWidth_ = false;
  std::vector<CachedLine> cache_;
  std::vector<CachedLine> nextCache_;
  int rasterCount_ = 0;
};

}  // namespace engine
