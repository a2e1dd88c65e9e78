#pragma once

#include <cstddef>

namespace test {

// The largest single request to the global allocator between StartWatchingAllocations and
// StopWatchingAllocations. The allocator of this test binary is replaced for it (every form of
// operator new and delete, so that whatever is allocated by one is freed by its partner).
void StartWatchingAllocations();
std::size_t StopWatchingAllocations();

}  // namespace test
