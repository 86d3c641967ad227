// The tables that describe the traced program: caller type, environment,
// application type and the program descriptions by name.
#include <gtest/gtest.h>

#include "aextFormatterTables.h"
#include "aextMiscString.h"

namespace {

// Counts the rows before the end row, which is recognised only by its Value. The end row's index
// therefore equals the count, so table[count] is the end row itself.
std::size_t CountRows(const ConstantIntEntry* table) {
    std::size_t count = 0;
    while (table[count].Value != TableEndValue) {
        ++count;
    }
    return count;
}

TEST(ApplicationTables, RowCountsAndEndRows) {
    struct Case {
        const char* Label;
        const ConstantIntEntry* Table;
        std::size_t Rows;
        const char* EndText;
    };
    // Each case gives a table, its expected row count and the text of its end row. The lookup test
    // below shows that this text is also the name returned for any value the table does not list.
    const Case cases[] = {
        {"ApiCallerType", Constant_ApiCallerType, 2, "(Unknown APICallerType)"},
        {"Environment", Constant_Environment, 6, "(Unknown Environment)"},
        {"ApplType", Constant_ApplType, 34, "(Unknown value)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        std::size_t rows = CountRows(c.Table);
        EXPECT_EQ(rows, c.Rows);
        // rows is the index of the end row, because CountRows stops on it without counting it.
        EXPECT_STREQ(c.Table[rows].Name, c.EndText);
    }

    // The module table ends at a row whose Key is empty rather than at a marker value, so the rows
    // are counted by the key's first character. That end row's Text is the fallback description.
    std::size_t modules = 0;
    while (Constant_Module_Name[modules].Key[0] != '\0') {
        ++modules;
    }
    EXPECT_EQ(modules, 31u);
    EXPECT_STREQ(Constant_Module_Name[modules].Text, "Application program");
}

TEST(ApplicationTables, LookupsByValue) {
    struct Case {
        const ConstantIntEntry* Table;
        std::int32_t Value;
        const char* Expected;
    };
    // Values just past the listed ones fall to the end-row text: 0 for the caller type and 6 for
    // the environment. Of the negative values, -1 is listed and -2 is not.
    const Case cases[] = {
        {Constant_ApiCallerType, 1, "EXTERNAL"},
        {Constant_ApiCallerType, 2, "INTERNAL"},
        {Constant_ApiCallerType, 0, "(Unknown APICallerType)"},
        {Constant_Environment, 0, "OTHER"},
        {Constant_Environment, 5, "MCA_CLNTCONN"},
        {Constant_Environment, 6, "(Unknown Environment)"},
        {Constant_ApplType, -1, "unknown"},
        {Constant_ApplType, 0, "no context"},
        {Constant_ApplType, 11, "Windows"},
        {Constant_ApplType, 15, "Open TP1"},
        {Constant_ApplType, 16, "(Unknown value)"},
        {Constant_ApplType, 26, "BROKER"},  // listed twice; the first row wins
        {Constant_ApplType, 27, "(Unknown value)"},
        {Constant_ApplType, 35, "SYSTEM_EXTENSION"},
        {Constant_ApplType, -2, "(Unknown value)"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(SearchConstantInt(c.Value, c.Table), c.Expected) << "value " << c.Value;
    }
}

TEST(ApplicationTables, ProgramDescriptions) {
    // A name must match a whole key: "runzkchl" and "RUNZKCHL" reach the same row, but the prefix
    // "runzk", the longer "runzkchl2" and "java" (a prefix of "javaw") match nothing. These, and
    // the empty name, fall back to the end row's text.
    const std::pair<const char*, const char*> cases[] = {
        {"azkcrsta", "CZK Receiver (inetd)"},
        {"runzkchl", "CZK Sender channel"},
        {"RUNZKCHL", "CZK Sender channel"},
        {"azkzlsa0_nd", "CZK LQM agent"},
        {"AZKHASMX.EXE", "CZK Logger process"},
        {"mmc.exe", "CZK Explorer"},
        {"javaw", "Java"},
        {"strandhelm", "Corvane Message Broker - Execution Group"},
        // No key matches: neither a part of a key nor a longer name.
        {"orderapp", "Application program"},
        {"java", "Application program"},
        {"runzk", "Application program"},
        {"runzkchl2", "Application program"},
        {"", "Application program"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(SearchConstantString(c.first, Constant_Module_Name), c.second) << c.first;
    }
}

}  // namespace
