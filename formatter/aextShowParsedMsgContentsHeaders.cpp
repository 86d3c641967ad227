// The chain headers at the start of message data: transmission-queue,
// distribution, reference message, dead-letter headers and the message
// descriptor extension. Each is read in the encoding that the structure
// before it names and hands on the format and encoding of what follows it.
#include <cstdint>
#include <cstring>

#include "aextCommon.h"
#include "aextFormatterTables.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextRuntimeTables.h"
#include "aextShowCommonValues.h"
#include "aextShowParsed.h"
#include "aextShowParsedMsgContents.h"
#include "aextTraceFileIo.h"

namespace {

// ---- field writers -------------------------------------------------------------------------

void WriteDhFlags(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    // Adapts the DisplayRow callback shape to the flag displays. Each of these writers reads the
    // row's field as a 32-bit integer in the image's byte order.
    ShowParsedZkdhFlags(area, image.Int(row.Field));
}

void WriteRmhFlags(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    ShowParsedZkrmhFlags(area, image.Int(row.Field));
}

void WritePutMsgRecFields(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    ShowParsedZkpmrf(area, image.Int(row.Field));
}

// A reason code with its name; 0 alone.
void WriteReason(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    // Reason 0 is shown as a plain number. Any other value is shown as "n (name)", with the name
    // taken from Constant_Zkrc and built in the 160-character buffer.
    const std::int32_t value = image.Int(row.Field);
    if (value == 0) {
        ShowFieldValueZklong(area, row.Name, value, true);
        return;
    }
    char text[160];
    LineWriter line(text, sizeof text);
    line.AppendSigned(value);
    line.Append(" (");
    line.AppendText(SearchConstantInt(value, Constant_Zkrc));
    line.AppendChar(')');
    ShowFieldText(area, row.Name, line.Text());
}

// The message flags in their inline form after the field's own prefix.
void WriteMsgFlags(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    // Uses the inline form, so the names follow this row's own prefix and the line end comes from
    // here. No unknown-bit report is written for these flags.
    ShowFieldName(area, row.Name);
    ShowParsedMsgFlags(area, image.Int(row.Field), 1);
    WriteTraceData(area, "\n");
}

// ---- the rows of each header -------------------------------------------------------------------

constexpr DisplayRow XqhRows[] = {
    {ZkXqh::Version, "Version", WriteRowNumber, nullptr},
    {ZkXqh::RemoteQName, "RemoteQName", WriteRowChars, nullptr},
    {ZkXqh::RemoteQMgrName, "RemoteQMgrName", WriteRowChars, nullptr},
};

// Rows are shown in this order. ObjectRecOffset and PutMsgRecOffset are not rows;
// ShowDistributionRecords reads them to find the records.
constexpr DisplayRow DhRows[] = {
    {ZkDh::Version, "Version", WriteRowNumber, nullptr},
    {ZkDh::StrucLength, "StrucLength", WriteRowNumber, nullptr},
    {ZkDh::Encoding, "Encoding", WriteRowEncoding, nullptr},
    {ZkDh::CodedCharSetId, "CodedCharSetId", WriteRowCcsid, nullptr},
    {ZkDh::Format, "Format", WriteRowFormat, nullptr},
    {ZkDh::Flags, "Flags", WriteDhFlags, nullptr},
    {ZkDh::PutMsgRecFields, "PutMsgRecFields", WritePutMsgRecFields, nullptr},
    {ZkDh::RecsPresent, "RecsPresent", WriteRowNumber, nullptr},
};

// ShowParsedZKRMH shows the variable parts and then the logical-length rows after these, in that
// order.
constexpr DisplayRow RmhRows[] = {
    {ZkRmh::Version, "Version", WriteRowNumber, nullptr},
    {ZkRmh::StrucLength, "StrucLength", WriteRowNumber, nullptr},
    {ZkRmh::Encoding, "Encoding", WriteRowEncoding, nullptr},
    {ZkRmh::CodedCharSetId, "CodedCharSetId", WriteRowCcsid, nullptr},
    {ZkRmh::Format, "Format", WriteRowFormat, nullptr},
    {ZkRmh::Flags, "Flags", WriteRmhFlags, nullptr},
    {ZkRmh::ObjectType, "ObjectType", WriteRowChars, nullptr},
    {ZkRmh::ObjectInstanceId, "ObjectInstanceId", WriteRowHex, nullptr},
};

// The variable parts of a reference message header, each by its length
// and offset fields.
struct RmhPart {
    // Label heads the line. The two fields are read from the header image and passed to
    // ShowOneZKRMHData as a length and an offset from the header's start.
    const char* Label;
    ZkField LengthField;
    ZkField OffsetField;
};

// The parts are shown in this order, each as "(none)", " ..." or hex.
constexpr RmhPart RmhParts[] = {
    {"source environment data", ZkRmh::SrcEnvLength, ZkRmh::SrcEnvOffset},
    {"source object name", ZkRmh::SrcNameLength, ZkRmh::SrcNameOffset},
    {"dest environment data", ZkRmh::DestEnvLength, ZkRmh::DestEnvOffset},
    {"dest object name", ZkRmh::DestNameLength, ZkRmh::DestNameOffset},
};

// These rows are shown after the four variable parts.
constexpr DisplayRow RmhLogicalRows[] = {
    {ZkRmh::DataLogicalLength, "DataLogicalLength", WriteRowNumber, nullptr},
    {ZkRmh::DataLogicalOffset, "DataLogicalOffset", WriteRowNumber, nullptr},
    {ZkRmh::DataLogicalOffset2, "DataLogicalOffset2", WriteRowNumber, nullptr},
};

// Reason is named through WriteReason, and PutApplType through the Constant_ApplType table carried
// in the row.
constexpr DisplayRow DlhRows[] = {
    {ZkDlh::Version, "Version", WriteRowNumber, nullptr},
    {ZkDlh::Reason, "Reason", WriteReason, nullptr},
    {ZkDlh::DestQName, "DestQName", WriteRowChars, nullptr},
    {ZkDlh::DestQMgrName, "DestQMgrName", WriteRowChars, nullptr},
    {ZkDlh::Encoding, "Encoding", WriteRowEncoding, nullptr},
    {ZkDlh::CodedCharSetId, "CodedCharSetId", WriteRowCcsid, nullptr},
    {ZkDlh::Format, "Format", WriteRowFormat, nullptr},
    {ZkDlh::PutApplType, "PutApplType", WriteRowNameOrNumber, Constant_ApplType},
    {ZkDlh::PutApplName, "PutApplName", WriteRowChars, nullptr},
    {ZkDlh::PutDate, "PutDate", WriteRowChars, nullptr},
    {ZkDlh::PutTime, "PutTime", WriteRowChars, nullptr},
};

// StrucLength is only displayed here; the offset line and the walk use the fixed ZkMde::Length.
constexpr DisplayRow MdeRows[] = {
    {ZkMde::Version, "Version", WriteRowNumber, nullptr},
    {ZkMde::StrucLength, "StrucLength", WriteRowNumber, nullptr},
    {ZkMde::Encoding, "Encoding", WriteRowEncoding, nullptr},
    {ZkMde::CodedCharSetId, "CodedCharSetId", WriteRowCcsid, nullptr},
    {ZkMde::Format, "Format", WriteRowFormat, nullptr},
    {ZkMde::Flags, "Flags", WriteRowNumber, nullptr},
    {ZkMde::GroupId, "GroupId", WriteRowHex, nullptr},
    {ZkMde::MsgSeqNumber, "MsgSeqNumber", WriteRowNumber, nullptr},
    {ZkMde::Offset, "Offset", WriteRowNumber, nullptr},
    {ZkMde::MsgFlags, "MsgFlags", WriteMsgFlags, nullptr},
    {ZkMde::OriginalLength, "OriginalLength", WriteRowNumber, nullptr},
};

// A version above these only adds an unknown-version line, and the header is still shown. The
// descriptor extension accepts version 2; the other headers accept version 1.
constexpr std::int32_t HighestVersion = 1;
constexpr std::int32_t HighestMdeVersion = 2;

// A chain header read in the walk's encoding, or nothing when its fixed
// part does not fit in what may be read.
ZkImage ChainHeaderImage(const CommonArea* area, const void* header, std::int64_t remaining, std::int32_t encoding,
                         std::size_t fixedLength) {
    // available is the remaining length cut down by ParsedAvailableLength. So with remaining 200
    // and a limit of 40, a header whose fixed part is longer than 40 yields no image. The image
    // spans all available bytes, not just the fixed part, so the variable parts and records behind
    // it can be read.
    const std::int64_t available = ParsedAvailableLength(area, remaining);
    if (header == nullptr || available < static_cast<std::int64_t>(fixedLength)) {
        // Callers test for this null Data.
        return ZkImage{nullptr, 0, false, false};
    }
    return ZkEncodedImage(area, header, available, encoding);
}

void ReportVersionAbove(CommonArea* area, const ZkImage& image, std::int32_t highest, const char* label) {
    // Version is read through the common version field, in the image's byte order.
    const std::int32_t version = image.Int(ZkVersionField);
    if (version > highest) {
        ShowUnknownStructureVersion(area, label, version);
    }
}

// The format and encoding of what follows the header. The header's image
// holds its fixed part, Format within it; the test says so to the
// compiler, which otherwise sees a copy that might run past the image.
void HandOn(const ZkImage& image, const ZkField& format, const ZkField& encodingField, char* nextFormat,
            std::int32_t* encoding) {
    // When Format does not fit, nextFormat and *encoding keep whatever the caller put there.
    if (!image.HasBytes(image.Offset(format), ZkMd::FormatLength)) {
        return;
    }
    std::memcpy(nextFormat, image.At(format), ZkMd::FormatLength);
    *encoding = image.Int(encodingField);
}

// The end of count records of a length from an offset, exactly.
std::int64_t RecordsEnd(std::int32_t offset, std::int32_t count, std::int32_t length) {
    // Both factors are widened to 64 bits before the multiply. So offset 0x7FFFFFFF with count 2
    // and length 100 gives 2147483847 exactly, and offset 48, count 3, length 96 gives 336.
    return static_cast<std::int64_t>(offset) + static_cast<std::int64_t>(count) * length;
}

// The object and put-message records of a distribution header that end
// within what may be read; the result is the header's occupied length.
std::int64_t ShowDistributionRecords(CommonArea* area, const ZkImage& image, std::int64_t offset,
                                     std::int64_t occupied) {
    // When there are no records (count 0 or negative), the occupied length stays at StrucLength.
    const std::int32_t count = image.Int(ZkDh::RecsPresent);
    if (count <= 0) {
        return occupied;
    }
    // image.Length is what ChainHeaderImage allowed from the header's start, so offsets here are
    // relative to the header.
    const auto available = static_cast<std::int64_t>(image.Length);
    const std::int32_t objectOffset = image.Int(ZkDh::ObjectRecOffset);
    // occupied grows to the end of the object records when they reach past StrucLength. They are
    // shown only when everything up to that end can be read: with StrucLength 48, offset 48 and
    // count 2, that needs 48 + 2 * ObjectRecordLength bytes.
    if (objectOffset > 0) {
        const std::int64_t end = RecordsEnd(objectOffset, count, ZkOd::ObjectRecordLength);
        occupied = end > occupied ? end : occupied;
        if (available >= occupied) {
            ShowParsedValueOffset(area, offset + objectOffset, end - objectOffset, "ZKDH -> ZKOR (Object record)");
            ShowParsedZkor(area, image.Data + objectOffset, available - objectOffset, count);
        }
    }
    // The put-message record length depends on which fields PutMsgRecFields holds, as
    // CalculateZkpmrUnitLength works it out. A zero length or offset skips these records.
    const std::int32_t fields = image.Int(ZkDh::PutMsgRecFields);
    const std::int32_t recordLength = CalculateZkpmrUnitLength(fields);
    const std::int32_t putOffset = image.Int(ZkDh::PutMsgRecOffset);
    if (putOffset >= 1 && recordLength >= 1) {
        const std::int64_t end = RecordsEnd(putOffset, count, recordLength);
        occupied = end > occupied ? end : occupied;
        // The test uses the running maximum, so the put records show only when the end of the
        // object records also fits.
        if (available >= occupied) {
            ShowParsedValueOffset(area, offset + putOffset, end - putOffset, "ZKDH -> ZKPMR (Put message record)");
            ShowParsedZkpmr(area, image.Data + putOffset, available - putOffset, count, fields);
        }
    }
    // The walk advances by this maximum of StrucLength and both record ends, which can exceed
    // StrucLength.
    return occupied;
}

}  // namespace

// Read in the byte order its Version shows, and nothing is shown unless Version lies within
// length. It hands on no format; the caller reads the descriptor that follows it.
void ShowParsedZkxqh(CommonArea* area, const void* header, std::int64_t length) {
    if (area == nullptr) {
        return;
    }
    const ZkImage image = ZkVersionOrderImage(area, header, length);
    if (!image.Has(ZkXqh::Version)) {
        return;
    }
    ReportVersionAbove(area, image, HighestVersion, "ZKXQH");
    ShowDisplayRows(area, image, 1, nullptr, XqhRows);
}

std::int64_t ShowParsedZKDH(CommonArea* area, char* nextFormat, std::int32_t* encoding, const void* header,
                            std::int64_t remaining, std::int64_t offset) {
    // *encoding is the encoding handed on by the structure before this header.
    const ZkImage image = ChainHeaderImage(area, header, remaining, *encoding, ZkDh::Length);
    if (image.Data == nullptr) {
        return 0;
    }
    ReportVersionAbove(area, image, HighestVersion, "ZKDH");
    const std::int32_t strucLength = image.Int(ZkDh::StrucLength);
    // The offset line uses StrucLength as the header claims it, not the fixed ZkDh::Length.
    ShowParsedValueOffset(area, offset, strucLength, "ZKDH (Distribution header)");
    ShowDisplayRows(area, image, 1, nullptr, DhRows);
    const std::int64_t occupied = ShowDistributionRecords(area, image, offset, strucLength);
    // The hand-on comes after the display, so this header was read in the previous structure's
    // encoding, not its own.
    HandOn(image, ZkDh::Format, ZkDh::Encoding, nextFormat, encoding);
    return occupied;
}

std::int64_t ShowParsedZKRMH(CommonArea* area, char* nextFormat, std::int32_t* encoding, const void* header,
                             std::int64_t remaining, std::int64_t offset) {
    const ZkImage image = ChainHeaderImage(area, header, remaining, *encoding, ZkRmh::Length);
    if (image.Data == nullptr) {
        return 0;
    }
    ReportVersionAbove(area, image, HighestVersion, "ZKRMH");
    const std::int32_t strucLength = image.Int(ZkRmh::StrucLength);
    ShowParsedValueOffset(area, offset, strucLength, "ZKRMH (Reference message header)");
    ShowDisplayRows(area, image, 1, nullptr, RmhRows);
    // Each part is bounded by image.Length, the bytes that may be read from the header's start.
    for (const RmhPart& part : RmhParts) {
        ShowOneZKRMHData(area, image.Data, part.Label, image.Int(part.LengthField), image.Int(part.OffsetField),
                         static_cast<std::int64_t>(image.Length));
    }
    ShowDisplayRows(area, image, 1, nullptr, RmhLogicalRows);
    HandOn(image, ZkRmh::Format, ZkRmh::Encoding, nextFormat, encoding);
    // The walk advances by StrucLength as the header claims it.
    return strucLength;
}

void ShowOneZKRMHData(CommonArea* area, const void* header, const char* label, std::int32_t length, std::int32_t offset,
                      std::int64_t available) {
    // A length or offset below 1 means the part is absent.
    if (length < 1 || offset < 1) {
        ShowFieldText(area, label, "(none)");
        return;
    }
    // The sum is taken in 64 bits. Offset 108 and length 40 against 140 readable bytes ends at
    // 148, so " ..." is shown in place of the bytes.
    if (header == nullptr || static_cast<std::int64_t>(offset) + length > available) {
        ShowFieldText(area, label, " ...");
        return;
    }
    const unsigned char* part = static_cast<const unsigned char*>(header) + offset;
    // Parts of up to 32 bytes go on one line; longer parts go over several lines.
    if (length <= 32) {
        ShowParsedHexValueSingleLine(area, label, part, length, false);
    } else {
        ShowParsedHexValueMultipleLines(area, label, part, length, false);
    }
}

void ShowParsedZKDLH(CommonArea* area, char* nextFormat, std::int32_t* encoding, const void* header,
                     std::int64_t remaining, std::int64_t offset) {
    const ZkImage image = ChainHeaderImage(area, header, remaining, *encoding, ZkDlh::Length);
    if (image.Data == nullptr) {
        return;
    }
    ReportVersionAbove(area, image, HighestVersion, "ZKDLH");
    // The offset line uses the fixed ZkDlh::Length, since this header has no StrucLength row here.
    ShowParsedValueOffset(area, offset, ZkDlh::Length, "ZKDLH (Dead-letter header)");
    ShowDisplayRows(area, image, 1, nullptr, DlhRows);
    HandOn(image, ZkDlh::Format, ZkDlh::Encoding, nextFormat, encoding);
}

void ShowParsedZKMDE(CommonArea* area, char* nextFormat, std::int32_t* encoding, const void* header,
                     std::int64_t remaining, std::int64_t offset) {
    const ZkImage image = ChainHeaderImage(area, header, remaining, *encoding, ZkMde::Length);
    if (image.Data == nullptr) {
        return;
    }
    // Versions up to 2 are accepted before the unknown-version line appears.
    ReportVersionAbove(area, image, HighestMdeVersion, "ZKMDE");
    ShowParsedValueOffset(area, offset, ZkMde::Length, "ZKMDE (ZKMD extension)");
    ShowDisplayRows(area, image, 1, nullptr, MdeRows);
    HandOn(image, ZkMde::Format, ZkMde::Encoding, nextFormat, encoding);
}
