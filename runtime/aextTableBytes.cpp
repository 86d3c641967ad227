// Byte maps indexed by a byte value: the file-name character for each byte
// of a queue-manager or program name, and the two hexadecimal digits of each
// byte. The maps are computed at compile time from the rules below.
#include "aextRuntimeTables.h"

namespace {

// Digits, letters, '.' and '_' stay; every other byte, 0 included, becomes
// '_' so that a name always gives a valid, shell-safe file name.
constexpr unsigned char FileNameByte(unsigned value) {
    bool keep = (value >= '0' && value <= '9') || (value >= 'A' && value <= 'Z') ||
                (value >= 'a' && value <= 'z') || value == '.' || value == '_';
    return static_cast<unsigned char>(keep ? value : '_');
}

constexpr unsigned char HexDigit(unsigned nibble) {
    return static_cast<unsigned char>(nibble < 10 ? '0' + nibble : 'A' + (nibble - 10));
}

constexpr unsigned char UpperHexDigit(unsigned value) {
    return HexDigit(value >> 4);
}

constexpr unsigned char LowerHexDigit(unsigned value) {
    return HexDigit(value & 0x0F);
}

}  // namespace

// Applies f to every byte value 0 to 255, in order, as an initializer list.
#define JW_BYTES16(f, base)                                                            \
    f(base + 0x0), f(base + 0x1), f(base + 0x2), f(base + 0x3), f(base + 0x4),       \
        f(base + 0x5), f(base + 0x6), f(base + 0x7), f(base + 0x8), f(base + 0x9),   \
        f(base + 0xA), f(base + 0xB), f(base + 0xC), f(base + 0xD), f(base + 0xE),   \
        f(base + 0xF)
#define JW_BYTES256(f)                                                                 \
    JW_BYTES16(f, 0x00u), JW_BYTES16(f, 0x10u), JW_BYTES16(f, 0x20u),                \
        JW_BYTES16(f, 0x30u), JW_BYTES16(f, 0x40u), JW_BYTES16(f, 0x50u),            \
        JW_BYTES16(f, 0x60u), JW_BYTES16(f, 0x70u), JW_BYTES16(f, 0x80u),            \
        JW_BYTES16(f, 0x90u), JW_BYTES16(f, 0xA0u), JW_BYTES16(f, 0xB0u),            \
        JW_BYTES16(f, 0xC0u), JW_BYTES16(f, 0xD0u), JW_BYTES16(f, 0xE0u),            \
        JW_BYTES16(f, 0xF0u)

extern const unsigned char ZkObjectNameToFileNameTable[256] = {JW_BYTES256(FileNameByte)};
extern const unsigned char GraphicHexUpper4Bits[256] = {JW_BYTES256(UpperHexDigit)};
extern const unsigned char GraphicHexLower4Bits[256] = {JW_BYTES256(LowerHexDigit)};

#undef JW_BYTES256
#undef JW_BYTES16
