// A stored notification row of any text (eight fields cut at the byte 0x1f): what decodes
// encodes back to the same fields, and a decoded row kept in a schedule table reads back equal
// under the table's own id.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/Check.h"
#include "platform/storage/ScheduleRow.h"
#include "platform/storage/ScheduleTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::array<std::string, vv::ScheduleRow::kFields> fields;
    std::size_t field = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0x1f) {
            if (++field == fields.size()) return 0;
            continue;
        }
        fields[field] += static_cast<char>(data[i]);
    }
    const auto row = vv::ScheduleRow::decode(fields);
    if (!row) return 0;
    FUZZ_CHECK(row->encode() == fields);

    static std::unique_ptr<vv::ScheduleTable> table = [] {
        std::string reason;
        return vv::ScheduleTable::open("", reason);
    }();
    FUZZ_CHECK(table != nullptr);
    const long long id = table->add(*row);
    FUZZ_CHECK(id > 0);
    auto stored = table->find(id);
    FUZZ_CHECK(stored.has_value());
    vv::ScheduleRow expected = *row;
    expected.id = id;
    FUZZ_CHECK(*stored == expected);
    table->remove(id);
    return 0;
}
