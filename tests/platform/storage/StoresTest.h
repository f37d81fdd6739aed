#pragma once
// A test with the real settings and credential stores in a fresh folder ("data" and "keys"),
// installed as the game's stores; openStores() opens them again from their files, as a
// restart of the game would.
#include <gtest/gtest.h>

#include <memory>

#include "platform/storage/CredentialStore.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SettingsStore.h"
#include "tests/platform/storage/TestFolder.h"

namespace vv::test {

class StoresTest : public ::testing::Test {
protected:
    void SetUp() override { openStores(); }
    void TearDown() override { Prefs::install(nullptr, nullptr); }

    void openStores() {
        Prefs::install(nullptr, nullptr);
        m_settings = std::move(SettingsStore::open(m_folder / "data").store);
        m_credentials = std::move(CredentialStore::open(m_folder / "data", m_folder / "keys").store);
        ASSERT_TRUE(m_settings && m_credentials);
        Prefs::install(m_settings.get(), m_credentials.get());
    }

    TestFolder m_folder;
    std::unique_ptr<SettingsStore> m_settings;
    std::unique_ptr<CredentialStore> m_credentials;
};

} // namespace vv::test
