#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/art/Placeholder.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/render/Texture.h"

namespace engine {

// Sprites by name. A name resolves to content/art/<name>.png, else <name>.svg (rasterised at the
// wanted size), with an optional <name>.json {pivot:[x,y], pixelsPerUnit, border:[l,b,r,t],
// size:[w,h]}. With no file it gets a drawn placeholder: the look registered for the name, or a
// labelled box in a colour of its own. Every name works, and real art replaces a placeholder with
// no code change. One per Runtime; results are cached per name. A sprite is sized when named and
// drawn when its pixels are first read, so a run that shows nothing rasterises nothing.
class ArtCatalog {
 public:
  static constexpr int DEFAULT_SIZE = 128;
  static constexpr float DEFAULT_PIXELS_PER_UNIT = 100;

  enum class Source { Png, Svg, Placeholder };

  static ArtCatalog& Get();

  // Never null.
  SpriteRef Sprite(std::string_view name);
  // The look a name has while it has no art file; replaces an earlier registration.
  void RegisterPlaceholder(std::string name, PlaceholderShape shape, Color color, std::string label = {});
  Source SourceOf(std::string_view name) const;
  // Registered, file-backed and already asked-for names, sorted.
  std::vector<std::string> Names() const;
  // Writes every name of Names() as <dir>/<name>.png the way the game draws it (files and
  // placeholders alike), and <dir>/index.json: for each name its image, its "source" ("file" or
  // "placeholder") and, for a file, its path in the content folder. The folder is created.
  // Reports the first failure after trying them all.
  Status DumpArt(const std::filesystem::path& dir);
  // Forgets loaded sprites (the next request reads the files again).
  void ClearCache();
  // Changes whenever a sprite given out before may no longer be what Sprite() gives now (cache
  // cleared, a look registered over a loaded name, a new content root), so a caller may keep the
  // sprites it looked up while the stamp stays.
  std::uint64_t CacheStamp();
  int CachedCount() const { return static_cast<int>(cache_.size()); }
  // Pictures drawn so far (files rasterised or decoded, placeholders painted), over every sprite
  // this catalogue has given out.
  int DrawnCount() const { return *drawn_; }

 private:
  SpriteRef Build(const std::string& name) const;
  void FollowRoot();
  std::map<std::string, PlaceholderLook, std::less<>> looks_;
  std::map<std::string, SpriteRef, std::less<>> cache_;
  std::filesystem::path cachedRoot_;
  std::uint64_t cachedRootStamp_ = 0;
  std::uint64_t cacheStamp_ = 1;
  // Shared with the lazy textures, which may outlive the catalogue.
  std::shared_ptr<int> drawn_ = std::make_shared<int>(0);
};

}  // namespace engine
