// The line reader of the utilities.
#include "aextLineReader.h"

#include <cstring>

namespace {

// Drops the rest of a line whose first piece did not end it.
LineRead SkipLineRest(std::FILE* stream) {
    int c;
    do {
        c = std::getc(stream);
    } while (c != EOF && c != '\n');
    return c == EOF && std::ferror(stream) ? LineRead::Error : LineRead::Line;
}

// The number of bytes that fgets read into out: up to the zero it wrote.
// The buffer was filled with line feeds before, so that zero is the last
// one in it, whatever zero bytes the line holds itself.
std::size_t ReadLength(const char* out, std::size_t size) {
    std::size_t length = std::strlen(out);
    if (length == size - 1 || (length > 0 && out[length - 1] == '\n')) {
        return length;  // no zero byte inside the line
    }
    length = size - 1;
    while (length > 0 && out[length] != '\0') {
        --length;
    }
    return length;
}

}  // namespace

LineRead ReadLinePiece(std::FILE* stream, char* out, std::size_t size, LinePiece* piece) {
    piece->Length = 0;
    piece->Complete = true;
    std::memset(out, '\n', size);
    if (std::fgets(out, static_cast<int>(size), stream) == nullptr) {
        out[0] = '\0';
        return std::ferror(stream) ? LineRead::Error : LineRead::End;
    }
    std::size_t length = ReadLength(out, size);
    const bool full = length == size - 1;
    piece->Complete = !full || out[length - 1] == '\n';
    if (length >= 2 && out[length - 2] == '\r' && out[length - 1] == '\n') {
        out[--length] = '\0';
        out[length - 1] = '\n';
    } else if (full && out[length - 1] == '\r') {
        // The carriage return filled the buffer: its line feed may follow.
        const int next = std::getc(stream);
        if (next == '\n') {
            out[length - 1] = '\n';
            piece->Complete = true;
        } else if (next != EOF) {
            std::ungetc(next, stream);
        }
    }
    piece->Length = length;
    // A read that failed after some bytes: they are the line, and the
    // failure shows at the next read.
    return LineRead::Line;
}

LineRead ReadTextLine(std::FILE* stream, char* out, std::size_t size, LineRest rest, LinePiece* piece) {
    const LineRead read = ReadLinePiece(stream, out, size, piece);
    if (read != LineRead::Line || piece->Complete || rest == LineRest::Keep) {
        return read;
    }
    return SkipLineRest(stream);
}
