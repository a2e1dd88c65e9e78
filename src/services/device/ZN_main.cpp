/*
 * Fetches one promoted game from the banner server and downloads its large banner and small icon.
 * callAppInfo posts the form, OnListReply copies the first entry's addresses, and DownloadRoutine
 * loads the two pictures one after the other and then refreshes the lobby's icon. OnCreate has to
 * run first, as it builds the address that callAppInfo posts to. The results stay in the object's
 * members, which other code reads through instance().
 */
#include "services/device/ZN_main.h"

#include <span>

#include "data/server/VorteGameSettings.h"
#include "engine/codec/Json.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/UrlPolicy.h"
#include "engine/render/TextureIO.h"
#include "ui/lobby/SceneLobby.h"
#include "ui/scenes/SceneControlManager.h"

namespace game {

namespace {

engine::Ref<ZN_main>& Registered() {
  static engine::Ref<ZN_main> registered;
  return registered;
}

bool Finished(const engine::HttpResponse& reply) {
  return reply.result == engine::HttpResult::Ok && reply.status >= 200 && reply.status < 300;
}

}  // namespace

ZN_main& ZN_main::instance() {
  // The registered object comes first, then one found among the live objects, which is registered
  // now, and last a new persistent one, which registers itself in OnCreate. The Ref gives null
  // once its object is gone, so a destroyed client is replaced on the next call.
  if (ZN_main* registered = Registered().Get()) return *registered;
  if (ZN_main* found = engine::FindFirst<ZN_main>()) {
    Registered() = found;
    return *found;
  }
  engine::Entity& holder = engine::Entity::Create(std::string(OBJECT_NAME));
  holder.MarkPersistent();
  return holder.AddComponent<ZN_main>();
}

void ZN_main::OnCreate() {
  Registered() = this;
  if (!VorteGameSettings::BannerServerURL.empty()) BannerURL = VorteGameSettings::BannerServerURL + std::string(LIST_PATH);
}

void ZN_main::callAppInfo(std::optional<std::string> projectCode, std::optional<std::string> display,
                          std::optional<std::string> platform) {
  if (BannerURL.empty()) {
    isCrossPromotionSuceess = false;
    return;
  }
  engine::FormFields form;
  // A parameter without a value leaves its field out of the form instead of sending it empty.
  if (projectCode) form.emplace_back("from", *projectCode);
  if (display) form.emplace_back("display", *display);
  if (platform) form.emplace_back("platform", *platform);
  form.emplace_back("data", "json");
  const engine::Ref<ZN_main> self(this);
  engine::HttpClient::Default().Send(engine::HttpRequest::PostForm(BannerURL, std::move(form)),
                                     [self](const engine::HttpResponse& reply) {
                                       ZN_main* client = self.Get();
                                       if (client == nullptr) return;
                                       if (Finished(reply)) {
                                         client->OnListReply(reply.body);
                                       } else {
                                         client->isCrossPromotionSuceess = false;
                                       }
                                     });
}

void ZN_main::OnListReply(const std::string& text) {
  auto json = engine::codec::ParseJson(text);
  // Only the first entry is used, and front() needs a non-empty array, hence the empty test.
  if (!json.Ok() || !json->is_array() || json->empty()) {
    isCrossPromotionSuceess = false;
    return;
  }
  const engine::Json& first = json->front();
  engine::codec::ReadField(first, "destination_app", TargetProjectCode);
  engine::codec::ReadField(first, "store_url", TargetAppUrl);
  engine::codec::ReadField(first, "icon_url", TargetSmallIconUrl);
  engine::codec::ReadField(first, "image_url", TargetLargeBannerUrl);
  StartRoutine(DownloadRoutine());
}

engine::Routine ZN_main::DownloadRoutine() {
  struct Download {
    const std::string* url;
    engine::TexturePtr* texture;
  };
  for (const Download d : {Download{&TargetLargeBannerUrl, &ZN_LageBanner}, Download{&TargetSmallIconUrl, &ZN_SmallIcon}}) {
    engine::TexturePtr texture;
    // The addresses come from the list reply.
    if (auto accepted = engine::CheckUrl(*d.url); !accepted.Ok()) {
      engine::LogWarning("a cross-promotion picture was refused: " + accepted.ErrorText());
    } else {
      engine::HttpResponse reply = co_await engine::HttpClient::Default().Send(engine::HttpRequest::Get(*d.url));
      if (Finished(reply) && !reply.body.empty() && reply.body.size() <= MAX_IMAGE_BYTES) {
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(reply.body.data());
        auto loaded = engine::LoadTexture(std::span<const std::uint8_t>(bytes, reply.body.size()));
        if (loaded.Ok()) texture = *loaded;
      }
    }
    // Rewritten on each pass, so after the loop it tells about the small icon, which comes last.
    // Code that needs the banner tests ZN_LageBanner as well, as PopupCrossPromotion::OnStart
    // does.
    isCrossPromotionSuceess = texture != nullptr;
    // A failed download leaves the slot as it was, so a picture from an earlier call stays in
    // place.
    if (texture) *d.texture = std::move(texture);
  }
  const SceneControlManager& scenes = SceneControlManager::Instance();
  if (ZN_SmallIcon && (scenes.CurrentSceneType == SceneType::Lobby || scenes.CurrentSceneType == SceneType::Lobby_New)) {
    if (SceneLobby* lobby = engine::FindFirst<SceneLobby>()) lobby->RefreshCrossPromotionIcon();
  }
}

}  // namespace game
