// A structure image as the parsed displays read it: its bytes, how many of
// them may be read, the word width of its layout and the byte order of its
// integers.
//
// The displays see structures in the caller's memory (API exit), inside a
// channel flow (unaligned, perhaps of the other byte order) and rebuilt
// from a trace written on another machine (reformat utility). They read
// every field through this view: a field is there only when all its bytes
// are, integers are corrected to host order as the image's byte order
// says, and nothing beyond Length is ever touched.
#ifndef AEXT_ZK_IMAGE_H
#define AEXT_ZK_IMAGE_H

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "aextCommonArea.h"
#include "zkStructures.h"

// The queue manager's native Encoding of a little-endian and of a
// big-endian machine, and that of the machine the code runs on.
constexpr std::int32_t ZkNativeEncodingLittleEndian = 546;
constexpr std::int32_t ZkNativeEncodingBigEndian = 273;
constexpr std::int32_t ZkBuildEncoding = kZkBigEndianHost ? ZkNativeEncodingBigEndian : ZkNativeEncodingLittleEndian;
// The integer bit of the machine the code runs on.
constexpr std::int32_t ZkBuildIntegerBit = ZkBuildEncoding & 0x3;

inline std::uint64_t ZkReverse64(std::uint64_t value) {
    return (static_cast<std::uint64_t>(ZkReverse32(static_cast<std::uint32_t>(value))) << 32) |
           ZkReverse32(static_cast<std::uint32_t>(value >> 32));
}

// True when integers of that Encoding are to be reversed on this machine:
// an Encoding without this machine's integer bit (0 means "as they stand").
constexpr bool ZkEncodingIsReversed(std::int32_t encoding) {
    return encoding != 0 && (encoding & ZkBuildIntegerBit) == 0;
}

// The layout settings of an area, with the build's own for 0.
inline bool AreaLayoutWide(const CommonArea* area) {
    return area != nullptr && area->LayoutWordWidth != 0 ? area->LayoutWordWidth == 64 : kZk64Bit;
}

inline std::int32_t AreaHostEncoding(const CommonArea* area) {
    return area != nullptr && area->LayoutHostEncoding != 0 ? area->LayoutHostEncoding : ZkBuildEncoding;
}

// Images of a channel flow: the channel exit's own, or those that the
// reformat utility rebuilds from a channel trace.
inline bool AreaLayoutIsFlow(const CommonArea* area) {
    return area != nullptr && (area->ExitKind == ExitKindChannel || area->LayoutFlowFlag != 0);
}

struct ZkImage {
    const unsigned char* Data;  // null: nothing is there
    std::size_t Length;         // the bytes that may be read
    bool Reversed;              // integers are in the other byte order
    bool Wide;                  // 64-bit layout

    bool Has(const ZkField& field) const { return Data != nullptr && field.End(Wide) <= Length; }
    bool HasBytes(std::size_t offset, std::size_t count) const {
        return Data != nullptr && offset <= Length && count <= Length - offset;
    }
    std::size_t Offset(const ZkField& field) const { return field.Offset(Wide); }
    std::size_t Size(const ZkField& field) const { return field.Length(Wide); }
    const unsigned char* At(const ZkField& field) const { return Data + field.Offset(Wide); }

    // A 32-bit integer at an offset, corrected; 0 when it is not there.
    std::int32_t IntAt(std::size_t offset) const {
        if (!HasBytes(offset, 4)) {
            return 0;
        }
        std::uint32_t value;
        std::memcpy(&value, Data + offset, sizeof value);
        return static_cast<std::int32_t>(Reversed ? ZkReverse32(value) : value);
    }
    std::int32_t Int(const ZkField& field) const { return IntAt(field.Offset(Wide)); }

    std::int64_t Int64At(std::size_t offset) const {
        if (!HasBytes(offset, 8)) {
            return 0;
        }
        std::uint64_t value;
        std::memcpy(&value, Data + offset, sizeof value);
        return static_cast<std::int64_t>(Reversed ? ZkReverse64(value) : value);
    }

    // A pointer field of the image's width, as a number; 0 when it is not
    // there. Only ever shown, never followed unless the image is the
    // caller's own memory.
    std::uint64_t PointerValue(const ZkField& field) const {
        const std::size_t offset = field.Offset(Wide);
        return Wide ? static_cast<std::uint64_t>(Int64At(offset))
                    : static_cast<std::uint32_t>(IntAt(offset));
    }

    // The image of bytes from offset on (a structure inside this one).
    ZkImage From(std::size_t offset) const {
        if (!HasBytes(offset, 0)) {
            return ZkImage{nullptr, 0, Reversed, Wide};
        }
        return ZkImage{Data + offset, Length - offset, Reversed, Wide};
    }
};

// The length a display may read, from a length given as a signed number.
inline std::size_t ZkReadableLength(const void* data, std::int64_t length) {
    return data == nullptr || length <= 0 ? 0 : static_cast<std::size_t>(length);
}

// A structure read in the area's host byte order: so are the connection,
// subscription, status and callback structures and the records without a
// Version. The exits read their callers' live structures so; the reformat
// utility keeps as the area's host order that of the machine that wrote
// the record, as far as the record's structures have told it.
inline ZkImage ZkHostOrderImage(const CommonArea* area, const void* data, std::int64_t length) {
    return ZkImage{static_cast<const unsigned char*>(data), ZkReadableLength(data, length),
                   ZkEncodingIsReversed(AreaHostEncoding(area)), AreaLayoutWide(area)};
}

// A structure read in the byte order that an Encoding names (the headers
// of message data: the Encoding of the structure before them).
inline ZkImage ZkEncodedImage(const CommonArea* area, const void* data, std::int64_t length, std::int32_t encoding) {
    ZkImage image = ZkHostOrderImage(area, data, length);
    if (encoding != 0) {
        image.Reversed = ZkEncodingIsReversed(encoding);
    }
    return image;
}

// ZKMD, ZKOD, ZKGMO, ZKPMO and ZKXQH carry no Encoding for their own
// fields: they are read in the area's host order unless their Version,
// read so, shows the other (ZkDecideVersionOrder); the image's Version
// then reads as that decision's. The reformat utility also reads the
// Version of every other structure it rebuilds this way, to learn the
// byte order of the machine that wrote the trace.
inline ZkImage ZkVersionOrderImage(const CommonArea* area, const void* data, std::int64_t length,
                                   const ZkField& version = ZkVersionField) {
    ZkImage image = ZkHostOrderImage(area, data, length);
    if (ZkDecideVersionOrder(image.Int(version)).OtherOrder) {
        image.Reversed = !image.Reversed;
    }
    return image;
}

#endif
