/*
 * Cuts the build's identifiers out of texts that BuildInfo.inc compiles in. Each getter fills its
 * static string on first use and returns that string afterwards, with an empty string meaning "not
 * read yet". The parsers keep no state, so they also work on other texts of the same form.
 */
#include "data/server/BuildNumber.h"

#include <algorithm>

#include "BuildInfo.inc"
#include "engine/time/DateTime.h"

namespace game {

std::string BuildNumber::StripLineBreaks(std::string_view text) {
  std::string out(text);
  std::erase_if(out, [](char c) { return c == '\r' || c == '\n'; });
  return out;
}

std::string BuildNumber::ParseRevision(std::string_view revisionText) {
  constexpr std::string_view MARK = "Last Changed Rev: ";
  const auto at = revisionText.find(MARK);
  if (at == std::string_view::npos) return "";
  std::string_view rest = revisionText.substr(at + MARK.size());
  // On a last line without a break, find gives npos and substr keeps the whole rest. "1234\r\n"
  // becomes "1234\r" here and "1234" after StripLineBreaks.
  rest = rest.substr(0, rest.find('\n'));
  return StripLineBreaks(rest);
}

std::string BuildNumber::ParseRevisionDate(std::string_view revisionText) {
  constexpr std::string_view MARK = "Last Changed Date: ";
  const auto at = revisionText.find(MARK);
  if (at == std::string_view::npos) return "";
  std::string_view rest = revisionText.substr(at + MARK.size());
  // npos is the largest value, so min picks the nearer end: "2025-05-01 10:00:00 +0900" is cut to
  // "2025-05-01 10:00:00".
  rest = rest.substr(0, std::min(rest.find(" +"), rest.find('\n')));
  const std::string text = StripLineBreaks(rest);
  // Written back in the offset it was read in: the text names the build machine's wall time.
  if (auto date = engine::DateTime::Parse(text)) return date->ToIsoString();
  // Unlike "", this fallback is not empty, so GetSVNRevisionDate keeps it after one parse.
  return engine::DateTime::FromLocal(1, 1, 1, 0, 0, 0, 0).ToIsoString();
}

std::string BuildNumber::GetSVNRevision() {
  if (svnVersion.empty()) svnVersion = ParseRevision(CHIPFALL_BUILD_REVISION_TEXT);
  return svnVersion;
}

std::string BuildNumber::GetSVNRevisionDate() {
  if (svnBuildDate.empty()) svnBuildDate = ParseRevisionDate(CHIPFALL_BUILD_REVISION_TEXT);
  return svnBuildDate;
}

std::string BuildNumber::GetJenkinsBuildVersion() {
  if (jenkinsBuildVersion.empty()) jenkinsBuildVersion = StripLineBreaks(CHIPFALL_BUILD_VERSION_TEXT);
  return jenkinsBuildVersion;
}

std::string BuildNumber::GetGitLashHash() {
  if (gitLastHash.empty()) gitLastHash = StripLineBreaks(CHIPFALL_GIT_LAST_HASH_TEXT);
  return gitLastHash;
}

}  // namespace game
