// Result counters and alerts: every counted call is classed by its result,
// added to the statistics of its summary row and of the Total row, and,
// when the parameter file asks for it, reported by one line in the alert
// file beside the trace file.
#include <cstring>
#include <string_view>

#include "aextCommon.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextRuntimeTables.h"
#include "aextSystem.h"
#include "zkExit.h"

namespace {

constexpr std::size_t PathSize = 300;
constexpr std::size_t AlertLineSize = 512;
constexpr std::int32_t AnyValue = -1;

// Reasons that report a state of the queue manager or of the data rather
// than an error of the program.
constexpr std::int32_t InfoReasons[] = {
    2033,  // ZKRC_NO_MSG_AVAILABLE
    2059,  // ZKRC_Q_MGR_NOT_AVAILABLE
    2107,  // ZKRC_XWAIT_CANCELED
    2161,  // ZKRC_Q_MGR_QUIESCING
    2437,  // ZKRC_NO_RETAINED_MSG
    2471,  // ZKRC_PROPERTY_NOT_AVAILABLE
};

ResultClass ClassifyResult(std::int32_t compCode, std::int32_t reason) {
    if (compCode == 0) {
        return ResultClass::Success;
    }
    if (compCode == 1) {
        return ResultClass::Warning;
    }
    for (std::int32_t info : InfoReasons) {
        if (reason == info) {
            return ResultClass::Info;
        }
    }
    return ResultClass::Fail;
}

// An XA call passes its return value as both completion code and reason.
// Besides XA_OK, a value that reports a successful outcome counts as a
// success, without an alert: the number of XIDs that xa_recover found,
// TM_RESUME and TM_JOIN of ax_reg and XA_RDONLY of xa_prepare. Every other
// value is classed by the rule above.
bool IsXaSuccess(std::int32_t function, std::int32_t value) {
    switch (function) {
    case ZKXF_XARECOVER:
        return value >= 0;
    case ZKXF_AXREG:
        return value == TM_OK || value == TM_RESUME || value == TM_JOIN;
    case ZKXF_XAPREPARE:
        return value == XA_OK || value == XA_RDONLY;
    default:
        return value == XA_OK;
    }
}

bool IsXaCall(const CommonArea* area, std::int32_t function) {
    return area->ExitKind == ExitKindApi && function >= ZKXF_XACLOSE && function <= ZKXF_AXUNREG;
}

ResultClass ClassifyCall(const CommonArea* area, std::int32_t function, std::int32_t compCode,
                         std::int32_t reason) {
    if (IsXaCall(area, function) && IsXaSuccess(function, reason)) {
        return ResultClass::Success;
    }
    return ClassifyResult(compCode, reason);
}

bool AlertWanted(const ParmValueBlock& parms, ResultClass result) {
    switch (result) {
    case ResultClass::Warning:
        return parms.PutAlertFileWarning != 0;
    case ResultClass::Info:
        return parms.PutAlertFileInfo != 0;
    case ResultClass::Fail:
        return parms.PutAlertFileError != 0;
    case ResultClass::Success:
        break;
    }
    return false;
}

bool MatchesAny(std::int32_t pattern, std::int32_t value) {
    return pattern == AnyValue || pattern == value;
}

std::string_view FieldText(const char* field, std::size_t size) {
    return std::string_view(field, strnlen(field, size));
}

// Object pattern of a suppression entry: '*' first matches every call,
// with or without an object; "PREFIX*" and an exact name match only a call
// that has an object name. Case counts.
bool ObjectPatternSuppresses(std::string_view pattern, std::string_view objectName) {
    if (!pattern.empty() && pattern.front() == '*') {
        return true;
    }
    if (objectName.empty()) {
        return false;
    }
    if (!pattern.empty() && pattern.back() == '*') {
        std::string_view prefix = pattern.substr(0, pattern.size() - 1);
        return objectName.substr(0, prefix.size()) == prefix;
    }
    return pattern == objectName;
}

// The channel exit counts flows under their exit id, which is no function
// code: only entries for every function apply to them.
bool AlertSuppressed(const CommonArea* area, std::int32_t function, std::int32_t compCode, std::int32_t reason) {
    const ParmValueBlock& parms = area->ParmValue;
    bool channel = area->ExitKind == ExitKindChannel;
    std::int32_t count = parms.PutAlertSuppressCount;
    count = count < 0 ? 0 : (count > ParmListMax ? ParmListMax : count);
    std::string_view objectName = CallObjectName(area, function);
    for (std::int32_t i = 0; i < count; ++i) {
        const PutAlertSuppressEntry& entry = parms.PutAlertSuppress[i];
        bool functionMatches = channel ? entry.Function == AnyValue : MatchesAny(entry.Function, function);
        if (!MatchesAny(entry.CompCode, compCode) || !MatchesAny(entry.Reason, reason) || !functionMatches) {
            continue;
        }
        if (CompareModuleNameNocase(entry.ProcessName, area->ProcessName) != 1) {
            continue;
        }
        if (ObjectPatternSuppresses(FieldText(entry.ObjectName, sizeof entry.ObjectName), objectName)) {
            return true;
        }
    }
    return false;
}

// The alert file lies beside the trace file: its name is the trace file's
// with "alert_" in place of the "jw_" prefix (or in front of a name without
// it), without the ".t" of an open file, and with ".txt" appended.
bool BuildAlertFilePath(const CommonArea* area, char* out, std::size_t size) {
    std::string_view tracePath = FieldText(area->TraceFilePath, sizeof area->TraceFilePath);
    if (tracePath.empty()) {
        return false;
    }
#if defined(JW_WINDOWS)
    std::size_t separator = tracePath.rfind('\\');
#else
    std::size_t separator = tracePath.rfind('/');
#endif
    std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
    std::string_view name = tracePath.substr(nameStart);
    constexpr std::string_view TracePrefix = "jw_";
    if (name.substr(0, TracePrefix.size()) == TracePrefix) {
        name.remove_prefix(TracePrefix.size());
    }
    constexpr std::string_view OpenSuffix = ".t";
    if (name.size() >= OpenSuffix.size() && name.substr(name.size() - OpenSuffix.size()) == OpenSuffix) {
        name.remove_suffix(OpenSuffix.size());
    }
    LineWriter path(out, size);
    path.Append(tracePath.substr(0, nameStart));
    path.Append("alert_");
    path.Append(name);
    path.Append(".txt");
    return true;
}

const char* FunctionName(const CommonArea* area, std::int32_t function) {
    return SearchConstantInt(function, area->ExitKind == ExitKindChannel ? Constant_ChlExitId : Constant_Function);
}

void WriteAlertLine(CommonArea* area, std::int32_t function, std::int32_t compCode, std::int32_t reason) {
    char path[PathSize];
    if (!BuildAlertFilePath(area, path, sizeof path)) {
        return;
    }
    char timeText[TimeStampTextSize];
    std::string_view recordTime = FieldText(area->RecordTimeText, sizeof area->RecordTimeText);
    if (recordTime.empty()) {
        TimeValue now{};
        SetTimeAndShow(&now, timeText);
        recordTime = timeText;
    }
    std::uint32_t sequence = CallSequenceNumber(area, function);

    char text[AlertLineSize];
    LineWriter line(text, sizeof text);
    line.Format("|--- Seq # : %u ", sequence);
    line.Append(recordTime);
    if (IsXaCall(area, function)) {
        // An XA call's return value, in both places, signed as its trace
        // shows it, and named only when the XA tables name it.
        line.Format("  %-8s CompCode = %d  Reason = %d", FunctionName(area, function), compCode, reason);
        const char* name = XaReturnName(function, reason);
        if (name != nullptr) {
            line.Format(" (%s)", name);
        }
    } else {
        line.Format("  %-8s CompCode = %u  Reason = %u (%s)", FunctionName(area, function),
                    static_cast<std::uint32_t>(compCode), static_cast<std::uint32_t>(reason),
                    SearchConstantInt(reason, Constant_Zkrc));
    }
    std::string_view objectName = CallObjectName(area, function);
    if (!objectName.empty()) {
        line.Append("  Object : ");
        line.AppendShown(objectName);
    }
    line.AppendChar('\n');

    // An alert that the file does not take is lost, and the file named in
    // the error file (once per process); counting goes on.
    std::FILE* file = SysOpenStreamAppend(path);
    if (file == nullptr) {
        PutFileFailureMessage(area, path, "open", SysLastError());
        return;
    }
    SysSetLastError(0);
    const bool written = std::fwrite(line.Text(), 1, line.Length(), file) == line.Length();
    const int error = SysLastError();
    if (std::fclose(file) != 0 || !written) {
        PutFileFailureMessage(area, path, "write", written ? SysLastError() : error);
    }
}

void CountValue(std::int64_t value, std::int64_t* minimum, std::int64_t* maximum, std::int64_t* total,
                std::int64_t* count) {
    if (*count == 0) {
        *minimum = value;
        *maximum = value;
    } else {
        if (value < *minimum) {
            *minimum = value;
        }
        if (value > *maximum) {
            *maximum = value;
        }
    }
    *total += value;
    *count += 1;
}

void CountClass(ResultCountBlock* block, ResultClass result) {
    block->Total += 1;
    switch (result) {
    case ResultClass::Success:
        block->Success += 1;
        break;
    case ResultClass::Info:
        block->Info += 1;
        break;
    case ResultClass::Warning:
        block->Warning += 1;
        break;
    case ResultClass::Fail:
        block->Fail += 1;
        break;
    }
}

// Adds the call to the row's block and its class count to the Total row's
// block of the same period (the Total row takes no times or lengths).
void CountInBlock(ResultCountBlock* block, ResultCountBlock* totalBlock, ResultClass result, bool timed,
                  std::int64_t processTime, bool measured, std::int64_t dataLength) {
    CountClass(block, result);
    if (totalBlock != block) {
        CountClass(totalBlock, result);
    }
    if (timed) {
        CountValue(processTime, &block->MinimumTime, &block->MaximumTime, &block->TotalTime, &block->TimedCalls);
    }
    if (measured) {
        CountValue(dataLength, &block->MinimumLength, &block->MaximumLength, &block->TotalLength,
                   &block->LengthCount);
    }
}

}  // namespace

ResultClass ClassifyXaResult(std::int32_t function, std::int32_t value) {
    return IsXaSuccess(function, value) ? ResultClass::Success : ClassifyResult(value, value);
}

const ConstantIntEntry* XaReturnTable(std::int32_t function) {
    return function >= ZKXF_AXREG ? Constant_Axrc : Constant_Xarc;
}

const char* XaReturnName(std::int32_t function, std::int32_t value) {
    for (const ConstantIntEntry* row = XaReturnTable(function); row->Value != TableEndValue; ++row) {
        if (row->Value == value) {
            return row->Name;
        }
    }
    return nullptr;
}

void IncrementResultCount(CommonArea* area, std::int32_t function, const std::int32_t* compCode,
                          const std::int32_t* reason, ResultCountBlock* cumulative, ResultCountBlock* interval,
                          std::uint8_t timeFlag, std::int64_t processTime, std::uint8_t lengthFlag,
                          std::int64_t dataLength) {
    if (area == nullptr) {
        return;
    }
    std::int32_t callCompCode = compCode != nullptr ? *compCode : 0;
    std::int32_t callReason = reason != nullptr ? *reason : 0;
    ResultClass result = ClassifyCall(area, function, callCompCode, callReason);
    if (AlertWanted(area->ParmValue, result) && !AlertSuppressed(area, function, callCompCode, callReason)) {
        WriteAlertLine(area, function, callCompCode, callReason);
    }
    SummaryCounterPair& total = area->SummaryCounters[RowTotal];
    bool timed = timeFlag == 1;
    bool measured = lengthFlag == 1;
    // A channel peer may state a negative data length: no bytes flowed, so
    // it counts as 0 and cannot drive a total or minimum below zero.
    dataLength = dataLength < 0 ? 0 : dataLength;
    if (cumulative != nullptr) {
        CountInBlock(cumulative, &total.Cumulative, result, timed, processTime, measured, dataLength);
    }
    if (interval != nullptr) {
        CountInBlock(interval, &total.Interval, result, timed, processTime, measured, dataLength);
    }
    // The call is done: the number its before record kept is used up.
    KeepCallSequence(area, function, 0);
}

std::string_view CallObjectName(const CommonArea* area, std::int32_t function) {
    if (IsXaCall(area, function)) {
        return {};
    }
    return FieldText(area->CurrentObjectName, sizeof area->CurrentObjectName);
}

std::uint32_t NextCallSequence(const CommonArea* area, std::int32_t function) {
    std::uint32_t next = area->SummaryCounters[RowTotal].Cumulative.Total + 1;
    // Inside a call whose number is kept but not yet counted: the one after.
    return CallInsideOpenCall(area, function) ? next + 1 : next;
}

std::uint32_t CallSequenceNumber(const CommonArea* area, std::int32_t function) {
    std::uint32_t kept = IsXaCall(area, function) ? area->XaCallSequence : area->CallSequence;
    return kept != 0 ? kept : NextCallSequence(area, function);
}

void KeepCallSequence(CommonArea* area, std::int32_t function, std::uint32_t sequence) {
    (IsXaCall(area, function) ? area->XaCallSequence : area->CallSequence) = sequence;
}

bool CallRecordOpen(const CommonArea* area) {
    return area->CallSequence != 0;
}

bool CallInsideOpenCall(const CommonArea* area, std::int32_t function) {
    return IsXaCall(area, function) && CallRecordOpen(area);
}

std::int32_t CalculateZkpmrUnitLength(std::int32_t putMsgRecFields) {
    struct FieldLength {
        std::int32_t Flag;
        std::int32_t Length;
    };
    constexpr FieldLength Fields[] = {
        {1, 24},   // message id
        {2, 24},   // correlation id
        {4, 24},   // group id
        {8, 4},    // feedback
        {16, 32},  // accounting token
    };
    std::int32_t length = 0;
    for (const FieldLength& field : Fields) {
        if ((putMsgRecFields & field.Flag) != 0) {
            length += field.Length;
        }
    }
    return length;
}
