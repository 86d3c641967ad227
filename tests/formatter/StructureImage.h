// Structure images built field by field in a chosen byte order and word
// width, as another machine (or a channel flow) would hold them.
#ifndef STRUCTURE_IMAGE_H
#define STRUCTURE_IMAGE_H

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "zkStructures.h"

namespace formattertest {

class StructureImage {
public:
    StructureImage(std::size_t length, bool bigEndian, bool wide)
        : bytes_(length, 0), bigEndian_(bigEndian), wide_(wide) {}

    void Int(const ZkField& field, std::int32_t value) {
        PutInt(field.Offset(wide_), static_cast<std::uint32_t>(value), 4);
    }
    void IntAt(std::size_t offset, std::int32_t value) { PutInt(offset, static_cast<std::uint32_t>(value), 4); }
    // A pointer field of the image's width.
    void Pointer(const ZkField& field, std::uint64_t value) {
        if (wide_) {
            PutInt(field.Offset(true), value, 8);
        } else {
            PutInt(field.Offset(false), value, 4);
        }
    }
    // The text, padded with blanks to the field's length.
    void Chars(const ZkField& field, const std::string& text) {
        std::string padded = text;
        padded.resize(field.Length(wide_), ' ');
        std::memcpy(bytes_.data() + field.Offset(wide_), padded.data(), padded.size());
    }
    // Bytes as they stand, from the field's start.
    void Raw(const ZkField& field, const std::string& raw) { RawAt(field.Offset(wide_), raw); }
    void RawAt(std::size_t offset, const std::string& raw) {
        std::memcpy(bytes_.data() + offset, raw.data(), raw.size());
    }

    // A ZKCHARV at a field of the image, in the image's order and width.
    void Charv(const ZkField& at, std::uint64_t pointer, std::int32_t offset, std::int32_t bufSize, std::int32_t length,
               std::int32_t ccsid) {
        const std::size_t start = at.Offset(wide_);
        if (wide_) {
            PutInt(start + ZkCharvLayout::VSPtr.Offset(true), pointer, 8);
        } else {
            PutInt(start + ZkCharvLayout::VSPtr.Offset(false), pointer, 4);
        }
        IntAt(start + ZkCharvLayout::VSOffset.Offset(wide_), offset);
        IntAt(start + ZkCharvLayout::VSBufSize.Offset(wide_), bufSize);
        IntAt(start + ZkCharvLayout::VSLength.Offset(wide_), length);
        IntAt(start + ZkCharvLayout::VSCCSID.Offset(wide_), ccsid);
    }

    const unsigned char* Data() const { return bytes_.data(); }
    bool Wide() const { return wide_; }
    std::size_t Size() const { return bytes_.size(); }
    std::vector<unsigned char>& Bytes() { return bytes_; }

private:
    void PutInt(std::size_t offset, std::uint64_t value, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            const std::size_t shift = bigEndian_ ? (size - 1 - i) * 8 : i * 8;
            bytes_[offset + i] = static_cast<unsigned char>(value >> shift);
        }
    }

    std::vector<unsigned char> bytes_;
    bool bigEndian_;
    bool wide_;
};

// The byte order of the machine the tests run on.
constexpr bool HostIsBigEndian() {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return true;
#else
    return false;
#endif
}

}  // namespace formattertest

#endif
