#pragma once
// An in-memory settings store installed as the game's stored settings while it lives: make it
// before a stage that reads progress, and let it go after the stage.
#include <memory>

#include "platform/storage/Prefs.h"
#include "platform/storage/SettingsStore.h"

namespace benchui {

struct InstalledPrefs {
    std::unique_ptr<vv::SettingsStore> store = vv::SettingsStore::inMemory();
    InstalledPrefs() { vv::Prefs::install(store.get(), nullptr); }
    ~InstalledPrefs() { vv::Prefs::install(nullptr, nullptr); }
    InstalledPrefs(const InstalledPrefs&) = delete;
    InstalledPrefs& operator=(const InstalledPrefs&) = delete;
};

} // namespace benchui
