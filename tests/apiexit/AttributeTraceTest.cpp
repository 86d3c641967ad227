// ZKINQ and ZKSET traced through zksim with the parsed displays on, for
// every build variant: every selector and value shown by name after its
// dump, the directory password masked in the parsed lines and in the
// dump, an unknown selector reported.
#include <gtest/gtest.h>

#include "QueueTraceSupport.h"

using queuetest::AfterHeader;
using queuetest::BeforeHeader;
using queuetest::Dump;
using queuetest::Lines;
using zksim::Bytes;

namespace {

// The handle that SetUp's open returns and that each ZKINQ and ZKSET passes, shown as
// "Hobj:0x00000101" in ObjectLines.
constexpr ZkInt QueueHandle = 0x0101;

Bytes Ints(const std::vector<ZkInt>& values) {
    Bytes bytes(values.size() * sizeof(ZkInt));
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Each value goes at byte offset i * sizeof(ZkInt), so {2, 13} fills 8 bytes, laid out as
        // the exit's Selectors and IntAttrs dumps show them.
        ZkSetInt32(bytes.data(), i * sizeof(ZkInt), values[i]);
    }
    return bytes;
}

std::string Padded(const std::string& text, std::size_t length) {
    std::string field = text;
    // resize pads with blanks or cuts. Padded("pw", 32) is "pw" and 30 blanks, filling the fixed
    // width the exit expects for that attribute.
    field.resize(length, ' ');
    return field;
}

// A parsed display line.
std::string Parsed(const std::string& name, const std::string& value) {
    std::string line = "|> " + name;
    // The name is padded to 25 columns. "Q_TYPE" (6 characters) gets 19 blanks before ": local"; a
    // longer name is not padded.
    if (name.size() < 25) {
        line.append(25 - name.size(), ' ');
    }
    return line + ": " + value + "\n";
}

std::string UnknownSelectorBox(const std::string& hexValue) {
    // The frame lines are '|' and 34 asterisks. The middle line gives the selector in hexadecimal,
    // for example 2054 as "0x00000806".
    const std::string stars = "|" + std::string(34, '*') + "\n";
    return stars + "|* Unknown : ZKINQ/ZKSET - Attribute Selector " + hexValue + "\n" + stars;
}

const std::string ObjectLines = Lines({"Hconn:0x01000001", "Hobj:0x00000101", "| ObjectName:APP.QUEUE"});

class AttributeTrace : public queuetest::QueueTraceTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(QueueTraceTest::SetUp());
        StartTracing("ShowParsedData = yes\n");
        Bytes od = zksim::MakeObjectDesc("APP.QUEUE", 1, 1);
        connection_->Open(od, 0x2021, QueueHandle);
        // The open's records are passed over, so each test's expected text starts with its own
        // call.
        SkipRecords();
    }
};

TEST_P(AttributeTrace, InquireShowsSelectorsBeforeAndValuesAfterByName) {
    const std::vector<ZkInt> selectors = {2, 13, 19, 2020, 20, 2016, 2048};
    const std::vector<ZkInt> ints = {819, 4194304, 2, 1};
    // The four integer selectors (2, 13, 19, 20) take the four ints. The three character ones take
    // two 48-byte names (NAME_COUNT is 2), a 48-byte queue name and a 32-byte password: 48 + 48 +
    // 48 + 32 = 176, which is the CharAttrLength expected below.
    const std::string chars =
        Padded("APP.NAMES.ONE", 48) + Padded("APP.NAMES.TWO", 48) + Padded("APP.QUEUE", 48) + Padded("pass1234", 32);
    connection_->Inq(QueueHandle, selectors, ints, chars);
    // Before the call only the selector names are parsed, with empty values. After it, the first
    // 144 bytes of the dump stay as given and the last 32, the password, become asterisks.
    EXPECT_EQ(NewRecords(),
              BeforeHeader("ZKINQ", 2) + ObjectLines + Lines({"SelectorCount:7"}) + Dump("Selectors", Ints(selectors)) +
                  Parsed("CODED_CHAR_SET_ID", "") + Parsed("MAX_MSG_LENGTH", "") + Parsed("NAME_COUNT", "") +
                  Parsed("Q_TYPE", "") + Parsed("NAMES", "") + Parsed("Q_NAME", "") + Parsed("LDAP_PASSWORD", "") +
                  Lines({"IntAttrCount:4", "CharAttrLength:176"}) +
                  // after the call
                  AfterHeader("ZKINQ") + Dump("IntAttrs", Ints(ints)) +
                  Parsed("CODED_CHAR_SET_ID", "819 (ISO 8859-1 ASCII)") + Parsed("MAX_MSG_LENGTH", "4194304") +
                  Parsed("NAME_COUNT", "2") + Parsed("Q_TYPE", "local") +
                  Dump("CharAttrs", chars.substr(0, 144) + std::string(32, '*')) + Parsed("NAMES", "APP.NAMES.ONE") +
                  Parsed("NAMES", "APP.NAMES.TWO") + Parsed("Q_NAME", "APP.QUEUE") +
                  Parsed("LDAP_PASSWORD", std::string(32, '*')));
    EXPECT_TRUE(connection_->Violations().empty());
}

TEST_P(AttributeTrace, SetShowsEverythingBeforeTheCall) {
    // 9 and 48 take the ints 1 and 0, while 1999 is unknown and takes 7, shown as "(Unknown
    // value)" followed by the box for 0x000007CF. The description (64) and password (32) make the
    // 96 bytes of CharAttrLength.
    const std::vector<ZkInt> selectors = {9, 1999, 48, 2013, 2048};
    const std::vector<ZkInt> ints = {1, 7, 0};
    const std::string chars = Padded("Orders of the shop", 64) + Padded("pw", 32);
    connection_->Set(QueueHandle, selectors, ints, chars);
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKSET", 2) + ObjectLines + Lines({"SelectorCount:5"}) +
                                Dump("Selectors", Ints(selectors)) + Lines({"IntAttrCount:3"}) +
                                Dump("IntAttrs", Ints(ints)) + Parsed("INHIBIT_GET", "inhibited") +
                                Parsed("(Unknown value)", "7") + UnknownSelectorBox("0x000007CF") +
                                Parsed("INHIBIT_EVENT", "disabled") + Lines({"CharAttrLength:96"}) +
                                Dump("CharAttrs", chars.substr(0, 64) + std::string(32, '*')) +
                                Parsed("Q_DESC", "Orders of the shop") + Parsed("LDAP_PASSWORD", std::string(32, '*')) +
                                AfterHeader("ZKSET"));
    // The unknown selector also sets the common area's flag and writes a line to the error file.
    EXPECT_EQ(Area()->UnknownAttributeFlag, 1);
    EXPECT_NE(ErrorFileText().find("Unknown API attribute : ZKINQ/ZKSET - Attribute Selector value 0x000007CF"),
              std::string::npos);
    EXPECT_TRUE(connection_->Violations().empty());
}

// The password's bytes never reach the trace, wherever the layout of the
// character attributes puts them; the dump shows asterisks in their place
// (and the parsed line, rebuilt from them, too), and a password of blanks
// is dumped as it is.
TEST_P(AttributeTrace, SetOfAPasswordLeavesNoByteOfItInTheTrace) {
    const std::string secret = Padded("s3cret-Pw", 32);
    const std::string masked(32, '*');
    struct Case {
        const char* name;
        std::vector<ZkInt> selectors;
        std::vector<ZkInt> ints;
        std::string chars;
        std::string dumped;  // the character attributes as the dump shows them
        std::string parsed;  // the parsed lines after the dump
    };
    // In the "cut" case only 6 password bytes remain, so 6 asterisks appear. After the unknown
    // selector 2054, nothing further is parsed, yet the password bytes behind it are still masked
    // in the dump.
    const Case cases[] = {
        {"the password alone", {2048}, {}, secret, masked, Parsed("LDAP_PASSWORD", masked)},
        {"after two names of a name list",
         {19, 2020, 2048},
         {2},
         Padded("N.ONE", 48) + Padded("N.TWO", 48) + secret,
         Padded("N.ONE", 48) + Padded("N.TWO", 48) + masked,
         Parsed("NAMES", "N.ONE") + Parsed("NAMES", "N.TWO") + Parsed("LDAP_PASSWORD", masked)},
        {"cut by the end of the buffer",
         {2016, 2048},
         {},
         Padded("APP.QUEUE", 48) + secret.substr(0, 6),
         Padded("APP.QUEUE", 48) + "******",
         Parsed("Q_NAME", "APP.QUEUE") + Parsed("LDAP_PASSWORD", "******")},
        {"of blanks",
         {2048, 2013},
         {},
         std::string(32, ' ') + "desc",
         std::string(32, ' ') + "desc",
         Parsed("LDAP_PASSWORD", "") + Parsed("Q_DESC", "desc")},
        {"behind an unknown selector: the rest",
         {2013, 2054, 2048},
         {},
         Padded("desc", 64) + secret,
         Padded("desc", 64) + masked,
         Parsed("Q_DESC", "desc") + UnknownSelectorBox("0x00000806")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        connection_->Set(QueueHandle, c.selectors, c.ints, c.chars);
        const std::string records = NewRecords();
        const std::string charLines = Lines({"CharAttrLength:" + std::to_string(c.chars.size())}) +
                                      Dump("CharAttrs", c.dumped) + c.parsed + AfterHeader("ZKSET");
        // This guards the substr below, which would throw if the records were shorter than the
        // expected tail.
        ASSERT_GE(records.size(), charLines.size());
        // Only the tail from CharAttrLength on is compared, because the earlier lines depend on
        // each case's selectors.
        EXPECT_EQ(records.substr(records.size() - charLines.size()), charLines);
        // The password is searched for as text.
        EXPECT_EQ(records.find("s3cret"), std::string::npos);
        EXPECT_EQ(records.find("7333"), std::string::npos);  // "s3" in hexadecimal
    }
    EXPECT_TRUE(connection_->Violations().empty());
}

INSTANTIATE_TEST_SUITE_P(Variants, AttributeTrace, ::testing::ValuesIn(apitest::BuiltVariants()), apitest::VariantName);

}  // namespace
