// The numbers of trace files handed to the compression command, recorded
// for the process under their names (directory and base name): the
// command may move or remove the file it is given, and the directory then
// no longer shows that its number was taken, so the naming asks here.
#include <atomic>
#include <cstring>

#include "aextCommon.h"
#include "aextSystem.h"
#include "aextTraceFileIo.h"
#include "aextTraceFileLayer.h"

namespace {

// The names recorded one by one; a name that finds the record full shares
// one number with every other such name, the highest handed for any of
// them, so that none of their numbers is named again either.
constexpr int HandedNameLimit = 64;

// A claim takes the next place by one atomic step, writes the name and
// its number there and marks the place ready, so that the threads of the
// process record without a lock; two threads that hand a file of one new
// name at once may both take a place for it, and a lookup takes the
// highest number of every place of the name. The record is started afresh
// when it is used from another process than the one it was filled in (a
// forked child).
struct HandedNumberRecord {
    std::atomic<std::uint32_t> ProcessId;
    std::atomic<int> Claimed;
    std::atomic<int> Ready[HandedNameLimit];
    std::atomic<std::int32_t> Numbers[HandedNameLimit];
    std::atomic<std::int32_t> BeyondNumber;
    char Names[HandedNameLimit][TracePathBufferSize];
};
HandedNumberRecord TheHandedNumberRecord;

void ClearHandedNumberRecord(HandedNumberRecord* record) {
    for (std::atomic<int>& ready : record->Ready) {
        ready.store(0, std::memory_order_relaxed);
    }
    record->BeyondNumber.store(0, std::memory_order_relaxed);
    record->Claimed.store(0, std::memory_order_release);
}

HandedNumberRecord* ProcessHandedNumberRecord() {
    HandedNumberRecord* record = &TheHandedNumberRecord;
    if (TakeRecordForThisProcess(&record->ProcessId)) {
        ClearHandedNumberRecord(record);
    }
    return record;
}

// Raises the number to at least number.
void RaiseTo(std::atomic<std::int32_t>* value, std::int32_t number) {
    std::int32_t seen = value->load(std::memory_order_acquire);
    while (seen < number && !value->compare_exchange_weak(seen, number, std::memory_order_acq_rel)) {
    }
}

// The place of the name that is ready, from the first place on; -1 when
// there is none.
int FindName(const HandedNumberRecord& record, const char* name, std::size_t length, int first) {
    const int claimed = record.Claimed.load(std::memory_order_acquire);
    for (int place = first; place < claimed && place < HandedNameLimit; ++place) {
        if (record.Ready[place].load(std::memory_order_acquire) == 1 &&
            std::strncmp(record.Names[place], name, length) == 0 && record.Names[place][length] == '\0') {
            return place;
        }
    }
    return -1;
}

}  // namespace

std::int32_t LastHandedNumber(const char* name) {
    const HandedNumberRecord& record = *ProcessHandedNumberRecord();
    const std::size_t length = std::strlen(name);
    std::int32_t last = -1;
    for (int place = FindName(record, name, length, 0); place >= 0; place = FindName(record, name, length, place + 1)) {
        const std::int32_t number = record.Numbers[place].load(std::memory_order_acquire);
        last = number > last ? number : last;
    }
    return last >= 0 ? last : record.BeyondNumber.load(std::memory_order_acquire);
}

void RecordHandedNumber(const char* openPath, std::int32_t number) {
    // The name is the open path without its ".t" and the number's digits
    // (a base name ends with "_").
    std::size_t length = std::strlen(openPath);
    if (length > 2 && std::strcmp(openPath + length - 2, ".t") == 0) {
        length -= 2;
    }
    while (length > 0 && openPath[length - 1] >= '0' && openPath[length - 1] <= '9') {
        --length;
    }
    HandedNumberRecord* record = ProcessHandedNumberRecord();
    const int found = FindName(*record, openPath, length, 0);
    if (found >= 0) {
        RaiseTo(&record->Numbers[found], number);
        return;
    }
    const int place = length < TracePathBufferSize && record->Claimed.load(std::memory_order_acquire) < HandedNameLimit
                          ? record->Claimed.fetch_add(1, std::memory_order_acq_rel)
                          : HandedNameLimit;
    if (place >= HandedNameLimit) {
        RaiseTo(&record->BeyondNumber, number);
        return;
    }
    std::memcpy(record->Names[place], openPath, length);
    record->Names[place][length] = '\0';
    record->Numbers[place].store(number, std::memory_order_relaxed);
    record->Ready[place].store(1, std::memory_order_release);
}

extern "C" void RestartHandedNumberRecord() {
    ClearHandedNumberRecord(ProcessHandedNumberRecord());
}
