// The credential store's data file, in memory: any bytes are refused by the cipher unless
// sealed under the key; bytes sealed under it come back unchanged; and the records inside,
// when they decode, encode to bytes that decode to the same secrets.
#include <cstddef>
#include <cstdint>

#include "fuzz/Check.h"
#include "platform/storage/backend/CredentialFile.h"

using namespace vv::backend;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const CredentialKey key = [] {
        CredentialKey k{};
        for (std::size_t i = 0; i < k.size(); ++i) k[i] = static_cast<unsigned char>(i * 7 + 1);
        return k;
    }();
    const Bytes input(data, data + size);

    // Forging a tag is out of a fuzzer's reach: the file as read must be refused.
    FUZZ_CHECK(!unseal(key, input));

    const std::optional<Bytes> sealed = seal(key, input);
    FUZZ_CHECK(sealed);
    FUZZ_CHECK(unseal(key, *sealed) == input);

    const std::optional<Secrets> secrets = decodeSecrets(input);
    if (!secrets) return 0;
    FUZZ_CHECK(decodeSecrets(encodeSecrets(*secrets)) == secrets);
    return 0;
}
