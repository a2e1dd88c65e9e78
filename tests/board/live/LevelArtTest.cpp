#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "board/live/ContentAssistant.h"
#include "engine/app/App.h"
#include "engine/art/ArtCatalog.h"
#include "engine/core/Entity.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Templates.h"
#include "support/HeadlessApp.h"

namespace game {
namespace {

// Every picture a template of a level draws, as it comes from its builder: the sprites of its
// renderers and the particle of its sprays, in the whole tree.
std::set<std::string> PicturesOf(const engine::Entity& e) {
  std::set<std::string> names;
  std::vector<engine::SpriteRenderer*> renderers;
  e.CollectInChildren(renderers, true);
  for (const auto* r : renderers) {
    if (r->sprite) names.insert(r->sprite->name);
  }
  std::vector<engine::ParticleSystem*> sprays;
  e.CollectInChildren(sprays, true);
  for (const auto* ps : sprays) {
    if (ps->sprite) names.insert(ps->sprite->name);
  }
  return names;
}

// A placeholder is for a name whose art is still to come; none of a level's pieces, effects,
// cells, layers and markers may still be one.
TEST(LevelArt, EveryTemplateOfALevelDrawsItsOwnArt) {
  engine::App app(::test::HeadlessGameConfig());
  ASSERT_TRUE(ContentAssistant::HasItem("SlotEmpty")) << "the level's templates are registered";
  engine::ArtCatalog& art = engine::ArtCatalog::Get();
  std::set<std::string> placeholders;
  int built = 0;
  for (const std::string& name : engine::Templates::Get().Names()) {
    engine::Entity* e = engine::Templates::Get().Build(name);
    if (e == nullptr) continue;
    ++built;
    for (const std::string& picture : PicturesOf(*e)) {
      if (art.SourceOf(picture) == engine::ArtCatalog::Source::Placeholder) placeholders.insert(name + " draws " + picture);
    }
    engine::Object::Destroy(e);
  }
  EXPECT_GT(built, 300);
  for (const std::string& p : placeholders) ADD_FAILURE() << p;
}

}  // namespace
}  // namespace game
