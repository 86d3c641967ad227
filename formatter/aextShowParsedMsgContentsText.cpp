// Long text written as parsed display lines of at most
// MaxParsedOutputLineLength characters: "|> ", an indent of blanks, then
// as many whole characters of the display CCSID as the line holds. Used
// for XML, the string values of PCF messages and long ZKCHARV values.
#include <cstdint>
#include <cstring>

#include "aextPutTraceData.h"
#include "aextShowParsed.h"
#include "aextShowParsedFields.h"
#include "aextTraceFileIo.h"

namespace {

// The range of MaxParsedOutputLineLength that the parameter file allows.
constexpr std::int32_t ShortestLine = 40;
constexpr std::int32_t LongestLine = 999;
// What an indent leaves of a line at least.
constexpr std::int32_t IndentRoom = 20;
constexpr std::size_t PrefixLength = 3;  // "|> "

std::int32_t LineLengthOf(const CommonArea* area) {
    const std::int32_t length = area->ParmValue.MaxParsedOutputLineLength;
    return length < ShortestLine ? ShortestLine : length > LongestLine ? LongestLine : length;
}

}  // namespace

void ShowTextStringDataRegardingMaximumLrecl(CommonArea* area, std::int32_t indent, const void* text,
                                             std::int32_t length) {
    if (area == nullptr || text == nullptr || length <= 0) {
        return;
    }
    const auto lineLength = static_cast<std::size_t>(LineLengthOf(area));
    if (indent > static_cast<std::int32_t>(lineLength) - IndentRoom) {
        indent = static_cast<std::int32_t>(lineLength) - IndentRoom;
    }
    if (indent < 0) {
        indent = 0;
    }
    // The line, its line feed and the room that one character's image
    // needs beyond it.
    char line[LongestLine + 8];
    std::memcpy(line, "|> ", PrefixLength);
    std::memset(line + PrefixLength, ' ', static_cast<std::size_t>(indent));
    const std::size_t start = PrefixLength + static_cast<std::size_t>(indent);
    std::size_t used = start;
    CharacterImageState state{};
    const auto* bytes = static_cast<const unsigned char*>(text);
    for (std::int32_t i = 0; i < length; ++i) {
        // The character this byte belongs to never straddles two lines.
        const std::size_t pending = static_cast<std::size_t>(state.HeldCount) + 1;
        if (used + pending > lineLength) {
            line[used++] = '\n';
            WriteTraceDataLength(area, line, used);
            used = start;
        }
        used += AddDisplayCharacterImage(area->CodeRange, &state, bytes + i, 1, line + used);
    }
    // Bytes of a character left unfinished at the end are not shown.
    if (used > start) {
        line[used++] = '\n';
        WriteTraceDataLength(area, line, used);
    }
}
