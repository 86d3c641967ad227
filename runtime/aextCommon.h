// Common services of the trace runtime: timing, the message writer, result
// counters and alerts, the queue handle list, trace activation, display
// code ranges, locale, command execution and the build's thread model.
#ifndef AEXT_COMMON_H
#define AEXT_COMMON_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "aextCommonArea.h"
#include "aextTableTypes.h"

// ---- build variant --------------------------------------------------------
// The id of the calling thread: the kernel thread id in multi-thread builds,
// 1 in single-thread builds.
std::uint32_t GetRealThreadId();
// "Multi thread (_r)", "Single thread", ...
const char* GetThreadModelText();
// True in the utilities, whose messages go to standard output.
bool ProgramIsUtility();

// ---- timing -------------------------------------------------------------
// Room for a time stamp "[YYYY/MM/DD hh:mm:ss.uuuuuu]" and its zero; the
// Windows build's "[YYYY/MM/DD hh:mm:ss.mmm]" with the performance counter
// behind it is 18 characters longer.
#if defined(JW_WINDOWS)
constexpr std::size_t TimeStampTextSize = 47;
#else
constexpr std::size_t TimeStampTextSize = 29;
#endif
// Room for any process time text of a signed 64-bit elapsed time.
constexpr std::size_t ProcessTimeTextSize = 32;

// Takes the time of day; when text is given (at least TimeStampTextSize
// bytes), writes the time stamp "[YYYY/MM/DD hh:mm:ss.uuuuuu]" of it.
void SetTimeAndShow(TimeValue* now, char* text);
void FormatTimeStamp(char* text, std::size_t size, const TimeValue& when);
void setTimeBeforeApiCall(CommonArea* area);
// text, when given, holds at least ProcessTimeTextSize bytes.
void CalculateApiCallTimeAndShow(CommonArea* area, std::int32_t function, const TimeValue& end, char* text,
                                 std::int64_t* elapsed);
void ReformatProcessTime(char* text, std::size_t size, std::int64_t elapsed);
#if defined(JW_WINDOWS)
// The Windows build's time base: the counter's frequency is measured by
// each area over its first 30 seconds, from readings just taken.
void StartPerformanceCounterCalibration(CommonArea* area);
void CalculatePerformanceCounterFrequency(CommonArea* area, std::uint64_t counter);
// The text after a call's process time in the after record:
// "  (s.mmm) second    Performance Counter: " and the counter's difference;
// s.mmm is the span of the system's tick count since the call's start.
void WriteWindowsCallSpan(CommonArea* area, std::int32_t function, const TimeValue& end);
#endif

// ---- messages -------------------------------------------------------------
// One argument of a catalogue message: a text or a 32-bit integer.
struct MessageArg {
    MessageArg(const char* text) : Text(text), Number(0), IsText(true) {}
    MessageArg(std::int32_t number) : Text(nullptr), Number(number), IsText(false) {}
    MessageArg(std::uint32_t number) : Text(nullptr), Number(static_cast<std::int32_t>(number)), IsText(false) {}
    const char* Text;
    std::int32_t Number;
    bool IsText;
};

// errorNumber: the system error for [$0s] and [$0d]; -1 for the last
// error of the system, 0 for none.
void PutMessageArgs(CommonArea* area, std::int32_t number, std::int32_t errorNumber, const MessageArg* args,
                    int count);

template <typename... Args>
void PutMessage(CommonArea* area, std::int32_t number, std::int32_t errorNumber, Args... args) {
    const MessageArg list[] = {MessageArg(args)..., MessageArg(nullptr)};
    PutMessageArgs(area, number, errorNumber, list, static_cast<int>(sizeof...(Args)));
}

// A message whose "[$0s]" and "[$0d]" tell an outcome that is no system
// error, as resultText and resultNumber: how a command ended.
void PutResultMessageArgs(CommonArea* area, std::int32_t number, const char* resultText, std::int32_t resultNumber,
                          const MessageArg* args, int count);

template <typename... Args>
void PutResultMessage(CommonArea* area, std::int32_t number, const char* resultText, std::int32_t resultNumber,
                      Args... args) {
    const MessageArg list[] = {MessageArg(args)..., MessageArg(nullptr)};
    PutResultMessageArgs(area, number, resultText, resultNumber, list, static_cast<int>(sizeof...(Args)));
}

// Builds the message line (without writing it) into out, at most size bytes
// with the terminating zero. Used by PutMessageArgs and by tests.
void BuildMessageLine(char* out, std::size_t size, CommonArea* area, std::int32_t number,
                      std::int32_t errorNumber, const MessageArg* args, int count, bool forUtility);

// Why a file that stands under one of the exit's names is not one that it
// may write into (a regular file of the process's effective user with no
// other name), or null when it may. facts describe the name itself, as
// SysDescribePath gives them.
const char* WrittenFileRefusal(const SysFileFacts& facts);

// Message 1001 for a file of the exit's that did not take what the exit
// wrote: the operation that failed ("open", "write") and its system error,
// the operation followed by " (refused: ", the reason and ")" when a file
// that the exit may not write stands under the name.
void PutFileFailureMessage(CommonArea* area, const char* path, const char* operation, int error);
// Message 1001 for a file that the exit refused for the reason, written as
// above, with the error that a refused file leaves.
void PutFileRefusalMessage(CommonArea* area, const char* path, const char* operation, const char* reason);
// Message 1001 for a file that could not be used, with the system error
// as given (the name is not looked at again).
void PutFileErrorMessage(CommonArea* area, const char* path, const char* operation, int error);

// The files that an exit names as refused or failed are recorded for the
// process: each name, with its operation, is named once per process,
// whichever area meets it and however often. After RefusalNameLimit
// names, one message says that further ones are not named, so that
// whatever other users put in a shared directory keeps the process's
// error file small (below 64 KB: a message line holds at most 1999
// characters). A forked child starts its own record. The utilities, which
// print their messages, record nothing.
constexpr int RefusalNameLimit = 32;
// Whether the exit names the file for the operation now: true once per
// name in the process, while the record has room; when the record has
// just become full, false after the message that further names are not
// named.
bool ClaimRefusalNaming(CommonArea* area, const char* path, const char* operation);
// Whether a claim for the file would name it (the caller may then spare
// the look at the file that finds why it is refused).
bool RefusalStillToName(const char* path, const char* operation);
extern "C" {
// Starts the process's record afresh: for hosts and tests that start many
// areas in one process, each as a process of its own would be. Reached by
// name in a loaded exit.
void RestartRefusalRecord();
}

// ---- result counters and alerts -------------------------------------------
// The result classes of a counted call.
enum class ResultClass { Success, Info, Warning, Fail };
// The class of an XA call (a function code from ZKXF_XACLOSE to
// ZKXF_AXUNREG) by the value it returned, which the exit counts as both its
// completion code and its reason: a value that reports a successful outcome
// (XA_OK; the number of XIDs xa_recover found; TM_RESUME and TM_JOIN of
// ax_reg; XA_RDONLY of xa_prepare) is a success, any other is classed as a
// completion code and reason of that value.
ResultClass ClassifyXaResult(std::int32_t function, std::int32_t value);
// The table that names an XA call's return value: Constant_Axrc for ax_reg
// and ax_unreg, Constant_Xarc for the xa_ calls.
const ConstantIntEntry* XaReturnTable(std::int32_t function);
// The name of an XA call's return value in that table, or null when the
// table does not name it.
const char* XaReturnName(std::int32_t function, std::int32_t value);
void IncrementResultCount(CommonArea* area, std::int32_t function, const std::int32_t* compCode,
                          const std::int32_t* reason, ResultCountBlock* cumulative, ResultCountBlock* interval,
                          std::uint8_t timeFlag, std::int64_t processTime, std::uint8_t lengthFlag,
                          std::int64_t dataLength);
std::int32_t CalculateZkpmrUnitLength(std::int32_t putMsgRecFields);
// The object of a counted call, as its alert line and the suppression
// lists see it: none for an XA call of the API exit, which works on no
// object (CurrentObjectName may still name the object of the queue-manager
// call that the XA call runs inside), else CurrentObjectName.
std::string_view CallObjectName(const CommonArea* area, std::int32_t function);
// Sequence numbers. A call takes the number of the calls counted before
// it plus 1. In a full trace its before record shows the number and keeps
// it for the call until the call is counted, so that its after record, its
// alert and its count agree on it even when calls are counted in between:
// the XA calls that the queue manager makes inside an application's call
// (ax_reg and ax_unreg under dynamic registration) take the numbers after
// that of the call around them. A call without a before record (summary
// only, an object not traced) takes its number when it is counted.
//
// The number a before record shows for a call of this function now.
std::uint32_t NextCallSequence(const CommonArea* area, std::int32_t function);
// The number of the call of this function that is being counted: the one
// its before record kept, else the next.
std::uint32_t CallSequenceNumber(const CommonArea* area, std::int32_t function);
// Keeps the number that the before record of a call of this function
// showed, until the call is counted (0: none kept).
void KeepCallSequence(CommonArea* area, std::int32_t function, std::uint32_t sequence);
// Whether the before record of a queue-manager call was written and the
// call is not counted yet: its after record is still to come, and must
// land in the same trace file.
bool CallRecordOpen(const CommonArea* area);
// Whether a call of this function is an XA call made inside such a call.
bool CallInsideOpenCall(const CommonArea* area, std::int32_t function);

// ---- queue handle list ------------------------------------------------------
void queueHandleListAddEntry(CommonArea* area, const char* name, std::uint8_t open, std::uint8_t close,
                             std::uint8_t put, std::uint8_t get, std::uint8_t inq, std::uint8_t set);
int queueHandleListSetHandleToLastEntry(CommonArea* area, std::int32_t handle, const char* name,
                                        const char* resolvedName);
int queueHandleListDeleteLastEntry(CommonArea* area);
std::int32_t queueHandleListSearchEntryByHandle(CommonArea* area, std::int32_t handle, int mode);
void queueHandleListDeleteEntry(CommonArea* area, std::int32_t index);
const char* queueHandleListSearchAliasNameByRealName(CommonArea* area, const char* realName);

// ---- trace activation ---------------------------------------------------------
int SetExecStatusFlagAndProcessNameMatchFlag(CommonArea* area);

// ---- display code ranges ------------------------------------------------------
void SetValueForCodeRangeCheck(CommonArea* area);

// ---- locale -------------------------------------------------------------------
// The size of the buffer GetEnvValue fills: a value of EnvValueSize
// characters or more is read as empty.
constexpr std::size_t EnvValueSize = 99;
char* GetEnvValue(const char* name, char* buffer);
char* GetEnvLocale(char* categoryName, char* buffer);
std::int32_t SelectCcsidByLocale(char* name);
#if defined(JW_WINDOWS)
// SelectCcsidByLocale of the Windows build with the console's output code
// page given: the result when neither the name nor LC_ALL or LANG gives a
// CCSID.
std::int32_t SelectCcsidByLocaleOrCodePage(char* name, std::uint32_t consoleCodePage);
#endif

// ---- command execution ---------------------------------------------------------
// Runs a command line through the shell and prints what it writes on
// standard output. 0 when it ran and ended with status 0; otherwise message
// 1002 (whose result is the command's exit status or the signal that ended
// it, once it started) and -1.
int PerformCommand(const char* command);
// The status with which the reformat utility ends when it stopped early,
// at a dump it could not read or for lack of memory: what it wrote stands.
constexpr int ReformatStoppedEarly = 1;
// Runs the reformat utility of the trace's word width ("6": jwtrcfmt64,
// "3": jwtrcfmt32) from the directory of the program file that programPath
// names (its links resolved; as given when it has no '/', found by the
// shell in PATH's absolute entries) on inputFile, with -q, started in the
// directory that the descriptor holds (SysOpenCommandPipeIn) with the
// output named there by its own name, outputName; the program, when it
// names a directory, and the trace are handed over by their full paths.
// 0 when it ended with status 0, ReformatStoppedEarly when it ended with
// that status (after message 1002: its output is partial), -1 (after a
// message) when it could not be started or ended with any other status.
int CallReformatUtility(const char* programPath, char addressingMode, const char* inputFile, int directory,
                        const char* outputName);
// Appends a blank (unless the command line is still empty) and a word to
// the command line held in command (size bytes with its zero): quoted for
// the shell when quote is set, as it stands otherwise. -1, with the command
// line unchanged, when it would not fit.
int AppendCommandWord(char* command, std::size_t size, const char* word, bool quote);
// Appends a path as a quoted word, written so that no command takes it for
// an option: a path that begins with '-' gets "./" in front (the same file).
// -1, with the command line unchanged, when it would not fit.
int AppendCommandPath(char* command, std::size_t size, const char* path);

#endif
