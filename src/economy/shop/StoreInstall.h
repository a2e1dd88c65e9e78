#pragma once

#include <filesystem>

namespace game {

// The purchase manager's start with this build's store, the local one, whose unconfirmed
// purchases live in the data folder (in the process only without one). The manager wakes and
// starts the store's initialisation at once, as on a phone. The shop's grants and popups are
// installed first.
void InstallStore(const std::filesystem::path& dataDir);

}  // namespace game
