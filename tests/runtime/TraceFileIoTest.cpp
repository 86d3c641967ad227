// The trace file layer: naming and numbering, the write cache, switching
// files, closing, renaming and the compression command.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <fcntl.h>
#include <arpa/inet.h>
#include <csignal>
#include <linux/fs.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <thread>
#include <vector>

#include "aextCommon.h"
#include "aextMiscString.h"
#include "aextPutTraceData.h"
#include "aextTraceFileIo.h"
#include "aextTraceFileLayer.h"
#include "jwtest.h"

using jwtest::FileExists;
using jwtest::Fingerprint;
using jwtest::ListDir;
using jwtest::ReadFile;
using jwtest::TempDir;
using jwtest::WaitForFile;
using jwtest::WriteFile;

namespace {

constexpr const char* Base = "jw_QM1_testprog_1234_5_";
constexpr const char* ErrorFile = "jw_apiexit_error_1234_5.txt";
constexpr const char* StarLine = "|*****************************************************************\n";

class TraceFileIoTest : public ::testing::Test {
protected:
    void SetUp() override { area_ = jwtest::NewTestArea(dir_.Path()); }
    void TearDown() override { jwtest::FreeTestArea(area_); }
    std::string Path(const std::string& name) const { return dir_.File(name); }
    // Opens the first file the way the start-up does.
    void OpenFirst() { ASSERT_EQ(SetDataToWriteBuffer(area_, ""), 0); }

    TempDir dir_;
    CommonArea* area_ = nullptr;
};

TEST_F(TraceFileIoTest, FileNumbersFollowWhatTheDirectoryHolds) {
    struct Case {
        const char* present;   // file present before the first record (empty: none)
        const char* expected;  // the name the first record opens
        bool continued;
    };
    const Case cases[] = {
        {"", "001.t", false},
        {"001.t", "002.t", false},
        {"001.txt", "001.t", true},
        {"001.txt.f", "002.t", false},
        {"001.txt.txt.gz", "002.t", false},
    };
    for (const Case& c : cases) {
        for (std::uint8_t stream : {0, 1}) {
            SCOPED_TRACE(std::string(c.present) + (stream ? ", stream mode" : ", descriptor mode"));
            TempDir dir;
            CommonArea* area = jwtest::NewTestArea(dir.Path());
            area->ParmValue.WriteStream = stream;
            if (c.present[0] != '\0') {
                WriteFile(dir.File(std::string(Base) + c.present), "earlier content\n");
            }
            ASSERT_EQ(SetDataToWriteBuffer(area, ""), 0);
            EXPECT_EQ(std::string(area->TraceFilePath), dir.File(std::string(Base) + c.expected));
            EXPECT_TRUE(FileExists(area->TraceFilePath));
            EXPECT_EQ(area->ReopenedFlag, c.continued ? 1 : 0);
            CloseAndCompressFile(area, nullptr);
            if (c.continued) {
                EXPECT_EQ(ReadFile(dir.File(std::string(Base) + "001.txt")).rfind("earlier content\n-\n", 0), 0u);
            }
            jwtest::FreeTestArea(area);
        }
    }
}

// What may stand under the closed name that the first file would continue.
// Only a regular file of the process's user's with one name is continued:
// anything else keeps its name and all it holds, the error file names it
// and why, and the next number is taken, in either mode.
struct PlantedClosedFile {
    const char* what;
    std::function<void(const std::string& closed, const TempDir& elsewhere)> plant;
    const char* reason;  // as the message gives it
};

void ExpectPlantedFileLeftAlone(const PlantedClosedFile& c) {
    for (std::uint8_t stream : {0, 1}) {
        SCOPED_TRACE(std::string(c.what) + (stream ? ", stream mode" : ", descriptor mode"));
        TempDir dir;
        TempDir elsewhere;
        const std::string closed = dir.File(std::string(Base) + "001.txt");
        c.plant(closed, elsewhere);
        const std::string before = Fingerprint(closed);
        // Whoever put a FIFO there reads it: with its reader there nothing
        // waits to write into it, and nothing may come out of it.
        struct stat info {};
        const int reader = lstat(closed.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)
                               ? open(closed.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                               : -1;
        CommonArea* area = jwtest::NewTestArea(dir.Path());
        area->ParmValue.WriteStream = stream;
        ASSERT_EQ(SetDataToWriteBuffer(area, ""), 0);
        EXPECT_EQ(std::string(area->TraceFilePath), dir.File(std::string(Base) + "002.t"));
        EXPECT_EQ(area->ReopenedFlag, 0);
        EXPECT_EQ(WriteTraceData(area, "record\n"), 0);
        CloseAndCompressFile(area, nullptr);
        jwtest::FreeTestArea(area);
        if (reader >= 0) {
            char byte = 0;
            EXPECT_LE(read(reader, &byte, 1), 0) << "written into the FIFO";
            close(reader);
        }
        EXPECT_EQ(Fingerprint(closed), before);
        EXPECT_EQ(ListDir(dir.Path()), (std::vector<std::string>{std::string(Base) + "001.txt",
                                                                 std::string(Base) + "002.txt", ErrorFile}));
        EXPECT_EQ(jwtest::MessageBodies(dir.File(ErrorFile)),
                  jwtest::RefusedFileMessage(closed, c.reason));
        const std::string text = ReadFile(dir.File(std::string(Base) + "002.txt"));
        EXPECT_EQ(text.rfind("|----------------------------------------------------------\n|Program information\n", 0),
                  0u);
        EXPECT_TRUE(jwtest::EndsWith(text, "record\n"));
    }
}

TEST_F(TraceFileIoTest, NoClosedFileButTheUsersOwnRegularFileIsContinued) {
    const PlantedClosedFile cases[] = {
        {"a symbolic link to a file of the user's elsewhere",
         [](const std::string& closed, const TempDir& elsewhere) {
             WriteFile(elsewhere.File("mine"), "mine\n");
             ASSERT_EQ(symlink(elsewhere.File("mine").c_str(), closed.c_str()), 0);
         },
         "a symbolic link"},
        {"a second name of a file of the user's elsewhere",
         [](const std::string& closed, const TempDir& elsewhere) {
             WriteFile(elsewhere.File("mine"), "mine\n");
             ASSERT_EQ(link(elsewhere.File("mine").c_str(), closed.c_str()), 0);
         },
         "a file with a second name"},
        {"a FIFO", [](const std::string& closed, const TempDir&) { ASSERT_EQ(mkfifo(closed.c_str(), 0666), 0); },
         "no regular file"},
        {"a directory", [](const std::string& closed, const TempDir&) { ASSERT_EQ(mkdir(closed.c_str(), 0777), 0); },
         "no regular file"},
    };
    for (const PlantedClosedFile& c : cases) {
        ExpectPlantedFileLeftAlone(c);
    }
}

TEST_F(TraceFileIoTest, AnotherUsersClosedFileIsNotContinued) {
    if (!jwtest::CanGiveFilesAway()) {
        GTEST_SKIP() << jwtest::NoOtherUser;
    }
    ExpectPlantedFileLeftAlone({"a file of another user's that everybody may write",
                                [](const std::string& closed, const TempDir&) {
                                    WriteFile(closed, "planted\n");
                                    ASSERT_EQ(chmod(closed.c_str(), 0666), 0);
                                    ASSERT_TRUE(jwtest::GiveToOtherUser(closed));
                                },
                                "another user's file"});
}

// A closed file is continued only while it has room, below MaxFileSize,
// for what continuing it writes before the record that starts there goes
// on: the reopen notice, the call summary so far and the record's first
// text (a byte at least). With one byte less it is passed over for the
// next number and left as it was, for a connection's first record as for
// a switch during a connection, in either mode.
TEST_F(TraceFileIoTest, AClosedFileIsContinuedOnlyWithRoomForItsHeadAndTheRecordsFirstText) {
    constexpr std::int64_t MaxFileSize = 1000000;
    // "-", the dash line, "|Reopen this trace file", the dash line.
    constexpr std::int64_t ReopenNotice = 2 + 60 + 24 + 60;
    struct Case {
        const char* What;
        bool DuringConnection;  // calls counted, a file open: the closed one has the next number
        std::size_t TextLength;
        std::int64_t Short;  // bytes of room missing
    };
    const Case cases[] = {
        {"a connection's first record (no text), room to the byte", false, 0, 0},
        {"a connection's first record (no text), a byte short", false, 0, 1},
        {"a first text of 100 bytes, room to the byte", false, 100, 0},
        {"a first text of 100 bytes, a byte short", false, 100, 1},
        {"a switch with a call summary, room to the byte", true, 2, 0},
        {"a switch with a call summary, a byte short", true, 2, 1},
    };
    for (const Case& c : cases) {
        for (std::uint8_t stream : {0, 1}) {
            SCOPED_TRACE(std::string(c.What) + (stream ? ", stream mode" : ", descriptor mode"));
            TempDir dir;
            CommonArea* area = jwtest::NewTestArea(dir.Path());
            area->ParmValue.WriteStream = stream;
            area->ParmValue.MaxFileSize = MaxFileSize;
            int closedNumber = 1;
            std::int64_t summaryLength = 0;
            if (c.DuringConnection) {
                ASSERT_EQ(SetDataToWriteBuffer(area, ""), 0);
                area->SummaryCounters[RowPut].Cumulative.Success = 3;
                area->SummaryCounters[RowPut].Cumulative.Total = 3;
                area->SummaryCounters[RowTotal].Cumulative.Success = 3;
                area->SummaryCounters[RowTotal].Cumulative.Total = 3;
                std::vector<char> summary(SummaryRecordCapacity());
                summaryLength = static_cast<std::int64_t>(BuildSummaryRecord(area, summary.data(), summary.size()));
                ASSERT_GT(summaryLength, 0);
                area->TraceFileBytes = MaxFileSize + 1;
                closedNumber = 2;
            }
            const std::string text(c.TextLength, 'r');
            const std::int64_t size = MaxFileSize - ReopenNotice - summaryLength -
                                      std::max<std::int64_t>(static_cast<std::int64_t>(c.TextLength), 1) + c.Short;
            char closedName[16];
            std::snprintf(closedName, sizeof closedName, "%03d.txt", closedNumber);
            const std::string closed = dir.File(std::string(Base) + closedName);
            WriteFile(closed, std::string(static_cast<std::size_t>(size), 'x'));
            const std::string before = Fingerprint(closed);
            ASSERT_EQ(SetDataToWriteBuffer(area, text.c_str()), 0);
            char expected[16];
            std::snprintf(expected, sizeof expected, "%03d.t", closedNumber + (c.Short > 0 ? 1 : 0));
            EXPECT_EQ(std::string(area->TraceFilePath), dir.File(std::string(Base) + expected));
            if (c.Short == 0) {
                // The file now holds its size, the head and the text: no
                // more than MaxFileSize.
                EXPECT_EQ(area->ReopenedFlag, 1);
                EXPECT_EQ(area->TraceFileBytes, MaxFileSize - (c.TextLength == 0 ? 1 : 0));
            } else {
                EXPECT_EQ(area->ReopenedFlag, 0);
                EXPECT_EQ(Fingerprint(closed), before);
            }
            CloseAndCompressFile(area, nullptr);
            jwtest::FreeTestArea(area);
        }
    }
}

TEST_F(TraceFileIoTest, NameCarriesMappedQueueManagerAndMode) {
    struct Case {
        const char* qmgr;
        std::uint8_t summaryOnly;
        std::uint8_t performanceOnly;
        const char* expected;
    };
    const Case cases[] = {
        {"", 0, 0, "jw_client_testprog_1234_5_001.t"},
        {"QM.1/A B", 0, 0, "jw_QM.1_A_B_testprog_1234_5_001.t"},
        {"QM1", 1, 0, "jw_QM1_testprog_1234_5_summary_001.t"},
        {"QM1", 1, 1, "jw_QM1_testprog_1234_5_perf_001.t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        TempDir dir;
        CommonArea* area = jwtest::NewTestArea(dir.Path());
        CopyText(area->QMgrName, sizeof area->QMgrName, c.qmgr);
        area->ParmValue.ShowSummaryOnly = c.summaryOnly;
        area->ParmValue.ShowPerformanceOnly = c.performanceOnly;
        ASSERT_EQ(SetDataToWriteBuffer(area, ""), 0);
        EXPECT_EQ(ListDir(dir.Path()), std::vector<std::string>{c.expected});
        jwtest::FreeTestArea(area);
    }
}

TEST_F(TraceFileIoTest, ContinuedFileGetsReopenNoticesAndKeepsItsContent) {
    WriteFile(Path(std::string(Base) + "001.txt"), "earlier content\n");
    OpenFirst();
    const std::string reopenNotice =
        "-\n"
        "|----------------------------------------------------------\n"
        "|Reopen this trace file\n"
        "|----------------------------------------------------------\n";
    EXPECT_EQ(area_->TraceFileBytes, static_cast<std::int64_t>(16 + reopenNotice.size()));
    ASSERT_EQ(WriteTraceData(area_, "new line\n"), 0);
    CloseAndCompressFile(area_, nullptr);
    std::string expected = std::string("earlier content\n") + reopenNotice +
                           "new line\n"
                           "\n" +
                           StarLine +
                           "|**   This trace file was reopened.\n"
                           "|**   Multiple sets of call summary data might exist in the file.\n" +
                           StarLine + "\n";
    EXPECT_EQ(ReadFile(Path(std::string(Base) + "001.txt")), expected);
    EXPECT_EQ(area_->ReopenedFlag, 0);
}

TEST_F(TraceFileIoTest, NewFileStartsWithTheProfileAndClosesAsTxt) {
    OpenFirst();
    ASSERT_EQ(WriteTraceData(area_, "record\n"), 0);
    CloseAndCompressFile(area_, nullptr);
    EXPECT_EQ(ListDir(dir_.Path()), std::vector<std::string>{std::string(Base) + "001.txt"});
    std::string text = ReadFile(Path(std::string(Base) + "001.txt"));
    EXPECT_EQ(text.rfind("|----------------------------------------------------------\n|Program information\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 7), "record\n");
    EXPECT_EQ(area_->TraceFileBytes, 0);
    EXPECT_FALSE(TraceFileIsOpen(area_));
}

TEST_F(TraceFileIoTest, SuffixAndNumbersGrowAcrossCloses) {
    OpenFirst();
    CloseAndCompressFile(area_, ".f");
    area_->TraceFileBytes = area_->ParmValue.MaxFileSize + 1;
    OpenFirst();
    CloseAndCompressFile(area_, nullptr);
    EXPECT_EQ(ListDir(dir_.Path()),
              (std::vector<std::string>{std::string(Base) + "001.txt.f", std::string(Base) + "002.txt"}));
}

TEST_F(TraceFileIoTest, SwitchesOnlyBeforeARecordThatAllowsIt) {
    OpenFirst();
    const std::int64_t profileBytes = area_->TraceFileBytes;
    area_->ParmValue.MaxFileSize = profileBytes + 10;
    std::string record(8, 'x');
    record += "\n";  // 9 bytes: fits
    ASSERT_EQ(SetDataToWriteBuffer(area_, record.c_str()), 0);
    EXPECT_EQ(area_->TraceFileNumber, 1);

    // An after-call record may not switch, even past MaxFileSize.
    area_->RotationAllowedFlag = 0;
    ASSERT_EQ(SetDataToWriteBuffer(area_, record.c_str()), 0);
    EXPECT_EQ(area_->TraceFileNumber, 1);

    // The next record that allows it switches before its first line.
    area_->RotationAllowedFlag = 1;
    ASSERT_EQ(SetDataToWriteBuffer(area_, "-\n"), 0);
    EXPECT_EQ(area_->TraceFileNumber, 2);
    CloseAndCompressFile(area_, nullptr);
    std::string first = ReadFile(Path(std::string(Base) + "001.txt"));
    std::string second = ReadFile(Path(std::string(Base) + "002.txt"));
    EXPECT_EQ(first.substr(first.size() - 18), record + record);
    EXPECT_EQ(second.substr(second.size() - 2), "-\n");
    EXPECT_EQ(second.find(record), std::string::npos);
}

TEST_F(TraceFileIoTest, SwitchAtExactlyMaxFileSizeWaitsForMore) {
    OpenFirst();
    area_->ParmValue.MaxFileSize = area_->TraceFileBytes + 4;
    ASSERT_EQ(SetDataToWriteBuffer(area_, "abc\n"), 0);  // exactly MaxFileSize: no switch
    EXPECT_EQ(area_->TraceFileNumber, 1);
    ASSERT_EQ(SetDataToWriteBuffer(area_, "d"), 0);  // one byte more: switch
    EXPECT_EQ(area_->TraceFileNumber, 2);
}

std::string WriteSample(std::uint8_t stream, std::uint8_t cache, int bufferSize) {
    TempDir dir;
    CommonArea* area = jwtest::NewTestArea(dir.Path(), bufferSize);
    area->ParmValue.WriteStream = stream;
    area->ParmValue.WriteCache = cache;
    area->ParmValue.WriteInterval = 0;
    EXPECT_EQ(SetDataToWriteBuffer(area, ""), 0);
    std::string big(6000, 'b');
    big += "\n";
    for (int i = 0; i < 300; ++i) {
        std::string line = "line " + std::to_string(i) + " of the sample\n";
        EXPECT_EQ(SetDataToWriteBuffer(area, line.c_str()), 0);
        if (i % 100 == 50) {
            EXPECT_EQ(WriteTraceData(area, big.c_str()), 0);
        }
    }
    std::int64_t counted = area->TraceFileBytes;
    CloseAndCompressFile(area, nullptr);
    std::string text = ReadFile(dir.File(std::string(Base) + "001.txt"));
    EXPECT_EQ(static_cast<std::int64_t>(text.size()), counted);
    jwtest::FreeTestArea(area);
    // What follows the profile (which shows the write settings).
    const std::string profileEnd = "|----------------------------------------------------------\n";
    std::size_t end = text.find(profileEnd, 1);
    EXPECT_NE(end, std::string::npos);
    return text.substr(end + profileEnd.size());
}

TEST_F(TraceFileIoTest, CacheStreamAndDirectWritesGiveTheSameFile) {
    std::string cached = WriteSample(0, 1, 5000);
    EXPECT_EQ(WriteSample(0, 0, 5000), cached);
    EXPECT_EQ(WriteSample(1, 0, 5000), cached);
    EXPECT_EQ(WriteSample(0, 1, 20000), cached);
}

TEST_F(TraceFileIoTest, TextLongerThanTheCacheWritesTheCacheOutFirst) {
    jwtest::FreeTestArea(area_);
    area_ = jwtest::NewTestArea(dir_.Path(), 5000);
    area_->ParmValue.WriteInterval = 0;
    OpenFirst();
    ASSERT_EQ(WriteTraceData(area_, "cached\n"), 0);
    EXPECT_EQ(area_->WriteBufferUsed, 7);
    std::string big(6000, 'z');
    ASSERT_EQ(WriteTraceData(area_, big.c_str()), 0);
    EXPECT_EQ(area_->WriteBufferUsed, 0);
    std::string text = ReadFile(area_->TraceFilePath);
    EXPECT_EQ(text.substr(text.size() - 6007), "cached\n" + big);
}

TimeValue testNow{};
void TestClock(TimeValue* now) {
    *now = testNow;
}

TEST_F(TraceFileIoTest, WriteIntervalWritesTheCacheOutWhenTimeHasPassed) {
    testNow = {1000000, 0};
    SysSetClockForTest(TestClock);
    area_->ParmValue.WriteInterval = 30;
    OpenFirst();  // the profile is written out
    const std::size_t onDisk = ReadFile(area_->TraceFilePath).size();
    area_->LastWriteOutTime = 0;  // as after set-up: no write-out yet

    ASSERT_EQ(WriteTraceData(area_, "one\n"), 0);  // an empty cache takes the text
    EXPECT_EQ(ReadFile(area_->TraceFilePath).size(), onDisk);
    ASSERT_EQ(WriteTraceData(area_, "two\n"), 0);  // never written out: now
    EXPECT_EQ(ReadFile(area_->TraceFilePath).size(), onDisk + 4);
    EXPECT_EQ(area_->LastWriteOutTime, 1000000);
    testNow.Seconds += 30;
    ASSERT_EQ(WriteTraceData(area_, "three\n"), 0);  // exactly 30 seconds later: waits
    EXPECT_EQ(ReadFile(area_->TraceFilePath).size(), onDisk + 4);
    testNow.Seconds += 1;
    ASSERT_EQ(WriteTraceData(area_, "four\n"), 0);  // 31 seconds: written out before the text
    EXPECT_EQ(ReadFile(area_->TraceFilePath).size(), onDisk + 4 + 4 + 6);
    EXPECT_EQ(area_->WriteBufferUsed, 5);
    EXPECT_EQ(area_->LastWriteOutTime, 1000031);
    SysSetClockForTest(nullptr);
}

TEST_F(TraceFileIoTest, CloseByAnotherThreadKeepsTheOpenName) {
    OpenFirst();
    const std::uint32_t opener = area_->RealThreadId;
    std::thread other([&] { CloseAndCompressFile(area_, nullptr); });
    other.join();
    std::string name = std::string(Base) + "001.t";
    ASSERT_EQ(ListDir(dir_.Path()), std::vector<std::string>{name});
    std::string text = ReadFile(Path(name));
    EXPECT_NE(text.find("|  Thread id (real) has been changed from " + std::to_string(opener) + " to "),
              std::string::npos);
    EXPECT_NE(text.find("|**   Thread id has been changed after opening trace file.\n"
                        "|**   File extension '.txt' is not set after closing this file.\n"),
              std::string::npos);
}

TEST_F(TraceFileIoTest, WriteFromAnotherThreadIsNotedOnce) {
    OpenFirst();
    std::thread other([&] {
        SetDataToWriteBuffer(area_, "from another thread\n");
        SetDataToWriteBuffer(area_, "again\n");
    });
    other.join();
    FlushTraceDataInBuffer(area_);
    std::string text = ReadFile(area_->TraceFilePath);
    std::string notice = "|\n|----------------------------------------------------------\n"
                         "|  Thread id (real) has been changed from ";
    std::size_t at = text.find(notice);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.find(notice, at + 1), std::string::npos);
    EXPECT_EQ(area_->ThreadChangedFlag, 1);
    EXPECT_NE(text.find("|\nfrom another thread\nagain\n"), std::string::npos);
}

// A writer change while no file is open (closed by a disable or renew
// request, or not yet opened) has nothing to note it in: nothing fails and
// tracing goes on in the next file, in every write mode.
TEST_F(TraceFileIoTest, WriterChangeWithNoFileOpenIsNotAFailure) {
    struct Case {
        const char* name;
        std::uint8_t stream;
        std::uint8_t cache;
    };
    const Case cases[] = {{"stream", 1, 0}, {"no cache", 0, 0}, {"cache", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        area_->ParmValue.WriteStream = c.stream;
        area_->ParmValue.WriteCache = c.cache;
        OpenFirst();
        CloseAndCompressFile(area_, ".f");
        // An enable request handled on another thread opens the next file.
        area_->TraceFileBytes = area_->ParmValue.MaxFileSize + 1;
        area_->RotationAllowedFlag = 1;
        std::thread other([&] {
            EXPECT_EQ(SetDataToWriteBuffer(area_, ""), 0);
            EXPECT_EQ(WriteTraceData(area_, "from another thread\n"), 0);
            EXPECT_TRUE(TraceFileIsOpen(area_));
            EXPECT_EQ(area_->ThreadChangedFlag, 0);
            CloseAndCompressFile(area_, nullptr);
        });
        other.join();
        EXPECT_EQ(area_->FatalErrorFlag, 0);
    }
    std::string text;
    for (const std::string& name : ListDir(dir_.Path())) {
        EXPECT_EQ(name.rfind("jw_apiexit_error", 0), std::string::npos) << name;
        text += ReadFile(dir_.File(name));
    }
    std::size_t written = 0;
    for (std::size_t at = text.find("from another thread\n"); at != std::string::npos;
         at = text.find("from another thread\n", at + 1)) {
        ++written;
    }
    EXPECT_EQ(written, 3u);
    EXPECT_EQ(text.find("has been changed from"), std::string::npos);
}

TEST_F(TraceFileIoTest, MissingDirectoryStopsAllWriting) {
    std::string missing = dir_.File("missing");
    CopyText(area_->TraceDirectory, sizeof area_->TraceDirectory, (missing + "/").c_str());
    {
        jwtest::WorkingDirectory cd(dir_.Path());
        EXPECT_EQ(SetDataToWriteBuffer(area_, ""), -1);
        EXPECT_EQ(area_->FatalErrorFlag, 1);
        EXPECT_EQ(SetDataToWriteBuffer(area_, "more\n"), -1);
        EXPECT_EQ(WriteTraceData(area_, "more\n"), -1);
        EXPECT_EQ(FlushTraceDataInBuffer(area_), -1);
    }
    // The message lands in the current directory's error file.
    std::vector<std::string> files = ListDir(dir_.Path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("jw_apiexit_error_1234_5.txt", 0), 0u);
    std::string message = ReadFile(dir_.File(files[0]));
    EXPECT_NE(message.find("Msg1001: File I/O error. \n  File      : " + missing + "/\n  Operation : opendir\n"),
              std::string::npos)
        << message;
}

TEST_F(TraceFileIoTest, FailedWriteSetsTheFatalErrorFlag) {
    OpenFirst();
    area_->ParmValue.WriteCache = 0;
    int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
    if (full < 0) {
        GTEST_SKIP() << "no /dev/full";
    }
    close(area_->TraceFileDescriptor);
    area_->TraceFileDescriptor = full;
    EXPECT_EQ(WriteTraceData(area_, "lost\n"), -1);
    EXPECT_EQ(area_->FatalErrorFlag, 1);
    EXPECT_EQ(WriteTraceData(area_, "also lost\n"), -1);
    // Closing still renames the file, and writes nothing more into it.
    CloseAndCompressFile(area_, nullptr);
    EXPECT_FALSE(TraceFileIsOpen(area_));
    EXPECT_TRUE(FileExists(Path(std::string(Base) + "001.txt")));
}

// A write with no open file names the bad handle, whatever the last error
// held before, and stops all writing.
TEST_F(TraceFileIoTest, WriteWithoutAnOpenFileNamesABadHandle) {
    struct Case {
        const char* name;
        std::uint8_t stream;
        const char* operation;
    } cases[] = {{"descriptor", 0, "write"}, {"stream", 1, "fputs"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        CommonArea* area = jwtest::NewTestArea(dir.Path());
        area->ParmValue.WriteStream = c.stream;
        area->ParmValue.WriteCache = 0;
        CopyText(area->TraceFilePath, sizeof area->TraceFilePath, dir.File("trace.t").c_str());
        errno = ENOENT;
        EXPECT_EQ(WriteTraceData(area, "lost\n"), -1);
        EXPECT_EQ(area->FatalErrorFlag, 1);
        jwtest::FreeTestArea(area);
        const std::string message = std::string("Msg1001: File I/O error. \n  File      : ") + dir.File("trace.t") +
                                    "\n  Operation : " + c.operation + "\n  Result    : EBADF - Bad file number (" +
                                    std::to_string(EBADF) + ").\n";
        const std::string errors = ReadFile(dir.File("jw_apiexit_error_1234_5.txt"));
        ASSERT_GE(errors.size(), message.size()) << errors;
        EXPECT_EQ(errors.substr(errors.size() - message.size()), message);
    }
}

// Sets or clears the append-only attribute of a file: it can then be
// opened to append to, but not renamed. False where the file system or the
// process's privileges do not allow it.
bool SetAppendOnly(const std::string& path, bool on) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_APPEND_FL) : (flags & ~FS_APPEND_FL);
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return done;
}

// A switch whose closed file to continue cannot be renamed back to its
// open name, while it still stands there (append-only), leaves that number
// and takes the next one: the file is left as it was, the failure named.
TEST_F(TraceFileIoTest, AClosedFileThatCannotBeRenamedBackLeavesItsNumber) {
    OpenFirst();
    const std::string next = Path(std::string(Base) + "002.txt");
    WriteFile(next, "earlier content\n");
    if (!SetAppendOnly(next, true)) {
        GTEST_SKIP() << "the append-only attribute cannot be set here";
    }
    area_->TraceFileBytes = area_->ParmValue.MaxFileSize + 1;
    area_->RotationAllowedFlag = 1;
    EXPECT_EQ(SetDataToWriteBuffer(area_, "-\n"), 0);
    SetAppendOnly(next, false);
    EXPECT_EQ(area_->FatalErrorFlag, 0);
    EXPECT_EQ(std::string(area_->TraceFilePath), Path(std::string(Base) + "003.t"));
    EXPECT_EQ(ReadFile(next), "earlier content\n");
    EXPECT_EQ(jwtest::MessageBodies(Path(ErrorFile)),
              (std::vector<std::string>{"Msg1006: File rename error. ", "  From : " + next,
                                        "  To   : " + Path(std::string(Base) + "002.t") +
                                            "  EPERM - Operation not permitted (" + std::to_string(EPERM) + ")"}));
}

// True when the calling process has no child at all, running or ended.
bool NoChildLeft() {
    errno = 0;
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

TEST_F(TraceFileIoTest, CompressCommandGetsThePathOfTheRenamedFileAsOneArgumentInEveryForm) {
    // Program names that would run commands if a shell parsed the path.
    struct Case {
        const char* program;
        const char* operand;  // what the command is given in place of the path
        const char* suffix;   // what the command adds to the path in the same word
    };
    const Case cases[] = {
        {"a'b$(touch PWNED);c", "$", ""},
        {"x$(touch${IFS}PWNED)'`touch${IFS}TICKED`\";y", "$", ""},
        {"x$(touch${IFS}PWNED)'`touch${IFS}TICKED`\";y", "\"$\"", ""},
        {"x$(touch${IFS}PWNED)'`touch${IFS}TICKED`\";y", "'$'", ""},
        {"x$(touch${IFS}PWNED)'`touch${IFS}TICKED`\";y", "\"$.gz\"", ".gz"},
        {"it's \"quoted\" ; `x` $HOME", "'$'", ""},
        // A backslash before the "$" goes with it; an escaped quote opens
        // nothing.
        {"x$(touch${IFS}PWNED)", "\\$", ""},
        {"x$(touch${IFS}PWNED)", "$\\\"", "\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " with " + c.operand);
        TempDir dir;
        CommonArea* area = jwtest::NewTestArea(dir.Path());
        CopyText(area->ProcessName, sizeof area->ProcessName, c.program);
        area->ParmValue.CompressFileSizeThreshold = 1;
        // Each argument in angle brackets: two arguments would show as two.
        const std::string out = dir.File("args.out");
        const std::string command = "printf '<%s>' " + std::string(c.operand) + " > " + out;
        CopyText(area->ParmValue.CompressCommand, sizeof area->ParmValue.CompressCommand, command.c_str());
        ASSERT_EQ(SetDataToWriteBuffer(area, ""), 0);
        CloseAndCompressFile(area, nullptr);
        EXPECT_TRUE(NoChildLeft());
        const std::string expected = dir.File("jw_QM1_" + std::string(c.program) + "_1234_5_001.txt.txt");
        EXPECT_EQ(WaitForFile(out), "<" + expected + c.suffix + ">");
        EXPECT_TRUE(FileExists(expected));
        for (const char* mark : {"PWNED", "TICKED"}) {
            EXPECT_FALSE(FileExists(dir.File(mark))) << mark;
            EXPECT_FALSE(FileExists(mark)) << mark;
        }
        jwtest::FreeTestArea(area);
    }
}

TEST_F(TraceFileIoTest, ACompressCommandThatSleepsDoesNotHoldUpTheClose) {
    area_->ParmValue.CompressFileSizeThreshold = 1;
    CopyText(area_->ParmValue.CompressCommand, sizeof area_->ParmValue.CompressCommand,
             "sleep 30; gzip $");
    OpenFirst();
    const auto start = std::chrono::steady_clock::now();
    CloseAndCompressFile(area_, nullptr);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(NoChildLeft());
    EXPECT_TRUE(FileExists(Path(std::string(Base) + "001.txt.txt")));
}

// The error file of the test area's process and thread; "" when there is
// none.
std::string ErrorFileText(const TempDir& dir) {
    return ReadFile(dir.File("jw_apiexit_error_1234_5.txt"));
}

// The command starts with nothing of what the application holds: a
// listening socket and a file opened without close-on-exec, signals it
// ignores (SIGINT and SIGQUIT too, which a shell's "&" would ignore) and a
// signal it blocks.
TEST_F(TraceFileIoTest, CompressCommandInheritsNoDescriptorIgnoredOrBlockedSignal) {
    const int listening = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listening, 1), 0);
    const int file = open("/dev/null", O_RDONLY);
    ASSERT_GE(file, 0);
    const int ignored[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before[4] {};
    for (int i = 0; i < 4; ++i) {
        sigaction(ignored[i], &ignore, &before[i]);
    }
    sigset_t blocked;
    sigset_t previousMask;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &blocked, &previousMask);

    area_->ParmValue.CompressFileSizeThreshold = 1;
    // ls lists its own descriptors with the one it reads the list through;
    // grep shows its own signal masks.
    CopyText(area_->ParmValue.CompressCommand, sizeof area_->ParmValue.CompressCommand,
             "ls /proc/self/fd > $.fds; grep -E '^Sig(Ign|Blk)' /proc/self/status > $.sig");
    OpenFirst();
    CloseAndCompressFile(area_, nullptr);

    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    for (int i = 0; i < 4; ++i) {
        sigaction(ignored[i], &before[i], nullptr);
    }
    close(file);
    close(listening);
    EXPECT_TRUE(NoChildLeft());
    const std::string path = Path(std::string(Base) + "001.txt.txt");
    EXPECT_EQ(WaitForFile(path + ".sig"), "SigBlk:\t0000000000000000\nSigIgn:\t0000000000000000\n");
    EXPECT_EQ(WaitForFile(path + ".fds"), "0\n1\n2\n3\n");
    EXPECT_EQ(ErrorFileText(dir_), "");
}

// A shell that cannot be started (an environment entry longer than the
// system passes on) is reported with the command and the system's error;
// the file keeps the name it was given for the command.
TEST_F(TraceFileIoTest, ACompressCommandThatCannotStartIsReported) {
    area_->ParmValue.CompressFileSizeThreshold = 1;
    CopyText(area_->ParmValue.CompressCommand, sizeof area_->ParmValue.CompressCommand, "touch $.ran");
    OpenFirst();
    ASSERT_EQ(setenv("JW_TOO_LONG_FOR_EXEC", std::string(256 * 1024, 'x').c_str(), 1), 0);
    CloseAndCompressFile(area_, nullptr);
    unsetenv("JW_TOO_LONG_FOR_EXEC");
    EXPECT_TRUE(NoChildLeft());
    const std::string path = Path(std::string(Base) + "001.txt.txt");
    EXPECT_TRUE(FileExists(path));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(FileExists(path + ".ran"));
    EXPECT_NE(ErrorFileText(dir_).find("Msg1002: System call error.  Function : touch \"${1}\".ran   Result : "
                                       "E2BIG - Argument list too long (" +
                                       std::to_string(E2BIG) + ")."),
              std::string::npos)
        << ErrorFileText(dir_);
}

TEST_F(TraceFileIoTest, SmallFileIsNotCompressed) {
    area_->ParmValue.CompressFileSizeThreshold = 100000;
    CopyText(area_->ParmValue.CompressCommand, sizeof area_->ParmValue.CompressCommand, "touch $.ran");
    OpenFirst();
    CloseAndCompressFile(area_, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ListDir(dir_.Path()), std::vector<std::string>{std::string(Base) + "001.txt"});
}

TEST_F(TraceFileIoTest, CommandTooLongIsNotRunAtAll) {
    area_->ParmValue.CompressFileSizeThreshold = 1;
    // Short enough to be a setting, too long once each "$" in single
    // quotes has become the quoted reference to the path.
    std::string command = "touch " + Path("ran") + " '" + std::string(120, '$') + "'";
    CopyText(area_->ParmValue.CompressCommand, sizeof area_->ParmValue.CompressCommand, command.c_str());
    OpenFirst();
    CloseAndCompressFile(area_, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(FileExists(Path("ran")));
    EXPECT_NE(ErrorFileText(dir_).find("Msg1002: System call error."), std::string::npos);
    // The command is refused before the rename: the file keeps its name.
    EXPECT_TRUE(FileExists(Path(std::string(Base) + "001.txt")));
    EXPECT_FALSE(FileExists(Path(std::string(Base) + "001.txt.txt")));
}

// The process's record of the numbers given up (handed to the compression
// command, or found full): each name's highest number, for the first 64
// names; a later name's number raises the first name's, and every name
// not recorded shares the highest number of all, so that none of theirs
// is named again either. A forked child starts its own record.
TEST(GivenUpNumberRecordTest, EachNameHasItsHighestNumberAndLaterNamesShareOne) {
    RestartHandedNumberRecord();
    const auto name = [](int i) { return "/trace/jw_QM1_prog_1234_" + std::to_string(i) + "_"; };
    const auto giveUp = [&](int i, std::int32_t number) {
        char path[64];
        std::snprintf(path, sizeof path, "%s%03d.t", name(i).c_str(), number);
        RecordGivenUpNumber(path, number);
    };
    for (int i = 1; i <= 64; ++i) {
        giveUp(i, 2 * i);
        giveUp(i, i);
    }
    EXPECT_EQ(LastGivenUpNumber("/trace/jw_QM1_prog_1234_1"), 0) << "a name is matched whole";
    EXPECT_EQ(LastGivenUpNumber(name(65).c_str()), 0) << "a name not recorded while the record has room";
    giveUp(65, 7);
    giveUp(66, 1234);
    giveUp(65, 9);
    for (int i = 2; i <= 64; ++i) {
        EXPECT_EQ(LastGivenUpNumber(name(i).c_str()), 2 * i) << name(i);
    }
    for (int i : {1, 65, 66, 67}) {
        EXPECT_EQ(LastGivenUpNumber(name(i).c_str()), 1234) << name(i);
    }
    const pid_t child = fork();
    if (child == 0) {
        _exit(LastGivenUpNumber(name(2).c_str()) == 0 && LastGivenUpNumber(name(65).c_str()) == 0 ? 0 : 1);
    }
    EXPECT_EQ(jwtest::WaitForChild(child), 0) << "the child saw its parent's record";
    EXPECT_EQ(LastGivenUpNumber(name(2).c_str()), 4);
    RestartHandedNumberRecord();
    EXPECT_EQ(LastGivenUpNumber(name(2).c_str()), 0);
    EXPECT_EQ(LastGivenUpNumber(name(65).c_str()), 0);
}

// Both records kept for the process (the numbers given up, the names
// named as refused) in forked children whose first threads record at once,
// many times over: each thread's entry is kept, and the child takes no
// entry of its parent's for its own.
TEST(ProcessRecordTest, AForkedChildsFirstThreadsAtOnceKeepWhatTheyRecord) {
    // Four threads, or two where the process may run on fewer processors:
    // they wait spinning.
    cpu_set_t processors;
    CPU_ZERO(&processors);
    const int childThreads =
        sched_getaffinity(0, sizeof processors, &processors) == 0 && CPU_COUNT(&processors) >= 4 ? 4 : 2;
    constexpr std::int32_t Number = 7;
    constexpr int Parents = 100;  // the parent's name
    const auto name = [](int i) { return "/trace/jw_QM1_prog_1234_" + std::to_string(i) + "_"; };
    const auto path = [&](int i) { return name(i) + "007.t"; };
    struct Record {
        const char* what;
        int forks;  // a tenth of it under an emulator, whose forks are slow
        // Records the entry of name i with the number: whether the record
        // took it as new (a refusal to name).
        std::function<bool(int, std::int32_t)> record;
        // Whether the record holds the entry of name i with the number.
        std::function<bool(int, std::int32_t)> holds;
    };
    CommonArea* area = nullptr;
    const Record records[] = {
        {"numbers given up", 800,
         [&](int i, std::int32_t number) {
             RecordGivenUpNumber(path(i).c_str(), number);
             return true;
         },
         [&](int i, std::int32_t number) { return LastGivenUpNumber(name(i).c_str()) == number; }},
        {"refusals named", 100, [&](int i, std::int32_t) { return ClaimRefusalNaming(area, path(i).c_str(), "open"); },
         [&](int i, std::int32_t) { return !RefusalStillToName(path(i).c_str(), "open"); }},
    };
    for (const Record& r : records) {
        SCOPED_TRACE(r.what);
        RestartHandedNumberRecord();
        RestartRefusalRecord();
        int lost = 0;
        const int forks = jwtest::UnderEmulator() ? r.forks / 10 : r.forks;
        for (int fork = 0; fork < forks; ++fork) {
            const pid_t child = ::fork();
            if (child == 0) {
                // The threads wait for the last one to start, then all
                // record at once, this one with them: they wait spinning,
                // so as to start within a few instructions of each other.
                std::atomic<int> started{0};
                std::atomic<bool> taken{true};
                const auto recordAtOnce = [&](int i) {
                    started.fetch_add(1);
                    while (started.load() < childThreads) {
                    }
                    if (!r.record(i, Number)) {
                        taken.store(false);
                    }
                };
                std::vector<std::thread> threads;
                for (int i = 1; i < childThreads; ++i) {
                    threads.emplace_back(recordAtOnce, i);
                }
                recordAtOnce(0);
                for (std::thread& thread : threads) {
                    thread.join();
                }
                bool kept = taken.load();
                for (int i = 0; i < childThreads; ++i) {
                    kept = kept && r.holds(i, Number);
                }
                _exit(kept ? 0 : 1);
            }
            lost += jwtest::WaitForChild(child) == 0 ? 0 : 1;
        }
        EXPECT_EQ(lost, 0) << "children that lost an entry";
        // An entry of the parent's: a child's record does not hold it, and
        // takes the child's own entry of that name as new.
        r.record(Parents, Number + 2);
        const pid_t child = ::fork();
        if (child == 0) {
            _exit(!r.holds(Parents, Number + 2) && r.record(Parents, Number) && r.holds(Parents, Number) ? 0 : 1);
        }
        EXPECT_EQ(jwtest::WaitForChild(child), 0) << "the child took its parent's entry for its own";
        EXPECT_TRUE(r.holds(Parents, Number + 2));
    }
    RestartHandedNumberRecord();
    RestartRefusalRecord();
}

TEST(QuoteForShellTest, QuotesForThePosixShell) {
    struct Case {
        const char* text;
        const char* quoted;
    };
    const Case cases[] = {
        {"plain", "'plain'"},
        {"", "''"},
        {"it's", "'it'\\''s'"},
        {"$(x);`y` \"z\"", "'$(x);`y` \"z\"'"},
    };
    for (const Case& c : cases) {
        char out[64];
        ASSERT_GE(QuoteForShell(out, sizeof out, c.text), 0);
        EXPECT_STREQ(out, c.quoted);
    }
    char small[5];
    EXPECT_EQ(QuoteForShell(small, sizeof small, "abcd"), -1);
}

}  // namespace
