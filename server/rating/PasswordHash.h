#pragma once
// Password hashes: Argon2id with m = 19 MiB, t = 2, p = 1, a random 16-byte salt, in the
// encoded "$argon2id$..." form. Hashes run on hashingSlots() threads of their own at a lower
// priority (each takes 19 MiB and a core); the rest wait their turn. Verifying an unknown login checks a dummy hash, so it
// costs the same.
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace velvane::rating::password {

vv::Result<std::string> hash(std::string_view password);
bool verify(std::string_view encoded, std::string_view password);
// For a login with no account: the same work as verify(), always false.
void verifyNothing(std::string_view password);

// Hashes that may run at once on `cores` usable cores: half of them, at least one, so that a
// storm of logins leaves the other half to cheap requests.
int hashingSlots(int cores);
// The cores this process may run on (its affinity mask), not the machine's.
int usableCores();

} // namespace velvane::rating::password
