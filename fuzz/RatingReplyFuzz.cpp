// The rating client's reply reader on any text: a reply is a failure exactly when it is no
// JSON object or has a member "error"; whatever it read writes out again without throwing,
// and the session key and the log line of any reply are safe to take. A progress download's
// "params", restored over a stored profile, either changes nothing or writes only integers
// with a cur_level of 0..30.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "accounts/ProgressRecord.h"
#include "accounts/RatingReply.h"
#include "fuzz/Check.h"
#include "platform/storage/CredentialStore.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SettingsStore.h"

using namespace velvane::accounts;

namespace {

void restoreChecked(const Json& reply) {
    static const auto settings = vv::SettingsStore::inMemory();
    static const auto credentials = vv::CredentialStore::inMemory();
    vv::Prefs::install(settings.get(), credentials.get());
    vv::Prefs::deleteAll();
    vv::Prefs::setInt("cur_level", 2);
    vv::Prefs::setInt("coins", 7);
    vv::Prefs::setString("login", "me");
    const auto before = vv::Prefs::entries();
    const auto params = reply.find("params");
    const RestoreOutcome outcome = restoreProgress(params == reply.end() ? Json() : *params);
    if (outcome != RestoreOutcome::Updated) {
        FUZZ_CHECK(vv::Prefs::entries() == before);
        return;
    }
    const int level = vv::Prefs::getInt("cur_level");
    FUZZ_CHECK(level >= 2 && level <= kMaxLevel);
    for (const auto& [key, value] : vv::Prefs::entries())
        FUZZ_CHECK(key == "login" ? std::holds_alternative<std::string>(value) : std::holds_alternative<int>(value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Json reply;
    const RatingReply read = readReply(text, reply);

    const Json parsed = Json::parse(text, nullptr, false);
    FUZZ_CHECK(read.isObject == parsed.is_object());
    FUZZ_CHECK(read.success == (parsed.is_object() && !parsed.contains("error")));
    FUZZ_CHECK(reply.is_object());
    if (!read.isObject) FUZZ_CHECK(reply.size() == 1 && reply["error"].is_string());

    const std::string written = indented(reply);
    FUZZ_CHECK(Json::parse(written, nullptr, false).is_object());
    const auto key = sessionKeyOf(reply);
    if (key) FUZZ_CHECK(reply["result"].is_string() || reply["result"].is_number_integer());

    restoreChecked(reply);

    const std::string line = forLog(text);
    for (unsigned char c : line) FUZZ_CHECK(c >= 0x20 && c != 0x7f);
    FUZZ_CHECK(line.size() <= 4 * kLogBytes + 32);
    return 0;
}
