// PCF messages: the 36-byte header, then every parameter structure under a
// separator line that numbers it level by level (3, then 3.1 and 3.2 for
// the members of a group that is the third parameter), with its fields,
// its value and the names of its selector, value and list positions.
//
// The message is data from outside: every read is bounded by the bytes
// available and by the parameter's own StrucLength, and the ends of
// values are computed in 64 bits, so that no count or length read from the
// message reaches past them.
#include <cstdint>

#include "aextFormatterTables.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextRuntimeTables.h"
#include "aextShowCommonValues.h"
#include "aextShowParsed.h"
#include "aextShowParsedFields.h"
#include "aextShowParsedMsgContents.h"
#include "aextShowParsedZkAttrs.h"
#include "aextTraceFileIo.h"
#include "aextZkImage.h"

namespace {

constexpr const char* HeaderTitle = "ZKCFH (PCF header and parameters)";
constexpr const char* HeaderLabel = "ZKCFH";
// A header whose Version is above this still gets shown with this layout; ShowParsedPCF only
// writes a notice first.
constexpr std::int32_t HighestHeaderVersion = 3;

// Parameter types.
constexpr std::int32_t TypeInteger = 3;
constexpr std::int32_t TypeString = 4;
constexpr std::int32_t TypeIntegerList = 5;
constexpr std::int32_t TypeStringList = 6;
constexpr std::int32_t TypeByteString = 9;
constexpr std::int32_t TypeIntegerFilter = 13;
constexpr std::int32_t TypeStringFilter = 14;
constexpr std::int32_t TypeByteStringFilter = 15;
constexpr std::int32_t TypeGroup = 20;
constexpr std::int32_t TypeInteger64 = 23;
constexpr std::int32_t TypeInteger64List = 25;

// Selectors whose values get their own display. 2 makes WriteInteger show its value as a CCSID;
// 1575 and 1576 make ShowListInteger show each list entry through ShowParsedCompressInfo.
constexpr std::int32_t SelectorCodedCharSetId = 2;
constexpr std::int32_t SelectorHdrCompression = 1575;
constexpr std::int32_t SelectorMsgCompression = 1576;

// Level 0 (the message's own parameters) and at most 98 groups inside each
// other.
constexpr std::size_t MaxLevels = 99;

constexpr const char* ValueName = "(parm) - Value";
constexpr const char* SeparatorName = "------------------------";

// Writes exactly the characters the LineWriter holds; it adds no newline of its own.
void Write(CommonArea* area, const LineWriter& line) {
    WriteTraceDataLength(area, line.Text(), line.Length());
}

// ---- the header ------------------------------------------------------------------------------

// "%6u (name)"
void WriteCommandRow(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    // The command is cast to unsigned and right-aligned in 6 columns, then followed by its name
    // from the row's table.
    const std::int32_t command = image.Int(row.Field);
    char text[128];
    LineWriter line(text, sizeof text);
    line.AppendUnsigned(static_cast<std::uint32_t>(command), 6);
    line.Append(" (");
    line.AppendText(SearchConstantInt(command, row.Table));
    line.AppendChar(')');
    ShowFieldText(area, row.Name, text);
}

// "%6d", and the reason's name when it is not 0.
void WriteReasonRow(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    const std::int32_t reason = image.Int(row.Field);
    char text[128];
    LineWriter line(text, sizeof text);
    line.AppendSigned(reason, 6);
    if (reason != 0) {
        line.Append(" (");
        line.AppendText(SearchConstantInt(reason, row.Table));
        line.AppendChar(')');
    }
    ShowFieldText(area, row.Name, text);
}

// The header rows, in the order ShowDisplayRows shows them. Command and Reason use this file's
// writers so that the number and its name share one line.
const DisplayRow HeaderRows[] = {
    {ZkCfh::Type, "Type", WriteRowName, Constant_ZkAttrsPcfType},
    {ZkCfh::StrucLength, "StrucLength", WriteRowFixedNumber, nullptr},
    {ZkCfh::Version, "Version", WriteRowFixedNumber, nullptr},
    {ZkCfh::Command, "Command", WriteCommandRow, Constant_ZkAttrsPcfCommand},
    {ZkCfh::MsgSeqNumber, "MsgSeqNumber", WriteRowFixedNumber, nullptr},
    {ZkCfh::Control, "Control", WriteRowName, Constant_ZkAttrsPcfControl},
    {ZkCfh::CompCode, "CompCode", WriteRowFixedNumber, nullptr},
    {ZkCfh::Reason, "Reason", WriteReasonRow, Constant_Zkrc},
    {ZkCfh::ParameterCount, "ParameterCount", WriteRowFixedNumber, nullptr},
};

// ---- one parameter ---------------------------------------------------------------------------

// A parameter structure being shown: Image holds its StrucLength bytes.
struct PcfParameter {
    // Holds only the parameter's StrucLength bytes, so no writer can read into the next parameter.
    ZkImage Image;
    std::int32_t Selector;
    // The attribute table entry for Selector, or null. When set, it names integer values in
    // ShowPcfIntegerValue.
    const AttrIntEntry* Row;
    bool Masked;  // the value is a secret
};

// True when the bytes from offset to offset + length lie in the image; a
// length below 1 covers nothing and reads nothing.
bool Covers(const ZkImage& image, std::int64_t offset, std::int64_t length) {
    // The check is done by subtraction (size - offset) rather than offset + length, so a large
    // length read from the message cannot overflow the sum.
    const auto size = static_cast<std::int64_t>(image.Length);
    return offset <= size && (length <= 0 || length <= size - offset);
}

const unsigned char* BytesAt(const PcfParameter& parm, std::int64_t offset) {
    return parm.Image.Data + offset;
}

void ShowNumber(CommonArea* area, const char* name, std::int32_t value) {
    ShowFieldValueZklongFixedLen(area, name, value, true);
}

void ShowCcsid(CommonArea* area, const PcfParameter& parm, const ZkField& field) {
    ShowParsedCommonCcsid(area, "(parm) - CodedCharSetId", parm.Image.Int(field), true);
}

void ShowOperator(CommonArea* area, const PcfParameter& parm, const ZkField& field) {
    ShowFieldText(area, "(parm) - Operator", SearchConstantInt(parm.Image.Int(field), Constant_ZkAttrsZkcfop));
}

// A masked value goes to ShowFieldValueMasked, and only an unmasked one is shown as text.
void ShowText(CommonArea* area, const PcfParameter& parm, std::int64_t offset, std::int64_t length) {
    if (parm.Masked) {
        ShowFieldValueMasked(area, ValueName, BytesAt(parm, offset), length);
    } else {
        ShowPcfStringValue(area, BytesAt(parm, offset), length);
    }
}

void ShowBytes(CommonArea* area, const PcfParameter& parm, const char* name, std::int64_t offset, std::int64_t length) {
    if (parm.Masked) {
        ShowFieldValueMasked(area, name, BytesAt(parm, offset), length);
    } else {
        ShowParsedHexValueFormatSelect(area, name, BytesAt(parm, offset), static_cast<std::int32_t>(length));
    }
}

// List entries are 4 bytes each. Masking is checked first, so a secret value never reaches the
// compression or table display. On the compression path the description is dereferenced, so it
// must point at a string, which is empty when there is none.
void ShowListInteger(CommonArea* area, const PcfParameter& parm, std::int64_t offset, const char* description) {
    const std::int32_t value = parm.Image.IntAt(static_cast<std::size_t>(offset));
    if (parm.Masked) {
        ShowFieldValueMasked(area, ValueName, BytesAt(parm, offset), 4);
    } else if (parm.Selector == SelectorHdrCompression || parm.Selector == SelectorMsgCompression) {
        ShowParsedCompressInfo(area, ValueName, value, true, false);
        if (description[0] != '\0') {
            WriteTraceDataLength(area, " (", 2);
            WriteTraceData(area, description);
            WriteTraceDataLength(area, ")", 1);
        }
        WriteTraceDataLength(area, "\n", 1);
    } else {
        ShowPcfIntegerValue(area, value, parm.Row, description);
    }
}

void ShowInteger64(CommonArea* area, const PcfParameter& parm, std::int64_t offset, const char* description) {
    if (parm.Masked) {
        ShowFieldValueMasked(area, ValueName, BytesAt(parm, offset), 8);
    } else {
        ShowFieldValueZkInt64FixedLen(area, ValueName, parm.Image.Int64At(static_cast<std::size_t>(offset)),
                                      description);
    }
}

// ---- the fields of each type -----------------------------------------------------------------

void WriteInteger(CommonArea* area, const PcfParameter& parm) {
    // The value is read before the masking check. A masked parameter is masked even when its
    // selector is the CCSID selector.
    const std::int32_t value = parm.Image.Int(ZkCfin::Value);
    if (parm.Masked) {
        ShowFieldValueMasked(area, ValueName, parm.Image.At(ZkCfin::Value), 4);
    } else if (parm.Selector == SelectorCodedCharSetId) {
        ShowParsedCommonCcsid(area, ValueName, value, true);
    } else {
        ShowPcfIntegerValue(area, value, parm.Row, "");
    }
}

void WriteString(CommonArea* area, const PcfParameter& parm) {
    ShowCcsid(area, parm, ZkCfst::CodedCharSetId);
    // The length is shown even when the string it claims does not fit, so a malformed parameter
    // still shows what it declares.
    const std::int32_t length = parm.Image.Int(ZkCfst::StringLength);
    ShowNumber(area, "(parm) - Length", length);
    if (Covers(parm.Image, ZkCfst::String, length)) {
        ShowText(area, parm, ZkCfst::String, length);
    }
}

void WriteIntegerList(CommonArea* area, const PcfParameter& parm) {
    const std::int32_t count = parm.Image.Int(ZkCfil::Count);
    ShowNumber(area, "(parm) - Count", count);
    // count * 4 is computed in 64 bits, so a huge count cannot wrap to a small size. For example,
    // count 3 needs bytes Values to Values + 12 inside the parameter. A count below 1 shows no
    // entries.
    if (count < 1 || !Covers(parm.Image, ZkCfil::Values, static_cast<std::int64_t>(count) * 4)) {
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        ShowListInteger(area, parm, ZkCfil::Values + static_cast<std::int64_t>(i) * 4,
                        SearchIntListEntryDescrption(area, parm.Selector, i));
    }
}

// The strings are shown only when all count of them lie in the bytes, as
// the values of an integer list.
void WriteStringList(CommonArea* area, const PcfParameter& parm) {
    // The CCSID, Count and Length are all shown before the bounds check, so they appear even when
    // the strings are then skipped.
    ShowCcsid(area, parm, ZkCfsl::CodedCharSetId);
    const std::int32_t count = parm.Image.Int(ZkCfsl::Count);
    ShowNumber(area, "(parm) - Count", count);
    const std::int32_t length = parm.Image.Int(ZkCfsl::StringLength);
    ShowNumber(area, "(parm) - Length", length);
    // The product is computed in 64 bits. For example, count 3 and length 48 need 144 bytes from
    // Strings. Each string then starts i * length bytes in, and each one goes through masking or
    // text display on its own.
    if (count < 1 || length < 1 || !Covers(parm.Image, ZkCfsl::Strings, static_cast<std::int64_t>(count) * length)) {
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        ShowText(area, parm, ZkCfsl::Strings + static_cast<std::int64_t>(i) * length, length);
    }
}

void WriteByteString(CommonArea* area, const PcfParameter& parm) {
    const std::int32_t length = parm.Image.Int(ZkCfbs::StringLength);
    ShowNumber(area, "(parm) - StringLength", length);
    if (Covers(parm.Image, ZkCfbs::String, length)) {
        ShowBytes(area, parm, "(parm) - String (hex)", ZkCfbs::String, length);
    }
}

// Only the operator and a single 4-byte value are shown. Masking replaces the number rather than
// the operator.
void WriteIntegerFilter(CommonArea* area, const PcfParameter& parm) {
    ShowOperator(area, parm, ZkCfif::Operator);
    if (parm.Masked) {
        ShowFieldValueMasked(area, "(parm) - FilterValue", parm.Image.At(ZkCfif::FilterValue), 4);
    } else {
        ShowNumber(area, "(parm) - FilterValue", parm.Image.Int(ZkCfif::FilterValue));
    }
}

void WriteStringFilter(CommonArea* area, const PcfParameter& parm) {
    ShowOperator(area, parm, ZkCfsf::Operator);
    ShowCcsid(area, parm, ZkCfsf::CodedCharSetId);
    const std::int32_t length = parm.Image.Int(ZkCfsf::FilterValueLength);
    ShowNumber(area, "(parm) - ValueLength", length);
    if (Covers(parm.Image, ZkCfsf::FilterValue, length)) {
        ShowText(area, parm, ZkCfsf::FilterValue, length);
    }
}

void WriteByteStringFilter(CommonArea* area, const PcfParameter& parm) {
    ShowOperator(area, parm, ZkCfbf::Operator);
    const std::int32_t length = parm.Image.Int(ZkCfbf::FilterValueLength);
    ShowNumber(area, "(parm) - ValueLength", length);
    if (Covers(parm.Image, ZkCfbf::FilterValue, length)) {
        ShowBytes(area, parm, "(parm) - FilterValue", ZkCfbf::FilterValue, length);
    }
}

// Only the member count is shown here; ShowParameters is what opens a level for the members.
void WriteGroup(CommonArea* area, const PcfParameter& parm) {
    ShowNumber(area, "(parm) - parm count", parm.Image.Int(ZkCfgr::ParameterCount));
}

void WriteInteger64(CommonArea* area, const PcfParameter& parm) {
    ShowInteger64(area, parm, ZkCfin64::Value, "");
}

void WriteInteger64List(CommonArea* area, const PcfParameter& parm) {
    const std::int32_t count = parm.Image.Int(ZkCfil64::Count);
    ShowNumber(area, "(parm) - Count", count);
    // Entries are 8 bytes each, and the size check is done in 64 bits just as for the 4-byte list.
    if (count < 1 || !Covers(parm.Image, ZkCfil64::Values, static_cast<std::int64_t>(count) * 8)) {
        return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        ShowInteger64(area, parm, ZkCfil64::Values + static_cast<std::int64_t>(i) * 8,
                      SearchIntListEntryDescrption(area, parm.Selector, i));
    }
}

void WriteUnknown(CommonArea* area, const PcfParameter& parm) {
    // This cannot go negative. ShowParameters only builds a parameter whose StrucLength is at
    // least HeadLength, and UnknownTypeForm needs exactly that length.
    const auto length = static_cast<std::int64_t>(parm.Image.Length - ZkCfParm::HeadLength);
    if (length > 0) {
        ShowBytes(area, parm, "(parm) - unknown (hex)", ZkCfParm::HeadLength, length);
    }
}

// Each type with the length its fixed fields need and the writer of its
// fields; a parameter too short for its type's fixed fields shows none of
// them.
struct PcfTypeForm {
    // Matched against the parameter's Type field.
    std::int32_t Type;
    // A parameter shorter than this shows only its head fields from ShowParameterHead.
    std::size_t FixedLength;
    void (*Write)(CommonArea* area, const PcfParameter& parm);
};

constexpr PcfTypeForm TypeForms[] = {
    {TypeInteger, 16, WriteInteger},
    {TypeString, 20, WriteString},
    {TypeIntegerList, 16, WriteIntegerList},
    {TypeStringList, 24, WriteStringList},
    {TypeByteString, 16, WriteByteString},
    {TypeIntegerFilter, 20, WriteIntegerFilter},
    {TypeStringFilter, 24, WriteStringFilter},
    {TypeByteStringFilter, 20, WriteByteStringFilter},
    {TypeGroup, 16, WriteGroup},
    {TypeInteger64, 24, WriteInteger64},
    {TypeInteger64List, 16, WriteInteger64List},
};

// Returned for any type not in TypeForms. Its Type of 0 is never compared, and its writer dumps
// everything after the common head in hex.
constexpr PcfTypeForm UnknownTypeForm = {0, ZkCfParm::HeadLength, WriteUnknown};

// A linear search, where the first entry with the type wins.
const PcfTypeForm& FindTypeForm(std::int32_t type) {
    for (const PcfTypeForm& form : TypeForms) {
        if (form.Type == type) {
            return form;
        }
    }
    return UnknownTypeForm;
}

// ---- numbering -------------------------------------------------------------------------------

// The group levels open at the current parameter: Shown[n] parameters
// shown at level n so far, Count[n] the members of the group that opened
// level n (n > 0).
struct PcfLevels {
    // Shown[0] counts the message's own parameters. Shown[n] gives the last number in each
    // separator. All entries start at zero from the value-initialisation in ShowParameters.
    std::int32_t Shown[MaxLevels];
    std::int32_t Count[MaxLevels];
    // The index of the innermost open level, 0 when no group is open. It never passes MaxLevels -
    // 1 because ShowParameters stops first.
    std::size_t Depth;
};

// "|> ------------------------ : --- 3.2 --- offset 120-135 (=x78-x87) length 16 (=x10)"
void ShowSeparator(CommonArea* area, const PcfLevels& levels, std::int64_t offset, std::int64_t length) {
    // Each level adds at most 12 characters: a '.' and a signed 32-bit number of up to 11
    // characters, such as "-2147483648". The remaining 128 bytes hold the fixed text and the
    // offsets.
    char text[FieldPrefixWidth + MaxLevels * 12 + 128];
    LineWriter line(text, sizeof text);
    line.Append("|> ");
    line.AppendPadded(SeparatorName, FieldNameWidth);
    line.Append(": --- ");
    // Numbers from level 0 to Depth are joined by '.'. For example, Shown = {3, 2} with Depth 1
    // gives "3.2".
    for (std::size_t level = 0; level <= levels.Depth; ++level) {
        if (level > 0) {
            line.AppendChar('.');
        }
        line.AppendSigned(levels.Shown[level]);
    }
    // The offsets stay 64 bits here, unlike the 32-bit casts in ShowParsedValueOffset.
    const auto first = static_cast<unsigned long long>(offset);
    const auto last = static_cast<unsigned long long>(offset + length - 1);
    line.Append(" --- offset ");
    line.AppendUnsigned(first);
    line.AppendChar('-');
    line.AppendUnsigned(last);
    line.Append(" (=x");
    line.AppendHex(first);
    line.Append("-x");
    line.AppendHex(last);
    line.Append(") length ");
    line.AppendUnsigned(static_cast<unsigned long long>(length));
    line.Append(" (=x");
    line.AppendHex(static_cast<unsigned long long>(length));
    line.Append(")\n");
    Write(area, line);
}

void ShowParameterHead(CommonArea* area, const ZkImage& image, const char* selectorName) {
    ShowFieldText(area, "(parm) - Type", SearchConstantInt(image.Int(ZkCfParm::Type), Constant_ZkAttrsPcfType));
    ShowNumber(area, "(parm) - Length", image.Int(ZkCfParm::StrucLength));
    char text[160];
    LineWriter line(text, sizeof text);
    line.AppendSigned(image.Int(ZkCfParm::Parameter), 6);
    line.Append(" (");
    line.AppendText(selectorName);
    line.AppendChar(')');
    ShowFieldText(area, "(parm) - Parameter", text);
}

// The parameters in rest (the bytes after the header, at offset in the
// message data), parameterCount of them at level 0.
void ShowParameters(CommonArea* area, const ZkImage& rest, std::int64_t offset, std::int32_t parameterCount) {
    // levels starts with Depth 0 and all counts zero. position indexes rest, and every step keeps
    // HeadLength bytes before reading.
    PcfLevels levels{};
    std::size_t position = 0;
    while (rest.Length - position >= ZkCfParm::HeadLength) {
        // The stop is checked only at level 0, so the members of a group that is the last
        // top-level parameter are still shown. For example, with ParameterCount 3 and a third
        // parameter that is a group of 2, the parameters 3.1 and 3.2 appear, then Depth drops to
        // 0, and this check ends the loop.
        if (levels.Depth == 0 && levels.Shown[0] >= parameterCount) {
            return;
        }
        const ZkImage here = rest.From(position);
        const std::int32_t strucLength = here.Int(ZkCfParm::StrucLength);
        const std::int32_t selector = here.Int(ZkCfParm::Parameter);
        // A StrucLength below the common head, or beyond the bytes left, gives no safe start for
        // the next parameter. The whole display ends here, not just this parameter.
        if (strucLength < static_cast<std::int32_t>(ZkCfParm::HeadLength) ||
            static_cast<std::size_t>(strucLength) > here.Length) {
            return;
        }
        const char* selectorName = nullptr;
        const AttrIntEntry* row = nullptr;
        // selectorName and row keep their null start values when the table gives nothing back.
        SearchZkAttributeTable(area, selector, &selectorName, &row, nullptr);

        // The count is incremented before the separator, so the first parameter at each level is
        // numbered 1.
        ++levels.Shown[levels.Depth];
        ShowSeparator(area, levels, offset + static_cast<std::int64_t>(position), strucLength);
        ShowParameterHead(area, here, selectorName);
        // The image is cut to StrucLength while keeping the byte order and width flags of rest.
        // Masking is decided once per parameter from its selector.
        const PcfParameter parm{ZkImage{here.Data, static_cast<std::size_t>(strucLength), here.Reversed, here.Wide},
                                selector, row, IsPasswordSelector(selector)};
        const std::int32_t type = here.Int(ZkCfParm::Type);
        const PcfTypeForm& form = FindTypeForm(type);
        // The length check is done before calling the writer, so each writer can read its fixed
        // fields without checking them itself.
        if (parm.Image.Length >= form.FixedLength) {
            form.Write(area, parm);
        }

        // A group with members opens a level; one that would open a level
        // beyond the deepest ends the display.
        if (type == TypeGroup && parm.Image.Has(ZkCfgr::ParameterCount)) {
            // A group with 0 or fewer members opens no level and counts as one ordinary parameter.
            const std::int32_t members = parm.Image.Int(ZkCfgr::ParameterCount);
            if (members > 0) {
                // Depth can reach at most MaxLevels - 1 (98). A deeper group stops the display
                // instead of writing past the arrays.
                if (levels.Depth + 1 >= MaxLevels) {
                    return;
                }
                ++levels.Depth;
                levels.Shown[levels.Depth] = 0;
                levels.Count[levels.Depth] = members;
            }
        }
        // This closes every level whose group has all its members shown. Several levels can close
        // at once when the last member of an inner group is also the last member of its parent,
        // because the inner group was counted in its parent before its level opened.
        while (levels.Depth > 0 && levels.Shown[levels.Depth] >= levels.Count[levels.Depth]) {
            --levels.Depth;
        }
        // strucLength is at least HeadLength, as checked above, so position always advances and
        // the loop ends.
        position += static_cast<std::size_t>(strucLength);
    }
}

}  // namespace

void ShowParsedPCF(CommonArea* area, std::int32_t encoding, const void* header, std::int64_t length,
                   std::int64_t offset) {
    // Applies the same cap as ParsedAvailableLength. A negative length stays negative and fails
    // the check below.
    std::int64_t available = length;
    const std::int32_t limit = area->ParmValue.ShowMaxLenParsedContent;
    if (limit >= 0 && limit < available) {
        available = limit;
    }
    if (header == nullptr || available < static_cast<std::int64_t>(ZkCfh::Length)) {
        return;
    }
    // All later reads use this image, so they honour the encoding of the walk and never pass the
    // capped length.
    const ZkImage image = ZkEncodedImage(area, header, available, encoding);
    const std::int32_t version = image.Int(ZkCfh::Version);
    if (version > HighestHeaderVersion) {
        ShowUnknownStructureVersion(area, HeaderLabel, version);
    }
    // The offset line spans every available byte, covering the parameters as well as the header.
    ShowParsedValueOffset(area, offset, available, HeaderTitle);
    ShowDisplayRows(area, image, 1, nullptr, HeaderRows);
    // The parameters start right after the fixed header. Their offsets are shifted by the header
    // length so that the separators give positions in the message data.
    ShowParameters(area, image.From(ZkCfh::Length), offset + static_cast<std::int64_t>(ZkCfh::Length),
                   image.Int(ZkCfh::ParameterCount));
}

void ShowPcfIntegerValue(CommonArea* area, std::int32_t value, const AttrIntEntry* row, const char* description) {
    ShowFieldName(area, ValueName);
    // With a table row, the whole value display, newline included, is left to
    // SearchIntZkAttrValueAndSetString.
    if (row != nullptr) {
        SearchIntZkAttrValueAndSetString(area, value, row, 1, description);
        return;
    }
    char text[256];
    LineWriter line(text, sizeof text);
    line.AppendSigned(value, 6);
    // Only this path checks description for null; the row path passes it on as given.
    if (description != nullptr && description[0] != '\0') {
        line.Append(" (");
        line.AppendText(description);
        line.AppendChar(')');
    }
    line.AppendChar('\n');
    Write(area, line);
}

void ShowPcfStringValue(CommonArea* area, const void* value, std::int64_t length) {
    const auto* bytes = static_cast<const unsigned char*>(value);
    // A null pointer, a length below 1, or a first byte of 0 all show "(null)". No further bytes
    // are read.
    if (bytes == nullptr || length < 1 || bytes[0] == 0) {
        ShowFieldText(area, ValueName, "(null)");
        return;
    }
    // The length is capped at INT32_MAX because the writers below take a 32-bit length.
    std::int64_t size = length < INT32_MAX ? length : INT32_MAX;
    // Trailing blanks are dropped, and a value made only of blanks shows "(blank)" rather than
    // nothing.
    while (size > 0 && bytes[size - 1] == ' ') {
        --size;
    }
    if (size == 0) {
        ShowFieldText(area, ValueName, "(blank)");
        return;
    }
    // A value as long as the output line limit or longer gets its name on a line of its own, and
    // its text is then written across lines by ShowTextStringDataRegardingMaximumLrecl.
    if (size >= area->ParmValue.MaxParsedOutputLineLength) {
        ShowFieldName(area, ValueName);
        WriteTraceDataLength(area, "\n", 1);
        ShowTextStringDataRegardingMaximumLrecl(area, 2, bytes, static_cast<std::int32_t>(size));
        return;
    }
    ShowFieldValueStringFixed(area, ValueName, bytes, static_cast<std::int32_t>(size));
}
