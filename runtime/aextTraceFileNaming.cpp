// The naming of trace files: the base name, one read of the directory for
// the numbers its names hold, and the first number after the area's last
// one that it may take, as a new file created exclusively or as a closed
// file of its own continued under its open name.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>

#include "aextCommon.h"
#include "aextDebug.h"
#include "aextMiscString.h"
#include "aextSystem.h"
#include "aextTraceFileIo.h"
#include "aextTraceFileLayer.h"

namespace {

// Notes which file the trace file's stream or descriptor holds (none
// when that cannot be read: it is then never closed by its number).
void NoteKeptFile(CommonArea* area, int fd) {
    SysFileFacts kept{};
    const bool described = SysDescribeDescriptor(fd, &kept) == 0;
    area->TraceFileDevice = described ? kept.Device : 0;
    area->TraceFileInode = described ? kept.Inode : 0;
}

// What opening the file of a chosen number came to.
enum class TraceOpen {
    Opened,  // the area holds it open
    Taken,   // the number is not this area's: the next one is tried
    Failed,  // reported; nothing is open
};

// Keeps the open descriptor as the area's trace file, under a stream in
// stream mode.
TraceOpen KeepTraceFile(CommonArea* area, int fd) {
    NoteKeptFile(area, fd);
    if (!TraceStreamMode(area)) {
        area->TraceFileDescriptor = fd;
        area->TraceFileOpenFlag = 1;
        return TraceOpen::Opened;
    }
    area->TraceStream = SysAppendStreamOf(fd);
    if (area->TraceStream == nullptr) {
        FailTraceFileOperation(area, area->TraceFilePath, "fopen", SysLastError());
        return TraceOpen::Failed;
    }
    return TraceOpen::Opened;
}

// Opens the path with opener, with the debug records of the open: its title
// and the path, then the system error.
int OpenWithDebugRecords(CommonArea* area, const char* title, const char* path, int (*opener)(const char*)) {
    if (area->DebugFlag) {
        debugString(area, title, path, AEXT_HERE);
    }
    const int fd = opener(path);
    const int error = SysLastError();
    if (area->DebugFlag) {
        debugInteger(area, "Return code", fd < 0 ? error : 0, AEXT_HERE);
    }
    SysSetLastError(error);
    return fd;
}

// Names the object under the trace file name path, described by facts,
// when it is one that the exit may not write, with why; the exit's own
// file there (left open by an earlier process of the same ids) passes its
// number over silently.
void NameObjectUnderName(CommonArea* area, const char* path, const SysFileFacts& facts) {
    if (const char* reason = WrittenFileRefusal(facts)) {
        PutFileRefusalMessage(area, path, "open", reason);
    }
}

// Names what stands under the open name of a number found taken by the
// directory's read, as NameObjectUnderName does. The name is looked at only
// while a refusal of it would still be named (once per process).
void NameTakenNumber(CommonArea* area, const char* path) {
    SysFileFacts facts{};
    if (RefusalStillToName(path, "open") && SysDescribePath(path, &facts) == 0) {
        NameObjectUnderName(area, path, facts);
    }
}

// Whether the open or rename that failed with error at the trace file name
// path met something under that name, put there since the directory was
// read: the number is then passed over, as one found taken at the look.
// What still stands there is named as NameObjectUnderName does; when it is
// gone again, the failure itself is named, by report (once per process),
// when the error says that the name was taken, or whatever it says when
// anyError is given.
template <typename Report>
bool MetObjectInTheWay(CommonArea* area, const char* path, int error, bool anyError, const char* operation,
                       Report report) {
    SysFileFacts facts{};
    if (SysDescribePath(path, &facts) == 0) {
        NameObjectUnderName(area, path, facts);
        return true;
    }
    if (!anyError && !SysErrorNameTaken(error)) {
        return false;
    }
    if (ClaimRefusalNaming(area, path, operation)) {
        report();
    }
    return true;
}

// Whether path still names the file described by held.
bool StillNames(const char* path, const SysFileFacts& held) {
    SysFileFacts named{};
    return SysDescribePath(path, &named) == 0 && named.Device == held.Device && named.Inode == held.Inode;
}

// Whether a closed file of the size has room for what continuing it adds
// before the next text of the record that starts there
// (ContinueRoomBytes), below the size at which a record start switches
// the file. An empty one gets the profile of a new file.
bool HasRoomToContinue(const CommonArea* area, std::int64_t size) {
    const std::int64_t switchSize = TraceSwitchSize(area);
    if (size == 0 || switchSize <= 0) {
        return true;
    }
    return area->ContinueRoomBytes >= 0 && size + area->ContinueRoomBytes <= switchSize;
}

// A new file under TraceFilePath, created exclusively: a file that was put
// under the name since the directory was read is never written into, and
// its number is left to it.
TraceOpen CreateTraceFile(CommonArea* area) {
    const int fd = OpenWithDebugRecords(area, "Open trace file (create mode)", area->TraceFilePath, SysCreateExclusive);
    if (fd >= 0) {
        return KeepTraceFile(area, fd);
    }
    const int error = SysLastError();
    const char* operation = TraceStreamMode(area) ? "fopen" : "open";
    if (MetObjectInTheWay(area, area->TraceFilePath, error, false, operation,
                          [&] { PutMessage(area, 1001, error, area->TraceFilePath, operation); })) {
        return TraceOpen::Taken;
    }
    FailTraceFileOperation(area, area->TraceFilePath, operation, error);
    return TraceOpen::Failed;
}

// The closed file, continued under TraceFilePath: only a regular file of
// the effective user's with one name, which the open itself checks (a
// symbolic link is not followed), and only while it has room for what
// continuing it adds (else its number is passed over, as a taken one). It
// then gets its open name back, by a rename that replaces nothing, and the
// descriptor that was checked is the one kept. Another file under the
// closed name, or one that cannot be opened, leaves its number to it, and
// is named in the error file.
TraceOpen ContinueTraceFile(CommonArea* area, const char* closedPath, std::int64_t* continuedSize) {
    const int fd = OpenWithDebugRecords(area, "Open trace file (append mode)", closedPath, SysOpenAppendExisting);
    if (fd < 0) {
        PutFileFailureMessage(area, closedPath, "open", SysLastError());
        return TraceOpen::Taken;
    }
    SysFileFacts held{};
    const bool described = SysDescribeDescriptor(fd, &held) == 0;
    const std::int64_t size = described ? held.Size : 0;
    if (!HasRoomToContinue(area, size)) {
        SysClose(fd);
        return TraceOpen::Taken;
    }
    if (SysRenameNoReplace(closedPath, area->TraceFilePath) != 0) {
        const int error = SysLastError();
        SysClose(fd);
        // Something put under the open name since the directory was read
        // leaves the number to it, whoever's it is and however briefly it
        // stood there (where the file system cannot rename without
        // replacing, another user's object in a sticky directory fails the
        // rename with EPERM): so does any failed rename while the closed
        // file still stands. A failure that any number would meet ends the
        // naming at the next create.
        const bool closedStands = described && StillNames(closedPath, held);
        if (MetObjectInTheWay(area, area->TraceFilePath, error, closedStands, "rename",
                              [&] { PutMessage(area, 1006, error, closedPath, area->TraceFilePath); })) {
            return TraceOpen::Taken;
        }
        PutMessage(area, 1006, error, closedPath, area->TraceFilePath);
        return TraceOpen::Failed;
    }
    area->TraceFileBytes = size;
    *continuedSize = size;
    return KeepTraceFile(area, fd);
}

// The base name: "jw_" + queue-manager part + "_" + program + "_pid_tid_" +
// mode part. Returns -1 when it does not fit.
int BuildBaseName(const CommonArea* area, char* out, std::size_t size) {
    char qmgr[sizeof area->QMgrName];
    CopyText(qmgr, sizeof qmgr, area->QMgrName[0] != '\0' ? area->QMgrName : "client");
    TranslateZkObjectNameToFileName(qmgr, static_cast<std::int32_t>(std::strlen(qmgr)));
    // The program name as the application gives it: only what would keep
    // the file from being written or move it is replaced.
    char program[sizeof area->ProcessName];
    CopyText(program, sizeof program, area->ProcessName);
    TranslateProgramNameToFileName(program);
    const char* mode = "";
    if (area->ParmValue.ShowPerformanceOnly) {
        mode = "perf_";
    } else if (area->ParmValue.ShowSummaryOnly) {
        mode = "summary_";
    }
    int length = std::snprintf(out, size, "jw_%s_%s_%u_%u_%s", qmgr, program, area->ContextProcessId,
                               area->ContextThreadId, mode);
    return (length < 0 || static_cast<std::size_t>(length) >= size) ? -1 : 0;
}

// The path of the file name in the area's directory, into out.
const char* DirectoryPath(const CommonArea* area, const char* name, char* out, std::size_t size) {
    std::snprintf(out, size, "%s%s", area->TraceDirectory, name);
    return out;
}


// What the directory holds under the base name at one number: the open
// name (".t"), the closed name (".txt"), and longer names that begin with
// the closed one (".txt.f", or a file handed to the compression command).
constexpr std::uint8_t HeldOpen = 0x01;
constexpr std::uint8_t HeldClosed = 0x02;
constexpr std::uint8_t HeldClosedLonger = 0x04;

struct HeldNumber {
    std::int32_t Number;
    std::uint8_t Kinds;
};

// The numbers above After that the directory holds names of, from one
// read of the directory, so that the naming reads it once whatever is
// taken; rows in the order of their numbers once read.
struct HeldNumbers {
    const char* Base;
    std::size_t BaseLength;
    std::int32_t After;
    std::unique_ptr<HeldNumber, decltype(&std::free)> Rows{nullptr, &std::free};
    std::size_t Count = 0;
    std::size_t Capacity = 0;
    bool OutOfMemory = false;

    // The kinds held at number; next is the first row not yet passed, as
    // the numbers asked for only grow.
    std::uint8_t KindsOf(std::int32_t number, std::size_t* next) const {
        std::uint8_t kinds = 0;
        while (*next < Count && Rows.get()[*next].Number < number) {
            ++*next;
        }
        for (; *next < Count && Rows.get()[*next].Number == number; ++*next) {
            kinds |= Rows.get()[*next].Kinds;
        }
        return kinds;
    }
};

// The number that text starts with as the naming writes one ("%03d": three
// digits, zero-filled, or more without a leading zero), and the text after
// it; false when text starts with no such number.
bool ReadTraceNumber(const char* text, std::int32_t* number, const char** rest) {
    constexpr std::size_t MostDigits = 10;
    std::size_t digits = 0;
    std::int64_t value = 0;
    while (text[digits] >= '0' && text[digits] <= '9') {
        if (digits == MostDigits) {
            return false;
        }
        value = value * 10 + (text[digits] - '0');
        ++digits;
    }
    if (digits < 3 || (digits > 3 && text[0] == '0') || value > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    *number = static_cast<std::int32_t>(value);
    *rest = text + digits;
    return true;
}

int VisitHeldName(const char* entryName, void* context) {
    auto* held = static_cast<HeldNumbers*>(context);
    if (!SysFileNameStartsWith(entryName, held->Base, held->BaseLength)) {
        return 0;
    }
    std::int32_t number = 0;
    const char* rest = nullptr;
    if (!ReadTraceNumber(entryName + held->BaseLength, &number, &rest) || number <= held->After) {
        return 0;
    }
    std::uint8_t kind = 0;
    if (SysFileNamesEqual(rest, ".t")) {
        kind = HeldOpen;
    } else if (SysFileNamesEqual(rest, ".txt")) {
        kind = HeldClosed;
    } else if (SysFileNameStartsWith(rest, ".txt", 4)) {
        kind = HeldClosedLonger;
    } else {
        return 0;
    }
    if (held->Count == held->Capacity) {
        const std::size_t capacity = held->Capacity == 0 ? 64 : held->Capacity * 2;
        void* grown = std::realloc(held->Rows.get(), capacity * sizeof(HeldNumber));
        if (grown == nullptr) {
            held->OutOfMemory = true;
            return 1;
        }
        static_cast<void>(held->Rows.release());
        held->Rows.reset(static_cast<HeldNumber*>(grown));
        held->Capacity = capacity;
    }
    held->Rows.get()[held->Count++] = HeldNumber{number, kind};
    return 0;
}

// Reads the directory once into held. -1, reported, when it cannot be read.
int ReadHeldNumbers(CommonArea* area, HeldNumbers* held) {
    if (SysListDirectory(area->TraceDirectory, VisitHeldName, held) != 0) {
        PutMessage(area, 1001, -1, area->TraceDirectory, "opendir");
        return -1;
    }
    if (held->OutOfMemory) {
        PutMessage(area, 1010, SysErrorNoMemory());
        return -1;
    }
    std::sort(held->Rows.get(), held->Rows.get() + held->Count,
              [](const HeldNumber& a, const HeldNumber& b) { return a.Number < b.Number; });
    return 0;
}

}  // namespace

int GenerateNewFileName(CommonArea* area, std::int64_t* continuedSize) {
    *continuedSize = 0;
    char base[TracePathBufferSize];
    if (BuildBaseName(area, base, sizeof base) != 0) {
        FailTraceFileOperation(area, area->TraceDirectory, "open", SysErrorNameTooLong());
        return -1;
    }
    // No number handed to the compression command under this name in the
    // process is named again, whether or not its file is still there.
    char prefix[sizeof area->TraceDirectory + sizeof base];
    area->TraceFileNumber =
        std::max(area->TraceFileNumber, LastHandedNumber(DirectoryPath(area, base, prefix, sizeof prefix)));
    HeldNumbers held{base, std::strlen(base), area->TraceFileNumber};
    if (ReadHeldNumbers(area, &held) != 0) {
        return -1;
    }
    char name[TracePathBufferSize + 16];
    char closedPath[sizeof area->TraceDirectory + sizeof name];
    std::size_t next = 0;
    for (;;) {
        if (area->TraceFileNumber == std::numeric_limits<std::int32_t>::max()) {
            FailTraceFileOperation(area, area->TraceDirectory, "open", SysErrorNameTooLong());
            return -1;
        }
        const std::int32_t number = ++area->TraceFileNumber;
        const std::uint8_t kinds = held.KindsOf(number, &next);
        int written = std::snprintf(area->TraceFilePath, sizeof area->TraceFilePath, "%s%s%03d.t",
                                    area->TraceDirectory, base, number);
        if (written < 0 || static_cast<std::size_t>(written) >= sizeof area->TraceFilePath) {
            FailTraceFileOperation(area, area->TraceDirectory, "open", SysErrorNameTooLong());
            return -1;
        }
        if ((kinds & HeldOpen) != 0) {
            NameTakenNumber(area, area->TraceFilePath);
            continue;
        }
        // Only longer names than the closed one (closed by a request, or
        // handed to the compression command): the number is passed over.
        if ((kinds & HeldClosed) == 0 && (kinds & HeldClosedLonger) != 0) {
            continue;
        }
        std::snprintf(name, sizeof name, "%s%03d.txt", base, number);
        DirectoryPath(area, name, closedPath, sizeof closedPath);
        if (area->DebugFlag) {
            debugString(area, "Generated new file name", area->TraceFilePath, AEXT_HERE);
        }
        switch ((kinds & HeldClosed) != 0 ? ContinueTraceFile(area, closedPath, continuedSize)
                                          : CreateTraceFile(area)) {
        case TraceOpen::Opened:
            return 0;
        case TraceOpen::Failed:
            return -1;
        case TraceOpen::Taken:
            break;
        }
    }
}
