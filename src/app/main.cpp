#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Report.h"
#include "engine/net/CurlTransport.h"
#include "engine/time/Time.h"

#ifndef CHIPFALL_VERSION
#define CHIPFALL_VERSION "0.0.0"
#endif

namespace {

volatile std::sig_atomic_t g_signalled = 0;

void OnSignal(int) { g_signalled = 1; }

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto parsed = engine::ParseCommandLine(args);
  if (!parsed) {
    std::fprintf(stderr, "chipfall: %s\n\n%s", parsed.ErrorText().c_str(), engine::UsageText().c_str());
    return 2;
  }
  const engine::CommandLine& cl = *parsed;
  if (cl.help) {
    std::fputs(engine::UsageText().c_str(), stdout);
    return 0;
  }
  if (cl.version) {
    std::printf("chipfall %s\n", CHIPFALL_VERSION);
    return 0;
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  engine::AppConfig config;
  config.headless = true;
  config.fakeWallClock = false;
  config.dataDir = cl.dataDir;
  if (cl.seed) config.seed = *cl.seed;
  config.http = std::make_shared<engine::CurlTransport>();

  std::int64_t startUs = engine::SteadyNowMicros();
  engine::RunReport report;
  {
    engine::App app(config);
    report.exitReason = "quit";
    for (;;) {
      if (cl.frames >= 0 && app.FrameCount() >= cl.frames) {
        report.exitReason = "frames";
        break;
      }
      if (g_signalled) {
        report.exitReason = "signal";
        app.RequestQuit();
        app.Step();  // delivers the quit to the components, which save
        break;
      }
      if (app.QuitRequested()) break;
      app.Step();
    }
    report.frames = app.FrameCount();
  }
  report.wallSeconds = static_cast<double>(engine::SteadyNowMicros() - startUs) / 1e6;
  if (!cl.reportPath.empty()) {
    if (auto st = engine::WriteReport(cl.reportPath, report); !st) {
      std::fprintf(stderr, "chipfall: %s\n", st.ErrorText().c_str());
      return 1;
    }
  }
  return 0;
}
