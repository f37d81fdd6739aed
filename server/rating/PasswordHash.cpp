/*
 * Hashes and checks passwords with Argon2id, running the costly part on one shared set of
 * low-priority threads. A calling thread blocks until its job is done, which is why the jobs may
 * capture locals by reference.
 */
#include "server/rating/PasswordHash.h"

#include <sched.h>

#include <algorithm>
#include <thread>

#include <argon2.h>

#include "platform/crypto/Secrets.h"
#include "server/rating/HashingThreads.h"

namespace velvane::rating::password {
namespace {

// The costs are stored in each encoded hash and verify() reads them from there, so changing them
// leaves existing hashes valid.
constexpr uint32_t kTimeCost = 2;
constexpr uint32_t kMemoryKiB = 19 * 1024;
constexpr uint32_t kLanes = 1;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
constexpr int kMaxSlots = 64;
// Low enough that a board request preempts a hash at once, even on one core; the hashes still
// get a tenth of a busy core.
constexpr int kHashingNiceness = 10;

HashingThreads& hashingThreads() {
    // Built on first use, with the core count as it is then.
    static HashingThreads threads(hashingSlots(usableCores()), kHashingNiceness);
    return threads;
}

} // namespace

// 1 core gives 1 slot, 8 give 4, and 200 stop at 64.
int hashingSlots(int cores) { return std::clamp(cores / 2, 1, kMaxSlots); }

int usableCores() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) return CPU_COUNT(&mask);
    // hardware_concurrency() may return 0 when it cannot tell.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

vv::Result<std::string> hash(std::string_view password) {
    auto salt = vv::secure::randomBytes(kSaltBytes);
    if (!salt) return vv::fail(salt.reason());
    const size_t length = argon2_encodedlen(kTimeCost, kMemoryKiB, kLanes, kSaltBytes, kHashBytes, Argon2_id);
    std::string encoded(length, '\0');
    int rc = ARGON2_OK;
    hashingThreads().run([&] {
        rc = argon2id_hash_encoded(kTimeCost, kMemoryKiB, kLanes, password.data(), password.size(), salt->data(),
                                   salt->size(), kHashBytes, encoded.data(), encoded.size());
    });
    if (rc != ARGON2_OK) return vv::fail(argon2_error_message(rc));
    // The encoded length includes the terminator, which is cut off here.
    encoded.resize(encoded.find('\0'));
    return encoded;
}

bool verify(std::string_view encoded, std::string_view password) {
    const std::string text(encoded);
    bool matches = false;
    hashingThreads().run([&] { matches = argon2id_verify(text.c_str(), password.data(), password.size()) == ARGON2_OK; });
    return matches;
}

void verifyNothing(std::string_view password) {
    // Hashed once with the current costs, then reused.
    static const std::string dummy = hash("no account has this password").valueOr(std::string());
    verify(dummy, password);
}

} // namespace velvane::rating::password
