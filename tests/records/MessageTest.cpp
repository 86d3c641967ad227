// The message writer: catalogue lookup, placeholder filling, the line
// limit and the error file.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "jwtest.h"
#include "aextCommon.h"
#include "aextMiscString.h"
#include "aextSystem.h"
#include "jwtest.h"

namespace {

// The fixed clock's reading in the message format, with slashes and microseconds.
constexpr const char* MessageTime = "2012/03/05 09:07:03.000042";

class Messages : public jwtest::FixedClockTest {};

// 2000 bytes hold the 1998 characters a line may have, plus the line feed and the terminator. The
// arguments go in as a pointer and a count.
std::string Build(CommonArea* area, std::int32_t number, std::int32_t error, std::vector<MessageArg> args,
                  bool forUtility) {
    char line[2000];
    BuildMessageLine(line, sizeof line, area, number, error, args.data(), static_cast<int>(args.size()),
                     forUtility);
    return line;
}

// With no area and forUtility set, the line has no time or ids, only the catalogue text and its
// line feed.
std::string UtilityLine(std::int32_t number, std::int32_t error, std::vector<MessageArg> args) {
    return Build(nullptr, number, error, std::move(args), true);
}

// The real process and thread ids in parentheses, joined by a dot, as they appear in an exit's
// prefix.
std::string Ids() {
    return "(" + std::to_string(SysGetProcessId()) + "." + std::to_string(GetRealThreadId()) + ")";
}

TEST_F(Messages, CatalogueTextsWithArguments) {
    struct Case {
        std::int32_t Number;
        std::vector<MessageArg> Args;
        const char* Line;
    };
    // Traced from the rows: integer arguments to 3100 print unsigned, so -1 shows as 4294967295,
    // and 3101 prints 0xABCD as 0x0000ABCD. Number 0 gives a single blank.
    const Case cases[] = {
        {2010, {"TargetQueue", 100}, "Too many TargetQueue parameters.  Maximum count allowed is 100\n"},
        {2009, {12, "MaxFileSize = x"}, "  Line : 12   Parameter : MaxFileSize = x\n"},
        {2011, {"-z"}, "Invalid parameter \"-z\"\n"},
        {2006,
         {"in.txt", 7, "abc"},
         "Invalid record in input file.  (File in.txt, Line 7, Data \"abc\")\n"},
        {3100, {"ZKMD", -1}, "Unknown API structure : ZKMD version 4294967295\n"},
        {3101, {"ZKIA", 0xABCD}, "Unknown API attribute : ZKIA value 0x0000ABCD\n"},
        {4015, {"ja_JP", 954}, "Locale      : ja_JP   CCSID : 954\n"},
        {0, {}, " \n"},
        {2101, {}, "Path name must be specified as Data attribute of ApiExitLocal stanza in qm.ini file.\n"},
        {1021,
         {"ZKXEP", 2, 2281, "ZKRC_FUNCTION_ERROR", "a", "b", "c"},
         "ZK API error. Function:ZKXEP CompCode:2 Reason:2281 (ZKRC_FUNCTION_ERROR)  Parms: a b c\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UtilityLine(c.Number, 0, c.Args), c.Line) << c.Number;
    }
}

// The failed open leaves errno set. Passing -1 as the error makes the writer read that last system
// error. The message runs over four lines, each ended by the catalogue's own line feed.
TEST_F(Messages, SystemErrorOfAFailedOpen) {
    jwtest::TempDir dir;
    std::string missing = dir.File("missing.txt");
    EXPECT_EQ(SysOpenStreamRead(missing.c_str()), nullptr);
    std::string line = UtilityLine(1001, -1, {missing.c_str(), "fopen"});
    EXPECT_EQ(line, "File I/O error. \n  File      : " + missing + "\n  Operation : fopen\n" +
                        "  Result    : ENOENT - No such file or directory (" + std::to_string(ENOENT) + ").\n");
    EXPECT_EQ(jwtest::SplitLines(line).size(), 4u);
}

// Each number is looked up in a name table and printed as the name followed by the number in
// parentheses.
TEST_F(Messages, ErrorNames) {
    struct Case {
        std::int32_t Error;
        std::string Name;
    };
    const Case cases[] = {
        {0, "NO_ERROR"},
        {EACCES, "EACCES - Permission denied"},
        {ENOSPC, "ENOSPC - No space left on device"},
        {EEXIST, "EEXIST- File exists"},
        {ENOTEMPTY, "ENOTEMPTY"},
        // Names that share a number: the earlier row is found.
        {EWOULDBLOCK, EWOULDBLOCK == EAGAIN ? "EAGAIN - Resource temporarily unavailable" : "EWOULDBLOCK"},
        // A number no row carries leaves both blanks around the empty name.
        {12345, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UtilityLine(1002, c.Error, {"popen"}),
                  "System call error.  Function : popen   Result : " + c.Name + " (" + std::to_string(c.Error) +
                      ").\n")
            << c.Error;
    }
}

TEST_F(Messages, ExitPrefix) {
    jwtest::CaptureArea capture;
    CommonArea* area = capture.Area();
    // With an area, the prefix shows the process name in brackets; without one, that part is left
    // out. An unknown number still gets the full prefix and the "Msg" number.
    EXPECT_EQ(Build(area, 2011, 0, {"x"}, false),
              std::string(MessageTime) + "  [testprog] " + Ids() + " Msg2011: Invalid parameter \"x\"\n");
    EXPECT_EQ(Build(nullptr, 2011, 0, {"x"}, false),
              std::string(MessageTime) + "  " + Ids() + " Msg2011: Invalid parameter \"x\"\n");
    EXPECT_EQ(Build(area, 4711, 0, {}, false),
              std::string(MessageTime) + "  [testprog] " + Ids() + " Msg4711: (Unknown message id)\n");
    EXPECT_EQ(UtilityLine(4711, 0, {}), "(Unknown message id)\n");
}

TEST_F(Messages, TimePlaceholder) {
    // A utility's line starts empty, so the catalogue's "[$t]" takes the
    // time; the text's own line feed and the appended one end the line.
    EXPECT_EQ(UtilityLine(4005, 0, {}), "Process end. " + std::string(MessageTime) + "\n\n");
}

// Placeholder-like text in the process name, the arguments or the path appears literally. Filling
// is a single pass over the catalogue text only, so inserted text is never scanned again.
TEST_F(Messages, InsertedTextIsNeverFilledAgain) {
    jwtest::CaptureArea capture;
    CommonArea* area = capture.Area();
    CopyText(area->ProcessName, sizeof area->ProcessName, "p[$1s][$t][$0s]");
    EXPECT_EQ(Build(area, 2, 0, {"a[$2s][$0d]", "b"}, false),
              std::string(MessageTime) + "  [p[$1s][$t][$0s]] " + Ids() + " Msg2: a[$2s][$0d]b\n");
    EXPECT_EQ(UtilityLine(1001, ENOENT, {"/dir/[$2s]", "open"}),
              "File I/O error. \n  File      : /dir/[$2s]\n  Operation : open\n"
              "  Result    : ENOENT - No such file or directory (" +
                  std::to_string(ENOENT) + ").\n");
}

TEST_F(Messages, InsertedTextsStayInTheirLine) {
    jwtest::CaptureArea capture;
    CommonArea* area = capture.Area();
    CopyText(area->ProcessName, sizeof area->ProcessName, "p\nq\x1b[1m");
    // Control characters in the process name and the argument become dots: CR, LF, ESC and DEL.
    // The UTF-8 bytes of é pass through.
    EXPECT_EQ(Build(area, 2011, 0, {"x\r\ny\x7f\xc3\xa9"}, false),
              std::string(MessageTime) + "  [p.q.[1m] " + Ids() + " Msg2011: Invalid parameter \"x..y.\xc3\xa9\"\n");
    // The catalogue's own line feeds stay.
    EXPECT_EQ(UtilityLine(1001, ENOENT, {"/dir/a\nb", "open"}),
              "File I/O error. \n  File      : /dir/a.b\n  Operation : open\n"
              "  Result    : ENOENT - No such file or directory (" +
                  std::to_string(ENOENT) + ").\n");
}

// As the other tests show, message 2 puts its first and second texts side by side, and message 1
// shows only its first.
TEST_F(Messages, MissingAndExtraArguments) {
    // Filling stops when the arguments run out: the placeholder stays.
    EXPECT_EQ(UtilityLine(2, 0, {"a"}), "a[$2s]\n");
    // Arguments beyond the text's placeholders are ignored.
    EXPECT_EQ(UtilityLine(1, 0, {"a", "b", 3}), "a\n");
    // A null text fills nothing.
    EXPECT_EQ(UtilityLine(2, 0, {static_cast<const char*>(nullptr), "b"}), "b\n");
}

// A line holds 1998 characters: a text too long for it keeps its start and
// its end around "...", and the lines of the message after it stay.
TEST_F(Messages, LongTextsAreShortenedInTheMiddleToKeepTheLine) {
    // Traced: 3000 characters must fit 1998. The start keeps (1998 - 3 + 1) / 2 = 998 characters,
    // the end keeps 997, and the line feed brings the line to 1999.
    std::string longText = std::string(1500, 'a') + std::string(1500, 'b');
    std::string line = UtilityLine(1, 0, {longText.c_str()});
    ASSERT_EQ(line.size(), 1999u);
    EXPECT_EQ(line, std::string(998, 'a') + "..." + std::string(997, 'b') + "\n");

    const std::string path = "/" + std::string(2100, 'd') + "/" + std::string(2000, 'r') + "/report.txt";
    const std::string head = "File I/O error. \n  File      : ";
    const std::string tail = "\n  Operation : open\n  Result    : ENAMETOOLONG - File name too long (" +
                             std::to_string(SysErrorNameTooLong()) + ").\n";
    // The path gets the room left after the fixed head and tail. The tail's final line feed is not
    // counted against the 1998, so it is subtracted once.
    const std::size_t shown = 1998 - head.size() - (tail.size() - 1);
    const std::size_t start = (shown - 3 + 1) / 2;
    EXPECT_EQ(UtilityLine(1001, SysErrorNameTooLong(), {path.c_str(), "open"}),
              head + path.substr(0, start) + "..." + path.substr(path.size() - (shown - 3 - start)) + tail);

    // A small buffer still ends with the line feed.
    char small[8];
    // Traced: 8 bytes leave 6 characters, and 3 of those go to "...". The start gets (3 + 1) / 2 =
    // 2 characters and the end 1, giving "ab...j".
    MessageArg args[] = {MessageArg("abcdefghij")};
    BuildMessageLine(small, sizeof small, nullptr, 1, 0, args, 1, true);
    EXPECT_STREQ(small, "ab...j\n");
}

class ErrorFile : public jwtest::FixedClockTest {};

// Lines are appended to the file in the area's trace directory. The name starts with apiexit or
// chlexit according to ExitKind.
TEST_F(ErrorFile, AppendsToTheFileInTheExitDirectory) {
    jwtest::TempDir dir;
    CommonArea* area = jwtest::NewTestArea(dir.Path());
    PutMessage(area, 2010, 0, "TargetQueue", 100);
    PutMessage(area, 2101, 0);
    std::string expectedPrefix = std::string(MessageTime) + "  [testprog] " + Ids();
    EXPECT_EQ(jwtest::ReadFile(dir.File("jw_apiexit_error_1234_5.txt")),
              expectedPrefix + " Msg2010: Too many TargetQueue parameters.  Maximum count allowed is 100\n" +
                  expectedPrefix +
                  " Msg2101: Path name must be specified as Data attribute of ApiExitLocal stanza in qm.ini "
                  "file.\n");

    area->ExitKind = ExitKindChannel;
    PutMessage(area, 2102, 0);
    EXPECT_TRUE(jwtest::FileExists(dir.File("jw_chlexit_error_1234_5.txt")));
    jwtest::FreeTestArea(area);
}

TEST_F(ErrorFile, FallsBackToTheCurrentDirectory) {
    jwtest::TempDir current;
    jwtest::WorkingDirectory cd(current.Path());
    jwtest::TempDir dir;
    CommonArea* area = jwtest::NewTestArea(dir.Path());
    // The directory cannot be opened, so messages fall back to the current directory. Zeroed
    // context ids make the file name use the real ids.
    CopyText(area->TraceDirectory, sizeof area->TraceDirectory, "/nonexistent-jw-dir/");
    area->ContextProcessId = 0;  // the real ids name the file
    area->ContextThreadId = 0;
    PutMessage(area, 1, 0, "hello");
    PutMessage(area, 1, 0, "again");
    std::string name =
        "jw_apiexit_error_" + std::to_string(SysGetProcessId()) + "_" + std::to_string(GetRealThreadId()) + ".txt";
    // The file of the exit's directory is named once, with why it took no
    // line, before the first message that it did not take.
    const std::string exitLines = std::string(MessageTime) + "  [testprog] " + Ids() +
                                  " Msg1001: File I/O error. \n  File      : /nonexistent-jw-dir/" + name +
                                  "\n  Operation : open\n  Result    : ENOENT - No such file or directory (" +
                                  std::to_string(ENOENT) + ").\n" + MessageTime + "  [testprog] " + Ids() +
                                  " Msg1: hello\n" + MessageTime + "  [testprog] " + Ids() + " Msg1: again\n";
    // The first message also adds Msg1001 for the failed open. The second message does not repeat
    // it.
    EXPECT_EQ(jwtest::ReadFile(current.File(name)), exitLines);

    // Without a CommonArea only the current directory's file is used.
    PutMessage(nullptr, 1, 0, "bye");
    // Without an area, the same file in the current directory is used, and the prefix has no
    // process name.
    EXPECT_EQ(jwtest::ReadFile(current.File(name)), exitLines + MessageTime + "  " + Ids() + " Msg1: bye\n");
    jwtest::FreeTestArea(area);
}

TEST_F(ErrorFile, SystemErrorIsTakenAtTheCallAndKept) {
    jwtest::TempDir dir;
    CommonArea* area = jwtest::NewTestArea(dir.Path());
    // With -1, the error is read when PutMessage is called. Afterward the last error still holds
    // EACCES, so writing the file did not change it.
    SysSetLastError(EACCES);
    PutMessage(area, 1002, -1, "popen");
    EXPECT_EQ(SysLastError(), EACCES);
    std::string text = jwtest::ReadFile(dir.File("jw_apiexit_error_1234_5.txt"));
    EXPECT_NE(text.find("Result : EACCES - Permission denied (" + std::to_string(EACCES) + ")."),
              std::string::npos)
        << text;
    jwtest::FreeTestArea(area);
}

}  // namespace
