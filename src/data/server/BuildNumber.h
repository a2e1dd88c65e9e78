#pragma once

#include <string>
#include <string_view>

namespace game {

// The build's identifiers, written into the build by CMake: the version-control text, the build
// version and the last commit's hash. Each is read once and kept; a missing text reads "".
class BuildNumber {
 public:
  static inline std::string svnVersion;
  static inline std::string svnBuildDate;
  static inline std::string jenkinsBuildVersion;
  static inline std::string gitLastHash;

  static std::string GetSVNRevision();
  static std::string GetSVNRevisionDate();
  static std::string GetJenkinsBuildVersion();
  static std::string GetGitLashHash();

  // The readers of the three texts, for any text of their form.
  // The text after "Last Changed Rev: " up to the line break, without carriage returns.
  static std::string ParseRevision(std::string_view revisionText);
  // The date after "Last Changed Date: " up to " +", as date-time text; the earliest date-time
  // when it does not read; "" when the line is missing.
  static std::string ParseRevisionDate(std::string_view revisionText);
  // The text without carriage returns and line breaks.
  static std::string StripLineBreaks(std::string_view text);
};

}  // namespace game
