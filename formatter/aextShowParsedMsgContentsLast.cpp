// The parts that end the header chain of message data and name nothing
// after them: the version-1 rules-and-formatting header with its name and
// value string, the trigger message and the embedded PCF header. Each is
// read in the encoding of the walk when it reaches it.
#include <cstdint>

#include "aextFormatterTables.h"
#include "aextShowCommonValues.h"
#include "aextShowParsed.h"
#include "aextShowParsedMsgContents.h"
#include "aextTraceFileIo.h"

namespace {

constexpr std::int32_t HighestVersion = 1;

constexpr DisplayRow HrfRows[] = {
    {ZkHeaderCommon::Version, "Version", WriteRowNumber, nullptr},
    {ZkHeaderCommon::StrucLength, "StrucLength", WriteRowNumber, nullptr},
    {ZkHeaderCommon::Encoding, "Encoding", WriteRowEncoding, nullptr},
    {ZkHeaderCommon::CodedCharSetId, "CodedCharSetId", WriteRowCcsid, nullptr},
    {ZkHeaderCommon::Format, "Format", WriteRowFormat, nullptr},
    {ZkHeaderCommon::Flags, "Flags", WriteRowNumber, nullptr},
};

constexpr DisplayRow TmRows[] = {
    {ZkTm::Version, "Version", WriteRowNumber, nullptr},
    {ZkTm::QName, "QName", WriteRowChars, nullptr},
    {ZkTm::ProcessName, "ProcessName", WriteRowChars, nullptr},
    {ZkTm::TriggerData, "TriggerData", WriteRowChars, nullptr},
    {ZkTm::ApplType, "ApplType", WriteRowName, Constant_ApplType},
    {ZkTm::ApplId, "ApplId", WriteRowChars, nullptr},
    {ZkTm::EnvData, "EnvData", WriteRowChars, nullptr},
    {ZkTm::UserData, "UserData", WriteRowChars, nullptr},
};

constexpr DisplayRow EphRows[] = {
    {ZkHeaderCommon::Version, "Version", WriteRowNumber, nullptr},
    {ZkHeaderCommon::StrucLength, "StrucLength", WriteRowNumber, nullptr},
    {ZkHeaderCommon::Encoding, "Encoding", WriteRowEncoding, nullptr},
    {ZkHeaderCommon::CodedCharSetId, "CodedCharSetId", WriteRowCcsid, nullptr},
    {ZkHeaderCommon::Format, "Format", WriteRowFormat, nullptr},
    {ZkHeaderCommon::Flags, "Flags", WriteRowName, Constant_EPH_Flags},
};

// The part read in the walk's encoding, or nothing when its fixed part
// does not fit in what may be read.
ZkImage LastPartImage(const CommonArea* area, const void* header, std::int64_t remaining, std::int32_t encoding,
                      std::size_t fixedLength) {
    const std::int64_t available = ParsedAvailableLength(area, remaining);
    if (header == nullptr || available < static_cast<std::int64_t>(fixedLength)) {
        return ZkImage{nullptr, 0, false, false};
    }
    return ZkEncodedImage(area, header, available, encoding);
}

// ---- the name and value string ---------------------------------------------------------------

// Bytes up to 0x20 separate the tokens, except inside double quotes.
constexpr bool IsSeparator(unsigned char byte) {
    return byte <= 0x20;
}

// One token as it stands, in pieces of at most 199 bytes; a control byte
// (one that a quoted token may hold) becomes '.', so that no token can
// begin a trace line of its own.
void WriteToken(CommonArea* area, const unsigned char* token, std::size_t length) {
    constexpr std::size_t PieceLength = 199;
    char piece[PieceLength];
    for (std::size_t done = 0; done < length;) {
        const std::size_t count = length - done < PieceLength ? length - done : PieceLength;
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char byte = token[done + i];
            piece[i] = byte < 0x20 || byte == 0x7F ? '.' : static_cast<char>(byte);
        }
        WriteTraceDataLength(area, piece, count);
        done += count;
    }
}

// The next token from *position, or false when only separators are left.
bool NextToken(const unsigned char* text, std::size_t length, std::size_t* position, std::size_t* start,
               std::size_t* end) {
    std::size_t i = *position;
    while (i < length && IsSeparator(text[i])) {
        ++i;
    }
    if (i >= length) {
        *position = length;
        return false;
    }
    *start = i;
    bool quoted = false;
    for (; i < length; ++i) {
        if (text[i] == '"') {
            quoted = !quoted;
        } else if (!quoted && IsSeparator(text[i])) {
            break;
        }
    }
    *end = i;
    *position = i;
    return true;
}

// Names and values in pairs, a pair a line: "|> name - value".
void ShowNameValueString(CommonArea* area, const unsigned char* text, std::size_t length) {
    std::size_t position = 0;
    std::size_t start = 0;
    std::size_t end = 0;
    while (NextToken(text, length, &position, &start, &end)) {
        WriteTraceData(area, "|> ");
        WriteToken(area, text + start, end - start);
        if (NextToken(text, length, &position, &start, &end)) {
            WriteTraceData(area, " - ");
            WriteToken(area, text + start, end - start);
        }
        WriteTraceData(area, "\n");
    }
}

}  // namespace

void ShowParsedZKHRF1(CommonArea* area, std::int32_t encoding, const void* header, std::int64_t remaining,
                      std::int64_t offset) {
    const ZkImage image = LastPartImage(area, header, remaining, encoding, ZkHrf::Length);
    if (image.Data == nullptr) {
        return;
    }
    ShowParsedValueOffset(area, offset, ZkHrf::Length, "ZKHRF (Rules and formatting header)");
    ShowDisplayRows(area, image, 1, nullptr, HrfRows);
    const std::int32_t strucLength = image.Int(ZkHeaderCommon::StrucLength);
    constexpr auto stringAt = static_cast<std::int64_t>(ZkHrf::NameValueString);
    ShowParsedValueOffset(area, offset + stringAt, static_cast<std::int64_t>(strucLength) - stringAt,
                          "NameValueString");
    const auto available = static_cast<std::int64_t>(image.Length);
    const std::int64_t stringEnd = strucLength < available ? strucLength : available;
    if (stringEnd > stringAt) {
        ShowNameValueString(area, image.Data + stringAt, static_cast<std::size_t>(stringEnd - stringAt));
    }
}

void ShowParsedZKTM(CommonArea* area, std::int32_t encoding, const void* header, std::int64_t remaining,
                    std::int64_t offset) {
    const ZkImage image = LastPartImage(area, header, remaining, encoding, ZkTm::Length);
    if (image.Data == nullptr) {
        return;
    }
    const std::int32_t version = image.Int(ZkTm::Version);
    if (version > HighestVersion) {
        ShowUnknownStructureVersion(area, "ZKTM", version);
    }
    ShowParsedValueOffset(area, offset, static_cast<std::int64_t>(image.Length), "ZKTM (Trigger message)");
    ShowDisplayRows(area, image, 1, nullptr, TmRows);
}

void ShowParsedZKEPH(CommonArea* area, std::int32_t encoding, const void* header, std::int64_t remaining,
                     std::int64_t offset) {
    const ZkImage image = LastPartImage(area, header, remaining, encoding, ZkEph::Length);
    if (image.Data == nullptr) {
        return;
    }
    const std::int32_t version = image.Int(ZkHeaderCommon::Version);
    if (version > HighestVersion) {
        ShowUnknownStructureVersion(area, "ZKEPH", version);
    }
    ShowParsedValueOffset(area, offset, static_cast<std::int64_t>(image.Length), "ZKEPH (Embedded PCF header)");
    ShowDisplayRows(area, image, 1, nullptr, EphRows);
}
