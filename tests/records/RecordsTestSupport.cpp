/*
 * Provides a settable clock: a file-level time value that SetClock and AdvanceClock change, and
 * that FixedClockTest installs as the clock source through SysSetClockForTest. TZ is set to UTC
 * first, so times format the same on every machine. TearDown clears the override with nullptr.
 * WorkingDirectory changes the current directory and changes back in its destructor.
 */
#include "RecordsTestSupport.h"

#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace recordstest {

namespace {

TimeValue clockNow{BaseSeconds, BaseMicroseconds};

void ReadFixedClock(TimeValue* now) {
    *now = clockNow;
}

}  // namespace

void SetClock(long seconds, long microseconds) {
    clockNow.Seconds = seconds;
    clockNow.Microseconds = microseconds;
}

void AdvanceClock(long microseconds) {
    // Works in total microseconds so carries cross whole seconds. For example, 3 s 999999 us plus
    // 2 us gives 4 s 1 us.
    long long total = static_cast<long long>(clockNow.Seconds) * 1000000 + clockNow.Microseconds + microseconds;
    clockNow.Seconds = static_cast<long>(total / 1000000);
    clockNow.Microseconds = static_cast<long>(total % 1000000);
}

void FixedClockTest::SetUp() {
    setenv("TZ", "UTC", 1);
    tzset();
    SetClock(BaseSeconds, BaseMicroseconds);
    SysSetClockForTest(ReadFixedClock);
}

void FixedClockTest::TearDown() {
    SysSetClockForTest(nullptr);
}

WorkingDirectory::WorkingDirectory(const std::string& path) {
    char buffer[4096];
    if (getcwd(buffer, sizeof buffer) != nullptr) {
        previous_ = buffer;
    }
    if (chdir(path.c_str()) != 0) {
        // A failed chdir marks the test failed but does not stop it.
        ADD_FAILURE() << "cannot change to " << path;
    }
}

WorkingDirectory::~WorkingDirectory() {
    if (!previous_.empty() && chdir(previous_.c_str()) != 0) {
        ADD_FAILURE() << "cannot change back to " << previous_;
    }
}

}  // namespace recordstest
