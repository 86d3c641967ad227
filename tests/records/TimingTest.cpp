// Time stamps of records and process times of calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "jwtest.h"
#include "aextCommon.h"
#include "jwtest.h"

namespace {

using jwtest::BaseMicroseconds;
using jwtest::BaseSeconds;
using jwtest::BaseStamp;

// The fixture fixes the clock at BaseSeconds and BaseMicroseconds, so every stamp and elapsed time
// below is reproducible.
class Timing : public jwtest::FixedClockTest {};

// Elapsed is in microseconds; the text is formatted into a buffer of ProcessTimeTextSize and
// returned as a string, so for example 1234567 gives "    1.234567".
std::string ProcessTimeText(std::int64_t elapsed) {
    char text[ProcessTimeTextSize];
    ReformatProcessTime(text, sizeof text, elapsed);
    return text;
}

TEST_F(Timing, ProcessTimeText) {
    struct Case {
        std::int64_t Elapsed;
        const char* Text;
    };
    // Seconds are right-aligned in five columns and widen when they need more digits; the fraction
    // always has six digits. INT64_MIN still shows its full magnitude.
    const Case cases[] = {
        {1234567, "    1.234567"},
        {0, "    0.000000"},
        {123456789012LL, "123456.789012"},
        {99999999999LL, "99999.999999"},
        // A negative time (a clock set back) has its sign once, before the
        // seconds, in their five columns, and reads back as a number.
        {-5, "   -0.000005"},
        {-1500000, "   -1.500000"},
        {-99999999, "  -99.999999"},
        {-9999999999LL, "-9999.999999"},
        {-100000000000LL, "-100000.000000"},
        {INT64_MIN, "-9223372036854.775808"},
        {INT64_MAX, "9223372036854.775807"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProcessTimeText(c.Elapsed), c.Text) << c.Elapsed;
    }
}

TEST_F(Timing, TimeStampIsLocalTimeInBrackets) {
    TimeValue when{BaseSeconds, BaseMicroseconds};
    char text[TimeStampTextSize];
    FormatTimeStamp(text, sizeof text, when);
    // The stamp is the bracketed local date and time with microseconds, 28 characters in all;
    // 000042 is BaseMicroseconds.
    EXPECT_STREQ(text, "[2012/03/05 09:07:03.000042]");
    EXPECT_EQ(std::string(text).size(), 28u);

    // The time zone of the process decides the local time.
    setenv("TZ", "UTC-9", 1);
    // Under POSIX, "UTC-9" is nine hours east of UTC, so 09:07 becomes 18:07; tzset is needed so
    // the next conversion reads the new TZ.
    tzset();
    FormatTimeStamp(text, sizeof text, when);
    EXPECT_STREQ(text, "[2012/03/05 18:07:03.000042]");
}

TEST_F(Timing, SetTimeAndShowTakesTheClock) {
    TimeValue now{};
    char text[TimeStampTextSize] = "unchanged";
    SetTimeAndShow(&now, text);
    EXPECT_EQ(now.Seconds, BaseSeconds);
    EXPECT_EQ(now.Microseconds, BaseMicroseconds);
    EXPECT_STREQ(text, BaseStamp);

    jwtest::AdvanceClock(0, 1);
    // A null text is accepted and the time is still taken, here BaseMicroseconds plus the one
    // microsecond the clock moved.
    SetTimeAndShow(&now, nullptr);
    EXPECT_EQ(now.Microseconds, BaseMicroseconds + 1);
}

TEST_F(Timing, ElapsedTimeOfQueueManagerAndXaCalls) {
    jwtest::CaptureArea capture;
    CommonArea* area = capture.Area();
    setTimeBeforeApiCall(area);
    EXPECT_EQ(area->CallStartTime.Seconds, BaseSeconds);
    EXPECT_EQ(area->CallStartTime.Microseconds, BaseMicroseconds);
    // The XA start is set ten seconds before the queue manager start, so the two kinds of call
    // give different elapsed times.
    area->XaCallStartTime = TimeValue{BaseSeconds - 10, 0};

    TimeValue end{BaseSeconds + 1, BaseMicroseconds + 500000};
    struct Case {
        std::int32_t Function;
        std::int64_t Elapsed;
        const char* Text;
    };
    // Function 23 measures from CallStartTime, giving 1 s + 500000 µs = 1500000. The XA functions
    // measure from XaCallStartTime: 11 s + 42 + 500000 µs = 11500042.
    const Case cases[] = {
        {23, 1500000, "    1.500000"},     // ZKSUBRQ: from CallStartTime
        {24, 11500042, "   11.500042"},    // xa_close: from XaCallStartTime
        {35, 11500042, "   11.500042"},    // ax_unreg
    };
    for (const Case& c : cases) {
        char text[ProcessTimeTextSize] = "";
        std::int64_t elapsed = 0;
        CalculateApiCallTimeAndShow(area, c.Function, end, text, &elapsed);
        EXPECT_EQ(elapsed, c.Elapsed) << c.Function;
        EXPECT_STREQ(text, c.Text) << c.Function;
    }
}

TEST_F(Timing, ClockSetBackGivesNegativeTime) {
    jwtest::CaptureArea capture;
    CommonArea* area = capture.Area();
    area->CallStartTime = TimeValue{BaseSeconds, 10};
    TimeValue end{BaseSeconds, 5};
    char text[ProcessTimeTextSize] = "";
    std::int64_t elapsed = 0;
    CalculateApiCallTimeAndShow(area, 10, end, text, &elapsed);
    EXPECT_EQ(elapsed, -5);
    EXPECT_STREQ(text, "   -0.000005");

    // Microseconds borrow from the seconds.
    area->CallStartTime = TimeValue{BaseSeconds, 900000};
    end = TimeValue{BaseSeconds + 1, 100000};
    CalculateApiCallTimeAndShow(area, 10, end, nullptr, &elapsed);
    EXPECT_EQ(elapsed, 200000);
}

}  // namespace
