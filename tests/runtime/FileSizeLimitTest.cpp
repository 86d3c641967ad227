// The trace file layer under the process's file-size limit: no write ever
// passes it (the system would end the process for it). A trace file is
// switched below the limit, leaving room for its call summary; a record
// that would pass that room goes whole into the next file; one that does
// not fit even into an empty file is written as far as the limit, and the
// file fails with message 1001 and EFBIG, once, as on a full disk. The
// error file stops at the limit too.
//
// Each case runs in a child of its own, which sets the limit and keeps the
// default action of the signal that a write past it brings.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "aextCommon.h"
#include "aextSystem.h"
#include "aextTraceFileIo.h"
#include "jwtest.h"

namespace {

constexpr rlim_t Limit = 100000;

enum class Mode { Cache, NoCache, Stream };

struct ModeCase {
    const char* Name;
    Mode What;
};

constexpr ModeCase Modes[] = {
    {"write cache", Mode::Cache},
    {"no write cache", Mode::NoCache},
    {"stream", Mode::Stream},
};

// A record of about the size given: its first line, lines that name it,
// its last line.
std::string Begins(int number) {
    return "- record " + std::to_string(number) + " begins\n";
}
std::string Ends(int number) {
    return "| record " + std::to_string(number) + " ends\n";
}

// Its middle as lines of about 60 bytes, or as one text (a message's data
// written at once, say).
enum class Middle { Lines, OneText };

void WriteRecord(CommonArea* area, int number, std::size_t size, Middle middle = Middle::Lines) {
    SetDataToWriteBuffer(area, Begins(number).c_str());
    const std::string line = "| record " + std::to_string(number) + " goes on ...............................\n";
    std::string text;
    for (std::size_t written = 0; written < size; written += line.size()) {
        if (middle == Middle::Lines) {
            WriteTraceData(area, line.c_str());
        } else {
            text += line;
        }
    }
    if (middle == Middle::OneText) {
        WriteTraceData(area, text.c_str());
    }
    WriteTraceData(area, Ends(number).c_str());
}

// Runs the connections one after the other in a child under the limit, in
// the mode: each an area of its own (of the same ids, as a reconnect on
// the same thread has) that writes its records and closes its file as
// termination does. The records are numbered through. The child's exit
// status, or 128 + the signal that ended it.
int RunConnectionsUnderLimit(const jwtest::TempDir& dir, Mode mode,
                             const std::vector<std::vector<std::size_t>>& connections, Middle middle) {
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);
        const struct rlimit limit {Limit, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || chdir(dir.Path().c_str()) != 0) {
            _exit(2);
        }
        int number = 0;
        for (const std::vector<std::size_t>& records : connections) {
            CommonArea* area = jwtest::NewTestArea(dir.Path());
            area->ParmValue.WriteCache = mode == Mode::Cache ? 1 : 0;
            area->ParmValue.WriteStream = mode == Mode::Stream ? 1 : 0;
            for (std::size_t size : records) {
                WriteRecord(area, ++number, size, middle);
            }
            CloseAndCompressFile(area, nullptr);
            jwtest::FreeTestArea(area);
        }
        _exit(0);
    }
    return jwtest::WaitForChild(child);
}

int RunUnderLimit(const jwtest::TempDir& dir, Mode mode, const std::vector<std::size_t>& records) {
    return RunConnectionsUnderLimit(dir, mode, {records}, Middle::Lines);
}

// The trace files of the directory, by number.
std::vector<std::string> TraceFiles(const jwtest::TempDir& dir) {
    std::vector<std::string> files;
    for (const std::string& name : jwtest::ListDir(dir.Path())) {
        if (name.rfind("jw_QM1_testprog_", 0) == 0) {
            files.push_back(jwtest::ReadFile(dir.File(name)));
        }
    }
    return files;
}

std::string ErrorFileText(const jwtest::TempDir& dir) {
    std::string text;
    for (const std::string& name : jwtest::ListDir(dir.Path())) {
        if (name.rfind("jw_apiexit_error", 0) == 0) {
            text += jwtest::ReadFile(dir.File(name));
        }
    }
    return text;
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(FileSizeLimitTest, ARecordThatWouldPassTheRoomGoesWholeIntoTheNextFile) {
    // Each record takes almost half of what a file may hold: the second
    // begins in the first file and does not fit there, and so on.
    const std::vector<std::size_t> records(5, 45000);
    for (const ModeCase& m : Modes) {
        SCOPED_TRACE(m.Name);
        jwtest::TempDir dir;
        EXPECT_EQ(RunUnderLimit(dir, m.What, records), 0);
        const std::vector<std::string> files = TraceFiles(dir);
        ASSERT_EQ(files.size(), records.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            SCOPED_TRACE("file " + std::to_string(i + 1));
            EXPECT_LE(files[i].size(), Limit);
            // The file holds its record whole, then the call summary.
            const std::size_t begins = files[i].find(Begins(static_cast<int>(i + 1)));
            const std::size_t ends = files[i].find(Ends(static_cast<int>(i + 1)));
            ASSERT_NE(begins, std::string::npos);
            ASSERT_NE(ends, std::string::npos);
            EXPECT_EQ(Count(files[i], " begins\n"), 1u);
            EXPECT_EQ(Count(files[i], " ends\n"), 1u);
            EXPECT_EQ(files[i].rfind("|Program information\n", begins), files[i].find("|Program information\n"));
        }
        EXPECT_EQ(ErrorFileText(dir), "");
    }
}

TEST(FileSizeLimitTest, ARecordThatFitsNoFileIsWrittenAsFarAsTheLimitAndFailsOnce) {
    struct Case {
        const char* Name;
        std::vector<std::size_t> Records;
        std::size_t WholeFiles;  // files before the one cut at the limit
    };
    const Case cases[] = {
        {"the first record", {150000, 1000}, 0},
        {"a record after another", {1000, 150000, 1000}, 1},
    };
    for (const ModeCase& m : Modes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(m.Name) + ", " + c.Name);
            jwtest::TempDir dir;
            EXPECT_EQ(RunUnderLimit(dir, m.What, c.Records), 0);
            const std::vector<std::string> files = TraceFiles(dir);
            ASSERT_EQ(files.size(), c.WholeFiles + 1);
            for (std::size_t i = 0; i < c.WholeFiles; ++i) {
                EXPECT_NE(files[i].find(Ends(static_cast<int>(i + 1))), std::string::npos);
            }
            EXPECT_EQ(files.back().size(), Limit);
            EXPECT_EQ(files.back().find(Ends(static_cast<int>(c.WholeFiles + 1))), std::string::npos);
            const std::string errors = ErrorFileText(dir);
            EXPECT_EQ(Count(errors, "Msg1001: "), 1u) << errors;
            EXPECT_EQ(Count(errors, "  Result    : EFBIG - File too large (" + std::to_string(EFBIG) + ")."), 1u)
                << errors;
        }
    }
}

// A second connection on the same thread continues the closed files of
// the first. A record that it must move goes into a continued file only
// where it has room, else on to a new number: every record that fits an
// empty file lands whole, and nothing is cut.
TEST(FileSizeLimitTest, AReconnectMovesARecordPastContinuedFilesWithoutRoom) {
    struct Case {
        const char* Name;
        Middle How;
    };
    const Case cases[] = {{"records written in lines", Middle::Lines}, {"records written as one text", Middle::OneText}};
    // Each record takes more than half of what a file may hold: the first
    // connection leaves one in each of three files, and no record of the
    // second fits beside one of them.
    const std::vector<std::vector<std::size_t>> connections = {{60000, 60000, 60000}, {60000, 60000}};
    for (const ModeCase& m : Modes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(m.Name) + ", " + c.Name);
            jwtest::TempDir dir;
            EXPECT_EQ(RunConnectionsUnderLimit(dir, m.What, connections, c.How), 0);
            EXPECT_EQ(ErrorFileText(dir), "");
            std::string all;
            for (const std::string& file : TraceFiles(dir)) {
                EXPECT_LE(file.size(), Limit);
                EXPECT_EQ(Count(file, " begins\n"), Count(file, " ends\n"));
                all += file;
            }
            for (int number = 1; number <= 5; ++number) {
                SCOPED_TRACE("record " + std::to_string(number));
                EXPECT_EQ(Count(all, Begins(number)), 1u);
                EXPECT_EQ(Count(all, Ends(number)), 1u);
                const std::size_t begins = all.find(Begins(number));
                EXPECT_LT(begins, all.find(Ends(number)));
            }
        }
    }
}

// The error, alert and debug files are appended to by other writers too
// (the connections of other threads, other processes of the same ids):
// their streams take the room below the limit from the file's size just
// before each write, not from its size at the open. A file that another
// writer grew since then to 10 bytes below the limit takes no line longer
// than that, and then nothing more, however short.
TEST(FileSizeLimitTest, AnAppendStreamTakesItsRoomFromTheFileAsItIsAtEachWrite) {
    jwtest::TempDir dir;
    const std::string path = dir.File("jw_apiexit_error_1234_5.txt");
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);
        const struct rlimit limit {Limit, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(2);
        }
        std::FILE* stream = SysOpenStreamAppend(path.c_str());
        const int other = open(path.c_str(), O_WRONLY | O_APPEND);
        const std::string filler(Limit - 10, '.');
        if (stream == nullptr || other < 0 ||
            write(other, filler.data(), filler.size()) != static_cast<ssize_t>(filler.size())) {
            _exit(3);
        }
        close(other);
        const auto refused = [stream](const char* line) {
            return std::fputs(line, stream) == EOF || std::fflush(stream) != 0;
        };
        const bool longRefused = refused("a line longer than ten bytes\n");
        const bool shortRefused = refused("short\n");
        std::fclose(stream);
        _exit(longRefused && shortRefused && jwtest::ReadFile(path) == filler ? 0 : 1);
    }
    EXPECT_EQ(jwtest::WaitForChild(child), 0)
        << "a line was written past the room that other writers left, or the write ended the process (128 + "
        << SIGXFSZ << ")";
}

TEST(FileSizeLimitTest, TheErrorFileStopsAtTheLimit) {
    jwtest::TempDir dir;
    const pid_t child = fork();
    if (child == 0) {
        const struct rlimit limit {Limit, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0 || chdir(dir.Path().c_str()) != 0) {
            _exit(2);
        }
        CommonArea* area = jwtest::NewTestArea(dir.Path());
        const std::string errorFile = dir.File("jw_apiexit_error_1234_5.txt");
        jwtest::WriteFile(errorFile, std::string(Limit - 50, '.'));
        PutMessage(area, 1001, 2, "some file", "open");
        jwtest::FreeTestArea(area);
        _exit(jwtest::ReadFile(errorFile).size() == Limit - 50 ? 0 : 1);
    }
    EXPECT_EQ(jwtest::WaitForChild(child), 0) << "a message past the limit was written into the error file, or ended the process";
}

}  // namespace
