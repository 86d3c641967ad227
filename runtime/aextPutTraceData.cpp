// Record writers that open records: the header record of an exit call, the
// one-line record of a call in summary-only mode and the message record of
// an event.
//
// Other programs read these records back, the summary utilities partly by
// column, so every literal and width here is part of the trace format.
#include "aextPutTraceData.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "aextCommon.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextRuntimeTables.h"
#include "aextTraceFileIo.h"
#include "zkExit.h"
#include "zkStructures.h"

namespace {

constexpr std::size_t LineSize = 256;
constexpr std::size_t SummaryLineSize = 512;
constexpr std::int32_t AnyValue = -1;

// The message descriptor version that brings the group fields.
constexpr std::int32_t MdGroupVersion = 2;

// The Windows build's time stamp is 18 characters longer, and so is the
// gap between Time and API.
#if defined(JW_WINDOWS)
constexpr const char* SummaryColumnHeader =
    "          Time                                           API         CC Reason  Time(sec)  ObjectName        "
    "                               MsgId                                               MsgLen";
#else
constexpr const char* SummaryColumnHeader =
    "          Time                         API         CC Reason  Time(sec)  ObjectName                      "
    "                 MsgId                                               MsgLen";
#endif

// The Windows build refreshes its counter frequency, while the area
// still measures it, before a call's time is computed.
void RefreshCounterFrequency([[maybe_unused]] CommonArea* area, [[maybe_unused]] const TimeValue& now) {
#if defined(JW_WINDOWS)
    CalculatePerformanceCounterFrequency(area, now.Counter);
#endif
}

bool IsXaFunction(std::int32_t function) {
    return function > ZKXF_SUBRQ;
}

std::uint32_t CallsCounted(const CommonArea* area) {
    return area->SummaryCounters[RowTotal].Cumulative.Total;
}

std::string_view FieldText(const char* field, std::size_t size) {
    return std::string_view(field, strnlen(field, size));
}

// Ends a line built in a writer made one byte short of its buffer, so the
// line feed always fits however long the line became.
void EndLine(char* buffer, const LineWriter& line) {
    std::size_t length = line.Length();
    buffer[length] = '\n';
    buffer[length + 1] = '\0';
}

// "|>-- Seq # : ..." for the calls counted since the last shown one, then
// the sequence line of this record.
void WriteSequenceLines(CommonArea* area, std::uint32_t sequence) {
    char text[LineSize];
    std::uint32_t counted = CallsCounted(area);
    if (area->LastShownSequence < counted) {
        std::uint32_t first = area->LastShownSequence + 1;
        LineWriter line(text, sizeof text);
        line.Append("|>-- Seq # : ");
        line.AppendUnsigned(first);
        if (first != counted) {
            line.AppendChar('-');
            line.AppendUnsigned(counted);
        }
        line.Append(" suppressed by parameter file\n");
        WriteTraceDataLength(area, line.Text(), line.Length());
    }
    LineWriter line(text, sizeof text);
    line.Append("|--- Seq # : ");
    line.AppendUnsigned(sequence);
    line.Append(" ---------------------------------------\n");
    WriteTraceDataLength(area, line.Text(), line.Length());
    area->LastShownSequence = sequence;
}

void WriteTimeLine(CommonArea* area, TimeValue* now) {
    SetTimeAndShow(now, area->RecordTimeText);
    WriteTraceData(area, area->RecordTimeText);
    WriteTraceData(area, "\n");
}

void WriteNameLine(CommonArea* area, char lead, const char* name, const std::int32_t* number) {
    char text[LineSize];
    LineWriter line(text, sizeof text - 1);
    line.AppendChar(lead);
    line.AppendText(name);
    if (number != nullptr) {
        line.AppendChar(' ');
        line.AppendSigned(*number);
    }
    EndLine(text, line);
    WriteTraceData(area, text);
}

// The "<" and "(" lines of the API form: both carry their numbers when
// either name is unknown.
void WriteApiNameLines(CommonArea* area, std::int32_t function, std::int32_t exitReason) {
    const char* functionName = SearchConstantInt(function, Constant_Function);
    const char* reasonName = SearchConstantInt(exitReason, Constant_ExitReason);
    bool withNumbers = functionName[0] == '(' || reasonName[0] == '(';
    WriteNameLine(area, '<', functionName, withNumbers ? &function : nullptr);
    WriteNameLine(area, '(', reasonName, withNumbers ? &exitReason : nullptr);
}

void WriteLabelAndName(CommonArea* area, const char* label, const char* name) {
    char text[LineSize];
    LineWriter line(text, sizeof text - 1);
    line.Append("| ");
    line.AppendText(label);
    line.AppendText(name);
    EndLine(text, line);
    WriteTraceData(area, text);
}

void WriteResultLines(CommonArea* area, std::int32_t function, std::int32_t compCode, std::int32_t reason) {
    char text[LineSize];
    if (!IsXaFunction(function)) {
        LineWriter line(text, sizeof text);
        line.Append("CompCode:");
        line.AppendSigned(compCode);
        line.Append("\nReason:");
        line.AppendSigned(reason);
        line.AppendChar('\n');
        WriteTraceDataLength(area, line.Text(), line.Length());
        if (reason != 0) {
            WriteLabelAndName(area, "Reason:", SearchConstantInt(reason, Constant_Zkrc));
        }
        return;
    }
    // An XA call passes its return value in both places.
    std::int32_t value = reason;
    if (function == ZKXF_XARECOVER && value >= 0) {
        std::snprintf(text, sizeof text, "Total number of XIDs:%d\n", value);
        WriteTraceData(area, text);
        return;
    }
    std::snprintf(text, sizeof text, "XA return value:%d\n", value);
    WriteTraceData(area, text);
    if (value != 0) {
        WriteLabelAndName(area, "XA return value:", SearchConstantInt(value, XaReturnTable(function)));
    }
}

void WriteProcessTimeLine(CommonArea* area, std::int32_t function, const TimeValue& now,
                          std::int64_t* elapsed) {
    char timeText[ProcessTimeTextSize];
    RefreshCounterFrequency(area, now);
    CalculateApiCallTimeAndShow(area, function, now, timeText, elapsed);
    char text[LineSize];
    LineWriter line(text, sizeof text);
    line.Append("| API process time:");
    line.AppendText(timeText);
#if defined(JW_WINDOWS)
    WriteTraceDataLength(area, line.Text(), line.Length());
    WriteWindowsCallSpan(area, function, now);
#else
    line.Append(" second\n");
    WriteTraceDataLength(area, line.Text(), line.Length());
#endif
}

int PutApiHeaderRecord(CommonArea* area, std::int32_t function, std::int32_t exitReason,
                       const std::int32_t* compCode, const std::int32_t* reason, ResultCountBlock* cumulative,
                       ResultCountBlock* interval) {
    bool before = exitReason == ZKXR_BEFORE && function != ZKXF_DATA_CONV_ON_GET;
    bool after = exitReason == ZKXR_AFTER;
    // After records and the data conversion's never switch files, nor do
    // the records of an XA call inside a queue-manager call: the records of
    // that call stay in one file.
    const bool inside = CallInsideOpenCall(area, function);
    area->RotationAllowedFlag = (after || function == ZKXF_DATA_CONV_ON_GET || inside) ? 0 : 1;
    int result = SetDataToWriteBuffer(area, "-");
    area->RotationAllowedFlag = 0;
    WriteTraceData(area, "\n");
    if (before) {
        std::uint32_t sequence = NextCallSequence(area, function);
        WriteSequenceLines(area, sequence);
        KeepCallSequence(area, function, sequence);
    }
    TimeValue now{};
    WriteTimeLine(area, &now);
    WriteApiNameLines(area, function, exitReason);
    if (before) {
        (IsXaFunction(function) ? area->XaCallStartTime : area->CallStartTime) = now;
    }
    if (after) {
        std::int32_t callCompCode = compCode != nullptr ? *compCode : 0;
        std::int32_t callReason = reason != nullptr ? *reason : 0;
        WriteResultLines(area, function, callCompCode, callReason);
        std::int64_t elapsed = 0;
        WriteProcessTimeLine(area, function, now, &elapsed);
        IncrementResultCount(area, function, &callCompCode, &callReason, cumulative, interval, 1, elapsed, 0, 0);
    }
    area->RecordTimeText[0] = '\0';
    return result;
}

int PutChannelHeaderRecord(CommonArea* area, std::int32_t exitId, std::int32_t exitReason,
                           const std::int32_t* compCode, const std::int32_t* reason, ResultCountBlock* cumulative,
                           ResultCountBlock* interval) {
    constexpr std::int32_t ChannelInit = 11;
    constexpr std::int32_t ChannelTerm = 12;
    bool flow = exitReason != ChannelInit && exitReason != ChannelTerm;
    area->RotationAllowedFlag = 1;
    int result = SetDataToWriteBuffer(area, "-");
    area->RotationAllowedFlag = 0;
    WriteTraceData(area, "\n");
    if (flow) {
        WriteSequenceLines(area, NextCallSequence(area, exitId));
    }
    TimeValue now{};
    WriteTimeLine(area, &now);
    WriteNameLine(area, '<', SearchConstantInt(exitReason, Constant_ExitReason), nullptr);
    WriteNameLine(area, '(', SearchConstantInt(exitId, Constant_ChlExitId), nullptr);
    if (flow) {
        std::int32_t flowCompCode = compCode != nullptr ? *compCode : 0;
        std::int32_t flowReason = reason != nullptr ? *reason : 0;
        IncrementResultCount(area, exitId, &flowCompCode, &flowReason, cumulative, interval, 0, 0, 1,
                             area->FlowDataLength);
    }
    area->RecordTimeText[0] = '\0';
    return result;
}

// A ShowSummaryDataSuppress entry matches a call when its numbers are -1
// or equal and its object pattern is "*...", "PREFIX*" or the exact name.
bool SummaryLineSuppressed(const CommonArea* area, std::int32_t function, std::int32_t compCode,
                           std::int32_t reason) {
    const ParmValueBlock& parms = area->ParmValue;
    std::int32_t count = parms.ShowSummaryDataSuppressCount;
    count = count < 0 ? 0 : (count > ParmListMax ? ParmListMax : count);
    std::string_view objectName = CallObjectName(area, function);
    for (std::int32_t i = 0; i < count; ++i) {
        const ShowSummaryDataSuppressEntry& entry = parms.ShowSummaryDataSuppress[i];
        if ((entry.CompCode != AnyValue && entry.CompCode != compCode) ||
            (entry.Reason != AnyValue && entry.Reason != reason) ||
            (entry.Function != AnyValue && entry.Function != function)) {
            continue;
        }
        std::string_view pattern = FieldText(entry.ObjectName, sizeof entry.ObjectName);
        if (!pattern.empty() && pattern.front() == '*') {
            return true;
        }
        if (!pattern.empty() && pattern.back() == '*') {
            std::string_view prefix = pattern.substr(0, pattern.size() - 1);
            if (objectName.substr(0, prefix.size()) == prefix) {
                return true;
            }
        } else if (pattern == objectName) {
            return true;
        }
    }
    return false;
}

void WriteSummaryColumnHeader(CommonArea* area) {
    WriteTraceData(area, "-");
    WriteTraceData(area, "\n");
    WriteTraceData(area, SummaryColumnHeader);
    if (area->ParmValue.ShowSummaryCorrelId) {
        WriteTraceData(area, "  CorrelId");
    }
    WriteTraceData(area, "\n");
}

void AppendHexId(LineWriter* line, const unsigned char* bytes) {
    char hex[ZkMd::IdLength * 2];
    for (std::size_t i = 0; i < ZkMd::IdLength; ++i) {
        hex[2 * i] = static_cast<char>(GraphicHexUpper4Bits[bytes[i]]);
        hex[2 * i + 1] = static_cast<char>(GraphicHexLower4Bits[bytes[i]]);
    }
    line->Append(std::string_view(hex, sizeof hex));
}

bool AllZero(const unsigned char* bytes, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

// MsgId, length, CorrelId and group position of the message.
void AppendMessageColumns(LineWriter* line, const CommonArea* area, const void* msgDesc,
                          std::uint32_t dataLength) {
    const auto* md = static_cast<const unsigned char*>(msgDesc);
    line->AppendChar(' ');
    AppendHexId(line, md + ZkMd::MsgId);
    if (dataLength != NoDataLength) {
        line->AppendUnsigned(dataLength, 10);
    }
    if (area->ParmValue.ShowSummaryCorrelId) {
        line->Append("  ");
        if (AllZero(md + ZkMd::CorrelId, ZkMd::IdLength)) {
            line->Append("(null)");
        } else {
            AppendHexId(line, md + ZkMd::CorrelId);
        }
    }
    // The group fields of version 2, as the record reads the descriptor:
    // in the byte order its Version decides.
    const ZkVersionOrder order = ZkVersionOrderOf(md);
    if (order.Version >= MdGroupVersion) {
        const std::int32_t flags = ZkGetInt32InOrder(md, ZkMd::MsgFlags, order);
        const std::int32_t sequence = ZkGetInt32InOrder(md, ZkMd::MsgSeqNumber, order);
        // A blank and the number right-aligned in 7: the columns of "%8d"
        // for a number of up to seven characters, and a blank that parts a
        // longer one from the field before it.
        if ((flags & ZkMd::LastMsgInGroup) != 0) {
            line->AppendChar(' ');
            line->AppendSigned(sequence, 7);
            line->Append(" (End of group)");
        } else if ((flags & ZkMd::MsgInGroup) != 0) {
            line->AppendChar(' ');
            line->AppendSigned(sequence, 7);
        }
    }
}

// The name of a call's result at the end of its summary-only line, or null
// for none. A queue-manager call's reason that is not 0 is named from the
// queue manager's reasons; an XA call's return value, as its alert line
// names it, from the XA values of the call (`Constant_Axrc` for ax_reg and
// ax_unreg, `Constant_Xarc` for the others), and only when it is no
// success (then it has no alert line either) and the table names it.
const char* SummaryResultName(std::int32_t function, std::int32_t reason) {
    if (reason == 0) {
        return nullptr;
    }
    if (!IsXaFunction(function)) {
        return SearchConstantInt(reason, Constant_Zkrc);
    }
    return ClassifyXaResult(function, reason) == ResultClass::Success ? nullptr : XaReturnName(function, reason);
}

// The summary-only line; see the column layout in the trace format.
void BuildSummaryLine(char* buffer, std::size_t size, const CommonArea* area, std::int32_t function,
                      std::int32_t compCode, std::int32_t reason, const char* processTime, const void* msgDesc,
                      std::uint32_t dataLength) {
    bool xa = IsXaFunction(function);
    LineWriter line(buffer, size - 1);
    // Columns "%8u " time "  %-11s%3u%5u " process time "  %-48s", built
    // without printf: the line is written for every call.
    line.AppendUnsigned(CallSequenceNumber(area, function), 8);
    line.AppendChar(' ');
    line.Append(FieldText(area->RecordTimeText, sizeof area->RecordTimeText));
    line.Append("  ");
    line.AppendPadded(SearchConstantInt(function, Constant_Function), 11);
    // The reason's five columns hold every reason that the exit's tables
    // name (none has five digits); a larger one runs into the completion
    // code without a blank, and jwsumapi reads the completion code in its
    // own three columns and the reason after them. An XA call shows its
    // return value signed in both places, each after a blank: in the
    // columns of "%3d%5d" while it has up to two characters, and moving
    // the columns after it right where it is longer, so that it never
    // runs into the call's name (xa_rollback and xa_complete fill the
    // name's eleven columns) or into the other.
    if (xa) {
        line.AppendChar(' ');
        line.AppendSigned(compCode, 2);
        line.AppendChar(' ');
        line.AppendSigned(reason, 4);
    } else {
        line.AppendUnsigned(static_cast<std::uint32_t>(compCode), 3);
        line.AppendUnsigned(static_cast<std::uint32_t>(reason), 5);
    }
    line.AppendChar(' ');
    line.AppendText(processTime);
    line.Append("  ");
    line.AppendShownPadded(xa ? "" : FieldText(area->CurrentObjectName, ParmObjectNameSize - 1),
                           ParmObjectNameSize - 1);
    if (msgDesc != nullptr && compCode != ZKCC_FAILED) {
        AppendMessageColumns(&line, area, msgDesc, dataLength);
    }
    const char* resultName = SummaryResultName(function, reason);
    if (resultName != nullptr) {
        line.Append(" (");
        if (xa) {
            line.AppendSigned(reason);
        } else {
            line.AppendUnsigned(static_cast<std::uint32_t>(reason));
        }
        line.Append(" = ");
        line.AppendText(resultName);
        line.AppendChar(')');
    }
    EndLine(buffer, line);
}

}  // namespace

int PutHeaderRecord(CommonArea* area, std::int32_t function, std::int32_t exitReason,
                    const std::int32_t* compCode, const std::int32_t* reason, ResultCountBlock* cumulative,
                    ResultCountBlock* interval) {
    if (area == nullptr) {
        return -1;
    }
    if (area->ExitKind == ExitKindChannel) {
        return PutChannelHeaderRecord(area, function, exitReason, compCode, reason, cumulative, interval);
    }
    return PutApiHeaderRecord(area, function, exitReason, compCode, reason, cumulative, interval);
}

void PutSimpleRecord(ZKAXP* exitParms, const std::int32_t* compCode, const std::int32_t* reason,
                     ResultCountBlock* cumulative, ResultCountBlock* interval, const void* msgDesc,
                     std::uint32_t dataLength) {
    if (exitParms == nullptr) {
        return;
    }
    auto* area = static_cast<CommonArea*>(ZkGetPointer(exitParms, ZkAxp::ExitChainAreaPtr));
    if (area == nullptr) {
        return;
    }
    std::int32_t function = ZkGetInt32(exitParms, ZkAxp::Function);
    std::int32_t callCompCode = compCode != nullptr ? *compCode : 0;
    std::int32_t callReason = reason != nullptr ? *reason : 0;
    TimeValue now{};
    std::int64_t elapsed = 0;

    if (area->ParmValue.ShowPerformanceOnly ||
        SummaryLineSuppressed(area, function, callCompCode, callReason)) {
        SetTimeAndShow(&now, nullptr);
        RefreshCounterFrequency(area, now);
        CalculateApiCallTimeAndShow(area, function, now, nullptr, &elapsed);
        IncrementResultCount(area, function, &callCompCode, &callReason, cumulative, interval, 1, elapsed, 0, 0);
        return;
    }

    area->RotationAllowedFlag = 1;
    SetDataToWriteBuffer(area, "");
    if (area->NewFileFlag) {
        WriteSummaryColumnHeader(area);
        area->NewFileFlag = 0;
    }
    SetTimeAndShow(&now, area->RecordTimeText);
    RefreshCounterFrequency(area, now);
    char processTime[ProcessTimeTextSize];
    CalculateApiCallTimeAndShow(area, function, now, processTime, &elapsed);
    char text[SummaryLineSize];
    BuildSummaryLine(text, sizeof text, area, function, callCompCode, callReason, processTime, msgDesc,
                     dataLength);
    WriteTraceData(area, text);
    if (area->ParmValue.WriteAfterEachApi) {
        FlushTraceDataInBuffer(area);
    }
    IncrementResultCount(area, function, &callCompCode, &callReason, cumulative, interval, 1, elapsed, 0, 0);
    area->RecordTimeText[0] = '\0';
}

int PutMsgToTrace(CommonArea* area, const char* text) {
    if (area == nullptr) {
        return -1;
    }
    // One record, built one line feed and rule short of its buffer, so a
    // long notice is cut but always ends its line and the record.
    constexpr std::string_view Ending = "\n|\n";
    char record[LineSize + Ending.size()];
    LineWriter line(record, LineSize);
    line.Append("|\n|\n|  *** ");
    line.AppendShownText(text);
    line.Append(" ***  ");
    char timeText[TimeStampTextSize];
    TimeValue now{};
    SetTimeAndShow(&now, timeText);
    line.AppendText(timeText);
    std::memcpy(record + line.Length(), Ending.data(), Ending.size());
    record[line.Length() + Ending.size()] = '\0';
    return SetDataToWriteBuffer(area, record);
}
