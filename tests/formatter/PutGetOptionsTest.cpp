// The get-message and put-message options and the put-message records:
// whole lines, in both byte orders and both word widths of the images, for
// the API exit's calls and the channel exit's flows.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "FormatterTestSupport.h"
#include "StructureImage.h"
#include "aextCommon.h"
#include "aextShowParsed.h"
#include "zkExit.h"

using formattertest::Capture;
using formattertest::Field;
using formattertest::Lines;
using formattertest::StructureImage;

namespace {

using LineList = std::vector<std::string>;

// Builds the three lines the formatter prints around a value it cannot name: a row of 34
// asterisks, the "Unknown" line with the label and the hex value, then another row. For example,
// Box("ZKPMO - Action", "0x00000004") yields "|* Unknown : ZKPMO - Action 0x00000004" between the
// two rows.
LineList Box(const std::string& label, const std::string& hexValue) {
    return {"|" + std::string(34, '*'), "|* Unknown : " + label + " " + hexValue, "|" + std::string(34, '*')};
}

// The expected lines with the line of a field replaced by others.
LineList With(LineList lines, const std::string& name, const LineList& replacement) {
    // Field with an empty value serves as the start of that field's line, so a line counts as the
    // field's line when it begins with this prefix, whatever value follows.
    const std::string prefix = Field(name, "");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(prefix, 0) == 0) {
            // Erasing and inserting at the same index keeps every other line in its place. Only
            // the first matching line is replaced, and the replacement may be several lines, such
            // as a value followed by a Box.
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i), replacement.begin(), replacement.end());
            return lines;
        }
    }
    // A missing field records a non-fatal failure and returns the lines unchanged, so the
    // comparison that follows still runs and shows the difference.
    ADD_FAILURE() << "no line " << name;
    return lines;
}

// Keeps the lines up to and including the first line of the named field and drops everything after
// it. For example, cutting GetOptionLines() at "Segmentation" removes the version-3 and version-4
// headers and fields, which leaves what a version-2 image shows.
LineList Through(LineList lines, const std::string& name) {
    const std::string prefix = Field(name, "");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind(prefix, 0) == 0) {
            lines.resize(i + 1);
            return lines;
        }
    }
    ADD_FAILURE() << "no line " << name;
    return lines;
}

// Appends more lines to the end, as when a field's line must be followed by its Box.
LineList Plus(LineList lines, const LineList& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// An alias opened on the connection, resolved to SHOP.ORDERS.
void OpenAlias(CommonArea* area) {
    // Registers SHOP.ALIAS with handle 0x101 and SHOP.ORDERS as its resolved name. Both options
    // tests then expect an extra "(alias/model name)" line with SHOP.ALIAS after ResolvedQName.
    queueHandleListAddEntry(area, "SHOP.ALIAS", 1, 1, 1, 1, 1, 1);
    queueHandleListSetHandleToLastEntry(area, 0x101, "SHOP.ALIAS", "SHOP.ORDERS");
}

// ---- get-message options -----------------------------------------------------------------

StructureImage GetOptions(std::int32_t version, bool bigEndian) {
    // Image sizes for versions 1 to 4. The array is indexed with version - 1, so only versions 1
    // to 4 are valid here.
    const std::size_t lengths[] = {72, 80, 100, 112};
    // The get-message options image is always built here with the third flag false, unlike
    // PutOptions, which passes its word width in that place.
    StructureImage gmo(lengths[version - 1], bigEndian, false);
    gmo.Raw(ZkGmo::StrucId, "GMO ");
    gmo.Int(ZkGmo::Version, version);
    // 0x4041 is expected to print as WAIT / ACCEPT_TRUNCATED_MSG / CONVERT, one name for each set
    // bit.
    gmo.Int(ZkGmo::Options, 0x4041);
    gmo.Int(ZkGmo::WaitInterval, 5000);
    gmo.Chars(ZkGmo::ResolvedQName, "SHOP.ORDERS");
    if (version >= 2) {
        gmo.Int(ZkGmo::MatchOptions, 0x3);
        // Three spaces fill the GroupStatus, SegmentStatus and Segmentation bytes, which print as
        // NOT_IN_GROUP, NOT_A_SEGMENT and INHIBITED. The status-byte tests overwrite one of them.
        gmo.Raw(ZkGmo::GroupStatus, "   ");
    }
    if (version >= 3) {
        // -1 is expected to print as "-1", so ReturnedLength is read as signed.
        gmo.Int(ZkGmo::ReturnedLength, -1);
    }
    if (version >= 4) {
        // Written as raw bytes, not as an integer, so the handle prints as "00000000 00000005" in
        // both byte orders.
        gmo.Raw(ZkGmo::MsgHandle, std::string("\0\0\0\0\0\0\0\x05", 8));
    }
    return gmo;
}

// Expected text for the full version-4 image. Signal1 "(none)", Signal2 "0" and MsgToken "(null)"
// come from bytes the builder leaves zero. Each version header comes before the fields that
// version adds.
LineList GetOptionLines() {
    return {
        Field("Version", "4"),
        Field("Options", "WAIT / ACCEPT_TRUNCATED_MSG / CONVERT"),
        Field("WaitInterval", "5000"),
        Field("Signal1", "(none)"),
        Field("Signal2", "0"),
        Field("ResolvedQName", "SHOP.ORDERS"),
        "|> --- GMO version 2---------",
        Field("MatchOptions", "MATCH_MSG_ID / MATCH_CORREL_ID"),
        Field("GroupStatus", "NOT_IN_GROUP"),
        Field("SegmentStatus", "NOT_A_SEGMENT"),
        Field("Segmentation", "INHIBITED"),
        "|> --- GMO version 3---------",
        Field("MsgToken", "(null)"),
        Field("ReturnedLength", "-1"),
        "|> --- GMO version 4---------",
        Field("MsgHandle", "00000000 00000005  [........]"),
    };
}

// The defaults give an exit reason of 1 and a completion code of 0. With these values, unknown
// status bytes are not boxed; see the status-byte test.
std::string ShowGetOptions(Capture& capture, const StructureImage& gmo, std::int32_t exitReason = 1,
                           std::int32_t compCode = 0) {
    ShowParsedZkgmo(capture.Area(), gmo.Data(), static_cast<std::int64_t>(gmo.Size()), exitReason, compCode);
    return capture.Text();
}

TEST(GetMessageOptions, VersionsTwoAndFourInBothByteOrders) {
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        Capture four;
        EXPECT_EQ(ShowGetOptions(four, GetOptions(4, bigEndian)), Lines(GetOptionLines()));
        Capture two;
        // The version-2 text is the full text cut after Segmentation, with its Version line
        // changed to 2.
        LineList expected = With(Through(GetOptionLines(), "Segmentation"), "Version", {Field("Version", "2")});
        EXPECT_EQ(ShowGetOptions(two, GetOptions(2, bigEndian)), Lines(expected));
    }
}

// Each case writes one field into an otherwise standard image and expects only that field's line
// replaced. For Signal1, 3 is named, while 1 and 8 print "(none)" plus a Box. For Options,
// 0x80000000 prints "(none)" with no Box, and 0x80000 is boxed. For MatchOptions 0x41,
// MATCH_MSG_ID is named and the Box holds the whole value 0x00000041, not just the unnamed bits.
TEST(GetMessageOptions, CodedValuesAndUnknownBits) {
    struct Case {
        const char* name;
        ZkField field;
        std::int32_t value;
        LineList lines;  // in place of the field's line
    };
    const Case cases[] = {
        {"signal named", ZkGmo::Signal1, 3, {Field("Signal1", "WAIT_INTERVAL_EXPIRED")}},
        {"signal 1 is unknown", ZkGmo::Signal1, 1,
         Plus({Field("Signal1", "(none)")}, Box("ZKGMO - ZKEC_...", "0x00000001"))},
        {"signal 8 is unknown", ZkGmo::Signal1, 8,
         Plus({Field("Signal1", "(none)")}, Box("ZKGMO - ZKEC_...", "0x00000008"))},
        {"the sign bit is neither named nor reported",
         ZkGmo::Options,
         static_cast<std::int32_t>(0x80000000u),
         {Field("Options", "(none)")}},
        {"an unnamed option bit", ZkGmo::Options, 0x80000,
         Plus({Field("Options", "(none)")}, Box("ZKGMO - Options", "0x00080000"))},
        {"the last named option", ZkGmo::Options, 0x10000001, {Field("Options", "WAIT / PROPERTIES_COMPATIBILITY")}},
        {"an unnamed match option", ZkGmo::MatchOptions, 0x41,
         Plus({Field("MatchOptions", "MATCH_MSG_ID")}, Box("ZKGMO - ZKMO_...", "0x00000041"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Capture capture;
        // Built in host byte order so that every case writes and reads the same bytes on any
        // machine.
        StructureImage gmo = GetOptions(4, formattertest::HostIsBigEndian());
        gmo.Int(c.field, c.value);
        // ZkField carries no name, so the field is identified by comparing Offset32. Any field
        // that is neither Signal1 nor Options is taken to be MatchOptions, so a case for another
        // field needs a new branch here.
        const std::string name = c.field.Offset32 == ZkGmo::Signal1.Offset32   ? "Signal1"
                                 : c.field.Offset32 == ZkGmo::Options.Offset32 ? "Options"
                                                                               : "MatchOptions";
        EXPECT_EQ(ShowGetOptions(capture, gmo), Lines(With(GetOptionLines(), name, c.lines)));
    }
}

// An unnamed status byte always prints as hex plus its character, such as "58  [X]". A Box is
// added only when the exit reason is 2 and the completion code is 0; a warning (1) or a failure
// (2) gets no Box.
TEST(GetMessageOptions, UnknownStatusBytesReportedOnlyAfterACompletedCall) {
    struct Case {
        const char* name;
        ZkField field;
        char byte;
        std::int32_t exitReason;
        std::int32_t compCode;
        LineList lines;
    };
    const LineList groupX = {Field("GroupStatus", "58  [X]")};
    // '\xC1' is expected in the Box as 0xFFFFFFC1, the byte sign-extended. 'L' is named
    // LAST_MSG_IN_GROUP in GroupStatus but is boxed in Segmentation, so each status field has its
    // own table of names.
    const Case cases[] = {
        {"before the call", ZkGmo::GroupStatus, 'X', 1, 0, groupX},
        {"after a completed call", ZkGmo::GroupStatus, 'X', 2, 0, Plus(groupX, Box("ZKGMO - ZKGS_...", "0x00000058"))},
        {"after a warning", ZkGmo::GroupStatus, 'X', 2, 1, groupX},
        {"after a failed call", ZkGmo::GroupStatus, 'X', 2, 2, groupX},
        {"a byte above 0x7F is sign-extended", ZkGmo::SegmentStatus, '\xC1', 2, 0,
         Plus({Field("SegmentStatus", "C1  [.]")}, Box("ZKGMO - ZKSS_...", "0xFFFFFFC1"))},
        {"the status names of one field only", ZkGmo::Segmentation, 'L', 2, 0,
         Plus({Field("Segmentation", "4C  [L]")}, Box("ZKGMO - ZKSEG_...", "0x0000004C"))},
        {"a named status", ZkGmo::GroupStatus, 'L', 2, 0, {Field("GroupStatus", "LAST_MSG_IN_GROUP")}},
        {"a named segment status", ZkGmo::SegmentStatus, 'S', 2, 0, {Field("SegmentStatus", "SEGMENT")}},
        {"segmentation allowed", ZkGmo::Segmentation, 'A', 2, 0, {Field("Segmentation", "ALLOWED")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Capture capture;
        StructureImage gmo = GetOptions(4, formattertest::HostIsBigEndian());
        // Overwrites a single status byte, so the other two keep their spaces and their usual
        // names.
        gmo.Raw(c.field, std::string(1, c.byte));
        const std::string name = c.field.Offset32 == ZkGmo::GroupStatus.Offset32     ? "GroupStatus"
                                 : c.field.Offset32 == ZkGmo::SegmentStatus.Offset32 ? "SegmentStatus"
                                                                                     : "Segmentation";
        EXPECT_EQ(ShowGetOptions(capture, gmo, c.exitReason, c.compCode), Lines(With(GetOptionLines(), name, c.lines)));
    }
}

TEST(GetMessageOptions, AliasNameOfTheResolvedQueueAndShortImages) {
    {
        SCOPED_TRACE("alias");
        Capture capture;
        OpenAlias(capture.Area());
        EXPECT_EQ(ShowGetOptions(capture, GetOptions(4, false)),
                  Lines(With(GetOptionLines(), "ResolvedQName",
                             {Field("ResolvedQName", "SHOP.ORDERS"), Field("(alias/model name)", "SHOP.ALIAS")})));
    }
    {
        SCOPED_TRACE("a version-4 image cut inside the status bytes");
        Capture capture;
        const StructureImage gmo = GetOptions(4, false);
        // Passing 77 of the image's 112 bytes ends the text at GroupStatus: SegmentStatus and
        // every version-3 and version-4 field are left out, even though Version still says 4.
        ShowParsedZkgmo(capture.Area(), gmo.Data(), 77, 1, 0);
        EXPECT_EQ(capture.Text(), Lines(Through(GetOptionLines(), "GroupStatus")));
    }
}

// ---- put-message options -------------------------------------------------------------------

// A version-3 image with its version-3 fields at the 32-bit places when
// at32 is set (a channel flow's options in a 64-bit layout).
StructureImage PutOptions(std::int32_t version, bool bigEndian, bool wide, bool at32 = false) {
    // Version 1 has the same length in both widths. Versions 2 and 3 are longer in the 64-bit
    // layout (160 and 184 against 152 and 176).
    const std::size_t lengths32[] = {128, 152, 176};
    const std::size_t lengths64[] = {128, 160, 184};
    // The word width given to the image decides where the named-field setters place each field.
    StructureImage pmo((wide ? lengths64 : lengths32)[version - 1], bigEndian, wide);
    pmo.Raw(ZkPmo::StrucId, "PMO ");
    pmo.Int(ZkPmo::Version, version);
    // 0x2044 is expected to print as NO_SYNCPOINT / NEW_MSG_ID / FAIL_IF_QUIESCING.
    pmo.Int(ZkPmo::Options, 0x2044);
    pmo.Int(ZkPmo::Timeout, -1);
    pmo.Int(ZkPmo::KnownDestCount, 1);
    pmo.Chars(ZkPmo::ResolvedQName, "SHOP.ORDERS");
    pmo.Chars(ZkPmo::ResolvedQMgrName, "QM1");
    if (version >= 2) {
        // 0x5 is expected to print as MSG_ID / GROUP_ID.
        pmo.Int(ZkPmo::PutMsgRecFields, 0x5);
    }
    if (version >= 3) {
        // With at32 set, the version-3 fields go to their Offset32 places even in a 64-bit image;
        // the channel-exit cases expect to read them there.
        const std::size_t handle = at32 ? ZkPmo::NewMsgHandle.Offset32 : ZkPmo::NewMsgHandle.Offset(wide);
        pmo.RawAt(handle, std::string("\0\0\0\0\0\0\0\x07", 8));
        // Action 2 is expected to print as REPLY, and PubLevel 9 as the plain number.
        pmo.IntAt(at32 ? ZkPmo::Action.Offset32 : ZkPmo::Action.Offset(wide), 2);
        pmo.IntAt(at32 ? ZkPmo::PubLevel.Offset32 : ZkPmo::PubLevel.Offset(wide), 9);
    }
    return pmo;
}

// Expected text for the version-3 image. Context "(null)", the zero destination counts,
// RecsPresent "0" and OriginalMsgHandle "(null)" come from bytes the builder leaves zero.
LineList PutOptionLines() {
    return {
        Field("Version", "3"),
        Field("Options", "NO_SYNCPOINT / NEW_MSG_ID / FAIL_IF_QUIESCING"),
        Field("Timeout", "-1"),
        Field("Context", "(null)"),
        Field("KnownDestCount", "1"),
        Field("UnknownDestCount", "0"),
        Field("InvalidDestCount", "0"),
        Field("ResolvedQName", "SHOP.ORDERS"),
        Field("ResolvedQMgrName", "QM1"),
        "|> --- PMO version 2---------",
        Field("RecsPresent", "0"),
        Field("PutMsgRecFields", "MSG_ID / GROUP_ID"),
        "|> --- PMO version 3---------",
        Field("OriginalMsgHandle", "(null)"),
        Field("NewMsgHandle", "00000000 00000007  [........]"),
        Field("Action", "REPLY"),
        Field("PubLevel", "9"),
    };
}

std::string ShowPutOptions(Capture& capture, const StructureImage& pmo, bool wide) {
    // The layout width must be set before formatting and must match the width the image was built
    // with; otherwise the formatter reads the version-2 and version-3 fields at the wrong offsets.
    capture.Area()->LayoutWordWidth = wide ? 64 : 32;
    ShowParsedZkpmo(capture.Area(), pmo.Data(), static_cast<std::int64_t>(pmo.Size()));
    return capture.Text();
}

// Runs 2 widths × 2 byte orders × 4 cases, 16 runs in all, each expecting the same text. The API
// exit and the rebuilt API trace (flow flag 0) use the layout's own offsets. The channel exit and
// a rebuilt channel flow (flow flag 1) use the 32-bit places.
TEST(PutMessageOptions, VersionThreeForTheApiAndTheChannelExit) {
    struct Case {
        const char* name;
        std::uint8_t exitKind;
        std::uint8_t flowFlag;
        bool at32;  // the version-3 fields at the 32-bit places (64-bit layout)
    };
    const Case cases[] = {
        {"API exit", ExitKindApi, 0, false},
        {"channel exit", ExitKindChannel, 0, true},
        {"a channel flow rebuilt from a trace", ExitKindReformat, 1, true},
        {"a rebuilt API trace", ExitKindReformat, 0, false},
    };
    for (bool wide : {false, true}) {
        for (bool bigEndian : {false, true}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.name) + (wide ? " 64-bit" : " 32-bit") +
                             (bigEndian ? " big-endian" : " little-endian"));
                Capture capture;
                capture.Area()->ExitKind = c.exitKind;
                capture.Area()->LayoutFlowFlag = c.flowFlag;
                EXPECT_EQ(ShowPutOptions(capture, PutOptions(3, bigEndian, wide, c.at32), wide),
                          Lines(PutOptionLines()));
            }
        }
    }
}

// In a 64-bit image, writing 1 at offset 168 and 3 at offset 176 tells the two readings apart. The
// API exit shows REPORT (3), so it reads Action at 176. The channel exit shows FORWARD (1), so it
// reads Action at 168.
TEST(PutMessageOptions, ActionOffsetInA64BitLayoutFollowsTheExitKind) {
    StructureImage pmo = PutOptions(3, formattertest::HostIsBigEndian(), true);
    pmo.IntAt(168, 1);
    pmo.IntAt(176, 3);
    for (std::uint8_t kind : {ExitKindApi, ExitKindChannel}) {
        Capture capture;
        capture.Area()->ExitKind = kind;
        // The trailing newline makes the search match the whole Action line, not just a line that
        // begins with it.
        const std::string action = Field("Action", kind == ExitKindApi ? "REPORT" : "FORWARD") + "\n";
        EXPECT_NE(ShowPutOptions(capture, pmo, true).find(action), std::string::npos) << int(kind);
    }
}

TEST(PutMessageOptions, CodedValuesUnknownBitsAndVersions) {
    struct Case {
        const char* name;
        std::function<void(StructureImage&)> change;
        std::function<void(CommonArea*)> prepare;
        LineList expected;
    };
    const LineList all = PutOptionLines();
    // Returns a change that writes Action at the image's layout offset. The exit kind stays at
    // Capture's default in these cases.
    const auto action = [](std::int32_t value) {
        return [value](StructureImage& pmo) { pmo.Int(ZkPmo::Action, value); };
    };
    // Action 0 prints "(none)" without a Box, while 4 is boxed. Options 0x41 names only NEW_MSG_ID
    // and boxes the whole value. The PutMsgRecFields Box has no "ZKPMO - " prefix in its label.
    const Case cases[] = {
        {"action report", action(3), nullptr, With(all, "Action", {Field("Action", "REPORT")})},
        {"action 0", action(0), nullptr, With(all, "Action", {Field("Action", "(none)")})},
        {"action 4 is unknown", action(4), nullptr,
         With(all, "Action", Plus({Field("Action", "(none)")}, Box("ZKPMO - Action", "0x00000004")))},
        {"an unnamed option bit", [](StructureImage& pmo) { pmo.Int(ZkPmo::Options, 0x41); }, nullptr,
         With(all, "Options", Plus({Field("Options", "NEW_MSG_ID")}, Box("ZKPMO - Options", "0x00000041")))},
        {"every named option in table order", [](StructureImage& pmo) { pmo.Int(ZkPmo::Options, 0x1CAFFFE6); }, nullptr,
         With(all, "Options",
              {Field("Options",
                     "SYNCPOINT / NO_SYNCPOINT / NEW_MSG_ID / NEW_CORREL_ID / LOGICAL_ORDER / NO_CONTEXT / "
                     "DEFAULT_CONTEXT / PASS_IDENTITY_CONTEXT / PASS_ALL_CONTEXT / SET_IDENTITY_CONTEXT / "
                     "SET_ALL_CONTEXT / ALTERNATE_USER_AUTHORITY / FAIL_IF_QUIESCING / RESOLVE_LOCAL_Q / "
                     "WARN_IF_NO_SUBS_MATCHED / ASYNC_RESPONSE / SYNC_RESPONSE / RETAIN / "
                     "MD_FOR_OUTPUT_ONLY / SCOPE_QMGR / SUPPRESS_REPLYTO / NOT_OWN_SUBS")})},
        {"an unknown record field", [](StructureImage& pmo) { pmo.Int(ZkPmo::PutMsgRecFields, 0x21); }, nullptr,
         With(all, "PutMsgRecFields",
              Plus({Field("PutMsgRecFields", "MSG_ID")}, Box("PutMsgRecFields", "0x00000021")))},
        {"a context handle", [](StructureImage& pmo) { pmo.Raw(ZkPmo::Context, "\x01\x02\x03\x04"); }, nullptr,
         With(all, "Context", {Field("Context", "01020304  [....]")})},
        {"alias of the resolved queue", nullptr, OpenAlias,
         With(all, "ResolvedQName",
              {Field("ResolvedQName", "SHOP.ORDERS"), Field("(alias/model name)", "SHOP.ALIAS")})},
        {"a version above 3 shows every known field", [](StructureImage& pmo) { pmo.Int(ZkPmo::Version, 4); }, nullptr,
         With(all, "Version", {Field("Version", "4")})},
        {"version 1", [](StructureImage& pmo) { pmo.Int(ZkPmo::Version, 1); }, nullptr,
         With(Through(all, "ResolvedQMgrName"), "Version", {Field("Version", "1")})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Capture capture;
        if (c.prepare) {
            c.prepare(capture.Area());
        }
        // Every case starts from a version-3 image. The version cases rewrite only the Version
        // field and keep the version-3 length, so version 1 stopping after ResolvedQMgrName is
        // decided by the Version field, not by the length.
        StructureImage pmo = PutOptions(3, formattertest::HostIsBigEndian(), kZk64Bit);
        if (c.change) {
            c.change(pmo);
        }
        EXPECT_EQ(ShowPutOptions(capture, pmo, kZk64Bit), Lines(c.expected));
    }
}

// ---- put-message records -----------------------------------------------------------------------

std::string Records(const std::vector<std::pair<char, std::int32_t>>& records) {
    // Each record is 24 bytes of the given character (its MsgId) followed by a 4-byte Feedback in
    // host byte order, 28 bytes per record. Two records take 56 bytes.
    std::string bytes;
    for (const auto& record : records) {
        bytes += std::string(24, record.first);
        std::int32_t feedback = record.second;
        char raw[4];
        std::memcpy(raw, &feedback, 4);  // as the application stores it
        bytes.append(raw, 4);
    }
    return bytes;
}

// The record bytes hold only the fields selected by the flags; with 0x09 these are MsgId and
// Feedback. The shown record count is the smaller of the count and the whole records in the bytes.
// A count of 3 over two records shows two, and 40 bytes hold one whole record. An unknown bit such
// as 0x20 is boxed even with no records, while a negative count or zero flags print nothing.
TEST(PutMessageRecords, SelectedFieldsOfWholeRecords) {
    const std::string a = Field("MsgId",
                                "41414141 41414141 41414141 41414141 41414141 41414141  "
                                "[AAAAAAAAAAAAAAAAAAAAAAAA]");
    const std::string b = Field("MsgId",
                                "42424242 42424242 42424242 42424242 42424242 42424242  "
                                "[BBBBBBBBBBBBBBBBBBBBBBBB]");
    const std::string twoRecords = Records({{'A', 256}, {'B', 0}});
    struct Case {
        const char* name;
        std::string bytes;
        std::int32_t count;
        std::int32_t fields;
        LineList expected;
    };
    const Case cases[] = {
        {"two records of message id and feedback",
         twoRecords,
         2,
         0x09,
         {a, Field("Feedback", "256"), b, Field("Feedback", "0")}},
        {"only the records the bytes hold",
         twoRecords,
         3,
         0x09,
         {a, Field("Feedback", "256"), b, Field("Feedback", "0")}},
        {"a record cut short is not shown", twoRecords.substr(0, 40), 2, 0x09, {a, Field("Feedback", "256")}},
        {"no record, an unknown field bit", "", 0, 0x20, Box("ZKPMRF_...", "0x00000020")},
        {"no field selected", twoRecords, 2, 0, {}},
        {"zero identifiers are null",
         std::string(64, '\0'),
         2,
         0x10,
         {Field("AccountingToken", "(null)"), Field("AccountingToken", "(null)")}},
        {"a negative count", twoRecords, -1, 0x09, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Capture capture;
        // Copies the bytes into unsigned char storage for the formatter's pointer. For the empty
        // case the size passed is 0.
        const std::vector<unsigned char> held(c.bytes.begin(), c.bytes.end());
        ShowParsedZkpmr(capture.Area(), held.data(), static_cast<std::int64_t>(held.size()), c.count, c.fields);
        EXPECT_EQ(capture.Text(), Lines(c.expected));
    }
}

}  // namespace
