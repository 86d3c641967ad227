// Shared pieces of the formatter tests: a capture area with the display
// settings of a test, and the texts of parsed display lines.
#ifndef FORMATTER_TEST_SUPPORT_H
#define FORMATTER_TEST_SUPPORT_H

#include <cstdint>
#include <string>
#include <vector>

#include "aextCommonArea.h"
#include "jwtest.h"

namespace formattertest {

// A capture area for parsed displays, with its display CCSID set.
class Capture {
public:
    explicit Capture(std::int32_t ccsid = 0);
    CommonArea* Area() { return capture_.Area(); }
    std::string Text() { return capture_.Text(); }
    // The catalogue messages written to the area's error file so far.
    std::string Messages();
    // The state of the current call, for the get-input rule.
    void SetCall(std::int32_t function, std::int32_t exitReason, std::int32_t compCode);

private:
    jwtest::CaptureArea capture_;
};

// "|> " + the name padded to 25 + ": " + the value.
std::string Field(const std::string& name, const std::string& value);
// Lines joined, each with its line feed.
std::string Lines(const std::vector<std::string>& lines);
// The unknown-attribute box of a label and a value "0x........".
std::string UnknownBox(const std::string& label, const std::string& hexValue);

}  // namespace formattertest

#endif
