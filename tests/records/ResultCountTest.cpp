// Result classes, the statistics of the summary rows, alert lines and their
// suppression, and the length of one put-message record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "jwtest.h"
#include "aextCommon.h"
#include "aextMiscString.h"
#include "jwtest.h"

namespace {

// The trace path decides where alerts go: the alert file sits beside the trace, with alert_ in
// place of jw_ and .txt in place of .t.
class ResultCount : public jwtest::FixedClockTest {
protected:
    void SetUp() override {
        jwtest::FixedClockTest::SetUp();
        area_ = jwtest::NewTestArea(dir_.Path());
        std::string trace = dir_.File("jw_QM1_testprog_1234_5_001.t");
        CopyText(area_->TraceFilePath, sizeof area_->TraceFilePath, trace.c_str());
    }
    void TearDown() override {
        jwtest::FreeTestArea(area_);
        jwtest::FixedClockTest::TearDown();
    }
    SummaryCounterPair& Row(int row) { return area_->SummaryCounters[row]; }
    // compCode and reason are passed by pointer. Both blocks of the row are updated, and the zeros
    // turn off the time and length counting.
    void Count(std::int32_t function, std::int32_t compCode, std::int32_t reason, int row = RowOpen) {
        IncrementResultCount(area_, function, &compCode, &reason, &Row(row).Cumulative, &Row(row).Interval, 0, 0, 0,
                             0);
    }
    std::string AlertPath() { return dir_.File("alert_QM1_testprog_1234_5_001.txt"); }
    std::string AlertText() { return jwtest::ReadFile(AlertPath()); }
    // Appends an entry to the area's suppress list. A -1 in a number field matches any value, as
    // SuppressionNumbersMustMatch shows.
    void AddSuppress(std::int32_t compCode, std::int32_t reason, std::int32_t function, const char* object,
                     const char* program) {
        ParmValueBlock& parms = area_->ParmValue;
        PutAlertSuppressEntry& entry = parms.PutAlertSuppress[parms.PutAlertSuppressCount++];
        entry.CompCode = compCode;
        entry.Reason = reason;
        entry.Function = function;
        CopyText(entry.ObjectName, sizeof entry.ObjectName, object);
        CopyText(entry.ProcessName, sizeof entry.ProcessName, program);
    }

    jwtest::TempDir dir_;
    CommonArea* area_ = nullptr;
};

TEST_F(ResultCount, ResultClasses) {
    struct Case {
        std::int32_t CompCode;
        std::int32_t Reason;
        std::uint32_t ResultCountBlock::*Class;
    };
    // Traced classes: completion code 0 is success, 1 is warning, 2 with one of the listed reasons
    // is info, and -1 with 2033 is info. Any other 2 is a failure.
    const Case cases[] = {
        {0, 0, &ResultCountBlock::Success},    {0, 2085, &ResultCountBlock::Success},
        {1, 2033, &ResultCountBlock::Warning}, {1, 0, &ResultCountBlock::Warning},
        {2, 2033, &ResultCountBlock::Info},    {2, 2059, &ResultCountBlock::Info},
        {2, 2107, &ResultCountBlock::Info},    {2, 2161, &ResultCountBlock::Info},
        {2, 2437, &ResultCountBlock::Info},    {2, 2471, &ResultCountBlock::Info},
        {-1, 2033, &ResultCountBlock::Info},   {2, 2085, &ResultCountBlock::Fail},
        {2, 0, &ResultCountBlock::Fail},
    };
    // Alerts for failures are turned off so the two failing rows write no alert file.
    area_->ParmValue.PutAlertFileError = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.CompCode << "/" << c.Reason);
        ResultCountBlock before = Row(RowGet).Cumulative;
        Count(10, c.CompCode, c.Reason, RowGet);
        const ResultCountBlock& after = Row(RowGet).Cumulative;
        EXPECT_EQ(after.*c.Class, before.*c.Class + 1);
        EXPECT_EQ(after.Success + after.Info + after.Warning + after.Fail, after.Total);
    }
    // Every call also counts in the Total row, in both its blocks. Seven rows are info, which
    // matches Interval.Info.
    EXPECT_EQ(Row(RowGet).Cumulative.Total, 13u);
    EXPECT_EQ(Row(RowGet).Interval.Total, 13u);
    EXPECT_EQ(Row(RowTotal).Cumulative.Total, 13u);
    EXPECT_EQ(Row(RowTotal).Interval.Info, 7u);
}

TEST_F(ResultCount, TimesAndLengths) {
    std::int32_t ok = 0;
    SummaryCounterPair& put = Row(RowPut);
    // With the time flag at 1, the time feeds minimum, maximum, sum and count. A negative time is
    // taken as it is, so the sum is 500 + 300 - 20 = 780.
    IncrementResultCount(area_, 9, &ok, &ok, &put.Cumulative, &put.Interval, 1, 500, 0, 0);
    EXPECT_EQ(put.Cumulative.MinimumTime, 500);
    EXPECT_EQ(put.Cumulative.MaximumTime, 500);
    EXPECT_EQ(put.Cumulative.TotalTime, 500);
    EXPECT_EQ(put.Cumulative.TimedCalls, 1);
    IncrementResultCount(area_, 9, &ok, &ok, &put.Cumulative, &put.Interval, 1, 300, 0, 0);
    IncrementResultCount(area_, 9, &ok, &ok, &put.Cumulative, &put.Interval, 1, -20, 0, 0);
    for (const ResultCountBlock* block : {&put.Cumulative, &put.Interval}) {
        EXPECT_EQ(block->MinimumTime, -20);
        EXPECT_EQ(block->MaximumTime, 500);
        EXPECT_EQ(block->TotalTime, 780);
        EXPECT_EQ(block->TimedCalls, 3);
        EXPECT_EQ(block->LengthCount, 0);
    }

    // The channel exit counts lengths; a flag other than 1 counts nothing.
    SummaryCounterPair& xmit = Row(RowChlXmitSend);
    // A null interval block is allowed. Flag 2 counts no time but still counts the length.
    IncrementResultCount(area_, 13, &ok, &ok, &xmit.Cumulative, nullptr, 0, 0, 1, 4096);
    IncrementResultCount(area_, 13, &ok, &ok, &xmit.Cumulative, nullptr, 2, 99, 1, 100);
    EXPECT_EQ(xmit.Cumulative.MinimumLength, 100);
    EXPECT_EQ(xmit.Cumulative.MaximumLength, 4096);
    EXPECT_EQ(xmit.Cumulative.TotalLength, 4196);
    EXPECT_EQ(xmit.Cumulative.LengthCount, 2);
    EXPECT_EQ(xmit.Cumulative.TimedCalls, 0);
    EXPECT_EQ(xmit.Interval.Total, 0u);

    // The Total row takes the counts only.
    const SummaryCounterPair& total = Row(RowTotal);
    // Traced: the cumulative total is 5, from three put calls and two send calls. The interval
    // total is 3, because the send calls had no interval block.
    EXPECT_EQ(total.Cumulative.Total, 5u);
    EXPECT_EQ(total.Interval.Total, 3u);
    EXPECT_EQ(total.Cumulative.TimedCalls, 0);
    EXPECT_EQ(total.Cumulative.TotalTime, 0);
    EXPECT_EQ(total.Cumulative.LengthCount, 0);
    EXPECT_EQ(total.Cumulative.TotalLength, 0);

    // Without blocks nothing is counted, not even in the Total row.
    IncrementResultCount(area_, 9, &ok, &ok, nullptr, nullptr, 1, 5, 0, 0);
    EXPECT_EQ(total.Cumulative.Total, 5u);

    // A negative data length, which a channel peer may state, counts as 0.
    SummaryCounterPair& receive = Row(RowChlXmitReceive);
    // Each negative length is counted as 0, so the minimum is 0 and the sum is 64.
    for (std::int64_t length : {std::int64_t{-1}, std::int64_t{INT32_MIN}, std::int64_t{64}}) {
        IncrementResultCount(area_, 14, &ok, &ok, &receive.Cumulative, &receive.Interval, 0, 0, 1, length);
    }
    for (const ResultCountBlock* block : {&receive.Cumulative, &receive.Interval}) {
        EXPECT_EQ(block->MinimumLength, 0);
        EXPECT_EQ(block->MaximumLength, 64);
        EXPECT_EQ(block->TotalLength, 64);
        EXPECT_EQ(block->LengthCount, 3);
    }
}

TEST_F(ResultCount, AlertLineForAFailure) {
    CopyText(area_->CurrentObjectName, sizeof area_->CurrentObjectName, "APP.Q1");
    CopyText(area_->RecordTimeText, sizeof area_->RecordTimeText, "[2012/03/05 09:07:03.000001]");
    // The sequence number is the Total row's cumulative count after the call. Starting from 6, the
    // failure is 7, the info call 8 (no line) and the last failure 9.
    Row(RowTotal).Cumulative.Total = 6;
    Count(6, 2, 2085);
    area_->RecordTimeText[0] = '\0';
    area_->CurrentObjectName[0] = '\0';
    Count(3, 2, 2059);  // info: no alert by default
    // With RecordTimeText empty, the line takes the clock's base stamp. With no object, the
    // "Object :" part is left out. Function codes 6 and 3 print as ZKOPEN and ZKCONN.
    Count(3, 2, 2035);  // without an object, the time of now
    EXPECT_EQ(AlertText(),
              "|--- Seq # : 7 [2012/03/05 09:07:03.000001]  ZKOPEN   CompCode = 2  Reason = 2085 "
              "(ZKRC_UNKNOWN_OBJECT_NAME)  Object : APP.Q1\n"
              "|--- Seq # : 9 [2012/03/05 09:07:03.000042]  ZKCONN   CompCode = 2  Reason = 2035 "
              "(ZKRC_NOT_AUTHORIZED)\n");
}

TEST_F(ResultCount, AlertSwitchesPerClass) {
    struct Case {
        std::uint8_t ParmValueBlock::*Switch;
        std::int32_t CompCode;
        std::int32_t Reason;
    };
    const Case cases[] = {
        {&ParmValueBlock::PutAlertFileWarning, 1, 2033},
        {&ParmValueBlock::PutAlertFileInfo, 2, 2033},
        {&ParmValueBlock::PutAlertFileError, 2, 2085},
    };
    // For each class, the call writes no file while its switch is off and exactly one line once it
    // is on. The file is removed before the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Reason);
        area_->ParmValue.PutAlertFileWarning = 0;
        area_->ParmValue.PutAlertFileInfo = 0;
        area_->ParmValue.PutAlertFileError = 0;
        Count(10, c.CompCode, c.Reason);
        EXPECT_FALSE(jwtest::FileExists(AlertPath()));
        area_->ParmValue.*c.Switch = 1;
        Count(10, c.CompCode, c.Reason);
        EXPECT_EQ(jwtest::SplitLines(AlertText()).size(), 1u);
        std::remove(AlertPath().c_str());
    }
    // Success never alerts.
    area_->ParmValue.PutAlertFileWarning = 1;
    area_->ParmValue.PutAlertFileInfo = 1;
    area_->ParmValue.PutAlertFileError = 1;
    Count(10, 0, 0);
    EXPECT_FALSE(jwtest::FileExists(AlertPath()));
}

TEST_F(ResultCount, AlertSuppression) {
    struct Case {
        const char* Object;   // pattern of the entry
        const char* Program;  // pattern of the entry
        const char* CallObject;
        bool Suppressed;
    };
    // From the rows: "*" matches any object, even an empty one, and "APP.*" matches a prefix only.
    // The object is compared with case. The program patterns match "testprog" whatever the case.
    const Case cases[] = {
        {"*", "*", "ANY.Q", true},
        {"*", "*", "", true},
        {"APP.*", "*", "APP.Q1", true},
        {"APP.*", "*", "OTHER.Q", false},
        {"APP.*", "*", "", false},
        {"APP.Q1", "*", "APP.Q1", true},
        {"APP.Q1", "*", "app.q1", false},
        {"APP.Q1", "*", "APP.Q10", false},
        {"*", "TESTPROG", "Q", true},
        {"*", "test*", "Q", true},
        {"*", "other*", "Q", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Object << " " << c.Program << " " << c.CallObject);
        area_->ParmValue.PutAlertSuppressCount = 0;
        AddSuppress(2, 2085, 6, c.Object, c.Program);
        CopyText(area_->CurrentObjectName, sizeof area_->CurrentObjectName, c.CallObject);
        Count(6, 2, 2085);
        EXPECT_EQ(jwtest::FileExists(AlertPath()), !c.Suppressed);
        std::remove(AlertPath().c_str());
    }
}

// Each of the first three entries differs in one number, so none of them matches the 6/2/2085
// call. The fourth entry uses -1 for both codes and does match.
TEST_F(ResultCount, SuppressionNumbersMustMatch) {
    AddSuppress(2, 2085, 5, "*", "*");   // another function
    AddSuppress(2, 2035, -1, "*", "*");  // another reason
    AddSuppress(1, -1, -1, "*", "*");    // another completion code
    Count(6, 2, 2085);
    EXPECT_TRUE(jwtest::FileExists(AlertPath()));
    std::remove(AlertPath().c_str());
    AddSuppress(-1, -1, 6, "*", "*");
    Count(6, 2, 2085);
    EXPECT_FALSE(jwtest::FileExists(AlertPath()));
}

// On a channel exit, function 13 prints as CHANNEL_SEND_EXIT. Seq # is 1 because the Total row
// starts empty.
TEST_F(ResultCount, ChannelFlowAlerts) {
    area_->ExitKind = ExitKindChannel;
    CopyText(area_->RecordTimeText, sizeof area_->RecordTimeText, "[2012/03/05 09:07:03.000001]");
    // An exit id is no function code: an entry for one function does not
    // apply to a flow.
    AddSuppress(2, 2009, 13, "*", "*");
    Count(13, 2, 2009, RowChlXmitSend);
    EXPECT_EQ(AlertText(),
              "|--- Seq # : 1 [2012/03/05 09:07:03.000001]  CHANNEL_SEND_EXIT CompCode = 2  Reason = 2009 "
              "(ZKRC_CONNECTION_BROKEN)\n");
    std::remove(AlertPath().c_str());
    AddSuppress(2, 2009, -1, "*", "*");
    Count(13, 2, 2009, RowChlXmitSend);
    EXPECT_FALSE(jwtest::FileExists(AlertPath()));
}

// The alert file cannot be created, yet the row and the Total row still count the failure.
TEST_F(ResultCount, LostAlertStillCounts) {
    CopyText(area_->TraceFilePath, sizeof area_->TraceFilePath, "/nonexistent-jw-dir/jw_QM1_p_1_1_001.t");
    Count(6, 2, 2085);
    EXPECT_EQ(Row(RowOpen).Cumulative.Fail, 1u);
    EXPECT_EQ(Row(RowTotal).Cumulative.Fail, 1u);
}

TEST(PutMsgRecordLength, SumOfTheFlaggedFields) {
    struct Case {
        std::int32_t Flags;
        std::int32_t Length;
    };
    // From the cases: bit 1 adds 24, bit 8 adds 4 and bit 16 adds 32, so 9 gives 24 + 4 = 28. All
    // five low bits together give 108. Bit 32 adds nothing, so -1 gives the same as 31.
    const Case cases[] = {{0, 0}, {31, 108}, {9, 28}, {1, 24}, {16, 32}, {32, 0}, {-1, 108}};
    for (const Case& c : cases) {
        EXPECT_EQ(CalculateZkpmrUnitLength(c.Flags), c.Length) << c.Flags;
    }
}

}  // namespace
