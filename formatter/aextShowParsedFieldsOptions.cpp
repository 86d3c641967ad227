// Option and flag decoders: a 32-bit word of bits shown as the names of the
// bits it holds, one decoder table per family; and the small displays that
// several structures share: compression settings, response and object
// records, and message format names.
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

// Names are written in table order. The five masks add up to 0x2F, the known mask of CloseOptions,
// so 0x10 or any bit above 0x20 is left to the unknown-bits report.
constexpr FlagName CloseOptionNames[] = {
    {0x1, "DELETE"}, {0x2, "DELETE_PURGE"}, {0x4, "KEEP_SUB"}, {0x8, "REMOVE_SUB"}, {0x20, "QUIESCE"},
};

// Names come out in this table order, not in bit order: BIND_ON_OPEN (0x4000) and BIND_NOT_FIXED
// come before SAVE_ALL_CONTEXT (0x80), and CO_OP (0x20000) comes last. The 21 masks cover every
// bit of 0x1FFFFF, so each known bit has a name.
constexpr FlagName OpenOptionNames[] = {
    {0x1, "INPUT_AS_Q_DEF"},
    {0x2, "INPUT_SHARED"},
    {0x4, "INPUT_EXCLUSIVE"},
    {0x8, "BROWSE"},
    {0x10, "OUTPUT"},
    {0x20, "INQUIRE"},
    {0x40, "SET"},
    {0x4000, "BIND_ON_OPEN"},
    {0x8000, "BIND_NOT_FIXED"},
    {0x80, "SAVE_ALL_CONTEXT"},
    {0x100, "PASS_IDENTITY_CONTEXT"},
    {0x200, "PASS_ALL_CONTEXT"},
    {0x400, "SET_IDENTITY_CONTEXT"},
    {0x800, "SET_ALL_CONTEXT"},
    {0x1000, "ALTERNATE_USER_AUTHORITY"},
    {0x2000, "FAIL_IF_QUIESCING"},
    {0x10000, "RESOLVE_NAMES"},
    {0x40000, "RESOLVE_LOCAL_Q"},
    {0x80000, "NO_READ_AHEAD"},
    {0x100000, "READ_AHEAD"},
    {0x20000, "CO_OP"},
};

// The segmentation and group bits come before the segment bits in the output. The five masks
// together make up the known mask 0x1F.
constexpr FlagName MsgFlagNames[] = {
    {0x1, "SEGMENTATION_ALLOWED"}, {0x8, "MSG_IN_GROUP"}, {0x10, "LAST_MSG_IN_GROUP"},
    {0x2, "SEGMENT"},              {0x4, "LAST_SEGMENT"},
};

// A single-flag table: a set 0x1 shows its name, and any other bit is reported as unknown.
constexpr FlagName ReferenceHeaderFlagNames[] = {{0x1, "LAST"}};
constexpr FlagName DistributionHeaderFlagNames[] = {{0x1, "NEW_MSG_IDS"}};

// The five masks fill 0x1F, which is the known mask of PutMsgRecFields.
constexpr FlagName PutMsgRecFieldNames[] = {
    {0x1, "MSG_ID"}, {0x2, "CORREL_ID"}, {0x4, "GROUP_ID"}, {0x8, "FEEDBACK"}, {0x10, "ACCOUNTING_TOKEN"},
};

// The single report bits, after the four groups.
constexpr FlagName ReportOptionNames[] = {
    {0x1, "PAN"},
    {0x2, "NAN"},
    {0x4, "ACTIVITY"},
    {0x80, "PASS_MSG_ID"},
    {0x40, "PASS_CORREL_ID"},
    {0x8000000, "DISCARD_MSG"},
    {0x4000, "PASS_DISCARD_AND_EXPIRY"},
};

// Only ShowParsedCompressInfo reads this table. It tests these bits itself and writes no
// unknown-bit report.
constexpr FlagName CompressionNames[] = {{0x1, "RLE"}, {0x2, "ZLIBFAST"}, {0x4, "ZLIBHIGH"}, {0x8, "SYSTEM"}};

// N comes from the array type, so Count always matches the table it points at. A set gate marks
// decoders whose unknown-bit report is held back while GetInputPending is true.
template <std::size_t N>
constexpr FlagDecoder MakeDecoder(const char* field, const FlagName (&names)[N], std::uint32_t known,
                                  const char* label, bool gate = false) {
    return FlagDecoder{field, names, N, known, label, gate};
}

// Each known mask is the union of its table's masks. For example, close options 0x41 shows DELETE
// and is then reported as unknown, because 0x40 lies outside 0x2F.
constexpr FlagDecoder CloseOptions = MakeDecoder("Options", CloseOptionNames, 0x2F, "ZKCLOSE - ZKCO_...");
constexpr FlagDecoder OpenOptions = MakeDecoder("Options", OpenOptionNames, 0x1FFFFF, "ZKOPEN - ZKOO_...");
constexpr FlagDecoder MsgFlags = MakeDecoder("MsgFlags", MsgFlagNames, 0x1F, "ZKMD - ZKMF_...", true);
constexpr FlagDecoder ReferenceHeaderFlags = MakeDecoder("Flags", ReferenceHeaderFlagNames, 0x1, "ZKRMH - ZKRMHF_...");
constexpr FlagDecoder DistributionHeaderFlags = MakeDecoder("Flags", DistributionHeaderFlagNames, 0x1, "ZKDH - ZKDHF_...");
constexpr FlagDecoder PutMsgRecFields = MakeDecoder("PutMsgRecFields", PutMsgRecFieldNames, 0x1F, "PutMsgRecFields");
// 0xFE07FC7 is the single bits of ReportOptionNames together with all twelve bits of ReportGroups
// (0x7000000, 0xE00000, 0x700, 0x3800). So group bits count as known even though this table never
// names them.
constexpr FlagDecoder ReportOptions = MakeDecoder("Report", ReportOptionNames, 0xFE07FC7, "ZKMD - ZKRO_...", true);

// A group of three report bits, lowest first, and the name for each
// pattern; at most one name per group.
struct ReportGroup {
    // The group names something only when Low is set; Middle and High then choose among the three
    // names below.
    std::uint32_t Low;
    std::uint32_t Middle;
    std::uint32_t High;
    const char* AllThree;
    const char* LowerTwo;
    const char* LowestOnly;
};

// Group names are written in this order, before any single report bit.
constexpr ReportGroup ReportGroups[] = {
    {0x1000000, 0x2000000, 0x4000000, "EXCEPTION_WITH_FULL_DATA", "EXCEPTION_WITH_DATA", "EXCEPTION"},
    {0x200000, 0x400000, 0x800000, "EXPIRATION_WITH_FULL_DATA", "EXPIRATION_WITH_DATA", "EXPIRATION"},
    {0x100, 0x200, 0x400, "COA_WITH_FULL_DATA", "COA_WITH_DATA", "COA"},
    {0x800, 0x1000, 0x2000, "COD_WITH_FULL_DATA", "COD_WITH_DATA", "COD"},
};

// A group whose lowest bit is clear names nothing, whatever its upper bits.
const char* ReportGroupName(const ReportGroup& group, std::uint32_t value) {
    // For the COA group: 0x100 gives COA, 0x300 gives COA_WITH_DATA and 0x700 gives
    // COA_WITH_FULL_DATA. 0x500 (High set without Middle) falls back to COA.
    if ((value & group.Low) == 0) {
        return nullptr;
    }
    if ((value & group.Middle) != 0 && (value & group.High) != 0) {
        return group.AllThree;
    }
    return (value & group.Middle) != 0 ? group.LowerTwo : group.LowestOnly;
}

// Tests each table row against value and writes the name of every row that shares a bit with it,
// in table order. count is passed through so that one tally can cover several calls before
// EndNames reads it.
void AppendFlagNames(CommonArea* area, const FlagDecoder& decoder, std::uint32_t value, int* count) {
    for (std::size_t i = 0; i < decoder.Count; ++i) {
        if ((value & decoder.Names[i].Mask) != 0) {
            ShowAttributeDescription(area, count, decoder.Names[i].Name);
        }
    }
}

// A tally of 0 after all names writes "(none)". Examples are value 0, or close options 0x10, whose
// only bit has no name.
void EndNames(CommonArea* area, int count) {
    if (count == 0) {
        WriteTraceDataLength(area, "(none)", 6);
    }
}

// The test runs on the unsigned form, so a set sign bit counts like any other bit outside
// KnownMask. The signed value is the one reported.
void ReportUnknownBits(CommonArea* area, const FlagDecoder& decoder, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    // Gated decoders skip the report while GetInputPending(area) holds. Ungated ones report
    // whenever a bit lies outside the mask.
    if ((bits & ~decoder.KnownMask) == 0 || (decoder.GetInputGate && GetInputPending(area))) {
        return;
    }
    ShowUnknownAttribute(area, decoder.UnknownLabel, value);
}

// Group names and single bits share one tally, so "(none)" appears only when neither yields a
// name. Report 0x1000181 shows EXCEPTION, COA, PAN, then PASS_MSG_ID.
void ShowReportNames(CommonArea* area, std::int32_t report) {
    const auto value = static_cast<std::uint32_t>(report);
    int count = 0;
    for (const ReportGroup& group : ReportGroups) {
        if (const char* name = ReportGroupName(group, value)) {
            ShowAttributeDescription(area, &count, name);
        }
    }
    // ReportOptionNames holds only the single bits, so group bits are not named a second time
    // here.
    AppendFlagNames(area, ReportOptions, value, &count);
    EndNames(area, count);
}

}  // namespace

// A copy of the open-options decoder that displays outside this file can use.
const FlagDecoder OpenOptionsDecoder = OpenOptions;

// The inline form writes the names or "(none)" with no field name, newline or unknown-bit report.
// It serves callers that write their own prefix.
void ShowFlagNames(CommonArea* area, const FlagDecoder& decoder, std::int32_t value) {
    int count = 0;
    AppendFlagNames(area, decoder, static_cast<std::uint32_t>(value), &count);
    EndNames(area, count);
}

// The unknown-bit report comes after the newline, so it follows the field's own line rather than
// breaking into it.
void ShowFlagField(CommonArea* area, const FlagDecoder& decoder, std::int32_t value) {
    ShowFieldName(area, decoder.FieldName);
    ShowFlagNames(area, decoder, value);
    WriteTraceDataLength(area, "\n", 1);
    ReportUnknownBits(area, decoder, value);
}

// row.Flags is dereferenced without a test, so only rows that carry a decoder may use this writer.
void WriteRowFlags(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    ShowFlagField(area, *row.Flags, image.Int(row.Field));
}

void ShowParsedZkco(CommonArea* area, std::int32_t options) {
    ShowFlagField(area, CloseOptions, options);
}

void ShowParsedZkoo(CommonArea* area, std::int32_t options) {
    ShowFlagField(area, OpenOptions, options);
}

// A nonzero inlineForm gives the names only, as WriteMsgFlags uses after its own prefix. Zero
// gives the full field with its line end and the gated unknown-bit report.
void ShowParsedMsgFlags(CommonArea* area, std::int32_t flags, int inlineForm) {
    if (inlineForm != 0) {
        ShowFlagNames(area, MsgFlags, flags);
    } else {
        ShowFlagField(area, MsgFlags, flags);
    }
}

// Mirrors ShowFlagField, except that ShowReportNames adds the group names before the single bits.
// The inline form likewise returns without a line end or unknown-bit report.
void ShowParsedReportOptions(CommonArea* area, std::int32_t report, int inlineForm) {
    if (inlineForm != 0) {
        ShowReportNames(area, report);
        return;
    }
    ShowFieldName(area, ReportOptions.FieldName);
    ShowReportNames(area, report);
    WriteTraceDataLength(area, "\n", 1);
    ReportUnknownBits(area, ReportOptions, report);
}

void ShowParsedZkrmhFlags(CommonArea* area, std::int32_t flags) {
    ShowFlagField(area, ReferenceHeaderFlags, flags);
}

void ShowParsedZkdhFlags(CommonArea* area, std::int32_t flags) {
    ShowFlagField(area, DistributionHeaderFlags, flags);
}

void ShowParsedZkpmrf(CommonArea* area, std::int32_t fields) {
    ShowFlagField(area, PutMsgRecFields, fields);
}

// fixedWidth chooses between the fixed-width and the plain number display, which comes before the
// bracketed names.
void ShowParsedCompressInfo(CommonArea* area, const char* name, std::int32_t value, bool fixedWidth, bool lineEnd) {
    if (fixedWidth) {
        ShowFieldValueZklongFixedLen(area, name, value, false);
    } else {
        ShowFieldValueZklong(area, name, value, false);
    }
    WriteTraceDataLength(area, " (", 2);
    // -1, 0 and 0x0FFFFFFF are tested before the bits; otherwise 0x0FFFFFFF would list all four
    // names.
    if (value == -1) {
        WriteTraceData(area, "not available");
    } else if (value == 0) {
        WriteTraceData(area, "none");
    } else if (value == 0x0FFFFFFF) {
        WriteTraceData(area, "any");
    } else {
        // Value 6 shows ZLIBFAST then ZLIBHIGH. Bits outside 0xF name nothing and no "(none)" is
        // written, so value 0x10 shows an empty bracket.
        int count = 0;
        for (const FlagName& bit : CompressionNames) {
            if ((static_cast<std::uint32_t>(value) & bit.Mask) != 0) {
                ShowAttributeDescription(area, &count, bit.Name);
            }
        }
    }
    // The length passed, 2 or 1, matches the text chosen.
    WriteTraceDataLength(area, lineEnd ? ")\n" : ")", lineEnd ? 2 : 1);
}

// The name is built from at most 8 bytes, stopping at a zero byte and padded with blanks. So
// "ZKPCF" followed by a zero byte becomes "ZKPCF   " and compares against the 8-byte keys. A null
// format stays all blanks and shows as "(blank)".
void ShowParsedMsgFormat(CommonArea* area, const void* format) {
    constexpr std::size_t FormatLength = 8;
    char name[FormatLength + 1];
    std::memset(name, ' ', FormatLength);
    name[FormatLength] = '\0';
    if (format != nullptr) {
        const auto* bytes = static_cast<const char*>(format);
        for (std::size_t i = 0; i < FormatLength && bytes[i] != '\0'; ++i) {
            name[i] = bytes[i];
        }
    }
    const char* description = nullptr;
    // The table must end with a row whose Key is null. The first key that matches over all 8 bytes
    // supplies the description.
    for (const ConstantStringEntry* row = Constant_MsgFormat; row->Key != nullptr; ++row) {
        if (std::memcmp(row->Key, name, FormatLength) == 0) {
            description = row->Text;
            break;
        }
    }
    // Trimming waits until after the lookup, because the keys compare against the blank-padded 8
    // bytes.
    StringTrim(name);
    char text[80];
    LineWriter line(text, sizeof text);
    line.Append(name[0] != '\0' ? name : "(blank)");
    if (description != nullptr) {
        line.Append(" (");
        line.Append(description);
        line.AppendChar(')');
    }
    ShowFieldValueStringFixed(area, "Format", line.Text(), static_cast<std::int32_t>(line.Length()));
}

// ---- response and object records -------------------------------------------------

void ShowParsedZkrr(CommonArea* area, const void* data, std::int64_t length, std::int32_t count) {
    // Records are read in host byte order, the i-th at i * ZkRr::Length. The loop stops at the
    // first record whose Reason lies beyond length, so a count larger than the data shows only the
    // records that fit.
    const ZkImage records = ZkHostOrderImage(area, data, length);
    constexpr std::int32_t ReasonBefore = 1;
    for (std::int32_t i = 0; i < count; ++i) {
        const ZkImage record = records.From(static_cast<std::size_t>(i) * ZkRr::Length);
        if (!record.Has(ZkRr::Reason)) {
            return;
        }
        ShowFieldValueZklong(area, "CompCode", record.Int(ZkRr::CompCode), true);
        const std::int32_t reason = record.Int(ZkRr::Reason);
        // When CurrentExitReason equals ReasonBefore, or the reason is 0, the reason is shown as a
        // plain number without its name.
        if (area->CurrentExitReason != ReasonBefore && reason != 0) {
            char text[120];
            LineWriter line(text, sizeof text);
            line.AppendSigned(reason);
            line.Append(" (");
            line.Append(SearchConstantInt(reason, Constant_Zkrc));
            line.AppendChar(')');
            ShowFieldText(area, "Reason", line.Text());
        } else {
            ShowFieldValueZklong(area, "Reason", reason, true);
        }
    }
}

void ShowParsedZkor(CommonArea* area, const void* data, std::int64_t length, std::int32_t count) {
    // Records are read in host byte order, ZkOr::Length bytes each. The loop stops at the first
    // record whose ObjectQMgrName lies outside length, and each name is shown as a 48-character
    // fixed field.
    const ZkImage records = ZkHostOrderImage(area, data, length);
    for (std::int32_t i = 0; i < count; ++i) {
        const ZkImage record = records.From(static_cast<std::size_t>(i) * ZkOr::Length);
        if (!record.Has(ZkOr::ObjectQMgrName)) {
            return;
        }
        ShowFieldValueStringFixed(area, "ObjectName", record.At(ZkOr::ObjectName), 48);
        ShowFieldValueStringFixed(area, "ObjectQMgrName", record.At(ZkOr::ObjectQMgrName), 48);
    }
}
