// The line reader of the utilities: the next line of a text file, told
// apart from the end of the file and from a failed read, with the length
// read (a zero byte inside a line counts as a byte of it). A line longer
// than the caller's buffer is read as its first piece; the caller chooses
// what becomes of the rest: dropped at once, or kept in the stream for the
// caller to read piece by piece.
#ifndef AEXT_LINE_READER_H
#define AEXT_LINE_READER_H

#include <cstddef>
#include <cstdio>

// What a read came to.
enum class LineRead { Line, End, Error };

// What becomes of the rest of a line longer than the buffer.
enum class LineRest { Drop, Keep };

// A line, or a piece of one, as read.
struct LinePiece {
    std::size_t Length;  // bytes read, the line feed included
    bool Complete;       // the piece ends its line (a line feed, or the end of the file)
};

// Reads the next piece of a line into out (size bytes, at least 3): its
// bytes up to and with the line feed, at most size - 1 of them, and a
// terminating zero. A carriage return before the line feed is dropped, so
// that a file written with both reads as one written with line feeds. A
// failed read leaves the system's error for the caller's message.
LineRead ReadLinePiece(std::FILE* stream, char* out, std::size_t size, LinePiece* piece);

// Reads the next line into out (size bytes): the first piece, and the rest
// of a longer line dropped (LineRest::Drop) or left in the stream
// (LineRest::Keep); piece->Complete is clear for such a line. A read that
// fails while dropping the rest fails the line.
LineRead ReadTextLine(std::FILE* stream, char* out, std::size_t size, LineRest rest, LinePiece* piece);

#endif
