// The reformat utility rebuilds structures from dump rows: for any data and
// length, reading the rows and fold lines of a dump back gives the bytes
// that were dumped.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "DumpTestSupport.h"
#include "jwtest.h"

using dumptest::Dump;
using dumptest::DumpSettings;

namespace {

constexpr std::size_t HexPartLength = 45;
const std::string ParsedPrefix = "|>     ";

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool ParseHex(const std::string& text, std::uint32_t* value) {
    *value = 0;
    for (char c : text) {
        int digit = HexValue(c);
        if (digit < 0) {
            return false;
        }
        *value = *value * 16 + static_cast<std::uint32_t>(digit);
    }
    return !text.empty();
}

// Reads a dump back: rows give their bytes from the hexadecimal part, a
// fold line repeats the row before it over its range. Any line out of
// place fails the test.
std::string ParseDump(const std::string& text, bool parsed) {
    std::string bytes;
    std::string lastRow;
    std::vector<std::string> lines = jwtest::SplitLines(text);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        std::string line = lines[n];
        if (parsed) {
            EXPECT_EQ(line.compare(0, ParsedPrefix.size(), ParsedPrefix), 0) << line;
            line = line.substr(ParsedPrefix.size());
        }
        std::uint32_t start = 0;
        std::uint32_t end = 0;
        if (line.size() == 31 && line.compare(17, 14, " same as above") == 0 &&
            line[8] == '-' && ParseHex(line.substr(0, 8), &start) && ParseHex(line.substr(9, 8), &end)) {
            EXPECT_EQ(start, bytes.size()) << line;
            EXPECT_EQ((end - start + 1) % 16, 0u) << line;
            EXPECT_EQ(lastRow.size(), 16u) << line;
            for (std::uint32_t at = start; at <= end; at += 16) {
                bytes += lastRow;
            }
            continue;
        }
        std::uint32_t offset = 0;
        EXPECT_GE(line.size(), HexPartLength) << line;
        EXPECT_TRUE(ParseHex(line.substr(0, 8), &offset) && line[8] == ':') << line;
        EXPECT_EQ(offset, bytes.size()) << line;
        lastRow.clear();
        for (std::size_t j = 0; j < 16; ++j) {
            std::size_t column = 9 + (j / 4) * 9 + (j % 4) * 2;
            if (column + 1 >= line.size() || line[column] == ' ') {
                break;
            }
            std::uint32_t value = 0;
            EXPECT_TRUE(ParseHex(line.substr(column, 2), &value)) << line;
            lastRow += static_cast<char>(value);
        }
        bytes += lastRow;
    }
    return bytes;
}

// Data made of rows drawn from a small pool, so that runs of equal rows
// (and so folds) are frequent, with a random tail.
std::string RandomData(std::mt19937& random, std::size_t length) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::string> pool(3);
    for (std::string& row : pool) {
        for (int i = 0; i < 16; ++i) {
            row += static_cast<char>(byte(random));
        }
    }
    std::uniform_int_distribution<std::size_t> pick(0, pool.size() + 1);
    std::string data;
    while (data.size() < length) {
        std::size_t choice = pick(random);
        if (choice < pool.size()) {
            data += pool[choice];
        } else {
            data += static_cast<char>(byte(random));
        }
    }
    data.resize(length);
    return data;
}

TEST(DumpRoundTrip, RowsReadBackToTheSameBytes) {
    std::mt19937 random(20240115);
    std::uniform_int_distribution<std::size_t> lengths(0, 300);
    const std::int32_t ccsids[] = {0, 819, 932, 1208, 5488};
    for (int round = 0; round < 200; ++round) {
        std::string data = RandomData(random, lengths(random));
        DumpSettings settings;
        settings.Ccsid = ccsids[round % 5];
        settings.ShowHexCharImage = static_cast<std::uint8_t>(round % 3 != 0);
        std::uint8_t mode = static_cast<std::uint8_t>(round % 4 == 0);
        SCOPED_TRACE("round " + std::to_string(round) + ", length " + std::to_string(data.size()));
        std::string text = Dump(data, "", mode, settings);
        EXPECT_EQ(ParseDump(text, mode == 1), data);
        if (HasFailure()) {
            break;
        }
    }
}

}  // namespace
