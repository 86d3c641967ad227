// Lookups over the constant tables and in-place string editors.
#include "aextMiscString.h"
#include "aextReadLimits.h"

#include <cstring>
#include <string_view>

#include "aextLineWriter.h"
#include "aextRuntimeTables.h"
#include "zkExit.h"

namespace {

// Only this many leading characters of each module name take part in a case-folded comparison. Two
// names that agree in their first 90 characters, once upper-cased, therefore compare equal.
constexpr std::size_t ModuleNameCompareLength = 90;

// Upper-cases a to z only; other bytes stay.
char UpperAscii(char c) {
    // Only the bytes a to z change, so the result does not depend on the locale: 'q' becomes 'Q',
    // and every byte at 0x80 or above stays as it is.
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// A copy of name cut to 90 characters and upper-cased, with room for a
// suffix of up to four characters.
struct NameCopy {
    // Zero-terminated, upper-cased copy of at most 90 characters.
    char Text[ModuleNameCompareLength + 5];
    // strlen of Text, from 0 to 90.
    std::size_t Length;
};

// Copying stops at the 90th character or at the zero byte, whichever comes first. For example, a
// name of 100 characters gives Length 90.
void MakeNameCopy(NameCopy* copy, const char* name) {
    std::size_t length = 0;
    while (length < ModuleNameCompareLength && name[length] != '\0') {
        copy->Text[length] = UpperAscii(name[length]);
        ++length;
    }
    copy->Text[length] = '\0';
    copy->Length = length;
}

// Appends the suffix to the shorter copy when the two differ in length,
// then compares.
bool EqualWithSuffix(const NameCopy& a, const NameCopy& b, const char* suffix) {
    // When the lengths are equal, no suffix can make up a difference, so a plain comparison
    // decides.
    if (a.Length == b.Length) {
        return std::strcmp(a.Text, b.Text) == 0;
    }
    const NameCopy& shorter = a.Length < b.Length ? a : b;
    const NameCopy& longer = a.Length < b.Length ? b : a;
    std::size_t suffixLength = std::strlen(suffix);
    // Example with "_ND": "PROG" (4) against "PROG_ND" (7) passes because 4 + 3 = 7. The first 4
    // bytes then match, and so does the tail "_ND". "PROG" against "PROG.EXE" fails here, because
    // 4 + 3 is not 8.
    if (shorter.Length + suffixLength != longer.Length) {
        return false;
    }
    return std::memcmp(shorter.Text, longer.Text, shorter.Length) == 0 &&
           std::memcmp(suffix, longer.Text + shorter.Length, suffixLength) == 0;
}

// pattern ends with '*': the characters before it begin name.
bool PrefixPatternMatches(const NameCopy& pattern, const NameCopy& name) {
    if (pattern.Length == 0 || pattern.Text[pattern.Length - 1] != '*') {
        return false;
    }
    // The prefix leaves out the '*'. For example, "AMQ*" matches "AMQSPUT" on its first 3 bytes,
    // while "AB*" cannot match "A" because a prefix of 2 is longer than a name of 1.
    std::size_t prefix = pattern.Length - 1;
    return prefix <= name.Length && std::memcmp(pattern.Text, name.Text, prefix) == 0;
}

// Blanks, carriage returns and line feeds count here; tabs do not.
bool IsTrailingJunk(char c) {
    return c == ' ' || c == '\r' || c == '\n';
}

}  // namespace

// ---- lookups -----------------------------------------------------------

const char* SearchConstantInt(std::int32_t value, const ConstantIntEntry* table) {
    // The walk stops at the first row whose Value matches, so with duplicate values the earlier
    // row wins. When nothing matches, the end row's Name is returned, and that is the text callers
    // get for an unknown value.
    const ConstantIntEntry* row = table;
    while (row->Value != TableEndValue && row->Value != value) {
        ++row;
    }
    return row->Name;
}

// Same walk as SearchConstantInt, ending at the row that holds TableEndByte.
const char* SearchConstantByte(std::uint8_t value, const ConstantByteEntry* table) {
    const ConstantByteEntry* row = table;
    while (row->Value != TableEndByte && row->Value != value) {
        ++row;
    }
    return row->Name;
}

const char* SearchConstantCcsidString(std::int32_t ccsid, std::uint8_t flag) {
    // A CCSID of 0 with a flag of 0 gets the fixed text. A CCSID of 0 with any other flag is still
    // looked up in the table.
    if (ccsid == 0 && flag == 0) {
        return "default / queue_manager";
    }
    return SearchConstantInt(ccsid, Constant_Ccsid_description);
}

// Names are compared exactly, case included. A miss returns the end row's Value, TableEndValue,
// and callers recognise a miss by that value.
std::int32_t SearchConstantIntByString(const char* name, const ConstantIntEntry* table) {
    const ConstantIntEntry* row = table;
    while (row->Value != TableEndValue && std::strcmp(row->Name, name) != 0) {
        ++row;
    }
    return row->Value;
}

std::int32_t SearchConstantIntByStringNocase(const char* name, const ConstantIntEntry* table) {
    auto equal = [](const char* a, const char* b) {
        // The loop advances while the case-folded bytes agree. The final test then checks that
        // both strings end at the same point. "mqput" against "MQPUT" is equal, while "MQPUT"
        // against "MQPUTX" fails on '\0' against 'X'.
        for (; *a != '\0' && UpperAscii(*a) == UpperAscii(*b); ++a, ++b) {
        }
        return UpperAscii(*a) == UpperAscii(*b);
    };
    const ConstantIntEntry* row = table;
    while (row->Value != TableEndValue && !equal(row->Name, name)) {
        ++row;
    }
    return row->Value;
}

const char* SearchConstantString(const char* programName, const ConstantStringEntry* table) {
    const ConstantStringEntry* row = table;
    // The first row whose key matches by CompareModuleNameNocase wins, so row order matters: a key
    // that starts with '*' matches every name. A row with a null or empty key ends the walk, and
    // its Text is the default result.
    while (row->Key != nullptr && row->Key[0] != '\0' && CompareModuleNameNocase(programName, row->Key) != 1) {
        ++row;
    }
    return row->Text;
}

// Returns 1 on a match and 0 otherwise. The tests run in this order: an exact match, then
// upper-cased copies of the first 90 characters, then the shorter copy plus "_ND" or ".EXE", then
// a leading '*', then a trailing '*' prefix. For example, "amqsput.exe" against "AMQSPUT" gives
// copies of 11 and 7 characters; 7 + 4 = 11, so the result is 1.
int CompareModuleNameNocase(const char* a, const char* b) {
    if (std::strcmp(a, b) == 0) {
        return 1;
    }
    NameCopy upperA;
    NameCopy upperB;
    MakeNameCopy(&upperA, a);
    MakeNameCopy(&upperB, b);
    if (std::strcmp(upperA.Text, upperB.Text) == 0) {
        return 1;
    }
    if (EqualWithSuffix(upperA, upperB, "_ND") || EqualWithSuffix(upperA, upperB, ".EXE")) {
        return 1;
    }
    // A leading '*' on either name matches any other name, whatever follows the star.
    if (upperA.Text[0] == '*' || upperB.Text[0] == '*') {
        return 1;
    }
    if (PrefixPatternMatches(upperA, upperB) || PrefixPatternMatches(upperB, upperA)) {
        return 1;
    }
    return 0;
}

// ---- string editors ----------------------------------------------------

void StringTrimTrailing(char* text) {
    std::size_t length = std::strlen(text);
    // A string made only of blanks, carriage returns and line feeds becomes empty.
    while (length > 0 && IsTrailingJunk(text[length - 1])) {
        --length;
    }
    text[length] = '\0';
}

// Trailing junk goes first, so an all-blank string is already empty before the leading scan. Only
// blanks count as leading junk. The + 1 in the move carries the terminator along.
void StringTrim(char* text) {
    StringTrimTrailing(text);
    std::size_t lead = 0;
    while (text[lead] == ' ') {
        ++lead;
    }
    if (lead > 0) {
        std::memmove(text, text + lead, std::strlen(text + lead) + 1);
    }
}

// Every blank is removed and the new length is returned; for example, "a b c" becomes "abc" and
// the result is 3.
std::int32_t StringEliminateBlank(char* text) {
    char* out = text;
    for (const char* in = text; *in != '\0'; ++in) {
        if (*in != ' ') {
            *out++ = *in;
        }
    }
    *out = '\0';
    return static_cast<std::int32_t>(out - text);
}

void StringUppershift(char* text, std::int32_t length) {
    // A length below 1 means the whole zero-terminated string. Otherwise exactly that many bytes
    // are shifted, even past a zero byte, so the buffer must hold that many bytes.
    if (length < 1) {
        for (char* c = text; *c != '\0'; ++c) {
            *c = UpperAscii(*c);
        }
        return;
    }
    for (std::int32_t i = 0; i < length; ++i) {
        text[i] = UpperAscii(text[i]);
    }
}

void StringXlateToSevenBitAscii(char* text) {
    // Reading the bytes as unsigned places bytes of 0x80 and above beyond 0x7E, so every byte of a
    // multibyte character also becomes '.'.
    for (unsigned char* c = reinterpret_cast<unsigned char*>(text); *c != 0; ++c) {
        if (*c < 0x20 || *c > 0x7E) {
            *c = '.';
        }
    }
}

// Everything up to and including the last '/' is kept, so "/a/b/c.txt" becomes "/a/b/". A path
// with no '/' becomes empty, and '\' is never a separator here.
void StringTrimFileNameAndExtractDir(char* path) {
    std::size_t length = std::strlen(path);
    while (length > 0 && path[length - 1] != '/') {
        --length;
    }
    path[length] = '\0';
}

void TranslateZkObjectNameToFileName(char* text, std::int32_t length) {
    // Each of the length bytes, zero bytes included, is replaced through the table, indexed by its
    // unsigned value.
    for (std::int32_t i = 0; i < length; ++i) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        text[i] = static_cast<char>(ZkObjectNameToFileNameTable[byte]);
    }
}

void TranslateProgramNameToFileName(char* text) {
#if defined(JW_WINDOWS)
    constexpr std::string_view Unfit = "/\\:*?\"<>|";
#else
    constexpr std::string_view Unfit = "/";
#endif
    for (char* c = text; *c != '\0'; ++c) {
        // The bytes a line would not show as themselves, and the unfit ones.
        if (ShownByte(*c) != *c || Unfit.find(*c) != std::string_view::npos) {
            *c = '_';
        }
    }
}

// Replaces count bytes at position with replacement. The tail, terminator included, moves first,
// and memmove allows that move to overlap in either direction. The buffer must have room for the
// growth, and count must not pass the end of the string. For example, with position at 'X' in
// "abcXYZ", count 3 and "12", the result is "abc12".
char* StringReplace(char* position, std::int32_t count, const char* replacement) {
    std::size_t replacementLength = std::strlen(replacement);
    std::size_t tailLength = std::strlen(position + count) + 1;
    std::memmove(position + replacementLength, position + count, tailLength);
    std::memcpy(position, replacement, replacementLength);
    return position;
}

std::int32_t StringSearch(const char* text, const char* sought) {
    const char* found = std::strstr(text, sought);
    // An empty sought string gives 0, because strstr finds it at the start.
    return found == nullptr ? -1 : static_cast<std::int32_t>(found - text);
}

// An empty text gives -1 even for an empty sought string. An empty sought string in a non-empty
// text gives the index of the last character. The scan runs from the last possible start down to
// 0. For example, "abcabc" with "bc" tests start 4 first and returns 4.
std::int32_t StringSearchFromLast(const char* text, const char* sought) {
    std::size_t textLength = std::strlen(text);
    std::size_t soughtLength = std::strlen(sought);
    if (textLength == 0) {
        return -1;
    }
    if (soughtLength == 0) {
        return static_cast<std::int32_t>(textLength - 1);
    }
    if (soughtLength > textLength) {
        return -1;
    }
    for (std::size_t start = textLength - soughtLength + 1; start-- > 0;) {
        if (std::memcmp(text + start, sought, soughtLength) == 0) {
            return static_cast<std::int32_t>(start);
        }
    }
    return -1;
}

// An n below 1 is taken as 1, and only blanks separate words. The result is the offset where the
// n-th word starts, or -1 when there are fewer words. For example, "  ab cd" with n = 2 gives 5.
std::int32_t StringWordFindByNum(const char* text, std::int32_t n) {
    if (n < 1) {
        n = 1;
    }
    std::int32_t word = 0;
    std::size_t i = 0;
    while (text[i] != '\0') {
        while (text[i] == ' ') {
            ++i;
        }
        if (text[i] == '\0') {
            break;
        }
        if (++word == n) {
            return static_cast<std::int32_t>(i);
        }
        while (text[i] != ' ' && text[i] != '\0') {
            ++i;
        }
    }
    return -1;
}

const void* LocateZkcharvData(const void* charv, const void* base) {
    if (charv == nullptr) {
        return nullptr;
    }
    if (const void* pointer = ZkGetPointer(charv, ZkCharv::VSPtr)) {
        return pointer;
    }
    const ZkInt offset = ZkGetInt32(charv, ZkCharv::VSOffset);
    if (offset <= 0 || base == nullptr) {  // no string, or one that would lie before its structure
        return nullptr;
    }
    return static_cast<const char*>(base) + offset;
}

std::uint32_t CalculateZkcharvDataLength(const void* charv, const void* data, const void* base) {
    // A pointer with every bit set counts as no pointer, just like null.
    const void* allOnes = reinterpret_cast<const void*>(~static_cast<std::uintptr_t>(0));
    if (charv == nullptr || base == nullptr || charv == allOnes || base == allOnes) {
        return 0;
    }
    // Data passed in takes precedence over the location the structure describes.
    const char* text = static_cast<const char*>(data != nullptr ? data : LocateZkcharvData(charv, base));
    if (text == nullptr) {
        return 0;
    }
    ZkInt bufSize = ZkGetInt32(charv, ZkCharv::VSBufSize);
    // A non-zero VSBufSize takes precedence over VSLength. A VSLength of -1 marks a
    // zero-terminated string, whose length counts its terminator: "abc" gives 4.
    if (bufSize != 0) {
        return static_cast<std::uint32_t>(bufSize);
    }
    ZkInt length = ZkGetInt32(charv, ZkCharv::VSLength);
    if (length != -1) {
        return static_cast<std::uint32_t>(length);
    }
    // A zero-terminated string is looked for no further than the longest
    // string that is read; one without a zero there is longer than that.
    return static_cast<std::uint32_t>(strnlen(text, MaxVariableStringLength) + 1);
}

// Example: a width of 32 over the field "  /var/x  " gives "/var/x".
void CopyFixedField(char* out, const char* field, int width) {
    int length = 0;
    while (length < width && field[length] != '\0') {
        out[length] = field[length];
        ++length;
    }
    out[length] = '\0';
    StringTrim(out);
}

void CopyText(char* out, std::size_t size, const char* text) {
    // A size of 0 writes nothing and a size of 1 gives an empty string. Size 4 with "hello" gives
    // "hel".
    if (size == 0) {
        return;
    }
    std::size_t length = std::strlen(text);
    if (length >= size) {
        length = size - 1;
    }
    std::memcpy(out, text, length);
    out[length] = '\0';
}
