// The process profile that opens every trace file.
#ifndef AEXT_PUT_TRACE_PROFILE_H
#define AEXT_PUT_TRACE_PROFILE_H

#include <cstdint>

#include "aextCommonArea.h"

void PutProcessProfileRecords(CommonArea* area, std::int64_t continuedSize);
int PutProfileRecordYesNo(CommonArea* area, const char* label, std::uint8_t value);
int PutProfileRecordLength(CommonArea* area, const char* label, std::int64_t value);
int SetZkLevelInfo(CommonArea* area);
int SetZkLevelToCommonArea(CommonArea* area, char* output);
int PutEnvironmentVariables(CommonArea* area);

#endif
