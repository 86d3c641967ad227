// The process profile that opens every trace file, and the reopen notice
// of a continued file.
//
// FOUNDATION STAND-IN: only the first sections of the profile are written
// here; the full profile (settings, queue-manager level, environment)
// replaces this file.
#include "aextPutTraceProfile.h"

#include <cstdio>

#include "aextTraceFileIo.h"

namespace {

constexpr const char* DashLine = "|----------------------------------------------------------\n";

void PutReopenNotice(CommonArea* area) {
    WriteTraceData(area, "-\n");
    WriteTraceData(area, DashLine);
    WriteTraceData(area, "|Reopen this trace file\n");
    WriteTraceData(area, DashLine);
    area->ReopenedFlag = 1;
}

}  // namespace

void PutProcessProfileRecords(CommonArea* area, std::int64_t continuedSize) {
    if (continuedSize >= 1) {
        PutReopenNotice(area);
        return;
    }
    char line[160];
    WriteTraceData(area, DashLine);
    WriteTraceData(area, "|Program information\n");
    std::snprintf(line, sizeof line, "|  Program name       : %s\n", area->ProductName);
    WriteTraceData(area, line);
    std::snprintf(line, sizeof line, "|  Version            : %s\n", area->ProductVersion);
    WriteTraceData(area, line);
    std::snprintf(line, sizeof line, "|  Provided by        : %s\n", area->ContactAddress);
    WriteTraceData(area, line);
    WriteTraceData(area, "|Program attributes\n");
    std::snprintf(line, sizeof line, "%s%u-bit\n", "|  Addressing mode    : ",
                  static_cast<unsigned>(sizeof(void*) * 8));
    WriteTraceData(area, line);
    std::snprintf(line, sizeof line, "%s%s\n", "|  Threading          : ", area->ThreadModelText);
    WriteTraceData(area, line);
    std::snprintf(line, sizeof line, "|  Process level      : %u\n", static_cast<unsigned>(area->ZkApiLevel));
    WriteTraceData(area, line);
    WriteTraceData(area, DashLine);
    FlushTraceDataInBuffer(area);
}

int PutProfileRecordYesNo(CommonArea*, const char*, std::uint8_t) {
    return 0;
}

int PutProfileRecordLength(CommonArea*, const char*, std::int64_t) {
    return 0;
}

int SetZkLevelInfo(CommonArea*) {
    return -1;
}

int SetZkLevelToCommonArea(CommonArea*, char*) {
    return -1;
}

int PutEnvironmentVariables(CommonArea* area) {
    return FlushTraceDataInBuffer(area);
}
