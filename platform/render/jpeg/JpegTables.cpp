/*
 * Walks a JPEG's markers from front to back and notes in Tables which tables have been defined and
 * which quantisation table the frame assigns to its components. At a scan header it compares those
 * notes with what the scan will read. Order therefore counts: a table defined after a scan does
 * not help that scan. The first failing segment ends the walk with its reason.
 */
#include "platform/render/jpeg/JpegTables.h"

#include <array>
#include <string>

namespace vv::jpeg {
namespace {

constexpr unsigned kDht = 0xC4, kDqt = 0xDB, kSos = 0xDA, kEoi = 0xD9;

// C0 to CF are frame headers, except C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding
// conditioning).
bool isFrame(unsigned marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != kDht && marker != 0xC8 && marker != 0xCC;
}
// These markers carry no length field, so the walk must not read one. The end marker has none
// either, but the walk handles it by itself.
bool standsAlone(unsigned marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8); }

// Records presence, not contents; the four slots match table ids 0 to 3.
struct Tables {
    std::array<bool, 4> dc{}, ac{}, quant{};
    std::array<int, 256> quantOfComponent{}; // the frame's table per component id, -1: none
    bool progressive = false;
    bool framed = false;
};

// A DHT segment holds one or more tables: class and id, sixteen counts, then the values.
Result<void> defineHuffman(std::span<const std::uint8_t> body, Tables& t) {
    size_t i = 0;
    while (i < body.size()) {
        if (i + 17 > body.size()) return fail("a Huffman table of the picture is cut short");
        // One byte holds both: 0x11 is class 1 (AC), id 1.
        const unsigned kind = body[i] >> 4, id = body[i] & 0x0F;
        if (kind > 1 || id > 3) return fail("the picture names a Huffman table that cannot be");
        size_t values = 0;
        // The sixteen counts add up to the number of value bytes that follow. With 12 values the
        // table takes 17 + 12 = 29 bytes, and the next one starts there.
        for (size_t n = 1; n <= 16; ++n) values += body[i + n];
        if (values > 256 || i + 17 + values > body.size()) return fail("a Huffman table of the picture is cut short");
        (kind == 0 ? t.dc : t.ac)[id] = true;
        i += 17 + values;
    }
    return {};
}

// A DQT segment holds one or more tables: precision and id, then 64 entries of 1 or 2 bytes.
Result<void> defineQuant(std::span<const std::uint8_t> body, Tables& t) {
    size_t i = 0;
    while (i < body.size()) {
        const unsigned precision = body[i] >> 4, id = body[i] & 0x0F;
        if (precision > 1 || id > 3) return fail("the picture names a quantisation table that cannot be");
        // 65 bytes for 8-bit entries, 129 for 16-bit ones.
        const size_t length = 1 + 64 * (precision + 1);
        if (i + length > body.size()) return fail("a quantisation table of the picture is cut short");
        t.quant[id] = true;
        i += length;
    }
    return {};
}

Result<void> readFrame(unsigned marker, std::span<const std::uint8_t> body, Tables& t) {
    if (body.size() < 6) return fail("the picture's frame header is short");
    const size_t components = body[5];
    // Six fixed bytes, then three per component: id, sampling, quantisation table. Three
    // components need 15.
    if (body.size() < 6 + 3 * components) return fail("the picture's frame header is short");
    // -1 marks ids the frame does not list, which lets checkScan recognise a stray component.
    t.quantOfComponent.fill(-1);
    for (size_t c = 0; c < components; ++c) {
        const unsigned id = body[6 + 3 * c], table = body[8 + 3 * c];
        if (table > 3) return fail("the picture names a quantisation table that cannot be");
        t.quantOfComponent[id] = static_cast<int>(table);
    }
    t.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
    t.framed = true;
    return {};
}

// Each component of a scan needs the tables that kind of scan reads.
Result<void> checkScan(std::span<const std::uint8_t> body, const Tables& t) {
    // Before a frame, quantOfComponent is all zeros and would pass for table 0.
    if (!t.framed) return fail("the picture has a scan before its frame header");
    if (body.empty()) return fail("the picture's scan header is short");
    const size_t components = body[0];
    // A count, two bytes per component and three closing bytes: 10 for three components.
    if (body.size() < 1 + 2 * components + 3) return fail("the picture's scan header is short");
    const unsigned firstCoefficient = body[1 + 2 * components];
    // A progressive scan starting at coefficient 0 reads DC tables, and one starting later, say at
    // 1, reads AC tables. Other scans need both.
    const bool needsDc = !t.progressive || firstCoefficient == 0;
    const bool needsAc = !t.progressive || firstCoefficient > 0;
    for (size_t c = 0; c < components; ++c) {
        const unsigned id = body[1 + 2 * c], dc = body[2 + 2 * c] >> 4, ac = body[2 + 2 * c] & 0x0F;
        // The range test comes first: a nibble reaches 15, but there are four slots.
        if ((needsDc && (dc > 3 || !t.dc[dc])) || (needsAc && (ac > 3 || !t.ac[ac])))
            return fail("the picture's scan uses a Huffman table it never defines");
        const int quant = t.quantOfComponent[id];
        if (quant < 0) return fail("the picture's scan names a component its frame does not have");
        // Tested here and not in readFrame, because a quantisation table may follow the frame
        // header as long as it precedes the scan.
        if (!t.quant[static_cast<size_t>(quant)]) return fail("the picture's scan uses a quantisation table it never defines");
    }
    return {};
}

} // namespace

Result<void> checkTablesDefined(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8) return fail("the picture is no JPEG (no start marker)");
    Tables tables;
    size_t i = 2;
    while (i + 1 < bytes.size()) {
        if (bytes[i] != 0xFF) {
            ++i; // entropy-coded data of the last scan
            continue;
        }
        const unsigned marker = bytes[i + 1];
        if (marker == 0x00 || marker == 0xFF || standsAlone(marker)) {
            // After FF FF step just one byte, as the second FF may begin a real marker: in FF FF
            // DA, stepping two would miss the scan.
            i += marker == 0xFF ? 1 : 2; // a stuffed byte, fill, or a restart marker
            continue;
        }
        if (marker == kEoi) return {};
        if (i + 4 > bytes.size()) return fail("the picture ends inside a segment");
        // The big-endian length counts its own two bytes: 00 43 is 67, leaving a body of 65, one
        // 8-bit quantisation table.
        const size_t length = (static_cast<size_t>(bytes[i + 2]) << 8) | bytes[i + 3];
        if (length < 2 || i + 2 + length > bytes.size()) return fail("a segment of the picture runs past its end");
        const auto body = bytes.subspan(i + 4, length - 2);
        Result<void> step;
        if (marker == kDht) step = defineHuffman(body, tables);
        else if (marker == kDqt) step = defineQuant(body, tables);
        else if (isFrame(marker)) step = readFrame(marker, body, tables);
        else if (marker == kSos) step = checkScan(body, tables);
        if (!step) return step;
        i += 2 + length;
    }
    return {}; // no end marker: the decoder stops where the bytes do, with the tables it has
}

} // namespace vv::jpeg
