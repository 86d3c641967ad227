// Option and flag decoders, compression settings, response and object
// records and format names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FormatterTestSupport.h"
#include "aextShowParsed.h"
#include "aextShowParsedFields.h"
#include "zkExit.h"

using formattertest::Capture;
using formattertest::Field;
using formattertest::Lines;
using formattertest::UnknownBox;

namespace {

using Decoder = void (*)(CommonArea*, std::int32_t);

// Adapts ShowParsedReportOptions to the two-argument Decoder signature by passing 0 as the third
// argument. With 0 the decoder writes a whole field line and may add an unknown-bits box. With 1
// it writes only the names, as InlineFormsWriteOnlyTheNames shows.
void ReportField(CommonArea* area, std::int32_t value) {
    ShowParsedReportOptions(area, value, 0);
}

// Same adapter for ShowParsedMsgFlags: the 0 third argument selects the full field line with its
// unknown-bits box, so this decoder can share the Decoder table with the other field decoders.
void MsgFlagsField(CommonArea* area, std::int32_t value) {
    ShowParsedMsgFlags(area, value, 0);
}

// Expected names follow each decoder's table order, not bit order: 0x8080 lists BIND_NOT_FIXED
// before SAVE_ALL_CONTEXT. Bits with no name are left out of the field line, and the box reports
// the whole value. Multi-bit report groups need their lowest bit: 0x5000000 gives EXCEPTION,
// 0x7000000 gives EXCEPTION_WITH_FULL_DATA, and 0x6000000 alone gives "(none)".
TEST(OptionDecoders, NamesInTableOrderAndUnknownBits) {
    struct Case {
        const char* name;
        Decoder decode;
        std::int32_t value;
        std::string line;   // the field line
        std::string label;  // of the unknown report, empty for none
    };
    // Each case names its decoder, the input value, the exact expected field line and, when
    // unknown bits are expected, the label that the unknown box is titled with.
    const Case cases[] = {
        {"open none", ShowParsedZkoo, 0, Field("Options", "(none)"), ""},
        {"open shared output", ShowParsedZkoo, 0x12, Field("Options", "INPUT_SHARED / OUTPUT"), ""},
        {"open unknown bit", ShowParsedZkoo, 0x200000, Field("Options", "(none)"), "ZKOPEN - ZKOO_..."},
        {"open table order", ShowParsedZkoo, 0x8080, Field("Options", "BIND_NOT_FIXED / SAVE_ALL_CONTEXT"), ""},
        {"open co-op last", ShowParsedZkoo, 0x120000, Field("Options", "READ_AHEAD / CO_OP"), ""},
        {"close 0x10 is not a close option", ShowParsedZkco, 0x10, Field("Options", "(none)"), "ZKCLOSE - ZKCO_..."},
        {"close delete quiesce", ShowParsedZkco, 0x21, Field("Options", "DELETE / QUIESCE"), ""},
        {"message flags table order", MsgFlagsField, 0xA, Field("MsgFlags", "MSG_IN_GROUP / SEGMENT"), ""},
        {"message flags unknown", MsgFlagsField, 0x21, Field("MsgFlags", "SEGMENTATION_ALLOWED"), "ZKMD - ZKMF_..."},
        {"reference header last and unknown", ShowParsedZkrmhFlags, 3, Field("Flags", "LAST"), "ZKRMH - ZKRMHF_..."},
        {"reference header none", ShowParsedZkrmhFlags, 0, Field("Flags", "(none)"), ""},
        {"distribution header", ShowParsedZkdhFlags, 1, Field("Flags", "NEW_MSG_IDS"), ""},
        {"put-message record fields", ShowParsedZkpmrf, 0x13,
         Field("PutMsgRecFields", "MSG_ID / CORREL_ID / ACCOUNTING_TOKEN"), ""},
        {"put-message record fields unknown", ShowParsedZkpmrf, 0x20, Field("PutMsgRecFields", "(none)"),
         "PutMsgRecFields"},
        {"report full exception only", ReportField, 0x7000000, Field("Report", "EXCEPTION_WITH_FULL_DATA"), ""},
        {"report exception with data and COA", ReportField, 0x3000100,
         Field("Report", "EXCEPTION_WITH_DATA / COA"), ""},
        {"report lowest and highest bits", ReportField, 0x5000000, Field("Report", "EXCEPTION"), ""},
        {"report upper bits without the lowest", ReportField, 0x6000000, Field("Report", "(none)"), ""},
        {"report groups then single bits", ReportField, 0x8603881,
         Field("Report", "EXPIRATION_WITH_DATA / COD_WITH_FULL_DATA / PAN / PASS_MSG_ID / DISCARD_MSG"), ""},
        {"report single bit order", ReportField, 0x40C6, Field("Report", "NAN / ACTIVITY / PASS_MSG_ID / PASS_CORREL_ID / PASS_DISCARD_AND_EXPIRY"), ""},
        {"report unknown bit on a put", ReportField, 0x10, Field("Report", "(none)"), "ZKMD - ZKRO_..."},
    };
    for (const Case& c : cases) {
        // Names the failing case in gtest's output, since every case runs in the same loop.
        SCOPED_TRACE(c.name);
        // A fresh Capture per case keeps the text and UnknownAttributeFlag from leaking between
        // cases.
        Capture capture;
        // A put before the call is a context where unknown bits are reported.
        // GetInputRuleHoldsBackReportsOfTheDescriptor shows get-before and failed get-after calls
        // suppress the box.
        capture.SetCall(ZKXF_PUT, ZKXR_BEFORE, 0);
        c.decode(capture.Area(), c.value);
        char hex[16];
        // The unsigned cast prints negative values as their 32-bit pattern, so -1 becomes
        // 0xFFFFFFFF. "0x%08X" always yields ten characters plus the terminator, which fits the
        // 16-byte buffer.
        std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(c.value));
        // The box lists the whole value, not only its unknown bits: for MsgFlags 0x21 it shows
        // 0x00000021.
        const std::string report = c.label.empty() ? "" : UnknownBox(c.label, hex);
        // The box, when present, comes right after the field line's newline; with no label the
        // text must end at that newline.
        EXPECT_EQ(capture.Text(), c.line + "\n" + report);
        // UnknownAttributeFlag must be 1 exactly when a box was written, and 0 otherwise.
        EXPECT_EQ(capture.Area()->UnknownAttributeFlag, c.label.empty() ? 0 : 1);
    }
}

// Runs the same unknown bit, 0x40000000, through both the report-options and message-flags
// decoders. The box, the flag and the queued messages appear together or not at all. They are
// withheld before a get, before data conversion on a get, and after a failed get. They appear
// after a successful get and before a put.
TEST(OptionDecoders, GetInputRuleHoldsBackReportsOfTheDescriptor) {
    struct Case {
        std::int32_t function;
        std::int32_t reason;
        std::int32_t compCode;
        bool reported;
    };
    const Case cases[] = {
        {ZKXF_GET, ZKXR_BEFORE, 0, false},
        {ZKXF_DATA_CONV_ON_GET, ZKXR_BEFORE, 0, false},
        {ZKXF_GET, ZKXR_AFTER, ZKCC_FAILED, false},
        {ZKXF_GET, ZKXR_AFTER, ZKCC_OK, true},
        {ZKXF_PUT, ZKXR_BEFORE, 0, true},
    };
    for (const Case& c : cases) {
        // Each call context is tried with both decoders, since both read descriptor fields of the
        // same call.
        for (Decoder decode : {ReportField, MsgFlagsField}) {
            Capture capture;
            capture.SetCall(c.function, c.reason, c.compCode);
            decode(capture.Area(), 0x40000000);
            // Looks only for the box's title line, so the check holds whatever value and label the
            // box carries.
            const bool boxed = capture.Text().find("|* Unknown") != std::string::npos;
            EXPECT_EQ(boxed, c.reported) << c.function << "/" << c.reason << "/" << c.compCode;
            EXPECT_EQ(capture.Area()->UnknownAttributeFlag, c.reported ? 1 : 0);
            // A reported unknown also leaves at least one entry in Messages; a withheld one leaves
            // none.
            EXPECT_EQ(capture.Messages().empty(), !c.reported);
        }
    }
}

// The inline form, third argument 1, writes the bare names with no field label, no newline and no
// unknown box. 0x10 is unknown on a put, yet 0x11 yields just "PAN" and the flag stays 0. Flags 0
// gives "(none)", so both calls together give "PAN(none)".
TEST(OptionDecoders, InlineFormsWriteOnlyTheNames) {
    Capture capture;
    capture.SetCall(ZKXF_PUT, ZKXR_BEFORE, 0);
    ShowParsedReportOptions(capture.Area(), 0x10 | 0x1, 1);
    ShowParsedMsgFlags(capture.Area(), 0, 1);
    EXPECT_EQ(capture.Text(), "PAN(none)");
    EXPECT_EQ(capture.Area()->UnknownAttributeFlag, 0);
}

// -1, 0 and 0x0FFFFFFF have names of their own. Other values list their bit names in parentheses,
// so 3 gives "RLE / ZLIBFAST". 16 has no name and shows empty parentheses without an unknown box.
// fixedWidth right-aligns the number in six columns, and lineEnd false drops the trailing newline.
TEST(OptionDecoders, CompressionSettings) {
    struct Case {
        std::int32_t value;
        bool fixedWidth;
        bool lineEnd;
        std::string text;
    };
    const Case cases[] = {
        {-1, false, true, Field("Compression", "-1 (not available)") + "\n"},
        {0, false, true, Field("Compression", "0 (none)") + "\n"},
        {0x0FFFFFFF, false, true, Field("Compression", "268435455 (any)") + "\n"},
        {3, false, true, Field("Compression", "3 (RLE / ZLIBFAST)") + "\n"},
        {16, false, true, Field("Compression", "16 ()") + "\n"},
        {12, true, false, Field("Compression", "    12 (ZLIBHIGH / SYSTEM)")},
    };
    for (const Case& c : cases) {
        Capture capture;
        // No SetCall here: compression values are shown the same whatever the call context, and
        // the flag check below confirms no unknown report is raised.
        ShowParsedCompressInfo(capture.Area(), "Compression", c.value, c.fixedWidth, c.lineEnd);
        EXPECT_EQ(capture.Text(), c.text);
        EXPECT_EQ(capture.Area()->UnknownAttributeFlag, 0);
    }
}

// Format names are eight bytes. All blanks or all NULs show "(blank)", and a NUL ends the name, so
// "ZKSTR\0XY" still finds ZKSTR's description. A leading blank keeps the name from matching its
// description: " ZKSTR  " shows plain "ZKSTR".
TEST(OptionDecoders, FormatNames) {
    struct Case {
        // Each literal spells exactly eight bytes, embedded NULs included.
        const char* bytes;
        std::string value;
    };
    const Case cases[] = {
        {"        ", "(blank)"},
        {"\0\0\0\0\0\0\0\0", "(blank)"},
        {"ZKSTR   ", "ZKSTR (String)"},
        {"ABC\0\0\0\0\0", "ABC"},
        {"ZKHRF2  ", "ZKHRF2 (Rules and formatting header 2)"},
        {"ZKSTR\0XY", "ZKSTR (String)"},
        {" ZKSTR  ", "ZKSTR"},
    };
    for (const Case& c : cases) {
        Capture capture;
        ShowParsedMsgFormat(capture.Area(), c.bytes);
        EXPECT_EQ(capture.Text(), Field("Format", c.value) + "\n") << c.value;
    }
}

// Packs each pair into an eight-byte record: the first int at i*8 and the second at i*8+4, both
// written with ZkSetInt32. Two pairs give 16 bytes.
std::vector<unsigned char> ResponseRecords(const std::vector<std::pair<std::int32_t, std::int32_t>>& records) {
    std::vector<unsigned char> bytes(records.size() * 8);
    for (std::size_t i = 0; i < records.size(); ++i) {
        ZkSetInt32(bytes.data(), i * 8, records[i].first);
        ZkSetInt32(bytes.data(), i * 8 + 4, records[i].second);
    }
    return bytes;
}

// A reason gets its name only after the call (ZKXR_AFTER); before the call 2085 prints as a bare
// number. A zero reason stays bare in both cases.
TEST(OptionDecoders, ResponseRecordsNameReasonsAfterTheCall) {
    const auto bytes = ResponseRecords({{2, 2085}, {0, 0}});
    const std::int64_t length = static_cast<std::int64_t>(bytes.size());
    {
        Capture capture;
        capture.SetCall(ZKXF_PUT, ZKXR_BEFORE, 0);
        // The last argument is the record count, and the length is the byte size of the array.
        ShowParsedZkrr(capture.Area(), bytes.data(), length, 2);
        EXPECT_EQ(capture.Text(), Lines({Field("CompCode", "2"), Field("Reason", "2085"), Field("CompCode", "0"),
                                         Field("Reason", "0")}));
    }
    {
        Capture capture;
        capture.SetCall(ZKXF_PUT, ZKXR_AFTER, 2);
        ShowParsedZkrr(capture.Area(), bytes.data(), length, 2);
        EXPECT_EQ(capture.Text(), Lines({Field("CompCode", "2"), Field("Reason", "2085 (ZKRC_UNKNOWN_OBJECT_NAME)"),
                                         Field("CompCode", "0"), Field("Reason", "0")}));
    }
}

TEST(OptionDecoders, RecordArraysStopAtTheBytesThereAre) {
    const auto bytes = ResponseRecords({{1, 0}, {2, 0}});
    // Zero and negative counts show no record, even with 16 valid bytes present.
    for (std::int32_t count : {0, -1}) {
        Capture capture;
        ShowParsedZkrr(capture.Area(), bytes.data(), 16, count);
        EXPECT_EQ(capture.Text(), "");
    }
    Capture capture;
    // Three records claimed, two whole ones and half of the third there.
    std::vector<unsigned char> longer = bytes;
    longer.resize(20, 0);
    // The count claims far more records than fit. Only the two whole eight-byte records are shown,
    // and the four bytes of the partial third are ignored.
    ShowParsedZkrr(capture.Area(), longer.data(), 20, 1000000);
    EXPECT_EQ(capture.Text(), Lines({Field("CompCode", "1"), Field("Reason", "0"), Field("CompCode", "2"),
                                     Field("Reason", "0")}));

    // Blank-filled buffer: the object name sits at byte 0 and the queue manager name at byte 48,
    // making one record of 96 bytes. The 50 bytes after it are too few for a second record, so
    // only one pair is shown although the count is 2. Trailing blanks are cut from both names.
    std::vector<unsigned char> objects(96 + 50, ' ');
    std::memcpy(objects.data(), "Q1", 2);
    std::memcpy(objects.data() + 48, "QM1", 3);
    Capture objectCapture;
    ShowParsedZkor(objectCapture.Area(), objects.data(), static_cast<std::int64_t>(objects.size()), 2);
    EXPECT_EQ(objectCapture.Text(), Lines({Field("ObjectName", "Q1"), Field("ObjectQMgrName", "QM1")}));
}

}  // namespace
