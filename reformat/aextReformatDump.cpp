// Showing the rebuilt dumps of a record through the structure formatter by
// their label, with the state a record keeps between them (saved copies,
// counts, the writer's byte order, the variable strings after a structure
// dump), the option lines of a record shown parsed, and the queue handle
// list kept from the ZKOPEN and ZKCLOSE records.
//
// Everything here reads a trace file: counts are clamped to the bytes
// rebuilt, and a saved field is read only when the saved bytes cover it.
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "aextApiEntryXaFlags.h"
#include "aextCommon.h"
#include "aextMiscString.h"
#include "aextPutTraceData.h"
#include "aextReformat.h"
#include "aextShowParsed.h"
#include "aextShowParsedZkAttrs.h"
#include "aextTraceFileIo.h"
#include "aextZkImage.h"

namespace {

constexpr std::string_view AgentBufferPrefix = "AgentBuffer-";
constexpr std::string_view VariablePrefix = "Variable-";

bool StartsWith(const char* text, std::string_view prefix) {
    return std::strncmp(text, prefix.data(), prefix.size()) == 0;
}

bool Is(const char* text, const char* expected) {
    return std::strcmp(text, expected) == 0;
}

// ---- saved copies and the fields read from them -----------------------------------------

int SaveCopy(ReformatContext* context, ReformatBuffer* saved, const unsigned char* data, std::int64_t length) {
    if (PrepareReformatBuffer(saved, length) != 0 || GrowReformatBuffer(saved, length) != 0) {
        saved->Present = 0;
        saved->Length = 0;
        saved->Filled = 0;
        return StopReformatForMemory(context);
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

// Whether a dump of the label is message data that option -nc keeps out
// of every display, the exit's too: what the utility shows as message
// data, and a piece of a channel flow that no structure display shows
// (the exit shows it as message data), its segment header aside.
bool HidesMessageData(const CommonArea& area, const char* label, bool flow) {
    if (area.ParmValue.ShowParsedMsgContent) {
        return false;
    }
    const DumpLabelRow* row = FindDumpRow(label);
    return row == &MessageDataRow || (flow && row == nullptr && !Is(label, "TSH"));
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
    if (next == nullptr || !(IsDumpRowLine(next) || next[0] == ' ')) {
        std::int64_t stated = 0;
        *cut = *cut || (ReadDumpTitle(context->PreviousLine, label, sizeof label, &stated) && stated > 0);
        return 0;
    }
    TakeNextLine(area, context, true);
    const std::int64_t length = RegenerateHexData(area, context, label, sizeof label, slot, 1);
    if (length < 0) {
        return -1;
    }
    *cut = *cut || IsCutNote(context->Line);
    slot->Present = length > 0 ? 1 : 0;
    return length > 0 && ReformatBufferSpan(slot, ReformatStructureSpan) < 0 ? StopReformatForMemory(context) : 0;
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

// A channel trace's flows come from both ends of a channel, in either byte
// order, and tell nothing of the machine that wrote the trace. Its
// channel-attributes record does: the exit dumps there the channel
// definition that the queue manager handed it, in that machine's order,
// with its Version at offset 20, the second group of four bytes of the row
// at offset 16. A Version from 1 to 255 read in one order and not in the
// other tells that order; any other tells nothing. The record is written
// once, at the start of the channel's first trace file; the profile's
// machine, in every file, tells the order before it
// (TakeProfileMachinesOrder).
void TakeChannelWritersOrder(ReformatContext* context, const char* line) {
    constexpr std::string_view VersionRow = "|>     00000010:";
    constexpr std::size_t VersionColumn = VersionRow.size() + 9;
    constexpr std::size_t VersionDigits = 8;
    if (!StartsWith(line, VersionRow) || std::strlen(line) < VersionColumn + VersionDigits ||
        std::strspn(line + VersionColumn, "0123456789ABCDEFabcdef") < VersionDigits) {
        return;
    }
    // Read with the first byte most significant, as a big-endian machine
    // reads it, and decided as every structure's Version is.
    const ZkVersionOrder order =
        ZkDecideVersionOrder(static_cast<std::int32_t>(ConvertEightByteHexToInteger(line + VersionColumn)));
    if (order.Version >= 1 && order.Version <= ZkHighestOneByteVersion) {
        context->ChannelWriterEncoding = order.OtherOrder ? ZkNativeEncodingLittleEndian : ZkNativeEncodingBigEndian;
    }
}

namespace {

// Machines, as Linux names them in the profile (the system's machine name,
// as uname -m prints it), whose byte order is fixed: their native
// Encoding. A name that Linux gives machines of either order (mips,
// mips64, sh, microblaze, xtensa, arc), and any other, tells nothing. An
// ARM machine's name ends with its order (l or b), also that of a 32-bit
// process on a 64-bit one (armv8l, armv8b).
struct MachineOrder {
    std::string_view Machine;
    std::int32_t Encoding;
};

constexpr std::int32_t Little = ZkNativeEncodingLittleEndian;
constexpr std::int32_t Big = ZkNativeEncodingBigEndian;

constexpr MachineOrder MachineOrders[] = {
    {"x86_64", Little},   {"i386", Little},      {"i486", Little},     {"i586", Little},
    {"i686", Little},     {"alpha", Little},     {"ia64", Little},     {"loongarch64", Little},
    {"riscv32", Little},  {"riscv64", Little},   {"ppcle", Little},    {"ppc64le", Little},
    {"nios2", Little},    {"hexagon", Little},   {"aarch64", Little},  {"armv4l", Little},
    {"armv4tl", Little},  {"armv5tl", Little},   {"armv5tel", Little}, {"armv5tejl", Little},
    {"armv6l", Little},   {"armv7l", Little},    {"armv7ml", Little},  {"armv8l", Little},
    {"s390", Big},        {"s390x", Big},        {"ppc", Big},         {"ppc64", Big},
    {"sparc", Big},       {"sparc64", Big},      {"m68k", Big},        {"parisc", Big},
    {"parisc64", Big},    {"openrisc", Big},     {"aarch64_be", Big},  {"armv4b", Big},
    {"armv4tb", Big},     {"armv5tb", Big},      {"armv5teb", Big},    {"armv5tejb", Big},
    {"armv6b", Big},      {"armv7b", Big},       {"armv7mb", Big},     {"armv8b", Big},
};

constexpr std::string_view MachineLabel = "|  Machine            : ";
constexpr std::string_view ProgramLabel = "|  Program name       : ";

// The note before the first record of a channel trace whose writer's byte
// order neither its channel-attributes record nor its profile told.
constexpr const char* UnknownWritersOrderNote =
    "| Writer's byte order : unknown.  An Encoding is named native when it is that of the machine reading this "
    "trace.\n";

// The value of a profile line, its line end and trailing blanks cut.
std::string_view ProfileValue(const char* line, std::string_view label) {
    std::string_view value(line + label.size());
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r' || value.back() == ' ')) {
        value.remove_suffix(1);
    }
    return value;
}

void TakeMachinesOrder(ReformatContext* context, std::string_view machine) {
    for (const MachineOrder& row : MachineOrders) {
        if (row.Machine == machine) {
            context->ChannelWriterEncoding = row.Encoding;
            return;
        }
    }
}

}  // namespace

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

void TakeTraceHead(CommonArea* area, ReformatContext* context) {
    const char* line = context->Line;
    if (context->RecordsBegunFlag) {
        return;
    }
    if (line[0] == '-') {
        context->RecordsBegunFlag = 1;
        if (context->ChannelTraceFlag && context->ChannelWriterEncoding == 0) {
            SetDataToWriteBuffer(area, UnknownWritersOrderNote);
        }
    } else if (!context->ProgramCheckedFlag && StartsWith(line, ProgramLabel)) {
        // The first program line names the exit; a later one, in the exit
        // context, the traced program.
        context->ProgramCheckedFlag = 1;
        context->ChannelTraceFlag = ProfileValue(line, ProgramLabel) == ChannelExitProductName ? 1 : 0;
    } else if (!context->MachineCheckedFlag && StartsWith(line, MachineLabel)) {
        context->MachineCheckedFlag = 1;
        TakeMachinesOrder(context, ProfileValue(line, MachineLabel));
    }
}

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
    // Rows that stopped early stand for zeros up to the stated length (at
    // most the largest message, so both lengths fit the dump's 32 bits).
    PutHexDataZeroTail(area, dump.Data, static_cast<std::int32_t>(dump.Filled), static_cast<std::int32_t>(length));
    const DumpLabelRow* row = FindDumpRow(label);
    // The exit's display after the dump stays unless the utility writes
    // its own below (or it shows message data that option -nc hides): so
    // that of a piece of a channel flow without a structure name, which
    // the utility shows nothing of.
    context->DropExitDisplayFlag = HidesMessageData(*area, label, flow) ? 1 : 0;
    if (row == nullptr) {
        return 0;
    }
    bool cut = IsCutNote(context->Line) || TakeCutNote(area, context);
    if (row->Variables && RegenerateVariableData(area, context, &cut) != 0) {
        return -1;
    }
    // The exit showed a cut dump from its whole bytes: its display stays.
    const bool show = !(cut && ExitDisplayFollows(context));
    // Message data is shown as far as the rows hold it; a structure with
    // its zeros up to its layout's length.
    const std::int64_t readable =
        row == &MessageDataRow ? dump.Filled : ReformatBufferSpan(&dump, ReformatStructureSpan);
    if (readable < 0) {
        return StopReformatForMemory(context);
    }
    // A channel flow's structures are read at the flow's offsets, each in
    // its own byte order; the area stays that of no exit, so nothing in a
    // rebuilt image is followed. What the exit read in its machine's order
    // and the Encoding it named native follow the machine that wrote the
    // channel trace.
    area->LayoutFlowFlag = flow ? 1 : 0;
    if (flow) {
        area->LayoutHostEncoding = context->ChannelWriterEncoding;
    } else if (row->Version != nullptr) {
        TakeOrderOfVersion(area, dump.Data, readable, *row->Version);
    }
    const std::int64_t before = area->TraceFileBytes;
    const int result = row->Action(area, context, DumpBytes{dump.Data, readable, show});
    area->LayoutFlowFlag = 0;
    // The exit's display gives way only to the utility's own.
    if (area->TraceFileBytes != before) {
        context->DropExitDisplayFlag = 1;
    }
    return result;
}

void TakeDumpTitle(CommonArea* area, ReformatContext* context) {
    if (area->ParmValue.ShowParsedMsgContent) {
        return;  // no display is hidden: the exit's after a title stays
    }
    char label[ReformatLineSize];
    std::int64_t length = 0;
    if (ReadDumpTitle(context->Line, label, sizeof label, &length)) {
        context->DropExitDisplayFlag =
            HidesMessageData(*area, label, StartsWith(context->Line, AgentBufferPrefix)) ? 1 : 0;
    }
}

bool ShowOptionLine(CommonArea* area, ReformatContext* context) {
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
        return false;
    } else if ((Is(verb, "ZKCTL\n") || Is(verb, "ZKCB\n")) && StartsWith(line, "Operation:0x")) {
        ShowParsedZkop(area, static_cast<std::int32_t>(HexValueAfter(line, "Operation:0x")));
    } else if (Is(verb, "ZKSUBRQ\n") && StartsWith(line, "Action:0x")) {
        ShowParsedZksr(area, static_cast<std::int32_t>(HexValueAfter(line, "Action:0x")));
    } else if (Is(verb, "ZKSTAT\n") && StartsWith(line, "Type:0x")) {
        ShowParsedZkstatType(area, "Type", static_cast<std::int32_t>(HexValueAfter(line, "Type:0x")));
    } else if (IsXaRecord(*context) && StartsWith(line, "flags:0x")) {
        ShowParsedXaFlags(area, static_cast<std::int32_t>(HexValueAfter(line, "flags:0x")));
    } else {
        return false;
    }
    return true;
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
