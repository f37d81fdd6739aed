#pragma once
// The stored settings as game code sees them: static calls by key, synchronous, main thread.
//
// The app installs the stores at start-up. Keys named with protectKey() are secrets: their
// reads, writes and existence go to the credential store, never to the plain settings file
// (a plain copy left there is moved over when the key is protected). Protected keys hold
// strings; a number written to one is dropped with a warning. deleteAll() clears both stores
// and then tells the listeners of deletedAll() (what lives beside the store forgets with it);
// entries() lists a protected key that exists with the value "<protected>".
//
// With no store installed reads return their defaults and writes are dropped; the first
// dropped write logs one line.
#include "platform/core/Event.h"
#include "platform/storage/StoreValue.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vv {

class SettingsStore;
class CredentialStore;

class Prefs {
public:
    static constexpr const char* ProtectedMask = "<protected>";

    // Either may be null. The stores must outlive their installation.
    static void install(SettingsStore* settings, CredentialStore* credentials);
    static void protectKey(std::string_view key);
    static bool isProtected(std::string_view key);

    static int getInt(std::string_view key, int def = 0);
    static float getFloat(std::string_view key, float def = 0.0f);
    static std::string getString(std::string_view key, std::string_view def = "");

    static void setInt(std::string_view key, int value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);

    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    static Event<>& deletedAll();
    static void flush();

    // Every stored key with its value, sorted by key; protected values are masked.
    static std::vector<std::pair<std::string, StoreValue>> entries();

    Prefs() = delete;
};

} // namespace vv
