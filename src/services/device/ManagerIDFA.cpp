/*
 * Decides whether the tracking prompt applies, fetches the server's status for it and supplies its
 * localized texts. ShowIDFA is the entry: it takes the prompt path when the stored server status
 * asks for it, and otherwise answers true at once. ServerCheckRoutine fills that status through
 * TakeServerReply, so it has to finish before ShowIDFA can see a status. The texts follow a
 * separate path, from ImportTexts into a dictionary that RefreshTextUI reads.
 */
#include "services/device/ManagerIDFA.h"

#include "data/server/VorteGameSettings.h"
#include "engine/codec/Json.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "services/device/DeviceLinks.h"

namespace game {

void FromJson(const engine::Json& j, ResIDFA& r) {
  engine::codec::ReadField(j, "id", r.id);
  engine::codec::ReadField(j, "app_name", r.app_name);
  engine::codec::ReadField(j, "status", r.status);
}

void FromJson(const engine::Json& j, Localized& r) {
  engine::codec::ReadField(j, "IndexName", r.IndexName);
  engine::codec::ReadField(j, "US", r.US);
  engine::codec::ReadField(j, "KR", r.KR);
  engine::codec::ReadField(j, "CN_T", r.CN_T);
  engine::codec::ReadField(j, "CN_S", r.CN_S);
  engine::codec::ReadField(j, "JP", r.JP);
  engine::codec::ReadField(j, "DE", r.DE);
}

namespace {

// Returns a reference to the pointer itself, so Install can assign through the same function that
// Current reads.
TrackingAuthorization*& Installed() {
  static TrackingAuthorization* installed = nullptr;
  return installed;
}

}  // namespace

TrackingAuthorization& TrackingAuthorization::Current() {
  static TrackingAuthorization local;
  return Installed() != nullptr ? *Installed() : local;
}

// The pointer is stored without taking ownership, so the installed service must outlive its use or
// be replaced with nullptr first.
void TrackingAuthorization::Install(TrackingAuthorization* service) { Installed() = service; }

void ManagerIDFA::OnCreate() {
  instance_ = this;
  isIos14 = false;
}

void ManagerIDFA::ShowIDFA(const std::function<void(bool)>& callback) {
  ManagerIDFA* manager = instance();
  // An absent manager, a device not flagged as iOS 14, a missing server status and a status of 0
  // all lead to the immediate true below. The callback is stored just on the prompt path.
  if (manager != nullptr && manager->isIos14 && manager->resIdfa && manager->resIdfa->status != 0) {
    manager->OnCallBackResult = callback;
    manager->Action();
    return;
  }
  if (callback) callback(true);
}

void ManagerIDFA::ShowPopup() {
  if (ManagerIDFA* manager = instance()) {
    if (engine::Entity* p = manager->popup.Get()) p->SetActive(true);
  }
}

bool ManagerIDFA::IsIos14() {
  const ManagerIDFA* manager = instance();
  return manager != nullptr && manager->isIos14;
}

void ManagerIDFA::Action() {
  TrackingAuthorization& service = TrackingAuthorization::Current();
  if (service.status == TrackingAuthorization::Status::AUTHORIZED) {
    SendCallBack(true);
    return;
  }
  service.RegisterAppForAdNetworkAttribution();
  service.UpdateConversionValue(3);
}

void ManagerIDFA::SendCallBack(bool value) {
  if (OnCallBackResult) OnCallBackResult(value);
}

void ManagerIDFA::MoveSetting() { DeviceLinks::Open(std::string(SETTINGS_URL)); }

void ManagerIDFA::ClosePopup() {
  if (engine::Entity* p = popup.Get()) p->SetActive(false);
}

engine::Routine ManagerIDFA::ServerCheckRoutine() {
  // Cleared before the request, so a failed check leaves no status rather than the one from an
  // earlier check.
  resIdfa.reset();
  const std::string& server = VorteGameSettings::CommonServerURL;
  if (server.empty()) co_return;
  engine::FormFields form;
  form.emplace_back("studio_id", stuidoID);
  form.emplace_back("app_key", projectID);
  engine::HttpRequest request = engine::HttpRequest::PostForm(server + std::string(CHECK_PATH), std::move(form));
  engine::HttpResponse reply = co_await engine::HttpClient::Default().Send(std::move(request));
  if (reply.result == engine::HttpResult::Ok && reply.status >= 200 && reply.status < 300) TakeServerReply(reply.body);
}

void ManagerIDFA::TakeServerReply(const std::string& text) {
  if (text.empty()) return;
  auto json = engine::codec::ParseJson(text);
  // Valid JSON such as an array or a number is refused too, since the fields are read by name. On
  // refusal resIdfa keeps its value, which ServerCheckRoutine has already emptied.
  if (!json.Ok() || !json->is_object()) {
    engine::LogWarning("the tracking-status reply is not a JSON object");
    return;
  }
  ResIDFA res;
  FromJson(*json, res);
  resIdfa = res;
}

bool ManagerIDFA::ImportTexts(std::string_view resourceText) {
  auto json = engine::codec::ParseJson(resourceText);
  if (!json.Ok() || !json->is_object()) return false;
  LocalizedList list;
  engine::codec::ReadField(*json, "localizedTemp", list.localizedTemp);
  localizedList = std::move(list.localizedTemp);
  // emplace does not overwrite, so when two entries share an IndexName the dictionary keeps the
  // first, while the list holds both.
  for (const Localized& l : localizedList) localizedDic.emplace(l.IndexName, l);
  return true;
}

std::string ManagerIDFA::GetIdfaLocalText(std::string_view key) const {
  auto it = localizedDic.find(key);
  // An unknown key comes back as its own text, so a missing translation shows up as the key's name
  // on screen.
  if (it == localizedDic.end()) return std::string(key);
  const Localized& l = it->second;
  std::string lang;
  // Lowercases ASCII letters by hand, independent of the process locale, so "zh-TW" and "ZH-tw"
  // match the same prefix.
  for (char c : langType) lang.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  const auto starts = [&lang](std::string_view p) { return lang.rfind(p, 0) == 0; };
  // Tested before the general Chinese prefixes, which would match these names as well. For example
  // "zh-TW" becomes "zh-tw" and yields CN_T, while "zh-CN" falls through to CN_S.
  if (starts("chinesetraditional") || starts("zh_tw") || starts("zh-tw") || starts("zh-hant") || starts("zh_hant")) {
    return l.CN_T;
  }
  if (starts("chinese") || starts("zh")) return l.CN_S;
  if (starts("german") || starts("de")) return l.DE;
  if (starts("japanese") || starts("ja")) return l.JP;
  if (starts("korean") || starts("ko")) return l.KR;
  // English is the fallback for other languages and for an empty langType.
  return l.US;
}

void ManagerIDFA::RefreshTextUI() {
  const auto set = [this](engine::Ref<engine::Text>& text, const char* key) {
    // A reference that resolves to no text object is skipped, so a prompt lacking some labels can
    // still be refreshed.
    if (engine::Text* t = text.Get()) t->text = GetIdfaLocalText(key);
  };
  set(txtCancel, "txtCancel");
  set(txtTitle, "txtTitle");
  set(txtDesc, "txtDesc");
  set(txtGoSetting, "txtGoSetting");
}

}  // namespace game
