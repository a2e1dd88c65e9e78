#include "engine/art/Placeholder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/art/Raster.h"
#include "engine/render/Font.h"

namespace engine {

namespace {

constexpr int MIN_LABEL_PX = 8;
constexpr int MAX_LABEL_LINES = 3;

Color Scaled(Color c, float k) { return {Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), c.a}; }
Color Lightened(Color c, float t) { return Color::Lerp(c, Color{1, 1, 1, c.a}, t); }

// Corners run from startDegrees in equal steps. A positive innerRadius doubles the points and
// alternates the two radii, so a star with 5 corners gets 10 points 36 degrees apart, the even
// ones on the outer radius.
std::vector<Vec2> RegularPolygon(int corners, float radius, float startDegrees, float innerRadius = 0) {
  std::vector<Vec2> v;
  int n = innerRadius > 0 ? corners * 2 : corners;
  for (int i = 0; i < n; ++i) {
    float r = innerRadius > 0 && i % 2 ? innerRadius : radius;
    float a = (startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(n)) * DEG2RAD;
    v.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return v;
}

// One shape measured for one picture size. Distance() reads just the fields its shape needs, so
// FieldFor() must fill those in.
struct ShapeField {
  PlaceholderShape shape;
  float radius;  // of the square shapes
  Vec2 half;     // of the panel and box
  float corner;  // rounding
  std::vector<Vec2> polygon;
  float Distance(Vec2 p) const {
    switch (shape) {
      case PlaceholderShape::Circle:
        return raster::Circle(p, radius);
      case PlaceholderShape::RoundedSquare:
        return raster::RoundedBox(p, {radius, radius}, corner);
      case PlaceholderShape::Rings:
        // The smaller of two distances joins the two shapes. The bands cover 0.65 to 0.95 and 0.25
        // to 0.51 of the radius, which leaves a clear gap between them.
        return std::min(raster::Ring(raster::Circle(p, radius * 0.8f), radius * 0.15f),
                        raster::Ring(raster::Circle(p, radius * 0.38f), radius * 0.13f));
      case PlaceholderShape::Panel:
      case PlaceholderShape::Box:
        return raster::RoundedBox(p, half, corner);
      case PlaceholderShape::Diamond:
      case PlaceholderShape::Triangle:
      case PlaceholderShape::Hexagon:
      case PlaceholderShape::Star:
        return raster::Polygon(p, polygon) - corner;
    }
    // A value outside the enum counts as far outside the shape, so nothing is painted.
    return 1e9f;
  }
};

ShapeField FieldFor(PlaceholderShape shape, int width, int height) {
  auto w = static_cast<float>(width), h = static_cast<float>(height);
  float side = std::min(w, h);
  // At 128 x 128 the margin is 5.12 and r is 58.88. The one-pixel minimum leaves small pictures
  // some room for the soft edge.
  float margin = std::max(1.0f, side * 0.04f);
  float r = side / 2 - margin;
  ShapeField f{shape, r, {w / 2 - margin, h / 2 - margin}, 0, {}};
  // Polygons are shrunk by their rounding and grown back by it, which rounds their corners.
  float round = r * 0.06f;
  float pr = r - round;
  switch (shape) {
    case PlaceholderShape::RoundedSquare:
      f.corner = r * 0.28f;
      break;
    case PlaceholderShape::Panel:
      // A panel leaves one pixel instead of the usual margin, so it nearly fills its picture. Its
      // corner factor is tied to PanelBorder(): if it grows, the border may no longer contain the
      // curve.
      f.half = {w / 2 - 1, h / 2 - 1};
      f.corner = side * 0.18f;
      break;
    case PlaceholderShape::Box:
      f.corner = side * 0.08f;
      break;
    case PlaceholderShape::Diamond:
      f.polygon = {{0, pr}, {pr * 0.85f, 0}, {0, -pr}, {-pr * 0.85f, 0}};
      f.corner = round;
      break;
    case PlaceholderShape::Triangle:
      f.polygon = {{0, pr}, {pr * 0.98f, -pr * 0.82f}, {-pr * 0.98f, -pr * 0.82f}};
      f.corner = round;
      break;
    case PlaceholderShape::Hexagon:
      f.polygon = RegularPolygon(6, pr, 90);
      f.corner = round;
      break;
    case PlaceholderShape::Star:
      f.polygon = RegularPolygon(5, pr, 90, pr * 0.48f);
      f.corner = round * 0.5f;
      break;
    case PlaceholderShape::Circle:
    case PlaceholderShape::Rings:
      break;
  }
  return f;
}

float Luminance(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Drops whole UTF-8 characters from the end until the text plus an ellipsis fits.
std::string Ellipsised(Font& font, std::string text, int px, float maxWidth) {
  while (!text.empty()) {
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to its first byte.
    // For the two bytes C3 A9 it steps from A9 to C3 and both go.
    size_t cut = text.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    text.resize(cut);
    std::string candidate = text + "\xE2\x80\xA6";
    if (font.MeasureLine(candidate, px).x <= maxWidth) return candidate;
  }
  // Even the ellipsis alone was too wide.
  return {};
}

// Breaks after separators, so "chip_line_h" can wrap as "chip_" / "line_h".
std::vector<std::string> Words(const std::string& text) {
  // Starts with one empty word so that back() is valid. A separator stays at the end of its word,
  // and the empty word left after a final separator is dropped.
  std::vector<std::string> words(1);
  for (char ch : text) {
    words.back() += ch;
    if (ch == '_' || ch == '-' || ch == ' ' || ch == '/') words.emplace_back();
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

// Greedy: a word joins the current line if the result still fits. A word that is too wide by
// itself still gets a line, so the caller has to check the widths.
std::vector<std::string> WrapLines(Font& f, const std::vector<std::string>& words, int px, float maxWidth) {
  std::vector<std::string> lines;
  for (const auto& w : words) {
    if (!lines.empty() && f.MeasureLine(lines.back() + w, px).x <= maxWidth) {
      lines.back() += w;
    } else {
      lines.push_back(w);
    }
  }
  return lines;
}

void DrawLabel(Image& img, const std::string& label, Color shapeColor, float centreY) {
  if (label.empty()) return;
  auto font = Font::Default(true);
  if (!font) return;
  Font& f = **font;
  float maxWidth = static_cast<float>(img.width) * 0.84f;
  float maxHeight = static_cast<float>(img.height) * 0.8f;
  std::vector<std::string> words = Words(label);
  // Starts from a fifth of the height, which is 25 for a picture 128 high.
  int px = std::clamp(img.height / 5, MIN_LABEL_PX, 48);
  std::vector<std::string> lines;
  // The largest size at which the label fits in up to MAX_LABEL_LINES lines.
  for (;; px = std::max(MIN_LABEL_PX, px * 9 / 10)) {
    // Each try wraps afresh, since a smaller size may need fewer lines. From 25 the sizes go 22,
    // 19, 17, 15, 13, 11, 9, 8. Rounding down makes each step smaller, so the loop always reaches
    // the minimum and ends there even if the label does not fit.
    lines = WrapLines(f, words, px, maxWidth);
    bool fits = static_cast<int>(lines.size()) <= MAX_LABEL_LINES &&
                static_cast<float>(lines.size()) * static_cast<float>(f.LineHeight(px)) <= maxHeight;
    for (const auto& l : lines) fits = fits && f.MeasureLine(l, px).x <= maxWidth;
    if (fits || px == MIN_LABEL_PX) break;
  }
  if (static_cast<int>(lines.size()) > MAX_LABEL_LINES) {
    lines.resize(MAX_LABEL_LINES);
    // Marks the dropped lines. If this makes the line too wide, Ellipsised() removes this ellipsis
    // as the last character before adding its own, so there are never two.
    lines.back() += "\xE2\x80\xA6";
  }
  for (auto& l : lines) {
    if (f.MeasureLine(l, px).x > maxWidth) l = Ellipsised(f, l, px, maxWidth);
  }
  // Bright shapes get dark ink with a pale shadow, others white ink with a dark one.
  bool light = Luminance(shapeColor) > 0.6f;
  Color ink = light ? Color{0.08f, 0.08f, 0.1f, 1} : Color::White();
  Color shadow = light ? Color{1, 1, 1, 0.45f} : Color{0, 0, 0, 0.55f};
  int lineHeight = f.LineHeight(px);
  // Centres the block of lines: three lines of 20 pixels around 64 start at 34.
  int top = static_cast<int>(centreY) - static_cast<int>(lines.size()) * lineHeight / 2;
  for (size_t i = 0; i < lines.size(); ++i) {
    Image mask = f.RenderLine(lines[i], px);
    if (mask.Empty()) continue;
    int x = (img.width - mask.width) / 2;
    int y = top + static_cast<int>(i) * lineHeight + (lineHeight - mask.height) / 2;
    // The shadow goes first, one pixel right and down, so the ink covers it where they overlap.
    raster::DrawMask(img, mask, x + 1, y + 1, shadow);
    raster::DrawMask(img, mask, x, y, ink);
  }
}

}  // namespace

Image DrawPlaceholder(const PlaceholderLook& look, int width, int height) {
  // Keeps the divisions by width and height below from meeting zero.
  width = std::max(1, width);
  height = std::max(1, height);
  Image img(width, height);
  ShapeField field = FieldFor(look.shape, width, height);
  auto w = static_cast<float>(width), h = static_cast<float>(height);
  float side = std::min(w, h);
  bool thin = look.shape == PlaceholderShape::Rings;
  float rim = thin ? 0 : std::max(1.5f, side * 0.045f);
  Color rimColor = Scaled(look.color, 0.55f);
  bool glossy = look.shape != PlaceholderShape::Panel && look.shape != PlaceholderShape::Box;
  Vec2 glossCentre{0, field.radius * 0.42f};
  Vec2 glossRadii{field.radius * 0.55f, field.radius * 0.28f};
  for (int row = 0; row < height; ++row) {
    // Row 0 is the top, so y is flipped: with a height of 128 it gives 63.5.
    float py = h / 2 - (static_cast<float>(row) + 0.5f);
    // Lighter at the top, as if lit from above.
    Color body = Color::Lerp(Scaled(look.color, 0.86f), Lightened(look.color, 0.22f), Clamp01(py / h + 0.5f));
    for (int col = 0; col < width; ++col) {
      Vec2 p{static_cast<float>(col) + 0.5f - w / 2, py};
      float d = field.Distance(p);
      float cover = raster::Coverage(d);
      if (cover <= 0) continue;
      // Adding the rim width moves the edge inwards. At 128 x 128 the rim is 5.76 pixels, so the
      // colour is pure rim at the outer edge and an even mix 5.76 pixels further in.
      float inner = rim > 0 ? raster::Coverage(d + rim) : 1.0f;
      Color c = Color::Lerp(rimColor, body, inner);
      if (glossy) {
        Vec2 q{(p.x - glossCentre.x) / glossRadii.x, (p.y - glossCentre.y) / glossRadii.y};
        // Scaling by the radii turns the ellipse into a unit circle, and multiplying by the
        // vertical radius brings the result back to pixels. It is exact straight above and below
        // the centre and approximate elsewhere, which is enough for a soft spot.
        float gd = (q.Length() - 1) * glossRadii.y;
        // The factor inner keeps the gloss off the rim.
        c = Color::Lerp(c, Color::White(), 0.35f * raster::Coverage(gd) * inner);
      }
      // Mixing with other colours must not change the opacity, which comes from the look alone.
      c.a = look.color.a;
      raster::BlendOver(img, col, row, c, cover);
    }
  }
  // The triangle's visual middle sits below the picture's centre.
  float labelY = h / 2 + (look.shape == PlaceholderShape::Triangle ? field.radius * 0.2f : 0.0f);
  DrawLabel(img, look.label, look.color, labelY);
  return img;
}

// A quarter of the shorter side, rounded up. At 128 that is 32, while the painted corner ends
// about 24 pixels in (1 + 0.18 * 128).
int PanelBorder(int width, int height) {
  return static_cast<int>(std::ceil(static_cast<float>(std::min(width, height)) * 0.25f));
}

Color ColorFromName(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  // The cast gives the same hash whether char is signed or not, and the unsigned product wraps by
  // definition. Changing this step recolours unregistered names.
  for (char ch : name) hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
  float hue = static_cast<float>(hash % 360u);
  float s = 0.55f, v = 0.85f;
  // HSV to RGB with fixed saturation and value. Hue 90 gives hp 1.5, c 0.4675 and x 0.23375, so
  // case 1 with m = 0.3825 added yields about (0.62, 0.85, 0.38).
  float c = v * s;
  float hp = hue / 60.0f;
  float x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hp)) {
    case 0:
      r = c, g = x;
      break;
    case 1:
      r = x, g = c;
      break;
    case 2:
      g = c, b = x;
      break;
    case 3:
      g = x, b = c;
      break;
    case 4:
      r = x, b = c;
      break;
    default:
      r = c, b = x;
      break;
  }
  float m = v - c;
  return {r + m, g + m, b + m, 1};
}

}  // namespace engine
