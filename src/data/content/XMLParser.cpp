/*
 * Turns XML text into a tree of XMLNode values and answers path queries on it. Reader walks the
 * text once with a single byte position: Document loops over the top level, Element calls itself
 * for nested elements, and Decode resolves character references in text and attribute values. The
 * first error travels up through the returned results and ends the parse. The tree owns copies of
 * its strings, so the source text may go once Parse returns, but the pointers from GetNode and
 * GetNodeList point into the tree and need it alive and unchanged.
 */
#include "data/content/XMLParser.h"

#include <cctype>
#include <charconv>
#include <cstdint>

#include "engine/codec/Utf16.h"

namespace game {

namespace {

// Empty segments are kept and an empty path gives one empty segment, so the number of parts is the
// number of ">" plus one. GetNode relies on this to tell whether tags and positions pair up.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> out;
  while (true) {
    const auto at = path.find('>');
    out.push_back(path.substr(0, at));
    if (at == std::string_view::npos) break;
    path.remove_prefix(at + 1);
  }
  return out;
}

// The whole segment must be digits: "2x", "-1" and an empty segment are refused, as is a number
// too large for size_t.
bool ReadIndex(std::string_view text, std::size_t& out) {
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && ptr == text.data() + text.size();
}

// Holds a view, not a copy, of the text, so the text must outlive the reader.
class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  engine::Result<XMLNode> Document() {
    XMLNode doc;
    doc.values["_name"] = "";
    while (true) {
      SkipMisc();
      if (AtEnd()) break;
      if (Peek() != '<') return Fail("text outside the top element");
      XMLNode child;
      if (auto st = Element(child, 1); !st) return engine::Error{st.ErrorText()};
      // The name is copied out first because the child is moved away in the next statement.
      const std::string name = child.values["_name"];
      doc.children[name].nodes.push_back(std::move(child));
    }
    if (doc.children.empty()) return Fail("no element");
    return doc;
  }

 private:
  bool AtEnd() const { return pos_ >= s_.size(); }
  // The end of the text reads as '\0', so comparisons with an expected character simply fail there
  // and callers need no separate bounds check.
  char Peek() const { return pos_ < s_.size() ? s_[pos_] : '\0'; }
  bool StartsWith(std::string_view t) const { return s_.substr(pos_).starts_with(t); }
  engine::Error Fail(std::string_view what) const {
    return engine::Error{"xml: " + std::string(what) + " at byte " + std::to_string(pos_)};
  }
  void SkipSpace() {
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(Peek()))) ++pos_;
  }
  // With no terminator the position goes to the end of the text. Element reports that as an error,
  // while SkipMisc ignores the result and the document loop then finds itself at the end.
  bool SkipPast(std::string_view end) {
    const auto at = s_.find(end, pos_);
    if (at == std::string_view::npos) {
      pos_ = s_.size();
      return false;
    }
    pos_ = at + end.size();
    return true;
  }
  // Blanks, comments, the declaration and processing instructions, and a document type.
  void SkipMisc() {
    while (true) {
      SkipSpace();
      if (StartsWith("<!--")) {
        SkipPast("-->");
      } else if (StartsWith("<?")) {
        SkipPast("?>");
      } else if (StartsWith("<!DOCTYPE")) {
        SkipPast(">");
      } else {
        return;
      }
    }
  }
  // Bytes from 0x80 up are accepted so that UTF-8 names pass without being decoded. The casts
  // matter because isalnum is undefined for negative char values.
  static bool NameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == ':' ||
           (static_cast<unsigned char>(c) >= 0x80);
  }
  std::string Name() {
    const std::size_t start = pos_;
    while (!AtEnd() && NameChar(Peek())) ++pos_;
    return std::string(s_.substr(start, pos_ - start));
  }
  // Appends to `out`, so text gathered in several runs joins up. An error names the start of the
  // run being decoded, not the reference itself, because pos_ moves on after a successful decode.
  engine::Status Decode(std::string_view raw, std::string& out) const {
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '&') {
        out += raw[i];
        continue;
      }
      const auto semi = raw.find(';', i);
      // The limit keeps a stray "&" from pairing with a distant semicolon. The longest plain form,
      // "&#x10FFFF;", has its semicolon 9 bytes after the "&".
      if (semi == std::string_view::npos || semi - i > 12) return Fail("an unfinished character reference");
      const std::string_view ref = raw.substr(i + 1, semi - i - 1);
      if (ref == "lt") out += '<';
      else if (ref == "gt") out += '>';
      else if (ref == "amp") out += '&';
      else if (ref == "quot") out += '"';
      else if (ref == "apos") out += '\'';
      else if (ref.size() > 1 && ref[0] == '#') {
        std::uint32_t cp = 0;
        const bool hex = ref[1] == 'x' || ref[1] == 'X';
        const std::string_view digits = ref.substr(hex ? 2 : 1);
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
        // Trailing characters, zero, values beyond Unicode's last code point and the surrogate
        // range are refused, since they have no valid UTF-8 form here. "&#x41;" leaves the digits
        // "41", read in base 16 as 65, an "A".
        if (digits.empty() || ec != std::errc{} || ptr != digits.data() + digits.size() || cp == 0 || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
          return Fail("a bad character reference");
        }
        engine::codec::AppendUtf8(out, static_cast<char32_t>(cp));
      } else {
        return Fail("an unknown entity");
      }
      i = semi;
    }
    return engine::Status::Success();
  }

  // Expects the position on the element's "<" and on success leaves it just past the element's
  // end. The top element has depth 1, and the limit bounds the recursion so that hostile or broken
  // nesting cannot exhaust the stack.
  engine::Status Element(XMLNode& node, int depth) {
    if (depth > XMLParser::MAX_DEPTH) return Fail("nesting too deep");
    ++pos_;  // '<'
    const std::string name = Name();
    if (name.empty()) return Fail("an element without a name");
    node.values["_name"] = name;
    while (true) {
      SkipSpace();
      if (AtEnd()) return Fail("an unfinished tag");
      if (StartsWith("/>")) {
        pos_ += 2;
        // A self-closed element gets no "_text" entry; GetValue still yields "" for it, as for an
        // empty pair of tags.
        return engine::Status::Success();
      }
      if (Peek() == '>') {
        ++pos_;
        break;
      }
      const std::string attr = Name();
      if (attr.empty()) return Fail("a bad attribute");
      SkipSpace();
      if (Peek() != '=') return Fail("an attribute without a value");
      ++pos_;
      SkipSpace();
      const char quote = Peek();
      if (quote != '"' && quote != '\'') return Fail("an unquoted attribute value");
      ++pos_;
      const auto end = s_.find(quote, pos_);
      if (end == std::string_view::npos) return Fail("an unfinished attribute value");
      std::string value;
      if (auto st = Decode(s_.substr(pos_, end - pos_), value); !st) return st;
      // The "@" prefix keeps attributes apart from "_name" and "_text". A repeated attribute
      // overwrites the earlier value.
      node.values["@" + attr] = std::move(value);
      pos_ = end + 1;
    }
    std::string text;
    while (true) {
      if (AtEnd()) return Fail("element \"" + name + "\" is not closed");
      // The special forms are tested before the plain "<" further down, which would otherwise take
      // them for child elements. CDATA is appended as it stands, without decoding references.
      if (StartsWith("<![CDATA[")) {
        pos_ += 9;
        const auto end = s_.find("]]>", pos_);
        if (end == std::string_view::npos) return Fail("an unfinished CDATA section");
        text += s_.substr(pos_, end - pos_);
        pos_ = end + 3;
      } else if (StartsWith("<!--")) {
        if (!SkipPast("-->")) return Fail("an unfinished comment");
      } else if (StartsWith("<?")) {
        if (!SkipPast("?>")) return Fail("an unfinished instruction");
      } else if (StartsWith("</")) {
        pos_ += 2;
        const std::string closing = Name();
        SkipSpace();
        if (closing != name || Peek() != '>') return Fail("\"" + name + "\" closed by \"" + closing + "\"");
        ++pos_;
        break;
      } else if (Peek() == '<') {
        XMLNode child;
        if (auto st = Element(child, depth + 1); !st) return st;
        const std::string childName = child.values["_name"];
        node.children[childName].nodes.push_back(std::move(child));
      } else {
        // A run reaches to the next "<" or the end of the text; in the latter case the next pass
        // reports the element as not closed. Runs around children are joined with their blanks
        // kept, so "a<b/>c" gives "ac".
        const auto next = s_.find('<', pos_);
        const std::size_t end = next == std::string_view::npos ? s_.size() : next;
        if (auto st = Decode(s_.substr(pos_, end - pos_), text); !st) return st;
        pos_ = end;
      }
    }
    node.values["_text"] = std::move(text);
    return engine::Status::Success();
  }

  std::string_view s_;
  // Stays at or below s_.size(), as StartsWith needs: substr throws for a start beyond the end.
  std::size_t pos_ = 0;
};

}  // namespace

engine::Result<XMLNode> XMLParser::Parse(std::string_view text) { return Reader(text).Document(); }

const XMLNode* XMLNode::GetNode(std::string_view path) const {
  const std::vector<std::string_view> parts = Split(path);
  const XMLNode* node = this;
  // Takes two parts at a time, a tag and a position. "table>0" makes one step to the first table;
  // an odd number of parts yields nullptr at the end, even if the steps before it succeeded.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    auto it = node->children.find(parts[i]);
    std::size_t index = 0;
    if (it == node->children.end() || !ReadIndex(parts[i + 1], index)) return nullptr;
    node = it->second.At(index);
    if (node == nullptr) return nullptr;
  }
  return parts.size() % 2 == 0 ? node : nullptr;
}

// The last segment is a bare tag, the rest a node path: "table>0>StrIndex" looks up "table>0" and
// then its StrIndex children. A tag with no children gives nullptr, not an empty list.
const XMLNodeList* XMLNode::GetNodeList(std::string_view path) const {
  const auto cut = path.rfind('>');
  const XMLNode* parent = cut == std::string_view::npos ? this : GetNode(path.substr(0, cut));
  if (parent == nullptr) return nullptr;
  const std::string_view tag = cut == std::string_view::npos ? path : path.substr(cut + 1);
  auto it = parent->children.find(tag);
  return it == parent->children.end() ? nullptr : &it->second;
}

// Splits the path like GetNodeList but looks the last segment up among the values. A path without
// ">" reads this node's own value.
std::string XMLNode::GetValue(std::string_view path) const {
  const auto cut = path.rfind('>');
  const XMLNode* parent = cut == std::string_view::npos ? this : GetNode(path.substr(0, cut));
  if (parent == nullptr) return "";
  const std::string_view key = cut == std::string_view::npos ? path : path.substr(cut + 1);
  auto it = parent->values.find(key);
  return it == parent->values.end() ? std::string() : it->second;
}

}  // namespace game
