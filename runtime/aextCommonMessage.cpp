// The message writer: numbered catalogue messages with their placeholders
// filled, appended to the exit's error file or printed by the utilities.
//
// Placeholders are filled in one pass over the catalogue text. Text that is
// put into the line (a program name, a path, a parameter value) is never
// searched for placeholders again, so whatever it holds appears as given.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "aextCommon.h"
#include "aextLineWriter.h"
#include "aextProcessRecord.h"
#include "aextRuntimeTables.h"
#include "aextSystem.h"

namespace {

constexpr std::size_t MessageLineSize = 2000;  // 1998 characters, line feed, zero
constexpr std::size_t PathSize = 300;
constexpr std::size_t RefusalOperationSize = 96;
constexpr int MaxPlaceholders = 32;
constexpr std::string_view UnknownMessageText = "(Unknown message id)";
constexpr std::string_view TimePlaceholder = "[$t]";
constexpr std::string_view ErrorPlaceholderStart = "[$0";
constexpr char ArgumentKinds[] = {'s', 'd', 'u', 'x'};

// One placeholder of the catalogue text and what replaces it: Shown
// characters of it, the whole replacement unless the line is too short for
// it (then its start and its end around the mark of what was left out).
struct Placeholder {
    std::size_t Position;
    std::size_t Length;
    std::string_view Replacement;
    std::size_t Shown;
    char Storage[24];  // the text of a number
};

// Stands for the middle of a replacement left out.
constexpr std::string_view OmittedMark = "...";
// The fewest characters that a shortened replacement shows: the mark and
// a character on each side.
constexpr std::size_t ShortestShown = OmittedMark.size() + 2;

struct PlaceholderList {
    Placeholder Items[MaxPlaceholders];
    int Count = 0;
};

std::string_view CatalogueText(std::int32_t number) {
    for (const MessageEntry* row = MessageTableMonitorTool; row->Text[0] != '\0'; ++row) {
        if (row->Number == number) {
            return row->Text;
        }
    }
    return UnknownMessageText;
}

// The first row with that number; the end row's empty text when none.
#if defined(JW_WINDOWS)
// The Windows build names the system's last-error codes.
const char* ErrorNameText(std::int32_t error) {
    return SearchSystemErrorName(static_cast<std::uint32_t>(error));
}
#else
const char* ErrorNameText(std::int32_t error) {
    const ErrnoMessageEntry* row = MessageTable;
    while (row->Text[0] != '\0' && row->Number != error) {
        ++row;
    }
    return row->Text;
}
#endif

std::string_view FixedText(const char* field, std::size_t size) {
    return std::string_view(field, strnlen(field, size));
}

#if defined(JW_WINDOWS)
// Local time to the second, two blanks and the performance counter.
void FormatMessageTime(char* out, std::size_t size, const TimeValue& now) {
    FormatWindowsMessageTime(out, size, now.Local, now.Counter);
}
#else
// Local time as "YYYY/MM/DD hh:mm:ss.uuuuuu", the time stamp without its
// brackets.
void FormatMessageTime(char* out, std::size_t size, const TimeValue& now) {
    char stamp[TimeStampTextSize];
    FormatTimeStamp(stamp, sizeof stamp, now);
    std::string_view inner(stamp);
    if (inner.size() >= 2) {
        inner = inner.substr(1, inner.size() - 2);
    }
    LineWriter text(out, size);
    text.Append(inner);
}
#endif

// Adds the first occurrence of token, when the text holds it. Returns the
// new entry, or null when the text does not hold the token (or the list is
// full).
Placeholder* AddPlaceholder(PlaceholderList* list, std::string_view text, std::string_view token) {
    std::size_t position = text.find(token);
    if (position == std::string_view::npos || list->Count >= MaxPlaceholders) {
        return nullptr;
    }
    Placeholder* entry = &list->Items[list->Count++];
    entry->Position = position;
    entry->Length = token.size();
    entry->Replacement = std::string_view();
    entry->Shown = 0;
    entry->Storage[0] = '\0';
    return entry;
}

void SetNumberReplacement(Placeholder* entry, char kind, std::int32_t number) {
    switch (kind) {
    case 'u':
        std::snprintf(entry->Storage, sizeof entry->Storage, "%u", static_cast<std::uint32_t>(number));
        break;
    case 'x':
        std::snprintf(entry->Storage, sizeof entry->Storage, "0x%.8X", static_cast<std::uint32_t>(number));
        break;
    default:  // 'd', and a number given for a text placeholder
        std::snprintf(entry->Storage, sizeof entry->Storage, "%d", number);
        break;
    }
    entry->Replacement = entry->Storage;
}

void SetArgumentReplacement(Placeholder* entry, char kind, const MessageArg& arg) {
    if (arg.IsText) {
        entry->Replacement = arg.Text != nullptr ? std::string_view(arg.Text) : std::string_view();
    } else {
        SetNumberReplacement(entry, kind, arg.Number);
    }
}

// The numbered placeholders: for n = 1, 2, ... the first of "[$ns]",
// "[$nd]", "[$nu]", "[$nx]" that the text holds takes the next argument.
// Filling stops at the first n without a placeholder, or when the
// arguments run out.
void CollectArgumentPlaceholders(PlaceholderList* list, std::string_view text, const MessageArg* args,
                                 int count) {
    for (int n = 1; n <= count; ++n) {
        Placeholder* entry = nullptr;
        char kind = 's';
        for (char candidate : ArgumentKinds) {
            char token[16];
            std::snprintf(token, sizeof token, "[$%d%c]", n, candidate);
            entry = AddPlaceholder(list, text, token);
            if (entry != nullptr) {
                kind = candidate;
                break;
            }
        }
        if (entry == nullptr) {
            return;
        }
        SetArgumentReplacement(entry, kind, args[n - 1]);
    }
}

void CollectPlaceholders(PlaceholderList* list, std::string_view text, bool fillTime, const char* timeText,
                         const char* errorText, std::int32_t errorNumber, const MessageArg* args, int count) {
    if (fillTime) {
        if (Placeholder* entry = AddPlaceholder(list, text, TimePlaceholder)) {
            entry->Replacement = timeText;
        }
    }
    if (text.find(ErrorPlaceholderStart) != std::string_view::npos) {
        if (Placeholder* entry = AddPlaceholder(list, text, "[$0s]")) {
            entry->Replacement = errorText;
        }
        if (Placeholder* entry = AddPlaceholder(list, text, "[$0d]")) {
            SetNumberReplacement(entry, 'd', errorNumber);
        }
    }
    CollectArgumentPlaceholders(list, text, args, count);
}

// The length of the text with its placeholders filled, every replacement
// whole (Shown set to its length).
std::size_t FilledLength(PlaceholderList* list, std::string_view text) {
    std::size_t length = text.size();
    for (int i = 0; i < list->Count; ++i) {
        Placeholder& entry = list->Items[i];
        entry.Shown = entry.Replacement.size();
        length = length - entry.Length + entry.Shown;
    }
    return length;
}

// Shortens the longest replacements in their middle until the filled text
// fits into room characters, so that a long name or path leaves the rest
// of the message, its later lines included, in place. A text that still
// does not fit is cut at its end.
void ShortenToFit(PlaceholderList* list, std::string_view text, std::size_t room) {
    std::size_t length = FilledLength(list, text);
    while (length > room) {
        Placeholder* longest = nullptr;
        for (int i = 0; i < list->Count; ++i) {
            if (longest == nullptr || list->Items[i].Shown > longest->Shown) {
                longest = &list->Items[i];
            }
        }
        if (longest == nullptr || longest->Shown <= ShortestShown) {
            return;
        }
        const std::size_t excess = length - room;
        const std::size_t shown = longest->Shown > excess + ShortestShown ? longest->Shown - excess : ShortestShown;
        length -= longest->Shown - shown;
        longest->Shown = shown;
    }
}

// A replacement as the line shows it: whole, or its start, the mark and its
// end.
void AppendReplacement(LineWriter* line, const Placeholder& entry) {
    const std::string_view replacement = entry.Replacement;
    if (entry.Shown >= replacement.size()) {
        line->AppendShown(replacement);
        return;
    }
    const std::size_t ends = entry.Shown - OmittedMark.size();
    const std::size_t head = (ends + 1) / 2;
    const std::size_t tail = ends - head;
    line->AppendShown(replacement.substr(0, head));
    line->Append(OmittedMark);
    line->AppendShown(replacement.substr(replacement.size() - tail));
}

// The placeholder that starts first at or after position, or null.
const Placeholder* NextPlaceholder(const PlaceholderList& list, std::size_t position) {
    const Placeholder* next = nullptr;
    for (int i = 0; i < list.Count; ++i) {
        const Placeholder& entry = list.Items[i];
        if (entry.Position >= position && (next == nullptr || entry.Position < next->Position)) {
            next = &entry;
        }
    }
    return next;
}

void AppendFilled(LineWriter* line, std::string_view text, const PlaceholderList& list) {
    std::size_t position = 0;
    while (position < text.size()) {
        const Placeholder* next = NextPlaceholder(list, position);
        if (next == nullptr) {
            line->Append(text.substr(position));
            return;
        }
        line->Append(text.substr(position, next->Position - position));
        AppendReplacement(line, *next);
        position = next->Position + next->Length;
    }
}

void AppendExitPrefix(LineWriter* line, const CommonArea* area, std::int32_t number, const char* timeText) {
    std::uint32_t processId = SysGetProcessId();
    std::uint32_t threadId = GetRealThreadId();
    line->AppendText(timeText);
    if (area != nullptr) {
        line->Append("  [");
        line->AppendShown(FixedText(area->ProcessName, sizeof area->ProcessName));
        line->Append("]");
    } else {
        line->Append(" ");
    }
    line->Format(" (%u.%u) Msg%u: ", processId, threadId, static_cast<std::uint32_t>(number));
}

// What appending the text to the file came to: done, or the operation that
// failed and its system error.
struct AppendOutcome {
    const char* Operation;  // null when the file took the whole text
    int Error;
};

AppendOutcome AppendToFile(const char* path, const char* text, std::size_t length) {
    std::FILE* file = SysOpenStreamAppend(path);
    if (file == nullptr) {
        return {"open", SysLastError()};
    }
    SysSetLastError(0);
    const std::size_t written = std::fwrite(text, 1, length, file);
    const int writeError = SysLastError();
    const bool closed = std::fclose(file) == 0;
    if (written == length && closed) {
        return {nullptr, 0};
    }
    const int error = written != length ? writeError : SysLastError();
    return {"write", error != 0 ? error : SysErrorFileTooLarge()};
}

// The process's record of the files named as refused: the keys (the
// operation, a line feed and the path) of the names claimed so far, in the
// shape of every record kept for the process (aextProcessRecord.h): two
// threads that meet a new name at once may both name it, and a forked
// child names for itself what its parent named.
static_assert(RefusalNameLimit <= ProcessRecordPlaceLimit, "the refusal record's places");
ProcessRecord TheRefusalRecord;

void BuildRefusalKey(char* key, const char* path, const char* operation) {
    LineWriter text(key, ProcessRecordKeySize);
    text.AppendText(operation);
    text.Append("\n");
    text.AppendText(path);
}

// Message 1001 for a file that the exit did not use: the operation, then
// the reason when the exit refused the file (the error is then the one
// that a refusal leaves, whatever way the refusal took).
void BuildRefusalLine(char* out, std::size_t size, CommonArea* area, const char* path, const char* operation,
                      const char* reason, int error) {
    if (reason != nullptr) {
        error = SysErrorRefused();
    }
    char operationText[RefusalOperationSize];
    LineWriter text(operationText, sizeof operationText);
    text.AppendText(operation);
    if (reason != nullptr) {
        text.Append(" (refused: ");
        text.AppendText(reason);
        text.Append(")");
    }
    const MessageArg args[] = {MessageArg(path), MessageArg(operationText)};
    BuildMessageLine(out, size, area, 1001, error, args, 2, false);
}

// Why a file of the exit's that could not be used was refused: the reason
// when the file under its name is one that the exit may not write (the
// name is looked at again only for these words), else null.
const char* WrittenNameRefusal(const char* path) {
    SysFileFacts facts{};
    return SysDescribePath(path, &facts) == 0 ? WrittenFileRefusal(facts) : nullptr;
}

// The error file of the exit: in its directory when that takes the whole
// line, else the file of the same name in the current directory, which
// first gets the message that names the directory's file and why it did
// not take the line (once per process, as every refusal is named).
void WriteErrorFile(CommonArea* area, const char* text, std::size_t length) {
    const char* baseName =
        (area != nullptr && area->ExitKind == ExitKindChannel) ? "jw_chlexit_error" : "jw_apiexit_error";
    std::uint32_t processId = SysGetProcessId();
    std::uint32_t threadId = GetRealThreadId();
    if (area != nullptr) {
        processId = area->ContextProcessId != 0 ? area->ContextProcessId : processId;
        threadId = area->ContextThreadId != 0 ? area->ContextThreadId : threadId;
    }
    char fileName[PathSize];
    std::snprintf(fileName, sizeof fileName, "%s_%u_%u%s", baseName, processId, threadId, ".txt");
    if (area != nullptr) {
        std::string_view directory = FixedText(area->TraceDirectory, sizeof area->TraceDirectory);
        if (!directory.empty()) {
            char path[PathSize];
            LineWriter pathText(path, sizeof path);
            pathText.Append(directory);
            pathText.AppendText(fileName);
            const AppendOutcome outcome = AppendToFile(path, text, length);
            if (outcome.Operation == nullptr) {
                return;
            }
            if (ClaimRefusalNaming(area, path, outcome.Operation)) {
                char line[MessageLineSize];
                BuildRefusalLine(line, sizeof line, area, path, outcome.Operation,
                                 WrittenNameRefusal(path), outcome.Error);
                AppendToFile(fileName, line, std::strlen(line));
            }
        }
    }
    AppendToFile(fileName, text, length);
}

// The message line with resultText and resultNumber in "[$0s]" and "[$0d]".
void BuildResultLine(char* out, std::size_t size, CommonArea* area, std::int32_t number, const char* resultText,
                     std::int32_t resultNumber, const MessageArg* args, int count, bool forUtility) {
    if (size == 0) {
        return;
    }
    if (args == nullptr || count < 0) {
        count = 0;
    }
    TimeValue now{};
    SysGetTimeOfDay(&now);
    char timeText[TimeStampTextSize];
    FormatMessageTime(timeText, sizeof timeText, now);

    // The line feed is appended after the text, which is cut to leave room
    // for it.
    LineWriter line(out, size > 1 ? size - 1 : 1);
    if (!forUtility) {
        AppendExitPrefix(&line, area, number, timeText);
    }
    std::string_view text = CatalogueText(number);
    PlaceholderList placeholders;
    // In an exit's line the prefix holds the time; a "[$t]" of the
    // catalogue text is then left as it stands.
    CollectPlaceholders(&placeholders, text, forUtility, timeText, resultText, resultNumber, args, count);
    // The writer holds size - 2 characters: the line feed and the zero
    // follow them.
    const std::size_t capacity = size > 2 ? size - 2 : 0;
    ShortenToFit(&placeholders, text, capacity > line.Length() ? capacity - line.Length() : 0);
    AppendFilled(&line, text, placeholders);
    if (size > 1) {
        std::size_t length = line.Length();
        out[length] = '\n';
        out[length + 1] = '\0';
    }
}

// Writes a built line: printed by the utilities, appended to the error
// file by the exits.
void WriteMessageLine(CommonArea* area, const char* line, bool utility) {
    std::size_t length = std::strlen(line);
    if (utility) {
        std::fwrite(line, 1, length, stdout);
        std::fflush(stdout);
    } else {
        WriteErrorFile(area, line, length);
    }
}

// Writes message 1001 for the file, once per process, keeping the
// caller's last error.
void PutRefusalLine(CommonArea* area, const char* path, const char* operation, const char* reason, int error) {
    const int lastError = SysLastError();
    if (!ClaimRefusalNaming(area, path, operation)) {
        SysSetLastError(lastError);
        return;
    }
    char line[MessageLineSize];
    BuildRefusalLine(line, sizeof line, area, path, operation, reason, error);
    WriteMessageLine(area, line, ProgramIsUtility());
    SysSetLastError(lastError);
}

}  // namespace

const char* WrittenFileRefusal(const SysFileFacts& facts) {
    if (facts.Link == 1) {
        return "a symbolic link";
    }
    if (facts.Regular == 0) {
        return "no regular file";
    }
    if (facts.OwnedByUser == 0) {
        return "another user's file";
    }
    if (facts.Links > 1) {
        return "a file with a second name";
    }
    return nullptr;
}

bool ClaimRefusalNaming(CommonArea* area, const char* path, const char* operation) {
    if (ProgramIsUtility()) {
        return true;
    }
    ProcessRecord* record = &TheRefusalRecord;
    if (ProcessRecordFullClaimed(*record)) {
        return false;
    }
    char key[ProcessRecordKeySize];
    BuildRefusalKey(key, path, operation);
    if (FindProcessRecordKey(*record, key, 0) >= 0) {
        return false;
    }
    if (ClaimProcessRecordPlace(record, RefusalNameLimit, key, 0) >= 0) {
        return true;
    }
    if (ClaimProcessRecordFull(record)) {
        PutMessage(area, 1, 0, "Further files that this process refused or could not write are not named.");
    }
    return false;
}

bool RefusalStillToName(const char* path, const char* operation) {
    if (ProgramIsUtility()) {
        return true;
    }
    if (ProcessRecordFullClaimed(TheRefusalRecord)) {
        return false;
    }
    char key[ProcessRecordKeySize];
    BuildRefusalKey(key, path, operation);
    return FindProcessRecordKey(TheRefusalRecord, key, 0) < 0;
}

extern "C" void RestartRefusalRecord() {
    RestartProcessRecord(&TheRefusalRecord);
}

void PutFileFailureMessage(CommonArea* area, const char* path, const char* operation, int error) {
    // A name already named is not looked at again.
    if (!RefusalStillToName(path, operation)) {
        return;
    }
    PutRefusalLine(area, path, operation, WrittenNameRefusal(path), error);
}

void PutFileRefusalMessage(CommonArea* area, const char* path, const char* operation, const char* reason) {
    PutRefusalLine(area, path, operation, reason, SysErrorRefused());
}

void PutFileErrorMessage(CommonArea* area, const char* path, const char* operation, int error) {
    PutRefusalLine(area, path, operation, nullptr, error);
}

void BuildMessageLine(char* out, std::size_t size, CommonArea* area, std::int32_t number,
                      std::int32_t errorNumber, const MessageArg* args, int count, bool forUtility) {
    if (errorNumber == -1) {
        errorNumber = SysLastError();
    }
    BuildResultLine(out, size, area, number, ErrorNameText(errorNumber), errorNumber, args, count, forUtility);
}

void PutMessageArgs(CommonArea* area, std::int32_t number, std::int32_t errorNumber, const MessageArg* args,
                    int count) {
    // The caller's error is taken before anything here can change it.
    const std::int32_t error = errorNumber == -1 ? SysLastError() : errorNumber;
    PutResultMessageArgs(area, number, ErrorNameText(error), error, args, count);
}

void PutResultMessageArgs(CommonArea* area, std::int32_t number, const char* resultText, std::int32_t resultNumber,
                          const MessageArg* args, int count) {
    // The caller's error is given back at the end.
    int lastError = SysLastError();
    char line[MessageLineSize];
    bool utility = ProgramIsUtility();
    BuildResultLine(line, sizeof line, area, number, resultText, resultNumber, args, count, utility);
    WriteMessageLine(area, line, utility);
    SysSetLastError(lastError);
}
