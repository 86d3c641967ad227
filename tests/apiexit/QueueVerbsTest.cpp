// The queue verbs' records, through zksim, for every build variant: the
// before and after records of ZKOPEN, ZKCLOSE, ZKPUT, ZKPUT1, ZKGET (with
// the data conversion on get), ZKINQ and ZKSET in full and summary-only
// mode; the object selection by the TargetQueue list and the queue handle
// list; counting of untraced calls; arguments that a real queue manager
// would refuse; update requests.
#include <gtest/gtest.h>

#include <ctime>
#include <sys/stat.h>
#include <utime.h>

#include "QueueTraceSupport.h"
#include "zkStructures.h"

using jwtest::ReadFile;
using queuetest::AfterHeader;
using queuetest::BeforeHeader;
using queuetest::ConversionHeader;
using queuetest::Dump;
using queuetest::DumpTitle;
using queuetest::Lines;
using queuetest::SummaryLine;
using zksim::Bytes;
using zksim::Result;

namespace {

// The handle that OpenQueue returns by default; HobjLine is the line for it.
constexpr ZkInt QueueHandle = 0x0101;
constexpr ZkInt OtherHandle = 0x0202;
// Byte offset of the descriptor's object-string variable-length field, which differs between
// 64-bit and 32-bit builds.
constexpr std::size_t ObjectStringOffset = kZk64Bit ? 344 : 336;

// The lines the trace writes for ConnectionHandle and QueueHandle, always eight hexadecimal
// digits.
const std::string HconnLine = "Hconn:0x01000001";
const std::string HobjLine = "Hobj:0x00000101";

// Packs the values one after another as the exit sees integer arrays, so their dump can be
// compared; {13, 3, 2016} gives 12 bytes.
Bytes Ints(const std::vector<ZkInt>& values) {
    Bytes bytes(values.size() * sizeof(ZkInt));
    for (std::size_t i = 0; i < values.size(); ++i) {
        ZkSetInt32(bytes.data(), i * sizeof(ZkInt), values[i]);
    }
    return bytes;
}

using jwtest::Contains;

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search resumes one character after each match, so overlapping matches each count.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The verbs whose before record the text holds, in a fixed order.
std::string WrittenVerbs(const std::string& text) {
    std::string verbs;
    for (const char* verb : {"ZKOPEN", "ZKCLOSE", "ZKPUT", "ZKPUT1", "ZKGET", "ZKINQ", "ZKSET"}) {
        // The search includes the "(BEFORE" line after the verb, so "ZKPUT" is not found inside a
        // ZKPUT1 record.
        if (Contains(text, std::string("<") + verb + "\n(BEFORE\n")) {
            // Verbs are joined with single spaces in the list's order, whatever order the calls
            // came in; no match gives "".
            verbs += verbs.empty() ? verb : std::string(" ") + verb;
        }
    }
    return verbs;
}

// The "| ObjectName:" and "| (real name):" lines of a text.
std::string NameLines(const std::string& text) {
    std::string names;
    for (const std::string& line : jwtest::SplitLines(text)) {
        // Only lines starting with either prefix are kept, each with its line feed, in the order
        // they appear.
        if (line.rfind("| ObjectName:", 0) == 0 || line.rfind("| (real name):", 0) == 0) {
            names += line + "\n";
        }
    }
    return names;
}

// Sets the modification time of a request file into the future, so that it
// is newer than every request seen so far.
void WriteRequestFile(const std::string& path, std::size_t size, long secondsAhead) {
    // The request's kind depends on the file's size; the callers pass 10 for a disable and 20 for
    // an enable.
    jwtest::WriteFile(path, std::string(size, 'x'));
    struct utimbuf times {};
    // Access and modification time are both set secondsAhead into the future, so a later call with
    // a larger value is newer still.
    times.actime = std::time(nullptr) + secondsAhead;
    times.modtime = times.actime;
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

// Makes StartTracing, NewRecords and the connection reachable from CheckCountLimits, which is not
// a member.
class QueueVerbs : public queuetest::QueueTraceTest {
public:
    using queuetest::QueueTraceTest::NewRecords;
    using queuetest::QueueTraceTest::StartTracing;
    std::unique_ptr<zksim::Connection>& Connection() { return connection_; }

protected:
    // resolved is the name the simulator reports the queue as opened under; "" leaves the name as
    // given.
    void OpenQueue(const std::string& name, ZkInt hobj = QueueHandle, const std::string& resolved = "") {
        Bytes od = zksim::MakeObjectDesc(name, 1, 1);
        connection_->Open(od, 0x2011, hobj, {}, resolved);
    }
    void PutText(ZkInt hobj, const std::string& text, const Result& result = {}) {
        Bytes md = zksim::MakeMsgDesc();
        Bytes pmo = zksim::MakePutOptions();
        Bytes data = zksim::MakeText(text);
        connection_->Put(hobj, md, pmo, data, result);
    }
    void GetText(ZkInt hobj, const std::string& text, const Result& result = {}) {
        Bytes md = zksim::MakeMsgDesc();
        Bytes gmo = zksim::MakeGetOptions();
        // Asks for up to 100 bytes; text is the message the simulator hands back.
        connection_->Get(hobj, md, gmo, 100, zksim::MakeText(text), result);
    }
    void Put1Text(const std::string& name, const std::string& text) {
        Bytes od = zksim::MakeObjectDesc(name, 1, 1);
        Bytes md = zksim::MakeMsgDesc();
        Bytes pmo = zksim::MakePutOptions();
        Bytes data = zksim::MakeText(text);
        connection_->Put1(od, md, pmo, data);
    }
    // Every queue verb once on one queue: open, put, get, inquire, set,
    // close, and a put1 to the same name.
    void UseQueue(const std::string& name) {
        // Every call uses QueueHandle, so the put, get, inquire and set find the name recorded by
        // this open until the close removes it.
        OpenQueue(name);
        PutText(QueueHandle, "m");
        GetText(QueueHandle, "m");
        connection_->Inq(QueueHandle, {13}, {0}, "");
        connection_->Set(QueueHandle, {13}, {0}, "");
        connection_->Close(QueueHandle, 0);
        Put1Text(name, "m");
    }
    // Returns the first file whose name begins with the debug prefix, or "" when there is none.
    std::string DebugText() const {
        for (const std::string& name : ExitFiles()) {
            if (name.rfind("jw_apiexit_debug_", 0) == 0) {
                return ReadFile(dir_.File(name));
            }
        }
        return "";
    }
};

// ---- records of each verb, full mode ---------------------------------------------------

TEST_P(QueueVerbs, OpenShowsDescriptorNameOptionsAndHandle) {
    StartTracing("");
    Bytes od = zksim::MakeObjectDesc("APP.QUEUE", 1, 1);
    // The copy keeps the descriptor as passed for the before record's dump; od afterwards holds
    // what the simulator returned, which the after record dumps.
    const Bytes passed = od;
    connection_->Open(od, 0x2011, QueueHandle);
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKOPEN", 1) + Lines({HconnLine}) + Dump("OD", passed) +
                                Lines({"| ObjectName:APP.QUEUE", "Options:0x00002011"}) + AfterHeader("ZKOPEN") +
                                Dump("OD", od) + Lines({"| ObjectName:APP.QUEUE", HobjLine}));
    EXPECT_TRUE(connection_->Violations().empty());
}

TEST_P(QueueVerbs, ResolvedNameFollowsTheHandleUntilClose) {
    StartTracing("");
    Bytes od = zksim::MakeObjectDesc("APP.ALIAS", 1, 1);
    connection_->Open(od, 0x10, QueueHandle, {}, "APP.REAL");
    const std::string names = Lines({"| ObjectName:APP.ALIAS", "| (real name):APP.REAL"});
    std::string records = NewRecords();
    // The before record shows only the name passed; the after record adds the real name.
    EXPECT_EQ(NameLines(records), Lines({"| ObjectName:APP.ALIAS"}) + names);  // the before record has no real name
    EXPECT_TRUE(Contains(records, AfterHeader("ZKOPEN") + Dump("OD", od) + names + Lines({HobjLine})));

    connection_->Close(QueueHandle, 0);
    // The real name is still known at the close because the list entry is removed only by the
    // close's after call; the after record shows the handle as zero.
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKCLOSE", 2) + Lines({HconnLine, HobjLine}) + names +
                                Lines({"Options:0x00000000"}) + AfterHeader("ZKCLOSE") + Lines({"Hobj:0x00000000"}));

    // Returned under the same name: no real-name line at all.
    Bytes same = zksim::MakeObjectDesc("APP.REAL", 1, 1);
    connection_->Open(same, 0x10, OtherHandle, {}, "APP.REAL");
    PutText(OtherHandle, "m");
    // Three records name the object here: the open's before and after and the put's before; the
    // put's after record has no name line.
    EXPECT_EQ(NameLines(NewRecords()), Lines({"| ObjectName:APP.REAL", "| ObjectName:APP.REAL",
                                              "| ObjectName:APP.REAL"}));
}

TEST_P(QueueVerbs, CloseShowsHandleNameAndOptions) {
    StartTracing("");
    OpenQueue("APP.QUEUE");
    // Drops the open's records, so the close's records start with sequence 2.
    SkipRecords();
    connection_->Close(QueueHandle, 0x2);
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKCLOSE", 2) + Lines({HconnLine, HobjLine, "| ObjectName:APP.QUEUE",
                                                                "Options:0x00000002"}) +
                                AfterHeader("ZKCLOSE") + Lines({"Hobj:0x00000000"}));
}

TEST_P(QueueVerbs, PutShowsDescriptorOptionsAndData) {
    StartTracing("");
    OpenQueue("APP.QUEUE");
    SkipRecords();
    Bytes md = zksim::MakeMsgDesc();
    Bytes pmo = zksim::MakePutOptions();
    Bytes data = zksim::MakeText("Hello, queue manager!");
    connection_->Put(QueueHandle, md, pmo, data);
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKPUT", 2) +
                                Lines({HconnLine, HobjLine, "| ObjectName:APP.QUEUE"}) + Dump("MD", md) +
                                Dump("PMO", pmo) + Lines({"BufferLength:21"}) + Dump("Buffer", data) +
                                AfterHeader("ZKPUT") + Dump("MD", md) + Dump("PMO", pmo));
}

TEST_P(QueueVerbs, Put1ShowsObjectDescriptorAndDataWithoutAHandle) {
    StartTracing("");
    Bytes od = zksim::MakeObjectDesc("APP.REPLY", 1, 1);
    Bytes md = zksim::MakeMsgDesc(1);
    Bytes pmo = zksim::MakePutOptions(1);
    Bytes data = zksim::MakeText("reply");
    // The put fails with reason 2053, which the after record names ZKRC_Q_FULL.
    connection_->Put1(od, md, pmo, data, {ZKCC_FAILED, 2053});
    const std::string descriptors = Dump("OD", od) + Lines({"| ObjectName:APP.REPLY"}) + Dump("MD", md) +
                                    Dump("PMO", pmo);
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKPUT1", 1) + Lines({HconnLine}) + descriptors +
                                Lines({"BufferLength:5"}) + Dump("Buffer", data) +
                                AfterHeader("ZKPUT1", ZKCC_FAILED, 2053, "ZKRC_Q_FULL") + descriptors);
    // A put1 has no handle, so the list gets no entry.
    EXPECT_EQ(Area()->HandleListCount, 0);
}

TEST_P(QueueVerbs, GetShowsWaitIntervalAndReturnedData) {
    StartTracing("");
    OpenQueue("APP.QUEUE");
    SkipRecords();
    Bytes md = zksim::MakeMsgDesc();
    // Options with the 0x1 bit make the before record show the wait interval.
    Bytes gmo = zksim::MakeGetOptions(4, 0x1, 5000);
    const std::string message = "Order 4711 accepted";
    connection_->Get(QueueHandle, md, gmo, 100, zksim::MakeText(message));
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKGET", 2) +
                                Lines({HconnLine, HobjLine, "| ObjectName:APP.QUEUE"}) + Dump("MD", md) +
                                Dump("GMO", gmo) + Lines({"WaitInterval:5000", "BufferLength:100"}) +
                                AfterHeader("ZKGET") + Dump("MD", md) + Dump("GMO", gmo) +
                                Lines({"DataLength:19"}) + Dump("Buffer", message));
}

TEST_P(QueueVerbs, GetShowsNoMoreDataThanTheBufferHolds) {
    struct Case {
        const char* name;
        ZkInt options;
        ZkInt bufferLength;
        Result result;
        std::string reasonName;
        std::string expected;  // after the after record's descriptors
    };
    const std::string message = "0123456789ABCDEFGHIJ";
    // Each case returns the same 20-byte message; DataLength always shows 20 while the dump stops
    // at the buffer length, 8 or 12, or shows only a title for a zero buffer. The failed get shows
    // nothing after its descriptors.
    const Case cases[] = {
        {"no message", 0x1, 100, {ZKCC_FAILED, 2033}, "ZKRC_NO_MSG_AVAILABLE", ""},
        {"truncated and accepted", 0x40, 8, {ZKCC_WARNING, 2079}, "ZKRC_TRUNCATED_MSG_ACCEPTED",
         Lines({"DataLength:20"}) + Dump("Buffer", message.substr(0, 8))},
        {"truncated, left on the queue", 0x0, 12, {ZKCC_WARNING, 2080}, "ZKRC_TRUNCATED_MSG_FAILED",
         Lines({"DataLength:20"}) + Dump("Buffer", message.substr(0, 12))},
        {"empty buffer", 0x0, 0, {ZKCC_WARNING, 2079}, "ZKRC_TRUNCATED_MSG_ACCEPTED",
         Lines({"DataLength:20"}) + DumpTitle("Buffer", 0)},
    };
    StartTracing("");
    OpenQueue("APP.QUEUE");
    SkipRecords();
    // The open took sequence 1, so the gets are numbered from 2.
    unsigned sequence = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes md = zksim::MakeMsgDesc();
        Bytes gmo = zksim::MakeGetOptions(4, c.options, 5000);
        connection_->Get(QueueHandle, md, gmo, c.bufferLength, zksim::MakeText(message), c.result);
        // The WaitInterval line appears only for options with the 0x1 bit, as in the first case.
        const std::string wait = c.options & 0x1 ? Lines({"WaitInterval:5000"}) : "";
        EXPECT_EQ(NewRecords(),
                  BeforeHeader("ZKGET", sequence++) + Lines({HconnLine, HobjLine, "| ObjectName:APP.QUEUE"}) +
                      Dump("MD", md) + Dump("GMO", gmo) + wait +
                      Lines({"BufferLength:" + std::to_string(c.bufferLength)}) +
                      AfterHeader("ZKGET", c.result.CompCode, c.result.Reason, c.reasonName) + Dump("MD", md) +
                      Dump("GMO", gmo) + c.expected);
    }
}

TEST_P(QueueVerbs, InqShowsSelectorsBeforeAndAttributesAfter) {
    StartTracing("");
    OpenQueue("APP.QUEUE");
    SkipRecords();
    const std::vector<ZkInt> selectors = {13, 3, 2016};
    const std::vector<ZkInt> ints = {5000, 1};
    const std::string chars = "Order queue of the shop";
    connection_->Inq(QueueHandle, selectors, ints, chars);
    // The before record dumps only the selectors; the integer and character attributes appear
    // after the call, with CharAttrLength 23 being the length of chars.
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKINQ", 2) +
                                Lines({HconnLine, HobjLine, "| ObjectName:APP.QUEUE", "SelectorCount:3"}) +
                                Dump("Selectors", Ints(selectors)) +
                                Lines({"IntAttrCount:2", "CharAttrLength:23"}) + AfterHeader("ZKINQ") +
                                Dump("IntAttrs", Ints(ints)) + Dump("CharAttrs", chars));
}

TEST_P(QueueVerbs, SetShowsEverythingBeforeAndOnlyTheResultAfter) {
    StartTracing("");
    OpenQueue("APP.QUEUE");
    SkipRecords();
    const std::vector<ZkInt> selectors = {9, 24};
    const std::vector<ZkInt> ints = {1, 0};
    connection_->Set(QueueHandle, selectors, ints, "", {ZKCC_FAILED, 2065});
    // A failed set repeats nothing after the call: its after record is just the header with
    // completion code, reason and name.
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKSET", 2) +
                                Lines({HconnLine, HobjLine, "| ObjectName:APP.QUEUE", "SelectorCount:2"}) +
                                Dump("Selectors", Ints(selectors)) + Lines({"IntAttrCount:2"}) +
                                Dump("IntAttrs", Ints(ints)) + Lines({"CharAttrLength:0"}) +
                                DumpTitle("CharAttrs", 0) +
                                AfterHeader("ZKSET", ZKCC_FAILED, 2065, "ZKRC_SELECTOR_COUNT_ERROR"));
}

// ---- summary-only mode -----------------------------------------------------------------------

TEST_P(QueueVerbs, SummaryOnlyModeWritesOneLinePerCallFromTheAfterFunction) {
    StartTracing("ShowSummaryOnly = yes\nShowDataConvOnGet = yes\n");
    Bytes od = zksim::MakeObjectDesc("APP.QUEUE", 1, 1);
    connection_->Open(od, 0x2011, QueueHandle);
    // The first record of a summary-only file is preceded by the column header.
    EXPECT_EQ(NewRecords(), queuetest::SummaryColumnHeader() + SummaryLine(1, "ZKOPEN", 0, 0, "APP.QUEUE"));

    Bytes md = zksim::MakeMsgDesc();
    for (unsigned i = 0; i < 24; ++i) {
        // Fills the 24 MsgId bytes that SummaryLine reads from offset 48, so the column shows
        // distinct digits.
        md[48 + i] = static_cast<unsigned char>(0xA0 + i);  // MsgId
    }
    Bytes pmo = zksim::MakePutOptions();
    Bytes data = zksim::MakeText("eleven byte");
    connection_->Put(QueueHandle, md, pmo, data);
    // 11 is the length of the put's data.
    EXPECT_EQ(NewRecords(), SummaryLine(2, "ZKPUT", 0, 0, "APP.QUEUE", &md, 11));

    Bytes reply = zksim::MakeObjectDesc("APP.REPLY", 1, 1);
    Bytes data5 = zksim::MakeText("reply");
    connection_->Put1(reply, md, pmo, data5);
    EXPECT_EQ(NewRecords(), SummaryLine(3, "ZKPUT1", 0, 0, "APP.REPLY", &md, 5));

    Bytes gmo = zksim::MakeGetOptions();
    connection_->Get(QueueHandle, md, gmo, 4, zksim::MakeText("a longer message"),
                     {ZKCC_WARNING, 2079});  // the data conversion writes nothing
    // The get's data length 16 is the length of the whole message, not the 4-byte buffer.
    EXPECT_EQ(NewRecords(), SummaryLine(4, "ZKGET", 1, 2079, "APP.QUEUE", &md, 16, "ZKRC_TRUNCATED_MSG_ACCEPTED"));
    // A failed call shows no descriptor columns, so md and the data length 0 do not reach the
    // line.
    connection_->Get(QueueHandle, md, gmo, 4, {}, {ZKCC_FAILED, 2033});
    EXPECT_EQ(NewRecords(), SummaryLine(5, "ZKGET", 2, 2033, "APP.QUEUE", &md, 0, "ZKRC_NO_MSG_AVAILABLE"));

    connection_->Inq(QueueHandle, {13}, {0}, "");
    connection_->Set(QueueHandle, {13}, {0}, "");
    connection_->Close(QueueHandle, 0);
    // The three calls are read together, so their lines must come in call order with sequences 6
    // to 8.
    EXPECT_EQ(NewRecords(), SummaryLine(6, "ZKINQ", 0, 0, "APP.QUEUE") + SummaryLine(7, "ZKSET", 0, 0, "APP.QUEUE") +
                                SummaryLine(8, "ZKCLOSE", 0, 0, "APP.QUEUE"));
    EXPECT_TRUE(connection_->Violations().empty());
}

// ---- object selection -------------------------------------------------------------------------

TEST_P(QueueVerbs, TargetQueueListSelectsObjectsAndVerbs) {
    struct Case {
        const char* parameters;
        const char* queue;
        const char* written;
    };
    const Case cases[] = {
        {"", "Q.X", "ZKOPEN ZKCLOSE ZKPUT ZKPUT1 ZKGET ZKINQ ZKSET"},
        {"TargetQueue = Q.X\n", "Q.X", "ZKOPEN ZKCLOSE ZKPUT ZKPUT1 ZKGET ZKINQ ZKSET"},
        // The longest matching pattern decides, wherever it stands.
        {"TargetQueue = Q.R*,g\nTargetQueue = Q.R.S*,p\n", "Q.R.S.T", "ZKOPEN ZKCLOSE ZKPUT ZKPUT1"},
        {"TargetQueue = Q.R.S*,p\nTargetQueue = Q.R*,g\n", "Q.R.S.T", "ZKOPEN ZKCLOSE ZKPUT ZKPUT1"},
        // Of equally long patterns the later one.
        {"TargetQueue = Q.*,p\nTargetQueue = Q.*,g\n", "Q.X", "ZKOPEN ZKCLOSE ZKGET"},
        // An exact entry wins over every pattern, before or after them.
        {"TargetQueue = Q.*,p\nTargetQueue = Q.X,g\n", "Q.X", "ZKOPEN ZKCLOSE ZKGET"},
        {"TargetQueue = Q.X,g\nTargetQueue = Q.*,p\n", "Q.X", "ZKOPEN ZKCLOSE ZKGET"},
        // "*" alone matches everything and loses to any other match.
        {"TargetQueue = *,p\n", "ANY.QUEUE", "ZKOPEN ZKCLOSE ZKPUT ZKPUT1"},
        {"TargetQueue = *,p\nTargetQueue = Q.*,g\n", "Q.X", "ZKOPEN ZKCLOSE ZKGET"},
        {"TargetQueue = Q.*,g\nTargetQueue = *,p\n", "Q.X", "ZKOPEN ZKCLOSE ZKGET"},
        {"TargetQueue = Q.*,i,s\n", "Q.X", "ZKOPEN ZKCLOSE ZKINQ ZKSET"},
        // Not selected: another name, a pattern longer than the name, another case.
        {"TargetQueue = OTHER.*\n", "Q.X", ""},
        {"TargetQueue = Q.XYZ*\n", "Q.X", ""},
        {"TargetQueue = q.*\n", "Q.X", ""},
    };
    // Each case starts tracing afresh, so sequences and the handle list begin empty and only that
    // case's parameters apply.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.parameters) + c.queue);
        StartTracing(c.parameters);
        UseQueue(c.queue);
        EXPECT_EQ(WrittenVerbs(NewRecords()), c.written);
        // UseQueue closes the handle, which must leave no entry in the list for any selection.
        EXPECT_EQ(Area()->HandleListCount, 0);
    }
}

TEST_P(QueueVerbs, HandleUnknownToTheListIsShownAsUnknown) {
    StartTracing("");
    OpenQueue("APP.QUEUE");
    // The close removes the handle's entry, so the same handle is unknown afterwards.
    connection_->Close(QueueHandle, 0);
    EXPECT_EQ(Area()->HandleListCount, 0);
    SkipRecords();
    PutText(QueueHandle, "after close");
    // A handle that was never opened is shown the same way as a closed one.
    PutText(0x7777, "never opened");
    EXPECT_EQ(NameLines(NewRecords()), Lines({"| ObjectName:(unknown)", "| ObjectName:(unknown)"}));

    // With a TargetQueue list such calls are not written (but counted).
    StartTracing("TargetQueue = APP.*\n");
    OpenQueue("APP.QUEUE");
    connection_->Close(QueueHandle, 0);
    SkipRecords();
    PutText(QueueHandle, "after close");
    EXPECT_EQ(NewRecords(), "");
    // The unwritten put still counts in the put row's cumulative total.
    EXPECT_EQ(Area()->SummaryCounters[RowPut].Cumulative.Total, 1u);
}

TEST_P(QueueVerbs, FailedOpenLeavesNoHandleEntry) {
    StartTracing("");
    Bytes od = zksim::MakeObjectDesc("APP.MISSING", 1, 1);
    // The open fails, so neither the name passed nor the resolved "APP.OTHER" may stay with the
    // handle.
    connection_->Open(od, 0x10, QueueHandle, {ZKCC_FAILED, 2085}, "APP.OTHER");
    std::string records = NewRecords();
    EXPECT_TRUE(Contains(records, AfterHeader("ZKOPEN", ZKCC_FAILED, 2085, "ZKRC_UNKNOWN_OBJECT_NAME") +
                                      Dump("OD", od) + Lines({"| ObjectName:APP.MISSING", "Hobj:0xFFFFFFFF"})))
        << records;
    EXPECT_EQ(Area()->HandleListCount, 0);
    PutText(QueueHandle, "m");
    EXPECT_EQ(NameLines(NewRecords()), Lines({"| ObjectName:(unknown)"}));
}

TEST_P(QueueVerbs, OpenNamesTheQueueManagerAndDistributionLists) {
    struct Case {
        const char* name;
        ZkInt objectType;
        ZkInt version;
        ZkInt recsPresent;
        std::string shown;
        std::string real;  // the name the descriptor comes back with, when it differs
    };
    const Case cases[] = {
        {"QM1", 5, 1, 0, "(queue_manager)", "QM1"},
        {"", 5, 2, 3, "(queue_manager)", ""},
        {"", 1, 2, 3, "(distribution_list)", ""},
        {"APP.QUEUE", 1, 2, 0, "APP.QUEUE", ""},
        {"  APP.PADDED", 1, 1, 0, "APP.PADDED", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // The name selects the object: only it is traced.
        StartTracing("TargetQueue = " + c.shown + ",p\n");
        Bytes od = zksim::MakeObjectDesc(c.name, c.objectType, c.version);
        if (c.version >= 2) {
            // For descriptors of version 2 and later the case's record count is written into the
            // descriptor; an empty name with records present is shown as a distribution list
            // unless the object type is the queue manager's.
            ZkSetInt32(od.data(), 168, c.recsPresent);
        }
        connection_->Open(od, 0x20, QueueHandle);
        const std::string names =
            Lines({"| ObjectName:" + c.shown}) + (c.real.empty() ? "" : Lines({"| (real name):" + c.real}));
        std::string records = NewRecords();
        EXPECT_EQ(WrittenVerbs(records), "ZKOPEN");
        EXPECT_TRUE(Contains(records, names + Lines({HobjLine}))) << records;
        PutText(QueueHandle, "m");
        // The put's before record names the handle with the same lines, taken from the list entry.
        EXPECT_EQ(NameLines(NewRecords()), names);
    }
}

TEST_P(QueueVerbs, TopicOpenResolvesToTheTopicText) {
    const std::string football = "/football";
    const std::string longTopic = "/football/premier-league/results/2012";
    const std::string longText = "(topic) SPORTS " + longTopic;
    struct Case {
        const char* name;
        std::string objectName;
        ZkInt version;
        const std::string* string;  // at VSPtr
        ZkInt offset;               // VSOffset; -1: right after the descriptor
        ZkInt length;
        std::string resolved;  // "" when no real-name line
    };
    // A length of -1 with a string reads up to its terminator; an offset of -1 points at the copy
    // of "/football" placed right after the descriptor; with no pointer a nonzero offset is used.
    // A resolved text over 48 characters is cut to 46 and ends with "..".
    const Case cases[] = {
        {"zero-terminated string", "SPORTS", 4, &football, 0, -1, "(topic) SPORTS /football"},
        {"string after the descriptor", "SPORTS", 4, nullptr, -1, 9, "(topic) SPORTS /football"},
        {"part of the string", "SPORTS", 4, &football, 0, 5, "(topic) SPORTS /foot"},
        {"no string", "SPORTS", 4, nullptr, 0, 9, "(topic) SPORTS"},
        {"no object name", "", 4, &football, 0, -1, "(topic) /football"},
        {"longer than 48 characters", "SPORTS", 4, &longTopic, 0, -1, longText.substr(0, 46) + ".."},
        {"descriptor without strings", "SPORTS", 3, nullptr, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartTracing("");
        Bytes od = zksim::MakeObjectDesc(c.objectName, 8, c.version);
        const std::size_t end = od.size();
        // The copy of "/football" after the descriptor is what the offset-only case reads.
        od.insert(od.end(), football.begin(), football.end());
        if (c.version >= 4) {
            unsigned char* charv = od.data() + ObjectStringOffset;
            ZkSetPointer(charv, ZkCharv::VSPtr, c.string != nullptr ? c.string->c_str() : nullptr);
            // end is the descriptor's size before the string was appended, so the offset lands on
            // the string's first byte.
            ZkSetInt32(charv, ZkCharv::VSOffset, c.offset == -1 ? static_cast<ZkInt>(end) : c.offset);
            ZkSetInt32(charv, ZkCharv::VSLength, c.length);
        }
        connection_->Open(od, 0x20, QueueHandle);
        PutText(QueueHandle, "m");
        const std::string opened = "| ObjectName:" + c.objectName + "\n";
        const std::string names = opened + (c.resolved.empty() ? "" : "| (real name):" + c.resolved + "\n");
        // The open's before record shows only the name; its after record and the put's before
        // record both add the resolved text.
        EXPECT_EQ(NameLines(NewRecords()), opened + names + names);
        EXPECT_TRUE(connection_->Violations().empty());
    }
}

TEST_P(QueueVerbs, HandleListIsKeptWhileNothingIsWritten) {
    // The open's after function completes or drops its list entry even when
    // the pre-processing says not to trace, so that the handle is named
    // right once tracing resumes.
    for (bool fatal : {false, true}) {
        SCOPED_TRACE(fatal ? "fatal error" : "tracing off");
        StartTracing("");
        // The two flags quiet the exit with opposite values: the fatal-error flag set to 1, the
        // trace-active flag set to 0.
        std::uint8_t& flag = fatal ? Area()->FatalErrorFlag : Area()->TraceActiveFlag;
        const std::uint8_t quiet = fatal ? 1 : 0;
        flag = quiet;
        OpenQueue("APP.KEPT");
        Bytes od = zksim::MakeObjectDesc("APP.MISSING", 1, 1);
        connection_->Open(od, 0x10, OtherHandle, {ZKCC_FAILED, 2085});
        // Only the successful open keeps an entry; the failed one left none.
        EXPECT_EQ(Area()->HandleListCount, 1);
        // Restores the flag, so the following puts are written.
        flag = 1 - quiet;
        SkipRecords();
        PutText(QueueHandle, "m");
        PutText(OtherHandle, "m");
        EXPECT_EQ(NameLines(NewRecords()), Lines({"| ObjectName:APP.KEPT", "| ObjectName:(unknown)"}));
    }
}

// ---- counting of calls on untraced objects ------------------------------------------------------

TEST_P(QueueVerbs, UntracedCallsAreCountedUnlessCountSelectedCallsOnly) {
    struct Case {
        const char* parameter;
        const char* putRow;
        const char* getSequenceLines;
        bool alert;
    };
    // Without CountSelectedCallsOnly the three puts on the untraced queue take sequences 2 to 4
    // and are counted, the get becomes 5, and the failed put raises an alert; with it the puts
    // take no number and no count, and no alert is written.
    const Case cases[] = {
        {"CountSelectedCallsOnly = no\n",
         "|  ZKPUT              2        0        0        1        3 ",
         "|>-- Seq # : 2-4 suppressed by parameter file\n|--- Seq # : 5 ---------------------------------------\n",
         true},
        {"CountSelectedCallsOnly = yes\n",
         "|  ZKPUT              0        0        0        0        0 ",
         "|--- Seq # : 2 ---------------------------------------\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        // Only gets on Q.* are selected, so the puts on Q.ORDERS are not written.
        StartTracing(std::string("TargetQueue = Q.*,g\n") + c.parameter);
        OpenQueue("Q.ORDERS");
        PutText(QueueHandle, "one");
        PutText(QueueHandle, "two");
        PutText(QueueHandle, "three", {ZKCC_FAILED, 2053});
        SkipRecords();
        GetText(QueueHandle, "one");
        EXPECT_TRUE(Contains(NewRecords(), c.getSequenceLines));
        // Ending the connection closes the file and writes the call summary that SummaryRow
        // searches.
        const std::string trace = EndAndReadTrace();
        EXPECT_EQ(queuetest::SummaryRow(trace, "ZKPUT"), c.putRow);
        bool alerted = false;
        for (const std::string& name : ExitFiles()) {
            if (name.rfind("alert", 0) == 0) {
                const std::string alerts = jwtest::MaskTimes(ReadFile(dir_.File(name)));
                alerted = Contains(alerts, "  ZKPUT    CompCode = 2  Reason = 2053 (ZKRC_Q_FULL)  Object : Q.ORDERS\n");
            }
        }
        EXPECT_EQ(alerted, c.alert);
        // Removes every file, so the next case starts without the earlier trace and alert files.
        for (const std::string& name : ExitFiles()) {
            std::remove(dir_.File(name).c_str());
        }
    }
}

TEST_P(QueueVerbs, AfterFunctionsOfferTheIntervalSummary) {
    // Every second call is followed by a call summary with its split
    // summary; calls on untraced objects do not take part.
    for (const char* mode : {"ShowSummaryOnly = no\n", "ShowSummaryOnly = yes\n"}) {
        SCOPED_TRACE(mode);
        // With an interval of 2, calls on OTHER.QUEUE are not selected and do not advance the
        // count.
        StartTracing(std::string("ShowPerformanceIntervalCount = 2\nTargetQueue = APP.*\n") + mode);
        OpenQueue("APP.QUEUE");
        EXPECT_FALSE(Contains(NewRecords(), "|Call summary - "));
        OpenQueue("OTHER.QUEUE", OtherHandle);
        PutText(OtherHandle, "m");
        // The untraced open and put have not brought the count to 2, so there is still no summary.
        EXPECT_FALSE(Contains(NewRecords(), "|Call summary - "));
        PutText(QueueHandle, "m");
        // In summary-only mode the summary reaches the file with the next
        // call's line.
        PutText(QueueHandle, "m");
        const std::string records = NewRecords();
        // The summary is searched only after the first put line, so it must follow the selected
        // calls.
        const std::size_t put = records.find("ZKPUT");
        ASSERT_NE(put, std::string::npos);
        EXPECT_NE(records.find("|Call summary - [TIME]\n", put), std::string::npos) << records;
        EXPECT_NE(records.find("|Split summary (1)\n", put), std::string::npos) << records;
    }
}

// ---- data conversion on get ---------------------------------------------------------------------

TEST_P(QueueVerbs, DataConversionOnGetIsShownOnlyWhenAsked) {
    StartTracing("ShowDataConvOnGet = yes\n");
    Bytes od = zksim::MakeObjectDesc("APP.ALIAS", 1, 1);
    connection_->Open(od, 0x10, QueueHandle, {}, "APP.REAL");
    SkipRecords();
    Bytes md = zksim::MakeMsgDesc();
    Bytes gmo = zksim::MakeGetOptions(4, 0x1, 250);
    const std::string message = "convert me";
    connection_->Get(QueueHandle, md, gmo, 100, zksim::MakeText(message));
    // The real name is shown in the get's before record and again in the conversion's record.
    const std::string request = Lines({HconnLine, HobjLine, "| ObjectName:APP.ALIAS", "| (real name):APP.REAL"}) +
                                Dump("MD", md) + Dump("GMO", gmo) + Lines({"WaitInterval:250"});
    const std::string returned = Lines({"DataLength:10"}) + Dump("Buffer", message);
    // The conversion's record repeats the request with the completion code and reason so far, then
    // the returned data, before the get's after record.
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKGET", 2) + request + Lines({"BufferLength:100"}) + ConversionHeader() +
                                Lines({"CompCode:0", "Reason:0"}) + request + returned + AfterHeader("ZKGET") +
                                Dump("MD", md) + Dump("GMO", gmo) + returned);

    // A failed get got no message: the queue manager offers none for
    // conversion.
    connection_->Get(QueueHandle, md, gmo, 100, {}, {ZKCC_FAILED, 2033});
    const std::string records = NewRecords();
    EXPECT_FALSE(Contains(records, "<DATA_CONV_ON_GET\n")) << records;
    EXPECT_TRUE(Contains(records, AfterHeader("ZKGET", ZKCC_FAILED, 2033, "ZKRC_NO_MSG_AVAILABLE")));

    // Should one be offered all the same, its record shows no data.
    ZkInt hobj = QueueHandle;
    void* pMd = md.data();
    void* pGmo = gmo.data();
    char buffer[100] = {};
    void* pBuffer = buffer;
    ZkInt bufferLength = 100;
    ZkInt dataLength = 0;
    ZkInt* pDataLength = &dataLength;
    ZkInt compCode = ZKCC_FAILED;
    ZkInt reason = 2033;
    connection_->CallAsPassed<ZkGetExitFn>(ZKXF_DATA_CONV_ON_GET, connection_->HconnAddress(), &hobj, &pMd, &pGmo,
                                           &bufferLength, &pBuffer, &pDataLength, &compCode, &reason);
    const std::string offered = NewRecords();
    // Its record ends after the request: no DataLength line and no buffer dump.
    EXPECT_EQ(offered, ConversionHeader() + Lines({"CompCode:2", "Reason:2033"}) + request);

    // Without ShowDataConvOnGet, and for an untraced object, nothing.
    for (const char* parameters : {"ShowDataConvOnGet = no\n", "ShowDataConvOnGet = yes\nTargetQueue = APP.*,p\n"}) {
        SCOPED_TRACE(parameters);
        StartTracing(parameters);
        OpenQueue("APP.QUEUE");
        GetText(QueueHandle, "m");
        EXPECT_FALSE(Contains(NewRecords(), "<DATA_CONV_ON_GET\n"));
    }
}

TEST_P(QueueVerbs, DataConversionNeverStartsANewFile) {
    // The file is made full just before the get's before call, or just
    // before its data conversion: only a before call may switch files, so
    // in the second case the get's records all stay in the first file.
    struct Case {
        ZkInt fullBefore;
        std::size_t filesAfterGet;
    };
    // ZKXF_GET makes the get's own before call switch files, giving two files after the get;
    // ZKXF_DATA_CONV_ON_GET leaves one.
    for (Case c : {Case{ZKXF_GET, 2}, Case{ZKXF_DATA_CONV_ON_GET, 1}}) {
        SCOPED_TRACE(c.fullBefore);
        // Starts without earlier files, so TraceFiles counts only this case's.
        for (const std::string& name : ExitFiles()) {
            std::remove(dir_.File(name).c_str());
        }
        StartTracing("ShowDataConvOnGet = yes\n");
        OpenQueue("APP.QUEUE");
        connection_->SetExitCallHook([this, c](ZkInt exitReason, ZkInt function) {
            if (exitReason == ZKXR_BEFORE && function == c.fullBefore) {
                // A byte count above the maximum marks the file as full at the next check.
                Area()->TraceFileBytes = Area()->ParmValue.MaxFileSize + 1;
            }
        });
        GetText(QueueHandle, "m");
        connection_->SetExitCallHook(nullptr);
        EXPECT_EQ(TraceFiles().size(), c.filesAfterGet);
        // The next put's before call switches files in the second case, so both cases end with
        // two.
        PutText(QueueHandle, "m");
        std::vector<std::string> files = TraceFiles();
        ASSERT_EQ(files.size(), 2u);
        const std::string first = ReadFile(dir_.File(files[0]));
        const std::string second = ReadFile(dir_.File(files[1]));
        const bool getInFirst = c.fullBefore == ZKXF_DATA_CONV_ON_GET;
        EXPECT_EQ(Contains(first, "<DATA_CONV_ON_GET\n"), getInFirst);
        EXPECT_EQ(Contains(second, "<ZKGET\n(AFTER\n"), !getInFirst);
        EXPECT_TRUE(Contains(second, "<ZKPUT\n(BEFORE\n"));
    }
}

TEST_P(QueueVerbs, DataConversionKeepsTheStartTimeOfTheGetInSummaryOnlyMode) {
    StartTracing("ShowSummaryOnly = yes\nShowDataConvOnGet = yes\n");
    OpenQueue("APP.QUEUE");
    const TimeValue marker{1, 2};
    bool kept = false;
    // The marker written at the conversion's before call must still be there at the get's after
    // call, so the conversion does not restart the get's timing.
    connection_->SetExitCallHook([&](ZkInt exitReason, ZkInt function) {
        if (exitReason == ZKXR_BEFORE && function == ZKXF_DATA_CONV_ON_GET) {
            Area()->CallStartTime = marker;
        }
        if (exitReason == ZKXR_AFTER && function == ZKXF_GET) {
            kept = Area()->CallStartTime.Seconds == marker.Seconds &&
                   Area()->CallStartTime.Microseconds == marker.Microseconds;
        }
    });
    GetText(QueueHandle, "m");
    EXPECT_TRUE(kept);
}

// ---- arguments that a real queue manager would refuse ---------------------------------------------

TEST_P(QueueVerbs, NullAddressesAreShownNotFollowed) {
    StartTracing("");
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    void* none = nullptr;
    ZkInt* noHandle = nullptr;

    // Each argument that points to a value is null, and the descriptor's pointer itself is null.
    connection_->CallAsPassed<ZkOpenExitFn>(ZKXF_OPEN, static_cast<ZkInt*>(nullptr), &none,
                                            static_cast<ZkInt*>(nullptr), &noHandle, &compCode, &reason);
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKOPEN", 1) + Lines({"Hconn:(null)"}) + DumpTitle("OD", 0) +
                                Lines({"| ObjectName:", "Options:(null)"}) + AfterHeader("ZKOPEN") +
                                DumpTitle("OD", 0) + Lines({"| ObjectName:", "Hobj:(null)"}));
    // The open had no handle to file an entry under.
    EXPECT_EQ(Area()->HandleListCount, 0);  // no handle to file the entry under

    connection_->CallAsPassed<ZkCloseExitFn>(ZKXF_CLOSE, static_cast<ZkInt*>(nullptr),
                                             static_cast<ZkInt**>(nullptr), static_cast<ZkInt*>(nullptr),
                                             &compCode, &reason);
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKCLOSE", 2) +
                                Lines({"Hconn:(null)", "Hobj:(null)", "| ObjectName:(unknown)", "Options:(null)"}) +
                                AfterHeader("ZKCLOSE") + Lines({"Hobj:(null)"}));

    const std::string nullPut = Lines({"Hconn:(null)", "Hobj:(null)", "| ObjectName:(unknown)"}) +
                                DumpTitle("MD", 0) + DumpTitle("PMO", 0) + Lines({"BufferLength:(null)"}) +
                                DumpTitle("Buffer", 0);
    // Here the descriptor, options and buffer pointers are themselves null.
    connection_->CallAsPassed<ZkPutExitFn>(ZKXF_PUT, static_cast<ZkInt*>(nullptr), static_cast<ZkInt*>(nullptr),
                                           static_cast<void**>(nullptr), static_cast<void**>(nullptr),
                                           static_cast<ZkInt*>(nullptr), static_cast<void**>(nullptr), &compCode,
                                           &reason);
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKPUT", 3) + nullPut + AfterHeader("ZKPUT") + DumpTitle("MD", 0) +
                                DumpTitle("PMO", 0));
    // Here they point to null addresses; the records are the same as for the null pointers.
    connection_->CallAsPassed<ZkPutExitFn>(ZKXF_PUT, static_cast<ZkInt*>(nullptr), static_cast<ZkInt*>(nullptr),
                                           &none, &none, static_cast<ZkInt*>(nullptr), &none, &compCode, &reason);
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKPUT", 4) + nullPut + AfterHeader("ZKPUT") + DumpTitle("MD", 0) +
                                DumpTitle("PMO", 0));

    ZkInt bufferLength = 10;
    connection_->CallAsPassed<ZkPut1ExitFn>(ZKXF_PUT1, connection_->HconnAddress(), &none, &none, &none,
                                            &bufferLength, &none, &compCode, &reason);
    const std::string put1 = DumpTitle("OD", 0) + Lines({"| ObjectName:"}) + DumpTitle("MD", 0) + DumpTitle("PMO", 0);
    // The buffer title shows the length 10 as passed although its address is null.
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKPUT1", 5) + Lines({HconnLine}) + put1 + Lines({"BufferLength:10"}) +
                                DumpTitle("Buffer", 10) + AfterHeader("ZKPUT1") + put1);

    ZkInt hobj = QueueHandle;
    connection_->CallAsPassed<ZkGetExitFn>(ZKXF_GET, connection_->HconnAddress(), &hobj, &none, &none,
                                           &bufferLength, &none, static_cast<ZkInt**>(nullptr), &compCode,
                                           &reason);
    // The data length's address is null, so its line shows "(null)" and the buffer only a title.
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKGET", 6) +
                                Lines({HconnLine, HobjLine, "| ObjectName:(unknown)"}) + DumpTitle("MD", 0) +
                                DumpTitle("GMO", 0) + Lines({"BufferLength:10"}) + AfterHeader("ZKGET") +
                                DumpTitle("MD", 0) + DumpTitle("GMO", 0) + Lines({"DataLength:(null)"}) +
                                DumpTitle("Buffer", 0));

    ZkInt* noInts = nullptr;
    char* noChars = nullptr;
    // The set call shares the inquire call's signature, so one loop sends both.
    for (ZkInt function : {ZKXF_INQ, ZKXF_SET}) {
        connection_->CallAsPassed<ZkInqExitFn>(function, static_cast<ZkInt*>(nullptr), static_cast<ZkInt*>(nullptr),
                                               static_cast<ZkInt*>(nullptr), &noInts, static_cast<ZkInt*>(nullptr),
                                               static_cast<ZkInt**>(nullptr), static_cast<ZkInt*>(nullptr),
                                               &noChars, &compCode, &reason);
    }
    const std::string objectLines = Lines({"Hconn:(null)", "Hobj:(null)", "| ObjectName:(unknown)"});
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKINQ", 7) + objectLines + Lines({"SelectorCount:(null)"}) +
                                DumpTitle("Selectors", 0) + Lines({"IntAttrCount:(null)", "CharAttrLength:(null)"}) +
                                AfterHeader("ZKINQ") + DumpTitle("IntAttrs", 0) + DumpTitle("CharAttrs", 0) +
                                BeforeHeader("ZKSET", 8) + objectLines + Lines({"SelectorCount:(null)"}) +
                                DumpTitle("Selectors", 0) + Lines({"IntAttrCount:(null)"}) +
                                DumpTitle("IntAttrs", 0) + Lines({"CharAttrLength:(null)"}) +
                                DumpTitle("CharAttrs", 0) + AfterHeader("ZKSET"));
    // All eight calls count in the total row although none had valid arguments.
    EXPECT_EQ(Area()->SummaryCounters[RowTotal].Cumulative.Total, 8u);
    EXPECT_TRUE(connection_->Violations().empty());
}

TEST_P(QueueVerbs, LengthsThatDoNotFitTheDataDumpNothing) {
    StartTracing("");
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    Bytes md = zksim::MakeMsgDesc();
    Bytes pmo = zksim::MakePutOptions();
    Bytes gmo = zksim::MakeGetOptions();
    void* pMd = md.data();
    void* pPmo = pmo.data();
    void* pGmo = gmo.data();
    char data[8] = "message";
    void* pData = data;
    ZkInt hobj = QueueHandle;

    ZkInt negative = -5;
    connection_->CallAsPassed<ZkPutExitFn>(ZKXF_PUT, connection_->HconnAddress(), &hobj, &pMd, &pPmo, &negative,
                                           &pData, &compCode, &reason);
    // A negative buffer length dumps only a title with length 0.
    EXPECT_TRUE(Contains(NewRecords(), Lines({"BufferLength:-5"}) + DumpTitle("Buffer", 0) + "-\n"));

    // A data length below 0, or above the buffer length: never more than
    // the buffer.
    ZkInt bufferLength = 7;
    for (ZkInt length : {-3, 100}) {
        SCOPED_TRACE(length);
        ZkInt dataLength = length;
        ZkInt* pDataLength = &dataLength;
        connection_->CallAsPassed<ZkGetExitFn>(ZKXF_GET, connection_->HconnAddress(), &hobj, &pMd, &pGmo,
                                               &bufferLength, &pData, &pDataLength, &compCode, &reason);
        // A negative data length dumps only a title; 100 is above the buffer length 7, so 7 bytes
        // are dumped.
        const std::string shown = length < 0 ? DumpTitle("Buffer", 0) : Dump("Buffer", data, 7);
        EXPECT_TRUE(Contains(NewRecords(), Dump("GMO", gmo) + Lines({"DataLength:" + std::to_string(length)}) + shown));
    }

    // Counts below 0, and one whose bytes do not fit 32 bits.
    ZkInt selectors[1] = {13};
    ZkInt* pSelectors = selectors;
    // 0x40000001 selectors of 4 bytes need 0x100000004 bytes, which does not fit 32 bits, so
    // nothing is read; the line shows the value as passed, 1073741825.
    ZkInt huge = 0x40000001;
    ZkInt minusOne = -1;
    ZkInt minusSeven = -7;
    ZkInt* noInts = nullptr;
    char* noChars = nullptr;
    connection_->CallAsPassed<ZkInqExitFn>(ZKXF_SET, connection_->HconnAddress(), &hobj, &huge, &pSelectors,
                                           &minusOne, &noInts, &minusSeven, &noChars, &compCode, &reason);
    EXPECT_TRUE(Contains(NewRecords(), Lines({"SelectorCount:1073741825"}) + DumpTitle("Selectors", 0) +
                                           Lines({"IntAttrCount:-1"}) + DumpTitle("IntAttrs", 0) +
                                           Lines({"CharAttrLength:-7"}) + DumpTitle("CharAttrs", 0)));
    EXPECT_TRUE(connection_->Violations().empty());
}

// The counts and lengths that size a read of the application's memory are
// followed up to their limits: at the limit (with arrays of that size)
// everything is dumped; one above it the labelled line shows the value as
// passed and nothing is read, even the arrays that the other counts size
// are (under AddressSanitizer a read one element too far fails).
void CheckCountLimits(QueueVerbs& test, bool parsed) {
    {
        test.StartTracing(parsed ? "ShowParsedData = yes\n" : "");
        auto& connection_ = test.Connection();
        ZkInt compCode = ZKCC_OK;
        ZkInt reason = ZKRC_NONE;
        ZkInt hobj = QueueHandle;
        // The arrays hold exactly 256 integers and 1,048,576 characters, the limits, so any read
        // past a limit leaves the array.
        Bytes selectors = Ints(std::vector<ZkInt>(256, 13));
        Bytes ints = Ints(std::vector<ZkInt>(256, 7));
        std::string chars(1048576, 'A');
        struct Case {
            const char* name;
            ZkInt selectorCount;
            ZkInt intAttrCount;
            ZkInt charAttrLength;
        };
        const Case cases[] = {
            {"at the limits", 256, 256, 1048576},
            {"selectors one above", 257, 256, 1048576},
            {"integer attributes one above", 256, 257, 1048576},
            {"character attributes one above", 256, 256, 1048577},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ZkInt* pSelectors = reinterpret_cast<ZkInt*>(selectors.data());
            ZkInt* pInts = reinterpret_cast<ZkInt*>(ints.data());
            char* pChars = chars.data();
            ZkInt selectorCount = c.selectorCount;
            ZkInt intAttrCount = c.intAttrCount;
            ZkInt charAttrLength = c.charAttrLength;
            // Each dump depends only on its own count: at or below its limit the whole array is
            // dumped, above it only a title with length 0.
            const std::string selectorLines =
                Lines({"SelectorCount:" + std::to_string(c.selectorCount)}) +
                (c.selectorCount <= 256 ? Dump("Selectors", selectors) : DumpTitle("Selectors", 0));
            const std::string intDump = c.intAttrCount <= 256 ? Dump("IntAttrs", ints) : DumpTitle("IntAttrs", 0);
            const std::string charDump =
                c.charAttrLength <= 1048576 ? Dump("CharAttrs", chars) : DumpTitle("CharAttrs", 0);
            const std::string intLine = Lines({"IntAttrCount:" + std::to_string(c.intAttrCount)});
            const std::string charLine = Lines({"CharAttrLength:" + std::to_string(c.charAttrLength)});
            for (ZkInt function : {ZKXF_INQ, ZKXF_SET}) {
                connection_->CallAsPassed<ZkInqExitFn>(function, connection_->HconnAddress(), &hobj, &selectorCount,
                                                       &pSelectors, &intAttrCount, &pInts, &charAttrLength, &pChars,
                                                       &compCode, &reason);
            }
            const std::string records = test.NewRecords();
            // With the parsed displays the records are not compared; the test relies on the
            // absence of violations and of reads past the arrays.
            if (!parsed) {
                // The inquire's before record shows the counts but dumps only the selectors.
                EXPECT_TRUE(Contains(records, selectorLines + intLine + charLine + AfterHeader("ZKINQ")));
                // Its after record dumps the attributes it returned.
                EXPECT_TRUE(Contains(records, AfterHeader("ZKINQ") + intDump + charDump));
                // The set's before record dumps everything it passes.
                EXPECT_TRUE(Contains(records, selectorLines + intLine + intDump + charLine + charDump +
                                                  AfterHeader("ZKSET")));
            }
        }
        EXPECT_TRUE(connection_->Violations().empty());
    }
}

TEST_P(QueueVerbs, CountsAreFollowedUpToTheirLimitsOnly) {
    CheckCountLimits(*this, false);
}

TEST_P(QueueVerbs, CountsAboveTheirLimitsAreNotReadForTheParsedDisplays) {
    CheckCountLimits(*this, true);
}

// A message buffer is read up to 104,857,600 bytes: at that length the
// data is dumped (here up to ShowMaxDataLengthPut), one byte more and
// nothing is read, not even the leading bytes that the setting allows.
TEST_P(QueueVerbs, MessageLengthIsFollowedUpToItsLimitOnly) {
    StartTracing("ShowMaxDataLengthPut = 16\nShowParsedMsgContent = yes\n");
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    ZkInt hobj = QueueHandle;
    Bytes md = zksim::MakeMsgDesc();
    Bytes pmo = zksim::MakePutOptions();
    void* pMd = md.data();
    void* pPmo = pmo.data();

    // 104,857,600 bytes is exactly 100 times 1,048,576; only the first 16 are dumped under
    // ShowMaxDataLengthPut.
    std::vector<char> large(104857600, 'x');
    void* pLarge = large.data();
    ZkInt atLimit = 104857600;
    connection_->CallAsPassed<ZkPutExitFn>(ZKXF_PUT, connection_->HconnAddress(), &hobj, &pMd, &pPmo, &atLimit,
                                           &pLarge, &compCode, &reason);
    EXPECT_TRUE(Contains(NewRecords(), Lines({"BufferLength:104857600"}) + Dump("Buffer", std::string(16, 'x')) +
                                           Lines({"  (Shown only leading 16 byte(s) ...)"})));
    // Releases the large buffer before the next call.
    large.clear();
    large.shrink_to_fit();

    char small[8] = "message";
    void* pSmall = small;
    ZkInt aboveLimit = 104857601;
    // The small buffer holds only 8 bytes, so a read of any length above the limit would leave it.
    connection_->CallAsPassed<ZkPutExitFn>(ZKXF_PUT, connection_->HconnAddress(), &hobj, &pMd, &pPmo, &aboveLimit,
                                           &pSmall, &compCode, &reason);
    EXPECT_TRUE(Contains(NewRecords(), Lines({"BufferLength:104857601"}) + DumpTitle("Buffer", 0) + "-\n"));
    EXPECT_TRUE(connection_->Violations().empty());
}

// A variable-length string is read up to 1,048,576 bytes. One whose stated
// length is above that is neither dumped nor shown: its few real bytes end
// at an unreadable page, so that reading any byte past them would fail.
TEST_P(QueueVerbs, VariableStringAboveItsLimitIsNotReadForTheDisplay) {
    StartTracing("ShowParsedData = yes\n");
    const std::string topic = "/sports";
    jwtest::GuardedBytes text(topic.data(), topic.size());
    struct Case {
        const char* name;
        ZkInt bufSize;
        ZkInt length;
    };
    const Case cases[] = {
        {"VSLength one above", 0, 1048577},
        {"VSBufSize one above", 1048577, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An object descriptor of type 8 and version 4 with an empty name; only its variable
        // string is filled in.
        Bytes od = zksim::MakeObjectDesc("", 8, 4);
        unsigned char* charv = od.data() + ObjectStringOffset;
        ZkSetPointer(charv, ZkCharv::VSPtr, text.Data());
        ZkSetInt32(charv, ZkCharv::VSBufSize, c.bufSize);
        ZkSetInt32(charv, ZkCharv::VSLength, c.length);
        connection_->Open(od, 0x20, QueueHandle);
        const std::string records = NewRecords();
        // In both cases the dump title names 1048577, the value above the limit, and no string
        // value is displayed.
        EXPECT_TRUE(Contains(records, DumpTitle("Variable-ObjectString", 1048577) + "Variable-SelectionString:"))
            << records;
        EXPECT_TRUE(Contains(records, "|>   VSCCSID                : 0 (default / queue_manager)\n|> SelectionString"))
            << records;
        EXPECT_FALSE(Contains(records, "Value (in string)")) << records;
    }
    EXPECT_TRUE(connection_->Violations().empty());
}

// Object and response records of an object descriptor: up to 65,535 of
// them are dumped; one more and none is read.
TEST_P(QueueVerbs, RecordCountIsFollowedUpToItsLimitOnly) {
    StartTracing("");
    for (ZkInt recsPresent : {65535, 65536}) {
        SCOPED_TRACE(recsPresent);
        Bytes od = zksim::MakeObjectDesc("Q1", 1, 2);
        const std::size_t odLength = od.size();
        // The buffer always holds 65,535 records of each kind, so the 65,536 case would read past
        // it if the count were followed.
        od.resize(odLength + 65535 * ZkOd::ObjectRecordLength + 65535 * ZkResponseRecordLength, 0);
        ZkSetInt32(od.data(), ZkOd::RecsPresent, recsPresent);
        // Both record arrays follow the descriptor, the response records after all the object
        // records.
        ZkSetInt32(od.data(), ZkOd::ObjectRecOffset, static_cast<ZkInt>(odLength));
        ZkSetInt32(od.data(), ZkOd::ResponseRecOffset,
                   static_cast<ZkInt>(odLength + 65535 * ZkOd::ObjectRecordLength));
        connection_->Open(od, 0x2011, QueueHandle);
        const std::string records = NewRecords();
        const std::size_t objectTitles = Occurrences(records, "OD->OR:(");
        const std::size_t responseTitles = Occurrences(records, "OD->RR:(");
        // At the limit each kind is dumped in the before and in the after record; above it none.
        EXPECT_EQ(objectTitles, recsPresent <= 65535 ? 2u : 0u);  // before and after
        EXPECT_EQ(responseTitles, recsPresent <= 65535 ? 2u : 0u);
        EXPECT_TRUE(Contains(records, DumpTitle("OD->OR", 65535 * ZkOd::ObjectRecordLength)) ||
                    recsPresent > 65535);
    }
    EXPECT_TRUE(connection_->Violations().empty());
}

// ---- update requests ---------------------------------------------------------------------------

TEST_P(QueueVerbs, UpdateRequestsAreLookedForEveryIntervalInBeforeCalls) {
    struct Case {
        int interval;
        long lastLookAgo;
        bool acted;
    };
    // The look happens once the last look is at least the interval ago: 10 seconds is too soon, 30
    // and 31 are due. An interval of 0 or below never looks.
    for (Case c : {Case{30, 10, false}, Case{30, 30, true}, Case{30, 31, true}, Case{0, 1000, false},
                   Case{-5, 1000, false}}) {
        SCOPED_TRACE(std::to_string(c.interval) + " " + std::to_string(c.lastLookAgo));
        // Removes earlier files, so an older request or trace file cannot decide the case.
        for (const std::string& name : ExitFiles()) {
            std::remove(dir_.File(name).c_str());
        }
        StartTracing("CheckUpdateRequestInterval = " + std::to_string(c.interval) + "\n");
        // Dated 100 seconds ahead, the request is newer than any seen so far.
        WriteRequestFile(dir_.File("signal_all_all.set"), 10, 100);  // disable
        Area()->LastUpdateCheckTime = std::time(nullptr) - c.lastLookAgo;
        PutText(QueueHandle, "m");
        // Acting on the disable request turns tracing off and closes the trace file.
        EXPECT_EQ(Area()->TraceActiveFlag, c.acted ? 0 : 1);
        EXPECT_EQ(OpenTracePath().empty(), c.acted);
    }
}

TEST_P(QueueVerbs, UpdateRequestsActAtTheNextBeforeCall) {
    StartTracing("CheckUpdateRequestInterval = 30\n");
    WriteRequestFile(dir_.File("signal_all_all.set"), 10, 100);  // disable
    // Due at the put's after call: not looked for there.
    connection_->SetExitCallHook([this](ZkInt exitReason, ZkInt) {
        if (exitReason == ZKXR_AFTER) {
            Area()->LastUpdateCheckTime = std::time(nullptr) - 60;
        }
    });
    PutText(QueueHandle, "written");
    connection_->SetExitCallHook(nullptr);
    EXPECT_TRUE(Contains(NewRecords(), "<ZKPUT\n(AFTER\n"));
    EXPECT_EQ(Area()->TraceActiveFlag, 1);

    // The next before call acts: the file is closed, the call not written.
    PutText(QueueHandle, "not written");
    EXPECT_EQ(Area()->TraceActiveFlag, 0);
    EXPECT_EQ(OpenTracePath(), "");
    std::string disabled;
    for (const std::string& name : TraceFiles()) {
        // Closed trace files end in ".f"; the disabled one is the last such name listed.
        if (name.size() > 2 && name.compare(name.size() - 2, 2, ".f") == 0) {
            disabled = jwtest::MaskTimes(ReadFile(dir_.File(name)));
        }
    }
    EXPECT_TRUE(Contains(disabled, "|  *** Disabled ***  [TIME]\n|\n")) << disabled;
    // The call during which tracing was disabled is not written to the closed file.
    EXPECT_FALSE(Contains(disabled, "|--- Seq # : 2 "));

    // While tracing is off the before calls still look, so an enable
    // request turns tracing on at that very call.
    WriteRequestFile(dir_.File("signal_all_all.set"), 20, 200);
    Area()->LastUpdateCheckTime = std::time(nullptr) - 60;
    PutText(QueueHandle, "written again");
    EXPECT_EQ(Area()->TraceActiveFlag, 1);
    // Tracing starts a new file, so it is read from its start.
    mark_ = 0;
    const std::string enabled = NewRecords();
    EXPECT_TRUE(Contains(enabled, "|  *** Enabled ***  [TIME]\n|\n")) << enabled;
    // The call that turns tracing on is written in full, with sequence 2.
    EXPECT_TRUE(Contains(enabled, "-\n|--- Seq # : 2 ---"));
    EXPECT_TRUE(Contains(enabled, Dump("Buffer", std::string("written again"))));
    EXPECT_TRUE(Contains(enabled, "<ZKPUT\n(AFTER\n"));
}

// ---- debug records -------------------------------------------------------------------------------

TEST_P(QueueVerbs, DebugRecordsTellHowEachFunctionReturned) {
    struct Case {
        const char* parameters;
        std::vector<std::string> values;
    };
    // Each case lists lines that must appear in the debug file; the file may hold more, and their
    // order is not checked.
    const Case cases[] = {
        {"ShowDataConvOnGet = yes\n",
         {"OpenBefore return 4", "OpenAfter return 4", "PutBefore return 4", "PutAfter return 4",
          "GetBefore return 5", "GetAfter return 4", "CloseBefore return 3", "CloseAfter return 4"}},
        {"TargetQueue = OTHER\n",
         {"OpenBefore return 2", "OpenAfter return 2", "PutBefore return 2", "PutAfter return 2",
          "GetBefore return 2", "GetBefore return 3", "GetAfter return 2", "CloseBefore return 2"}},
        {"ShowSummaryOnly = yes\nShowDataConvOnGet = yes\n",
         {"PutBefore return 3", "PutAfter return 3", "GetBefore return 4", "CloseBefore return 3",
          "CloseAfter return 3"}},
        {"ExecFlag = no\n", {"PutBefore return 1", "PutAfter return 1", "GetBefore return 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        // Removes earlier files, so DebugText finds this case's debug file.
        for (const std::string& name : ExitFiles()) {
            std::remove(dir_.File(name).c_str());
        }
        // Loads the debug entry point, which writes the debug file.
        StartTracing(c.parameters, "jwEntryDebug");
        OpenQueue("APP.QUEUE");
        PutText(QueueHandle, "m");
        GetText(QueueHandle, "m");
        connection_->Close(QueueHandle, 0);
        const std::string debug = DebugText();
        for (const std::string& value : c.values) {
            EXPECT_TRUE(Contains(debug, "\tFunction :\t" + value + "\n")) << value;
        }
    }
}

// Runs every test once for each built variant, named after it.
INSTANTIATE_TEST_SUITE_P(Variants, QueueVerbs, ::testing::ValuesIn(apitest::BuiltVariants()), apitest::VariantName);

}  // namespace
