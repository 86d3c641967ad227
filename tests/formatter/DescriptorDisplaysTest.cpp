// The message descriptor, the object descriptor and the variable-length
// string displays, and the wrapping of long text: whole lines, in both
// byte orders and both word widths of the images.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "FormatterTestSupport.h"
#include "StructureImage.h"
#include "aextShowParsed.h"
#include "zkExit.h"

using formattertest::Capture;
using formattertest::Field;
using formattertest::Lines;
using formattertest::StructureImage;
using formattertest::UnknownBox;

namespace {

using LineList = std::vector<std::string>;

// The line of a field in a list of expected lines.
std::size_t LineOf(const LineList& lines, const std::string& name) {
    // LineOf returns the first line that equals the field's empty-value line or starts with it.
    // Sub-field names such as "  VSPtr" repeat once per string descriptor, so only the first of
    // them is ever found. When nothing matches, it records a non-fatal failure and returns
    // lines.size() as the index.
    const std::string prefix = Field(name, "");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == prefix || lines[i].rfind(prefix, 0) == 0) {
            return i;
        }
    }
    ADD_FAILURE() << "no line " << name;
    return lines.size();
}

// Takes the list by value and returns the changed copy, so calls can be nested, as in
// Replaced(Replaced(...)). Only the first line of that name is rewritten.
LineList Replaced(LineList lines, const std::string& name, const std::string& value) {
    lines[LineOf(lines, name)] = Field(name, value);
    return lines;
}

// The lines up to and including the field's.
LineList Through(LineList lines, const std::string& name) {
    lines.resize(LineOf(lines, name) + 1);
    return lines;
}

// Inserts at the index just past the field's line. The cast to ptrdiff_t is there because iterator
// arithmetic is signed.
LineList InsertedAfter(LineList lines, const std::string& name, const LineList& more) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(LineOf(lines, name)) + 1, more.begin(), more.end());
    return lines;
}

// The box lines of an unknown value, as a list.
LineList Box(const std::string& label, const std::string& hexValue) {
    // A border of 34 asterisks, the label and hex value, then the same border. For example,
    // Box("ZKMD - ZKPER_...", "0x00000005") is the block expected under an unknown Persistence.
    return {"|" + std::string(34, '*'), "|* Unknown : " + label + " " + hexValue, "|" + std::string(34, '*')};
}

// ---- message descriptor ---------------------------------------------------------------

StructureImage MsgDesc(std::int32_t version, bool bigEndian) {
    // The image is 324 bytes for version 1 and 364 for any other version, so versions 0 and 3 get
    // the longer layout too. Fields left unset here, such as CorrelId, AccountingToken, GroupId
    // and Offset, stay as the image was constructed. The expected lines show them as "(null)" or
    // "0". The third argument is false, the value ObjectDesc passes as its word-width flag for a
    // narrow image.
    StructureImage md(version == 1 ? 324 : 364, bigEndian, false);
    md.Raw(ZkMd::StrucId, "MD  ");
    md.Int(ZkMd::Version, version);
    md.Int(ZkMd::Report, 0x101);
    md.Int(ZkMd::MsgType, 1);
    md.Int(ZkMd::Expiry, -1);
    md.Int(ZkMd::Feedback, 256);
    md.Int(ZkMd::Encoding, 273);
    md.Int(ZkMd::CodedCharSetId, 1208);
    md.Raw(ZkMd::Format, "ZKSTR   ");
    md.Int(ZkMd::Priority, 4);
    md.Int(ZkMd::Persistence, 1);
    md.Raw(ZkMd::MsgId, "ID0123456789ABCDEFGHIJKL");
    md.Int(ZkMd::BackoutCount, 2);
    md.Chars(ZkMd::ReplyToQ, "REPLY.Q");
    md.Chars(ZkMd::ReplyToQMgr, "QM1");
    md.Chars(ZkMd::UserIdentifier, "appuser");
    md.Chars(ZkMd::ApplIdentityData, "");
    md.Int(ZkMd::PutApplType, 6);
    md.Chars(ZkMd::PutApplName, "sampleapp");
    md.Chars(ZkMd::PutDate, "20120305");
    md.Chars(ZkMd::PutTime, "09070300");
    md.Chars(ZkMd::ApplOriginData, "");
    // The version-2 fields are written for every version but 1, including 0. This lets the
    // version-0 case show that such bytes are present yet not displayed.
    if (version != 1) {
        md.Int(ZkMd::MsgSeqNumber, 1);
        md.Int(ZkMd::MsgFlags, 0x18);
        md.Int(ZkMd::OriginalLength, -1);
    }
    return md;
}

// These are the expected lines for MsgDesc's values. Report 0x101 shows as "COA / PAN", MsgFlags
// 0x18 as two names, and the 24 MsgId bytes as six eight-digit hex groups followed by their text
// in brackets.
LineList MsgDescLines(std::int32_t version) {
    LineList lines = {
        Field("Version", std::to_string(version)),
        Field("Report", "COA / PAN"),
        Field("MsgType", "REQUEST"),
        Field("Expiry", "-1"),
        Field("Feedback", "256 (ZKFB_QUIT)"),
        Field("Encoding", "273 INTEGER_NORMAL / DECIMAL_NORMAL / FLOAT_IEEE_NORMAL"),
        Field("CodedCharSetId", "1208 (UTF-8 with ZUL PUA)"),
        Field("Format", "ZKSTR (String)"),
        Field("Priority", "4"),
        Field("Persistence", "PERSISTENT"),
        Field("MsgId", "49443031 32333435 36373839 41424344 45464748 494A4B4C  [ID0123456789ABCDEFGHIJKL]"),
        Field("CorrelId", "(null)"),
        Field("BackoutCount", "2"),
        Field("ReplyToQ", "REPLY.Q"),
        Field("ReplyToQMgr", "QM1"),
        Field("UserIdentifier", "appuser"),
        Field("AccountingToken", "(null)"),
        Field("ApplIdentityData", ""),
        Field("PutApplType", "UNIX"),
        Field("PutApplName", "sampleapp"),
        Field("PutDate", "20120305"),
        Field("PutTime", "09070300"),
        Field("ApplOriginData", ""),
    };
    // Version-2 lines follow a separator and are appended only when the version is not 1. This
    // matches the display for a version of 2 or more.
    if (version != 1) {
        const LineList second = {
            "|> --- MD version 2----------",
            Field("GroupId", "(null)"),
            Field("MsgSeqNumber", "1"),
            Field("Offset", "0"),
            Field("MsgFlags", "MSG_IN_GROUP / LAST_MSG_IN_GROUP"),
            Field("OriginalLength", "-1"),
        };
        lines.insert(lines.end(), second.begin(), second.end());
    }
    return lines;
}

// The length is passed apart from the image so that callers can show a cut image. The host
// encoding is set before every call because the display depends on it.
std::string ShowMsgDesc(Capture& capture, const StructureImage& md, std::size_t length) {
    capture.Area()->LayoutHostEncoding = 546;  // the Encoding 273 is another machine's
    ShowParsedZkmd(capture.Area(), md.Data(), static_cast<std::int64_t>(length));
    return capture.Text();
}

// Both byte orders must give the same lines. UnknownAttributeFlag must stay 0, because every value
// in MsgDesc is a known one.
TEST(MessageDescriptor, VersionsOneAndTwoInBothByteOrders) {
    for (std::int32_t version : {1, 2}) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE("version " + std::to_string(version) + (bigEndian ? " big-endian" : " little-endian"));
            Capture capture;
            const StructureImage md = MsgDesc(version, bigEndian);
            EXPECT_EQ(ShowMsgDesc(capture, md, md.Size()), Lines(MsgDescLines(version)));
            EXPECT_EQ(capture.Area()->UnknownAttributeFlag, 0);
        }
    }
}

// Each case optionally changes one field after the image is built and names the call and exit
// reason in effect. A length of 0 stands for the whole image.
TEST(MessageDescriptor, EdgeCases) {
    struct Case {
        const char* name;
        std::int32_t version;
        std::function<void(StructureImage&)> change;
        std::int32_t function;  // the call whose record shows it
        std::int32_t exitReason;
        std::size_t length;  // 0: the whole image
        LineList expected;
    };
    const LineList two = MsgDescLines(2);
    // A version of 3 shows the version-2 lines with no report box. Unknown Persistence is boxed on
    // a put but not before a get. MsgFlags 0x21 names only SEGMENTATION_ALLOWED and is boxed only
    // after a get. A 100-byte cut ends at BackoutCount. A 340-byte cut leaves only version-1
    // fields and no separator.
    const Case cases[] = {
        {"a version above 2 shows the version-2 fields and no report", 3, nullptr, ZKXF_PUT, ZKXR_BEFORE, 0,
         Replaced(two, "Version", "3")},
        {"version 0 shows the version-1 fields", 0, nullptr, ZKXF_PUT, ZKXR_BEFORE, 0,
         Replaced(MsgDescLines(1), "Version", "0")},
        {"an unnamed message type is a number", 2, [](StructureImage& md) { md.Int(ZkMd::MsgType, 77); }, ZKXF_PUT,
         ZKXR_BEFORE, 0, Replaced(two, "MsgType", "77")},
        {"feedback 0", 2, [](StructureImage& md) { md.Int(ZkMd::Feedback, 0); }, ZKXF_PUT, ZKXR_BEFORE, 0,
         Replaced(two, "Feedback", "0")},
        {"an unnamed application type is a number", 2, [](StructureImage& md) { md.Int(ZkMd::PutApplType, 77); },
         ZKXF_PUT, ZKXR_BEFORE, 0, Replaced(two, "PutApplType", "77")},
        {"unknown persistence on a put", 2, [](StructureImage& md) { md.Int(ZkMd::Persistence, 5); }, ZKXF_PUT,
         ZKXR_BEFORE, 0,
         InsertedAfter(Replaced(two, "Persistence", "5 (Unknown value)"), "Persistence",
                       Box("ZKMD - ZKPER_...", "0x00000005"))},
        {"unknown persistence before a get", 2, [](StructureImage& md) { md.Int(ZkMd::Persistence, 5); }, ZKXF_GET,
         ZKXR_BEFORE, 0, Replaced(two, "Persistence", "5 (Unknown value)")},
        {"unknown message flags before a get", 2, [](StructureImage& md) { md.Int(ZkMd::MsgFlags, 0x21); }, ZKXF_GET,
         ZKXR_BEFORE, 0, Replaced(two, "MsgFlags", "SEGMENTATION_ALLOWED")},
        {"unknown message flags after a get", 2, [](StructureImage& md) { md.Int(ZkMd::MsgFlags, 0x21); }, ZKXF_GET,
         ZKXR_AFTER, 0,
         InsertedAfter(Replaced(two, "MsgFlags", "SEGMENTATION_ALLOWED"), "MsgFlags",
                       Box("ZKMD - ZKMF_...", "0x00000021"))},
        {"a shorter image shows the fields that are there", 2, nullptr, ZKXF_PUT, ZKXR_BEFORE, 100,
         Through(two, "BackoutCount")},
        {"a version-2 image cut inside GroupId shows no separator", 2, nullptr, ZKXF_PUT, ZKXR_BEFORE, 340,
         Replaced(MsgDescLines(1), "Version", "2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Capture capture;
        // Records the function and exit reason that decide whether an unknown value gets a report
        // box.
        capture.SetCall(c.function, c.exitReason, 0);
        // Big-endian, the other order than the area's (546), as a real
        // Version shows it; a Version below 1 shows no order and is
        // written in the area's.
        StructureImage md = MsgDesc(c.version, c.version >= 1);
        // The change runs after MsgDesc has written every field, so it overwrites just the one
        // field under test.
        if (c.change) {
            c.change(md);
        }
        // A length of 0 means md.Size(), which is 324 or 364 depending on the version.
        EXPECT_EQ(ShowMsgDesc(capture, md, c.length != 0 ? c.length : md.Size()), Lines(c.expected));
    }
}

// A null image with a nonzero length and a real image with length 0 must both print nothing. One
// capture serves both calls, so any output from either would fail the check.
TEST(MessageDescriptor, NothingForNoImage) {
    Capture capture;
    ShowParsedZkmd(capture.Area(), nullptr, 364);
    const StructureImage md = MsgDesc(2, false);
    ShowParsedZkmd(capture.Area(), md.Data(), 0);
    EXPECT_EQ(capture.Text(), "");
}

// ---- object descriptor -------------------------------------------------------------------

std::size_t ObjectDescLength(std::int32_t version, bool wide) {
    // The version must be 1 to 4, because it indexes these four-entry tables directly. For
    // example, version 4 is 400 bytes narrow and 424 wide, while version 1 is 168 bytes at both
    // widths.
    const std::size_t lengths32[] = {168, 200, 336, 400};
    const std::size_t lengths64[] = {168, 208, 344, 424};
    return (wide ? lengths64 : lengths32)[version - 1];
}

// Fields are filled in only for the version that has them. Charv's arguments after the field are
// pointer, offset, buffer size, length and CCSID, which is the order of the VSPtr through VSCCSID
// lines expected from them.
StructureImage ObjectDesc(std::int32_t version, bool bigEndian, bool wide) {
    StructureImage od(ObjectDescLength(version, wide), bigEndian, wide);
    od.Raw(ZkOd::StrucId, "OD  ");
    od.Int(ZkOd::Version, version);
    od.Int(ZkOd::ObjectType, 8);
    od.Chars(ZkOd::ObjectName, "SHOP.ORDERS");
    od.Chars(ZkOd::ObjectQMgrName, "");
    od.Chars(ZkOd::DynamicQName, "SAMPLE.DYN.*");
    od.Chars(ZkOd::AlternateUserId, "");
    if (version >= 2) {
        od.Int(ZkOd::KnownDestCount, 1);
    }
    if (version >= 3) {
        od.Chars(ZkOd::ResolvedQName, "SHOP.ORDERS");
        od.Chars(ZkOd::ResolvedQMgrName, "QM1");
    }
    if (version >= 4) {
        // ObjectString has length 12 in CCSID 1208. SelectionString is all zeros. ResObjectString
        // uses -1, which asks for the value to be read up to a zero byte.
        od.Charv(ZkOd::ObjectString, 0, 0, 0, 12, 1208);
        od.Charv(ZkOd::SelectionString, 0, 0, 0, 0, 0);
        od.Charv(ZkOd::ResObjectString, 0, 0, 0, -1, 1208);
        od.Int(ZkOd::ResolvedType, 8);
    }
    return od;
}

// Expected descriptor lines for one string. A length of -1 is written as the "VSLength" field
// without the two-space indent the other sub-fields carry.
LineList CharvLines(const std::string& name, const std::string& length, const std::string& ccsid) {
    return {Field(name, ""),
            Field("  VSPtr", "(null)"),
            Field("  VSOffset", "0"),
            Field("  VSBufSize", "(use VSLength)"),
            length == "-1" ? Field("VSLength", "(null terminate)") : Field("  VSLength", length),
            Field("  VSCCSID", ccsid)};
}

// RecsPresent, the dest counts other than KnownDestCount, and AlternateSecurityId are never set by
// ObjectDesc. They appear as "0" and "(null)".
LineList ObjectDescLines() {
    LineList lines = {
        Field("Version", "4"),
        Field("ObjectType", "TOPIC"),
        Field("ObjectName", "SHOP.ORDERS"),
        Field("ObjectQMgrName", ""),
        Field("DynamicQName", "SAMPLE.DYN.*"),
        Field("AlternateUserId", ""),
        "|> --- OD version 2----------",
        Field("RecsPresent", "0"),
        Field("KnownDestCount", "1"),
        Field("UnknownDestCount", "0"),
        Field("InvalidDestCount", "0"),
        "|> --- OD version 3----------",
        Field("AlternateSecurityId", "(null)"),
        Field("ResolvedQName", "SHOP.ORDERS"),
        Field("ResolvedQMgrName", "QM1"),
        "|> --- OD version 4----------",
    };
    const std::string utf8 = "1208 (UTF-8 with ZUL PUA)";
    // A value line follows ObjectString and ResObjectString only. SelectionString gets
    // CharvValueNone in ShowObjectDesc and has length 0. ResObjectString shows "price/update"
    // because its -1 length stops at the zero byte.
    for (const LineList& more :
         {CharvLines("ObjectString", "12", utf8), LineList{Field("  Value (in string)", "price/update")},
          CharvLines("SelectionString", "0", "0 (default / queue_manager)"), CharvLines("ResObjectString", "-1", utf8),
          LineList{Field("  Value (in string)", "price/update"), Field("ResolvedType", "topic")}}) {
        lines.insert(lines.end(), more.begin(), more.end());
    }
    return lines;
}

// The strings a trace held: the whole of the first, none of the second,
// and the third with its zero byte and what followed it.
const std::string ObjectStringValue = "price/update";
// The explicit length 17 keeps the zero byte and "junk" in the string. Built from the literal
// alone, the string would end at the zero.
const std::string ResObjectStringValue = std::string("price/update\0junk", 17);

// The word width is set to match the image, and each string gets its own value source. The three
// sources fit the lines that ObjectDescLines expects.
std::string ShowObjectDesc(Capture& capture, const StructureImage& od, bool wide) {
    capture.Area()->LayoutWordWidth = wide ? 64 : 32;
    ShowParsedZkod(capture.Area(), od.Data(), static_cast<std::int64_t>(od.Size()),
                   CharvValueAt(ObjectStringValue.data(), static_cast<std::int64_t>(ObjectStringValue.size())),
                   CharvValueNone,
                   CharvValueAt(ResObjectStringValue.data(), static_cast<std::int64_t>(ResObjectStringValue.size())));
    return capture.Text();
}

// All four width and byte-order combinations must give one set of lines, with no unknown-value
// flag.
TEST(ObjectDescriptor, VersionFourInBothByteOrdersAndWidths) {
    for (bool wide : {false, true}) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(wide ? "64-bit" : "32-bit") + (bigEndian ? " big-endian" : " little-endian"));
            Capture capture;
            EXPECT_EQ(ShowObjectDesc(capture, ObjectDesc(4, bigEndian, wide), wide), Lines(ObjectDescLines()));
            EXPECT_EQ(capture.Area()->UnknownAttributeFlag, 0);
        }
    }
}

// The change receives the area as well, so a case can set the exit kind or flow flag before the
// show.
TEST(ObjectDescriptor, EdgeCases) {
    struct Case {
        const char* name;
        std::int32_t version;
        std::function<void(StructureImage&, CommonArea*)> change;
        LineList expected;
    };
    const LineList four = ObjectDescLines();
    // A channel exit, or a channel-flow image, stops after the version-3 fields. Unknown object
    // type 9 is shown as its number with a box. Unknown resolved type 77 shows "(Unknown value)"
    // with no box.
    const Case cases[] = {
        {"the channel exit stops after version 3", 4,
         [](StructureImage&, CommonArea* area) { area->ExitKind = ExitKindChannel; },
         Through(four, "ResolvedQMgrName")},
        {"so do the images of a channel flow", 4, [](StructureImage&, CommonArea* area) { area->LayoutFlowFlag = 1; },
         Through(four, "ResolvedQMgrName")},
        {"version 1", 1, nullptr, Replaced(Through(four, "AlternateUserId"), "Version", "1")},
        {"version 3", 3, nullptr, Replaced(Through(four, "ResolvedQMgrName"), "Version", "3")},
        {"an unknown object type is its number and a report", 1,
         [](StructureImage& od, CommonArea*) { od.Int(ZkOd::ObjectType, 9); },
         InsertedAfter(Replaced(Replaced(Through(four, "AlternateUserId"), "Version", "1"), "ObjectType", "9"),
                       "ObjectType", Box("ZKOD - ZKOT_...", "0x00000009"))},
        {"an unknown resolved type is named by the end row, without a report", 4,
         [](StructureImage& od, CommonArea*) { od.Int(ZkOd::ResolvedType, 77); },
         Replaced(four, "ResolvedType", "(Unknown value)")},
    };
    for (bool wide : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (wide ? " 64-bit" : " 32-bit"));
            Capture capture;
            // The image is written in the byte order opposite the host's, so the display must swap
            // every integer.
            StructureImage od = ObjectDesc(c.version, !formattertest::HostIsBigEndian(), wide);
            if (c.change) {
                c.change(od, capture.Area());
            }
            EXPECT_EQ(ShowObjectDesc(capture, od, wide), Lines(c.expected));
        }
    }
}

// The API exit's descriptors lie in the application's memory: the values
// are found at VSPtr, or at the descriptor's start plus VSOffset.
TEST(ObjectDescriptor, StringsFoundThroughTheDescriptorInTheCallersMemory) {
    // This uses the build's own width and the host's byte order, so the address stored in VSPtr is
    // one the display can follow in this process.
    const bool wide = kZk64Bit;
    StructureImage od = ObjectDesc(4, formattertest::HostIsBigEndian(), wide);
    const std::size_t length = od.Size();
    const std::string pointed = "at/the/pointer";
    // ObjectString points straight at "pointed", 14 bytes long. SelectionString has no pointer;
    // its offset equals the image size, so its value is the bytes appended after the image. Its -1
    // length stops the read at the zero byte, which gives "a=1".
    od.Charv(ZkOd::ObjectString, reinterpret_cast<std::uintptr_t>(pointed.data()), 0, 0,
             static_cast<std::int32_t>(pointed.size()), 1208);
    od.Charv(ZkOd::SelectionString, 0, static_cast<std::int32_t>(length), 0, -1, 1208);
    od.Bytes().insert(od.Bytes().end(), {'a', '=', '1', '\0', 'x'});

    // The expected VSPtr text is one eight-digit hex group on 32-bit builds and two on 64-bit
    // builds. For example, 0x00007FFF12345678 is written "0x00007FFF 12345678".
    char pointer[40];
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(pointed.data()));
    if (wide) {
        std::snprintf(pointer, sizeof pointer, "0x%08X %08X", static_cast<unsigned>(address >> 32),
                      static_cast<unsigned>(address & 0xFFFFFFFFu));
    } else {
        std::snprintf(pointer, sizeof pointer, "0x%08X", static_cast<unsigned>(address));
    }
    const std::string utf8 = "1208 (UTF-8 with ZUL PUA)";
    // The lines through version 3 are unchanged. The version-4 separator is added by hand before
    // the string blocks.
    LineList expected = Through(ObjectDescLines(), "ResolvedQMgrName");
    expected.push_back("|> --- OD version 4----------");
    LineList strings = {Field("ObjectString", ""),
                        Field("  VSPtr", pointer),
                        Field("  VSOffset", "0"),
                        Field("  VSBufSize", "(use VSLength)"),
                        Field("  VSLength", "14"),
                        Field("  VSCCSID", utf8),
                        Field("  Value (in string)", "at/the/pointer"),
                        Field("SelectionString", ""),
                        Field("  VSPtr", "(null)"),
                        Field("  VSOffset", std::to_string(length)),
                        Field("  VSBufSize", "(use VSLength)"),
                        Field("VSLength", "(null terminate)"),
                        Field("  VSCCSID", utf8),
                        Field("  Value (in string)", "a=1")};
    const LineList res = CharvLines("ResObjectString", "-1", utf8);  // no pointer, no offset: no value
    strings.insert(strings.end(), res.begin(), res.end());
    strings.push_back(Field("ResolvedType", "topic"));
    expected.insert(expected.end(), strings.begin(), strings.end());

    Capture capture;
    // The length passed was taken before the five bytes were appended, yet SelectionString's
    // offset still reaches them. The value read does not depend on the shown length.
    ShowParsedZkod(capture.Area(), od.Data(), static_cast<std::int64_t>(length), CharvValueFromDescriptor,
                   CharvValueFromDescriptor, CharvValueFromDescriptor);
    EXPECT_EQ(capture.Text(), Lines(expected));
}

// ---- variable-length strings ---------------------------------------------------------------

struct CharvCase {
    // bufSize, when nonzero, is the length used, and the expected lines show it in place of "(use
    // VSLength)". Otherwise vsLength applies, with -1 meaning up to a zero byte. maxShown is
    // ShowMaxLenCharvString, and -1 means no limit.
    const char* name;
    std::int32_t bufSize;
    std::int32_t vsLength;
    std::string value;  // the bytes the caller holds
    std::int32_t maxShown;
    LineList valueLines;  // after the descriptor lines
};

// Whole copies are appended until there are at least count characters, then the result is cut to
// exactly count. For example, Repeat("abc", 7) gives "abcabca", and a count of 0 gives "".
std::string Repeat(const std::string& text, std::size_t count) {
    std::string all;
    while (all.size() < count) {
        all += text;
    }
    return all.substr(0, count);
}

// The value line holds up to 70 bytes. Longer values go under it in lines of 93 bytes after the
// indent. For example, a 400-byte limit gives 93 × 4 = 372 bytes plus a 28-byte line, then the
// notice. A value that fits the value line ignores the limit, and a 1000-byte length with 200
// bytes held shows 93 + 93 + 14 bytes.
TEST(VariableLengthString, OneLineWrappedOrCut) {
    const std::string text1000 = Repeat("0123456789abcdefghijklmnopqrstuvwxyz", 1000);
    const std::string indent = "|>     ";
    const CharvCase cases[] = {
        {"70 bytes fit the value line",
         0,
         70,
         text1000.substr(0, 70),
         400,
         {Field("  Value (in string)", text1000.substr(0, 70))}},
        {"71 bytes are wrapped below it",
         0,
         71,
         text1000.substr(0, 71),
         400,
         {Field("  Value (in string)", ""), indent + text1000.substr(0, 71)}},
        {"a value that fits is shown whole whatever the maximum",
         70,
         0,
         text1000.substr(0, 70),
         10,
         {Field("  Value (in string)", text1000.substr(0, 70))}},
        {"1000 bytes cut to 400",
         1000,
         0,
         text1000,
         400,
         {Field("  Value (in string)", ""), indent + text1000.substr(0, 93), indent + text1000.substr(93, 93),
          indent + text1000.substr(186, 93), indent + text1000.substr(279, 93), indent + text1000.substr(372, 28),
          "|>      (Shown only leading 400 byte(s) ...)"}},
        {"1000 bytes without a limit",
         1000,
         0,
         text1000.substr(0, 200),
         -1,
         {Field("  Value (in string)", ""), indent + text1000.substr(0, 93), indent + text1000.substr(93, 93),
          indent + text1000.substr(186, 14)}},
        {"a maximum of 0 shows no byte",
         0,
         200,
         text1000.substr(0, 200),
         0,
         {Field("  Value (in string)", ""), "|>      (Shown only leading 0 byte(s) ...)"}},
        {"the terminating zero counts in the length",
         0,
         -1,
         std::string("abc\0def", 7),
         400,
         {Field("  Value (in string)", "abc")}},
        {"no terminator within the bytes held: all of them",
         0,
         -1,
         text1000.substr(0, 80),
         400,
         {Field("  Value (in string)", ""), indent + text1000.substr(0, 80)}},
        {"a length beyond the bytes held reads only those",
         1000,
         0,
         text1000.substr(0, 50),
         400,
         {Field("  Value (in string)", text1000.substr(0, 50))}},
        {"a negative length shows no value", -5, 0, "abc", 400, {}},
        {"an empty value shows none", 0, 0, "abc", 400, {}},
    };
    for (bool wide : {false, true}) {
        for (const CharvCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (wide ? " 64-bit" : " 32-bit"));
            Capture capture;
            CommonArea* area = capture.Area();
            area->LayoutWordWidth = wide ? 64 : 32;
            area->ParmValue.ShowMaxLenCharvString = c.maxShown;
            // A bare descriptor of 20 bytes narrow or 24 wide, in host order, with CCSID 819. Only
            // the lengths and the maximum change between cases.
            StructureImage charv(wide ? 24 : 20, formattertest::HostIsBigEndian(), wide);
            charv.Charv(ZkAt(0, 0), 0, 0, c.bufSize, c.vsLength, 819);
            // Exactly the bytes held, so that a read beyond them is caught.
            const std::vector<unsigned char> held(c.value.begin(), c.value.end());
            // The descriptor and the holding structure are the same image here. The value comes
            // from the held copy, not from VSPtr, which is null.
            ShowZKCHARV(area, "Name", charv.Data(), charv.Data(), static_cast<std::int64_t>(charv.Size()),
                        CharvValueAt(held.data(), static_cast<std::int64_t>(held.size())));
            LineList expected = {Field("Name", ""),
                                 Field("  VSPtr", "(null)"),
                                 Field("  VSOffset", "0"),
                                 c.bufSize == 0 ? Field("  VSBufSize", "(use VSLength)")
                                                : Field("  VSBufSize", std::to_string(c.bufSize)),
                                 c.vsLength == -1 ? Field("VSLength", "(null terminate)")
                                                  : Field("  VSLength", std::to_string(c.vsLength)),
                                 Field("  VSCCSID", "819 (ISO 8859-1 ASCII)")};
            expected.insert(expected.end(), c.valueLines.begin(), c.valueLines.end());
            EXPECT_EQ(capture.Text(), Lines(expected));
        }
    }
}

// A narrow descriptor pointing at 0x1234ABCD with offset 40 and length 3. The expected lines are
// shared by each block below, which vary how much of it the display may read and follow.
TEST(VariableLengthString, DescriptorAloneOrCut) {
    StructureImage charv(20, formattertest::HostIsBigEndian(), false);
    charv.Charv(ZkAt(0, 0), 0x1234ABCD, 40, 0, 3, 0);
    const std::string value = "abc";
    const LineList descriptor = {Field("Name", ""),         Field("  VSPtr", "0x1234ABCD"),
                                 Field("  VSOffset", "40"), Field("  VSBufSize", "(use VSLength)"),
                                 Field("  VSLength", "3"),  Field("  VSCCSID", "0 (default / queue_manager)")};
    {
        SCOPED_TRACE("no value asked for");
        Capture capture;
        capture.Area()->LayoutWordWidth = 32;
        // With CharvValueNone only the descriptor is shown, even though VSPtr and VSLength are
        // set.
        ShowZKCHARV(capture.Area(), "Name", charv.Data(), charv.Data(), 20, CharvValueNone);
        EXPECT_EQ(capture.Text(), Lines(descriptor));
    }
    {
        SCOPED_TRACE("a descriptor of another width is not followed");
        Capture capture;
        // Only a 64-bit build can set a width other than its own for a 32-bit image. On a 32-bit
        // build the block sets 64 and checks nothing.
        capture.Area()->LayoutWordWidth = kZk64Bit ? 32 : 64;
        if (kZk64Bit) {
            ShowZKCHARV(capture.Area(), "Name", charv.Data(), charv.Data(), 20, CharvValueFromDescriptor);
            EXPECT_EQ(capture.Text(), Lines(descriptor));
        }
    }
    // For the reformat and channel exit kinds, VSPtr holds a real address of "abc", yet no Value
    // line may appear. The descriptor must still be shown through VSCCSID.
    for (std::uint8_t kind : {ExitKindReformat, ExitKindChannel}) {
        SCOPED_TRACE("outside the API exit no address is followed");
        StructureImage own(kZk64Bit ? 24 : 20, formattertest::HostIsBigEndian(), kZk64Bit);
        own.Charv(ZkAt(0, 0), reinterpret_cast<std::uintptr_t>(value.data()), 0, 0, 3, 0);
        Capture capture;
        capture.Area()->ExitKind = kind;
        ShowZKCHARV(capture.Area(), "Name", own.Data(), own.Data(), static_cast<std::int64_t>(own.Size()),
                    CharvValueFromDescriptor);
        const std::string text = capture.Text();
        EXPECT_EQ(text.find("Value"), std::string::npos) << text;
        EXPECT_NE(text.find(Field("  VSCCSID", "0 (default / queue_manager)")), std::string::npos) << text;
    }
    {
        SCOPED_TRACE("only the bytes inside the holding structure are read");
        Capture capture;
        capture.Area()->LayoutWordWidth = 32;
        // A holding length of 10 of the 20 bytes leaves room only for the lines through VSOffset,
        // so the display stops there.
        ShowZKCHARV(capture.Area(), "Name", charv.Data(), charv.Data(), 10, CharvValueAt(value.data(), 3));
        EXPECT_EQ(capture.Text(), Lines({descriptor[0], descriptor[1], descriptor[2]}));
    }
    {
        SCOPED_TRACE("a descriptor outside the holding structure");
        Capture capture;
        // The holding structure is the 3-byte value elsewhere in memory and does not contain the
        // descriptor. Only the name line is printed.
        ShowZKCHARV(capture.Area(), "Name", charv.Data(), value.data(), 3, CharvValueAt(value.data(), 3));
        EXPECT_EQ(capture.Text(), Lines({descriptor[0]}));
    }
}

// ---- wrapping of long text ------------------------------------------------------------------

TEST(TextWrapping, LinesHoldWholeCharactersUpToTheMaximum) {
    struct Case {
        const char* name;
        std::int32_t ccsid;
        std::int32_t maxLine;
        std::int32_t indent;
        std::string text;
        LineList expected;
    };
    const std::string a50(50, 'a');
    // A 40-byte line less the "|> " prefix leaves 37 characters. An indent of 30 is reduced to 20,
    // leaving 17 characters per line. With CCSID 932, 36 "a"s plus a two-byte character would need
    // 38 places, so the pair moves to the next line. A lead byte at the very end is dropped. A
    // lead byte followed by a space shows as two dots.
    const Case cases[] = {
        {"37 characters after the prefix", 0, 40, 0, a50, {"|> " + a50.substr(0, 37), "|> " + a50.substr(0, 13)}},
        {"an indent of 30 is cut to 20",
         0,
         40,
         30,
         std::string(20, 'b'),
         {"|> " + std::string(20, ' ') + std::string(17, 'b'), "|> " + std::string(20, ' ') + "bbb"}},
        {"line ends in the text are dots", 0, 40, 2, "x\ny\rz", {"|>   x.y.z"}},
        {"a double-byte character never splits",
         932,
         40,
         0,
         std::string(36, 'a') + "\x82\xA0",
         {"|> " + std::string(36, 'a'), "|> \x82\xA0"}},
        {"a first byte alone at the end is not shown", 932, 40, 0, "ab\x82", {"|> ab"}},
        {"a byte that does not fit the shape is a dot with its first byte", 932, 40, 0, "\x82 z", {"|> ..z"}},
        {"exactly one line", 0, 40, 0, std::string(37, 'c'), {"|> " + std::string(37, 'c')}},
        {"nothing for no text", 0, 40, 0, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The capture takes the case's CCSID, 0 or 932. Only the 932 cases expect two-byte pairs
        // to be kept whole or turned into dots.
        Capture capture(c.ccsid);
        capture.Area()->ParmValue.MaxParsedOutputLineLength = c.maxLine;
        // The text length is passed explicitly, so the empty case calls with 0 and must print
        // nothing.
        ShowTextStringDataRegardingMaximumLrecl(capture.Area(), c.indent, c.text.data(),
                                                static_cast<std::int32_t>(c.text.size()));
        EXPECT_EQ(capture.Text(), Lines(c.expected));
    }
}

}  // namespace
