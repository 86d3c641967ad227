// The displays of the subscription, status and callback structures and of
// the single values of their calls, in the 32-bit and the 64-bit layout;
// and the flag names of the XA calls, built here from the API exit's file
// alone with the runtime and the formatter, as the reformat utility builds
// it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FormatterTestSupport.h"
#include "aextApiEntryXaFlags.h"
#include "aextShowParsed.h"
#include "jwtest.h"
#include "zkStructures.h"

using formattertest::Capture;
using formattertest::Field;
using formattertest::Lines;
using formattertest::UnknownBox;

namespace {

using Bytes = std::vector<unsigned char>;

// Formats a value as "0x" and eight zero-padded uppercase hex digits, e.g. 0x2001 becomes
// "0x00002001": the form the unknown-value report boxes show.
std::string Hex8(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// A structure image of the given width's layout, in host byte order.
class Image {
public:
    // Allocates a zeroed buffer of the length for the chosen width; the other length is discarded,
    // so any field left unset reads as zero (null pointers, "(none)" options).
    Image(std::size_t length32, std::size_t length64, bool wide)
        : bytes_(wide ? length64 : length32, 0), wide_(wide) {}
    // Looks up both layout lengths of the version with ZkLengthOfVersion and then stores the
    // version in its field, so every image starts as a well-formed, otherwise zeroed structure of
    // that version.
    template <std::size_t N>
    Image(const ZkVersionLength (&lengths)[N], std::int32_t version, bool wide)
        : Image(ZkLengthOfVersion(lengths, version, false), ZkLengthOfVersion(lengths, version, true), wide) {
        Int(ZkVersionField, version);
    }
    // memcpy stores the four bytes in host byte order; unlike StructureImage there is no chosen
    // order, which matches captures read as the API exit reads them.
    void Int(const ZkField& field, std::int32_t value) {
        std::memcpy(bytes_.data() + field.Offset(wide_), &value, 4);
    }
    // A 64-bit image gets all eight bytes; a 32-bit image keeps only the low word, e.g. 0x12345678
    // stays whole while the high word of a 64-bit value is cut off.
    void Pointer(const ZkField& field, std::uint64_t value) {
        if (wide_) {
            std::memcpy(bytes_.data() + field.Offset(wide_), &value, 8);
        } else {
            Int(field, static_cast<std::int32_t>(value));
        }
    }
    // Fills the whole field with blanks first, then copies at most the field's width, so "" gives
    // a field of blanks and longer text is cut to fit.
    void Chars(const ZkField& field, const std::string& text) {
        const std::size_t width = field.Length(wide_);
        std::memset(bytes_.data() + field.Offset(wide_), ' ', width);
        std::memcpy(bytes_.data() + field.Offset(wide_), text.data(), text.size() < width ? text.size() : width);
    }
    // Writes rising byte values from first, e.g. 0x41 gives "ABCD...", so a hex-and-text display
    // of the field can be checked byte for byte.
    void Fill(const ZkField& field, unsigned char first) {
        for (std::size_t i = 0; i < field.Length(wide_); ++i) {
            bytes_[field.Offset(wide_) + i] = static_cast<unsigned char>(first + i);
        }
    }
    const unsigned char* Data() const { return bytes_.data(); }
    // The address of a field inside the image, handed to ShowZKCHARV as the descriptor to show.
    const unsigned char* At(const ZkField& field) const { return bytes_.data() + field.Offset(wide_); }
    std::int64_t Length() const { return static_cast<std::int64_t>(bytes_.size()); }

private:
    Bytes bytes_;
    bool wide_;
};

// A capture area that reads images of the given width.
class WidthCapture : public Capture {
public:
    // LayoutWordWidth picks the field offsets the displays read, so it must match the width the
    // Image was built with or every field after the first pointer is read at the wrong place.
    explicit WidthCapture(bool wide) {
        Area()->LayoutWordWidth = wide ? 64 : 32;
        Area()->ExitKind = ExitKindApi;
    }
};

// What the string-descriptor display writes for a descriptor of the image:
// the displays hand their strings to it.
std::string CharvLines(bool wide, std::uint8_t exitKind, const char* name, const Image& image, const ZkField& field,
                       CharvValue value) {
    // A separate capture, so the expected text is exactly what ShowZKCHARV writes for that
    // descriptor alone and the tests need not spell out the descriptor's format.
    WidthCapture capture(wide);
    capture.Area()->ExitKind = exitKind;
    ShowZKCHARV(capture.Area(), name, image.At(field), image.Data(), image.Length(), value);
    return capture.Text();
}

// "0x" and eight digits, or eight digits, a blank and eight digits.
std::string PointerText(bool wide, std::uint64_t value) {
    // For example, wide 0x0000000112345678 gives "0x00000001 12345678" and narrow 0x12345678 gives
    // "0x12345678".
    char text[32];
    if (wide) {
        std::snprintf(text, sizeof text, "0x%08X %08X", static_cast<unsigned>(value >> 32),
                      static_cast<unsigned>(value & 0xFFFFFFFFu));
    } else {
        std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    }
    return text;
}

// ---- single values --------------------------------------------------------------------

TEST(SubscriptionValues, ActionOperationAndStatusType) {
    using Decoder = void (*)(CommonArea*, std::int32_t);
    // One decoder call: the expected field line, and the label its unknown-value report must
    // carry.
    struct Case {
        const char* name;
        Decoder decode;
        std::int32_t value;
        std::string line;   // "" for none
        std::string label;  // of the unknown report, "" for none
    };
    // Adapts ShowParsedZkstatType, which also takes a label, to the two-argument Decoder type with
    // the label "Type".
    auto statusType = [](CommonArea* area, std::int32_t value) { ShowParsedZkstatType(area, "Type", value); };
    // Value 3 of Action still shows PUBLICATION but is reported, and operation 0x8 shows "(none)"
    // with a report, so known bits are named while leftover bits raise the box; an unknown status
    // type writes no field line, only the box.
    const Case cases[] = {
        {"action none", ShowParsedZksr, 0, Field("Action", "(none)"), ""},
        {"action publication", ShowParsedZksr, 1, Field("Action", "PUBLICATION"), ""},
        {"action unknown", ShowParsedZksr, 3, Field("Action", "PUBLICATION"), "ZKSR_..."},
        {"operation start and register", ShowParsedZkop, 0x101, Field("Operation", "START / REGISTER"), ""},
        {"operation every name in order", ShowParsedZkop, 0x30307,
         Field("Operation", "START / START_WAIT / STOP / REGISTER / DEREGISTER / SUSPEND / RESUME"), ""},
        {"operation unknown bit", ShowParsedZkop, 0x8, Field("Operation", "(none)"), "ZKCB/ZKCTL - ZKOP_..."},
        {"status type async error", statusType, 0, Field("Type", "ASYNC_ERROR"), ""},
        {"status type reconnection error", statusType, 2, Field("Type", "RECONNECTION_ERROR"), ""},
        {"status type unknown: no line", statusType, 3, "", "ZKSTAT_TYPE_..."},
    };
    // Each case gets a fresh capture, so the text and the unknown flag reflect only that one call.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Capture capture;
        c.decode(capture.Area(), c.value);
        // The expected text is the field line with its newline, then the report box carrying the
        // whole value in Hex8 form.
        const std::string line = c.line.empty() ? "" : c.line + "\n";
        const std::string report = c.label.empty() ? "" : UnknownBox(c.label, Hex8(static_cast<std::uint32_t>(c.value)));
        EXPECT_EQ(capture.Text(), line + report);
        // The unknown-attribute flag is set to 1 exactly when a report is expected and stays 0
        // otherwise.
        EXPECT_EQ(capture.Area()->UnknownAttributeFlag, c.label.empty() ? 0 : 1);
        if (!c.label.empty()) {
            // The label also has to reach the message output, not just the display text.
            EXPECT_NE(capture.Messages().find(c.label), std::string::npos);
        }
    }
}

// ---- request and control options -------------------------------------------------------

TEST(SubscriptionDisplays, RequestOptions) {
    // reported marks an Options value with bits outside the named ones.
    struct Case {
        std::int32_t options;
        std::string line;
        bool reported;
    };
    // 0x2001 names FAIL_IF_QUIESCING from 0x2000 and is reported for the leftover bit 0x1.
    const Case cases[] = {
        {0, "(none)", false},
        {0x2000, "FAIL_IF_QUIESCING", false},
        {0x2001, "FAIL_IF_QUIESCING", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        Capture capture;
        Image sro(ZkSro::Lengths, 1, kZk64Bit);
        sro.Int(ZkSro::Options, c.options);
        sro.Int(ZkSro::NumPubs, 7);
        ShowParsedZksro(capture.Area(), sro.Data(), sro.Length());
        const std::string report = c.reported ? UnknownBox("ZKSRO - Options", Hex8(c.options)) : "";
        // The report box sits right after the Options line and before NumPubs, so the display
        // writes each box directly under its field.
        EXPECT_EQ(capture.Text(), Lines({Field("Version", "1"), Field("Options", c.line)}) + report +
                                      Lines({Field("NumPubs", "7")}));
    }
}

// Each width is run with a null and a non-null ConnectionArea; the 64-bit pointer has a nonzero
// high word, so its display proves all eight bytes are read.
TEST(SubscriptionDisplays, ControlOptionsInBothWidths) {
    for (bool wide : {false, true}) {
        // The 64-bit value 0x0000000112345678 is shown as "0x00000001 12345678"; the 32-bit one
        // fits in a single word.
        for (std::uint64_t area : {std::uint64_t{0}, std::uint64_t{wide ? 0x0000000112345678ull : 0x12345678ull}}) {
            SCOPED_TRACE(std::string(wide ? "64-bit " : "32-bit ") + (area != 0 ? "area" : "null"));
            WidthCapture capture(wide);
            Image ctlo(ZkCtlo::Lengths, 1, wide);
            ctlo.Int(ZkCtlo::Options, 0x2003);
            ctlo.Pointer(ZkCtlo::ConnectionArea, area);
            // A version 1 control options structure is 20 bytes in the 32-bit layout and 24 in the
            // 64-bit one.
            EXPECT_EQ(ctlo.Length(), wide ? 24 : 20);
            ShowParsedZkctlo(capture.Area(), ctlo.Data(), ctlo.Length());
            // 0x2003 names THREAD_AFFINITY and FAIL_IF_QUIESCING yet is reported; the box carries
            // the whole Options value 0x00002003, not just its unnamed bits.
            EXPECT_EQ(capture.Text(),
                      Lines({Field("Version", "1"), Field("Options", "THREAD_AFFINITY / FAIL_IF_QUIESCING")}) +
                          UnknownBox("ZKCB/ZKCTL - ZKOP_...", "0x00002003") +
                          Lines({Field("ConnectionArea", area == 0 ? "(null)" : PointerText(wide, area))}));
        }
    }
}

// ---- callback descriptor and context -----------------------------------------------------

TEST(SubscriptionDisplays, CallbackDescriptorInBothWidths) {
    // Type 3 gives two names; type 4 gives "(none)" and a report; a zero function pointer shows
    // "(null)".
    struct Case {
        std::int32_t type;
        std::string typeLine;
        bool typeReported;
        std::uint64_t function;
    };
    for (bool wide : {false, true}) {
        const Case cases[] = {
            {3, "MESSAGE_CONSUMER / EVENT_HANDLER", false, 0},
            {4, "(none)", true, wide ? 0x00007F0012345678ull : 0x08041234ull},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(wide ? "64-bit, type " : "32-bit, type ") + std::to_string(c.type));
            WidthCapture capture(wide);
            Image cbd(ZkCbd::Lengths, 1, wide);
            // A version 1 callback descriptor is 156 bytes in the 32-bit layout and 168 in the
            // 64-bit one.
            EXPECT_EQ(cbd.Length(), wide ? 168 : 156);
            cbd.Int(ZkCbd::CallbackType, c.type);
            // 0x2105 is four named options with nothing left over, so only the type can raise a
            // report here.
            cbd.Int(ZkCbd::Options, 0x2105);
            cbd.Pointer(ZkCbd::CallbackFunction, c.function);
            cbd.Chars(ZkCbd::CallbackName, "OrderConsumer");
            cbd.Int(ZkCbd::MaxMsgLength, 4096);
            ShowParsedZkcbd(capture.Area(), cbd.Data(), cbd.Length());
            // CallbackArea is left zero and is expected as "(null)"; the name field is
            // blank-padded by Chars and shown without the padding.
            const std::string typeReport = c.typeReported ? UnknownBox("ZKCBD - CallbackType", Hex8(c.type)) : "";
            EXPECT_EQ(capture.Text(),
                      Lines({Field("Version", "1"), Field("CallbackType", c.typeLine)}) + typeReport +
                          Lines({Field("Options", "START_CALL / STOP_CALL / REGISTER_CALL / FAIL_IF_QUIESCING"),
                                 Field("CallbackArea", "(null)"),
                                 Field("CallbackFunction", c.function == 0 ? "(null)" : PointerText(wide, c.function)),
                                 Field("CallbackName", "OrderConsumer"), Field("MaxMsgLength", "4096")}));
        }
    }
}

// An Options value of 0x2 matches no name: the line reads "(none)" and the box follows it at once.
TEST(SubscriptionDisplays, CallbackDescriptorOptionsOutsideTheKnownBitsAreReported) {
    Capture capture;
    Image cbd(ZkCbd::Lengths, 1, kZk64Bit);
    cbd.Int(ZkCbd::CallbackType, 1);
    cbd.Int(ZkCbd::Options, 0x2);
    ShowParsedZkcbd(capture.Area(), cbd.Data(), cbd.Length());
    EXPECT_NE(capture.Text().find(Field("Options", "(none)") + "\n" + UnknownBox("ZKCBD - Options", "0x00000002")),
              std::string::npos);
}

// With DebugFlag set, the display writes debug files into the capture's TraceDirectory; the test
// joins every file whose name begins with jw_apiexit_debug and looks for start and end records
// after the first source-file marker.
TEST(SubscriptionDisplays, CallbackDescriptorWritesItsDebugRecords) {
    Capture capture;
    capture.Area()->DebugFlag = 1;
    Image cbd(ZkCbd::Lengths, 1, kZk64Bit);
    ShowParsedZkcbd(capture.Area(), cbd.Data(), cbd.Length());
    std::string debug;
    const std::string directory = capture.Area()->TraceDirectory;
    for (const std::string& name : jwtest::ListDir(directory)) {
        // rfind from position 0 can only match at the start, so this is a prefix test on the file
        // name.
        if (name.rfind("jw_apiexit_debug", 0) == 0) {
            debug += jwtest::ReadFile(directory + name);
        }
    }
    const std::size_t start = debug.find("(aextShowParsedV7.cpp ");
    ASSERT_NE(start, std::string::npos) << debug;
    EXPECT_NE(debug.find("\tShowParsedZkcbd start:\t\n", start), std::string::npos) << debug;
    EXPECT_NE(debug.find("\tShowParsedZkcbd end:\t\n", start), std::string::npos) << debug;
}

// Runs three contexts in each width; version 2 adds ReconnectDelay and lengthens the structure
// from 48 to 52 bytes (32-bit) and from 56 to 64 (64-bit).
TEST(SubscriptionDisplays, CallbackContextByVersionAndWidth) {
    struct Case {
        const char* name;
        std::int32_t version;
        std::int32_t callType;
        std::int32_t state;
        std::int32_t flags;
        std::vector<std::string> callTypeLines;  // the line and its box
        std::vector<std::string> stateLines;
        std::vector<std::string> flagLines;
    };
    // An unknown value shows its field line and then a box: a frame line of 34 asterisks, the
    // label with the value, and a second frame line.
    const std::vector<std::string> boxCall9 = {
        Field("CallType", "9"), "|" + std::string(34, '*'), "|* Unknown : ZKCBC - ZKCBCT_... 0x00000009",
        "|" + std::string(34, '*')};
    // An unknown State is shown as its number, 5, before the box; an unknown CallType likewise
    // shows 9.
    const std::vector<std::string> boxState5 = {
        Field("State", "5"), "|" + std::string(34, '*'), "|* Unknown : ZKCBC - ZKCS_... 0x00000005",
        "|" + std::string(34, '*')};
    // Flags of 2 match no name, so the line reads "(none)" and the box follows.
    const std::vector<std::string> boxFlags2 = {
        Field("Flags", "(none)"), "|" + std::string(34, '*'), "|* Unknown : ZKCBC - ZKCBCF_... 0x00000002",
        "|" + std::string(34, '*')};
    const Case cases[] = {
        {"version 1, a message removed", 1, 6, 0, 1, {Field("CallType", "MSG_REMOVED")}, {Field("State", "NONE")},
         {Field("Flags", "READA_BUFFER_EMPTY")}},
        {"version 2, unknown values", 2, 9, 5, 2, boxCall9, boxState5, boxFlags2},
        {"version 2, suspended", 2, 3, 1, 0, {Field("CallType", "REGISTER_CALL")},
         {Field("State", "SUSPENDED_TEMPORARY")}, {Field("Flags", "(none)")}},
    };
    for (bool wide : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(wide ? "64-bit, " : "32-bit, ") + c.name);
            WidthCapture capture(wide);
            Image cbc(ZkCbc::Lengths, c.version, wide);
            // The length depends on the version as well as the width, which shows the version
            // fixes how much of the layout is present.
            EXPECT_EQ(cbc.Length(), c.version == 1 ? (wide ? 56 : 48) : (wide ? 64 : 52));
            cbc.Int(ZkCbc::CallType, c.callType);
            cbc.Int(ZkCbc::Hobj, 0x0102ABCD);
            // CallbackArea is set but the expected lines hold no field for it.
            cbc.Pointer(ZkCbc::CallbackArea, 0x1000);
            cbc.Int(ZkCbc::CompCode, 2);
            cbc.Int(ZkCbc::Reason, 2033);
            cbc.Int(ZkCbc::State, c.state);
            cbc.Int(ZkCbc::DataLength, 120);
            cbc.Int(ZkCbc::BufferLength, 100);
            cbc.Int(ZkCbc::Flags, c.flags);
            // ReconnectDelay lies past the version 1 length, so it is written only when the image
            // is long enough.
            if (c.version >= 2) {
                cbc.Int(ZkCbc::ReconnectDelay, 30);
            }
            ShowParsedZkcbc(capture.Area(), cbc.Data(), cbc.Length());
            std::vector<std::string> lines = {Field("Version", std::to_string(c.version))};
            lines.insert(lines.end(), c.callTypeLines.begin(), c.callTypeLines.end());
            // Hobj is expected as eight hex digits without "0x", e.g. 0x0102ABCD gives "0102ABCD".
            lines.insert(lines.end(), {Field("Hobj", "0102ABCD"), Field("CompCode", "2"), Field("Reason", "2033")});
            lines.insert(lines.end(), c.stateLines.begin(), c.stateLines.end());
            lines.insert(lines.end(), {Field("DataLength", "120"), Field("BufferLength", "100")});
            lines.insert(lines.end(), c.flagLines.begin(), c.flagLines.end());
            if (c.version >= 2) {
                lines.push_back(Field("ReconnectDelay", "30"));
            }
            // The expected lines follow the display's field order, with each case's unknown boxes
            // placed right under their own field.
            EXPECT_EQ(capture.Text(), Lines(lines));
        }
    }
}

// ---- status structure ---------------------------------------------------------------------

TEST(SubscriptionDisplays, StatusVersionOneAndTwo) {
    // Version 1 status is 224 bytes in both widths; version 2 is 272 (32-bit) or 280 (64-bit), so
    // only the version 2 part differs by width.
    for (bool wide : {false, true}) {
        for (std::int32_t version : {1, 2}) {
            SCOPED_TRACE(std::string(wide ? "64-bit, version " : "32-bit, version ") + std::to_string(version));
            WidthCapture capture(wide);
            Image sts(ZkSts::Lengths, version, wide);
            EXPECT_EQ(sts.Length(), version == 1 ? 224 : (wide ? 280 : 272));
            sts.Int(ZkSts::CompCode, 2);
            sts.Int(ZkSts::Reason, 2033);
            sts.Int(ZkSts::PutSuccessCount, 5);
            sts.Int(ZkSts::PutWarningCount, 1);
            sts.Int(ZkSts::PutFailureCount, 2);
            // ObjectType 8 shows as "topic"; Reason 2033 is shown with its name in parentheses.
            sts.Int(ZkSts::ObjectType, 8);
            sts.Chars(ZkSts::ObjectName, "SPORTS");
            sts.Chars(ZkSts::ObjectQMgrName, "QM1");
            sts.Chars(ZkSts::ResolvedObjectName, "SPORTS.RESOLVED");
            // An empty name is all blanks and shows as an empty value.
            sts.Chars(ZkSts::ResolvedQMgrName, "");
            if (version >= 2) {
                sts.Int(ZkSts::OpenOptions, 0x2012);
                sts.Int(ZkSts::SubOptions, 0x22);
            }
            ShowParsedZksts(capture.Area(), sts.Data(), sts.Length());
            std::string expected = Lines({Field("Version", std::to_string(version)), Field("CompCode", "2"),
                                          Field("Reason", "2033 (ZKRC_NO_MSG_AVAILABLE)"),
                                          Field("PutSuccessCount", "5"), Field("PutWarningCount", "1"),
                                          Field("PutFailureCount", "2"), Field("ObjectType", "topic"),
                                          Field("ObjectName", "SPORTS"), Field("ObjectQMgrName", "QM1"),
                                          Field("ResolvedObjectName", "SPORTS.RESOLVED"),
                                          Field("ResolvedQMgrName", "")});
            // Version 2 adds a header line, the two string descriptors as ShowZKCHARV shows them,
            // and named options: 0x2012 gives three names and 0x22 two, with no leftover bits.
            if (version >= 2) {
                expected += "|> --- STS version 2---------\n" +
                            CharvLines(wide, ExitKindApi, "ObjectString", sts, ZkSts::ObjectString,
                                       CharvValueFromDescriptor) +
                            CharvLines(wide, ExitKindApi, "SubName", sts, ZkSts::SubName, CharvValueFromDescriptor) +
                            Lines({Field("OpenOptions", "INPUT_SHARED / OUTPUT / FAIL_IF_QUIESCING"),
                                   Field("SubOptions", "CREATE / MANAGED")});
            }
            EXPECT_EQ(capture.Text(), expected);
            // No value here is outside the names, so the unknown-attribute flag stays 0.
            EXPECT_EQ(capture.Area()->UnknownAttributeFlag, 0);
        }
    }
}

TEST(SubscriptionDisplays, StatusReasonObjectTypeAndOptionsOutsideTheNames) {
    Capture capture;
    // Version 3 is beyond the versions the display knows, yet all version 2 fields are still
    // shown.
    Image sts(ZkSts::Lengths, 3, kZk64Bit);  // a newer version: no report
    sts.Int(ZkSts::Reason, 0);
    // ObjectType 9 shows "(Unknown value)" with no box: the ObjectName line follows it directly.
    sts.Int(ZkSts::ObjectType, 9);
    sts.Int(ZkSts::OpenOptions, 0x200000);
    sts.Int(ZkSts::SubOptions, 0x400);
    ShowParsedZksts(capture.Area(), sts.Data(), sts.Length());
    const std::string text = capture.Text();
    EXPECT_NE(text.find(Field("Version", "3") + "\n"), std::string::npos);
    // Reason 0 is shown as the bare number with no name.
    EXPECT_NE(text.find(Field("Reason", "0") + "\n"), std::string::npos);
    EXPECT_NE(text.find(Field("ObjectType", "(Unknown value)") + "\n" + Field("ObjectName", "")), std::string::npos);
    EXPECT_NE(text.find(Field("OpenOptions", "(none)") + "\n" + UnknownBox("ZKSTS - OpenOptions", "0x00200000") +
                        Field("SubOptions", "(none)") + "\n" + UnknownBox("ZKSTS - SubOptions", "0x00000400")),
              std::string::npos)
        << text;
}

// Both exit kinds run on the same zeroed version 2 image; only the CharvValue passed for the
// expected descriptor text changes.
TEST(SubscriptionDisplays, RebuiltStatusShowsItsStringDescriptorsOnly) {
    // A status structure rebuilt from a trace holds the pointers of the
    // traced process: its strings are shown without their values.
    for (std::uint8_t exitKind : {ExitKindReformat, ExitKindApi}) {
        SCOPED_TRACE(static_cast<int>(exitKind));
        Capture capture;
        capture.Area()->ExitKind = exitKind;
        Image sts(ZkSts::Lengths, 2, kZk64Bit);
        // The reformat kind expects the descriptors with no values, the API kind the values taken
        // from the descriptors; each expectation is built with the matching exit kind.
        const CharvValue expected = exitKind == ExitKindReformat ? CharvValueNone : CharvValueFromDescriptor;
        ShowParsedZksts(capture.Area(), sts.Data(), sts.Length());
        const std::string strings = CharvLines(kZk64Bit, exitKind, "ObjectString", sts, ZkSts::ObjectString, expected) +
                                    CharvLines(kZk64Bit, exitKind, "SubName", sts, ZkSts::SubName, expected);
        // The zeroed image gives OpenOptions "(none)" right after the two descriptors.
        EXPECT_NE(capture.Text().find("|> --- STS version 2---------\n" + strings + Field("OpenOptions", "(none)")),
                  std::string::npos);
    }
}

// ---- subscription descriptor ----------------------------------------------------------------

TEST(SubscriptionDisplays, SubscriptionDescriptorInBothWidths) {
    // The version 1 subscription descriptor is 312 bytes in the 32-bit layout and 344 in the
    // 64-bit one.
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "64-bit" : "32-bit");
        WidthCapture capture(wide);
        Image sd(ZkSd::Lengths, 1, wide);
        EXPECT_EQ(sd.Length(), wide ? 344 : 312);
        // 0x1C743BFF is twenty named options with no leftover bits, so no report and a zero
        // unknown flag are expected.
        sd.Int(ZkSd::Options, 0x1C743BFF);
        sd.Chars(ZkSd::ObjectName, "SPORTS");
        sd.Chars(ZkSd::AlternateUserId, "alt");
        // SubExpiry -1 is shown as the plain number, while PubPriority -2 gets a name.
        sd.Int(ZkSd::SubExpiry, -1);
        sd.Fill(ZkSd::SubCorrelId, 0x41);
        sd.Int(ZkSd::PubPriority, -2);
        sd.Chars(ZkSd::PubApplIdentityData, "identity");
        sd.Int(ZkSd::SubLevel, 1);
        // The five values go, in order, to ObjectString, SubName, SubUserData, SelectionString and
        // ResObjectString, as the expected text pairs them.
        const CharvValue values[] = {CharvValueAt("a", 1), CharvValueAt("b", 1), CharvValueAt("c", 1),
                                     CharvValueAt("d", 1), CharvValueAt("e", 1)};
        ShowParsedZksd(capture.Area(), sd.Data(), sd.Length(), values[0], values[1], values[2], values[3], values[4]);
        // AlternateSecurityId and PubAccountingToken are left zero and are expected as "(null)".
        const std::string expected =
            Lines({Field("Version", "1"),
                   Field("Options",
                         "ALTER / CREATE / RESUME / DURABLE / GROUP_SUB / MANAGED / SET_IDENTITY_CONTEXT / "
                         "NO_MULTICAST / FIXED_USERID / ANY_USERID / PUBLICATIONS_ON_REQUEST / "
                         "NEW_PUBLICATIONS_ONLY / FAIL_IF_QUIESCING / ALTERNATE_USER_AUTHORITY / WILDCARD_CHAR / "
                         "WILDCARD_TOPIC / SET_CORREL_ID / SCOPE_QMGR / NO_READ_AHEAD / READ_AHEAD"),
                   Field("ObjectName", "SPORTS"), Field("AlternateUserId", "alt"),
                   Field("AlternateSecurityId", "(null)"), Field("SubExpiry", "-1")}) +
            CharvLines(wide, ExitKindApi, "ObjectString", sd, ZkSd::ObjectString, values[0]) +
            CharvLines(wide, ExitKindApi, "SubName", sd, ZkSd::SubName, values[1]) +
            CharvLines(wide, ExitKindApi, "SubUserData", sd, ZkSd::SubUserData, values[2]) +
            Lines({Field("SubCorrelId", "41424344 45464748 494A4B4C 4D4E4F50 51525354 55565758  "
                                        "[ABCDEFGHIJKLMNOPQRSTUVWX]"),
                   Field("PubPriority", "as parent"), Field("PubAccountingToken", "(null)"),
                   Field("PubApplIdentityData", "identity")}) +
            CharvLines(wide, ExitKindApi, "SelectionString", sd, ZkSd::SelectionString, values[3]) +
            Lines({Field("SubLevel", "1")}) +
            CharvLines(wide, ExitKindApi, "ResObjectString", sd, ZkSd::ResObjectString, values[4]);
        EXPECT_EQ(capture.Text(), expected);
        EXPECT_EQ(capture.Area()->UnknownAttributeFlag, 0);
    }
}

// Priorities -1 to -3 have names; -4 and 5 are shown as numbers.
TEST(SubscriptionDisplays, SubscriptionPriorityAndUnknownOptions) {
    struct Case {
        std::int32_t priority;
        std::string text;
    };
    const Case cases[] = {{-1, "as queue definition"}, {-2, "as parent"}, {-3, "as published"}, {-4, "-4"},
                          {5, "5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priority);
        Capture capture;
        Image sd(ZkSd::Lengths, 1, kZk64Bit);
        // Options 0x400 matches no name, so every case also expects "(none)" and a box.
        sd.Int(ZkSd::Options, 0x400);
        sd.Int(ZkSd::PubPriority, c.priority);
        ShowParsedZksd(capture.Area(), sd.Data(), sd.Length(), CharvValueNone, CharvValueNone, CharvValueNone,
                       CharvValueNone, CharvValueNone);
        const std::string text = capture.Text();
        EXPECT_NE(text.find(Field("Options", "(none)") + "\n" + UnknownBox("ZKSD - Options", "0x00000400")),
                  std::string::npos);
        EXPECT_NE(text.find(Field("PubPriority", c.text) + "\n"), std::string::npos) << text;
    }
}

// Each structure is handed over shorter than its layout; the display shows fields only up to the
// length given.
TEST(SubscriptionDisplays, StructuresShorterThanTheirLayoutShowWhatIsThere) {
    Capture capture;
    Image sd(ZkSd::Lengths, 1, kZk64Bit);
    sd.Int(ZkSd::SubExpiry, 9);
    // The length ends at the end of SubExpiry, so its line must be the last of the text.
    ShowParsedZksd(capture.Area(), sd.Data(), ZkSd::SubExpiry.End(kZk64Bit), CharvValueNone, CharvValueNone,
                   CharvValueNone, CharvValueNone, CharvValueNone);
    const std::string text = capture.Text();
    EXPECT_EQ(text.substr(text.size() - Field("SubExpiry", "9").size() - 1), Field("SubExpiry", "9") + "\n");

    Capture status;
    Image sts(ZkSts::Lengths, 2, kZk64Bit);
    // Cut at 224 bytes, the version 1 length, the version 2 header is absent while the last
    // version 1 field is still shown.
    ShowParsedZksts(status.Area(), sts.Data(), 224);  // a version-2 structure cut after version 1
    EXPECT_EQ(status.Text().find("STS version"), std::string::npos);
    EXPECT_NE(status.Text().find(Field("ResolvedQMgrName", "")), std::string::npos);

    Capture context;
    Image cbc(ZkCbc::Lengths, 2, kZk64Bit);
    // With only 8 bytes, the context shows just its Version line.
    ShowParsedZkcbc(context.Area(), cbc.Data(), 8);
    EXPECT_EQ(context.Text(), Lines({Field("Version", "2")}));
}

// ---- XA flags ---------------------------------------------------------------------------------

TEST(XaFlags, NamesInTheOrderOfTheStandard) {
    // Flags and the names they must give, joined with " / ".
    struct Case {
        std::uint32_t flags;
        const char* names;
    };
    // Names run from the highest bit down, e.g. 0x40200000 gives TMONEPHASE before TMJOIN; low
    // bits such as 0x1 are dropped with no report, so 0x1 alone shows TMNOFLAGS.
    const Case cases[] = {
        {0x04000000u, "TMSUCCESS"},
        {0x00000000u, "TMNOFLAGS"},
        {0x40200000u, "TMONEPHASE / TMJOIN"},
        {0x00000001u, "TMNOFLAGS"},
        {0x01800001u, "TMSTARTRSCAN / TMENDRSCAN"},
        {0xFFF00000u,
         "TMASYNC / TMONEPHASE / TMFAIL / TMNOWAIT / TMRESUME / TMSUCCESS / TMSUSPEND / TMSTARTRSCAN / TMENDRSCAN / "
         "TMMULTIPLE / TMJOIN / TMMIGRATE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Capture capture;
        // The cast keeps the bit pattern of values such as 0xFFF00000, which exceed the int32_t
        // range.
        ShowParsedXaFlags(capture.Area(), static_cast<std::int32_t>(c.flags));
        EXPECT_EQ(capture.Text(), Field("flags", c.names) + "\n");
        // No case raises the unknown-attribute flag, not even those with a low bit set.
        EXPECT_EQ(capture.Area()->UnknownAttributeFlag, 0);
    }
}

}  // namespace
