#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Entity.h"
#include "services/social/ISocialSdk.h"

namespace game {

// The social network's SDK of this build. No real SDK is linked: answers come from fixture
// files in content/social/ in the SDK's shapes, with a fake token for a local test user. Graph
// paths map to files: "/me/permissions" is graph/me_permissions.json, "/me?fields=name" is
// graph/me_name.json; a path without a file answers with an SDK error. In the window a login
// shows a small dialog ("Log in as the local test user" / "Cancel"); headless it answers on the
// next frame as `loginAnswer` says.
class LocalSocialSdk final : public ISocialSdk, public std::enable_shared_from_this<LocalSocialSdk> {
 public:
  enum class LoginAnswer { LoggedIn, Error, Cancelled };
  // How a canvas payment ends: payment_purchased.json (with the asked product's id),
  // payment_cancelled.json or payment_error.json.
  enum class PaymentAnswer { Purchased, Cancelled, Error };

  static constexpr const char* FIXTURES = "social/";

  LoginAnswer loginAnswer = LoginAnswer::LoggedIn;
  PaymentAnswer paymentAnswer = PaymentAnswer::Purchased;
  bool showInWindow = false;

  // What was asked, for a look from outside.
  int activations = 0;
  std::vector<std::string> graphQueries;
  std::vector<std::string> graphPosts;
  std::vector<std::string> canvasPayments;
  std::vector<std::vector<std::string>> loginPermissions;

  LocalSocialSdk();
  ~LocalSocialSdk() override;

  void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) override;
  bool IsInitialized() const override { return initialized_; }
  void ActivateApp() override { ++activations; }
  bool IsLoggedIn() const override { return token_.has_value(); }
  void LogInWithReadPermissions(std::vector<std::string> permissions, ResultCallback callback) override;
  void LogInWithPublishPermissions(std::vector<std::string> permissions, ResultCallback callback) override;
  void LogOut() override { token_.reset(); }
  std::optional<SocialAccessToken> CurrentAccessToken() const override { return token_; }
  void GraphGet(const std::string& query, ResultCallback callback) override;
  void GraphPost(const std::string& path, ResultCallback callback) override;
  void CanvasPayWithProductId(const std::string& productId, const std::string& action, int quantity,
                              ResultCallback callback) override;
  void AppRequest(const std::string& message, const std::vector<std::string>& to, const std::string& title,
                  ResultCallback callback) override;

  // The fixture file a Graph query answers from ("graph/me_name.json").
  static std::string FixtureFor(const std::string& query);
  // The login dialog on screen, if any.
  engine::Entity* Dialog() const { return dialog_.Get(); }
  // The dialog's two buttons.
  void ChooseInDialog(LoginAnswer answer);

 private:
  void LogIn(std::vector<std::string> permissions, ResultCallback callback);
  void Answer(LoginAnswer answer, ResultCallback callback);
  void Later(std::function<void(LocalSocialSdk&)> fn);

  bool initialized_ = false;
  std::optional<SocialAccessToken> token_;
  engine::Ref<engine::Entity> dialog_;
  ResultCallback dialogCallback_;
};

}  // namespace game
