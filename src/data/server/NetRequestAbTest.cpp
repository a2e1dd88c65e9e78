#include "data/server/NetRequestAbTest.h"

#include <memory>
#include <utility>

#include "data/server/NetworkManager.h"
#include "data/server/PacketBase.h"
#include "data/server/WebCommand.h"

namespace game {

void NetRequestAbTest::Request(Callback callback) {
  // A forwarding callback of the builder's own, so the reply reaches the caller whatever became
  // of the caller's object.
  WebCommand<ResPacketAbTest>::NetReqCompleteHandler forward;
  if (callback) forward = [callback = std::move(callback)](const ResPacketAbTest* reply) { callback(reply); };
  auto cmd = WebCommand<ResPacketAbTest>::MakeForm(SUB_URL, std::make_shared<ReqPacketBase>(), std::move(forward),
                                                   false, false, false);
  NetworkManager::Instance().PushWebCommand(std::move(cmd));
}

}  // namespace game
