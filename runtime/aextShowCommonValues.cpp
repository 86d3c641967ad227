// Writers of numbers and pointers in the package's fixed forms, and the
// notice of a structure version beyond the known ones.
#include "aextShowCommonValues.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "aextCommon.h"
#include "aextLineWriter.h"
#include "aextTraceFileIo.h"

namespace {

// Written in place of a value of zero when the caller's null flag is 1.
constexpr const char* NullText = "(null)";
// The longest text is the lowest 64-bit value: 19 digits, 6 separators and a minus sign, plus the
// terminator.
constexpr std::size_t GroupedNumberSize = 32;  // 26 characters at most
// Fits the longest hex text, "0x", 8 digits, a space and 8 digits, which is 19 characters plus the
// terminator.
constexpr std::size_t PointerTextSize = 24;

// Returns the length the writer holds, so a short buffer gives a cut text and its shorter length.
int FormatHex32(char* out, std::size_t size, std::uint32_t value, std::uint8_t nullFlag) {
    LineWriter line(out, size);
    if (value == 0 && nullFlag == 1) {
        line.Append(NullText);
    } else {
        line.Append("0x");
        line.AppendHex(value, 8);
    }
    return static_cast<int>(line.Length());
}

// Shows the upper and lower 32 bits as two 8-digit groups split by a space, e.g. 0x100000002 gives
// "0x00000001 00000002".
int FormatHex64(char* out, std::size_t size, std::uint64_t value, std::uint8_t nullFlag) {
    LineWriter line(out, size);
    if (value == 0 && nullFlag == 1) {
        line.Append(NullText);
    } else {
        line.Append("0x");
        line.AppendHex(static_cast<std::uint32_t>(value >> 32), 8);
        line.AppendChar(' ');
        line.AppendHex(static_cast<std::uint32_t>(value & 0xFFFFFFFFu), 8);
    }
    return static_cast<int>(line.Length());
}

// The separator of thousands is '.' where the numeric locale writes the
// decimal point as ',', and ',' elsewhere.
char GroupSeparator() {
    // Formats 0.0 in the current locale and reads the character between the two zeros, "0.0" or
    // "0,0".
    char sample[16];
    std::snprintf(sample, sizeof sample, "%3.1f", 0.0);
    return sample[1] == ',' ? '.' : ',';
}

// The writers need an area; without one they write nothing.
int WriteText(CommonArea* area, const char* text) {
    // Gives -1 without an area, otherwise whatever WriteTraceData returns.
    return area != nullptr ? WriteTraceData(area, text) : -1;
}

// A negative count gives 0, and a count that reached the size is capped at size - 1, the most a
// terminated buffer holds: 30 with a size of 24 gives 23.
int ClampedLength(int written, std::size_t size) {
    if (written < 0 || size == 0) {
        return 0;
    }
    return static_cast<std::size_t>(written) < size ? written : static_cast<int>(size - 1);
}

}  // namespace

int FormatPointerInHex(char* out, std::size_t size, const void* pointer, std::uint8_t nullFlag) {
    auto value = reinterpret_cast<std::uintptr_t>(pointer);
    // Pointers wider than 4 bytes take the two-group 64-bit form, others the single 8-digit form.
    int written = sizeof(void*) > 4 ? FormatHex64(out, size, static_cast<std::uint64_t>(value), nullFlag)
                                    : FormatHex32(out, size, static_cast<std::uint32_t>(value), nullFlag);
    return ClampedLength(written, size);
}

int FormatGroupedNumber(char* out, std::size_t size, std::int64_t value) {
    if (size == 0) {
        return 0;
    }
    // Digits are produced from the right into a scratch buffer, then copied.
    char digits[GroupedNumberSize];
    std::size_t position = sizeof digits;
    digits[--position] = '\0';
    bool negative = value < 0;
    // Negating value + 1 before adding 1 keeps the lowest 64-bit value from overflowing while its
    // magnitude is taken.
    std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
    char separator = GroupSeparator();
    int inGroup = 0;
    // A do-while so that zero still yields "0". A separator goes in before every fourth digit from
    // the right, so 1234567 becomes "1,234,567".
    do {
        if (inGroup == 3) {
            digits[--position] = separator;
            inGroup = 0;
        }
        digits[--position] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++inGroup;
    } while (magnitude != 0);
    if (negative) {
        digits[--position] = '-';
    }
    LineWriter text(out, size);
    text.Append(digits + position);
    return static_cast<int>(text.Length());
}

// The formatted length is not used; the result is the trace write's, or -1 without an area.
int Show4ByteIntegerInHex(CommonArea* area, std::uint32_t value, std::uint8_t nullFlag) {
    char text[PointerTextSize];
    FormatHex32(text, sizeof text, value, nullFlag);
    return WriteText(area, text);
}

int Show8ByteIntegerInHex(CommonArea* area, std::uint64_t value, std::uint8_t nullFlag) {
    char text[PointerTextSize];
    FormatHex64(text, sizeof text, value, nullFlag);
    return WriteText(area, text);
}

int ShowPointerInHex(CommonArea* area, const void* pointer, std::uint8_t nullFlag) {
    char text[PointerTextSize];
    FormatPointerInHex(text, sizeof text, pointer, nullFlag);
    return WriteText(area, text);
}

int ReformatAndShowNumericValue(CommonArea* area, std::int64_t value) {
    char text[GroupedNumberSize];
    FormatGroupedNumber(text, sizeof text, value);
    return WriteText(area, text);
}

int ShowUnknownStructureVersion(CommonArea* area, const char* structureName, std::int32_t version) {
    constexpr const char* BoxLine = "|**********************************\n";
    if (area == nullptr) {
        return -1;
    }
    const char* name = structureName != nullptr ? structureName : "";
    // The flag is set and the message put before any of the boxed lines are written.
    area->UnknownAttributeFlag = 1;
    PutMessage(area, 3100, 0, name, version);
    // Built one byte short of its buffer: a long name is cut, the line
    // feed always fits.
    char text[160];
    LineWriter line(text, sizeof text - 1);
    line.Append("|* Unknown : ");
    line.Append(name);
    line.Append(" version ");
    line.AppendSigned(version);
    const std::size_t length = line.Length();
    text[length] = '\n';
    text[length + 1] = '\0';
    WriteTraceData(area, BoxLine);
    // Writes the line feed but not the terminator.
    WriteTraceDataLength(area, text, length + 1);
    // The result is that of the closing star line only.
    return WriteTraceData(area, BoxLine);
}
