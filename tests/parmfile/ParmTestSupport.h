// Shared pieces of the parameter-file tests: environment variables restored
// after each case, the exit data of a directory, the bodies of the
// catalogue messages in an error file, a fixed clock and file times.
#ifndef PARM_TEST_SUPPORT_H
#define PARM_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <ctime>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace parmtest {

// Saves the named variables and restores them (set or unset) when it goes.
class EnvGuard {
public:
    explicit EnvGuard(std::initializer_list<const char*> names);
    ~EnvGuard();
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;
    // value null: unset.
    static void Set(const char* name, const char* value);

private:
    struct Saved {
        std::string Name;
        bool WasSet;
        std::string Value;
    };
    std::vector<Saved> saved_;
};

// The 32-character exit data naming a directory, blank-padded.
std::string ExitData(const std::string& directory);

// The catalogue messages of an error file from "Msg" on, so the time and
// the ids in front are left out; each line of a message is one entry.
std::vector<std::string> MessageBodies(const std::string& path);

// The error file of the test areas (context ids 1234 and 5).
constexpr const char* AreaErrorFile = "jw_apiexit_error_1234_5.txt";

// Sets the modification (and access) time of a file, in seconds.
void SetModificationTime(const std::string& path, std::time_t seconds);

// 2012/03/05 09:07:03.000042 UTC, the clock's reading at the start of each
// test that uses FixedClockTest.
constexpr long BaseSeconds = 1330938423;
constexpr long BaseMicroseconds = 42;
constexpr const char* BaseStamp = "[2012/03/05 09:07:03.000042]";

void SetClock(long seconds, long microseconds);
void AdvanceClock(long seconds, long microseconds);

// Runs each test with TZ=UTC and the fixed clock; restores both after it.
class FixedClockTest : public ::testing::Test {
protected:
    FixedClockTest();
    void SetUp() override;
    void TearDown() override;

private:
    EnvGuard timeZone_;
};

// Changes the working directory for the life of the object.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& path);
    ~WorkingDirectory();
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::string previous_;
};

// Joins lines, each ending with a line feed.
std::string Lines(const std::vector<std::string>& lines);

}  // namespace parmtest

#endif
