// XML in message data, recognised by its angle brackets and shown a tag or
// a text a line, indented by nesting; and the version-2 rules-and-
// formatting header, whose folders are shown as XML.
#include <cstdint>
#include <cstring>

#include "aextShowParsed.h"
#include "aextShowParsedMsgContents.h"

namespace {

constexpr std::int32_t IndentStep = 2;

bool BeyondLimit(const CommonArea* area, std::int64_t offset) {
    const std::int32_t limit = area->ParmValue.ShowMaxLenParsedContent;
    return limit >= 0 && limit <= offset;
}

// The last significant byte (before trailing blanks and zero bytes) when it
// is '>' and not the first byte, else -1.
std::int64_t XmlEnd(const unsigned char* text, std::int64_t length) {
    std::int64_t end = length - 1;
    while (end > 0 && (text[end] == ' ' || text[end] == 0)) {
        --end;
    }
    return end > 0 && text[end] == '>' ? end : -1;
}

// Angle brackets alternate, beginning with '<' and ending with '>'. Tag
// names are not matched.
bool BracketsAlternate(const unsigned char* text, std::int64_t length) {
    int depth = 0;
    for (std::int64_t i = 0; i < length; ++i) {
        if (text[i] == '<' && ++depth == 2) {
            return false;
        }
        if (text[i] == '>' && --depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

// The indent counts the nesting in full, however deep; the text writer cuts
// it at the line length less 20.
void ShowIndented(CommonArea* area, std::int64_t indent, const unsigned char* text, std::int64_t length) {
    ShowTextStringDataRegardingMaximumLrecl(area, static_cast<std::int32_t>(indent < INT32_MAX ? indent : INT32_MAX),
                                            text, static_cast<std::int32_t>(length));
}

// Each tag and each text between tags from the first byte to end
// (inclusive) on lines of their own; a closing tag steps the indent back
// before it, an opening tag (not an empty-element tag) forward after it.
void ShowXmlLayout(CommonArea* area, const unsigned char* text, std::int64_t end) {
    std::int64_t indent = 0;
    std::int64_t i = 0;
    while (i <= end) {
        std::int64_t j = i;
        if (text[i] != '<') {
            while (j <= end && text[j] != '<') {
                ++j;
            }
            ShowIndented(area, indent, text + i, j - i);
            i = j;
            continue;
        }
        while (j < end && text[j] != '>') {
            ++j;
        }
        const bool closing = j > i && text[i + 1] == '/';
        if (closing && indent >= IndentStep) {
            indent -= IndentStep;
        }
        ShowIndented(area, indent, text + i, j - i + 1);
        const bool empty = text[j] == '>' && j - 1 > i && text[j - 1] == '/';
        if (!closing && !empty) {
            indent += IndentStep;
        }
        i = j + 1;
    }
}

// ---- the version-2 rules-and-formatting header -----------------------------------------------

constexpr DisplayRow Hrf2Rows[] = {
    {ZkHeaderCommon::Version, "Version", WriteRowNumber, nullptr},
    {ZkHeaderCommon::StrucLength, "StrucLength", WriteRowNumber, nullptr},
    {ZkHeaderCommon::Encoding, "Encoding", WriteRowEncoding, nullptr},
    {ZkHeaderCommon::CodedCharSetId, "CodedCharSetId", WriteRowCcsid, nullptr},
    {ZkHeaderCommon::Format, "Format", WriteRowFormat, nullptr},
    {ZkHeaderCommon::Flags, "Flags", WriteRowNumber, nullptr},
    {ZkHrf2::NameValueCCSID, "NameValueCCSID", WriteRowCcsid, nullptr},
};

// The folders between the fixed part and StrucLength (all of them within
// the image): each as XML or left to the hexadecimal dump.
void ShowFolders(CommonArea* area, const ZkImage& image, std::int64_t strucLength, std::int64_t offset) {
    constexpr auto lengthSize = static_cast<std::int64_t>(ZkHrf2::FolderLengthSize);
    std::int64_t rest = strucLength - static_cast<std::int64_t>(ZkHrf2::Length);
    auto position = static_cast<std::int64_t>(ZkHrf2::Length);
    for (;;) {
        const std::int32_t folderLength = image.IntAt(static_cast<std::size_t>(position));
        const std::int64_t room = rest - lengthSize;
        const std::int64_t dataOffset = offset + position + lengthSize;
        if (folderLength < 0 || folderLength > room) {
            ShowParsedGeneralData(area, room, dataOffset);
            return;
        }
        if (ShowParsedXml(area, image.Data + position + lengthSize, folderLength, dataOffset, "XML data in ZKHRF2") ==
            0) {
            ShowParsedGeneralData(area, folderLength, dataOffset);
        }
        rest = room - folderLength;
        if (rest <= lengthSize - 1) {
            return;
        }
        position += lengthSize + folderLength;
    }
}

}  // namespace

int ShowParsedXml(CommonArea* area, const void* text, std::int32_t length, std::int64_t offset, const char* title) {
    const auto* bytes = static_cast<const unsigned char*>(text);
    if (area == nullptr || bytes == nullptr || BeyondLimit(area, offset)) {
        return 0;
    }
    if (length < 2 || bytes[0] != '<') {
        return 0;
    }
    std::int64_t end = XmlEnd(bytes, length);
    if (end < 0 || !BracketsAlternate(bytes, length)) {
        return 0;
    }
    const std::int32_t limit = area->ParmValue.ShowMaxLenParsedContent;
    if (limit >= 0) {
        const std::int64_t lastWithin = static_cast<std::int64_t>(limit) - offset - 1;
        if (lastWithin < end) {
            end = lastWithin;
        }
        if (end <= 0) {
            return 0;
        }
    }
    ShowParsedValueOffset(area, offset, length, title);
    ShowXmlLayout(area, bytes, end);
    return 1;
}

std::int64_t ShowParsedZKHRF2(CommonArea* area, char* nextFormat, std::int32_t* encoding, const void* header,
                              std::int64_t remaining, std::int64_t offset) {
    constexpr auto fixedLength = static_cast<std::int64_t>(ZkHrf2::Length);
    if (area == nullptr || header == nullptr || remaining < fixedLength) {
        return 0;
    }
    const ZkImage image = ZkEncodedImage(area, header, remaining, *encoding);
    const std::int32_t strucLength = image.Int(ZkHeaderCommon::StrucLength);
    if (strucLength < fixedLength) {
        return 0;
    }
    if (BeyondLimit(area, offset)) {
        return strucLength;
    }
    ShowParsedValueOffset(area, offset, strucLength, "ZKHRF2 (Rules and formatting header 2)");
    ShowDisplayRows(area, image, 1, nullptr, Hrf2Rows);
    if (remaining < strucLength) {
        return remaining;
    }
    if (BeyondLimit(area, offset + fixedLength - 1)) {
        return strucLength;
    }
    if (strucLength >= fixedLength + static_cast<std::int64_t>(ZkHrf2::FolderLengthSize)) {
        ShowFolders(area, image, strucLength, offset);
    }
    std::memcpy(nextFormat, image.At(ZkHeaderCommon::Format), ZkMd::FormatLength);
    *encoding = image.Int(ZkHeaderCommon::Encoding);
    return strucLength;
}
