#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace game {

// One argument of a static Java call, in the Java types the plug-ins take.
using NativeArg = std::variant<bool, std::int32_t, std::int64_t, float, std::string>;

struct NativeCall {
  std::string className;
  std::string method;
  std::vector<NativeArg> args;

  bool operator==(const NativeCall&) const = default;
};

// The engine's bridge to static methods of the game's Android plug-ins. This desktop build has no
// Java side, so the bridge keeps every call it is handed, in order, and answers with the Java
// defaults; the desktop's own handling of the clipboard and toasts lives in AndroidNativeUtils.
// `isAndroid` is what the bridges ask before calling: false here.
class NativeBridge {
 public:
  static NativeBridge& Get();

  bool isAndroid = false;

  void CallStatic(const std::string& className, const std::string& method, std::vector<NativeArg> args = {});
  std::int32_t CallStaticInt(const std::string& className, const std::string& method,
                             std::vector<NativeArg> args = {});
  std::string CallStaticText(const std::string& className, const std::string& method,
                             std::vector<NativeArg> args = {});

  const std::vector<NativeCall>& Calls() const { return calls_; }
  void Reset() { *this = NativeBridge{}; }

 private:
  std::vector<NativeCall> calls_;
};

}  // namespace game
