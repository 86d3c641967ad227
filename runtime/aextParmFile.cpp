// The parameter file "jw.def": defaults, then every good line of the file.
#include "aextParmFile.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "aextCommon.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextRuntimeTables.h"
#include "aextSystem.h"

namespace {

constexpr int LineReadSize = 499;  // at most 498 characters at a time
constexpr const char* ParmFileName = "jw.def";
#if defined(JW_WINDOWS)
constexpr char PathSeparator = '\\';
#else
constexpr char PathSeparator = '/';
#endif

enum class KeyKind { YesNo, ExecFlag, Integer, FileSize, Text, TargetProcess, ExcludeProcess, TargetQueue,
                     PutAlertSuppress, ShowSummaryDataSuppress };

constexpr std::int64_t NoBound = std::numeric_limits<std::int64_t>::min();

struct ParmKey {
    const char* Key;
    KeyKind Kind;
    std::uint8_t ParmValueBlock::*Flag;
    std::int32_t ParmValueBlock::*Integer;
    std::int64_t Minimum;  // NoBound: any value
    std::int64_t Maximum;  // NoBound: no upper bound
};

constexpr ParmKey YesNoKey(const char* key, std::uint8_t ParmValueBlock::*flag) {
    return {key, KeyKind::YesNo, flag, nullptr, NoBound, NoBound};
}

constexpr ParmKey IntegerKey(const char* key, std::int32_t ParmValueBlock::*value, std::int64_t minimum,
                             std::int64_t maximum = NoBound) {
    return {key, KeyKind::Integer, nullptr, value, minimum, maximum};
}

constexpr ParmKey OtherKey(const char* key, KeyKind kind) {
    return {key, kind, nullptr, nullptr, NoBound, NoBound};
}

using P = ParmValueBlock;
constexpr ParmKey ParmKeyTable[] = {
    YesNoKey("ShowPerformanceOnly", &P::ShowPerformanceOnly),
    YesNoKey("ShowSummaryOnly", &P::ShowSummaryOnly),
    YesNoKey("ShowDataConvOnGet", &P::ShowDataConvOnGet),
    YesNoKey("ShowHexCharImage", &P::ShowHexCharImage),
    YesNoKey("ShowParsedData", &P::ShowParsedData),
    YesNoKey("ShowParsedMsgContent", &P::ShowParsedMsgContent),
    YesNoKey("ShowProcessEnvValue", &P::ShowProcessEnvValue),
    YesNoKey("ShowZkVersion", &P::ShowZkVersion),
    YesNoKey("ShowSummaryCorrelId", &P::ShowSummaryCorrelId),
    YesNoKey("ShowChannelAttributes", &P::ShowChannelAttributes),
    YesNoKey("ShowXaCalls", &P::ShowXaCalls),
    YesNoKey("WriteCache", &P::WriteCache),
    YesNoKey("WriteStream", &P::WriteStream),
    YesNoKey("WriteAfterEachApi", &P::WriteAfterEachApi),
    YesNoKey("CountSelectedCallsOnly", &P::CountSelectedCallsOnly),
    OtherKey("ExecFlag", KeyKind::ExecFlag),
    YesNoKey("CreateEmptyFile", &P::CreateEmptyFile),
    YesNoKey("PutAlertFileInfo", &P::PutAlertFileInfo),
    YesNoKey("PutAlertFileWarning", &P::PutAlertFileWarning),
    YesNoKey("PutAlertFileError", &P::PutAlertFileError),
    YesNoKey("NoExitProcessIfProcNameMismatch", &P::NoExitProcessIfProcNameMismatch),
    YesNoKey("qv70458", &P::qv70458),
    OtherKey("MaxFileSize", KeyKind::FileSize),
    IntegerKey("CheckUpdateRequestInterval", &P::CheckUpdateRequestInterval, NoBound),
    IntegerKey("WriteBufferSize", &P::WriteBufferSize, 5000),
    IntegerKey("WriteInterval", &P::WriteInterval, 0),
    IntegerKey("ShowMaxLenPut", &P::ShowMaxDataLengthPut, NoBound),
    IntegerKey("ShowMaxDataLengthPut", &P::ShowMaxDataLengthPut, NoBound),
    IntegerKey("ShowMaxLenGet", &P::ShowMaxDataLengthGet, NoBound),
    IntegerKey("ShowMaxDataLengthGet", &P::ShowMaxDataLengthGet, NoBound),
    IntegerKey("ShowMaxLenChannel", &P::ShowMaxDataLengthChannel, NoBound),
    IntegerKey("ShowMaxDataLengthChannel", &P::ShowMaxDataLengthChannel, NoBound),
    IntegerKey("ShowMaxLenParsedContent", &P::ShowMaxLenParsedContent, NoBound),
    IntegerKey("ShowMaxLenCharv", &P::ShowMaxLenCharv, NoBound),
    IntegerKey("ShowMaxLenCharvString", &P::ShowMaxLenCharvString, NoBound),
    IntegerKey("MaxParsedOutputLineLength", &P::MaxParsedOutputLineLength, 40, 999),
    IntegerKey("ShowPerformanceIntervalTime", &P::ShowPerformanceIntervalTime, NoBound),
    IntegerKey("ShowPerformanceIntervalCount", &P::ShowPerformanceIntervalCount, NoBound),
    IntegerKey("ShowHexCharCcsid", &P::ShowHexCharCcsid, NoBound),
    IntegerKey("CompressFileSizeThreshold", &P::CompressFileSizeThreshold, 100000),
    OtherKey("CompressCommand", KeyKind::Text),
    OtherKey("TargetProcess", KeyKind::TargetProcess),
    OtherKey("ExcludeProcess", KeyKind::ExcludeProcess),
    OtherKey("TargetQueue", KeyKind::TargetQueue),
    OtherKey("PutAlertSuppress", KeyKind::PutAlertSuppress),
    OtherKey("ShowSummaryDataSuppress", KeyKind::ShowSummaryDataSuppress),
};

const ParmKey* FindKey(const char* key) {
    for (const ParmKey& row : ParmKeyTable) {
        if (std::strcmp(row.Key, key) == 0) {
            return &row;
        }
    }
    return nullptr;
}

// Reads a leading base-10 number (blanks and a sign allowed; reading stops
// at the first character that is no digit; no number is 0). Returns false
// when the number does not fit a 32-bit integer.
bool ReadNumber(const char* text, std::int64_t* value) {
    const char* c = text;
    while (*c == ' ') {
        ++c;
    }
    bool negative = false;
    if (*c == '+' || *c == '-') {
        negative = *c == '-';
        ++c;
    }
    std::int64_t number = 0;
    for (; *c >= '0' && *c <= '9'; ++c) {
        number = number * 10 + (*c - '0');
        if (number > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1) {
            return false;
        }
    }
    number = negative ? -number : number;
    if (number > std::numeric_limits<std::int32_t>::max() || number < std::numeric_limits<std::int32_t>::min()) {
        return false;
    }
    *value = number;
    return true;
}

bool InBounds(std::int64_t value, std::int64_t minimum, std::int64_t maximum) {
    return (minimum == NoBound || value >= minimum) && (maximum == NoBound || value <= maximum);
}

// A completion code, reason or function part: "*" is any (-1).
bool ReadCodePart(const char* part, std::int32_t* value) {
    if (part[0] == '*') {
        *value = -1;
        return true;
    }
    std::int64_t number = 0;
    if (!ReadNumber(part, &number)) {
        return false;
    }
    *value = static_cast<std::int32_t>(number);
    return true;
}

// A function part: "*" is any (-1); else a function's name in either case.
// The table names the queue-manager verbs in upper case and the XA
// functions in lower case, and an operator may write either as he likes.
bool ReadFunctionPart(const char* part, std::int32_t* value) {
    if (part[0] == '*') {
        *value = -1;
        return true;
    }
    *value = SearchConstantIntByStringNocase(part, Constant_Function);
    return *value != TableEndValue;
}

void CopyCut(char* out, std::size_t size, const char* text) {
    CopyText(out, size, text);
    // A cut that ends at a blank must not leave it: the entry would never
    // match a name.
    StringTrimTrailing(out);
}

// Reports a full list; the entry is dropped and the line is not bad.
bool ListIsFull(CommonArea* area, std::int32_t count, const char* key) {
    if (count < ParmListMax) {
        return false;
    }
    PutMessage(area, 2010, 0, key, static_cast<std::int32_t>(ParmListMax));
    return true;
}

bool AddTargetQueue(CommonArea* area, char* value, ParmValueBlock* block) {
    if (ListIsFull(area, block->TargetQueueCount, "TargetQueue")) {
        return true;
    }
    char* rest = pExtractOneArgInParmValue(value);
    if (value[0] == '\0') {
        return false;
    }
    TargetQueueEntry entry{};
    CopyCut(entry.QueueName, sizeof entry.QueueName, value);
    if (rest[0] == '\0') {
        entry.PutFlag = entry.GetFlag = entry.InqFlag = entry.SetFlag = 1;
    }
    while (rest[0] != '\0') {
        char* part = rest;
        rest = pExtractOneArgInParmValue(part);
        switch (part[0]) {
            case '\0': break;
            case 'p': case 'P': entry.PutFlag = 1; break;
            case 'g': case 'G': entry.GetFlag = 1; break;
            case 'i': case 'I': entry.InqFlag = 1; break;
            case 's': case 'S': entry.SetFlag = 1; break;
            default: return false;
        }
    }
    block->TargetQueue[block->TargetQueueCount++] = entry;
    return true;
}

// The parts shared by PutAlertSuppress and ShowSummaryDataSuppress:
// completion code, reason, function and object name, each required.
bool ReadSuppressParts(char* value, std::int32_t* compCode, std::int32_t* reason, std::int32_t* function,
                       char* objectName, std::size_t objectSize, char** rest) {
    char* parts[4];
    char* next = value;
    for (char*& part : parts) {
        part = next;
        next = pExtractOneArgInParmValue(part);
        if (part[0] == '\0') {
            return false;
        }
    }
    if (!ReadCodePart(parts[0], compCode) || !ReadCodePart(parts[1], reason) ||
        !ReadFunctionPart(parts[2], function)) {
        return false;
    }
    CopyCut(objectName, objectSize, parts[3]);
    *rest = next;
    return true;
}

bool AddPutAlertSuppress(CommonArea* area, char* value, ParmValueBlock* block) {
    if (ListIsFull(area, block->PutAlertSuppressCount, "PutAlertSuppress")) {
        return true;
    }
    PutAlertSuppressEntry entry{};
    char* rest = nullptr;
    if (!ReadSuppressParts(value, &entry.CompCode, &entry.Reason, &entry.Function, entry.ObjectName,
                           sizeof entry.ObjectName, &rest)) {
        return false;
    }
    pExtractOneArgInParmValue(rest);
    if (rest[0] == '\0') {
        return false;
    }
    CopyCut(entry.ProcessName, sizeof entry.ProcessName, rest);
    block->PutAlertSuppress[block->PutAlertSuppressCount++] = entry;
    return true;
}

bool AddShowSummaryDataSuppress(CommonArea* area, char* value, ParmValueBlock* block) {
    if (ListIsFull(area, block->ShowSummaryDataSuppressCount, "ShowSummaryDataSuppress")) {
        return true;
    }
    ShowSummaryDataSuppressEntry entry{};
    char* rest = nullptr;
    if (!ReadSuppressParts(value, &entry.CompCode, &entry.Reason, &entry.Function, entry.ObjectName,
                           sizeof entry.ObjectName, &rest)) {
        return false;
    }
    block->ShowSummaryDataSuppress[block->ShowSummaryDataSuppressCount++] = entry;
    return true;
}

// Applies one value by its key's kind; false when the line is bad.
bool ApplyValue(CommonArea* area, const ParmKey& key, char* value, ParmValueBlock* block) {
    switch (key.Kind) {
        case KeyKind::YesNo: {
            bool bad = false;
            SetParmValueYesNo(area, value, &(block->*key.Flag), &bad);
            return !bad;
        }
        case KeyKind::ExecFlag:
            if (value[0] == 'e' || value[0] == 'E') {
                // Any text in the variable switches tracing on; a value too
                // long for the environment reader is taken as none.
                char variable[EnvValueSize];
                GetEnvValue("TZ4K", variable);
                block->ExecFlag = variable[0] != '\0' ? 1 : 0;
                return true;
            } else {
                bool bad = false;
                SetParmValueYesNo(area, value, &block->ExecFlag, &bad);
                return !bad;
            }
        case KeyKind::Integer: {
            // A value above the maximum leaves the setting as it was.
            std::int64_t number = 0;
            if (key.Maximum != NoBound && (!ReadNumber(value, &number) || number > key.Maximum)) {
                return false;
            }
            bool bad = false;
            SetParmValueIntegerMin(area, value, &(block->*key.Integer), key.Minimum, &bad);
            return !bad;
        }
        case KeyKind::FileSize: {
            std::int64_t number = 0;
            if (!ReadNumber(value, &number) || !InBounds(number, 1000000, 2000000000)) {
                return false;
            }
            block->MaxFileSize = number;
            return true;
        }
        case KeyKind::Text:
            // A command that does not fit is refused whole, never cut.
            if (std::strlen(value) >= sizeof block->CompressCommand) {
                return false;
            }
            CopyText(block->CompressCommand, sizeof block->CompressCommand, value);
            return true;
        case KeyKind::TargetProcess:
            SetParmValueTargetProcess(area, value, block);
            return true;
        case KeyKind::ExcludeProcess:
            SetParmValueExcludeProcess(area, value, block);
            return true;
        case KeyKind::TargetQueue:
        case KeyKind::PutAlertSuppress:
        case KeyKind::ShowSummaryDataSuppress: {
            bool bad = false;
            if (key.Kind == KeyKind::TargetQueue) {
                SetParmValueTargetQueue(area, value, block, &bad);
            } else if (key.Kind == KeyKind::PutAlertSuppress) {
                SetParmValuePutAlertSuppress(area, value, block, &bad);
            } else {
                SetParmValueShowSummaryDataSuppress(area, value, block, &bad);
            }
            return !bad;
        }
    }
    return false;
}

// Parses one piece of the file; false when it is a bad line.
bool ApplyLine(CommonArea* area, char* line, ParmValueBlock* block) {
    if (char* comment = std::strchr(line, '#')) {
        *comment = '\0';
    }
    char* value = line + std::strlen(line);
    if (char* equals = std::strchr(line, '=')) {
        *equals = '\0';
        value = equals + 1;
    }
    StringTrim(line);
    StringTrim(value);
    if (line[0] == '\0') {
        return value[0] == '\0';
    }
    if (value[0] == '\0') {
        return false;
    }
    const ParmKey* key = FindKey(line);
    return key != nullptr && ApplyValue(area, *key, value, block);
}

void ReportBadLine(CommonArea* area, const ParmValueBlock* block, bool* firstReported, int lineNumber,
                   char* copy) {
    if (area == nullptr) {
        return;
    }
    if (!*firstReported) {
        PutMessage(area, 2008, 0, static_cast<const char*>(block->ParmFilePath));
        *firstReported = true;
    }
    StringTrimTrailing(copy);
    PutMessage(area, 2009, 0, static_cast<std::int32_t>(lineNumber), static_cast<const char*>(copy));
}

// A piece that fills the read buffer ends a line of exactly the buffer's
// length when the line feed comes next: that line feed belongs to it and
// is no line of its own, so the line numbers stay those of the file.
void ConsumeEndOfFullLine(std::FILE* file, const char* piece) {
    std::size_t length = std::strlen(piece);
    if (length + 1 < LineReadSize || piece[length - 1] == '\n') {
        return;
    }
    int next = std::fgetc(file);
    if (next == '\r') {
        // The line ends with a carriage return and a line feed: both
        // belong to it. A carriage return alone is a blank of the text
        // that follows, and is dropped.
        next = std::fgetc(file);
    }
    if (next != '\n' && next != EOF) {
        std::ungetc(next, file);
    }
}

void AddProcessEntry(CommonArea* area, const char* key, char* value, std::int32_t* count, char* name,
                     std::size_t nameSize) {
    if (ListIsFull(area, *count, key)) {
        return;
    }
    CopyCut(name, nameSize, value);
    ++*count;
}

// Whose parameter file the exit obeys: the file runs commands as the
// process's user, so it must belong to that user, to the superuser, or to
// the owner of the directory (directory, when it could be described), who
// decides what the directory holds anyway. A process of the superuser's
// (SysProcessIsSuperusers: its commands can act as the superuser, or with
// a power its user does not have) obeys the superuser's files alone, as
// privileged programs do with configuration that others own: the
// directory's owner, or the user whose id the process took on, would
// otherwise run commands with that power.
bool OwnerMayConfigure(const SysFileFacts& facts, const SysFileFacts* directory) {
    if (SysProcessIsSuperusers()) {
        return facts.Owner == 0;
    }
    if (facts.OwnedByUser == 1 || facts.Owner == 0) {
        return true;
    }
    return directory != nullptr && facts.Owner == directory->Owner;
}

constexpr const char* MovableByOthers = "in a directory where others can move root's files";

// Why a process of the superuser's obeys nothing in the directory: only
// the superuser's own directory, where no other user can move the
// superuser's files, lets those files be its configuration. That is one
// that no other user may write, or one with the sticky bit (as /tmp),
// where only a file's owner and the superuser move it. In any other, its
// owner or those who may write it could rename a file of the superuser's
// (a kept copy, a trace) to the name read. Null for other processes.
const char* DirectoryRefusal(const SysFileFacts* directory) {
    if (!SysProcessIsSuperusers()) {
        return nullptr;
    }
    if (directory == nullptr || !SysOnlySuperuserMovesEntries(*directory)) {
        return MovableByOthers;
    }
    return nullptr;
}

// Why a process of the superuser's does not obey what a judged path names:
// the whole way from the root of the file system must be the superuser's
// alone, as privileged programs judge the path to their configuration, so
// that no other user can put another directory, and with it another file
// of the superuser's, on the way; then the rule of every obeyed file, in
// the directory that holds it. Null when it obeys it.
const char* JudgedPathRefusal(const SysJudgedPath& judged) {
    if ((judged.Faults & SysPathLastLinkOfOthers) != 0) {
        return "another user's symbolic link";
    }
    if ((judged.Faults & SysPathThroughOthersLink) != 0) {
        return "on a path through another user's symbolic link";
    }
    if ((judged.Faults & SysPathBelowMovableDirectory) != 0) {
        return "below a directory where others can move root's files";
    }
    if ((judged.Faults & SysPathLastLinkInMovableDirectory) != 0) {
        return MovableByOthers;
    }
    return ObeyedFileRefusal(judged.Named, &judged.Holding);
}

// Opens the parameter file at path as a process of the superuser's does:
// through the judged walk of its whole path, the file opened only when
// what the walk saw lets it be obeyed (JudgedPathRefusal).
std::FILE* OpenSuperusersFile(const char* path, ParmFileRefusal* refusal) {
    SysJudgedPath judged{};
    std::FILE* file = SysOpenStreamReadJudged(path, &judged);
    const int openError = SysLastError();
    if (judged.Found == 0) {
        return nullptr;
    }
    refusal->Reason = JudgedPathRefusal(judged);
    if (refusal->Reason == nullptr && file == nullptr && judged.Replaced == 1) {
        refusal->Reason = "replaced while it was opened";
    }
    if (refusal->Reason == nullptr && file != nullptr) {
        return file;
    }
    if (file != nullptr) {
        std::fclose(file);
    }
    refusal->Refused = 1;
    refusal->Error = refusal->Reason != nullptr ? SysErrorRefused() : openError;
    return nullptr;
}

// Opens the parameter file at path, in the directory directoryPath, when
// the exit may obey it (ObeyedFileRefusal); a symbolic link under its name
// must belong to a user who may configure the exit. The link is judged
// before it is followed, the file once it is open. A name that was no
// link is opened without following one, and must still name the file that
// was looked at when it is open: one put in its place in between (a link
// to any file the process can read) is not the file judged. A process of
// the superuser's judges the whole path (OpenSuperusersFile). Null when
// there is no file to read, or when refusal tells why the file under the
// name was not read.
std::FILE* OpenObeyedFile(const char* path, const char* directoryPath, ParmFileRefusal* refusal) {
    if (SysProcessIsSuperusers()) {
        return OpenSuperusersFile(path, refusal);
    }
    SysFileFacts named{};
    if (SysDescribePath(path, &named) != 0) {
        return nullptr;
    }
    SysFileFacts directoryFacts{};
    const SysFileFacts* directory = SysDescribePath(directoryPath, &directoryFacts) == 0 ? &directoryFacts : nullptr;
    refusal->Refused = 1;
    refusal->Error = SysErrorRefused();
    if (named.Link == 1 && !OwnerMayConfigure(named, directory)) {
        refusal->Reason = "another user's symbolic link";
        return nullptr;
    }
    std::FILE* file = named.Link == 1 ? SysOpenStreamRead(path) : SysOpenStreamReadNoLink(path);
    if (file == nullptr) {
        // What stands there now is not the file judged, or cannot be read.
        refusal->Error = SysLastError();
        SysFileFacts now{};
        if (SysDescribePath(path, &now) == 0 && (now.Device != named.Device || now.Inode != named.Inode)) {
            refusal->Reason = "replaced while it was opened";
        } else if (refusal->Error == SysErrorRefused()) {
            refusal->Reason = "no regular file";
        }
        return nullptr;
    }
    SysFileFacts opened{};
    refusal->Reason = SysDescribeStream(file, &opened) != 0 ? "could not be examined" : ObeyedFileRefusal(opened, directory);
    if (refusal->Reason == nullptr && named.Link == 0 &&
        (opened.Device != named.Device || opened.Inode != named.Inode)) {
        refusal->Reason = "replaced while it was opened";
    }
    if (refusal->Reason != nullptr) {
        std::fclose(file);
        return nullptr;
    }
    refusal->Refused = 0;
    return file;
}

// Reads the parameter file of the directory into the block, as
// ReadParameterFile does, and tells in refusal why a file that stood under
// its name was not read; area, when given, takes the messages of bad
// lines.
int ReadInto(CommonArea* area, const char* directory, ParmValueBlock* block, ParmFileRefusal* refusal) {
    SetParmValueDefaults(block);
    if (directory == nullptr) {
        return 0;
    }
    char* path = block->ParmFilePath;
    CopyFixedField(path, directory, 32);
    if (path[0] == '\0') {
        return 0;
    }
    std::size_t length = std::strlen(path);
    if (path[length - 1] != PathSeparator) {
        path[length++] = PathSeparator;
        path[length] = '\0';
    }
    // The directory itself, also when its name is a symbolic link.
    char directoryPath[sizeof block->ParmFilePath + 1];
    CopyText(directoryPath, sizeof directoryPath, path);
    CopyText(directoryPath + length, sizeof directoryPath - length, ".");
    CopyText(path + length, sizeof block->ParmFilePath - length, ParmFileName);
    std::FILE* file = OpenObeyedFile(path, directoryPath, refusal);
    if (file == nullptr) {
        // A file not obeyed is not read at all, as if there were none.
        if (refusal->Refused == 1) {
            CopyText(refusal->Path, sizeof refusal->Path, path);
        }
        path[0] = '\0';
        return refusal->Refused == 1 ? -1 : 0;
    }
    int result = 0;
    bool firstReported = false;
    int lineNumber = 0;
    char line[LineReadSize];
    char copy[LineReadSize];
    while (std::fgets(line, sizeof line, file) != nullptr) {
        ConsumeEndOfFullLine(file, line);
        ++lineNumber;
        CopyText(copy, sizeof copy, line);
        if (!ApplyLine(area, line, block)) {
            result = -1;
            ReportBadLine(area, block, &firstReported, lineNumber, copy);
        }
    }
    std::fclose(file);
    if (block->ShowHexCharCcsid < 0) {
        char name[99] = "";
        block->ShowHexCharCcsid = SelectCcsidByLocale(name);
        block->HexCharCcsidFromLocale = 1;
    }
    return result;
}

}  // namespace

const char* ObeyedFileRefusal(const SysFileFacts& facts, const SysFileFacts* directory) {
    if (facts.Regular == 0) {
        return facts.Link == 1 ? "a symbolic link" : "no regular file";
    }
    if (!OwnerMayConfigure(facts, directory)) {
        return "another user's file";
    }
    if (const char* reason = DirectoryRefusal(directory)) {
        return reason;
    }
    if (facts.WritableByOthers == 1) {
        return "a file that others can write";
    }
    // The users of its group are trusted with the file of an ordinary
    // user's process, never with one that a process of the superuser's
    // obeys.
    if (facts.WritableByGroup == 1 && SysProcessIsSuperusers()) {
        return "a file that its group can write";
    }
    if (facts.Links > 1) {
        return "a file with a second name";
    }
    return nullptr;
}

int DescribeObeyedName(const char* path, const char* directory, SysFileFacts* facts, const char** refusal) {
    *refusal = nullptr;
    if (SysProcessIsSuperusers()) {
        SysJudgedPath judged{};
        if (SysDescribeJudgedPath(path, &judged) != 0) {
            return -1;
        }
        *facts = judged.Named;
        *refusal = JudgedPathRefusal(judged);
        return 0;
    }
    if (SysDescribePath(path, facts) != 0) {
        return -1;
    }
    // The directory itself, also when its name is a symbolic link.
    char directoryPath[sizeof(ParmValueBlock::ParmFilePath) + 2];
    LineWriter directoryText(directoryPath, sizeof directoryPath);
    directoryText.AppendText(directory);
    directoryText.Append(".");
    SysFileFacts directoryFacts{};
    *refusal =
        ObeyedFileRefusal(*facts, SysDescribePath(directoryPath, &directoryFacts) == 0 ? &directoryFacts : nullptr);
    return 0;
}

char* pExtractOneArgInParmValue(char* text) {
    char* rest = text + std::strlen(text);
    if (char* comma = std::strchr(text, ',')) {
        *comma = '\0';
        rest = comma + 1;
    }
    StringTrim(text);
    StringTrim(rest);
    return rest;
}

void SetParmValueYesNo(CommonArea*, const char* value, std::uint8_t* flag, bool* lineBad) {
    switch (value[0]) {
        case 'Y': case 'y': *flag = 1; break;
        case 'N': case 'n': *flag = 0; break;
        default: *lineBad = true; break;
    }
}

void SetParmValueIntegerMin(CommonArea*, const char* value, std::int32_t* setting, std::int64_t minimum,
                            bool* lineBad) {
    std::int64_t number = 0;
    if (!ReadNumber(value, &number) || !InBounds(number, minimum, NoBound)) {
        *lineBad = true;
        return;
    }
    *setting = static_cast<std::int32_t>(number);
}

void SetParmValueTargetQueue(CommonArea* area, char* value, ParmValueBlock* block, bool* lineBad) {
    if (!AddTargetQueue(area, value, block)) {
        *lineBad = true;
    }
}

void SetParmValuePutAlertSuppress(CommonArea* area, char* value, ParmValueBlock* block, bool* lineBad) {
    if (!AddPutAlertSuppress(area, value, block)) {
        *lineBad = true;
    }
}

void SetParmValueShowSummaryDataSuppress(CommonArea* area, char* value, ParmValueBlock* block, bool* lineBad) {
    if (!AddShowSummaryDataSuppress(area, value, block)) {
        *lineBad = true;
    }
}

void SetParmValueTargetProcess(CommonArea* area, char* value, ParmValueBlock* block) {
    std::int32_t& count = block->TargetProcessCount;
    char* name = count < ParmListMax ? block->TargetProcess[count].ProcessName : nullptr;
    AddProcessEntry(area, "TargetProcess", value, &count, name, ParmProcessNameSize);
}

void SetParmValueExcludeProcess(CommonArea* area, char* value, ParmValueBlock* block) {
    std::int32_t& count = block->ExcludeProcessCount;
    char* name = count < ParmListMax ? block->ExcludeProcess[count].ProcessName : nullptr;
    AddProcessEntry(area, "ExcludeProcess", value, &count, name, ParmProcessNameSize);
}

void SetParmValueDefaults(ParmValueBlock* block) {
    std::memset(block, 0, sizeof *block);
    std::memcpy(block->EyeCatcher, "TZ4KPM", 6);
    block->MaxFileSize = 100000000;
    block->CheckUpdateRequestInterval = 30;
    block->WriteBufferSize = 10000;
    block->WriteInterval = 30;
    block->ShowMaxDataLengthPut = -1;
    block->ShowMaxDataLengthGet = -1;
    block->ShowMaxDataLengthChannel = -1;
    block->ShowMaxLenParsedContent = -1;
    block->ShowMaxLenCharv = -1;
    block->ShowMaxLenCharvString = 400;
    block->MaxParsedOutputLineLength = 100;
    block->ShowPerformanceIntervalTime = 0;
    block->ShowPerformanceIntervalCount = 0;
    block->ShowHexCharCcsid = 0;
    block->CompressFileSizeThreshold = 1000000;
    block->ShowHexCharImage = 1;
    block->ShowParsedData = 1;
    block->ShowParsedMsgContent = 1;
    block->ShowZkVersion = 1;
    block->ShowSummaryCorrelId = 1;
    block->ShowChannelAttributes = 1;
    block->WriteCache = 1;
    block->WriteAfterEachApi = 1;
    block->ExecFlag = 1;
    block->CreateEmptyFile = 1;
    block->PutAlertFileError = 1;
}

int ReadParameterFileNoting(const char* directory, ParmValueBlock* block, ParmFileRefusal* refusal) {
    return ReadInto(nullptr, directory, block, refusal);
}

int ReadParameterFile(CommonArea* area, const char* directory, ParmValueBlock* block) {
    ParmFileRefusal refusal{};
    const int result = ReadInto(area, directory, block, &refusal);
    if (refusal.Refused == 1 && area != nullptr) {
        PutParameterFileRefusal(area, refusal);
    }
    return result;
}

void PutParameterFileRefusal(CommonArea* area, const ParmFileRefusal& refusal) {
    if (refusal.Reason != nullptr) {
        PutFileRefusalMessage(area, refusal.Path, "open", refusal.Reason);
    } else {
        PutFileErrorMessage(area, refusal.Path, "open", refusal.Error);
    }
}
