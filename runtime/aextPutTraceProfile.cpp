// The process profile that opens every trace file, the reopen notice of a
// continued file, the queue manager's level and the environment listing.
//
// Other programs read the profile back by its labels and by the value that
// begins in column 24, so every label below is padded to 19 characters.
#include "aextPutTraceProfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "aextCommon.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextRuntimeTables.h"
#include "aextShowCommonValues.h"
#include "aextSystem.h"
#include "aextTraceFileIo.h"

namespace {

// Opens the program section, closes the profile and the environment listing, and frames the reopen
// notice on both sides.
constexpr const char* DashLine = "|----------------------------------------------------------\n";
// The "|  " prefix, a label padded to this width and ": " come to 24 characters, so every value
// starts at the same place, e.g. "|  Program name       : ".
constexpr std::size_t LabelWidth = 19;
// Room for each line built on the stack in this file.
constexpr std::size_t LineSize = 256;

// The queue manager's level command, and the bound of what is read of it
// into a buffer of 999 bytes.
constexpr std::size_t LevelOutputSize = 999;
#if defined(JW_WINDOWS)
// Found on PATH and started without a command interpreter; read until the
// buffer holds 998 characters and its last byte stays zero.
constexpr const char* LevelCommand = "dspzkver";
// One is added to this when it is passed to the read, so here the read is offered all 999 bytes of
// the buffer.
constexpr std::size_t LevelOutputLimit = 998;
#else
// Through the shell, with empty library search paths in place of the inherited ones; error output
// is discarded so only standard output reaches the buffer.
constexpr const char* LevelCommand = "LIBPATH= LD_LIBRARY_PATH= dspzkver 2>/dev/null";
// Plus one at the read, this offers 998 of the 999 bytes, one fewer than on Windows.
constexpr std::size_t LevelOutputLimit = 997;
#endif

// The environment listing shows at most this many entries, and never the
// value of a variable whose name suggests a secret.
constexpr int EnvironmentListMax = 999;
// Written after "NAME=" in place of the value of a variable judged secret.
constexpr const char* SecretMask = "********";
// All upper case: NameContainsNoCase upper-cases only the name, so a part with a lower-case letter
// could never match. "db_password" matches PASSWORD.
constexpr const char* SecretNameParts[] = {"PASSWORD", "PASSWD", "PASSPHRASE", "SECRET", "TOKEN", "CREDENTIAL"};

// ---- line pieces -------------------------------------------------------

// "|  " + label padded to 19 + ": ", or a label that begins with "|" as it
// stands.
int PutLabel(CommonArea* area, const char* label) {
    // A null label is treated as empty, so it becomes 19 blanks before ": ".
    if (label == nullptr) {
        label = "";
    }
    // A label that already carries its own "|  " prefix and ": " is written unchanged, so callers
    // can mix full prefixes with bare labels.
    if (label[0] == '|') {
        return WriteTraceData(area, label);
    }
    char text[LineSize];
    LineWriter line(text, sizeof text);
    line.Append("|  ");
    line.Append(label);
    std::size_t length = std::strlen(label);
    // A label of 19 characters or more gets no padding; "Show max len charv " keeps its trailing
    // blank to reach exactly 19. "Show perf only" (14) gets 5 blanks.
    if (length < LabelWidth) {
        line.AppendRepeated(' ', LabelWidth - length);
    }
    line.Append(": ");
    return WriteTraceData(area, line.Text());
}

// A full prefix, a text value and the line feed. The value may come from
// the application, the system or the parameter file: it is written as an
// outside text, so it stays within its line.
int PutTextLine(CommonArea* area, const char* prefix, const char* value) {
    // Only the result of the closing line feed is returned; the results of the prefix and value
    // writes are dropped.
    WriteTraceData(area, prefix);
    WriteTraceText(area, value);
    return WriteTraceData(area, "\n");
}

// A text value, or the replacement shown when it is empty.
int PutTextLineOr(CommonArea* area, const char* prefix, const char* value, const char* whenEmpty) {
    // value must not be null, since its first byte is read to test for empty.
    return PutTextLine(area, prefix, value[0] != '\0' ? value : whenEmpty);
}

// The value is written in decimal with "%u"; the whole line is one write.
int PutUnsignedLine(CommonArea* area, const char* prefix, std::uint32_t value) {
    char text[LineSize];
    LineWriter line(text, sizeof text);
    line.Append(prefix);
    line.Format("%u\n", static_cast<unsigned>(value));
    return WriteTraceData(area, line.Text());
}

// Same as PutUnsignedLine, but with "%d" so negative settings show their sign.
int PutSignedLine(CommonArea* area, const char* prefix, std::int32_t value) {
    char text[LineSize];
    LineWriter line(text, sizeof text);
    line.Append(prefix);
    line.Format("%d\n", static_cast<int>(value));
    return WriteTraceData(area, line.Text());
}

// ---- sections ----------------------------------------------------------

void PutProgramSections(CommonArea* area) {
    WriteTraceData(area, DashLine);
    WriteTraceData(area, "|Program information\n");
    PutTextLine(area, "|  Program name       : ", area->ProductName);
    PutTextLine(area, "|  Version            : ", area->ProductVersion);
    PutTextLine(area, "|  Provided by        : ", area->ContactAddress);
    WriteTraceData(area, "|Program attributes\n");
    char mode[16];
    // Pointer width in bits: an 8-byte pointer gives "64-bit".
    std::snprintf(mode, sizeof mode, "%u-bit", static_cast<unsigned>(sizeof(void*) * 8));
    PutTextLine(area, "|  Addressing mode    : ", mode);
    PutTextLine(area, "|  Threading          : ", area->ThreadModelText);
    PutUnsignedLine(area, "|  Process level      : ", static_cast<std::uint32_t>(area->ZkApiLevel));
}

// The level command runs at most once per area, whatever its result; the
// later files of the area repeat what it gave.
void PutZkLevelSection(CommonArea* area) {
    // With this setting off, the level command never runs and the section is left out.
    if (!area->ParmValue.ShowZkVersion) {
        return;
    }
    if (!area->ZkLevelReadFlag) {
        SetZkLevelInfo(area);
        // Set even when SetZkLevelInfo fails, so a failing command is not started again for each
        // file.
        area->ZkLevelReadFlag = 1;
    }
    WriteTraceData(area, "|Corvane ZK\n");
    PutTextLine(area, "|  Version            : ", area->ZkVersionText);
    PutTextLine(area, "|  Level              : ", area->ZkLevelText);
    PutTextLine(area, "|  Build type         : ", area->ZkBuildTypeText);
}

#if defined(JW_WINDOWS)
// The Windows version with its edition, processor and service level, and
// the computer's name.
void PutOperatingEnvironment(CommonArea* area) {
    WindowsVersionInfo version{};
    WindowsSystemInfo system{};
    char edition[LineSize];
    // Fills version and system and the edition text, and returns the version name written first on
    // the line.
    const char* name = GetWindowsVersionName(&version, &system, edition, sizeof edition);
    WriteTraceData(area, "|Operating environment\n");
    WriteTraceData(area, "|  Operating system   : ");
    WriteTraceData(area, name);
    WriteTraceData(area, " ");
    WriteTraceData(area, edition);
    WriteTraceData(area, " (");
    WriteTraceData(area, ProcessorArchitectureText(system.ProcessorArchitecture));
    WriteTraceData(area, ")\n");
    PutSignedLine(area, "|  Major version      : ", static_cast<std::int32_t>(version.MajorVersion));
    PutSignedLine(area, "|  Minor version      : ", static_cast<std::int32_t>(version.MinorVersion));
    PutTextLine(area, "|  Service level      : ", version.ServicePack);
    PutSignedLine(area, "|  Build number       : ", static_cast<std::int32_t>(version.BuildNumber));
    PutSignedLine(area, "|  Platform ID        : ", static_cast<std::int32_t>(version.PlatformId));
    PutSignedLine(area, "|  Service pack major : ", version.ServicePackMajor);
    PutSignedLine(area, "|  Service pack minor : ", version.ServicePackMinor);
    char text[LineSize];
    LineWriter suite(text, sizeof text);
    suite.Append("|  Suite mask         : ");
    // The suite mask as eight hexadecimal digits; the line is written with its measured length.
    suite.AppendHex(version.SuiteMask, 8);
    suite.AppendChar('\n');
    WriteTraceDataLength(area, suite.Text(), suite.Length());
    PutSignedLine(area, "|  Product type       : ", version.ProductType);
    char computer[999];
    // The computer name is written as outside text, like the other values.
    SysGetComputerName(computer, sizeof computer);
    PutTextLine(area, "|  Computer name      : ", computer);
}
#else
void PutOperatingEnvironment(CommonArea* area) {
    SystemIdentity identity;
    if (SysGetIdentity(&identity) != 0) {
        // On failure the identity is cleared rather than left uninitialised before its fields are
        // written.
        std::memset(&identity, 0, sizeof identity);
    }
    WriteTraceData(area, "|Operating environment\n");
    PutTextLine(area, "|  Operating system   : ", identity.SystemName);
    PutTextLine(area, "|  Version            : ", identity.Version);
    PutTextLine(area, "|  Release            : ", identity.Release);
    PutTextLine(area, "|  Node name          : ", identity.NodeName);
    PutTextLine(area, "|  Machine            : ", identity.Machine);
    const char* locale = SysGetLocaleName();
    // A null locale name is shown as "(none)".
    PutTextLine(area, "|  Locale             : ", locale != nullptr ? locale : "(none)");
}
#endif

void PutExitContext(CommonArea* area) {
    WriteTraceData(area, "|API Exit context\n");
    PutTextLine(area, "|  Exit name          : ", area->ExitName);
    PutTextLine(area, "|  Function name      : ", area->EntryPointName);
    PutTextLine(area, "|  API caller type    : ", area->CallerTypeText);
    PutTextLine(area, "|  Queue manager      : ", area->QMgrName);
    PutTextLine(area, "|  Environment        : ", area->EnvironmentText);
    PutTextLine(area, "|  User id            : ", area->UserId);
    PutTextLine(area, "|  Connection name    : ", area->ConnectionName);
    PutTextLine(area, "|  Appl/Channel name  : ", area->ApplName);
    PutTextLine(area, "|  Appl/Channel type  : ", area->ApplTypeText);
    PutTextLine(area, "|  Program name       : ", area->ProcessName);
    PutTextLine(area, "|  Program description: ", area->ProcessDescription);
    // The ids recorded in the area come first, then the ids queried from the system now, so the
    // two can be compared in the trace.
    PutUnsignedLine(area, "|  Process id         : ", area->ContextProcessId);
    PutUnsignedLine(area, "|  Thread id          : ", area->ContextThreadId);
    PutUnsignedLine(area, "|  Process id (real)  : ", SysGetProcessId());
    PutUnsignedLine(area, "|  Thread id  (real)  : ", GetRealThreadId());
}

void PutHexCharCcsid(CommonArea* area) {
    const ParmValueBlock& parm = area->ParmValue;
    char text[LineSize];
    LineWriter line(text, sizeof text);
    line.Append("|  Show hex char ccsid: ");
    if (parm.HexCharCcsidFromLocale) {
        // Marks a CCSID taken from the locale rather than set in the parameter file.
        line.Append("(auto) ");
    }
    line.Format("%u (", static_cast<unsigned>(parm.ShowHexCharCcsid));
    line.AppendText(SearchConstantCcsidString(parm.ShowHexCharCcsid, 1));
    line.Append(")\n");
    WriteTraceData(area, line.Text());
}

void PutDisplaySettings(CommonArea* area) {
    const ParmValueBlock& parm = area->ParmValue;
    WriteTraceData(area, "|Process parameters\n");
    // Lines with a full "|" prefix and bare labels padded by PutLabel end at the same column.
    PutTextLineOr(area, "|  Parameter file     : ", parm.ParmFilePath, "(none)");
    PutSignedLine(area, "|  Check update req   : ", parm.CheckUpdateRequestInterval);
    PutProfileRecordYesNo(area, "|  Show summary only  : ", parm.ShowSummaryOnly);
    PutProfileRecordYesNo(area, "Show perf only", parm.ShowPerformanceOnly);
    PutUnsignedLine(area, "|  Perf intvl (time)  : ", static_cast<std::uint32_t>(parm.ShowPerformanceIntervalTime));
    PutUnsignedLine(area, "|  Perf intvl (count) : ", static_cast<std::uint32_t>(parm.ShowPerformanceIntervalCount));
    PutProfileRecordYesNo(area, "Show parsed data", parm.ShowParsedData);
    PutProfileRecordYesNo(area, "Show parsed content", parm.ShowParsedMsgContent);
    // The line length only matters when parsed content is shown, so it is listed only then.
    if (parm.ShowParsedMsgContent) {
        PutUnsignedLine(area, "|  Max out line length: ", static_cast<std::uint32_t>(parm.MaxParsedOutputLineLength));
    }
    PutProfileRecordYesNo(area, "Show hex char image", parm.ShowHexCharImage);
    if (parm.ShowHexCharImage) {
        // The display CCSID is listed only when the character column of hex dumps is on.
        PutHexCharCcsid(area);
    }
    PutProfileRecordYesNo(area, "Show data conv", parm.ShowDataConvOnGet);
    PutProfileRecordYesNo(area, "Show XA trace", parm.ShowXaCalls);
    PutProfileRecordYesNo(area, "Show correl id", parm.ShowSummaryCorrelId);
    PutProfileRecordYesNo(area, "Show channel attrs", parm.ShowChannelAttributes);
    // A negative length is written as "(all)" by PutProfileRecordLength.
    PutProfileRecordLength(area, "Show max len ZKPUT", parm.ShowMaxDataLengthPut);
    PutProfileRecordLength(area, "Show max len ZKGET", parm.ShowMaxDataLengthGet);
    PutProfileRecordLength(area, "Show max len chl", parm.ShowMaxDataLengthChannel);
    PutProfileRecordLength(area, "Show max len parsed", parm.ShowMaxLenParsedContent);
    PutProfileRecordLength(area, "Show max len charv ", parm.ShowMaxLenCharv);
    PutProfileRecordLength(area, "Show max len cv str", parm.ShowMaxLenCharvString);
    PutProfileRecordYesNo(area, "Count only selected", parm.CountSelectedCallsOnly);
}

void PutTargetQueues(CommonArea* area) {
    const ParmValueBlock& parm = area->ParmValue;
    // Bounded by ParmListMax as well as the count, so a count larger than the array does not read
    // past its end.
    for (int i = 0; i < parm.TargetQueueCount && i < ParmListMax; ++i) {
        const TargetQueueEntry& entry = parm.TargetQueue[i];
        char text[LineSize];
        LineWriter line(text, sizeof text);
        line.Append("|  Target queue name  : ");
        line.AppendShownText(entry.QueueName);
        line.Append("  ");
        // Flags follow in put, get, inq, set order; a queue with none ends in two blanks.
        line.Append(entry.PutFlag ? "<put>" : "");
        line.Append(entry.GetFlag ? "<get>" : "");
        line.Append(entry.InqFlag ? "<inq>" : "");
        line.Append(entry.SetFlag ? "<set>" : "");
        line.Append("\n");
        WriteTraceData(area, line.Text());
    }
}

void PutProcessLists(CommonArea* area) {
    const ParmValueBlock& parm = area->ParmValue;
    for (int i = 0; i < parm.TargetProcessCount && i < ParmListMax; ++i) {
        PutTextLine(area, "|  Target proc name   : ", parm.TargetProcess[i].ProcessName);
    }
    if (parm.ExcludeProcessCount <= 0) {
        return;
    }
    // Target processes win: with any listed, the exclusions are replaced by a single notice line.
    if (parm.TargetProcessCount > 0) {
        WriteTraceData(area, "|  Exclude proc name  : (ignored because TargetProcess parameter is also specified.)\n");
        return;
    }
    for (int i = 0; i < parm.ExcludeProcessCount && i < ParmListMax; ++i) {
        PutTextLine(area, "|  Exclude proc name  : ", parm.ExcludeProcess[i].ProcessName);
    }
}

// Completion code, reason and function of a suppress entry; -1 is "any".
void AppendSuppressKey(LineWriter& line, std::int32_t compCode, std::int32_t reason, std::int32_t function) {
    // Each wildcard filler has the width of its number, so rows line up: "*   " matches "%4d" and
    // "*      " matches "%-7s". The completion code has no fixed width.
    if (compCode == -1) {
        line.Append("*, ");
    } else {
        line.Format("%d, ", static_cast<int>(compCode));
    }
    if (reason == -1) {
        line.Append("*   , ");
    } else {
        line.Format("%4d, ", static_cast<int>(reason));
    }
    if (function == -1) {
        line.Append("*      , ");
    } else {
        line.Format("%-7s, ", SearchConstantInt(function, Constant_Function));
    }
}

void PutAlertSettings(CommonArea* area) {
    const ParmValueBlock& parm = area->ParmValue;
    PutProfileRecordYesNo(area, "Alert file (error)", parm.PutAlertFileError);
    PutProfileRecordYesNo(area, "Alert file (warn)", parm.PutAlertFileWarning);
    PutProfileRecordYesNo(area, "Alert file (info)", parm.PutAlertFileInfo);
    char text[LineSize];
    // The text buffer is shared; each LineWriter starts afresh over it for one line.
    for (int i = 0; i < parm.PutAlertSuppressCount && i < ParmListMax; ++i) {
        const PutAlertSuppressEntry& entry = parm.PutAlertSuppress[i];
        LineWriter line(text, sizeof text);
        line.Append("|  Suppress alert     : ");
        AppendSuppressKey(line, entry.CompCode, entry.Reason, entry.Function);
        line.AppendShownText(entry.ObjectName);
        line.Append(", ");
        line.AppendShownText(entry.ProcessName);
        line.Append("\n");
        WriteTraceData(area, line.Text());
    }
    // Summary suppress entries carry no process name, so only the object follows the key.
    for (int i = 0; i < parm.ShowSummaryDataSuppressCount && i < ParmListMax; ++i) {
        const ShowSummaryDataSuppressEntry& entry = parm.ShowSummaryDataSuppress[i];
        LineWriter line(text, sizeof text);
        line.Append("|  Suppress summary   : ");
        AppendSuppressKey(line, entry.CompCode, entry.Reason, entry.Function);
        line.AppendShownText(entry.ObjectName);
        line.Append("\n");
        WriteTraceData(area, line.Text());
    }
}

void PutFileSettings(CommonArea* area) {
    const ParmValueBlock& parm = area->ParmValue;
    PutProfileRecordLength(area, "Max file size", parm.MaxFileSize);
    PutTextLineOr(area, "|  Compress command   : ", parm.CompressCommand, "(none)");
    PutProfileRecordLength(area, "Compress threshold", parm.CompressFileSizeThreshold);
    PutProfileRecordYesNo(area, "Create empty file", parm.CreateEmptyFile);
    PutProfileRecordYesNo(area, "Write stream mode", parm.WriteStream);
    PutProfileRecordYesNo(area, "Write cache", parm.WriteCache);
    PutProfileRecordYesNo(area, "Write after call", parm.WriteAfterEachApi);
    PutProfileRecordLength(area, "Write buffer size", parm.WriteBufferSize);
    PutProfileRecordLength(area, "Write interval", parm.WriteInterval);
    PutProfileRecordYesNo(area, "(Debug flag)", area->DebugFlag);
}

// The reopen notice that a continued file gets in place of the profile.
constexpr const char* ReopenNoticeLines[] = {"-\n", DashLine, "|Reopen this trace file\n", DashLine};

void PutReopenNotice(CommonArea* area) {
    // A lone "-" line, then a dash line, the notice and another dash line, written in this order.
    for (const char* line : ReopenNoticeLines) {
        WriteTraceData(area, line);
    }
    // Records in the area that this file was continued rather than given a profile.
    area->ReopenedFlag = 1;
}

// ---- the level command -------------------------------------------------

void ApplyLevelValue(CommonArea* area, const char* name, const char* value) {
    // Names must match exactly after trimming; unknown names are ignored, and a later line with
    // the same name replaces the earlier value.
    if (std::strcmp(name, "Version") == 0) {
        CopyText(area->ZkVersionText, sizeof area->ZkVersionText, value);
    } else if (std::strcmp(name, "KRDN level") == 0 || std::strcmp(name, "Level") == 0) {
        CopyText(area->ZkLevelText, sizeof area->ZkLevelText, value);
    } else if (std::strcmp(name, "BuildType") == 0) {
        CopyText(area->ZkBuildTypeText, sizeof area->ZkBuildTypeText, value);
    }
}

// ---- the environment listing -------------------------------------------

bool NameContainsNoCase(const char* name, std::size_t nameLength, const char* part) {
    std::size_t partLength = std::strlen(part);
    // Tries each start position; a part longer than the name never enters the loop and gives
    // false. In "my_Token", start 3 matches TOKEN.
    for (std::size_t start = 0; start + partLength <= nameLength; ++start) {
        std::size_t i = 0;
        while (i < partLength) {
            char c = name[start + i];
            // Only ASCII lower-case letters are raised; other bytes compare as they are.
            char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
            if (upper != part[i]) {
                break;
            }
            ++i;
        }
        if (i == partLength) {
            return true;
        }
    }
    return false;
}

bool IsSecretName(const char* name, std::size_t nameLength) {
    for (const char* part : SecretNameParts) {
        if (NameContainsNoCase(name, nameLength, part)) {
            return true;
        }
    }
    return false;
}

void PutEnvironmentEntry(CommonArea* area, const char* entry) {
    WriteTraceData(area, "|  ");
    const char* equals = std::strchr(entry, '=');
    // Only the part before the first "=" is checked, so a value holding a secret word is still
    // shown. An entry without "=" is written whole.
    if (equals != nullptr && IsSecretName(entry, static_cast<std::size_t>(equals - entry))) {
        // Writes the name with its "=", e.g. "API_TOKEN=", then the mask instead of the value.
        WriteTraceText(area, std::string_view(entry, static_cast<std::size_t>(equals - entry) + 1));
        WriteTraceData(area, SecretMask);
    } else {
        WriteTraceText(area, entry);
    }
    WriteTraceData(area, "\n");
}

// Inserts the entry after every entry that sorts before it or equals it
// (byte-wise), found by halving.
void InsertSorted(const char** sorted, int count, const char* entry) {
    // Upper-bound search: an equal entry moves low past it, so duplicates keep their environment
    // order. The array needs room for count + 1 entries.
    int low = 0;
    int high = count;
    while (low < high) {
        int middle = low + (high - low) / 2;
        // For sorted "A=1","C=3" and entry "B=2": middle 1 is greater, high becomes 1; middle 0 is
        // not, low becomes 1; "B=2" goes to position 1.
        if (std::strcmp(sorted[middle], entry) <= 0) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    // Shifts the count - low pointers at and after the insertion point up by one.
    std::memmove(sorted + low + 1, sorted + low, static_cast<std::size_t>(count - low) * sizeof *sorted);
    sorted[low] = entry;
}

// The first entries of the environment, at most EnvironmentListMax, sorted.
int CollectEnvironment(const char** sorted) {
    char* const* environment = SysGetEnvironment();
    int count = 0;
    // Stops at EnvironmentListMax entries, which keeps InsertSorted inside the 999-slot array;
    // later entries are left out of the listing.
    for (int i = 0; environment != nullptr && environment[i] != nullptr && count < EnvironmentListMax; ++i) {
        // Stores the environment's own pointers; the strings themselves are not copied.
        InsertSorted(sorted, count, environment[i]);
        ++count;
    }
    return count;
}

}  // namespace

// The notice's size in the file, summed line by line over the same lines PutReopenNotice writes,
// as SysBytesInFile reports each one.
std::size_t ReopenNoticeLength() {
    std::size_t length = 0;
    for (const char* line : ReopenNoticeLines) {
        length += static_cast<std::size_t>(SysBytesInFile(line, std::strlen(line)));
    }
    return length;
}

void PutProcessProfileRecords(CommonArea* area, std::int64_t continuedSize) {
    // A continued file of one byte or more gets only the reopen notice; the full profile and
    // environment listing are not written again.
    if (continuedSize >= 1) {
        PutReopenNotice(area);
        return;
    }
    PutProgramSections(area);
    PutZkLevelSection(area);
    PutOperatingEnvironment(area);
    PutExitContext(area);
    PutDisplaySettings(area);
    PutTargetQueues(area);
    PutProcessLists(area);
    PutAlertSettings(area);
    PutFileSettings(area);
    // The closing dash line and a flush end the profile before the optional environment listing,
    // which flushes on its own.
    WriteTraceData(area, DashLine);
    FlushTraceDataInBuffer(area);
    if (area->ParmValue.ShowProcessEnvValue) {
        PutEnvironmentVariables(area);
    }
}

int PutProfileRecordYesNo(CommonArea* area, const char* label, std::uint8_t value) {
    // The label's write result is dropped; the result of the value write is returned.
    PutLabel(area, label);
    return WriteTraceData(area, value != 0 ? "yes\n" : "no\n");
}

int PutProfileRecordLength(CommonArea* area, const char* label, std::int64_t value) {
    PutLabel(area, label);
    // Any negative value stands for no limit and is shown as "(all)".
    if (value < 0) {
        return WriteTraceData(area, "(all)\n");
    }
    ReformatAndShowNumericValue(area, value);
    return WriteTraceData(area, "\n");
}

// The level command runs while a connection's first record is written: a
// command that hangs may hold the application's call up no longer than
// this. The texts are what it printed by then.
constexpr int LevelCommandTimeoutMilliseconds = 2000;

int SetZkLevelInfo(CommonArea* area) {
    char output[LevelOutputSize];
    // The size passed is the limit plus one: 999 on Windows, 998 elsewhere, both within the
    // 999-byte buffer.
    const std::int64_t used =
        SysReadCommandOutput(LevelCommand, output, LevelOutputLimit + 1, LevelCommandTimeoutMilliseconds);
#if defined(JW_WINDOWS)
    // 0 once the command has started, whatever it printed.
    if (used < 0) {
        return -1;
    }
    SetZkLevelToCommonArea(area, output);
    return 0;
#else
    // 0 when the output named the version.
    if (used <= 0) {
        return -1;
    }
    return SetZkLevelToCommonArea(area, output);
#endif
}

int SetZkLevelToCommonArea(CommonArea* area, char* output) {
    char* line = output;
    // Splits the output in place at each line feed; a last line without one is still parsed, and
    // an empty line ends the scan.
    while (line != nullptr && *line != '\0') {
        char* end = std::strchr(line, '\n');
        char* next = end != nullptr ? end + 1 : nullptr;
        if (end != nullptr) {
            *end = '\0';
        }
        // Split at the first colon only, so a value can itself hold colons. "Level: abc" sets the
        // level text to "abc"; lines without a colon are skipped.
        if (char* colon = std::strchr(line, ':')) {
            *colon = '\0';
            char* value = colon + 1;
            StringTrim(line);
            StringTrim(value);
            ApplyLevelValue(area, line, value);
        }
        line = next;
    }
    // Success depends on the Version line alone: a level or build type without a version still
    // gives -1.
    return area->ZkVersionText[0] != '\0' ? 0 : -1;
}

int PutEnvironmentVariables(CommonArea* area) {
    WriteTraceData(area, "|Environment variables\n");
    // On the heap: the queue manager's threads may have small stacks.
    auto* sorted = static_cast<const char**>(std::calloc(EnvironmentListMax, sizeof(const char*)));
    // Without the array the listing shows message 1010 in place of entries, but is still closed
    // with a dash line and flushed.
    if (sorted == nullptr) {
        PutMessage(area, 1010, SysErrorNoMemory());
    } else {
        int count = CollectEnvironment(sorted);
        for (int i = 0; i < count; ++i) {
            PutEnvironmentEntry(area, sorted[i]);
        }
        // Frees only the array of pointers; the entries belong to the environment.
        std::free(sorted);
    }
    WriteTraceData(area, DashLine);
    return FlushTraceDataInBuffer(area);
}
