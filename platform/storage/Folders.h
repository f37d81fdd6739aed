#pragma once
// The app's folders. Each getter creates its folder on demand and returns its path.
//   persistentDataPath: $XDG_DATA_HOME/velvane, else ~/.local/share/velvane (stored settings,
//                       save slots, previews); the app's --data-dir overrides it.
//   temporaryCachePath: $XDG_CACHE_HOME/velvane, else ~/.cache/velvane; --cache-dir overrides it.
//   keysPath:           $XDG_CONFIG_HOME/velvane, else ~/.config/velvane (the credential key).
// Relative XDG values are ignored, as the XDG rules ask. An empty override restores the default.
#include <filesystem>

namespace vv {

class Folders {
public:
    static std::filesystem::path persistentDataPath();
    static std::filesystem::path temporaryCachePath();
    static std::filesystem::path keysPath();

    static void setPersistentDataPath(const std::filesystem::path& path);
    static void setTemporaryCachePath(const std::filesystem::path& path);
    static void setKeysPath(const std::filesystem::path& path);

    Folders() = delete;
};

} // namespace vv
