#include "RunChoice.h"

#include <cstdio>

namespace chipfall_app {

RunChoice ChooseRun(const engine::CommandLine& cl, const std::function<bool()>& displayAvailable) {
  RunChoice run;
  run.frames = cl.frames;
  if (cl.headless) {
    run.headless = true;
    return run;
  }
  // Writing the art needs no window, with or without a display.
  if (!cl.dumpArtDir.empty() && !cl.windowed && !cl.fullscreen) {
    run.headless = true;
    return run;
  }
  if (displayAvailable()) return run;
  if (cl.windowed || cl.fullscreen) {
    run.error = std::string("flag ") + (cl.fullscreen ? "--fullscreen" : "--windowed") +
                " needs a display, and there is none (DISPLAY and WAYLAND_DISPLAY are unset or "
                "unusable); --headless runs without one";
    return run;
  }
  run.headless = true;
  if (cl.frames >= 0) return run;  // the length was asked for: a headless run of exactly that
  run.frames = NO_DISPLAY_FRAMES;
  run.shortSession = true;
  run.notice = "no display found: running a short headless session of " + std::to_string(NO_DISPLAY_FRAMES) +
               " frames instead (--headless --frames N runs longer; a window needs a display)";
  return run;
}

std::string SessionSummary(std::int64_t frames, double wallSeconds, std::string_view exitReason) {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.2f", wallSeconds);
  return "headless session over: " + std::to_string(frames) + " frames in " + seconds + " s (exit reason: " +
         std::string(exitReason) + ")";
}

}  // namespace chipfall_app
