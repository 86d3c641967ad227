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

// Whether path names the file described by held.
bool Names(const char* path, const SysFileFacts& held) {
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

// Gives the file under TraceFilePath back its closed name after the
// continue's rename, when it is not to be continued after all, by a
// rename that replaces nothing; one that fails leaves the file its open
// name, under which no naming takes the number, and is named once.
void GiveBackClosedName(CommonArea* area, const char* closedPath) {
    if (SysRenameNoReplace(area->TraceFilePath, closedPath) != 0) {
        const int error = SysLastError();
        if (ClaimRefusalNaming(area, closedPath, "rename")) {
            PutMessage(area, 1006, error, area->TraceFilePath, closedPath);
        }
    }
}

// Whether the area's number was given up in the process under the name
// prefix (directory and base name). Asked once the naming holds the
// number's file, as the directory's read and the record's look before it
// may have been passed by another connection of the name that held the
// number, gave it up and moved its file away (the record is written before
// the file leaves its open name).
bool NumberGivenUp(const CommonArea* area, const char* prefix) {
    return area->TraceFileNumber <= LastGivenUpNumber(prefix);
}

// A new file under TraceFilePath, created exclusively: a file that was put
// under the name since the directory was read is never written into, and
// its number is left to it. So is a number found taken once the new file
// stands, given up in the process or with a closed file (closedPath) that
// the read missed while it changed its name: the new file is removed.
TraceOpen CreateTraceFile(CommonArea* area, const char* prefix, const char* closedPath) {
    const int fd = OpenWithDebugRecords(area, "Open trace file (create mode)", area->TraceFilePath, SysCreateExclusive);
    if (fd >= 0) {
        SysFileFacts closed{};
        if (!NumberGivenUp(area, prefix) && SysDescribePath(closedPath, &closed) != 0) {
            return KeepTraceFile(area, fd);
        }
        SysFileFacts created{};
        const bool described = SysDescribeDescriptor(fd, &created) == 0;
        SysClose(fd);
        if (described) {
            SysRemoveFile(area->TraceFilePath, created.Device, created.Inode);
        }
        return TraceOpen::Taken;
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

// The closed file, continued under TraceFilePath: only a regular file
// of the effective user's with one name, which the open itself checks (a
// symbolic link is not followed), and only while it has room for what
// continuing it adds. It then gets its open name back, by a rename that
// replaces nothing, and the descriptor that was checked is the one kept,
// with the size that it has once under the open name (as a writer of the
// same ids may have continued it before the rename). Whatever becomes of
// the closed file on the way only passes its number over, and the next
// one is tried: it cannot be opened or described, it has no room (its
// number is then recorded as given up, so that the process does not open
// it again), something stands under the open name, it moved away or was
// replaced before the rename, its number was given up in the process
// (prefix: NumberGivenUp), or its stream cannot be had (the naming then
// ends, as every number would meet that). A file renamed to the open name
// and not continued gets its closed name back. What stood in the way, and
// a failed open or rename of a closed file that still stands, are named in
// the error file once; a closed file gone by then (another connection of
// the name continued it, or handed it to the compression command) only
// passes its number over.
TraceOpen ContinueTraceFile(CommonArea* area, const char* prefix, const char* closedPath,
                            std::int64_t* continuedSize) {
    const int fd = OpenWithDebugRecords(area, "Open trace file (append mode)", closedPath, SysOpenAppendExisting);
    if (fd < 0) {
        const int error = SysLastError();
        SysFileFacts closed{};
        if (SysDescribePath(closedPath, &closed) == 0) {
            PutFileFailureMessage(area, closedPath, "open", error);
        }
        return TraceOpen::Taken;
    }
    SysFileFacts held{};
    if (SysDescribeDescriptor(fd, &held) != 0) {
        const int error = SysLastError();
        SysClose(fd);
        PutFileErrorMessage(area, closedPath, "open", error);
        return TraceOpen::Taken;
    }
    if (!HasRoomToContinue(area, held.Size)) {
        SysClose(fd);
        RecordGivenUpNumber(area->TraceFilePath, area->TraceFileNumber);
        return TraceOpen::Taken;
    }
    if (SysRenameNoReplace(closedPath, area->TraceFilePath) != 0) {
        const int error = SysLastError();
        SysClose(fd);
        // Something put under the open name since the directory was read
        // leaves the number to it, whoever's it is and however briefly it
        // stood there; so does any other failed rename, named while the
        // closed file still stands (where the file system cannot rename
        // without replacing, another user's object in a sticky directory
        // fails it with EPERM). A failure that every number would meet ends
        // the naming at the next create.
        MetObjectInTheWay(area, area->TraceFilePath, error, Names(closedPath, held), "rename",
                          [&] { PutMessage(area, 1006, error, closedPath, area->TraceFilePath); });
        return TraceOpen::Taken;
    }
    // The open name must now name the file held (the closed name may have
    // named another by the time of the rename), and the size is read from
    // the descriptor after the rename, the last step that could change it.
    SysFileFacts renamed{};
    if (SysDescribeDescriptor(fd, &renamed) != 0) {
        const int error = SysLastError();
        SysClose(fd);
        GiveBackClosedName(area, closedPath);
        PutFileErrorMessage(area, closedPath, "open", error);
        return TraceOpen::Taken;
    }
    const bool namesHeld = Names(area->TraceFilePath, held);
    const bool room = HasRoomToContinue(area, renamed.Size);
    if (!namesHeld || !room || NumberGivenUp(area, prefix)) {
        SysClose(fd);
        GiveBackClosedName(area, closedPath);
        if (namesHeld && !room) {
            RecordGivenUpNumber(area->TraceFilePath, area->TraceFileNumber);
        }
        return TraceOpen::Taken;
    }
    area->TraceFileBytes = renamed.Size;
    *continuedSize = renamed.Size;
    const TraceOpen kept = KeepTraceFile(area, fd);
    if (kept == TraceOpen::Failed) {
        GiveBackClosedName(area, closedPath);
    }
    return kept;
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
    // No number that the process gave up under this name is named again,
    // whether or not its file is still there: the record is asked before
    // the directory's read, so that the read keeps no name of such a
    // number, again after it, for one given up meanwhile, and again once a
    // number's file is held (NumberGivenUp).
    char prefix[sizeof area->TraceDirectory + sizeof base];
    DirectoryPath(area, base, prefix, sizeof prefix);
    HeldNumbers held{base, std::strlen(base), std::max(area->TraceFileNumber, LastGivenUpNumber(prefix))};
    if (ReadHeldNumbers(area, &held) != 0) {
        return -1;
    }
    area->TraceFileNumber = std::max(held.After, LastGivenUpNumber(prefix));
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
        switch ((kinds & HeldClosed) != 0 ? ContinueTraceFile(area, prefix, closedPath, continuedSize)
                                          : CreateTraceFile(area, prefix, closedPath)) {
        case TraceOpen::Opened:
            return 0;
        case TraceOpen::Failed:
            return -1;
        case TraceOpen::Taken:
            break;
        }
    }
}
