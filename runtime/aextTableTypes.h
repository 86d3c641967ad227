// Row types of the constant tables. Every table ends with an end row that
// stops each search and answers for a key that no row holds.
#ifndef AEXT_TABLE_TYPES_H
#define AEXT_TABLE_TYPES_H

#include <cstdint>

constexpr std::int32_t TableEndValue = -987;
constexpr std::uint8_t TableEndByte = 255;

struct ConstantIntEntry {
    std::int32_t Value;
    const char* Name;
};

struct ConstantByteEntry {
    std::uint8_t Value;
    const char* Name;
};

struct AttrIntEntry {
    std::int32_t Selector;
    const char* Name;
    // A value table, null (show the number), or a table whose first row is
    // the end row (the value is itself an attribute selector, shown by its
    // name).
    const ConstantIntEntry* Values;
};

struct AttrCharEntry {
    std::int32_t Selector;
    const char* Name;
    std::int32_t Length;
};

struct ConstantStringEntry {
    const char* Key;
    const char* Text;
};

struct CcsidRangePair {
    std::uint8_t Low;
    std::uint8_t High;
};

struct CcsidRangeEntry {
    std::int32_t Ccsid;
    CcsidRangePair Pairs[5];
};

struct LocaleCcsidEntry {
    const char* LocaleName;
    long Ccsid;
};

// One row of the message catalogue MessageTableMonitorTool.
struct MessageEntry {
    std::int32_t Number;
    char Severity;  // 'I' information, 'W' warning, 'E' error
    const char* Text;
};

// One row of MessageTable: the name and description of a system error and
// the number that the running system gives it.
struct ErrnoMessageEntry {
    const char* Text;
    std::int32_t Number;
};

// Number of the end rows of both message tables (their text is empty).
constexpr std::int32_t MessageTableEndNumber = 9999;

#endif
