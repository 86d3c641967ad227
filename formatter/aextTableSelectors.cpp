// The attribute selectors of the inquire, set and PCF displays with their
// names, value tables and lengths, and the names of the positions of the
// integer lists.
#include "aextFormatterTables.h"

// Rows stay one per line.
// clang-format off

// Value table of the integer selectors whose value is itself a selector: the
// end row alone. The display names such a value by the attribute search.
extern const ConstantIntEntry Constant_ZkAttrsValueIsSelector[] = {
    {TableEndValue, "(Unknown value)"},
};

// The answers of the attribute search for a selector that no row holds.
extern const AttrIntEntry Constant_ZkAttrsZkiaUnknown[] = {
    {TableEndValue, "(Unknown value)", nullptr},
};

extern const AttrCharEntry Constant_ZkAttrsZkcaUnknown[] = {
    {TableEndValue, "(Unknown value)", 0},
};

// Integer-list selectors whose list positions have a meaning, each with the
// table that names the positions.
extern const AttrIntEntry Constant_SelectorsForIntList[] = {
    {714, "", Constant_ZkIntListZkdiscType},
    {733, "", Constant_ZkIntListZkot},
    {751, "", Constant_ZkIntListZkot},
    {709, "", Constant_ZkIntListZkot},
    {757, "", Constant_ZkIntListZkot},
    {727, "", Constant_ZkIntListZkot},
    {752, "", Constant_ZkIntListZkot},
    {744, "", Constant_ZkIntListZkot},
    {753, "", Constant_ZkIntListZkot},
    {735, "", Constant_ZkIntListPersistence},
    {734, "", Constant_ZkIntListPersistence},
    {748, "", Constant_ZkIntListPersistence},
    {722, "", Constant_ZkIntListPersistence},
    {747, "", Constant_ZkIntListPersistence},
    {705, "", Constant_ZkIntListPersistence},
    {745, "", Constant_ZkIntListPersistence},
    {728, "", Constant_ZkIntListPersistence},
    {758, "", Constant_ZkIntListPersistence},
    {746, "", Constant_ZkIntListPersistence},
    {737, "", Constant_ZkIntListPersistence},
    {736, "", Constant_ZkIntListPersistence},
    {724, "", Constant_ZkIntListPersistence},
    {723, "", Constant_ZkIntListPersistence},
    {707, "", Constant_ZkIntListPersistence},
    {706, "", Constant_ZkIntListPersistence},
    {743, "", Constant_ZkIntListPersistence},
    {741, "", Constant_ZkIntListPersistence},
    {742, "", Constant_ZkIntListPersistence},
    {1226, "", Constant_ZkIntListPeriod},
    {1607, "", Constant_ZkIntListPeriod},
    {1611, "", Constant_ZkIntListPeriod},
    {1612, "", Constant_ZkIntListPeriod},
    {1606, "", Constant_ZkIntListPeriod},
    {1605, "", Constant_ZkIntListPeriod},
    {1604, "", Constant_ZkIntListPeriod},
    {1575, "", Constant_ZkIntListCompression},
    {1576, "", Constant_ZkIntListCompression},
    {TableEndValue, "(Unknown value)", nullptr},
};

// Names of the positions of an integer list; the end rows have an empty text.
extern const ConstantIntEntry Constant_ZkIntListZkdiscType[] = {
    {0, "Disconnect type - normal"},
    {1, "Disconnect type - implicit"},
    {2, "Disconnect type - queue manager"},
    {TableEndValue, ""},
};

extern const ConstantIntEntry Constant_ZkIntListZkot[] = {
    {0, "Object type - none"},
    {1, "Object type - queue"},
    {2, "Object type - name list"},
    {3, "Object type - process"},
    {4, "Object type - storage class"},
    {5, "Object type - queue manager"},
    {6, "Object type - channel"},
    {7, "Object type - auth info"},
    {8, "Object type - topic"},
    {10, "Object type - CF structure"},
    {11, "Object type - listener"},
    {12, "Object type - service"},
    {999, "Object type - reserved 1"},
    {1001, "Object type - all"},
    {1002, "Object type - alias queue"},
    {1003, "Object type - model queue"},
    {1004, "Object type - local queue"},
    {1005, "Object type - remote queue"},
    {1007, "Object type - SDR channel"},
    {1008, "Object type - SVR channel"},
    {1009, "Object type - RQSTR channel"},
    {1010, "Object type - RCVR channel"},
    {1011, "Object type - current channel"},
    {1012, "Object type - saved channel"},
    {1013, "Object type - SVRCONN channel"},
    {1014, "Object type - CLNTCONN channel"},
    {1015, "Object type - short channel"},
    {1016, "Object type - chl auth"},
    {1017, "Object type - remote qmgr name"},
    {1019, "Object type - prot policy"},
    {TableEndValue, ""},
};

extern const ConstantIntEntry Constant_ZkIntListPersistence[] = {
    {0, "for nonpersistent messages"},
    {1, "for persistent messages"},
    {TableEndValue, ""},
};

extern const ConstantIntEntry Constant_ZkIntListPeriod[] = {
    {0, "based on recent activity over a short period of time"},
    {1, "based on activity over a longer period of time"},
    {TableEndValue, ""},
};

extern const ConstantIntEntry Constant_ZkIntListCompression[] = {
    {0, "default header data compression value negotiated for this channel"},
    {1, "header data compression value used for the last message sent"},
    {TableEndValue, ""},
};

// clang-format on
