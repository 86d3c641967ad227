// The debug log: one titled record per call of a writer, appended to the
// debug file of the process and thread. The file is opened and closed for
// every record, so nothing is lost when the process ends abruptly.
#include "aextDebug.h"

#include <cinttypes>
#include <cstring>

#include "aextCommon.h"
#include "aextLineWriter.h"
#include "aextRuntimeTables.h"
#include "aextSystem.h"

namespace {

// Bytes for the debug file's path; LineWriter cuts a longer directory and name at 299 bytes, and
// the open then uses the shortened path.
constexpr std::size_t PathSize = 300;
// Bytes shown in one row of the long hex dump, and the row size that RowRepeatsPrevious compares.
constexpr std::int32_t BytesPerRow = 16;
// A full row needs about 67 bytes: 8 offset digits, ": ", the 36-column hex field, two blanks and
// 16 characters in brackets.
constexpr std::size_t RowTextSize = 128;

// The debug file of the process and thread; one that cannot be opened is
// named in the area's error file, with why (once per process).
std::FILE* OpenDebugFile(CommonArea* area) {
    // Without an area the context thread is written as 0; the process id and the real thread id
    // still tell the files apart.
    std::uint32_t contextThreadId = area != nullptr ? area->ContextThreadId : 0;
    char path[PathSize];
    LineWriter name(path, sizeof path);
    if (area != nullptr) {
        // TraceDirectory may fill its array with no terminating zero, so strnlen bounds the copy
        // to the array. The file name is joined to it directly, with no separator added here.
        name.Append(std::string_view(area->TraceDirectory, strnlen(area->TraceDirectory, sizeof area->TraceDirectory)));
    }
    // For process 4120, context thread 0 and real thread 7 the name part is
    // "jw_apiexit_debug_4120_0_7.txt".
    name.Format("%s_%u_%u_%u%s", "jw_apiexit_debug", SysGetProcessId(), contextThreadId, GetRealThreadId(),
                ".txt");
    std::FILE* file = SysOpenStreamAppend(path);
    // Without an area there is nowhere to report the failure, and the record is dropped silently.
    if (file == nullptr && area != nullptr) {
        PutFileFailureMessage(area, path, "open", SysLastError());
    }
    return file;
}

void WriteText(std::FILE* file, std::string_view text) {
    // The byte count that fwrite returns is not checked, so a short write goes unreported.
    std::fwrite(text.data(), 1, text.size(), file);
}

// A value from outside the package, each byte as ShownByte gives it, so
// that the record stays one line.
void WriteShown(std::FILE* file, std::string_view text) {
    WriteShownPieces(text, [file](const char* piece, std::size_t length) {
        // A short write returns false, and WriteShownPieces then stops before the remaining
        // pieces.
        return std::fwrite(piece, 1, length, file) == length;
    });
}

void AppendHexByte(LineWriter* line, unsigned char byte) {
    line->AppendChar(static_cast<char>(GraphicHexUpper4Bits[byte]));
    line->AppendChar(static_cast<char>(GraphicHexLower4Bits[byte]));
}

// One dump row: offset, hexadecimal groups of four bytes, characters.
void WriteHexRow(std::FILE* file, const unsigned char* bytes, std::int32_t offset, std::int32_t count) {
    // 16 bytes take 32 digits plus 4 group blanks, 36 characters, and the terminating zero also
    // fits.
    char hexText[40];
    LineWriter hex(hexText, sizeof hexText);
    char charText[BytesPerRow + 1];
    LineWriter chars(charText, sizeof charText);
    for (std::int32_t i = 0; i < count; ++i) {
        // One blank before each group of four bytes, so the field reads " 00112233 44556677 ...".
        if (i % 4 == 0) {
            hex.AppendChar(' ');
        }
        unsigned char byte = bytes[offset + i];
        AppendHexByte(&hex, byte);
        // Only printable ASCII is shown as itself. Bytes from 0x80 on also become '.', which is
        // stricter than ShownByte.
        chars.AppendChar(byte >= 0x20 && byte <= 0x7E ? static_cast<char>(byte) : '.');
    }
    char row[RowTextSize];
    LineWriter line(row, sizeof row);
    // "%-36s" pads the hex of a short last row, so its character column lines up with the full
    // rows above.
    line.Format("%.8X: %-36s  [%s]\n", static_cast<unsigned>(offset), hexText, charText);
    WriteText(file, line.Text());
}

// A row is folded when it follows a row with the same 16 bytes and is not
// the last row.
bool RowRepeatsPrevious(const unsigned char* bytes, std::int32_t offset, std::int32_t length) {
    // For length 64 the rows start at 0, 16, 32 and 48. Row 48 fails offset + 16 < 64 and is
    // always written, so the dump always shows its end.
    return offset >= BytesPerRow && offset + BytesPerRow < length &&
           std::memcmp(bytes + offset, bytes + offset - BytesPerRow, BytesPerRow) == 0;
}

void WriteHexRows(std::FILE* file, const unsigned char* bytes, std::int32_t length) {
    // -1 means no run of folded rows is open.
    std::int32_t foldStart = -1;
    for (std::int32_t offset = 0; offset < length; offset += BytesPerRow) {
        if (RowRepeatsPrevious(bytes, offset, length)) {
            if (foldStart < 0) {
                foldStart = offset;
            }
            continue;
        }
        if (foldStart >= 0) {
            // A run closes at the first row that differs. For example, if rows 16 and 32 equal row
            // 0, the dump prints "00000010-0000002F same as above" before row 48. Because the last
            // row never folds, a run cannot stay open past the loop.
            std::fprintf(file, "%.8X-%.8X same as above\n", static_cast<unsigned>(foldStart),
                         static_cast<unsigned>(offset - 1));
            foldStart = -1;
        }
        // Only the last row can hold fewer than 16 bytes.
        std::int32_t count = length - offset < BytesPerRow ? length - offset : BytesPerRow;
        WriteHexRow(file, bytes, offset, count);
    }
}

}  // namespace

const char* DebugSourceName(const char* path) {
    if (path == nullptr) {
        return "";
    }
    const char* name = path;
    // Both '/' and '\\' count as separators, so paths of either form work. A path that ends in a
    // separator yields an empty name.
    for (const char* c = path; *c != '\0'; ++c) {
        if (*c == '/' || *c == '\\') {
            name = c + 1;
        }
    }
    return name;
}

std::FILE* debugCommon(CommonArea* area, const char* title, const char* sourceFile, int line) {
    std::FILE* file = OpenDebugFile(area);
    if (file == nullptr) {
        return nullptr;
    }
    // The stamp is read after the file is opened, so it includes the time the open took.
    TimeValue now{};
    SysGetTimeOfDay(&now);
#if defined(JW_WINDOWS)
    char stamp[64];
    FormatWindowsDebugStamp(stamp, sizeof stamp, now.Local, now.Counter);
    std::fprintf(file, "%s%s %u)\t%s:\t", stamp, sourceFile != nullptr ? sourceFile : "", static_cast<unsigned>(line),
                 title != nullptr ? title : "");
#else
    LocalTime local{};
    SysToLocalTime(now, &local);
    // The head reads "*YYYYMMDD HHMMSS.uuuuuu  (file line)", then a tab, the title, a colon and a
    // tab. The value then follows on the same line.
    std::fprintf(file, "*%.4u%.2u%.2u %.2u%.2u%.2u.%.6u  (%s %u)\t%s:\t", static_cast<unsigned>(local.Year),
                 static_cast<unsigned>(local.Month), static_cast<unsigned>(local.Day),
                 static_cast<unsigned>(local.Hour), static_cast<unsigned>(local.Minute),
                 static_cast<unsigned>(local.Second), static_cast<unsigned>(local.Microseconds),
                 sourceFile != nullptr ? sourceFile : "", static_cast<unsigned>(line),
                 title != nullptr ? title : "");
#endif
    return file;
}

void debugTitle(CommonArea* area, const char* title, const char* sourceFile, int line) {
    if (std::FILE* file = debugCommon(area, title, sourceFile, line)) {
        // A title record has no value; the line ends right after the head.
        std::fputc('\n', file);
        std::fclose(file);
    }
}

void debugString(CommonArea* area, const char* title, const char* value, const char* sourceFile, int line) {
    if (std::FILE* file = debugCommon(area, title, sourceFile, line)) {
        // The value goes through WriteShown, so a line feed inside it cannot split the record; a
        // null value is written as "(null)".
        WriteShown(file, value != nullptr ? value : "(null)");
        std::fputc('\n', file);
        std::fclose(file);
    }
}

void debugInteger(CommonArea* area, const char* title, std::int32_t value, const char* sourceFile, int line) {
    if (std::FILE* file = debugCommon(area, title, sourceFile, line)) {
        std::fprintf(file, "%" PRId32 "\n", value);
        std::fclose(file);
    }
}

void debugUnsignedInteger(CommonArea* area, const char* title, std::uint32_t value, const char* sourceFile,
                          int line) {
    if (std::FILE* file = debugCommon(area, title, sourceFile, line)) {
        std::fprintf(file, "%" PRIu32 "\n", value);
        std::fclose(file);
    }
}

void debugInt64(CommonArea* area, const char* title, std::int64_t value, const char* sourceFile, int line) {
    if (std::FILE* file = debugCommon(area, title, sourceFile, line)) {
        std::fprintf(file, "%" PRId64 "\n", value);
        std::fclose(file);
    }
}

void debugUnsignedInt64(CommonArea* area, const char* title, std::uint64_t value, const char* sourceFile,
                        int line) {
    if (std::FILE* file = debugCommon(area, title, sourceFile, line)) {
        std::fprintf(file, "%" PRIu64 "\n", value);
        std::fclose(file);
    }
}

void debugDouble(CommonArea* area, const char* title, double value, const char* sourceFile, int line) {
    if (std::FILE* file = debugCommon(area, title, sourceFile, line)) {
        // Always six decimals; a very large value prints all its integer digits.
        std::fprintf(file, "%.6f\n", value);
        std::fclose(file);
    }
}

void debugPointer(CommonArea* area, const char* title, const void* value, const char* sourceFile, int line) {
    if (std::FILE* file = debugCommon(area, title, sourceFile, line)) {
        std::fprintf(file, "%p\n", value);
        std::fclose(file);
    }
}

void debugFixedLenChar(CommonArea* area, const char* title, const void* data, std::int32_t length,
                       const char* sourceFile, int line) {
    if (std::FILE* file = debugCommon(area, title, sourceFile, line)) {
        // Null data or a length of zero or less still writes a complete record with an empty
        // value.
        if (data != nullptr && length > 0) {
            WriteShown(file, std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(length)));
        }
        std::fputc('\n', file);
        std::fclose(file);
    }
}

void debugHexShort(CommonArea* area, const char* title, const void* data, std::int32_t length,
                   const char* sourceFile, int line) {
    if (std::FILE* file = debugCommon(area, title, sourceFile, line)) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        // The loop stops at once for null data or a length of zero or less. It writes two
        // characters per byte with no separators.
        for (std::int32_t i = 0; bytes != nullptr && i < length; ++i) {
            std::fputc(GraphicHexUpper4Bits[bytes[i]], file);
            std::fputc(GraphicHexLower4Bits[bytes[i]], file);
        }
        std::fputc('\n', file);
        std::fclose(file);
    }
}

void debugHexLong(CommonArea* area, const char* title, const void* data, std::int32_t length,
                  const char* sourceFile, int line) {
    if (std::FILE* file = debugCommon(area, title, sourceFile, line)) {
        // The length is shown in decimal and hexadecimal; 100 bytes gives "(100 = 0x64 bytes)",
        // and the rows follow on the next lines.
        std::fprintf(file, "(%d = 0x%X bytes)\n", length, static_cast<unsigned>(length));
        if (data != nullptr && length > 0) {
            WriteHexRows(file, static_cast<const unsigned char*>(data), length);
        }
        std::fputc('\n', file);
        std::fclose(file);
    }
}
