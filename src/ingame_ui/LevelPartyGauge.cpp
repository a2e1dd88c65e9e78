/*
 * Connects the party-time event's stored state and settings to a gauge object placed in a popup.
 * The caller keeps the gauge that Place returns, turns it on itself and hands its reference to
 * Release when done. NextStep is plain arithmetic and touches neither the gauge nor the stored
 * state.
 */
#include "ingame_ui/LevelPartyGauge.h"

#include <algorithm>
#include <memory>

#include "data/content/ResourcesManager.h"
#include "data/player/PlayerDataManager.h"
#include "economy/events/AbstractServerData.h"
#include "economy/events/AbstractUserEventLocalData.h"
#include "economy/events/CommonServerDataTable.h"
#include "economy/events/CommonUserLocalData.h"
#include "economy/events/PartyTimeGauge.h"
#include "engine/tween/Targets.h"

namespace game::LevelPartyGauge {

// Null when the registry is absent, is of another class or holds no party-time entry, so callers
// test the result before use.
UserLocalPartyTime* State() {
  auto registry = std::dynamic_pointer_cast<CommonUserLocalData>(PlayerDataManager::Instance().commonUserLocalData);
  return registry ? registry->GetData<UserLocalPartyTime>() : nullptr;
}

bool Shown() {
  const UserLocalPartyTime* state = State();
  const ServerDataPartyTime* server = CommonServerDataTable::Instance().GetData<ServerDataPartyTime>();
  return state != nullptr && state->IsEventOn && server != nullptr && server->IsExistIcon();
}

PartyTimeGauge* Place(engine::Entity& parent, float y) {
  const ServerDataPartyTime* server = CommonServerDataTable::Instance().GetData<ServerDataPartyTime>();
  if (server == nullptr) return nullptr;
  PrefabResource* prefab =
      ResourcesManager::Instance().CreatePrefabResource(ServerDataPartyTime::PrefabsTimeGauge, server->Path());
  engine::Entity* made = prefab != nullptr ? prefab->Instantiate(&parent.GetTransform()) : nullptr;
  if (made == nullptr) return nullptr;
  auto* gauge = made->GetComponent<PartyTimeGauge>();
  if (gauge == nullptr) {
    // A template without the gauge component is removed again, so a failed call leaves no stray
    // object under the parent.
    engine::Object::Destroy(made);
    return nullptr;
  }
  made->SetActive(false);
  made->GetTransform().SetLocalPosition({0, y, 0});
  made->GetTransform().SetLocalScale({1, 1, 1});
  return gauge;
}

void Release(engine::Ref<PartyTimeGauge>& gauge) {
  PartyTimeGauge* g = gauge.Get();
  // The caller's reference is emptied before the teardown, which works on the local pointer; a
  // second call finds nothing to do.
  gauge = {};
  if (g == nullptr) return;
  // Tweens in the gauge's tree stop first, so none is left driving an object that is being
  // destroyed.
  engine::tw::KillAllInTree(g->GetEntity());
  g->UnAttack();
  engine::Object::Destroy(&g->GetEntity());
}

// With step 2 and current level 15, having played level 14 gives 3, capped at the maximum; having
// played level 9 leaves it at 2.
int NextStep(int step, int levelPlayed, int currentLevel) {
  if (levelPlayed + 1 != currentLevel) return step;
  return std::min(step + 1, ServerDataPartyTime::MAXACHIEVEMENTGOALCOUNT);
}

}  // namespace game::LevelPartyGauge
