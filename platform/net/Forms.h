#pragma once
// Request bodies of HTML forms and the percent-encoding of address parts. percentEncode keeps
// only the unreserved characters (A–Z a–z 0–9 - . _ ~) and writes every other byte as %XX, so an
// encoded name is one path segment or one form value whatever it held.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vv {

std::string percentEncode(std::string_view text);

using FormField = std::pair<std::string, std::string>;

// name=value&... as application/x-www-form-urlencoded, names and values percent-encoded.
std::string formBody(const std::vector<FormField>& fields);

struct FilePart {
    std::string field;
    std::string fileName;
    std::string contentType;
    std::string bytes;
};

// A multipart/form-data body and its Content-Type header value (with the boundary, one that
// appears in none of the parts). Field and file names are written with '"', CR and LF
// percent-encoded, as browsers do.
struct Multipart {
    std::string contentType;
    std::string body;
};
Multipart multipartBody(const std::vector<FormField>& fields, const std::vector<FilePart>& files);

} // namespace vv
