// The decisions of the Windows build that need no Windows header: its two
// constant tables, the names of the system's versions and editions, the
// time texts and the arithmetic of its performance-counter time base, and
// the environment values it keeps. Compiled into the Windows build and, for
// the tests, into the native one.
#ifndef AEXT_WIN_LOGIC_H
#define AEXT_WIN_LOGIC_H

#include <cstddef>
#include <cstdint>

// ---- tables ---------------------------------------------------------------
struct SystemErrorNameEntry {
    const char* Name;
    std::uint32_t Code;
};
constexpr std::size_t SystemErrorNameRows = 154;
// The rows in ascending order of code, then the end row {"", 9999}.
extern const SystemErrorNameEntry SystemErrorNameTable[SystemErrorNameRows + 1];
// The name of the first row with that code; "" when none.
const char* SearchSystemErrorName(std::uint32_t code);

struct ProductTypeEntry {
    std::uint32_t ProductType;
    const char* Edition;
};
constexpr std::size_t ProductTypeRows = 82;
// The editions by the product type the system reports, then the end row
// {0, ""}.
extern const ProductTypeEntry ProductTypeTable[ProductTypeRows + 1];
// The edition of the first row with that product type, searched up to the
// end row; "" when none.
const char* SearchProductEdition(std::uint32_t productType);

// ---- system identification ---------------------------------------------
// The fields of the system's extended version record that the build reads.
struct WindowsVersionInfo {
    std::uint32_t MajorVersion;
    std::uint32_t MinorVersion;
    std::uint32_t BuildNumber;
    std::uint32_t PlatformId;
    char ServicePack[128];
    std::uint16_t ServicePackMajor;
    std::uint16_t ServicePackMinor;
    std::uint16_t SuiteMask;
    std::uint8_t ProductType;  // 1: a workstation
};

// The field of the system information record that the build reads.
struct WindowsSystemInfo {
    std::uint16_t ProcessorArchitecture;  // 0 x86, 6 Itanium, 9 x64
};

// What the name of a version depends on beyond the two records: the
// SM_SERVERR2 metric (asked for only by version 5.2) and the product type
// reported for the version (none when the system cannot report it).
struct WindowsVersionQuery {
    int (*ServerR2Metric)(void* context);
    bool (*ProductInfo)(void* context, std::uint32_t major, std::uint32_t minor, std::uint32_t* productType);
    void* Context;
};

// The operating system's name (a constant text); the edition is copied
// into edition when it is given ("" when there is none).
const char* DecideWindowsVersionName(const WindowsVersionInfo& version, const WindowsSystemInfo& system,
                                     const WindowsVersionQuery& query, char* edition, std::size_t editionSize);
// "x64", "IPF", "x86" or "unknown CPU type".
const char* ProcessorArchitectureText(std::uint16_t architecture);

// ---- time base --------------------------------------------------------------
// Local time as the system gives it: eight unsigned 16-bit values.
struct WinLocalTime {
    std::uint16_t Year;
    std::uint16_t Month;
    std::uint16_t DayOfWeek;
    std::uint16_t Day;
    std::uint16_t Hour;
    std::uint16_t Minute;
    std::uint16_t Second;
    std::uint16_t Milliseconds;
};

// Size of the time stamp text of a record with its terminating zero: 46
// characters.
constexpr std::size_t WindowsTimeStampLength = 46;
// "[YYYY/MM/DD hh:mm:ss.mmm]" and the counter as ten digits, ".", ten
// digits. Returns the length written (cut at size - 1).
std::size_t FormatWindowsTimeStamp(char* text, std::size_t size, const WinLocalTime& local, std::uint64_t counter);
// The [$t] of a message: date and time to the second, two blanks, the
// counter's two ten-digit halves.
std::size_t FormatWindowsMessageTime(char* text, std::size_t size, const WinLocalTime& local,
                                     std::uint64_t counter);
// The head of a debug record up to the source name: "*YYYYMMDD hhmmss.mmm_"
// and the counter's two halves, then "  (".
std::size_t FormatWindowsDebugStamp(char* text, std::size_t size, const WinLocalTime& local, std::uint64_t counter);

// Milliseconds of the system's tick count from start to end, taken as an
// unsigned difference, so that the count's wrap after 49.7 days does not
// disturb a span shorter than that.
std::int64_t TickSpanMilliseconds(std::uint32_t startTick, std::uint32_t endTick);
// Milliseconds between two readings of the 64-bit tick count, which never
// comes round: the spans that the records show, however long the
// connection has run. Negative when end is before start.
std::int64_t TickCountSpanMilliseconds(std::uint64_t startTick, std::uint64_t endTick);

// Counter ticks turned into microseconds at frequency ticks per second,
// without overflow for any difference; 0 while the frequency is unknown
// (below 1).
std::int64_t CounterTicksToMicroseconds(std::int64_t ticks, std::int64_t frequency);

// The measurement of the counter's frequency over the first 30 seconds of
// a trace area. Its span is taken from the system's millisecond tick count,
// which runs on monotonically, so that neither midnight nor a change of
// the clock or of daylight-saving time can spoil it.
struct CounterCalibration {
    std::uint32_t StartTick;  // 0 once the calibration has ended
    std::uint64_t StartCounter;
    std::int64_t Frequency;  // ticks per second; 0 until first measured
};
constexpr std::uint32_t CalibrationSpanMilliseconds = 30000;
// Begins the calibration with the readings taken at set-up.
void StartCounterCalibration(CounterCalibration* calibration, std::uint32_t tick, std::uint64_t counter);
// Refreshes the frequency from readings just taken, while the calibration
// lasts; ends it once more than 30 seconds have passed.
void CalibrateCounterFrequency(CounterCalibration* calibration, std::uint64_t counter, std::uint32_t tick);

// "|  duration         [hh:mm:ss.mmm]\n" for a number of milliseconds (0
// when negative).
std::size_t FormatWindowsDuration(char* text, std::size_t size, std::int64_t milliseconds);
// "  (s.mmm) second    Performance Counter: " for the span of a call in
// milliseconds (0 when negative).
std::size_t FormatCallSpanText(char* text, std::size_t size, std::int64_t milliseconds);

// ---- environment ---------------------------------------------------------------
// An environment value as the Windows build takes it: the length the
// system reports for it (0 when unset), kept only below 99 characters.
constexpr std::size_t EnvValueLimit = 99;
bool EnvValueIsKept(std::size_t reportedLength);

#endif
