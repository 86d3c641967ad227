// Header records, summary-only lines and message records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jwtest.h"
#include "aextCommon.h"
#include "aextMiscString.h"
#include "aextPutTraceData.h"
#include "aextTraceFileIo.h"
#include "jwtest.h"
#include "zkExit.h"

namespace {

using jwtest::BaseSeconds;
using jwtest::BaseStamp;

// Each line is followed by a newline, which is how the captured trace text ends its lines.
std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// Text at or above the width is returned whole, never cut.
std::string Pad(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

std::string PadLeft(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// This run of dashes follows the number on every sequence line of a record.
const std::string SeqDashes = " ---------------------------------------";

class TraceRecords : public jwtest::FixedClockTest {
protected:
    CommonArea* Area() { return capture_.Area(); }
    std::string Text() { return capture_.Text(); }
    // Each row holds a Cumulative and an Interval count block; the header call updates only the
    // row passed to it.
    SummaryCounterPair& Row(int row) { return Area()->SummaryCounters[row]; }
    // The result codes are passed by pointer to local copies. The row defaults to the ZKGET row.
    int Header(std::int32_t function, std::int32_t exitReason, std::int32_t compCode = 0, std::int32_t reason = 0,
               int row = RowGet) {
        return PutHeaderRecord(Area(), function, exitReason, &compCode, &reason, &Row(row).Cumulative,
                               &Row(row).Interval);
    }

    jwtest::CaptureArea capture_;
};

TEST_F(TraceRecords, BeforeRecord) {
    Header(9, 1);
    // A before record (exit reason 1) gets a sequence line and sets CallStartTime. It leaves the
    // totals alone, because counting happens on the after record.
    EXPECT_EQ(Text(), Lines({"-", "|--- Seq # : 1" + SeqDashes, BaseStamp, "<ZKPUT", "(BEFORE"}));
    EXPECT_EQ(Area()->CallStartTime.Seconds, BaseSeconds);
    EXPECT_EQ(Area()->LastShownSequence, 1u);
    EXPECT_EQ(Area()->RecordTimeText[0], '\0');
    EXPECT_EQ(Row(RowTotal).Cumulative.Total, 0u);  // counted after the call
}

TEST_F(TraceRecords, CallsNotShownAreNoted) {
    // Call 1 was shown; calls 2 to 4 were counted without a record.
    Area()->LastShownSequence = 1;
    Row(RowTotal).Cumulative.Total = 4;
    Header(10, 1);
    // One call not shown.
    Area()->LastShownSequence = 5;
    Row(RowTotal).Cumulative.Total = 6;
    Header(10, 1);
    EXPECT_EQ(Text(), Lines({"-", "|>-- Seq # : 2-4 suppressed by parameter file", "|--- Seq # : 5" + SeqDashes,
                             BaseStamp, "<ZKGET", "(BEFORE", "-", "|>-- Seq # : 6 suppressed by parameter file",
                             "|--- Seq # : 7" + SeqDashes, BaseStamp, "<ZKGET", "(BEFORE"}));
}

TEST_F(TraceRecords, UnknownNamesCarryTheirNumbers) {
    // When either name is unknown, both name lines carry their numbers. Exit reason 7 is not a
    // before record, so it gets no sequence line.
    Header(99, 1);
    Header(9, 7);
    EXPECT_EQ(Text(), Lines({"-", "|--- Seq # : 1" + SeqDashes, BaseStamp, "<(Unknown Function) 99", "(BEFORE 1",
                             "-", BaseStamp, "<ZKPUT 9", "((Unknown ExitReason) 7"}));
}

TEST_F(TraceRecords, AfterRecordOfAFailedGet) {
    Header(10, 1);
    // 09:07:03.000042 plus 1.234567 s gives the after stamp 04.234609, and the same 1234567 µs is
    // the API process time.
    jwtest::AdvanceClock(0, 1234567);
    Header(10, 2, 2, 2033);
    EXPECT_EQ(Text(), Lines({"-", "|--- Seq # : 1" + SeqDashes, BaseStamp, "<ZKGET", "(BEFORE", "-",
                             "[2012/03/05 09:07:04.234609]", "<ZKGET", "(AFTER", "CompCode:2", "Reason:2033",
                             "| Reason:ZKRC_NO_MSG_AVAILABLE", "| API process time:    1.234567 second"}));
    // The failed get (CompCode 2, reason 2033) is counted as Info in this row. It also adds one
    // timed call and its time, one to the interval total, and one to the grand total.
    const ResultCountBlock& get = Row(RowGet).Cumulative;
    EXPECT_EQ(get.Info, 1u);
    EXPECT_EQ(get.TimedCalls, 1);
    EXPECT_EQ(get.TotalTime, 1234567);
    EXPECT_EQ(Row(RowGet).Interval.Total, 1u);
    EXPECT_EQ(Row(RowTotal).Cumulative.Total, 1u);
    EXPECT_EQ(Area()->RecordTimeText[0], '\0');
}

TEST_F(TraceRecords, AfterRecordsOfXaCalls) {
    struct Case {
        std::int32_t Function;
        const char* Name;
        std::int32_t Value;
        std::vector<std::string> ResultLines;
    };
    // A non-negative xa_recover value is shown as an XID count; any other value is shown as an XA
    // return value with its name when it has one.
    const Case cases[] = {
        {31, "xa_recover", 3, {"Total number of XIDs:3"}},
        {31, "xa_recover", 0, {"Total number of XIDs:0"}},
        {31, "xa_recover", -3, {"XA return value:-3", "| XA return value:XAER_RMERR"}},
        {29, "xa_open", 0, {"XA return value:0"}},
        {25, "xa_commit", 100, {"XA return value:100", "| XA return value:XA_RBROLLBACK"}},
        {33, "xa_start", 10, {"XA return value:10", "| XA return value:(Unknown AX return value)"}},
        {34, "ax_reg", 2, {"XA return value:2", "| XA return value:TM_JOIN"}},
        {35, "ax_unreg", -2, {"XA return value:-2", "| XA return value:TMER_INVAL"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Function);
        jwtest::CaptureArea capture;
        CommonArea* area = capture.Area();
        // The XA start is two seconds before the clock while CallStartTime equals the clock, so
        // the 2.000000 shown proves the XA start was used.
        area->XaCallStartTime = TimeValue{BaseSeconds - 2, 42};
        area->CallStartTime = TimeValue{BaseSeconds, 42};
        std::int32_t value = c.Value;
        SummaryCounterPair& row = area->SummaryCounters[RowXaOpen];
        // The same value serves as both completion code and reason.
        PutHeaderRecord(area, c.Function, 2, &value, &value, &row.Cumulative, &row.Interval);
        std::vector<std::string> lines = {"-", BaseStamp, "<" + std::string(c.Name), "(AFTER"};
        lines.insert(lines.end(), c.ResultLines.begin(), c.ResultLines.end());
        lines.push_back("| API process time:    2.000000 second");
        EXPECT_EQ(capture.Text(), Lines(lines));
        EXPECT_EQ(row.Cumulative.Total, 1u);
    }
}

TEST_F(TraceRecords, XaBeforeRecordSetsItsOwnStartTime) {
    Area()->CallStartTime = TimeValue{1, 1};
    // The xa_open before record takes the clock into XaCallStartTime only, and null counter
    // pointers are accepted.
    PutHeaderRecord(Area(), 29, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(Area()->XaCallStartTime.Seconds, BaseSeconds);
    EXPECT_EQ(Area()->CallStartTime.Seconds, 1);
}

TEST_F(TraceRecords, ConnectionAndDataConversionRecords) {
    Area()->CallStartTime = TimeValue{1, 1};
    // Exit reason 3 is a connection record: like the before record of function 11, it gets no
    // sequence line, moves no start time and leaves LastShownSequence at 0.
    PutHeaderRecord(Area(), 1, 3, nullptr, nullptr, nullptr, nullptr);
    Header(11, 1);
    EXPECT_EQ(Text(), Lines({"-", BaseStamp, "<INIT", "(CONNECTION", "-", BaseStamp, "<DATA_CONV_ON_GET",
                             "(BEFORE"}));
    EXPECT_EQ(Area()->CallStartTime.Seconds, 1);
    EXPECT_EQ(Area()->LastShownSequence, 0u);
}

TEST_F(TraceRecords, ChannelRecord) {
    CommonArea* area = Area();
    // For a channel exit, the first name line comes from the exit reason and the second from the
    // function. FlowDataLength is counted once per counted record: 2 × 4096 = 8192.
    area->ExitKind = ExitKindChannel;
    area->FlowDataLength = 4096;
    std::int32_t compCode = 0;
    std::int32_t reason = 0;
    SummaryCounterPair& send = Row(RowChlXmitSend);
    PutHeaderRecord(area, 13, 11, &compCode, &reason, &send.Cumulative, &send.Interval);
    PutHeaderRecord(area, 13, 14, &compCode, &reason, &send.Cumulative, &send.Interval);
    // An unknown function still gets a record and is still counted, but no time is recorded for
    // channel calls.
    PutHeaderRecord(area, 99, 14, &compCode, &reason, &send.Cumulative, &send.Interval);
    EXPECT_EQ(Text(), Lines({"-", BaseStamp, "<INIT", "(CHANNEL_SEND_EXIT", "-", "|--- Seq # : 1" + SeqDashes,
                             BaseStamp, "<XMIT", "(CHANNEL_SEND_EXIT", "-", "|--- Seq # : 2" + SeqDashes,
                             BaseStamp, "<XMIT", "((Unknown ExitId)"}));
    EXPECT_EQ(send.Cumulative.Total, 2u);
    EXPECT_EQ(send.Cumulative.LengthCount, 2);
    EXPECT_EQ(send.Cumulative.TotalLength, 8192);
    EXPECT_EQ(send.Cumulative.TimedCalls, 0);
}

TEST_F(TraceRecords, CountedEvenAfterAFatalError) {
    // With the fatal error flag set, nothing is written, but the call is still counted, here as a
    // Success.
    Area()->FatalErrorFlag = 1;
    Header(10, 2, 0, 0);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Row(RowGet).Cumulative.Success, 1u);
}

TEST_F(TraceRecords, MessageRecord) {
    // The message is shown as text; its % and $ are left as they are, not treated as format
    // directives. The record is framed by lines holding only "|".
    EXPECT_EQ(PutMsgToTrace(Area(), "Enabled"), 0);
    PutMsgToTrace(Area(), "Process name %s [$1s] is not in target process name list.");
    EXPECT_EQ(Text(), Lines({"|", "|", "|  *** Enabled ***  " + std::string(BaseStamp), "|", "|", "|",
                             "|  *** Process name %s [$1s] is not in target process name list. ***  " +
                                 std::string(BaseStamp),
                             "|"}));
}

// A notice too long for the record's line is cut, and the record still
// ends its line and its rule: nothing joins the next line.
TEST_F(TraceRecords, LongMessageRecordKeepsItsLineEnds) {
    PutMsgToTrace(Area(), std::string(400, 'n').c_str());
    PutMsgToTrace(Area(), "next");
    const std::vector<std::string> lines = jwtest::SplitLines(Text());
    // The two message records give four lines each.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[2].rfind("|  *** nnnn", 0), 0u);
    EXPECT_LT(lines[2].size(), 256u);
    EXPECT_EQ(lines[3], "|");
    EXPECT_EQ(lines[6], "|  *** next ***  " + std::string(BaseStamp));
    EXPECT_EQ(lines[7], "|");
}

// ---- summary-only lines ------------------------------------------------

constexpr std::size_t MdLength = 364;

// Builds a descriptor image: Version at offset 4, MsgId bytes 1 to 24 at offset 48, a CorrelId of
// 0xA0 upward (or zeros) at 72, the sequence at 348 and the flags at 356.
std::vector<unsigned char> MessageDescriptor(std::int32_t version, bool withCorrelId, std::int32_t msgFlags,
                                             std::int32_t sequence) {
    std::vector<unsigned char> md(MdLength, 0);
    ZkSetInt32(md.data(), 4, version);
    for (int i = 0; i < 24; ++i) {
        md[48 + i] = static_cast<unsigned char>(i + 1);
        md[72 + i] = withCorrelId ? static_cast<unsigned char>(0xA0 + i) : 0;
    }
    ZkSetInt32(md.data(), 348, sequence);
    ZkSetInt32(md.data(), 356, msgFlags);
    return md;
}

// This is the upper-case hex of the MsgId bytes 1 to 24; the CorrelId string below is the hex of
// 0xA0 to 0xB7.
const std::string MsgIdHex = "0102030405060708090A0B0C0D0E0F101112131415161718";
const std::string CorrelIdHex = "A0A1A2A3A4A5A6A7A8A9AAABACADAEAFB0B1B2B3B4B5B6B7";
const std::string SummaryHeader =
    "          Time                         API         CC Reason  Time(sec)  ObjectName                      "
    "                 MsgId                                               MsgLen";

class SummaryLines : public TraceRecords {
protected:
    // The start is (BaseSeconds-1, 500042) against a clock of (BaseSeconds, 42), so each timed
    // call below takes 500000 µs.
    void SetUp() override {
        TraceRecords::SetUp();
        parms_.assign(ZkAxp::Length, 0);
        // The record writer finds the common area through this pointer in the parameter block, so
        // it must be set again whenever a test switches to another area.
        ZkSetPointer(parms_.data(), ZkAxp::ExitChainAreaPtr, Area());
        // Half a second before the clock's time.
        Area()->CallStartTime = TimeValue{BaseSeconds - 1, 500042};
        CopyText(Area()->CurrentObjectName, sizeof Area()->CurrentObjectName, "APP.Q1");
    }
    // The function code is written into the parameter block before each call.
    void Put(std::int32_t function, std::int32_t compCode, std::int32_t reason, const void* md,
             std::uint32_t length, int row = RowGet) {
        ZkSetInt32(parms_.data(), ZkAxp::Function, function);
        PutSimpleRecord(reinterpret_cast<ZKAXP*>(parms_.data()), &compCode, &reason, &Row(row).Cumulative,
                        &Row(row).Interval, md, length);
    }
    // The fields up to the object name, as the column table lays them out.
    static std::string LineStart(unsigned sequence, const std::string& function, const std::string& compCode,
                                 const std::string& reason, const std::string& object) {
        // The sequence is padded to 8, the function to 11, the CompCode to 3, the reason to 5 and
        // the object to 48; the time is always the fixture's 0.5 s.
        return PadLeft(std::to_string(sequence), 8) + " " + BaseStamp + "  " + Pad(function, 11) +
               PadLeft(compCode, 3) + PadLeft(reason, 5) + " " + "    0.500000" + "  " + Pad(object, 48);
    }

    std::vector<unsigned char> parms_;
};

TEST_F(SummaryLines, MessageInAGroup) {
    std::vector<unsigned char> md = MessageDescriptor(2, false, 8, 4);
    // A CorrelId of zeros shows as "(null)", and the group sequence 4 follows, with flags 8 set.
    Put(10, 0, 0, md.data(), 100);
    std::string line = jwtest::SplitLines(Text()).at(0);
    EXPECT_EQ(line, LineStart(1, "ZKGET", "0", "0", "APP.Q1") + " " + MsgIdHex + "       100" + "  (null)" +
                        "       4");
    // The columns that the summary utility reads.
    EXPECT_EQ(line.substr(39, 11), "ZKGET      ");
    EXPECT_EQ(line.substr(52, 1), "0");
    EXPECT_EQ(line.substr(58, 13), "     0.500000");
    EXPECT_EQ(line.substr(73, 48), Pad("APP.Q1", 48));
    EXPECT_EQ(line.substr(122, 48), MsgIdHex);
    EXPECT_EQ(line.substr(171, 9), "      100");
    EXPECT_EQ(Row(RowGet).Cumulative.TotalTime, 500000);
    EXPECT_EQ(Row(RowTotal).Cumulative.Total, 1u);
}

TEST_F(SummaryLines, OptionalColumns) {
    struct Case {
        const char* Label;
        std::int32_t Version;
        bool CorrelId;
        std::int32_t Flags;
        std::uint32_t Length;
        std::uint8_t ShowCorrelId;
        std::string Tail;
    };
    // Version 1 drops the group sequence even with flags 8. Flags 16 add "(End of group)".
    // NoDataLength drops the length column and the group sequence, which also goes with flags 0.
    // ShowSummaryCorrelId 0 drops the CorrelId column.
    const Case cases[] = {
        {"last in group", 2, true, 16 | 8, 100, 1,
         " " + MsgIdHex + "       100  " + CorrelIdHex + "       4 (End of group)"},
        {"version 1", 1, true, 8, 100, 1, " " + MsgIdHex + "       100  " + CorrelIdHex},
        {"no length", 2, false, 0, NoDataLength, 1, " " + MsgIdHex + "  (null)"},
        {"no CorrelId column", 2, true, 8, 5, 0, " " + MsgIdHex + "         5       4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        jwtest::CaptureArea capture;
        CommonArea* area = capture.Area();
        // Each case writes through its own capture area, so the start time, object name and area
        // pointer are copied over.
        area->CallStartTime = Area()->CallStartTime;
        area->ParmValue.ShowSummaryCorrelId = c.ShowCorrelId;
        CopyText(area->CurrentObjectName, sizeof area->CurrentObjectName, "APP.Q1");
        ZkSetPointer(parms_.data(), ZkAxp::ExitChainAreaPtr, area);
        std::vector<unsigned char> md = MessageDescriptor(c.Version, c.CorrelId, c.Flags, 4);
        Put(9, 0, 0, md.data(), c.Length);
        EXPECT_EQ(capture.Text(), LineStart(1, "ZKPUT", "0", "0", "APP.Q1") + c.Tail + "\n");
    }
}

TEST_F(SummaryLines, FailedGetShowsNoMessageColumns) {
    std::vector<unsigned char> md = MessageDescriptor(2, true, 8, 4);
    // A failed get of length 0 shows no message columns. CompCode 1 with a length still shows
    // them, and both append the reason's name.
    Put(10, 2, 2033, md.data(), 0);
    Put(10, 1, 2079, md.data(), 12);
    EXPECT_EQ(Text(), LineStart(1, "ZKGET", "2", "2033", "APP.Q1") + " (2033 = ZKRC_NO_MSG_AVAILABLE)\n" +
                          LineStart(2, "ZKGET", "1", "2079", "APP.Q1") + " " + MsgIdHex + "        12  " +
                          CorrelIdHex + "       4 (2079 = ZKRC_TRUNCATED_MSG_ACCEPTED)\n");
}

TEST_F(SummaryLines, XaCallKeepsTheColumns) {
    // XA calls are timed from XaCallStartTime and have no object name, yet the time still sits at
    // offset 58.
    Area()->XaCallStartTime = Area()->CallStartTime;
    Put(29, -3, -3, nullptr, NoDataLength, RowXaOpen);
    Put(25, 0, 0, nullptr, NoDataLength, RowXaCommit);
    std::vector<std::string> lines = jwtest::SplitLines(Text());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], LineStart(1, "xa_open", "-3", "-3", "") + " (-3 = XAER_RMERR)");
    EXPECT_EQ(lines[1], LineStart(2, "xa_commit", "0", "0", ""));
    EXPECT_EQ(lines[0].substr(58, 13), "     0.500000");
}

TEST_F(SummaryLines, ColumnHeaderOnceForANewFile) {
    // The column header, after a "-" line, comes before only the first line; the flag is cleared
    // once it is written.
    Area()->NewFileFlag = 1;
    Put(5, 0, 0, nullptr, NoDataLength);
    Put(5, 0, 0, nullptr, NoDataLength);
    EXPECT_EQ(Area()->NewFileFlag, 0);
    EXPECT_EQ(Text(), Lines({"-", SummaryHeader + "  CorrelId", LineStart(1, "ZKDISC", "0", "0", "APP.Q1"),
                             LineStart(2, "ZKDISC", "0", "0", "APP.Q1")}));

    jwtest::CaptureArea capture;
    CommonArea* area = capture.Area();
    area->ParmValue.ShowSummaryCorrelId = 0;
    area->NewFileFlag = 1;
    ZkSetPointer(parms_.data(), ZkAxp::ExitChainAreaPtr, area);
    Put(5, 0, 0, nullptr, NoDataLength);
    EXPECT_EQ(jwtest::SplitLines(capture.Text()).at(1), SummaryHeader);
}

TEST_F(SummaryLines, SuppressedCallsAreOnlyCounted) {
    ParmValueBlock& parms = Area()->ParmValue;
    // The entry matches CompCode 2, reason 2033 and an object matching APP.*: APP.Q1 is
    // suppressed, OTHER.Q is not. Function -1 still matched ZKGET here.
    ShowSummaryDataSuppressEntry& entry = parms.ShowSummaryDataSuppress[parms.ShowSummaryDataSuppressCount++];
    entry.CompCode = 2;
    entry.Reason = 2033;
    entry.Function = -1;
    CopyText(entry.ObjectName, sizeof entry.ObjectName, "APP.*");
    Put(10, 2, 2033, nullptr, NoDataLength);
    CopyText(Area()->CurrentObjectName, sizeof Area()->CurrentObjectName, "OTHER.Q");
    Put(10, 2, 2033, nullptr, NoDataLength);
    // The suppressed call still used sequence 1, so the shown line is number 2, and both calls
    // were counted and timed.
    EXPECT_EQ(Text(), LineStart(2, "ZKGET", "2", "2033", "OTHER.Q") + " (2033 = ZKRC_NO_MSG_AVAILABLE)\n");
    EXPECT_EQ(Row(RowGet).Cumulative.Info, 2u);
    EXPECT_EQ(Row(RowGet).Cumulative.TimedCalls, 2);

    Area()->ParmValue.ShowPerformanceOnly = 1;
    Put(10, 0, 0, nullptr, NoDataLength);
    EXPECT_EQ(Row(RowGet).Cumulative.Success, 1u);
    // Performance-only mode writes no line but still counts. The three timed gets of 500000 µs
    // each total 1500000.
    EXPECT_EQ(Row(RowGet).Cumulative.TotalTime, 1500000);
    EXPECT_EQ(jwtest::SplitLines(Text()).size(), 1u);
}

TEST_F(SummaryLines, FirstLineOfEachNewFileHasTheColumnHeader) {
    jwtest::TempDir dir;
    // A real area writing trace files into the temporary directory.
    CommonArea* area = jwtest::NewTestArea(dir.Path());
    area->ParmValue.ShowSummaryOnly = 1;
    area->CallStartTime = Area()->CallStartTime;
    CopyText(area->CurrentObjectName, sizeof area->CurrentObjectName, "APP.Q1");
    ZkSetPointer(parms_.data(), ZkAxp::ExitChainAreaPtr, area);
    Put(10, 0, 0, nullptr, NoDataLength);
    Put(10, 0, 0, nullptr, NoDataLength);
    // The next line starts a new file.
    area->ParmValue.MaxFileSize = area->TraceFileBytes - 1;
    Put(10, 0, 0, nullptr, NoDataLength);
    // Lines are buffered, so they must be flushed before the files are read.
    FlushTraceDataInBuffer(area);
    std::string first = jwtest::ReadFile(dir.File("jw_QM1_testprog_1234_5_summary_001.txt"));
    std::string second = jwtest::ReadFile(dir.File("jw_QM1_testprog_1234_5_summary_002.t"));
    std::string header = Lines({"-", SummaryHeader + "  CorrelId"});
    std::string line1 = LineStart(1, "ZKGET", "0", "0", "APP.Q1") + "\n";
    std::string line2 = LineStart(2, "ZKGET", "0", "0", "APP.Q1") + "\n";
    std::string line3 = LineStart(3, "ZKGET", "0", "0", "APP.Q1") + "\n";
    EXPECT_NE(first.find(header + line1 + line2), std::string::npos) << first;
    EXPECT_EQ(first.find(line3), std::string::npos);
    EXPECT_NE(second.find(header + line3), std::string::npos) << second;
    jwtest::FreeTestArea(area);
}

}  // namespace
