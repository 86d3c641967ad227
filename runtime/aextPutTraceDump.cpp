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

void StartRow(DumpRow* row, std::uint32_t offset) {
    std::memset(row->Hex, ' ', sizeof row->Hex);
    for (std::size_t i = 0; i < OffsetDigits; ++i) {
        row->Hex[OffsetDigits - 1 - i] = "0123456789ABCDEF"[(offset >> (4 * i)) & 0xF];
    }
    row->Hex[OffsetDigits] = ':';
    row->CharCount = 0;
}

// Byte j of the row: two digits in its group of four, a blank after each
// group.
void PutHexDigits(DumpRow* row, std::int32_t j, std::uint8_t byte) {
    std::size_t column = OffsetDigits + 1 + static_cast<std::size_t>(j / 4) * 9 + static_cast<std::size_t>(j % 4) * 2;
    row->Hex[column] = static_cast<char>(GraphicHexUpper4Bits[byte]);
    row->Hex[column + 1] = static_cast<char>(GraphicHexLower4Bits[byte]);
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
void WriteRow(CommonArea* area, DumpRow* row, std::int32_t rowBytes) {
    char text[RowTextSize];
    LineWriter line(text, sizeof text);
    if (row->Parsed) {
        line.Append(ParsedPrefix);
    }
    line.Append(std::string_view(row->Hex, sizeof row->Hex));
    if (row->ShowChars) {
        line.Append(" [");
        line.Append(std::string_view(row->Chars, row->CharCount));
        if (rowBytes < RowBytes) {
            line.AppendRepeated('.', static_cast<std::size_t>(row->HeldCount < rowBytes ? row->HeldCount : rowBytes));
            line.AppendChar(']');
        } else {
            line.AppendChar(row->HeldCount > 0 ? '>' : ']');
        }
    }
    line.AppendChar('\n');
    WriteText(area, row, line.Text(), line.Length());
}

void WriteFoldLine(CommonArea* area, DumpRow* row, std::uint32_t start, std::uint32_t end) {
    char text[RowTextSize];
    LineWriter line(text, sizeof text);
    if (row->Parsed) {
        line.Append(ParsedPrefix);
    }
    line.Format("%08X-%08X same as above\n", static_cast<unsigned>(start), static_cast<unsigned>(end));
    WriteText(area, row, line.Text(), line.Length());
}

void WriteTitle(CommonArea* area, DumpRow* row, const char* label, const void* data, std::uint32_t totalLength) {
    char pointer[32];
    FormatPointerInHex(pointer, sizeof pointer, data, 0);
    char text[96];
    LineWriter line(text, sizeof text);
    line.Format(":(%u=x%X bytes, Address ", static_cast<unsigned>(totalLength), static_cast<unsigned>(totalLength));
    line.Append(pointer);
    line.Append(")\n");
    WriteTraceData(area, label);
    WriteText(area, row, line.Text(), line.Length());
}

// True when the row at i repeats the row before and is not the last row.
bool RowFolds(const std::uint8_t* bytes, std::int32_t i, std::int32_t length) {
    return i > 0 && static_cast<std::int64_t>(i) + RowBytes < length &&
           std::memcmp(bytes + i, bytes + i - RowBytes, RowBytes) == 0;
}

void DumpRows(CommonArea* area, DumpRow* row, const std::uint8_t* bytes, std::int32_t length) {
    bool folding = false;
    std::uint32_t foldStart = 0;
    std::uint32_t foldEnd = 0;
    for (std::int32_t i = 0; i < length; ++i) {
        std::int32_t j = i % RowBytes;
        if (j == 0) {
            if (RowFolds(bytes, i, length)) {
                foldStart = folding ? foldStart : static_cast<std::uint32_t>(i);
                foldEnd = static_cast<std::uint32_t>(i) + RowBytes - 1;
                folding = true;
                i += RowBytes - 1;
                continue;
            }
            if (folding) {
                WriteFoldLine(area, row, foldStart, foldEnd);
                folding = false;
            }
            StartRow(row, static_cast<std::uint32_t>(i));
        }
        PutHexDigits(row, j, bytes[i]);
        if (row->ShowChars) {
            AddCharacter(row, j, bytes[i]);
        }
        if (j == RowBytes - 1) {
            WriteRow(area, row, RowBytes);
        }
    }
    if (folding) {
        WriteFoldLine(area, row, foldStart, foldEnd);
    }
    if (length % RowBytes != 0) {
        WriteRow(area, row, length % RowBytes);
    }
}

}  // namespace

int PutHexDataLen(CommonArea* area, const char* label, const void* data, std::int32_t shownLength,
                  std::uint8_t mode, std::uint32_t totalLength) {
    if (area == nullptr) {
        return -1;
    }
    DumpRow row{};
    row.Map = &area->CodeRange;
    row.Parsed = mode != 0;
    row.ShowChars = row.Parsed || area->ParmValue.ShowHexCharImage != 0;
    if (!row.Parsed && label != nullptr && label[0] != '\0') {
        WriteTitle(area, &row, label, data, totalLength);
    }
    if (data == nullptr || shownLength <= 0) {
        return row.LastResult;
    }
    DumpRows(area, &row, static_cast<const std::uint8_t*>(data), shownLength);
    return row.LastResult;
}

int PutHexData(CommonArea* area, const char* label, const void* data, std::int32_t length, std::uint8_t mode) {
    return PutHexDataLen(area, label, data, length, mode, static_cast<std::uint32_t>(length));
}

int PutHexCharvData(CommonArea* area, const char* label, const void* charv, const void* base) {
    if (area == nullptr) {
        return -1;
    }
    const void* data = nullptr;
    if (charv != nullptr) {
        data = ZkGetPointer(charv, ZkCharv::VSPtr);
        ZkInt offset = ZkGetInt32(charv, ZkCharv::VSOffset);
        if (data == nullptr && offset > 0 && base != nullptr) {  // never before the structure
            data = static_cast<const char*>(base) + offset;
        }
    }
    std::uint32_t length = charv != nullptr ? CalculateZkcharvDataLength(charv, data, base) : 0;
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
