#pragma once
// The two upload requests as the game sends them, taken apart and checked: the level form
// (application/x-www-form-urlencoded, exactly one "name" and one "Data") and the picture part
// (multipart/form-data, exactly one file part "myimage"). Each failure is a one-line reason.
#include <string>
#include <vector>

#include "common/CustomLevel.h"
#include "platform/core/Result.h"

namespace velvane::levelpool {

struct LevelForm {
    long long claimed = 0; // n of the name "CustomLevel<n>.json"
    std::string text;      // "Data", byte for byte
    common::CustomLevel level;
};
vv::Result<LevelForm> checkLevelForm(const std::string& contentType, const std::string& body);

struct FilePart {
    std::string field, filename, contentType, bytes;
};
struct PictureForm {
    long long claimed = 0; // n of the file name "CustomLevel<n>.jpg"
    std::string bytes;
};
vv::Result<PictureForm> checkPictureForm(const std::vector<FilePart>& parts);

} // namespace velvane::levelpool
