/*
 * Turns a name into a sprite and keeps it for later requests. Sprite() first checks whether the
 * content root has moved, then answers from the cache or calls Build(), which joins the optional
 * json settings with the png, the svg or a painted placeholder. Png pixels are decoded at once,
 * while svg and placeholder textures normally get just a size and a closure that paints them
 * later. The cache stamp ties the parts together: it goes up when cached sprites are dropped, so
 * callers holding sprites know to ask again. DumpArt() runs the same path over the known names and
 * saves the results.
 */
#include "engine/art/ArtCatalog.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <system_error>

#include "engine/codec/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/TextureIO.h"
#include "engine/scene/Content.h"

namespace engine {

namespace {

// Settings read from a name's json. A list left empty, or of the wrong length, counts as not given
// when the sprite is made.
struct ArtMeta {
  std::vector<float> pivot;
  std::vector<float> border;
  std::vector<float> size;
  float pixelsPerUnit = ArtCatalog::DEFAULT_PIXELS_PER_UNIT;
};

std::string ArtPath(std::string_view name, std::string_view ext) {
  std::string path;
  // The 5 extra characters are "art/" and the dot.
  path.reserve(name.size() + ext.size() + 5);
  path.append("art/").append(name).append(".").append(ext);
  return path;
}

// Checks the whole relative path rather than the bare name. An empty name is refused first, since
// it would otherwise become "art/.png".
bool SafeName(std::string_view name) { return !name.empty() && Content::IsSafePath(ArtPath(name, "png")); }

ArtMeta ReadMeta(const std::string& name) {
  ArtMeta meta;
  std::string text = Content::LoadText(ArtPath(name, "json"));
  // No text means no settings, which is normal for art without a json, so the defaults go back
  // without a warning.
  if (text.empty()) return meta;
  auto json = codec::ParseJson(text);
  if (!json) {
    LogWarning("art/" + name + ".json ignored: " + json.ErrorText());
    return meta;
  }
  codec::ReadField(*json, "pivot", meta.pivot);
  codec::ReadField(*json, "border", meta.border);
  codec::ReadField(*json, "size", meta.size);
  codec::ReadField(*json, "pixelsPerUnit", meta.pixelsPerUnit);
  // Written as a negated test so that NaN falls back to the default along with zero and negative
  // values.
  if (!(meta.pixelsPerUnit > 0)) meta.pixelsPerUnit = ArtCatalog::DEFAULT_PIXELS_PER_UNIT;
  return meta;
}

// The wanted pixel size: the json's, when it is sane.
void WantedSize(const ArtMeta& meta, int& w, int& h) {
  w = h = ArtCatalog::DEFAULT_SIZE;
  // Both sides must be in range or neither is used. Fractions are cut off, so [256, 64.9] gives
  // 256 x 64, while [256, 0] gives the default square. NaN fails the comparisons and also ends at
  // the default.
  if (meta.size.size() == 2 && meta.size[0] >= 1 && meta.size[1] >= 1 && meta.size[0] <= MAX_IMAGE_SIDE &&
      meta.size[1] <= MAX_IMAGE_SIDE) {
    w = static_cast<int>(meta.size[0]);
    h = static_cast<int>(meta.size[1]);
  }
}

SpriteRef MakeSprite(TexturePtr texture, const std::string& name, const ArtMeta& meta,
                     const float* defaultBorder = nullptr) {
  auto sprite = std::make_shared<engine::Sprite>();
  // The size has to be read before the next line moves the texture away.
  sprite->rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  sprite->texture = std::move(texture);
  sprite->name = name;
  sprite->pixelsPerUnit = meta.pixelsPerUnit;
  if (meta.pivot.size() == 2) sprite->pivot = {meta.pivot[0], meta.pivot[1]};
  // A border from the json wins over the caller's default, and its negative sides are raised to 0.
  if (meta.border.size() == 4) {
    for (int i = 0; i < 4; ++i) sprite->border[i] = std::max(0.0f, meta.border[static_cast<size_t>(i)]);
  } else if (defaultBorder) {
    for (int i = 0; i < 4; ++i) sprite->border[i] = defaultBorder[i];
  }
  return sprite;
}

std::string StemOf(const std::string& relPath) {
  std::filesystem::path p(relPath);
  return p.stem().string();
}

}  // namespace

// With a Runtime installed its own catalogue is used. Otherwise one static catalogue, made on
// first use, serves the whole process, and the two share no looks or sprites.
ArtCatalog& ArtCatalog::Get() {
  if (Runtime* rt = Runtime::Installed()) return rt->Service<ArtCatalog>();
  static ArtCatalog detached;
  return detached;
}

void ArtCatalog::RegisterPlaceholder(std::string name, PlaceholderShape shape, Color color, std::string label) {
  // The erase needs the name before the next line moves it into the map. The stamp goes up only if
  // a sprite had been built under the old look, as nobody can hold a stale one otherwise.
  if (cache_.erase(name) != 0) ++cacheStamp_;
  looks_[std::move(name)] = {shape, color, std::move(label)};
}

void ArtCatalog::ClearCache() {
  cache_.clear();
  ++cacheStamp_;
}

void ArtCatalog::FollowRoot() {
  // The path is built only when the root may have moved; a root set again to the same folder
  // keeps the loaded sprites.
  if (std::uint64_t stamp = Content::RootStamp(); stamp != cachedRootStamp_) {
    // The stamp is stored even when the path turns out the same, so the path is not built again on
    // the next call.
    cachedRootStamp_ = stamp;
    std::filesystem::path root = Content::Root();
    if (root != cachedRoot_) {
      cache_.clear();
      ++cacheStamp_;
      cachedRoot_ = std::move(root);
    }
  }
#ifndef NDEBUG
  // A kept stamp is proved right by the path itself in debug and sanitizer builds.
  else if (Content::Root() != cachedRoot_) {
    LogError("the art catalogue kept its sprites while the content root moved unseen");
    std::abort();
  }
#endif
}

std::uint64_t ArtCatalog::CacheStamp() {
  // The root is checked first, so a move shows in the stamp even if no sprite has been asked for
  // since.
  FollowRoot();
  return cacheStamp_;
}

namespace {

// A name already found safe is not judged again.
ArtCatalog::Source FileSource(std::string_view name, bool safe) {
  if (safe) {
    if (Content::Exists(ArtPath(name, "png"))) return ArtCatalog::Source::Png;
    if (Content::Exists(ArtPath(name, "svg"))) return ArtCatalog::Source::Svg;
  }
  return ArtCatalog::Source::Placeholder;
}

}  // namespace

// Judged by which file exists; the picture is not decoded here.
ArtCatalog::Source ArtCatalog::SourceOf(std::string_view name) const { return FileSource(name, SafeName(name)); }

SpriteRef ArtCatalog::Sprite(std::string_view name) {
  FollowRoot();
  // The map's transparent comparison lets a string_view be looked up without building a string, so
  // a cache hit copies no name.
  if (auto it = cache_.find(name); it != cache_.end()) return it->second;
  SpriteRef sprite = Build(std::string(name));
  cache_.emplace(std::string(name), sprite);
  return sprite;
}

// Does not touch the cache; Sprite() stores the result. An unsafe name never reaches the file
// reads and gets a placeholder of the default size.
SpriteRef ArtCatalog::Build(const std::string& name) const {
  const bool safe = SafeName(name);
  ArtMeta meta = safe ? ReadMeta(name) : ArtMeta{};
  int w = 0, h = 0;
  WantedSize(meta, w, h);
  PlaceholderLook look;
  if (auto it = looks_.find(name); it != looks_.end()) {
    look = it->second;
  } else {
    look.shape = PlaceholderShape::Box;
    look.color = ColorFromName(name);
    // A path-like name is labelled by its last part, which is what tells siblings apart.
    look.label = name.substr(name.find_last_of('/') == std::string::npos ? 0 : name.find_last_of('/') + 1);
  }
  // The closures below capture this local copy and not the catalogue, because a lazy texture may
  // be painted after the catalogue is gone.
  std::shared_ptr<int> drawn = drawn_;
  auto eager = [&](Image img) {
    ++*drawn;
    return Texture::Create(std::move(img), TextureFilter::Linear, name);
  };
  // The file found and read in one look each, png before svg.
  std::vector<std::uint8_t> bytes;
  Source source = Source::Placeholder;
  if (safe) {
    if (Content::LoadBytesIfExists(ArtPath(name, "png"), bytes))
      source = Source::Png;
    else if (Content::LoadBytesIfExists(ArtPath(name, "svg"), bytes))
      source = Source::Svg;
  }
#ifndef NDEBUG
  // Build() and FileSource() each spell out the png-before-svg order. Changing one without the
  // other stops a debug build here.
  if (source != FileSource(name, safe)) {
    LogError("art '" + name + "' was read from another source than the one it has");
    std::abort();
  }
#endif
  switch (source) {
    case Source::Png: {
      auto img = DecodeImage(bytes);
      if (img) return MakeSprite(eager(std::move(img).Value()), name, meta);
      // Leaving the switch leads to the placeholder code, which uses the wanted size.
      LogWarning("art/" + name + ".png unreadable (" + img.ErrorText() + "); drawing a placeholder");
      break;
    }
    case Source::Svg: {
      int sw = 0, sh = 0;
      // The size is needed now for the sprite's rect, while the costly rasterising waits until the
      // pixels are read.
      if (SvgRasterSize(bytes, w, h, sw, sh)) {
        auto draw = [bytes = std::move(bytes), w, h, sw, sh, look, name, drawn]() {
          ++*drawn;
          auto img = RasteriseSvg(bytes, w, h);
          // The texture has already promised sw x sh, so a picture of another size cannot be
          // accepted. The fallback is painted at that same size for the same reason.
          if (img && img->width == sw && img->height == sh) return std::move(img).Value();
          LogWarning("art/" + name + ".svg unreadable (" +
                     (img ? "not of its stated size" : img.ErrorText()) + "); drawing a placeholder");
          return DrawPlaceholder(look, sw, sh);
        };
        return MakeSprite(Texture::CreateLazy(sw, sh, std::move(draw), TextureFilter::Linear, name), name, meta);
      }
      // Reached when no size could be worked out beforehand. The bytes are still here, as they are
      // moved only inside the branch above.
      auto img = RasteriseSvg(bytes, w, h);
      if (img) return MakeSprite(eager(std::move(img).Value()), name, meta);
      LogWarning("art/" + name + ".svg unreadable (" + img.ErrorText() + "); drawing a placeholder");
      break;
    }
    case Source::Placeholder:
      break;
  }
  auto paint = [look, w, h, drawn]() {
    ++*drawn;
    return DrawPlaceholder(look, w, h);
  };
  TexturePtr texture = Texture::CreateLazy(std::max(1, w), std::max(1, h), std::move(paint), TextureFilter::Linear, name);
  // A panel is meant to be stretched, so it gets a 9-slice border that fits its painted corners:
  // 32 pixels a side at 128 x 128. A border in the json still replaces it.
  if (look.shape == PlaceholderShape::Panel) {
    auto b = static_cast<float>(PanelBorder(w, h));
    const float border[4] = {b, b, b, b};
    return MakeSprite(std::move(texture), name, meta, border);
  }
  return MakeSprite(std::move(texture), name, meta);
}

// The set both sorts the names and merges those found in more than one place.
std::vector<std::string> ArtCatalog::Names() const {
  std::set<std::string> names;
  for (const auto& [name, look] : looks_) names.insert(name);
  for (const auto& [name, sprite] : cache_) names.insert(name);
  for (const char* ext : {"png", "svg"}) {
    for (const auto& rel : Content::List("art", ext)) names.insert(StemOf(rel));
  }
  return {names.begin(), names.end()};
}

Status ArtCatalog::DumpArt(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return Error{"cannot create " + dir.string() + ": " + ec.message()};
  std::string firstError;
  int failures = 0;
  // Counts each failure but keeps the text of the first, so one bad file does not stop the rest.
  auto fail = [&](std::string text) {
    if (failures++ == 0) firstError = std::move(text);
  };
  // Which names have art of their own and which are drawn, so an artist sees what is missing.
  Json index = Json::object();
  // Names() returns a copy, so the Sprite() calls in the loop can add to the cache without
  // disturbing the iteration.
  for (const std::string& name : Names()) {
    // A name may come from data; it must not write outside the folder.
    if (!SafeName(name)) continue;
    SpriteRef sprite = Sprite(name);
    std::filesystem::path out = dir / (name + ".png");
    // A name may hold slashes, so its subfolder has to exist before the save.
    std::filesystem::create_directories(out.parent_path(), ec);
    // Reading the pixels is what makes a lazy texture paint itself.
    if (Status s = SavePng(sprite->texture->Pixels(), out); !s) fail(s.ErrorText());
    Json entry = Json::object();
    entry["image"] = name + ".png";
    switch (SourceOf(name)) {
      case Source::Png:
        entry["source"] = "file";
        entry["file"] = ArtPath(name, "png");
        break;
      case Source::Svg:
        entry["source"] = "file";
        entry["file"] = ArtPath(name, "svg");
        break;
      case Source::Placeholder:
        entry["source"] = "placeholder";
        break;
    }
    index[name] = std::move(entry);
  }
  {
    std::ofstream file(dir / "index.json", std::ios::binary | std::ios::trunc);
    file << codec::DumpJson(index, 2) << "\n";
    if (!file) fail("cannot write " + (dir / "index.json").string());
  }
  if (failures > 0) return Error{std::to_string(failures) + " art file(s) not written; first: " + firstError};
  return {};
}

}  // namespace engine
