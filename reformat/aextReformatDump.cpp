// Rebuilding the dumps of a trace into bytes, showing them through the
// structure formatter by their label, the option lines of a record shown
// parsed, and the queue handle list kept from the ZKOPEN and ZKCLOSE
// records.
//
// Everything here reads a trace file: a stated length is bounded by the
// largest message, memory follows the bytes that the rows hold (a title's
// length is only a bound), rows never write past it and folded rows never
// read before the buffer, counts are clamped to the bytes rebuilt, and a
// saved field is read only when the saved bytes cover it.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "aextApiEntryXaFlags.h"
#include "aextCommon.h"
#include "aextFormatterTables.h"
#include "aextMiscString.h"
#include "aextPutTraceData.h"
#include "aextReformat.h"
#include "aextShowParsed.h"
#include "aextShowParsedZkAttrs.h"
#include "aextSystem.h"
#include "aextTraceFileIo.h"
#include "aextZkImage.h"

namespace {

constexpr std::string_view AgentBufferPrefix = "AgentBuffer-";
constexpr std::string_view VariablePrefix = "Variable-";
constexpr std::size_t RowBytes = 16;

bool StartsWith(const char* text, std::string_view prefix) {
    return std::strncmp(text, prefix.data(), prefix.size()) == 0;
}

bool Is(const char* text, const char* expected) {
    return std::strcmp(text, expected) == 0;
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

// After message 1010: the run stops for want of memory.
int StopForMemory(ReformatContext* context) {
    context->Stop = ReformatStop::BadInput;
    return -1;
}

// The exit's note after a dump that a length limit cut: "  (Shown only
// leading " the number " byte(s) ...)".
bool IsCutNote(const char* line) {
    constexpr std::string_view Head = "  (Shown only leading ";
    constexpr std::string_view Tail = " byte(s) ...)\n";
    if (!StartsWith(line, Head)) {
        return false;
    }
    const char* digits = line + Head.size();
    const std::size_t count = std::strspn(digits, "0123456789");
    return count > 0 && std::strcmp(digits + count, Tail.data()) == 0;
}

// A row of a dump: eight hexadecimal digits of its offset, then ':' (a
// data row) or '-' (a same-as-above row). A title such as
// "Variable-ObjectString" has its '-' in the same column.
bool IsRowLine(const char* line) {
    return std::strspn(line, "0123456789ABCDEFabcdef") >= 8 && (line[8] == ':' || line[8] == '-');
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

// The label of a dump title (from the start of the line, or after
// "AgentBuffer-", up to the first ':' or blank) into label (labelSize
// bytes), and the length it states. False when the title has neither.
bool ReadTitle(const char* title, char* label, std::size_t labelSize, std::int64_t* length) {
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

// A same-as-above row: the 16 bytes before the position repeated for the
// rows from its first offset to its last, never past the length. -1 after
// message 1010.
int ReadFoldRow(const char* line, ReformatBuffer* buffer) {
    std::int64_t first = ReadOffset(line);
    const std::int64_t last = std::strlen(line) >= 17 ? ReadOffset(line + 9) : 0;
    if (first >= last || buffer->Filled < static_cast<std::int64_t>(RowBytes)) {
        return 0;
    }
    const std::int64_t repeated = (last - first + RowBytes - 1) / RowBytes * RowBytes;
    const std::int64_t room = buffer->Length - buffer->Filled;
    if (GrowReformatBuffer(buffer, buffer->Filled + (repeated < room ? repeated : room)) != 0) {
        return -1;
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
    return 0;
}

// ---- saved copies and the fields read from them -----------------------------------------

int SaveCopy(ReformatContext* context, ReformatBuffer* saved, const unsigned char* data, std::int64_t length) {
    if (PrepareReformatBuffer(saved, length) != 0 || GrowReformatBuffer(saved, length) != 0) {
        saved->Present = 0;
        saved->Length = 0;
        saved->Filled = 0;
        return StopForMemory(context);
    }
    if (length > 0) {
        std::memcpy(saved->Data, data, static_cast<std::size_t>(length));
    }
    saved->Length = length > 0 ? length : 0;
    saved->Filled = saved->Length;
    saved->Present = 1;
    return 0;
}

bool SavedHolds(const ReformatBuffer& saved) {
    return saved.Present && saved.Length > 0;
}

// A field of a saved structure whose byte order its Version shows; 0 when
// the saved bytes do not cover it.
std::int32_t SavedVersionOrderInt(const CommonArea* area, const ReformatBuffer& saved, std::size_t offset) {
    if (!saved.Present) {
        return 0;
    }
    return ZkVersionOrderImage(area, saved.Data, saved.Length).IntAt(offset);
}

// A count read from a record line, held within the elements that the bytes
// hold.
std::int32_t ClampCount(std::int32_t count, std::int64_t bytes, std::int64_t elementSize) {
    if (count <= 0 || bytes <= 0) {
        return 0;
    }
    const std::int64_t held = bytes / elementSize;
    return count < held ? count : static_cast<std::int32_t>(held);
}

// The bytes of a slot that may be read: those held (its zeros made up to
// the structure span when it was rebuilt).
CharvValue Slot(const ReformatContext& context, int index) {
    const ReformatBuffer& slot = context.VariableString[index];
    return slot.Present ? CharvValueAt(slot.Data, slot.Filled) : CharvValueNone;
}

bool RecordIs(const ReformatContext& context, const char* verb, const char* reason) {
    return Is(context.ApiName, verb) && Is(context.ExitReasonText, reason);
}

// ---- the byte order of the machine that wrote the trace ----------------------------------------

// A trace may come from a machine of the other byte order, and only the
// bytes of its records tell. The area's LayoutHostEncoding holds the native
// Encoding of the writing machine as far as the current record has told
// it: images without a Version of their own (response and put-message
// records, the attribute arrays of an inquire or set) are read in that
// order, and an Encoding equal to it is named native, as the exit named
// it. Each record's verb line sets it back to this machine's. reversed:
// the writer's integers are the reverse of this machine's.
void TakeWritersOrder(CommonArea* area, bool reversed) {
    const bool bigEndian = reversed != kZkBigEndianHost;
    area->LayoutHostEncoding = bigEndian ? ZkNativeEncodingBigEndian : ZkNativeEncodingLittleEndian;
}

// A structure with a Version is in the order that its Version shows; one
// whose Version shows none keeps the order told so far.
void TakeOrderOfVersion(CommonArea* area, const void* data, std::int64_t length,
                        const ZkField& version = ZkVersionField) {
    TakeWritersOrder(area, ZkVersionOrderImage(area, data, length, version).Reversed);
}

// The selectors of an inquire or set carry no Version: the record is in
// the order in which more of its selectors lie in a known selector range.
// A selector in no known range either way (as in a call that the queue
// manager refused for it) tells nothing and leaves the others to decide;
// no selector lies in a known range both ways. With as many known either
// way, or none, the record is read as it stands. The integer attributes of
// the record are in the same order.
bool SelectorsReversed(const unsigned char* bytes, std::int32_t count) {
    std::int32_t asTheyStand = 0;
    std::int32_t reversed = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        std::uint32_t selector;
        std::memcpy(&selector, bytes + static_cast<std::size_t>(i) * 4, sizeof selector);
        asTheyStand += IsSelectorOfKnownRange(static_cast<std::int32_t>(selector)) ? 1 : 0;
        reversed += IsSelectorOfKnownRange(static_cast<std::int32_t>(ZkReverse32(selector))) ? 1 : 0;
    }
    return reversed > asTheyStand;
}

void TakeOrderOfSelectors(CommonArea* area, const ReformatBuffer& selectors, std::int32_t count) {
    TakeWritersOrder(area, SelectorsReversed(selectors.Data, count));
}

// ---- the label dispatch table -----------------------------------------------------------------

// The bytes of a dump that its display reads, and whether the utility
// writes that display: not when the exit's own display of a dump that a
// length limit cut stands in its place (the state it keeps is kept all the
// same).
struct DumpBytes {
    const unsigned char* Data;
    std::int64_t Length;
    bool Show;
};

using DumpAction = int (*)(CommonArea* area, ReformatContext* context, DumpBytes bytes);

int ShowMd(CommonArea* area, ReformatContext* context, DumpBytes bytes) {
    if (bytes.Show) {
        ShowParsedZkmd(area, bytes.Data, bytes.Length);
    }
    const ZkImage image = ZkVersionOrderImage(area, bytes.Data, bytes.Length);
    context->SavedEncoding = image.Int(ZkMd::Encoding);
    std::memset(context->SavedFormat, 0, sizeof context->SavedFormat);
    if (image.Has(ZkMd::Format)) {
        std::memcpy(context->SavedFormat, image.At(ZkMd::Format), sizeof context->SavedFormat);
    }
    return 0;
}

int ShowOd(CommonArea* area, ReformatContext* context, DumpBytes bytes) {
    if (bytes.Show) {
        ShowParsedZkod(area, bytes.Data, bytes.Length, Slot(*context, 0), Slot(*context, 1), Slot(*context, 2));
    }
    return SaveCopy(context, &context->SavedOd, bytes.Data, bytes.Length);
}

int ShowPmo(CommonArea* area, ReformatContext* context, DumpBytes bytes) {
    if (bytes.Show) {
        ShowParsedZkpmo(area, bytes.Data, bytes.Length);
    }
    return SaveCopy(context, &context->SavedPmo, bytes.Data, bytes.Length);
}

int ShowGmo(CommonArea* area, ReformatContext* context, DumpBytes bytes) {
    const std::int32_t reason = Is(context->ExitReasonText, "AFTER\n") ? 2 : 1;
    if (bytes.Show) {
        ShowParsedZkgmo(area, bytes.Data, bytes.Length, reason, context->CompCode);
    }
    return 0;
}

int ShowOdOr(CommonArea* area, ReformatContext* context, DumpBytes bytes) {
    if (bytes.Show && SavedHolds(context->SavedOd)) {
        ShowParsedZkor(area, bytes.Data, bytes.Length,
                       SavedVersionOrderInt(area, context->SavedOd, ZkOd::RecsPresent.Offset32));
    }
    return 0;
}

int ShowOdRr(CommonArea* area, ReformatContext* context, DumpBytes bytes) {
    if (bytes.Show && SavedHolds(context->SavedOd)) {
        TakeOrderOfVersion(area, context->SavedOd.Data, context->SavedOd.Length);
        ShowParsedZkrr(area, bytes.Data, bytes.Length,
                       SavedVersionOrderInt(area, context->SavedOd, ZkOd::RecsPresent.Offset32));
    }
    return 0;
}

constexpr std::size_t PmoRecsPresent = 128;
constexpr std::size_t PmoPutMsgRecFields = 132;

int ShowPmoRr(CommonArea* area, ReformatContext* context, DumpBytes bytes) {
    if (bytes.Show && SavedHolds(context->SavedPmo)) {
        TakeOrderOfVersion(area, context->SavedPmo.Data, context->SavedPmo.Length);
        ShowParsedZkrr(area, bytes.Data, bytes.Length, SavedVersionOrderInt(area, context->SavedPmo, PmoRecsPresent));
    }
    return 0;
}

int ShowPmoPmr(CommonArea* area, ReformatContext* context, DumpBytes bytes) {
    if (bytes.Show && SavedHolds(context->SavedPmo)) {
        TakeOrderOfVersion(area, context->SavedPmo.Data, context->SavedPmo.Length);
        ShowParsedZkpmr(area, bytes.Data, bytes.Length, SavedVersionOrderInt(area, context->SavedPmo, PmoRecsPresent),
                        SavedVersionOrderInt(area, context->SavedPmo, PmoPutMsgRecFields));
    }
    return 0;
}

const std::int32_t* Ints(const ReformatBuffer& buffer) {
    // The buffers come from malloc: aligned for any integer.
    return reinterpret_cast<const std::int32_t*>(buffer.Data);
}

int ShowSelectors(CommonArea* area, ReformatContext* context, DumpBytes bytes) {
    if (SaveCopy(context, &context->SavedSelectors, bytes.Data, bytes.Length) != 0) {
        return -1;
    }
    const std::int32_t count = ClampCount(context->SelectorCount, bytes.Length, 4);
    if (bytes.Show && RecordIs(*context, "ZKINQ\n", "BEFORE\n") && count != 0) {
        TakeOrderOfSelectors(area, context->SavedSelectors, count);
        const std::int32_t* selectors = Ints(context->SavedSelectors);
        ShowParsedZkinqZksetOptionsInt(area, 0, count, selectors, 0, nullptr);
        ShowParsedZkinqZksetOptionsChar(area, 0, count, selectors, 0, nullptr, 0, nullptr);
    }
    return 0;
}

bool AttributesShown(const ReformatContext& context) {
    return (RecordIs(context, "ZKSET\n", "BEFORE\n") || RecordIs(context, "ZKINQ\n", "AFTER\n")) &&
           context.SelectorCount != 0 && context.SavedSelectors.Present;
}

int ShowIntAttrs(CommonArea* area, ReformatContext* context, DumpBytes bytes) {
    if (SaveCopy(context, &context->SavedIntAttrs, bytes.Data, bytes.Length) != 0) {
        return -1;
    }
    if (bytes.Show && AttributesShown(*context)) {
        const std::int32_t selectors = ClampCount(context->SelectorCount, context->SavedSelectors.Length, 4);
        const std::int32_t ints = ClampCount(context->IntAttrCount, bytes.Length, 4);
        TakeOrderOfSelectors(area, context->SavedSelectors, selectors);
        ShowParsedZkinqZksetOptionsInt(area, context->CompCode, selectors, Ints(context->SavedSelectors), ints,
                                       Ints(context->SavedIntAttrs));
    }
    return 0;
}

int ShowCharAttrs(CommonArea* area, ReformatContext* context, DumpBytes bytes) {
    if (SaveCopy(context, &context->SavedCharAttrs, bytes.Data, bytes.Length) != 0) {
        return -1;
    }
    if (bytes.Show && AttributesShown(*context)) {
        const std::int32_t selectors = ClampCount(context->SelectorCount, context->SavedSelectors.Length, 4);
        const ReformatBuffer& intAttrs = context->SavedIntAttrs;
        const std::int32_t ints = intAttrs.Present ? ClampCount(context->IntAttrCount, intAttrs.Length, 4) : 0;
        const std::int32_t chars = ClampCount(context->CharAttrLength, bytes.Length, 1);
        TakeOrderOfSelectors(area, context->SavedSelectors, selectors);
        ShowParsedZkinqZksetOptionsChar(area, context->CompCode, selectors, Ints(context->SavedSelectors), ints,
                                        ints > 0 ? Ints(intAttrs) : nullptr, chars,
                                        reinterpret_cast<const char*>(context->SavedCharAttrs.Data));
    }
    return 0;
}

int ShowSd(CommonArea* area, ReformatContext* context, DumpBytes bytes) {
    if (bytes.Show) {
        ShowParsedZksd(area, bytes.Data, bytes.Length, Slot(*context, 0), Slot(*context, 1), Slot(*context, 2),
                       Slot(*context, 3), Slot(*context, 4));
    }
    return 0;
}

// The displays that take only the bytes and keep no state.
template <void (*Show)(CommonArea*, const void*, std::int64_t)>
int ShowBytes(CommonArea* area, ReformatContext*, DumpBytes bytes) {
    if (bytes.Show) {
        Show(area, bytes.Data, bytes.Length);
    }
    return 0;
}

int ShowLdapUserName(CommonArea* area, ReformatContext*, DumpBytes bytes) {
    if (bytes.Show) {
        ShowParsedLDAPUserName(area, bytes.Data, static_cast<std::int32_t>(bytes.Length));
    }
    return 0;
}

int ShowMessageData(CommonArea* area, ReformatContext* context, DumpBytes bytes) {
    if (bytes.Show && area->ParmValue.ShowParsedMsgContent) {
        char format[sizeof context->SavedFormat + 1] = {};
        std::memcpy(format, context->SavedFormat, sizeof context->SavedFormat);
        ShowParsedMsgData(area, format, context->SavedEncoding, bytes.Data, static_cast<std::int32_t>(bytes.Length));
    }
    if (std::memcmp(context->SavedFormat, "ZKHRF2  ", 8) == 0 || std::memcmp(context->SavedFormat, "ZKADMIN ", 8) == 0) {
        std::memset(context->SavedFormat, 0, sizeof context->SavedFormat);
    }
    return 0;
}

// A label's display; Variables: the "Variable-" dumps after the structure
// dump are read before it.
struct DumpLabelRow {
    const char* Label;
    DumpAction Action;
    const ZkField* Version;  // the structure's Version, which tells the writer's byte order; null: none
    bool Variables;          // variable-length strings follow the dump
};

constexpr const ZkField* AtFour = &ZkVersionField;

constexpr DumpLabelRow DumpLabelTable[] = {
    {"MD", ShowMd, AtFour, false},
    {"OD", ShowOd, AtFour, true},
    {"PMO", ShowPmo, AtFour, false},
    {"GMO", ShowGmo, AtFour, false},
    {"CNO", ShowBytes<ShowParsedZkcno>, AtFour, false},
    {"CNO->CD", ShowBytes<ShowParsedZkcd>, &ZkCd::Version, false},
    {"CNO->SCO", ShowBytes<ShowParsedZksco>, AtFour, false},
    {"CNO->SCO->AIR", ShowBytes<ShowParsedZkair>, AtFour, false},
    {"CNO->SCO->AIR->LDAPUserName", ShowLdapUserName, nullptr, false},
    {"CNO->CSP", ShowBytes<ShowParsedZkcsp>, AtFour, false},
    {"OD->OR", ShowOdOr, nullptr, false},
    {"OD->RR", ShowOdRr, nullptr, false},
    {"PMO->RR", ShowPmoRr, nullptr, false},
    {"PMO->PMR", ShowPmoPmr, nullptr, false},
    {"Selectors", ShowSelectors, nullptr, false},
    {"IntAttrs", ShowIntAttrs, nullptr, false},
    {"CharAttrs", ShowCharAttrs, nullptr, false},
    {"SD", ShowSd, AtFour, true},
    {"CTLO", ShowBytes<ShowParsedZkctlo>, AtFour, true},
    {"CBD", ShowBytes<ShowParsedZkcbd>, AtFour, true},
    {"STS", ShowBytes<ShowParsedZksts>, AtFour, true},
    {"SRO", ShowBytes<ShowParsedZksro>, AtFour, true},
    {"CBC", ShowBytes<ShowParsedZkcbc>, AtFour, true},
};

constexpr DumpLabelRow XqhRow = {"XQH ", ShowBytes<ShowParsedZkxqh>, nullptr, false};
constexpr DumpLabelRow MessageDataRow = {"", ShowMessageData, nullptr, false};

// The row of a label: a row of the table, the transmission-queue header
// for any beginning of "XQH ", message data for any other label of five
// characters or more, none for the rest.
const DumpLabelRow* FindDumpRow(const char* label) {
    for (const DumpLabelRow& row : DumpLabelTable) {
        if (Is(label, row.Label)) {
            return &row;
        }
    }
    const std::size_t length = std::strlen(label);
    if (length > 0 && length <= 4 && std::strncmp("XQH ", label, length) == 0) {
        return &XqhRow;
    }
    return length >= 5 ? &MessageDataRow : nullptr;
}

// ---- option lines --------------------------------------------------------------------------

std::uint32_t HexValueAfter(const char* line, std::string_view label) {
    return ConvertEightByteHexToInteger(line + label.size());
}

std::int32_t DecimalAfter(const char* line, std::string_view label) {
    long long value = std::strtoll(line + label.size(), nullptr, 10);
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    return value < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(value);
}

// ---- the queue handle list ------------------------------------------------------------------

// The ObjectName of the saved object descriptor, trimmed; empty when the
// saved bytes do not hold it.
void SavedObjectName(const ReformatBuffer& saved, char* out, std::size_t size) {
    out[0] = '\0';
    const ZkField& field = ZkOd::ObjectName;
    if (saved.Present && saved.Length >= static_cast<std::int64_t>(field.Offset32 + field.Length32) &&
        size > field.Length32) {
        std::memcpy(out, saved.Data + field.Offset32, field.Length32);
        out[field.Length32] = '\0';
    }
    StringTrim(out);
}

constexpr std::int32_t ObjectTypeQueueManager = 5;
constexpr std::int32_t ObjectTypeTopic = 8;

void EnterOpenedObject(CommonArea* area, ReformatContext* context) {
    const ReformatBuffer& od = context->SavedOd;
    char name[64];
    if (SavedVersionOrderInt(area, od, ZkOd::ObjectType.Offset32) == ObjectTypeQueueManager) {
        CopyText(name, sizeof name, "(queue_manager)");
    } else if (SavedVersionOrderInt(area, od, ZkVersionField.Offset32) > 1 &&
               SavedVersionOrderInt(area, od, ZkOd::RecsPresent.Offset32) > 0) {
        CopyText(name, sizeof name, "(distribution_list)");
    } else {
        SavedObjectName(od, name, sizeof name);
    }
    StringTrim(name);
    CopyText(area->CurrentObjectName, sizeof area->CurrentObjectName, name);
    StringTrim(area->CurrentObjectName);
    queueHandleListAddEntry(area, area->CurrentObjectName, 1, 1, 1, 1, 1, 1);
}

void CompleteOpenedObject(CommonArea* area, ReformatContext* context) {
    if (context->CompCode == 2) {
        queueHandleListDeleteLastEntry(area);
        return;
    }
    const ReformatBuffer& od = context->SavedOd;
    char resolved[64];
    if (SavedVersionOrderInt(area, od, ZkOd::ObjectType.Offset32) == ObjectTypeTopic &&
        SavedVersionOrderInt(area, od, ZkVersionField.Offset32) > 3) {
        CopyText(resolved, sizeof resolved, "-- topic --");
    } else {
        SavedObjectName(od, resolved, sizeof resolved);
    }
    queueHandleListSetHandleToLastEntry(area, context->LastHobj, area->CurrentObjectName, resolved);
}

}  // namespace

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
    if (!ReadTitle(title, label, labelSize, &length) || length > ReformatMaximumDump) {
        ReportBadRecord(area, context, context->LineNumber - 1, title);
        return -1;
    }
    if (length <= 0) {
        buffer->Length = 0;
        buffer->Filled = 0;
        return 0;
    }
    if (PrepareReformatBuffer(buffer, length) != 0) {
        return StopForMemory(context);
    }

    while (true) {
        const char* line = context->Line;
        if (line[0] != '\0' && std::strlen(line) > 8 && line[8] == ':') {
            if (ReadDataRow(line, buffer) != 0) {
                return StopForMemory(context);
            }
        } else if (line[0] != '\0' && std::strlen(line) > 8 && line[8] == '-') {
            if (ReadFoldRow(line, buffer) != 0) {
                return StopForMemory(context);
            }
        } else if (line[0] == ' ') {
            // A note after rows shown only in part: the rest is zeros.
            return length;
        } else {
            ReportBadRecord(area, context, context->LineNumber, line);
            return -1;
        }
        if (buffer->Filled >= length) {
            return length;
        }
        if (!ReadReformatLine(context)) {
            if (context->Stop != ReformatStop::ReadError) {
                PutMessage(area, 1001, 0, context->InputFileName, "read (2)");
            }
            return -1;
        }
        ++context->LineNumber;
        if (echo) {
            WriteReformatLine(area, context);
        }
    }
}

namespace {

// Takes the next line as the current one: it belongs to the dump being
// read and, when echo is set, is written as it stands.
void TakeNextLine(CommonArea* area, ReformatContext* context, bool echo) {
    if (ReadReformatLine(context)) {
        ++context->LineNumber;
        if (echo) {
            WriteReformatLine(area, context);
        }
    }
}

// One "Variable-" dump, its title the next line, into the slot. A title
// followed by a row, or by a note that rows were left out, is rebuilt (in
// echo mode: its lines are written as they stand); a title followed by any
// other line is a dump without rows, absent whatever length it states (the
// exit writes the title alone for a string beyond its limit). cut is set
// when the string is not all there: the exit's note follows, or a title
// that states bytes has no rows.
int RegenerateVariableString(CommonArea* area, ReformatContext* context, ReformatBuffer* slot, bool* cut) {
    TakeNextLine(area, context, true);
    std::memcpy(context->PreviousLine, context->Line, sizeof context->PreviousLine);
    slot->Present = 0;
    slot->Length = 0;
    slot->Filled = 0;
    char label[ReformatLineSize];
    const char* next = PeekReformatLine(context);
    if (next == nullptr || !(IsRowLine(next) || next[0] == ' ')) {
        std::int64_t stated = 0;
        *cut = *cut || (ReadTitle(context->PreviousLine, label, sizeof label, &stated) && stated > 0);
        return 0;
    }
    TakeNextLine(area, context, true);
    const std::int64_t length = RegenerateHexData(area, context, label, sizeof label, slot, 1);
    if (length < 0) {
        return -1;
    }
    *cut = *cut || IsCutNote(context->Line);
    slot->Present = length > 0 ? 1 : 0;
    return length > 0 && ReformatBufferSpan(slot, ReformatStructureSpan) < 0 ? StopForMemory(context) : 0;
}

// A dump that a length limit cut is followed by the exit's note; the note
// is written as it stands. True when it follows.
bool TakeCutNote(CommonArea* area, ReformatContext* context) {
    const char* next = PeekReformatLine(context);
    if (next == nullptr || !IsCutNote(next)) {
        return false;
    }
    TakeNextLine(area, context, true);
    return true;
}

// The exit's own parsed display of the dump comes next.
bool ExitDisplayFollows(ReformatContext* context) {
    const char* next = PeekReformatLine(context);
    return next != nullptr && (StartsWith(next, "|> ") || StartsWith(next, "|*"));
}

}  // namespace

int RegenerateVariableData(CommonArea* area, ReformatContext* context, bool* cut) {
    for (ReformatBuffer& slot : context->VariableString) {
        slot.Present = 0;
        slot.Length = 0;
        slot.Filled = 0;
    }
    int index = 0;
    while (index < VariableSlotCount) {
        const char* next = PeekReformatLine(context);
        if (next == nullptr) {
            if (context->Stop != ReformatStop::ReadError) {
                PutMessage(area, 1001, 0, context->InputFileName, "read (1)");
            }
            return -1;
        }
        if (StartsWith(next, VariablePrefix)) {
            if (RegenerateVariableString(area, context, &context->VariableString[index], cut) != 0) {
                return -1;
            }
            ++index;
        } else if (next[0] == '0') {
            // Rows beyond the structure's length: written as they stand.
            TakeNextLine(area, context, true);
        } else {
            // The line after the strings is left for the loop, which writes
            // it after the structure's display.
            return 0;
        }
    }
    return 0;
}

int ProcessHexData(CommonArea* area, ReformatContext* context) {
    char label[ReformatLineSize];
    ReformatBuffer& dump = context->Dump;
    const std::int64_t length = RegenerateHexData(area, context, label, sizeof label, &dump, 0);
    if (length <= 0) {
        return -1;
    }
    const bool flow = StartsWith(context->PreviousLine, AgentBufferPrefix);
    // Rows that stopped early stand for zeros up to the stated length.
    PutHexDataZeroTail(area, dump.Data, static_cast<std::int32_t>(dump.Filled), static_cast<std::int32_t>(length));
    const DumpLabelRow* row = FindDumpRow(label);
    if (row == nullptr) {
        return 0;
    }
    bool cut = IsCutNote(context->Line) || TakeCutNote(area, context);
    if (row->Variables && RegenerateVariableData(area, context, &cut) != 0) {
        return -1;
    }
    // The exit showed a cut dump from its whole bytes: its display stays.
    const bool show = !(cut && ExitDisplayFollows(context));
    context->KeepExitDisplayFlag = show ? 0 : 1;
    // Message data is shown as far as the rows hold it; a structure with
    // its zeros up to its layout's length.
    const std::int64_t readable =
        row == &MessageDataRow ? dump.Filled : ReformatBufferSpan(&dump, ReformatStructureSpan);
    if (readable < 0) {
        return StopForMemory(context);
    }
    // A channel flow's structures are read at the flow's offsets, each in
    // its own byte order; the area stays that of no exit, so nothing in a
    // rebuilt image is followed.
    area->LayoutFlowFlag = flow ? 1 : 0;
    if (!flow && row->Version != nullptr) {
        TakeOrderOfVersion(area, dump.Data, readable, *row->Version);
    }
    const int result = row->Action(area, context, DumpBytes{dump.Data, readable, show});
    area->LayoutFlowFlag = 0;
    return result;
}

void ShowOptionLine(CommonArea* area, ReformatContext* context) {
    const char* line = context->Line;
    const char* verb = context->ApiName;
    if (Is(verb, "ZKOPEN\n") && StartsWith(line, "Options:0x")) {
        ShowParsedZkoo(area, static_cast<std::int32_t>(HexValueAfter(line, "Options:0x")));
    } else if (Is(verb, "ZKCLOSE\n") && StartsWith(line, "Options:0x")) {
        ShowParsedZkco(area, static_cast<std::int32_t>(HexValueAfter(line, "Options:0x")));
    } else if (Is(verb, "ZKINQ\n") || Is(verb, "ZKSET\n")) {
        if (StartsWith(line, "SelectorCount:")) {
            context->SelectorCount = DecimalAfter(line, "SelectorCount:");
        } else if (StartsWith(line, "IntAttrCount:")) {
            context->IntAttrCount = DecimalAfter(line, "IntAttrCount:");
        } else if (StartsWith(line, "CharAttrLength:")) {
            context->CharAttrLength = DecimalAfter(line, "CharAttrLength:");
        }
    } else if ((Is(verb, "ZKCTL\n") || Is(verb, "ZKCB\n")) && StartsWith(line, "Operation:0x")) {
        ShowParsedZkop(area, static_cast<std::int32_t>(HexValueAfter(line, "Operation:0x")));
    } else if (Is(verb, "ZKSUBRQ\n") && StartsWith(line, "Action:0x")) {
        ShowParsedZksr(area, static_cast<std::int32_t>(HexValueAfter(line, "Action:0x")));
    } else if (Is(verb, "ZKSTAT\n") && StartsWith(line, "Type:0x")) {
        ShowParsedZkstatType(area, "Type", static_cast<std::int32_t>(HexValueAfter(line, "Type:0x")));
    } else if (IsXaRecord(*context) && StartsWith(line, "flags:0x")) {
        ShowParsedXaFlags(area, static_cast<std::int32_t>(HexValueAfter(line, "flags:0x")));
    }
}

void ManageRelationOfObjHandleAndObjName(CommonArea* area, ReformatContext* context) {
    const char* line = context->Line;
    if (RecordIs(*context, "ZKOPEN\n", "BEFORE\n")) {
        if (line[0] == '-' && !context->HandleListDoneFlag) {
            context->HandleListDoneFlag = 1;
            EnterOpenedObject(area, context);
        }
    } else if (RecordIs(*context, "ZKOPEN\n", "AFTER\n")) {
        if (StartsWith(line, "Hobj:0x")) {
            context->LastHobj = static_cast<std::int32_t>(HexValueAfter(line, "Hobj:0x"));
        } else if (line[0] == '-' && !context->HandleListDoneFlag) {
            context->HandleListDoneFlag = 1;
            CompleteOpenedObject(area, context);
        }
    } else if (RecordIs(*context, "ZKCLOSE\n", "BEFORE\n") && StartsWith(line, "Hobj:0x")) {
        context->LastHobj = static_cast<std::int32_t>(HexValueAfter(line, "Hobj:0x"));
        const std::int32_t index = queueHandleListSearchEntryByHandle(area, context->LastHobj, 1);
        if (index >= 0) {
            queueHandleListDeleteEntry(area, index);
        }
    }
}
