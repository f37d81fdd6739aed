/*
 * Passes a stored level of 0 to 2 through unchanged; a 3 or a -1 is logged and answered with
 * `fallback`, itself unchecked.
 */
#include "common/StoredQuality.h"

#include "common/GameLog.h"
#include "common/Profile.h"

namespace velvane::common {

int storedQuality(int fallback, const char* who) {
    const int stored = Profile::quality();
    if (stored >= 0 && stored <= 2) return stored;
    gameWarning(concat(who, ": stored Quality ", stored, " is no level (0 to 2); ", fallback, " stays"));
    return fallback;
}

} // namespace velvane::common
