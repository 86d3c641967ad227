// The offset line that opens each part of the message data display, and the
// line that leaves a part to the hexadecimal dump.
#include "aextLineWriter.h"
#include "aextShowParsedMsgContents.h"
#include "aextTraceFileIo.h"

// Writes the first offset, the last offset and the length, each in decimal and then in hex, all
// cast to 32 bits. For example, offset 120 and length 16 give last = 120 + 16 - 1 = 135, so the
// line reads "offset 120-135 (=x78-x87) length 16 (=x10)". The line is built in a 256-byte buffer,
// which bounds how long a title can be shown.
void ShowParsedValueOffset(CommonArea* area, std::int64_t offset, std::int64_t length, const char* title) {
    const auto first = static_cast<std::uint32_t>(offset);
    const auto last = static_cast<std::uint32_t>(offset + length - 1);
    const auto size = static_cast<std::uint32_t>(length);
    char text[256];
    LineWriter line(text, sizeof text);
    line.Append("|> ----- offset ");
    line.AppendUnsigned(first);
    line.AppendChar('-');
    line.AppendUnsigned(last);
    line.Append(" (=x");
    line.AppendHex(first);
    line.Append("-x");
    line.AppendHex(last);
    line.Append(") length ");
    line.AppendUnsigned(size);
    line.Append(" (=x");
    line.AppendHex(size);
    line.Append(") - ");
    line.AppendText(title);
    line.AppendChar('\n');
    WriteTraceDataLength(area, line.Text(), line.Length());
}

void ShowParsedGeneralData(CommonArea* area, std::int64_t length, std::int64_t offset) {
    // Nothing at all is written when the length or the offset is below 1.
    if (length < 1 || offset < 1) {
        return;
    }
    ShowParsedValueOffset(area, offset, length, "Data");
    WriteTraceData(area, "|>  (refer to data shown in hexadecimal format)\n");
}

// The bytes that may be parsed. ShowMaxLenParsedContent caps remaining, and a negative limit means
// no cap. For example, limit 100 with remaining 500 gives 100, and limit -1 gives 500. A negative
// remaining gives 0 whatever the limit.
std::int64_t ParsedAvailableLength(const CommonArea* area, std::int64_t remaining) {
    const std::int32_t limit = area->ParmValue.ShowMaxLenParsedContent;
    if (remaining < 0) {
        return 0;
    }
    return limit >= 0 && limit < remaining ? limit : remaining;
}
