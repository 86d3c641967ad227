// The message descriptor, the object descriptor and the variable-length
// strings (ZKCHARV) that object, subscription and status structures hold,
// shown field by field.
#include <cstdint>
#include <cstring>
#include <iterator>

#include "aextFormatterTables.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextRuntimeTables.h"
#include "aextShowParsed.h"
#include "aextShowParsedFields.h"
#include "aextTraceFileIo.h"

namespace {

// ---- message descriptor ----------------------------------------------------------

constexpr ConstantIntEntry PersistenceNames[] = {
    {0, "NOT_PERSISTENT"},
    {1, "PERSISTENT"},
    {2, "PERSISTENCE_AS_Q_DEF"},
    {TableEndValue, "(Unknown value)"},
};

void WriteReport(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    ShowParsedReportOptions(area, image.Int(row.Field), 0);
}

void WriteMsgFlags(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    ShowParsedMsgFlags(area, image.Int(row.Field), 0);
}

// 0 as a number, any other value with its name from the table.
void WriteFeedback(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    const std::int32_t feedback = image.Int(row.Field);
    if (feedback == 0) {
        ShowFieldValueZklong(area, row.Name, feedback, true);
        return;
    }
    char text[160];
    LineWriter line(text, sizeof text);
    line.AppendSigned(feedback);
    line.Append(" (");
    line.AppendText(SearchConstantInt(feedback, row.Table));
    line.AppendChar(')');
    ShowFieldValueStringFixed(area, row.Name, line.Text(), static_cast<std::int32_t>(line.Length()));
}

// An unknown persistence is shown with the end-row text and reported,
// except while a get's descriptor is still the application's input.
void WritePersistence(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    const std::int32_t value = image.Int(row.Field);
    if (const char* name = SearchConstantIntKnown(value, PersistenceNames)) {
        ShowFieldText(area, row.Name, name);
        return;
    }
    char text[64];
    LineWriter line(text, sizeof text);
    line.AppendSigned(value);
    line.AppendChar(' ');
    line.Append(SearchConstantInt(value, PersistenceNames));
    ShowFieldText(area, row.Name, line.Text());
    if (!GetInputPending(area)) {
        ShowUnknownAttribute(area, "ZKMD - ZKPER_...", value);
    }
}

constexpr DisplayRow MsgDescRows[] = {
    {ZkMd::Version, "Version", WriteRowNumber, nullptr},
    {ZkMd::Report, "Report", WriteReport, nullptr},
    {ZkMd::MsgType, "MsgType", WriteRowNameOrNumber, Constant_Zkmt},
    {ZkMd::Expiry, "Expiry", WriteRowNumber, nullptr},
    {ZkMd::Feedback, "Feedback", WriteFeedback, Constant_Zkrc},
    {ZkMd::Encoding, "Encoding", WriteRowEncoding, nullptr},
    {ZkMd::CodedCharSetId, "CodedCharSetId", WriteRowCcsid, nullptr},
    {ZkMd::Format, "Format", WriteRowFormat, nullptr},
    {ZkMd::Priority, "Priority", WriteRowNumber, nullptr},
    {ZkMd::Persistence, "Persistence", WritePersistence, nullptr},
    {ZkMd::MsgId, "MsgId", WriteRowHex, nullptr},
    {ZkMd::CorrelId, "CorrelId", WriteRowHex, nullptr},
    {ZkMd::BackoutCount, "BackoutCount", WriteRowNumber, nullptr},
    {ZkMd::ReplyToQ, "ReplyToQ", WriteRowChars, nullptr},
    {ZkMd::ReplyToQMgr, "ReplyToQMgr", WriteRowChars, nullptr},
    {ZkMd::UserIdentifier, "UserIdentifier", WriteRowChars, nullptr},
    {ZkMd::AccountingToken, "AccountingToken", WriteRowHex, nullptr},
    {ZkMd::ApplIdentityData, "ApplIdentityData", WriteRowChars, nullptr},
    {ZkMd::PutApplType, "PutApplType", WriteRowNameOrNumber, Constant_ApplType},
    {ZkMd::PutApplName, "PutApplName", WriteRowChars, nullptr},
    {ZkMd::PutDate, "PutDate", WriteRowChars, nullptr},
    {ZkMd::PutTime, "PutTime", WriteRowChars, nullptr},
    {ZkMd::ApplOriginData, "ApplOriginData", WriteRowChars, nullptr},
    {ZkMd::GroupId, "GroupId", WriteRowHex, nullptr},
    {ZkMd::MsgSeqNumber, "MsgSeqNumber", WriteRowNumber, nullptr},
    {ZkMd::Offset, "Offset", WriteRowNumber, nullptr},
    {ZkMd::MsgFlags, "MsgFlags", WriteMsgFlags, nullptr},
    {ZkMd::OriginalLength, "OriginalLength", WriteRowNumber, nullptr},
};

// ---- object descriptor -----------------------------------------------------------

// The object types as this display names them (its own texts).
constexpr ConstantIntEntry ObjectTypeNames[] = {
    {1, "QUEUE"},
    {2, "NAMELIST"},
    {3, "PROCESS"},
    {4, "STORAGE_CLASS"},
    {5, "Q_MGR"},
    {6, "CHANNEL"},
    {7, "AUTH_INFO"},
    {8, "TOPIC"},
    {10, "CF_STRUC"},
    {11, "LISTENER"},
    {12, "SERVICE"},
    {999, "RESERVED_1"},
    {1001, "ALL"},
    {1002, "ALIAS_QUEUE"},
    {1003, "MODEL_QUEUE"},
    {1004, "LOCAL_QUEUE"},
    {1005, "REMOTE_QUEUE"},
    {1007, "SENDER_CHANNEL"},
    {1008, "SERVER_CHANNEL"},
    {1009, "REQUESTER_CHANNEL"},
    {1010, "RECEIVER_CHANNEL"},
    {1011, "CURRENT_CHANNEL"},
    {1012, "SAVED_CHANNEL"},
    {1013, "SVRCONN_CHANNEL"},
    {1014, "CLNTCONN_CHANNEL"},
    {1015, "SHORT_CHANNEL"},
    {1016, "CHLAUTH"},
    {1017, "REMOTE_Q_MGR_NAME"},
    {1019, "PROT_POLICY"},
    {TableEndValue, ""},
};

// The name, or the number followed by the unknown report.
void WriteObjectType(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    const std::int32_t value = image.Int(row.Field);
    if (const char* name = SearchConstantIntKnown(value, ObjectTypeNames)) {
        ShowFieldText(area, row.Name, name);
        return;
    }
    ShowFieldValueZklong(area, row.Name, value, true);
    ShowUnknownAttribute(area, "ZKOD - ZKOT_...", value);
}

// The fields up to version 3; the strings of version 4 follow apart.
constexpr DisplayRow ObjectDescRows[] = {
    {ZkOd::Version, "Version", WriteRowNumber, nullptr},
    {ZkOd::ObjectType, "ObjectType", WriteObjectType, nullptr},
    {ZkOd::ObjectName, "ObjectName", WriteRowChars, nullptr},
    {ZkOd::ObjectQMgrName, "ObjectQMgrName", WriteRowChars, nullptr},
    {ZkOd::DynamicQName, "DynamicQName", WriteRowChars, nullptr},
    {ZkOd::AlternateUserId, "AlternateUserId", WriteRowChars, nullptr},
    {ZkOd::RecsPresent, "RecsPresent", WriteRowNumber, nullptr},
    {ZkOd::KnownDestCount, "KnownDestCount", WriteRowNumber, nullptr},
    {ZkOd::UnknownDestCount, "UnknownDestCount", WriteRowNumber, nullptr},
    {ZkOd::InvalidDestCount, "InvalidDestCount", WriteRowNumber, nullptr},
    {ZkOd::AlternateSecurityId, "AlternateSecurityId", WriteRowHex, nullptr},
    {ZkOd::ResolvedQName, "ResolvedQName", WriteRowChars, nullptr},
    {ZkOd::ResolvedQMgrName, "ResolvedQMgrName", WriteRowChars, nullptr},
};

constexpr std::int32_t ObjectStringVersion = 4;

// ---- variable-length strings -------------------------------------------------------

// A value located through the descriptor lies in the application's memory,
// which the display reads as the application describes it, but never for
// more than this many bytes (a string ended by a zero byte is looked for
// within them).
constexpr std::int64_t CharvDescriptorReadLimit = 1024 * 1024;

// "  Value (in string)" and the value, on one line when the line holds it.
constexpr const char* CharvValueName = "  Value (in string)";

void WriteBufSize(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    const std::int32_t value = image.Int(row.Field);
    if (value == 0) {
        ShowFieldText(area, row.Name, "(use VSLength)");
    } else {
        ShowFieldValueZklong(area, row.Name, value, true);
    }
}

// A string ended by a zero byte is shown under the label without blanks.
void WriteVsLength(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    const std::int32_t value = image.Int(row.Field);
    if (value == ZkCharvLayout::NullTerminated) {
        ShowFieldText(area, "VSLength", "(null terminate)");
    } else {
        ShowFieldValueZklong(area, row.Name, value, true);
    }
}

constexpr DisplayRow CharvRows[] = {
    {ZkCharvLayout::VSPtr, "  VSPtr", WriteRowPointer, nullptr},
    {ZkCharvLayout::VSOffset, "  VSOffset", WriteRowNumber, nullptr},
    {ZkCharvLayout::VSBufSize, "  VSBufSize", WriteBufSize, nullptr},
    {ZkCharvLayout::VSLength, "  VSLength", WriteVsLength, nullptr},
    {ZkCharvLayout::VSCCSID, "  VSCCSID", WriteRowCcsid, nullptr},
};

// The bytes of a value and how many of them may be read. Limited: Readable
// is the exit's read limit for an application's string, not the bytes
// there; a string longer than that is not read at all, as its dump is not.
struct CharvBytes {
    const unsigned char* Data;
    std::int64_t Readable;
    bool Limited;
};

// A descriptor in the caller's own memory: the API exit's, in the build's
// own layout and byte order, not part of a channel flow. Only then are its
// pointer and offset followed; a rebuilt or received image holds the
// addresses of another process.
bool InOwnMemory(const CommonArea* area, const ZkImage& charv) {
    return area->ExitKind == ExitKindApi && !AreaLayoutIsFlow(area) && charv.Wide == kZk64Bit && !charv.Reversed;
}

// The value at VSPtr or, when that is null, at the holding structure plus
// VSOffset (an offset of 0 or below locates nothing); or the bytes the
// caller holds.
CharvBytes LocateCharvValue(const CommonArea* area, const ZkImage& charv, const ZkImage& holder,
                            const CharvValue& value) {
    if (value.Source == CharvValue::Given) {
        if (value.Data == nullptr || value.Length < 1) {
            return {nullptr, 0, false};
        }
        return {static_cast<const unsigned char*>(value.Data), value.Length, false};
    }
    if (value.Source != CharvValue::FromDescriptor || !InOwnMemory(area, charv)) {
        return {nullptr, 0, false};
    }
    const std::uint64_t pointer = charv.PointerValue(ZkCharvLayout::VSPtr);
    if (pointer != 0) {
        return {reinterpret_cast<const unsigned char*>(static_cast<std::uintptr_t>(pointer)), CharvDescriptorReadLimit,
                true};
    }
    const std::int32_t offset = charv.Int(ZkCharvLayout::VSOffset);
    if (offset <= 0 || holder.Data == nullptr) {
        return {nullptr, 0, false};
    }
    return {holder.Data + offset, CharvDescriptorReadLimit, true};
}

// VSBufSize when it is not 0, else VSLength, else (a string ended by a
// zero byte) the bytes up to and including the zero byte; never more than
// may be read. An application's string longer than the read limit (or
// without its zero byte within it) gives 0: nothing of it is read.
std::int64_t CharvValueLength(const ZkImage& charv, const CharvBytes& bytes) {
    const std::int32_t bufSize = charv.Int(ZkCharvLayout::VSBufSize);
    const std::int32_t vsLength = charv.Int(ZkCharvLayout::VSLength);
    std::int64_t length = bytes.Limited ? bytes.Readable + 1 : bytes.Readable;
    if (bufSize != 0) {
        length = bufSize;
    } else if (vsLength != ZkCharvLayout::NullTerminated) {
        length = vsLength;
    } else if (const void* end = std::memchr(bytes.Data, 0, static_cast<std::size_t>(bytes.Readable))) {
        length = static_cast<const unsigned char*>(end) - bytes.Data + 1;
    }
    if (length > bytes.Readable) {
        return bytes.Limited ? 0 : bytes.Readable;
    }
    return length;
}

// On the value line when it fits there; else wrapped below it, cut to
// ShowMaxLenCharvString bytes when that is not negative.
void ShowCharvText(CommonArea* area, const unsigned char* data, std::int64_t length) {
    const std::int64_t lineLength = area->ParmValue.MaxParsedOutputLineLength;
    if (length + static_cast<std::int64_t>(FieldPrefixWidth) <= lineLength) {
        ShowFieldValueStringFixed(area, CharvValueName, data, static_cast<std::int32_t>(length));
        return;
    }
    ShowFieldName(area, CharvValueName);
    WriteTraceDataLength(area, "\n", 1);
    const std::int32_t maxShown = area->ParmValue.ShowMaxLenCharvString;
    const bool cut = maxShown >= 0 && length > maxShown;
    const std::int64_t shown = cut ? maxShown : length;
    ShowTextStringDataRegardingMaximumLrecl(area, 4, data,
                                            static_cast<std::int32_t>(shown < INT32_MAX ? shown : INT32_MAX));
    if (cut) {
        char text[96];
        LineWriter line(text, sizeof text);
        line.Append("|>      (Shown only leading ");
        line.AppendUnsigned(static_cast<std::uint32_t>(maxShown));
        line.Append(" byte(s) ...)\n");
        WriteTraceDataLength(area, line.Text(), line.Length());
    }
}

// The name on a line of its own, the descriptor's fields as far as they
// are there, then the value where it can be located.
void ShowCharv(CommonArea* area, const char* name, const ZkImage& charv, const ZkImage& holder,
               const CharvValue& value) {
    ShowFieldName(area, name);
    WriteTraceDataLength(area, "\n", 1);
    if (ShowDisplayRows(area, charv, 1, nullptr, CharvRows) < std::size(CharvRows)) {
        return;
    }
    const CharvBytes bytes = LocateCharvValue(area, charv, holder, value);
    if (bytes.Data == nullptr) {
        return;
    }
    const std::int64_t length = CharvValueLength(charv, bytes);
    if (length >= 1) {
        ShowCharvText(area, bytes.Data, length);
    }
}

// The three strings of a version-4 object descriptor and its resolved
// type. The strings are read in the descriptor's own byte order.
void ShowObjectStrings(CommonArea* area, const ZkImage& image, const CharvValue (&values)[3]) {
    struct StringField {
        ZkField Field;
        const char* Name;
    };
    constexpr StringField Strings[] = {
        {ZkOd::ObjectString, "ObjectString"},
        {ZkOd::SelectionString, "SelectionString"},
        {ZkOd::ResObjectString, "ResObjectString"},
    };
    ShowDataVersion(area, "OD", ObjectStringVersion);
    for (std::size_t i = 0; i < std::size(Strings); ++i) {
        if (!image.Has(Strings[i].Field)) {
            return;
        }
        ShowCharv(area, Strings[i].Name, image.From(image.Offset(Strings[i].Field)), image, values[i]);
    }
    if (image.Has(ZkOd::ResolvedType)) {
        ShowFieldText(area, "ResolvedType", SearchConstantInt(image.Int(ZkOd::ResolvedType), Constant_Zkot));
    }
}

}  // namespace

void ShowParsedZkmd(CommonArea* area, const void* msgDesc, std::int64_t length) {
    if (area == nullptr) {
        return;
    }
    const ZkImage image = ZkVersionOrderImage(area, msgDesc, length);
    ShowDisplayRows(area, image, image.Int(ZkMd::Version), "MD", MsgDescRows);
}

void ShowParsedZkod(CommonArea* area, const void* objectDesc, std::int64_t length, CharvValue objectString,
                    CharvValue selectionString, CharvValue resObjectString) {
    if (area == nullptr) {
        return;
    }
    const ZkImage image = ZkVersionOrderImage(area, objectDesc, length);
    const std::int32_t version = image.Int(ZkOd::Version);
    ShowDisplayRows(area, image, version, "OD", ObjectDescRows);
    // A channel flow's object descriptor is shown up to version 3.
    if (AreaLayoutIsFlow(area) || version < ObjectStringVersion || !image.Has(ZkOd::ObjectString)) {
        return;
    }
    const CharvValue values[3] = {objectString, selectionString, resObjectString};
    ShowObjectStrings(area, image, values);
}

void ShowZKCHARV(CommonArea* area, const char* name, const void* charv, const void* base, std::int64_t baseLength,
                 CharvValue value) {
    if (area == nullptr) {
        return;
    }
    // The descriptor is read in the byte order of the structure holding it.
    const ZkImage holder = ZkHostOrderImage(area, base, baseLength);
    // Only the descriptor's bytes inside the holding structure are read.
    ZkImage image{nullptr, 0, holder.Reversed, holder.Wide};
    const auto at = reinterpret_cast<std::uintptr_t>(charv);
    const auto start = reinterpret_cast<std::uintptr_t>(holder.Data);
    if (holder.Data != nullptr && charv != nullptr && at >= start && at - start <= holder.Length) {
        image = holder.From(at - start);
    }
    ShowCharv(area, name, image, holder, value);
}
