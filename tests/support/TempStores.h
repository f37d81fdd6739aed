#pragma once
// The real settings and credential stores in a fresh temporary folder ("data" and "keys"),
// installed as the game's stores, with "data" as the game's data folder, while it lives; reopen() opens them again from their files,
// as a restart of the game would. Declare it before an engine, so the engine goes first.
#include <gtest/gtest.h>

#include <memory>

#include "platform/storage/CredentialStore.h"
#include "platform/storage/Folders.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SettingsStore.h"
#include "tests/platform/storage/TestFolder.h"

namespace vv::test {

class TempStores {
public:
    TempStores() {
        Folders::setPersistentDataPath(m_folder / "data");
        reopen();
    }
    ~TempStores() {
        Prefs::install(nullptr, nullptr);
        Folders::setPersistentDataPath({});
    }
    TempStores(const TempStores&) = delete;
    TempStores& operator=(const TempStores&) = delete;

    void reopen() {
        Prefs::install(nullptr, nullptr);
        m_settings = std::move(SettingsStore::open(m_folder / "data").store);
        m_credentials = std::move(CredentialStore::open(m_folder / "data", m_folder / "keys").store);
        ASSERT_TRUE(m_settings && m_credentials);
        Prefs::install(m_settings.get(), m_credentials.get());
    }

    const TestFolder& folder() const { return m_folder; }
    SettingsStore& settings() { return *m_settings; }
    CredentialStore& credentials() { return *m_credentials; }

private:
    TestFolder m_folder;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<CredentialStore> m_credentials;
};

} // namespace vv::test
