#pragma once
// The stored graphics quality "Quality" when it is a level (0 low, 1 medium, 2 high);
// otherwise `fallback`, after one log line naming `who`. Nothing stored is rewritten.
namespace velvane::common {

int storedQuality(int fallback, const char* who);

} // namespace velvane::common
