/*
 * Exercises the catalogue that turns a name into a sprite, from a PNG, an SVG or a drawn
 * placeholder, with an optional JSON file beside it for size, pivot, border and scale. Most tests
 * write files under the art folder of a temporary content root, ask for a sprite by name and then
 * read its pixels, which is what draws it. Sprites are cached by name, so a test that adds a file
 * after asking for that name must clear the cache before asking again. The last test leaves the
 * fixture and checks the shipped chip images instead.
 */
#include "engine/art/ArtCatalog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "engine/codec/Json.h"
#include "engine/core/Runtime.h"
#include "engine/render/TextureIO.h"
#include "engine/scene/Content.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Share of the pixels in r that are more than half opaque. The far edges are exclusive, so {54,
// 54, 20, 20} reads columns and rows 54 to 73, 400 pixels in all. An empty rectangle gives 0
// instead of dividing by zero, and would therefore pass a "must be clear" check without testing
// anything.
float CoverageIn(const Image& img, Rect r) {
  int covered = 0, total = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.YMax()); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.XMax()); ++x) {
      ++total;
      covered += img.GetPixel(x, y).a > 0.5f ? 1 : 0;
    }
  }
  return total ? static_cast<float>(covered) / static_cast<float>(total) : 0;
}

// Makes the parent folders first, because an ofstream does not create them. The stream is a
// temporary, so the file is flushed and closed before the function returns.
void WriteFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Each test gets its own content folder (and its own runtime, hence its own catalogue).
class ArtCatalogTest : public ::testing::Test {
 protected:
  void SetUp() override { Content::SetRoot(dir.Path()); }
  // Runs before the members are destroyed, so the content root no longer names the folder when dir
  // goes away.
  void TearDown() override { Content::SetRoot({}); }
  ArtCatalog& Art() { return ArtCatalog::Get(); }
  test::TempDir dir;
  Runtime runtime;
};

TEST_F(ArtCatalogTest, UnknownNameGetsALabelledBoxOfItsOwnColour) {
  SpriteRef a = Art().Sprite("never_drawn_thing");
  ASSERT_TRUE(a && a->texture);
  EXPECT_EQ(Art().SourceOf("never_drawn_thing"), ArtCatalog::Source::Placeholder);
  EXPECT_EQ(a->texture->Width(), ArtCatalog::DEFAULT_SIZE);
  EXPECT_EQ(a->name, "never_drawn_thing");
  const Image& img = a->texture->Pixels();
  // The rectangle leaves a margin of 8 pixels on each side of the 128 pixel square, so rounded or
  // softened edges do not count.
  EXPECT_GT(CoverageIn(img, {8, 8, 112, 112}), 0.95f);  // a box fills the picture
  // The label is ink of another colour than the box at the centre line.
  Color body = img.GetPixel(10, 64);
  bool labelled = false;
  // Walks the middle row to the right of the sampled body pixel until the summed red, green and
  // blue difference passes 0.5. One such pixel is enough, so the check does not depend on the
  // label's exact letters.
  for (int x = 12; x < 116 && !labelled; ++x) {
    Color c = img.GetPixel(x, 64);
    labelled = std::abs(c.r - body.r) + std::abs(c.g - body.g) + std::abs(c.b - body.b) > 0.5f;
  }
  EXPECT_TRUE(labelled);
  EXPECT_EQ(Art().Sprite("never_drawn_thing"), a) << "cached per name";
  Color other = Art().Sprite("something_else")->texture->Pixels().GetPixel(10, 64);
  EXPECT_NE(other, body);
}

TEST_F(ArtCatalogTest, RegisteredShapesHaveDistinctSilhouettes) {
  // A shape is recognised by one region it must fill and one it must leave empty. For the circle,
  // the middle 20 by 20 pixels are solid, while the 14 by 14 corner stays clear: its innermost
  // pixel is about 71 pixels from the centre, beyond the 64 that a circle in this picture can
  // reach.
  struct ShapeCase {
    PlaceholderShape shape;
    Rect mustCover;  // picture pixels, rows from the top
    Rect mustBeClear;
  };
  const ShapeCase cases[] = {
      {PlaceholderShape::Circle, {54, 54, 20, 20}, {0, 0, 14, 14}},
      {PlaceholderShape::RoundedSquare, {10, 54, 10, 20}, {0, 0, 8, 8}},
      {PlaceholderShape::Diamond, {58, 20, 12, 10}, {0, 0, 30, 30}},
      {PlaceholderShape::Triangle, {20, 100, 88, 6}, {0, 0, 40, 40}},
      {PlaceholderShape::Hexagon, {58, 10, 12, 10}, {0, 0, 20, 30}},
      {PlaceholderShape::Star, {60, 12, 8, 8}, {56, 104, 16, 10}},
      {PlaceholderShape::Rings, {10, 60, 6, 8}, {58, 28, 12, 4}},  // the gap between the rings
      {PlaceholderShape::Panel, {4, 54, 120, 20}, {0, 0, 2, 2}},
  };
  for (const auto& c : cases) {
    std::string name = "shape_" + std::to_string(static_cast<int>(c.shape));
    Art().RegisterPlaceholder(name, c.shape, Color{0.2f, 0.4f, 0.8f, 1});
    const Image& img = Art().Sprite(name)->texture->Pixels();
    // The limits leave room for a few edge pixels. In the star's 8 by 8 region, 64 pixels, at
    // least 61 must be covered.
    EXPECT_GT(CoverageIn(img, c.mustCover), 0.95f) << name;
    EXPECT_LT(CoverageIn(img, c.mustBeClear), 0.05f) << name;
    // Anti-aliased: the edge has partial coverage somewhere.
    bool partial = false;
    // Starts at 3 and steps by 4 to visit only the alpha bytes of the RGBA data. A hard-edged
    // drawing would hold just 0 and 255 and never land between 21 and 234.
    for (size_t i = 3; i < img.rgba.size() && !partial; i += 4) partial = img.rgba[i] > 20 && img.rgba[i] < 235;
    EXPECT_TRUE(partial) << name;
  }
  Art().RegisterPlaceholder("panel", PlaceholderShape::Panel, Color{0.9f, 0.9f, 0.9f, 1});
  EXPECT_TRUE(Art().Sprite("panel")->HasBorder()) << "panels are 9-sliced";
}

TEST_F(ArtCatalogTest, FileBeatsPlaceholderAndJsonSetsTheSprite) {
  Art().RegisterPlaceholder("tile", PlaceholderShape::Circle, Color{1, 0, 0, 1});
  EXPECT_EQ(Art().Sprite("tile")->texture->Width(), 128);
  fs::create_directories(dir.Path() / "art");
  ASSERT_TRUE(SavePng(Image(6, 4, Color{0, 1, 0, 1}), dir.Path() / "art" / "tile.png").Ok());
  WriteFile(dir.Path() / "art" / "tile.json", R"({"pivot": [0, 1], "pixelsPerUnit": 2, "border": [1, 1, 1, 1]})");
  // The circle is already cached under this name, so without this the next request could still
  // return it. The registration itself stays, which shows that the file wins over it.
  Art().ClearCache();
  SpriteRef s = Art().Sprite("tile");
  EXPECT_EQ(Art().SourceOf("tile"), ArtCatalog::Source::Png);
  EXPECT_EQ(s->texture->Width(), 6);
  EXPECT_EQ(s->texture->Pixels().GetPixel(0, 0), Color(0, 1, 0, 1));
  EXPECT_EQ(s->pivot, Vec2(0, 1));
  EXPECT_EQ(s->pixelsPerUnit, 2);
  EXPECT_TRUE(s->HasBorder());
  // The 6 by 4 pixel picture at 2 pixels per unit measures 3 by 2 units.
  EXPECT_EQ(s->SizeInUnits(), Vec2(3, 2));
}

// A sprite named again after the root moves comes from the new root, whichever way it moved; a
// root set again to the same folder keeps the sprite already loaded.
TEST_F(ArtCatalogTest, SpritesFollowTheContentRoot) {
  test::TempDir other;
  // Both roots hold the same sprite name, and the width, 6 or 3, tells which root a loaded sprite
  // came from.
  for (const auto& [root, width] : {std::pair{dir.Path(), 6}, std::pair{other.Path(), 3}}) {
    fs::create_directories(root / "art");
    ASSERT_TRUE(SavePng(Image(width, 2, Color{0, 1, 0, 1}), root / "art" / "tile.png").Ok());
  }
  SpriteRef first = Art().Sprite("tile");
  EXPECT_EQ(first->texture->Width(), 6);
  const std::uint64_t stamp = Art().CacheStamp();
  // Setting the same folder again must cost nothing: the same sprite comes back and the stamp does
  // not move, so whoever compares stamps sees no change.
  Content::SetRoot(dir.Path());
  EXPECT_EQ(Art().Sprite("tile"), first);
  EXPECT_EQ(Art().CacheStamp(), stamp);
  Content::SetRoot(other.Path());
  EXPECT_EQ(Art().Sprite("tile")->texture->Width(), 3);
  EXPECT_NE(Art().CacheStamp(), stamp);

  // Under the default root the environment names the folder.
  const char* saved = std::getenv("CHIPFALL_CONTENT_DIR");
  // Copied at once, because a later setenv may invalidate the pointer that getenv returned.
  const std::string savedValue = saved ? saved : "";
  setenv("CHIPFALL_CONTENT_DIR", dir.Path().c_str(), 1);
  Content::SetRoot({});
  EXPECT_EQ(Art().Sprite("tile")->texture->Width(), 6);
  // Only the variable changes here, with no call to SetRoot, so the catalogue has to notice the
  // new folder by itself when the sprite is next named.
  setenv("CHIPFALL_CONTENT_DIR", other.Path().c_str(), 1);
  EXPECT_EQ(Art().Sprite("tile")->texture->Width(), 3);
  // An unset variable is not the same as an empty one, so the two are restored differently. Only
  // EXPECT checks stand between the change and this point, so a failed one still reaches the
  // restore.
  if (saved)
    setenv("CHIPFALL_CONTENT_DIR", savedValue.c_str(), 1);
  else
    unsetenv("CHIPFALL_CONTENT_DIR");
}

TEST_F(ArtCatalogTest, SvgRendersAtTheJsonSizeAndPngWinsOverSvg) {
  WriteFile(
      dir.Path() / "art" / "dot.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><circle cx="5" cy="5" r="5" fill="#00f"/></svg>)");
  WriteFile(dir.Path() / "art" / "dot.json", R"({"size": [40, 40]})");
  // The JSON size scales the 10 by 10 view box up to 40 pixels, which puts the circle's centre at
  // pixel (20, 20).
  SpriteRef svg = Art().Sprite("dot");
  EXPECT_EQ(Art().SourceOf("dot"), ArtCatalog::Source::Svg);
  EXPECT_EQ(svg->texture->Width(), 40);
  EXPECT_EQ(svg->texture->Pixels().GetPixel(20, 20), Color(0, 0, 1, 1));
  ASSERT_TRUE(SavePng(Image(3, 3, Color{1, 0, 0, 1}), dir.Path() / "art" / "dot.png").Ok());
  Art().ClearCache();
  // The JSON file still asks for 40 by 40, yet the PNG keeps its own width of 3.
  EXPECT_EQ(Art().Sprite("dot")->texture->Width(), 3);
}

// What stands at <name>.png and <name>.svg decides the source: a file, even an empty one, is
// the art (and an unreadable one is said so); a folder or nothing leaves the placeholder quietly.
TEST_F(ArtCatalogTest, TheFirstFileStandingDecidesTheSourceEvenWhenItIsEmpty) {
  enum class Stands { Nothing, Empty, Good, Folder };
  // What stands at the two paths, and what must come of it. The height helps tell the outcomes
  // apart: 3 for the PNG, 64 for the SVG, and the default size for a placeholder or an unreadable
  // file. Since those last two share a height, source and warned are needed to separate them.
  struct Case {
    Stands png, svg;
    ArtCatalog::Source source;
    int height;
    bool warned;
  };
  // The last row is the least obvious: an empty PNG beside a good SVG is still the source, with a
  // warning, and the SVG is not used as a fallback.
  const Case cases[] = {
      {Stands::Nothing, Stands::Nothing, ArtCatalog::Source::Placeholder, ArtCatalog::DEFAULT_SIZE, false},
      {Stands::Folder, Stands::Folder, ArtCatalog::Source::Placeholder, ArtCatalog::DEFAULT_SIZE, false},
      {Stands::Nothing, Stands::Good, ArtCatalog::Source::Svg, 64, false},
      {Stands::Folder, Stands::Good, ArtCatalog::Source::Svg, 64, false},
      {Stands::Nothing, Stands::Empty, ArtCatalog::Source::Svg, ArtCatalog::DEFAULT_SIZE, true},
      {Stands::Good, Stands::Good, ArtCatalog::Source::Png, 3, false},
      {Stands::Good, Stands::Nothing, ArtCatalog::Source::Png, 3, false},
      {Stands::Empty, Stands::Good, ArtCatalog::Source::Png, ArtCatalog::DEFAULT_SIZE, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A new name for each row keeps cached sprites and files of earlier rows out of the result.
    const std::string name = "case" + std::to_string(n++);
    // Nothing matches no branch and leaves the path free. The PNG branch does not create the art
    // folder itself; an earlier row has done so by the time one gets here. A failed ASSERT inside
    // the lambda leaves only the lambda, not the test.
    auto put = [&](Stands what, const char* ext) {
      const fs::path p = dir.Path() / "art" / (name + "." + ext);
      if (what == Stands::Empty) WriteFile(p, "");
      if (what == Stands::Folder) fs::create_directories(p);
      if (what == Stands::Good && std::string(ext) == "png") {
        ASSERT_TRUE(SavePng(Image(3, 3, Color{1, 0, 0, 1}), p).Ok());
      }
      if (what == Stands::Good && std::string(ext) == "svg") {
        // Drawn to fit the default square: 128 by 64.
        WriteFile(p, R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="32" viewBox="0 0 64 32">)"
                     R"(<rect width="64" height="32" fill="#0f0"/></svg>)");
      }
    };
    put(c.png, "png");
    put(c.svg, "svg");
    // Starts after the files are in place, so it hears only the catalogue. No pixels are read
    // below, so the warning must come from naming and sizing the sprite.
    test::LogCapture log;
    SpriteRef sprite = Art().Sprite(name);
    EXPECT_EQ(Art().SourceOf(name), c.source) << name;
    EXPECT_EQ(sprite->texture->Height(), c.height) << name;
    EXPECT_EQ(log.Problems() > 0, c.warned) << name << ": " << log.Text();
  }
}

TEST_F(ArtCatalogTest, BrokenFilesAndHostileNamesStillGiveSprites) {
  WriteFile(dir.Path() / "art" / "broken.png", "not a png");
  WriteFile(dir.Path() / "art" / "broken.json", "{not json");
  // Valid JSON with unusable values: a pivot of the wrong type, a negative and an enormous size,
  // and a scale of 0 that would divide by zero when sizes are converted to units. The size must
  // fall back to the default and the scale must end up positive.
  WriteFile(dir.Path() / "art" / "wrong.json", R"({"pivot": "middle", "size": [-5, 1e12], "pixelsPerUnit": 0})");
  // Besides the two names with bad files, these are names that do not map to a plain path under
  // the art folder: one climbing out of it, an empty one, an absolute one and one with a
  // backslash.
  const char* names[] = {"broken", "wrong", "../escape", "", "/etc/passwd", "a\\b"};
  for (const char* name : names) {
    SpriteRef s = Art().Sprite(name);
    ASSERT_TRUE(s && s->texture) << name;
    EXPECT_FALSE(s->texture->Pixels().Empty()) << name;
    EXPECT_GT(s->pixelsPerUnit, 0) << name;
  }
  EXPECT_EQ(Art().Sprite("wrong")->texture->Width(), ArtCatalog::DEFAULT_SIZE);
}

// Naming a sprite sizes it; only reading its pixels draws it, once, and then whole.
TEST_F(ArtCatalogTest, SpritesAreDrawnWhenFirstReadNotWhenNamed) {
  WriteFile(dir.Path() / "art" / "tall.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="128" viewBox="0 0 96 128">)"
            R"(<rect x="0" y="0" width="96" height="128" fill="#00ff00"/></svg>)");
  WriteFile(dir.Path() / "art" / "sizeless.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>)");
  Art().RegisterPlaceholder("panel", PlaceholderShape::Panel, Color{0.9f, 0.9f, 0.9f, 1});
  SpriteRef tall = Art().Sprite("tall");
  SpriteRef panel = Art().Sprite("panel");
  SpriteRef box = Art().Sprite("some_box");
  // The count runs 0, 1, 2, 2, 3 through this test: nothing for naming the first three, one for
  // naming "sizeless", one for reading "tall", nothing for reading it again, and one for reading
  // the box. The panel is never drawn, though its border is already known.
  EXPECT_EQ(Art().DrawnCount(), 0);
  EXPECT_EQ(tall->rect.width, 96);
  EXPECT_EQ(tall->rect.height, 128);
  EXPECT_TRUE(panel->HasBorder());
  EXPECT_FALSE(tall->texture->HasPixels());
  // A document without its own size is only known by drawing it.
  Art().Sprite("sizeless");
  EXPECT_EQ(Art().DrawnCount(), 1);

  const Image& pixels = tall->texture->Pixels();
  EXPECT_EQ(Art().DrawnCount(), 2);
  ASSERT_EQ(pixels.width, 96);
  ASSERT_EQ(pixels.height, 128);
  ASSERT_EQ(pixels.rgba.size(), 96u * 128u * 4u);
  EXPECT_EQ(pixels.GetPixel(48, 64), Color(0, 1, 0, 1));
  tall->texture->Pixels();
  EXPECT_EQ(Art().DrawnCount(), 2) << "drawn once";
  EXPECT_GT(CoverageIn(box->texture->Pixels(), {8, 8, 112, 112}), 0.95f);
  EXPECT_EQ(Art().DrawnCount(), 3);
}

TEST_F(ArtCatalogTest, DumpArtWritesEveryKnownName) {
  fs::create_directories(dir.Path() / "art");
  ASSERT_TRUE(SavePng(Image(2, 2, Color::White()), dir.Path() / "art" / "file_art.png").Ok());
  Art().RegisterPlaceholder("registered", PlaceholderShape::Star, Color{1, 1, 0, 1}, "R");
  Art().Sprite("asked_for");
  // Joined to the dump folder, this name would land one level up, at outside.png in out. It must
  // be missing both there and in the index.
  Art().Sprite("../outside");
  test::TempDir out;
  ASSERT_TRUE(Art().DumpArt(out.Path() / "dump").Ok());
  // A name can become known in three ways: by a file in the art folder, by registration, or by
  // having been asked for. The dump must cover them all.
  for (const char* name : {"file_art", "registered", "asked_for"}) {
    EXPECT_TRUE(fs::exists(out.Path() / "dump" / (std::string(name) + ".png"))) << name;
  }
  EXPECT_FALSE(fs::exists(out.Path() / "outside.png"));
  std::ifstream in(out.Path() / "dump" / "file_art.png", std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  auto back = DecodeImage(bytes);
  ASSERT_TRUE(back.Ok());
  EXPECT_EQ(back->width, 2);

  std::ifstream indexFile(out.Path() / "dump" / "index.json");
  const std::string indexText{std::istreambuf_iterator<char>(indexFile), std::istreambuf_iterator<char>()};
  auto index = codec::ParseJson(indexText);
  ASSERT_TRUE(index.Ok()) << index.ErrorText();
  EXPECT_EQ((*index)["file_art"]["source"], "file");
  EXPECT_EQ((*index)["file_art"]["file"], "art/file_art.png");
  EXPECT_EQ((*index)["registered"]["source"], "placeholder");
  EXPECT_EQ((*index)["asked_for"]["source"], "placeholder");
  EXPECT_FALSE(index->contains("../outside"));
  for (const auto& [name, entry] : index->items()) {
    EXPECT_TRUE(fs::exists(out.Path() / "dump" / entry["image"].get<std::string>())) << name;
  }
}

// The shipped chip art: every piece rasterises, is solid at its centre and clear at a corner, and
// the six colours have six different silhouettes.
TEST(ChipArt, ShippedSvgsRenderWithDistinctSilhouettes) {
  const char* source = std::getenv("CHIPFALL_SOURCE_DIR");
  // Without the variable, the content folder is looked up relative to the working directory.
  fs::path root = source ? fs::path(source) / "content" : fs::path("content");
  ASSERT_TRUE(fs::exists(root / "art" / "chip_red.svg")) << "set CHIPFALL_SOURCE_DIR";
  Content::SetRoot(root);
  Runtime runtime;
  auto& art = ArtCatalog::Get();
  const char* all[] = {"chip_red",  "chip_orange", "chip_yellow", "chip_green",   "chip_blue", "chip_purple",
                       "chip_bomb", "chip_line_h", "chip_line_v", "chip_rainbow", "chip_2x2"};
  fs::path shots = test::ArtifactDir() / "chip_art";
  fs::create_directories(shots);
  for (const char* name : all) {
    EXPECT_EQ(art.SourceOf(name), ArtCatalog::Source::Svg) << name;
    const Image& img = art.Sprite(name)->texture->Pixels();
    ASSERT_EQ(img.width, 128) << name;
    // The central block holds 256 pixels, so at least 254 of them must be solid.
    EXPECT_GT(CoverageIn(img, {56, 56, 16, 16}), 0.99f) << name;
    EXPECT_LT(img.GetPixel(1, 1).a, 0.1f) << name;
    EXPECT_TRUE(SavePng(img, shots / (std::string(name) + ".png")).Ok());
  }
  // Silhouettes compared as alpha masks: any two colours differ in a clear share of their pixels
  // (a circle and a hexagon, the closest pair, differ in about 6%).
  const int colours = 6;
  // Relies on the six colours being the first six entries of the list above. Each unordered pair
  // is compared once, 15 in all.
  for (int i = 0; i < colours; ++i) {
    for (int j = i + 1; j < colours; ++j) {
      const Image& a = art.Sprite(all[i])->texture->Pixels();
      const Image& b = art.Sprite(all[j])->texture->Pixels();
      int differ = 0;
      // Indexes both images by the size of the first, so the two must have equal dimensions.
      for (size_t k = 3; k < a.rgba.size(); k += 4) differ += (a.rgba[k] > 127) != (b.rgba[k] > 127) ? 1 : 0;
      // 16384 / 25 is 655 pixels, about 4% of the picture, which sits below the 6% of the closest
      // pair.
      EXPECT_GT(differ, 128 * 128 / 25) << all[i] << " vs " << all[j];
    }
  }
  Content::SetRoot({});
}

}  // namespace
}  // namespace engine
