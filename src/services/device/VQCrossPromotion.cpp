/*
 * Fetches a promotion's record and up to three pictures and hands them to waiting widgets.
 * LoadData posts the request, OnInfoReply keeps the parsed record, and ImageCacheRoutine fills the
 * texture slots from the disk cache first and the network second. IsEnable and IsCompleted carry
 * the state: OnUpdate serves the observers only once both are true. APP_KEY is set in OnCreate, so
 * LoadData must come after it. File names come from the server or from a stored setting, and
 * IsSafeFileName checks them before they become paths.
 */
#include "services/device/VQCrossPromotion.h"

#include <algorithm>
#include <filesystem>
#include <span>
#include <system_error>

#include "data/player/PlayerDataManager.h"
#include "data/server/LocalDataManager.h"
#include "data/server/VorteGameSettings.h"
#include "engine/codec/Json.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/UrlPolicy.h"
#include "engine/render/TextureIO.h"
#include "engine/storage/DataFolder.h"
#include "services/device/DeviceLinks.h"

namespace game {

// The reply's records, found by the JSON readers through the record types.
void FromJson(const engine::Json& j, VQCPData_DataVersion& r) { engine::codec::ReadField(j, "table_version", r.table_version); }

void FromJson(const engine::Json& j, VQCPData_ImageInfo& r) {
  engine::codec::ReadField(j, "app_id", r.app_id);
  engine::codec::ReadField(j, "url", r.url);
  engine::codec::ReadField(j, "icon_name", r.icon_name);
  engine::codec::ReadField(j, "front_popup_name", r.front_popup_name);
  engine::codec::ReadField(j, "banner_name", r.banner_name);
}

void FromJson(const engine::Json& j, VQCPData& r) {
  engine::codec::ReadField(j, "show_on", r.show_on);
  engine::codec::ReadField(j, "data_version", r.data_version);
  engine::codec::ReadField(j, "xpm_url", r.xpm_url);
  engine::codec::ReadField(j, "xpm_image_info", r.xpm_image_info);
}

namespace {

constexpr std::string_view KEY_COUNTRY_CODE = "CountryCode";
constexpr const char* DEVICE = "aos";

std::vector<std::string> SafeNames(const engine::Json& j, const char* key) {
  std::vector<std::string> names;
  engine::codec::ReadField(j, key, names);
  std::erase_if(names, [](const std::string& n) { return !VQCrossPromotion::IsSafeFileName(n); });
  return names;
}

engine::KeyValueStore& Settings() { return PlayerDataManager::Stores().Plain(); }

// Deleting is best effort: the error_code overload of remove reports through ec, which is ignored,
// and a file that is already gone is no error.
void DeleteCached(const engine::DataFolder& folder, const std::string& name) {
  if (!VQCrossPromotion::IsSafeFileName(name)) return;
  auto path = folder.Resolve(VQCrossPromotion::CachePath(name));
  if (!path.Ok()) return;
  std::error_code ec;
  std::filesystem::remove(*path, ec);
}

engine::TexturePtr Decode(const std::string& bytes, std::string_view name) {
  // The limit is 2 x 1024 x 1024 = 2097152 bytes, and an image of exactly that size still passes.
  // Cached files and downloads both come through here, so they obey the same bound.
  if (bytes.empty() || bytes.size() > VQCrossPromotion::MAX_IMAGE_BYTES) {
    engine::LogWarning("a cross-promotion image was refused: " + std::string(name) + " is empty or larger than 2 MiB");
    return nullptr;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  auto texture = engine::LoadTexture(std::span<const std::uint8_t>(data, bytes.size()), engine::TextureFilter::Point);
  if (!texture.Ok()) {
    engine::LogWarning("a cross-promotion image does not decode: " + std::string(name));
    return nullptr;
  }
  return *texture;
}

}  // namespace

engine::Result<VQCPData> VQCPData::Parse(std::string_view text) {
  auto json = engine::codec::ParseJson(text);
  if (!json.Ok()) return engine::Error{"cross-promotion reply: " + json.ErrorText()};
  if (!json->is_object()) return engine::Error{"cross-promotion reply: not a JSON object"};
  VQCPData d;
  FromJson(*json, d);
  return d;
}

const std::string& VQCPData::FileName(VQXPMSource source) const {
  static const std::string none;
  switch (source) {
    case VQXPMSource::Icon: return xpm_image_info.icon_name;
    case VQXPMSource::Banner: return xpm_image_info.banner_name;
    case VQXPMSource::Popup: return xpm_image_info.front_popup_name;
  }
  return none;
}

LocalImageFiles LocalImageFiles::Parse(std::string_view text) {
  LocalImageFiles files;
  auto json = engine::codec::ParseJson(text);
  if (!json.Ok() || !json->is_object()) return files;
  files.listIcon = SafeNames(*json, "listIcon");
  files.listPopup = SafeNames(*json, "listPopup");
  files.listBanner = SafeNames(*json, "listBanner");
  return files;
}

std::string LocalImageFiles::Dump() const {
  engine::Json j = engine::Json::object();
  j["listIcon"] = listIcon;
  j["listPopup"] = listPopup;
  j["listBanner"] = listBanner;
  return engine::codec::DumpJson(j);
}

std::vector<std::string>& LocalImageFiles::List(VQXPMSource source) {
  switch (source) {
    case VQXPMSource::Icon: return listIcon;
    case VQXPMSource::Popup: return listPopup;
    case VQXPMSource::Banner: break;
  }
  return listBanner;
}

std::vector<std::string> LocalImageFiles::Record(std::vector<std::string>& list, const std::string& name) {
  std::vector<std::string> deleted;
  if (auto it = std::find(list.begin(), list.end(), name); it != list.end()) {
    list.erase(it);
    list.push_back(name);
    return deleted;
  }
  // A longer list (a setting written elsewhere) is brought back to the bound, not left growing.
  while (list.size() >= MAX_FILES) {
    // With 10 names listed, one is dropped and the new one makes 10 again; with 12, three are
    // dropped (at lengths 12, 11 and 10) and the 9 left plus the new one give 10. An empty entry
    // is dropped without being reported, as it names no file.
    if (!list.front().empty()) deleted.push_back(list.front());
    list.erase(list.begin());
  }
  list.push_back(name);
  return deleted;
}

void VQCrossPromotion::OnCreate() {
  MonoSingleton<VQCrossPromotion>::OnCreate();
  APP_KEY = VorteGameSettings::VQCrossPromotionAppID;
}

bool VQCrossPromotion::IsSafeFileName(std::string_view name) {
  // Dots are allowed characters, so "." and ".." would pass the test below and need their own.
  // Slashes and backslashes are not allowed, so a name cannot step into another folder.
  if (name.empty() || name.size() > MAX_FILE_NAME_LENGTH || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

std::string VQCrossPromotion::CachePath(std::string_view name) {
  return std::string(IMAGE_FOLDER) + "/" + std::string(name);
}

std::string_view VQCrossPromotion::CreativeName(VQXPMSource source) {
  switch (source) {
    case VQXPMSource::Icon: return "icon";
    case VQXPMSource::Banner: return "banner";
    case VQXPMSource::Popup: return "front_popup";
  }
  return "";
}

void VQCrossPromotion::LoadData() {
  const std::string& server = VorteGameSettings::CrossPromotionServerURL;
  if (server.empty()) {
    IsCompleted = true;
    return;
  }
  engine::FormFields form{{"app_key", APP_KEY},
                          {"device", DEVICE},
                          {"country_code", PlayerDataManager::Stores().Secure().GetText(KEY_COUNTRY_CODE, "")}};
  // The reply may come after the promotion is gone; the Ref then gives null and the reply is
  // dropped.
  const engine::Ref<VQCrossPromotion> self(this);
  engine::HttpClient::Default().Send(
      engine::HttpRequest::PostForm(server + std::string(INFO_PATH), std::move(form)),
      [self](const engine::HttpResponse& reply) {
        VQCrossPromotion* promotion = self.Get();
        if (promotion == nullptr) return;
        const bool finished = reply.result == engine::HttpResult::Ok && reply.status >= 200 && reply.status < 300;
        promotion->OnInfoReply(finished, reply.body);
      });
}

void VQCrossPromotion::OnInfoReply(bool finished, const std::string& text) {
  if (finished) {
    if (auto parsed = VQCPData::Parse(text); parsed.Ok()) {
      data = std::move(*parsed);
      IsEnable = data.show_on == 1;
      if (IsEnable) {
        // IsCompleted stays false here; the routine sets it when the images have been tried.
        // Setting it now would let OnUpdate hand out textures that are not loaded yet.
        StartRoutine(ImageCacheRoutine());
        return;
      }
    } else {
      engine::LogWarning(parsed.ErrorText());
    }
  }
  IsCompleted = true;
}

bool VQCrossPromotion::IsEnabledSource(VQXPMSource source) const {
  return std::find(listEnableSource.begin(), listEnableSource.end(), source) != listEnableSource.end();
}

engine::TexturePtr& VQCrossPromotion::TextureSlot(VQXPMSource source) {
  switch (source) {
    case VQXPMSource::Icon: return textureIcon;
    case VQXPMSource::Popup: return texturePopup;
    case VQXPMSource::Banner: break;
  }
  return textureBanner;
}

engine::TexturePtr VQCrossPromotion::GetTexture(VQXPMSource source) const {
  switch (source) {
    case VQXPMSource::Icon: return textureIcon;
    case VQXPMSource::Banner: return textureBanner;
    case VQXPMSource::Popup: return texturePopup;
  }
  return nullptr;
}

// A cached file that does not decode counts as absent, so it is downloaded again.
bool VQCrossPromotion::LoadLocal(VQXPMSource source) {
  const engine::DataFolder* folder = LocalDataManager::Folder();
  const std::string& name = data.FileName(source);
  if (folder == nullptr || !IsSafeFileName(name)) return false;
  auto path = folder->Resolve(CachePath(name));
  std::error_code ec;
  if (!path.Ok() || !std::filesystem::is_regular_file(*path, ec)) return false;
  // The size is checked before reading, so an oversized file is not pulled into memory. On failure
  // file_size returns the largest value of its type and sets ec, so both tests refuse it.
  if (std::filesystem::file_size(*path, ec) > MAX_IMAGE_BYTES || ec) return false;
  auto bytes = folder->ReadFile(CachePath(name));
  if (!bytes.Ok()) return false;
  engine::TexturePtr texture = Decode(*bytes, name);
  if (!texture) return false;
  TextureSlot(source) = std::move(texture);
  return true;
}

engine::Routine VQCrossPromotion::ImageCacheRoutine() {
  std::array<bool, 3> loaded{};
  // The enabled kinds are all tried on disk before the first request, so cached pictures are in
  // place without waiting for another kind's download. The enum values 0 to 2 index the array.
  for (VQXPMSource source : listEnableSource) loaded[static_cast<std::size_t>(source)] = LoadLocal(source);
  for (VQXPMSource source : {VQXPMSource::Icon, VQXPMSource::Banner, VQXPMSource::Popup}) {
    if (!IsEnabledSource(source) || loaded[static_cast<std::size_t>(source)]) continue;
    // A copy, because the routine suspends below and a new info reply could replace data in the
    // meantime.
    const std::string name = data.FileName(source);
    if (!IsSafeFileName(name)) {
      engine::LogWarning("a cross-promotion image was refused: its name is not a plain file name");
      continue;
    }
    // Read again for each kind, since Dump writes all three lists: the banner's turn has to start
    // from the icon entry just saved, or that entry would be lost.
    LocalImageFiles files = LocalImageFiles::Parse(Settings().GetText(KEY_LOCAL_IMAGE_FILES, ""));
    // Joined with no separator, so a slash between the two has to come from the url.
    const std::string address = data.xpm_image_info.url + name;
    if (auto accepted = engine::CheckUrl(address); !accepted.Ok()) {
      engine::LogWarning("a cross-promotion image was refused: " + accepted.ErrorText());
      continue;
    }
    engine::HttpResponse reply = co_await engine::HttpClient::Default().Send(engine::HttpRequest::Get(address));
    if (reply.result != engine::HttpResult::Ok || reply.status < 200 || reply.status >= 300) continue;
    engine::TexturePtr texture = Decode(reply.body, name);
    if (!texture) continue;
    // Set before caching, so a missing folder or a failed write still leaves the picture usable
    // for this run. Bytes that do not decode never get this far and are not cached.
    TextureSlot(source) = std::move(texture);
    const engine::DataFolder* folder = LocalDataManager::Folder();
    if (folder == nullptr) continue;
    if (auto written = folder->WriteFileAtomic(CachePath(name), reply.body); !written.Ok()) {
      engine::LogWarning("a cross-promotion image was not cached: " + written.ErrorText());
      continue;
    }
    // Reached only after a successful write. A picture loaded from disk skips this step and keeps
    // its place in the list, so the oldest entry is the one downloaded longest ago, not the one
    // least used.
    for (const std::string& old : LocalImageFiles::Record(files.List(source), name)) DeleteCached(*folder, old);
    Settings().SetText(KEY_LOCAL_IMAGE_FILES, files.Dump());
  }
  // Set however the downloads went, so an observer may be served while its texture is null.
  IsCompleted = true;
}

void VQCrossPromotion::AddObserver(IVQCrossPromotionObserver& observer) {
  const bool listed = std::any_of(listObserver.begin(), listObserver.end(),
                                  [&observer](const auto& o) { return o.Get() == &observer; });
  if (!listed) listObserver.emplace_back(&observer);
}

void VQCrossPromotion::OnUpdate() {
  if (!IsEnable || !IsCompleted || listObserver.empty()) return;
  std::vector<engine::Ref<IVQCrossPromotionObserver>> served;
  // Emptying the list first means each observer is served once, and one that adds itself again
  // from SetImage lands in the new list for the next update instead of changing the vector being
  // walked.
  served.swap(listObserver);
  for (const auto& ref : served) {
    if (IVQCrossPromotionObserver* observer = ref.Get()) observer->SetImage();
  }
}

void VQCrossPromotion::OnPressBanner(VQXPMSource source) {
  if (data.xpm_url.empty()) return;
  // The parameters are appended with "&", so xpm_url has to carry a query part already. For the
  // popup kind the link ends in "&creative=front_popup".
  DeviceLinks::OpenFromReply(data.xpm_url + "&adgroup=" + APP_KEY + "&creative=" + std::string(CreativeName(source)));
}

}  // namespace game
