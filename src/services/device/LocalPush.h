#pragma once

#include <string>
#include <vector>

namespace game {

// Local notifications through the game's Android plug-in, with the ids scheduled in this
// process. Nothing in the game schedules one yet; off Android the calls reach the native bridge,
// which keeps them.
class LocalPush {
 public:
  static inline bool isInit = false;
  // Whether the plug-in class has been opened.
  static inline bool Notification_Class = false;
  // The engine's main Android activity, passed with every notification.
  static inline std::string classname = "com.chipfall.GameActivity";
  static inline const std::string packageName = "com.brenvolt.localpush.LocalNotification";
  static inline std::vector<int> ID;

  static void Init_Notification();
  // Nothing before Init_Notification or for an id already scheduled in this process.
  static void SetNotification(int id, const std::string& ticker, const std::string& title, const std::string& body,
                              int second);
  // The id stays listed, so it cannot be scheduled again in this process.
  static void DeleteNotification(int id);
  static void DeleteAllNotification();
  static void CheckLocalPushOpend();

  static void Reset();
};

}  // namespace game
