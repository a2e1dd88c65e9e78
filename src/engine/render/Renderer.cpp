#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

namespace {
std::vector<std::string>& LayerNames() {
  static std::vector<std::string> names = {"Default"};
  return names;
}
std::vector<PersistentRef<Renderer>>& Registry() {
  static std::vector<PersistentRef<Renderer>> all;
  return all;
}
// Entries of renderers that died since the registry was last swept; they read null.
std::size_t g_deadInRegistry = 0;
}  // namespace

int SortingLayers::Id(std::string_view name) {
  auto& names = LayerNames();
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  names.emplace_back(name);
  return static_cast<int>(names.size()) - 1;
}

const std::string& SortingLayers::Name(int id) {
  auto& names = LayerNames();
  if (id < 0 || id >= static_cast<int>(names.size())) return names[0];
  return names[static_cast<size_t>(id)];
}

int SortingLayers::Order(int id) { return id; }
void SortingLayers::Register(std::string_view name) { Id(name); }
int SortingLayers::Count() { return static_cast<int>(LayerNames().size()); }

Renderer::Renderer() { Registry().emplace_back(this); }

Renderer::~Renderer() {
  // Sweeping the whole list on every death made each destroyed effect cost a pass over every
  // renderer; a dead entry reads null to every reader, so they go together once they are half.
  auto& all = Registry();
  if (++g_deadInRegistry * 2 < all.size()) return;
  g_deadInRegistry = 0;
  all.erase(std::remove_if(all.begin(), all.end(), [this](const PersistentRef<Renderer>& r) {
              Renderer* p = r.Get();
              return !p || p == this;
            }),
            all.end());
}

const std::vector<PersistentRef<Renderer>>& Renderer::All() { return Registry(); }

}  // namespace engine
