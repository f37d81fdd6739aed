#include "server/rating/PasswordHash.h"

#include <algorithm>
#include <semaphore>
#include <thread>

#include <argon2.h>

#include "platform/crypto/Secrets.h"

namespace velvane::rating::password {
namespace {

constexpr uint32_t kTimeCost = 2;
constexpr uint32_t kMemoryKiB = 19 * 1024;
constexpr uint32_t kLanes = 1;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

std::counting_semaphore<64>& pool() {
    static std::counting_semaphore<64> slots(std::clamp<std::ptrdiff_t>(std::thread::hardware_concurrency() / 2, 1, 64));
    return slots;
}

struct Slot {
    Slot() { pool().acquire(); }
    ~Slot() { pool().release(); }
};

} // namespace

vv::Result<std::string> hash(std::string_view password) {
    auto salt = vv::secure::randomBytes(kSaltBytes);
    if (!salt) return vv::fail(salt.reason());
    const size_t length = argon2_encodedlen(kTimeCost, kMemoryKiB, kLanes, kSaltBytes, kHashBytes, Argon2_id);
    std::string encoded(length, '\0');
    Slot slot;
    const int rc = argon2id_hash_encoded(kTimeCost, kMemoryKiB, kLanes, password.data(), password.size(), salt->data(),
                                         salt->size(), kHashBytes, encoded.data(), encoded.size());
    if (rc != ARGON2_OK) return vv::fail(argon2_error_message(rc));
    encoded.resize(encoded.find('\0'));
    return encoded;
}

bool verify(std::string_view encoded, std::string_view password) {
    const std::string text(encoded);
    Slot slot;
    return argon2id_verify(text.c_str(), password.data(), password.size()) == ARGON2_OK;
}

void verifyNothing(std::string_view password) {
    static const std::string dummy = hash("no account has this password").valueOr(std::string());
    verify(dummy, password);
}

} // namespace velvane::rating::password
