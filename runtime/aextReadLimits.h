// The largest counts and lengths by which the API exit reads an
// application's memory. An application may pass any value; the queue
// manager refuses a call with a value beyond what it supports, without
// reading the arrays, and the exit must neither crash the application
// first nor copy the application's memory into a trace file. Each bound is
// well above what applications use: within it the exit reads what the
// count says; beyond it the labelled line shows the value as passed and
// nothing is read through it. The README lists them.
#ifndef AEXT_READ_LIMITS_H
#define AEXT_READ_LIMITS_H

#include <cstdint>

constexpr std::int32_t MaxSelectorCount = 256;             // ZKINQ, ZKSET selectors
constexpr std::int32_t MaxIntAttrCount = 256;              // ZKINQ, ZKSET integer attributes
constexpr std::int32_t MaxCharAttrLength = 1048576;        // ZKINQ, ZKSET character attributes
constexpr std::int32_t MaxAuthInfoRecCount = 100;          // authentication records of the TLS options
constexpr std::int32_t MaxRecsPresent = 65535;             // object, put-message and response records
constexpr std::int32_t MaxMessageLength = 104857600;       // message data of a put, a get or a callback
constexpr std::int32_t MaxVariableStringLength = 1048576;  // a variable-length string (ZKCHARV)
constexpr std::int32_t MaxLdapUserNameLength = 1024;       // the LDAP user name of a record

// The count, or 0 when it is null, negative or above the limit: the number
// of elements that may be read.
constexpr std::int32_t ReadableCount(const std::int32_t* count, std::int32_t limit) {
    return count == nullptr || *count <= 0 || *count > limit ? 0 : *count;
}

#endif
