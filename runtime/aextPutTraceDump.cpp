// Hexadecimal dumps: a title line, then one row per 16 bytes with the
// offset, the bytes in hexadecimal and, optionally, the bytes as characters
// of the display CCSID; runs of identical rows fold into one line.
//
// The reformat utility rebuilds structures from these rows, so the columns
// are fixed: the hexadecimal part is always 45 characters and the
// character column always starts in the same place. A dump is one pass
// over the data with fixed buffers; each row is one write.
#include <cstdio>
#include <cstring>

#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextPutTraceData.h"
#include "aextReadLimits.h"
#include "aextRuntimeTables.h"
#include "aextShowCommonValues.h"
#include "aextTraceFileIo.h"
#include "zkExit.h"

namespace {

constexpr std::int32_t RowBytes = 16;
constexpr std::size_t HexPartLength = 45;
constexpr std::size_t OffsetDigits = 8;
// "|> " and four blanks: rows inside a parsed display.
constexpr const char* ParsedPrefix = "|>     ";
constexpr std::size_t ParsedPrefixLength = 7;

// The character shapes of the display CCSID (see CodeRangeMap).
constexpr int MapShapes = 10;
constexpr int MapPositions = 5;
constexpr std::uint8_t Allowed = 1;
constexpr std::uint8_t EndMark = 2;
constexpr int MaxHeld = MapPositions - 1;

// A row's characters: its 16 bytes and the bytes held over from the row
// before for a character completed at its start.
constexpr std::size_t CharColumnSize = RowBytes + MaxHeld + 4;
constexpr std::size_t RowTextSize = ParsedPrefixLength + HexPartLength + 2 + CharColumnSize + 2;

struct DumpRow {
    const CodeRangeMap* Map;
    bool Parsed;      // mode 1: prefix on every line
    bool ShowChars;   // the character column is written
    char Hex[HexPartLength];
    char Chars[CharColumnSize];
    std::size_t CharCount;
    std::uint8_t Held[MaxHeld];  // bytes of an unfinished character
    int HeldCount;
    int LastResult;
};

// The two upper-case digits of every byte value (the same digits as the
// runtime's digit tables), built at compile time.
struct HexPairTable {
    char Pairs[256][2];
};

constexpr HexPairTable MakeHexPairs() {
    HexPairTable table{};
    for (int value = 0; value < 256; ++value) {
        table.Pairs[value][0] = "0123456789ABCDEF"[value >> 4];
        table.Pairs[value][1] = "0123456789ABCDEF"[value & 0xF];
    }
    return table;
}

constexpr HexPairTable HexPairs = MakeHexPairs();

void StartRow(DumpRow* row, std::uint32_t offset) {
    std::memset(row->Hex, ' ', sizeof row->Hex);
    for (std::size_t i = 0; i < 4; ++i) {
        std::memcpy(row->Hex + 2 * i, HexPairs.Pairs[(offset >> (24 - 8 * i)) & 0xFF], 2);
    }
    row->Hex[OffsetDigits] = ':';
    row->CharCount = 0;
}

// Where byte j of a row goes: two digits in its group of four, a blank
// after each group.
constexpr std::size_t HexColumn(std::int32_t j) {
    return OffsetDigits + 1 + static_cast<std::size_t>(j / 4) * 9 + static_cast<std::size_t>(j % 4) * 2;
}



void AppendChars(DumpRow* row, const std::uint8_t* bytes, int count) {
    for (int i = 0; i < count && row->CharCount < sizeof row->Chars; ++i) {
        row->Chars[row->CharCount++] = static_cast<char>(bytes[i]);
    }
}

void AppendDots(DumpRow* row, int count) {
    for (int i = 0; i < count && row->CharCount < sizeof row->Chars; ++i) {
        row->Chars[row->CharCount++] = '.';
    }
}

// The first shape, in map order, that allows the held bytes at its first
// positions and the byte at the next one; -1 when none does.
int FindShape(const CodeRangeMap& map, const std::uint8_t* held, int heldCount, std::uint8_t byte) {
    for (int shape = 0; shape < MapShapes; ++shape) {
        if (map.Marks[shape][0][0] == EndMark) {
            break;
        }
        bool fits = map.Marks[shape][heldCount][byte] == Allowed;
        for (int p = 0; fits && p < heldCount; ++p) {
            fits = map.Marks[shape][p][held[p]] == Allowed;
        }
        if (fits) {
            return shape;
        }
    }
    return -1;
}

// Adds byte j of the row to the character column: a complete character is
// written whole, a lead byte is held until its character completes, and a
// byte that fits no shape shows (with the bytes held before it) as dots,
// never more dots than the row has bytes so far.
void AddCharacter(DumpRow* row, std::int32_t j, std::uint8_t byte) {
    int shape = FindShape(*row->Map, row->Held, row->HeldCount, byte);
    if (shape < 0) {
        int dots = row->HeldCount + 1;
        AppendDots(row, dots < j + 1 ? dots : j + 1);
        row->HeldCount = 0;
        return;
    }
    int next = row->HeldCount + 1;
    if (next >= MapPositions || row->Map->Marks[shape][next][0] == EndMark) {
        AppendChars(row, row->Held, row->HeldCount);
        AppendChars(row, &byte, 1);
        row->HeldCount = 0;
        return;
    }
    row->Held[row->HeldCount++] = byte;
}

void WriteText(CommonArea* area, DumpRow* row, const char* text, std::size_t length) {
    row->LastResult = WriteTraceDataLength(area, text, length);
}

// A row: prefix, hexadecimal part and, when shown, the character column.
// A full row whose last character continues on the next row closes with
// ">"; the last, partial row shows the held bytes as dots.
// Builds a row into out (room for RowTextSize bytes): prefix,
// hexadecimal part and, when shown, the character column. A full row whose
// last character continues on the next row closes with ">"; the last,
// partial row shows the held bytes as dots. Returns its length.
std::size_t BuildRow(char* out, const DumpRow* row, std::int32_t rowBytes) {
    char* next = out;
    if (row->Parsed) {
        std::memcpy(next, ParsedPrefix, ParsedPrefixLength);
        next += ParsedPrefixLength;
    }
    std::memcpy(next, row->Hex, sizeof row->Hex);
    next += sizeof row->Hex;
    if (row->ShowChars) {
        *next++ = ' ';
        *next++ = '[';
        std::memcpy(next, row->Chars, row->CharCount);
        next += row->CharCount;
        if (rowBytes < RowBytes) {
            std::int32_t dots = row->HeldCount < rowBytes ? row->HeldCount : rowBytes;
            std::memset(next, '.', static_cast<std::size_t>(dots));
            next += dots;
            *next++ = ']';
        } else {
            *next++ = row->HeldCount > 0 ? '>' : ']';
        }
    }
    *next++ = '\n';
    return static_cast<std::size_t>(next - out);
}

// A row goes straight into the write cache when it can, else through a
// buffer of its own.
void WriteRow(CommonArea* area, DumpRow* row, std::int32_t rowBytes) {
    if (char* out = ReserveTraceData(area, RowTextSize)) {
        row->LastResult = CommitTraceData(area, BuildRow(out, row, rowBytes));
        return;
    }
    char text[RowTextSize];
    WriteText(area, row, text, BuildRow(text, row, rowBytes));
}

void WriteFoldLine(CommonArea* area, DumpRow* row, std::uint32_t start, std::uint32_t end) {
    char text[RowTextSize];
    LineWriter line(text, sizeof text);
    if (row->Parsed) {
        line.Append(ParsedPrefix);
    }
    line.AppendHex(start, 8);
    line.AppendChar('-');
    line.AppendHex(end, 8);
    line.Append(" same as above\n");
    WriteText(area, row, line.Text(), line.Length());
}

// The hexadecimal digits and the character column of the count bytes of
// one row.
void FillRow(DumpRow* row, const std::uint8_t* bytes, std::int32_t count) {
    char* hex = row->Hex;
    if (count == RowBytes) {
        // A full row: four groups of four bytes at fixed places.
        for (std::size_t group = 0; group < 4; ++group) {
            char* digits = hex + OffsetDigits + 1 + group * 9;
            const std::uint8_t* four = bytes + group * 4;
            std::memcpy(digits, HexPairs.Pairs[four[0]], 2);
            std::memcpy(digits + 2, HexPairs.Pairs[four[1]], 2);
            std::memcpy(digits + 4, HexPairs.Pairs[four[2]], 2);
            std::memcpy(digits + 6, HexPairs.Pairs[four[3]], 2);
        }
    } else {
        for (std::int32_t j = 0; j < count; ++j) {
            std::memcpy(hex + HexColumn(j), HexPairs.Pairs[bytes[j]], 2);
        }
    }
    if (!row->ShowChars) {
        return;
    }
    // Bytes that are whole characters by themselves, while nothing is held:
    // the common case, copied without the shape search.
    std::int32_t j = 0;
    if (row->HeldCount == 0) {
        const std::uint8_t* single = row->Map->SingleByte;
        char* out = row->Chars + row->CharCount;
        while (j < count && single[bytes[j]] != 0) {
            out[j] = static_cast<char>(bytes[j]);
            ++j;
        }
        row->CharCount += static_cast<std::size_t>(j);
    }
    for (; j < count; ++j) {
        if (row->HeldCount == 0 && row->Map->SingleByte[bytes[j]] != 0) {
            row->Chars[row->CharCount++] = static_cast<char>(bytes[j]);
        } else {
            AddCharacter(row, j, bytes[j]);
        }
    }
}

// The rows of a dump of length bytes of which the first held are in bytes
// and the rest are zeros. A row that repeats the row before folds into a
// "same as above" line, but never the last row. Rows wholly held are read
// in place; the row that holds the last held bytes and the row after it
// come from a copy padded with zeros; every zero row after those folds
// but the last, so the run up to it is written without being visited.
void DumpRows(CommonArea* area, DumpRow* row, const std::uint8_t* bytes, std::int32_t held, std::int32_t length) {
    static constexpr std::uint8_t ZeroRow[RowBytes] = {};
    // The row index runs in 64 bits: the last row of a length near
    // INT32_MAX would step it past that.
    const std::int64_t whole = held / RowBytes * RowBytes;
    std::uint8_t tail[2 * RowBytes] = {};
    std::memcpy(tail, bytes + whole, static_cast<std::size_t>(held - whole));
    auto rowAt = [&](std::int64_t i) -> const std::uint8_t* {
        return i < whole ? bytes + i : i - whole < 2 * RowBytes ? tail + (i - whole) : ZeroRow;
    };
    const std::int64_t last = (static_cast<std::int64_t>(length) - 1) / RowBytes * RowBytes;
    bool folding = false;
    std::uint32_t foldStart = 0;
    std::uint32_t foldEnd = 0;
    for (std::int64_t i = 0; i < length; i += RowBytes) {
        const bool folds = i > 0 && i + RowBytes < length &&
                           (i - whole >= 2 * RowBytes || std::memcmp(rowAt(i), rowAt(i - RowBytes), RowBytes) == 0);
        if (folds) {
            foldStart = folding ? foldStart : static_cast<std::uint32_t>(i);
            folding = true;
            if (i - whole >= 2 * RowBytes) {
                // Zeros up to the last row.
                foldEnd = static_cast<std::uint32_t>(last) - 1;
                i = last - RowBytes;
            } else {
                foldEnd = static_cast<std::uint32_t>(i) + RowBytes - 1;
            }
            continue;
        }
        if (folding) {
            WriteFoldLine(area, row, foldStart, foldEnd);
            folding = false;
        }
        const auto count = static_cast<std::int32_t>(length - i < RowBytes ? length - i : RowBytes);
        StartRow(row, static_cast<std::uint32_t>(i));
        FillRow(row, rowAt(i), count);
        WriteRow(area, row, count);
    }
    if (folding) {
        WriteFoldLine(area, row, foldStart, foldEnd);
    }
}

// The title, when a label is given in mode 0, then the rows.
int PutHexDataRows(CommonArea* area, const char* label, const void* data, std::int32_t held, std::int32_t length,
                   std::uint8_t mode, std::uint32_t totalLength) {
    if (area == nullptr) {
        return -1;
    }
    DumpRow row{};
    row.Map = &area->CodeRange;
    row.Parsed = mode != 0;
    row.ShowChars = row.Parsed || area->ParmValue.ShowHexCharImage != 0;
    if (!row.Parsed && label != nullptr && label[0] != '\0') {
        row.LastResult = PutHexDataTitle(area, label, data, totalLength);
    }
    if (data == nullptr || length <= 0) {
        return row.LastResult;
    }
    DumpRows(area, &row, static_cast<const std::uint8_t*>(data), held < length ? held : length, length);
    return row.LastResult;
}

}  // namespace

std::size_t AddCharacterImage(const CodeRangeMap& map, CharacterImageState* state, const void* data,
                              std::size_t length, char* out) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::uint8_t* held = state->Held;
    std::size_t written = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t byte = bytes[i];
        const std::size_t heldCount = static_cast<std::size_t>(state->HeldCount);
        if (heldCount == 0 && map.SingleByte[byte] != 0) {
            out[written++] = static_cast<char>(byte);
            continue;
        }
        const int shape = FindShape(map, held, state->HeldCount, byte);
        if (shape < 0) {
            std::memset(out + written, '.', heldCount + 1);
            written += heldCount + 1;
            state->HeldCount = 0;
            continue;
        }
        const int next = state->HeldCount + 1;
        if (next >= MapPositions || map.Marks[shape][next][0] == EndMark) {
            std::memcpy(out + written, held, heldCount);
            written += heldCount;
            out[written++] = static_cast<char>(byte);
            state->HeldCount = 0;
            continue;
        }
        held[state->HeldCount++] = byte;
    }
    return written;
}

std::size_t EndCharacterImage(CharacterImageState* state, char* out) {
    const std::size_t count = static_cast<std::size_t>(state->HeldCount);
    std::memset(out, '.', count);
    state->HeldCount = 0;
    return count;
}

int PutHexDataLen(CommonArea* area, const char* label, const void* data, std::int32_t shownLength,
                  std::uint8_t mode, std::uint32_t totalLength) {
    return PutHexDataRows(area, label, data, shownLength, shownLength, mode, totalLength);
}

int PutHexDataZeroTail(CommonArea* area, const void* data, std::int32_t held, std::int32_t length) {
    return PutHexDataRows(area, "", data, held < 0 ? 0 : held, length, 0, 0);
}

int PutHexDataTitle(CommonArea* area, const char* label, const void* address, std::uint32_t totalLength) {
    char text[160];
    LineWriter line(text, sizeof text);
    line.AppendText(label);
    line.Append(":(");
    line.AppendUnsigned(totalLength);
    line.Append("=x");
    line.AppendHex(totalLength);
    line.Append(" bytes, Address ");
    char pointer[32];
    FormatPointerInHex(pointer, sizeof pointer, address, 0);
    line.Append(pointer);
    line.Append(")\n");
    return WriteTraceDataLength(area, line.Text(), line.Length());
}

int PutHexData(CommonArea* area, const char* label, const void* data, std::int32_t length, std::uint8_t mode) {
    return PutHexDataLen(area, label, data, length, mode, static_cast<std::uint32_t>(length));
}

void MaskSecretFields(unsigned char* copy, std::int32_t length, const SecretField* fields, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const SecretField& field = fields[i];
        if (length < 0 || field.Offset + field.Length > static_cast<std::size_t>(length)) {
            continue;
        }
        unsigned char* bytes = copy + field.Offset;
        bool holdsValue = false;
        for (std::size_t j = 0; j < field.Length && !holdsValue; ++j) {
            holdsValue = bytes[j] != ' ' && bytes[j] != 0;
        }
        if (holdsValue) {
            std::memset(bytes, '*', field.Length);
        }
    }
}

int PutHexCharvData(CommonArea* area, const char* label, const void* charv, const void* base) {
    if (area == nullptr) {
        return -1;
    }
    const void* data = LocateZkcharvData(charv, base);
    std::uint32_t length = charv != nullptr ? CalculateZkcharvDataLength(charv, data, base) : 0;
    if (length > static_cast<std::uint32_t>(MaxVariableStringLength)) {
        // Beyond what is read of an application's string: the title
        // states the length as passed, and nothing is read.
        return PutHexDataLen(area, label, data, 0, 0, length);
    }
    std::int32_t maxShown = area->ParmValue.ShowMaxLenCharv;
    if (maxShown >= 0 && length > static_cast<std::uint32_t>(maxShown)) {
        PutHexDataLen(area, label, data, maxShown, 0, length);
        char text[96];
        LineWriter line(text, sizeof text);
        line.Format("  (Shown only leading %u byte(s) ...)\n", static_cast<unsigned>(maxShown));
        return WriteTraceData(area, line.Text());
    }
    return PutHexDataLen(area, label, data, static_cast<std::int32_t>(length), 0, length);
}
