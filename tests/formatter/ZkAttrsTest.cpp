// Inquire and set attributes by name: the attribute search over the
// selector ranges, the value forms of the integer attributes, the list
// position names, the name count, and the integer and character displays
// of a ZKINQ or ZKSET, each line checked whole.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FormatterTestSupport.h"
#include "aextFormatterTables.h"
#include "aextShowParsed.h"
#include "aextShowParsedZkAttrs.h"
#include "aextZkImage.h"

using formattertest::Capture;
using formattertest::Field;
using formattertest::Lines;
using formattertest::UnknownBox;

namespace {

// Heading of the box that reports a selector without a table row. The unknown-selector tests build
// their expected boxes from it, so a changed heading breaks them all together.
const std::string UnknownSelector = "ZKINQ/ZKSET - Attribute Selector";

// A fixed-width character field of the inquire buffer: text padded with
// blanks to length.
std::string Padded(const std::string& text, std::size_t length) {
    std::string field = text;
    // resize both pads and cuts, so the field is always exactly length bytes. Padded("APP.QUEUE",
    // 48) is nine characters and 39 blanks, and a longer text would lose its tail.
    field.resize(length, ' ');
    return field;
}

// The line of a selector whose value is not shown: its name with an empty value, as before an
// inquire or when the values or bytes have run out.
std::string EmptyField(const std::string& name) {
    return Field(name, "") + "\n";
}

std::string FieldLine(const std::string& name, const std::string& value) {
    return Field(name, value) + "\n";
}

// Both displays of one call, as the API exit calls them.
std::string ShowBoth(Capture& capture, const std::vector<std::int32_t>& selectors,
                     const std::vector<std::int32_t>& ints, const std::string& chars) {
    // The integer display runs first, so the expected text lists the integer selectors' lines in
    // call order and then the character selectors' lines, whatever order the selectors are given
    // in.
    CommonArea* area = capture.Area();
    const auto count = static_cast<std::int32_t>(selectors.size());
    const auto intCount = static_cast<std::int32_t>(ints.size());
    const auto charLength = static_cast<std::int32_t>(chars.size());
    // Empty vectors go in as null pointers, so a test with no values exercises the display's
    // no-array path rather than a zero-length array.
    ShowParsedZkinqZksetOptionsInt(area, 0, count, selectors.data(), intCount, ints.empty() ? nullptr : ints.data());
    // The character display gets the integer values too, since the NAMES field takes as many
    // fixed-width names as the NAME_COUNT value says, as the name-list tests below show.
    ShowParsedZkinqZksetOptionsChar(area, 0, count, selectors.data(), intCount, ints.empty() ? nullptr : ints.data(),
                                    charLength, chars.empty() ? nullptr : chars.data());
    return capture.Text();
}

const AttrIntEntry* IntRow(std::int32_t selector) {
    const AttrIntEntry* row = nullptr;
    // Only the integer row is asked for, with the other out-arguments null. For the selectors
    // these tests use, the search hands back a row even on a miss, the one named (Unknown value).
    SearchZkAttributeTable(nullptr, selector, nullptr, &row, nullptr);
    return row;
}

// ---- the attribute search -------------------------------------------------------------------

TEST(ZkAttrs, SearchPicksTheTableBySelectorRange) {
    struct Case {
        std::int32_t selector;
        int result;
        const char* name;
        const char* intRow;   // name of the integer row given back
        const char* charRow;  // name of the character row given back
        std::int32_t charLength;
    };
    // Result 0 means a named selector and -1 a miss. On a miss the name and both rows are the
    // (Unknown value) ones with a length of 0. Integer selectors give an integer row, and
    // character selectors give a character row carrying the field length, for example 256 bytes
    // for APPL_ID and 48 for BASE_Q_NAME. Selectors such as 2701, 3001 and 7001 are named but have
    // neither row. The selectors 1999, 2000, 2054, 2125, 7036, 8015 and -5 miss.
    const Case cases[] = {
        {0, -1, "(Unknown value)", "(Unknown value)", "(Unknown value)", 0},
        {1, 0, "APPL_TYPE", "APPL_TYPE", "(Unknown value)", 0},
        {1008, 0, "IACF_QUIESCE", "IACF_QUIESCE", "(Unknown value)", 0},  // the first of two rows
        {1999, -1, "(Unknown value)", "(Unknown value)", "(Unknown value)", 0},
        {2000, -1, "(Unknown value)", "(Unknown value)", "(Unknown value)", 0},
        {2001, 0, "APPL_ID", "(Unknown value)", "APPL_ID", 256},
        {2002, 0, "BASE_Q_NAME", "(Unknown value)", "BASE_Q_NAME", 48},
        {2054, -1, "(Unknown value)", "(Unknown value)", "(Unknown value)", 0},
        {2124, 0, "CLUS_CHL_NAME", "(Unknown value)", "CLUS_CHL_NAME", 20},
        {2125, -1, "(Unknown value)", "(Unknown value)", "(Unknown value)", 0},
        {2701, 0, "CAMO_CLOSE_DATE", "(Unknown value)", "(Unknown value)", 0},
        {3001, 0, "CACF_FROM_Q_NAME", "(Unknown value)", "(Unknown value)", 0},
        {3565, 0, "ZKCACH_SSL_KEY_PASSPHRASE", "(Unknown value)", "(Unknown value)", 0},
        {7001, 0, "BACF_EVENT_ACCOUNTING_TOKEN", "(Unknown value)", "(Unknown value)", 0},
        {7035, 0, "BACF_XQH_MSG_ID", "(Unknown value)", "(Unknown value)", 0},
        {7036, -1, "(Unknown value)", "(Unknown value)", "(Unknown value)", 0},
        {8001, 0, "GACF_COMMAND_CONTEXT", "(Unknown value)", "(Unknown value)", 0},
        {8014, 0, "GACF_APP_DIST_LIST", "(Unknown value)", "(Unknown value)", 0},
        {8015, -1, "(Unknown value)", "(Unknown value)", "(Unknown value)", 0},
        {-5, -1, "(Unknown value)", "(Unknown value)", "(Unknown value)", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selector);
        // The name starts as a marker, so the check proves the search writes the name on a miss as
        // well.
        const char* name = "unset";
        const AttrIntEntry* intRow = nullptr;
        const AttrCharEntry* charRow = nullptr;
        EXPECT_EQ(SearchZkAttributeTable(nullptr, c.selector, &name, &intRow, &charRow), c.result);
        EXPECT_STREQ(name, c.name);
        // ASSERT rather than EXPECT, because the lines below dereference both rows.
        ASSERT_NE(intRow, nullptr);
        ASSERT_NE(charRow, nullptr);
        EXPECT_STREQ(intRow->Name, c.intRow);
        EXPECT_STREQ(charRow->Name, c.charRow);
        EXPECT_EQ(charRow->Length, c.charLength);
        // Any out-argument may be left out.
        EXPECT_EQ(SearchZkAttributeTable(nullptr, c.selector, nullptr, nullptr, nullptr), c.result);
    }
}

// ---- the value of an integer attribute -----------------------------------------------------------

TEST(ZkAttrs, IntegerValueFormsBySelector) {
    // A nonzero fixedWidth right-aligns the number in six columns, as in "  2035" and "    -5".
    // The description goes in parentheses after the value, except in the special forms, where the
    // "ignored" case shows it dropped. In fixed width a named value shows the number with its name
    // in parentheses, and in free width it shows the name alone.
    struct Case {
        const char* what;
        std::int32_t selector;
        std::int32_t value;
        int fixedWidth;
        const char* description;
        std::string expected;
    };
    // Bit sets join the names of the set bits with " / ". They give (none) for zero and also when
    // no known bit is set, and report leftover bits in a box with the whole value in hex. For
    // example, 0x81 shows ENTITY_EXPLICIT, the bit it shares with 0x101, then a box for
    // 0x00000081. Report and message flags show the hex value with the names in parentheses. Error
    // ids, feedback and commands show the number with its name, and the encoding shows the number
    // with its names unbracketed.
    const Case cases[] = {
        // the special forms, which take no description
        {"auth options", 1228, 0x101, 0, "", "CUMULATIVE / ENTITY_EXPLICIT\n"},
        {"auth options none", 1228, 0, 1, "", "(none)\n"},
        {"auth options unknown bit", 1228, 0x81, 0, "",
         "ENTITY_EXPLICIT\n" + UnknownBox("ZKIACF_AUTH_OPTIONS", "0x00000081")},
        {"report", 1255, 0x1000001, 1, "", "0x01000001 (EXCEPTION / PAN)\n"},
        {"report none", 1255, 0, 0, "", "0x00000000 ((none))\n"},
        {"message flags", 1247, 0x18, 0, "", "0x00000018 (MSG_IN_GROUP / LAST_MSG_IN_GROUP)\n"},
        {"error id", 1013, 2035, 0, "", "2035 (ZKRC_NOT_AUTHORIZED)\n"},
        {"error id fixed", 1013, 2035, 1, "ignored", "  2035 (ZKRC_NOT_AUTHORIZED)\n"},
        {"conversion reason", 1072, 0, 1, "", "     0 (none)\n"},
        {"feedback", 1245, 2033, 0, "", "2033 (ZKRC_NO_MSG_AVAILABLE)\n"},
        {"command", 1021, 214, 0, "", "214 (INQUIRE_XR_CAPABILITY)\n"},
        {"command unknown", 1021, 215, 1, "", "   215 ((Unknown PCF command))\n"},
        {"encoding", 1243, 273, 1, "", "   273 INTEGER_NORMAL / DECIMAL_NORMAL / FLOAT_IEEE_NORMAL\n"},
        {"registration options", 1081, 0x200003, 0, "", "CORREL_ID_AS_IDENTITY / ANONYMOUS / LOCKED\n"},
        {"registration options unknown bit", 1081, 0x400004, 0, "",
         "LOCAL\n" + UnknownBox("ZKIACF_REGISTRATION_OPTIONS", "0x00400004")},
        {"publication options", 1082, 0x12, 0, "", "RETAIN_PUBLICATION / IS_RETAINED_PUBLICATION\n"},
        {"publication options unknown bit", 1082, 0x20, 0, "",
         "(none)\n" + UnknownBox("ZKIACF_PUBLICATION_OPTIONS", "0x00000020")},
        {"delete options", 1092, 0x4, 0, "", "LOCAL\n"},
        {"delete options none", 1092, 0, 0, "", "(none)\n"},
        {"delete options unknown bit", 1092, 0x5, 0, "", "LOCAL\n" + UnknownBox("ZKIACF_DELETE_OPTIONS", "0x00000005")},
        // no value table: the number
        {"number", 3, 5, 0, "", "5\n"},
        {"number fixed with description", 3, -5, 1, "for persistent messages", "    -5 (for persistent messages)\n"},
        {"first row of a selector standing twice", 1008, 2, 0, "", "2\n"},
        // a value table
        {"named value", 5, 1, 0, "", "persistent\n"},
        {"named value fixed", 5, -1, 1, "", "    -1 (as parent)\n"},
        {"unnamed value", 5, 7, 0, "", "7 (Unknown value)\n"},
        {"unnamed value fixed", 5, 7, 1, "d", "     7 (Unknown value) (d)\n"},
        {"a value named twice takes the first name", 1, 26, 0, "", "BROKER\n"},
        // a value that is itself a selector
        {"selector value", 1012, 2016, 0, "", "Q_NAME\n"},
        {"selector value fixed", 1012, 3565, 1, "", "  3565 (ZKCACH_SSL_KEY_PASSPHRASE)\n"},
        {"selector value unknown", 1012, 9999, 0, "", "9999 (Unknown value)\n"},
    };
    // Each case gets a fresh capture, so its expected text holds the one value's output only, box
    // included.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Capture capture;
        // The host encoding is fixed so the encoding case, whose text depends on the host's
        // encoding, gives the same text on any build machine.
        capture.Area()->LayoutHostEncoding = ZkNativeEncodingLittleEndian;
        // The value's form comes from the selector's integer row. For selector 1012 the value is
        // shown by the name the attribute search gives that selector, including 3565, which has a
        // name but no row.
        SearchIntZkAttrValueAndSetString(capture.Area(), c.value, IntRow(c.selector), c.fixedWidth, c.description);
        EXPECT_EQ(capture.Text(), c.expected);
    }
}

TEST(ZkAttrs, EncodingValueNamesTheHostsOwnEncoding) {
    for (std::int32_t host : {ZkNativeEncodingLittleEndian, ZkNativeEncodingBigEndian}) {
        SCOPED_TRACE(host);
        Capture capture;
        capture.Area()->LayoutHostEncoding = host;
        SearchIntZkAttrValueAndSetString(capture.Area(), 546, IntRow(1243), 0, "");
        // Only a traced host whose encoding equals the shown value 546 gets the (Native encoding)
        // marker before the names; the names themselves do not change with the host.
        const std::string native = host == 546 ? "(Native encoding) " : "";
        EXPECT_EQ(capture.Text(), "546 " + native + "INTEGER_REVERSED / DECIMAL_REVERSED / FLOAT_IEEE_REVERSED\n");
    }
}

TEST(ZkAttrs, ListPositionNames) {
    struct Case {
        std::int32_t selector;
        std::int32_t position;
        const char* text;
    };
    // The text comes from the selector's row and the position. A position the row does not name, a
    // selector without a row and the end row's own selector all give an empty string, never a
    // null.
    const Case cases[] = {
        {714, 1, "Disconnect type - implicit"},
        {733, 1001, "Object type - all"},
        {735, 0, "for nonpersistent messages"},
        {735, 2, ""},  // a position the table does not name
        {1576, 1, "header data compression value used for the last message sent"},
        {3, 0, ""},     // a selector without a row
        {-987, 0, ""},  // the end row's selector is no row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.selector) + " " + std::to_string(c.position));
        EXPECT_STREQ(SearchIntListEntryDescrption(nullptr, c.selector, c.position), c.text);
    }
}

TEST(ZkAttrs, NameCountTakesOneValueForEveryIntegerSelector) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> selectors;
        std::vector<std::int32_t> ints;
        std::int32_t count;
    };
    // Walking the selectors in order, every integer-range selector takes the next value, 1500 and
    // 2000 included, while character and outside selectors take none. The result is the value
    // taken by selector 19. For {13, 3, 19} with {100, 7, 5}, 13 takes 100, 3 takes 7 and 19 takes
    // 5. No selector 19, or no value left for it, gives 0.
    const Case cases[] = {
        {"first selector", {19, 2020}, {3}, 3},
        {"after other integer selectors", {13, 3, 19}, {100, 7, 5}, 5},
        {"selectors of the upper integer range take values too", {1500, 2000, 19}, {7, 8, 2}, 2},
        {"character and outside selectors take none", {2020, 2001, 0, 2500, 19}, {4}, 4},
        {"no selector 19", {13, 2020}, {100}, 0},
        {"the values run out first", {13, 19}, {100}, 0},
        {"no values", {19}, {}, 0},
        {"no selectors", {}, {3}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SearchZkiaNameCount(static_cast<std::int32_t>(c.selectors.size()), c.selectors.data(),
                                      static_cast<std::int32_t>(c.ints.size()), c.ints.data()),
                  c.count);
    }
    // Null arrays give 0 even with counts above zero.
    EXPECT_EQ(SearchZkiaNameCount(3, nullptr, 1, nullptr), 0);
}

// ---- the inquire and set displays -------------------------------------------------------------

TEST(ZkAttrs, BeforeAnInquireEverySelectorIsNamedWithAnEmptyValue) {
    Capture capture;
    // With neither values nor bytes, each selector still gets a line: integer selectors 13, 2 and
    // 19 first, then the character selectors in their call order.
    const std::string text = ShowBoth(capture, {13, 2016, 2, 2020, 19, 2048}, {}, "");
    EXPECT_EQ(text, EmptyField("MAX_MSG_LENGTH") + EmptyField("CODED_CHAR_SET_ID") + EmptyField("NAME_COUNT") +
                        EmptyField("Q_NAME") + EmptyField("NAMES") + EmptyField("LDAP_PASSWORD"));
    // Every selector here has a row, so nothing is flagged as unknown.
    EXPECT_EQ(capture.Area()->UnknownAttributeFlag, 0);
}

TEST(ZkAttrs, AfterAnInquireEveryValueIsShownByName) {
    Capture capture;
    // Three 48-byte names for NAMES, then the 48-byte Q_NAME field. Each field is shown with its
    // trailing blanks dropped.
    const std::string names = Padded("SYSTEM.DEF.ONE", 48) + Padded("SYSTEM.DEF.TWO", 48) + Padded("APP.THREE", 48);
    // The five values pair with the integer selectors in order: 19 takes 3 (the name count), 13
    // takes 4194304, 2 takes 819, 1 takes 26 and 5 takes 9.
    const std::string text =
        ShowBoth(capture, {19, 2020, 13, 2, 1, 2016, 5}, {3, 4194304, 819, 26, 9}, names + Padded("APP.QUEUE", 48));
    EXPECT_EQ(text, FieldLine("NAME_COUNT", "3") + FieldLine("MAX_MSG_LENGTH", "4194304") +
                        FieldLine("CODED_CHAR_SET_ID", "819 (ISO 8859-1 ASCII)") + FieldLine("APPL_TYPE", "BROKER") +
                        FieldLine("DEF_PERSISTENCE", "9 (Unknown value)") + FieldLine("NAMES", "SYSTEM.DEF.ONE") +
                        FieldLine("NAMES", "SYSTEM.DEF.TWO") + FieldLine("NAMES", "APP.THREE") +
                        FieldLine("Q_NAME", "APP.QUEUE"));
}

TEST(ZkAttrs, NameListWithoutANameCountTakesNoBytes) {
    // Once without selector 19 and once with a NAME_COUNT of 0. In both, NAMES gets no line and no
    // bytes, so Q_NAME reads the first 48.
    for (const std::vector<std::int32_t>& ints : {std::vector<std::int32_t>{}, std::vector<std::int32_t>{0}}) {
        SCOPED_TRACE(ints.size());
        Capture capture;
        std::vector<std::int32_t> selectors = {2020, 2016};
        if (!ints.empty()) {
            // Selector 19 goes first so the single value 0 lands on it.
            selectors.insert(selectors.begin(), 19);
        }
        const std::string text = ShowBoth(capture, selectors, ints, Padded("APP.QUEUE", 48));
        const std::string count = ints.empty() ? "" : FieldLine("NAME_COUNT", "0");
        EXPECT_EQ(text, count + FieldLine("Q_NAME", "APP.QUEUE"));
    }
}

TEST(ZkAttrs, NamesStopWhereTheBytesEnd) {
    // A name count far beyond the buffer: three names (the last cut), then
    // no more lines for it; the next attribute has no bytes left.
    Capture capture;
    // 100 bytes: two full 48-byte names and four bytes of a third.
    const std::string chars = Padded("N1", 48) + Padded("N2", 48) + "N3xy";
    // The display stops at the end of the bytes, not at the name count of 2147483647.
    const std::string text = ShowBoth(capture, {19, 2020, 2016}, {0x7FFFFFFF}, chars);
    EXPECT_EQ(text, FieldLine("NAME_COUNT", "2147483647") + FieldLine("NAMES", "N1") + FieldLine("NAMES", "N2") +
                        FieldLine("NAMES", "N3xy") + EmptyField("Q_NAME"));
}

TEST(ZkAttrs, ShortBufferCutsTheLastFieldAndEmptiesTheRest) {
    Capture capture;
    // 61 bytes: Q_NAME takes its 48, Q_MGR_NAME gets the 13 left and is shown cut, and APPL_ID,
    // with nothing left, gets an empty line.
    const std::string text = ShowBoth(capture, {2016, 2015, 2001}, {}, Padded("APP.QUEUE", 48) + "QM1.WITH.LONG");
    EXPECT_EQ(text,
              FieldLine("Q_NAME", "APP.QUEUE") + FieldLine("Q_MGR_NAME", "QM1.WITH.LONG") + EmptyField("APPL_ID"));
}

TEST(ZkAttrs, UnknownSelectors) {
    Capture capture;
    // 1999: integer range, no row: shown and reported, the display goes
    // on. 2054: character range, no row: reported, the character display
    // ends. 2999: outside both ranges: shown by neither.
    const std::string text =
        ShowBoth(capture, {1999, 2999, 3, 2016, 2054, 2015}, {5, 6}, Padded("APP.QUEUE", 48) + Padded("QM1", 48));
    // The boxes give the selector in hex, 1999 as 0x000007CF and 2054 as 0x00000806. Because 1999
    // takes the value 5, selector 3 gets 6, and 2015, coming after 2054, is never shown.
    EXPECT_EQ(text, FieldLine("(Unknown value)", "5") + UnknownBox(UnknownSelector, "0x000007CF") +
                        FieldLine("CURRENT_Q_DEPTH", "6") + FieldLine("Q_NAME", "APP.QUEUE") +
                        UnknownBox(UnknownSelector, "0x00000806"));
    // An unknown selector sets the area's flag and also writes a message naming it.
    EXPECT_EQ(capture.Area()->UnknownAttributeFlag, 1);
    const std::string messages = capture.Messages();
    EXPECT_NE(messages.find("Unknown API attribute : ZKINQ/ZKSET - Attribute Selector value 0x000007CF"),
              std::string::npos)
        << messages;
}

TEST(ZkAttrs, SelectorRangeEdgesInOneCall) {
    Capture capture;
    // Selectors 0, 2125 and -1 give neither a line nor a box. Selector 2000 counts as an integer
    // selector, takes the value 2 and is reported. APPL_ID takes the first 256 bytes and
    // CLUS_CHL_NAME the next 20.
    const std::string text =
        ShowBoth(capture, {0, 1, 2000, 2001, 2124, 2125, -1}, {1, 2}, Padded("PAYROLL", 256) + Padded("TO.QM2", 20));
    EXPECT_EQ(text, FieldLine("APPL_TYPE", "KORA") + FieldLine("(Unknown value)", "2") +
                        UnknownBox(UnknownSelector, "0x000007D0") + FieldLine("APPL_ID", "PAYROLL") +
                        FieldLine("CLUS_CHL_NAME", "TO.QM2"));
}

TEST(ZkAttrs, IntegerValuesStopAtTheirCount) {
    Capture capture;
    CommonArea* area = capture.Area();
    const std::int32_t selectors[] = {3, 13, 15};
    const std::int32_t ints[] = {4, 5, 6};
    // Three selectors but an integer count of 2, so the third gets an empty line even though the
    // array holds a third value.
    ShowParsedZkinqZksetOptionsInt(area, 0, 3, selectors, 2, ints);
    EXPECT_EQ(capture.Text(),
              FieldLine("CURRENT_Q_DEPTH", "4") + FieldLine("MAX_MSG_LENGTH", "5") + EmptyField("MAX_Q_DEPTH"));
}

TEST(ZkAttrs, TheDirectoryPasswordIsMasked) {
    struct Case {
        std::string password;
        std::string shown;
    };
    // The password field is 32 bytes. Content that is not all blanks or NULs shows one star per
    // byte, trailing blanks included. All blanks or all NULs show nothing, and a field cut by the
    // buffer's end shows one star per byte present.
    const Case cases[] = {
        {Padded("s3cret!", 32), std::string(32, '*')},
        {std::string(32, ' '), ""},
        {std::string(32, '\0'), ""},
        {"pw", "**"},  // cut by the buffer's end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Capture capture;
        const std::vector<std::int32_t> selectors = {2047, 2048};
        // The user name field is 1024 bytes, so the password starts right after it.
        const std::string chars = Padded("cn=admin", 1024) + c.password;
        // ZKINQ after the call and ZKSET before it show the same display.
        const std::string text = ShowBoth(capture, selectors, {}, chars);
        EXPECT_EQ(text, FieldLine("LDAP_USER_NAME", "cn=admin") + FieldLine("LDAP_PASSWORD", c.shown));
        // No part of the password reaches the text.
        EXPECT_EQ(text.find("s3cret"), std::string::npos);
    }
}

TEST(ZkAttrs, ArraysAreReadInTheTracedHostsByteOrder) {
    // The reformat utility shows a trace of a host of the other byte order.
    const std::int32_t other =
        ZkBuildEncoding == ZkNativeEncodingLittleEndian ? ZkNativeEncodingBigEndian : ZkNativeEncodingLittleEndian;
    auto reversed = [](std::int32_t value) {
        return static_cast<std::int32_t>(ZkReverse32(static_cast<std::uint32_t>(value)));
    };
    const std::int32_t selectors[] = {reversed(19), reversed(2020), reversed(13)};
    const std::int32_t ints[] = {reversed(1), reversed(100)};
    const std::string chars = Padded("APP.NAMES", 48);
    Capture capture;
    capture.Area()->LayoutHostEncoding = other;
    // Only the array contents are reversed; the counts 3 and 2 and the byte length 48 go in as
    // plain values.
    ShowParsedZkinqZksetOptionsInt(capture.Area(), 0, 3, selectors, 2, ints);
    ShowParsedZkinqZksetOptionsChar(capture.Area(), 0, 3, selectors, 2, ints, 48, chars.data());
    EXPECT_EQ(capture.Text(),
              FieldLine("NAME_COUNT", "1") + FieldLine("MAX_MSG_LENGTH", "100") + FieldLine("NAMES", "APP.NAMES"));
}

TEST(ZkAttrs, MissingArraysShowNamesOnly) {
    Capture capture;
    const std::int32_t selectors[] = {13, 2016};
    // A null integer array with a count of 5 and a null character buffer with a length of 48 still
    // name the selectors, with empty values.
    ShowParsedZkinqZksetOptionsInt(capture.Area(), 0, 2, selectors, 5, nullptr);
    ShowParsedZkinqZksetOptionsChar(capture.Area(), 0, 2, selectors, 5, nullptr, 48, nullptr);
    // A null selector array, or a selector count of -1 in the call below, adds no output at all.
    ShowParsedZkinqZksetOptionsInt(capture.Area(), 0, 4, nullptr, 0, nullptr);
    ShowParsedZkinqZksetOptionsChar(capture.Area(), 0, -1, selectors, 0, nullptr, 0, nullptr);
    EXPECT_EQ(capture.Text(), EmptyField("MAX_MSG_LENGTH") + EmptyField("Q_NAME"));
}

}  // namespace
