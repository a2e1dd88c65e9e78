// The build machine's folder steps: swaps the advertising SDK folders a build configuration names
// before a build. Usage:
//   chipfall-build-steps [--project DIR] [--config FILE] STEP...
// STEP is MoPubPrebuildProcess (its remove then add steps) or one named step list of the
// configuration (RemoveAdMopDependencies, AddMoPubDependencies, AddAdMopDependencies,
// AddAppLovinDependencies, RemoveDependencies). Every path must stay inside the project folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/tools/BuildFolderSteps.h"
#include "engine/codec/Json.h"

namespace {

int Usage() {
  std::fputs("usage: chipfall-build-steps [--project DIR] [--config FILE] STEP...\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path project = std::filesystem::current_path();
  std::filesystem::path config = project / "tools" / "build-steps" / "build-steps.json";
  std::vector<std::string> steps;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--project" || a == "--config") && i + 1 < argc) {
      (a == "--project" ? project : config) = argv[++i];
    } else if (a.starts_with("--")) {
      return Usage();
    } else {
      steps.push_back(a);
    }
  }
  if (steps.empty()) return Usage();
  std::ifstream in(config);
  if (!in) {
    std::fprintf(stderr, "chipfall-build-steps: cannot read %s\n", config.string().c_str());
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto json = engine::codec::ParseJson(text.str());
  if (!json) {
    std::fprintf(stderr, "chipfall-build-steps: %s: %s\n", config.string().c_str(), json.ErrorText().c_str());
    return 1;
  }
  const game::MoPubPrebuildProcess mopub(project);
  for (const std::string& name : steps) {
    engine::Status done;
    if (name == "MoPubPrebuildProcess") {
      done = mopub.Excute(*json);
    } else {
      auto list = game::PreBuildProcess::ReadSteps(*json, name);
      done = list ? mopub.Run(*list) : engine::Status(engine::Error{list.ErrorText()});
    }
    if (!done) {
      std::fprintf(stderr, "chipfall-build-steps: %s: %s\n", name.c_str(), done.ErrorText().c_str());
      return 1;
    }
    std::printf("%s: done\n", name.c_str());
  }
  return 0;
}
