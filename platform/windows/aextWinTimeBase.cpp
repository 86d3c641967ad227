// The Windows build's time base: local time beside the performance
// counter in every time stamp, call times measured with the counter, and
// the counter's frequency measured by each trace area itself.
#include "aextLineWriter.h"
#include "aextWinLogic.h"

namespace {

// Splits a counter value into a quotient and a remainder by ten to the tenth, so the remainder
// part never has more than ten digits. For example, 12345678901234 gives 1234 and 5678901234.
constexpr std::uint64_t CounterHalf = 10000000000ULL;  // ten decimal digits
constexpr std::int64_t MicrosecondsPerSecond = 1000000;
constexpr std::int64_t MillisecondsPerSecond = 1000;

// Writes a two-digit calendar or clock field through LineWriter.
void AppendTwo(LineWriter& line, unsigned value) {
    line.AppendUnsigned(value, 0, 2);
}

// "yyyy/mm/dd hh:mm:ss" of the local time.
void AppendDateTime(LineWriter& line, const WinLocalTime& local) {
    line.AppendUnsigned(local.Year, 0, 4);
    line.AppendChar('/');
    AppendTwo(line, local.Month);
    line.AppendChar('/');
    AppendTwo(line, local.Day);
    line.AppendChar(' ');
    AppendTwo(line, local.Hour);
    line.AppendChar(':');
    AppendTwo(line, local.Minute);
    line.AppendChar(':');
    AppendTwo(line, local.Second);
}

// Writes the quotient, then a dot, then the remainder. Both parts go through the same ten-digit
// call.
void AppendCounter(LineWriter& line, std::uint64_t counter) {
    line.AppendUnsigned(counter / CounterHalf, 0, 10);
    line.AppendChar('.');
    line.AppendUnsigned(counter % CounterHalf, 0, 10);
}

}  // namespace

// Builds the bracketed local date and time with milliseconds, then the counter right after the
// closing bracket. Returns the length the LineWriter reports.
std::size_t FormatWindowsTimeStamp(char* text, std::size_t size, const WinLocalTime& local, std::uint64_t counter) {
    LineWriter line(text, size);
    line.AppendChar('[');
    AppendDateTime(line, local);
    line.AppendChar('.');
    line.AppendUnsigned(local.Milliseconds, 0, 3);
    line.AppendChar(']');
    AppendCounter(line, counter);
    return line.Length();
}

// Writes the same date and time without milliseconds or brackets. Two blanks separate it from the
// counter.
std::size_t FormatWindowsMessageTime(char* text, std::size_t size, const WinLocalTime& local,
                                     std::uint64_t counter) {
    LineWriter line(text, size);
    AppendDateTime(line, local);
    line.Append("  ");
    AppendCounter(line, counter);
    return line.Length();
}

// Writes a compact form without separators inside the date and the time. It ends with "  (" so the
// caller can append the rest of the line.
std::size_t FormatWindowsDebugStamp(char* text, std::size_t size, const WinLocalTime& local, std::uint64_t counter) {
    LineWriter line(text, size);
    line.AppendChar('*');
    line.AppendUnsigned(local.Year, 0, 4);
    AppendTwo(line, local.Month);
    AppendTwo(line, local.Day);
    line.AppendChar(' ');
    AppendTwo(line, local.Hour);
    AppendTwo(line, local.Minute);
    AppendTwo(line, local.Second);
    line.AppendChar('.');
    line.AppendUnsigned(local.Milliseconds, 0, 3);
    line.AppendChar('_');
    AppendCounter(line, counter);
    line.Append("  (");
    return line.Length();
}

// The subtraction is done in 32 bits and wraps, so a span across the wrap of the tick value is
// still correct. For example, a start of 0xFFFFFFF0 and an end of 0x10 give 32. The result is
// never negative.
std::int64_t TickSpanMilliseconds(std::uint32_t startTick, std::uint32_t endTick) {
    return static_cast<std::uint32_t>(endTick - startTick);
}

// The 64-bit difference is cast to signed, so an end before the start gives a negative span.
std::int64_t TickCountSpanMilliseconds(std::uint64_t startTick, std::uint64_t endTick) {
    return static_cast<std::int64_t>(endTick - startTick);
}

// A frequency of zero or below gives 0 instead of dividing by zero. With ticks 25000000 and
// frequency 10000000, the result is 2 * 1000000 + 5000000 * 1000000 / 10000000 = 2500000.
std::int64_t CounterTicksToMicroseconds(std::int64_t ticks, std::int64_t frequency) {
    if (frequency < 1) {
        return 0;
    }
    // Whole seconds first: ticks * 1000000 alone would overflow after some
    // hours at a frequency of a few gigahertz.
    return ticks / frequency * MicrosecondsPerSecond + ticks % frequency * MicrosecondsPerSecond / frequency;
}

void StartCounterCalibration(CounterCalibration* calibration, std::uint32_t tick, std::uint64_t counter) {
    // 0 marks the end of the calibration: a set-up at tick 0 starts at 1.
    calibration->StartTick = tick != 0 ? tick : 1;
    // Frequency stays 0 until CalibrateCounterFrequency has measured at least one millisecond.
    calibration->StartCounter = counter;
    calibration->Frequency = 0;
}

void CalibrateCounterFrequency(CounterCalibration* calibration, std::uint64_t counter, std::uint32_t tick) {
    // A StartTick of 0 means calibration has ended, so the last frequency is kept unchanged.
    if (calibration->StartTick == 0) {
        return;
    }
    const auto elapsed = static_cast<std::uint64_t>(TickSpanMilliseconds(calibration->StartTick, tick));
    std::uint64_t ticks = counter - calibration->StartCounter;
    // With no elapsed millisecond, the previous frequency is left as it is. With 500 ms and
    // 5000000 counter ticks, the result is 10000 * 1000 + 0 = 10000000 per second. The whole and
    // remainder parts are split to avoid overflow.
    if (elapsed > 0) {
        calibration->Frequency = static_cast<std::int64_t>(
            ticks / elapsed * MillisecondsPerSecond + ticks % elapsed * MillisecondsPerSecond / elapsed);
    }
    // Once the span passes CalibrationSpanMilliseconds, later calls stop updating and the last
    // measured frequency becomes final.
    if (elapsed > CalibrationSpanMilliseconds) {
        calibration->StartTick = 0;
    }
}

std::size_t FormatWindowsDuration(char* text, std::size_t size, std::int64_t milliseconds) {
    // A negative span is shown as zero.
    if (milliseconds < 0) {
        milliseconds = 0;
    }
    std::int64_t seconds = milliseconds / MillisecondsPerSecond;
    LineWriter line(text, size);
    line.Append("|  duration         [");
    // Hours are not reduced modulo 24, so a long span can show more than two hour digits. For
    // example, 3723456 ms gives hours 1, minutes 2, seconds 3 and milliseconds 456.
    line.AppendUnsigned(static_cast<unsigned long long>(seconds / 3600), 0, 2);
    line.AppendChar(':');
    line.AppendUnsigned(static_cast<unsigned long long>(seconds / 60 % 60), 0, 2);
    line.AppendChar(':');
    line.AppendUnsigned(static_cast<unsigned long long>(seconds % 60), 0, 2);
    line.AppendChar('.');
    line.AppendUnsigned(static_cast<unsigned long long>(milliseconds % MillisecondsPerSecond), 0, 3);
    line.Append("]\n");
    return line.Length();
}

// A negative span is clamped to zero. For example, 1234 ms yields the parts 1 and 234. The text
// ends with the counter label so the caller can append the counter value.
std::size_t FormatCallSpanText(char* text, std::size_t size, std::int64_t milliseconds) {
    if (milliseconds < 0) {
        milliseconds = 0;
    }
    LineWriter line(text, size);
    line.Append("  (");
    line.AppendUnsigned(static_cast<unsigned long long>(milliseconds / MillisecondsPerSecond));
    line.AppendChar('.');
    line.AppendUnsigned(static_cast<unsigned long long>(milliseconds % MillisecondsPerSecond), 0, 3);
    line.Append(") second    Performance Counter: ");
    return line.Length();
}
