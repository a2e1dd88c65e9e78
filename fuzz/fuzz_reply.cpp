#include <cstddef>
#include <cstdint>
#include <string>

#include "data/server/ResPackets.h"
#include "data/server/WebCommand.h"

// Server reply decoding: plain and gzip bodies into the richest reply records. Any bytes give a
// record or none, never a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  game::WebCommand<game::ResPacketLoadGameTable> plain;
  plain.SetResponseStringData(text);
  game::WebCommand<game::ResPacketUserCSReward> zipped;
  zipped.IsRetComressed = true;
  zipped.SetResponseByteData(engine::codec::Bytes(data, data + size));
  return 0;
}
