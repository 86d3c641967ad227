// The value writers of the parsed displays: field prefixes, numbers,
// option lists, Encoding and CCSID lines, character fields, hexadecimal
// values, version separators and the report of an unknown value; and the
// walk over the display rows of a structure.
#include "aextShowParsedFields.h"

#include <cstring>

#include "aextCommon.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextPutTraceData.h"
#include "aextShowCommonValues.h"
#include "aextTraceFileIo.h"

namespace {

// Every line of a structure display starts with this prefix, written by AppendFieldName and
// ShowDataVersion, so that the parsed lines stand apart from the dumps they follow.
constexpr const char* ParsedLinePrefix = "|> ";
// Shown in place of a hexadecimal value that is empty or all zero, but only when the caller asks
// for the null check.
constexpr const char* NullText = "(null)";
// A character field is written in pieces of at most this many bytes.
constexpr std::size_t StringPieceLength = 99;
// A version separator line is padded with dashes up to this many characters, prefix included; a
// longer line gets no padding.
constexpr std::size_t VersionLineWidth = 29;
// Bytes of a hexadecimal value shown on one line by the format select.
constexpr std::int32_t SingleLineHexMaximum = 32;

// Hands the text gathered so far to the trace output with its length and adds no line end, so one
// output line may be built from several calls.
void Write(CommonArea* area, const LineWriter& line) {
    WriteTraceDataLength(area, line.Text(), line.Length());
}

// A null name is taken as empty so that the value column still lines up after the padded name.
void AppendFieldName(LineWriter& line, const char* name) {
    line.Append(ParsedLinePrefix);
    line.AppendPadded(name != nullptr ? name : "", FieldNameWidth);
    line.Append(": ");
}

// Null and empty both count as no name: the number and hex writers then write only the value,
// continuing a line begun elsewhere, as WriteRowCoded does after ShowFieldName.
bool HasName(const char* name) {
    return name != nullptr && name[0] != '\0';
}

// A length of 0 counts as all zero; callers clear the length first when the bytes are null, so
// nothing is read through a null pointer.
bool AllZero(const unsigned char* bytes, std::int32_t length) {
    for (std::int32_t i = 0; i < length; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The character image is built into out and then passed through CopyShown in place; the count that
// AddCharacterImage returned is what the caller writes.
std::size_t AddDisplayCharacterImage(const CodeRangeMap& map, CharacterImageState* state, const void* data,
                                     std::size_t length, char* out) {
    const std::size_t written = AddCharacterImage(map, state, data, length, out);
    CopyShown(out, out, written);
    return written;
}

// ---- byte order ------------------------------------------------------------------

std::int32_t ZklongValueRegardingEncoding(std::int32_t value, std::int32_t encoding) {
    // A reversed encoding swaps the four bytes: 0x00000102 becomes 0x02010000.
    if (!ZkEncodingIsReversed(encoding)) {
        return value;
    }
    return static_cast<std::int32_t>(ZkReverse32(static_cast<std::uint32_t>(value)));
}

// The 64-bit counterpart: a reversed encoding swaps all eight bytes.
std::int64_t ZkInt64ValueRegardingEncoding(std::int64_t value, std::int32_t encoding) {
    if (!ZkEncodingIsReversed(encoding)) {
        return value;
    }
    return static_cast<std::int64_t>(ZkReverse64(static_cast<std::uint64_t>(value)));
}

// ---- value writers --------------------------------------------------------------------

void ShowFieldName(CommonArea* area, const char* name) {
    // Writes only the prefix and padded name, with no line end: the caller must write the value
    // and the line end, as WriteRowPointer and WriteRowCoded do.
    char text[FieldPrefixWidth + 128];
    LineWriter line(text, sizeof text);
    AppendFieldName(line, name);
    Write(area, line);
}

// count is shared across the calls for one field and must start at 0: the first text is written
// bare, each later one after " / ", so "A" then "B" gives "A / B".
void ShowAttributeDescription(CommonArea* area, int* count, const char* text) {
    if (*count > 0) {
        WriteTraceDataLength(area, " / ", 3);
    }
    WriteTraceData(area, text != nullptr ? text : "");
    ++*count;
}

void ShowFieldText(CommonArea* area, const char* name, const char* text) {
    char buffer[FieldPrefixWidth + 160];
    LineWriter line(buffer, sizeof buffer);
    AppendFieldName(line, name);
    line.AppendText(text);
    line.AppendChar('\n');
    Write(area, line);
}

namespace {

// With lineEnd false the caller may add more to the same line; a width of 0 is used by
// ShowFieldValueZklong and 6 by the fixed-length writers.
void ShowNumber(CommonArea* area, const char* name, long long value, std::size_t width, bool lineEnd) {
    char text[FieldPrefixWidth + 128];
    LineWriter line(text, sizeof text);
    if (HasName(name)) {
        AppendFieldName(line, name);
    }
    line.AppendSigned(value, width);
    if (lineEnd) {
        line.AppendChar('\n');
    }
    Write(area, line);
}

}  // namespace

void ShowFieldValueZklong(CommonArea* area, const char* name, std::int32_t value, bool lineEnd) {
    ShowNumber(area, name, value, 0, lineEnd);
}

void ShowFieldValueZklongFixedLen(CommonArea* area, const char* name, std::int32_t value, bool lineEnd) {
    ShowNumber(area, name, value, 6, lineEnd);
}

// The description is added in parentheses only when it is neither null nor empty.
void ShowFieldValueZkInt64FixedLen(CommonArea* area, const char* name, std::int64_t value,
                                   const char* description) {
    char text[FieldPrefixWidth + 200];
    LineWriter line(text, sizeof text);
    if (HasName(name)) {
        AppendFieldName(line, name);
    }
    line.AppendSigned(value, 6);
    if (HasName(description)) {
        line.Append(" (");
        line.Append(description);
        line.AppendChar(')');
    }
    line.AppendChar('\n');
    Write(area, line);
}

// The number is written unsigned, so a negative encoding shows as a large number; the line stays
// open for ShowParsedEncodingParts to finish.
void ShowParsedEncodingValue(CommonArea* area, std::int32_t encoding) {
    char text[FieldPrefixWidth + 16];
    LineWriter line(text, sizeof text);
    AppendFieldName(line, "Encoding");
    line.AppendUnsigned(static_cast<std::uint32_t>(encoding));
    line.AppendChar(' ');
    Write(area, line);
    ShowParsedEncodingParts(area, encoding);
}

void ShowParsedEncodingParts(CommonArea* area, std::int32_t encoding) {
    char text[128];
    LineWriter line(text, sizeof text);
    // The mark is written only when the value equals the area's host encoding exactly, all bits
    // included.
    if (encoding == AreaHostEncoding(area)) {
        line.Append("(Native encoding) ");
    }
    // Each of the three low nibbles is decoded on its own and higher bits are ignored: 0x222 gives
    // INTEGER_REVERSED / DECIMAL_REVERSED / FLOAT_IEEE_REVERSED, and 0x546 gives INTEGER_UNDEFINED
    // / DECIMAL_UNDEFINED / FLOAT_UNDEFINED.
    switch (encoding & 0xF) {
        case 0x1: line.Append("INTEGER_NORMAL"); break;
        case 0x2: line.Append("INTEGER_REVERSED"); break;
        default: line.Append("INTEGER_UNDEFINED"); break;
    }
    line.Append(" / ");
    switch (encoding & 0xF0) {
        case 0x10: line.Append("DECIMAL_NORMAL"); break;
        case 0x20: line.Append("DECIMAL_REVERSED"); break;
        default: line.Append("DECIMAL_UNDEFINED"); break;
    }
    line.Append(" / ");
    switch (encoding & 0xF00) {
        case 0x100: line.Append("FLOAT_IEEE_NORMAL"); break;
        case 0x200: line.Append("FLOAT_IEEE_REVERSED"); break;
        case 0x300: line.Append("FLOAT_K5T9"); break;
        case 0x400: line.Append("FLOAT_TNS"); break;
        default: line.Append("FLOAT_UNDEFINED"); break;
    }
    line.AppendChar('\n');
    Write(area, line);
}

// The CCSID number is followed by its name in parentheses, as SearchConstantCcsidString gives it;
// the line is always ended.
void ShowParsedCommonCcsid(CommonArea* area, const char* name, std::int32_t ccsid, bool fixedWidth) {
    char text[FieldPrefixWidth + 160];
    LineWriter line(text, sizeof text);
    if (HasName(name)) {
        AppendFieldName(line, name);
    }
    line.AppendSigned(ccsid, fixedWidth ? 6 : 0);
    line.Append(" (");
    line.AppendText(SearchConstantCcsidString(ccsid, 0));
    line.Append(")\n");
    Write(area, line);
}

void ShowFieldValueStringFixed(CommonArea* area, const char* name, const void* data, std::int32_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Null data or a length of 0 or less leaves only the name and the line end.
    std::size_t size = bytes != nullptr && length > 0 ? static_cast<std::size_t>(length) : 0;
    // Trailing blanks, line feeds and carriage returns are dropped, so a padded field "ABC  "
    // shows as ABC and an all-blank field as nothing.
    while (size > 0 && (bytes[size - 1] == ' ' || bytes[size - 1] == '\n' || bytes[size - 1] == '\r')) {
        --size;
    }
    char text[FieldPrefixWidth + StringPieceLength + 2];
    LineWriter line(text, sizeof text);
    AppendFieldName(line, name);
    // The field is written in pieces of 99 bytes on a single output line: 250 bytes go out as 99,
    // 99 and 52, and only the first piece carries the prefix.
    for (std::size_t start = 0; start < size; start += StringPieceLength) {
        const std::size_t count = size - start < StringPieceLength ? size - start : StringPieceLength;
        // A zero byte ends the piece's text; other bytes outside the
        // printable range become '.'.
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char byte = bytes[start + i];
            if (byte == 0) {
                break;
            }
            line.AppendChar(byte >= 0x20 && byte <= 0x7E ? static_cast<char>(byte) : '.');
        }
        Write(area, line);
        // The buffer is emptied after each piece so that the next one starts without the prefix.
        line = LineWriter(text, sizeof text);
    }
    line.AppendChar('\n');
    Write(area, line);
}

void ShowFieldValueMasked(CommonArea* area, const char* name, const void* data, std::int64_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    const std::int64_t size = bytes != nullptr && length > 0 ? length : 0;
    bool holdsValue = false;
    // The scan stops at the first byte that is neither a blank nor a zero byte.
    for (std::int64_t i = 0; i < size && !holdsValue; ++i) {
        holdsValue = bytes[i] != ' ' && bytes[i] != 0;
    }
    char text[FieldPrefixWidth + 8];
    LineWriter line(text, sizeof text);
    AppendFieldName(line, name);
    Write(area, line);
    // The asterisks count the whole field, not its text: a 32-byte field holding three letters and
    // blanks shows 32 asterisks.
    if (holdsValue) {
        constexpr std::int64_t Piece = 64;
        char stars[Piece];
        std::memset(stars, '*', sizeof stars);
        // Asterisks go out from a 64-byte buffer in turns: a 100-byte field writes 64, then 36.
        for (std::int64_t left = size; left > 0; left -= Piece) {
            WriteTraceDataLength(area, stars, static_cast<std::size_t>(left < Piece ? left : Piece));
        }
    }
    WriteTraceDataLength(area, "\n", 1);
}

void ShowParsedHexValueSingleLine(CommonArea* area, const char* name, const void* data, std::int32_t length,
                                  bool nullCheck) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Null data with a positive length is shown as empty, so no byte is read.
    if (bytes == nullptr && length > 0) {
        length = 0;
    }
    char head[FieldPrefixWidth + 8];
    LineWriter prefix(head, sizeof head);
    if (HasName(name)) {
        AppendFieldName(prefix, name);
    }
    // With the null check an empty or all-zero value shows "(null)" and nothing else; without it
    // an empty value shows the prefix followed by an empty "  []".
    if (nullCheck && (length < 1 || AllZero(bytes, length))) {
        prefix.Append(NullText);
        prefix.AppendChar('\n');
        Write(area, prefix);
        return;
    }
    Write(area, prefix);
    // The value is written in slices, so that a long one needs no large
    // buffer: digits first, then the character image.
    constexpr std::int32_t Slice = 64;
    // Room for one slice: two digits per byte, a blank after every fourth byte, and some spare.
    char text[Slice * 2 + Slice / 4 + 8];
    for (std::int32_t start = 0; start < length; start += Slice) {
        const std::int32_t count = length - start < Slice ? length - start : Slice;
        LineWriter line(text, sizeof text);
        for (std::int32_t i = 0; i < count; ++i) {
            line.AppendHex(bytes[start + i], 2);
            // The blank after every fourth byte counts from the start of the whole value, not of
            // the slice, and none follows the last byte: 8 bytes give 01020304 05060708.
            if ((start + i) % 4 == 3 && start + i + 1 < length) {
                line.AppendChar(' ');
            }
        }
        Write(area, line);
    }
    WriteTraceDataLength(area, "  [", 3);
    // The state is carried from slice to slice so the character image runs on across slice
    // borders; EndCharacterImage writes what remains of it at the end.
    CharacterImageState state{};
    char image[Slice + 8];
    for (std::int32_t start = 0; start < length; start += Slice) {
        const std::int32_t count = length - start < Slice ? length - start : Slice;
        const std::size_t written =
            AddDisplayCharacterImage(area->CodeRange, &state, bytes + start, static_cast<std::size_t>(count), image);
        WriteTraceDataLength(area, image, written);
    }
    WriteTraceDataLength(area, image, EndCharacterImage(&state, image));
    WriteTraceDataLength(area, "]\n", 2);
}

void ShowParsedHexValueMultipleLines(CommonArea* area, const char* name, const void* data, std::int32_t length,
                                     bool nullCheck) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    char text[FieldPrefixWidth + 8];
    LineWriter line(text, sizeof text);
    AppendFieldName(line, name);
    // Null data or a length under 1 is empty: with the null check it shows "(null)", without it
    // only the name line is written and no dump.
    const bool empty = bytes == nullptr || length < 1;
    if (nullCheck && (empty || AllZero(bytes, length))) {
        line.Append(NullText);
        line.AppendChar('\n');
        Write(area, line);
        return;
    }
    // The name line is ended and PutHexData writes the dump on the lines below it.
    line.AppendChar('\n');
    Write(area, line);
    if (!empty) {
        PutHexData(area, "", bytes, length, 1);
    }
}

void ShowParsedHexValueFormatSelect(CommonArea* area, const char* name, const void* data, std::int32_t length) {
    // Up to 32 bytes stay on the name's line, more go to a dump below it: 24 bytes take one line,
    // 40 take several.
    if (length <= SingleLineHexMaximum) {
        ShowParsedHexValueSingleLine(area, name, data, length, true);
    } else {
        ShowParsedHexValueMultipleLines(area, name, data, length, true);
    }
}

void ShowZKHMSG(CommonArea* area, const char* name, const void* handle) {
    // A handle is read as 8 bytes; a null pointer gives a length of 0 and therefore "(null)".
    ShowParsedHexValueSingleLine(area, name, handle, handle != nullptr ? 8 : 0, true);
}

void ShowDataVersion(CommonArea* area, const char* label, std::int32_t version) {
    char text[VersionLineWidth + 96];
    LineWriter line(text, sizeof text);
    line.Append(ParsedLinePrefix);
    line.Append("--- ");
    line.AppendText(label);
    line.Append(" version ");
    line.AppendSigned(version);
    // "|> --- CD version 2" is 19 characters, so 10 dashes fill it out to 29.
    if (line.Length() < VersionLineWidth) {
        line.AppendRepeated('-', VersionLineWidth - line.Length());
    }
    line.AppendChar('\n');
    Write(area, line);
}

void ShowUnknownAttribute(CommonArea* area, const char* label, std::int32_t value) {
    constexpr const char* BoxLine = "|**********************************\n";
    const char* text = label != nullptr ? label : "";
    char hex[16];
    LineWriter hexText(hex, sizeof hex);
    // The value is shown as 8 hexadecimal digits of its unsigned form: -1 becomes 0xFFFFFFFF.
    hexText.AppendHex(static_cast<std::uint32_t>(value), 8);
    // Message 3101 is reported with the label and value before the boxed line is written into the
    // trace.
    PutMessage(area, 3101, 0, text, value);
    char buffer[160];
    LineWriter line(buffer, sizeof buffer);
    line.Append("|* Unknown : ");
    line.Append(text);
    line.Append(" 0x");
    line.Append(hexText.Text());
    line.AppendChar('\n');
    WriteTraceData(area, BoxLine);
    Write(area, line);
    WriteTraceData(area, BoxLine);
    // The flag is only ever set here, never cleared, so it marks that at least one unknown value
    // was met.
    area->UnknownAttributeFlag = 1;
}

// The pointer is shown in the image's word width: all 8 bytes for a wide image, otherwise only its
// low 32 bits; nullFlag is passed on unchanged.
void ShowImagePointer(CommonArea* area, const ZkImage& image, const ZkField& field, std::uint8_t nullFlag) {
    const std::uint64_t value = image.PointerValue(field);
    if (image.Wide) {
        Show8ByteIntegerInHex(area, value, nullFlag);
    } else {
        Show4ByteIntegerInHex(area, static_cast<std::uint32_t>(value), nullFlag);
    }
}

bool GetInputPending(const CommonArea* area) {
    constexpr std::int32_t FunctionGet = 10;
    constexpr std::int32_t FunctionDataConvOnGet = 11;
    constexpr std::int32_t ReasonBefore = 1;
    constexpr std::int32_t ReasonAfter = 2;
    constexpr std::int32_t CompCodeFailed = 2;
    const std::int32_t function = area->CurrentFunction;
    const std::int32_t reason = area->CurrentExitReason;
    // True before a get or a data conversion on get, and also after a get whose completion code is
    // the failed one; every other case is false.
    if ((function == FunctionGet || function == FunctionDataConvOnGet) && reason == ReasonBefore) {
        return true;
    }
    return function == FunctionGet && reason == ReasonAfter && area->CurrentCompCode == CompCodeFailed;
}

// A linear walk that stops at the end row, whose own label is never returned; the first matching
// row wins and a value without a row gives null.
const char* SearchConstantIntKnown(std::int32_t value, const ConstantIntEntry* table) {
    for (const ConstantIntEntry* row = table; row->Value != TableEndValue; ++row) {
        if (row->Value == value) {
            return row->Name;
        }
    }
    return nullptr;
}

// ---- structure displays from rows ---------------------------------------------------

std::size_t ShowDisplayRows(CommonArea* area, const ZkImage& image, std::int32_t version, const char* label,
                            const DisplayRow* rows, std::size_t count) {
    // Stops at the first row of a version above the given one or whose field is not wholly inside
    // the image, and returns how many rows were shown; rows must therefore be in ascending version
    // order, or later rows of an allowed version are lost. ShowParsedZkcsp compares this count
    // with its row count.
    std::int32_t shownVersion = 1;
    for (std::size_t i = 0; i < count; ++i) {
        const DisplayRow& row = rows[i];
        // The fields of the first version are shown whatever the Version
        // says (a Version of 0 still has them); later ones only from
        // their version on.
        if ((row.Field.Version > 1 && row.Field.Version > version) || !image.Has(row.Field)) {
            return i;
        }
        // A separator is written each time the version rises past the highest shown so far,
        // starting above 1: a version 2 image shows its version 1 rows, then "--- label version 2"
        // before its first version 2 row; a null label writes no separators.
        if (row.Field.Version > shownVersion) {
            shownVersion = row.Field.Version;
            if (label != nullptr) {
                ShowDataVersion(area, label, shownVersion);
            }
        }
        row.Write(area, image, row);
    }
    return count;
}

void WriteRowNumber(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    ShowFieldValueZklong(area, row.Name, image.Int(row.Field), true);
}

void WriteRowFixedNumber(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    ShowFieldValueZklongFixedLen(area, row.Name, image.Int(row.Field), true);
}

// The field's bytes and size are passed as they are, so trimming and the masking of unprintable
// bytes happen in ShowFieldValueStringFixed.
void WriteRowChars(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    ShowFieldValueStringFixed(area, row.Name, image.At(row.Field), static_cast<std::int32_t>(image.Size(row.Field)));
}

void WriteRowHex(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    ShowParsedHexValueSingleLine(area, row.Name, image.At(row.Field), static_cast<std::int32_t>(image.Size(row.Field)),
                                 true);
}

void WriteRowHexSelect(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    ShowParsedHexValueFormatSelect(area, row.Name, image.At(row.Field),
                                   static_cast<std::int32_t>(image.Size(row.Field)));
}

void WriteRowCcsid(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    ShowParsedCommonCcsid(area, row.Name, image.Int(row.Field), false);
}

void WriteRowEncoding(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    ShowParsedEncodingValue(area, image.Int(row.Field));
}

void WriteRowFormat(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    ShowParsedMsgFormat(area, image.At(row.Field));
}

void WriteRowHandle(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    ShowZKHMSG(area, row.Name, image.At(row.Field));
}

// The name, then the pointer in the image's word width with a null flag of 1, then the line end
// written here.
void WriteRowPointer(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    ShowFieldName(area, row.Name);
    ShowImagePointer(area, image, row.Field, 1);
    WriteTraceDataLength(area, "\n", 1);
}

void WriteRowNameOrNumber(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    const std::int32_t value = image.Int(row.Field);
    const char* name = SearchConstantInt(value, row.Table);
    // A text starting with '(' is taken as no name and the number is written instead.
    if (name[0] == '(') {
        ShowFieldValueZklong(area, row.Name, value, true);
    } else {
        ShowFieldText(area, row.Name, name);
    }
}

void WriteRowName(CommonArea* area, const ZkImage& image, const DisplayRow& row) {
    // Whatever SearchConstantInt returns for the value is written as the field's text, with no
    // separate unknown report.
    ShowFieldText(area, row.Name, SearchConstantInt(image.Int(row.Field), row.Table));
}
