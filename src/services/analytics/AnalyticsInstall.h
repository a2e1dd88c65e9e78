#pragma once

#include <filesystem>

namespace game {

// The analytics services of this build: the event log in the data folder (kept in memory when
// there is none) behind the analytics and attribution interfaces, and the analytics starter.
void InstallAnalytics(const std::filesystem::path& dataDir);

}  // namespace game
