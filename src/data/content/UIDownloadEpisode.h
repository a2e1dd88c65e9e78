#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Entity.h"
#include "engine/routine/Routine.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace game {

// The dialog that shows an episode's content download with its progress, and offers a retry
// when it fails and a cancel.
class UIDownloadEpisode : public engine::Component {
 public:
  std::int32_t currentDownloadBundleIndex = 0;
  std::string downloadBundleName;
  engine::Ref<engine::UiImage> ImageEpisodeIcon;
  bool isCancel = false;
  bool isDone = false;
  bool isNetError = false;
  engine::Ref<engine::Entity> ObjCloseButton;
  engine::Ref<engine::Entity> ObjRetryButton;
  engine::Ref<engine::Text> TextEpisodeNo;
  engine::Ref<engine::Text> TextProgress;
  engine::Ref<engine::Text> TextMessage;
  std::int32_t totalDependencyFileCount = 1;

  void SetData(std::int32_t episodeNo, std::string bundleName, bool enableCloseButton);
  void SetStateStart();
  void SetStateRetry();
  // "{0} %" of the progress, then "({0}/{1})" of the pack in hand and the pack count directly
  // after it when the download has more than one pack.
  void SetProgress(float value);
  engine::Routine DownloadAssetBundle();
  void OnPressButtonCancel();
  void OnPressButtonRetry();

  // The progress text for these values.
  static std::string ProgressText(float value, std::int32_t currentIndex, std::int32_t total);
};

}  // namespace game
