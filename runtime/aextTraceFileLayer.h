// What the trace file layer's files share: the layer itself
// (aextTraceFileIo.cpp: the write cache, switching, closing), the
// naming of trace files (aextTraceFileNaming.cpp: the directory's read,
// the numbers, the create and the continue) and the record of the numbers
// that the process gave up (aextTraceFileHanded.cpp).
#ifndef AEXT_TRACE_FILE_LAYER_H
#define AEXT_TRACE_FILE_LAYER_H

#include <cstddef>
#include <cstdint>

#include "aextCommonArea.h"

// The size of the buffers that hold a trace file's base name or path.
constexpr std::size_t TracePathBufferSize = 300;

// Whether the area writes its trace through a buffered stream.
bool TraceStreamMode(const CommonArea* area);

// Sets the area's fatal-error flag: nothing more is written for it.
void SetTraceFatalError(CommonArea* area);

// Reports a failed operation on the trace file (message 1001) with the
// system error of that failure, and stops all writing for the area.
void FailTraceFileOperation(CommonArea* area, const char* file, const char* operation, int error);

// The size at which a record start switches the file: MaxFileSize, or
// less under the process's file-size limit.
std::int64_t TraceSwitchSize(const CommonArea* area);

// The numbers that the process gave up, recorded for it by name
// (aextTraceFileHanded.cpp): those handed to the compression command, and
// those of closed files found full. The highest number given up for the
// name (directory and base name); once the record has no place left for a
// further name, the highest of every name for a name that it does not
// hold; else 0.
std::int32_t LastGivenUpNumber(const char* name);
// Records as given up the number of the file whose open path (directory,
// base name, number, ".t") it is.
void RecordGivenUpNumber(const char* openPath, std::int32_t number);

#endif
