/*
 * Answers social SDK calls without a network, from fixture files, a few fixed replies and the
 * login answer chosen in code or in a dialog. Callbacks go through Later, which queues them on the
 * main thread, so no caller is answered inside its own call. Both kinds of login share LogIn and
 * end in Answer, which stores token_; that token decides whether Graph calls get data or a "not
 * logged in" error. Payments and app requests don't look at it. The object has to be owned by a
 * shared_ptr, because the queued work holds it weakly.
 */
#include "services/social/LocalSocialSdk.h"

#include <utility>

#include "engine/app/App.h"
#include "engine/codec/Json.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/scene/Content.h"
#include "services/device/LocalOverlay.h"

namespace game {

namespace {

// The return after the switch serves a value outside the enum, which then counts as a failed
// login.
const char* LoginFixture(LocalSocialSdk::LoginAnswer answer) {
  switch (answer) {
    case LocalSocialSdk::LoginAnswer::LoggedIn: return "login_logged_in.json";
    case LocalSocialSdk::LoginAnswer::Error: return "login_error.json";
    case LocalSocialSdk::LoginAnswer::Cancelled: return "login_cancelled.json";
  }
  return "login_error.json";
}

// Fills `error` only when the file can't be used. A fixture whose JSON itself reports an error or
// a cancel still comes back as a raw result, so SdkError() is false for it. The path is checked
// before it is looked up because a Graph query shapes part of the name.
SocialResult FromFixture(const std::string& name) {
  const std::string path = std::string(LocalSocialSdk::FIXTURES) + name;
  if (!engine::Content::IsSafePath(path) || !engine::Content::Exists(path)) return {"no local answer for " + name, ""};
  return {"", engine::Content::LoadText(path)};
}

}  // namespace

// Without an app or a window there is nothing to show a dialog in. The field is public and read at
// each login, so it can still be changed afterwards.
LocalSocialSdk::LocalSocialSdk() {
  engine::App* app = engine::App::Current();
  showInWindow = app != nullptr && app->GetWindow() != nullptr;
}

LocalSocialSdk::~LocalSocialSdk() {
  if (engine::Entity* d = dialog_.Get()) engine::Object::Destroy(d);
}

// The lock keeps the object alive while fn runs; if it is already gone, fn is dropped and its
// callback never comes. An instance not held by a shared_ptr has an empty weak pointer, so nothing
// posted here would run.
void LocalSocialSdk::Later(std::function<void(LocalSocialSdk&)> fn) {
  std::weak_ptr<LocalSocialSdk> weak = weak_from_this();
  engine::MainThreadQueue::Get().Post([weak, fn = std::move(fn)] {
    if (std::shared_ptr<LocalSocialSdk> self = weak.lock()) fn(*self);
  });
}

void LocalSocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> /*onHideGame*/) {
  Later([onInitComplete = std::move(onInitComplete)](LocalSocialSdk& s) {
    // Set before the callback, so code run from it already sees IsInitialized() return true.
    s.initialized_ = true;
    if (onInitComplete) onInitComplete();
  });
}

void LocalSocialSdk::LogInWithReadPermissions(std::vector<std::string> permissions, ResultCallback callback) {
  LogIn(std::move(permissions), std::move(callback));
}

void LocalSocialSdk::LogInWithPublishPermissions(std::vector<std::string> permissions, ResultCallback callback) {
  LogIn(std::move(permissions), std::move(callback));
}

// The permissions are only recorded; they don't change the answer.
void LocalSocialSdk::LogIn(std::vector<std::string> permissions, ResultCallback callback) {
  loginPermissions.push_back(std::move(permissions));
  if (!showInWindow) {
    // loginAnswer is read when the queued call runs, so a change made after the login call but
    // before then still counts.
    Later([callback = std::move(callback)](LocalSocialSdk& s) { s.Answer(s.loginAnswer, callback); });
    return;
  }
  if (engine::Entity* old = dialog_.Get()) engine::Object::Destroy(old);
  dialogCallback_ = std::move(callback);
  engine::Entity& canvas = overlay::MakeCanvas("LocalSocialLogin", 320);
  engine::Entity& panel = overlay::MakePanel(canvas.GetTransform(), "Dialog", {0.5f, 0.5f}, {600, 420}, {0, 0},
                                             engine::Color::FromBytes(40, 70, 140));
  engine::Entity& title = overlay::MakePanel(panel.GetTransform(), "Title", {0.5f, 1}, {560, 90}, {0, -70},
                                             engine::Color::FromBytes(40, 70, 140));
  overlay::MakeLabel(title.GetTransform(), "Text", "Local social login", 40).bold = true;
  // The buttons hold this object weakly: the dialog must not keep alive the object whose
  // destructor removes it.
  std::weak_ptr<LocalSocialSdk> weak = weak_from_this();
  overlay::MakeButton(panel.GetTransform(), "Button_LogIn", "Log in as the local test user", {540, 100}, {0, 0}, [weak] {
    if (auto s = weak.lock()) s->ChooseInDialog(LoginAnswer::LoggedIn);
  });
  overlay::MakeButton(panel.GetTransform(), "Button_Cancel", "Cancel", {540, 100}, {0, -120}, [weak] {
    if (auto s = weak.lock()) s->ChooseInDialog(LoginAnswer::Cancelled);
  });
  dialog_ = &canvas;
}

void LocalSocialSdk::ChooseInDialog(LoginAnswer answer) {
  if (engine::Entity* d = dialog_.Get()) {
    d->SetActive(false);
    engine::Object::Destroy(d);
  }
  dialog_ = {};
  // Moved out and cleared before use, so a second press finds no callback and a login is answered
  // once. The explicit nullptr matters because a moved-from std::function may still hold
  // something.
  ResultCallback callback = std::move(dialogCallback_);
  dialogCallback_ = nullptr;
  if (callback) Later([answer, callback](LocalSocialSdk& s) { s.Answer(answer, callback); });
}

// Stores the token before calling back, so the callback can already use IsLoggedIn() and Graph
// calls. An error or a cancel leaves a token from an earlier login in place.
void LocalSocialSdk::Answer(LoginAnswer answer, ResultCallback callback) {
  SocialResult result = FromFixture(LoginFixture(answer));
  if (answer == LoginAnswer::LoggedIn && !result.SdkError()) {
    auto parsed = engine::codec::ParseJson(result.rawResult);
    if (parsed.Ok() && parsed->is_object()) {
      SocialAccessToken token;
      engine::codec::ReadField(*parsed, "access_token", token.tokenString);
      engine::codec::ReadField(*parsed, "user_id", token.userId);
      // An answer without a token string still reaches the callback but doesn't log the player in.
      if (!token.tokenString.empty()) token_ = token;
    }
  }
  if (callback) callback(result);
}

// Slashes inside the path become underscores, and the query is dropped except for the fields of
// "me". "/me?fields=id,name&limit=5" gives path "me" and rest "fields=id,name&limit=5"; with f = 0
// and '&' at 14, 7 characters are kept, which makes "graph/me_id,name.json".
std::string LocalSocialSdk::FixtureFor(const std::string& query) {
  const std::size_t q = query.find('?');
  std::string path = query.substr(0, q);
  while (!path.empty() && path.front() == '/') path.erase(path.begin());
  for (char& c : path) {
    if (c == '/') c = '_';
  }
  if (q != std::string::npos && path == "me") {
    const std::string rest = query.substr(q + 1);
    const std::size_t f = rest.find("fields=");
    // With no '&' the length comes out huge, and substr cuts it at the end of the string.
    if (f != std::string::npos) path += "_" + rest.substr(f + 7, rest.find('&', f) - (f + 7));
  }
  return "graph/" + path + ".json";
}

void LocalSocialSdk::GraphGet(const std::string& query, ResultCallback callback) {
  graphQueries.push_back(query);
  Later([query, callback = std::move(callback)](LocalSocialSdk& s) {
    // The login is checked when the answer is due, not when the query is made, so a login answered
    // in between counts.
    SocialResult result = s.IsLoggedIn() ? FromFixture(FixtureFor(query)) : SocialResult{"not logged in", ""};
    if (callback) callback(result);
  });
}

void LocalSocialSdk::GraphPost(const std::string& path, ResultCallback callback) {
  graphPosts.push_back(path);
  Later([callback = std::move(callback)](LocalSocialSdk& s) {
    // Any path succeeds while logged in; no fixture is read.
    SocialResult result = s.IsLoggedIn() ? SocialResult{"", R"({"success":true})"} : SocialResult{"not logged in", ""};
    if (callback) callback(result);
  });
}

void LocalSocialSdk::CanvasPayWithProductId(const std::string& productId, const std::string& /*action*/,
                                            int /*quantity*/, ResultCallback callback) {
  canvasPayments.push_back(productId);
  Later([productId, callback = std::move(callback)](LocalSocialSdk& s) {
    const char* fixture = s.paymentAnswer == PaymentAnswer::Purchased   ? "payment_purchased.json"
                          : s.paymentAnswer == PaymentAnswer::Cancelled ? "payment_cancelled.json"
                                                                        : "payment_error.json";
    SocialResult result = FromFixture(fixture);
    // The fixture can't know which product was asked for, so its id is written into the answer.
    // Text that isn't a JSON object is passed on unchanged.
    if (s.paymentAnswer == PaymentAnswer::Purchased && !result.SdkError()) {
      auto parsed = engine::codec::ParseJson(result.rawResult);
      if (parsed.Ok() && parsed->is_object()) {
        (*parsed)["product_id"] = productId;
        result.rawResult = engine::codec::DumpJson(*parsed);
      }
    }
    if (callback) callback(result);
  });
}

void LocalSocialSdk::AppRequest(const std::string& /*message*/, const std::vector<std::string>& to,
                                const std::string& /*title*/, ResultCallback callback) {
  // Succeeds whether or not the player is logged in, echoing the recipients under the same request
  // id each time.
  Later([to, callback = std::move(callback)](LocalSocialSdk& /*s*/) {
    engine::Json reply = engine::Json::object();
    reply["request"] = "local-request-1";
    reply["to"] = to;
    if (callback) callback({"", engine::codec::DumpJson(reply)});
  });
}

}  // namespace game
