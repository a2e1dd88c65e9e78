/*
 * Breaks a string into lines, sizes them and draws each as a textured quad, with an optional
 * caret. PopulateMesh takes the lines from CurrentLayout, which recomputes them through
 * ComputeLayout and BreakLines only when an input has changed, and then gets each line's image
 * from Raster. Breaking and rasterising work in pixels, while the layout handed out is in canvas
 * units. The const methods fill mutable caches, so even a size query can write to the object.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

constexpr float UNBOUNDED = std::numeric_limits<float>::max();

int PixelSizeFor(int size, float scale) {
  return std::clamp(RoundToInt(static_cast<float>(size) * scale), 1, Font::MAX_PIXEL_SIZE);
}

}  // namespace

Font* Text::ResolveFont() const {
  if (font) return font.get();
  // A failed lookup is remembered like a successful one, so the default font is asked for again
  // only when bold changes.
  if (resolvedBold_ == bold && (resolved_ || fontFailed_)) return resolved_.get();
  auto r = Font::Default(bold);
  if (!r.Ok()) {
    // Said once; asking again every frame would search the font folders every frame.
    if (!fontFailed_) LogError("text " + GetTransform().Path() + " has no font: " + r.ErrorText());
    fontFailed_ = true;
    resolved_.reset();
    resolvedBold_ = bold;
    return nullptr;
  }
  resolved_ = r.Value();
  resolvedBold_ = bold;
  return resolved_.get();
}

float Text::PixelScale() const {
  Canvas* c = GetCanvas();
  return c ? c->ScaleFactor() : 1.0f;
}

// Widths in the result are in pixels. Empty text still gives one empty line, and a trailing
// newline adds another, so the result is never empty.
std::vector<Text::Line> Text::BreakLines(Font& f, int px, float maxWidthPx) const {
  std::vector<Line> out;
  std::string_view all(text);
  int cp = 0;
  size_t pos = 0;
  auto width = [&](std::string_view s) { return f.MeasureLine(s, px).x; };
  auto push = [&](std::string_view s, int first) { out.push_back({std::string(s), width(s), first}); };
  while (true) {
    size_t nl = all.find('\n', pos);
    std::string_view para = all.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    if (maxWidthPx >= UNBOUNDED || width(para) <= maxWidthPx) {
      push(para, cp);
    } else {
      // Greedy: as many words as fit; a word wider than the line is cut between code points.
      std::vector<std::pair<size_t, size_t>> words;
      for (size_t i = 0;;) {
        // Each single space ends a word, so two spaces in a row make an empty word between them
        // and keep their width on the line.
        size_t j = para.find(' ', i);
        words.push_back({i, j == std::string_view::npos ? para.size() : j});
        if (j == std::string_view::npos) break;
        i = j + 1;
      }
      auto cpAt = [&](size_t byte) { return cp + utf8::Count(para.substr(0, byte)); };
      size_t lineStart = 0, lineEnd = 0;
      bool empty = true;
      for (size_t k = 0; k < words.size();) {
        auto [ws, we] = words[k];
        if (empty) {
          lineStart = ws;
          // An overlong word is cut here: if three letters fit, abcdefgh gives the lines abc and
          // def, and gh stays open for the next words. Each cut takes at least one code point, so
          // even a zero width makes progress.
          while (width(para.substr(lineStart, we - lineStart)) > maxWidthPx) {
            size_t end = lineStart + utf8::NextLength(para, lineStart);
            while (end < we) {
              size_t next = end + utf8::NextLength(para, end);
              if (width(para.substr(lineStart, next - lineStart)) > maxWidthPx) break;
              end = next;
            }
            if (end >= we) break;
            push(para.substr(lineStart, end - lineStart), cpAt(lineStart));
            lineStart = end;
          }
          lineEnd = we;
          empty = false;
          ++k;
        } else if (width(para.substr(lineStart, we - lineStart)) <= maxWidthPx) {
          lineEnd = we;
          ++k;
        } else {
          // The word is not consumed: k stays, and the next pass starts a line with it. The space
          // before it belongs to neither line.
          push(para.substr(lineStart, lineEnd - lineStart), cpAt(lineStart));
          empty = true;
        }
      }
      push(para.substr(lineStart, lineEnd - lineStart), cpAt(lineStart));
    }
    if (nl == std::string_view::npos) break;
    cp += utf8::Count(para) + 1;
    pos = nl + 1;
  }
  return out;
}

Text::Layout Text::ComputeLayout(float width, float height, float scale, bool wrap, bool fit) const {
  Layout layout;
  layout.scale = scale;
  Font* f = ResolveFont();
  if (!f) return layout;
  float maxWidthPx = wrap ? std::max(0.0f, width * scale) : UNBOUNDED;
  int size = fontSize;
  if (fit) {
    auto fits = [&](int s) {
      int px = PixelSizeFor(s, scale);
      auto lines = BreakLines(*f, px, maxWidthPx);
      float lh = static_cast<float>(f->LineHeight(px));
      // Three lines of height 20 at spacing 1.5 take 20 + 2 * 30 = 80.
      float block = lh + static_cast<float>(lines.size() - 1) * lh * lineSpacing;
      if (block > height * scale + 0.5f) return false;
      for (const auto& l : lines) {
        if (l.width > width * scale + 0.5f) return false;
      }
      return true;
    };
    int lo = std::max(1, std::min(minSize, maxSize)), hi = std::max(minSize, maxSize);
    size = lo;
    // Binary search for the largest size that fits, taking it that a smaller size fits whenever a
    // larger one does. From 10 to 40 it tries 25 first, then 33 or 17. If nothing fits, the
    // smallest size stays.
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      if (fits(mid)) {
        size = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
  }
  layout.fontSize = size;
  layout.pixelSize = PixelSizeFor(size, scale);
  layout.lines = BreakLines(*f, layout.pixelSize, maxWidthPx);
  for (auto& l : layout.lines) l.width /= scale;
  layout.lineHeight = static_cast<float>(f->LineHeight(layout.pixelSize)) / scale;
  layout.advance = layout.lineHeight * lineSpacing;
  return layout;
}

const Text::Layout& Text::CurrentLayout() const {
  RectTransform* rt = GetRect();
  Vec2 size = rt ? rt->Size() : Vec2{};
  float scale = std::max(PixelScale(), 1e-3f);
  bool wrap = horizontalOverflow == HorizontalOverflow::Wrap;
  // The rectangle's size enters the key only where it can change the result, so resizing a label
  // that neither wraps nor uses best fit keeps its layout.
  LayoutKey key{fontSize,
                minSize,
                maxSize,
                bold,
                bestFit,
                wrap,
                lineSpacing,
                wrap || bestFit ? size.x : 0.0f,
                bestFit ? size.y : 0.0f,
                scale,
                ResolveFont()};
  if (!hasLayout_ || !(key == layoutKey_) || layoutText_ != text) {
    layout_ = ComputeLayout(size.x, size.y, scale, wrap, bestFit);
    layoutKey_ = key;
    layoutText_ = text;
    hasLayout_ = true;
  }
  return layout_;
}

float Text::PreferredWidth() const {
  Font* f = ResolveFont();
  if (!f) return 0;
  float scale = std::max(PixelScale(), 1e-3f);
  // The fields left at zero or false do not affect an unwrapped width. Best fit is among them: the
  // width is measured at fontSize.
  LayoutKey key{fontSize, 0, 0, bold, false, false, 0, 0, 0, scale, f};
  if (hasWidth_ && key == widthKey_ && widthText_ == text) return preferredWidth_;
  int px = PixelSizeFor(fontSize, scale);
  float widest = 0;
  for (const auto& l : BreakLines(*f, px, UNBOUNDED)) widest = std::max(widest, l.width);
  preferredWidth_ = widest / scale;
  widthKey_ = key;
  widthText_ = text;
  hasWidth_ = true;
  return preferredWidth_;
}

float Text::PreferredHeight() const {
  const Layout& l = CurrentLayout();
  if (l.lines.empty()) return 0;
  return l.lineHeight + static_cast<float>(l.lines.size() - 1) * l.advance;
}

// Looks among the lines already used in this draw, then among those of the previous draw, and
// rasterises only when both miss. A hit from the previous draw is moved across, so what stays
// behind in cache_ is unused. Equal lines share one image.
const Text::CachedLine* Text::Raster(const std::string& line, int pixelSize, Font& f) {
  for (auto* list : {&nextCache_, &cache_}) {
    for (auto& c : *list) {
      if (c.text == line && c.pixelSize == pixelSize && c.font == &f) {
        if (list == &cache_) {
          nextCache_.push_back(std::move(c));
          // The emptied entry must not match again; pixel sizes from a layout are at least 1, so 0
          // never does.
          c.text.clear();
          c.pixelSize = 0;
          return &nextCache_.back();
        }
        return &c;
      }
    }
  }
  CachedLine entry;
  entry.text = line;
  entry.pixelSize = pixelSize;
  entry.font = &f;
  Image img = f.RenderLine(line, pixelSize);
  ++rasterCount_;
  entry.sizePx = {static_cast<float>(img.width), static_cast<float>(img.height)};
  if (!img.Empty()) entry.texture = Texture::Create(std::move(img), TextureFilter::Linear, "text");
  nextCache_.push_back(std::move(entry));
  return &nextCache_.back();
}

void Text::PopulateMesh(UiMesh& mesh, const Rect& rect) {
  const Layout& layout = CurrentLayout();
  Font* f = ResolveFont();
  if (!f) return;
  const float eps = 0.01f;
  size_t visible = layout.lines.size();
  if (verticalOverflow == VerticalOverflow::Truncate) {
    size_t fit = 0;
    if (layout.lineHeight <= rect.height + eps) {
      // A height of 100 with line height and advance 30 gives 1 + floor(70 / 30) = 3 lines. eps
      // keeps a line that misses by rounding alone.
      fit = 1 + (layout.advance > 0
                     ? static_cast<size_t>(std::floor((rect.height - layout.lineHeight) / layout.advance + eps))
                     : layout.lines.size());
    }
    visible = std::min(visible, fit);
  }
  float block = visible > 0 ? layout.lineHeight + static_cast<float>(visible - 1) * layout.advance : 0;
  float top = rect.YMax() - (rect.height - block) * AnchorFromTop(alignment);
  float ax = AnchorX(alignment);
  // Rasterised lines are kept in lookup order; the ones this draw no longer uses are dropped.
  nextCache_.clear();
  nextCache_.reserve(visible);
  std::vector<std::pair<size_t, Vec2>> placed;
  for (size_t i = 0; i < visible; ++i) {
    const Line& line = layout.lines[i];
    float lineTop = top - static_cast<float>(i) * layout.advance;
    float x = rect.x + (rect.width - line.width) * ax;
    placed.push_back({i, {x, lineTop}});
    const CachedLine* c = Raster(line.text, layout.pixelSize, *f);
    if (!c->texture) continue;
    Vec2 size = c->sizePx / layout.scale;
    mesh.BeginPart(c->texture.get());
    mesh.AddQuad({x, lineTop - size.y}, {x + size.x, lineTop}, color, {0, 1}, {1, 0});
  }
  // The swap leaves the images this draw did not use in nextCache_, and clearing it lets go of
  // them.
  cache_.swap(nextCache_);
  nextCache_.clear();
  if (caretPosition < 0) return;
  float caretX = rect.x + rect.width * ax, caretTop = top;
  bool found = layout.lines.empty();
  for (const auto& [i, at] : placed) {
    const Line& line = layout.lines[i];
    int count = utf8::Count(line.text);
    // Both ends count, and the first match wins: where a word was cut as abc and def, caret
    // position 3 shows after c, not before d. A caret beyond the visible lines matches nothing and
    // is not drawn.
    if (caretPosition < line.firstCodePoint || caretPosition > line.firstCodePoint + count) continue;
    std::string_view prefix(line.text);
    prefix = prefix.substr(0, utf8::Offset(line.text, caretPosition - line.firstCodePoint));
    caretX = at.x + f->MeasureLine(prefix, layout.pixelSize).x / layout.scale;
    if (prefix.empty()) caretX = at.x;
    caretTop = at.y;
    found = true;
    break;
  }
  if (!found) return;
  mesh.BeginPart(nullptr);
  mesh.AddQuad({caretX, caretTop - layout.lineHeight}, {caretX + caretWidth, caretTop}, color);
}

}  // namespace engine
