// The utilities' line reader: lines told apart from the end and from a
// failed read, their length with zero bytes inside, carriage returns before
// line feeds, and the rest of a line longer than the buffer dropped or kept.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "aextLineReader.h"
#include "jwtest.h"

namespace {

using namespace std::string_literals;

// Every line of text as the reader gives it with a buffer of size bytes,
// each piece followed by "|" when it ends its line; "<end>" at the end.
std::string ReadAll(const std::string& text, std::size_t size, LineRest rest) {
    std::FILE* stream = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), stream);
    std::rewind(stream);
    std::string read;
    std::vector<char> buffer(size);
    LinePiece piece{};
    LineRead result;
    while ((result = ReadTextLine(stream, buffer.data(), size, rest, &piece)) == LineRead::Line) {
        read += std::string(buffer.data(), piece.Length) + (piece.Complete ? "|" : "");
    }
    std::fclose(stream);
    return read + (result == LineRead::End ? "<end>" : "<error>");
}

TEST(LineReaderTest, GivesEveryByteOfALineAndTheRestAsTheCallerChooses) {
    struct Case {
        std::string text;
        std::size_t size;
        LineRest rest;
        std::string read;
    };
    const Case cases[] = {
        {"one\ntwo\n", 10, LineRest::Drop, "one\n|two\n|<end>"},
        {"", 10, LineRest::Drop, "<end>"},
        {"last", 10, LineRest::Drop, "last|<end>"},
        // Zero bytes count, wherever they stand; so does one before the end
        // of a file without a last line feed.
        {"a\0b\n\0\n\0"s, 10, LineRest::Drop, "a\0b\n|\0\n|\0|<end>"s},
        {"ab\0"s, 10, LineRest::Drop, "ab\0|<end>"s},
        // Carriage returns before line feeds are dropped, also one that
        // fills the buffer; one alone stays.
        {"ab\r\ncd\r\n", 10, LineRest::Drop, "ab\n|cd\n|<end>"},
        {"abcd\r\nx\n", 6, LineRest::Drop, "abcd\n|x\n|<end>"},
        {"a\rb\n", 10, LineRest::Drop, "a\rb\n|<end>"},
        // A longer line: its rest dropped (the piece then does not end
        // its line), or kept for the caller to read.
        {"abcdefgh\nxy\n", 5, LineRest::Drop, "abcdxy\n|<end>"},
        {"abcdefgh\nxy\n", 5, LineRest::Keep, "abcdefgh\n|xy\n|<end>"},
        {"abcd\0fgh\0\n"s, 5, LineRest::Keep, "abcd\0fgh\0\n|"s + "<end>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadAll(c.text, c.size, c.rest), c.read) << c.text;
    }
}

TEST(LineReaderTest, AFailedReadIsNoEnd) {
    jwtest::TempDir dir;
    std::FILE* directory = std::fopen(dir.Path().c_str(), "r");
    ASSERT_NE(directory, nullptr);
    char line[16];
    LinePiece piece{};
    EXPECT_EQ(ReadTextLine(directory, line, sizeof line, LineRest::Drop, &piece), LineRead::Error);
    EXPECT_EQ(piece.Length, 0u);
    std::fclose(directory);
}

}  // namespace
