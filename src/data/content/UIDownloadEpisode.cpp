/*
 * Drives a download dialog: SetData fills in the labels and starts DownloadAssetBundle, a routine
 * that waits for the bundle manager and ends either in the retry state or by destroying the
 * dialog. The flags isDone, isCancel and isNetError carry the outcome. A cancel sets isDone as
 * well, so isCancel has to be read to tell it from a finished download. Widget references are
 * looked up at each use, and a missing one is skipped.
 */
#include "data/content/UIDownloadEpisode.h"

#include <cmath>

#include "data/content/BundleManager.h"
#include "data/content/LocalizingStringManager.h"
#include "data/server/ServerDataHooks.h"
#include "data/server/ServerDataTable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace game {

std::string UIDownloadEpisode::ProgressText(float value, std::int32_t currentIndex, std::int32_t total) {
  // NaN and infinity count as 0, since casting them to int would be undefined. Rounding down keeps
  // "100 %" for a full 1.0: 0.456 with index 1 of 3 gives "45 %(2/3)".
  const float clamped = std::isfinite(value) ? std::fmax(0.0f, std::fmin(1.0f, value)) : 0.0f;
  std::string text = std::to_string(static_cast<int>(std::floor(clamped * 100.0f))) + " %";
  if (total >= 2) text += "(" + std::to_string(currentIndex + 1) + "/" + std::to_string(total) + ")";
  return text;
}

void UIDownloadEpisode::SetData(std::int32_t episodeNo, std::string bundleName, bool enableCloseButton) {
  downloadBundleName = std::move(bundleName);
  if (engine::Text* label = TextEpisodeNo.Get()) {
    const std::string name = ServerDataTable::Instance().GetLangValue("EPISODE_NAME_" + std::to_string(episodeNo));
    label->text = name.empty() ? "Episode " + std::to_string(episodeNo) : name;
  }
  BundleManager* bundles = BundleManager::instance.Get();
  if (bundles != nullptr && bundles->manifest) {
    // The bundle itself plus its dependencies, so three dependencies make 4. Without a manifest
    // the count keeps its earlier value. This must precede SetStateStart, whose progress text
    // shows the total.
    totalDependencyFileCount =
        1 + static_cast<std::int32_t>(bundles->manifest->GetAllDependencies(downloadBundleName).size());
  }
  if (engine::Entity* close = ObjCloseButton.Get()) close->SetActive(enableCloseButton);
  SetStateStart();
  if (const auto& hide = ServerDataHooks::Get().hideLoading) hide();
  StartRoutine(DownloadAssetBundle());
}

void UIDownloadEpisode::SetStateStart() {
  if (engine::Entity* retry = ObjRetryButton.Get()) retry->SetActive(false);
  SetProgress(0);
  if (engine::Text* message = TextMessage.Get()) {
    message->text = LocalizingStringManager::Instance().GetLangValue("Popup_ResoureceDown_Des1");
  }
}

void UIDownloadEpisode::SetStateRetry() {
  if (engine::Entity* retry = ObjRetryButton.Get()) retry->SetActive(true);
  if (engine::Text* message = TextMessage.Get()) {
    message->text = LocalizingStringManager::Instance().GetLangValue("Popup_ResoureceDown_Des2");
  }
}

void UIDownloadEpisode::SetProgress(float value) {
  if (engine::Text* progress = TextProgress.Get()) {
    progress->text = ProgressText(value, currentDownloadBundleIndex, totalDependencyFileCount);
  }
  if (engine::UiImage* icon = ImageEpisodeIcon.Get()) icon->fillAmount = value;
}

engine::Routine UIDownloadEpisode::DownloadAssetBundle() {
  BundleManager* bundles = BundleManager::instance.Get();
  if (bundles == nullptr) {
    SetStateRetry();
    co_return;
  }
  currentDownloadBundleIndex = 0;
  bundles->uiDownloadEpsiode = this;
  co_await bundles->LoadBundle(downloadBundleName);
  // The manager is fetched again because it may have gone away during the wait, which would leave
  // the old pointer dangling.
  bundles = BundleManager::instance.Get();
  if (bundles != nullptr) bundles->uiDownloadEpsiode = nullptr;
  if (bundles == nullptr || !bundles->IsBundleLoaded(downloadBundleName)) {
    isNetError = true;
    SetStateRetry();
    co_return;
  }
  // The finished dialog stays up for a second, and its entity outlives isDone by another half
  // second, leaving time to read the flag.
  co_await engine::Seconds{1};
  isDone = true;
  engine::Object::Destroy(&GetEntity(), 0.5f);
}

void UIDownloadEpisode::OnPressButtonRetry() {
  if (const auto& click = ServerDataHooks::Get().playButtonClick) click();
  // Stops a routine that may still be waiting, so that two downloads never run for one dialog.
  StopAllRoutines();
  isNetError = false;
  SetStateStart();
  StartRoutine(DownloadAssetBundle());
}

void UIDownloadEpisode::OnPressButtonCancel() {
  if (const auto& click = ServerDataHooks::Get().playButtonClick) click();
  StopAllRoutines();
  if (BundleManager* bundles = BundleManager::instance.Get()) {
    // The stopped routine no longer reaches its own clearing of this reference, so it is done
    // here, and only while the manager still points at this dialog.
    if (bundles->uiDownloadEpsiode.Get() == this) bundles->uiDownloadEpsiode = nullptr;
  }
  isCancel = true;
  isDone = true;
  engine::Object::Destroy(&GetEntity());
}

}  // namespace game
