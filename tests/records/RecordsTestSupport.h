// Shared pieces of the record tests: a fixed clock in UTC and helpers to
// look at what a writer produced.
#ifndef RECORDS_TEST_SUPPORT_H
#define RECORDS_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <string>

#include "aextSystem.h"

namespace recordstest {

// 2012/03/05 09:07:03 UTC, the clock's reading at the start of each test.
constexpr long BaseSeconds = 1330938423;
constexpr long BaseMicroseconds = 42;
constexpr const char* BaseStamp = "[2012/03/05 09:07:03.000042]";

void SetClock(long seconds, long microseconds);
// Moves the fixed clock forward (or back, for a negative amount).
void AdvanceClock(long microseconds);

// Runs every test with TZ=UTC and the fixed clock, and restores the system
// clock afterwards.
class FixedClockTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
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

}  // namespace recordstest

#endif
