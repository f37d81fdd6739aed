/*
 * Routes each call by its key: names in the protected set go to the credential store, the others
 * to the settings store. The store pointers are borrowed and sit with the protected set, a log
 * latch and the event in one function-local static. Plain copies of protected keys are moved over
 * both when a key is protected and when stores are installed, so those two calls may come in
 * either order.
 */
#include "platform/storage/Prefs.h"

#include "platform/core/Log.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/SettingsStore.h"

#include <algorithm>
#include <atomic>
#include <set>

namespace vv {
namespace {

struct PrefsState {
    SettingsStore* settings = nullptr;
    CredentialStore* credentials = nullptr;
    std::set<std::string, std::less<>> protectedKeys;
    std::atomic<bool> droppedWriteLogged = false; // rides on several threads drop writes at once
    Event<> deletedAll;
};

PrefsState& state() {
    static PrefsState s;
    return s;
}

void dropWrite(std::string_view key, std::string_view why) {
    PrefsState& s = state();
    // exchange() hands back the old value, so of several threads arriving together exactly one
    // sees false and logs. install() clears the latch, which gives newly installed stores one line
    // of their own.
    if (s.droppedWriteLogged.exchange(true)) return;
    log::warning("Prefs: " + std::string(why) + "; write of " + std::string(key) + " dropped");
}

// A secret written in the clear by an older build moves into the credential store.
void moveToCredentials(const std::string& key) {
    PrefsState& s = state();
    // With a store still absent nothing happens here; install() tries again for the whole
    // protected set.
    if (!s.settings || !s.credentials || !s.settings->hasKey(key)) return;
    // A value the credential store already has wins, and the plain copy is then deleted without
    // being read.
    if (!s.credentials->has(key)) {
        // After a failed save the credential store holds the value for this run only, so the plain
        // copy must stay.
        if (!s.credentials->set(key, s.settings->getString(key))) return;
    }
    s.settings->deleteKey(key);
    log::info("Prefs: moved stored key " + key + " to protected storage");
}

} // namespace

void Prefs::install(SettingsStore* settings, CredentialStore* credentials) {
    PrefsState& s = state();
    s.settings = settings;
    s.credentials = credentials;
    s.droppedWriteLogged = false;
    for (const std::string& key : s.protectedKeys) moveToCredentials(key);
}

void Prefs::protectKey(std::string_view key) {
    // Protecting a key twice finds it in the set and moves nothing the second time.
    const auto [it, added] = state().protectedKeys.emplace(key);
    if (added) moveToCredentials(*it);
}

bool Prefs::isProtected(std::string_view key) { return state().protectedKeys.contains(key); }

int Prefs::getInt(std::string_view key, int def) {
    const PrefsState& s = state();
    // A protected key holds text, so a number read from it gives the default without asking either
    // store.
    if (isProtected(key) || !s.settings) return def;
    return s.settings->getInt(key, def);
}

float Prefs::getFloat(std::string_view key, float def) {
    const PrefsState& s = state();
    if (isProtected(key) || !s.settings) return def;
    return s.settings->getFloat(key, def);
}

std::string Prefs::getString(std::string_view key, std::string_view def) {
    const PrefsState& s = state();
    if (isProtected(key)) {
        if (!s.credentials) return std::string(def);
        return s.credentials->get(key).value_or(std::string(def));
    }
    if (!s.settings) return std::string(def);
    return s.settings->getString(key, def);
}

namespace {

// Numbers go to the plain store; a protected key holds text only.
template <class Write>
void writeNumber(std::string_view key, Write write) {
    PrefsState& s = state();
    // Tested before the store pointer, so a number for a secret is turned away whether or not a
    // settings store is installed.
    if (Prefs::isProtected(key)) {
        log::warning("Prefs: protected key " + std::string(key) + " holds text; number write dropped");
    } else if (!s.settings) {
        dropWrite(key, "no settings store installed");
    } else {
        write(*s.settings);
    }
}

} // namespace

void Prefs::setInt(std::string_view key, int value) {
    // The lambda is called, if at all, before writeNumber() returns, so capturing by reference
    // cannot outlive the arguments.
    writeNumber(key, [&](SettingsStore& store) { store.setInt(key, value); });
}

void Prefs::setFloat(std::string_view key, float value) {
    writeNumber(key, [&](SettingsStore& store) { store.setFloat(key, value); });
}

void Prefs::setString(std::string_view key, std::string_view value) {
    PrefsState& s = state();
    if (isProtected(key)) {
        // The result is not passed on: after a failed save the credential store still answers with
        // the new value for this run.
        if (s.credentials) s.credentials->set(key, value);
        else dropWrite(key, "no credential store installed");
    } else if (!s.settings) {
        dropWrite(key, "no settings store installed");
    } else {
        s.settings->setString(key, value);
    }
}

bool Prefs::hasKey(std::string_view key) {
    const PrefsState& s = state();
    if (isProtected(key)) return s.credentials && s.credentials->has(key);
    return s.settings && s.settings->hasKey(key);
}

void Prefs::deleteKey(std::string_view key) {
    PrefsState& s = state();
    if (isProtected(key)) {
        if (s.credentials) s.credentials->remove(key);
    } else if (s.settings) {
        s.settings->deleteKey(key);
    }
}

// Listeners run after both stores were told to empty themselves, so what they read back through
// Prefs is the state after the reset. The protected set is kept, and a secret written later still
// goes to the credential store.
void Prefs::deleteAll() {
    PrefsState& s = state();
    if (s.settings) s.settings->deleteAll();
    if (s.credentials) s.credentials->clear();
    s.deletedAll.invoke();
}

Event<>& Prefs::deletedAll() { return state().deletedAll; }

void Prefs::flush() {
    // The credential store writes each change through to disk already.
    if (SettingsStore* settings = state().settings) settings->flush();
}

std::vector<std::pair<std::string, StoreValue>> Prefs::entries() {
    const PrefsState& s = state();
    std::vector<std::pair<std::string, StoreValue>> result;
    if (s.settings) {
        // A plain copy can remain in the settings when its move failed. Without this filter it
        // would be listed in the clear, beside the masked entry of the same key.
        for (auto& entry : s.settings->entries())
            if (!isProtected(entry.first)) result.push_back(std::move(entry));
    }
    if (s.credentials) {
        // names() returns a fresh list, so its strings can be moved out. Names that are not
        // protected are left out, as the other calls would not look for them here either.
        for (std::string& name : s.credentials->names())
            if (isProtected(name)) result.emplace_back(std::move(name), std::string(ProtectedMask));
    }
    // The vector holds the settings' entries followed by the credential names, so it needs one
    // sort across both.
    std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return result;
}

} // namespace vv
