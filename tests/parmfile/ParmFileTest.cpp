// The parameter file "jw.def": defaults, keys and their bounds, the line
// syntax, the lists and the messages for bad lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <grp.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ParmTestSupport.h"
#include "aextCommon.h"
#include "aextParmFile.h"
#include "aextSystem.h"
#include "jwtest.h"

namespace {

using parmtest::EnvGuard;
using parmtest::ExitData;
using parmtest::MessageBodies;

using Getter = std::function<std::int64_t(const ParmValueBlock&)>;

template <typename Field>
Getter Get(Field ParmValueBlock::*field) {
    return [field](const ParmValueBlock& block) { return static_cast<std::int64_t>(block.*field); };
}

class ParmFile : public ::testing::Test {
protected:
    ParmFile() : block_(new ParmValueBlock), env_({"TZ4K", "LC_ALL", "LC_MESSAGES", "LANG"}) {}
    void SetUp() override { area_ = jwtest::NewTestArea(dir_.Path()); }
    void TearDown() override { jwtest::FreeTestArea(area_); }

    void WriteParm(const std::string& content) { jwtest::WriteFile(dir_.File("jw.def"), content); }
    // Reads the file with the test area given (messages in its error file)
    // or silently.
    int Read(bool withArea = true) {
        std::string data = ExitData(dir_.Path());
        return ReadParameterFile(withArea ? area_ : nullptr, data.c_str(), block_.get());
    }
    int ReadText(const std::string& content, bool withArea = true) {
        WriteParm(content);
        return Read(withArea);
    }
    std::vector<std::string> Messages() { return MessageBodies(dir_.File(parmtest::AreaErrorFile)); }
    void RemoveMessages() { std::remove(dir_.File(parmtest::AreaErrorFile).c_str()); }
    std::string ParmPath() const { return dir_.File("jw.def"); }
    std::string BadFileMessage() const {
        return "Msg2008: Invalid parameter was found in " + ParmPath() +
               " file.  (This message might be put to a message file in another directory.)";
    }

    jwtest::TempDir dir_;
    CommonArea* area_ = nullptr;
    std::unique_ptr<ParmValueBlock> block_;
    EnvGuard env_;
};

// Every setting and its default, as the key table gives them.
struct Default {
    const char* key;
    Getter get;
    std::int64_t value;
};

const std::vector<Default>& Defaults() {
    using P = ParmValueBlock;
    static const std::vector<Default> defaults = {
        {"ShowPerformanceOnly", Get(&P::ShowPerformanceOnly), 0},
        {"ShowSummaryOnly", Get(&P::ShowSummaryOnly), 0},
        {"ShowDataConvOnGet", Get(&P::ShowDataConvOnGet), 0},
        {"ShowHexCharImage", Get(&P::ShowHexCharImage), 1},
        {"ShowParsedData", Get(&P::ShowParsedData), 1},
        {"ShowParsedMsgContent", Get(&P::ShowParsedMsgContent), 1},
        {"ShowProcessEnvValue", Get(&P::ShowProcessEnvValue), 0},
        {"ShowZkVersion", Get(&P::ShowZkVersion), 1},
        {"ShowSummaryCorrelId", Get(&P::ShowSummaryCorrelId), 1},
        {"ShowChannelAttributes", Get(&P::ShowChannelAttributes), 1},
        {"ShowXaCalls", Get(&P::ShowXaCalls), 0},
        {"WriteCache", Get(&P::WriteCache), 1},
        {"WriteStream", Get(&P::WriteStream), 0},
        {"WriteAfterEachApi", Get(&P::WriteAfterEachApi), 1},
        {"CountSelectedCallsOnly", Get(&P::CountSelectedCallsOnly), 0},
        {"ExecFlag", Get(&P::ExecFlag), 1},
        {"CreateEmptyFile", Get(&P::CreateEmptyFile), 1},
        {"PutAlertFileInfo", Get(&P::PutAlertFileInfo), 0},
        {"PutAlertFileWarning", Get(&P::PutAlertFileWarning), 0},
        {"PutAlertFileError", Get(&P::PutAlertFileError), 1},
        {"NoExitProcessIfProcNameMismatch", Get(&P::NoExitProcessIfProcNameMismatch), 0},
        {"qv70458", Get(&P::qv70458), 0},
        {"MaxFileSize", Get(&P::MaxFileSize), 100000000},
        {"CheckUpdateRequestInterval", Get(&P::CheckUpdateRequestInterval), 30},
        {"WriteBufferSize", Get(&P::WriteBufferSize), 10000},
        {"WriteInterval", Get(&P::WriteInterval), 30},
        {"ShowMaxDataLengthPut", Get(&P::ShowMaxDataLengthPut), -1},
        {"ShowMaxDataLengthGet", Get(&P::ShowMaxDataLengthGet), -1},
        {"ShowMaxDataLengthChannel", Get(&P::ShowMaxDataLengthChannel), -1},
        {"ShowMaxLenParsedContent", Get(&P::ShowMaxLenParsedContent), -1},
        {"ShowMaxLenCharv", Get(&P::ShowMaxLenCharv), -1},
        {"ShowMaxLenCharvString", Get(&P::ShowMaxLenCharvString), 400},
        {"MaxParsedOutputLineLength", Get(&P::MaxParsedOutputLineLength), 100},
        {"ShowPerformanceIntervalTime", Get(&P::ShowPerformanceIntervalTime), 0},
        {"ShowPerformanceIntervalCount", Get(&P::ShowPerformanceIntervalCount), 0},
        {"ShowHexCharCcsid", Get(&P::ShowHexCharCcsid), 0},
        {"CompressFileSizeThreshold", Get(&P::CompressFileSizeThreshold), 1000000},
        {"HexCharCcsidFromLocale", Get(&P::HexCharCcsidFromLocale), 0},
        {"TargetQueueCount", Get(&P::TargetQueueCount), 0},
        {"TargetProcessCount", Get(&P::TargetProcessCount), 0},
        {"ExcludeProcessCount", Get(&P::ExcludeProcessCount), 0},
        {"PutAlertSuppressCount", Get(&P::PutAlertSuppressCount), 0},
        {"ShowSummaryDataSuppressCount", Get(&P::ShowSummaryDataSuppressCount), 0},
    };
    return defaults;
}

void ExpectDefaults(const ParmValueBlock& block) {
    EXPECT_EQ(std::string(block.EyeCatcher, 8), std::string("TZ4KPM\0\0", 8));
    EXPECT_STREQ(block.CompressCommand, "");
    for (const Default& d : Defaults()) {
        EXPECT_EQ(d.get(block), d.value) << d.key;
    }
}

TEST_F(ParmFile, DefaultsWhenThereIsNothingToRead) {
    // No directory, a blank directory, a directory without the file.
    std::memset(block_.get(), 0x5A, sizeof(ParmValueBlock));
    EXPECT_EQ(ReadParameterFile(area_, nullptr, block_.get()), 0);
    ExpectDefaults(*block_);
    EXPECT_STREQ(block_->ParmFilePath, "");

    std::string blank = ExitData("");
    std::memset(block_.get(), 0x5A, sizeof(ParmValueBlock));
    EXPECT_EQ(ReadParameterFile(area_, blank.c_str(), block_.get()), 0);
    ExpectDefaults(*block_);
    EXPECT_STREQ(block_->ParmFilePath, "");

    EXPECT_EQ(Read(), 0);
    ExpectDefaults(*block_);
    EXPECT_STREQ(block_->ParmFilePath, "");
    EXPECT_FALSE(jwtest::FileExists(dir_.File(parmtest::AreaErrorFile)));
}

TEST_F(ParmFile, EmptyOrCommentOnlyFileYieldsTheDefaults) {
    for (const char* content : {"", "\n\n", "# settings\n   \n  # ShowSummaryOnly=yes\n=\n", "=  # only\n"}) {
        SCOPED_TRACE(content);
        std::memset(block_.get(), 0x5A, sizeof(ParmValueBlock));
        EXPECT_EQ(ReadText(content), 0);
        ExpectDefaults(*block_);
        EXPECT_EQ(std::string(block_->ParmFilePath), ParmPath());
    }
    // A directory given with its separator gets no second one.
    WriteParm("");
    std::string data = ExitData(dir_.Path() + "/");
    EXPECT_EQ(ReadParameterFile(area_, data.c_str(), block_.get()), 0);
    EXPECT_EQ(std::string(block_->ParmFilePath), ParmPath());
}

// Which parameter file is obeyed: the file, and a symbolic link under its
// name, of the process's user, the superuser or the directory's owner,
// with one name, that others cannot write. Any other is not read at all:
// the defaults hold, no path is kept, the read says -1 and one message
// names the file and why; a silent read writes nothing.
struct ParmFileOwner {
    const char* what;
    mode_t mode;            // the file's
    bool throughLink;       // jw.def is a symbolic link to the file elsewhere
    bool fileOfOther;       // the file is another user's
    bool linkOfOther;       // the link is another user's
    bool directoryOfOther;  // the directory that holds jw.def is another user's
    const char* refusal;    // why it is not obeyed; null when it is
    bool secondName = false;  // the file has a second name elsewhere
    mode_t directoryMode = 0700;  // the directory's that holds jw.def
};

constexpr const char* MovableByOthers = "in a directory where others can move root's files";

class ParmFileOwners : public ParmFile {
protected:
    void Expect(const ParmFileOwner& c) {
        SCOPED_TRACE(c.what);
        RestartRefusalRecord();
        RemoveMessages();
        std::remove(ParmPath().c_str());
        jwtest::TempDir elsewhere;
        const std::string file = c.throughLink ? elsewhere.File("jw.def") : ParmPath();
        jwtest::WriteFile(file, "ShowSummaryOnly=yes\n");
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        if (c.throughLink) {
            ASSERT_EQ(symlink(file.c_str(), ParmPath().c_str()), 0);
        }
        if (c.secondName) {
            ASSERT_EQ(link(file.c_str(), elsewhere.File("second").c_str()), 0);
        }
        const bool obeyed = c.refusal == nullptr;
        ASSERT_EQ(chmod(dir_.Path().c_str(), c.directoryMode), 0);
        for (const auto& [given, path] : {std::pair{c.fileOfOther, file}, std::pair{c.linkOfOther, ParmPath()},
                                          std::pair{c.directoryOfOther, dir_.Path()}}) {
            if (given) {
                ASSERT_TRUE(jwtest::GiveToOtherUser(path));
            }
        }
        EXPECT_EQ(Read(), obeyed ? 0 : -1);
        EXPECT_EQ(block_->ShowSummaryOnly, obeyed ? 1 : 0);
        EXPECT_EQ(std::string(block_->ParmFilePath), obeyed ? ParmPath() : "");
        EXPECT_EQ(Messages(), obeyed ? std::vector<std::string>{} : parmtest::RefusedFileMessage(ParmPath(), c.refusal));
        RemoveMessages();
        {
            jwtest::TempDir current;
            jwtest::WorkingDirectory cd(current.Path());
            EXPECT_EQ(Read(false), obeyed ? 0 : -1);
            EXPECT_EQ(block_->ShowSummaryOnly, obeyed ? 1 : 0);
            EXPECT_TRUE(jwtest::ListDir(current.Path()).empty());
            EXPECT_TRUE(Messages().empty());
        }
        ASSERT_EQ(chown(dir_.Path().c_str(), geteuid(), getegid()), 0);
        ASSERT_EQ(chmod(dir_.Path().c_str(), 0700), 0);
    }
};

constexpr const char* GroupWritable = "a file that its group can write";

// The rule for any process: its group may write the file of an ordinary
// user's process, never one that a process of root's obeys (the tests run
// as either).
TEST_F(ParmFileOwners, OnlyAFileThatOthersCannotWriteIsObeyed) {
    const ParmFileOwner cases[] = {
        {"others may read it", 0644, false, false, false, false, nullptr},
        {"the group may write it", 0664, false, false, false, false,
         SysProcessIsSuperusers() ? GroupWritable : nullptr},
        {"others may write it", 0666, false, false, false, false, "a file that others can write"},
        {"a link to a file elsewhere", 0644, true, false, false, false, nullptr},
        {"a link to a file elsewhere that others may write", 0646, true, false, false, false,
         "a file that others can write"},
        {"it has a second name", 0644, false, false, false, false, "a file with a second name", true},
        {"a link to a file elsewhere with a second name", 0644, true, false, false, false,
         "a file with a second name", true},
    };
    for (const ParmFileOwner& c : cases) {
        Expect(c);
    }
}

// The tests that give files away run as root: a process of root's obeys
// root's files and links alone, those of the directory's owner included,
// and only in a directory of root's where no other user can move root's
// files (one that no other user may write, or a sticky one): elsewhere
// the directory's owner, or those who may write it, could rename a file
// of root's that stands there (a kept copy) to jw.def.
TEST_F(ParmFileOwners, AProcessOfRootsObeysNoFileOrLinkOfAnotherUser) {
    if (!jwtest::CanGiveFilesAway()) {
        GTEST_SKIP() << jwtest::NoOtherUser;
    }
    const ParmFileOwner cases[] = {
        {"another user's", 0644, false, true, false, false, "another user's file"},
        {"the directory owner's", 0644, false, true, false, true, "another user's file"},
        {"another user's link to the user's file elsewhere", 0644, true, false, true, false,
         "another user's symbolic link"},
        {"the directory owner's link to the user's file elsewhere", 0644, true, false, true, true,
         "another user's symbolic link"},
        {"the user's link to another user's file elsewhere", 0644, true, true, false, false, "another user's file"},
        {"the directory owner's with a second name", 0644, false, true, false, true, "another user's file", true},
        {"root's in a directory of another user's", 0644, false, false, false, true, MovableByOthers},
        {"root's in a sticky directory of another user's", 0644, false, false, false, true, MovableByOthers, false,
         01777},
        {"root's link to root's file elsewhere, in a directory of another user's", 0644, true, false, false, true,
         MovableByOthers},
        {"root's in a directory of root's that its group may write", 0644, false, false, false, false,
         MovableByOthers, false, 0770},
        {"root's in a directory of root's that others may write", 0644, false, false, false, false,
         MovableByOthers, false, 0777},
        {"root's in a sticky directory of root's that all may write", 0644, false, false, false, false, nullptr,
         false, 01777},
        {"root's link in a sticky directory of root's that all may write", 0644, true, false, false, false, nullptr,
         false, 01777},
        {"root's that its group may write", 0664, false, false, false, false, GroupWritable},
        {"root's link to root's file elsewhere that its group may write", 0664, true, false, false, false,
         GroupWritable},
    };
    for (const ParmFileOwner& c : cases) {
        Expect(c);
    }
}

// A process of an ordinary user's obeys the directory owner's file and
// link too, and root's: run in a child whose real, effective and saved
// users are neither root nor the other user, reading silently.
TEST_F(ParmFileOwners, AnOrdinaryUsersProcessAlsoObeysTheDirectoryOwner) {
    if (!jwtest::CanGiveFilesAway()) {
        GTEST_SKIP() << jwtest::NoOtherUser;
    }
    constexpr uid_t OrdinaryUserId = 4242;
    struct Case {
        const char* what;
        bool throughLink;       // jw.def is root's link to a file elsewhere, else the file itself
        bool linkOfOther;       // the link is the other user's
        bool fileOfOther;       // the file is the other user's
        bool directoryOfOther;  // the directory is the other user's
        bool obeyed;
        mode_t mode = 0644;     // the file's
    };
    const Case cases[] = {
        {"the directory owner's", false, false, true, true, true},
        {"another user's in a directory of root's", false, false, true, false, false},
        {"the directory owner's link to root's file elsewhere", true, true, false, true, true},
        {"another user's link to root's file in a directory of root's", true, true, false, false, false},
        {"root's", false, false, false, true, true},
        {"root's that its group may write", false, false, false, false, true, 0664},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(ParmPath().c_str());
        jwtest::TempDir elsewhere;
        const std::string file = c.throughLink ? elsewhere.File("jw.def") : ParmPath();
        jwtest::WriteFile(file, "ShowSummaryOnly=yes\n");
        ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
        ASSERT_EQ(chmod(elsewhere.Path().c_str(), 0755), 0);
        ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
        if (c.throughLink) {
            ASSERT_EQ(symlink(file.c_str(), ParmPath().c_str()), 0);
        }
        for (const auto& [given, path] : {std::pair{c.fileOfOther, file}, std::pair{c.linkOfOther, ParmPath()},
                                          std::pair{c.directoryOfOther, dir_.Path()}}) {
            if (given) {
                ASSERT_TRUE(jwtest::GiveToOtherUser(path));
            }
        }
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const bool obeyed = setresuid(OrdinaryUserId, OrdinaryUserId, OrdinaryUserId) == 0 && Read(false) == 0 &&
                                block_->ShowSummaryOnly == 1;
            _exit(obeyed ? 0 : 1);
        }
        EXPECT_EQ(jwtest::WaitForChild(child), c.obeyed ? 0 : 1);
        ASSERT_EQ(chown(dir_.Path().c_str(), geteuid(), getegid()), 0);
    }
}

// A process holds root's id when its real, effective or saved user id is
// 0: a root service that took on an application user's id (seteuid) can
// take root's back, and so can any command it starts. Such a process obeys
// root's files alone, in a directory of root's, like root's own: neither
// the directory owner's nor its effective user's own jw.def. A process
// whose three ids are an ordinary user's obeys all three. Each read runs in
// a child with those ids, silently.
TEST_F(ParmFileOwners, AProcessHoldingRootsIdInAnyFormObeysRootsFilesAlone) {
    if (!jwtest::CanGiveFilesAway()) {
        GTEST_SKIP() << jwtest::NoOtherUser;
    }
    constexpr uid_t UserId = 4242;
    struct Ids {
        const char* what;
        uid_t real, effective, saved;
        bool roots;
    };
    const Ids forms[] = {
        {"real and saved id 0, effective id the user's", 0, UserId, 0, true},
        {"saved id 0 alone", UserId, UserId, 0, true},
        {"real id 0 alone", 0, UserId, UserId, true},
        {"every id the user's", UserId, UserId, UserId, false},
    };
    struct Case {
        const char* what;
        uid_t fileOwner;
        uid_t directoryOwner;
        bool obeyedByRoots;  // a process of an ordinary user's obeys them all
    };
    const Case cases[] = {
        {"the directory owner's, another user", jwtest::OtherUserId, jwtest::OtherUserId, false},
        {"the effective user's own in a directory of root's", UserId, 0, false},
        {"root's in a directory of root's", 0, 0, true},
        {"root's in a directory of another user's", 0, jwtest::OtherUserId, false},
    };
    for (const Case& c : cases) {
        std::remove(ParmPath().c_str());
        jwtest::WriteFile(ParmPath(), "ShowSummaryOnly=yes\n");
        ASSERT_EQ(chmod(ParmPath().c_str(), 0644), 0);
        ASSERT_EQ(chown(ParmPath().c_str(), c.fileOwner, c.fileOwner), 0);
        ASSERT_EQ(chown(dir_.Path().c_str(), c.directoryOwner, c.directoryOwner), 0);
        ASSERT_EQ(chmod(dir_.Path().c_str(), 01777), 0);
        for (const Ids& ids : forms) {
            SCOPED_TRACE(std::string(c.what) + ", " + ids.what);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                const bool obeyed = setresuid(ids.real, ids.effective, ids.saved) == 0 && Read(false) == 0 &&
                                    block_->ShowSummaryOnly == 1;
                _exit(obeyed ? 0 : 1);
            }
            EXPECT_EQ(jwtest::WaitForChild(child), !ids.roots || c.obeyedByRoots ? 0 : 1);
        }
    }
    ASSERT_EQ(chown(dir_.Path().c_str(), geteuid(), getegid()), 0);
    ASSERT_EQ(chmod(dir_.Path().c_str(), 0700), 0);
}

// The whole path to the exit's directory, in a process of root's: every
// directory from the root of the file system on must be root's and one
// where no other user can move entries (neither its group nor others may
// write it, or it is sticky), and every symbolic link on the way root's,
// as privileged programs judge the path to their configuration. Otherwise
// another user could put another directory of root's, with root's jw.def
// that sets a command, on the way. Each case builds, in a directory of
// root's (base, 0755), pw and below it the exit's directory pw/cfg,
// holding root's jw.def (or root's link to it), and another directory of
// root's, r755, with root's jw.def. A process of root's that refuses the
// path runs with the defaults and names jw.def once with the reason; so
// does an update request there. A process of an ordinary user's (a child
// with the user's ids, reading silently) obeys every case as before.
struct PathCase {
    const char* what;
    std::function<void(const std::string& base)> make;  // makes pw, and pw/cfg unless it is a link
    // Why a process of root's refuses what stands in pw/cfg (jw.def and
    // the request); null when the path to pw/cfg is sound.
    const char* refusal;
    bool relative = false;  // the exit data names pw/cfg from base as the current directory
    bool nothing = false;   // no jw.def stands at the end of the path: defaults, and no message for it
    const char* parameterFileRefusal = nullptr;  // why jw.def alone is refused, on a way of its own
};

constexpr const char* BelowMovable = "below a directory where others can move root's files";
constexpr const char* ThroughOthersLink = "on a path through another user's symbolic link";

void MakeDirectory(const std::string& path, mode_t mode, uid_t owner = 0) {
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
    ASSERT_EQ(chown(path.c_str(), owner, owner), 0) << path;
}

// Root's jw.def, read by the exit when it is obeyed, in the directory.
void PutRootsParameterFile(const std::string& directory) {
    jwtest::WriteFile(directory + "/jw.def", "ShowSummaryOnly=yes\n");
    ASSERT_EQ(chmod((directory + "/jw.def").c_str(), 0644), 0);
}

// pw of the mode and owner, and pw/cfg of root's with root's jw.def.
std::function<void(const std::string&)> Below(mode_t mode, uid_t owner = 0) {
    return [mode, owner](const std::string& base) {
        MakeDirectory(base + "/pw", mode, owner);
        MakeDirectory(base + "/pw/cfg", 0755);
        PutRootsParameterFile(base + "/pw/cfg");
    };
}

// pw of the mode, and pw/cfg a link, of the owner, to the directory
// target below base.
std::function<void(const std::string&)> LinkedBelow(mode_t mode, uid_t linkOwner, const char* target) {
    return [mode, linkOwner, target](const std::string& base) {
        MakeDirectory(base + "/pw", mode);
        ASSERT_EQ(symlink((base + "/" + target).c_str(), (base + "/pw/cfg").c_str()), 0);
        ASSERT_EQ(lchown((base + "/pw/cfg").c_str(), linkOwner, linkOwner), 0);
    };
}

// pw and pw/cfg of root's (0755), and pw/cfg/jw.def root's link to root's
// jw.def in base/open (of the mode) or in base/open/sub.
std::function<void(const std::string&)> ParameterFileLinkedInto(mode_t mode, bool sub) {
    return [mode, sub](const std::string& base) {
        Below(0755)(base);
        ASSERT_EQ(unlink((base + "/pw/cfg/jw.def").c_str()), 0);
        MakeDirectory(base + "/open", mode);
        std::string target = base + "/open";
        if (sub) {
            target += "/sub";
            MakeDirectory(target, 0755);
        }
        PutRootsParameterFile(target);
        ASSERT_EQ(symlink((target + "/jw.def").c_str(), (base + "/pw/cfg/jw.def").c_str()), 0);
    };
}

TEST_F(ParmFileOwners, AProcessOfRootsJudgesTheWholePathToItsDirectory) {
    if (!jwtest::CanGiveFilesAway()) {
        GTEST_SKIP() << jwtest::NoOtherUser;
    }
    constexpr uid_t OrdinaryUserId = 4242;
    const uid_t other = jwtest::OtherUserId;
    const PathCase cases[] = {
        {"root's directories of 0755 all the way", Below(0755), nullptr},
        {"root's sticky directory on the way that all may write", Below(01777), nullptr},
        {"root's link on the way in root's sticky directory", LinkedBelow(01777, 0, "r755"), nullptr},
        {"root's directories, named from the current directory", Below(0755), nullptr, true},
        {"a directory on the way that others may write", Below(0777), BelowMovable},
        {"a directory on the way that its group may write", Below(0775), BelowMovable},
        {"another user's directory on the way", Below(0755, other), BelowMovable},
        {"a directory on the way that others may write, named from the current directory", Below(0777), BelowMovable,
         true},
        {"another user's link on the way in a sticky directory", LinkedBelow(01777, other, "r755"), ThroughOthersLink},
        {"another user's link on the way in a directory that others may write", LinkedBelow(0777, other, "r755"),
         ThroughOthersLink},
        {"another user's link on the way to a directory without jw.def", LinkedBelow(01777, other, "empty"),
         ThroughOthersLink, false, true},
        {"root's link jw.def to root's file in a directory that others may write", ParameterFileLinkedInto(0777, false),
         nullptr, false, false, MovableByOthers},
        {"root's link jw.def to root's file below a directory that others may write",
         ParameterFileLinkedInto(0777, true), nullptr, false, false, BelowMovable},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.what);
        jwtest::TempDir base;
        ASSERT_EQ(chmod(base.Path().c_str(), 0755), 0);
        MakeDirectory(base.File("r755"), 0755);
        PutRootsParameterFile(base.File("r755"));
        MakeDirectory(base.File("empty"), 0755);
        c.make(base.Path());
        jwtest::WorkingDirectory cd(base.Path());
        const std::string directory = c.relative ? "pw/cfg" : base.File("pw/cfg");
        const std::string data = ExitData(directory);
        const std::string parm = directory + "/jw.def";
        const char* refusal = c.nothing ? nullptr : c.parameterFileRefusal != nullptr ? c.parameterFileRefusal : c.refusal;
        const bool obeyed = refusal == nullptr && !c.nothing;

        RestartRefusalRecord();
        RemoveMessages();
        EXPECT_EQ(ReadParameterFile(area_, data.c_str(), block_.get()), refusal == nullptr ? 0 : -1);
        EXPECT_EQ(block_->ShowSummaryOnly, obeyed ? 1 : 0);
        EXPECT_EQ(std::string(block_->ParmFilePath), obeyed ? parm : "");
        EXPECT_EQ(Messages(),
                  refusal == nullptr ? std::vector<std::string>{} : parmtest::RefusedFileMessage(parm, refusal));

        // An update request in the same directory, of root's, counts under
        // the same rule.
        const std::string request = directory + "/signal_all_all.set";
        jwtest::WriteFile(request, "disable tracing\n");
        parmtest::SetModificationTime(request, 1600000001);
        CommonArea* area = jwtest::NewTestArea(directory);
        SeekUpdateRequestFiles(nullptr, area);
        EXPECT_EQ(area->NewestRequestTime, c.refusal == nullptr ? 1600000001 : 0);
        EXPECT_EQ(parmtest::MessageBodies(directory + "/" + parmtest::AreaErrorFile),
                  c.refusal == nullptr ? std::vector<std::string>{}
                                       : parmtest::RefusedFileMessage(request, c.refusal, "update request"));
        jwtest::FreeTestArea(area);
        std::remove(request.c_str());
        std::remove((directory + "/" + parmtest::AreaErrorFile).c_str());

        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const bool read = setresuid(OrdinaryUserId, OrdinaryUserId, OrdinaryUserId) == 0 &&
                              ReadParameterFile(nullptr, data.c_str(), block_.get()) == 0 &&
                              block_->ShowSummaryOnly == (c.nothing ? 0 : 1);
            _exit(read ? 0 : 1);
        }
        EXPECT_EQ(jwtest::WaitForChild(child), 0) << "an ordinary user's process";
    }
}

// The test program started as a program that gained privilege as it
// started (see below) reads, silently, the jw.def of the directory that
// the variable names, and ends before any test runs: status 0 when it
// obeyed the file, 1 when not, 2 when the system did not mark it as such.
const int secureReadAtStart = [] {
    const char* directory = std::getenv("JW_TEST_SECURE_READ");
    if (directory == nullptr) {
        return 0;
    }
    if (getauxval(AT_SECURE) == 0) {
        _exit(2);
    }
    static ParmValueBlock block;
    const std::string data = ExitData(directory);
    _exit(ReadParameterFile(nullptr, data.c_str(), &block) == 0 && block.ShowSummaryOnly == 1 ? 0 : 1);
}();

// A process that gained privilege as it started (a set-user-id or
// set-group-id program, or one with file capabilities, which the system
// marks as secure) is a process of root's, whatever its user ids: what it
// obeys acts with a power its user does not have. So it obeys root's
// jw.def alone, not that of the user who started it. The test program,
// copied as a program that takes another user's group id, is started by
// a child whose ids are an ordinary user's; jw.def is in root's directory.
TEST_F(ParmFileOwners, AProcessThatGainedPrivilegeAsItStartedObeysRootsFilesAlone) {
    if (!jwtest::CanGiveFilesAway()) {
        GTEST_SKIP() << jwtest::NoOtherUser;
    }
    if (jwtest::UnderEmulator()) {
        GTEST_SKIP() << "left out: a user-mode emulator starts no set-id program";
    }
    static_cast<void>(secureReadAtStart);
    constexpr uid_t UserId = 4242;
    jwtest::TempDir programs;
    ASSERT_EQ(chmod(programs.Path().c_str(), 0755), 0);
    const std::string program = programs.File("jwsetgid");
    jwtest::WriteFile(program, jwtest::ReadFile("/proc/self/exe"));
    ASSERT_EQ(chown(program.c_str(), 0, jwtest::OtherUserId), 0);
    ASSERT_EQ(chmod(program.c_str(), 02755), 0);
    ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
    struct Case {
        const char* what;
        uid_t owner;  // of jw.def
        bool obeyed;
    };
    const Case cases[] = {
        {"the user's own jw.def", UserId, false},
        {"root's jw.def", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteParm("ShowSummaryOnly=yes\n");
        ASSERT_EQ(chown(ParmPath().c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(chmod(ParmPath().c_str(), 0644), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (setgroups(0, nullptr) == 0 && setresgid(UserId, UserId, UserId) == 0 &&
                setresuid(UserId, UserId, UserId) == 0 && setenv("JW_TEST_SECURE_READ", dir_.Path().c_str(), 1) == 0) {
                execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            }
            _exit(127);
        }
        const int status = jwtest::WaitForChild(child);
        if (status == 2) {
            GTEST_SKIP() << "left out: this file system starts no set-id program";
        }
        EXPECT_EQ(status, c.obeyed ? 0 : 1);
    }
}

TEST_F(ParmFile, YesNoKeys) {
    const char* keys[] = {"ShowPerformanceOnly", "ShowSummaryOnly", "ShowDataConvOnGet", "ShowHexCharImage",
                          "ShowParsedData", "ShowParsedMsgContent", "ShowProcessEnvValue", "ShowZkVersion",
                          "ShowSummaryCorrelId", "ShowChannelAttributes", "ShowXaCalls", "WriteCache",
                          "WriteStream", "WriteAfterEachApi", "CountSelectedCallsOnly", "ExecFlag",
                          "CreateEmptyFile", "PutAlertFileInfo", "PutAlertFileWarning", "PutAlertFileError",
                          "NoExitProcessIfProcNameMismatch", "qv70458"};
    struct Case {
        const char* value;
        int expected;  // -1: bad line, default kept
    };
    const Case cases[] = {{"yes", 1},   {"Y", 1},     {"yellow", 1}, {"no", 0},    {"N", 0},
                          {"nonsense", 0}, {"true", -1}, {"1", -1},    {"Ja", -1}};
    for (const char* key : keys) {
        const Default* field = nullptr;
        for (const Default& d : Defaults()) {
            if (std::string(d.key) == key) {
                field = &d;
            }
        }
        ASSERT_NE(field, nullptr) << key;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(key) + "=" + c.value);
            int result = ReadText(std::string(key) + "=" + c.value + "\n", false);
            EXPECT_EQ(result, c.expected < 0 ? -1 : 0);
            EXPECT_EQ(field->get(*block_), c.expected < 0 ? field->value : c.expected);
        }
    }
}

TEST_F(ParmFile, ExecFlagFromTheEnvironment) {
    struct Case {
        const char* value;  // of TZ4K; null: unset
        const char* line;
        std::uint8_t expected;
    };
    // A value is read up to 98 characters; a longer one is read as none.
    const std::string longestValue(98, 'z');
    const std::string tooLong(99, 'z');
    const std::string farTooLong(120, 'z');
    const Case cases[] = {
        {nullptr, "ExecFlag=env", 0},
        {"", "ExecFlag=env", 0},
        {"1", "ExecFlag=env", 1},
        {"no", "ExecFlag=Environment", 1},
        {longestValue.c_str(), "ExecFlag=ENV", 1},
        {tooLong.c_str(), "ExecFlag=ENV", 0},
        {farTooLong.c_str(), "ExecFlag=ENV", 0},
        {"1", "ExecFlag=no", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " TZ4K=" + (c.value != nullptr ? c.value : "(unset)"));
        EnvGuard::Set("TZ4K", c.value);
        EXPECT_EQ(ReadText(std::string(c.line) + "\n"), 0);
        EXPECT_EQ(block_->ExecFlag, c.expected);
    }
}

TEST_F(ParmFile, IntegerKeysAtTheirBounds) {
    using P = ParmValueBlock;
    struct Case {
        const char* line;
        bool good;
        Getter get;
        std::int64_t expected;  // the setting after the read
    };
    const Case cases[] = {
        {"WriteBufferSize=4999", false, Get(&P::WriteBufferSize), 10000},
        {"WriteBufferSize=5000", true, Get(&P::WriteBufferSize), 5000},
        {"WriteBufferSize=abc", false, Get(&P::WriteBufferSize), 10000},
        {"MaxFileSize=999999", false, Get(&P::MaxFileSize), 100000000},
        {"MaxFileSize=1000000", true, Get(&P::MaxFileSize), 1000000},
        {"MaxFileSize=2000000000", true, Get(&P::MaxFileSize), 2000000000},
        {"MaxFileSize=2000000001", false, Get(&P::MaxFileSize), 100000000},
        {"MaxParsedOutputLineLength=39", false, Get(&P::MaxParsedOutputLineLength), 100},
        {"MaxParsedOutputLineLength=40", true, Get(&P::MaxParsedOutputLineLength), 40},
        {"MaxParsedOutputLineLength=999", true, Get(&P::MaxParsedOutputLineLength), 999},
        {"MaxParsedOutputLineLength=1000", false, Get(&P::MaxParsedOutputLineLength), 100},
        {"CompressFileSizeThreshold=99999", false, Get(&P::CompressFileSizeThreshold), 1000000},
        {"CompressFileSizeThreshold=100000", true, Get(&P::CompressFileSizeThreshold), 100000},
        {"WriteInterval=-1", false, Get(&P::WriteInterval), 30},
        {"WriteInterval=0", true, Get(&P::WriteInterval), 0},
        {"WriteInterval=soon", true, Get(&P::WriteInterval), 0},
        {"CheckUpdateRequestInterval=-5", true, Get(&P::CheckUpdateRequestInterval), -5},
        {"CheckUpdateRequestInterval=2147483647", true, Get(&P::CheckUpdateRequestInterval), 2147483647},
        {"CheckUpdateRequestInterval=2147483648", false, Get(&P::CheckUpdateRequestInterval), 30},
        {"CheckUpdateRequestInterval=-2147483648", true, Get(&P::CheckUpdateRequestInterval), -2147483647 - 1},
        {"CheckUpdateRequestInterval=-2147483649", false, Get(&P::CheckUpdateRequestInterval), 30},
        {"CheckUpdateRequestInterval=4294967326", false, Get(&P::CheckUpdateRequestInterval), 30},
        {"CheckUpdateRequestInterval=99999999999999999999999", false, Get(&P::CheckUpdateRequestInterval), 30},
        {"ShowMaxLenCharvString=+42abc", true, Get(&P::ShowMaxLenCharvString), 42},
        {"ShowMaxLenCharvString=-7", true, Get(&P::ShowMaxLenCharvString), -7},
        {"ShowMaxLenCharvString=x12", true, Get(&P::ShowMaxLenCharvString), 0},
        {"ShowMaxLenCharv=12", true, Get(&P::ShowMaxLenCharv), 12},
        {"ShowMaxLenParsedContent=13", true, Get(&P::ShowMaxLenParsedContent), 13},
        {"ShowMaxLenPut=100", true, Get(&P::ShowMaxDataLengthPut), 100},
        {"ShowMaxDataLengthPut=101", true, Get(&P::ShowMaxDataLengthPut), 101},
        {"ShowMaxLenGet=200", true, Get(&P::ShowMaxDataLengthGet), 200},
        {"ShowMaxDataLengthGet=201", true, Get(&P::ShowMaxDataLengthGet), 201},
        {"ShowMaxLenChannel=300", true, Get(&P::ShowMaxDataLengthChannel), 300},
        {"ShowMaxDataLengthChannel=301", true, Get(&P::ShowMaxDataLengthChannel), 301},
        {"ShowPerformanceIntervalTime=60", true, Get(&P::ShowPerformanceIntervalTime), 60},
        {"ShowPerformanceIntervalCount = 12 # calls", true, Get(&P::ShowPerformanceIntervalCount), 12},
        {"ShowHexCharCcsid=1208", true, Get(&P::ShowHexCharCcsid), 1208},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ReadText(std::string(c.line) + "\n"), c.good ? 0 : -1);
        EXPECT_EQ(c.get(*block_), c.expected);
    }
}

TEST_F(ParmFile, LaterLineWins) {
    EXPECT_EQ(ReadText("WriteBufferSize=6000\nWriteBufferSize=7000\nWriteBufferSize=10\n"), -1);
    EXPECT_EQ(block_->WriteBufferSize, 7000);

    const std::string longest(299, 'c');
    EXPECT_EQ(ReadText("CompressCommand=gzip -9 $ >/dev/null\nCompressCommand=xz $\n"), 0);
    EXPECT_STREQ(block_->CompressCommand, "xz $");
    EXPECT_EQ(ReadText("CompressCommand=gzip $\nCompressCommand=" + longest + "\n"), 0);
    EXPECT_EQ(std::string(block_->CompressCommand), longest);
    // A command too long for its buffer is refused whole, never cut.
    EXPECT_EQ(ReadText("CompressCommand=gzip $\nCompressCommand=" + longest + "c\n"), -1);
    EXPECT_STREQ(block_->CompressCommand, "gzip $");
}

TEST_F(ParmFile, LineSyntax) {
    struct Case {
        const char* line;
        bool good;
        std::uint8_t summaryOnly;
    };
    const Case cases[] = {
        {"ShowSummaryOnly=yes", true, 1},
        {"  ShowSummaryOnly  =  yes  # summary lines only", true, 1},
        {"ShowSummaryOnly=yes\r", true, 1},
        {"ShowSummaryOnly=y=s", true, 1},
        {"# ShowSummaryOnly=yes", true, 0},
        {"=", true, 0},
        {"  =  ", true, 0},
        {"showsummaryonly=yes", false, 0},
        {"SHOWSUMMARYONLY=yes", false, 0},
        {"ShowSummaryOnly", false, 0},
        {"ShowSummaryOnly yes", false, 0},
        {"=yes", false, 0},
        {"ShowSummaryOnly=", false, 0},
        {"ShowSummaryOnly=#yes", false, 0},
        {"ShowSummaryOnly\t=yes", false, 0},
        {"\tShowSummaryOnly=yes", false, 0},
        {"Show SummaryOnly=yes", false, 0},
        {" \t", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ReadText(std::string(c.line) + "\n", false), c.good ? 0 : -1);
        EXPECT_EQ(block_->ShowSummaryOnly, c.summaryOnly);
    }
}

TEST_F(ParmFile, BadLinesAreReportedWithTheirNumbers) {
    WriteParm(
        "# trace settings\n"
        "ShowSummaryOnly=yes\n"
        "  MaxFileSize = 5   # too small   \r\n"
        "WriteInterval=0\n"
        "Bogus=1\n"
        "ShowXaCalls=maybe\n");
    EXPECT_EQ(Read(), -1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              BadFileMessage(),
                              "Msg2009:   Line : 3   Parameter :   MaxFileSize = 5   # too small",
                              "Msg2009:   Line : 5   Parameter : Bogus=1",
                              "Msg2009:   Line : 6   Parameter : ShowXaCalls=maybe",
                          }));
    // The good lines still apply.
    EXPECT_EQ(block_->ShowSummaryOnly, 1);
    EXPECT_EQ(block_->WriteInterval, 0);
    EXPECT_EQ(block_->MaxFileSize, 100000000);

    // A silent read writes nothing, anywhere.
    RemoveMessages();
    jwtest::TempDir current;
    parmtest::WorkingDirectory cd(current.Path());
    EXPECT_EQ(Read(false), -1);
    EXPECT_EQ(block_->ShowSummaryOnly, 1);
    EXPECT_TRUE(jwtest::ListDir(current.Path()).empty());
    EXPECT_FALSE(jwtest::FileExists(dir_.File(parmtest::AreaErrorFile)));
}

TEST_F(ParmFile, LongLinesAreReadInPiecesOf498Characters) {
    auto padded = [](std::string text, std::size_t length) {
        text.resize(length, ' ');
        return text;
    };
    // 497 and 498 characters are one line each, with either line end; the
    // line numbers of the lines after them stay those of the file.
    for (const std::string end : {"\n", "\r\n"}) {
        for (std::size_t length : {497u, 498u}) {
            SCOPED_TRACE(std::to_string(length) + (end.size() == 2 ? " CRLF" : " LF"));
            RemoveMessages();
            WriteParm(padded("ShowMaxLenCharvString=7", length) + end + "#" + std::string(length - 1, 'x') + end +
                      "Bogus=1" + end);
            EXPECT_EQ(Read(), -1);
            EXPECT_EQ(block_->ShowMaxLenCharvString, 7);
            EXPECT_EQ(Messages(),
                      (std::vector<std::string>{BadFileMessage(), "Msg2009:   Line : 3   Parameter : Bogus=1"}));
        }
    }
    // 600 characters are two lines, 498 and 102 characters, each parsed by
    // itself: the second piece of a comment is a setting of its own.
    RemoveMessages();
    WriteParm("#" + std::string(497, 'x') + padded("ShowSummaryOnly=yes", 102) + "\n" + "Bogus=1\n" +
              std::string(498, 'y') + "Tail=1\n");
    EXPECT_EQ(Read(), -1);
    EXPECT_EQ(block_->ShowSummaryOnly, 1);
    EXPECT_EQ(Messages(), (std::vector<std::string>{BadFileMessage(),
                                                   "Msg2009:   Line : 3   Parameter : Bogus=1",
                                                   "Msg2009:   Line : 4   Parameter : " + std::string(498, 'y'),
                                                   "Msg2009:   Line : 5   Parameter : Tail=1"}));
}

TEST_F(ParmFile, TargetQueueEntries) {
    struct Case {
        const char* value;
        bool good;
        const char* name;
        std::uint8_t put, get, inq, set;
    };
    const std::string name48(48, 'Q');
    const std::string name60 = name48 + "TWELVE.CHARS";
    const std::string name47(47, 'Q');
    const std::string cutAtBlank = name47 + " TAIL";
    const Case cases[] = {
        {"APP.QUEUE", true, "APP.QUEUE", 1, 1, 1, 1},
        {"APP.QUEUE,p", true, "APP.QUEUE", 1, 0, 0, 0},
        {"APP.* , get , Set", true, "APP.*", 0, 1, 0, 1},
        {"APP.QUEUE,", true, "APP.QUEUE", 1, 1, 1, 1},
        {"APP.QUEUE,,g", true, "APP.QUEUE", 0, 1, 0, 0},
        {"APP.QUEUE,P,G,I,S", true, "APP.QUEUE", 1, 1, 1, 1},
        {"APP.QUEUE,inquire", true, "APP.QUEUE", 0, 0, 1, 0},
        {name60.c_str(), true, name48.c_str(), 1, 1, 1, 1},
        // Cut at a blank: the blank does not stay, or the entry never matches.
        {cutAtBlank.c_str(), true, name47.c_str(), 1, 1, 1, 1},
        {"APP.QUEUE,x", false, "", 0, 0, 0, 0},
        {"APP.QUEUE,p,delete", false, "", 0, 0, 0, 0},
        {",p", false, "", 0, 0, 0, 0},
        {" , g", false, "", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // A bad line leaves the count, so the next entry takes its slot.
        EXPECT_EQ(ReadText(std::string("TargetQueue=") + c.value + "\nTargetQueue=NEXT.Q\n"), c.good ? 0 : -1);
        int next = c.good ? 1 : 0;
        ASSERT_EQ(block_->TargetQueueCount, next + 1);
        EXPECT_STREQ(block_->TargetQueue[next].QueueName, "NEXT.Q");
        if (c.good) {
            const TargetQueueEntry& entry = block_->TargetQueue[0];
            EXPECT_STREQ(entry.QueueName, c.name);
            EXPECT_EQ(entry.PutFlag, c.put);
            EXPECT_EQ(entry.GetFlag, c.get);
            EXPECT_EQ(entry.InqFlag, c.inq);
            EXPECT_EQ(entry.SetFlag, c.set);
        }
    }
}

TEST_F(ParmFile, ProcessEntries) {
    const std::string name40 = std::string(28, 'p') + "-TWELVECHARS";
    // Cut at its 28 characters where the 28th is a blank: no blank stays.
    const std::string cutAtBlank = std::string(27, 'e') + " tail";
    EXPECT_EQ(ReadText("TargetProcess=  amq*, with,commas  \nTargetProcess=" + name40 +
                       "\nExcludeProcess=runmq*\nExcludeProcess=" + cutAtBlank + "\n"),
              0);
    ASSERT_EQ(block_->TargetProcessCount, 2);
    EXPECT_STREQ(block_->TargetProcess[0].ProcessName, "amq*, with,commas");
    EXPECT_EQ(std::string(block_->TargetProcess[1].ProcessName), name40.substr(0, 28));
    ASSERT_EQ(block_->ExcludeProcessCount, 2);
    EXPECT_STREQ(block_->ExcludeProcess[0].ProcessName, "runmq*");
    EXPECT_EQ(std::string(block_->ExcludeProcess[1].ProcessName), std::string(27, 'e'));
}

TEST_F(ParmFile, SuppressEntries) {
    struct Case {
        const char* line;
        bool good;
        std::int32_t compCode, reason, function;
        const char* object;
        const char* program;  // PutAlertSuppress only
    };
    const std::string object48(48, 'O');
    const std::string program28(28, 'p');
    const std::string object60 = object48 + "TWELVE.CHARS";
    const std::string program40 = program28 + "TWELVE.CHARS";
    const std::string longParts = "PutAlertSuppress=2,2085,ZKOPEN," + object60 + "," + program40;
    const Case cases[] = {
        {"PutAlertSuppress=2,2033,ZKGET,APP.QUEUE,prog", true, 2, 2033, 10, "APP.QUEUE", "prog"},
        {"PutAlertSuppress= * , *any , * , * , *", true, -1, -1, -1, "*", "*"},
        {"PutAlertSuppress=1,2,zkput1,Q,p,extra,parts", true, 1, 2, 8, "Q", "p"},
        {"PutAlertSuppress=2,2033,ZkCb_Fu,Q,p", true, 2, 2033, 21, "Q", "p"},
        {"PutAlertSuppress=abc,2033,ZKGET,Q,p", true, 0, 2033, 10, "Q", "p"},
        {longParts.c_str(), true, 2, 2085, 6, object48.c_str(), program28.c_str()},
        {"PutAlertSuppress=2,2033,ZKGET,APP.QUEUE", false, 0, 0, 0, "", ""},
        {"PutAlertSuppress=2,2033,ZKGET,APP.QUEUE,", false, 0, 0, 0, "", ""},
        {"PutAlertSuppress=2,,ZKGET,APP.QUEUE,prog", false, 0, 0, 0, "", ""},
        {"PutAlertSuppress=-4,*,xa_commit,*,prog", true, -4, -1, 25, "*", "prog"},
        {"PutAlertSuppress=-4,*,XA_COMMIT,*,prog", true, -4, -1, 25, "*", "prog"},
        {"PutAlertSuppress=*,*,Ax_UnReg,*,*", true, -1, -1, 35, "*", "*"},
        {"PutAlertSuppress=2,2033,xa_nothing,APP.QUEUE,prog", false, 0, 0, 0, "", ""},
        {"PutAlertSuppress=2,2033,ZKNOTHING,APP.QUEUE,prog", false, 0, 0, 0, "", ""},
        {"PutAlertSuppress=2,99999999999,ZKGET,APP.QUEUE,prog", false, 0, 0, 0, "", ""},
        {"ShowSummaryDataSuppress=0,0,ZKPUT,APP.QUEUE", true, 0, 0, 9, "APP.QUEUE", nullptr},
        {"ShowSummaryDataSuppress=*,*,*,*,ignored", true, -1, -1, -1, "*", nullptr},
        {"ShowSummaryDataSuppress=0,0,ZKPUT", false, 0, 0, 0, "", nullptr},
        {"ShowSummaryDataSuppress=0,0,ax_reg,Q", true, 0, 0, 34, "Q", nullptr},
        {"ShowSummaryDataSuppress=0,0,AX_REG,Q", true, 0, 0, 34, "Q", nullptr},
        {"ShowSummaryDataSuppress=0,0,xa_,Q", false, 0, 0, 0, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ReadText(std::string(c.line) + "\n"), c.good ? 0 : -1);
        if (c.program != nullptr) {
            ASSERT_EQ(block_->PutAlertSuppressCount, c.good ? 1 : 0);
            if (c.good) {
                const PutAlertSuppressEntry& entry = block_->PutAlertSuppress[0];
                EXPECT_EQ(entry.CompCode, c.compCode);
                EXPECT_EQ(entry.Reason, c.reason);
                EXPECT_EQ(entry.Function, c.function);
                EXPECT_STREQ(entry.ObjectName, c.object);
                EXPECT_STREQ(entry.ProcessName, c.program);
            }
        } else {
            ASSERT_EQ(block_->ShowSummaryDataSuppressCount, c.good ? 1 : 0);
            if (c.good) {
                const ShowSummaryDataSuppressEntry& entry = block_->ShowSummaryDataSuppress[0];
                EXPECT_EQ(entry.CompCode, c.compCode);
                EXPECT_EQ(entry.Reason, c.reason);
                EXPECT_EQ(entry.Function, c.function);
                EXPECT_STREQ(entry.ObjectName, c.object);
            }
        }
    }
}

TEST_F(ParmFile, FullListTakesNoMoreEntries) {
    struct Case {
        const char* key;
        const char* value;
        std::int32_t ParmValueBlock::*count;
    };
    const Case cases[] = {
        {"TargetQueue", "Q", &ParmValueBlock::TargetQueueCount},
        {"TargetProcess", "prog", &ParmValueBlock::TargetProcessCount},
        {"ExcludeProcess", "prog", &ParmValueBlock::ExcludeProcessCount},
        {"PutAlertSuppress", "*,*,*,*,*", &ParmValueBlock::PutAlertSuppressCount},
        {"ShowSummaryDataSuppress", "*,*,*,*", &ParmValueBlock::ShowSummaryDataSuppressCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        RemoveMessages();
        std::string content;
        for (int i = 0; i < 101; ++i) {
            content += std::string(c.key) + "=" + c.value + "\n";
        }
        // The line after a full list is not bad, nor is it taken.
        EXPECT_EQ(ReadText(content), 0);
        EXPECT_EQ((*block_).*c.count, 100);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"Msg2010: Too many " + std::string(c.key) +
                                                        " parameters.  Maximum count allowed is 100"}));
    }
    // The silent read reports a full list too, in the current directory.
    jwtest::TempDir current;
    parmtest::WorkingDirectory cd(current.Path());
    RemoveMessages();
    EXPECT_EQ(Read(false), 0);
    std::vector<std::string> files = jwtest::ListDir(current.Path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind("jw_apiexit_error_", 0), 0u);
    EXPECT_EQ(MessageBodies(current.File(files[0])),
              (std::vector<std::string>{"Msg2010: Too many ShowSummaryDataSuppress parameters.  Maximum count "
                                        "allowed is 100"}));
}

TEST_F(ParmFile, NegativeCcsidTakesTheLocale) {
    struct Case {
        const char* lang;
        const char* line;
        std::int32_t ccsid;
        std::uint8_t fromLocale;
    };
    const Case cases[] = {
        {"ja_JP", "ShowHexCharCcsid=-1", 954, 1},
        {"en_US.UTF-8", "ShowHexCharCcsid=-5", 1208, 1},
        {nullptr, "ShowHexCharCcsid=-1", 0, 1},
        {"ja_JP", "ShowHexCharCcsid=819", 819, 0},
        {"ja_JP", "ShowHexCharCcsid=-1\nShowHexCharCcsid=0", 0, 0},
    };
    EnvGuard::Set("LC_ALL", nullptr);
    EnvGuard::Set("LC_MESSAGES", nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EnvGuard::Set("LANG", c.lang);
        EXPECT_EQ(ReadText(std::string(c.line) + "\n"), 0);
        EXPECT_EQ(block_->ShowHexCharCcsid, c.ccsid);
        EXPECT_EQ(block_->HexCharCcsidFromLocale, c.fromLocale);
    }
}

}  // namespace
