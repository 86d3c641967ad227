// The runtime's constant tables: sizes, end rows, the names that lookups
// give for known, duplicated and unknown values, and the byte maps.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "aextMiscString.h"
#include "aextRuntimeTables.h"

namespace {

// Counts the rows before the end row, the first whose Value is TableEndValue, so every table
// passed in must carry such a row or the scan runs past its end. The count is also the end row's
// index, which RowsAndEndRow uses to read the end row's Name.
std::size_t CountRows(const ConstantIntEntry* table) {
    std::size_t count = 0;
    while (table[count].Value != TableEndValue) {
        ++count;
    }
    return count;
}

// One table to check: Rows is the expected count of rows before the end row and EndText the Name
// that end row must hold. Label is given to SCOPED_TRACE so a failure names its table.
struct IntTableCase {
    const char* Label;
    const ConstantIntEntry* Table;
    std::size_t Rows;
    const char* EndText;
};

TEST(RuntimeTables, RowCountsAndEndRows) {
    const IntTableCase cases[] = {
        {"Function", Constant_Function, 34, "(Unknown Function)"},
        {"ExitReason", Constant_ExitReason, 19, "(Unknown ExitReason)"},
        {"ChlExitId", Constant_ChlExitId, 6, "(Unknown ExitId)"},
        {"Zkrc", Constant_Zkrc, 903, "(Unknown CZK Reason code)"},
        {"Xarc", Constant_Xarc, 24, "(Unknown AX return value)"},
        {"Axrc", Constant_Axrc, 6, "(Unknown AX return value)"},
        {"Ccsid", Constant_Ccsid_description, 709, "(Unknown value)"},
    };
    for (const IntTableCase& c : cases) {
        // Without the trace, failures of the seven tables in this loop could not be told apart.
        SCOPED_TRACE(c.Label);
        std::size_t rows = CountRows(c.Table);
        EXPECT_EQ(rows, c.Rows);
        // rows indexes the end row itself: for Constant_Function, 34 real rows occupy indexes 0 to
        // 33 and the end row is at index 34.
        EXPECT_STREQ(c.Table[rows].Name, c.EndText);
        // The end value itself is answered by the end row.
        EXPECT_STREQ(SearchConstantInt(TableEndValue, c.Table), c.EndText);
        // ASSERT_NE ends the test at a null Name before the next line reads Name[0] through it.
        for (std::size_t i = 0; i < rows; ++i) {
            ASSERT_NE(c.Table[i].Name, nullptr) << "row " << i;
            EXPECT_NE(c.Table[i].Name[0], '\0') << "row " << i;
        }
    }
}

// One value lookup. Expected is the name for that value, or the table's end row text when no row
// holds it.
struct LookupCase {
    const ConstantIntEntry* Table;
    std::int32_t Value;
    const char* Expected;
};

// The cases cover hits, a gap inside a table (17 in Constant_Function lies between 16 and 18),
// values past the last row (36), zero, negative values (-9 in Constant_Xarc, -3 in Constant_Axrc),
// and the three values of Constant_Zkrc that stand on two rows.
TEST(RuntimeTables, LookupsByValue) {
    const LookupCase cases[] = {
        {Constant_Function, 1, "INIT"},
        {Constant_Function, 9, "ZKPUT"},
        {Constant_Function, 16, "ZKBACK"},
        {Constant_Function, 17, "(Unknown Function)"},
        {Constant_Function, 18, "ZKSTAT"},
        {Constant_Function, 19, "ZKCB"},
        {Constant_Function, 20, "ZKCTL"},
        {Constant_Function, 21, "ZKCB_FU"},
        {Constant_Function, 22, "ZKSUB"},
        {Constant_Function, 24, "xa_close"},
        {Constant_Function, 35, "ax_unreg"},
        {Constant_Function, 36, "(Unknown Function)"},
        {Constant_Function, 0, "(Unknown Function)"},
        {Constant_ExitReason, 3, "CONNECTION"},
        {Constant_ExitReason, 28, "AUTO_CLUSRCVR"},
        {Constant_ExitReason, 27, "AUTO_SVRCONN"},
        {Constant_ExitReason, 24, "CLWL_REPOS_MOVE"},
        {Constant_ExitReason, 4, "(Unknown ExitReason)"},
        {Constant_ChlExitId, 11, "CHANNEL_SEC_EXIT"},
        {Constant_ChlExitId, 16, "CHANNEL_AUTO_DEF_EXIT"},
        {Constant_ChlExitId, 17, "(Unknown ExitId)"},
        {Constant_Xarc, 0, "XA_OK"},
        {Constant_Xarc, 107, "XA_RBTRANSIENT"},
        {Constant_Xarc, -9, "XAER_OUTSIDE"},
        {Constant_Xarc, 10, "(Unknown AX return value)"},
        {Constant_Xarc, -1, "(Unknown AX return value)"},
        {Constant_Axrc, 2, "TM_JOIN"},
        {Constant_Axrc, 0, "TM_OK"},
        {Constant_Axrc, -3, "TMER_PROTO"},
        {Constant_Axrc, 3, "(Unknown AX return value)"},
        {Constant_Zkrc, 0, "none"},
        {Constant_Zkrc, 1, "(Unknown CZK Reason code)"},
        {Constant_Zkrc, 2035, "ZKRC_NOT_AUTHORIZED"},
        {Constant_Zkrc, 2033, "ZKRC_NO_MSG_AVAILABLE"},
        {Constant_Zkrc, 12345, "(Unknown CZK Reason code)"},
        {Constant_Zkrc, 2015, "(Unknown CZK Reason code)"},
        {Constant_Zkrc, 259, "ZKFB_COA"},
        // Values with two names show the first.
        {Constant_Zkrc, 2120, "ZKRC_CONVERTED_MSG_TOO_BIG"},
        {Constant_Zkrc, 2192, "ZKRC_PAGESET_FULL"},
        {Constant_Zkrc, 3029, "ZKRCCF_MODE_VALUE_ERROR"},
        {Constant_Ccsid_description, 0, "7-bit ASCII"},
        {Constant_Ccsid_description, -1, "embedded"},
        {Constant_Ccsid_description, -2, "inherit"},
        {Constant_Ccsid_description, -3, "appl"},
        {Constant_Ccsid_description, 5, "(Unknown value)"},
        {Constant_Ccsid_description, 819, "ISO 8859-1 ASCII"},
        {Constant_Ccsid_description, 1208, "UTF-8 with ZUL PUA"},
        {Constant_Ccsid_description, 65521, "(Unknown value)"},
    };
    // The value is streamed on failure because these cases carry no label of their own.
    for (const LookupCase& c : cases) {
        EXPECT_STREQ(SearchConstantInt(c.Value, c.Table), c.Expected) << "value " << c.Value;
    }
}

// Name lookups match the whole name and are case-sensitive, so "zkput" and the prefix "ZKPU" both
// give TableEndValue. The second name of a duplicated value, "ZKRC_TRUNCATED", still finds its
// value 2120, although a lookup by 2120 shows the first name.
TEST(RuntimeTables, LookupsByName) {
    EXPECT_EQ(SearchConstantIntByString("ZKPUT", Constant_Function), 9);
    EXPECT_EQ(SearchConstantIntByString("ZKCB_FU", Constant_Function), 21);
    EXPECT_EQ(SearchConstantIntByString("xa_open", Constant_Function), 29);
    EXPECT_EQ(SearchConstantIntByString("zkput", Constant_Function), TableEndValue);
    EXPECT_EQ(SearchConstantIntByString("ZKPU", Constant_Function), TableEndValue);
    EXPECT_EQ(SearchConstantIntByString("ZKRC_TRUNCATED", Constant_Zkrc), 2120);
}

TEST(RuntimeTables, CcsidDescriptions) {
    // The second argument changes only CCSID 0 here: with 0 it is answered with its own text, with
    // 1 by the table row "7-bit ASCII". 819 with 0 gets its table text, and the unknown 5 with 1
    // gets the end row's text.
    EXPECT_STREQ(SearchConstantCcsidString(0, 0), "default / queue_manager");
    EXPECT_STREQ(SearchConstantCcsidString(0, 1), "7-bit ASCII");
    EXPECT_STREQ(SearchConstantCcsidString(819, 0), "ISO 8859-1 ASCII");
    EXPECT_STREQ(SearchConstantCcsidString(5, 1), "(Unknown value)");

    // Rows 0 to 3 hold the special values 0, -1, -2 and -3, so row 4 (37) is the first real CCSID
    // and row 708 (65520) the last one before the end row at index 709.
    const ConstantIntEntry* t = Constant_Ccsid_description;
    EXPECT_EQ(t[4].Value, 37);
    EXPECT_STREQ(t[4].Name, "COM EUROPE EBCDIC");
    EXPECT_EQ(t[708].Value, 65520);
    EXPECT_STREQ(t[708].Name, "Unicode, empty plane");
    // After the four special values the CCSIDs rise strictly, so no CCSID
    // stands twice.
    for (std::size_t i = 5; i < 709; ++i) {
        // Starting at i = 5 compares rows 4 and 5 first, so every real CCSID row from 4 to 708 is
        // covered and the special values at rows 0 to 3 are left out.
        EXPECT_LT(t[i - 1].Value, t[i].Value) << "row " << i;
    }
}

// The reason table is built from five groups, each in ascending order and
// each with its own name prefix: none, feedback codes, reason codes,
// command-format reasons and the reason codes from 6100.
TEST(RuntimeTables, ReasonGroupsAscend) {
    // Low and High must be a group's first and last values. Rows, FirstName and LastName pin its
    // size and its end rows.
    struct Group {
        std::int32_t Low;
        std::int32_t High;
        const char* Prefix;
        std::size_t Rows;
        const char* FirstName;
        const char* LastName;
    };
    const Group groups[] = {
        {0, 0, "none", 1, "none", "none"},
        {256, 505, "ZKFB_", 52, "ZKFB_QUIT", "ZKFB_NOT_A_GROUPUR_MSG"},
        {2001, 2593, "ZKRC_", 520, "ZKRC_ALIAS_BASE_Q_TYPE_ERROR", "ZKRC_CERT_VAL_POLICY_ERROR"},
        {3001, 4095, "ZKRCCF_", 299, "ZKRCCF_CFH_TYPE_ERROR", "ZKRCCF_RETAINED_NOT_SUPPORTED"},
        {6100, 6130, "ZKRC_", 31, "ZKRC_REOPEN_EXCL_INPUT_ERROR", "ZKRC_XR_NOT_AVAILABLE"},
    };
    // row carries over from one group to the next, so each group starts where the previous one
    // stopped. seen and twice span the whole table, which finds duplicates in any group.
    std::size_t row = 0;
    std::set<std::int32_t> seen;
    std::set<std::int32_t> twice;
    for (const Group& g : groups) {
        SCOPED_TRACE(g.Prefix);
        std::size_t first = row;
        // A group takes rows while their value is at most High; the first larger value opens the
        // next group. For example, after ZKFB_ ends at 505, the row holding 2001 exceeds 505 and
        // starts the ZKRC_ group. A value below Low is caught by the EXPECT_GE.
        while (Constant_Zkrc[row].Value != TableEndValue && Constant_Zkrc[row].Value <= g.High) {
            const ConstantIntEntry& r = Constant_Zkrc[row];
            EXPECT_GE(r.Value, g.Low) << "row " << row;
            // strncmp over the prefix length checks only that Name starts with Prefix; the rest of
            // the name is free.
            EXPECT_EQ(std::strncmp(r.Name, g.Prefix, std::strlen(g.Prefix)), 0) << r.Name;
            if (row > first) {
                // EXPECT_LE rather than EXPECT_LT, because each duplicated value stands on two
                // neighbouring rows.
                EXPECT_LE(Constant_Zkrc[row - 1].Value, r.Value) << "row " << row;
            }
            // insert reports false in .second when the value is already in seen, and such a value
            // is recorded in twice.
            if (!seen.insert(r.Value).second) {
                twice.insert(r.Value);
            }
            ++row;
        }
        // An ASSERT, because with a wrong count the name and value checks below would compare the
        // wrong rows. When a group took no rows, it also keeps row - 1 from reading before the
        // group.
        ASSERT_EQ(row - first, g.Rows);
        EXPECT_STREQ(Constant_Zkrc[first].Name, g.FirstName);
        EXPECT_STREQ(Constant_Zkrc[row - 1].Name, g.LastName);
        EXPECT_EQ(Constant_Zkrc[first].Value, g.Low);
        EXPECT_EQ(Constant_Zkrc[row - 1].Value, g.High);
    }
    // The rows of the five groups add up to 1 + 52 + 520 + 299 + 31 = 903, the count RowsAndEndRow
    // expects. Here, the row right after the last group must be the end row.
    EXPECT_EQ(Constant_Zkrc[row].Value, TableEndValue);
    EXPECT_EQ(twice, (std::set<std::int32_t>{2120, 2192, 3029}));
    // The second names of the duplicated values stand right after the first
    // ones and so are never shown.
    const char* const pairs[][2] = {
        {"ZKRC_CONVERTED_MSG_TOO_BIG", "ZKRC_TRUNCATED"},
        {"ZKRC_PAGESET_FULL", "ZKRC_STORAGE_MEDIUM_FULL"},
        {"ZKRCCF_MODE_VALUE_ERROR", "ZKRCCF_QUIESCE_VALUE_ERROR"},
    };
    // Each first name is found by scanning up to the end row. The ASSERT stops at a missing name
    // before row i + 1 is read.
    for (const auto& pair : pairs) {
        std::size_t i = 0;
        while (Constant_Zkrc[i].Value != TableEndValue && std::strcmp(Constant_Zkrc[i].Name, pair[0]) != 0) {
            ++i;
        }
        ASSERT_NE(Constant_Zkrc[i].Value, TableEndValue) << pair[0];
        EXPECT_STREQ(Constant_Zkrc[i + 1].Name, pair[1]);
        // Because the second name has the same value and stands later, a lookup by value always
        // reaches the first name first.
        EXPECT_EQ(Constant_Zkrc[i + 1].Value, Constant_Zkrc[i].Value);
    }
}

// ---- character shapes -------------------------------------------------

std::size_t CountRangeRows(const CcsidRangeEntry* table) {
    // This table's end row is marked by Ccsid 0, not by a sentinel value, and it still carries a
    // shape of its own.
    std::size_t count = 0;
    while (table[count].Ccsid != 0) {
        ++count;
    }
    return count;
}

// The number of byte positions of a shape: pairs up to the first whose
// high byte is 0.
int ShapeLength(const CcsidRangeEntry& row) {
    int length = 0;
    // The bound of 5 keeps the scan inside Pairs when no pair has a High of 0.
    while (length < 5 && row.Pairs[length].High != 0) {
        ++length;
    }
    return length;
}

TEST(CcsidRangeTable, RowsAndEndRow) {
    std::size_t rows = CountRangeRows(CcsidRangeTable);
    ASSERT_EQ(rows, 70u);

    // The end row at index 70 has Ccsid 0 but holds the single range 0x20 to 0x7E.
    const CcsidRangeEntry& end = CcsidRangeTable[rows];
    EXPECT_EQ(end.Pairs[0].Low, 0x20);
    EXPECT_EQ(end.Pairs[0].High, 0x7E);
    EXPECT_EQ(ShapeLength(end), 1);

    // 21 CCSIDs, the rows of each standing together; every pair is a
    // range, nothing follows the pair that ends a shape, and no shape uses
    // the fifth position.
    std::set<std::int32_t> ccsids;
    // i <= rows takes the end row into every check below, and its 0 into ccsids.
    for (std::size_t i = 0; i <= rows; ++i) {
        const CcsidRangeEntry& r = CcsidRangeTable[i];
        // A CCSID is inserted only on the first row of a run. If it turns up again after another
        // CCSID, insert fails and the split is reported.
        if (i == 0 || CcsidRangeTable[i - 1].Ccsid != r.Ccsid) {
            EXPECT_TRUE(ccsids.insert(r.Ccsid).second) << "CCSID " << r.Ccsid << " split";
        }
        int length = ShapeLength(r);
        EXPECT_GE(length, 1) << "row " << i;
        EXPECT_LE(length, 4) << "row " << i;
        // All five positions are checked: a pair inside the shape must run from Low up to High,
        // and every pair after it must be 0 and 0.
        for (int p = 0; p < 5; ++p) {
            if (p < length) {
                EXPECT_LE(r.Pairs[p].Low, r.Pairs[p].High) << "row " << i << " pair " << p;
            } else {
                EXPECT_EQ(r.Pairs[p].Low, 0) << "row " << i << " pair " << p;
                EXPECT_EQ(r.Pairs[p].High, 0) << "row " << i << " pair " << p;
            }
        }
    }
    // 21 CCSIDs in the table plus the end row's 0 give 22.
    EXPECT_EQ(ccsids.size(), 22u);  // with the end row's 0
}

// Row indexes CcsidRangeTable directly. Pairs holds at most four pairs; only the first Length of
// them are compared, and the rest stay zero.
struct ShapeCase {
    std::size_t Row;
    std::int32_t Ccsid;
    int Length;
    CcsidRangePair Pairs[4];
};

TEST(CcsidRangeTable, SelectedShapes) {
    const ShapeCase cases[] = {
        {0, 819, 1, {{0x20, 0x7E}}},
        {1, 819, 1, {{0xA0, 0xFF}}},
        // 932: single bytes and two-byte characters with two lead ranges.
        {6, 932, 1, {{0x20, 0x7E}}},
        {8, 932, 2, {{0x81, 0x9F}, {0x40, 0x7E}}},
        {11, 932, 2, {{0xE0, 0xFC}, {0x80, 0xFC}}},
        {13, 942, 1, {{0x80, 0x80}}},
        {19, 942, 2, {{0xE0, 0xFC}, {0x80, 0xFC}}},
        {29, 954, 3, {{0x8F, 0x8F}, {0xA1, 0xFE}, {0xA1, 0xFE}}},
        {43, 949, 2, {{0x8F, 0xFE}, {0xA1, 0xFE}}},
        {55, 5488, 4, {{0x81, 0xFE}, {0x30, 0x39}, {0x81, 0xFE}, {0x30, 0x39}}},
        {66, 964, 4, {{0x8E, 0x8E}, {0xA2, 0xB0}, {0xA1, 0xFE}, {0xA1, 0xFE}}},
        {67, 1208, 1, {{0x20, 0x7F}}},
        {69, 1208, 3, {{0xE0, 0xEF}, {0x80, 0xBF}, {0x80, 0xBF}}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.Row);
        // These indexes agree with ShapesPerCcsid: 932 fills rows 6 to 11, 954 ends at row 29, and
        // 1208 takes the last three rows, 67 to 69.
        const CcsidRangeEntry& r = CcsidRangeTable[c.Row];
        EXPECT_EQ(r.Ccsid, c.Ccsid);
        // An ASSERT, so that a shape of the wrong length stops before the pairs are compared one
        // by one.
        ASSERT_EQ(ShapeLength(r), c.Length);
        for (int p = 0; p < c.Length; ++p) {
            EXPECT_EQ(r.Pairs[p].Low, c.Pairs[p].Low) << "pair " << p;
            EXPECT_EQ(r.Pairs[p].High, c.Pairs[p].High) << "pair " << p;
        }
    }
}

TEST(CcsidRangeTable, ShapesPerCcsid) {
    // The CCSIDs in table order with their row counts. These add up to 70, the number of rows
    // before the end row.
    const std::pair<std::int32_t, int> expected[] = {
        {819, 2},  {437, 2},  {850, 2},  {932, 6},  {942, 8},  {943, 6},  {954, 4},
        {5050, 4}, {33722, 4}, {17338, 4}, {949, 2}, {1363, 2}, {970, 2}, {1381, 3},
        {1386, 2}, {5488, 3}, {1383, 2}, {950, 3},  {1370, 3}, {964, 3},  {1208, 3},
    };
    std::size_t row = 0;
    for (const auto& e : expected) {
        int shapes = 0;
        // The loop counts one run of rows. A CCSID out of order counts 0 and leaves row behind, so
        // later CCSIDs miscount and the final check fails. The end row's Ccsid of 0 also stops the
        // loop.
        while (CcsidRangeTable[row].Ccsid == e.first) {
            ++shapes;
            ++row;
        }
        EXPECT_EQ(shapes, e.second) << "CCSID " << e.first;
    }
    // Reaching 70 shows that the runs, in this order, cover every row up to the end row.
    EXPECT_EQ(row, 70u);
}

// ---- locales ----------------------------------------------------------

// The first row whose name equals locale exactly; the end row when none.
const LocaleCcsidEntry& FindLocale(const char* locale) {
    // The end row is marked by an empty LocaleName. Its Ccsid is 0, which is what FindLocale gives
    // for an unknown name.
    const LocaleCcsidEntry* row = LocaleCcsidTable;
    while (row->LocaleName[0] != '\0' && std::strcmp(row->LocaleName, locale) != 0) {
        ++row;
    }
    return *row;
}

TEST(LocaleCcsidTable, RowsAndLookups) {
    std::size_t rows = 0;
    std::set<std::string> names;
    // Each name must be new to the set. A repeated name could never be found, because FindLocale
    // stops at the first match.
    while (LocaleCcsidTable[rows].LocaleName[0] != '\0') {
        EXPECT_TRUE(names.insert(LocaleCcsidTable[rows].LocaleName).second) << LocaleCcsidTable[rows].LocaleName;
        ++rows;
    }
    EXPECT_EQ(rows, 54u);
    EXPECT_EQ(LocaleCcsidTable[rows].Ccsid, 0);
    EXPECT_STREQ(LocaleCcsidTable[0].LocaleName, "JA_JP");
    EXPECT_STREQ(LocaleCcsidTable[53].LocaleName, "en_US");

    // Names that differ only in case map to different CCSIDs: "JA_JP" to 1208, "Ja_JP" to 943 and
    // "ja_JP" to 954.
    const std::pair<const char*, long> cases[] = {
        {"JA_JP", 1208},         {"Ja_JP", 943},       {"ja_JP", 954},      {"ja_JP.eucJP", 954},
        {"ja_JP.ZUL-eucJP", 33722}, {"ja_JP.SJIS", 932}, {"ja", 5050},      {"ko_KR", 970},
        {"Zh_CN", 1386},         {"zh_CN", 1383},      {"zh_CN.gb18030", 5488}, {"Zh_TW", 950},
        {"zh_TW", 964},          {"zh_TW.utf8", 1208}, {"en_US", 819},
        // Names are compared exactly and case-sensitively.
        {"JA_JP.EUCJP", 0},      {"en_US.UTF-8", 0},   {"en", 0},           {"C", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindLocale(c.first).Ccsid, c.second) << c.first;
    }
}

// ---- byte maps --------------------------------------------------------

TEST(ByteMaps, FileNameCharacters) {
    for (unsigned v = 0; v < 256; ++v) {
        // Only ASCII digits, ASCII letters, '.' and '_' are kept. '_' is also the replacement, so
        // it maps to itself either way.
        bool keep = (v >= '0' && v <= '9') || (v >= 'A' && v <= 'Z') || (v >= 'a' && v <= 'z') || v == '.' ||
                    v == '_';
        EXPECT_EQ(ZkObjectNameToFileNameTable[v], keep ? v : '_') << "byte " << v;
    }
    EXPECT_EQ(ZkObjectNameToFileNameTable[static_cast<unsigned char>('/')], '_');
    EXPECT_EQ(ZkObjectNameToFileNameTable[static_cast<unsigned char>(' ')], '_');
    EXPECT_EQ(ZkObjectNameToFileNameTable[static_cast<unsigned char>('.')], '.');
    EXPECT_EQ(ZkObjectNameToFileNameTable[static_cast<unsigned char>('_')], '_');
    EXPECT_EQ(ZkObjectNameToFileNameTable[0], '_');
    EXPECT_EQ(ZkObjectNameToFileNameTable[0xFF], '_');

    // The length passed is 8, the characters before the terminator. The translation works in
    // place, turning '/' and ' ' into '_' and keeping '.'.
    char name[] = "QM.1/A B";
    TranslateZkObjectNameToFileName(name, 8);
    EXPECT_STREQ(name, "QM.1_A_B");
}

TEST(ByteMaps, HexDigits) {
    const char digits[] = "0123456789ABCDEF";
    for (unsigned v = 0; v < 256; ++v) {
        // The upper table gives the digit of the high four bits and the lower table that of the
        // low four. For 0xA5, 0xA5 >> 4 is 10, giving 'A', and 0xA5 & 0x0F is 5, giving '5'.
        EXPECT_EQ(GraphicHexUpper4Bits[v], digits[v >> 4]) << "byte " << v;
        EXPECT_EQ(GraphicHexLower4Bits[v], digits[v & 0x0F]) << "byte " << v;
    }
    EXPECT_EQ(GraphicHexUpper4Bits[0xA5], 'A');
    EXPECT_EQ(GraphicHexLower4Bits[0xA5], '5');
}

}  // namespace
