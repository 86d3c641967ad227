// The queue handle list: sorted insertion, search by halving, the null and
// unknown names, growth by doubling, deletion, alias lookup and the
// completion of an open whose entry could not be added.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "aextCommon.h"
#include "jwtest.h"

namespace {

// A 48-character field as the queue manager returns it: blank-padded, not
// terminated.
std::string Field48(const std::string& text) {
    // std::string::resize cuts a longer text to 48 characters as well as padding a shorter one
    // with blanks.
    std::string field = text;
    field.resize(48, ' ');
    return field;
}

// Each test gets a fresh temporary directory and test area, and SetUp swaps in a 100-entry
// zero-filled array, so every test starts from the same capacity and clean slots.
class HandleList : public ::testing::Test {
protected:
    void SetUp() override {
        // The area is rooted in the temporary directory, which is where ErrorFile looks for the
        // error file the code under test writes.
        area_ = jwtest::NewTestArea(dir_.Path());
        // As the exits set up a connection: 100 zero-filled entries.
        area_->HandleList = static_cast<QueueHandleListEntry*>(std::calloc(100, sizeof(QueueHandleListEntry)));
        area_->HandleListCapacity = 100;
    }
    void TearDown() override { jwtest::FreeTestArea(area_); }

    // An open: the entry added before the call, completed after it.
    void Open(std::int32_t handle, const std::string& name, const std::string& resolved) {
        // The add is given the plain name, while the completion gets blank-padded 48-character
        // fields; the tests expect the recorded names to come back without the padding (for
        // example "Q1").
        queueHandleListAddEntry(area_, name.c_str(), 1, 1, 1, 1, 1, 1);
        std::string nameField = Field48(name);
        std::string resolvedField = Field48(resolved);
        // Completion gives the handle to the entry just added, and the entry then ends up at its
        // place in handle order, as EntriesAreKeptInHandleOrder shows.
        queueHandleListSetHandleToLastEntry(area_, handle, nameField.c_str(), resolvedField.c_str());
    }
    // Reads Hobj of the used entries in array order, so comparing with a sorted vector checks both
    // the count and the order.
    std::vector<std::int32_t> Handles() const {
        std::vector<std::int32_t> handles;
        for (std::int32_t i = 0; i < area_->HandleListCount; ++i) {
            handles.push_back(area_->HandleList[i].Hobj);
        }
        return handles;
    }
    // memcmp against a value-initialised entry covers every byte of each slot from index up to the
    // capacity, so any stale bytes left by an add, a move or a delete behind the last used entry
    // fail the check.
    bool ZeroFilledFrom(std::int32_t index) const {
        QueueHandleListEntry zero{};
        for (std::int32_t i = index; i < area_->HandleListCapacity; ++i) {
            if (std::memcmp(&area_->HandleList[i], &zero, sizeof zero) != 0) {
                return false;
            }
        }
        return true;
    }
    std::string ErrorFile() const { return jwtest::ReadFile(dir_.File("jw_apiexit_error_1234_5.txt")); }

    jwtest::TempDir dir_;
    CommonArea* area_ = nullptr;
};

// Adding 30, then 10, then 20 covers an append, an insertion at the front and one in the middle.
TEST_F(HandleList, EntriesAreKeptInHandleOrder) {
    Open(30, "Q30", "Q30");
    Open(10, "Q10", "Q10");
    Open(20, "Q20", "Q20");
    EXPECT_EQ(Handles(), (std::vector<std::int32_t>{10, 20, 30}));
    for (std::int32_t i = 0; i < 3; ++i) {
        std::int32_t handle = 10 * (i + 1);
        EXPECT_EQ(queueHandleListSearchEntryByHandle(area_, handle, 1), i);
        EXPECT_STREQ(area_->CurrentObjectName, ("Q" + std::to_string(handle)).c_str());
        // A resolved name equal to the object name is not kept, so the current resolved name stays
        // empty after the search.
        EXPECT_STREQ(area_->CurrentResolvedName, "");
    }
    EXPECT_TRUE(ZeroFilledFrom(3));
}

TEST_F(HandleList, SearchForAMissingHandle) {
    Open(10, "Q10", "");
    Open(20, "Q20", "");
    Open(30, "Q30", "");
    struct Case {
        std::int32_t handle;
        std::int32_t exact;   // mode 1
        std::int32_t insert;  // mode 0
    };
    // Mode 1 gives -1 for a missing handle, while mode 0 gives the index where it would be
    // inserted: 25 goes before 30 at 2, 35 at the end at 3, and 5 at the front at 0. An existing
    // handle (20) gives its index 1 in both modes.
    const Case cases[] = {{25, -1, 2}, {35, -1, 3}, {5, -1, 0}, {20, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        EXPECT_EQ(queueHandleListSearchEntryByHandle(area_, c.handle, 1), c.exact);
        EXPECT_EQ(queueHandleListSearchEntryByHandle(area_, c.handle, 0), c.insert);
    }
}

TEST_F(HandleList, NullHandlesAndTheEmptyList) {
    struct Case {
        std::int32_t handle;
        bool withEntries;
        const char* name;
    };
    // Handles 0 and -1 count as null and give "(null)" even while entries exist. On an empty list
    // a non-null handle gives "(unknown)". Each case returns -1.
    const Case cases[] = {{0, true, "(null)"}, {-1, true, "(null)"}, {0, false, "(null)"}, {7, false, "(unknown)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        // The cases depend on their order: the first two need one entry, and the loop below then
        // empties the list for the last two.
        if (c.withEntries && area_->HandleListCount == 0) {
            Open(7, "Q7", "REAL.Q7");
        }
        while (!c.withEntries && area_->HandleListCount > 0) {
            queueHandleListDeleteEntry(area_, 0);
        }
        // Presetting a stale resolved name shows that every null or unknown path clears it.
        std::strcpy(area_->CurrentResolvedName, "stale");
        EXPECT_EQ(queueHandleListSearchEntryByHandle(area_, c.handle, 0), -1);
        EXPECT_STREQ(area_->CurrentObjectName, c.name);
        EXPECT_STREQ(area_->CurrentResolvedName, "");
    }
}

TEST_F(HandleList, DuplicateHandleGoesBeforeTheExistingEntry) {
    Open(10, "Q10", "");
    Open(20, "OLD", "");
    Open(30, "Q30", "");
    Open(20, "NEW", "");
    EXPECT_EQ(Handles(), (std::vector<std::int32_t>{10, 20, 20, 30}));
    EXPECT_STREQ(area_->HandleList[1].ObjectName, "NEW");
    EXPECT_STREQ(area_->HandleList[2].ObjectName, "OLD");
}

TEST_F(HandleList, ThirteenEntriesAreEachFound) {
    // The handles are the multiples of 13 from 13 to 169 in shuffled order. After sorting, index i
    // holds 13*(i+1), and a list of 13 entries makes the halving search end at many different
    // depths.
    const std::int32_t handles[] = {91, 13, 78, 52, 26, 65, 39, 117, 104, 130, 143, 156, 169};
    for (std::int32_t handle : handles) {
        Open(handle, "Q" + std::to_string(handle), "");
    }
    std::vector<std::int32_t> sorted = Handles();
    ASSERT_EQ(sorted.size(), 13u);
    for (std::int32_t i = 0; i < 13; ++i) {
        EXPECT_EQ(sorted[i], 13 * (i + 1));
        EXPECT_EQ(queueHandleListSearchEntryByHandle(area_, sorted[i], 1), i);
        EXPECT_EQ(std::string(area_->CurrentObjectName), "Q" + std::to_string(sorted[i]));
        // A handle between two entries belongs after the smaller one.
        EXPECT_EQ(queueHandleListSearchEntryByHandle(area_, sorted[i] + 1, 1), -1);
        // sorted[i] + 1 is never present because the next handle is 13 higher, so mode 0 places it
        // right after index i.
        EXPECT_EQ(queueHandleListSearchEntryByHandle(area_, sorted[i] + 1, 0), i + 1);
    }
}

// 99 entries fit in the initial 100 slots. The add that brings the count up to the capacity
// doubles the capacity to 200, and slots 100 to 199 must come back zero-filled.
TEST_F(HandleList, GrowsByAHundredWhenTheHundredthEntryIsAdded) {
    for (std::int32_t handle = 1; handle <= 99; ++handle) {
        Open(handle, "Q", "");
    }
    EXPECT_EQ(area_->HandleListCount, 99);
    EXPECT_EQ(area_->HandleListCapacity, 100);
    Open(100, "Q100", "");
    EXPECT_EQ(area_->HandleListCount, 100);
    EXPECT_EQ(area_->HandleListCapacity, 200);
    for (std::int32_t i = 0; i < 100; ++i) {
        EXPECT_EQ(area_->HandleList[i].Hobj, i + 1);
    }
    EXPECT_TRUE(ZeroFilledFrom(100));
}

// A connection that keeps many objects open, opened in the usual order of
// ascending handles: the list doubles as it fills (100, 200, 400, ...),
// so its copies stay few, and keeps its order and lookups.
TEST_F(HandleList, ManyOpensWithAscendingHandlesDoubleTheList) {
    // Doubling from 100 gives 51200 after ten steps, which is below 100000, and 102400 after
    // eleven, so that is the expected final capacity.
    constexpr std::int32_t Opens = 100000;
    const std::string name = Field48("Q");
    for (std::int32_t handle = 1; handle <= Opens; ++handle) {
        // The same padded field is passed as both object name and resolved name, so no resolved
        // name is stored for these entries.
        queueHandleListAddEntry(area_, "Q", 1, 1, 1, 1, 1, 1);
        queueHandleListSetHandleToLastEntry(area_, handle, name.c_str(), name.c_str());
    }
    ASSERT_EQ(area_->HandleListCount, Opens);
    EXPECT_EQ(area_->HandleListCapacity, 102400);
    for (std::int32_t i = 0; i < Opens; ++i) {
        ASSERT_EQ(area_->HandleList[i].Hobj, i + 1);
    }
    // With handles 1 to Opens in order, handle h sits at index h - 1.
    for (std::int32_t handle : {1, 2, 777, 50000, 99999, Opens}) {
        EXPECT_EQ(queueHandleListSearchEntryByHandle(area_, handle, 1), handle - 1);
    }
    EXPECT_EQ(queueHandleListSearchEntryByHandle(area_, Opens + 1, 0), Opens);
    // Deleting index 49999 removes handle 50000 and shifts 50001 down to index 49999. The freed
    // last slot, index 99999, must then be zero.
    queueHandleListDeleteEntry(area_, 49999);
    EXPECT_EQ(queueHandleListSearchEntryByHandle(area_, 50000, 1), -1);
    EXPECT_EQ(queueHandleListSearchEntryByHandle(area_, 50001, 1), 49999);
    EXPECT_TRUE(ZeroFilledFrom(Opens - 1));
}

// A list with no array and capacity 0 gets a 100-slot array from its first add.
TEST_F(HandleList, ListWithoutArrayGetsOneOnItsFirstAdd) {
    std::free(area_->HandleList);
    area_->HandleList = nullptr;
    area_->HandleListCapacity = 0;
    Open(4, "Q4", "");
    EXPECT_EQ(area_->HandleListCapacity, 100);
    EXPECT_EQ(Handles(), std::vector<std::int32_t>{4});
}

TEST_F(HandleList, AliasAndResolvedNames) {
    // ALIAS.Q resolves to REAL.Q and keeps that resolved name, while LOCAL.Q resolves to itself
    // and keeps none.
    Open(50, "ALIAS.Q", "REAL.Q");
    Open(60, "LOCAL.Q", "LOCAL.Q");
    // Completing an entry that is not the largest keeps the names it set.
    Open(40, "OTHER.ALIAS", "OTHER.REAL");
    EXPECT_STREQ(area_->CurrentObjectName, "OTHER.ALIAS");
    EXPECT_STREQ(area_->CurrentResolvedName, "OTHER.REAL");

    // Handle 40 was inserted at index 0, so 50 and 60 have moved up to indexes 1 and 2.
    EXPECT_EQ(queueHandleListSearchEntryByHandle(area_, 50, 1), 1);
    EXPECT_STREQ(area_->CurrentObjectName, "ALIAS.Q");
    EXPECT_STREQ(area_->CurrentResolvedName, "REAL.Q");
    EXPECT_EQ(queueHandleListSearchEntryByHandle(area_, 60, 1), 2);
    EXPECT_STREQ(area_->CurrentObjectName, "LOCAL.Q");
    EXPECT_STREQ(area_->CurrentResolvedName, "");

    struct Case {
        const char* realName;  // null: none given
        const char* alias;     // null: none
    };
    // The lookup takes a padded 48-character real name and returns the alias of the entry whose
    // resolved name matches. LOCAL.Q has no stored resolved name, so it finds nothing, and neither
    // do an unopened name, a field of 48 blanks or a null pointer.
    const Case cases[] = {{"REAL.Q", "ALIAS.Q"}, {"LOCAL.Q", nullptr}, {"NOT.OPEN", nullptr},
                          {"", nullptr},         {nullptr, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.realName != nullptr ? c.realName : "(none)");
        std::string field = c.realName != nullptr ? Field48(c.realName) : "";
        const char* found =
            queueHandleListSearchAliasNameByRealName(area_, c.realName != nullptr ? field.c_str() : nullptr);
        if (c.alias == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_STREQ(found, c.alias);
        }
    }
}

// Deleting index 1 shifts 30 down into its place and zeroes the slot it leaves.
TEST_F(HandleList, DeletingKeepsOrderAndZeroFills) {
    Open(10, "Q10", "");
    Open(20, "Q20", "");
    Open(30, "Q30", "");
    queueHandleListDeleteEntry(area_, 1);
    EXPECT_EQ(Handles(), (std::vector<std::int32_t>{10, 30}));
    EXPECT_TRUE(ZeroFilledFrom(2));

    // A failed open drops its own entry.
    queueHandleListAddEntry(area_, "FAILED", 1, 1, 1, 1, 1, 1);
    // DeleteLastEntry returns 0 when it removes the entry made by the add just before it.
    EXPECT_EQ(queueHandleListDeleteLastEntry(area_), 0);
    EXPECT_EQ(Handles(), (std::vector<std::int32_t>{10, 30}));
    EXPECT_TRUE(ZeroFilledFrom(2));
}

// With no entries, both calls return -1 and each writes one line to the error file. Only each
// line's tail is compared, because the test does not fix the text before the message. The
// completion still records the trimmed object name.
TEST_F(HandleList, NoLastEntryGivesMessageOne) {
    std::string name = Field48("Q1");
    EXPECT_EQ(queueHandleListSetHandleToLastEntry(area_, 5, name.c_str(), nullptr), -1);
    EXPECT_EQ(queueHandleListDeleteLastEntry(area_), -1);
    EXPECT_STREQ(area_->CurrentObjectName, "Q1");
    EXPECT_EQ(area_->HandleListCount, 0);
    std::vector<std::string> lines = jwtest::SplitLines(ErrorFile());
    ASSERT_EQ(lines.size(), 2u);
    const std::string texts[] = {"Invalid handle count in queueHandleListSetHandleToLastEntry.",
                                 "Invalid handle count in queueHandleListDeleteLastEntry."};
    for (int i = 0; i < 2; ++i) {
        const std::string tail = texts[i];
        EXPECT_EQ(lines[i].substr(lines[i].size() - tail.size()), tail);
    }
}

// Handles -1 and 0 are still sorted in at the front, and the completion still records the name.
TEST_F(HandleList, UnusableHandleIsPlacedWithoutLeavingTheList) {
    Open(10, "Q10", "");
    Open(20, "Q20", "");
    Open(-1, "BROKEN", "");
    Open(0, "NULL", "");
    EXPECT_EQ(Handles(), (std::vector<std::int32_t>{-1, 0, 10, 20}));
    EXPECT_STREQ(area_->CurrentObjectName, "NULL");
    EXPECT_TRUE(ZeroFilledFrom(4));
}

// An add that cannot grow the list adds nothing and reports it; the open's
// completion or undo must then leave the entries of other opens alone.
TEST_F(HandleList, FailedGrowthLeavesOtherOpensAlone) {
    Open(10, "Q10", "REAL10");
    Open(20, "Q20", "REAL20");
    // The copy takes the two used entries and the first free slot, so the check after the failed
    // calls covers the unused slot too.
    std::vector<QueueHandleListEntry> before(area_->HandleList, area_->HandleList + 3);

    // A capacity that cannot grow any further makes the add fail before any
    // entry is touched.
    const std::int32_t realCount = area_->HandleListCount;
    const std::int32_t realCapacity = area_->HandleListCapacity;
    // The count is one below the capacity, so this add must grow the list, and doubling a capacity
    // this close to INT32_MAX does not fit in 32 bits.
    area_->HandleListCapacity = INT32_MAX - 10;
    area_->HandleListCount = INT32_MAX - 11;
    errno = ENOENT;  // left by an earlier call: the message names the failure
    queueHandleListAddEntry(area_, "Q30", 1, 1, 1, 1, 1, 1);
    EXPECT_EQ(area_->HandleListCount, INT32_MAX - 11);
    EXPECT_EQ(area_->HandleListCapacity, INT32_MAX - 10);
    // The real values go back before anything else reads the list, since the array only has room
    // for realCapacity entries.
    area_->HandleListCount = realCount;
    area_->HandleListCapacity = realCapacity;
    // The message names ENOMEM although errno was left at ENOENT, so the reported error does not
    // come from the leftover errno.
    const std::string message =
        "Msg1010: No more memory is available.  ENOMEM - Not enough memory (" + std::to_string(ENOMEM) + ")\n";
    const std::string errors = ErrorFile();
    // The assertion keeps substr from being given a start past the end, which would throw
    // std::out_of_range.
    ASSERT_GE(errors.size(), message.size());
    EXPECT_EQ(errors.substr(errors.size() - message.size()), message);

    struct Step {
        const char* name;
        bool completes;  // the open succeeded; else it failed
    };
    // Both steps run against the same state. Since the failed add left no entry of its own, both
    // the completion and the undo must return -1 and leave the count at 2 and the three compared
    // slots byte for byte as they were.
    const Step steps[] = {{"completion", true}, {"undo", false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        std::string name = Field48("Q30");
        int result = step.completes ? queueHandleListSetHandleToLastEntry(area_, 30, name.c_str(), name.c_str())
                                    : queueHandleListDeleteLastEntry(area_);
        EXPECT_EQ(result, -1);
        ASSERT_EQ(area_->HandleListCount, 2);
        EXPECT_EQ(std::memcmp(area_->HandleList, before.data(), 3 * sizeof(QueueHandleListEntry)), 0);
    }
    // The open's record still shows its names.
    EXPECT_STREQ(area_->CurrentObjectName, "Q30");
    // The next open is recorded as usual.
    Open(30, "Q30", "");
    EXPECT_EQ(Handles(), (std::vector<std::int32_t>{10, 20, 30}));
}

}  // namespace
