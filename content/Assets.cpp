/*
 * Joins a relative path to the data root, reading the environment on each call; a variable that is
 * set but empty counts as unset.
 */
#include "content/Assets.h"

#include <cstdlib>

namespace velvane::content {

std::filesystem::path assetPath(std::string_view relative) {
    const char* overridden = std::getenv("VELVANE_ASSETS");
    const std::filesystem::path root = overridden && *overridden ? std::filesystem::path(overridden)
                                                                 : std::filesystem::path(VELVANE_ASSETS_DIR);
    return root / relative;
}

} // namespace velvane::content
