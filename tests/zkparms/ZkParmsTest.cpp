// The structure dumps of the API exit, called directly: the length of each
// dump by version and word width, the notice for versions beyond the known
// ones, the sub-structures found by pointer, by offset or absent, the
// masking of passwords, the message data cut to its maximum, and null
// structures.
//
// The parsed displays are replaced by recorders defined below (the test is
// linked so that these definitions win over the formatter's): each writes
// a marker line "|> [name]" where it is called and keeps its arguments, so
// the tests see where and with what the dumps call them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "aextShowParsed.h"
#include "aextTraceFileIo.h"
#include "aextZkParms.h"
#include "jwtest.h"
#include "zksim.h"

namespace {

using Bytes = std::vector<unsigned char>;

// ---- recorders of the parsed displays ---------------------------------------------------

struct ParsedCall {
    // Name of the display function that was called.
    std::string Name;
    // The structure or data pointer the display was given.
    const void* Data = nullptr;
    std::int32_t First = 0;   // count, length, exit reason or encoding
    std::int32_t Second = 0;  // fields or completion code
    std::string Text;         // format of the message data
};

// A function-local static gives the recorders somewhere to store calls, since they must keep the
// formatter's fixed signatures. It is shared across all tests, so SetUp and some tests clear it.
std::vector<ParsedCall>& Recorded() {
    static std::vector<ParsedCall> calls;
    return calls;
}

// Keeps the call and writes the marker into the same trace that holds the dumps. ReadTrace reads
// the marker as a plain line, and the outlines show where each display was called.
void Record(CommonArea* area, const char* name, const void* data, std::int32_t first = 0, std::int32_t second = 0,
            std::string text = "") {
    Recorded().push_back({name, data, first, second, std::move(text)});
    WriteTraceData(area, (std::string("|> [") + name + "]\n").c_str());
}

}  // namespace

// The recorders have the formatter's signatures. Arguments the tests do not check are left
// unnamed.
void ShowParsedZkoo(CommonArea* area, std::int32_t options) { Record(area, "ShowParsedZkoo", nullptr, options); }
void ShowParsedZkco(CommonArea* area, std::int32_t options) { Record(area, "ShowParsedZkco", nullptr, options); }
// The 64-bit length argument is dropped. Only the record count is kept, in First.
void ShowParsedZkrr(CommonArea* area, const void* records, std::int64_t, std::int32_t count) {
    Record(area, "ShowParsedZkrr", records, count);
}
void ShowParsedZkor(CommonArea* area, const void* records, std::int64_t, std::int32_t count) {
    Record(area, "ShowParsedZkor", records, count);
}
void ShowParsedZkmd(CommonArea* area, const void* msgDesc, std::int64_t) { Record(area, "ShowParsedZkmd", msgDesc); }
void ShowParsedZkod(CommonArea* area, const void* objectDesc, std::int64_t, CharvValue, CharvValue, CharvValue) {
    Record(area, "ShowParsedZkod", objectDesc);
}
void ShowParsedZkcno(CommonArea* area, const void* cno, std::int64_t) { Record(area, "ShowParsedZkcno", cno); }
void ShowParsedZkcd(CommonArea* area, const void* cd, std::int64_t) { Record(area, "ShowParsedZkcd", cd); }
void ShowParsedZksco(CommonArea* area, const void* sco, std::int64_t) { Record(area, "ShowParsedZksco", sco); }
void ShowParsedZkair(CommonArea* area, const void* air, std::int64_t) { Record(area, "ShowParsedZkair", air); }
void ShowParsedZkcsp(CommonArea* area, const void* csp, std::int64_t) { Record(area, "ShowParsedZkcsp", csp); }
void ShowParsedLDAPUserName(CommonArea* area, const void* name, std::int32_t length) {
    Record(area, "ShowParsedLDAPUserName", name, length);
}
// Keeps the exit reason in First and the completion code in Second. ShowZKGMO(…, 2, 1) is expected
// to arrive here as 2 and 1.
void ShowParsedZkgmo(CommonArea* area, const void* gmo, std::int64_t, std::int32_t exitReason,
                     std::int32_t compCode) {
    Record(area, "ShowParsedZkgmo", gmo, exitReason, compCode);
}
void ShowParsedZkpmo(CommonArea* area, const void* pmo, std::int64_t) { Record(area, "ShowParsedZkpmo", pmo); }
// Keeps both the record count and the fields flags, for example 2 and 3 for two records with the
// flags 1|2.
void ShowParsedZkpmr(CommonArea* area, const void* records, std::int64_t, std::int32_t count, std::int32_t fields) {
    Record(area, "ShowParsedZkpmr", records, count, fields);
}
void ShowParsedZkinqZksetOptionsInt(CommonArea* area, std::int32_t, std::int32_t, const std::int32_t*, std::int32_t,
                                    const std::int32_t*) {
    Record(area, "ShowParsedZkinqZksetOptionsInt", nullptr);
}
void ShowParsedZkinqZksetOptionsChar(CommonArea* area, std::int32_t, std::int32_t, const std::int32_t*, std::int32_t,
                                     const std::int32_t*, std::int32_t, const char*) {
    Record(area, "ShowParsedZkinqZksetOptionsChar", nullptr);
}
void ShowParsedMsgData(CommonArea* area, const char* format, std::int32_t encoding, const void* data,
                       std::int32_t length) {
    // Pushes the call itself rather than using Record so that the format can be kept as well.
    // Exactly 8 bytes are copied, so format must point to 8 readable bytes: the descriptor's
    // format, or blanks when there is no descriptor.
    Recorded().push_back({"ShowParsedMsgData", data, encoding, length, std::string(format, 8)});
    WriteTraceData(area, "|> [ShowParsedMsgData]\n");
}

namespace {

// Word width of this build. The lengths and offsets of structures that hold pointers depend on it.
constexpr bool Is64 = sizeof(void*) == 8;

// Picks a value by word width: W(152, 160) is 152 in a 32-bit build and 160 in a 64-bit one.
constexpr std::int32_t W(std::int32_t bits32, std::int32_t bits64) {
    return Is64 ? bits64 : bits32;
}

// ---- reading a trace back -----------------------------------------------------------------

// The address as a dump title shows it.
std::string PointerText(const void* pointer) {
    // A 64-bit address is shown as two groups of 8 uppercase hex digits split by a space, so null
    // is "0x00000000 00000000". A 32-bit address is shown as one group.
    auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointer));
    char text[32];
    if (Is64) {
        std::snprintf(text, sizeof text, "0x%08X %08X", static_cast<unsigned>(value >> 32),
                      static_cast<unsigned>(value & 0xFFFFFFFFu));
    } else {
        std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    }
    return text;
}

// Builds the exact title the dumps are expected to print. For example, length 100 gives
// "Buffer:(100=x64 bytes, Address 0x…)". Tests compare whole lines, so every character must match.
std::string TitleLine(const std::string& label, std::uint32_t length, const void* address) {
    char lengths[32];
    std::snprintf(lengths, sizeof lengths, "%u=x%X", length, length);
    return label + ":(" + lengths + " bytes, Address " + PointerText(address) + ")";
}

// A line of the trace, or a dump: its title, then the bytes of its rows.
struct Item {
    // For a dump this is the whole title line. For any other item it is the line itself.
    std::string Line;  // the title for a dump
    bool IsDump = false;
    std::string Label;
    // The length taken from the title. Data holds the bytes actually read from the rows, so the
    // two can be compared.
    std::uint32_t Length = 0;
    Bytes Data;

    // "LABEL(length)" for a dump, else the line.
    std::string Outline() const { return IsDump ? Label + "(" + std::to_string(Length) + ")" : Line; }
};

// A row starts with "XXXXXXXX:" followed by hex byte pairs, with spaces between groups, up to the
// '[' that opens the character column. Each non-space character starts a pair. The ++i in the body
// together with the loop's own increment steps past that pair. Example: "00000060:A0A7AEB5 " gives
// the bytes A0 A7 AE B5. Blank padding in a short row is skipped.
void AppendRow(Item* dump, const std::string& line) {
    for (std::size_t i = 9; i + 1 < line.size() && line[i] != '['; ++i) {
        if (line[i] == ' ') {
            continue;
        }
        dump->Data.push_back(static_cast<unsigned char>(std::stoul(line.substr(i, 2), nullptr, 16)));
        ++i;
    }
}

// A fold line "first-last same as above" stands for rows that repeat the previous 16 bytes. One
// copy is added for each 16-byte step from first up to, but not including, last. Example:
// "00000020-0000003F" adds the rows at 0x20 and 0x30, which is 32 bytes. At least one full row
// must already be collected.
void AppendFold(Item* dump, const std::string& line) {
    std::uint32_t first = static_cast<std::uint32_t>(std::stoul(line.substr(0, 8), nullptr, 16));
    std::uint32_t last = static_cast<std::uint32_t>(std::stoul(line.substr(9, 8), nullptr, 16));
    for (std::uint32_t offset = first; offset < last; offset += 16) {
        Bytes row(dump->Data.end() - 16, dump->Data.end());
        dump->Data.insert(dump->Data.end(), row.begin(), row.end());
    }
}

std::vector<Item> ReadTrace(const std::string& text) {
    // The label may not contain spaces. The length is taken from the decimal part. The address may
    // have one or two 8-digit groups, so titles from either word width parse.
    static const std::regex title(R"(^(\S*):\((\d+)=x[0-9A-F]+ bytes, Address 0x[0-9A-F]{8}( [0-9A-F]{8})?\)$)");
    static const std::regex row(R"(^[0-9A-F]{8}:.*)");
    static const std::regex fold(R"(^[0-9A-F]{8}-[0-9A-F]{8} same as above$)");
    std::vector<Item> items;
    for (const std::string& line : jwtest::SplitLines(text)) {
        std::smatch match;
        // Decided before the current line is classified. Rows and folds join a dump only when it
        // is the last item, so a row after a notice or a marker would become a plain line instead.
        bool inDump = !items.empty() && items.back().IsDump;
        if (std::regex_match(line, match, title)) {
            Item dump;
            dump.Line = line;
            dump.IsDump = true;
            dump.Label = match[1];
            dump.Length = static_cast<std::uint32_t>(std::stoul(match[2]));
            items.push_back(dump);
        } else if (inDump && std::regex_match(line, row)) {
            AppendRow(&items.back(), line);
        } else if (inDump && std::regex_match(line, fold)) {
            AppendFold(&items.back(), line);
        } else {
            Item other;
            other.Line = line;
            items.push_back(other);
        }
    }
    return items;
}

// A compact view, one entry per item, so a whole trace can be compared to a short list.
std::vector<std::string> Outline(const std::vector<Item>& items) {
    std::vector<std::string> outline;
    for (const Item& item : items) {
        outline.push_back(item.Outline());
    }
    return outline;
}

// Returns the which-th dump with this label, counting from 0. The && short-circuits, so which is
// decremented only for matching dumps: which = 1 gives the second "CNO->SCO->AIR" record. Returns
// nullptr when there are fewer matches.
const Item* FindDump(const std::vector<Item>& items, const std::string& label, int which = 0) {
    for (const Item& item : items) {
        if (item.IsDump && item.Label == label && which-- == 0) {
            return &item;
        }
    }
    return nullptr;
}

const std::string Box = "|**********************************";

// The three lines expected before the dump of an unknown version. Notice("ZKMD", 3)[1] is "|*
// Unknown : ZKMD version 3".
std::vector<std::string> Notice(const std::string& name, std::int32_t version) {
    return {Box, "|* Unknown : " + name + " version " + std::to_string(version), Box};
}

// ---- structure images ---------------------------------------------------------------------

// A zeroed image with the eye-catcher and the version at versionOffset.
Bytes Image(const char* id, std::int32_t version, std::size_t length, std::size_t versionOffset = 4) {
    // Copies exactly 4 bytes of id, so every eye-catcher is padded to 4 characters, as in "MD  ".
    // The rest of the image stays zero, so pointers, offsets and counts are absent unless a test
    // sets them.
    Bytes image(length, 0);
    std::memcpy(image.data(), id, 4);
    ZkSetInt32(image.data(), versionOffset, version);
    return image;
}

// Bytes that differ from row to row, so that no row folds.
Bytes Pattern(std::size_t length) {
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i) {
        // i * 7 alone would repeat every 256 bytes. The i / 251 term shifts later copies. Example:
        // bytes 0x60 to 0x63 are A0 A7 AE B5, which the cut-row check below relies on.
        bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
    }
    return bytes;
}

Bytes Slice(const Bytes& image, std::size_t offset, std::size_t length) {
    // The caller keeps offset + length within the image.
    return Bytes(image.begin() + static_cast<std::ptrdiff_t>(offset),
                 image.begin() + static_cast<std::ptrdiff_t>(offset + length));
}

class ZkParmsTest : public ::testing::Test {
protected:
    // Both display settings are turned off, so a test gets display calls only when it turns them
    // on. Recordings left by earlier tests are cleared.
    void SetUp() override {
        Recorded().clear();
        Area()->ParmValue.ShowParsedData = 0;
        Area()->ParmValue.ShowParsedMsgContent = 0;
    }
    CommonArea* Area() { return capture_.Area(); }
    std::string Text() { return capture_.Text(); }
    std::vector<Item> Trace() { return ReadTrace(Text()); }
    std::vector<std::string> TraceOutline() { return Outline(Trace()); }

    jwtest::CaptureArea capture_;
};

// ---- dump lengths ----------------------------------------------------------------------------

struct LengthCase {
    std::int32_t Version;
    std::int32_t Length;
    bool Reported;
};

// Checks the dump labelled label: its length, as many bytes in its rows,
// and the notice before it exactly when the version is reported.
void ExpectSized(const std::vector<Item>& items, const std::string& label, const std::string& name,
                 const LengthCase& c) {
    // Names the structure and version in any failure message, since one test loops over many
    // cases.
    SCOPED_TRACE(label + " version " + std::to_string(c.Version));
    std::size_t index = 0;
    // Finds the first dump with this label. The assertion below fails if there is none.
    while (index < items.size() && !(items[index].IsDump && items[index].Label == label)) {
        ++index;
    }
    ASSERT_LT(index, items.size());
    EXPECT_EQ(items[index].Length, static_cast<std::uint32_t>(c.Length));
    EXPECT_EQ(items[index].Data.size(), static_cast<std::size_t>(c.Length));
    // index >= 3 guards the three lookbacks. The notice must sit directly before the dump: border,
    // the name and version line, border.
    bool noticeBefore = index >= 3 && items[index - 2].Line == Notice(name, c.Version)[1] &&
                        items[index - 3].Line == Box && items[index - 1].Line == Box;
    EXPECT_EQ(noticeBefore, c.Reported);
    std::size_t notices = 0;
    // Counts notice lines across the whole trace. A notice for any other structure in the same
    // call would therefore also fail the check.
    for (const Item& item : items) {
        notices += item.Line.rfind("|* Unknown : ", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(notices, c.Reported ? 1u : 0u);
}

struct TopLevel {
    const char* Name;
    const char* Label;
    const char* Id;
    std::vector<LengthCase> Cases;
};

// Dispatches by structure name. GMO gets the extra arguments 1 and 0. An unknown name calls
// nothing, and ExpectSized then fails its assertion.
void ShowTopLevel(CommonArea* area, const std::string& name, const Bytes& image) {
    if (name == "ZKMD") {
        ShowZKMD(area, image.data());
    } else if (name == "ZKGMO") {
        ShowZKGMO(area, image.data(), 1, 0);
    } else if (name == "ZKPMO") {
        ShowZKPMO(area, image.data());
    } else if (name == "ZKOD") {
        ShowZKOD(area, image.data());
    } else if (name == "ZKBO") {
        ShowZKBO(area, image.data());
    } else if (name == "ZKCNO") {
        ShowZKCNO(area, image.data());
    }
}

// For each case, -1 and 0 dump like version 1. The highest known version dumps at full length
// without a notice. A higher version dumps the same length with one notice. ZKBO is reported from
// version 2 on, at 12 bytes.
TEST(ZkParmsLengths, StructuresTheVerbsPassAreSizedByVersion) {
    const TopLevel structures[] = {
        {"ZKMD", "MD", "MD  ", {{-1, 324, false}, {0, 324, false}, {1, 324, false}, {2, 364, false}, {3, 364, true}}},
        {"ZKGMO",
         "GMO",
         "GMO ",
         {{-1, 72, false}, {0, 72, false}, {1, 72, false}, {2, 80, false}, {3, 100, false}, {4, 112, false},
          {5, 112, true}}},
        {"ZKPMO",
         "PMO",
         "PMO ",
         {{-1, 128, false},
          {0, 128, false},
          {1, 128, false},
          {2, W(152, 160), false},
          {3, W(176, 184), false},
          {4, W(176, 184), true}}},
        {"ZKOD",
         "OD",
         "OD  ",
         {{-1, 168, false},
          {0, 168, false},
          {1, 168, false},
          {2, W(200, 208), false},
          {3, W(336, 344), false},
          {4, W(400, 424), false},
          {5, W(400, 424), true}}},
        {"ZKBO", "BO", "BO  ", {{-1, 12, false}, {0, 12, false}, {1, 12, false}, {2, 12, true}, {9, 12, true}}},
        {"ZKCNO",
         "CNO",
         "CNO ",
         {{-1, 12, false},
          {0, 12, false},
          {1, 12, false},
          {2, W(20, 24), false},
          {3, W(148, 152), false},
          {4, W(156, 164), false},
          {5, W(188, 200), false},
          {6, W(188, 200), true}}},
    };
    for (const TopLevel& structure : structures) {
        for (const LengthCase& c : structure.Cases) {
            // A fresh capture for each case, so the notice count sees only this one call.
            jwtest::CaptureArea capture;
            capture.Area()->ParmValue.ShowParsedData = 0;
            // 512 bytes cover the longest top-level dump, W(400, 424).
            Bytes image = Image(structure.Id, c.Version, 512);
            ShowTopLevel(capture.Area(), structure.Name, image);
            std::vector<Item> items = ReadTrace(capture.Text());
            ExpectSized(items, structure.Label, structure.Name, c);
            const Item* dump = FindDump(items, structure.Label);
            ASSERT_NE(dump, nullptr);
            // The title's address is the image itself and its length is the case's expected
            // length.
            EXPECT_EQ(dump->Line, TitleLine(structure.Label, static_cast<std::uint32_t>(c.Length), image.data()));
            EXPECT_EQ(dump->Data, Slice(image, 0, static_cast<std::size_t>(c.Length)));
        }
    }
}

// The connect options (version 5) with each sub-structure by its pointer.
struct ClientImages {
    // Version 5, so the CD, SCO and CSP pointers are all read. 256 bytes cover the CSP pointer at
    // W(184, 192).
    Bytes Cno = Image("CNO ", 5, 256);
    Bytes Cd;
    Bytes Sco;
    Bytes Air;
    Bytes Csp;
};

TEST(ZkParmsLengths, StructuresBelowTheConnectOptionsAreSizedByVersion) {
    struct SubCase {
        const char* Name;
        const char* Label;
        std::vector<LengthCase> Cases;
    };
    const SubCase subs[] = {
        {"ZKCD",
         "CNO->CD",
         {{-1, 984, false},
          {0, 984, false},
          {1, 984, false},
          {2, 1312, false},
          {3, 1480, false},
          {4, W(1540, 1568), false},
          {5, W(1552, 1584), false},
          {6, W(1648, 1688), false},
          {7, W(1748, 1792), false},
          {8, W(1840, 1884), false},
          {9, W(1864, 1908), false},
          {10, W(1876, 1920), false},
          {11, W(1876, 1920), true}}},
        {"ZKSCO",
         "CNO->SCO",
         {{-1, W(532, 536), false},
          {0, W(532, 536), false},
          {1, W(532, 536), false},
          {2, W(540, 544), false},
          {3, W(556, 560), false},
          {4, W(560, 568), false},
          {5, W(560, 568), true}}},
        {"ZKAIR",
         "CNO->SCO->AIR",
         {{-1, W(320, 328), false}, {0, W(320, 328), false}, {1, W(320, 328), false}, {2, W(576, 584), false},
          {3, W(576, 584), true}}},
        {"ZKCSP", "CNO->CSP", {{-1, W(48, 56), false}, {0, W(48, 56), false}, {1, W(48, 56), false},
                               {2, W(48, 56), true}}},
    };
    for (const SubCase& sub : subs) {
        for (const LengthCase& c : sub.Cases) {
            std::string name = sub.Name;
            ClientImages images;
            // Every structure that is not under test is of a known version.
            images.Cd = Image("CD  ", 1, 2048);
            // The channel definition starts with a 20-byte name, which overwrites the eye-catcher
            // and version that Image wrote. Its version lies at offset 20 instead.
            std::memcpy(images.Cd.data(), "CHANNEL.NAME        ", 20);
            // Every structure not under test is at version 1, so the only notice possible is the
            // one for the structure under test.
            ZkSetInt32(images.Cd.data(), 20, name == "ZKCD" ? c.Version : 1);
            images.Sco = Image("SCO ", name == "ZKSCO" ? c.Version : 1, 640);
            images.Air = Image("AIR ", name == "ZKAIR" ? c.Version : 1, 640);
            images.Csp = Image("CSP ", name == "ZKCSP" ? c.Version : 1, 64);
            // The connect options hold the CD pointer at 16, the SCO pointer at W(148, 152) and
            // the CSP pointer at W(184, 192).
            ZkSetPointer(images.Cno.data(), 16, images.Cd.data());
            ZkSetPointer(images.Cno.data(), W(148, 152), images.Sco.data());
            ZkSetPointer(images.Cno.data(), W(184, 192), images.Csp.data());
            // The SCO holds the number of AIR records at 520 and their pointer at 528. The count
            // is 1 only when AIR is under test, so otherwise no AIR dump appears.
            ZkSetInt32(images.Sco.data(), 520, name == "ZKAIR" ? 1 : 0);
            ZkSetPointer(images.Sco.data(), 528, images.Air.data());

            jwtest::CaptureArea capture;
            capture.Area()->ParmValue.ShowParsedData = 0;
            ShowZKCNO(capture.Area(), images.Cno.data());
            std::vector<Item> items = ReadTrace(capture.Text());
            ExpectSized(items, sub.Label, sub.Name, c);
            const Bytes& image = name == "ZKCD" ? images.Cd : name == "ZKSCO" ? images.Sco
                                 : name == "ZKAIR" ? images.Air : images.Csp;
            const Item* dump = FindDump(items, sub.Label);
            ASSERT_NE(dump, nullptr);
            EXPECT_EQ(dump->Line, TitleLine(sub.Label, static_cast<std::uint32_t>(c.Length), image.data()));
            EXPECT_EQ(dump->Data, Slice(image, 0, static_cast<std::size_t>(c.Length)));
        }
    }
}

// ---- sub-structures -------------------------------------------------------------------------

TEST_F(ZkParmsTest, ConnectOptionsShowWhatTheirVersionHolds) {
    // Version 5 with every sub-structure, found by offset.
    Area()->ParmValue.ShowParsedData = 1;
    // Builds version-5 connect options with a version-2 channel definition, version-4 TLS options
    // holding two records, and security parms. The first record has the user name "cn=reader",
    // which is 9 bytes.
    Bytes cno = zksim::MakeConnectOptions(5);
    zksim::AttachChannelDefinition(cno, zksim::MakeChannelDefinition(2));
    zksim::AttachTlsOptions(cno, 4, {{1, "", "cn=reader"}, {1, "", ""}});
    zksim::AttachSecurityParms(cno, "appuser", "Pa55word");
    ShowZKCNO(Area(), cno.data());
    const std::string air = std::to_string(W(320, 328));
    // The AIR dump appears twice, once per record. The user name dump and its display come after
    // the first record, and CSP comes last.
    EXPECT_EQ(TraceOutline(), (std::vector<std::string>{
                                  "CNO(" + std::to_string(W(188, 200)) + ")",
                                  "|> [ShowParsedZkcno]",
                                  "CNO->CD(1312)",
                                  "|> [ShowParsedZkcd]",
                                  "CNO->SCO(" + std::to_string(W(560, 568)) + ")",
                                  "|> [ShowParsedZksco]",
                                  "CNO->SCO->AIR(" + air + ")",
                                  "|> [ShowParsedZkair]",
                                  "CNO->SCO->AIR->LDAPUserName(9)",
                                  "|> [ShowParsedLDAPUserName]",
                                  "CNO->SCO->AIR(" + air + ")",
                                  "|> [ShowParsedZkair]",
                                  "CNO->CSP(" + std::to_string(W(48, 56)) + ")",
                                  "|> [ShowParsedZkcsp]",
                              }));
    std::vector<Item> items = Trace();
    const Item* name = FindDump(items, "CNO->SCO->AIR->LDAPUserName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name->Data.begin(), name->Data.end()), "cn=reader");
    // The security password must never reach the trace text.
    EXPECT_EQ(Text().find("Pa55word"), std::string::npos);

    // Lower versions stop before what they do not hold.
    struct Case {
        std::int32_t Version;
        std::vector<std::string> Labels;
    };
    // Version 1 holds only the CNO. Versions 2 and 3 add the CD. Version 4 adds the SCO and its
    // records. Only version 5 reaches the CSP. Versions 0 and -1 behave like version 1.
    for (const Case& c : {Case{1, {"CNO"}}, Case{2, {"CNO", "CNO->CD"}}, Case{3, {"CNO", "CNO->CD"}},
                          Case{4, {"CNO", "CNO->CD", "CNO->SCO", "CNO->SCO->AIR", "CNO->SCO->AIR->LDAPUserName",
                                   "CNO->SCO->AIR"}},
                          Case{0, {"CNO"}}, Case{-1, {"CNO"}}}) {
        SCOPED_TRACE(c.Version);
        jwtest::CaptureArea capture;
        capture.Area()->ParmValue.ShowParsedData = 0;
        // Each case works on a copy, so the base image keeps version 5 for the next case.
        Bytes lower = cno;
        ZkSetInt32(lower.data(), 4, c.Version);
        ShowZKCNO(capture.Area(), lower.data());
        std::vector<std::string> labels;
        for (const Item& item : ReadTrace(capture.Text())) {
            // With ShowParsedData off there are no marker lines, so the list holds only labels and
            // notices.
            labels.push_back(item.IsDump ? item.Label : item.Line);
        }
        EXPECT_EQ(labels, c.Labels);
    }
}

TEST_F(ZkParmsTest, SubStructureByPointerBeforeOffsetAndAbsentWhenBothAreZero) {
    Bytes cno = zksim::MakeConnectOptions(3);
    Bytes byOffset = zksim::MakeChannelDefinition(1);
    zksim::AttachChannelDefinition(cno, byOffset);
    // The CD offset is the 32-bit value at 12 of the connect options. Its pointer is at 16.
    const std::size_t offset = static_cast<std::size_t>(ZkGetInt32(cno.data(), 12));
    Bytes byPointer = zksim::MakeChannelDefinition(3);

    // By offset: at the start of the connect options plus the offset.
    ShowZKCNO(Area(), cno.data());
    std::vector<Item> items = Trace();
    ASSERT_NE(FindDump(items, "CNO->CD"), nullptr);
    // The title's address is the connect options' address plus that offset, and its length is 984
    // for a version-1 CD.
    EXPECT_EQ(FindDump(items, "CNO->CD")->Line, TitleLine("CNO->CD", 984, cno.data() + offset));

    // The pointer wins over the offset.
    jwtest::CaptureArea second;
    second.Area()->ParmValue.ShowParsedData = 0;
    ZkSetPointer(cno.data(), 16, byPointer.data());
    ShowZKCNO(second.Area(), cno.data());
    items = ReadTrace(second.Text());
    ASSERT_NE(FindDump(items, "CNO->CD"), nullptr);
    // Once the pointer is set, the version-3 CD it points to is dumped at 1480 bytes, and the one
    // at the offset is ignored.
    EXPECT_EQ(FindDump(items, "CNO->CD")->Line, TitleLine("CNO->CD", 1480, byPointer.data()));

    // Neither: only the connect options and their display.
    jwtest::CaptureArea third;
    third.Area()->ParmValue.ShowParsedData = 1;
    ZkSetPointer(cno.data(), 16, nullptr);
    ZkSetInt32(cno.data(), 12, 0);
    ShowZKCNO(third.Area(), cno.data());
    // Version-3 connect options are W(148, 152) bytes. With the CD gone, only they and their
    // display remain.
    EXPECT_EQ(Outline(ReadTrace(third.Text())),
              (std::vector<std::string>{"CNO(" + std::to_string(W(148, 152)) + ")", "|> [ShowParsedZkcno]"}));
}

TEST_F(ZkParmsTest, AuthInfoRecordsFollowOneAnotherAtTheFirstRecordsLength) {
    Area()->ParmValue.ShowParsedData = 1;
    // The length of a version-1 AIR record. The second record starts at this distance from the
    // first.
    const std::size_t length = static_cast<std::size_t>(W(320, 328));
    Bytes cno = Image("CNO ", 4, 256);
    Bytes sco = zksim::MakeTlsOptions(4);
    Bytes records = zksim::MakeAuthInfoRecord(1, "first");
    // A version-2 record, which is longer. It is placed at the first record's length, so both
    // dumps carry that length.
    Bytes second = zksim::MakeAuthInfoRecord(2, "");  // read at the first record's length
    records.insert(records.end(), second.begin(), second.end());
    const std::string userName = "uid=ldapreader";
    // The second record's user name pointer is at W(276, 280) and its length at W(284, 292).
    // "uid=ldapreader" is 14 bytes.
    ZkSetPointer(records.data() + length, W(276, 280), userName.data());
    ZkSetInt32(records.data() + length, W(284, 292), static_cast<ZkInt>(userName.size()));
    // The record count at 520 is 2, and the records' pointer is at 528.
    ZkSetInt32(sco.data(), 520, 2);
    ZkSetPointer(sco.data(), 528, records.data());
    ZkSetPointer(cno.data(), W(148, 152), sco.data());
    const Bytes original = records;

    ShowZKCNO(Area(), cno.data());
    std::vector<Item> items = Trace();
    const Item* first = FindDump(items, "CNO->SCO->AIR", 0);
    const Item* next = FindDump(items, "CNO->SCO->AIR", 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(first->Line, TitleLine("CNO->SCO->AIR", static_cast<std::uint32_t>(length), records.data()));
    EXPECT_EQ(next->Line, TitleLine("CNO->SCO->AIR", static_cast<std::uint32_t>(length), records.data() + length));
    // Exactly two records are dumped, as the count says.
    EXPECT_EQ(FindDump(items, "CNO->SCO->AIR", 2), nullptr);
    const Item* name = FindDump(items, "CNO->SCO->AIR->LDAPUserName");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Line, TitleLine("CNO->SCO->AIR->LDAPUserName", 14, userName.data()));

    std::vector<const ParsedCall*> shown;
    for (const ParsedCall& call : Recorded()) {
        if (call.Name == "ShowParsedZkair" || call.Name == "ShowParsedLDAPUserName") {
            shown.push_back(&call);
        }
    }
    // Two AIR displays and one user name display, in trace order.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->Data, records.data());  // the record itself, not the masked copy
    EXPECT_EQ(shown[1]->Data, records.data() + length);
    EXPECT_EQ(shown[2]->Data, userName.data());
    EXPECT_EQ(shown[2]->First, 14);
    // The records must be unchanged after the call.
    EXPECT_EQ(records, original);
}

TEST_F(ZkParmsTest, AuthInfoRecordsOfAnUnknownVersionAreReportedOnce) {
    Bytes cno = zksim::MakeConnectOptions(4);
    // Two version-3 records are an unknown version.
    zksim::AttachTlsOptions(cno, 4, {{3, "", ""}, {3, "", ""}});
    ShowZKCNO(Area(), cno.data());
    // Both records are dumped at the version-2 length, W(576, 584). One notice comes before the
    // first record only.
    const std::string air = "CNO->SCO->AIR(" + std::to_string(W(576, 584)) + ")";
    std::vector<std::string> expected = {"CNO(" + std::to_string(W(156, 164)) + ")",
                                         "CNO->SCO(" + std::to_string(W(560, 568)) + ")"};
    for (const std::string& line : Notice("ZKAIR", 3)) {
        expected.push_back(line);
    }
    expected.push_back(air);
    expected.push_back(air);
    EXPECT_EQ(TraceOutline(), expected);
    // The unknown version also sets the area's flag to 1.
    EXPECT_EQ(Area()->UnknownAttributeFlag, 1);
}

TEST_F(ZkParmsTest, LdapUserNameByOffsetAndWithANegativeLength) {
    Bytes cno = zksim::MakeConnectOptions(4);
    zksim::AttachTlsOptions(cno, 4, {{1, "", "cn=a"}});
    ShowZKCNO(Area(), cno.data());
    std::vector<Item> items = Trace();
    const Item* record = FindDump(items, "CNO->SCO->AIR");
    const Item* name = FindDump(items, "CNO->SCO->AIR->LDAPUserName");
    ASSERT_NE(record, nullptr);
    ASSERT_NE(name, nullptr);
    // The user name's offset is read from the dumped record at W(280, 288). It counts from the
    // record's own start.
    const std::size_t nameOffset = static_cast<std::size_t>(ZkGetInt32(record->Data.data(), W(280, 288)));
    const unsigned char* recordAddress = nullptr;
    // Finds the record by its eye-catcher. The last match is kept.
    for (std::size_t i = 0; i + 4 <= cno.size(); ++i) {
        if (std::memcmp(cno.data() + i, "AIR ", 4) == 0) {
            recordAddress = cno.data() + i;
        }
    }
    EXPECT_EQ(name->Line, TitleLine("CNO->SCO->AIR->LDAPUserName", 4, recordAddress + nameOffset));
    EXPECT_EQ(std::string(name->Data.begin(), name->Data.end()), "cn=a");

    // A negative length dumps nothing.
    ZkSetInt32(const_cast<unsigned char*>(recordAddress), W(284, 292), -4);
    jwtest::CaptureArea capture;
    capture.Area()->ParmValue.ShowParsedData = 0;
    ShowZKCNO(capture.Area(), cno.data());
    std::vector<Item> again = ReadTrace(capture.Text());
    name = FindDump(again, "CNO->SCO->AIR->LDAPUserName");
    ASSERT_NE(name, nullptr);
    // The title still shows the address, but with length 0, and no rows follow.
    EXPECT_EQ(name->Line, TitleLine("CNO->SCO->AIR->LDAPUserName", 0, recordAddress + nameOffset));
    EXPECT_TRUE(name->Data.empty());
}

TEST_F(ZkParmsTest, PutMessageRecordsAndResponseRecords) {
    Area()->ParmValue.ShowParsedData = 1;
    Bytes pmo = Image("PMO ", 2, 512);
    // Two records of 48 bytes each: Pattern keeps the rows distinct, so the dump can be compared
    // byte for byte.
    const Bytes putRecords = Pattern(2 * 48);  // MsgId and CorrelId: 48 bytes a record
    // 128 holds the record count, 132 the fields flags, 144 the put records' pointer and 140 the
    // response records' offset.
    ZkSetInt32(pmo.data(), 128, 2);
    ZkSetInt32(pmo.data(), 132, 1 | 2);
    ZkSetPointer(pmo.data(), 144, putRecords.data());
    ZkSetInt32(pmo.data(), 140, 400);  // response records by offset
    ShowZKPMO(Area(), pmo.data());
    // The response records take 8 bytes each: 2 records give 16.
    EXPECT_EQ(TraceOutline(), (std::vector<std::string>{"PMO(" + std::to_string(W(152, 160)) + ")",
                                                         "|> [ShowParsedZkpmo]", "PMO->PMR(96)",
                                                         "|> [ShowParsedZkpmr]", "PMO->RR(16)",
                                                         "|> [ShowParsedZkrr]"}));
    std::vector<Item> items = Trace();
    EXPECT_EQ(FindDump(items, "PMO->PMR")->Data, putRecords);
    EXPECT_EQ(FindDump(items, "PMO->RR")->Line, TitleLine("PMO->RR", 16, pmo.data() + 400));
    // The calls are the PMO display, then put records with count 2 and fields 3, then response
    // records with count 2.
    ASSERT_EQ(Recorded().size(), 3u);
    EXPECT_EQ(Recorded()[1].Data, putRecords.data());
    EXPECT_EQ(Recorded()[1].First, 2);
    EXPECT_EQ(Recorded()[1].Second, 3);
    EXPECT_EQ(Recorded()[2].Data, pmo.data() + 400);
    EXPECT_EQ(Recorded()[2].First, 2);

    // Version 1, or no records present: the options alone.
    const std::pair<std::size_t, ZkInt> changes[] = {{4, 1}, {128, 0}, {128, -3}};
    for (const auto& change : changes) {
        jwtest::CaptureArea capture;
        capture.Area()->ParmValue.ShowParsedData = 0;
        Bytes changed = pmo;
        ZkSetInt32(changed.data(), change.first, change.second);
        ShowZKPMO(capture.Area(), changed.data());
        std::vector<Item> only = ReadTrace(capture.Text());
        ASSERT_EQ(only.size(), 1u) << change.first << " " << change.second;
        EXPECT_EQ(only[0].Label, "PMO");
    }
}

TEST_F(ZkParmsTest, ObjectDescriptorStringsDisplayAndRecordsInOrder) {
    Area()->ParmValue.ShowParsedData = 1;
    Bytes od = Image("OD  ", 4, 1024);
    const std::string name = "SOME.TOPIC.STRING";
    // The object string is a pointer at W(336, 344), followed by its length W(12, 16) bytes
    // further on.
    const std::size_t objectString = static_cast<std::size_t>(W(336, 344));
    const std::size_t lengthField = static_cast<std::size_t>(W(12, 16));
    ZkSetPointer(od.data() + objectString, 0, name.data());
    ZkSetInt32(od.data() + objectString, lengthField, static_cast<ZkInt>(name.size()));
    // 168 holds the record count, 192 the object records' pointer and 188 the response records'
    // offset. Object records are 96 bytes each and response records 8, so 3 records give 288 and
    // 24.
    ZkSetInt32(od.data(), 168, 3);
    const Bytes objectRecords = Pattern(3 * 96);
    ZkSetPointer(od.data(), 192, objectRecords.data());
    ZkSetInt32(od.data(), 188, 600);  // response records by offset
    ShowZKOD(Area(), od.data());
    // The three Variable strings come after the OD dump and before its display, in a fixed order.
    // The unset ones are shown with length 0.
    EXPECT_EQ(TraceOutline(), (std::vector<std::string>{"OD(" + std::to_string(W(400, 424)) + ")",
                                                         "Variable-ObjectString(17)", "Variable-SelectionString(0)",
                                                         "Variable-ResObjectString(0)", "|> [ShowParsedZkod]",
                                                         "OD->OR(288)", "|> [ShowParsedZkor]", "OD->RR(24)",
                                                         "|> [ShowParsedZkrr]"}));
    std::vector<Item> items = Trace();
    EXPECT_EQ(FindDump(items, "OD->OR")->Data, objectRecords);
    EXPECT_EQ(FindDump(items, "OD->RR")->Line, TitleLine("OD->RR", 24, od.data() + 600));
    // An unset string is titled with a null address.
    EXPECT_EQ(FindDump(items, "Variable-ResObjectString")->Line,
              TitleLine("Variable-ResObjectString", 0, nullptr));
}

TEST_F(ZkParmsTest, ObjectDescriptorVersion2WithoutRecordAddresses) {
    Bytes od = Image("OD  ", 2, 512);
    ZkSetInt32(od.data(), 168, 3);
    ShowZKOD(Area(), od.data());
    // Version 2 with a count but neither a records pointer nor an offset: no record dumps appear.
    EXPECT_EQ(TraceOutline(), std::vector<std::string>{"OD(" + std::to_string(W(200, 208)) + ")"});

    // With the object records' address and the response records' offset 400.
    jwtest::CaptureArea capture;
    capture.Area()->ParmValue.ShowParsedData = 0;
    const Bytes objectRecords = Pattern(288);
    ZkSetPointer(od.data(), 192, objectRecords.data());
    ZkSetInt32(od.data(), 188, 400);
    ShowZKOD(capture.Area(), od.data());
    std::vector<Item> items = ReadTrace(capture.Text());
    EXPECT_EQ(Outline(items), (std::vector<std::string>{"OD(" + std::to_string(W(200, 208)) + ")", "OD->OR(288)",
                                                         "OD->RR(24)"}));
    // The response records are found at the OD's address plus 400.
    EXPECT_EQ(FindDump(items, "OD->RR")->Line, TitleLine("OD->RR", 24, od.data() + 400));
}

TEST_F(ZkParmsTest, RecordCountsAreMultipliedIn64Bits) {
    // 0x02AAAAAB records: 96-byte object records make 0x100000020 bytes and
    // 108-byte put-message records 0x120000024, both far beyond any dump.
    const ZkInt count = 0x02AAAAAB;
    Bytes small(256, 0);
    Bytes od = Image("OD  ", 2, 512);
    ZkSetInt32(od.data(), 168, count);
    ZkSetPointer(od.data(), 192, small.data());
    Bytes pmo = Image("PMO ", 2, 512);
    ZkSetInt32(pmo.data(), 128, count);
    ZkSetInt32(pmo.data(), 132, 0x1F);
    ZkSetPointer(pmo.data(), 144, small.data());
    Bytes cno = Image("CNO ", 4, 256);
    Bytes sco = zksim::MakeTlsOptions(4);
    // The SCO record count is count * 8, which is 0x15555558, still within 32 bits.
    ZkSetInt32(sco.data(), 520, count * 8);
    ZkSetPointer(sco.data(), 528, small.data());
    ZkSetPointer(cno.data(), W(148, 152), sco.data());

    ShowZKOD(Area(), od.data());
    ShowZKPMO(Area(), pmo.data());
    ShowZKCNO(Area(), cno.data());
    // None of the record arrays is dumped. In 32 bits, 0x100000020 would wrap to 0x20, a size the
    // 256-byte buffer could serve.
    EXPECT_EQ(TraceOutline(), (std::vector<std::string>{"OD(" + std::to_string(W(200, 208)) + ")",
                                                         "PMO(" + std::to_string(W(152, 160)) + ")",
                                                         "CNO(" + std::to_string(W(156, 164)) + ")",
                                                         "CNO->SCO(" + std::to_string(W(560, 568)) + ")"}));
}

// ---- masking ------------------------------------------------------------------------------------

TEST_F(ZkParmsTest, PasswordsOfTheChannelDefinitionAreMaskedInACopy) {
    struct Case {
        const char* Name;
        std::int32_t Version;
        std::string Password;
        std::string RemotePassword;
        std::int32_t Length;
    };
    const Case cases[] = {
        {"both set", 2, "s3cr3t", "remote99", 1312},
        {"blank password stays blank", 4, "", "remote99", W(1540, 1568)},
        {"version 0 dumps the first layout, which holds no password", 0, "s3cr3t", "remote99", 984},
        {"unknown version", 12, "s3cr3t", "", W(1876, 1920)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        jwtest::CaptureArea capture;
        capture.Area()->ParmValue.ShowParsedData = 1;
        Recorded().clear();
        Bytes cno = zksim::MakeConnectOptions(2);
        // For versions 0 and 12 the image is built as version 2 and the version is then
        // overwritten at 20. The password bytes are therefore present in every case.
        Bytes cd = zksim::MakeChannelDefinition(c.Version == 0 || c.Version == 12 ? 2 : c.Version, c.Password,
                                                c.RemotePassword);
        // 2048 bytes cover the longest dump, W(1876, 1920).
        cd.resize(2048, 0);
        ZkSetInt32(cd.data(), 20, c.Version);
        ZkSetPointer(cno.data(), 16, cd.data());
        const Bytes original = cd;

        ShowZKCNO(capture.Area(), cno.data());
        EXPECT_EQ(cd, original);
        const std::string text = capture.Text();
        std::vector<Item> items = ReadTrace(text);
        const Item* dump = FindDump(items, "CNO->CD");
        ASSERT_NE(dump, nullptr);
        EXPECT_EQ(dump->Line, TitleLine("CNO->CD", static_cast<std::uint32_t>(c.Length), cd.data()));
        Bytes expected = Slice(original, 0, static_cast<std::size_t>(c.Length));
        // The password is at 996 and the remote password at 1300, each 12 bytes, so both are
        // dumped only from length 1312 on. A 984-byte dump ends before either.
        const bool passwordsDumped = c.Length >= 1312;
        if (passwordsDumped && !c.Password.empty()) {
            // A set password shows as 12 '*' in the dump. A blank one stays as blanks.
            std::memset(expected.data() + 996, '*', 12);
        }
        if (passwordsDumped && !c.RemotePassword.empty()) {
            std::memset(expected.data() + 1300, '*', 12);
        }
        EXPECT_EQ(dump->Data, expected);
        if (c.Password.empty()) {
            EXPECT_EQ(Slice(dump->Data, 996, 12), Bytes(12, ' '));
        }
        EXPECT_EQ(text.find("s3cr3t"), std::string::npos);
        EXPECT_EQ(text.find("remote99"), std::string::npos);
        // The star run appears only when some password field is dumped. Every case that dumps
        // passwords has at least one set.
        EXPECT_EQ(text.find("************") != std::string::npos, passwordsDumped);
        // The display is given the structure itself.
        ASSERT_EQ(Recorded().size(), 2u);
        EXPECT_EQ(Recorded()[1].Name, "ShowParsedZkcd");
        EXPECT_EQ(Recorded()[1].Data, cd.data());
    }
}

TEST_F(ZkParmsTest, VersionOneChannelDefinitionEndsBeforeThePasswords) {
    Bytes cno = zksim::MakeConnectOptions(2);
    Bytes cd = zksim::MakeChannelDefinition(1);
    // The 'x' filling must not appear, because a version-1 dump is 984 bytes.
    cd.resize(2048, 'x');  // what lies beyond is not the channel definition's
    ZkSetPointer(cno.data(), 16, cd.data());
    ShowZKCNO(Area(), cno.data());
    std::vector<Item> items = Trace();
    const Item* dump = FindDump(items, "CNO->CD");
    ASSERT_NE(dump, nullptr);
    EXPECT_EQ(dump->Data, Slice(cd, 0, 984));
}

TEST_F(ZkParmsTest, PasswordOfOnlyBlanksAndZeroBytesIsDumpedUnchanged) {
    Bytes cno = zksim::MakeConnectOptions(2);
    Bytes cd = zksim::MakeChannelDefinition(2);
    const char mixed[12] = {' ', '\0', ' ', ' ', '\0', '\0', ' ', ' ', ' ', ' ', ' ', '\0'};
    std::memcpy(cd.data() + 996, mixed, 12);
    ZkSetPointer(cno.data(), 16, cd.data());
    ShowZKCNO(Area(), cno.data());
    std::vector<Item> items = Trace();
    ASSERT_NE(FindDump(items, "CNO->CD"), nullptr);
    // The dump must match the image exactly, so nothing at 996 was turned into stars.
    EXPECT_EQ(FindDump(items, "CNO->CD")->Data, cd);
}

TEST_F(ZkParmsTest, LdapPasswordIsMaskedInEveryRecord) {
    Bytes cno = zksim::MakeConnectOptions(4);
    zksim::AttachTlsOptions(cno, 4, {{1, "ldapsecret1", ""}, {1, "", ""}, {1, "ldapsecret3", ""}});
    const Bytes original = cno;
    ShowZKCNO(Area(), cno.data());
    // Masking must not change the caller's structures.
    EXPECT_EQ(cno, original);
    const std::string text = Text();
    EXPECT_EQ(text.find("ldapsecret"), std::string::npos);
    std::vector<Item> items = Trace();
    // The LDAP password field is W(288, 296) into each record and 32 bytes long. A set one shows
    // as stars and the blank one as blanks.
    const std::size_t password = static_cast<std::size_t>(W(288, 296));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Item* record = FindDump(items, "CNO->SCO->AIR", i);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(Slice(record->Data, password, 32), Bytes(32, i == 1 ? ' ' : '*'));
        // Only the password field changes: the eye-catcher is dumped as it is.
        EXPECT_EQ(Slice(record->Data, 0, 4), Bytes({'A', 'I', 'R', ' '}));
    }
}

// ---- message data ------------------------------------------------------------------------------

TEST_F(ZkParmsTest, MessageDataIsCutToItsMaximum) {
    const Bytes data = Pattern(10000);
    void* buffer = const_cast<unsigned char*>(data.data());
    Bytes md = zksim::MakeMsgDesc(2, "ZKSTR   ");
    void* msgDesc = md.data();
    // Length is the data's length. Maximum is the limit, and -1 means no limit. Shown is the
    // number of bytes expected in the dump. Cut says whether the note should follow.
    struct Case {
        std::int64_t Length;
        std::int32_t Maximum;
        std::uint32_t Shown;
        bool Cut;
    };
    // A maximum of 0 shows nothing but still notes the cut. A length of 0 or less shows nothing
    // and adds no note.
    const Case cases[] = {
        {10000, 100, 100, true}, {10000, -1, 10000, false}, {10000, 10000, 10000, false},
        {10000, 9999, 9999, true}, {0, 100, 0, false}, {100, 0, 0, true}, {-5, 100, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Length) + " / " + std::to_string(c.Maximum));
        jwtest::CaptureArea capture;
        capture.Area()->ParmValue.ShowParsedMsgContent = 0;
        // The descriptor and the buffer are passed by the address of their pointers.
        ShowMsgContent(capture.Area(), &msgDesc, &buffer, c.Length, c.Maximum);
        std::vector<Item> items = ReadTrace(capture.Text());
        ASSERT_GE(items.size(), 1u);
        EXPECT_EQ(items[0].Line, TitleLine("Buffer", c.Shown, data.data()));
        EXPECT_EQ(items[0].Data, Slice(data, 0, c.Shown));
        std::vector<std::string> rest;
        for (std::size_t i = 1; i < items.size(); ++i) {
            rest.push_back(items[i].Line);
        }
        EXPECT_EQ(rest, c.Cut ? std::vector<std::string>{"  (Shown only leading " + std::to_string(c.Maximum) +
                                                         " byte(s) ...)"}
                              : std::vector<std::string>{});
    }

    // 100 of 10000 bytes: six full rows and one of four bytes.
    jwtest::CaptureArea capture;
    capture.Area()->ParmValue.ShowParsedMsgContent = 0;
    ShowMsgContent(capture.Area(), &msgDesc, &buffer, 10000, 100);
    // The title, 6 full rows, 1 row of 4 bytes and the note make 9 lines.
    std::vector<std::string> lines = jwtest::SplitLines(capture.Text());
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[7].substr(0, 18), "00000060:A0A7AEB5 ");
    // The 12 missing bytes would take 3 groups of 8 hex digits plus 3 spaces, so 27 blanks pad the
    // short row.
    EXPECT_EQ(lines[7].substr(18, 27), std::string(27, ' '));
}

TEST_F(ZkParmsTest, ParsedMessageDataGetsTheWholeLengthAndTheDescriptorsFormat) {
    Area()->ParmValue.ShowParsedMsgContent = 1;
    Area()->ParmValue.ShowParsedData = 0;  // the message data has its own setting
    const Bytes data = Pattern(300);
    void* buffer = const_cast<unsigned char*>(data.data());
    Bytes md = zksim::MakeMsgDesc(2, "ZKPCF   ");
    // The descriptor's encoding at 24 is expected as the display's encoding argument.
    ZkSetInt32(md.data(), 24, 0x222);
    void* msgDesc = md.data();
    ShowMsgContent(Area(), &msgDesc, &buffer, 300, 50);
    void* noDesc = nullptr;
    // A null descriptor pointer and a null pointer to it both give 8 blank format bytes and
    // encoding 0.
    ShowMsgContent(Area(), &noDesc, &buffer, 20, -1);
    ShowMsgContent(Area(), nullptr, &buffer, 20, -1);
    ASSERT_EQ(Recorded().size(), 3u);
    EXPECT_EQ(Recorded()[0].Text, "ZKPCF   ");
    EXPECT_EQ(Recorded()[0].First, 0x222);
    // The display gets all 300 bytes, even though only 50 are dumped.
    EXPECT_EQ(Recorded()[0].Second, 300);
    EXPECT_EQ(Recorded()[0].Data, data.data());
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(Recorded()[i].Text, "        ");
        EXPECT_EQ(Recorded()[i].First, 0);
        EXPECT_EQ(Recorded()[i].Second, 20);
    }
    std::vector<std::string> outline = TraceOutline();
    EXPECT_EQ(outline, (std::vector<std::string>{"Buffer(50)", "  (Shown only leading 50 byte(s) ...)",
                                                 "|> [ShowParsedMsgData]", "Buffer(20)", "|> [ShowParsedMsgData]",
                                                 "Buffer(20)", "|> [ShowParsedMsgData]"}));
}

// ---- null structures and displays ----------------------------------------------------------

TEST_F(ZkParmsTest, NullStructuresGetTheirTitleAlone) {
    Area()->ParmValue.ShowParsedData = 1;
    Area()->ParmValue.ShowParsedMsgContent = 1;
    // Every structure is null while both display settings are on. Each should give only its title,
    // with length 0 and a null address.
    ShowZKMD(Area(), nullptr);
    ShowZKGMO(Area(), nullptr, 1, 0);
    ShowZKPMO(Area(), nullptr);
    ShowZKOD(Area(), nullptr);
    ShowZKBO(Area(), nullptr);
    ShowZKCNO(Area(), nullptr);
    void* noBuffer = nullptr;
    ShowMsgContent(Area(), nullptr, &noBuffer, 10, -1);
    // A null buffer still gets a title with its length, and the cut note when the maximum is below
    // the length.
    ShowMsgContent(Area(), nullptr, nullptr, 10, 5);
    std::vector<std::string> expected;
    for (const char* label : {"MD", "GMO", "PMO", "OD", "BO", "CNO"}) {
        expected.push_back(TitleLine(label, 0, nullptr));
    }
    expected.push_back(TitleLine("Buffer", 10, nullptr));
    expected.push_back(TitleLine("Buffer", 5, nullptr));
    expected.push_back("  (Shown only leading 5 byte(s) ...)");
    EXPECT_EQ(jwtest::SplitLines(Text()), expected);
    // No display is called for null data.
    EXPECT_TRUE(Recorded().empty());
}

TEST_F(ZkParmsTest, EachStructureIsFollowedByItsDisplayWithItsArguments) {
    Area()->ParmValue.ShowParsedData = 1;
    Bytes md = zksim::MakeMsgDesc(2);
    Bytes gmo = zksim::MakeGetOptions(4);
    Bytes bo = zksim::MakeBeginOptions();
    ShowZKMD(Area(), md.data());
    ShowZKGMO(Area(), gmo.data(), 2, 1);
    ShowZKBO(Area(), bo.data());
    // The begin options have no display, so BO(12) is the last line. MD version 2 is 364 bytes and
    // GMO version 4 is 112.
    EXPECT_EQ(TraceOutline(), (std::vector<std::string>{"MD(364)", "|> [ShowParsedZkmd]", "GMO(112)",
                                                         "|> [ShowParsedZkgmo]", "BO(12)"}));
    ASSERT_EQ(Recorded().size(), 2u);
    EXPECT_EQ(Recorded()[0].Data, md.data());
    EXPECT_EQ(Recorded()[1].Data, gmo.data());
    EXPECT_EQ(Recorded()[1].First, 2);
    EXPECT_EQ(Recorded()[1].Second, 1);

    // Without ShowParsedData no display is called.
    jwtest::CaptureArea capture;
    capture.Area()->ParmValue.ShowParsedData = 0;
    Recorded().clear();
    ShowZKMD(capture.Area(), md.data());
    ShowZKGMO(capture.Area(), gmo.data(), 2, 1);
    Bytes cno = zksim::MakeConnectOptions(5);
    // Even full connect options, with all their sub-structures, must call no display while
    // ShowParsedData is off.
    zksim::AttachChannelDefinition(cno, zksim::MakeChannelDefinition(9));
    zksim::AttachTlsOptions(cno, 4, {{1, "", "cn=x"}});
    zksim::AttachSecurityParms(cno, "u", "p");
    ShowZKCNO(capture.Area(), cno.data());
    EXPECT_TRUE(Recorded().empty());
}

TEST_F(ZkParmsTest, UnknownVersionNoticeComesBeforeTheDump) {
    Bytes md = zksim::MakeMsgDesc(2);
    ZkSetInt32(md.data(), 4, 3);
    ShowZKMD(Area(), md.data());
    std::vector<std::string> expected = Notice("ZKMD", 3);
    // The unknown version 3 is dumped at 364 bytes, the length of version 2.
    expected.push_back("MD(364)");
    EXPECT_EQ(TraceOutline(), expected);
    EXPECT_EQ(Area()->UnknownAttributeFlag, 1);
}

}  // namespace
