// The debug log: titled records, one value each, written to the debug file
// when the exit was started through its debug entry point. Callers test
// DebugFlag before they write.
#ifndef AEXT_DEBUG_H
#define AEXT_DEBUG_H

#include <cstdint>
#include <cstdio>

#include "aextCommonArea.h"

// The base name of a source path, for the records' "(file line)" part.
const char* DebugSourceName(const char* path);

// Source file and line of the caller, for the last two arguments.
#define AEXT_HERE DebugSourceName(__FILE__), __LINE__

// Opens the debug file and writes the record's head and title; the caller
// writes the value and closes the stream. Null when the file cannot be
// opened (the record is then dropped).
std::FILE* debugCommon(CommonArea* area, const char* title, const char* sourceFile, int line);
void debugTitle(CommonArea* area, const char* title, const char* sourceFile, int line);
void debugString(CommonArea* area, const char* title, const char* value, const char* sourceFile, int line);
void debugInteger(CommonArea* area, const char* title, std::int32_t value, const char* sourceFile, int line);
void debugUnsignedInteger(CommonArea* area, const char* title, std::uint32_t value, const char* sourceFile,
                          int line);
void debugInt64(CommonArea* area, const char* title, std::int64_t value, const char* sourceFile, int line);
void debugUnsignedInt64(CommonArea* area, const char* title, std::uint64_t value, const char* sourceFile,
                        int line);
void debugDouble(CommonArea* area, const char* title, double value, const char* sourceFile, int line);
void debugPointer(CommonArea* area, const char* title, const void* value, const char* sourceFile, int line);
void debugFixedLenChar(CommonArea* area, const char* title, const void* data, std::int32_t length,
                       const char* sourceFile, int line);
void debugHexShort(CommonArea* area, const char* title, const void* data, std::int32_t length,
                   const char* sourceFile, int line);
void debugHexLong(CommonArea* area, const char* title, const void* data, std::int32_t length,
                  const char* sourceFile, int line);

#endif
