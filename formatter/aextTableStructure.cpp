// Names of the values of the message descriptor, object descriptor, channel
// definition and embedded PCF header fields, and the descriptions of the
// message data formats.
#include "aextFormatterTables.h"

// Rows stay one per line.
// clang-format off

// Message types of the message descriptor.
extern const ConstantIntEntry Constant_Zkmt[] = {
    {1, "REQUEST"},
    {2, "REPLY"},
    {8, "DATAGRAM"},
    {4, "REPORT"},
    {112, "ZKE_FIELDS_FROM_ZKE"},
    {113, "ZKE_FIELDS"},
    {TableEndValue, "(Unknown value)"},
};

// Object types: the resolved type of the object descriptor, the object type of
// the status structure and the object-type attributes.
extern const ConstantIntEntry Constant_Zkot[] = {
    {0, "none"},
    {1, "queue"},
    {2, "name list"},
    {3, "process"},
    {4, "storage class"},
    {5, "queue manager"},
    {6, "channel"},
    {7, "authentication info"},
    {8, "topic"},
    {10, "CF_STRUC"},
    {11, "listener"},
    {12, "service"},
    {999, "reserved 1"},
    {1001, "all"},
    {1002, "alias queue"},
    {1003, "model queue"},
    {1004, "local queue"},
    {1005, "remote queue"},
    {1007, "SDR channel"},
    {1008, "SVR channel"},
    {1009, "RQSTR channel"},
    {1010, "RCVR channel"},
    {1011, "current channel"},
    {1012, "saved channel"},
    {1013, "SVRCONN channel"},
    {1014, "CLNTCONN channel"},
    {1015, "short channel"},
    {1016, "chl auth"},
    {1017, "remote qmgr name"},
    {1019, "prot policy"},
    {TableEndValue, "(Unknown value)"},
};

// Property control of the channel definition and the property-control
// attributes.
extern const ConstantIntEntry Constant_Zkprop[] = {
    {0, "compatibility"},
    {1, "none"},
    {2, "all durable subscribers"},
    {3, "force ZKRFH2"},
    {-1, "unrestricted length"},
    {TableEndValue, "(Unknown value)"},
};

// Connection affinity of the channel definition.
extern const ConstantIntEntry Constant_Zkcafty[] = {
    {0, "none"},
    {1, "preferred"},
    {TableEndValue, "(Unknown value)"},
};

// Use of the dead-letter queue by the channel definition.
extern const ConstantIntEntry Constant_Zkusedlq[] = {
    {0, "as parent"},
    {1, "no"},
    {2, "yes"},
    {TableEndValue, "(Unknown value)"},
};

// Default reconnection of the channel definition.
extern const ConstantIntEntry Constant_Zkrcn[] = {
    {0, "no"},
    {1, "yes"},
    {2, "queue manager"},
    {3, "disabled"},
    {TableEndValue, "(Unknown value)"},
};

// Channel monitoring and statistics, and the monitoring, statistics and
// accounting attributes.
extern const ConstantIntEntry Constant_Zkmon[] = {
    {-3, "queue manager"},
    {-1, "none"},
    {0, "off / disabled"},
    {1, "on / enabled"},
    {17, "low"},
    {33, "medium"},
    {65, "high"},
    {TableEndValue, "(Unknown value)"},
};

// Certificate validation policy of the channel definition.
extern const ConstantIntEntry Constant_Zkcert[] = {
    {0, "any"},
    {1, "RFC 5280"},
    {TableEndValue, "(Unknown value)"},
};

// Flags of the embedded PCF header.
extern const ConstantIntEntry Constant_EPH_Flags[] = {
    {1, "ccsid embedded"},
    {0, "(none)"},
    {TableEndValue, "(Unknown value)"},
};

// The 8-character format names of message data with their descriptions. The
// format-name display compares the 8 characters and stops at the null key.
extern const ConstantStringEntry Constant_MsgFormat[] = {
    {"ZKADMIN ", "PCF - Administration"},
    {"ZKDEAD  ", "Dead letter header"},
    {"ZKHDIST ", "Distribution header"},
    {"ZKHEPCF ", "Embedded programmable command format"},
    {"ZKEVENT ", "Event"},
    {"ZKHMDE  ", "Message descrptor extension"},
    {"ZKPCF   ", "Programmable command format"},
    {"ZKHREF  ", "Reference message header"},
    {"ZKHRF   ", "Rules and formatting header"},
    {"ZKHRF   ", "Rules and formatting header"},  // the same key and text again
    {"ZKHRF2  ", "Rules and formatting header 2"},
    {"ZKSTR   ", "String"},
    {"ZKTRIG  ", "Trigger message"},
    {"ZKXMIT  ", "Transmission queue header"},
    {nullptr, nullptr},
};

// clang-format on
