#pragma once
// The shared secrets of the rating server: a file of "game_key = ...", "aes_key = ..." and
// "aes_iv = ..." lines. A missing file is made with fresh random keys (printable, so that the
// game's settings file can hold them) and mode 0600; a file that others may read is used
// with a warning on standard error.
#include <string>

#include "platform/core/Result.h"
#include "server/rating/RatingRequest.h"

namespace velvane::rating {

vv::Result<Keys> loadOrCreateKeys(const std::string& path);
// The lines for the game's settings file; with caFile (a path) the game also trusts that
// certificate, as a self-signed server certificate needs.
std::string clientConfig(const Keys& keys, const std::string& address, const std::string& caFile = "");

} // namespace velvane::rating
