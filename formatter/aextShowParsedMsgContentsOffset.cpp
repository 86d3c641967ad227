// The offset line that opens each part of the message data display.
#include "aextLineWriter.h"
#include "aextShowParsedMsgContents.h"
#include "aextTraceFileIo.h"

void ShowParsedValueOffset(CommonArea* area, std::int64_t offset, std::int64_t length, const char* title) {
    const auto first = static_cast<unsigned long long>(offset);
    const auto last = static_cast<unsigned long long>(offset + length - 1);
    const auto size = static_cast<unsigned long long>(length);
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
