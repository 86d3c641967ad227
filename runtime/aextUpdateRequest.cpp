// Update-request files: an operator renews, disables or enables tracing
// by placing a file in the exit's directory.
//
// FOUNDATION STAND-IN: only records the request files' times (so that
// files present at start-up never count); acting on requests replaces
// this file.
#include "aextParmFile.h"

#include <cstdio>

#include "aextSystem.h"

int CheckUpdateRequestFileExistence(CommonArea* area, std::uint32_t processId, std::uint32_t threadId) {
    char path[400];
    if (processId == 0) {
        std::snprintf(path, sizeof path, "%s%s%s_%s%s", area->TraceDirectory, "signal_", "all", "all", ".set");
    } else if (threadId == 0) {
        std::snprintf(path, sizeof path, "%s%s%u_%s%s", area->TraceDirectory, "signal_", processId, "all", ".set");
    } else {
        std::snprintf(path, sizeof path, "%s%s%u_%u%s", area->TraceDirectory, "signal_", processId, threadId,
                      ".set");
    }
    FileStatus status{};
    if (SysStatFile(path, &status) != 0 || status.ModificationTime <= area->NewestRequestTime) {
        return 0;
    }
    area->NewestRequestTime = status.ModificationTime;
    if (status.Size <= 9) {
        return 3;
    }
    return status.Size <= 19 ? 2 : 1;
}

void SeekUpdateRequestFiles(const char*, CommonArea* area) {
    CheckUpdateRequestFileExistence(area, 0, 0);
    CheckUpdateRequestFileExistence(area, area->RealProcessId, 0);
    CheckUpdateRequestFileExistence(area, area->RealProcessId, area->RealThreadId);
    CheckUpdateRequestFileExistence(area, area->ContextProcessId, area->ContextThreadId);
}
