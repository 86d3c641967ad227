// The trace file layer: the write cache, switching to the next file at
// MaxFileSize, noticing writers of other processes or threads, and closing
// (call summary, notices, final name, compression command). The naming of
// the files is in aextTraceFileNaming.cpp.
#include "aextTraceFileIo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "aextCommandText.h"
#include "aextCommon.h"
#include "aextDebug.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextPutTraceData.h"
#include "aextPutTraceProfile.h"
#include "aextSystem.h"
#include "aextTraceFileLayer.h"

namespace {

constexpr const char* StarLine = "|*****************************************************************\n";
constexpr const char* DashLine = "|----------------------------------------------------------\n";
// Room kept below the process's file-size limit for what a close writes
// (the call summary and its notices), at most a quarter of the limit.
constexpr std::int64_t ClosingRoom = 16384;

// What a close may write at most below the process's file-size limit.
std::int64_t ClosingReserve(const CommonArea* area) {
    return area->FileSizeLimit / 4 < ClosingRoom ? area->FileSizeLimit / 4 : ClosingRoom;
}

}  // namespace

bool TraceStreamMode(const CommonArea* area) {
    return area->ParmValue.WriteStream != 0;
}

void SetTraceFatalError(CommonArea* area) {
    area->FatalErrorFlag = 1;
    if (area->DebugFlag) {
        debugTitle(area, "fatal error occurred.", AEXT_HERE);
    }
}

void FailTraceFileOperation(CommonArea* area, const char* file, const char* operation, int error) {
    SetTraceFatalError(area);
    PutMessage(area, 1001, error, file, operation);
}

std::int64_t TraceSwitchSize(const CommonArea* area) {
    const std::int64_t maxFileSize = area->ParmValue.MaxFileSize;
    if (area->FileSizeLimit <= 0) {
        return maxFileSize;
    }
    const std::int64_t room = area->FileSizeLimit - ClosingReserve(area);
    return maxFileSize > 0 && maxFileSize < room ? maxFileSize : room;
}

namespace {

void EmptyWriteBuffer(CommonArea* area) {
    area->WriteBufferUsed = 0;
    AreaWriteBuffer(area)[0] = '\0';
}

// One system write of the whole text to the open descriptor.
int WriteDirect(CommonArea* area, const char* text, std::size_t length) {
    int fd = area->TraceFileOpenFlag ? area->TraceFileDescriptor : -1;
    if (fd < 0) {
        SysSetLastError(SysErrorBadHandle());
    }
    std::int64_t written = fd < 0 ? 0 : SysWriteAll(fd, text, length);
    if (area->DebugFlag) {
        debugTitle(area, "write", AEXT_HERE);
        debugInt64(area, "write length", written, AEXT_HERE);
    }
    if (written < static_cast<std::int64_t>(length)) {
        FailTraceFileOperation(area, area->TraceFilePath, "write", SysLastError());
        return -1;
    }
    return 0;
}

// The notice written when another process or thread writes to the file.
void WriteThreadChangeNotice(CommonArea* area, std::uint32_t processId, std::uint32_t threadId) {
    char line[128];
    WriteTraceData(area, "|\n");
    WriteTraceData(area, DashLine);
    if (processId != area->RealProcessId) {
        std::snprintf(line, sizeof line, "|  Process id (real) has been changed from %u to %u.\n",
                      area->RealProcessId, processId);
        WriteTraceData(area, line);
    }
    if (threadId != area->RealThreadId) {
        std::snprintf(line, sizeof line, "|  Thread id (real) has been changed from %u to %u.\n",
                      area->RealThreadId, threadId);
        WriteTraceData(area, line);
    }
    WriteTraceData(area, DashLine);
    WriteTraceData(area, "|\n");
}

bool WriterChanged(const CommonArea* area, std::uint32_t* processId, std::uint32_t* threadId) {
    *processId = SysGetProcessId();
    *threadId = GetRealThreadId();
    return *processId != area->RealProcessId || *threadId != area->RealThreadId;
}


// The process's file-size limit for the file about to open; -1, with the
// area failed, when the limit lets nothing be written.
int TakeFileSizeLimit(CommonArea* area) {
    const std::int64_t limit = SysFileSizeLimit();
    area->FileSizeLimit = limit > 0 ? limit : 0;
    if (limit == 0) {
        FailTraceFileOperation(area, area->TraceDirectory, "open", SysErrorFileTooLarge());
        return -1;
    }
    return 0;
}

// The call summary so far, built before the next file is chosen: its
// length counts in the room that a closed file must have to be continued.
// None (Length 0) while no call was counted; not built when its memory
// could not be had.
struct HeadSummary {
    std::unique_ptr<char, decltype(&std::free)> Text{nullptr, &std::free};
    std::size_t Length = 0;
    bool Built = true;
};

HeadSummary BuildHeadSummary(CommonArea* area) {
    HeadSummary summary;
    if (area->SummaryCounters[RowTotal].Cumulative.Total == 0) {
        return summary;
    }
    const std::size_t capacity = SummaryRecordCapacity();
    summary.Text.reset(static_cast<char*>(std::malloc(capacity)));
    summary.Built = summary.Text != nullptr;
    if (summary.Built) {
        summary.Length = BuildSummaryRecord(area, summary.Text.get(), capacity);
    }
    return summary;
}

// Closes the file and opens the next one: its profile, or the reopen
// notice of a closed file continued, then the call summary so far. A
// closed file is continued only when it has room, below the switch size,
// for that head and for recordBytes, what the record that starts there
// brings first (its first text, or a record moved whole).
int SwitchTraceFile(CommonArea* area, std::int64_t recordBytes) {
    CloseAndCompressFile(area, nullptr);
    area->ThreadChangedFlag = 0;
    std::int64_t continuedSize = 0;
    if (TakeFileSizeLimit(area) != 0) {
        return -1;
    }
    const HeadSummary summary = BuildHeadSummary(area);
    area->ContinueRoomBytes = summary.Built ? static_cast<std::int64_t>(ReopenNoticeLength()) +
                                                  SysBytesInFile(summary.Text.get(), summary.Length) +
                                                  (recordBytes > 0 ? recordBytes : 1)
                                            : -1;
    const int named = GenerateNewFileName(area, &continuedSize);
    area->ContinueRoomBytes = 0;
    if (named != 0) {
        if (!area->FatalErrorFlag) {
            SetTraceFatalError(area);
        }
        return -1;
    }
    const std::uint8_t framing = area->FileFramingFlag;
    area->FileFramingFlag = 1;
    PutProcessProfileRecords(area, continuedSize);
    if (area->ParmValue.ShowPerformanceOnly) {
        area->ParmValue.ShowSummaryOnly = 1;
    }
    if (!summary.Built) {
        PutSummaryRecord(area);
    } else if (summary.Length > 0) {
        WriteTraceDataLength(area, summary.Text.get(), summary.Length);
    }
    area->FileFramingFlag = framing;
    area->HeadEndBytes = continuedSize > 0 ? -1 : area->TraceFileBytes;
    area->NewFileFlag = 1;
    return 0;
}

// How far the file may grow for the text now written: a record's text to
// the switch size's room below the limit, a file's head or closing lines
// to the limit itself.
std::int64_t WritableSize(const CommonArea* area) {
    return area->FileFramingFlag ? area->FileSizeLimit : area->FileSizeLimit - ClosingReserve(area);
}

// Whether a text of the length would take the file past what the
// process's file-size limit lets the text now written fill it to.
bool PassesWritableSize(const CommonArea* area, std::size_t length) {
    return area->FileSizeLimit > 0 && area->TraceFileBytes + static_cast<std::int64_t>(length) > WritableSize(area);
}


// The closed file gets a further ".txt" and the compression command is
// started on it, detached, so that neither the path nor the command can
// hold up or change the application. A command that would be too long is
// never started, and the file keeps its closed name, as nothing
// compresses it. The number of the file was recorded as given up for the
// process before the file left its open name: the command may move or
// remove the file, and no naming beside this one, whatever it read of the
// directory while the file changed its names, may name the number again.
void RunCompressCommand(CommonArea* area, const char* closedPath) {
    char compressedPath[TracePathBufferSize + 8];
    std::snprintf(compressedPath, sizeof compressedPath, "%s.txt", closedPath);
    char command[MaxCommandLength + 1];
    switch (SysStartCompressCommand(area->ParmValue.CompressCommand, closedPath, compressedPath, command,
                                    sizeof command)) {
    case SysCompressStart::Started:
        break;
    case SysCompressStart::TooLong:
        PutMessage(area, SysCompressFailureMessage, -1, area->ParmValue.CompressCommand);
        break;
    case SysCompressStart::NotRenamed: {
        // Named once per process for each name, as what stands under it
        // may be another user's.
        const int error = SysLastError();
        if (ClaimRefusalNaming(area, compressedPath, "rename")) {
            PutMessage(area, 1006, error, closedPath, compressedPath);
        }
        break;
    }
    case SysCompressStart::NotStarted:
        PutMessage(area, SysCompressFailureMessage, -1, command);
        break;
    }
}

// What stands under a name: described (Found), or the error of the look.
struct NamedFile {
    bool Found = false;
    SysFileFacts Facts{};
    int Error = 0;
};

NamedFile LookAtName(const char* path) {
    NamedFile named;
    named.Found = SysDescribePath(path, &named.Facts) == 0;
    named.Error = named.Found ? 0 : SysLastError();
    return named;
}

// Renames the closed file from its open name to closedPath, only while
// that name, as named describes it, still holds the file that the area
// wrote: a cleanup that moved the file away, and another process of the
// same ids that then opened a file of its own under the name, must not
// have that other file renamed, nor handed to the compression command.
// The rename replaces nothing. 0, or -1 when the file keeps its open name
// (or has gone from it), which is said once per process for each name.
int GiveClosedName(CommonArea* area, const NamedFile& named, const char* closedPath) {
    int error = named.Error;
    if (named.Found) {
        if (named.Facts.Device != area->TraceFileDevice || named.Facts.Inode != area->TraceFileInode) {
            PutFileRefusalMessage(area, area->TraceFilePath, "rename", "another file than the one written");
            return -1;
        }
        if (SysRenameNoReplace(area->TraceFilePath, closedPath) == 0) {
            return 0;
        }
        error = SysLastError();
    }
    if (ClaimRefusalNaming(area, closedPath, "rename")) {
        PutMessage(area, 1006, error, area->TraceFilePath, closedPath);
    }
    return -1;
}

// The write-out before a text of the given length goes into the cache:
// when it would not fit, or when WriteInterval seconds have passed since
// the last write-out. -1 when that write-out failed.
int MakeRoomInCache(CommonArea* area, std::size_t length) {
    const ParmValueBlock& parm = area->ParmValue;
    if (area->WriteBufferUsed <= 0) {
        return 0;
    }
    std::size_t bufferSize = static_cast<std::size_t>(parm.WriteBufferSize);
    bool fits = bufferSize > static_cast<std::size_t>(area->WriteBufferUsed) + length;
    bool writeOut = !fits;
    std::time_t now = 0;
    if (parm.WriteInterval > 0) {
        now = SysGetTime();
        writeOut = writeOut || area->LastWriteOutTime + parm.WriteInterval < now;
    }
    if (!writeOut) {
        return 0;
    }
    if (FlushTraceDataInBuffer(area) != 0) {
        return -1;
    }
    if (parm.WriteInterval > 0) {
        area->LastWriteOutTime = now;
    }
    return 0;
}

// Appends the text to the file: to the stream, through the write cache,
// or with one system write.
int AppendTraceText(CommonArea* area, const char* text, std::size_t length) {
    const ParmValueBlock& parm = area->ParmValue;
    if (TraceStreamMode(area)) {
        area->WriteBufferUsed = 0;
        if (area->TraceStream == nullptr || std::fwrite(text, 1, length, area->TraceStream) != length) {
            FailTraceFileOperation(area, area->TraceFilePath, "fputs",
                              area->TraceStream == nullptr ? SysErrorBadHandle() : SysLastError());
            return -1;
        }
    } else if (parm.WriteCache) {
        std::size_t bufferSize = static_cast<std::size_t>(parm.WriteBufferSize);
        if (MakeRoomInCache(area, length) != 0) {
            return -1;
        }
        if (length < bufferSize) {
            char* buffer = AreaWriteBuffer(area) + area->WriteBufferUsed;
            std::memcpy(buffer, text, length);
            buffer[length] = '\0';
            area->WriteBufferUsed += static_cast<std::int32_t>(length);
        } else {
            area->WriteBufferUsed = 0;
            if (WriteDirect(area, text, length) != 0) {
                return -1;
            }
        }
    } else {
        area->WriteBufferUsed = 0;
        if (WriteDirect(area, text, length) != 0) {
            return -1;
        }
    }
    area->TraceFileBytes += SysBytesInFile(text, length);
    return 0;
}

// Gives the file every text written so far: the write cache's, or the
// stream's buffer.
int WriteOutAll(CommonArea* area) {
    if (!TraceStreamMode(area)) {
        return FlushTraceDataInBuffer(area);
    }
    if (area->TraceStream == nullptr || std::fflush(area->TraceStream) != 0) {
        FailTraceFileOperation(area, area->TraceFilePath, "fputs",
                          area->TraceStream == nullptr ? SysErrorBadHandle() : SysLastError());
        return -1;
    }
    return 0;
}

// Moves the record being written, whole, from this file into the next
// one: what it wrote so far is read back and cut off this file, which then
// closes as usual, and is written again after the next file's head. The
// next file is one with room for that and the pending text (a closed file
// that has none is passed over). -1 when it could not be moved (it then
// stays where it is), or the switch failed.
int MoveRecordToNextFile(CommonArea* area, std::size_t pending) {
    if (WriteOutAll(area) != 0) {
        return -1;
    }
    const std::int64_t start = area->RecordStartBytes;
    const std::size_t length = static_cast<std::size_t>(area->TraceFileBytes - start);
    const int fd = TraceStreamMode(area) ? SysStreamDescriptor(area->TraceStream) : area->TraceFileDescriptor;
    std::unique_ptr<char, decltype(&std::free)> record(static_cast<char*>(std::malloc(length + 1)), &std::free);
    if (!record || fd < 0 || SysReadAt(fd, record.get(), length, start) != static_cast<std::int64_t>(length) ||
        SysTruncate(fd, start) != 0) {
        return -1;
    }
    area->TraceFileBytes = start;
    if (SwitchTraceFile(area, static_cast<std::int64_t>(length + pending)) != 0) {
        return -1;
    }
    area->RecordStartBytes = area->TraceFileBytes;
    return WriteTraceDataLength(area, record.get(), length);
}

// A text that would take the file past what the process's file-size
// limit lets it hold. The record that it belongs to goes whole into the
// next file when it began after this file's head, and on to the file after
// that while it still does not fit, until it stands in a new file right
// after the head. A record that does not fit even there, and a file's head
// or closing lines that do not fit, are written as far as the limit, and
// the file then fails as on a full disk: no write ever passes the limit.
int WriteAtFileSizeLimit(CommonArea* area, const char* text, std::size_t length) {
    while (!area->FileFramingFlag && area->RecordStartBytes > area->HeadEndBytes &&
           PassesWritableSize(area, length)) {
        if (MoveRecordToNextFile(area, length) != 0) {
            break;
        }
    }
    if (area->FatalErrorFlag) {
        return -1;
    }
    if (!PassesWritableSize(area, length)) {
        return AppendTraceText(area, text, length);
    }
    const std::int64_t room = area->FileSizeLimit - area->TraceFileBytes;
    if (room >= static_cast<std::int64_t>(length)) {
        return AppendTraceText(area, text, length);
    }
    if (room > 0 && AppendTraceText(area, text, static_cast<std::size_t>(room)) != 0) {
        return -1;
    }
    if (WriteOutAll(area) != 0) {
        return -1;
    }
    FailTraceFileOperation(area, area->TraceFilePath, "write", SysErrorFileTooLarge());
    return -1;
}

}  // namespace

char* ReserveTraceData(CommonArea* area, std::size_t maxLength) {
    const ParmValueBlock& parm = area->ParmValue;
    if (area->FatalErrorFlag || TraceStreamMode(area) || !parm.WriteCache ||
        maxLength >= static_cast<std::size_t>(parm.WriteBufferSize) ||
        PassesWritableSize(area, maxLength)) {
        return nullptr;
    }
    if (MakeRoomInCache(area, maxLength) != 0) {
        return nullptr;
    }
    return AreaWriteBuffer(area) + area->WriteBufferUsed;
}

int CommitTraceData(CommonArea* area, std::size_t length) {
    char* start = AreaWriteBuffer(area) + area->WriteBufferUsed;
    start[length] = '\0';
    area->WriteBufferUsed += static_cast<std::int32_t>(length);
    area->TraceFileBytes += SysBytesInFile(start, length);
    return 0;
}

bool TraceFileIsOpen(const CommonArea* area) {
    return area->TraceStream != nullptr || area->TraceFileOpenFlag != 0;
}

int QuoteForShell(char* out, std::size_t size, const char* text) {
    std::size_t used = 0;
    auto put = [&](const char* piece, std::size_t length) {
        if (used + length >= size) {
            return false;
        }
        std::memcpy(out + used, piece, length);
        used += length;
        return true;
    };
    if (!put("'", 1)) {
        return -1;
    }
    for (const char* c = text; *c != '\0'; ++c) {
        bool ok = *c == '\'' ? put("'\\''", 4) : put(c, 1);
        if (!ok) {
            return -1;
        }
    }
    if (!put("'", 1)) {
        return -1;
    }
    out[used] = '\0';
    return static_cast<int>(used);
}

int SetDataToWriteBuffer(CommonArea* area, const char* text) {
    return SetDataToWriteBufferLength(area, text, std::strlen(text));
}

int SetDataToWriteBufferLength(CommonArea* area, const char* text, std::size_t length) {
    if (area->FatalErrorFlag) {
        return -1;
    }
    std::uint32_t processId = 0;
    std::uint32_t threadId = 0;
    if (WriterChanged(area, &processId, &threadId)) {
        // The notice belongs to the open file; with none open (closed by a
        // disable or renew request, or never opened) there is nothing to
        // note it in, and the next file starts with the new writer.
        if (TraceFileIsOpen(area)) {
            WriteThreadChangeNotice(area, processId, threadId);
            area->ThreadChangedFlag = 1;
        }
        area->RealProcessId = processId;
        area->RealThreadId = threadId;
    }
    const std::int64_t switchSize = TraceSwitchSize(area);
    const std::int64_t bytes = SysBytesInFile(text, length);
    if (area->RotationAllowedFlag == 1 && switchSize > 0 && area->TraceFileBytes + bytes > switchSize) {
        if (SwitchTraceFile(area, bytes) != 0) {
            return -1;
        }
    }
    area->RecordStartBytes = area->TraceFileBytes;
    if (length == 0) {
        return 0;
    }
    return WriteTraceDataLength(area, text, length);
}

int WriteTraceData(CommonArea* area, const char* text) {
    return WriteTraceDataLength(area, text, std::strlen(text));
}

int WriteTraceDataLength(CommonArea* area, const char* text, std::size_t length) {
    if (area->FatalErrorFlag) {
        return -1;
    }
    if (PassesWritableSize(area, length)) {
        return WriteAtFileSizeLimit(area, text, length);
    }
    return AppendTraceText(area, text, length);
}

int WriteTraceText(CommonArea* area, std::string_view text) {
    const std::size_t length = text.size();
    if (char* room = ReserveTraceData(area, length)) {
        CopyShown(room, text.data(), length);
        return CommitTraceData(area, length);
    }
    if (area->FatalErrorFlag) {
        return -1;
    }
    const bool written = WriteShownPieces(text, [area](const char* piece, std::size_t count) {
        return WriteTraceDataLength(area, piece, count) == 0;
    });
    return written ? 0 : -1;
}

int FlushTraceDataInBuffer(CommonArea* area) {
    if (area->FatalErrorFlag) {
        return -1;
    }
    if (TraceStreamMode(area) || area->WriteBufferUsed <= 0) {
        return 0;
    }
    std::size_t used = static_cast<std::size_t>(area->WriteBufferUsed);
    area->WriteBufferUsed = 0;
    return WriteDirect(area, AreaWriteBuffer(area), used);
}

void CloseAndCompressFile(CommonArea* area, const char* suffix) {
    if (!TraceFileIsOpen(area)) {
        area->TraceFileBytes = 0;
        EmptyWriteBuffer(area);
        return;
    }
    const std::uint8_t framing = area->FileFramingFlag;
    area->FileFramingFlag = 1;
    if (!area->FatalErrorFlag) {
        if (area->WriteBufferUsed > 0) {
            FlushTraceDataInBuffer(area);
        }
        PutSummaryRecord(area);
        if (area->UnknownAttributeFlag) {
            char line[160];
            WriteTraceData(area, "\n");
            WriteTraceData(area, StarLine);
            WriteTraceData(area, StarLine);
            WriteTraceData(area, "|**\n");
            WriteTraceData(area, "|**   Unknown ZK attribute exists.\n");
            WriteTraceData(area, "|**   Please check ZK attribute settings in your program or\n");
            std::snprintf(line, sizeof line, "|**   report to %s with this trace data.\n", area->ContactAddress);
            WriteTraceData(area, line);
            WriteTraceData(area, "|**   (New attributes might have been supported by Corvane ZK.)\n");
            WriteTraceData(area, "|**\n");
            WriteTraceData(area, StarLine);
            WriteTraceData(area, StarLine);
            WriteTraceData(area, "\n");
            area->UnknownAttributeFlag = 0;
        }
        std::uint32_t processId = 0;
        std::uint32_t threadId = 0;
        if (WriterChanged(area, &processId, &threadId)) {
            WriteThreadChangeNotice(area, processId, threadId);
            area->ThreadChangedFlag = 1;
        }
        if (area->ThreadChangedFlag) {
            WriteTraceData(area, "\n");
            WriteTraceData(area, StarLine);
            WriteTraceData(area, "|**   Thread id has been changed after opening trace file.\n");
            WriteTraceData(area, "|**   File extension '.txt' is not set after closing this file.\n");
            WriteTraceData(area, StarLine);
            WriteTraceData(area, "\n");
        }
        if (area->ReopenedFlag) {
            WriteTraceData(area, "\n");
            WriteTraceData(area, StarLine);
            WriteTraceData(area, "|**   This trace file was reopened.\n");
            WriteTraceData(area, "|**   Multiple sets of call summary data might exist in the file.\n");
            WriteTraceData(area, StarLine);
            WriteTraceData(area, "\n");
            area->ReopenedFlag = 0;
        }
        if (area->WriteBufferUsed > 0) {
            FlushTraceDataInBuffer(area);
        }
    }
    area->FileFramingFlag = framing;
    // What stands under the open name, looked at while the file is still
    // held open, so that its inode cannot pass to another file before the
    // comparison.
    const NamedFile named = area->ThreadChangedFlag ? NamedFile{} : LookAtName(area->TraceFilePath);
    // The stream and the descriptor are forgotten before their close
    // begins: should the thread end inside the close, no later call for
    // this area reaches a number that may already belong to another file.
    if (area->TraceStream != nullptr) {
        std::FILE* stream = area->TraceStream;
        area->TraceStream = nullptr;
        SysCloseKeptStream(stream, area->TraceFileDevice, area->TraceFileInode);
    }
    if (area->TraceFileOpenFlag) {
        const int fd = area->TraceFileDescriptor;
        area->TraceFileOpenFlag = 0;
        area->TraceFileDescriptor = -1;
        SysCloseKept(fd, area->TraceFileDevice, area->TraceFileInode);
    }
    if (!area->ThreadChangedFlag) {
        char closedPath[TracePathBufferSize + 8];
        CopyText(closedPath, sizeof closedPath, area->TraceFilePath);
        std::size_t length = std::strlen(closedPath);
        if (length > 2 && std::strcmp(closedPath + length - 2, ".t") == 0) {
            closedPath[length - 2] = '\0';
        }
        std::snprintf(closedPath + std::strlen(closedPath), sizeof closedPath - std::strlen(closedPath),
                      ".txt%s", suffix != nullptr ? suffix : "");
        // The number of a file to be handed to the compression command is
        // given up before the file leaves its open name (RunCompressCommand).
        const bool handed = area->ParmValue.CompressCommand[0] != '\0' &&
                            area->TraceFileBytes >= area->ParmValue.CompressFileSizeThreshold;
        if (handed) {
            RecordGivenUpNumber(area->TraceFilePath, area->TraceFileNumber);
        }
        if (GiveClosedName(area, named, closedPath) == 0 && handed) {
            RunCompressCommand(area, closedPath);
        }
    }
    area->TraceFileBytes = 0;
    EmptyWriteBuffer(area);
}

