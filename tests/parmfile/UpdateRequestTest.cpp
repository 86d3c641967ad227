// Update requests: the request files, which of them decides, and the
// enable, disable and renew actions on a running area.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>
#include <sys/stat.h>

#include "ParmTestSupport.h"
#include "aextCommon.h"
#include "aextParmFile.h"
#include "aextTraceFileIo.h"
#include "jwtest.h"

namespace {

using parmtest::ExitData;
using parmtest::Lines;

constexpr std::time_t T = 1600000000;  // request file times are T + n
constexpr const char* AllFile = "signal_all_all.set";
constexpr const char* ContextFile = "signal_1234_5.set";
constexpr const char* Base = "jw_QM1_testprog_1234_5_";

std::string ProcessFile() {
    return "signal_" + std::to_string(SysGetProcessId()) + "_all.set";
}

std::string ThreadFile() {
    return "signal_" + std::to_string(SysGetProcessId()) + "_" + std::to_string(GetRealThreadId()) + ".set";
}

// The notice lines of a message record, time masked.
std::string Notice(const std::string& text) {
    return Lines({"|", "|", "|  *** " + text + " ***  [TIME]", "|"});
}

constexpr std::int64_t RenewSize = 0;
constexpr std::int64_t DisableSize = 15;
constexpr std::int64_t EnableSize = 25;

class UpdateRequest : public ::testing::Test {
protected:
    void SetUp() override { area_ = jwtest::NewTestArea(dir_.Path()); }
    void TearDown() override { jwtest::FreeTestArea(area_); }

    void Request(const std::string& name, std::int64_t size, std::time_t when) {
        jwtest::WriteFile(dir_.File(name), std::string(static_cast<std::size_t>(size), 'x'));
        parmtest::SetModificationTime(dir_.File(name), when);
    }
    void Seek() {
        std::string data = ExitData(dir_.Path());
        SeekUpdateRequestFiles(data.c_str(), area_);
    }
    // Opens the first trace file and counts one call, as a running exit has.
    void StartTracing() {
        ASSERT_EQ(SetDataToWriteBuffer(area_, ""), 0);
        std::int32_t ok = 0;
        SummaryCounterPair& put = area_->SummaryCounters[RowPut];
        IncrementResultCount(area_, 9, &ok, &ok, &put.Cumulative, &put.Interval, 1, 1000, 0, 0);
        area_->RotationAllowedFlag = 0;
    }
    // The trace files of the directory.
    std::vector<std::string> TraceFiles() {
        std::vector<std::string> files;
        for (const std::string& name : jwtest::ListDir(dir_.Path())) {
            if (name.rfind(Base, 0) == 0) {
                files.push_back(name.substr(std::strlen(Base)));
            }
        }
        return files;
    }
    std::string TraceText(const std::string& suffix) {
        return jwtest::MaskTimes(jwtest::ReadFile(dir_.File(Base + suffix)));
    }

    jwtest::TempDir dir_;
    CommonArea* area_ = nullptr;
};

TEST_F(UpdateRequest, KindBySize) {
    struct Case {
        std::int64_t size;
        int request;
    };
    const Case cases[] = {{0, 3}, {9, 3}, {10, 2}, {19, 2}, {20, 1}, {1000, 1}};
    std::time_t when = T;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Request(AllFile, c.size, ++when);
        EXPECT_EQ(CheckUpdateRequestFileExistence(area_, 0, 0), c.request);
        EXPECT_EQ(area_->NewestRequestTime, when);
        // Seen: the same time, or an older one, is no request.
        EXPECT_EQ(CheckUpdateRequestFileExistence(area_, 0, 0), 0);
        parmtest::SetModificationTime(dir_.File(AllFile), when - 1);
        EXPECT_EQ(CheckUpdateRequestFileExistence(area_, 0, 0), 0);
        EXPECT_EQ(area_->NewestRequestTime, when);
    }
    std::remove(dir_.File(AllFile).c_str());
    EXPECT_EQ(CheckUpdateRequestFileExistence(area_, 0, 0), 0);
}

TEST_F(UpdateRequest, FileNamesOfProcessAndThread) {
    EXPECT_EQ(CheckUpdateRequestFileExistence(area_, 77, 0), 0);
    Request("signal_77_all.set", DisableSize, T + 1);
    EXPECT_EQ(CheckUpdateRequestFileExistence(area_, 77, 8), 0);
    EXPECT_EQ(CheckUpdateRequestFileExistence(area_, 0, 8), 0);
    EXPECT_EQ(CheckUpdateRequestFileExistence(area_, 77, 0), 2);
    Request("signal_77_8.set", EnableSize, T + 2);
    EXPECT_EQ(CheckUpdateRequestFileExistence(area_, 77, 8), 1);
    Request(AllFile, RenewSize, T + 3);
    EXPECT_EQ(CheckUpdateRequestFileExistence(area_, 0, 8), 3);
}

TEST_F(UpdateRequest, NewestFileDecidesAndTheMostGeneralOnATie) {
    struct Case {
        const char* title;
        std::vector<std::pair<std::string, std::pair<std::int64_t, std::time_t>>> files;
        std::uint8_t active;  // after the look: disabled (0) or the enable ignored (1)
    };
    const Case cases[] = {
        {"all processes newer", {{AllFile, {DisableSize, T + 5}}, {ProcessFile(), {EnableSize, T + 3}}}, 0},
        {"same time", {{AllFile, {DisableSize, T + 5}}, {ProcessFile(), {EnableSize, T + 5}}}, 0},
        {"process newer", {{AllFile, {DisableSize, T + 3}}, {ProcessFile(), {EnableSize, T + 5}}}, 1},
        {"thread newer", {{ProcessFile(), {DisableSize, T + 3}}, {ThreadFile(), {EnableSize, T + 4}}}, 1},
        {"context newest", {{ThreadFile(), {EnableSize, T + 4}}, {ContextFile, {DisableSize, T + 6}}}, 0},
        {"context same time", {{AllFile, {EnableSize, T + 6}}, {ContextFile, {DisableSize, T + 6}}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        jwtest::TempDir dir;
        CommonArea* area = jwtest::NewTestArea(dir.Path());
        ASSERT_EQ(SetDataToWriteBuffer(area, ""), 0);
        for (const auto& file : c.files) {
            jwtest::WriteFile(dir.File(file.first), std::string(static_cast<std::size_t>(file.second.first), 'x'));
            parmtest::SetModificationTime(dir.File(file.first), file.second.second);
        }
        std::string data = ExitData(dir.Path());
        SeekUpdateRequestFiles(data.c_str(), area);
        EXPECT_EQ(area->TraceActiveFlag, c.active);
        EXPECT_EQ(TraceFileIsOpen(area), c.active == 1);
        jwtest::FreeTestArea(area);
    }
}

TEST_F(UpdateRequest, FilePresentAtSetUpIsNotActedOn) {
    StartTracing();
    Request(ThreadFile(), DisableSize, T + 1);
    SeekUpdateRequestFiles(nullptr, area_);
    EXPECT_EQ(area_->NewestRequestTime, T + 1);
    Seek();
    EXPECT_EQ(area_->TraceActiveFlag, 1);
    EXPECT_EQ(TraceFiles(), (std::vector<std::string>{"001.t"}));
    // Until its time changes.
    parmtest::SetModificationTime(dir_.File(ThreadFile()), T + 2);
    Seek();
    EXPECT_EQ(area_->TraceActiveFlag, 0);
}

TEST_F(UpdateRequest, DisableAndEnable) {
    area_->DebugFlag = 1;
    StartTracing();
    Request(AllFile, DisableSize, T + 1);
    Seek();
    EXPECT_EQ(area_->TraceActiveFlag, 0);
    EXPECT_FALSE(TraceFileIsOpen(area_));
    EXPECT_EQ(TraceFiles(), (std::vector<std::string>{"001.txt.f"}));
    // The notice, then the call summary of the closed file.
    std::string closed = TraceText("001.txt.f");
    std::size_t notice = closed.find(Notice("Disabled"));
    ASSERT_NE(notice, std::string::npos) << closed;
    EXPECT_NE(closed.find("|Call summary - [TIME]", notice), std::string::npos) << closed;

    // Disabling again while off does nothing.
    Request(AllFile, DisableSize, T + 2);
    Seek();
    EXPECT_EQ(TraceFiles(), (std::vector<std::string>{"001.txt.f"}));

    // Enabling opens a new file, profile first, then the notice.
    Request(AllFile, EnableSize, T + 3);
    Seek();
    EXPECT_EQ(area_->TraceActiveFlag, 1);
    EXPECT_EQ(area_->RotationAllowedFlag, 0);
    ASSERT_TRUE(TraceFileIsOpen(area_));
    ASSERT_EQ(FlushTraceDataInBuffer(area_), 0);
    EXPECT_EQ(TraceFiles(), (std::vector<std::string>{"001.txt.f", "002.t"}));
    std::string opened = TraceText("002.t");
    ASSERT_GE(opened.size(), Notice("Enabled").size());
    EXPECT_EQ(opened.substr(opened.size() - Notice("Enabled").size()), Notice("Enabled")) << opened;

    // An enable while on does nothing, and is not acted on later either.
    Request(ProcessFile(), EnableSize, T + 4);
    Seek();
    Request(ContextFile, DisableSize, T + 5);
    Seek();
    EXPECT_EQ(area_->TraceActiveFlag, 0);
    Seek();
    EXPECT_EQ(area_->TraceActiveFlag, 0);
    EXPECT_EQ(TraceFiles(), (std::vector<std::string>{"001.txt.f", "002.txt.f"}));

    std::string debugText;
    for (const std::string& name : jwtest::ListDir(dir_.Path())) {
        if (name.rfind("jw_apiexit_debug_", 0) == 0) {
            debugText += jwtest::ReadFile(dir_.File(name));
        }
    }
    EXPECT_NE(debugText.find("Disable trace"), std::string::npos);
    EXPECT_NE(debugText.find("Enable trace"), std::string::npos);
}

// A request written as a shell's redirection, cp or an editor write it:
// the file is made empty first and filled a moment later, mostly within the
// same second. The look between the two, and the look at set-up, must not
// cost the request its effect.
TEST_F(UpdateRequest, ARequestIsDecidedOnlyOnceItsFileIsWhole) {
    struct Case {
        const char* title;
        bool madeBeforeSetUp;  // the empty file stands when the area is set up
        std::int64_t filled;   // the size written into it in the same second
        std::uint8_t active;   // after the look that follows the write
    };
    const Case cases[] = {
        {"disable caught between its create and its write", false, DisableSize, 0},
        {"disable made as the area was set up", true, DisableSize, 0},
        {"enable of a traced area: nothing", false, EnableSize, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The steps must fall within one second of the clock: retried
        // until they do.
        bool oneSecond = false;
        for (int attempt = 0; attempt < 5 && !oneSecond; ++attempt) {
            jwtest::TempDir dir;
            CommonArea* area = jwtest::NewTestArea(dir.Path());
            std::string data = ExitData(dir.Path());
            std::string request = dir.File(AllFile);
            const std::time_t now = std::time(nullptr);
            if (c.madeBeforeSetUp) {
                jwtest::WriteFile(request, "");
                parmtest::SetModificationTime(request, now);
            }
            SeekUpdateRequestFiles(nullptr, area);
            ASSERT_EQ(SetDataToWriteBuffer(area, ""), 0);
            jwtest::WriteFile(request, "");
            parmtest::SetModificationTime(request, now);
            SeekUpdateRequestFiles(data.c_str(), area);
            // The empty file is no renew yet: the trace file stays open.
            EXPECT_EQ(area->TraceActiveFlag, 1);
            EXPECT_TRUE(TraceFileIsOpen(area));
            jwtest::WriteFile(request, std::string(static_cast<std::size_t>(c.filled), 'x'));
            parmtest::SetModificationTime(request, now);
            SeekUpdateRequestFiles(data.c_str(), area);
            oneSecond = std::time(nullptr) == now;
            if (oneSecond) {
                EXPECT_EQ(area->TraceActiveFlag, c.active);
                EXPECT_EQ(TraceFileIsOpen(area), c.active == 1);
                std::vector<std::string> files;
                for (const std::string& name : jwtest::ListDir(dir.Path())) {
                    if (name.rfind("jw_", 0) == 0 && name.find("_error_") == std::string::npos) {
                        files.push_back(name);
                    }
                }
                // One file only: no renew closed the first and opened another.
                EXPECT_EQ(files.size(), 1U);
            }
            jwtest::FreeTestArea(area);
        }
        EXPECT_TRUE(oneSecond) << "the steps never fell within one second";
    }
}

TEST_F(UpdateRequest, AFileWrittenAgainWithinTheSecondOfTheNewestCounts) {
    StartTracing();
    Request(AllFile, DisableSize, T + 1);
    Seek();
    EXPECT_EQ(area_->TraceActiveFlag, 0);
    // The same file, the same second, another size: a new request.
    Request(AllFile, EnableSize, T + 1);
    Seek();
    EXPECT_EQ(area_->TraceActiveFlag, 1);
    // Another file of the newest second: nothing at its first look, as
    // two requests made in one second count once.
    Request(ContextFile, DisableSize, T + 1);
    Seek();
    EXPECT_EQ(area_->TraceActiveFlag, 1);
    // That file written again within the second: it counts.
    Request(ContextFile, DisableSize + 1, T + 1);
    Seek();
    EXPECT_EQ(area_->TraceActiveFlag, 0);
}

struct RenewCase {
    const char* title;
    std::uint8_t exitKind;
    bool tracingBefore;
    const char* parmFile;
    std::vector<std::string> files;  // trace files after the renew
    const char* newFile;             // the file with the renew notice, or null
    const char* notice;
    std::uint8_t active;
    bool open;
};

TEST_F(UpdateRequest, Renew) {
    const RenewCase cases[] = {
        {"traced on", ExitKindApi, true, "ShowParsedData=no\n", {"001.txt.f", "002.t"}, "002.t",
         "Enabled for renew", 1, true},
        {"ExecFlag no with empty file", ExitKindApi, true, "ExecFlag=no\nCreateEmptyFile=yes\n",
         {"001.txt.f", "002.txt"}, "002.txt", "ExecFlag=no or ExecFlag=env is set in parameter file.", 0, false},
        {"ExecFlag no without empty file", ExitKindApi, true, "ExecFlag=no\nCreateEmptyFile=no\n", {"001.txt.f"},
         nullptr, nullptr, 0, false},
        {"program not in the list", ExitKindApi, true, "TargetProcess=otherprog\n", {"001.txt.f", "002.txt"},
         "002.txt", "Process name testprog is not in target process name list.", 0, false},
        {"channel exit ignores the program lists", ExitKindChannel, true,
         "TargetProcess=otherprog\nExcludeProcess=testprog\n", {"001.txt.f", "002.t"}, "002.t", "Enabled for renew",
         1, true},
        {"off before", ExitKindApi, false, "ExecFlag=yes\n", {"001.t"}, "001.t", "Enabled for renew", 1, true},
    };
    for (const RenewCase& c : cases) {
        SCOPED_TRACE(c.title);
        jwtest::FreeTestArea(area_);
        jwtest::TempDir dir;
        area_ = jwtest::NewTestArea(dir.Path());
        area_->ExitKind = c.exitKind;
        if (c.tracingBefore) {
            StartTracing();
        } else {
            area_->TraceActiveFlag = 0;
        }
        jwtest::WriteFile(dir.File("jw.def"), c.parmFile);
        jwtest::WriteFile(dir.File(AllFile), "");
        parmtest::SetModificationTime(dir.File(AllFile), T + 1);
        std::string data = ExitData(dir.Path());
        SeekUpdateRequestFiles(data.c_str(), area_);

        EXPECT_EQ(area_->TraceActiveFlag, c.active);
        EXPECT_EQ(TraceFileIsOpen(area_), c.open);
        EXPECT_EQ(area_->RotationAllowedFlag, 0);
        std::vector<std::string> files;
        for (const std::string& name : jwtest::ListDir(dir.Path())) {
            if (name.rfind(Base, 0) == 0) {
                files.push_back(name.substr(std::strlen(Base)));
            }
        }
        EXPECT_EQ(files, c.files);
        if (c.tracingBefore) {
            std::string closed = jwtest::MaskTimes(jwtest::ReadFile(dir.File(std::string(Base) + "001.txt.f")));
            EXPECT_NE(closed.find(Notice("Disabled for renew")), std::string::npos) << closed;
        }
        if (c.newFile != nullptr) {
            // Written out at once (or closed): the notice is in the file.
            std::string renewed = jwtest::MaskTimes(jwtest::ReadFile(dir.File(std::string(Base) + c.newFile)));
            EXPECT_NE(renewed.find(Notice(c.notice)), std::string::npos) << renewed;
        }
        if (c.exitKind == ExitKindChannel) {
            EXPECT_EQ(area_->ParmValue.TargetProcessCount, 0);
            EXPECT_EQ(area_->ParmValue.ExcludeProcessCount, 0);
        }
    }
}

TEST_F(UpdateRequest, RenewKeepsBufferSizeAndDisplayRanges) {
    StartTracing();
    auto ranges = std::make_unique<CodeRangeMap>(area_->CodeRange);
    jwtest::WriteFile(dir_.File("jw.def"),
                      "WriteBufferSize=50000\nShowHexCharCcsid=1208\nMaxFileSize=3000000\nWriteInterval=5\n"
                      "ShowSummaryOnly=maybe\n");
    Request(ContextFile, 9, T + 1);
    Seek();
    EXPECT_EQ(area_->ParmValue.WriteBufferSize, 10000);
    EXPECT_EQ(area_->ParmValue.ShowHexCharCcsid, 1208);
    EXPECT_EQ(area_->ParmValue.MaxFileSize, 3000000);
    EXPECT_EQ(area_->ParmValue.WriteInterval, 5);
    EXPECT_EQ(std::memcmp(&area_->CodeRange, ranges.get(), sizeof(CodeRangeMap)), 0);
    // The bad line is reported in the area's error file.
    EXPECT_EQ(parmtest::MessageBodies(dir_.File(parmtest::AreaErrorFile)),
              (std::vector<std::string>{"Msg2008: Invalid parameter was found in " + dir_.File("jw.def") +
                                            " file.  (This message might be put to a message file in another "
                                            "directory.)",
                                        "Msg2009:   Line : 5   Parameter : ShowSummaryOnly=maybe"}));
    // The trace goes on in the new file, through the old buffer.
    EXPECT_EQ(TraceFiles(), (std::vector<std::string>{"001.txt.f", "002.t"}));
    std::string text(9000, 'x');
    text += "\n";
    EXPECT_EQ(WriteTraceData(area_, text.c_str()), 0);
    EXPECT_EQ(WriteTraceData(area_, text.c_str()), 0);
    EXPECT_LT(area_->WriteBufferUsed, 10000);
}

// A renew reads the parameter file under the rule of every read: one that
// others can write is not read at all, and the defaults replace the
// settings that the area had.
TEST_F(UpdateRequest, RenewObeysNoFileThatOthersCanWrite) {
    StartTracing();
    area_->ParmValue.WriteInterval = 5;
    jwtest::WriteFile(dir_.File("jw.def"), "ShowSummaryOnly=yes\nWriteInterval=7\n");
    ASSERT_EQ(chmod(dir_.File("jw.def").c_str(), 0666), 0);
    Request(ContextFile, 9, T + 1);
    Seek();
    EXPECT_EQ(area_->ParmValue.ShowSummaryOnly, 0);
    EXPECT_EQ(area_->ParmValue.WriteInterval, 30);
    EXPECT_STREQ(area_->ParmValue.ParmFilePath, "");
    EXPECT_EQ(parmtest::MessageBodies(dir_.File(parmtest::AreaErrorFile)),
              parmtest::RefusedFileMessage(dir_.File("jw.def"), "a file that others can write"));
    EXPECT_EQ(TraceFiles(), (std::vector<std::string>{"001.txt.f", "002.t"}));
}

}  // namespace

// A request counts only under the rule of the parameter file, judged by the
// name itself: another file under a request's name (one that others can
// write, one with a second name, a symbolic link, another user's) is
// ignored, whatever its size and time, and the error file names it once,
// however often the exit looks.
struct RefusedRequest {
    const char* what;
    const char* reason;
    bool otherUser;  // needs a user to give the file to
    std::function<void(const jwtest::TempDir& dir, const std::string& name, const jwtest::TempDir& elsewhere)> plant;
};

TEST_F(UpdateRequest, OnlyARequestThatTheParameterFileRuleObeysCounts) {
    const RefusedRequest cases[] = {
        {"others may write it", "a file that others can write", false,
         [](const jwtest::TempDir& dir, const std::string& name, const jwtest::TempDir&) {
             ASSERT_EQ(chmod(dir.File(name).c_str(), 0666), 0);
         }},
        {"it has a second name", "a file with a second name", false,
         [](const jwtest::TempDir& dir, const std::string& name, const jwtest::TempDir& elsewhere) {
             ASSERT_EQ(link(dir.File(name).c_str(), elsewhere.File(name).c_str()), 0);
         }},
        {"a symbolic link to the user's request elsewhere", "a symbolic link", false,
         [](const jwtest::TempDir& dir, const std::string& name, const jwtest::TempDir& elsewhere) {
             ASSERT_EQ(rename(dir.File(name).c_str(), elsewhere.File(name).c_str()), 0);
             ASSERT_EQ(symlink(elsewhere.File(name).c_str(), dir.File(name).c_str()), 0);
         }},
        {"another user's", "another user's file", true,
         [](const jwtest::TempDir& dir, const std::string& name, const jwtest::TempDir&) {
             ASSERT_TRUE(jwtest::GiveToOtherUser(dir.File(name)));
         }},
        // Root's own, which root's process obeys only where no other user
        // can rename a file of root's to a request's name.
        {"root's in a directory of another user's", "in a directory where others can move root's files", true,
         [](const jwtest::TempDir& dir, const std::string&, const jwtest::TempDir&) {
             ASSERT_TRUE(jwtest::GiveToOtherUser(dir.Path()));
         }},
        {"root's in a directory of root's that others may write", "in a directory where others can move root's files",
         true,
         [](const jwtest::TempDir& dir, const std::string&, const jwtest::TempDir&) {
             ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
         }},
        {"root's that its group may write", "a file that its group can write", true,
         [](const jwtest::TempDir& dir, const std::string& name, const jwtest::TempDir&) {
             ASSERT_EQ(chmod(dir.File(name).c_str(), 0664), 0);
         }},
    };
    for (const RefusedRequest& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherUser && !jwtest::CanGiveFilesAway()) {
            std::printf("skipped: %s (%s)\n", c.what, jwtest::NoOtherUser);
            continue;
        }
        jwtest::TempDir dir;
        jwtest::TempDir elsewhere;
        CommonArea* area = jwtest::NewTestArea(dir.Path());
        ASSERT_EQ(SetDataToWriteBuffer(area, ""), 0);
        area->RotationAllowedFlag = 0;
        const std::string exitData = ExitData(dir.Path());
        for (const std::string& name : {std::string(AllFile), ProcessFile(), ThreadFile(), std::string(ContextFile)}) {
            jwtest::WriteFile(dir.File(name), std::string(DisableSize, 'x'));
            parmtest::SetModificationTime(dir.File(name), T + 1);
            c.plant(dir, name, elsewhere);
        }
        for (int look = 0; look < 2; ++look) {
            SeekUpdateRequestFiles(exitData.c_str(), area);
            EXPECT_EQ(area->TraceActiveFlag, 1);
            EXPECT_EQ(area->NewestRequestTime, 0);
        }
        std::vector<std::string> expected;
        for (const std::string& name : {std::string(AllFile), ProcessFile(), ThreadFile(), std::string(ContextFile)}) {
            for (const std::string& line : jwtest::RefusedFileMessage(dir.File(name), c.reason, "update request")) {
                expected.push_back(line);
            }
        }
        EXPECT_EQ(parmtest::MessageBodies(dir.File(parmtest::AreaErrorFile)), expected);
        EXPECT_TRUE(TraceFileIsOpen(area));
        jwtest::FreeTestArea(area);
    }
}

// The request that the rule obeys stands beside it: the user's own, and the
// directory owner's, also when the group may write it, in a process of an
// ordinary user's (a process of root's obeys no such request). Where the
// tests run as root, the process is a child whose ids are an ordinary
// user's, and the directory and the request are that user's.
TEST_F(UpdateRequest, TheUsersOwnRequestThatItsGroupMayWriteCounts) {
    constexpr uid_t OrdinaryUserId = 4242;
    const bool asRoot = jwtest::CanGiveFilesAway();
    const auto lookAndTell = [&] {
        StartTracing();
        Request(AllFile, DisableSize, T + 1);
        EXPECT_EQ(chmod(dir_.File(AllFile).c_str(), 0664), 0);
        Seek();
        EXPECT_EQ(area_->TraceActiveFlag, 0);
        EXPECT_FALSE(jwtest::FileExists(dir_.File(parmtest::AreaErrorFile)));
    };
    if (!asRoot) {
        lookAndTell();
        return;
    }
    ASSERT_EQ(chown(dir_.Path().c_str(), OrdinaryUserId, OrdinaryUserId), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (setresgid(OrdinaryUserId, OrdinaryUserId, OrdinaryUserId) != 0 ||
            setresuid(OrdinaryUserId, OrdinaryUserId, OrdinaryUserId) != 0) {
            _exit(2);
        }
        lookAndTell();
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    EXPECT_EQ(jwtest::WaitForChild(child), 0);
}
