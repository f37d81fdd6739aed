/*
 * Builds request bodies as plain strings from name and value pairs and files. Both escaping paths
 * end in hexByte, but they differ in reach: percentEncode escapes every byte outside a small set,
 * while the multipart path escapes only what would break a quoted name and copies values and file
 * bytes as they are. No state is kept between calls.
 */
#include "platform/net/Forms.h"

#include <cstdio>

namespace vv {
namespace {

bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

std::string hexByte(unsigned char c) {
    // Room for '%', two hex digits and the terminating zero: a line feed gives %0A.
    char out[4];
    std::snprintf(out, sizeof out, "%%%02X", c);
    return out;
}

// A name inside a quoted header parameter.
std::string quotedName(std::string_view name) {
    std::string out;
    for (const char c : name) {
        if (c == '"' || c == '\r' || c == '\n')
            out += hexByte(static_cast<unsigned char>(c));
        else
            out += c;
    }
    return out;
}

bool anyContains(const std::vector<FormField>& fields, const std::vector<FilePart>& files, const std::string& marker) {
    for (const auto& [name, value] : fields)
        if (value.find(marker) != std::string::npos || name.find(marker) != std::string::npos) return true;
    for (const FilePart& f : files)
        if (f.bytes.find(marker) != std::string::npos) return true;
    return false;
}

} // namespace

std::string percentEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (unreserved(b))
            out += c;
        else
            out += hexByte(b);
    }
    return out;
}

std::string formBody(const std::vector<FormField>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Empty output marks the first pair. This holds even for empty strings, since a pair adds
        // at least its '=': two empty pairs give "=&=".
        if (!out.empty()) out += '&';
        out += percentEncode(name) + '=' + percentEncode(value);
    }
    return out;
}

Multipart multipartBody(const std::vector<FormField>& fields, const std::vector<FilePart>& files) {
    std::string boundary = "vvform";
    // Tries vvform, then vvform0x, vvform1x and so on. The closing x keeps vvform1x from matching
    // inside a text that holds vvform10x.
    for (unsigned n = 0; anyContains(fields, files, boundary); ++n) boundary = "vvform" + std::to_string(n) + "x";
    std::string body;
    for (const auto& [name, value] : fields)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + quotedName(name) + "\"\r\n\r\n" + value +
                "\r\n";
    for (const FilePart& f : files)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + quotedName(f.field) + "\"; filename=\"" +
                quotedName(f.fileName) + "\"\r\nContent-Type: " + f.contentType + "\r\n\r\n" + f.bytes + "\r\n";
    // The two dashes after the boundary end the body; without fields and files this line is the
    // whole of it.
    body += "--" + boundary + "--\r\n";
    return {"multipart/form-data; boundary=" + boundary, std::move(body)};
}

} // namespace vv
