// Program-name comparison, the string editors and the variable-length
// string length.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "aextMiscString.h"
#include "zkExit.h"

namespace {

// Each case names whether the two names match: case is ignored, a "_ND" or ".EXE" ending on either
// side is dropped but not both at once, a leading star matches anything, a trailing star matches
// by prefix ("ord*" against "or" fails as the prefix is longer), and a star elsewhere is compared
// as a plain character.
TEST(CompareModuleNameNocaseTest, RulesApplyInOrderToEitherSide) {
    struct Case {
        const char* a;
        const char* b;
        int match;
    };
    const Case cases[] = {
        {"orderapp", "ORDERAPP", 1},
        {"prog", "prog_ND", 1},
        {"prog_nd", "PROG", 1},
        {"Prog", "PROG.EXE", 1},
        {"prog", "prog.exe_ND", 0},
        {"*xyz", "anything", 1},
        {"anything", "*", 1},
        {"ord*", "ORDERAPP", 1},
        {"ORDERAPP", "ord*", 1},
        {"ord*", "or", 0},
        {"a*b", "A*B", 1},
        {"a*b", "axb", 0},
        {"prog", "program", 0},
        {"", "", 1},
        {"", "x", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareModuleNameNocase(c.a, c.b), c.match) << c.a << " / " << c.b;
    }
}

// Only the first 90 characters of each name take part, so names equal up to there match whatever
// follows.
TEST(CompareModuleNameNocaseTest, ComparesTheFirst90CharactersOnly) {
    std::string common(90, 'p');
    EXPECT_EQ(CompareModuleNameNocase((common + "A").c_str(), (common + "B").c_str()), 1);
    // Cut at 90, both sides are 90 "q" characters and match exactly, with no star left to act on.
    std::string pattern = std::string(95, 'q') + "*";  // the star is cut off
    EXPECT_EQ(CompareModuleNameNocase(pattern.c_str(), (std::string(95, 'q') + "rest").c_str()), 1);
    // The suffix rule works on the cut copies: "_ND" beyond column 90 is lost.
    EXPECT_EQ(CompareModuleNameNocase(std::string(89, 'a').c_str(), (std::string(89, 'a') + "_ND").c_str()), 0);
    // Here 87 characters plus "_ND" make exactly 90, so the suffix survives the cut and is dropped
    // as usual.
    EXPECT_EQ(CompareModuleNameNocase(std::string(87, 'a').c_str(), (std::string(87, 'a') + "_ND").c_str()), 1);
}

// Copies the text into a 64-byte buffer, so each case must stay under 64 bytes with its zero, then
// returns what the editor left.
std::string Trimmed(void (*trim)(char*), const char* text) {
    char buffer[64];
    std::strcpy(buffer, text);
    trim(buffer);
    return buffer;
}

// Spaces, carriage returns and line feeds go from both ends in any mix; inner blanks stay.
TEST(StringEditorsTest, TrimRemovesBlanksAndLineEnds) {
    EXPECT_EQ(Trimmed(StringTrim, "  ab c \r\n"), "ab c");
    EXPECT_EQ(Trimmed(StringTrim, "   "), "");
    EXPECT_EQ(Trimmed(StringTrim, "\tx\t"), "\tx\t");  // a tab is no blank
    EXPECT_EQ(Trimmed(StringTrim, "x\n \r"), "x");
    // Only the end is trimmed: leading blanks remain.
    EXPECT_EQ(Trimmed(StringTrimTrailing, "  ab \n"), "  ab");
}

TEST(StringEditorsTest, SmallEditors) {
    char text[32] = " a b  c ";
    // The returned 3 is the length of what is left, not the number of blanks removed.
    EXPECT_EQ(StringEliminateBlank(text), 3);
    EXPECT_STREQ(text, "abc");

    char upper[] = "abc-xyz";
    // A count of 2 upper-cases the first two characters; a count of 0 upper-cases the whole
    // string.
    StringUppershift(upper, 2);
    EXPECT_STREQ(upper, "ABc-xyz");
    StringUppershift(upper, 0);
    EXPECT_STREQ(upper, "ABC-XYZ");

    char seven[] = "a\x01\x7F\xE9z";
    // Control bytes, 0x7F and bytes above it each become one ".", so the length stays the same.
    StringXlateToSevenBitAscii(seven);
    EXPECT_STREQ(seven, "a...z");

    char path[] = "dir/sub/prog";
    // Everything after the last "/" is cut, keeping the slash; a name with no slash leaves an
    // empty string.
    StringTrimFileNameAndExtractDir(path);
    EXPECT_STREQ(path, "dir/sub/");
    char bare[] = "prog";
    StringTrimFileNameAndExtractDir(bare);
    EXPECT_STREQ(bare, "");

    char name[] = "QM.1/A B";
    // Slashes and blanks become "_" while dots stay; with a length of 0 nothing is changed.
    TranslateZkObjectNameToFileName(name, static_cast<std::int32_t>(std::strlen(name)));
    EXPECT_STREQ(name, "QM.1_A_B");
    char untouched[] = "a b";
    TranslateZkObjectNameToFileName(untouched, 0);
    EXPECT_STREQ(untouched, "a b");
}

TEST(StringEditorsTest, ReplaceMovesTheRestOfTheText) {
    char text[32] = "one [$1s] three";
    // Replaces the given number of bytes at the pointer and moves the rest; a longer replacement
    // needs room in the 32-byte buffer, and an empty one deletes.
    StringReplace(text + 4, 5, "two");
    EXPECT_STREQ(text, "one two three");
    StringReplace(text + 4, 3, "second");
    EXPECT_STREQ(text, "one second three");
    StringReplace(text, 4, "");
    EXPECT_STREQ(text, "second three");
}

TEST(StringEditorsTest, Searches) {
    // Results are offsets from 0, or -1 when not found; an empty pattern gives 0 searching forward
    // and 2 (length minus one) from the end.
    EXPECT_EQ(StringSearch("abcabc", "bc"), 1);
    EXPECT_EQ(StringSearchFromLast("abcabc", "bc"), 4);
    EXPECT_EQ(StringSearch("abcabc", "x"), -1);
    EXPECT_EQ(StringSearchFromLast("abcabc", "x"), -1);
    EXPECT_EQ(StringSearch("abc", ""), 0);
    EXPECT_EQ(StringSearchFromLast("abc", ""), 2);
    EXPECT_EQ(StringSearchFromLast("", "a"), -1);
    EXPECT_EQ(StringSearchFromLast("ab", "abc"), -1);
}

TEST(StringEditorsTest, WordsAreRunsOfNonBlanks) {
    const char* text = "  one  two";
    // Words count from 1, and 0 is taken as 1; the result is the word's starting offset, or -1
    // past the last word.
    EXPECT_EQ(StringWordFindByNum(text, 1), 2);
    EXPECT_EQ(StringWordFindByNum(text, 0), 2);
    EXPECT_EQ(StringWordFindByNum(text, 2), 7);
    EXPECT_EQ(StringWordFindByNum(text, 3), -1);
    EXPECT_EQ(StringWordFindByNum("   ", 1), -1);
}

// With a pointer set, a buffer size above 0 wins over the length, and a length of -1 falls back to
// the text's length with its zero.
TEST(CalculateZkcharvDataLengthTest, LengthFromBufferSizeLengthOrText) {
    alignas(8) unsigned char base[64] = {};
    unsigned char* charv = base;
    const char text[] = "ab";
    ZkSetPointer(charv, ZkCharv::VSPtr, text);
    ZkSetInt32(charv, ZkCharv::VSBufSize, 0);
    ZkSetInt32(charv, ZkCharv::VSLength, -1);
    EXPECT_EQ(CalculateZkcharvDataLength(charv, nullptr, base), 3u);  // the text and its zero
    ZkSetInt32(charv, ZkCharv::VSLength, 7);
    EXPECT_EQ(CalculateZkcharvDataLength(charv, nullptr, base), 7u);
    ZkSetInt32(charv, ZkCharv::VSBufSize, 11);
    EXPECT_EQ(CalculateZkcharvDataLength(charv, nullptr, base), 11u);

    // Without a pointer the string is at base + VSOffset; with neither it
    // is absent.
    ZkSetPointer(charv, ZkCharv::VSPtr, nullptr);
    ZkSetInt32(charv, ZkCharv::VSBufSize, 0);
    ZkSetInt32(charv, ZkCharv::VSLength, -1);
    std::memcpy(base + 40, "xyz", 4);
    ZkSetInt32(charv, ZkCharv::VSOffset, 40);
    EXPECT_EQ(CalculateZkcharvDataLength(charv, nullptr, base), 4u);
    ZkSetInt32(charv, ZkCharv::VSOffset, 0);
    EXPECT_EQ(CalculateZkcharvDataLength(charv, nullptr, base), 0u);
    ZkSetInt32(charv, ZkCharv::VSOffset, -8);  // never read before the structure
    EXPECT_EQ(CalculateZkcharvDataLength(charv, nullptr, base), 0u);
    EXPECT_EQ(CalculateZkcharvDataLength(nullptr, nullptr, base), 0u);
    EXPECT_EQ(CalculateZkcharvDataLength(charv, nullptr, nullptr), 0u);
}

}  // namespace
