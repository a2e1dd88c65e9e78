/*
 * Schedules and cancels local notifications by passing static calls to the native bridge.
 * Scheduling and cancelling do nothing until isInit is set, and the ID list is what blocks
 * duplicates and drives the cancel-all.
 */
#include "services/device/LocalPush.h"

#include <algorithm>
#include <cstdint>

#include "services/device/NativeBridge.h"

namespace game {

void LocalPush::Init_Notification() {
  isInit = true;
  Notification_Class = true;
}

void LocalPush::SetNotification(int id, const std::string& ticker, const std::string& title, const std::string& body,
                                int second) {
  if (!isInit || std::find(ID.begin(), ID.end(), id) != ID.end()) return;
  ID.push_back(id);
  // Widened before multiplying: 30 days is 2592000 seconds, and 2592000000 ms would overflow a
  // 32-bit int.
  const std::int64_t delayMs = static_cast<std::int64_t>(second) * 1000;
  NativeBridge::Get().CallStatic(packageName, "SetLocalNoti",
                                 {classname, std::int32_t{id}, ticker, title, body, delayMs});
}

void LocalPush::DeleteNotification(int id) {
  if (isInit) NativeBridge::Get().CallStatic(packageName, "CancelLocalNoti", {std::int32_t{id}});
}

void LocalPush::DeleteAllNotification() {
  if (!isInit) return;
  NativeBridge::Get().CallStatic(packageName, "DeleteNotiBar");
  // Ids cancelled one by one are still listed, so they are cancelled again here. Clearing the list
  // afterwards lets them be scheduled anew.
  for (int id : ID) NativeBridge::Get().CallStatic(packageName, "CancelLocalNoti", {std::int32_t{id}});
  ID.clear();
}

void LocalPush::CheckLocalPushOpend() {
  if (!NativeBridge::Get().isAndroid) return;
  Notification_Class = true;
  NativeBridge::Get().CallStatic(packageName, "ResumeEvent");
}

void LocalPush::Reset() {
  isInit = false;
  Notification_Class = false;
  ID.clear();
}

}  // namespace game
