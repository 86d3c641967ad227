// The display CCSID from the locale that the environment names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ParmTestSupport.h"
#include "aextCommon.h"

namespace {

using parmtest::EnvGuard;

// The fixture guards the three locale variables and TZ4K_TEST_VALUE, then unsets the three locale
// variables so that each test sees only the values it sets itself.
class Locale : public ::testing::Test {
protected:
    // Every case starts with no locale variable set.
    Locale() : guard_({"LC_ALL", "LC_MESSAGES", "LANG", "TZ4K_TEST_VALUE"}) {
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            EnvGuard::Set(name, nullptr);
        }
    }

    EnvGuard guard_;
};

// At 120 characters this value cannot fit the 99-byte buffer, so a variable that holds it is
// treated as not set.
const std::string Long120(120, 'x');

TEST_F(Locale, CcsidOfTheEnvironment) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        std::int32_t ccsid;
        const char* name;  // the name the lookup filled in
    };
    // This value is 106 characters long, past the limit, so despite its .UTF-8 ending the table
    // expects CCSID 0 and an empty name.
    const std::string utf8Long = std::string(100, 'a') + ".UTF-8";
    // Matching is case-sensitive: "Ja_JP" gives 943 and "JA_JP" gives 1208, and "de_DE.utf8" gives
    // 1208 while "en_US.UTF8" gives 0. An empty LC_ALL is skipped, so {"", "ko_KR", "ja_JP"}
    // yields 970 from ko_KR.
    const Case cases[] = {
        {nullptr, nullptr, "ja_JP.eucJP", 954, "ja_JP.eucJP"},
        {nullptr, nullptr, "ja_JP", 954, "ja_JP"},
        {nullptr, nullptr, "Ja_JP", 943, "Ja_JP"},
        {nullptr, nullptr, "JA_JP", 1208, "JA_JP"},
        {nullptr, nullptr, "en_US.UTF-8", 1208, "en_US.UTF-8"},
        {nullptr, nullptr, "de_DE.utf8", 1208, "de_DE.utf8"},
        {nullptr, nullptr, "en_US.UTF8", 0, "en_US.UTF8"},
        {nullptr, nullptr, "de_DE", 0, "de_DE"},
        {nullptr, nullptr, ".utf8", 1208, ".utf8"},
        {nullptr, nullptr, "POSIX", 0, "POSIX"},
        {nullptr, nullptr, nullptr, 0, ""},
        {"ko_KR", nullptr, "ja_JP", 970, "ko_KR"},
        {nullptr, "zh_TW", "ja_JP", 964, "zh_TW"},
        {"", "ko_KR", "ja_JP", 970, "ko_KR"},
        {"", "", "ja_JP", 954, "ja_JP"},
        // A value too long for the 99-byte buffer counts as not set.
        {Long120.c_str(), nullptr, "ja_JP", 954, "ja_JP"},
        {nullptr, nullptr, Long120.c_str(), 0, ""},
        {nullptr, nullptr, utf8Long.c_str(), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.lcAll ? c.lcAll : "-") << " / " << (c.lcMessages ? c.lcMessages : "-")
                                        << " / " << (c.lang ? c.lang : "-"));
        EnvGuard::Set("LC_ALL", c.lcAll);
        EnvGuard::Set("LC_MESSAGES", c.lcMessages);
        EnvGuard::Set("LANG", c.lang);
        // The name starts empty, so SelectCcsidByLocale takes the locale from the environment and
        // writes that name back into the buffer.
        char name[99] = "";
        EXPECT_EQ(SelectCcsidByLocale(name), c.ccsid);
        EXPECT_STREQ(name, c.name);
    }
}

// When the buffer already holds a name, LANG is ignored and the name stays unchanged. The table
// expects 0 for "ja_jp" and for "ko_KR " with a trailing blank, but 1208 for "x.UTF-8".
TEST_F(Locale, NameGivenByTheCallerIsLookedUpUnchanged) {
    EnvGuard::Set("LANG", "ja_JP");
    struct Case {
        const char* name;
        std::int32_t ccsid;
    };
    const Case cases[] = {{"ko_KR", 970}, {"en_US", 819}, {"ja_jp", 0}, {"ko_KR ", 0}, {"x.UTF-8", 1208}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char name[99];
        std::strcpy(name, c.name);
        EXPECT_EQ(SelectCcsidByLocale(name), c.ccsid);
        EXPECT_STREQ(name, c.name);
    }
}

// Precedence runs LC_ALL, then LC_MESSAGES, then LANG. A value that came from LANG still reports
// the category LC_MESSAGES. With nothing set, the call returns null and empties the buffer.
TEST_F(Locale, LocaleVariablesInTheirOrder) {
    char category[16] = "";
    char buffer[99] = "unchanged";
    EXPECT_EQ(GetEnvLocale(category, buffer), nullptr);
    EXPECT_STREQ(buffer, "");

    EnvGuard::Set("LANG", "ja_JP");
    ASSERT_EQ(GetEnvLocale(category, buffer), buffer);
    EXPECT_STREQ(buffer, "ja_JP");
    EXPECT_STREQ(category, "LC_MESSAGES");

    EnvGuard::Set("LC_MESSAGES", "ko_KR");
    ASSERT_EQ(GetEnvLocale(category, buffer), buffer);
    EXPECT_STREQ(buffer, "ko_KR");
    EXPECT_STREQ(category, "LC_MESSAGES");

    EnvGuard::Set("LC_ALL", "zh_CN");
    ASSERT_EQ(GetEnvLocale(category, buffer), buffer);
    EXPECT_STREQ(buffer, "zh_CN");
    EXPECT_STREQ(category, "LC_ALL");

    // 98 characters still qualify, 99 do not.
    const std::string longest(98, 'a');
    // 98 characters plus the terminator fill all 99 bytes. At 99 characters LC_ALL is skipped, and
    // the earlier LC_MESSAGES value ko_KR is returned instead.
    EnvGuard::Set("LC_ALL", longest.c_str());
    ASSERT_EQ(GetEnvLocale(category, buffer), buffer);
    EXPECT_EQ(std::string(buffer), longest);
    EnvGuard::Set("LC_ALL", std::string(99, 'a').c_str());
    ASSERT_EQ(GetEnvLocale(category, buffer), buffer);
    EXPECT_STREQ(buffer, "ko_KR");
}

// A set variable returns the buffer, even when its value is empty or too long. An unset variable
// returns null.
TEST_F(Locale, EnvironmentValueNeverOverflowsItsBuffer) {
    struct Case {
        bool set;
        std::string value;
        std::string expected;
    };
    const Case cases[] = {
        {false, "", ""},
        {true, "", ""},
        {true, "1208", "1208"},
        {true, std::string(98, 'v'), std::string(98, 'v')},
        {true, std::string(99, 'v'), ""},
        {true, Long120, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.set << " " << c.value.size());
        EnvGuard::Set("TZ4K_TEST_VALUE", c.set ? c.value.c_str() : nullptr);
        // Guard bytes after the 99-byte buffer show any overflow.
        char buffer[99 + 8];
        // Every case, the unset one included, expects a terminated string, so the first byte must
        // be written even when no value is copied.
        std::memset(buffer, '#', sizeof buffer);
        char* result = GetEnvValue("TZ4K_TEST_VALUE", buffer);
        EXPECT_EQ(result, c.set ? buffer : nullptr);
        EXPECT_EQ(std::string(buffer), c.expected);
        // The 8 bytes past the 99-byte buffer must still hold '#', which shows that no write went
        // past its end.
        EXPECT_EQ(std::string(buffer + 99, 8), std::string(8, '#'));
    }
}

}  // namespace
