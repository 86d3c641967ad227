// The reformat utility's command line, output names, display CCSID, exit
// statuses and the checks of the trace's addressing mode and operating
// system.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <vector>

#include "ReformatTestSupport.h"
#include "aextReformat.h"

namespace {

using rftest::Lines;
using rftest::RunReformat;

using jwtest::Contains;

// A small trace: the profile and one record without dumps.
std::string SmallTrace() {
    // Holds no dump, so the utility copies every line of it unchanged; the tests compare the
    // rebuilt body with this text.
    return rftest::Profile() + Lines({"-", "|--- Seq # : 1 ---", "[2026/12/14 22:58:41.360903]", "<ZKDISC",
                                      "(BEFORE", "Hconn:0x01000001"});
}

// Gives each test its own temporary directory, so output names derived from an input, such as
// trace_reformat.txt, land beside that input and are removed with it.
class ReformatRun : public ::testing::Test {
protected:
    // Writes the file again on each call, so a case that reuses a name starts from the given text
    // and not from what an earlier run left.
    std::string Input(const std::string& name, const std::string& text) {
        std::string path = dir_.File(name);
        jwtest::WriteFile(path, text);
        return path;
    }
    jwtest::TempDir dir_;
};

// ".txt" is cut only when the whole name is longer than four characters and ends with it: "t.txt"
// (five) loses it, ".txt" (four) keeps it, and "dir.txt/trace" keeps its directory's ".txt"
// because the name does not end with it.
TEST(ReformatOutputName, TrailingTxtIsCutFromNamesLongerThanFourCharacters) {
    struct Case {
        const char* Input;
        const char* Output;
    };
    const Case cases[] = {
        {"trace.txt", "trace_reformat.txt"},
        {"t.txt", "t_reformat.txt"},
        {"trace.log", "trace.log_reformat.txt"},
        {".txt", ".txt_reformat.txt"},
        {"dir.txt/trace", "dir.txt/trace_reformat.txt"},
    };
    for (const Case& c : cases) {
        char out[300];
        ASSERT_EQ(MakeReformatOutputName(out, sizeof out, c.Input), 0) << c.Input;
        EXPECT_STREQ(out, c.Output) << c.Input;
    }
    // With 20 bytes, "trace_reformat.txt" needs 18 characters plus a terminator and fits, while
    // "longtrace_reformat.txt" needs 22 and returns -1.
    char small[20];
    EXPECT_EQ(MakeReformatOutputName(small, sizeof small, "trace.txt"), 0);
    EXPECT_EQ(MakeReformatOutputName(small, sizeof small, "longtrace.txt"), -1);
}

TEST_F(ReformatRun, ProgramNameAlonePrintsBannerAndHelp) {
    // With no input file, the run prints the banner and syntax and ends with -1.
    rftest::RunResult run = RunReformat({});
    EXPECT_EQ(run.Status, -1);
    // The word width is taken from the build, so the banner check holds for both 32-bit and 64-bit
    // builds.
    const std::string width = std::to_string(ReformatWordWidth);
    EXPECT_EQ(run.Output, "\n*** Reformat Trace Utility (" + width + "-bit version)  Version 3.52 ***\n\n" +
                              Lines({"",
                                     "   Syntax : jwtrcfmt  input_file [ -c ccsid ] [ -o output_file ] [ -x "
                                     "max_xml_output_line_len ]",
                                     "                           [ -nc ] [ -v show_max_len_charv_string ]",
                                     "            jwtrcfmt  input_file [ ccsid ]", "",
                                     "       -nc : Message content is not formatted.", "",
                                     "       Ccsid is automatically selected regarding locale if it is not "
                                     "specified."}));
}

// Each row: the arguments after the input, the status, a text the console
// shows and one it must not show.
TEST_F(ReformatRun, ArgumentTable) {
    // The guard restores these variables when the test ends. ZKCCSID is cleared and LC_ALL is set
    // to C so that cases without a CCSID show the locale "C" and not one from the environment.
    jwtest::EnvGuard env({"ZKCCSID", "LC_ALL", "LC_MESSAGES", "LANG"});
    jwtest::EnvGuard::Set("ZKCCSID", nullptr);
    jwtest::EnvGuard::Set("LC_ALL", "C");
    struct Case {
        std::vector<std::string> Arguments;
        int Status;
        std::string Shown;
        std::string NotShown;
    };
    // Worked rows: -x keeps only 40 to 999, and 39, 1000 or text fall back to 100. "-c -5" and a
    // lone "-c" take no value, so the locale decides. "-o" followed by an option takes no name, so
    // the derived name stays and "-x 50" still applies. A second bare CCSID is refused. -q hides
    // "Max rec len" and "Process end.".
    const std::vector<Case> cases = {
        {{"819"}, 0, "Locale      : (by parameter)   CCSID : 819\n", "Invalid parameter"},
        {{"0"}, -1, "Invalid parameter \"0\"\n", "Output file"},
        {{"abc"}, -1, "Invalid parameter \"abc\"\n", "Output file"},
        {{"819", "437"}, -1, "Invalid parameter \"437\"\n", "Output file"},
        {{"-x", "39"}, 0, "Max rec len : 100\n", "Invalid"},
        {{"-x", "40"}, 0, "Max rec len : 40\n", "Invalid"},
        {{"-x", "999"}, 0, "Max rec len : 999\n", "Invalid"},
        {{"-x", "1000"}, 0, "Max rec len : 100\n", "Invalid"},
        {{"-x", "abc"}, 0, "Max rec len : 100\n", "Invalid"},
        {{"-c"}, 0, "Locale      : C   CCSID : ", "(by parameter)"},
        {{"-c", "abc"}, 0, "Locale      : (by parameter)   CCSID : 0\n", "Invalid"},
        {{"-c", "-5"}, 0, "Locale      : C   CCSID : ", "(by parameter)"},
        {{"-o", "-x", "50"}, 0, "trace_reformat.txt", "Max rec len : 100"},
        {{"-c", "0", "-q"}, 0, "Locale      : (by parameter)   CCSID : 0\n", "Max rec len"},
        {{"-cx", "5"}, -1, "Invalid parameter \"-cx\"\n", "Output file"},
        {{"-nc", "-v", "10"}, 0, "Max rec len : 100\n", "Invalid"},
        {{"-o"}, 0, "trace_reformat.txt", "Invalid"},
        {{"-q"}, 0, "Output file : ", "Process end."},
    };
    for (const Case& c : cases) {
        // Rewritten on every pass, so each case reads the same small trace.
        std::string input = Input("trace.txt", SmallTrace());
        std::vector<std::string> arguments{input};
        arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
        rftest::RunResult run = RunReformat(arguments);
        // Names the failing case by its arguments in the assertion messages.
        std::string name = ::testing::PrintToString(c.Arguments);
        EXPECT_EQ(run.Status, c.Status) << name << run.Output;
        EXPECT_TRUE(Contains(run.Output, c.Shown)) << name << run.Output;
        EXPECT_FALSE(Contains(run.Output, c.NotShown)) << name << run.Output;
    }
}

TEST_F(ReformatRun, OptionValuesReachTheHeader) {
    std::string input = Input("trace.txt", SmallTrace());
    std::string output = dir_.File("out.txt");
    // Uses -v, -o and -c together so that each option's value can be found in its own header line.
    rftest::RunResult run = RunReformat({input, "-v", "77", "-o", output, "-c", "819"});
    ASSERT_EQ(run.Status, 0) << run.Output;
    std::vector<std::string> lines = jwtest::SplitLines(jwtest::ReadFile(output));
    ASSERT_GE(lines.size(), 10u);
    // Each box line of the header is a bar followed by 96 dashes.
    const std::string dash = "|" + std::string(96, '-');
    const std::string width = std::to_string(ReformatWordWidth);
    EXPECT_EQ(lines[0], dash);
    EXPECT_EQ(lines[1], "|");
    EXPECT_EQ(lines[2], "|   Corvane ZK API Exit (Fieldkit TZ4K)");
    EXPECT_EQ(lines[3], "|   Reformat Trace Utility (" + width + "-bit version) Version 3.52");
    EXPECT_EQ(lines[4], "|");
    EXPECT_EQ(lines[5], "|     Input file                   : " + input);
    // rfind at position 0 is a prefix test: the CCSID line carries more text after "819 ".
    EXPECT_EQ(lines[6].rfind("|     CCSID                        : 819 ", 0), 0u) << lines[6];
    EXPECT_EQ(lines[7], "|     Max length of ZKCHARV string : 77");
    EXPECT_EQ(lines[8], "|");
    EXPECT_EQ(lines[9], dash);
    // Body drops the utility's header, which leaves the copied trace.
    EXPECT_EQ(rftest::Body(jwtest::ReadFile(output)), SmallTrace());
    // The console names the input and then the output, on consecutive lines.
    EXPECT_EQ(run.Output.find("Input file  : " + input + "\nOutput file : " + output + "\n") != std::string::npos,
              true)
        << run.Output;
}

TEST_F(ReformatRun, CcsidFromTheEnvironmentShowsNoLocale) {
    jwtest::EnvGuard env({"ZKCCSID"});
    // A CCSID from ZKCCSID is shown with "(no locale info)" in place of a locale name.
    jwtest::EnvGuard::Set("ZKCCSID", "1208");
    std::string input = Input("trace.txt", SmallTrace());
    rftest::RunResult run = RunReformat({input});
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(Contains(run.Output, "Locale      : (no locale info)   CCSID : 1208\n")) << run.Output;
    // With -q the locale line is not printed at all.
    run = RunReformat({input, "-q"});
    EXPECT_FALSE(Contains(run.Output, "Locale")) << run.Output;
}

TEST_F(ReformatRun, RunsThatCannotStartEndWithMinusOne) {
    std::string input = Input("trace.txt", SmallTrace());
    // A missing input fails at open, and the message names the path.
    rftest::RunResult missing = RunReformat({dir_.File("none.txt"), "-c", "819"});
    EXPECT_EQ(missing.Status, -1);
    EXPECT_TRUE(Contains(missing.Output, "Operation : open")) << missing.Output;
    EXPECT_TRUE(Contains(missing.Output, dir_.File("none.txt"))) << missing.Output;

    // The output's directory does not exist, so opening the output fails.
    rftest::RunResult noDirectory = RunReformat({input, "-o", dir_.File("no/such/out.txt")});
    EXPECT_EQ(noDirectory.Status, -1);
    EXPECT_TRUE(Contains(noDirectory.Output, "Operation : open")) << noDirectory.Output;

    // An output that is the input would empty the trace before it is read.
    rftest::RunResult same = RunReformat({input, "-o", input});
    EXPECT_EQ(same.Status, -1);
    EXPECT_TRUE(Contains(same.Output, "Invalid parameter")) << same.Output;
    EXPECT_EQ(jwtest::ReadFile(input), SmallTrace());

    // A path that does not fit is refused, never cut.
    std::string longName = dir_.File(std::string(320, 'a'));
    rftest::RunResult tooLong = RunReformat({input, "-o", longName});
    EXPECT_EQ(tooLong.Status, -1);
    EXPECT_TRUE(Contains(tooLong.Output, "Invalid parameter \"" + longName + "\"")) << tooLong.Output;
    // A 150-character directory plus a 154-character file name leaves no room for "_reformat.txt",
    // so the derived output name is refused.
    std::string longDirectory = dir_.File(std::string(150, 'd'));
    // The directory must exist before the long input can be written into it.
    ASSERT_EQ(mkdir(longDirectory.c_str(), 0700), 0);
    std::string longInput = longDirectory + "/" + std::string(150, 'c') + ".log";
    jwtest::WriteFile(longInput, SmallTrace());
    rftest::RunResult derived = RunReformat({longInput});
    EXPECT_EQ(derived.Status, -1);
    // The output name refused is named, not the input.
    EXPECT_TRUE(Contains(derived.Output, "Invalid parameter \"" + longInput + "_reformat.txt\"\n")) << derived.Output;
    // The longest output name is taken.
    const std::string longest = longDirectory + "/" + std::string(299 - longDirectory.size() - 1 - 13, 'c');
    jwtest::WriteFile(longest + ".txt", SmallTrace());
    rftest::RunResult taken = RunReformat({longest + ".txt"});
    EXPECT_EQ(taken.Status, 0) << taken.Output;
    EXPECT_TRUE(jwtest::FileExists(longest + "_reformat.txt"));
}

TEST_F(ReformatRun, FailedWriteOfTheOutputIsAFailure) {
    // /dev/full accepts opens but fails every write, so the test is skipped where it does not
    // exist.
    if (!jwtest::FileExists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    std::string input = Input("trace.txt", SmallTrace());
    rftest::RunResult run = RunReformat({input, "-o", "/dev/full"});
    EXPECT_EQ(run.Status, -1);
    EXPECT_TRUE(Contains(run.Output, "File      : /dev/full")) << run.Output;
    // A failed write ends the run before the closing "Process end." line.
    EXPECT_FALSE(Contains(run.Output, "Process end.")) << run.Output;
}

// A run that stops early keeps what it wrote; its status says whether the
// whole trace was read: 1 after a dump it could not read (a title that
// states no bytes before a row among them) or at a trace of the other word
// width, 0 for a trace that ends inside a dump (a trace still open or cut
// by a killed process, also in a row), 255 when the input cannot be read.
TEST_F(ReformatRun, RunsThatStopEarlyEndWithTheirStatus) {
    // "garbage" stands where a row is due. It sits one line before the last, which is why the
    // expected line number is the count of lines minus one.
    const std::string badDump = SmallTrace() + Lines({"MD:(40=x28 bytes, Address 0x0)", "00000000:4D442020 02000000",
                                                      "garbage", "Hconn:0x01000001"});
    // Only the first 8 of the 40 stated bytes are present, and the input then ends.
    const std::string cutDump = SmallTrace() + Lines({"MD:(40=x28 bytes, Address 0x0)", "00000000:4D442020 02000000"});
    // A trace cut in a row, without the row's line feed, however far in.
    const std::string cutInRow = SmallTrace() + Lines({"MD:(40=x28 bytes, Address 0x0)",
                                                       "00000000:4D442020 02000000 00000000 00000000  [MD  ....]"});
    // A title that states no bytes, or no number, is alone as the exit
    // writes it for a null or empty structure; before a row it is a bad
    // dump.
    const std::string noBytes = Lines({"MD:(0=x0 bytes, Address 0x0)", "Hconn:0x01000001"});
    // Puts the given title before one row and a following record line, so the title lands on the
    // line right after the small trace.
    auto beforeRow = [](const std::string& title) {
        return SmallTrace() + Lines({title, "00000000:4D442020 02000000", "Hconn:0x01000001"});
    };
    // The line number of that title: one past the small trace's last line.
    const std::string titleLine = std::to_string(jwtest::SplitLines(SmallTrace()).size() + 1);
    const std::string otherWidth = std::to_string(ReformatWordWidth == 64 ? 32 : 64);
    const std::string otherProfile = rftest::Profile(ReformatWordWidth == 64 ? 32 : 64);
    // Keeps the other width's profile up to its addressing-mode line; the run writes this much
    // before its termination note.
    const std::string beforeMode = otherProfile.substr(0, otherProfile.find("|  Addressing mode    : "));
    // A directory opened as the input is expected to fail at open with EACCES.
    std::string directory = dir_.File("trace.dir");
    ASSERT_EQ(mkdir(directory.c_str(), 0700), 0);
    struct Case {
        std::string Name;
        std::string Input;
        int Status;
        std::string Message;
        std::string Body;
    };
    const std::vector<Case> cases = {
        {"bad dump", Input("bad.txt", badDump), 1,
         "(File " + dir_.File("bad.txt") + ", Line " + std::to_string(jwtest::SplitLines(badDump).size() - 1) +
             ", Data \"garbage\")",
         SmallTrace() + "MD:(40=x28 bytes, Address 0x0)\n"},
        {"trace ends inside a dump", Input("cut.txt", cutDump), 0, "Operation : read (2)",
         SmallTrace() + "MD:(40=x28 bytes, Address 0x0)\n"},
        {"trace cut 4 characters into a row", Input("cut4.txt", cutInRow + "0000"), 0, "Operation : read (2)",
         SmallTrace() + "MD:(40=x28 bytes, Address 0x0)\n"},
        {"trace cut 4 characters into its first row",
         Input("cut4first.txt", SmallTrace() + Lines({"MD:(40=x28 bytes, Address 0x0)"}) + "0000"), 0,
         "Operation : read (2)", SmallTrace() + "MD:(40=x28 bytes, Address 0x0)\n"},
        {"trace cut 20 characters into a row", Input("cut20.txt", cutInRow + "00000010:00000000 00"), 0,
         "Operation : read (2)", SmallTrace() + "MD:(40=x28 bytes, Address 0x0)\n"},
        {"title of no bytes alone", Input("alone.txt", SmallTrace() + noBytes), 0, "Process end.",
         SmallTrace() + noBytes},
        {"title of 0 bytes before a row", Input("zero.txt", beforeRow("MD:(0=x16C bytes)")), 1,
         "Line " + titleLine + ", Data \"MD:(0=x16C bytes)\")", SmallTrace() + "MD:(0=x16C bytes)\n"},
        {"title of -1 bytes before a row", Input("minus.txt", beforeRow("MD:(-1=x16C bytes)")), 1,
         "Line " + titleLine + ", Data \"MD:(-1=x16C bytes)\")", SmallTrace() + "MD:(-1=x16C bytes)\n"},
        {"title without a number before a row", Input("none.txt", beforeRow("MD:(abc=x16C bytes)")), 1,
         "Line " + titleLine + ", Data \"MD:(abc=x16C bytes)\")", SmallTrace() + "MD:(abc=x16C bytes)\n"},
        {"input not readable", directory, -1, "Operation : open\n  Result    : EACCES", ""},
        {"trace of the other word width", Input("width.txt", otherProfile + Lines({"-", "<ZKDISC"})), 1,
         "Input trace data is in " + otherWidth + "-bit mode.  Process terminated.",
         beforeMode + "| Reformat trace program : " + std::to_string(ReformatWordWidth) +
             "-bit mode.  Input trace data : " + otherWidth + "-bit mode.  Process termianted.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::string output = dir_.File("out.txt");
        // Removes the previous case's output so that each body checked is this run's own.
        std::remove(output.c_str());
        rftest::RunResult run = RunReformat({c.Input, "-o", output});
        EXPECT_EQ(run.Status, c.Status) << run.Output;
        EXPECT_TRUE(Contains(run.Output, c.Message)) << run.Output;
        // "Process end." appears for statuses 0 and 1 and not for -1.
        EXPECT_EQ(Contains(run.Output, "Process end."), c.Status >= 0) << run.Output;
        EXPECT_EQ(rftest::Body(jwtest::ReadFile(output)), c.Body);
    }
}

TEST_F(ReformatRun, TraceOfTheOtherWordWidthStopsAtItsAddressingModeLine) {
    // Builds a profile of the width this build does not have.
    const int other = ReformatWordWidth == 64 ? 32 : 64;
    std::string trace = rftest::Profile(other) + Lines({"-", "<ZKDISC"});
    std::string input = Input("trace.txt", trace);
    rftest::RunResult run = RunReformat({input, "-q"});
    EXPECT_EQ(run.Status, 1);
    const std::string own = std::to_string(ReformatWordWidth);
    const std::string theirs = std::to_string(other);
    EXPECT_TRUE(Contains(run.Output, " \nCurrent program is running in " + own + "-bit mode.  Input trace data is in " +
                                         theirs + "-bit mode.  Process terminated.\n \n"))
        << run.Output;
    std::string body = rftest::Body(jwtest::ReadFile(dir_.File("trace_reformat.txt")));
    // The output holds the profile up to its attributes heading, followed by the termination note
    // in place of the addressing-mode line.
    std::string expected = Lines({"|----------------------------------------------------------", "|Program information",
                                  "|  Program name       : Corvane ZK API Exit (Fieldkit TZ4K)", "|Program attributes",
                                  "| Reformat trace program : " + own + "-bit mode.  Input trace data : " + theirs +
                                      "-bit mode.  Process termianted."});
    EXPECT_EQ(body, expected);
}

TEST_F(ReformatRun, TraceOfAnotherSystemIsNotedOnceBeforeItsSystemLine) {
    // The profile appears twice, yet the notice is written only once.
    std::string trace = rftest::Profile(ReformatWordWidth, "AIX") + rftest::Profile(ReformatWordWidth, "AIX") +
                        Lines({"-", "<ZKDISC"});
    std::string input = Input("trace.txt", trace);
    rftest::RunResult run = RunReformat({input, "-q"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_TRUE(Contains(run.Output, "Current program is running on " + rftest::SystemName() +
                                         ".  Input trace data is from AIX.  Reformatted integer values might be "
                                         "incorrect.\n"))
        << run.Output;
    std::string body = rftest::Body(jwtest::ReadFile(dir_.File("trace_reformat.txt")));
    const std::string notice = "| Reformat trace program : " + rftest::SystemName() +
                               ".  Input trace data : AIX.  Reformatted integer values might be incorrect.\n";
    const std::string profile = rftest::Profile(ReformatWordWidth, "AIX");
    const std::size_t at = profile.find("|  Operating system   : ");
    // The notice goes before the first operating-system line; the second profile and the record
    // follow unchanged.
    EXPECT_EQ(body, profile.substr(0, at) + notice + profile.substr(at) + profile + "-\n<ZKDISC\n");
}

TEST_F(ReformatRun, WindowsLineEndsAreReadAsLineFeeds) {
    std::string trace = SmallTrace() + rftest::DumpOf("MD", std::vector<std::uint8_t>(40, 0x41));
    std::string crlf;
    // Turns every line feed into a carriage return and line feed, leaving all other bytes as they
    // are.
    for (char c : trace) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    rftest::RunResult unix = RunReformat({Input("lf.txt", trace), "-q", "-c", "819"});
    rftest::RunResult windows = RunReformat({Input("crlf.txt", crlf), "-q", "-c", "819"});
    EXPECT_EQ(unix.Status, 0);
    EXPECT_EQ(windows.Status, 0);
    std::string fromLf = rftest::Body(jwtest::ReadFile(dir_.File("lf_reformat.txt")));
    std::string fromCrlf = rftest::Body(jwtest::ReadFile(dir_.File("crlf_reformat.txt")));
    EXPECT_EQ(fromCrlf, fromLf);
    // Beyond matching the LF output, no carriage return survives anywhere in the body.
    EXPECT_EQ(fromCrlf.find('\r'), std::string::npos);
}

// Lines outside dumps are written as they were read, every byte of them:
// a zero byte inside a line neither cuts it nor takes its line feed.
TEST_F(ReformatRun, ZeroBytesInLinesAreKeptWithTheLineFeed) {
    using namespace std::string_literals;
    // The "s" literals keep the zero bytes inside the strings. A plain C string literal would stop
    // at the first zero.
    const std::vector<std::string> lines = {
        "| note a\0b"s,
        "\0"s,
        "\0| starts with a zero"s,
        // Over the 999 characters read at once: the rest is written after
        // the line, its zero bytes too.
        "|" + std::string(1200, 'x') + "\0" + std::string(10, 'y'),
        "Hconn:0x01000001",
    };
    std::string trace = SmallTrace();
    for (const std::string& line : lines) {
        // Each line gets its feed after any zero bytes it holds, so a zero byte must not end a
        // line early.
        trace += line + "\n";
    }
    rftest::RunResult run = RunReformat({Input("zero.txt", trace), "-q"});
    EXPECT_EQ(run.Status, 0) << run.Output;
    // The whole trace, zero bytes and the 1200-character line included, comes back as the body.
    EXPECT_EQ(rftest::Body(jwtest::ReadFile(dir_.File("zero_reformat.txt"))), trace);
}

}  // namespace
