/*
 * Holds the one process-wide profile and the listeners that follow it. A listener hears the
 * current profile while being added, then again on each SetCurrent.
 */
#include "engine/platform/PlatformProfile.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {

struct ProfileState {
  PlatformProfile current;
  std::vector<std::pair<int, PlatformProfile::Listener>> listeners;
  int nextId = 1;
};

// Built on first use, so static initialisers elsewhere may already call in.
ProfileState& S() {
  static ProfileState s;
  return s;
}

}  // namespace

const PlatformProfile& PlatformProfile::Current() { return S().current; }

void PlatformProfile::SetCurrent(PlatformProfile profile) {
  S().current = std::move(profile);
  // A copy: a listener may add or remove listeners.
  auto listeners = S().listeners;
  // Reads the current profile afresh per call: if a listener sets another one, those after it get
  // the newer.
  for (auto& [id, fn] : listeners) fn(S().current);
}

int PlatformProfile::AddListener(Listener listener) {
  int id = S().nextId++;
  listener(S().current);
  S().listeners.emplace_back(id, std::move(listener));
  return id;
}

void PlatformProfile::RemoveListener(int id) {
  auto& l = S().listeners;
  l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& p) { return p.first == id; }), l.end());
}

}  // namespace engine
