#include "engine/codec/Json.h"

#include <charconv>
#include <cstddef>
#include <exception>
#include <limits>
#include <new>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::codec {
namespace {

// Builds the tree from nlohmann's SAX events, refusing to open a container past maxDepth.
// Returning false stops the parser at once, so a depth bomb costs no more than maxDepth nodes.
class DepthLimitedBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  explicit DepthLimitedBuilder(int maxDepth) : maxDepth_(maxDepth) {}

  bool null() { return Scalar(nullptr); }
  bool boolean(bool v) { return Scalar(v); }
  bool number_integer(number_integer_t v) { return Scalar(v); }
  bool number_unsigned(number_unsigned_t v) { return Scalar(v); }
  bool number_float(number_float_t v, const string_t& /*text*/) { return Scalar(v); }
  bool string(string_t& v) { return Scalar(std::move(v)); }
  bool binary(binary_t& v) { return Scalar(Json::binary(std::move(v))); }

  bool start_object(std::size_t /*count*/) { return Open(Json::object()); }
  bool key(string_t& k) {
    key_ = std::move(k);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t /*count*/) { return Open(Json::array()); }
  bool end_array() { return Close(); }

  bool parse_error(std::size_t position, const std::string& /*lastToken*/, const Json::exception& ex) {
    errorPosition_ = position;
    errorText_ = ex.what();
    return false;
  }

  bool TooDeep() const { return tooDeep_; }
  std::size_t ErrorPosition() const { return errorPosition_; }
  const std::string& ErrorText() const { return errorText_; }
  Json TakeRoot() { return std::move(root_); }

 private:
  // An ordered object finds a key by scanning its members, which makes a reply with thousands
  // of keys quadratic to build (50,000 keys took seconds); past this size the builder keeps its
  // own index of the object being filled.
  static constexpr std::size_t INDEX_FROM = 32;

  struct OpenNode {
    Json* node;
    std::unordered_map<std::string, std::size_t> keyIndex;
  };

  bool Scalar(Json value) {
    Add(std::move(value));
    return true;
  }
  Json* Add(Json value) {
    if (open_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    OpenNode& parent = open_.back();
    if (parent.node->is_array()) {
      parent.node->push_back(std::move(value));
      return &parent.node->back();
    }
    return AddMember(parent, std::move(value));
  }
  // A repeated key keeps its first position and takes the last value, as nlohmann's parser does.
  Json* AddMember(OpenNode& parent, Json value) {
    Json::object_t& members = parent.node->get_ref<Json::object_t&>();
    const std::size_t count = members.size();
    std::size_t found = count;
    if (count < INDEX_FROM) {
      for (std::size_t i = 0; i < count; ++i) {
        if ((members.begin() + static_cast<std::ptrdiff_t>(i))->first == key_) {
          found = i;
          break;
        }
      }
    } else {
      if (parent.keyIndex.empty()) {
        for (std::size_t i = 0; i < count; ++i) {
          parent.keyIndex.emplace((members.begin() + static_cast<std::ptrdiff_t>(i))->first, i);
        }
      }
      const auto [it, added] = parent.keyIndex.emplace(key_, count);
      if (!added) found = it->second;
    }
    if (found == count) {
      members.Container::emplace_back(std::move(key_), std::move(value));
      return &members.back().second;
    }
    Json& slot = (members.begin() + static_cast<std::ptrdiff_t>(found))->second;
    slot = std::move(value);
    return &slot;
  }
  bool Open(Json container) {
    if (static_cast<long long>(open_.size()) >= maxDepth_) {
      tooDeep_ = true;
      return false;
    }
    // Only the ancestors of the node being filled are held; their storage does not move while a
    // descendant is open, because nothing is added to them until it closes.
    Json* node = Add(std::move(container));
    open_.push_back({node, {}});
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  int maxDepth_;
  Json root_;
  std::vector<OpenNode> open_;
  string_t key_;
  bool tooDeep_ = false;
  std::size_t errorPosition_ = 0;
  std::string errorText_;
};

// Where the first container past maxDepth opens. Agrees with the parser on every prefix the
// parser accepts, which is all that precedes a depth refusal.
std::size_t OffsetPastDepth(std::string_view text, int maxDepth) {
  long long depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

// nlohmann's text reads "[json.exception.parse_error.101] parse error at line 1, column 4: why";
// keep the line, column and reason, drop the exception's label. The reason may quote the bad
// input, so bytes outside printable ASCII are escaped to keep the message safe to log or show.
std::string DescribeParseError(std::string_view what) {
  if (what.starts_with('[')) {
    const auto close = what.find("] ");
    if (close != std::string_view::npos) what.remove_prefix(close + 2);
  }
  constexpr std::string_view LABEL = "parse error at ";
  if (what.starts_with(LABEL)) what.remove_prefix(LABEL.size());
  std::string out;
  out.reserve(what.size());
  for (const char c : what) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F) {
      out += c;
    } else {
      constexpr char HEX[] = "0123456789ABCDEF";
      out += "\\x";
      out += HEX[b >> 4];
      out += HEX[b & 15];
    }
  }
  return out;
}

}  // namespace

Result<Json> ParseJson(std::string_view text, int maxDepth) {
  DepthLimitedBuilder builder(maxDepth);
  try {
    if (Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json,
                        /*strict*/ true)) {
      return builder.TakeRoot();
    }
  } catch (const std::bad_alloc&) {
    return Error{"JSON too large to hold in memory (" + std::to_string(text.size()) + " bytes)"};
  } catch (const std::exception& ex) {
    return Error{std::string("JSON could not be parsed: ") + ex.what()};
  }
  if (builder.TooDeep()) {
    return Error{"JSON nested deeper than " + std::to_string(maxDepth) + " levels at byte " +
                 std::to_string(OffsetPastDepth(text, maxDepth))};
  }
  // The parser counts characters read, so the offending byte is the last one read.
  const std::size_t offset = builder.ErrorPosition() > 0 ? builder.ErrorPosition() - 1 : 0;
  return Error{"invalid JSON at byte " + std::to_string(offset) + " (" + DescribeParseError(builder.ErrorText()) + ")"};
}

std::string DumpJson(const Json& j, int indent) {
  return j.dump(indent, ' ', /*ensure_ascii*/ false, Json::error_handler_t::replace);
}

void ReadValue(const Json& v, bool& out) {
  if (v.is_boolean()) out = v.get<bool>();
}

void ReadValue(const Json& v, float& out) {
  if (!v.is_number()) return;
  const double d = v.get<double>();
  // A double beyond float's range has no float value; converting it would be undefined.
  if (d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max()) {
    out = static_cast<float>(d);
  }
}

void ReadValue(const Json& v, double& out) {
  if (v.is_number()) out = v.get<double>();
}

void ReadValue(const Json& v, std::string& out) {
  if (v.is_string()) out = v.get_ref<const std::string&>();
}

Json WriteValue(float v) {
  // Widening 0.1f gives 0.10000000149011612; going through the float's shortest decimal form
  // writes 0.1, which reads back as the same float.
  char buf[32];
  const auto printed = std::to_chars(buf, buf + sizeof buf, v);
  double d = static_cast<double>(v);
  if (printed.ec == std::errc()) std::from_chars(buf, printed.ptr, d);
  return Json(d);
}

}  // namespace engine::codec
