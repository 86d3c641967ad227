// Bounded assembly of one line of text in a caller-supplied buffer.
//
// The record and message writers build their lines on the stack; every
// append is cut at the buffer's end, so a long name or value can shorten a
// line but never write past it. Formats are always literals of this
// package: text taken from a call, a structure or a file is appended with
// Append or AppendShown, never used as a format.
#ifndef AEXT_LINE_WRITER_H
#define AEXT_LINE_WRITER_H

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>

#if defined(__GNUC__)
#define AEXT_PRINTF_LIKE(formatIndex, firstArg) __attribute__((format(printf, formatIndex, firstArg)))
#else
#define AEXT_PRINTF_LIKE(formatIndex, firstArg)
#endif

// A byte of a text from outside the package (a name or value that an
// application, a channel peer or a file gave) as a line of text shows it:
// the bytes below 0x20 and the byte 0x7F, which would end the line or
// steer a terminal, as '.'; every other byte, those from 0x80 on included
// (names in multi-byte code pages), as it is.
constexpr char ShownByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 || byte == 0x7F) ? '.' : c;
}

// Copies length bytes, each as ShownByte gives it.
inline void CopyShown(char* out, const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        out[i] = ShownByte(text[i]);
    }
}

// Hands a text from outside to write(piece, length) in pieces of at most
// 256 bytes, each byte as ShownByte gives it: for writers that have no
// buffer to build it in. Stops at the first piece that write refuses
// (returns false); the result tells whether every piece was taken.
template <typename Write>
bool WriteShownPieces(std::string_view text, Write write) {
    constexpr std::size_t PieceSize = 256;
    char piece[PieceSize];
    for (std::size_t done = 0; done < text.size(); done += PieceSize) {
        const std::size_t count = text.size() - done < PieceSize ? text.size() - done : PieceSize;
        CopyShown(piece, text.data() + done, count);
        if (!write(piece, count)) {
            return false;
        }
    }
    return true;
}

class LineWriter {
public:
    // size counts the terminating zero; a size of 0 writes nothing at all.
    LineWriter(char* data, std::size_t size) : data_(data), size_(size), length_(0) {
        if (size_ > 0) {
            data_[0] = '\0';
        }
    }

    void Append(std::string_view text) { AppendBytes(text, false); }

    // A text pointer that may be null appends nothing.
    void AppendText(const char* text) {
        if (text != nullptr) {
            Append(std::string_view(text));
        }
    }

    // A text from outside, each byte as ShownByte gives it (mapped as it
    // is copied), so that it stays within the line.
    void AppendShown(std::string_view text) { AppendBytes(text, true); }

    void AppendShownText(const char* text) {
        if (text != nullptr) {
            AppendShown(std::string_view(text));
        }
    }

    // The outside text left-justified in width characters.
    void AppendShownPadded(std::string_view text, std::size_t width) {
        AppendShown(text);
        PadAfter(text.size(), width);
    }

    void AppendChar(char c) {
        if (size_ != 0 && length_ + 1 < size_) {
            data_[length_++] = c;
            data_[length_] = '\0';
        }
    }

    void AppendRepeated(char c, std::size_t count) {
        if (size_ == 0) {
            return;
        }
        std::size_t room = size_ - 1 - length_;
        std::size_t n = count < room ? count : room;
        std::memset(data_ + length_, c, n);
        length_ += n;
        data_[length_] = '\0';
    }

    // The text left-justified in width characters ("%-*s").
    void AppendPadded(std::string_view text, std::size_t width) {
        Append(text);
        PadAfter(text.size(), width);
    }

    // The decimal digits of value, at least minDigits of them (zero-filled),
    // right-justified with blanks in width characters: "%*.*llu".
    void AppendUnsigned(unsigned long long value, std::size_t width = 0, std::size_t minDigits = 1) {
        AppendNumber(false, value, width, minDigits);
    }

    // The same for a signed value; a minus sign stands before the digits
    // and counts in the width: "%*.*lld".
    void AppendSigned(long long value, std::size_t width = 0, std::size_t minDigits = 1) {
        unsigned long long magnitude =
            value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
        AppendNumber(value < 0, magnitude, width, minDigits);
    }

    void Format(const char* format, ...) AEXT_PRINTF_LIKE(2, 3) {
        if (size_ == 0) {
            return;
        }
        std::va_list args;
        va_start(args, format);
        int written = std::vsnprintf(data_ + length_, size_ - length_, format, args);
        va_end(args);
        if (written > 0) {
            std::size_t room = size_ - 1 - length_;
            length_ += static_cast<std::size_t>(written) < room ? static_cast<std::size_t>(written) : room;
        }
        data_[length_] = '\0';
    }

    const char* Text() const { return data_; }
    std::size_t Length() const { return length_; }

    // Upper-case hexadecimal digits of value, at least minDigits of them
    // (zero-filled): "%.*llX".
    void AppendHex(unsigned long long value, std::size_t minDigits = 1) {
        constexpr std::size_t FieldSize = 24;
        char field[FieldSize];
        std::size_t start = FieldSize;
        do {
            field[--start] = "0123456789ABCDEF"[value & 0xF];
            value >>= 4;
        } while (value != 0);
        while (FieldSize - start < minDigits && start > 0) {
            field[--start] = '0';
        }
        Append(std::string_view(field + start, FieldSize - start));
    }

private:
    // The blanks that fill a field of width characters after a text of
    // the given length.
    void PadAfter(std::size_t length, std::size_t width) {
        if (length < width) {
            AppendRepeated(' ', width - length);
        }
    }

    void AppendBytes(std::string_view text, bool shown) {
        if (size_ == 0 || text.empty()) {
            return;
        }
        std::size_t room = size_ - 1 - length_;
        std::size_t count = text.size() < room ? text.size() : room;
        if (shown) {
            CopyShown(data_ + length_, text.data(), count);
        } else {
            std::memcpy(data_ + length_, text.data(), count);
        }
        length_ += count;
        data_[length_] = '\0';
    }

    void AppendNumber(bool negative, unsigned long long magnitude, std::size_t width, std::size_t minDigits) {
        // The whole field is built right to left in a small buffer and
        // appended at once.
        constexpr std::size_t FieldSize = 48;
        char field[FieldSize];
        std::size_t start = FieldSize;
        std::size_t digits = 0;
        do {
            field[--start] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
            ++digits;
        } while (magnitude != 0 && start > 0);
        while (digits < minDigits && start > 1) {
            field[--start] = '0';
            ++digits;
        }
        if (negative && start > 0) {
            field[--start] = '-';
        }
        while (FieldSize - start < width && start > 0) {
            field[--start] = ' ';
        }
        Append(std::string_view(field + start, FieldSize - start));
    }

    char* data_;
    std::size_t size_;
    std::size_t length_;
};

#endif
