// The Windows build's decision logic: its tables, the version and edition
// names, the time texts and the counter arithmetic, and its command lines.
// Built and run natively and in the Windows build, where the system's own
// parser splits each command line built.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <windows.h>

#include <shellapi.h>
#endif

#include "aextCommandText.h"
#include "aextCommon.h"
#include "aextWinLogic.h"

namespace {

// ---- tables ------------------------------------------------------------------------

TEST(SystemErrorNameTable, HoldsTheCodesUpTo215WithItsGapsInOrder) {
    // The end row sits at index SystemErrorNameRows, with code 9999 and an empty name.
    ASSERT_EQ(SystemErrorNameTable[SystemErrorNameRows].Code, 9999u);
    EXPECT_STREQ(SystemErrorNameTable[SystemErrorNameRows].Name, "");
    // The codes from 0 to 215 that have no row. There are 1 + 13 + 29 + 1 + 4 + 14 = 62 of them.
    auto isGap = [](std::uint32_t code) {
        return code == 14 || (code >= 37 && code <= 49) || (code >= 51 && code <= 79) || code == 94 ||
               (code >= 96 && code <= 99) || (code >= 166 && code <= 179);
    };
    // expected walks the codes from 0 and skips the gaps, so each row must hold the next code that
    // has a row. For example, row 14 must hold 15 because 14 is a gap.
    std::uint32_t expected = 0;
    for (std::size_t i = 0; i < SystemErrorNameRows; ++i) {
        while (isGap(expected)) {
            ++expected;
        }
        EXPECT_EQ(SystemErrorNameTable[i].Code, expected) << "row " << i;
        EXPECT_NE(SystemErrorNameTable[i].Name[0], '\0') << "row " << i;
        ++expected;
    }
    // After the last row, expected is one past its code, so the last row holds 215. With 62 gaps,
    // that takes 154 rows.
    EXPECT_EQ(expected, 216u);
}

// A code with no row, a code past 215 and the end row's own 9999 all give an empty name.
TEST(SystemErrorNameTable, NamesByCode) {
    struct Case {
        std::uint32_t code;
        const char* name;
    } cases[] = {
        {0, "NO_ERROR"},
        {2, "ERROR_FILE_NOT_FOUND"},
        {5, "ERROR_ACCESS_DENIED"},
        {32, "ERROR_SHARING_VIOLATION"},
        {91, "ERR_TSTOVFL"},
        {92, "ERR_TSTDUP"},
        {183, "ERROR_ALREADY_EXISTS"},
        {215, "ERROR_NESTING_NOT_ALLOWED"},
        {14, ""},  // no row
        {38, ""},
        {170, ""},
        {216, ""},
        {9999, ""},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(SearchSystemErrorName(c.code), c.name) << c.code;
    }
}

// The end row is found at index ProductTypeRows, with type 0 and an empty Edition. Every row
// before it must name an edition.
TEST(ProductTypeTable, HoldsItsRowsAndEndRow) {
    EXPECT_EQ(ProductTypeTable[0].ProductType, 6u);
    EXPECT_STREQ(ProductTypeTable[0].Edition, "Business");
    EXPECT_EQ(ProductTypeTable[ProductTypeRows - 1].ProductType, 29u);
    EXPECT_STREQ(ProductTypeTable[ProductTypeRows - 1].Edition, "Web Server (core installation)");
    EXPECT_EQ(ProductTypeTable[ProductTypeRows].ProductType, 0u);
    EXPECT_STREQ(ProductTypeTable[ProductTypeRows].Edition, "");
    for (std::size_t i = 0; i < ProductTypeRows; ++i) {
        EXPECT_NE(ProductTypeTable[i].Edition[0], '\0') << "row " << i;
    }
}

// ---- version and edition names -------------------------------------------------

struct Reported {
    // serverR2 is what ServerR2Of returns, and hasProductInfo and productType are what
    // ProductInfoOf gives back. serverR2Asked counts the ServerR2Of calls.
    int serverR2 = 0;
    bool hasProductInfo = true;
    std::uint32_t productType = 0;
    int serverR2Asked = 0;
};

// Handed to WindowsVersionQuery with &reported as its context. Each call is counted so the test
// can check which versions ask.
int ServerR2Of(void* context) {
    auto* reported = static_cast<Reported*>(context);
    ++reported->serverR2Asked;
    return reported->serverR2;
}

// The three uint32 inputs are ignored. productType is written even when the call then reports
// false.
bool ProductInfoOf(void* context, std::uint32_t, std::uint32_t, std::uint32_t* productType) {
    auto* reported = static_cast<Reported*>(context);
    *productType = reported->productType;
    return reported->hasProductInfo;
}

// Workstation and Server are the ProductType values set in WindowsVersionInfo. X86, Itanium and
// X64 are architecture codes passed in WindowsSystemInfo, whose texts ProcessorTexts checks.
constexpr std::uint8_t Workstation = 1;
constexpr std::uint8_t Server = 3;
constexpr std::uint16_t X86 = 0;
constexpr std::uint16_t Itanium = 6;
constexpr std::uint16_t X64 = 9;

// For 6.x, the edition comes from the product number: 48 gives "Professional", 0 gives "An unknown
// product", and 102 or a failed product query gives "". For 5.2, it comes from the suite mask and
// the processor, and only a nonzero serverR2 adds " R2". 6.3 and 10.0 are both named "Windows",
// though only 6.3 gets an edition from product 48.
TEST(WindowsVersionName, ByVersionProductTypeSuiteAndProcessor) {
    struct Case {
        std::uint32_t major;
        std::uint32_t minor;
        std::uint8_t productType;
        std::uint16_t suite;
        std::uint16_t architecture;
        int serverR2;
        bool hasProductInfo;
        std::uint32_t product;
        const char* name;
        const char* edition;
    } cases[] = {
        {6, 1, Workstation, 0, X64, 0, true, 48, "Windows 7", "Professional"},
        {6, 1, Workstation, 0, X64, 0, true, 1, "Windows 7", "Ultimate"},
        {6, 0, Workstation, 0, X86, 0, true, 0, "Windows Vista", "An unknown product"},
        {6, 0, Server, 0, X64, 0, true, 29, "Windows Server 2008", "Web Server (core installation)"},
        {6, 1, Server, 0, X64, 0, true, 102, "Windows Server 2008 R2", ""},
        {6, 2, Workstation, 0, X64, 0, true, 101, "Windows 8", "Windows 8"},
        {6, 2, Server, 0, X64, 0, false, 8, "Windows Server 2012", ""},
        {6, 3, Workstation, 0, X64, 0, true, 48, "Windows", "Professional"},
        {5, 2, Server, 0x80, X64, 1, true, 0, "Windows Server 2003 R2", "Datacenter x64 Edition"},
        {5, 2, Server, 0x2, X64, 0, true, 0, "Windows Server 2003", "Enterprise x64 Edition"},
        {5, 2, Server, 0, X64, 0, true, 0, "Windows Server 2003", "Standard x64 Edition"},
        {5, 2, Server, 0x80, Itanium, 0, true, 0, "Windows Server 2003", "Datacenter Edition for Itanium-based Systems"},
        {5, 2, Server, 0x2, Itanium, 0, true, 0, "Windows Server 2003", "Enterprise Edition for Itanium-based Systems"},
        {5, 2, Server, 0, Itanium, 0, true, 0, "Windows Server 2003", ""},
        {5, 2, Server, 0x4080, X86, 0, true, 0, "Windows Server 2003", "Compute Cluster Edition"},
        {5, 2, Server, 0x82, X86, 0, true, 0, "Windows Server 2003", "Datacenter Edition"},
        {5, 2, Server, 0x402, X86, 0, true, 0, "Windows Server 2003", "Enterprise Edition"},
        {5, 2, Server, 0x400, X86, 0, true, 0, "Windows Server 2003", "Web Edition"},
        {5, 2, Server, 0, X86, 0, true, 0, "Windows Server 2003", "Standard Edition"},
        {5, 2, Server, 0x2000, X86, 0, true, 0, "Windows Storage Server 2003", "Standard Edition"},
        {5, 2, Server, 0x8000, X86, 0, true, 0, "Windows Home Server", "Standard Edition"},
        {5, 2, Workstation, 0, X64, 0, true, 0, "Windows XP Professional x64 Edition", ""},
        {5, 1, Workstation, 0x200, X86, 0, true, 0, "Windows XP", "Home Edition"},
        {5, 1, Workstation, 0, X86, 0, true, 0, "Windows XP", "Professional"},
        {5, 0, Server, 0, X86, 0, true, 0, "Windows 2000", ""},
        {4, 90, Workstation, 0, X86, 0, true, 0, "Windows Me", ""},
        {4, 10, Workstation, 0, X86, 0, true, 0, "Windows 98", ""},
        {4, 0, Workstation, 0, X86, 0, true, 0, "Windows 95/NT4", ""},
        {3, 51, Workstation, 0, X86, 0, true, 0, "Windows NT 3.51", ""},
        {10, 0, Workstation, 0, X64, 0, true, 48, "Windows", ""},
    };
    for (const Case& c : cases) {
        WindowsVersionInfo version{};
        version.MajorVersion = c.major;
        version.MinorVersion = c.minor;
        version.ProductType = c.productType;
        version.SuiteMask = c.suite;
        WindowsSystemInfo system{c.architecture};
        Reported reported{c.serverR2, c.hasProductInfo, c.product};
        WindowsVersionQuery query{ServerR2Of, ProductInfoOf, &reported};
        // The buffer starts as "previous", so a case expecting "" shows that the edition is
        // overwritten rather than left as it was.
        char edition[80] = "previous";
        std::string label = std::to_string(c.major) + "." + std::to_string(c.minor) + " " + c.name;
        EXPECT_STREQ(DecideWindowsVersionName(version, system, query, edition, sizeof edition), c.name) << label;
        EXPECT_STREQ(edition, c.edition) << label;
        // Only version 5.2 asks for the SM_SERVERR2 metric.
        EXPECT_EQ(reported.serverR2Asked, c.major == 5 && c.minor == 2 ? 1 : 0) << label;
    }
}

TEST(WindowsVersionName, EditionIsOptional) {
    WindowsVersionInfo version{};
    version.MajorVersion = 6;
    version.MinorVersion = 1;
    version.ProductType = Workstation;
    Reported reported{0, true, 48};
    WindowsVersionQuery query{ServerR2Of, ProductInfoOf, &reported};
    // A null edition buffer of size 0 still yields the version name.
    EXPECT_STREQ(DecideWindowsVersionName(version, WindowsSystemInfo{X64}, query, nullptr, 0), "Windows 7");
}

TEST(WindowsVersionName, ProcessorTexts) {
    EXPECT_STREQ(ProcessorArchitectureText(9), "x64");
    EXPECT_STREQ(ProcessorArchitectureText(6), "IPF");
    EXPECT_STREQ(ProcessorArchitectureText(0), "x86");
    // 12 is none of the three known architecture codes.
    EXPECT_STREQ(ProcessorArchitectureText(12), "unknown CPU type");
}

// ---- time texts -------------------------------------------------------------------

constexpr WinLocalTime Evening{2026, 12, 1, 14, 23, 5, 9, 7};
// The stamps split this value at ten decimal digits: 1234 above and 5678901234 below, shown as
// 0000001234.5678901234.
constexpr std::uint64_t Counter = 1234ULL * 10000000000ULL + 5678901234ULL;

TEST(WindowsTimeTexts, RecordStampIs46CharactersWithTheCounterHalves) {
    char text[64];
    // The return value is the text's length, WindowsTimeStampLength, which the test name puts at
    // 46.
    EXPECT_EQ(FormatWindowsTimeStamp(text, sizeof text, Evening, Counter), WindowsTimeStampLength);
    EXPECT_STREQ(text, "[2026/12/14 23:05:09.007]0000001234.5678901234");
    FormatWindowsTimeStamp(text, sizeof text, Evening, 0);
    EXPECT_STREQ(text, "[2026/12/14 23:05:09.007]0000000000.0000000000");
    // ~0ULL is 18446744073709551615. Dividing by 10^10 and taking the remainder gives the halves
    // 1844674407 and 3709551615, which shows the upper half never needs more than ten digits.
    FormatWindowsTimeStamp(text, sizeof text, Evening, ~0ULL);
    EXPECT_STREQ(text, "[2026/12/14 23:05:09.007]1844674407.3709551615");
    // A short buffer cuts the text, never overruns it.
    char small[10];
    FormatWindowsTimeStamp(small, sizeof small, Evening, Counter);
    // With 10 bytes, the first nine characters and a terminator are written.
    EXPECT_STREQ(small, "[2026/12/");
}

TEST(WindowsTimeTexts, MessageTimeShowsNoFractionButTheCounterAfterTwoBlanks) {
    char text[64];
    FormatWindowsMessageTime(text, sizeof text, Evening, Counter);
    // Unlike the record stamp, there are no brackets and no milliseconds, and two blanks stand
    // before the counter.
    EXPECT_STREQ(text, "2026/12/14 23:05:09  0000001234.5678901234");
}

TEST(WindowsTimeTexts, DebugStampHasMillisecondsAndTheCounter) {
    char text[64];
    FormatWindowsDebugStamp(text, sizeof text, Evening, Counter);
    // Date and time are written without separators, milliseconds follow a '.', and the counter
    // follows a '_'. The text ends in "  (".
    EXPECT_STREQ(text, "*20261214 230509.007_0000001234.5678901234  (");
}

// The cases show TickSpanMilliseconds taking end - start in 32-bit unsigned arithmetic. From
// 0xFFFFFF9C, which is 100 below the wrap, to 100 gives 200, and the widest span is 0xFFFFFFFF.
TEST(WindowsTimeTexts, SpansOfTheTickCount) {
    struct Case {
        const char* name;
        std::uint32_t start;
        std::uint32_t end;
        std::int64_t milliseconds;
    } cases[] = {
        {"no time", 5000, 5000, 0},
        {"an hour, two minutes, three seconds", 1000, 1000 + 3723004, 3723004},
        {"49 hours", 7, 7 + 49u * 3600000u, 49LL * 3600000},
        {"31 days", 7, 7 + 31u * 86400000u, 31LL * 86400000},
        {"across the wrap of the count", 0xFFFFFF9Cu, 100, 200},
        {"the longest span before the count comes round", 0, 0xFFFFFFFFu, 0xFFFFFFFFLL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TickSpanMilliseconds(c.start, c.end), c.milliseconds) << c.name;
    }
    // The 64-bit count of the records' spans: past 49.7 days, and a
    // reading before its start (shown as 0 by the writers).
    EXPECT_EQ(TickCountSpanMilliseconds(7, 7 + 61LL * 86400000), 61LL * 86400000);
    // In 64 bits, 0x100000063 - 0xFFFFFFFF is 0x64, which is 100. An end before the start stays
    // negative instead of wrapping.
    EXPECT_EQ(TickCountSpanMilliseconds(0xFFFFFFFFull, 0x100000063ull), 100);
    EXPECT_EQ(TickCountSpanMilliseconds(5000, 4000), -1000);
}

TEST(WindowsTimeTexts, DurationAndCallSpan) {
    char text[96];
    FormatWindowsDuration(text, sizeof text, 3723004);
    // 3723004 ms is 1 hour, 2 minutes, 3 seconds and 4 ms. A negative span is shown as all zeros.
    EXPECT_STREQ(text, "|  duration         [01:02:03.004]\n");
    FormatWindowsDuration(text, sizeof text, -5);
    EXPECT_STREQ(text, "|  duration         [00:00:00.000]\n");
    FormatCallSpanText(text, sizeof text, 2500);
    // The argument is milliseconds shown as seconds with three decimals: 2500 gives 2.500 and 7
    // gives 0.007.
    EXPECT_STREQ(text, "  (2.500) second    Performance Counter: ");
    FormatCallSpanText(text, sizeof text, 7);
    EXPECT_STREQ(text, "  (0.007) second    Performance Counter: ");
}

// ---- counter arithmetic ----------------------------------------------------------

TEST(CounterArithmetic, TicksToMicroseconds) {
    // 25000 ticks at 10,000,000 per second is 2.5 ms, or 2500 µs. A frequency of zero or below
    // gives 0 rather than a division.
    EXPECT_EQ(CounterTicksToMicroseconds(25000, 10000000), 2500);
    EXPECT_EQ(CounterTicksToMicroseconds(25000, 0), 0);  // frequency not yet measured
    EXPECT_EQ(CounterTicksToMicroseconds(25000, -1), 0);
    EXPECT_EQ(CounterTicksToMicroseconds(3579545, 3579545), 1000000);
    // A week at 3 GHz: ticks * 1000000 alone would overflow.
    constexpr std::int64_t Frequency = 3000000000LL;
    constexpr std::int64_t Week = 7LL * 24 * 3600;
    // Week * Frequency is about 1.8 * 10^15 ticks, and multiplying that by 1000000 would exceed
    // the int64 range. Parts below one microsecond are dropped: 1500 extra ticks (half a
    // microsecond) add 0, and 3000 add 1.
    EXPECT_EQ(CounterTicksToMicroseconds(Week * Frequency + 1500, Frequency), Week * 1000000 + 0);
    EXPECT_EQ(CounterTicksToMicroseconds(Week * Frequency + 3000, Frequency), Week * 1000000 + 1);
}

// Microseconds are shown as seconds with six decimals, right-aligned in 12 characters. 123456789
// ticks at 10^7 are 12345678 µs after the fraction is dropped, giving "   12.345678". A wider
// value such as 100000.000000 is not cut.
TEST(CounterArithmetic, ProcessTimeTexts) {
    struct Case {
        std::int64_t ticks;
        std::int64_t frequency;
        const char* text;
    } cases[] = {
        {25000, 10000000, "    0.002500"},
        {25000, 0, "    0.000000"},
        {123456789, 10000000, "   12.345678"},
        {3579545LL * 100000, 3579545, "100000.000000"},
    };
    for (const Case& c : cases) {
        // The buffer is exactly ProcessTimeTextSize, so the 13-character case must fit in it too.
        char text[ProcessTimeTextSize];
        ReformatProcessTime(text, sizeof text, CounterTicksToMicroseconds(c.ticks, c.frequency));
        EXPECT_STREQ(text, c.text) << c.ticks << " at " << c.frequency;
    }
}

TEST(CounterCalibration, MeasuresByTheTickCountAndEndsAfter30Seconds) {
    CounterCalibration calibration{};
    // Start takes the tick count before the counter, and CalibrateCounterFrequency takes the
    // counter before the tick count.
    StartCounterCalibration(&calibration, 5000, 1000000);
    EXPECT_EQ(calibration.Frequency, 0);
    // No time passed: the frequency stays unknown.
    CalibrateCounterFrequency(&calibration, 1000000, 5000);
    EXPECT_EQ(calibration.Frequency, 0);
    // 300 ms after the start, 3000000 counts give 3000000 / 0.3 s, which is 10,000,000 per second.
    CalibrateCounterFrequency(&calibration, 1000000 + 3000000, 5300);
    EXPECT_EQ(calibration.Frequency, 10000000);
    CalibrateCounterFrequency(&calibration, 1000000 + 300000000, 35000);
    EXPECT_EQ(calibration.Frequency, 10000000);
    EXPECT_NE(calibration.StartTick, 0u);  // 30 seconds exactly: still measuring
    // At 30002 ms the rate is still 10^7, and StartTick becomes 0, which ends the measuring. After
    // that, later calls leave Frequency as it is.
    CalibrateCounterFrequency(&calibration, 1000000 + 300020000, 35002);
    EXPECT_EQ(calibration.StartTick, 0u);
    std::int64_t fixed = calibration.Frequency;
    CalibrateCounterFrequency(&calibration, 1000000 + 999999999, 36000);
    EXPECT_EQ(calibration.Frequency, fixed);
}

TEST(CounterCalibration, TickWrapAndTickZeroAtStart) {
    CounterCalibration calibration{};
    StartCounterCalibration(&calibration, 0xFFFFFF00u, 0);
    // The tick sum wraps in 32 bits, yet the elapsed 500 ms still give 5000000 / 0.5 s, which is
    // 10^7.
    CalibrateCounterFrequency(&calibration, 5000000, 0xFFFFFF00u + 500);  // wraps past 0
    EXPECT_EQ(calibration.Frequency, 10000000);
    // A start at tick 0 must not look like a finished calibration, since StartTick of 0 marks the
    // end of measuring in the test above.
    StartCounterCalibration(&calibration, 0, 0);
    EXPECT_NE(calibration.StartTick, 0u);  // still calibrating
}

// ---- command lines ----------------------------------------------------------------

TEST(WindowsCommandLine, QuotingInTheStandardForm) {
    // Each word goes in double quotes. An inner quote becomes \", the backslashes before it are
    // doubled, and a trailing backslash is doubled because the closing quote follows it. An empty
    // word gives "".
    struct Case {
        const char* word;
        const char* quoted;
    } cases[] = {
        {"tr\\jw_QM1_app.exe_12_34_001.txt.txt", "\"tr\\jw_QM1_app.exe_12_34_001.txt.txt\""},
        {"C:\\dir with blank\\f", "\"C:\\dir with blank\\f\""},
        {"ends\\", "\"ends\\\\\""},
        {"a\"b", "\"a\\\"b\""},
        {"a\\\"b", "\"a\\\\\\\"b\""},
        {"%PATH% & del x", "\"%PATH% & del x\""},
        {"", "\"\""},
    };
    for (const Case& c : cases) {
        char out[128];
        ASSERT_EQ(QuoteForCommandLine(out, sizeof out, c.word), 0) << c.word;
        EXPECT_STREQ(out, c.quoted) << c.word;
    }
    char small[4];
    // "abc" quoted needs five characters and a terminator, more than four bytes, so -1 is
    // returned.
    EXPECT_EQ(QuoteForCommandLine(small, sizeof small, "abc"), -1);
}

// The arguments after the program that a program's parser takes from a
// command line, each followed by a line feed; on Windows the system's own
// parser splits it, elsewhere there is nothing to compare with.
#if defined(_WIN32)
bool SplitArguments(const std::string& commandLine, std::string* arguments) {
    // Each byte becomes one wide character, which keeps the text unchanged for the ASCII cases
    // used here.
    std::wstring wide(commandLine.begin(), commandLine.end());
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(wide.c_str(), &count);
    if (words == nullptr) {
        return false;
    }
    arguments->clear();
    // i starts at 1, skipping the program word, so only the arguments are compared.
    for (int i = 1; i < count; ++i) {
        for (const wchar_t* c = words[i]; *c != L'\0'; ++c) {
            arguments->push_back(static_cast<char>(*c));
        }
        arguments->push_back('\n');
    }
    // LocalFree releases the array that CommandLineToArgvW allocated.
    LocalFree(words);
    return true;
}
#else
// Returning false makes callers skip the comparison with the system's parser.
bool SplitArguments(const std::string&, std::string*) {
    return false;
}
#endif

TEST(WindowsCommandLine, CompressCommandReplacesEachDollarByTheQuotedPath) {
    struct Case {
        const char* pattern;
        const char* path;
        const char* command;
        const char* arguments;  // as the program's parser gives them back
    };
    // arguments lists what the program sees, each word followed by '\n'. It is compared only on
    // Windows.
    const Case cases[] = {
        {"gzip -9 $", "tr\\jw_a_001.txt.txt", "gzip -9 \"tr\\jw_a_001.txt.txt\"", "-9\ntr\\jw_a_001.txt.txt\n"},
        {"pack $ $.log", "x", "pack \"x\" \"x\".log", "x\nx.log\n"},
        {"nothing", "x", "nothing", ""},
        // A "$" the operator has put in double quotes is not quoted again.
        {"rec.exe \"$\"", "my dir\\jw_a.txt.txt", "rec.exe \"my dir\\jw_a.txt.txt\"", "my dir\\jw_a.txt.txt\n"},
        {"rec.exe \"$.gz\" -o \"$\"", "a b", "rec.exe \"a b.gz\" -o \"a b\"", "a b.gz\n-o\na b\n"},
        // An escaped quote opens or closes nothing.
        {"rec.exe \"x\\\"$\"", "a b", "rec.exe \"x\\\"a b\"", "x\"a b\n"},
        {"rec.exe \\\"$", "a b", "rec.exe \\\"\"a b\"", "\"a b\n"},
        // Backslashes of the path before a closing quote are doubled.
        {"rec.exe \"$\"", "d\\", "rec.exe \"d\\\\\"", "d\\\n"},
        {"rec.exe $", "d\\", "rec.exe \"d\\\\\"", "d\\\n"},
        // The shell's forms give the path alone, as the Linux build does.
        {"pack.exe '$'", "C:\\t r\\a.txt.txt", "pack.exe \"C:\\t r\\a.txt.txt\"", "C:\\t r\\a.txt.txt\n"},
        {"pack.exe \\$", "C:\\t r\\a.txt.txt", "pack.exe \"C:\\t r\\a.txt.txt\"", "C:\\t r\\a.txt.txt\n"},
        {"pack.exe '$.gz' -k", "t r\\a", "pack.exe \"t r\\a.gz\" -k", "t r\\a.gz\n-k\n"},
        {"pack.exe -f'$'", "t r\\a", "pack.exe -f\"t r\\a\"", "-ft r\\a\n"},
        // The operator's backslashes before the path stay in its word.
        {"pack.exe -o D:\\archive\\$", "t r\\a.txt.txt", "pack.exe -o D:\\archive\\\\\"t r\\a.txt.txt\"",
         "-o\nD:\\archive\\t r\\a.txt.txt\n"},
        {"pack.exe x\\\\$", "t r", "pack.exe x\\\\\\\\\"t r\"", "x\\\\t r\n"},
        // Single quotes around no "$" are the operator's characters.
        {"C:\\Bob's\\pack.exe '$'", "t r", "C:\\Bob's\\pack.exe \"t r\"", "t r\n"},
        {"pack.exe it's $", "t r", "pack.exe it's \"t r\"", "it's\nt r\n"},
        // A path that a command interpreter would act on reaches the
        // program unchanged.
        {"pack.exe $", "p%OS%q &^!\"", "pack.exe \"p%OS%q &^!\\\"\"", "p%OS%q &^!\"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        char out[1200];
        ASSERT_EQ(BuildWindowsCompressCommand(out, sizeof out, c.pattern, c.path), 0);
        EXPECT_STREQ(out, c.command);
        std::string arguments;
        // Elsewhere only the built text is checked.
        if (SplitArguments(out, &arguments)) {
            EXPECT_EQ(arguments, c.arguments);
        }
    }
}

TEST(WindowsCommandLine, ACommandOver899CharactersIsNeverBuilt) {
    char out[1200];
    // "zipper -9 " is 10 characters, and with 889 for the quoted path the command is 899. "zippers
    // -9 " adds one more, and 900 is refused.
    std::string path(887, 'p');  // quoted: 889 characters
    ASSERT_EQ(BuildWindowsCompressCommand(out, sizeof out, "zipper -9 $", path.c_str()), 0);
    EXPECT_EQ(std::strlen(out), 899u);
    EXPECT_EQ(BuildWindowsCompressCommand(out, sizeof out, "zippers -9 $", path.c_str()), -1);
    // Nor one that does not fit the caller's buffer.
    char small[16];
    // 8 + 18 characters do not fit in 16 bytes, so -1 is returned without a cut command.
    EXPECT_EQ(BuildWindowsCompressCommand(small, sizeof small, "gzip -9 $", "a_long_path_name"), -1);
}

// The program is the first word by the command-line rules: a path with a
// blank names only its first part unless it is quoted.
TEST(WindowsCommandLine, ProgramIsTheFirstWordByTheCommandLineRules) {
    // CommandProgramWord returns the word's length. namesDirectory is true for a word with a '\\',
    // a '/' or a drive colon, and false for a bare name.
    struct Case {
        const char* commandLine;
        const char* program;
        bool namesDirectory;
    } cases[] = {
        {"gzip -9 \"a b\"", "gzip", false},
        {"gzip\t-9", "gzip", false},
        {"C:\\Program Files\\pack\\pack.exe -9 $", "C:\\Program", true},
        {"\"C:\\Program Files\\pack\\pack.exe\" -9 $", "C:\\Program Files\\pack\\pack.exe", true},
        {"\"C:\\Program Files\\pack.exe", "C:\\Program Files\\pack.exe", true},
        {"sub/pack.exe $", "sub/pack.exe", true},
        {"C:pack.exe $", "C:pack.exe", true},
        {"", "", false},
        {"\"\" -9", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        char word[64] = "old";
        EXPECT_EQ(CommandProgramWord(c.commandLine, word, sizeof word), std::strlen(c.program));
        EXPECT_STREQ(word, c.program);
        EXPECT_EQ(ProgramNamesDirectory(word), c.namesDirectory);
    }
    char small[5];
    // "gzip9" needs five characters and a terminator, so five bytes are too few and 0 is returned.
    EXPECT_EQ(CommandProgramWord("gzip9 $", small, sizeof small), 0u);
}

// Only absolute directories of PATH are searched: an empty entry (a
// doubled or trailing ';') and a relative one stand for the current
// directory.
TEST(WindowsCommandLine, ProgramSearchTakesOnlyPathsAbsoluteDirectories) {
    // A program with no '.' gets ".exe" appended, and any other name keeps its extension, even
    // "pack.tar.gz". A '\\' is added only when the directory does not end in one.
    struct Case {
        const char* path;
        const char* program;
        std::vector<std::string> candidates;
    } cases[] = {
        {"C:\\bin;;C:\\windows\\system32;", "pack", {"C:\\bin\\pack.exe", "C:\\windows\\system32\\pack.exe"}},
        {";.;bin;..\\x;C:tools;\\root;C:\\b\\", "pack.exe", {"C:\\b\\pack.exe"}},
        {"\\\\server\\share;d:/tools;\\\\\\x", "pack.com", {"\\\\server\\share\\pack.com", "d:/tools\\pack.com"}},
        {"C:\\bin", "pack.tar.gz", {"C:\\bin\\pack.tar.gz"}},
        {"", "pack", {}},
        {";;;", "pack", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string_view list(c.path);
        std::vector<std::string> found;
        char candidate[64];
        // Each call takes the next entry from list and advances list past it. The loop ends when
        // no candidate is left.
        while (NextPathCandidate(&list, c.program, candidate, sizeof candidate)) {
            found.push_back(candidate);
        }
        EXPECT_EQ(found, c.candidates);
    }
    // An entry too long for the buffer is passed over.
    std::string_view list("C:\\a_directory_name_too_long_for_it;C:\\b");
    char candidate[20];
    // "C:\\b\\p.exe" is 10 characters and fits in 20 bytes. The first entry is skipped rather than
    // cut.
    ASSERT_TRUE(NextPathCandidate(&list, "p", candidate, sizeof candidate));
    EXPECT_STREQ(candidate, "C:\\b\\p.exe");
    EXPECT_FALSE(NextPathCandidate(&list, "p", candidate, sizeof candidate));
}

TEST(WindowsCommandLine, BatchFilesByTheirExtensionInAnyCase) {
    // Only the last extension counts, and it is matched in any case.
    for (const char* name : {"C:\\a\\pack.cmd", "pack.bat", "C:\\a\\PACK.CMD", "x.Bat"}) {
        EXPECT_TRUE(IsBatchFileName(name)) << name;
    }
    // "pack.cmdx", "pack.batch" and ".cm" fail the extension match. "bat" has no '.' at all, and a
    // directory named cmd does not make a batch file.
    for (const char* name : {"pack.exe", "pack.cmdx", "C:\\cmd\\pack", "bat", ".cm", "pack.batch"}) {
        EXPECT_FALSE(IsBatchFileName(name)) << name;
    }
}

TEST(WindowsEnvironment, ValuesOf99CharactersOrMoreAreNotKept) {
    // The argument is the value's length, with 0 meaning unset. Lengths from 1 to 98 are kept, and
    // 99 or more are not.
    EXPECT_FALSE(EnvValueIsKept(0));  // unset
    EXPECT_TRUE(EnvValueIsKept(1));
    EXPECT_TRUE(EnvValueIsKept(98));
    EXPECT_FALSE(EnvValueIsKept(99));
    EXPECT_FALSE(EnvValueIsKept(121));  // the size needed for 120 characters
}

}  // namespace
