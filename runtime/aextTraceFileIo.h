// The trace file layer: every line of every trace file passes through it.
#ifndef AEXT_TRACE_FILE_IO_H
#define AEXT_TRACE_FILE_IO_H

#include <cstdint>
#include <string_view>

#include "aextCommonArea.h"

int SetDataToWriteBuffer(CommonArea* area, const char* text);
// The same for a text of the given length (zero bytes inside it are
// written as they stand).
int SetDataToWriteBufferLength(CommonArea* area, const char* text, std::size_t length);
int WriteTraceData(CommonArea* area, const char* text);
int FlushTraceDataInBuffer(CommonArea* area);
void CloseAndCompressFile(CommonArea* area, const char* suffix);
// Sets TraceFilePath to the next file and opens it: a new one, or a closed
// one continued (its size in continuedSize, else 0), from one read of the
// directory whatever its names take. 0, or -1.
int GenerateNewFileName(CommonArea* area, std::int64_t* continuedSize);

// Writes a text of the given length (it need not be zero-terminated):
// the same as WriteTraceData for the dump and record writers that build
// their lines in pieces.
int WriteTraceDataLength(CommonArea* area, const char* text, std::size_t length);

// Writes a text from outside the package (a name or value that an
// application, a channel peer or a file gave) as part of a line: each byte
// as ShownByte (aextLineWriter.h) gives it, so that the text never ends or
// breaks the line. The bytes are mapped as they are copied into the write
// cache (through a small piece on the stack when the cache is not used).
int WriteTraceText(CommonArea* area, std::string_view text);

// For writers that build a text in place: room for a text of at most
// maxLength bytes at the end of the write cache, after the same write-out
// that WriteTraceData would make for it; null when the text cannot go
// through the cache (stream mode, no cache, a text as long as the cache,
// a fatal error). CommitTraceData then takes the length actually built,
// at most maxLength; the result is WriteTraceData's.
char* ReserveTraceData(CommonArea* area, std::size_t maxLength);
int CommitTraceData(CommonArea* area, std::size_t length);

// True while a trace file is open (stream or descriptor).
bool TraceFileIsOpen(const CommonArea* area);

extern "C" {
// Starts the process's record of the trace file numbers it gave up
// (handed to the compression command, or found full) afresh: for hosts
// and tests that start many areas in one process, each as a process of its
// own would be. Reached by name in a loaded exit.
void RestartHandedNumberRecord();
}

// Quotes a text for the POSIX shell: single quotes, with each embedded
// single quote written as '\''. Returns the length written, or -1 when the
// quoted text does not fit in size bytes (with its terminating zero).
int QuoteForShell(char* out, std::size_t size, const char* text);

#endif
