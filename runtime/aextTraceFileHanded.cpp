// The trace file numbers that the process gave up, recorded under their
// names (directory and base name): those handed to the compression
// command, which may move or remove the file it is given, so that the
// directory no longer shows that the number was taken, and those of closed
// files that the naming found full, so that it passes them over without
// opening them again. The naming asks here.
#include <cstring>

#include "aextProcessRecord.h"
#include "aextTraceFileIo.h"
#include "aextTraceFileLayer.h"

namespace {

// One place for each name, in the shape of every record kept for the
// process (aextProcessRecord.h); two threads that give up a number of one
// new name at once may both take a place for it, and a lookup takes the
// highest number of every place of the name. Once every place is taken,
// a further name's number raises the first place's, and every name not
// recorded shares the highest number of all, so that none of their
// numbers is named again either.
ProcessRecord TheGivenUpRecord;

}  // namespace

std::int32_t LastGivenUpNumber(const char* name) {
    const ProcessRecord& record = TheGivenUpRecord;
    std::int32_t last = -1;
    for (int place = FindProcessRecordKey(record, name, 0); place >= 0;
         place = FindProcessRecordKey(record, name, place + 1)) {
        const std::int32_t number = ProcessRecordNumber(record, place);
        last = number > last ? number : last;
    }
    if (last < 0 && ProcessRecordFullClaimed(record)) {
        last = HighestProcessRecordNumber(record);
    }
    return last > 0 ? last : 0;
}

void RecordGivenUpNumber(const char* openPath, std::int32_t number) {
    // The name is the open path without its ".t" and the number's digits
    // (a base name ends with "_").
    char name[ProcessRecordKeySize];
    std::size_t length = strnlen(openPath, sizeof name - 1);
    if (length > 2 && std::strncmp(openPath + length - 2, ".t", 2) == 0) {
        length -= 2;
    }
    while (length > 0 && openPath[length - 1] >= '0' && openPath[length - 1] <= '9') {
        --length;
    }
    std::memcpy(name, openPath, length);
    name[length] = '\0';
    ProcessRecord* record = &TheGivenUpRecord;
    int place = FindProcessRecordKey(*record, name, 0);
    if (place < 0 && ClaimProcessRecordPlace(record, ProcessRecordPlaceLimit, name, number) >= 0) {
        return;
    }
    if (place < 0) {
        ClaimProcessRecordFull(record);
        place = FirstProcessRecordPlace(*record);
    }
    if (place >= 0) {
        RaiseProcessRecordNumber(record, place, number);
    }
}

extern "C" void RestartHandedNumberRecord() {
    RestartProcessRecord(&TheGivenUpRecord);
}
