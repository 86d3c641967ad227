// The statistics of the API trace summary: result classes, times and
// lengths per verb and per queue, the queue table in byte order however
// many queues there are, the optional row groups and the "All" rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "SummaryTestSupport.h"
#include "aextMiscString.h"
#include "aextSummaryStatistics.h"

namespace {

SummaryCallRecord Call(const char* verb, const char* compCode, const char* reason, const char* seconds,
                       const char* object = "", const char* dataLength = "", const char* bufferLength = "") {
    SummaryCallRecord record{};
    CopyText(record.ApiName, sizeof record.ApiName, verb);
    CopyText(record.CompCode, sizeof record.CompCode, compCode);
    CopyText(record.Reason, sizeof record.Reason, reason);
    CopyText(record.ProcessTime, sizeof record.ProcessTime, seconds);
    CopyText(record.ObjectName, sizeof record.ObjectName, object);
    CopyText(record.DataLength, sizeof record.DataLength, dataLength);
    CopyText(record.BufferLength, sizeof record.BufferLength, bufferLength);
    return record;
}

class SummaryStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearSummaryStatistics(&statistics_); }

    void Add(SummaryCallRecord record) {
        AddSummaryData(&statistics_, &record);
        const SummaryCallRecord zero{};
        EXPECT_EQ(std::memcmp(&record, &zero, sizeof record), 0) << "the record is zeroed after counting";
    }

    const ResultCountBlock& Row(SummaryVerbRow row) const { return statistics_.CallSummary[row]; }

    const QueueSummaryEntry* Queue(const char* name) const {
        auto found = statistics_.Queues.find(name);
        return found != statistics_.Queues.end() ? &found->second : nullptr;
    }

    std::string Tables() const {
        std::FILE* stream = std::tmpfile();
        UtilPutSummaryRecord(stream, statistics_);
        std::string text(static_cast<std::size_t>(std::ftell(stream)), '\0');
        std::rewind(stream);
        EXPECT_EQ(std::fread(text.data(), 1, text.size(), stream), text.size());
        std::fclose(stream);
        return text;
    }

    // The rows of the per-queue table of a verb, its "All" row last.
    std::vector<std::string> QueueTable(const std::string& verb) const {
        std::vector<std::string> lines = jwtest::SplitLines(Tables());
        auto start = std::find(lines.begin(), lines.end(), "|  " + verb);
        std::vector<std::string> rows;
        if (lines.end() - start < 4) {
            ADD_FAILURE() << "no table of " << verb;
            return rows;
        }
        for (auto line = start + 4; line != lines.end() && !line->empty(); ++line) {
            if (line->rfind("|  ---", 0) != 0) {
                rows.push_back(*line);
            }
        }
        return rows;
    }

    SummaryStatistics statistics_;
};

std::string Counts(unsigned success, unsigned info, unsigned warning, unsigned fail) {
    char text[64];
    std::snprintf(text, sizeof text, "%8u %8u %8u %8u %8u", success, info, warning, fail,
                  success + info + warning + fail);
    return text;
}

std::string QueueRowStart(const char* name) {
    char text[64];
    std::snprintf(text, sizeof text, "|  %-48s ", name);
    return text;
}

TEST_F(SummaryStatisticsTest, SortsCallsIntoResultClasses) {
    struct Case {
        const char* compCode;
        const char* reason;
        int resultClass;  // 0 success, 1 info, 2 warning, 3 fail
    };
    // The info reasons count as info whatever the completion code; then a
    // warning code; anything else fails.
    const Case cases[] = {
        {"0", "0", 0},    {"0", "2033", 0}, {"1", "2059", 1}, {"2", "2033", 1}, {"2", "2161", 1},
        {"1", "2471", 1}, {"2", "2437", 1}, {"1", "2107", 2}, {"2", "2085", 3}, {"", "", 3},
    };
    unsigned expected[4] = {};
    for (const Case& c : cases) {
        Add(Call("ZKPUT", c.compCode, c.reason, "0.000001", "Q"));
        ++expected[c.resultClass];
        const ResultCountBlock& put = Row(SumPut);
        EXPECT_EQ((std::vector<unsigned>{put.Success, put.Info, put.Warning, put.Fail}),
                  (std::vector<unsigned>{expected[0], expected[1], expected[2], expected[3]}))
            << c.compCode << "/" << c.reason;
    }
    const ResultCountBlock& total = Row(SumTotal);
    EXPECT_EQ(total.Total, 10u);
    EXPECT_EQ(total.Info, 5u);
    EXPECT_EQ(total.TimedCalls, 0) << "the Total row gets the counts only";
    EXPECT_EQ(Queue("Q")->VerbCounts[3].Total, 10u);
}

TEST_F(SummaryStatisticsTest, CountsTimesAndLengths) {
    // A failed get is info, and its length is not counted.
    Add(Call("ZKGET", "2", "2033", "0.000150", "Q", "0"));
    // A comma stands for the point.
    Add(Call("ZKGET", "0", "0", "0,000300", "Q", "40"));
    Add(Call("ZKGET", "1", "2079", "1.000000", "Q", "20"));
    // No separator: left out of times and counts; its length still counts.
    Add(Call("ZKGET", "0", "0", "12", "Q", "90"));
    // Puts take the buffer length.
    Add(Call("ZKPUT", "0", "0", "0.000001", "Q", "999", "8"));

    const ResultCountBlock& get = Row(SumGet);
    EXPECT_EQ(get.Total, 3u);
    EXPECT_EQ(get.Info, 1u);
    EXPECT_EQ(get.Warning, 1u);
    EXPECT_EQ(get.MinimumTime, 150);
    EXPECT_EQ(get.MaximumTime, 1000000);
    EXPECT_EQ(get.TotalTime, 1000450);
    EXPECT_EQ(get.TotalLength, 0) << "the per-verb rows keep no lengths";
    const QueueSummaryEntry* queue = Queue("Q");
    ASSERT_NE(queue, nullptr);
    EXPECT_EQ(queue->VerbCounts[4].Total, 3u);
    const LengthStatBlock& getLengths = queue->MessageLengths[2];
    EXPECT_EQ((std::vector<std::int64_t>{getLengths.Minimum, getLengths.Maximum, getLengths.Total, getLengths.Count}),
              (std::vector<std::int64_t>{20, 90, 150, 3}));
    EXPECT_EQ(queue->MessageLengths[1].Total, 8);
    EXPECT_EQ(Row(SumTotal).Total, 4u);
}

// A negative process time (a clock set back during the call) counts as
// the time it is, as the exit writes it now and as older traces hold it,
// with the sign in both parts.
TEST_F(SummaryStatisticsTest, CountsNegativeTimesOfEitherForm) {
    const struct {
        const char* seconds;
        std::int64_t microseconds;
    } cases[] = {
        {"-0.000500", -500}, {"0.-000500", -500}, {"-1.500000", -1500000}, {"-1.-500000", -1500000},
        {"-100000.000004", -100000000004},
    };
    for (const auto& c : cases) {
        ClearSummaryStatistics(&statistics_);
        Add(Call("ZKGET", "0", "0", c.seconds, "Q", "1"));
        EXPECT_EQ(Row(SumGet).TimedCalls, 1) << c.seconds;
        EXPECT_EQ(Row(SumGet).TotalTime, c.microseconds) << c.seconds;
    }
}

TEST_F(SummaryStatisticsTest, LeavesOutNumbersThatDoNotFit) {
    // Two calls with the same process time and length of 18, 19 or 20
    // digits: a value that does not fit a signed 64-bit number (of
    // microseconds, or of bytes) is not counted, nor one whose sum with the
    // values counted before would not fit (a time leaves the call out, a
    // length only itself); nothing wraps.
    struct Case {
        const char* seconds;
        const char* length;
        unsigned counted;  // of the two calls, and of their lengths
        std::int64_t timeTotal;
        std::int64_t lengthTotal;
    };
    constexpr std::int64_t Largest = 9223372036854775807;
    const Case cases[] = {
        {"999999999999.999999", "999999999999999999", 2, 1999999999999999998, 1999999999999999998},
        {"9223372036854.775807", "9223372036854775807", 1, Largest, Largest},
        // The sign is the whole time's, as the exit writes a negative time.
        {"-9223372036854.775808", "-9223372036854775808", 1, -Largest - 1, -Largest - 1},
        {"-9223372036854.775809", "-9223372036854775809", 0, 0, 0},
        {"9223372036854.775808", "9223372036854775808", 0, 0, 0},
        {"9999999999999.999999", "9999999999999999999", 0, 0, 0},
        {"99999999999999.999999", "18446744073709551616", 0, 0, 0},
        {"0.99999999999999999999", "99999999999999999999", 0, 0, 0},
    };
    for (const Case& c : cases) {
        ClearSummaryStatistics(&statistics_);
        for (int call = 0; call < 2; ++call) {
            Add(Call("ZKPUT", "0", "0", c.seconds, "Q", "", c.length));
        }
        const ResultCountBlock& put = Row(SumPut);
        EXPECT_EQ(put.Total, c.counted) << c.seconds;
        EXPECT_EQ(put.TimedCalls, c.counted) << c.seconds;
        EXPECT_EQ(put.TotalTime, c.timeTotal) << c.seconds;
        const LengthStatBlock& lengths = Queue("Q")->MessageLengths[1];
        EXPECT_EQ(lengths.Count, c.counted) << c.length;
        EXPECT_EQ(lengths.Total, c.lengthTotal) << c.length;
        Tables();
    }
}

TEST_F(SummaryStatisticsTest, AveragesDropTheRemainder) {
    for (const char* seconds : {"0.000001", "0.000001", "0.000002"}) {
        Add(Call("ZKINQ", "0", "0", seconds, "Q"));
    }
    const std::string tables = Tables();
    EXPECT_NE(tables.find("\n|  ZKINQ       " + Counts(3, 0, 0, 0) + "     0.000001     0.000001     0.000002\n"),
              std::string::npos)
        << tables;
}

TEST_F(SummaryStatisticsTest, ShowsTheOptionalRowGroupsOnlyWithCalls) {
    auto rowNames = [this]() {
        std::vector<std::string> names;
        std::vector<std::string> lines = jwtest::SplitLines(Tables());
        for (std::size_t i = 5; i < lines.size() && lines[i].rfind("|  ---", 0) != 0; ++i) {
            names.push_back(lines[i].substr(3, lines[i].find(' ', 3) - 3));
        }
        return names;
    };
    const std::vector<std::string> always = {"ZKCONN", "ZKCONNX", "ZKDISC", "ZKOPEN", "ZKCLOSE", "ZKPUT1", "ZKPUT",
                                             "ZKGET",  "ZKINQ",   "ZKSET",  "ZKBEGIN", "ZKCMIT", "ZKBACK"};
    EXPECT_EQ(rowNames(), always);

    Add(Call("ZKCB", "0", "0", "0.000001", "Q"));
    std::vector<std::string> withCallbacks = always;
    withCallbacks.insert(withCallbacks.end(), {"ZKSTAT", "ZKSUB", "ZKSUBRQ", "ZKCTL", "ZKCB", "ZKCB_FU"});
    EXPECT_EQ(rowNames(), withCallbacks);

    Add(Call("ax_unreg", "2", "-2", "0.000001"));
    // A verb outside the table is not counted.
    Add(Call("ZKWHATEVER", "0", "0", "0.000001", "Q"));
    std::vector<std::string> withXa = withCallbacks;
    withXa.insert(withXa.end(), {"xa_close", "xa_commit", "xa_complete", "xa_end", "xa_forget", "xa_open",
                                 "xa_prepare", "xa_recover", "xa_rollback", "xa_start", "ax_reg", "ax_unreg"});
    EXPECT_EQ(rowNames(), withXa);
    EXPECT_EQ(Row(SumTotal).Total, 2u);
}

TEST_F(SummaryStatisticsTest, AllRowsSumTheQueuesWithCalls) {
    Add(Call("ZKPUT", "0", "0", "0.000001", "QUEUE.A", "", "100"));
    Add(Call("ZKPUT", "0", "0", "0.000003", "QUEUE.A", "", "300"));
    Add(Call("ZKPUT", "1", "2104", "0.000010", "QUEUE.B", "", "50"));
    // Opened only: listed in every queue table, left out of the minimum.
    Add(Call("ZKOPEN", "0", "0", "0.000020", "QUEUE.C"));
    // An empty object name is a queue of its own, listed "(null)".
    Add(Call("ZKOPEN", "0", "0", "0.000005", ""));

    EXPECT_EQ(QueueTable("ZKPUT"),
              (std::vector<std::string>{
                  QueueRowStart("(null)") + Counts(0, 0, 0, 0),
                  QueueRowStart("QUEUE.A") + Counts(2, 0, 0, 0) +
                      "     0.000002     0.000001     0.000003       200       100       300",
                  QueueRowStart("QUEUE.B") + Counts(0, 0, 1, 0) +
                      "     0.000010     0.000010     0.000010        50        50        50",
                  QueueRowStart("QUEUE.C") + Counts(0, 0, 0, 0),
                  QueueRowStart("All") + Counts(2, 0, 1, 0) +
                      "     0.000004     0.000001     0.000010       150        50       300",
              }));
    EXPECT_EQ(QueueTable("ZKOPEN").back(),
              QueueRowStart("All") + Counts(2, 0, 0, 0) + "     0.000012     0.000005     0.000020");
    EXPECT_EQ(QueueTable("ZKGET").back(), QueueRowStart("All") + Counts(0, 0, 0, 0));
}

TEST_F(SummaryStatisticsTest, KeepsEveryQueueInByteOrder) {
    // More queues than the table first holds, in a shuffled order, with
    // names that differ in case and punctuation.
    std::vector<std::string> names;
    for (int i = 0; i < 1200; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s.%04d", i % 3 == 0 ? "app" : i % 3 == 1 ? "APP" : "APP_X", i);
        names.push_back(name);
    }
    std::vector<std::string> shuffled = names;
    std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(12));
    for (const std::string& name : shuffled) {
        Add(Call("ZKSET", "0", "0", "0.000001", name.c_str()));
    }
    // A queue met again is the same entry.
    Add(Call("ZKSET", "0", "0", "0.000001", names[7].c_str()));

    std::sort(names.begin(), names.end());
    ASSERT_EQ(statistics_.Queues.size(), names.size());
    const std::vector<std::string> rows = QueueTable("ZKSET");
    ASSERT_EQ(rows.size(), names.size() + 1);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const unsigned calls = names[i] == "APP.0007" ? 2 : 1;
        EXPECT_EQ(rows[i].substr(0, 96), QueueRowStart(names[i].c_str()) + Counts(calls, 0, 0, 0)) << i;
    }
    EXPECT_EQ(rows.back().substr(0, 96), QueueRowStart("All") + Counts(1201, 0, 0, 0));
}

}  // namespace
