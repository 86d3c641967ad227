// The records kept for the process (aextProcessRecord.h).
#include "aextProcessRecord.h"

#include <cstring>

#include "aextSystem.h"

namespace {

// A claim word: the claiming process's id above the two bits of the
// place's state. Process ids stay below 2^30 where a process can fork;
// where it cannot, the record is never seen by another process.
constexpr std::uint32_t ClaimWriting = 1;
// A place's state is 0 when free, ClaimWriting while its key and number are being written, and
// ClaimReady once it can be found. For process 100 a ready claim is 100 << 2 | 2 = 402.
constexpr std::uint32_t ClaimReady = 2;

std::uint32_t ClaimOf(std::uint32_t state) {
    return SysGetProcessId() << 2 | state;
}

// Whether the claim word leaves its place free to the process: unclaimed,
// or claimed by another process.
bool FreeToProcess(std::uint32_t claim, std::uint32_t process) {
    // The process id is masked to the 30 bits that ClaimOf keeps after its shift. Claim 402 is not
    // free to process 100, but it is free to a forked child 101, since 402 >> 2 = 100.
    return (claim & 3) == 0 || claim >> 2 != (process & 0x3FFFFFFF);
}

}  // namespace

// Skips places still being written and places of other processes. A key recorded twice by racing
// threads is found at its lowest place from first on, and a negative first starts at 0.
int FindProcessRecordKey(const ProcessRecord& record, const char* key, int first) {
    const std::uint32_t ready = ClaimOf(ClaimReady);
    for (int place = first < 0 ? 0 : first; place < ProcessRecordPlaceLimit; ++place) {
        if (record.Claims[place].load(std::memory_order_acquire) == ready &&
            SysFileNamesEqual(record.Keys[place], key)) {
            return place;
        }
    }
    return -1;
}

int ClaimProcessRecordPlace(ProcessRecord* record, int places, const char* key, std::int32_t number) {
    const std::uint32_t process = SysGetProcessId();
    const std::uint32_t writing = ClaimOf(ClaimWriting);
    for (int place = 0; place < places && place < ProcessRecordPlaceLimit; ++place) {
        std::uint32_t claim = record->Claims[place].load(std::memory_order_acquire);
        if (!FreeToProcess(claim, process) ||
            !record->Claims[place].compare_exchange_strong(claim, writing, std::memory_order_acq_rel)) {
            continue;
        }
        // Cut to 431 bytes so the terminating zero fits. The key and number are written before the
        // release store of ClaimReady, so a finder that acquire-loads a ready claim sees them.
        const std::size_t length = strnlen(key, ProcessRecordKeySize - 1);
        std::memcpy(record->Keys[place], key, length);
        record->Keys[place][length] = '\0';
        record->Numbers[place].store(number, std::memory_order_relaxed);
        record->Claims[place].store(ClaimOf(ClaimReady), std::memory_order_release);
        return place;
    }
    return -1;
}

bool ClaimProcessRecordFull(ProcessRecord* record) {
    const std::uint32_t process = SysGetProcessId();
    std::uint32_t claim = record->FullClaim.load(std::memory_order_acquire);
    // Only the caller whose exchange succeeds gets true. Later callers of the same process find
    // their own ready claim, which is not free to them, and get false.
    return FreeToProcess(claim, process) &&
           record->FullClaim.compare_exchange_strong(claim, ClaimOf(ClaimReady), std::memory_order_acq_rel);
}

bool ProcessRecordFullClaimed(const ProcessRecord& record) {
    return record.FullClaim.load(std::memory_order_acquire) == ClaimOf(ClaimReady);
}

std::int32_t ProcessRecordNumber(const ProcessRecord& record, int place) {
    return record.Numbers[place].load(std::memory_order_acquire);
}

void RaiseProcessRecordNumber(ProcessRecord* record, int place, std::int32_t number) {
    std::atomic<std::int32_t>& value = record->Numbers[place];
    std::int32_t seen = value.load(std::memory_order_acquire);
    // On failure compare_exchange_weak reloads seen, so the loop stops once the stored number is
    // at least number. The number is never lowered: 5 stays 5 when raised to 3.
    while (seen < number && !value.compare_exchange_weak(seen, number, std::memory_order_acq_rel)) {
    }
}

std::int32_t HighestProcessRecordNumber(const ProcessRecord& record) {
    const std::uint32_t ready = ClaimOf(ClaimReady);
    std::int32_t highest = -1;
    for (int place = 0; place < ProcessRecordPlaceLimit; ++place) {
        if (record.Claims[place].load(std::memory_order_acquire) == ready) {
            const std::int32_t number = ProcessRecordNumber(record, place);
            highest = number > highest ? number : highest;
        }
    }
    return highest;
}

int FirstProcessRecordPlace(const ProcessRecord& record) {
    const std::uint32_t ready = ClaimOf(ClaimReady);
    for (int place = 0; place < ProcessRecordPlaceLimit; ++place) {
        if (record.Claims[place].load(std::memory_order_acquire) == ready) {
            return place;
        }
    }
    return -1;
}

void RestartProcessRecord(ProcessRecord* record) {
    for (int place = 0; place < ProcessRecordPlaceLimit; ++place) {
        // Only the claims are cleared; old keys and numbers stay until a new claim overwrites
        // them.
        record->Claims[place].store(0, std::memory_order_release);
    }
    record->FullClaim.store(0, std::memory_order_release);
}
