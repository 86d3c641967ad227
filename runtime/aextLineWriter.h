// Bounded assembly of one line of text in a caller-supplied buffer.
//
// The record and message writers build their lines on the stack; every
// append is cut at the buffer's end, so a long name or value can shorten a
// line but never write past it. Formats are always literals of this
// package: text taken from a call, a structure or a file is appended with
// Append, never used as a format.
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

class LineWriter {
public:
    // size counts the terminating zero; a size of 0 writes nothing at all.
    LineWriter(char* data, std::size_t size) : data_(data), size_(size), length_(0) {
        if (size_ > 0) {
            data_[0] = '\0';
        }
    }

    void Append(std::string_view text) {
        if (size_ == 0 || text.empty()) {
            return;
        }
        std::size_t room = size_ - 1 - length_;
        std::size_t count = text.size() < room ? text.size() : room;
        std::memcpy(data_ + length_, text.data(), count);
        length_ += count;
        data_[length_] = '\0';
    }

    // A text pointer that may be null appends nothing.
    void AppendText(const char* text) {
        if (text != nullptr) {
            Append(std::string_view(text));
        }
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
        if (text.size() < width) {
            AppendRepeated(' ', width - text.size());
        }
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
