// The records that an exit keeps for its process, of one shape: the files
// named as refused (aextCommonMessage.cpp) and the trace file numbers given
// up (aextTraceFileHanded.cpp). The threads of the process use a record
// without a lock, and a forked child starts its own without clearing
// anything: each place carries the process that claimed it in the same
// atomic word as its claim, so that a place of another process (the
// parent's, copied into the child) is free to this one, and a child never
// reads, changes or wipes an entry of another process.
#ifndef AEXT_PROCESS_RECORD_H
#define AEXT_PROCESS_RECORD_H

#include <atomic>
#include <cstddef>
#include <cstdint>

// The most places a record has, and the room of a place's key (a path, and
// an operation with it).
constexpr int ProcessRecordPlaceLimit = 64;
constexpr std::size_t ProcessRecordKeySize = 432;

// A claim takes a place that is free to the process by one atomic step,
// writes the key and the number there and then marks the place ready, so
// that two threads that record one new key at once may both take a place
// for it. Keys are compared as the file system compares names.
struct ProcessRecord {
    std::atomic<std::uint32_t> Claims[ProcessRecordPlaceLimit]{};
    std::atomic<std::int32_t> Numbers[ProcessRecordPlaceLimit]{};
    // Claimed once for the process, by the first claim that found no free
    // place.
    std::atomic<std::uint32_t> FullClaim{0};
    char Keys[ProcessRecordPlaceLimit][ProcessRecordKeySize]{};
};

// The place, from the place first on, that holds the key for the process;
// -1 when none does.
int FindProcessRecordKey(const ProcessRecord& record, const char* key, int first);
// Claims a free place among the first places (at most
// ProcessRecordPlaceLimit) for the key (cut to the room of a key) with the
// number, for the process: the place, ready to be found; -1 when every one
// of them is the process's already.
int ClaimProcessRecordPlace(ProcessRecord* record, int places, const char* key, std::int32_t number);
// Whether the caller is the first of the process to claim the record's
// being full.
bool ClaimProcessRecordFull(ProcessRecord* record);
// Whether the record's being full was claimed for the process.
bool ProcessRecordFullClaimed(const ProcessRecord& record);
// The number of a place found for the process.
std::int32_t ProcessRecordNumber(const ProcessRecord& record, int place);
// Raises the number of a place found for the process to at least number.
void RaiseProcessRecordNumber(ProcessRecord* record, int place, std::int32_t number);
// The highest number of the places ready for the process; -1 when it has
// none.
std::int32_t HighestProcessRecordNumber(const ProcessRecord& record);
// The first place ready for the process; -1 when it has none.
int FirstProcessRecordPlace(const ProcessRecord& record);
// Frees every place of the record, whichever process claimed it: for hosts
// and tests that start many areas in one process, each as a process of its
// own would, while none of them is in the exit.
void RestartProcessRecord(ProcessRecord* record);

#endif
