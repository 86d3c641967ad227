// Whether an area traces: ExecFlag, CreateEmptyFile and the TargetProcess
// and ExcludeProcess lists.
#include <gtest/gtest.h>

#include <initializer_list>

#include "aextCommon.h"
#include "aextMiscString.h"
#include "jwtest.h"

namespace {

// result is the function's return value; traceActive and nameMatch are the flags it is expected to
// leave.
struct Case {
    const char* title;
    std::uint8_t execFlag;
    std::uint8_t createEmptyFile;
    std::initializer_list<const char*> targets;
    std::initializer_list<const char*> excludes;
    int result;
    std::uint8_t traceActive;
    std::uint8_t nameMatch;
};

TEST(Activation, ExecFlagAndProcessLists) {
    // With ExecFlag 0, tracing stops without reading the lists and the name match is left at 1.
    // Targets match case-insensitively, whole name or * wildcard. When targets exist the exclude
    // list is not read, so only without targets can an exclude match stop tracing. A case that
    // does not trace returns 0 if CreateEmptyFile is set, and -1 otherwise.
    const Case cases[] = {
        {"traced", 1, 1, {}, {}, 0, 1, 1},
        {"ExecFlag no, empty file", 0, 1, {}, {}, 0, 0, 1},
        {"ExecFlag no, no file", 0, 0, {}, {}, -1, 0, 1},
        {"ExecFlag no ignores the lists", 0, 0, {"other"}, {}, -1, 0, 1},
        {"target matches", 1, 0, {"other", "TESTPROG"}, {}, 0, 1, 1},
        {"target wildcard", 1, 0, {"test*"}, {}, 0, 1, 1},
        {"target misses, empty file", 1, 1, {"other"}, {}, 0, 0, 0},
        {"target misses, no file", 1, 0, {"other", "testprogram"}, {}, -1, 0, 0},
        {"target wins over exclude", 1, 0, {"testprog"}, {"testprog"}, 0, 1, 1},
        {"exclude not read when a target exists", 1, 0, {"other"}, {"nomatch"}, -1, 0, 0},
        {"excluded, empty file", 1, 1, {}, {"other", "Testprog"}, 0, 0, 0},
        {"excluded, no file", 1, 0, {}, {"*"}, -1, 0, 0},
        {"not excluded", 1, 0, {}, {"other"}, 0, 1, 1},
    };
    // One directory serves all cases; each case gets a fresh area in it and frees it afterwards.
    jwtest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        CommonArea* area = jwtest::NewTestArea(dir.Path());
        ParmValueBlock& parm = area->ParmValue;
        parm.ExecFlag = c.execFlag;
        parm.CreateEmptyFile = c.createEmptyFile;
        for (const char* name : c.targets) {
            CopyText(parm.TargetProcess[parm.TargetProcessCount++].ProcessName, ParmProcessNameSize, name);
        }
        for (const char* name : c.excludes) {
            CopyText(parm.ExcludeProcess[parm.ExcludeProcessCount++].ProcessName, ParmProcessNameSize, name);
        }
        // Both flags are preset to 7, so the checks prove each path writes them.
        area->TraceActiveFlag = 7;
        area->ProcessNameMatchFlag = 7;
        EXPECT_EQ(SetExecStatusFlagAndProcessNameMatchFlag(area), c.result);
        EXPECT_EQ(area->TraceActiveFlag, c.traceActive);
        EXPECT_EQ(area->ProcessNameMatchFlag, c.nameMatch);
        jwtest::FreeTestArea(area);
    }
}

}  // namespace
