/*
 * Runs the folder steps that a build configuration lists by name. ReadSteps turns a named JSON
 * list into steps, Run checks the paths of the whole list and then hands the steps to RunStep one
 * by one, and Resolve guards every path on the way so that nothing outside the project is touched.
 * The two derived classes only choose which named lists to run. Errors come back as results, and
 * the first one ends the run.
 */
#include "editor/tools/BuildFolderSteps.h"

#include <system_error>

namespace game {

namespace fs = std::filesystem;

namespace {

// `path` lies strictly inside `root`, both made absolute with their links resolved as far as
// they exist, so neither ".." nor a link can lead out.
bool Inside(const fs::path& root, const fs::path& path) {
  std::error_code ec;
  // weakly_canonical accepts a path whose end does not exist yet, which a move or copy target
  // needs. If it fails, the answer is false and the path is refused.
  const fs::path r = fs::weakly_canonical(root, ec);
  if (ec) return false;
  const fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return false;
  auto ri = r.begin();
  auto pi = p.begin();
  for (; ri != r.end(); ++ri, ++pi) {
    if (ri->empty()) continue;
    // Compares whole path components and not text, so /a/project2 is not taken to be inside
    // /a/proj.
    if (pi == p.end() || *pi != *ri) return false;
  }
  // Something must remain after the root's own components. A path that resolves to the root itself
  // gives false, which keeps a remove step from deleting the whole project.
  for (; pi != p.end(); ++pi) {
    if (!pi->empty() && *pi != ".") return true;
  }
  return false;
}

}  // namespace

PreBuildProcess::PreBuildProcess(fs::path projectRoot) : root_(std::move(projectRoot)) {}

engine::Result<fs::path> PreBuildProcess::Resolve(const std::string& relative) const {
  if (relative.empty()) return engine::Error{"an empty path"};
  const fs::path rel(relative);
  // Joining an absolute path to root_ would drop root_ altogether, so it is refused before the
  // join.
  if (rel.is_absolute()) return engine::Error{"refused: " + relative + " is not a path inside the project"};
  const fs::path full = root_ / rel;
  if (!Inside(root_, full)) return engine::Error{"refused: " + relative + " leads out of the project"};
  // Returns the joined path, not the resolved one, so removing or moving a link inside the project
  // acts on the link and not on its target.
  return full;
}

engine::Status PreBuildProcess::RunStep(const BuildFolderStep& step) const {
  // Resolved again even after Run has checked it, since an earlier step may have put a link in
  // place and RunStep can also be called directly.
  auto from = Resolve(step.from);
  if (!from) return engine::Error{from.ErrorText()};
  std::error_code ec;
  switch (step.kind) {
    case BuildFolderStep::Kind::Remove:
      // A path that does not exist is no error for remove_all, so a remove step can be repeated.
      fs::remove_all(*from, ec);
      if (ec) return engine::Error{"cannot remove " + step.from + ": " + ec.message()};
      return engine::Status::Success();
    case BuildFolderStep::Kind::Move:
    case BuildFolderStep::Kind::Copy: {
      auto to = Resolve(step.to);
      if (!to) return engine::Error{to.ErrorText()};
      // A missing source is an error, so running the same move twice fails the second time.
      if (!fs::exists(*from, ec)) return engine::Error{"no " + step.from + " to put in place"};
      fs::create_directories(to->parent_path(), ec);
      if (step.kind == BuildFolderStep::Kind::Move) {
        // A rename does not merge folders: it fails if a non-empty folder is at the target, so the
        // list needs a remove step for that folder first.
        fs::rename(*from, *to, ec);
      } else {
        // A copy does merge: files of the same name are overwritten, and files found only in the
        // target stay.
        fs::copy(*from, *to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
      }
      if (ec) return engine::Error{"cannot put " + step.from + " at " + step.to + ": " + ec.message()};
      return engine::Status::Success();
    }
  }
  return engine::Status::Success();
}

engine::Status PreBuildProcess::Run(const std::vector<BuildFolderStep>& steps) const {
  // Every path is checked before anything changes, so a refused step leaves the project as it was.
  for (const BuildFolderStep& step : steps) {
    if (auto from = Resolve(step.from); !from) return engine::Error{from.ErrorText()};
    if (step.kind != BuildFolderStep::Kind::Remove) {
      if (auto to = Resolve(step.to); !to) return engine::Error{to.ErrorText()};
    }
  }
  // There is no way back from here: if the third step fails, the first two stay done. Whether a
  // source exists is checked only as its step runs, because an earlier step may create it.
  for (const BuildFolderStep& step : steps) {
    if (auto done = RunStep(step); !done) return done;
  }
  return engine::Status::Success();
}

engine::Result<std::vector<BuildFolderStep>> PreBuildProcess::ReadSteps(const engine::Json& config,
                                                                       const std::string& name) {
  std::vector<BuildFolderStep> steps;
  // A configuration without steps, or without this name, gives an empty list and not an error, so
  // running it succeeds and changes nothing.
  if (!config.is_object() || !config.contains("steps") || !config["steps"].is_object()) return steps;
  const engine::Json& all = config["steps"];
  if (!all.contains(name)) return steps;
  if (!all[name].is_array()) return engine::Error{"steps." + name + " is not a list"};
  for (const engine::Json& entry : all[name]) {
    BuildFolderStep step;
    // A missing key, a value that is no string and an entry that is no object all read as empty
    // text, so the tests below treat them alike.
    auto text = [&](const char* key) -> std::string {
      return entry.is_object() && entry.contains(key) && entry[key].is_string() ? entry[key].get<std::string>() : "";
    };
    // The first match wins: an entry with both "remove" and "move" is a remove. A "move" without
    // "to" falls through to the error.
    if (!text("remove").empty()) {
      step.kind = BuildFolderStep::Kind::Remove;
      step.from = text("remove");
    } else if (!text("move").empty() && !text("to").empty()) {
      step.kind = BuildFolderStep::Kind::Move;
      step.from = text("move");
      step.to = text("to");
    } else if (!text("copy").empty() && !text("to").empty()) {
      step.kind = BuildFolderStep::Kind::Copy;
      step.from = text("copy");
      step.to = text("to");
    } else {
      // One bad entry rejects the whole list, so none of its steps run.
      return engine::Error{"steps." + name + ": an entry is none of remove, move + to, copy + to"};
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

namespace {

engine::Status RunConfigured(const PreBuildProcess& process, const engine::Json& config, const char* name) {
  auto steps = PreBuildProcess::ReadSteps(config, name);
  if (!steps) return engine::Error{steps.ErrorText()};
  return process.Run(*steps);
}

}  // namespace

engine::Status MoPubPrebuildProcess::Excute(const engine::Json& config) const {
  // Two separate runs: the add list's paths are checked only after the removal is done, and a
  // failed removal stops before anything is added. If the adding fails, the removed folders stay
  // removed.
  if (auto removed = RemoveAdMopDependencies(config); !removed) return removed;
  return AddMoPubDependencies(config);
}

engine::Status MoPubPrebuildProcess::RemoveAdMopDependencies(const engine::Json& config) const {
  return RunConfigured(*this, config, REMOVE_ADMOB);
}

engine::Status MoPubPrebuildProcess::AddMoPubDependencies(const engine::Json& config) const {
  return RunConfigured(*this, config, ADD_MOPUB);
}

engine::Status AdnetworkSwitcher::RunNamed(const engine::Json& config, const char* name) const {
  return RunConfigured(*this, config, name);
}

// Runs its own list and nothing else; the caller has to call RemoveDependencies first if the
// previous network's folders must go.
engine::Status AdnetworkSwitcher::AddAdMopDependencies(const engine::Json& config) const {
  return RunNamed(config, ADD_ADMOB);
}

engine::Status AdnetworkSwitcher::AddMoPubDependencies(const engine::Json& config) const {
  // Reads the same list name as MoPubPrebuildProcess, so an edit to that list changes both.
  return RunNamed(config, ADD_MOPUB);
}

engine::Status AdnetworkSwitcher::AddAppLovinDependencies(const engine::Json& config) const {
  return RunNamed(config, ADD_APPLOVIN);
}

engine::Status AdnetworkSwitcher::RemoveDependencies(const engine::Json& config) const { return RunNamed(config, REMOVE); }

}  // namespace game
