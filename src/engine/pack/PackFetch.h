#pragma once

#include <memory>
#include <string>

#include "engine/codec/Bytes.h"
#include "engine/core/Result.h"
#include "engine/pack/PackCache.h"
#include "engine/pack/PackSourcePolicy.h"
#include "engine/routine/Routine.h"

namespace engine::pack {

// What a fetch routine reports while it runs and when it ends. Shared, so whoever awaits the
// routine reads it afterwards.
struct FetchState {
  float progress = 0;
  bool done = false;
  Status status;
  codec::Bytes bytes;
  // The bytes came from the cache: nothing was downloaded.
  bool fromCache = false;
};

// Every pack file and manifest is refused above this size: a broken or hostile server must not
// fill the device.
inline constexpr std::size_t MAX_PACK_BYTES = std::size_t{512} << 20;

// Fetches `url` over the engine's HTTP client once the policy accepts it; any HTTP status but 200
// and any transport failure is an error. Nothing is cached.
Routine FetchUncached(PackSourcePolicy policy, std::string url, std::shared_ptr<FetchState> out);

// The pack `name` at version `sha256`: from the cache when it holds that version, else
// downloaded from `url`, checked against the hash and stored. Bytes that do not match the hash
// are refused with an error and never stored or handed out.
Routine FetchPack(PackCache cache, PackSourcePolicy policy, std::string url, std::string name, std::string sha256,
                  std::shared_ptr<FetchState> out);

}  // namespace engine::pack
