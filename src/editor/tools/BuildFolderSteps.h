#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/codec/Json.h"
#include "engine/core/Result.h"

namespace game {

// One filesystem step of a build configuration: remove a folder, move one into place, or copy
// one into place. Paths are relative to the project folder and may never lead out of it.
struct BuildFolderStep {
  enum class Kind { Remove, Move, Copy };
  Kind kind = Kind::Remove;
  std::string from;
  std::string to;
};

// The folder swaps a build configuration names before a build (the advertising SDK folders kept
// under hidden names until a step puts them in place), done with the filesystem library.
class PreBuildProcess {
 public:
  explicit PreBuildProcess(std::filesystem::path projectRoot);
  virtual ~PreBuildProcess() = default;

  // The path inside the project, or an error for an absolute path, a path leading out of the
  // project through ".." or a link, or the project folder itself.
  engine::Result<std::filesystem::path> Resolve(const std::string& relative) const;
  // Runs the steps in order and stops at the first that fails, naming it.
  engine::Status Run(const std::vector<BuildFolderStep>& steps) const;
  engine::Status RunStep(const BuildFolderStep& step) const;

  // The configuration's step lists by name: {"steps": {"<name>": [{"remove": "a"},
  // {"move": "b", "to": "c"}, {"copy": "d", "to": "e"}]}}.
  static engine::Result<std::vector<BuildFolderStep>> ReadSteps(const engine::Json& config, const std::string& name);

 protected:
  std::filesystem::path root_;
};

// The MoPub build's swap: the other networks' folders out, MoPub's in.
class MoPubPrebuildProcess : public PreBuildProcess {
 public:
  using PreBuildProcess::PreBuildProcess;
  static constexpr const char* REMOVE_ADMOB = "RemoveAdMopDependencies";
  static constexpr const char* ADD_MOPUB = "AddMoPubDependencies";

  engine::Status Excute(const engine::Json& config) const;
  engine::Status RemoveAdMopDependencies(const engine::Json& config) const;
  engine::Status AddMoPubDependencies(const engine::Json& config) const;
};

// The switch between the advertising networks' folder sets.
class AdnetworkSwitcher : public PreBuildProcess {
 public:
  using PreBuildProcess::PreBuildProcess;
  static constexpr const char* ADD_ADMOB = "AddAdMopDependencies";
  static constexpr const char* ADD_MOPUB = "AddMoPubDependencies";
  static constexpr const char* ADD_APPLOVIN = "AddAppLovinDependencies";
  static constexpr const char* REMOVE = "RemoveDependencies";

  engine::Status AddAdMopDependencies(const engine::Json& config) const;
  engine::Status AddMoPubDependencies(const engine::Json& config) const;
  engine::Status AddAppLovinDependencies(const engine::Json& config) const;
  engine::Status RemoveDependencies(const engine::Json& config) const;

 private:
  engine::Status RunNamed(const engine::Json& config, const char* name) const;
};

}  // namespace game
