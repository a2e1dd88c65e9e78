/*
 * Turns a request body into bytes plus the content type that describes them. EncodeBody picks the
 * format from the alternative the body holds; a form is URL-encoded unless one of its values is
 * long, in which case it becomes multipart with a boundary computed from the fields. Nothing is
 * random or remembered between calls, so the same form gives the same bytes.
 */
#include "engine/net/FormEncoding.h"

#include <cstdint>

namespace engine {

namespace {

// Differs from the plain set in UrlEncodeComponent: '*' stays as it is here and '~' is escaped,
// the reverse of there.
bool IsFormUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '-' ||
         c == '.' || c == '_';
}

// Works byte by byte: "a b&" becomes "a+b%26", and a two-byte UTF-8 character becomes two escapes.
// A literal '+' turns into %2B, so it cannot be read back as a space.
void AppendFormEncoded(std::string& out, std::string_view s) {
  static const char* hex = "0123456789ABCDEF";
  for (char ch : s) {
    // Where char is signed, a byte above 0x7F would be negative and index before the start of the
    // hex table.
    auto c = static_cast<unsigned char>(ch);
    if (IsFormUnreserved(c)) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 0x0F];
    }
  }
}

// A part name is quoted; quotes and line breaks inside it are percent-escaped (as browsers do).
void AppendQuotedName(std::string& out, std::string_view name) {
  out += '"';
  for (char c : name) {
    if (c == '"')
      out += "%22";
    else if (c == '\r')
      out += "%0D";
    else if (c == '\n')
      out += "%0A";
    else
      out += c;
  }
  out += '"';
}

// Takes the running hash and returns the new one, so calls chain: hashing a name and then a value
// equals hashing the two joined.
std::uint64_t Fnv1a(std::uint64_t h, std::string_view s) {
  for (char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}

}  // namespace

// Counts UTF-8 code points, whatever their byte length. A byte that does not begin a complete
// sequence counts as one character, so malformed text still gets a count and the loop always
// advances.
std::size_t CountCharacters(std::string_view utf8) {
  std::size_t count = 0;
  std::size_t i = 0;
  const std::size_t n = utf8.size();
  while (i < n) {
    auto c = static_cast<unsigned char>(utf8[i]);
    // The lead byte's top bits give the length: 0xE2 >> 4 is 0xE, so 3 bytes. A stray continuation
    // byte matches no pattern and gives 0.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // The length test also keeps the loop below inside the text: E2 82 at the very end announces 3
    // bytes but has 2, so each counts separately.
    bool valid = len > 0 && i + len <= n;
    for (std::size_t k = 1; valid && k < len; ++k) {
      valid = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
    }
    i += valid ? len : 1;
    ++count;
  }
  return count;
}

bool FormNeedsMultipart(const FormFields& fields) {
  for (const auto& field : fields) {
    // Only values are measured, not names, and a value of exactly the threshold length stays
    // URL-encoded.
    if (CountCharacters(field.second) > FORM_MULTIPART_THRESHOLD) return true;
  }
  return false;
}

std::string UrlEncodeForm(const FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    // Even a field with empty name and value writes '=', so `out` is empty only before the first
    // field.
    if (!out.empty()) out += '&';
    AppendFormEncoded(out, name);
    out += '=';
    AppendFormEncoded(out, value);
  }
  return out;
}

// A space becomes %20 here, not the '+' of the form encoding.
std::string UrlEncodeComponent(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~';
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string MultipartBoundary(const FormFields& fields) {
  static const char* hex = "0123456789abcdef";
  std::uint64_t seed = 0xcbf29ce484222325ULL;
  for (const auto& [name, value] : fields) seed = Fnv1a(Fnv1a(seed, name), value);
  // Each retry hashes a new attempt number onto the same seed, until the boundary occurs in no
  // name or value.
  for (std::uint64_t attempt = 0;; ++attempt) {
    std::uint64_t h = Fnv1a(seed, std::to_string(attempt));
    std::string boundary = "chipfall-form-";
    // Takes the highest four bits first: the shift runs from 60 down to 0, giving 16 digits with
    // leading zeros kept.
    for (int i = 0; i < 16; ++i) boundary += hex[(h >> (60 - 4 * i)) & 0xF];
    bool clash = false;
    for (const auto& [name, value] : fields) {
      if (name.find(boundary) != std::string::npos || value.find(boundary) != std::string::npos) clash = true;
    }
    if (!clash) return boundary;
  }
}

// Values go in unescaped, so `boundary` must not occur in them; MultipartBoundary sees to that. An
// empty form yields just the closing line.
std::string MultipartEncodeForm(const FormFields& fields, std::string_view boundary) {
  std::string out;
  for (const auto& [name, value] : fields) {
    out += "--";
    out += boundary;
    out += "\r\nContent-Disposition: form-data; name=";
    AppendQuotedName(out, name);
    out += "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n";
    out += value;
    out += "\r\n";
  }
  out += "--";
  out += boundary;
  out += "--\r\n";
  return out;
}

EncodedBody EncodeBody(const HttpBody& body) {
  if (const auto* raw = std::get_if<RawBody>(&body)) {
    return {raw->contentType.empty() ? "application/octet-stream" : raw->contentType, codec::AsString(raw->bytes)};
  }
  if (const auto* json = std::get_if<Json>(&body)) {
    return {"application/json", codec::DumpJson(*json)};
  }
  if (const auto* form = std::get_if<FormFields>(&body)) {
    if (!FormNeedsMultipart(*form)) return {"application/x-www-form-urlencoded", UrlEncodeForm(*form)};
    // Computed once, because the content type and the body must carry the same boundary.
    std::string boundary = MultipartBoundary(*form);
    return {"multipart/form-data; boundary=" + boundary, MultipartEncodeForm(*form, boundary)};
  }
  // An empty content type tells CurlTransport there is no body. An empty form still has a content
  // type, so it counts as a body of zero bytes.
  return {};
}

}  // namespace engine
