// Random and truncated message data for the message data display, under
// AddressSanitizer (the "fuzz" preset, libFuzzer). The first 14 bytes of
// an input choose the settings, the format name (one of the formats the
// walk knows, or 8 bytes of the input) and the encoding; the rest is the
// message data, alone in a buffer of its own size so that any read beyond
// it is caught.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "aextCommon.h"
#include "aextParmFile.h"
#include "aextShowParsed.h"
#include "aextTraceFileIo.h"

namespace {

constexpr std::int32_t WriteBufferSize = 10000;
constexpr std::int32_t Limits[] = {-1, 0, 100, 500};
constexpr std::int32_t LineLengths[] = {40, 41, 100, 999};
constexpr std::int32_t HostEncodings[] = {546, 273};
constexpr const char* Formats[] = {"ZKXMIT  ", "ZKHDIST ", "ZKHREF  ", "ZKDEAD  ", "ZKHMDE  ", "ZKHRF2  ", "ZKHRF   ",
                                   "ZKADMIN ", "ZKPCF   ", "ZKEVENT ", "ZKTRIG  ", "ZKHEPCF ", "ZKSTR   "};
constexpr std::size_t FormatCount = sizeof Formats / sizeof Formats[0];
constexpr std::size_t PrefixLength = 14;  // choice, format index, encoding, raw format

// The area every input is traced into: its trace goes to /dev/null in one
// stream that never switches files.
CommonArea* TheArea() {
    static CommonArea* area = [] {
        auto* block = static_cast<CommonArea*>(std::calloc(1, CommonAreaAllocationSize(WriteBufferSize)));
        SetParmValueDefaults(&block->ParmValue);
        block->ParmValue.WriteStream = 1;
        block->ParmValue.MaxFileSize = 0;
        block->TraceActiveFlag = 1;
        block->ProcessNameMatchFlag = 1;
        std::strcpy(block->TraceDirectory, "/dev/");
        std::strcpy(block->TraceFilePath, "/dev/null");
        block->TraceStream = std::fopen("/dev/null", "w");
        SetValueForCodeRangeCheck(block);
        return block;
    }();
    return area;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < PrefixLength) {
        return 0;
    }
    CommonArea* area = TheArea();
    const std::uint8_t choice = data[0];
    area->ParmValue.ShowMaxLenParsedContent = Limits[choice & 0x03];
    area->ParmValue.MaxParsedOutputLineLength = LineLengths[(choice >> 2) & 0x03];
    area->LayoutHostEncoding = HostEncodings[(choice >> 4) & 0x01];
    area->UnknownAttributeFlag = 0;
    const std::size_t formatIndex = data[1] % (FormatCount + 1);
    char format[8];
    std::memcpy(format, formatIndex < FormatCount ? Formats[formatIndex] : reinterpret_cast<const char*>(data + 6),
                sizeof format);
    std::int32_t encoding;
    std::memcpy(&encoding, data + 2, sizeof encoding);
    // An empty message still gets a buffer of its own (of one byte, never
    // read).
    std::vector<unsigned char> message(data + PrefixLength, data + size);
    message.reserve(1);
    ShowParsedMsgData(area, format, encoding, message.data(), static_cast<std::int32_t>(message.size()));
    FlushTraceDataInBuffer(area);
    return 0;
}
