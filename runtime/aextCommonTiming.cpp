// Time stamps of records and process times of calls.
//
// A process time is the difference of two readings of the time of day, the
// call's start (noted by the before record or setTimeBeforeApiCall) and the
// time stamp of the record written after it. A change of the system clock
// between them shows in the result, which can then be negative.
#include <cinttypes>
#include <cstdio>
#include <string_view>

#include "aextCommon.h"
#include "aextLineWriter.h"
#include "aextShowCommonValues.h"
#include "aextTraceFileIo.h"
#include "aextSystem.h"

namespace {

constexpr std::int32_t LastQueueManagerFunction = 23;  // ZKSUBRQ; XA calls follow
constexpr std::int64_t MicrosecondsPerSecond = 1000000;

const TimeValue& CallStartOf(const CommonArea* area, std::int32_t function) {
    return function > LastQueueManagerFunction ? area->XaCallStartTime : area->CallStartTime;
}

}  // namespace

#if defined(JW_WINDOWS)

// The Windows build: local time to the millisecond with the performance
// counter behind it, call times from the counter at the frequency that
// the area measured, and the span of a call in milliseconds from the
// system's tick count (the counter's frequency is unknown in the area's
// first calls).

void FormatTimeStamp(char* text, std::size_t size, const TimeValue& when) {
    FormatWindowsTimeStamp(text, size, when.Local, when.Counter);
}

void StartPerformanceCounterCalibration(CommonArea* area) {
    std::uint32_t tick = SysGetTickCount();
    StartCounterCalibration(&area->Calibration, tick, SysQueryCounter());
}

void CalculatePerformanceCounterFrequency(CommonArea* area, std::uint64_t counter) {
    CalibrateCounterFrequency(&area->Calibration, counter, SysGetTickCount());
}

void CalculateApiCallTimeAndShow(CommonArea* area, std::int32_t function, const TimeValue& end, char* text,
                                 std::int64_t* elapsed) {
    const TimeValue& start = CallStartOf(area, function);
    std::int64_t ticks = static_cast<std::int64_t>(end.Counter - start.Counter);
    std::int64_t difference = CounterTicksToMicroseconds(ticks, area->Calibration.Frequency);
    if (elapsed != nullptr) {
        *elapsed = difference;
    }
    if (text != nullptr) {
        ReformatProcessTime(text, ProcessTimeTextSize, difference);
    }
}

void WriteWindowsCallSpan(CommonArea* area, std::int32_t function, const TimeValue& end) {
    const TimeValue& start = CallStartOf(area, function);
    char text[96];
    FormatCallSpanText(text, sizeof text, TickCountSpanMilliseconds(start.Tick, end.Tick));
    WriteTraceData(area, text);
    ReformatAndShowNumericValue(area, static_cast<std::int64_t>(end.Counter - start.Counter));
    WriteTraceData(area, "\n");
}

#else

void FormatTimeStamp(char* text, std::size_t size, const TimeValue& when) {
    LocalTime local{};
    SysToLocalTime(when, &local);
    // "[%.4u/%.2u/%.2u %.2u:%.2u:%.2u.%.6u]", built without printf: it is
    // written for every record.
    LineWriter line(text, size);
    line.AppendChar('[');
    line.AppendUnsigned(static_cast<unsigned>(local.Year), 0, 4);
    line.AppendChar('/');
    line.AppendUnsigned(static_cast<unsigned>(local.Month), 0, 2);
    line.AppendChar('/');
    line.AppendUnsigned(static_cast<unsigned>(local.Day), 0, 2);
    line.AppendChar(' ');
    line.AppendUnsigned(static_cast<unsigned>(local.Hour), 0, 2);
    line.AppendChar(':');
    line.AppendUnsigned(static_cast<unsigned>(local.Minute), 0, 2);
    line.AppendChar(':');
    line.AppendUnsigned(static_cast<unsigned>(local.Second), 0, 2);
    line.AppendChar('.');
    line.AppendUnsigned(static_cast<unsigned long>(local.Microseconds), 0, 6);
    line.AppendChar(']');
}

void CalculateApiCallTimeAndShow(CommonArea* area, std::int32_t function, const TimeValue& end, char* text,
                                 std::int64_t* elapsed) {
    const TimeValue& start = CallStartOf(area, function);
    std::int64_t difference =
        (static_cast<std::int64_t>(end.Seconds) - static_cast<std::int64_t>(start.Seconds)) * MicrosecondsPerSecond +
        (static_cast<std::int64_t>(end.Microseconds) - static_cast<std::int64_t>(start.Microseconds));
    if (elapsed != nullptr) {
        *elapsed = difference;
    }
    if (text != nullptr) {
        ReformatProcessTime(text, ProcessTimeTextSize, difference);
    }
}

#endif

void SetTimeAndShow(TimeValue* now, char* text) {
    SysGetTimeOfDay(now);
    if (text != nullptr) {
        FormatTimeStamp(text, TimeStampTextSize, *now);
    }
}

void setTimeBeforeApiCall(CommonArea* area) {
    SysGetTimeOfDay(&area->CallStartTime);
}

void ReformatProcessTime(char* text, std::size_t size, std::int64_t elapsed) {
    // "%5llu.%06llu" of the seconds and microseconds; a negative time has
    // its sign once, before the seconds, which it shares the five columns
    // with ("   -0.000500"), so that it reads back as the number it is.
    constexpr std::size_t SecondsWidth = 5;
    const bool negative = elapsed < 0;
    const unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(elapsed) : static_cast<unsigned long long>(elapsed);
    const unsigned long long seconds = magnitude / MicrosecondsPerSecond;
    LineWriter line(text, size);
    if (negative) {
        char signedSeconds[24];
        LineWriter number(signedSeconds, sizeof signedSeconds);
        number.AppendChar('-');
        number.AppendUnsigned(seconds);
        line.AppendRepeated(' ', number.Length() < SecondsWidth ? SecondsWidth - number.Length() : 0);
        line.Append(std::string_view(number.Text(), number.Length()));
    } else {
        line.AppendUnsigned(seconds, SecondsWidth);
    }
    line.AppendChar('.');
    line.AppendUnsigned(magnitude % MicrosecondsPerSecond, 0, 6);
}
