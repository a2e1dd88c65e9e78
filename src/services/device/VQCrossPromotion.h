#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "data/util/MonoSingleton.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"
#include "engine/routine/Routine.h"
#include "engine/render/Texture.h"

namespace game {

enum class VQXPMSource { Icon = 0, Banner = 1, Popup = 2 };

struct VQCPData_DataVersion {
  int table_version = 0;
};

struct VQCPData_ImageInfo {
  int app_id = 0;
  std::string url;
  std::string icon_name;
  std::string front_popup_name;
  std::string banner_name;
};

// The cross-promotion server's info reply.
struct VQCPData {
  int show_on = 0;
  VQCPData_DataVersion data_version;
  std::string xpm_url;
  VQCPData_ImageInfo xpm_image_info;

  // The reply's text as a record; an error when it is not a JSON object.
  static engine::Result<VQCPData> Parse(std::string_view text);
  const std::string& FileName(VQXPMSource source) const;
};

// A widget waiting for the promotion's images. The promotion holds it weakly: a widget destroyed
// before the images arrive is skipped.
class IVQCrossPromotionObserver : public engine::Component {
 public:
  virtual void SetImage() = 0;
};

// Which image files of the promotion lie in its cache folder, oldest first, per kind; stored as
// JSON under the setting "LocalImageFiles".
struct LocalImageFiles {
  static constexpr std::size_t MAX_FILES = 10;

  std::vector<std::string> listIcon;
  std::vector<std::string> listPopup;
  std::vector<std::string> listBanner;

  // Tolerant: text that does not parse reads as empty lists, and a name that is not a plain file
  // name is dropped, so a tampered setting never names a file outside the cache folder.
  static LocalImageFiles Parse(std::string_view text);
  std::string Dump() const;
  std::vector<std::string>& List(VQXPMSource source);

  // Records a name at the end of its list and gives the names whose files are to be deleted: the
  // oldest ones while the list holds MAX_FILES or more. A name already listed only moves to the
  // end, so the file just written is never the one deleted.
  static std::vector<std::string> Record(std::vector<std::string>& list, const std::string& name);
};

// The promotion of another of the maker's games: asks the cross-promotion server whether one runs
// for this application, caches its three images in the data folder and hands them to the widgets.
class VQCrossPromotion : public MonoSingleton<VQCrossPromotion> {
 public:
  static constexpr std::string_view INFO_PATH = "/xpm/get_xpm_info";
  static constexpr std::string_view KEY_LOCAL_IMAGE_FILES = "LocalImageFiles";
  // The images' own folder inside the data folder: a server-named file can never replace the
  // saves or the tables beside it.
  static constexpr std::string_view IMAGE_FOLDER = "CrossPromotion";
  static constexpr std::size_t MAX_FILE_NAME_LENGTH = 128;
  // The largest image accepted, checked before decoding.
  static constexpr std::size_t MAX_IMAGE_BYTES = std::size_t{2} << 20;

  std::string APP_KEY;
  bool IsEnable = false;
  bool IsCompleted = false;
  VQCPData data;
  engine::TexturePtr textureBanner;
  engine::TexturePtr textureIcon;
  engine::TexturePtr texturePopup;
  std::vector<engine::Ref<IVQCrossPromotionObserver>> listObserver;
  std::vector<VQXPMSource> listEnableSource{VQXPMSource::Icon, VQXPMSource::Popup, VQXPMSource::Banner};

  void OnCreate() override;
  void OnUpdate() override;

  // Sends the info request; with no server configured nothing is sent and the promotion is off.
  void LoadData();
  void AddObserver(IVQCrossPromotionObserver& observer);
  // Null for a kind without a texture, and for any value outside the three kinds.
  engine::TexturePtr GetTexture(VQXPMSource source) const;
  void OnPressBanner(VQXPMSource source);

  // The promotion link's creative name of a kind ("" for any other value).
  static std::string_view CreativeName(VQXPMSource source);
  // A plain file name of [A-Za-z0-9._-], at most MAX_FILE_NAME_LENGTH long, not "." or "..".
  static bool IsSafeFileName(std::string_view name);
  // The name's place inside the data folder ("CrossPromotion/<name>").
  static std::string CachePath(std::string_view name);

 private:
  void OnInfoReply(bool finished, const std::string& text);
  engine::Routine ImageCacheRoutine();
  engine::TexturePtr& TextureSlot(VQXPMSource source);
  bool IsEnabledSource(VQXPMSource source) const;
  bool LoadLocal(VQXPMSource source);
};

}  // namespace game
