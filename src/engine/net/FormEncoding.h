#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/net/HttpRequest.h"

namespace engine {

// A form goes out URL-encoded while every value has at most this many characters, and as
// multipart/form-data once any value is longer (the game server accepts both).
inline constexpr std::size_t FORM_MULTIPART_THRESHOLD = 256;

// A request body as it goes on the wire. An empty content type means no body.
struct EncodedBody {
  std::string contentType;
  std::string bytes;
};

EncodedBody EncodeBody(const HttpBody& body);

// Characters are Unicode code points of the UTF-8 text; a byte that is not valid UTF-8 counts as one.
std::size_t CountCharacters(std::string_view utf8);
bool FormNeedsMultipart(const FormFields& fields);
// application/x-www-form-urlencoded: unreserved bytes kept, space as '+', the rest %XX.
std::string UrlEncodeForm(const FormFields& fields);
// One part of an address (a path segment or a query value): unreserved bytes (letters, digits,
// "-", "_", ".", "~") kept, every other byte %XX.
std::string UrlEncodeComponent(std::string_view text);
// A boundary that appears in no name or value; derived from the fields, so the same form always
// encodes to the same bytes.
std::string MultipartBoundary(const FormFields& fields);
// Each field a UTF-8 plain-text part, in order.
std::string MultipartEncodeForm(const FormFields& fields, std::string_view boundary);

}  // namespace engine
