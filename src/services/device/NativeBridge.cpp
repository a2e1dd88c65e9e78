/*
 * Records static plug-in calls in one process-wide list and answers with fixed defaults. The
 * variants that return a value go through CallStatic first, so their calls land in the same list
 * in calling order.
 */
#include "services/device/NativeBridge.h"

#include <utility>

namespace game {

NativeBridge& NativeBridge::Get() {
  static NativeBridge bridge;
  return bridge;
}

void NativeBridge::CallStatic(const std::string& className, const std::string& method, std::vector<NativeArg> args) {
  calls_.push_back({className, method, std::move(args)});
}

std::int32_t NativeBridge::CallStaticInt(const std::string& className, const std::string& method,
                                         std::vector<NativeArg> args) {
  CallStatic(className, method, std::move(args));
  // Zero is the fixed answer, whatever the method or arguments.
  return 0;
}

std::string NativeBridge::CallStaticText(const std::string& className, const std::string& method,
                                         std::vector<NativeArg> args) {
  CallStatic(className, method, std::move(args));
  return {};
}

}  // namespace game
