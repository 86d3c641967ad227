// The process profile that opens every trace file.
#ifndef AEXT_PUT_TRACE_PROFILE_H
#define AEXT_PUT_TRACE_PROFILE_H

#include <cstddef>
#include <cstdint>

#include "aextCommonArea.h"

void PutProcessProfileRecords(CommonArea* area, std::int64_t continuedSize);
// The bytes that the reopen notice, which a continued file gets in place
// of the profile, takes in the file (SysBytesInFile).
std::size_t ReopenNoticeLength();
int PutProfileRecordYesNo(CommonArea* area, const char* label, std::uint8_t value);
int PutProfileRecordLength(CommonArea* area, const char* label, std::int64_t value);
int SetZkLevelInfo(CommonArea* area);
int SetZkLevelToCommonArea(CommonArea* area, char* output);
int PutEnvironmentVariables(CommonArea* area);

#endif
