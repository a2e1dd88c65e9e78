/*
 * Drives the social session through one ISocialSdk: start-up, login and logout, permission
 * requests, Graph queries and profile pictures. OnCreate picks the SDK, which the other instance
 * methods rely on. SDK replies come back through callbacks that update the login and permission
 * flags, the static access token and the stored names. Callbacks that touch the manager hold an
 * engine::Ref to it, so a reply arriving after its destruction is dropped. Each picture request
 * runs as its own routine, and isLoadingProfileImage lets only one of them work at a time.
 */
#include "services/social/FacebookManager.h"

#include <algorithm>
#include <utility>

#include "data/player/PlayerDataManager.h"
#include "data/server/LocalDataManager.h"
#include "data/server/VorteGameSettings.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/UrlPolicy.h"
#include "engine/render/TextureIO.h"
#include "engine/scene/Content.h"
#include "engine/time/DateTime.h"
#include "engine/time/WallClock.h"
#include "services/analytics/AppEventTempBox.h"
#include "services/device/AndroidNativeUtils.h"
#include "services/social/LocalSocialSdk.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/UIManager.h"

namespace game {

namespace {

using Action = AppEventManager::GetPermissionActionType;

constexpr const char* PERMISSIONS_QUERY = "/me/permissions";
// Put after a user id to form a settings key: id 123 gives "123_FirstName", so the names of
// several accounts on one device stay apart.
constexpr const char* FIRST_NAME_SUFFIX = "_FirstName";
constexpr const char* FULL_NAME_SUFFIX = "_FullName";
constexpr const char* PICTURE_EXTENSION = ".jpg";

// A function-local static is built at first use, so UseSdk can run before any manager exists.
// OnCreate copies the pointer and leaves it here, so a later manager gets the same SDK.
std::shared_ptr<ISocialSdk>& PendingSdk() {
  static std::shared_ptr<ISocialSdk> sdk;
  return sdk;
}

// Gives nothing for malformed text and also for valid JSON whose top level is an array or a plain
// value, so callers can look up keys without checking the type first.
std::optional<engine::Json> ParseObject(const std::string& raw) {
  auto parsed = engine::codec::ParseJson(raw);
  if (!parsed.Ok() || !parsed->is_object()) return std::nullopt;
  return std::move(*parsed);
}

// Also false when the text is not a JSON object, so an unreadable login reply counts as having no
// error and no cancellation.
bool HasKey(const std::string& raw, const char* key) {
  std::optional<engine::Json> j = ParseObject(raw);
  return j && j->contains(key);
}

std::int32_t UnixNow() { return static_cast<std::int32_t>(engine::WallClock::Current().UnixSeconds()); }

void HideLoading() { UIManager::Instance().HideLoading(); }

engine::KeyValueStore& Settings() { return PlayerDataManager::Stores().Plain(); }

// Whether an accepted address goes to the configured graph host: scheme, host and port as libcurl
// reads them, so the token never follows a look-alike address.
bool IsGraphHost(const engine::AcceptedUrl& url) {
  // With no graph host configured no address can match, so the token goes nowhere.
  if (VorteGameSettings::SocialGraphHost.empty()) return false;
  auto graph = engine::CheckUrl(VorteGameSettings::SocialGraphHost);
  // All three parts must be equal. An http address on the same name as an https graph host differs
  // in scheme and is refused the token.
  return graph.Ok() && graph->scheme == url.scheme && graph->host == url.host && graph->port == url.port;
}

}  // namespace

// Takes effect at the next OnCreate; a manager that already exists keeps the SDK it started with.
void FacebookManager::UseSdk(std::shared_ptr<ISocialSdk> sdk) { PendingSdk() = std::move(sdk); }

void FacebookManager::OnCreate() {
  MonoSingleton<FacebookManager>::OnCreate();
  Permission_User_Friends = false;
  IsLogin = false;
  Permission_Publish_Actions = false;
  // The token is static and outlives a manager, so one left by an earlier manager has to be
  // dropped here.
  fbAccessToken.reset();
  // Must be set before InitThenActivate, which dereferences it.
  sdk_ = PendingSdk() ? PendingSdk() : std::make_shared<LocalSocialSdk>();
  InitThenActivate();
}

// Starts the SDK and reports the app as active, without reading the login state or the token.
// CallFBInit is the start that goes on to OnInitComplete.
void FacebookManager::InitThenActivate() {
  engine::Ref<FacebookManager> self(this);
  sdk_->Init(
      [self] {
        if (FacebookManager* m = self.Get()) m->sdk_->ActivateApp();
      },
      {});
}

// Runs for pause and resume alike, but only a resume acts. If the SDK has not finished starting by
// then, the start is tried again and activation follows from its callback.
void FacebookManager::OnAppPause(bool paused) {
  if (paused) return;
  if (sdk_->IsInitialized()) {
    sdk_->ActivateApp();
    return;
  }
  InitThenActivate();
}

// Empty without a token. The settings key is then the bare suffix, under which OnNameReply never
// stores a name because it needs a non-empty id.
std::string FacebookManager::CurrentUserId() const {
  std::optional<SocialAccessToken> token = sdk_->CurrentAccessToken();
  return token ? token->userId : std::string();
}

bool FacebookManager::IsGoodReply(const SocialResult& result) {
  if (result.SdkError()) return false;
  std::optional<engine::Json> j = ParseObject(result.rawResult);
  // A body that is not a JSON object still counts as good; FetchFriends then hands its callback an
  // empty list.
  if (!j) return true;
  // Only the presence of a key counts, not its value, so {"cancelled":false} is not a good reply
  // either.
  return !j->contains("error_code") && !j->contains("cancelled") && !j->contains("error");
}

// This is a plain text search. A space after a colon or another key order does not match and reads
// as not granted.
bool FacebookManager::HasGrantedPermission(const std::string& rawReply, const std::string& permission) {
  return rawReply.find("{\"permission\":\"" + permission + "\",\"status\":\"granted\"}") != std::string::npos;
}

// Digits alone rule out slashes and dots, so the id followed by ".jpg" is one plain file name and
// cannot lead out of the cache folder.
bool FacebookManager::IsValidUserId(const std::string& userId) {
  return !userId.empty() && userId.size() <= MAX_USER_ID_LENGTH &&
         std::all_of(userId.begin(), userId.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

void FacebookManager::CallFBLogin(AppEventManager::FacebookLoginFromWhere fbLoginWhere) {
  AppEventTempBox& box = AppEventManager::m_TempBox();
  box.fbLoginWhere = fbLoginWhere;
  // Keeps the permission as it stood before the dialog. OnPermissionsReply reads it later and
  // sends its answer event only if the permission was not held at this point.
  box.permissionUserFriends = Permission_User_Friends;
  box.permissionAccessedBy = AppEventManager::GetPermissionAccessedBy::AcceptDialog;
  AppEventManager::Instance().SendAppEventGetPermissionFriendList(Action::Impression);
  engine::Ref<FacebookManager> self(this);
  // The empty list asks for no named permission; user_friends is requested separately by
  // GetPermission_UserFriends.
  sdk_->LogInWithReadPermissions({}, [self](const SocialResult& result) {
    if (FacebookManager* m = self.Get()) m->LoginCallback(result);
  });
}

// An SDK error and a cancelled dialog end quietly, while an error in the reply opens a popup.
// Every path hides the loading screen, so a new early return has to do so too.
void FacebookManager::LoginCallback(const SocialResult& result) {
  if (result.SdkError()) {
    HideLoading();
    return;
  }
  if (HasKey(result.rawResult, "error_code") || HasKey(result.rawResult, "error")) {
    PopupManager::Instance().OpenCommonPopup(PopupType::PopupCommonAlarm, "Error", "Facebook login failed", {}, {}, {},
                                             true, false);
    HideLoading();
    return;
  }
  if (HasKey(result.rawResult, "cancelled")) {
    HideLoading();
    return;
  }
  // A reply without an error is not taken as proof of a login; the SDK's own state decides.
  IsLogin = sdk_->IsLoggedIn();
  if (IsLogin) {
    AppEventManager::Instance().startTimeAfterLogin = UnixNow();
    OnInitComplete();
  }
  HideLoading();
}

// Common end of the SDK start, the login and the login variant of the permission check. When
// nobody is logged in it opens a login, and LoginCallback comes back here only if that succeeded,
// so a refused login does not ask again in a loop.
void FacebookManager::OnInitComplete() {
  IsLogin = sdk_->IsLoggedIn();
  AppEventManager::m_TempBox().dateTimeLoadGame = engine::DateTime::Now();
  if (IsLogin) {
    AppEventManager::Instance().startTimeAfterLogin = UnixNow();
    std::optional<SocialAccessToken> token = sdk_->CurrentAccessToken();
    // A login without a current token gives an empty string rather than none; LoadProfileImage
    // sends no header for either.
    fbAccessToken = token ? token->tokenString : std::string();
  } else {
    IsLogin = false;
    CallFBLogin(AppEventManager::FacebookLoginFromWhere::ETC);
  }
  AndroidNativeUtils::CheckFBPushOpen();
}

void FacebookManager::CallFBLogout() {
  sdk_->LogOut();
  Permission_Publish_Actions = false;
  Permission_User_Friends = false;
  IsLogin = false;
  // CallFBInit leaves this flag set even after the start has completed, so clearing it here is
  // what lets CallFBInit run again after a logout.
  IsInitTrying = false;
  fbAccessToken.reset();
}

void FacebookManager::CallFBInit() {
  // Repeated calls are dropped, which keeps OnInitComplete from opening a second login while the
  // first is under way.
  if (IsInitTrying) return;
  IsInitTrying = true;
  engine::Ref<FacebookManager> self(this);
  sdk_->Init(
      [self] {
        if (FacebookManager* m = self.Get()) m->OnInitComplete();
      },
      {});
}

// The flags are only ever raised here: a permission missing from the reply leaves its flag as it
// was. OnCreate and CallFBLogout are what clear them.
void FacebookManager::OnPermissionsReply(const SocialResult& result, bool loginVariant) {
  if (!result.SdkError()) {
    if (HasGrantedPermission(result.rawResult, "publish_actions")) Permission_Publish_Actions = true;
    if (HasGrantedPermission(result.rawResult, "user_friends")) Permission_User_Friends = true;
    // With the permission already held before the dialog there was nothing to answer, so no event
    // is sent.
    if (loginVariant && !AppEventManager::m_TempBox().permissionUserFriends) {
      AppEventManager::Instance().SendAppEventGetPermissionFriendList(Permission_User_Friends ? Action::Response_Confirm
                                                                                              : Action::Response_Later);
    }
  }
  // Runs after an SDK error as well, so a failed permission query does not stop the login flow.
  if (loginVariant) OnInitComplete();
}

void FacebookManager::CheckPermissions_Init() { CheckPermissions(false); }

void FacebookManager::CheckPermissions_CallFBLogin() { CheckPermissions(true); }

void FacebookManager::CheckPermissions(bool loginVariant) {
  engine::Ref<FacebookManager> self(this);
  sdk_->GraphGet(PERMISSIONS_QUERY, [self, loginVariant](const SocialResult& result) {
    if (FacebookManager* m = self.Get()) m->OnPermissionsReply(result, loginVariant);
  });
  // Both name requests go out at once and do not wait for the permissions reply.
  CallAPI_GetPlayerName();
  CallAPI_GetUserFullName();
}

void FacebookManager::GetPermission_PublishActions() { AskPermission(true); }

void FacebookManager::GetPermission_UserFriends(AppEventManager::GetPermissionAccessedBy accessedBy) {
  AppEventManager::m_TempBox().permissionAccessedBy = accessedBy;
  AskPermission(false);
}

// Both permission requests share this path: remember the current flag, log in asking for the
// permission, query the permissions, then set the flag and send the answer event.
void FacebookManager::AskPermission(bool publish) {
  AppEventTempBox& box = AppEventManager::m_TempBox();
  AppEventManager& events = AppEventManager::Instance();
  if (publish) {
    box.permissionPublishActions = Permission_Publish_Actions;
    events.SendAppEventGetPermissionPublish(Action::Impression);
  } else {
    box.permissionUserFriends = Permission_User_Friends;
    events.SendAppEventGetPermissionFriendList(Action::Impression);
  }
  engine::Ref<FacebookManager> self(this);
  auto onPermissions = [self, publish](const SocialResult& reply) {
    FacebookManager* m = self.Get();
    if (m == nullptr) return;
    if (!reply.SdkError()) {
      AppEventTempBox& b = AppEventManager::m_TempBox();
      const char* name = publish ? "publish_actions" : "user_friends";
      bool& flag = publish ? m->Permission_Publish_Actions : m->Permission_User_Friends;
      Action action = Action::Response_Later;
      // The login reply is checked only for an SDK error; whether the permission was granted is
      // read from the permissions query. Without a grant the flag keeps its value and the answer
      // counts as later.
      if (HasGrantedPermission(reply.rawResult, name)) {
        flag = true;
        action = Action::Response_Confirm;
      }
      // Compares with the value saved before the dialog. If user_friends was false and is now
      // granted, Response_Confirm is sent; if it was already true, nothing is sent.
      if (!(publish ? b.permissionPublishActions : b.permissionUserFriends)) {
        if (publish) {
          AppEventManager::Instance().SendAppEventGetPermissionPublish(action);
        } else {
          AppEventManager::Instance().SendAppEventGetPermissionFriendList(action);
        }
      }
    }
    HideLoading();
  };
  // Takes its own copy of onPermissions, because AskPermission may have returned long before the
  // login is answered.
  auto onLogin = [self, onPermissions](const SocialResult& result) {
    FacebookManager* m = self.Get();
    if (m == nullptr) return;
    if (!result.SdkError()) m->sdk_->GraphGet(PERMISSIONS_QUERY, onPermissions);
    // Runs after a failed login too, where no permissions query follows that could hide the
    // loading screen.
    HideLoading();
  };
  if (publish) {
    sdk_->LogInWithPublishPermissions({"publish_actions"}, onLogin);
  } else {
    sdk_->LogInWithReadPermissions({"user_friends"}, onLogin);
  }
}

// The callback runs only for a good reply, so a caller is not told of a failure. The lambda uses
// nothing but its own captures and static functions, so it needs no reference to the manager.
void FacebookManager::FetchFriends(const std::string& query, std::function<void(const FB_Friends&)> callback,
                                   bool hideLoading) {
  sdk_->GraphGet(query, [callback = std::move(callback), hideLoading](const SocialResult& result) {
    if (IsGoodReply(result)) {
      FB_Friends friends;
      if (std::optional<engine::Json> j = ParseObject(result.rawResult)) FromJson(*j, friends);
      if (callback) callback(friends);
    }
    if (hideLoading) HideLoading();
  });
}

void FacebookManager::CallAPI_friends(std::function<void(const FB_Friends&)> callback) {
  // Copied before the argument is moved away below. The reply uses the callback travelling with
  // its own request, so a second call does not redirect the first one's answer.
  CallAPI_friends_CallBack = callback;
  FetchFriends("/me/friends?fields=id,name,first_name,picture&offset=0&width=50&height=50&limit=1000",
               std::move(callback), false);
}

// Unlike CallAPI_friends, this hides the loading screen when the reply arrives, good or bad.
void FacebookManager::CallAPI_invitable_friends(std::function<void(const FB_Friends&)> callback) {
  CallAPI_invitable_friends_CallBack = callback;
  FetchFriends("/me/invitable_friends?fields=id,name,first_name,picture&width=50&height=50&offset=0&limit=1000",
               std::move(callback), true);
}

void FacebookManager::CallAPI_friends_ForGameInfo() {
  FetchFriends("/me/friends?fields=id,name,first_name,picture&offset=0&limit=1000", {}, false);
}

void FacebookManager::CallAPI_AppRequest(const std::vector<std::string>& to, const std::string& title,
                                         const std::string& message, int /*sendType*/, std::function<void()> callback) {
  CallAPI_AppRequest_CallBack = callback;
  sdk_->AppRequest(message, to, title, [callback = std::move(callback)](const SocialResult& result) {
    // A failed or cancelled request hides the loading screen but does not run the callback.
    if (IsGoodReply(result) && callback) callback();
    HideLoading();
  });
}

void FacebookManager::OnNameReply(const SocialResult& result, const char* replyKey, const char* suffix,
                                  std::string* field) {
  if (result.SdkError() || result.rawResult.empty()) return;
  std::optional<engine::Json> j = ParseObject(result.rawResult);
  if (!j || !j->contains(replyKey)) return;
  std::string name;
  std::string id;
  engine::codec::ReadField(*j, replyKey, name);
  engine::codec::ReadField(*j, "id", id);
  // Filed under the id in the reply, not the current one, so a late answer still reaches the right
  // account's key.
  if (!id.empty()) Settings().SetText(id + suffix, name);
  const std::string current = CurrentUserId();
  if (field == &FBFullName) {
    engine::Log(engine::LogLevel::Debug,
                "full name reply " + result.rawResult + " name " + name + " id " + id + " current id " + current);
  }
  // Guards against an account change while the request was under way. A reply for id 100 arriving
  // when 200 is logged in is stored under "100_FirstName" but leaves FBName alone.
  if (id == current) *field = name;
}

// A stored name is used without a request, and the callback is then not called; it runs only for
// an actual reply, including a failed one.
void FacebookManager::CallAPI_GetPlayerName(GraphCallback callback) {
  FBName = Settings().GetText(CurrentUserId() + FIRST_NAME_SUFFIX, "");
  if (!FBName.empty()) return;
  engine::Ref<FacebookManager> self(this);
  sdk_->GraphGet("/me?fields=first_name", [self, callback = std::move(callback)](const SocialResult& result) {
    if (FacebookManager* m = self.Get()) m->OnNameReply(result, "first_name", FIRST_NAME_SUFFIX, &FBName);
    if (callback) callback(result);
  });
}

// Works like CallAPI_GetPlayerName and always asks for the logged-in user, whatever id is passed.
void FacebookManager::CallAPI_GetUserFullName(const std::string& /*userId*/, GraphCallback callback) {
  FBFullName = Settings().GetText(CurrentUserId() + FULL_NAME_SUFFIX, "");
  if (!FBFullName.empty()) return;
  engine::Ref<FacebookManager> self(this);
  sdk_->GraphGet("/me?fields=name", [self, callback = std::move(callback)](const SocialResult& result) {
    if (FacebookManager* m = self.Get()) m->OnNameReply(result, "name", FULL_NAME_SUFFIX, &FBFullName);
    if (callback) callback(result);
  });
}

std::string FacebookManager::GetPictureURL(const std::string& userId, std::optional<int> width,
                                           std::optional<int> height, const std::string& type, bool /*secure*/) {
  // The "?g" opens the query, so each option below can simply start with "&": id 123 with width 50
  // ends in "/123/picture?g&width=50". With no graph host the result starts with "/", which is how
  // LoadProfileImage recognises a fixture picture.
  std::string url = VorteGameSettings::SocialGraphHost + "/" + userId + "/picture?g";
  if (width) url += "&width=" + std::to_string(*width);
  if (height) url += "&height=" + std::to_string(*height);
  if (!type.empty()) url += "&type=" + type;
  return url;
}

// Compares addresses and never dereferences the pointer, so it may be asked about a control that
// has since been destroyed.
bool FacebookManager::IsReserved(const engine::RawImage* target) const {
  return std::any_of(dicLoadProfileImages.begin(), dicLoadProfileImages.end(),
                     [target](const Reservation& r) { return r.key == target; });
}

void FacebookManager::CancelReserveDownloadProfileImage(engine::RawImage* target) {
  std::erase_if(dicLoadProfileImages, [target](const Reservation& r) { return r.key == target; });
}

void FacebookManager::ReserveDownloadProfileImage(const std::string& userId, const std::string& pictureUrl,
                                                  engine::RawImage* target) {
  if (userId.empty() || target == nullptr) return;
  // Checked before the id becomes part of a cache file name or a fixture path.
  if (!IsValidUserId(userId)) {
    engine::LogWarning("a profile picture was refused: its user id is not a number of at most 32 digits");
    return;
  }
  // Keeps the list to one entry per control.
  CancelReserveDownloadProfileImage(target);
  // The raw pointer serves only as a key for comparison; the Ref tells whether the control still
  // exists when the picture is ready.
  dicLoadProfileImages.push_back({target, engine::Ref<engine::RawImage>(target)});
  StartRoutine(LoadProfileImage(userId, pictureUrl, target));
}

// The strings are taken by value because the routine outlives its caller and needs copies in its
// own frame. It polls every 0.1 seconds for its turn, with no suspension between finding the flag
// clear and setting it.
engine::Routine FacebookManager::LoadProfileImage(std::string userId, std::string pictureUrl, engine::RawImage* key) {
  while (!CanIDownloadImage()) co_await engine::Seconds{PICTURE_POLL_SECONDS};
  // A request cancelled while waiting leaves before it takes the turn, so there is no flag to give
  // back.
  if (!IsReserved(key)) co_return;
  // There is no early exit from here to the end, where the flag is cleared. A co_return added in
  // between without clearing it would leave every later picture waiting for good.
  isLoadingProfileImage = true;
  const std::string cacheName = userId + PICTURE_EXTENSION;
  const engine::DataFolder* folder = LocalDataManager::Folder();
  std::string bytes;
  bool downloaded = false;
  std::optional<std::filesystem::path> cachePath;
  if (folder != nullptr) {
    // A name the folder does not resolve leaves the path empty, and the picture is then fetched as
    // if it were not cached.
    if (auto resolved = folder->Resolve(cacheName); resolved.Ok()) cachePath = *resolved;
  }
  std::error_code ec;
  // The error code overload reports a file system failure as a missing file instead of throwing. A
  // cached picture leaves downloaded false, so it is not written back.
  if (cachePath && std::filesystem::exists(*cachePath, ec)) {
    if (auto read = folder->ReadFile(cacheName); read.Ok()) bytes = std::move(*read);
  } else if (VorteGameSettings::SocialGraphHost.empty() && pictureUrl.rfind("/", 0) == 0) {
    // No graph host configured: the local SDK's fixture pictures stand in for the downloads.
    const std::string fixture = std::string(LocalSocialSdk::FIXTURES) + "pictures/" + userId + ".png";
    if (engine::Content::Exists(fixture)) {
      std::vector<std::uint8_t> file = engine::Content::LoadBytes(fixture);
      bytes.assign(file.begin(), file.end());
      downloaded = !bytes.empty();
    }
  } else if (auto accepted = engine::CheckUrl(pictureUrl); !accepted.Ok()) {
    // Picture addresses come from the social network's replies.
    engine::LogWarning("a profile picture was refused: " + accepted.ErrorText());
  } else {
    engine::HttpRequest request = engine::HttpRequest::Get(pictureUrl);
    // Only the graph host is handed the token, and never in the address.
    if (fbAccessToken && !fbAccessToken->empty() && IsGraphHost(*accepted)) {
      request.headers.emplace_back("Authorization", "Bearer " + *fbAccessToken);
    }
    // The routine is suspended here, and the control may be cancelled or destroyed meanwhile,
    // which is why the reservation is looked up again afterwards.
    engine::HttpResponse response = co_await engine::HttpClient::Default().Send(std::move(request));
    if (response.result == engine::HttpResult::Ok && response.status >= 200 && response.status < 300) {
      bytes = std::move(response.body);
      downloaded = true;
    }
  }
  // Applies to cached and fixture pictures as well as downloads. Exactly 1048576 bytes still pass;
  // clearing downloaded keeps a refused picture out of the cache.
  if (bytes.size() > MAX_PICTURE_BYTES) {
    engine::LogWarning("a profile picture was refused: it is larger than 1 MiB");
    bytes.clear();
    downloaded = false;
  }
  if (!bytes.empty()) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    auto texture = engine::LoadTexture(std::span<const std::uint8_t>(data, bytes.size()), engine::TextureFilter::Point);
    auto it = std::find_if(dicLoadProfileImages.begin(), dicLoadProfileImages.end(),
                           [key](const Reservation& r) { return r.key == key; });
    // A cancelled request no longer has an entry, and a destroyed control has an entry whose Ref
    // is null; both are passed over.
    if (texture.Ok() && it != dicLoadProfileImages.end()) {
      if (engine::RawImage* target = it->target.Get()) target->texture = *texture;
    }
  }
  // A cache file is replaced whole or not at all, so a torn write never loses a picture.
  if (downloaded && folder != nullptr) (void)folder->WriteFileAtomic(cacheName, bytes);
  // Removed after failures too, so a control that got no picture can be reserved afresh.
  CancelReserveDownloadProfileImage(key);
  isLoadingProfileImage = false;
}

void FacebookManager::waitSendAppEventPushRemoteNoti(std::string pushId, std::string title, std::string message,
                                                     std::map<std::string, std::string> data) {
  StartRoutine(WaitPushEvent(std::move(pushId), std::move(title), std::move(message), std::move(data)));
}

engine::Routine FacebookManager::WaitPushEvent(std::string pushId, std::string title, std::string message,
                                               std::map<std::string, std::string> data) {
  // The arguments live in the routine's frame during the wait, so the caller's strings may be gone
  // by the time the event is sent.
  co_await engine::Seconds{PUSH_EVENT_DELAY_SECONDS};
  AppEventManager::Instance().SendAppEventPushRemoteNoti(pushId, title, message, data);
}

}  // namespace game
