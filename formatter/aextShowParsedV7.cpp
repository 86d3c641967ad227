// Displays of the publish/subscribe, status and asynchronous-consumption
// structures: the subscription descriptor ZKSD, the subscription request
// options ZKSRO, the status structure ZKSTS, the callback descriptor
// ZKCBD, the control options ZKCTLO and the callback context ZKCBC; and the
// single values of those calls: the request action of ZKSUBRQ, the
// operation of ZKCB and ZKCTL and the status type of ZKSTAT.
//
// All these structures are read in the area's host byte order
// (ZkHostOrderImage): the exits' own, or, for a structure rebuilt from a
// trace, that of the machine that wrote it; the string descriptors inside
// them in the order of their holder. Only ZKSTS and ZKCBC have a second
// version, and only ZKSTS marks it with a separator line; no display
// reports a version it does not know (the API exit's dumps do).
#include <algorithm>
#include <cstring>

#include "aextCommonArea.h"
#include "aextDebug.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextRuntimeTables.h"
#include "aextFormatterTables.h"
#include "aextShowParsed.h"
#include "aextShowParsedFields.h"
#include "aextTraceFileIo.h"

namespace {

// ---- option and value names ------------------------------------------------------

template <std::size_t N>
constexpr FlagDecoder MakeDecoder(const char* field, const FlagName (&names)[N], std::uint32_t known,
                                  const char* label) {
    return FlagDecoder{field, names, N, known, label, false};
}

constexpr FlagName SroOptionNames[] = {{0x2000, "FAIL_IF_QUIESCING"}};
constexpr FlagName ActionNames[] = {{0x1, "PUBLICATION"}};
constexpr FlagName OperationNames[] = {
    {0x1, "START"},         {0x2, "START_WAIT"}, {0x4, "STOP"},     {0x100, "REGISTER"},
    {0x200, "DEREGISTER"},  {0x10000, "SUSPEND"}, {0x20000, "RESUME"},
};
constexpr FlagName CallbackTypeNames[] = {{0x1, "MESSAGE_CONSUMER"}, {0x2, "EVENT_HANDLER"}};
constexpr FlagName CbdOptionNames[] = {
    {0x1, "START_CALL"},        {0x4, "STOP_CALL"}, {0x100, "REGISTER_CALL"}, {0x200, "DEREGISTER_CALL"},
    {0x2000, "FAIL_IF_QUIESCING"},
};
constexpr FlagName CtloOptionNames[] = {{0x1, "THREAD_AFFINITY"}, {0x2000, "FAIL_IF_QUIESCING"}};
constexpr FlagName CbcFlagNames[] = {{0x1, "READA_BUFFER_EMPTY"}};
constexpr FlagName SdOptionNames[] = {
    {0x1, "ALTER"},
    {0x2, "CREATE"},
    {0x4, "RESUME"},
    {0x8, "DURABLE"},
    {0x10, "GROUP_SUB"},
    {0x20, "MANAGED"},
    {0x40, "SET_IDENTITY_CONTEXT"},
    {0x80, "NO_MULTICAST"},
    {0x100, "FIXED_USERID"},
    {0x200, "ANY_USERID"},
    {0x800, "PUBLICATIONS_ON_REQUEST"},
    {0x1000, "NEW_PUBLICATIONS_ONLY"},
    {0x2000, "FAIL_IF_QUIESCING"},
    {0x40000, "ALTERNATE_USER_AUTHORITY"},
    {0x100000, "WILDCARD_CHAR"},
    {0x200000, "WILDCARD_TOPIC"},
    {0x400000, "SET_CORREL_ID"},
    {0x4000000, "SCOPE_QMGR"},
    {0x8000000, "NO_READ_AHEAD"},
    {0x10000000, "READ_AHEAD"},
};

constexpr FlagDecoder SroOptions = MakeDecoder("Options", SroOptionNames, 0x2000, "ZKSRO - Options");
constexpr FlagDecoder Action = MakeDecoder("Action", ActionNames, 0x1, "ZKSR_...");
constexpr FlagDecoder Operation = MakeDecoder("Operation", OperationNames, 0x30307, "ZKCB/ZKCTL - ZKOP_...");
constexpr FlagDecoder CallbackType =
    MakeDecoder("CallbackType", CallbackTypeNames, 0x3, "ZKCBD - CallbackType");
constexpr FlagDecoder CbdOptions = MakeDecoder("Options", CbdOptionNames, 0x2305, "ZKCBD - Options");
constexpr FlagDecoder CtloOptions = MakeDecoder("Options", CtloOptionNames, 0x2001, "ZKCB/ZKCTL - ZKOP_...");
constexpr FlagDecoder CbcFlags = MakeDecoder("Flags", CbcFlagNames, 0x1, "ZKCBC - ZKCBCF_...");
constexpr FlagDecoder SdOptions = MakeDecoder("Options", SdOptionNames, 0x1C743BFF, "ZKSD - Options");
// The subscription options of a version-2 status structure carry the bits
// of the subscription descriptor's Options.
constexpr FlagDecoder StsSubOptions = MakeDecoder("SubOptions", SdOptionNames, 0x1C743BFF, "ZKSTS - SubOptions");

constexpr ConstantIntEntry StatusTypeNames[] = {
    {0, "ASYNC_ERROR"},
    {1, "RECONNECTION"},
    {2, "RECONNECTION_ERROR"},
    {TableEndValue, "(Unknown value)"},
};

constexpr ConstantIntEntry CallTypeNames[] = {
    {1, "START_CALL"},     {2, "STOP_CALL"},   {3, "REGISTER_CALL"},   {4, "DEREGISTER_CALL"},
    {5, "EVENT_CALL"},     {6, "MSG_REMOVED"}, {7, "MSG_NOT_REMOVED"}, {TableEndValue, "(Unknown value)"},
};

constexpr ConstantIntEntry ConsumerStateNames[] = {
    {0, "NONE"},      {1, "SUSPENDED_TEMPORARY"}, {2, "SUSPENDED_USER_ACTION"},
    {3, "SUSPENDED"}, {4, "STOPPED"},             {TableEndValue, "(Unknown value)"},
};

constexpr ConstantIntEntry PubPriorityNames[] = {
    {-1, "as queue definition"},
    {-2, "as parent"},
    {-3, "as published"},
    {TableEndValue, "(Unknown value)"},
};

// ---- field writers ---------------------------------------------------------------

// The first version's fields of a structure whose Version says less: they
// are shown all the same.
std::int32_t ShownVersion(const ZkImage& image) {
    return std::max<std::int32_t>(image.Int(ZkVersionField), 1);
}

// A coded value: its name, or the number on the prefix's line followed by
// the unknown report.
void ShowCodedField(CommonArea* area, const char* name, std::int32_t value, const ConstantIntEntry* table,
                    const char* label) {
    if (const char* text = SearchConstantIntKnown(value, table)) {
        ShowFieldText(area, name, text);
        return;
    }
    ShowFieldValueZklong(area, name, value, true);
    ShowUnknownAttribute(area, label, value);
}

// A number, or its name where a table names it (no report).
void WriteRowNumberOrName(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    const std::int32_t value = image.Int(row.Field);
    if (const char* text = SearchConstantIntKnown(value, row.Table)) {
        ShowFieldText(area, row.Name, text);
    } else {
        ShowFieldValueZklong(area, row.Name, value, true);
    }
}

// A reason: 0 as a number, any other value with its name.
void WriteRowReason(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    const std::int32_t reason = image.Int(row.Field);
    if (reason == 0) {
        ShowFieldValueZklong(area, row.Name, reason, true);
        return;
    }
    char text[120];
    LineWriter line(text, sizeof text);
    line.AppendSigned(reason);
    line.Append(" (");
    line.AppendText(SearchConstantInt(reason, Constant_Zkrc));
    line.AppendChar(')');
    ShowFieldText(area, row.Name, line.Text());
}

// A handle as eight upper-case hexadecimal digits, without a prefix.
void WriteRowHandleHex(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    char text[16];
    LineWriter line(text, sizeof text);
    line.AppendHex(static_cast<std::uint32_t>(image.Int(row.Field)), 8);
    ShowFieldText(area, row.Name, line.Text());
}

void WriteRowCallType(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    ShowCodedField(area, row.Name, image.Int(row.Field), CallTypeNames, "ZKCBC - ZKCBCT_...");
}

void WriteRowConsumerState(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    ShowCodedField(area, row.Name, image.Int(row.Field), ConsumerStateNames, "ZKCBC - ZKCS_...");
}

// The open options of a version-2 status structure, by the names of the
// open options.
void WriteRowStsOpenOptions(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    FlagDecoder decoder = OpenOptionsDecoder;
    decoder.FieldName = row.Name;
    decoder.UnknownLabel = "ZKSTS - OpenOptions";
    ShowFlagField(area, decoder, image.Int(row.Field));
}

// ---- display rows ------------------------------------------------------------------

constexpr DisplayRow SroRows[] = {
    {ZkSro::Version, "Version", WriteRowNumber, nullptr},
    {ZkSro::Options, "Options", WriteRowFlags, nullptr, &SroOptions},
    {ZkSro::NumPubs, "NumPubs", WriteRowNumber, nullptr},
};

constexpr DisplayRow CtloRows[] = {
    {ZkCtlo::Version, "Version", WriteRowNumber, nullptr},
    {ZkCtlo::Options, "Options", WriteRowFlags, nullptr, &CtloOptions},
    {ZkCtlo::ConnectionArea, "ConnectionArea", WriteRowPointer, nullptr},
};

constexpr DisplayRow CbdRows[] = {
    {ZkCbd::Version, "Version", WriteRowNumber, nullptr},
    {ZkCbd::CallbackType, "CallbackType", WriteRowFlags, nullptr, &CallbackType},
    {ZkCbd::Options, "Options", WriteRowFlags, nullptr, &CbdOptions},
    {ZkCbd::CallbackArea, "CallbackArea", WriteRowPointer, nullptr},
    {ZkCbd::CallbackFunction, "CallbackFunction", WriteRowPointer, nullptr},
    {ZkCbd::CallbackName, "CallbackName", WriteRowChars, nullptr},
    {ZkCbd::MaxMsgLength, "MaxMsgLength", WriteRowNumber, nullptr},
};

constexpr DisplayRow CbcRows[] = {
    {ZkCbc::Version, "Version", WriteRowNumber, nullptr},
    {ZkCbc::CallType, "CallType", WriteRowCallType, nullptr},
    {ZkCbc::Hobj, "Hobj", WriteRowHandleHex, nullptr},
    {ZkCbc::CompCode, "CompCode", WriteRowNumber, nullptr},
    {ZkCbc::Reason, "Reason", WriteRowNumber, nullptr},
    {ZkCbc::State, "State", WriteRowConsumerState, nullptr},
    {ZkCbc::DataLength, "DataLength", WriteRowNumber, nullptr},
    {ZkCbc::BufferLength, "BufferLength", WriteRowNumber, nullptr},
    {ZkCbc::Flags, "Flags", WriteRowFlags, nullptr, &CbcFlags},
    {ZkCbc::ReconnectDelay, "ReconnectDelay", WriteRowNumber, nullptr},
};

constexpr DisplayRow StsRows[] = {
    {ZkSts::Version, "Version", WriteRowNumber, nullptr},
    {ZkSts::CompCode, "CompCode", WriteRowNumber, nullptr},
    {ZkSts::Reason, "Reason", WriteRowReason, nullptr},
    {ZkSts::PutSuccessCount, "PutSuccessCount", WriteRowNumber, nullptr},
    {ZkSts::PutWarningCount, "PutWarningCount", WriteRowNumber, nullptr},
    {ZkSts::PutFailureCount, "PutFailureCount", WriteRowNumber, nullptr},
    {ZkSts::ObjectType, "ObjectType", WriteRowName, Constant_Zkot},
    {ZkSts::ObjectName, "ObjectName", WriteRowChars, nullptr},
    {ZkSts::ObjectQMgrName, "ObjectQMgrName", WriteRowChars, nullptr},
    {ZkSts::ResolvedObjectName, "ResolvedObjectName", WriteRowChars, nullptr},
    {ZkSts::ResolvedQMgrName, "ResolvedQMgrName", WriteRowChars, nullptr},
};

constexpr DisplayRow StsOptionRows[] = {
    {ZkSts::OpenOptions, "OpenOptions", WriteRowStsOpenOptions, nullptr},
    {ZkSts::SubOptions, "SubOptions", WriteRowFlags, nullptr, &StsSubOptions},
};

// The subscription descriptor in the pieces between its strings.
constexpr DisplayRow SdHeadRows[] = {
    {ZkSd::Version, "Version", WriteRowNumber, nullptr},
    {ZkSd::Options, "Options", WriteRowFlags, nullptr, &SdOptions},
    {ZkSd::ObjectName, "ObjectName", WriteRowChars, nullptr},
    {ZkSd::AlternateUserId, "AlternateUserId", WriteRowChars, nullptr},
    {ZkSd::AlternateSecurityId, "AlternateSecurityId", WriteRowHex, nullptr},
    {ZkSd::SubExpiry, "SubExpiry", WriteRowNumber, nullptr},
};

constexpr DisplayRow SdPublicationRows[] = {
    {ZkSd::SubCorrelId, "SubCorrelId", WriteRowHex, nullptr},
    {ZkSd::PubPriority, "PubPriority", WriteRowNumberOrName, PubPriorityNames},
    {ZkSd::PubAccountingToken, "PubAccountingToken", WriteRowHex, nullptr},
    {ZkSd::PubApplIdentityData, "PubApplIdentityData", WriteRowChars, nullptr},
};

constexpr DisplayRow SdLevelRows[] = {
    {ZkSd::SubLevel, "SubLevel", WriteRowNumber, nullptr},
};

// ---- strings ----------------------------------------------------------------------

// Rows of the first version, all of them there.
template <std::size_t N>
bool ShowAllRows(CommonArea* area, const ZkImage& image, const DisplayRow (&rows)[N]) {
    return ShowDisplayRows(area, image, ShownVersion(image), nullptr, rows) == N;
}

// A string descriptor of the structure, when its bytes are there; base is
// the structure itself.
bool ShowCharvField(CommonArea* area, const ZkImage& image, const ZkField& field, const char* name,
                    CharvValue value) {
    if (!image.Has(field)) {
        return false;
    }
    ShowZKCHARV(area, name, image.At(field), image.Data, static_cast<std::int64_t>(image.Length), value);
    return true;
}

// Where the strings of a status structure are taken from: the descriptors
// alone when the structure was rebuilt from a trace or laid out for
// another machine (its pointers are not this process's), else from the
// descriptors.
CharvValue StatusStringValue(const CommonArea* area) {
    const bool ownLayout = AreaLayoutWide(area) == kZk64Bit && AreaHostEncoding(area) == ZkBuildEncoding;
    if (area->ExitKind == ExitKindReformat || !ownLayout) {
        return CharvValueNone;
    }
    return CharvValueFromDescriptor;
}

}  // namespace

// ---- single values -----------------------------------------------------------------

void ShowParsedZksr(CommonArea* area, std::int32_t action) {
    ShowFlagField(area, Action, action);
}

void ShowParsedZkop(CommonArea* area, std::int32_t operation) {
    ShowFlagField(area, Operation, operation);
}

void ShowParsedZkstatType(CommonArea* area, const char* name, std::int32_t type) {
    if (const char* text = SearchConstantIntKnown(type, StatusTypeNames)) {
        ShowFieldValueStringFixed(area, name, text, static_cast<std::int32_t>(std::strlen(text)));
        return;
    }
    // The caller has written the value in hexadecimal already.
    ShowUnknownAttribute(area, "ZKSTAT_TYPE_...", type);
}

// ---- structures ----------------------------------------------------------------------

void ShowParsedZksro(CommonArea* area, const void* subRqOptions, std::int64_t length) {
    ShowAllRows(area, ZkHostOrderImage(area, subRqOptions, length), SroRows);
}

void ShowParsedZkctlo(CommonArea* area, const void* ctlOptions, std::int64_t length) {
    ShowAllRows(area, ZkHostOrderImage(area, ctlOptions, length), CtloRows);
}

void ShowParsedZkcbd(CommonArea* area, const void* callbackDesc, std::int64_t length) {
    if (area->DebugFlag) {
        debugTitle(area, "ShowParsedZkcbd start", AEXT_HERE);
    }
    ShowAllRows(area, ZkHostOrderImage(area, callbackDesc, length), CbdRows);
    if (area->DebugFlag) {
        debugTitle(area, "ShowParsedZkcbd end", AEXT_HERE);
    }
}

void ShowParsedZkcbc(CommonArea* area, const void* callbackContext, std::int64_t length) {
    const ZkImage image = ZkHostOrderImage(area, callbackContext, length);
    // ReconnectDelay follows the Flags line without a separator.
    ShowDisplayRows(area, image, ShownVersion(image), nullptr, CbcRows);
}

void ShowParsedZksts(CommonArea* area, const void* status, std::int64_t length) {
    const ZkImage image = ZkHostOrderImage(area, status, length);
    if (!ShowAllRows(area, image, StsRows)) {
        return;
    }
    constexpr std::int32_t StringsVersion = 2;
    if (image.Int(ZkSts::Version) < StringsVersion || !image.Has(ZkSts::ObjectString)) {
        return;
    }
    ShowDataVersion(area, "STS", StringsVersion);
    const CharvValue value = StatusStringValue(area);
    if (!ShowCharvField(area, image, ZkSts::ObjectString, "ObjectString", value) ||
        !ShowCharvField(area, image, ZkSts::SubName, "SubName", value)) {
        return;
    }
    ShowDisplayRows(area, image, StringsVersion, nullptr, StsOptionRows);
}

void ShowParsedZksd(CommonArea* area, const void* subDesc, std::int64_t length, CharvValue objectString,
                    CharvValue subName, CharvValue subUserData, CharvValue selectionString,
                    CharvValue resObjectString) {
    const ZkImage image = ZkHostOrderImage(area, subDesc, length);
    if (!ShowAllRows(area, image, SdHeadRows) ||
        !ShowCharvField(area, image, ZkSd::ObjectString, "ObjectString", objectString) ||
        !ShowCharvField(area, image, ZkSd::SubName, "SubName", subName) ||
        !ShowCharvField(area, image, ZkSd::SubUserData, "SubUserData", subUserData) ||
        !ShowAllRows(area, image, SdPublicationRows) ||
        !ShowCharvField(area, image, ZkSd::SelectionString, "SelectionString", selectionString) ||
        !ShowAllRows(area, image, SdLevelRows)) {
        return;
    }
    ShowCharvField(area, image, ZkSd::ResObjectString, "ResObjectString", resObjectString);
}
