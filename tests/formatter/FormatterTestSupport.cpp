/*
 * Sets up the capture area used by the formatter tests and builds the exact texts that the tests
 * compare output against. Field pads a name to 25 columns before ": ". Lines ends every line with
 * a line feed. UnknownBox puts the label line between two lines of 34 stars.
 */
#include "FormatterTestSupport.h"

#include "aextCommon.h"

namespace formattertest {

Capture::Capture(std::int32_t ccsid) {
    Area()->ParmValue.ShowHexCharCcsid = ccsid;
    // Runs after the display CCSID is stored in the area, so it runs with that CCSID already in
    // place.
    SetValueForCodeRangeCheck(Area());
}

std::string Capture::Messages() {
    std::string text;
    const std::string directory = Area()->TraceDirectory;
    for (const std::string& name : jwtest::ListDir(directory)) {
        // rfind with position 0 matches only a name that starts with the prefix, and every
        // matching error file in the trace directory is appended in listing order.
        if (name.rfind("jw_apiexit_error", 0) == 0) {
            text += jwtest::ReadFile(directory + name);
        }
    }
    return text;
}

void Capture::SetCall(std::int32_t function, std::int32_t exitReason, std::int32_t compCode) {
    Area()->CurrentFunction = function;
    Area()->CurrentExitReason = exitReason;
    Area()->CurrentCompCode = compCode;
}

std::string Field(const std::string& name, const std::string& value) {
    std::string line = "|> " + name;
    // A name of 25 characters or more gets no padding and runs straight into ": ".
    if (name.size() < 25) {
        line.append(25 - name.size(), ' ');
    }
    return line + ": " + value;
}

std::string Lines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

std::string UnknownBox(const std::string& label, const std::string& hexValue) {
    const std::string stars = "|" + std::string(34, '*');
    return Lines({stars, "|* Unknown : " + label + " " + hexValue, stars});
}

}  // namespace formattertest
