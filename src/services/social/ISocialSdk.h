#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace game {

// What the social network's SDK hands a callback: an SDK-level error (no answer at all), or the
// raw JSON of the answer, which may itself say "error", "error_code" or "cancelled".
struct SocialResult {
  std::string error;
  std::string rawResult;

  bool SdkError() const { return !error.empty(); }
};

struct SocialAccessToken {
  std::string tokenString;
  std::string userId;
};

// The social network's SDK as the social login drives it. Callbacks come on the main thread, on
// a frame after the call.
class ISocialSdk {
 public:
  using ResultCallback = std::function<void(const SocialResult&)>;

  virtual ~ISocialSdk() = default;
  virtual void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ActivateApp() = 0;
  virtual bool IsLoggedIn() const = 0;
  // An empty list asks for the SDK's default read permissions.
  virtual void LogInWithReadPermissions(std::vector<std::string> permissions, ResultCallback callback) = 0;
  virtual void LogInWithPublishPermissions(std::vector<std::string> permissions, ResultCallback callback) = 0;
  virtual void LogOut() = 0;
  virtual std::optional<SocialAccessToken> CurrentAccessToken() const = 0;
  // A Graph GET of `query` (a path with its query, such as "/me?fields=name"). Graph calls carry
  // the logged-in player's token themselves; it is never part of a path or query.
  virtual void GraphGet(const std::string& query, ResultCallback callback) = 0;
  virtual void GraphPost(const std::string& path, ResultCallback callback) = 0;
  // The web canvas's payment of a product, with no minimum or maximum quantity, request id, price
  // point or test currency.
  virtual void CanvasPayWithProductId(const std::string& productId, const std::string& action, int quantity,
                                      ResultCallback callback) = 0;
  virtual void AppRequest(const std::string& message, const std::vector<std::string>& to, const std::string& title,
                          ResultCallback callback) = 0;
};

}  // namespace game
