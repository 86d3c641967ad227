// The rows of a dump read back into bytes: the title's label and stated
// length, data rows and same-as-above rows, and the buffers that hold the
// rebuilt bytes, grown as the rows fill them.
//
// Everything here reads a trace file: a stated length is bounded by what
// the exits write for its label, memory follows the bytes that the rows
// hold (a title's length is only a bound), each row is placed only where
// the rows before it end, a row follows each same-as-above row, rows never
// write past the length and folded rows never read before the buffer.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "aextCommon.h"
#include "aextFormatterTables.h"
#include "aextReadLimits.h"
#include "aextReformat.h"
#include "aextSystem.h"
#include "zkStructures.h"

namespace {

constexpr std::string_view AgentBufferPrefix = "AgentBuffer-";
constexpr std::size_t RowBytes = 16;
constexpr std::size_t OffsetDigits = 8;

bool StartsWith(const char* text, std::string_view prefix) {
    return std::strncmp(text, prefix.data(), prefix.size()) == 0;
}

// The line without its line feed, for a message.
void LineForMessage(char* out, std::size_t size, const char* line) {
    std::size_t length = std::strcspn(line, "\n");
    if (length >= size) {
        length = size - 1;
    }
    std::memcpy(out, line, length);
    out[length] = '\0';
}

// Message 2006: the run stops at a dump it cannot read.
void ReportBadRecord(CommonArea* area, ReformatContext* context, std::int32_t lineNumber, const char* line) {
    char text[ReformatLineSize];
    LineForMessage(text, sizeof text, line);
    PutMessage(area, 2006, 0, context->InputFileName, lineNumber, text);
    context->Stop = ReformatStop::BadInput;
}

// The current line is the last of the trace and lacks its line feed: the
// trace was cut in it.
bool LineIsCutEnd(const ReformatContext& context) {
    return !context.LineContinuesFlag && (context.LineLength == 0 || context.Line[context.LineLength - 1] != '\n');
}

// The length stated in a dump title: the decimal number after the first
// ":(" from the label's end, ending at the next '='. -1 when there is no
// such number; a number beyond the largest dump reads as that bound + 1.
bool ReadStatedLength(const char* from, std::int64_t* length) {
    const char* open = std::strstr(from, ":(");
    if (open == nullptr) {
        return false;
    }
    const char* digits = open + 2;
    const char* equals = std::strchr(digits, '=');
    if (equals == nullptr) {
        return false;
    }
    bool negative = *digits == '-';
    if (*digits == '-' || *digits == '+') {
        ++digits;
    }
    std::int64_t value = 0;
    for (const char* c = digits; c < equals && *c >= '0' && *c <= '9'; ++c) {
        value = value * 10 + (*c - '0');
        if (value > ReformatMaximumDump) {
            value = ReformatMaximumDump + 1;
            break;
        }
    }
    *length = negative ? -value : value;
    return true;
}

std::uint32_t ReadOffset(const char* text) {
    return ConvertEightByteHexToInteger(text);
}

// The most bytes one row line holds: its pairs after column 9.
constexpr std::int64_t RowLineBytes = ReformatLineSize / 2;

// One data row: from column 9, pairs of hexadecimal digits separated by
// blanks, up to '[', the end of the line or a control character. -1 after
// message 1010.
int ReadDataRow(const char* line, ReformatBuffer* buffer) {
    const std::int64_t room = buffer->Length - buffer->Filled;
    if (GrowReformatBuffer(buffer, buffer->Filled + (room < RowLineBytes ? room : RowLineBytes)) != 0) {
        return -1;
    }
    const char* c = line + 9;
    while (true) {
        while (*c == ' ') {
            ++c;
        }
        const auto first = static_cast<unsigned char>(c[0]);
        if (first == '\0' || first == '[' || first < 0x20) {
            return 0;
        }
        const auto second = static_cast<unsigned char>(c[1]);
        if (second < 0x20) {
            return 0;
        }
        if (buffer->Filled < buffer->Length) {
            buffer->Data[buffer->Filled++] = static_cast<unsigned char>(HexUpper4Bits[first] | HexLower4Bits[second]);
        }
        c += 2;
    }
}

// Whether the text begins with an offset: eight hexadecimal digits.
bool HasOffset(const char* text) {
    for (std::size_t i = 0; i < OffsetDigits; ++i) {
        const char c = text[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// Message 2006 for the current line, a row out of place. Returns -1.
int ReportRowOutOfPlace(CommonArea* area, ReformatContext* context) {
    ReportBadRecord(area, context, context->LineNumber, context->Line);
    return -1;
}

// Whether the line after the current one is the exit's note after rows
// shown only in part (it begins with a blank).
bool NoteFollows(ReformatContext* context) {
    const char* next = PeekReformatLine(context);
    return next != nullptr && next[0] == ' ';
}

// A same-as-above row, at the place where the rows before it end: the 16
// bytes before that place repeated up to its last offset, never past the
// length. The dump writer names there the last byte of the rows it folds,
// so the next row begins right after it; a range that does not end on the
// whole rows it repeats, or has no row before it to repeat, leaves no such
// place and is out of place itself, as is a last offset that is not eight
// hexadecimal digits. The writer never folds the last row, of the dump or
// of the part shown before a note, so a row always follows: a range that
// reaches the stated length, or one that a note follows, is out of place
// too. -1 after a message: 2006, 1010, or 1001 for the trace's last line
// cut inside the last offset.
int ReadFoldRow(CommonArea* area, ReformatContext* context, ReformatBuffer* buffer) {
    const char* line = context->Line;
    if (!HasOffset(line + OffsetDigits + 1)) {
        return LineIsCutEnd(*context) ? ReportTraceCutInDump(area, context) : ReportRowOutOfPlace(area, context);
    }
    const std::int64_t last = ReadOffset(line + OffsetDigits + 1);
    if (last + 1 >= buffer->Length) {
        return ReportRowOutOfPlace(area, context);
    }
    std::int64_t first = buffer->Filled;
    if (first >= static_cast<std::int64_t>(RowBytes) && first < last) {
        const std::int64_t repeated = (last - first + RowBytes - 1) / RowBytes * RowBytes;
        const std::int64_t room = buffer->Length - buffer->Filled;
        if (GrowReformatBuffer(buffer, buffer->Filled + (repeated < room ? repeated : room)) != 0) {
            return StopReformatForMemory(context);
        }
        while (first < last && buffer->Filled < buffer->Length) {
            std::int64_t count = buffer->Length - buffer->Filled;
            if (count > static_cast<std::int64_t>(RowBytes)) {
                count = RowBytes;
            }
            std::memmove(buffer->Data + buffer->Filled, buffer->Data + buffer->Filled - RowBytes,
                         static_cast<std::size_t>(count));
            buffer->Filled += count;
            first += RowBytes;
        }
    }
    if (buffer->Filled != last + 1 || NoteFollows(context)) {
        return ReportRowOutOfPlace(area, context);
    }
    return 0;
}

// ---- the most bytes a dump of a label holds --------------------------------------------

// The longest layout of a structure, in either word width.
template <std::size_t N>
constexpr std::int64_t LongestLayout(const ZkVersionLength (&rows)[N]) {
    return static_cast<std::int64_t>(
        std::max(ZkLengthOfVersion(rows, N, INT32_MAX, false), ZkLengthOfVersion(rows, N, INT32_MAX, true)));
}

// A put-message record with every field: three ids, the feedback and the
// accounting token.
constexpr std::int64_t LongestPutMsgRecord =
    3 * ZkMd::IdLength + ZkMd::Feedback.Length32 + ZkMd::AccountingToken.Length32;
constexpr std::int64_t AttributeBytes = 4;

struct DumpBoundRow {
    const char* Label;
    std::int64_t Bound;
};

// What the exits write for a label (the channel exit's after
// "AgentBuffer-"): a structure at most at its longest layout, the arrays
// within the counts the API exit reads. Every other label is message data
// or a piece of a channel flow, at most the largest message.
constexpr DumpBoundRow DumpBoundTable[] = {
    {"MD", LongestLayout(ZkMd::Lengths)},
    {"OD", LongestLayout(ZkOd::Lengths)},
    {"PMO", LongestLayout(ZkPmo::Lengths)},
    {"GMO", LongestLayout(ZkGmo::Lengths)},
    {"BO", LongestLayout(ZkBo::Lengths)},
    {"CNO", LongestLayout(ZkCno::Lengths)},
    {"CNO->CD", LongestLayout(ZkCd::Lengths)},
    {"CNO->SCO", LongestLayout(ZkSco::Lengths)},
    {"CNO->SCO->AIR", LongestLayout(ZkAir::Lengths)},
    {"CNO->SCO->AIR->LDAPUserName", MaxLdapUserNameLength},
    {"CNO->CSP", LongestLayout(ZkCsp::Lengths)},
    {"OD->OR", std::int64_t{MaxRecsPresent} * ZkOd::ObjectRecordLength},
    {"OD->RR", std::int64_t{MaxRecsPresent} * ZkResponseRecordLength},
    {"PMO->RR", std::int64_t{MaxRecsPresent} * ZkResponseRecordLength},
    {"PMO->PMR", std::int64_t{MaxRecsPresent} * LongestPutMsgRecord},
    {"Selectors", std::int64_t{MaxSelectorCount} * AttributeBytes},
    {"IntAttrs", std::int64_t{MaxIntAttrCount} * AttributeBytes},
    {"CharAttrs", MaxCharAttrLength},
    {"SD", LongestLayout(ZkSd::Lengths)},
    {"CTLO", LongestLayout(ZkCtlo::Lengths)},
    {"CBD", LongestLayout(ZkCbd::Lengths)},
    {"STS", LongestLayout(ZkSts::Lengths)},
    {"SRO", LongestLayout(ZkSro::Lengths)},
    {"CBC", LongestLayout(ZkCbc::Lengths)},
    {"MDE", ZkMde::Length},
    {"xid", std::max(ZkXid::Long32::Length, ZkXid::Long64::Length)},
};

}  // namespace

std::int64_t DumpLengthBound(const char* label) {
    for (const DumpBoundRow& row : DumpBoundTable) {
        if (std::strcmp(label, row.Label) == 0) {
            return row.Bound;
        }
    }
    // A variable string: beyond its limit the exit writes the title alone,
    // which is read as a string without data, never through here.
    if (StartsWith(label, "Variable-")) {
        return MaxVariableStringLength;
    }
    // The transmission-queue header, shown for any beginning of "XQH ":
    // the channel exit dumps the header alone, but a dump of the header
    // with the message descriptor that follows it is taken too.
    const std::size_t length = std::strlen(label);
    if (length > 0 && length <= 4 && std::strncmp("XQH ", label, length) == 0) {
        return ZkXqh::WithMsgDescLength;
    }
    return ReformatMaximumDump;
}

int ReportTraceCutInDump(CommonArea* area, ReformatContext* context) {
    if (context->Stop != ReformatStop::ReadError) {
        PutMessage(area, 1001, 0, context->InputFileName, "read (2)");
    }
    return -1;
}

bool IsFirstRowCut(const ReformatContext& context) {
    const std::size_t zeros = std::strspn(context.Line, "0");
    char label[ReformatLineSize];
    std::int64_t length = 0;
    return zeros > 0 && zeros < 9 && zeros == static_cast<std::size_t>(context.LineLength) &&
           LineIsCutEnd(context) && ReadDumpTitle(context.PreviousLine, label, sizeof label, &length);
}

// After message 1010: the run stops for want of memory.
int StopReformatForMemory(ReformatContext* context) {
    context->Stop = ReformatStop::BadInput;
    return -1;
}

// A row of a dump: eight hexadecimal digits of its offset, then ':' (a
// data row) or '-' (a same-as-above row). A title such as
// "Variable-ObjectString" has its '-' in the same column, a record line
// such as "CompCode:0" its ':'.
bool IsDumpRowLine(const char* line) {
    return HasOffset(line) && (line[OffsetDigits] == ':' || line[OffsetDigits] == '-');
}

bool BeginsDump(const ReformatContext& context) {
    if (StartsWith(context.Line, "00000000:")) {
        return true;
    }
    char label[ReformatLineSize];
    std::int64_t length = 0;
    return IsDumpRowLine(context.Line) && ReadDumpTitle(context.PreviousLine, label, sizeof label, &length);
}

// Makes room for needed bytes, growing by doubling up to the stated length
// (the bytes the rows hold, never what a title states). -1 after message
// 1010.
int GrowReformatBuffer(ReformatBuffer* buffer, std::int64_t needed) {
    if (needed <= buffer->Size) {
        return 0;
    }
    std::int64_t size = buffer->Size > 0 ? buffer->Size : ReformatMinimumBuffer;
    while (size < needed) {
        size *= 2;
    }
    const std::int64_t cap = buffer->Length > ReformatMinimumBuffer ? buffer->Length : ReformatMinimumBuffer;
    if (size > cap && cap >= needed) {
        size = cap;
    }
    void* grown = std::realloc(buffer->Data, static_cast<std::size_t>(size));
    if (grown == nullptr) {
        PutMessage(nullptr, 1010, SysErrorNoMemory());
        return -1;
    }
    buffer->Data = static_cast<unsigned char*>(grown);
    buffer->Size = size;
    return 0;
}

// The label of a dump title (from the start of the line, or after
// "AgentBuffer-", up to the first ':' or blank) into label (labelSize
// bytes), and the length it states. False when the title has neither.
bool ReadDumpTitle(const char* title, char* label, std::size_t labelSize, std::int64_t* length) {
    const char* start = StartsWith(title, AgentBufferPrefix) ? title + AgentBufferPrefix.size() : title;
    const char* end = std::strpbrk(start, ": ");
    if (end == nullptr || !ReadStatedLength(end, length)) {
        return false;
    }
    std::size_t labelLength = static_cast<std::size_t>(end - start);
    if (labelLength >= labelSize) {
        labelLength = labelSize - 1;
    }
    std::memcpy(label, start, labelLength);
    label[labelLength] = '\0';
    return true;
}

std::uint32_t ConvertEightByteHexToInteger(const char* text) {
    std::uint32_t value = 0;
    for (int i = 0; i < 8 && text[i] != '\0'; ++i) {
        value = (value << 4) | HexLower4Bits[static_cast<unsigned char>(text[i])];
    }
    return value;
}

int PrepareReformatBuffer(ReformatBuffer* buffer, std::int64_t length) {
    buffer->Length = length > 0 ? length : 0;
    buffer->Filled = 0;
    return GrowReformatBuffer(buffer, ReformatMinimumBuffer);
}

std::int64_t ReformatBufferSpan(ReformatBuffer* buffer, std::int64_t span) {
    std::int64_t readable = span > buffer->Filled ? span : buffer->Filled;
    if (readable > buffer->Length) {
        readable = buffer->Length;
    }
    if (readable > buffer->Filled) {
        if (GrowReformatBuffer(buffer, readable) != 0) {
            return -1;
        }
        std::memset(buffer->Data + buffer->Filled, 0, static_cast<std::size_t>(readable - buffer->Filled));
        buffer->Filled = readable;
    }
    return readable;
}

std::int64_t RegenerateHexData(CommonArea* area, ReformatContext* context, char* label, std::size_t labelSize,
                               ReformatBuffer* buffer, int echo) {
    const char* title = context->PreviousLine;
    std::int64_t length = 0;
    // A title stating more than the exits ever write for its label is no
    // dump of theirs: refused before anything is allocated for it.
    if (!ReadDumpTitle(title, label, labelSize, &length) || length > DumpLengthBound(label)) {
        ReportBadRecord(area, context, context->LineNumber - 1, title);
        return -1;
    }
    if (length <= 0) {
        buffer->Length = 0;
        buffer->Filled = 0;
        // The exits write a title of no bytes alone (a null or empty
        // structure): one followed by a row states no length of its rows.
        if (IsDumpRowLine(context->Line)) {
            ReportBadRecord(area, context, context->LineNumber - 1, title);
            return -1;
        }
        return 0;
    }
    if (PrepareReformatBuffer(buffer, length) != 0) {
        return StopReformatForMemory(context);
    }

    while (true) {
        const char* line = context->Line;
        if (IsDumpRowLine(line)) {
            // The rows stand one after the other from offset 0: a row that
            // begins elsewhere than where those before it end (repeated,
            // swapped, one before it left out) is out of place.
            if (ReadOffset(line) != buffer->Filled) {
                return ReportRowOutOfPlace(area, context);
            }
            if (line[OffsetDigits] == ':') {
                if (ReadDataRow(line, buffer) != 0) {
                    return StopReformatForMemory(context);
                }
            } else if (ReadFoldRow(area, context, buffer) != 0) {
                return -1;
            }
        } else if (line[0] == ' ') {
            // A note after rows shown only in part: the rest is zeros.
            return length;
        } else if (LineIsCutEnd(*context)) {
            // A row cut before its offset's colon, however short.
            return ReportTraceCutInDump(area, context);
        } else {
            ReportBadRecord(area, context, context->LineNumber, line);
            return -1;
        }
        if (buffer->Filled >= length) {
            return length;
        }
        if (!ReadReformatLine(context)) {
            return ReportTraceCutInDump(area, context);
        }
        ++context->LineNumber;
        if (echo) {
            WriteReformatLine(area, context);
        }
    }
}
