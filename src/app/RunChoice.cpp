/*
 * Decides from the flags and the display how a run goes, and turns stop signals into an ordinary
 * quit. The handler only sets a flag, which a per-frame hook reads to ask the app to quit.
 */
#include "RunChoice.h"

#include <csignal>
#include <cstdio>

#include "engine/app/App.h"

namespace chipfall_app {

namespace {

// A signal handler may portably write little more than this type, so the real work waits for the
// hook.
volatile std::sig_atomic_t g_stopSignalled = 0;

void OnStopSignal(int) { g_stopSignalled = 1; }

}  // namespace

void CatchStopSignals() {
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
}

bool StopSignalled() { return g_stopSignalled != 0; }

void QuitOnStopSignal(engine::App& app) {
  // The hook keeps a reference to app, so it must not run after app is destroyed.
  app.GetRuntime().AddHook(engine::Phase::Platform, [&app] {
    if (g_stopSignalled && !app.QuitRequested()) app.RequestQuit();
  });
}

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
  // Even 0 counts as a given length; only a negative value goes on to autoplay.
  if (cl.frames >= 0) return run;  // the length was asked for: a headless run of exactly that
  run.autoplayCurrentLevel = true;
  run.notice =
      "no display found: autoplaying the current level headless instead, a line a move (--headless --frames N "
      "runs the game's frames; a window needs a display)";
  return run;
}

}  // namespace chipfall_app
