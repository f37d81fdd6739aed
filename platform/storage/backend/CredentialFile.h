#pragma once
// The credential store's data file, apart from the files: the secrets as records (per secret
// its name's length, name, value's length, value; lengths 4-byte little-endian) sealed with
// AES-256-GCM as "VVCS", format version, nonce, ciphertext, tag, the first five bytes
// authenticated too. Storage-internal; the fuzzer takes it alone.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vv::backend {

using Bytes = std::vector<unsigned char>;
using Secrets = std::map<std::string, std::string, std::less<>>;
using CredentialKey = std::array<unsigned char, 32>;

Bytes encodeSecrets(const Secrets& secrets);
// Nothing when the records do not fill the bytes exactly.
std::optional<Secrets> decodeSecrets(const Bytes& plain);

// A fresh random nonce on every seal; nothing when no random bytes or cipher could be had.
std::optional<Bytes> seal(const CredentialKey& key, const Bytes& plain);
// Nothing when the bytes were damaged, changed, or sealed under another key.
std::optional<Bytes> unseal(const CredentialKey& key, const Bytes& sealed);

// Overwrites every secret before the memory holding it is given back.
void wipe(Secrets& secrets);
void wipe(Bytes& bytes);

} // namespace vv::backend
