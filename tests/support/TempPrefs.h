#pragma once
// A real stored-settings file in a temporary folder of the running test, installed as the
// game's store while it lives. Declare it before the engine so the engine goes first.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/storage/Prefs.h"
#include "platform/storage/SettingsStore.h"

class TempPrefs {
public:
    explicit TempPrefs(const std::string& prefix)
        : m_folder(std::filesystem::temp_directory_path() /
                   (prefix + "-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(m_folder);
        m_store = std::move(vv::SettingsStore::open(m_folder).store);
        vv::Prefs::install(m_store.get(), nullptr);
    }
    ~TempPrefs() {
        vv::Prefs::install(nullptr, nullptr);
        m_store.reset();
        std::filesystem::remove_all(m_folder);
    }
    TempPrefs(const TempPrefs&) = delete;
    TempPrefs& operator=(const TempPrefs&) = delete;

    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    std::unique_ptr<vv::SettingsStore> m_store;
};
