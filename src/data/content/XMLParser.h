#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace game {

class XMLNode;

// The child elements of one tag, in document order.
class XMLNodeList {
 public:
  std::vector<XMLNode> nodes;
  std::size_t Count() const;
  const XMLNode* At(std::size_t index) const;
};

// One element: "_name" is its tag and "_text" its text (CDATA included), "@" + name each
// attribute; each child tag maps to the list of those children. A path joins segments with ">",
// alternating a tag and a position in that tag's list ("table>0>StrIndex"); a value path ends
// with a value's name ("Index>0>_text").
class XMLNode {
 public:
  std::map<std::string, std::string, std::less<>> values;
  std::map<std::string, XMLNodeList, std::less<>> children;

  const XMLNode* GetNode(std::string_view path) const;
  const XMLNodeList* GetNodeList(std::string_view path) const;
  // "" when the path leads nowhere.
  std::string GetValue(std::string_view path) const;
};

inline std::size_t XMLNodeList::Count() const { return nodes.size(); }
inline const XMLNode* XMLNodeList::At(std::size_t index) const { return index < nodes.size() ? &nodes[index] : nullptr; }

// A small reader of the XML the string tables are written in: elements, attributes, text,
// CDATA, comments, the declaration and the five named and numeric character references. The
// result is a document node whose children hold the top element. Malformed input, or nesting
// deeper than MAX_DEPTH, is an error naming the byte offset.
class XMLParser {
 public:
  static constexpr int MAX_DEPTH = 64;
  static engine::Result<XMLNode> Parse(std::string_view text);
};

}  // namespace game
