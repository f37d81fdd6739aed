// The level-pool server's upload checks. The input's first byte picks the request: even, the
// rest is the level form's body; odd, the rest is a picture part: its field and file name,
// each ended by a zero byte, then its bytes (a byte of 3 gives the part twice). Nothing crashes; what is accepted holds what
// the pool promises: a name that reads back to its number, a level within its limits with an
// author of at most 64 bytes and no control characters, a picture within its size that decodes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/Check.h"
#include "server/levelpool/UploadCheck.h"
#include "server/levelpool/UploadForm.h"

using namespace velvane::levelpool;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        const auto form = checkLevelForm("application/x-www-form-urlencoded", rest);
        if (!form) return 0;
        FUZZ_CHECK(numberOfName(levelName(form->claimed), "json") == form->claimed);
        FUZZ_CHECK(form->text.size() <= kMaxLevelBytes);
        FUZZ_CHECK(form->level.AuthorName.size() <= kMaxAuthorBytes);
        for (const char c : form->level.AuthorName) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
        FUZZ_CHECK(form->level.modules.size() == static_cast<size_t>(form->level.AmountModules));
        return 0;
    }
    const size_t fieldEnd = rest.find('\0');
    const size_t nameEnd = fieldEnd == std::string::npos ? std::string::npos : rest.find('\0', fieldEnd + 1);
    if (nameEnd == std::string::npos) return 0;
    const FilePart part{rest.substr(0, fieldEnd), rest.substr(fieldEnd + 1, nameEnd - fieldEnd - 1), "image/jpg",
                        rest.substr(nameEnd + 1)};
    std::vector<FilePart> parts{part};
    if (data[0] == 3) parts.push_back(part);
    const auto picture = checkPictureForm(parts);
    if (!picture) return 0;
    FUZZ_CHECK(parts.size() == 1);
    FUZZ_CHECK(picture->bytes.size() <= kMaxPictureBytes);
    const auto header = checkJpegHeader(picture->bytes);
    FUZZ_CHECK(header && header->width <= kMaxPictureWidth && header->height <= kMaxPictureHeight);
    return 0;
}
