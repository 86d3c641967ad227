// Shared pieces of the dump tests: running a dump into a capture file and
// the fixed texts of a dump line.
#ifndef DUMP_TEST_SUPPORT_H
#define DUMP_TEST_SUPPORT_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "aextCommon.h"
#include "aextPutTraceData.h"
#include "jwtest.h"

namespace dumptest {

// The address as a dump title shows it: "0x" and 8 digits in 32-bit
// builds, "0x", 8 digits, a blank and 8 digits in 64-bit builds.
inline std::string PointerText(const void* pointer) {
    auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
    char text[32];
    if (sizeof(void*) > 4) {
        std::snprintf(text, sizeof text, "0x%08X %08X", static_cast<unsigned>(value >> 32),
                      static_cast<unsigned>(value & 0xFFFFFFFFu));
    } else {
        std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    }
    return text;
}

// The hexadecimal part of a row is always 45 characters.
inline std::string Pad45(std::string hex) {
    hex.resize(45, ' ');
    return hex;
}

inline std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Dumps the bytes through a fresh capture area with the display CCSID and
// settings given, and returns what was written.
struct DumpSettings {
    std::int32_t Ccsid = 0;
    std::uint8_t ShowHexCharImage = 1;
};

inline std::string Dump(const std::string& bytes, const char* label, std::uint8_t mode,
                        const DumpSettings& settings = DumpSettings()) {
    jwtest::CaptureArea capture;
    CommonArea* area = capture.Area();
    area->ParmValue.ShowHexCharCcsid = settings.Ccsid;
    area->ParmValue.ShowHexCharImage = settings.ShowHexCharImage;
    SetValueForCodeRangeCheck(area);
    PutHexData(area, label, bytes.data(), static_cast<std::int32_t>(bytes.size()), mode);
    return capture.Text();
}

}  // namespace dumptest

#endif
