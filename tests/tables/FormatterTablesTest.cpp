// The formatter's constant tables: sizes and end rows, the first row winning
// for a value or selector that stands twice, the value tables that the
// selector rows lead to, the selector ranges, names of known and unknown
// values, and the hexadecimal digit maps.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "aextFormatterTables.h"
#include "aextMiscString.h"

namespace {

// Longer than any table: a table without its end row fails instead of
// running off its end.
constexpr std::size_t MaxRows = 2000;

// Counts the rows of a value-to-name table before its end row. The scan stops at MaxRows, so a
// table without an end row returns MaxRows instead of reading on.
std::size_t CountRows(const ConstantIntEntry* table) {
    std::size_t count = 0;
    while (count < MaxRows && table[count].Value != TableEndValue) {
        ++count;
    }
    return count;
}

// Same bounded count for byte tables, whose end row holds TableEndByte in its Value.
std::size_t CountRows(const ConstantByteEntry* table) {
    std::size_t count = 0;
    while (count < MaxRows && table[count].Value != TableEndByte) {
        ++count;
    }
    return count;
}

// Attribute tables mark their end in Selector rather than Value, so this overload tests that
// field.
std::size_t CountRows(const AttrIntEntry* table) {
    std::size_t count = 0;
    while (count < MaxRows && table[count].Selector != TableEndValue) {
        ++count;
    }
    return count;
}

// Character-attribute rows end the same way as integer-attribute rows, on a TableEndValue
// selector.
std::size_t CountRows(const AttrCharEntry* table) {
    std::size_t count = 0;
    while (count < MaxRows && table[count].Selector != TableEndValue) {
        ++count;
    }
    return count;
}

// The first row with the selector, as the attribute search takes it; null
// when no row before the end row holds it.
template <typename Row>
const Row* FindSelector(const Row* table, std::int32_t selector) {
    // Linear scan in table order, so the result is the earliest matching row. Passing row + 1
    // continues the search after a found row.
    for (const Row* row = table; row->Selector != TableEndValue; ++row) {
        if (row->Selector == selector) {
            return row;
        }
    }
    return nullptr;
}

// The format-name lookup: the first row whose key equals the 8 characters,
// null at the null key of the end row.
const char* SearchMsgFormat(const char* name) {
    // The format table ends at a row with a null Key, not at a marker value.
    for (const ConstantStringEntry* row = Constant_MsgFormat; row->Key != nullptr; ++row) {
        // memcmp compares exactly 8 bytes with no regard to terminators. Every query must supply
        // at least 8 characters, which is why the test names are padded with spaces.
        if (std::memcmp(row->Key, name, 8) == 0) {
            return row->Text;
        }
    }
    return nullptr;
}

// One row per value-to-name table. The row-count test uses every row; the selector test below uses
// the rows flagged ReadBySelector.
struct IntTableCase {
    const char* Label;
    const ConstantIntEntry* Table;
    std::size_t Rows;
    const char* EndText;
    bool ReadBySelector;  // an attribute value table, read through the integer selectors
};

// Every value-to-name table with its row count and end-row text.
const IntTableCase IntTables[] = {
    {"Zkcht", Constant_Zkcht, 9, "(Unknown value)", false},
    {"Zkmt", Constant_Zkmt, 6, "(Unknown value)", false},
    {"Zkot", Constant_Zkot, 30, "(Unknown value)", false},
    {"Zkprop", Constant_Zkprop, 5, "(Unknown value)", false},
    {"Zkcafty", Constant_Zkcafty, 2, "(Unknown value)", false},
    {"Zkusedlq", Constant_Zkusedlq, 3, "(Unknown value)", false},
    {"Zkrcn", Constant_Zkrcn, 4, "(Unknown value)", false},
    {"Zkmon", Constant_Zkmon, 7, "(Unknown value)", false},
    {"Zkcert", Constant_Zkcert, 2, "(Unknown value)", false},
    {"EPH_Flags", Constant_EPH_Flags, 2, "(Unknown value)", false},
    {"ZkAttrsPcfType", Constant_ZkAttrsPcfType, 25, "(Unknown PCF type)", false},
    {"ZkAttrsPcfControl", Constant_ZkAttrsPcfControl, 2, "(Unknown PCF control options)", false},
    {"ZkAttrsZkcfop", Constant_ZkAttrsZkcfop, 12, "(Unknown PCF Operator)", false},
    {"ZkAttrsZkbacf", Constant_ZkAttrsZkbacf, 33, "(Unknown PCF byte parm struct)", false},
    {"ZkAttrsZkgacf", Constant_ZkAttrsZkgacf, 14, "(Unknown group parm struct)", false},
    {"Zkcdc", Constant_Zkcdc, 2, "(Unknown value)", true},
    {"Zkchids", Constant_Zkchids, 2, "(Unknown value)", true},
    {"Zkchs", Constant_Zkchs, 12, "(Unknown value)", true},
    {"Zkchsr", Constant_Zkchsr, 2, "(Unknown value)", true},
    {"Zkchtab", Constant_Zkchtab, 2, "(Unknown value)", true},
    {"Zkido", Constant_Zkido, 2, "(Unknown value)", true},
    {"Zkmcas", Constant_Zkmcas, 2, "(Unknown value)", true},
    {"Zkmcat", Constant_Zkmcat, 2, "(Unknown value)", true},
    {"Zknpms", Constant_Zknpms, 2, "(Unknown value)", true},
    {"Zkpa", Constant_Zkpa, 4, "(Unknown value)", true},
    {"Zkpl", Constant_Zkpl, 13, "(Unknown value)", true},
    {"Zksca", Constant_Zksca, 2, "(Unknown value)", true},
    {"Zkxpt", Constant_Zkxpt, 8, "(Unknown value)", true},
    {"Zkmulc", Constant_Zkmulc, 2, "(Unknown value)", true},
    {"Zkopmode", Constant_Zkopmode, 2, "(Unknown value)", true},
    {"Zkrecording", Constant_Zkrecording, 3, "(Unknown value)", true},
    {"Zkadopt_check", Constant_Zkadopt_check, 4, "(Unknown value)", true},
    {"Zkadopt_type", Constant_Zkadopt_type, 2, "(Unknown value)", true},
    {"Zkait", Constant_Zkait, 1, "(Unknown value)", true},
    {"Zkevr", Constant_Zkevr, 7, "(Unknown value)", true},
    {"Zkcfr", Constant_Zkcfr, 2, "(Unknown value)", true},
    {"Zkchad", Constant_Zkchad, 2, "(Unknown value)", true},
    {"Zksvc_control", Constant_Zksvc_control, 3, "(Unknown value)", true},
    {"Zktraxstr", Constant_Zktraxstr, 2, "(Unknown value)", true},
    {"Zkcqt", Constant_Zkcqt, 4, "(Unknown value)", true},
    {"Zkclwl", Constant_Zkclwl, 3, "(Unknown value)", true},
    {"Zkbnd", Constant_Zkbnd, 2, "(Unknown value)", true},
    {"Zkoo_showpart", Constant_Zkoo_showpart, 2, "(Unknown value)", true},
    {"Zkper", Constant_Zkper, 4, "(Unknown value)", true},
    {"Zkprt", Constant_Zkprt, 2, "(Unknown value)", true},
    {"Zkreada", Constant_Zkreada, 5, "(Unknown value)", true},
    {"Zkqdt", Constant_Zkqdt, 4, "(Unknown value)", true},
    {"Zkdl", Constant_Zkdl, 2, "(Unknown value)", true},
    {"Zkdnspgy", Constant_Zkdnspgy, 2, "(Unknown value)", true},
    {"Zksub", Constant_Zksub, 4, "(Unknown value)", true},
    {"Zkqa_backout", Constant_Zkqa_backout, 2, "(Unknown value)", true},
    {"Zkigqpa", Constant_Zkigqpa, 4, "(Unknown value)", true},
    {"Zkit", Constant_Zkit, 5, "(Unknown value)", true},
    {"Zkqa_get", Constant_Zkqa_get, 2, "(Unknown value)", true},
    {"Zkqa_put", Constant_Zkqa_put, 2, "(Unknown value)", true},
    {"Zkta_pub", Constant_Zkta_pub, 3, "(Unknown value)", true},
    {"Zkta_sub", Constant_Zkta_sub, 3, "(Unknown value)", true},
    {"Zkigq", Constant_Zkigq, 2, "(Unknown value)", true},
    {"Zkipaddr", Constant_Zkipaddr, 2, "(Unknown value)", true},
    {"Zkmaster", Constant_Zkmaster, 2, "(Unknown value)", true},
    {"Zkmds", Constant_Zkmds, 2, "(Unknown value)", true},
    {"Zknt", Constant_Zknt, 5, "(Unknown value)", true},
    {"Zknpm", Constant_Zknpm, 2, "(Unknown value)", true},
    {"Zkdlv", Constant_Zkdlv, 4, "(Unknown value)", true},
    {"ProxySub", Constant_ProxySub, 2, "(Unknown value)", true},
    {"Zkscope", Constant_Zkscope, 3, "(Unknown value)", true},
    {"Zkpsclus", Constant_Zkpsclus, 2, "(Unknown value)", true},
    {"Zkpsm", Constant_Zkpsm, 3, "(Unknown value)", true},
    {"Zkundelivered", Constant_Zkundelivered, 4, "(Unknown value)", true},
    {"Zksyncpoint", Constant_Zksyncpoint, 2, "(Unknown value)", true},
    {"Zkqsie", Constant_Zkqsie, 3, "(Unknown value)", true},
    {"Zkqt", Constant_Zkqt, 6, "(Unknown value)", true},
    {"Zkrcvtime", Constant_Zkrcvtime, 3, "(Unknown value)", true},
    {"Zksco", Constant_Zksco, 2, "(Unknown value)", true},
    {"Zkscyc", Constant_Zkscyc, 2, "(Unknown value)", true},
    {"Zksvc_type", Constant_Zksvc_type, 2, "(Unknown value)", true},
    {"Zkqa_share", Constant_Zkqa_share, 2, "(Unknown value)", true},
    {"Zksqqm", Constant_Zksqqm, 2, "(Unknown value)", true},
    {"Zkssl", Constant_Zkssl, 2, "(Unknown value)", true},
    {"Zksp", Constant_Zksp, 2, "(Unknown value)", true},
    {"Zktcpkeep", Constant_Zktcpkeep, 2, "(Unknown value)", true},
    {"Zktcpstack", Constant_Zktcpstack, 2, "(Unknown value)", true},
    {"Zktopt", Constant_Zktopt, 3, "(Unknown value)", true},
    {"Zktc", Constant_Zktc, 2, "(Unknown value)", true},
    {"Zktt", Constant_Zktt, 4, "(Unknown value)", true},
    {"Zkus", Constant_Zkus, 2, "(Unknown value)", true},
    {"Zkta_wildcard", Constant_Zkta_wildcard, 2, "(Unknown value)", true},
    {"Zkdisconnect", Constant_Zkdisconnect, 3, "(Unknown value)", true},
    {"Zkfc", Constant_Zkfc, 2, "(Unknown value)", true},
    {"Zkrp", Constant_Zkrp, 2, "(Unknown value)", true},
    {"Zkpo", Constant_Zkpo, 2, "(Unknown value)", true},
    {"Zkmode", Constant_Zkmode, 3, "(Unknown value)", true},
    {"Zkevo", Constant_Zkevo, 6, "(Unknown value)", true},
    {"Zket", Constant_Zket, 1, "(Unknown value)", true},
    {"Zkrq", Constant_Zkrq, 28, "(Unknown value)", true},
    {"Zkqsot", Constant_Zkqsot, 3, "(Unknown value)", true},
    {"Zkqsum", Constant_Zkqsum, 2, "(Unknown value)", true},
    {"Zkhstate", Constant_Zkhstate, 2, "(Unknown value)", true},
    {"Zkbt", Constant_Zkbt, 1, "(Unknown value)", true},
    {"Zkqmdt", Constant_Zkqmdt, 4, "(Unknown value)", true},
    {"Zkqmt", Constant_Zkqmt, 2, "(Unknown value)", true},
    {"Zkact", Constant_Zkact, 9, "(Unknown value)", true},
    {"Zksus", Constant_Zksus, 2, "(Unknown value)", true},
    {"Zkcfo_refreshrepos", Constant_Zkcfo_refreshrepos, 2, "(Unknown value)", true},
    {"Zkcfo_removequeues", Constant_Zkcfo_removequeues, 2, "(Unknown value)", true},
    {"Zkqso_yesno", Constant_Zkqso_yesno, 2, "(Unknown value)", true},
    {"Zkqso_share", Constant_Zkqso_share, 3, "(Unknown value)", true},
    {"Zksectype", Constant_Zksectype, 3, "(Unknown value)", true},
    {"Zkauth", Constant_Zkauth, 26, "(Unknown value)", true},
    {"Zkzaet", Constant_Zkzaet, 4, "(Unknown value)", true},
    {"Zkqsgd", Constant_Zkqsgd, 7, "(Unknown value)", true},
    {"Zkuowst", Constant_Zkuowst, 4, "(Unknown value)", true},
    {"Zkuowt", Constant_Zkuowt, 5, "(Unknown value)", true},
    {"Zkqmsta", Constant_Zkqmsta, 4, "(Unknown value)", true},
    {"Zksvc_status", Constant_Zksvc_status, 5, "(Unknown value)", true},
    {"Zkroute", Constant_Zkroute, 10, "(Unknown value)", true},
    {"Zkoper", Constant_Zkoper, 13, "(Unknown value)", true},
    {"Zkuidsupp", Constant_Zkuidsupp, 2, "(Unknown value)", true},
    {"Zkpsprop", Constant_Zkpsprop, 4, "(Unknown value)", true},
    {"Zkdc", Constant_Zkdc, 2, "(Unknown value)", true},
    {"Zktscope", Constant_Zktscope, 2, "(Unknown value)", true},
    {"Zkvu", Constant_Zkvu, 2, "(Unknown value)", true},
    {"Zkru", Constant_Zkru, 2, "(Unknown value)", true},
    {"Zkws", Constant_Zkws, 3, "(Unknown value)", true},
    {"Zksubtype", Constant_Zksubtype, 5, "(Unknown value)", true},
    {"Topicstatus", Constant_Topicstatus, 3, "(Unknown value)", true},
    {"Zkclrt", Constant_Zkclrt, 1, "(Unknown value)", true},
    {"Zkas", Constant_Zkas, 8, "(Unknown value)", true},
    {"Zkom", Constant_Zkom, 2, "(Unknown value)", true},
    {"Zkps_status", Constant_Zkps_status, 7, "(Unknown value)", true},
    {"Zkpsst", Constant_Zkpsst, 4, "(Unknown value)", true},
    {"Zkseltype", Constant_Zkseltype, 3, "(Unknown value)", true},
    {"Zkcompress", Constant_Zkcompress, 7, "(Unknown value)", true},
    {"Zkinbd", Constant_Zkinbd, 2, "(Unknown value)", true},
    {"Zkchsstate", Constant_Zkchsstate, 20, "(Unknown value)", true},
    {"Zkcbt", Constant_Zkcbt, 2, "(Unknown value)", true},
    {"Zksr", Constant_Zksr, 1, "(Unknown value)", true},
    {"Zkext", Constant_Zkext, 3, "(Unknown value)", true},
    {"Zkextattrs", Constant_Zkextattrs, 2, "(Unknown value)", true},
    {"Zksysobj", Constant_Zksysobj, 2, "(Unknown value)", true},
    {"Zkcfconlos", Constant_Zkcfconlos, 3, "(Unknown value)", true},
    {"Zkcfoffld", Constant_Zkcfoffld, 4, "(Unknown value)", true},
    {"Zkrecauto", Constant_Zkrecauto, 2, "(Unknown value)", true},
    {"Zkchla", Constant_Zkchla, 2, "(Unknown value)", true},
    {"Zkdse", Constant_Zkdse, 3, "(Unknown value)", true},
    {"Zkcfaccess", Constant_Zkcfaccess, 3, "(Unknown value)", true},
    {"Zkcaut", Constant_Zkcaut, 7, "(Unknown value)", true},
    {"Zkrar", Constant_Zkrar, 2, "(Unknown value)", true},
    {"Zkmcp", Constant_Zkmcp, 5, "(Unknown value)", true},
    {"Zknsh", Constant_Zknsh, 2, "(Unknown value)", true},
    {"Zkuci", Constant_Zkuci, 2, "(Unknown value)", true},
    {"Zkusrc", Constant_Zkusrc, 3, "(Unknown value)", true},
    {"Zkwarn", Constant_Zkwarn, 2, "(Unknown value)", true},
    {"Zkclxq", Constant_Zkclxq, 2, "(Unknown value)", true},
    {"ZkAttrsZkcacfcachcamo", Constant_ZkAttrsZkcacfcachcamo, 265, "(Unknown PCF character attributes)", false},
    {"ZkAttrsPcfCommand", Constant_ZkAttrsPcfCommand, 190, "(Unknown PCF command)", false},
};

// Checks every table in IntTables for its row count, its end-row text and a non-empty name on each
// listed row.
TEST(FormatterTables, RowCountsAndEndRows) {
    for (const IntTableCase& c : IntTables) {
        SCOPED_TRACE(c.Label);
        std::size_t rows = CountRows(c.Table);
        // If no end row is found within MaxRows, the assertion ends the test before c.Table[rows]
        // is read.
        ASSERT_LT(rows, MaxRows);
        EXPECT_EQ(rows, c.Rows);
        EXPECT_STREQ(c.Table[rows].Name, c.EndText);
        // Searching for the end marker value itself yields the end text, the same answer as for
        // any unlisted value.
        EXPECT_STREQ(SearchConstantInt(TableEndValue, c.Table), c.EndText);
        for (std::size_t i = 0; i < rows; ++i) {
            // A listed row must name its value with a non-empty string. The assertion stops before
            // Name[0] would be read through a null pointer.
            ASSERT_NE(c.Table[i].Name, nullptr) << "row " << i;
            EXPECT_NE(c.Table[i].Name[0], '\0') << "row " << i;
        }
    }
}

// Byte tables are checked for counts, end rows, request/reply pairing and lookups.
TEST(FormatterTables, ByteTablesCountsEndRowsAndNames) {
    struct Case {
        const char* Label;
        const ConstantByteEntry* Table;
        std::size_t Rows;
        const char* EndText;
    };
    const Case cases[] = {
        {"ApiCallType", Constant_ApiCallType, 48, "(N/A)"},
        {"ZkiSegmentStatus", Constant_ZkiSegmentStatus, 4, "(others)"},
        {"SendReceiveSegmentStatus", Constant_SendReceiveSegmentStatus, 5, "(others)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        std::size_t rows = CountRows(c.Table);
        EXPECT_EQ(rows, c.Rows);
        EXPECT_STREQ(c.Table[rows].Name, c.EndText);
        // Looking up TableEndByte returns the end text, so the marker is never mistaken for a
        // listed byte.
        EXPECT_STREQ(SearchConstantByte(TableEndByte, c.Table), c.EndText);
    }

    // Each request is followed by its reply, the request plus 16.
    for (std::size_t i = 0; i + 1 < 48; i += 2) {
        // The 48 rows form 24 pairs at indexes i and i + 1. For example, "ZKCONN request" is 0x81
        // and its reply is 0x81 + 16 = 0x91.
        const ConstantByteEntry& request = Constant_ApiCallType[i];
        const ConstantByteEntry& reply = Constant_ApiCallType[i + 1];
        std::string requestName = request.Name;
        std::string replyName = reply.Name;
        EXPECT_EQ(reply.Value, request.Value + 16) << requestName;
        // The name must be longer than the 8-character suffix " request", so substr(size - 8) is
        // valid and the stem left before it is not empty.
        ASSERT_GT(requestName.size(), 8u);
        EXPECT_EQ(requestName.substr(requestName.size() - 8), " request");
        // The reply name is the request's stem with " reply" appended, so "ZKCONN request" pairs
        // with "ZKCONN reply".
        EXPECT_EQ(replyName, requestName.substr(0, requestName.size() - 8) + " reply");
    }

    struct Lookup {
        const ConstantByteEntry* Table;
        std::uint8_t Value;
        const char* Expected;
    };
    // 0x8C lies between listed codes and 0x00 below them; both get "(N/A)". In the send/receive
    // table one name covers several bytes: 0x20 and 0x21 are both "last", 0x08 and 0x31 both
    // "none". Meanwhile 0x30, which is "none" in the segment-status table, is unlisted here.
    const Lookup lookups[] = {
        {Constant_ApiCallType, 0x81, "ZKCONN request"},
        {Constant_ApiCallType, 0x91, "ZKCONN reply"},
        {Constant_ApiCallType, 0x8C, "(N/A)"},
        {Constant_ApiCallType, 0x8F, "ZKSUBRQ request"},
        {Constant_ApiCallType, 0xBA, "xa_complete reply"},
        {Constant_ApiCallType, 0x00, "(N/A)"},
        {Constant_ZkiSegmentStatus, 0x10, "first"},
        {Constant_ZkiSegmentStatus, 0x00, "middle"},
        {Constant_ZkiSegmentStatus, 0x20, "last"},
        {Constant_ZkiSegmentStatus, 0x30, "none"},
        {Constant_ZkiSegmentStatus, 0x21, "(others)"},
        {Constant_SendReceiveSegmentStatus, 0x21, "last"},
        {Constant_SendReceiveSegmentStatus, 0x20, "last"},
        {Constant_SendReceiveSegmentStatus, 0x08, "none"},
        {Constant_SendReceiveSegmentStatus, 0x31, "none"},
        {Constant_SendReceiveSegmentStatus, 0x30, "(others)"},
        {Constant_SendReceiveSegmentStatus, 0x00, "(others)"},
    };
    for (const Lookup& l : lookups) {
        EXPECT_STREQ(SearchConstantByte(l.Value, l.Table), l.Expected) << "value " << int(l.Value);
    }
}

// The format table is checked for key length, row count and end row, then searched through
// SearchMsgFormat.
TEST(FormatterTables, MessageFormatNames) {
    std::size_t rows = 0;
    while (rows < MaxRows && Constant_MsgFormat[rows].Key != nullptr) {
        // Every key must be exactly 8 characters, matching the fixed 8-byte comparison in
        // SearchMsgFormat.
        ASSERT_EQ(std::strlen(Constant_MsgFormat[rows].Key), 8u) << "row " << rows;
        ++rows;
    }
    EXPECT_EQ(rows, 14u);
    // The end row carries a null Text as well as a null Key. A failed format search therefore
    // returns null, where the integer tables return an unknown-value text.
    EXPECT_EQ(Constant_MsgFormat[rows].Text, nullptr);

    // "ZKHRF2  " and "ZKHRF   " differ only in their sixth byte, and the 8-byte compare keeps them
    // apart.
    const std::pair<const char*, const char*> cases[] = {
        {"ZKADMIN ", "PCF - Administration"},        {"ZKHRF2  ", "Rules and formatting header 2"},
        {"ZKHRF   ", "Rules and formatting header"},  // stands twice with the same text
        {"ZKHMDE  ", "Message descrptor extension"}, {"ZKXMIT  ", "Transmission queue header"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(SearchMsgFormat(c.first), c.second) << c.first;
    }
    // A name that shares a key's first five characters but not its sixth finds nothing. An
    // all-blank name matches no key either.
    EXPECT_EQ(SearchMsgFormat("ZKHRF3  "), nullptr);
    EXPECT_EQ(SearchMsgFormat("        "), nullptr);
}

TEST(FormatterTables, FirstRowWinsForDuplicates) {
    // Value 13 in Constant_Zkpl and value 26 in Constant_ApplType each stand in two rows. The
    // expected names are those of the earlier rows.
    EXPECT_STREQ(SearchConstantInt(13, Constant_Zkpl), "Compaq NonStop Kernel");
    EXPECT_STREQ(SearchConstantInt(26, Constant_ApplType), "BROKER");

    // Integer selectors that stand twice: the first row is found, and the
    // second row is still there after it.
    struct Case {
        std::int32_t Selector;
        const char* First;
        const ConstantIntEntry* FirstValues;
        const char* Second;
    };
    // Each case gives a duplicated integer selector, the name and value table of its first row,
    // and the name of its later row. None of the first rows has a value table.
    const Case cases[] = {
        {1008, "IACF_QUIESCE", nullptr, "IACF_MODE"},
        {1013, "IACF_ERROR_ID", nullptr, "IACF_ERROR_IDENTIFIER"},
        {1529, "IACH_LAST_SEQ_NUMBER", nullptr, "IACH_LAST_SEQUENCE_NUMBER"},
        {1532, "IACH_CURRENT_SEQ_NUMBER", nullptr, "IACH_CURRENT_SEQUENCE_NUMBER"},
        {1536, "IACH_BYTES_RCVD", nullptr, "IACH_BYTES_RECEIVED"},
        {1539, "IACH_BUFFERS_RCVD", nullptr, "IACH_BUFFERS_RECEIVED"},
        {1634, "IACH_MSGS_RECEIVED", nullptr, "IACH_MSGS_RCVD"},
    };
    for (const Case& c : cases) {
        // A search from the table start returns the first row. The search from first + 1 then
        // proves the later row still follows, so row order alone decides which one a lookup sees.
        const AttrIntEntry* first = FindSelector(Constant_ZkAttrsZkia, c.Selector);
        ASSERT_NE(first, nullptr) << c.Selector;
        EXPECT_STREQ(first->Name, c.First);
        // With a null Values pointer, the first row of each duplicate gives no value table to name
        // the attribute's value.
        EXPECT_EQ(first->Values, c.FirstValues) << c.Selector;
        const AttrIntEntry* second = FindSelector(first + 1, c.Selector);
        ASSERT_NE(second, nullptr) << c.Selector;
        EXPECT_STREQ(second->Name, c.Second);
    }
    // The later row of 1008 would name the value through the mode table.
    EXPECT_EQ(FindSelector(FindSelector(Constant_ZkAttrsZkia, 1008) + 1, 1008)->Values, Constant_Zkmode);

    // Character selector 2002 also stands twice. Both rows give the length 48, so only their names
    // differ.
    const AttrCharEntry* base = FindSelector(Constant_ZkAttrsZkca, 2002);
    ASSERT_NE(base, nullptr);
    EXPECT_STREQ(base->Name, "BASE_Q_NAME");
    EXPECT_EQ(base->Length, 48);
    const AttrCharEntry* later = FindSelector(base + 1, 2002);
    ASSERT_NE(later, nullptr);
    EXPECT_STREQ(later->Name, "BASE_OBJECT_NAME");
    EXPECT_EQ(later->Length, 48);
}

// Checks the integer-selector table: its size, the kind of value each row carries, and selected
// rows.
TEST(FormatterTables, IntegerSelectorsAndTheirValueTables) {
    std::size_t rows = CountRows(Constant_ZkAttrsZkia);
    EXPECT_EQ(rows, 814u);
    EXPECT_STREQ(Constant_ZkAttrsZkia[rows].Name, "(Unknown value)");
    // The end row has no value table, so a selector missing from the table also has no table to
    // name its value.
    EXPECT_EQ(Constant_ZkAttrsZkia[rows].Values, nullptr);

    // The marker of a value that is itself a selector: the end row alone.
    EXPECT_EQ(Constant_ZkAttrsValueIsSelector[0].Value, TableEndValue);

    // Each row is of one kind, decided by its Values pointer: null for a plain number, the marker
    // for a value that is itself a selector, or a value table. The expected counts 581 + 26 + 207
    // add up to the 814 rows.
    std::size_t numbers = 0;
    std::size_t selectors = 0;
    std::size_t named = 0;
    std::set<const ConstantIntEntry*> reached;
    for (std::size_t i = 0; i < rows; ++i) {
        const AttrIntEntry& row = Constant_ZkAttrsZkia[i];
        SCOPED_TRACE(row.Selector);
        // Integer selectors lie in 1..2000, below the character selectors, which start at 2001 in
        // the test below.
        EXPECT_GE(row.Selector, 1);
        EXPECT_LE(row.Selector, 2000);
        ASSERT_NE(row.Name, nullptr);
        EXPECT_NE(row.Name[0], '\0');
        if (row.Values == nullptr) {
            ++numbers;
        } else if (row.Values == Constant_ZkAttrsValueIsSelector) {
            ++selectors;
        } else {
            ++named;
            // The set keeps each value table once, even when several selectors share it.
            reached.insert(row.Values);
            // The value table has rows and ends with an end row.
            EXPECT_NE(row.Values[0].Value, TableEndValue);
            EXPECT_LT(CountRows(row.Values), MaxRows);
        }
    }
    EXPECT_EQ(numbers, 581u);
    EXPECT_EQ(selectors, 26u);
    EXPECT_EQ(named, 207u);

    // Every attribute value table is read through at least one selector row.
    for (const IntTableCase& c : IntTables) {
        // Only tables flagged ReadBySelector must be reached; tables flagged false are not checked
        // here.
        if (c.ReadBySelector) {
            EXPECT_EQ(reached.count(c.Table), 1u) << c.Label;
        }
    }

    struct Spot {
        std::int32_t Selector;
        const char* Name;
        const ConstantIntEntry* Values;
    };
    // The spots cover all three kinds of row: 2, 838 and 1642 carry no table, 1001 and 1012 the
    // selector marker, and the rest a value table.
    const Spot spots[] = {
        {136, "ACCOUNTING_CONN_OVERRIDE", Constant_Zkmon},
        {1, "APPL_TYPE", Constant_ApplType},
        {2, "CODED_CHAR_SET_ID", nullptr},
        {193, "BASE_TYPE", Constant_Zkot},
        {20, "Q_TYPE", Constant_Zkqt},
        {32, "PLATFORM", Constant_Zkpl},
        {234, "USE_DEAD_LETTER_Q", Constant_Zkusedlq},
        {716, "IAMO_DISC_TYPE", Constant_Zkdisconnect},
        {838, "IAMO64_HIGHRES_TIME", nullptr},
        {1001, "IACF_Q_MGR_ATTRS", Constant_ZkAttrsValueIsSelector},
        {1012, "IACF_PARAMETER_ID", Constant_ZkAttrsValueIsSelector},
        {1020, "IACF_REASON_QUALIFIER", Constant_Zkrq},
        {1115, "IACF_AUTHORIZATION_LIST", Constant_Zkauth},
        {1234, "IACF_ROUTE_DETAIL", Constant_Zkroute},
        {1582, "IACH_CHANNEL_TYPES", Constant_Zkcht},
        {1621, "IACH_CONNECTION_AFFINITY", Constant_Zkcafty},
        {1639, "IACH_WARNING", Constant_Zkwarn},
        {1642, "IACH_CHANNEL_SUMMARY_ATTRS", nullptr},
    };
    for (const Spot& s : spots) {
        const AttrIntEntry* row = FindSelector(Constant_ZkAttrsZkia, s.Selector);
        ASSERT_NE(row, nullptr) << s.Selector;
        EXPECT_STREQ(row->Name, s.Name);
        EXPECT_EQ(row->Values, s.Values) << s.Selector;
    }
    // The first row holds 136, although selector 1 also exists, so the table is not sorted and a
    // lookup must scan it in full.
    EXPECT_EQ(Constant_ZkAttrsZkia[0].Selector, 136);
    EXPECT_EQ(Constant_ZkAttrsZkia[rows - 1].Selector, 1642);
    // 1999 lies inside the selector range but is unlisted, and 0 lies below it. Both give null.
    EXPECT_EQ(FindSelector(Constant_ZkAttrsZkia, 1999), nullptr);
    EXPECT_EQ(FindSelector(Constant_ZkAttrsZkia, 0), nullptr);

    // Values named through the selector rows.
    EXPECT_STREQ(SearchConstantInt(26, FindSelector(Constant_ZkAttrsZkia, 1)->Values), "BROKER");
    // Two lookups traced in two steps: selector 1 leads to Constant_ApplType, where 26 is
    // "BROKER". Selector 193 leads to Constant_Zkot, where 1005 is "remote queue".
    EXPECT_STREQ(SearchConstantInt(1005, FindSelector(Constant_ZkAttrsZkia, 193)->Values), "remote queue");
}

// Checks the character-selector table: its size, the range and length of every row, and selected
// rows.
TEST(FormatterTables, CharacterSelectors) {
    std::size_t rows = CountRows(Constant_ZkAttrsZkca);
    EXPECT_EQ(rows, 107u);
    EXPECT_STREQ(Constant_ZkAttrsZkca[rows].Name, "(Unknown value)");
    // The end row has length 0 while every listed row has a length above 0, so a zero length comes
    // only from the end row.
    EXPECT_EQ(Constant_ZkAttrsZkca[rows].Length, 0);
    for (std::size_t i = 0; i < rows; ++i) {
        const AttrCharEntry& row = Constant_ZkAttrsZkca[i];
        SCOPED_TRACE(row.Selector);
        // Character selectors lie in 2001..2124, above the integer range.
        EXPECT_GE(row.Selector, 2001);
        EXPECT_LE(row.Selector, 2124);
        EXPECT_GT(row.Length, 0);
        ASSERT_NE(row.Name, nullptr);
        EXPECT_NE(row.Name[0], '\0');
    }

    struct Spot {
        std::int32_t Selector;
        const char* Name;
        std::int32_t Length;
    };
    // The lengths range from 2 to 10240, so a fixed small buffer cannot hold every attribute.
    const Spot spots[] = {
        {2027, "ALTERATION_DATE", 12},      {2001, "APPL_ID", 256},
        {2053, "AUTH_INFO_CONN_NAME", 264}, {2074, "LU62_ARM_SUFFIX", 2},
        {2047, "LDAP_USER_NAME", 1024},     {2015, "Q_MGR_NAME", 48},
        {2094, "TOPIC_STRING", 10240},      {2080, "SERVICE_START_ARGS", 255},
        {2124, "CLUS_CHL_NAME", 20},
    };
    for (const Spot& s : spots) {
        const AttrCharEntry* row = FindSelector(Constant_ZkAttrsZkca, s.Selector);
        ASSERT_NE(row, nullptr) << s.Selector;
        EXPECT_STREQ(row->Name, s.Name);
        EXPECT_EQ(row->Length, s.Length) << s.Selector;
    }
    // The first row holds 2027 rather than 2001, so this table is not in selector order either.
    EXPECT_EQ(Constant_ZkAttrsZkca[0].Selector, 2027);
    EXPECT_EQ(Constant_ZkAttrsZkca[rows - 1].Selector, 2124);
    // 2054 lies inside the range but no row holds it.
    EXPECT_EQ(FindSelector(Constant_ZkAttrsZkca, 2054), nullptr);

    // The answers for a selector that no row holds: the end row alone.
    EXPECT_EQ(Constant_ZkAttrsZkiaUnknown[0].Selector, TableEndValue);
    // Each of these tables holds only an end row. Its fields match the end rows of the full
    // integer and character tables.
    EXPECT_STREQ(Constant_ZkAttrsZkiaUnknown[0].Name, "(Unknown value)");
    EXPECT_EQ(Constant_ZkAttrsZkiaUnknown[0].Values, nullptr);
    EXPECT_EQ(Constant_ZkAttrsZkcaUnknown[0].Selector, TableEndValue);
    EXPECT_STREQ(Constant_ZkAttrsZkcaUnknown[0].Name, "(Unknown value)");
    EXPECT_EQ(Constant_ZkAttrsZkcaUnknown[0].Length, 0);
}

// Checks the integer-list selectors and the position tables they point to.
TEST(FormatterTables, IntegerListSelectorsAndPositions) {
    std::size_t rows = CountRows(Constant_SelectorsForIntList);
    EXPECT_EQ(rows, 37u);
    // The end row of the selector list carries no position table.
    EXPECT_EQ(Constant_SelectorsForIntList[rows].Values, nullptr);

    struct Positions {
        const char* Label;
        const ConstantIntEntry* Table;
        std::size_t Rows;
    };
    // The position tables end in a row with an empty name, not an unknown-value text, so a value
    // they do not list gets an empty name.
    const Positions positions[] = {
        {"ZkdiscType", Constant_ZkIntListZkdiscType, 3},   {"Zkot", Constant_ZkIntListZkot, 30},
        {"Persistence", Constant_ZkIntListPersistence, 2}, {"Period", Constant_ZkIntListPeriod, 2},
        {"Compression", Constant_ZkIntListCompression, 2},
    };
    std::set<const ConstantIntEntry*> known;
    for (const Positions& p : positions) {
        SCOPED_TRACE(p.Label);
        std::size_t count = CountRows(p.Table);
        EXPECT_EQ(count, p.Rows);
        // The end row's name is the empty string, not null.
        EXPECT_STREQ(p.Table[count].Name, "");
        known.insert(p.Table);
    }
    for (std::size_t i = 0; i < rows; ++i) {
        const AttrIntEntry& row = Constant_SelectorsForIntList[i];
        SCOPED_TRACE(row.Selector);
        // Selector rows here carry an empty name; only their position table is used.
        EXPECT_STREQ(row.Name, "");
        // Each selector must point to one of the five known position tables.
        EXPECT_EQ(known.count(row.Values), 1u);
    }

    // Several selectors share one position table: 735 and 742 both use Persistence, 1226 and 1604
    // both use Period, and 1575 and 1576 both use Compression.
    const std::pair<std::int32_t, const ConstantIntEntry*> spots[] = {
        {714, Constant_ZkIntListZkdiscType},   {733, Constant_ZkIntListZkot},
        {735, Constant_ZkIntListPersistence},  {742, Constant_ZkIntListPersistence},
        {1226, Constant_ZkIntListPeriod},      {1604, Constant_ZkIntListPeriod},
        {1575, Constant_ZkIntListCompression}, {1576, Constant_ZkIntListCompression},
    };
    for (const auto& s : spots) {
        const AttrIntEntry* row = FindSelector(Constant_SelectorsForIntList, s.first);
        ASSERT_NE(row, nullptr) << s.first;
        EXPECT_EQ(row->Values, s.second) << s.first;
    }
    // 716 does appear in the integer-selector table, but it is not an integer-list selector.
    EXPECT_EQ(FindSelector(Constant_SelectorsForIntList, 716), nullptr);

    EXPECT_STREQ(SearchConstantInt(1, Constant_ZkIntListPersistence), "for persistent messages");
    EXPECT_STREQ(SearchConstantInt(2, Constant_ZkIntListZkdiscType), "Disconnect type - queue manager");
    EXPECT_STREQ(SearchConstantInt(1019, Constant_ZkIntListZkot), "Object type - prot policy");
    // 2 is not listed in the Period table, so the lookup returns the end row's empty name.
    EXPECT_STREQ(SearchConstantInt(2, Constant_ZkIntListPeriod), "");
}

// Checks that selector values stay within their ranges and that commands are ordered.
TEST(FormatterTables, PcfSelectorRangesAndCommandOrder) {
    struct Range {
        const char* Label;
        const ConstantIntEntry* Table;
        std::int32_t Low;
        std::int32_t High;
    };
    const Range ranges[] = {
        {"Zkbacf", Constant_ZkAttrsZkbacf, 7001, 7035},
        {"Zkgacf", Constant_ZkAttrsZkgacf, 8001, 8014},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.Label);
        // The loop stops at the end row, so only listed values are range-checked.
        for (std::size_t i = 0; r.Table[i].Value != TableEndValue; ++i) {
            EXPECT_GE(r.Table[i].Value, r.Low) << "row " << i;
            EXPECT_LE(r.Table[i].Value, r.High) << "row " << i;
        }
    }
    for (std::size_t i = 0; Constant_ZkAttrsZkcacfcachcamo[i].Value != TableEndValue; ++i) {
        std::int32_t v = Constant_ZkAttrsZkcacfcachcamo[i].Value;
        // The character table mixes three separate selector ranges. A value in any one of them
        // passes.
        bool inRange = (v >= 3001 && v <= 3204) || (v >= 2701 && v <= 2712) || (v >= 3501 && v <= 3569);
        EXPECT_TRUE(inRange) << "selector " << v;
    }

    // Command codes from 1 to 214 in ascending order, then 0 last.
    std::size_t rows = CountRows(Constant_ZkAttrsPcfCommand);
    // The assertion stops the test before the indexes rows - 2 and rows - 1 could underflow on a
    // short table.
    ASSERT_EQ(rows, 190u);
    EXPECT_EQ(Constant_ZkAttrsPcfCommand[0].Value, 1);
    EXPECT_EQ(Constant_ZkAttrsPcfCommand[rows - 2].Value, 214);
    // Ascending order is checked only up to row rows - 2, because the last row, 0, would break it.
    for (std::size_t i = 1; i + 1 < rows; ++i) {
        EXPECT_LT(Constant_ZkAttrsPcfCommand[i - 1].Value, Constant_ZkAttrsPcfCommand[i].Value) << "row " << i;
    }
    // Command 0 sits after 214 as the final listed row, so this table is not fully sorted either.
    EXPECT_EQ(Constant_ZkAttrsPcfCommand[rows - 1].Value, 0);
    EXPECT_STREQ(Constant_ZkAttrsPcfCommand[rows - 1].Name, "NONE");
}

// One expected lookup: the table, the value, and the name the search should return.
struct LookupCase {
    const ConstantIntEntry* Table;
    std::int32_t Value;
    const char* Expected;
};

TEST(FormatterTables, NamesOfKnownAndUnknownValues) {
    // The cases probe the edges of the ranges. 214 is found and 215 is not; 7001 and 7035 are
    // found while 7017, inside that range, is not. Negative listed values such as -1 and -3
    // resolve like any other.
    const LookupCase cases[] = {
        {Constant_ApplType, 27, "(Unknown value)"},
        {Constant_Zkcht, 5, "all"},
        {Constant_Zkcht, 10, "(Unknown value)"},
        {Constant_Zkmt, 8, "DATAGRAM"},
        {Constant_Zkot, 1019, "prot policy"},
        {Constant_Zkot, 1018, "(Unknown value)"},
        {Constant_Zkprop, -1, "unrestricted length"},
        {Constant_Zkmon, -3, "queue manager"},
        {Constant_Zkmon, 65, "high"},
        {Constant_EPH_Flags, 0, "(none)"},
        {Constant_ZkAttrsPcfType, 26, "APP_ACTIVITY"},
        {Constant_ZkAttrsPcfType, 11, "(Unknown PCF type)"},
        {Constant_ZkAttrsPcfControl, 0, "NOT_LAST"},
        {Constant_ZkAttrsPcfControl, 2, "(Unknown PCF control options)"},
        {Constant_ZkAttrsZkcfop, 29, "EXCLUDES_GEN"},
        {Constant_ZkAttrsZkcfop, 7, "(Unknown PCF Operator)"},
        {Constant_ZkAttrsPcfCommand, 1, "CHANGE_Q_MGR"},
        {Constant_ZkAttrsPcfCommand, 135, "(Unknown PCF command)"},
        {Constant_ZkAttrsPcfCommand, 214, "INQUIRE_XR_CAPABILITY"},
        {Constant_ZkAttrsPcfCommand, 215, "(Unknown PCF command)"},
        {Constant_ZkAttrsPcfCommand, 0, "NONE"},
        {Constant_ZkAttrsZkbacf, 7001, "BACF_EVENT_ACCOUNTING_TOKEN"},
        {Constant_ZkAttrsZkbacf, 7017, "(Unknown PCF byte parm struct)"},
        {Constant_ZkAttrsZkbacf, 7035, "BACF_XQH_MSG_ID"},
        {Constant_ZkAttrsZkgacf, 8014, "GACF_APP_DIST_LIST"},
        {Constant_ZkAttrsZkgacf, 8015, "(Unknown group parm struct)"},
        {Constant_ZkAttrsZkcacfcachcamo, 3001, "CACF_FROM_Q_NAME"},
        {Constant_ZkAttrsZkcacfcachcamo, 3077, "(Unknown PCF character attributes)"},
        {Constant_ZkAttrsZkcacfcachcamo, 2701, "CAMO_CLOSE_DATE"},
        {Constant_ZkAttrsZkcacfcachcamo, 3518, "CACH_PASSWORD"},
        {Constant_ZkAttrsZkcacfcachcamo, 3569, "ZKCACH_SSL_CIPHER_SUITE"},
        {Constant_Zkchs, 13, "initializing"},
        {Constant_Zkchs, 10, "(Unknown value)"},
        {Constant_Zkroute, 65541, "accumulate and reply"},
        {Constant_Zkcompress, 268435455, "any"},
        {Constant_Zkauth, -3, "all zki"},
        {Constant_Zkclxq, 0, "SYSTEM.CLUSTER.TRANSMIT.QUEUE"},
        {Constant_Topicstatus, 1297, "topic pub"},
        // Texts kept as the queue manager's tables give them.
        {Constant_Zknt, 1, "qeue names"},
        {Constant_Zksvc_type, 1, "only one insatnce at a time"},
        {Constant_Zkcompress, 4, "ZLIB encoding with compressoin prioritized"},
        {Constant_Zkauth, 16, "set identfy context"},
        {Constant_Zkcaut, 4, "map IP addrss to MCAUSER"},
        {Constant_Zkcaut, 5, "map asserted uesr id to MCAUSER"},
        {Constant_Zktt, 2, "every messages"},
    };
    for (const LookupCase& c : cases) {
        EXPECT_STREQ(SearchConstantInt(c.Value, c.Table), c.Expected) << "value " << c.Value;
    }
}

// Rebuilds both digit maps from the character ranges for all 256 byte codes. A hex digit maps to
// digit * 16 in the upper table and to digit in the lower one; every other code maps to 0 in both.
TEST(FormatterTables, HexadecimalDigitMaps) {
    for (int c = 0; c < 256; ++c) {
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        }
        // The upper map holds the digit already shifted into the high nibble, so 'a' gives 10 * 16
        // = 160 and 'F' gives 240.
        int upper = digit < 0 ? 0 : digit * 16;
        int lower = digit < 0 ? 0 : digit;
        EXPECT_EQ(HexUpper4Bits[c], upper) << "character " << c;
        EXPECT_EQ(HexLower4Bits[c], lower) << "character " << c;
    }
    // The cast to unsigned char keeps characters with the high bit set from indexing the tables
    // with a negative number.
    auto rebuild = [](char high, char low) {
        return HexUpper4Bits[static_cast<unsigned char>(high)] + HexLower4Bits[static_cast<unsigned char>(low)];
    };
    // 'a' in the upper map gives 160 and 'F' in the lower map gives 15; 160 + 15 = 175 = 0xAF.
    EXPECT_EQ(rebuild('a', 'F'), 0xAF);
    EXPECT_EQ(rebuild('0', '9'), 0x09);
    // A non-hex character adds 0, so only the valid half counts: 'g' with '5' gives 0x05. A bad
    // character cannot be told apart from '0'.
    EXPECT_EQ(rebuild('g', '5'), 0x05);
    // 'F' in the upper map gives 240, and 'g' in the lower map adds 0, giving 0xF0.
    EXPECT_EQ(rebuild('F', 'g'), 0xF0);
}

}  // namespace
