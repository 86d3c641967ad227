// Writers of numbers and pointers in the package's fixed forms. Each writes
// one piece of a line through WriteTraceData and returns its result.
#ifndef AEXT_SHOW_COMMON_VALUES_H
#define AEXT_SHOW_COMMON_VALUES_H

#include <cstddef>
#include <cstdint>

#include "aextCommonArea.h"

int Show4ByteIntegerInHex(CommonArea* area, std::uint32_t value, std::uint8_t nullFlag);
int Show8ByteIntegerInHex(CommonArea* area, std::uint64_t value, std::uint8_t nullFlag);
int ShowPointerInHex(CommonArea* area, const void* pointer, std::uint8_t nullFlag);
int ReformatAndShowNumericValue(CommonArea* area, std::int64_t value);
int ShowUnknownStructureVersion(CommonArea* area, const char* structureName, std::int32_t version);

// Text forms of the writers above, for callers that build a line first.
// Each writes a zero-terminated text into out (size bytes) and returns its
// length.
int FormatPointerInHex(char* out, std::size_t size, const void* pointer, std::uint8_t nullFlag);
int FormatGroupedNumber(char* out, std::size_t size, std::int64_t value);

#endif
