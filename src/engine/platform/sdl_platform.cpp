/*
 * The SDL half of Platform: clipboard and system links. Clipboard calls start SDL video on first
 * need, and a failed start switches them to a string held in the process.
 */
#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include "engine/platform/sdl_video_driver.h"

namespace engine {

Platform::~Platform() {
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Platform::EnsureVideo() {
  if (videoStarted_) return true;
  // A failure is final for this Platform: a later success would hide text already copied into the
  // local string.
  if (videoFailed_) return false;
  ChooseSdlVideoDriver();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    videoFailed_ = true;
    LogWarning(std::string("clipboard kept inside the game (SDL video did not start): ") + SDL_GetError());
    return false;
  }
  videoStarted_ = true;
  return true;
}

std::string Platform::Clipboard() {
  if (!EnsureVideo()) return localClipboard_;
  char* text = SDL_GetClipboardText();
  std::string out = text ? text : "";
  // SDL hands over ownership of the text, so it is freed once copied.
  SDL_free(text);
  return out;
}

Status Platform::SetClipboard(std::string_view text) {
  // SDL wants a terminated string, which a string_view does not promise.
  std::string t(text);
  if (!EnsureVideo()) {
    localClipboard_ = std::move(t);
    return Status::Success();
  }
  if (SDL_SetClipboardText(t.c_str()) != 0) return Error{std::string("clipboard: ") + SDL_GetError()};
  return Status::Success();
}

Status Platform::SystemOpenUrl(const std::string& url) {
  if (SDL_OpenURL(url.c_str()) != 0) return Error{std::string("could not open link: ") + SDL_GetError()};
  return Status::Success();
}

}  // namespace engine
