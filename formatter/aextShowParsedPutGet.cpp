// The get-message options, the put-message options and the put-message
// records of the put and get calls, shown field by field.
#include <cstdint>
#include <cstring>
#include <iterator>

#include "aextCommon.h"
#include "aextMiscString.h"
#include "aextShowParsed.h"
#include "aextShowParsedFields.h"
#include "aextTraceFileIo.h"

namespace {

// Used only by ShowStatusBytes: an unnamed status byte is reported as unknown only when the exit
// reason equals ExitReasonAfter and the completion code equals CompCodeOk. Any other combination
// shows the byte in hexadecimal with no report.
constexpr std::int32_t ExitReasonAfter = 2;
constexpr std::int32_t CompCodeOk = 0;

// ---- option lists ---------------------------------------------------------------------

constexpr FlagName GetOptionNames[] = {
    {0x1, "WAIT"},
    {0x8, "SET_SIGNAL"},
    {0x2000, "FAIL_IF_QUIESCING"},
    {0x2, "SYNCPOINT"},
    {0x1000, "SYNCPOINT_IF_PERSISTENT"},
    {0x4, "NO_SYNCPOINT"},
    {0x80, "MARK_SKIP_BACKOUT"},
    {0x10, "BROWSE_FIRST"},
    {0x20, "BROWSE_NEXT"},
    {0x800, "BROWSE_MSG_UNDER_CURSOR"},
    {0x100, "MSG_UNDER_CURSOR"},
    {0x200, "LOCK"},
    {0x400, "UNLOCK"},
    {0x40, "ACCEPT_TRUNCATED_MSG"},
    {0x4000, "CONVERT"},
    {0x8000, "LOGICAL_ORDER"},
    {0x10000, "COMPLETE_MSG"},
    {0x20000, "ALL_MSGS_AVAILABLE"},
    {0x40000, "ALL_SEGMENTS_AVAILABLE"},
    {0x100000, "MARK_BROWSE_HANDLE"},
    {0x200000, "MARK_BROWSE_CO_OP"},
    {0x400000, "UNMARK_BROWSE_CO_OP"},
    {0x800000, "UNMARK_BROWSE_HANDLE"},
    {0x1000000, "UNMARKED_BROWSE_MSG"},
    {0x2000000, "PROPERTIES_FORCE_ZKRFH2"},
    {0x4000000, "NO_PROPERTIES"},
    {0x8000000, "PROPERTIES_IN_HANDLE"},
    {0x10000000, "PROPERTIES_COMPATIBILITY"},
};

// MatchOptions' known mask 0x3F is exactly the OR of these six bits.
constexpr FlagName MatchOptionNames[] = {
    {0x1, "MATCH_MSG_ID"},         {0x2, "MATCH_CORREL_ID"}, {0x4, "MATCH_GROUP_ID"},
    {0x8, "MATCH_MSG_SEQ_NUMBER"}, {0x10, "MATCH_OFFSET"},   {0x20, "MATCH_MSG_TOKEN"},
};

// The known mask ~0xE3500019u in PutOptions leaves 22 bits set, which are exactly the 22 bits
// named here. Unlike the get options, whose mask also keeps the sign bit, the put options have no
// unnamed bit kept out of the report.
constexpr FlagName PutOptionNames[] = {
    {0x2, "SYNCPOINT"},
    {0x4, "NO_SYNCPOINT"},
    {0x40, "NEW_MSG_ID"},
    {0x80, "NEW_CORREL_ID"},
    {0x8000, "LOGICAL_ORDER"},
    {0x4000, "NO_CONTEXT"},
    {0x20, "DEFAULT_CONTEXT"},
    {0x100, "PASS_IDENTITY_CONTEXT"},
    {0x200, "PASS_ALL_CONTEXT"},
    {0x400, "SET_IDENTITY_CONTEXT"},
    {0x800, "SET_ALL_CONTEXT"},
    {0x1000, "ALTERNATE_USER_AUTHORITY"},
    {0x2000, "FAIL_IF_QUIESCING"},
    {0x40000, "RESOLVE_LOCAL_Q"},
    {0x80000, "WARN_IF_NO_SUBS_MATCHED"},
    {0x10000, "ASYNC_RESPONSE"},
    {0x20000, "SYNC_RESPONSE"},
    {0x200000, "RETAIN"},
    {0x800000, "MD_FOR_OUTPUT_ONLY"},
    {0x4000000, "SCOPE_QMGR"},
    {0x8000000, "SUPPRESS_REPLYTO"},
    {0x10000000, "NOT_OWN_SUBS"},
};

// The sign bit of the get options is neither named nor reported.
constexpr FlagDecoder GetOptions{"Options",    GetOptionNames,    std::size(GetOptionNames),
                                 ~0x60080000u, "ZKGMO - Options", false};
constexpr FlagDecoder MatchOptions{"MatchOptions", MatchOptionNames,   std::size(MatchOptionNames),
                                   0x3F,           "ZKGMO - ZKMO_...", false};
constexpr FlagDecoder PutOptions{"Options",    PutOptionNames,    std::size(PutOptionNames),
                                 ~0xE3500019u, "ZKPMO - Options", false};

// Row writer for the PutMsgRecFields row: it passes the field's integer to ShowParsedZkpmrf
// instead of writing a plain number.
void WritePutMsgRecFields(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    ShowParsedZkpmrf(area, image.Int(row.Field));
}

// ---- coded values -----------------------------------------------------------------------

constexpr ConstantIntEntry SignalNames[] = {
    {2, "MSG_ARRIVED"},     {3, "WAIT_INTERVAL_EXPIRED"}, {4, "WAIT_CANCELED"},
    {5, "Q_MGR_QUIESCING"}, {6, "CONNECTION_QUIESCING"},  {TableEndValue, "(none)"},
};

// Unlike SignalNames, 0 has its own entry here. WriteAction, which makes no exception for 0,
// therefore finds it known and reports nothing for it.
constexpr ConstantIntEntry ActionNames[] = {
    {1, "FORWARD"}, {2, "REPLY"}, {3, "REPORT"}, {0, "(none)"}, {TableEndValue, "(none)"},
};

// Signal1: an event code; 0 is no event, any other unnamed value is
// reported.
void WriteSignal(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    // The name line is written for every value. Only a nonzero value missing from SignalNames is
    // reported: 7 is reported, while 0 and 2 are not.
    const std::int32_t value = image.Int(row.Field);
    ShowFieldText(area, row.Name, SearchConstantInt(value, SignalNames));
    if (value != 0 && SearchConstantIntKnown(value, SignalNames) == nullptr) {
        ShowUnknownAttribute(area, "ZKGMO - ZKEC_...", value);
    }
}

void WriteAction(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    const std::int32_t value = image.Int(row.Field);
    ShowFieldText(area, row.Name, SearchConstantInt(value, ActionNames));
    // With no exception for 0, any value other than 0 to 3 is reported, for example 5 or -1.
    if (SearchConstantIntKnown(value, ActionNames) == nullptr) {
        ShowUnknownAttribute(area, "ZKPMO - Action", value);
    }
}

// The resolved queue name and, when the queue was opened under another
// name (an alias or a model queue), that name from the queue handle list.
void WriteResolvedQName(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    // The row is written first. The raw bytes of the field are then used as the real name to look
    // up the name the queue was opened under.
    WriteRowChars(area, image, row);
    const char* alias =
        queueHandleListSearchAliasNameByRealName(area, reinterpret_cast<const char*>(image.At(row.Field)));
    // The extra line appears only when the handle list gives a name, and its length is taken from
    // strlen.
    if (alias != nullptr) {
        ShowFieldValueStringFixed(area, "(alias/model name)", alias, static_cast<std::int32_t>(std::strlen(alias)));
    }
}

// ---- get-message options ----------------------------------------------------------------

constexpr DisplayRow GetOptionRows[] = {
    {ZkGmo::Version, "Version", WriteRowNumber, nullptr},
    {ZkGmo::Options, "Options", WriteRowFlags, nullptr, &GetOptions},
    {ZkGmo::WaitInterval, "WaitInterval", WriteRowNumber, nullptr},
    {ZkGmo::Signal1, "Signal1", WriteSignal, nullptr},
    {ZkGmo::Signal2, "Signal2", WriteRowNumber, nullptr},
    {ZkGmo::ResolvedQName, "ResolvedQName", WriteResolvedQName, nullptr},
    {ZkGmo::MatchOptions, "MatchOptions", WriteRowFlags, nullptr, &MatchOptions},
};

// After the three status bytes of version 2.
constexpr DisplayRow GetOptionLaterRows[] = {
    {ZkGmo::MsgToken, "MsgToken", WriteRowHex, nullptr},
    {ZkGmo::ReturnedLength, "ReturnedLength", WriteRowNumber, nullptr},
    {ZkGmo::MsgHandle, "MsgHandle", WriteRowHandle, nullptr},
};

// A null Name marks an unused slot, and StatusName never matches such a slot.
struct StatusByteName {
    unsigned char Byte;
    const char* Name;
};

// Name heads the display line, Label heads the unknown-value report, and Names holds up to three
// byte values.
struct StatusField {
    ZkField Field;
    const char* Name;
    const char* Label;
    StatusByteName Names[3];
};

// Display order follows this table. Segmentation names only two bytes, so its third slot is left
// empty.
constexpr StatusField StatusFields[] = {
    {ZkGmo::GroupStatus,
     "GroupStatus",
     "ZKGMO - ZKGS_...",
     {{' ', "NOT_IN_GROUP"}, {'G', "MSG_IN_GROUP"}, {'L', "LAST_MSG_IN_GROUP"}}},
    {ZkGmo::SegmentStatus,
     "SegmentStatus",
     "ZKGMO - ZKSS_...",
     {{' ', "NOT_A_SEGMENT"}, {'S', "SEGMENT"}, {'L', "LAST_SEGMENT"}}},
    {ZkGmo::Segmentation, "Segmentation", "ZKGMO - ZKSEG_...", {{' ', "INHIBITED"}, {'A', "ALLOWED"}, {0, nullptr}}},
};

// Linear search over the three slots. It returns null for a byte without a name, for example 'X'
// for GroupStatus or a zero byte for Segmentation.
const char* StatusName(const StatusField& status, unsigned char byte) {
    for (const StatusByteName& name : status.Names) {
        if (name.Name != nullptr && name.Byte == byte) {
            return name.Name;
        }
    }
    return nullptr;
}

// The status bytes by name; any other byte in hexadecimal, reported only
// after a call that completed (before it, or after a failure, the bytes
// are not the queue manager's). False when a byte is not there.
bool ShowStatusBytes(CommonArea* area, const ZkImage& image, std::int32_t exitReason, std::int32_t compCode) {
    // The first missing field ends the loop, so the fields after it are not shown and the caller
    // skips the rows that follow the status bytes.
    for (const StatusField& status : StatusFields) {
        if (!image.Has(status.Field)) {
            return false;
        }
        const unsigned char byte = *image.At(status.Field);
        if (const char* name = StatusName(status, byte)) {
            ShowFieldText(area, status.Name, name);
            continue;
        }
        ShowParsedHexValueSingleLine(area, status.Name, &byte, 1, false);
        if (exitReason == ExitReasonAfter && compCode == CompCodeOk) {
            // The byte is sign-extended through signed char, so a byte 0x80 is reported as -128.
            ShowUnknownAttribute(area, status.Label, static_cast<std::int32_t>(static_cast<signed char>(byte)));
        }
    }
    return true;
}

// ---- put-message options -------------------------------------------------------------------

constexpr DisplayRow PutOptionRows[] = {
    {ZkPmo::Version, "Version", WriteRowNumber, nullptr},
    {ZkPmo::Options, "Options", WriteRowFlags, nullptr, &PutOptions},
    {ZkPmo::Timeout, "Timeout", WriteRowNumber, nullptr},
    {ZkPmo::Context, "Context", WriteRowHex, nullptr},
    {ZkPmo::KnownDestCount, "KnownDestCount", WriteRowNumber, nullptr},
    {ZkPmo::UnknownDestCount, "UnknownDestCount", WriteRowNumber, nullptr},
    {ZkPmo::InvalidDestCount, "InvalidDestCount", WriteRowNumber, nullptr},
    {ZkPmo::ResolvedQName, "ResolvedQName", WriteResolvedQName, nullptr},
    {ZkPmo::ResolvedQMgrName, "ResolvedQMgrName", WriteRowChars, nullptr},
    {ZkPmo::RecsPresent, "RecsPresent", WriteRowNumber, nullptr},
    {ZkPmo::PutMsgRecFields, "PutMsgRecFields", WritePutMsgRecFields, nullptr},
};

// Used for every layout except the flow layout, where the version-3 fields are read at their
// normal places for the image's width.
constexpr DisplayRow PutOptionVersion3Rows[] = {
    {ZkPmo::OriginalMsgHandle, "OriginalMsgHandle", WriteRowHandle, nullptr},
    {ZkPmo::NewMsgHandle, "NewMsgHandle", WriteRowHandle, nullptr},
    {ZkPmo::Action, "Action", WriteAction, nullptr},
    {ZkPmo::PubLevel, "PubLevel", WriteRowNumber, nullptr},
};

// A field at its place in the 32-bit image, whatever the width.
constexpr ZkField At32BitPlace(const ZkField& field) {
    // The 32-bit offset and length fill both their own slots and the two slots after them, so the
    // field is read at its 32-bit place whatever width the image takes.
    return ZkField{field.Offset32, field.Offset32, field.Length32, field.Length32, field.Version};
}

// The channel exit's options carry their version-3 fields at the 32-bit
// places also in a 64-bit layout; nothing before them moves.
constexpr DisplayRow FlowPutOptionVersion3Rows[] = {
    {At32BitPlace(ZkPmo::OriginalMsgHandle), "OriginalMsgHandle", WriteRowHandle, nullptr},
    {At32BitPlace(ZkPmo::NewMsgHandle), "NewMsgHandle", WriteRowHandle, nullptr},
    {At32BitPlace(ZkPmo::Action), "Action", WriteAction, nullptr},
    {At32BitPlace(ZkPmo::PubLevel), "PubLevel", WriteRowNumber, nullptr},
};

// ---- put-message records ----------------------------------------------------------------------

struct RecordField {
    std::int32_t Flag;
    const char* Name;
    // The bytes the field takes in a record, which is also the step to the next selected field.
    std::size_t Length;
    bool Number;  // an integer, else bytes in hexadecimal
};

// In the order they lie in a record, packed without gaps.
constexpr RecordField PutMsgRecordFields[] = {
    {0x01, "MsgId", 24, false},  {0x02, "CorrelId", 24, false},        {0x04, "GroupId", 24, false},
    {0x08, "Feedback", 4, true}, {0x10, "AccountingToken", 32, false},
};
// OR of the five flags in PutMsgRecordFields; ShowParsedZkpmr reports any other bit.
constexpr std::uint32_t KnownRecordFields = 0x1F;

// Walks the fields in table order and advances only past the selected ones. With fields 0x09,
// MsgId is read at position and Feedback at position+24, because CorrelId and GroupId take no
// room.
void ShowPutMsgRecord(CommonArea* area, const ZkImage& records, std::size_t position, std::int32_t fields) {
    for (const RecordField& field : PutMsgRecordFields) {
        if ((fields & field.Flag) == 0) {
            continue;
        }
        if (field.Number) {
            // Read through IntAt of the image, which ShowParsedZkpmr builds in the host byte
            // order.
            ShowFieldValueZklong(area, field.Name, records.IntAt(position), true);
        } else {
            ShowParsedHexValueSingleLine(area, field.Name, records.Data + position,
                                         static_cast<std::int32_t>(field.Length), true);
        }
        position += field.Length;
    }
}

}  // namespace

// The version read from the structure goes to ShowDisplayRows with each row table. The fields are
// shown in three stages, and each stage needs the one before it to have been complete.
void ShowParsedZkgmo(CommonArea* area, const void* getOptions, std::int64_t length, std::int32_t exitReason,
                     std::int32_t compCode) {
    if (area == nullptr) {
        return;
    }
    const ZkImage image = ZkVersionOrderImage(area, getOptions, length);
    const std::int32_t version = image.Int(ZkGmo::Version);
    // The status bytes are shown only when all seven first rows were shown, and the later rows
    // only when all three status bytes are present.
    if (ShowDisplayRows(area, image, version, "GMO", GetOptionRows) < std::size(GetOptionRows) ||
        !ShowStatusBytes(area, image, exitReason, compCode)) {
        return;
    }
    ShowDisplayRows(area, image, version, "GMO", GetOptionLaterRows);
}

void ShowParsedZkpmo(CommonArea* area, const void* putOptions, std::int64_t length) {
    if (area == nullptr) {
        return;
    }
    const ZkImage image = ZkVersionOrderImage(area, putOptions, length);
    const std::int32_t version = image.Int(ZkPmo::Version);
    // The version-3 rows follow only when all eleven first rows were shown.
    if (ShowDisplayRows(area, image, version, "PMO", PutOptionRows) < std::size(PutOptionRows)) {
        return;
    }
    // The flow layout reads the version-3 fields at their 32-bit places.
    ShowDisplayRows(area, image, version, "PMO",
                    AreaLayoutIsFlow(area) ? FlowPutOptionVersion3Rows : PutOptionVersion3Rows);
}

void ShowParsedZkpmr(CommonArea* area, const void* records, std::int64_t length, std::int32_t count,
                     std::int32_t fields) {
    if (area == nullptr) {
        return;
    }
    const ZkImage image = ZkHostOrderImage(area, records, length);
    // A record length of zero shows no record, because the loop condition tests it first.
    const auto recordLength = static_cast<std::size_t>(CalculateZkpmrUnitLength(fields));
    // Only whole records inside the bytes given are shown.
    for (std::int32_t i = 0; recordLength > 0 && i < count; ++i) {
        const std::size_t start = static_cast<std::size_t>(i) * recordLength;
        if (!image.HasBytes(start, recordLength)) {
            break;
        }
        ShowPutMsgRecord(area, image, start, fields);
    }
    // Checked after the records, so known fields are still shown. With fields 0x21, MsgId is shown
    // and the whole value 0x21 is then reported.
    if ((static_cast<std::uint32_t>(fields) & ~KnownRecordFields) != 0) {
        ShowUnknownAttribute(area, "ZKPMRF_...", fields);
    }
}
