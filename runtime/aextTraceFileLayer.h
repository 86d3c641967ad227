// What the trace file layer's files share: the layer itself
// (aextTraceFileIo.cpp: the write cache, switching, closing), the
// naming of trace files (aextTraceFileNaming.cpp: the directory's read,
// the numbers, the create and the continue) and the record of the numbers
// handed to the compression command (aextTraceFileHanded.cpp).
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

// The numbers handed to the compression command, recorded for the process
// by name (aextTraceFileHanded.cpp). The highest number handed for the
// name (directory and base name), else 0.
std::int32_t LastHandedNumber(const char* name);
// Records the number of the file whose open path (directory, base name,
// number, ".t") was handed to the command.
void RecordHandedNumber(const char* openPath, std::int32_t number);

#endif
