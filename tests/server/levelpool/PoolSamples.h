#pragma once
// What the pool's tests upload: a JPEG of a given size (grey rows, as a preview band would be
// after the encoder) and level texts by author, written as the game writes them.
#include <stb_image_write.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "builder/levelfile/LevelFile.h"

namespace velvane::levelpool::test {

inline std::string jpeg(int width, int height) {
    std::string pixels(static_cast<size_t>(width) * height * 3, '\0');
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<char>((i / 3 / width * 7 + i % 3 * 40) & 0xff);
    std::string out;
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<char*>(data), static_cast<size_t>(size));
    };
    stbi_write_jpg_to_func(append, &out, width, height, 3, pixels.data(), 75);
    return out;
}

// Percent-encoded as a form value, every byte but the unreserved ones.
inline std::string httpEncoded(const std::string& text) {
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

inline std::string levelText(const std::string& author, int modules = 3) {
    using common::CustomLevel;
    std::vector<CustomLevel::Module> entries;
    for (int i = 0; i < modules; ++i)
        entries.emplace_back(i + 1 == modules ? "Finish" : "Straight", vv::Vector3{0, 0, 10.0f * i}, vv::Vector3{0, 90, 0},
                             vv::Vector3{1, 1, 1});
    return builder::levelfile::toJson(CustomLevel(author, "levelName", "07.03.2026", 42.5f, 0, modules, entries));
}

} // namespace velvane::levelpool::test
