#include <regex>
#include <string>

#include "data/util/CommonUtil.h"

namespace game {

std::string CommonUtil::JsonUtil::Beautify(std::string_view json) {
  // Groups: 1 an empty object or array with its comma, 2 an opening bracket, 3 a closing bracket
  // with its comma, 4 a member name with its colon, 5 the value after it, 6 an opening bracket
  // ending that value, 7 a bare value with its comma.
  static const std::regex TOKEN(
      R"((?:([{\[][}\]],?)|([{\[])|([}\]],?)|([^{}:]+:)([^{}\[\],]*(?:([{\[])|,)?)|([^{}\[\],]+,?)))");
  const std::string text(json);
  std::string out;
  int depth = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), TOKEN); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    if (m[3].matched && depth > 0) --depth;
    out.append(static_cast<std::size_t>(depth) * 4, ' ');
    if (m[4].matched) {
      out += m[4].str();
      out += ' ';
      out += m[5].str();
    } else if (m[7].matched) {
      out += m[7].str();
    } else {
      out += m[0].str();
    }
    out += '\n';
    if (m[2].matched || m[6].matched) ++depth;
  }
  return out;
}

}  // namespace game
