// Call summaries: the API and channel tables, split summaries and the
// interval triggers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ParmTestSupport.h"
#include "aextCommon.h"
#include "aextMiscString.h"
#include "aextPutTraceData.h"
#include "aextTraceFileIo.h"
#include "jwtest.h"

namespace {

using parmtest::BaseSeconds;
using parmtest::BaseStamp;
using parmtest::Lines;

// The 97-character rule that opens and closes each summary block; the table heads below are
// matched line for line.
const std::string Rule = "|" + std::string(96, '-');
const std::string ApiHead1 =
    "|                                                           -------- Process time (second) -------";
const std::string ApiHead2 =
    "|  API          Success     Info  Warning     Fail    Total      Average      Minimum      Maximum";
const std::string ApiSeparator =
    "|  ----------- -------- -------- -------- -------- -------- ------------ ------------ ------------";
const std::string ChlHead1 =
    "|                                                               ---- Data length (byte) -----";
const std::string ChlHead2 =
    "|  API              Success     Info  Warning     Fail    Total   Average   Minimum   Maximum";
const std::string ChlSeparator =
    "|  --------------- -------- -------- -------- -------- -------- --------- --------- ---------";

// Pads to the width but never cuts.
std::string Pad(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// Rows of a verb or flow kind that counted nothing.
std::string ApiZero(const std::string& label) {
    // A zero API row ends after the Total column with a blank. With no timed calls the three time
    // columns are left off, as the ZKBEGIN row of the cumulative table also shows.
    return "|  " + Pad(label, 11) + "        0        0        0        0        0 ";
}
// A channel reply row shows the four result classes and Total, and no length columns when nothing
// was counted.
std::string ReplyZero(const std::string& label) {
    return "|  " + Pad(label, 16) + "       0        0        0        0        0";
}
// A request, XMIT, MSG or others row leaves the class columns blank and shows only the Total
// count.
std::string RequestZero(const std::string& label) {
    return "|  " + Pad(label, 16) + std::string(36, ' ') + "       0";
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// The labels of a table's rows (between its first two separators), and
// of its Total row.
std::vector<std::string> TableLabels(const std::string& text, std::size_t width) {
    std::vector<std::string> labels;
    int separators = 0;
    for (const std::string& line : jwtest::SplitLines(text)) {
        if (line.rfind("|  ---", 0) == 0) {
            ++separators;
            continue;
        }
        // Labels come from the first table only: every line after its first separator, then, after
        // the second separator, lines up to and including Total. Later lines, such as a split
        // summary's table, are skipped.
        if (separators == 1 || (separators == 2 && labels.back() != "Total")) {
            // The label starts at column 3, after "|  ", and is width characters wide (11 for API
            // rows, 16 for channel rows), with trailing blanks trimmed.
            std::string label = line.substr(3, width);
            label.erase(label.find_last_not_of(' ') + 1);
            labels.push_back(label);
        }
    }
    return labels;
}

void SetBlock(ResultCountBlock* block, std::uint32_t success, std::uint32_t info, std::uint32_t warning,
              std::uint32_t fail, std::int64_t totalTime = 0, std::int64_t timed = 0, std::int64_t minimum = 0,
              std::int64_t maximum = 0) {
    block->Success = success;
    block->Info = info;
    block->Warning = warning;
    block->Fail = fail;
    // Total is the sum of the four classes. Times are in microseconds, so a TotalTime of 1000010
    // over 4 timed calls shows an average of 0.250002 seconds.
    block->Total = success + info + warning + fail;
    block->TotalTime = totalTime;
    block->TimedCalls = timed;
    block->MinimumTime = minimum;
    block->MaximumTime = maximum;
}

// Each test gets a captured area on a fixed clock. Text() masks the stamps as [TIME], while
// capture_.Text() keeps them for checks on exact stamps.
class CallSummary : public parmtest::FixedClockTest {
protected:
    CommonArea* Area() { return capture_.Area(); }
    std::string Text() { return jwtest::MaskTimes(capture_.Text()); }
    SummaryCounterPair& Row(int row) { return Area()->SummaryCounters[row]; }
    // The summary prints this text as the split's start and takes the duration from the time, so
    // the two have to agree.
    void StartSplitAt(long seconds, long microseconds, const char* text) {
        Area()->SplitStartTime = TimeValue{seconds, microseconds};
        CopyText(Area()->SplitStartTimeText, sizeof Area()->SplitStartTimeText, text);
    }
    // One flow of the channel exit, counted as the header record counts it.
    void Flow(int row, std::int64_t length, std::int32_t compCode = 0, std::int32_t reason = 0) {
        // Adds one flow of the given length to both the cumulative and the interval block of the
        // row. The completion code and reason pick the class, so a code of 2 with reason 2085
        // counts as Fail in the ZKPUT reply row.
        IncrementResultCount(Area(), 13, &compCode, &reason, &Row(row).Cumulative, &Row(row).Interval, 0, 0, 1,
                             length);
    }

    jwtest::CaptureArea capture_;
};

// ZKOPEN, ZKPUT and ZKBEGIN counted since set-up.
void FillApiRows(CommonArea* area) {
    // Only cumulative blocks are filled, and the Total row is set by hand to the sums of the three
    // rows: 6, 1, 1 and 1.
    SetBlock(&area->SummaryCounters[RowOpen].Cumulative, 3, 0, 1, 0, 1000010, 4, 2, 999999);
    SetBlock(&area->SummaryCounters[RowPut].Cumulative, 2, 1, 0, 1, 12345678, 4, 1000000, 7000000);
    SetBlock(&area->SummaryCounters[RowBegin].Cumulative, 1, 0, 0, 0);
    SetBlock(&area->SummaryCounters[RowTotal].Cumulative, 6, 1, 1, 1);
}

// ZKPUT's average is 12345678 microseconds over 4 timed calls, 3.086419 seconds, cut rather than
// rounded.
const std::vector<std::string> ApiCumulativeTable = {
    ApiHead1,
    ApiHead2,
    ApiSeparator,
    ApiZero("ZKCONN"),
    ApiZero("ZKCONNX"),
    ApiZero("ZKDISC"),
    "|  ZKOPEN             3        0        1        0        4     0.250002     0.000002     0.999999",
    ApiZero("ZKCLOSE"),
    ApiZero("ZKPUT1"),
    "|  ZKPUT              2        1        0        1        4     3.086419     1.000000     7.000000",
    ApiZero("ZKGET"),
    ApiZero("ZKINQ"),
    ApiZero("ZKSET"),
    "|  ZKBEGIN            1        0        0        0        1 ",
    ApiZero("ZKCMIT"),
    ApiZero("ZKBACK"),
    ApiSeparator,
    "|  Total              6        1        1        1        9 ",
};

TEST_F(CallSummary, NothingWithoutACountedCall) {
    // An interval setting alone brings no summary while the cumulative Total is zero.
    Area()->ParmValue.ShowPerformanceIntervalCount = 5;
    PutSummaryRecord(Area());
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(Area()->SplitSummaryCount, 0u);

    // Not even when a file is closed.
    jwtest::TempDir dir;
    CommonArea* area = jwtest::NewTestArea(dir.Path());
    ASSERT_EQ(SetDataToWriteBuffer(area, ""), 0);
    // Closing a trace file with nothing counted adds no summary to it either.
    CloseAndCompressFile(area, nullptr);
    std::string text = jwtest::ReadFile(dir.File("jw_QM1_testprog_1234_5_001.txt"));
    EXPECT_EQ(text.find("Call summary"), std::string::npos) << text;
    jwtest::FreeTestArea(area);
}

TEST_F(CallSummary, ApiTable) {
    FillApiRows(Area());
    Area()->ZkApiLevel = 600;
    // At level 600 the XA setting adds no rows.
    Area()->ParmValue.ShowXaCalls = 1;
    PutSummaryRecord(Area());
    EXPECT_EQ(Text(), Lines(Join({{"-", Rule, "|Call summary - [TIME]"}, ApiCumulativeTable, {Rule, "|"}})));
    // Unmasked, the heading carries the fixed clock's stamp.
    EXPECT_EQ(jwtest::SplitLines(capture_.Text())[2], std::string("|Call summary - ") + BaseStamp);
    // Without intervals the cumulative blocks are all there is; nothing is
    // reset.
    EXPECT_EQ(Row(RowOpen).Cumulative.Total, 4u);
    EXPECT_EQ(Row(RowTotal).Cumulative.Success, 6u);
    EXPECT_EQ(Area()->SplitSummaryCount, 0u);
}

TEST_F(CallSummary, RowsByLevelAndXaSetting) {
    const std::vector<std::string> apiBase = {"ZKCONN", "ZKCONNX", "ZKDISC", "ZKOPEN", "ZKCLOSE",
                                              "ZKPUT1", "ZKPUT",   "ZKGET",  "ZKINQ",  "ZKSET",
                                              "ZKBEGIN", "ZKCMIT", "ZKBACK"};
    const std::vector<std::string> apiLevel7 = {"ZKSTAT", "ZKSUB", "ZKSUBRQ", "ZKCTL", "ZKCB", "ZKCB_FU"};
    const std::vector<std::string> apiXa = {"xa_close", "xa_commit",  "xa_complete", "xa_end",
                                            "xa_forget", "xa_open",   "xa_prepare",  "xa_recover",
                                            "xa_rollback", "xa_start", "ax_reg",     "ax_unreg"};
    const std::vector<std::string> chlBase = {
        "ZKCONN  request", "ZKCONN  reply", "ZKDISC  request", "ZKDISC  reply", "ZKOPEN  request",
        "ZKOPEN  reply",   "ZKCLOSE request", "ZKCLOSE reply", "ZKPUT   request", "ZKPUT   reply",
        "ZKPUT1  request", "ZKPUT1  reply", "ZKGET   request", "ZKGET   reply",  "ZKINQ   request",
        "ZKINQ   reply",   "ZKSET   request", "ZKSET   reply", "ZKCMIT  request", "ZKCMIT  reply",
        "ZKBACK  request", "ZKBACK  reply"};
    const std::vector<std::string> chlLevel7 = {
        "ZKSTAT  request", "ZKSTAT  reply", "ZKSUB   request", "ZKSUB   reply", "ZKSUBRQ request", "ZKSUBRQ reply",
        "ZKCTL   request", "ZKCTL   reply", "ZKCB    request", "ZKCB    reply", "ZKCB_FU request", "ZKCB_FU reply"};
    const std::vector<std::string> chlTail = {"XA      request", "XA      reply", "XMIT    send",
                                              "XMIT    receive", "MSG",           "others"};
    struct Case {
        std::uint8_t exitKind;
        std::int32_t level;
        std::uint8_t xa;
        std::vector<std::string> labels;
    };
    // In the API table, the level-7 group appears from level 700, and the XA group appears in the
    // case with level 710 and the XA setting on. Channel and reformat areas use the channel table,
    // whose XA rows come whatever the setting, with the level-7 group from level 700.
    const Case cases[] = {
        {ExitKindApi, 600, 0, Join({apiBase, {"Total"}})},
        {ExitKindApi, 600, 1, Join({apiBase, {"Total"}})},
        {ExitKindApi, 700, 0, Join({apiBase, apiLevel7, {"Total"}})},
        {ExitKindApi, 710, 1, Join({apiBase, apiLevel7, apiXa, {"Total"}})},
        {ExitKindChannel, 600, 1, Join({chlBase, chlTail, {"Total"}})},
        {ExitKindChannel, 700, 0, Join({chlBase, chlLevel7, chlTail, {"Total"}})},
        {ExitKindReformat, 700, 0, Join({chlBase, chlLevel7, chlTail, {"Total"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.exitKind) << " " << c.level << " " << int(c.xa));
        jwtest::CaptureArea capture;
        CommonArea* area = capture.Area();
        area->ExitKind = c.exitKind;
        area->ZkApiLevel = c.level;
        area->ParmValue.ShowXaCalls = c.xa;
        // A counted call in the Total row is needed for any summary at all.
        area->SummaryCounters[RowTotal].Cumulative.Total = 1;
        PutSummaryRecord(area);
        EXPECT_EQ(TableLabels(capture.Text(), c.exitKind == ExitKindApi ? 11 : 16), c.labels);
    }
}

// Every value of the API table stands within the dashes of its column and
// after a blank: the 11-character names (xa_complete, xa_rollback) too, and
// counts of seven digits and process times of five digits of seconds
// beside them.
TEST_F(CallSummary, EveryValueOfTheApiTableStandsInItsColumn) {
    jwtest::CaptureArea capture;
    CommonArea* area = capture.Area();
    area->ExitKind = ExitKindApi;
    area->ZkApiLevel = 710;
    area->ParmValue.ShowXaCalls = 1;
    for (int row = 0; row < SummaryRowCount; ++row) {
        // Every row holds seven-digit counts and times of 99999999999 microseconds, that is
        // 99999.999999 seconds: the widest values the columns are checked against.
        SetBlock(&area->SummaryCounters[row].Cumulative, 9999999, 9999999, 9999999, 9999999, 99999999999, 1,
                 99999999999, 99999999999);
    }
    PutSummaryRecord(area);
    const std::vector<std::string> lines = jwtest::SplitLines(capture.Text());
    const auto separator = std::find(lines.begin(), lines.end(), ApiSeparator);
    ASSERT_NE(separator, lines.end()) << capture.Text();
    std::size_t rows = 0;
    // The table ends at the rule starting with "|---". The separator before Total is skipped, not
    // counted as a row.
    for (auto line = separator + 1; line != lines.end() && line->rfind("|---", 0) != 0; ++line) {
        if (*line != ApiSeparator) {
            ++rows;
            EXPECT_EQ(jwtest::WordsOutsideRule(ApiSeparator, *line), std::vector<std::string>{}) << *line;
        }
    }
    // 32 rows: 13 base verbs, 6 of level 7, 12 XA calls and Total.
    EXPECT_EQ(rows, 32u);
    // The head's titles end over their columns.
    EXPECT_EQ(jwtest::WordsOutsideRule(ApiSeparator, ApiHead2), std::vector<std::string>{});
}

TEST_F(CallSummary, ChannelTable) {
    Area()->ExitKind = ExitKindChannel;
    Area()->ZkApiLevel = 600;
    Area()->ParmValue.PutAlertFileError = 0;
    // A count interval turns on split summaries, so the summary record prints a split part even
    // though 100 flows were never reached.
    Area()->ParmValue.ShowPerformanceIntervalCount = 100;
    // The split began 60 seconds before the fixed clock, giving a duration of one minute.
    StartSplitAt(BaseSeconds - 60, 42, "[2012/03/05 09:06:03.000042]");
    Flow(RowPut, 100);
    Flow(RowPut, 200);
    Flow(RowPut, 300);
    Flow(RowChlReplyPut, 50);
    // Reply lengths 50 and 70 give one success, one fail and an average of 60.
    Flow(RowChlReplyPut, 70, 2, 2085);
    Flow(RowChlXmitSend, 4096);
    // Seven flows in all. The Total row shows 7, with only the reply row's one success and one
    // fail in its classes.
    Flow(RowChlMsg, 0);

    // The request, XMIT and MSG rows show their total count and lengths;
    // their result classes are taken out of the Total row's. An empty
    // interval shows every row with zero counts.
    auto table = [](bool counted) {
        auto row = [counted](const std::string& line, const std::string& zero) { return counted ? line : zero; };
        return std::vector<std::string>{
            ChlHead1,
            ChlHead2,
            ChlSeparator,
            RequestZero("ZKCONN  request"),
            ReplyZero("ZKCONN  reply"),
            RequestZero("ZKDISC  request"),
            ReplyZero("ZKDISC  reply"),
            RequestZero("ZKOPEN  request"),
            ReplyZero("ZKOPEN  reply"),
            RequestZero("ZKCLOSE request"),
            ReplyZero("ZKCLOSE reply"),
            row("|  ZKPUT   request                                            3       200       100       300",
                RequestZero("ZKPUT   request")),
            row("|  ZKPUT   reply          1        0        0        1        2        60        50        70",
                ReplyZero("ZKPUT   reply")),
            RequestZero("ZKPUT1  request"),
            ReplyZero("ZKPUT1  reply"),
            RequestZero("ZKGET   request"),
            ReplyZero("ZKGET   reply"),
            RequestZero("ZKINQ   request"),
            ReplyZero("ZKINQ   reply"),
            RequestZero("ZKSET   request"),
            ReplyZero("ZKSET   reply"),
            RequestZero("ZKCMIT  request"),
            ReplyZero("ZKCMIT  reply"),
            RequestZero("ZKBACK  request"),
            ReplyZero("ZKBACK  reply"),
            RequestZero("XA      request"),
            ReplyZero("XA      reply"),
            row("|  XMIT    send                                               1      4096      4096      4096",
                RequestZero("XMIT    send")),
            RequestZero("XMIT    receive"),
            row("|  MSG                                                        1         0         0         0",
                RequestZero("MSG")),
            RequestZero("others"),
            ChlSeparator,
            row("|  Total                  1        0        0        1        7", ReplyZero("Total")),
        };
    };

    PutSummaryRecord(Area());
    const std::vector<std::string> first =
        Join({{"-", Rule, "|Call summary - [TIME]"}, table(true), {Rule, "|"},
              {Rule, "|Split summary (1)", "|  start [TIME]", "|  end   [TIME]",
               "|  duration         [00:01:00.000000]"},
              table(true), {Rule, "|", "|", "|"}});
    EXPECT_EQ(Text(), Lines(first));

    // A second summary: the cumulative table is unchanged (the classes are
    // not taken out twice); the interval is empty.
    PutSummaryRecord(Area());
    // The first summary restarted the split at the fixed clock, so the second has a zero duration
    // and an all-zero table.
    const std::vector<std::string> second =
        Join({{"-", Rule, "|Call summary - [TIME]"}, table(true), {Rule, "|"},
              {Rule, "|Split summary (2)", "|  start [TIME]", "|  end   [TIME]",
               "|  duration         [00:00:00.000000]"},
              table(false), {Rule, "|", "|", "|"}});
    EXPECT_EQ(Text(), Lines(Join({first, second})));
    // The Total row's cumulative count is still 7 after two summaries.
    EXPECT_EQ(Row(RowTotal).Cumulative.Total, 7u);
}

TEST_F(CallSummary, SplitSummaryCoversTheInterval) {
    FillApiRows(Area());
    // The interval blocks hold one timed ZKPUT of 1.5 seconds, kept apart from the cumulative
    // counts.
    SetBlock(&Row(RowPut).Interval, 1, 0, 0, 0, 1500000, 1, 1500000, 1500000);
    SetBlock(&Row(RowTotal).Interval, 1, 0, 0, 0);
    Area()->ZkApiLevel = 600;
    // A time interval also turns on the split part of the summary record.
    Area()->ParmValue.ShowPerformanceIntervalTime = 3600;
    // 2 hours, 5 minutes and 3.5 seconds ago.
    StartSplitAt(BaseSeconds - 7504, 500042, "[2012/03/05 07:01:59.500042]");
    // 7504 seconds back at 500042 microseconds, against the clock's 42, gives 7503.5 seconds,
    // shown as 02:05:03.500000.
    PutSummaryRecord(Area());

    std::vector<std::string> interval = {
        ApiHead1,
        ApiHead2,
        ApiSeparator,
        ApiZero("ZKCONN"),
        ApiZero("ZKCONNX"),
        ApiZero("ZKDISC"),
        ApiZero("ZKOPEN"),
        ApiZero("ZKCLOSE"),
        ApiZero("ZKPUT1"),
        "|  ZKPUT              1        0        0        0        1     1.500000     1.500000     1.500000",
        ApiZero("ZKGET"),
        ApiZero("ZKINQ"),
        ApiZero("ZKSET"),
        ApiZero("ZKBEGIN"),
        ApiZero("ZKCMIT"),
        ApiZero("ZKBACK"),
        ApiSeparator,
        "|  Total              1        0        0        0        1 ",
    };
    EXPECT_EQ(capture_.Text(),
              Lines(Join({{"-", Rule, std::string("|Call summary - ") + BaseStamp}, ApiCumulativeTable, {Rule, "|"},
                          {Rule, "|Split summary (1)", "|  start [2012/03/05 07:01:59.500042]",
                           std::string("|  end   ") + BaseStamp, "|  duration         [02:05:03.500000]"},
                          interval, {Rule, "|", "|", "|"}})));
    // The interval blocks are reset, the cumulative ones are not; the next
    // interval starts now.
    for (int row = 0; row < SummaryRowCount; ++row) {
        EXPECT_EQ(Row(row).Interval.Total, 0u) << row;
        EXPECT_EQ(Row(row).Interval.TimedCalls, 0) << row;
    }
    EXPECT_EQ(Row(RowPut).Cumulative.Total, 4u);
    EXPECT_EQ(Area()->SplitSummaryCount, 1u);
    // The next split starts at the summary's time, with its stamp as text.
    EXPECT_EQ(Area()->SplitStartTime.Seconds, BaseSeconds);
    EXPECT_EQ(Area()->SplitStartTime.Microseconds, 42);
    EXPECT_STREQ(Area()->SplitStartTimeText, BaseStamp);
}

TEST_F(CallSummary, ClockSetBackShowsNoNegativeDuration) {
    Row(RowTotal).Cumulative.Total = 1;
    Area()->ParmValue.ShowPerformanceIntervalCount = 1;
    // The split starts 30 seconds ahead of the clock.
    StartSplitAt(BaseSeconds + 30, 0, "[2012/03/05 09:07:33.000000]");
    PutSummaryRecord(Area());
    std::string text = capture_.Text();
    EXPECT_NE(text.find("\n|  duration         [00:00:00.000000]\n"), std::string::npos) << text;
}

// The split summary numbers and end times in a text.
std::vector<std::string> Splits(const std::string& text) {
    // Collects each split's heading with its end stamp appended, to check which calls brought a
    // split.
    std::vector<std::string> splits;
    for (const std::string& line : jwtest::SplitLines(text)) {
        if (line.rfind("|Split summary (", 0) == 0) {
            splits.push_back(line.substr(1));
        } else if (line.rfind("|  end   ", 0) == 0) {
            splits.back() += " " + line.substr(9);
        }
    }
    return splits;
}

// Counts the lines that start with the given prefix.
int CountOf(const std::string& text, const std::string& line) {
    int count = 0;
    for (const std::string& each : jwtest::SplitLines(text)) {
        count += each.rfind(line, 0) == 0 ? 1 : 0;
    }
    return count;
}

TEST_F(CallSummary, TimeTrigger) {
    Area()->ParmValue.ShowPerformanceIntervalTime = 10;
    Row(RowTotal).Cumulative.Total = 1;
    // The first call starts the clock; a summary comes once 10 seconds
    // have passed, and again 10 seconds after that.
    const long steps[] = {0, 9, 1, 5, 4, 1};
    for (long step : steps) {
        parmtest::AdvanceClock(step, 0);
        ShowPerformanceSummary(Area());
    }
    EXPECT_EQ(Splits(capture_.Text()), (std::vector<std::string>{"Split summary (1) [2012/03/05 09:07:13.000042]",
                                                                  "Split summary (2) [2012/03/05 09:07:23.000042]"}));
    // The last interval time moves to the second summary's time, 20 seconds on.
    EXPECT_EQ(Area()->LastIntervalTime, BaseSeconds + 20);

    // The longest interval does not wrap the time of a 32-bit build.
    Area()->ParmValue.ShowPerformanceIntervalTime = 2147483647;
    parmtest::AdvanceClock(3600, 0);
    ShowPerformanceSummary(Area());
    EXPECT_EQ(Splits(capture_.Text()).size(), 2u);
    EXPECT_EQ(Area()->LastIntervalTime, BaseSeconds + 20);
}

TEST_F(CallSummary, CountAndTimeTriggersTogether) {
    Area()->ParmValue.ShowPerformanceIntervalTime = 10;
    Area()->ParmValue.ShowPerformanceIntervalCount = 2;
    Row(RowTotal).Cumulative.Total = 1;
    // Call 2 is due by both count and time: one summary.
    const long steps[] = {0, 10, 10, 1};
    for (long step : steps) {
        parmtest::AdvanceClock(step, 0);
        ShowPerformanceSummary(Area());
    }
    EXPECT_EQ(Splits(capture_.Text()), (std::vector<std::string>{"Split summary (1) [2012/03/05 09:07:13.000042]",
                                                                  "Split summary (2) [2012/03/05 09:07:23.000042]",
                                                                  "Split summary (3) [2012/03/05 09:07:24.000042]"}));
    // Every split summary comes with its own call summary.
    EXPECT_EQ(CountOf(capture_.Text(), "|Call summary - "), 3);
    // The count trigger at call 4 leaves the count at 0.
    EXPECT_EQ(Area()->IntervalCallCount, 0u);
}

TEST_F(CallSummary, NoIntervalsNoTrigger) {
    Row(RowTotal).Cumulative.Total = 1;
    // With neither interval setting, no number of calls or hours brings a split summary.
    for (int i = 0; i < 5; ++i) {
        parmtest::AdvanceClock(3600, 0);
        ShowPerformanceSummary(Area());
    }
    EXPECT_EQ(capture_.Text(), "");
    // The record then holds the call summary alone, ending with its closing "|" line.
    PutSummaryRecord(Area());
    std::string text = capture_.Text();
    EXPECT_EQ(CountOf(text, "|Call summary - "), 1);
    EXPECT_EQ(CountOf(text, "|Split summary"), 0);
    EXPECT_EQ(jwtest::SplitLines(text).back(), "|");
}

// The ZKGET row of each table of a text, in order.
std::vector<std::string> GetRows(const std::string& text) {
    // Each table has one ZKGET row, so the rows come in table order: cumulative, then interval,
    // for each split.
    std::vector<std::string> rows;
    for (const std::string& line : jwtest::SplitLines(text)) {
        if (line.rfind("|  ZKGET ", 0) == 0) {
            rows.push_back(line);
        }
    }
    return rows;
}

TEST_F(CallSummary, CountTriggerAcrossTraceFiles) {
    jwtest::TempDir dir;
    CommonArea* area = jwtest::NewTestArea(dir.Path());
    area->ParmValue.ShowPerformanceIntervalCount = 2;
    area->ParmValue.PutAlertFileError = 0;
    ASSERT_EQ(SetDataToWriteBuffer(area, ""), 0);
    SummaryCounterPair& get = area->SummaryCounters[RowGet];
    auto call = [&]() {
        std::int32_t ok = 0;
        // Each call is one timed ZKGET of 1000 microseconds, shown as 0.001000, followed by the
        // trigger check.
        IncrementResultCount(area, 10, &ok, &ok, &get.Cumulative, &get.Interval, 1, 1000, 0, 0);
        ShowPerformanceSummary(area);
    };
    call();
    call();
    // The trigger of the fourth call finds the file full: the file is
    // switched first, and the summaries of both files carry the split
    // numbers on.
    call();
    // The file is marked full just before the fourth call, whose count trigger is then due.
    area->TraceFileBytes = area->ParmValue.MaxFileSize + 1;
    call();
    // Buffered trace data is written out so both files can be read.
    FlushTraceDataInBuffer(area);

    std::string first = jwtest::ReadFile(dir.File("jw_QM1_testprog_1234_5_001.txt"));
    std::string second = jwtest::ReadFile(dir.File("jw_QM1_testprog_1234_5_002.t"));
    const std::string two =
        "|  ZKGET              2        0        0        0        2     0.001000     0.001000     0.001000";
    const std::string four =
        "|  ZKGET              4        0        0        0        4     0.001000     0.001000     0.001000";
    EXPECT_EQ(CountOf(first, "|Split summary (1)"), 1);
    EXPECT_EQ(CountOf(first, "|Split summary (2)"), 1);
    // The first file ends with split 2, whose interval holds calls 3 and 4. In the second file,
    // splits 3 and 4 show all four calls cumulative and an empty interval, since split 2 reset it.
    EXPECT_EQ(GetRows(first), (std::vector<std::string>{two, two, four, two}));
    EXPECT_EQ(CountOf(second, "|Split summary (3)"), 1);
    EXPECT_EQ(CountOf(second, "|Split summary (4)"), 1);
    EXPECT_EQ(GetRows(second), (std::vector<std::string>{four, ApiZero("ZKGET"), four, ApiZero("ZKGET")}));
    EXPECT_EQ(area->IntervalCallCount, 0u);
    // Four split summaries in all, though only calls 2 and 4 reached the count.
    EXPECT_EQ(area->SplitSummaryCount, 4u);
    jwtest::FreeTestArea(area);
}

}  // namespace
