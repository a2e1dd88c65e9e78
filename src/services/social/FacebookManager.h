#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/util/MonoSingleton.h"
#include "economy/shop/ProductInfo.h"
#include "economy/shop/StoreService.h"
#include "engine/codec/Json.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RawImage.h"
#include "services/analytics/AppEventManager.h"
#include "services/social/ISocialSdk.h"

namespace game {

struct FB_Friends_Pictrue_Data {
  bool is_silhouette = false;
  std::string url;
};
struct FB_Friends_Picture {
  FB_Friends_Pictrue_Data data;
};
struct FB_Friends_Data {
  std::string first_name;
  std::string id;
  FB_Friends_Picture picture;
};
struct FB_Friends {
  std::vector<FB_Friends_Data> data;
};
struct FB_Request {
  std::string request;
  std::vector<std::string> to;
};
ENGINE_RECORD(FB_Friends_Pictrue_Data, is_silhouette, url)
ENGINE_RECORD(FB_Friends_Picture, data)
ENGINE_RECORD(FB_Friends_Data, first_name, id, picture)
ENGINE_RECORD(FB_Friends, data)
ENGINE_RECORD(FB_Request, request, to)

// The social login: the SDK's start and app activation (again at every resume), log in and out
// from the settings popup, and the access token every request packet to the game server carries.
// Also friend lists, app requests, permissions, the player's names and profile pictures for
// interface controls, and the payments of a build that runs in the social network's web canvas.
class FacebookManager : public MonoSingleton<FacebookManager> {
 public:
  using GraphCallback = std::function<void(const SocialResult&)>;
  // A canvas purchase has no store record: the success handler gets none.
  using PurchaseSuccess = std::function<void(const StorePurchase*)>;
  using PurchaseFail = std::function<void(PurchaseFailureReason)>;

  static constexpr const char* PURCHASE_ACTION = "purchaseiap";
  static constexpr const char* UNKNOWN_PRODUCT_MONEY = "$0.01";
  static constexpr std::size_t MAX_PURCHASE_TOKEN_LENGTH = 512;

  static constexpr int MAX_USER_ID_LENGTH = 32;
  // A profile picture larger than this is refused before it is decoded.
  static constexpr std::size_t MAX_PICTURE_BYTES = 1024 * 1024;
  static constexpr float PICTURE_POLL_SECONDS = 0.1f;
  static constexpr float PUSH_EVENT_DELAY_SECONDS = 1;

  // None when logged out (request packets send "" then).
  static inline std::optional<std::string> fbAccessToken;
  static inline std::string FBName;
  static inline std::string FBFullName;

  // The SDK the next created manager uses; without one it makes the local SDK of this build.
  static void UseSdk(std::shared_ptr<ISocialSdk> sdk);

  std::function<void()> CallAPI_AppRequest_CallBack;
  std::function<void(const FB_Friends&)> CallAPI_friends_CallBack;
  std::function<void(const FB_Friends&)> CallAPI_invitable_friends_CallBack;
  bool IsInitTrying = false;
  bool isLoadingProfileImage = false;
  bool IsLogin = false;
  bool Permission_Publish_Actions = false;
  bool Permission_User_Friends = false;

  // Canvas payments. The payment result's "signed_request" cannot be checked without the app
  // secret, which no client may hold, so no flow of this build calls them.
  std::vector<ProductInfo> _listProductInfo;
  std::string purchaseTargetProductID;
  PurchaseSuccess onPurchaseSuccess;
  PurchaseFail onPurchaseFail;

  void CallFBLogin(AppEventManager::FacebookLoginFromWhere fbLoginWhere);
  void OnInitComplete();
  void CallFBLogout();
  void CallFBInit();
  void CheckPermissions_Init();
  void CheckPermissions_CallFBLogin();
  void GetPermission_PublishActions();
  void GetPermission_UserFriends(AppEventManager::GetPermissionAccessedBy accessedBy);
  void CallAPI_friends(std::function<void(const FB_Friends&)> callback);
  void CallAPI_invitable_friends(std::function<void(const FB_Friends&)> callback);
  void CallAPI_friends_ForGameInfo();
  void CallAPI_AppRequest(const std::vector<std::string>& to, const std::string& title, const std::string& message,
                          int sendType, std::function<void()> callback);
  void CallAPI_GetPlayerName(GraphCallback callback = {});
  void CallAPI_GetUserFullName(const std::string& userId = {}, GraphCallback callback = {});
  void ReserveDownloadProfileImage(const std::string& userId, const std::string& pictureUrl, engine::RawImage* target);
  void CancelReserveDownloadProfileImage(engine::RawImage* target);
  bool CanIDownloadImage() const { return !isLoadingProfileImage; }
  // The picture's address: the graph host, "/<id>/picture", "?g" and the size and type asked for.
  // The access token is never part of it (an address ends up in logs and error texts); a picture
  // request to the graph host carries the token in its Authorization header instead.
  static std::string GetPictureURL(const std::string& userId, std::optional<int> width = {},
                                   std::optional<int> height = {}, const std::string& type = {}, bool secure = true);
  void waitSendAppEventPushRemoteNoti(std::string pushId, std::string title, std::string message,
                                      std::map<std::string, std::string> data);

  // The reply listing the app's products replaces the list; an error reply, or one without
  // "data", leaves it. An element lacking a key, or whose cents are not a whole number, is
  // skipped.
  void CallbackProductList(const SocialResult& reply);
  const ProductInfo* GetProductInfo(const std::string& productID) const;
  // The product's price, "$0.01" for a product the list does not hold.
  std::string GetProductMoneyString(const std::string& productID) const;
  void PurchaseItem(const std::string& productID, PurchaseSuccess success, PurchaseFail fail);
  // A result is a purchase only for the product asked for; every other result fails once.
  void CallbackInAppResult(const SocialResult& result);
  // Consumes the bought product named by the result's "purchase_token"; a token that is not 1 to
  // 512 letters, digits, "-", "_" or "." is never put into a path.
  void Consume(const engine::Json& resultDictionary);
  void Restore();
  static bool IsValidPurchaseToken(const std::string& token);

  // The social network's user ids name cache files, so only all-digit ids of bounded length are
  // taken.
  static bool IsValidUserId(const std::string& userId);
  // A good reply: no SDK error and none of "error_code", "cancelled", "error" in its JSON.
  static bool IsGoodReply(const SocialResult& result);
  // Whether the permissions reply grants `permission`, as the exact compact object
  // {"permission":"<name>","status":"granted"}.
  static bool HasGrantedPermission(const std::string& rawReply, const std::string& permission);

  ISocialSdk& Sdk() { return *sdk_; }
  bool IsReserved(const engine::RawImage* target) const;

 protected:
  void OnCreate() override;
  void OnAppPause(bool paused) override;

 private:
  void InitThenActivate();
  void LoginCallback(const SocialResult& result);
  void CheckPermissions(bool loginVariant);
  void OnPermissionsReply(const SocialResult& result, bool loginVariant);
  void AskPermission(bool publish);
  void OnNameReply(const SocialResult& result, const char* replyKey, const char* suffix, std::string* field);
  void FetchFriends(const std::string& query, std::function<void(const FB_Friends&)> callback, bool hideLoading);
  std::string CurrentUserId() const;
  engine::Routine WaitPushEvent(std::string pushId, std::string title, std::string message,
                                std::map<std::string, std::string> data);
  engine::Routine LoadProfileImage(std::string userId, std::string pictureUrl, engine::RawImage* key);

  struct Reservation {
    const engine::RawImage* key;
    engine::Ref<engine::RawImage> target;
  };
  std::vector<Reservation> dicLoadProfileImages;
  std::shared_ptr<ISocialSdk> sdk_;
};

}  // namespace game
