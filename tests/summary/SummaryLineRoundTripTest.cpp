// The summary-only line from the exit's writer to jwsumapi's reader: every
// field that the reader takes comes back as the writer wrote it, whatever
// its width, and the process time counts as the time it is.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "aextCommon.h"
#include "aextMiscString.h"
#include "aextPutTraceData.h"
#include "aextRuntimeTables.h"
#include "aextSummaryReport.h"
#include "aextSummaryStatistics.h"
#include "jwtest.h"
#include "zkExit.h"
#include "zkStructures.h"

namespace {

using jwtest::BaseMicroseconds;
using jwtest::BaseSeconds;

// The length passed when a call has no message descriptor. The open and XA rows give it and expect
// an empty length text back.
constexpr std::uint32_t NoLength = NoDataLength;

// One call as the exit's after function hands it to the writer; the
// message descriptor is passed when the call has one.
struct WrittenCall {
    const char* Label;
    std::int32_t Function;
    // The statistics row that the verb's line lands in. Its TimedCalls and TotalTime are checked
    // after the reader's record is added.
    SummaryVerbRow Row;
    std::uint32_t Sequence;
    std::int32_t CompCode;  // an XA call's return value, passed as both
    std::int32_t Reason;
    // May be negative, as when the clock goes back during the call. Write() then puts the start
    // after the fixed clock's time.
    std::int64_t Elapsed;   // microseconds
    const char* Object;
    bool WithMessage;
    std::uint32_t Length;
    // What the reader gives back.
    const char* CompCodeText;
    const char* ReasonText;
    const char* TimeText;
    // The expected text of both the data and the buffer length fields, which are always checked
    // against the same value. It is empty in the rows whose line carries no length.
    const char* LengthText;
};

// A 48-character object name, used next to the widest times and values so that a full-width name
// and wide numbers share one line.
const std::string LongName(48, 'Q');

// Each test gets a fixed clock and a fresh capture area that serves as the exit's common area.
// Write() drives the summary-only writer once per call and hands back the line it produced.
class SummaryLineRoundTrip : public jwtest::FixedClockTest {
protected:
    // The base SetUp runs first so the clock is fixed before anything reads it. The parameter
    // block is zeroed, and its exit chain area pointer is set to the capture area so the writer
    // finds its common area there. The message descriptor is a zeroed buffer of
    // ZkMd::Lengths[1].Length32 bytes with Version set to 2.
    void SetUp() override {
        jwtest::FixedClockTest::SetUp();
        capture_ = std::make_unique<jwtest::CaptureArea>();
        parms_.assign(ZkAxp::Length, 0);
        ZkSetPointer(parms_.data(), ZkAxp::ExitChainAreaPtr, capture_->Area());
        md_.assign(ZkMd::Lengths[1].Length32, 0);
        ZkSetInt32(md_.data(), ZkMd::Version.Offset32, 2);
    }
    // This reverses SetUp's order: the capture area is freed before the base teardown runs.
    void TearDown() override {
        capture_.reset();
        jwtest::FixedClockTest::TearDown();
    }

    // The line the writer writes for the call.
    std::string Write(const WrittenCall& call) {
        CommonArea* area = capture_->Area();
        area->NewFileFlag = 0;
        KeepCallSequence(area, call.Function, call.Sequence);
        // The call started elapsed microseconds before the clock's time.
        const std::int64_t start =
            static_cast<std::int64_t>(BaseSeconds) * 1000000 + BaseMicroseconds - call.Elapsed;
        // Example: an Elapsed of 1234567 puts the start 1 s and 234567 µs before the clock's time.
        // An Elapsed of -500 puts it 500 µs after.
        const TimeValue started{static_cast<long>(start / 1000000), static_cast<long>(start % 1000000)};
        (call.Function > ZKXF_SUBRQ ? area->XaCallStartTime : area->CallStartTime) = started;
        CopyText(area->CurrentObjectName, sizeof area->CurrentObjectName, call.Object);
        ZkSetInt32(parms_.data(), ZkAxp::Function, call.Function);
        // These are copied into locals because PutSimpleRecord takes them by pointer.
        std::int32_t compCode = call.CompCode;
        std::int32_t reason = call.Reason;
        // The RowGet counter pair is passed for every call, whatever its verb.
        SummaryCounterPair& counters = area->SummaryCounters[RowGet];
        PutSimpleRecord(reinterpret_cast<ZKAXP*>(parms_.data()), &compCode, &reason, &counters.Cumulative,
                        &counters.Interval, call.WithMessage ? md_.data() : nullptr, call.Length);
        // The capture can hold earlier lines, and only the last one is this call's. An empty
        // capture yields "", which the reader's assertion then reports.
        const std::vector<std::string> lines = jwtest::SplitLines(capture_->Text());
        return lines.empty() ? "" : lines.back();
    }

    std::unique_ptr<jwtest::CaptureArea> capture_;
    std::vector<unsigned char> parms_;
    std::vector<unsigned char> md_;
};

TEST_F(SummaryLineRoundTrip, EveryFieldReadsBackAsWrittenWhateverItsWidth) {
    // Example: "time of 100,000 s" writes 100000000004 µs and expects "100000.000004" back.
    // "reason of ten digits" passes -1 and expects its unsigned text, 4294967295.
    const WrittenCall calls[] = {
        {"ordinary get", ZKXF_GET, SumGet, 14, 0, 0, 14, "SAMPLE.QUEUE", true, 188, "0", "0", "0.000014", "188"},
        {"failed get", ZKXF_GET, SumGet, 15, 2, 2033, 10, "SAMPLE.QUEUE", true, 0, "2", "2033", "0.000010", ""},
        {"open, no message", ZKXF_OPEN, SumOpen, 3, 0, 0, 1234567, "SAMPLE.QUEUE", false, NoLength, "0", "0",
         "1.234567", ""},
        {"widest time of the column", ZKXF_PUT, SumPut, 16, 0, 0, 99999999999LL, LongName.c_str(), true, 4294967294u,
         "0", "0", "99999.999999", "4294967294"},
        {"time of 100,000 s", ZKXF_GET, SumGet, 17, 0, 0, 100000000004LL, "SAMPLE.QUEUE", true, 16, "0", "0",
         "100000.000004", "16"},
        {"time of 2,000,000,000 s", ZKXF_GET, SumGet, 18, 1, 2079, 2000000000000001LL, LongName.c_str(), true, 7,
         "1", "2079", "2000000000.000001", "7"},
        {"negative time", ZKXF_GET, SumGet, 19, 0, 0, -500, "SAMPLE.QUEUE", true, 16, "0", "0", "-0.000500", "16"},
        {"negative time of seconds", ZKXF_PUT, SumPut, 20, 0, 0, -1500000, "SAMPLE.QUEUE", true, 5, "0", "0",
         "-1.500000", "5"},
        {"negative time wider than the column", ZKXF_PUT, SumPut, 21, 0, 0, -100000000000LL, "SAMPLE.QUEUE", true,
         5, "0", "0", "-100000.000000", "5"},
        {"object name with blanks", ZKXF_GET, SumGet, 22, 0, 0, 8, "(topic) SPORTS /football/results", true, 12, "0",
         "0", "0.000008", "12"},
        {"sequence number of 9 digits", ZKXF_GET, SumGet, 100000000, 0, 0, 100000000004LL, "SAMPLE.QUEUE", true, 16,
         "0", "0", "100000.000004", "16"},
        {"sequence number of 10 digits", ZKXF_PUT, SumPut, 4294967295u, 0, 0, -500, "SAMPLE.QUEUE", true, 3, "0",
         "0", "-0.000500", "3"},
        // A reason of five digits or more leaves no blank before it.
        {"reason of five digits", ZKXF_PUT, SumPut, 23, 2, 12033, 10, "SAMPLE.QUEUE", true, 3, "2", "12033",
         "0.000010", ""},
        {"reason of ten digits", ZKXF_PUT, SumPut, 24, 2, -1, 10, "SAMPLE.QUEUE", true, 3, "2", "4294967295",
         "0.000010", ""},
        {"completion code of ten digits", ZKXF_PUT, SumPut, 25, -1, 2033, 10, "SAMPLE.QUEUE", true, 3, "4294967295",
         "2033", "0.000010", "3"},
        // An XA call's return value in both fields, signed.
        {"XA value 0", ZKXF_XACOMMIT, SumXaCommit, 26, 0, 0, 4, "", false, NoLength, "0", "0", "0.000004", ""},
        {"XA value of four characters", ZKXF_XAROLLBACK, SumXaRollback, 27, -100, -100, 100000000004LL, "", false,
         NoLength, "-100", "-100", "100000.000004", ""},
        {"XA value of five characters", ZKXF_XAROLLBACK, SumXaRollback, 28, 12345, 12345, -500, "", false, NoLength,
         "12345", "12345", "-0.000500", ""},
        {"XA value of eleven characters", ZKXF_XACOMMIT, SumXaCommit, 29, INT32_MIN, INT32_MIN, 7, "", false,
         NoLength, "-2147483648", "-2147483648", "0.000007", ""},
    };
    for (const WrittenCall& call : calls) {
        SCOPED_TRACE(call.Label);
        const std::string line = Write(call);
        SummaryCallRecord record{};
        ASSERT_EQ(ReadSummaryOnlyFields(line.c_str(), false, &record), 0) << line;
        // The API name must match the one the constant table gives for the function code.
        EXPECT_STREQ(record.ApiName, SearchConstantInt(call.Function, Constant_Function)) << line;
        EXPECT_STREQ(record.CompCode, call.CompCodeText) << line;
        EXPECT_STREQ(record.Reason, call.ReasonText) << line;
        EXPECT_STREQ(record.ProcessTime, call.TimeText) << line;
        const bool xa = call.Function > ZKXF_SUBRQ;
        // XA calls expect an empty object name.
        EXPECT_STREQ(record.ObjectName, xa ? "" : call.Object) << line;
        EXPECT_STREQ(record.DataLength, call.LengthText) << line;
        EXPECT_STREQ(record.BufferLength, call.LengthText) << line;
        // The time counts as the time it is.
        SummaryStatistics statistics;
        ClearSummaryStatistics(&statistics);
        AddSummaryData(&statistics, &record);
        EXPECT_EQ(statistics.CallSummary[call.Row].TimedCalls, 1) << line;
        EXPECT_EQ(statistics.CallSummary[call.Row].TotalTime, call.Elapsed) << line;
    }
}

}  // namespace
