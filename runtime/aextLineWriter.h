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

    void AppendChar(char c) { Append(std::string_view(&c, 1)); }

    void AppendRepeated(char c, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            AppendChar(c);
        }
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

private:
    char* data_;
    std::size_t size_;
    std::size_t length_;
};

#endif
