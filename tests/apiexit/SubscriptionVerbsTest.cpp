// The subscription, status and callback verbs (ZKSTAT, ZKSUB, ZKSUBRQ,
// ZKCTL, ZKCB and the consumer callback) traced through zksim, for every
// build variant: their records before and after the call in full and in
// summary-only mode, the dumps of their structures by version, the
// subscription's entry in the queue handle list and its topic name, the
// callback's names by alias and its result from the callback context, null
// arguments and the debug records. zksim checks that no call's argument is
// changed.
#include <gtest/gtest.h>

#include "QueueTraceSupport.h"
#include "zkStructures.h"
#include "zksim_v7.h"

using jwtest::ReadFile;
using queuetest::AfterHeader;
using queuetest::BeforeHeader;
using queuetest::Dump;
using queuetest::DumpTitle;
using queuetest::Lines;
using queuetest::SummaryLine;
using zksim::Bytes;
using zksim::Result;

namespace {

// The handles the simulated connection returns: the alias queue's Hobj from OpenAlias, the managed
// queue's Hobj from ZKSUB, and the Hsub that the handle list names by topic. The records show them
// as 0x00000102, 0x00000201 and 0x00000301.
constexpr ZkInt AliasHandle = 0x0102;
constexpr ZkInt ManagedHandle = 0x0201;
constexpr ZkInt SubHandle = 0x0301;

// The connection-handle line that every BEFORE record of a connection-level verb starts with.
const std::string HconnLine = "Hconn:0x01000001";
// A bar followed by 34 asterisks, which frames the lines of the unknown-version notice built by
// Notice.
const std::string Stars = "|" + std::string(34, '*');

// For each row whose Version is at most the requested version, the row's length replaces the
// previous one, so the last such row wins. Row 0 is the fallback when the version is below every
// row. With rows for versions 1 and 2 in that order, version 3 gets row 2's length, which is how
// an unknown newer version is still dumped. kZk64Bit picks the 64-bit or 32-bit column.
std::size_t Length(const ZkVersionLength* rows, std::size_t count, ZkInt version) {
    std::size_t length = kZk64Bit ? rows[0].Length64 : rows[0].Length32;
    for (std::size_t i = 0; i < count; ++i) {
        if (version >= rows[i].Version) {
            length = kZk64Bit ? rows[i].Length64 : rows[i].Length32;
        }
    }
    return length;
}

// Takes the row count from the array's size. Without a version, it gives the version-1 length that
// the descriptor dumps here use.
template <std::size_t N>
std::size_t Length(const ZkVersionLength (&rows)[N], ZkInt version = 1) {
    return Length(rows, N, version);
}

using jwtest::Contains;

// The dump of a subscription descriptor and its five strings, of which
// only ObjectString (zero-terminated) is set.
std::string SubDescDumps(const Bytes& sd, const std::string& objectString) {
    // The SD is always dumped at its version-1 length. ObjectString is dumped with its terminating
    // zero byte, because the string's length is not given and the dump covers the zero. An empty
    // object string gives only a zero-length title.
    std::string text = Dump("SD", sd.data(), Length(ZkSd::Lengths));
    text += objectString.empty() ? DumpTitle("Variable-ObjectString", 0)
                                 : Dump("Variable-ObjectString", objectString + std::string(1, '\0'));
    // The other four variable strings are never set by zksim::MakeSubDesc here, so each appears
    // only as a zero-length title, in this fixed order.
    for (const char* name : {"SubName", "SubUserData", "SelectionString", "ResObjectString"}) {
        text += DumpTitle(std::string("Variable-") + name, 0);
    }
    return text;
}

// The counts of a call summary row: success and info, no warning or
// failure.
std::string RowStart(const std::string& verb, unsigned success, unsigned info) {
    // The format gives "|  " (3 characters), the verb padded to 11, then five 8-wide columns each
    // led by a space (45 characters): 59 characters in all. The test below compares exactly that
    // prefix of a summary row. The columns are success, info, warning, failure and their total,
    // with warning and failure fixed at 0.
    char text[96];
    std::snprintf(text, sizeof text, "|  %-11s %8u %8u %8u %8u %8u", verb.c_str(), success, info, 0u, 0u,
                  success + info);
    return text;
}

// Three lines: the stars, then for example "|* Unknown : ZKSTS version 3", then the stars again.
// The same block appears before the dump in both the BEFORE and AFTER records.
std::string Notice(const std::string& structure, ZkInt version) {
    return Lines({Stars, "|* Unknown : " + structure + " version " + std::to_string(version), Stars});
}

// The fixture for every test below, run once per built variant. It adds helpers that drive the
// fixture's connection_ through the verbs whose records are checked.
class SubscriptionVerbs : public queuetest::QueueTraceTest {
protected:
    // Opens the queue under the alias name; the simulator reports `resolved` as its real name and
    // returns AliasHandle. Later ZKCB and callback records show both names for that handle.
    void OpenAlias(const std::string& alias, const std::string& resolved) {
        Bytes od = zksim::MakeObjectDesc(alias, 1, 1);
        connection_->Open(od, 0x2, AliasHandle, {}, resolved);
    }
    // Options 0x22 are displayed as CREATE / MANAGED in the parsed test below. The simulator hands
    // back ManagedHandle and SubHandle, and `result` sets the call's completion code and reason.
    void Subscribe(const std::string& objectName, const std::string& topic, const Result& result = {}) {
        Bytes sd = zksim::MakeSubDesc(objectName, topic, 0x22);
        connection_->Sub(sd, ManagedHandle, SubHandle, result);
    }
    // Action 1 appears in the records as "Action:0x00000001", parsed as PUBLICATION.
    void Request(ZkInt hsub) {
        Bytes sro = zksim::MakeSubRqOptions();
        connection_->Subrq(hsub, 1, sro);
    }
    // A message delivered to the consumer from the queue resolvedQueue.
    void Deliver(const std::string& resolvedQueue, const std::string& text, const Result& result = {}) {
        // The GMO's 48-character ResolvedQName carries the delivering queue's name. The context
        // carries AliasHandle, so the trace can compare the two names.
        Bytes md = zksim::MakeMsgDesc();
        Bytes gmo = zksim::MakeGetOptions(4, 0, 0);
        ZkSetChars(gmo.data(), ZkGmo::ResolvedQName, resolvedQueue.c_str(), 48);
        Bytes buffer = zksim::MakeText(text);
        zksim::CallbackCall call;
        call.Hobj = AliasHandle;
        call.CompCode = result.CompCode;
        call.Reason = result.Reason;
        // Data and buffer lengths both equal the text size, so the whole message fits and the
        // Buffer dump covers it all.
        call.DataLength = static_cast<ZkInt>(text.size());
        call.BufferLength = static_cast<ZkInt>(text.size());
        Bytes context = zksim::MakeCallbackContext(call);
        connection_->Callback(&md, &gmo, &buffer, context);
    }
    std::string DebugText() const {
        // Returns the first exit file whose name starts with the debug prefix (rfind at position 0
        // is a prefix test), or an empty string if tracing made none.
        for (const std::string& name : ExitFiles()) {
            if (name.rfind("jw_apiexit_debug_", 0) == 0) {
                return ReadFile(dir_.File(name));
            }
        }
        return "";
    }
    // The "| ObjectName:" and "| (real name):" lines of a text.
    static std::string NameLines(const std::string& text) {
        // Keeps these name lines in their original order, each ending with a newline. This lets a
        // test check name resolution without rebuilding every dump around it.
        std::string names;
        for (const std::string& line : jwtest::SplitLines(text)) {
            if (line.rfind("| ObjectName:", 0) == 0 || line.rfind("| (real name):", 0) == 0) {
                names += line + "\n";
            }
        }
        return names;
    }
};

// ---- ZKSTAT ----------------------------------------------------------------------------------

TEST_P(SubscriptionVerbs, StatusIsDumpedWithTheLengthOfItsVersion) {
    struct Case {
        ZkInt version;
        bool strings;
        bool notice;
    };
    // Version 1 has no variable strings. Version 2 adds ObjectString and SubName. Version 3 is
    // unknown: it is dumped at version 2's length with a notice.
    const Case cases[] = {{1, false, false}, {2, true, false}, {3, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Removes the previous case's files so that the error-file check sees only this case's
        // output.
        for (const std::string& name : ExitFiles()) {
            std::remove(dir_.File(name).c_str());
        }
        StartTracing("");
        Bytes status = zksim::MakeStatus(c.version);
        const std::size_t length = Length(ZkSts::Lengths, c.version);
        ASSERT_EQ(status.size(), length);
        if (c.strings) {
            zksim::SetCharvText(status, ZkSts::ObjectString, "/sports", false);
        }
        // `filled` is what the simulator writes back into the status as the call's output.
        // Resetting PutSuccessCount gives the expected BEFORE image, so the two dumps differ only
        // in that count (4 after, 0 before).
        Bytes filled = status;
        ZkSetInt32(filled.data(), ZkSts::PutSuccessCount, 4);
        connection_->Stat(1, status, {}, &filled);
        const std::string notice = c.notice ? Notice("ZKSTS", c.version) : "";
        const std::string strings =
            c.strings ? Dump("Variable-ObjectString", std::string("/sports")) + DumpTitle("Variable-SubName", 0) : "";
        Bytes before = filled;
        ZkSetInt32(before.data(), ZkSts::PutSuccessCount, 0);
        EXPECT_EQ(NewRecords(), BeforeHeader("ZKSTAT", 1) + Lines({HconnLine, "Type:0x00000001"}) + notice +
                                    Dump("STS", before.data(), length) + strings + AfterHeader("ZKSTAT") + notice +
                                    Dump("STS", filled.data(), length) + strings);
        // Only the unknown version writes its structure name to the error file.
        EXPECT_EQ(Contains(ErrorFileText(), "ZKSTS"), c.notice);
        EXPECT_TRUE(connection_->Violations().empty());
    }
}

// ---- ZKSUB and ZKSUBRQ -------------------------------------------------------------------------

TEST_P(SubscriptionVerbs, SubscriptionIsNamedByItsTopic) {
    StartTracing("");
    Bytes sd = zksim::MakeSubDesc("SPORTS", "/football", 0x22);
    // A copy kept for the BEFORE dump, since the AFTER dump uses `sd` as the call left it.
    const Bytes passed = sd;
    connection_->Sub(sd, ManagedHandle, SubHandle);
    // The subscription's name is "(topic) ", the object name, a space and the topic string. Before
    // the call, the Hobj is 0 and its name is "(null)"; after, the managed Hobj has an empty
    // ObjectName line.
    const std::string topic = "(topic) SPORTS /football";
    EXPECT_EQ(NewRecords(),
              BeforeHeader("ZKSUB", 1) + Lines({HconnLine}) + SubDescDumps(passed, "/football") +
                  Lines({"Hobj:0x00000000", "| ObjectName:(null)"}) + AfterHeader("ZKSUB") +
                  SubDescDumps(sd, "/football") +
                  Lines({"Hobj:0x00000201", "| ObjectName:", "Hsub:0x00000301", "| (real name):" + topic}));
    // A successful ZKSUB adds exactly one handle-list entry, for the Hsub.
    EXPECT_EQ(Area()->HandleListCount, 1);

    Bytes sro = zksim::MakeSubRqOptions(0x2000);
    connection_->Subrq(SubHandle, 1, sro);
    // ZKSUBRQ looks up the Hsub in the handle list to print the topic name that ZKSUB stored.
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKSUBRQ", 2) +
                                Lines({HconnLine, "Hsub:0x00000301", "| (real name):" + topic, "Action:0x00000001"}) +
                                Dump("SRO", sro) + AfterHeader("ZKSUBRQ") + Dump("SRO", sro));

    // A ZKCLOSE of the subscription handle removes its entry.
    connection_->Close(SubHandle, 0x8);
    // Discards the ZKCLOSE records so that the next check reads only the ZKSUBRQ that follows.
    SkipRecords();
    Request(SubHandle);
    // Once the entry is gone, the same Hsub resolves to "(unknown)".
    EXPECT_TRUE(Contains(NewRecords(), "Hsub:0x00000301\n| (real name):(unknown)\n"));
    EXPECT_TRUE(connection_->Violations().empty());
}

TEST_P(SubscriptionVerbs, TopicTextIsCutToTheWidthOfAName) {
    const std::string longTopic = "/football/premier-league/results/2012";
    StartTracing("");
    Subscribe("SPORTS", longTopic);
    SkipRecords();
    Request(SubHandle);
    // "(topic) SPORTS " is 15 characters and the topic is 37, so the name is 52 characters. It is
    // cut to 46 and ".." is appended, giving 48 characters, the width of a name.
    const std::string text = ("(topic) SPORTS " + longTopic).substr(0, 46) + "..";
    EXPECT_EQ(NameLines(NewRecords()), "| (real name):" + text + "\n");
}

TEST_P(SubscriptionVerbs, FailedSubscriptionLeavesNoHandleEntry) {
    StartTracing("");
    // A failed subscription adds no entry. Its AFTER record shows the completion code 2 and the
    // reason both as a number and by name.
    Subscribe("SPORTS", "/football", {ZKCC_FAILED, 2085});
    EXPECT_EQ(Area()->HandleListCount, 0);
    const std::string records = NewRecords();
    EXPECT_TRUE(Contains(records, "CompCode:2\nReason:2085\n| Reason:ZKRC_UNKNOWN_OBJECT_NAME\n")) << records;
    // A warning still adds the entry: only a failure leaves the list unchanged.
    Subscribe("SPORTS", "/football", {ZKCC_WARNING, 2079});
    EXPECT_EQ(Area()->HandleListCount, 1);
}

TEST_P(SubscriptionVerbs, HandleListIsKeptWhileNothingIsWritten) {
    for (bool fatal : {false, true}) {
        SCOPED_TRACE(fatal ? "fatal error" : "tracing off");
        StartTracing("");
        // Each pass silences the trace a different way. TraceActiveFlag silences it at 0 and
        // FatalErrorFlag at 1, so `quiet` holds the silencing value and 1 - quiet restores output.
        std::uint8_t& flag = fatal ? Area()->FatalErrorFlag : Area()->TraceActiveFlag;
        const std::uint8_t quiet = fatal ? 1 : 0;
        flag = quiet;
        Subscribe("SPORTS", "/tennis");
        EXPECT_EQ(NewRecords(), "");
        // The entry is added even though no record is written, so a later call can still name the
        // subscription.
        EXPECT_EQ(Area()->HandleListCount, 1);
        flag = 1 - quiet;
        Request(SubHandle);
        EXPECT_EQ(NameLines(NewRecords()), "| (real name):(topic) SPORTS /tennis\n");
    }
}

TEST_P(SubscriptionVerbs, ParsedDisplaysFollowTheirLinesAndDumps) {
    // ShowParsedData adds "|>" lines that decode each field. They follow the line or dump they
    // describe, in both the BEFORE and AFTER records.
    StartTracing("ShowParsedData = yes\n");
    Subscribe("SPORTS", "/football");
    SkipRecords();
    Bytes sro = zksim::MakeSubRqOptions();
    connection_->Subrq(SubHandle, 1, sro);
    const std::string sroLines = Dump("SRO", sro) + Lines({"|> Version                  : 1",
                                                           "|> Options                  : (none)",
                                                           "|> NumPubs                  : 0"});
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKSUBRQ", 2) +
                                Lines({HconnLine, "Hsub:0x00000301", "| (real name):(topic) SPORTS /football",
                                       "Action:0x00000001", "|> Action                   : PUBLICATION"}) +
                                sroLines + AfterHeader("ZKSUBRQ") + sroLines);
    Bytes status = zksim::MakeStatus(1);
    connection_->Stat(2, status);
    // A type of 2 is decoded as RECONNECTION_ERROR, and the decoded line sits between the raw Type
    // line and the STS dump.
    EXPECT_TRUE(Contains(NewRecords(), "Type:0x00000002\n|> Type                     : RECONNECTION_ERROR\nSTS:("));
    Bytes ctlo = zksim::MakeCtlOptions();
    connection_->Ctl(ZKOP_STOP, ctlo);
    EXPECT_TRUE(Contains(NewRecords(), "Operation:0x00000004\n|> Operation                : STOP\nCTLO:("));
}

TEST_P(SubscriptionVerbs, ParsedSubscriptionDescriptorShowsItsStrings) {
    StartTracing("ShowParsedData = yes\n");
    Bytes sd = zksim::MakeSubDesc("SPORTS", "/football", 0x22);
    // Reads the offset the builder gave ObjectString so that the expected display need not
    // hard-code it. Setting the CCSID to 0 selects the "default" wording.
    const ZkInt offset = ZkGetInt32(sd.data() + ZkSd::ObjectString, ZkCharv::VSOffset);
    ZkSetInt32(sd.data() + ZkSd::ObjectString, ZkCharv::VSCCSID, 0);
    connection_->Sub(sd, ManagedHandle, SubHandle);
    // The parsed display of one variable string: the name padded to 25 columns, then its pointer,
    // offset, buffer size, length and CCSID lines.
    auto charv = [](const std::string& name, const std::string& offsetText, const std::string& length) {
        return Lines({"|> " + name + std::string(25 - name.size(), ' ') + ": ",
                      "|>   VSPtr                  : (null)", "|>   VSOffset               : " + offsetText,
                      "|>   VSBufSize              : (use VSLength)", length,
                      "|>   VSCCSID                : 0 (default / queue_manager)"});
    };
    const std::string display =
        Lines({"|> Version                  : 1", "|> Options                  : CREATE / MANAGED",
               "|> ObjectName               : SPORTS", "|> AlternateUserId          : ",
               "|> AlternateSecurityId      : (null)", "|> SubExpiry                : -1"}) +
        charv("ObjectString", std::to_string(offset), "|> VSLength                 : (null terminate)") +
        Lines({"|>   Value (in string)      : /football"}) +
        charv("SubName", "0", "|>   VSLength               : 0") +
        charv("SubUserData", "0", "|>   VSLength               : 0") +
        Lines({"|> SubCorrelId              : (null)", "|> PubPriority              : as published",
               "|> PubAccountingToken       : (null)", "|> PubApplIdentityData      : "}) +
        charv("SelectionString", "0", "|>   VSLength               : 0") +
        Lines({"|> SubLevel                 : 1"}) +
        charv("ResObjectString", "0", "|>   VSLength               : 0");
    const std::string records = NewRecords();
    // The same dumps and display appear in both records. The BEFORE record ends with Hobj 0 and
    // the AFTER record with the managed Hobj 0x201.
    EXPECT_TRUE(Contains(records, SubDescDumps(sd, "/football") + display + "Hobj:0x00000000\n")) << records;
    EXPECT_TRUE(Contains(records, SubDescDumps(sd, "/football") + display + "Hobj:0x00000201\n")) << records;
}

// ---- ZKCTL and ZKCB --------------------------------------------------------------------------------

TEST_P(SubscriptionVerbs, ControlShowsOperationAndOptionsBeforeOnly) {
    StartTracing("");
    Bytes ctlo = zksim::MakeCtlOptions(0x1);
    connection_->Ctl(ZKOP_START, ctlo, {ZKCC_FAILED, 2033});
    // ZKCTL dumps its operation and options only in the BEFORE record. The AFTER header carries
    // the completion code 2 and reason 2033 with its name, and nothing follows it.
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKCTL", 1) + Lines({HconnLine, "Operation:0x00000001"}) +
                                Dump("CTLO", ctlo) + AfterHeader("ZKCTL", 2, 2033, "ZKRC_NO_MSG_AVAILABLE"));
}

TEST_P(SubscriptionVerbs, RegisterShowsDescriptorHandleAndGetOptions) {
    StartTracing("");
    OpenAlias("APP.ALIAS", "APP.QUEUE");
    SkipRecords();
    Bytes cbd = zksim::MakeCallbackDesc("OrderConsumer", 1, 0x100);
    Bytes md = zksim::MakeMsgDesc();
    Bytes gmo = zksim::MakeGetOptions(4, 0x1, 3000);
    connection_->Cb(ZKOP_REGISTER, cbd, AliasHandle, &md, &gmo);
    // A registration shows the CBD, the Hobj with its alias and real names, the MD and GMO dumps,
    // and the GMO's WaitInterval (3000). The AFTER record has only its header.
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKCB", 2) + Lines({HconnLine, "Operation:0x00000100"}) + Dump("CBD", cbd) +
                                Lines({"Hobj:0x00000102", "| ObjectName:APP.ALIAS", "| (real name):APP.QUEUE"}) +
                                Dump("MD", md) + Dump("GMO", gmo) + Lines({"WaitInterval:3000"}) +
                                AfterHeader("ZKCB"));

    // Null descriptors of a registration give empty dumps; other
    // operations show neither.
    connection_->Cb(ZKOP_REGISTER, cbd, AliasHandle, nullptr, nullptr);
    // With null MD and GMO, the dumps shrink to zero-length titles and no WaitInterval line is
    // written.
    EXPECT_TRUE(Contains(NewRecords(), "| (real name):APP.QUEUE\n" + DumpTitle("MD", 0) + DumpTitle("GMO", 0) + "-\n"));
    // Only ZKOP_REGISTER dumps the message descriptor and get options, even when both pointers are
    // given.
    connection_->Cb(ZKOP_START, cbd, AliasHandle, &md, &gmo);
    const std::string start = NewRecords();
    EXPECT_FALSE(Contains(start, "MD:(")) << start;
    EXPECT_FALSE(Contains(start, "GMO:(")) << start;
    // A handle the connection never opened prints "(unknown)" and no real-name line.
    connection_->Cb(ZKOP_DEREGISTER, cbd, 0x0999, nullptr, nullptr);
    EXPECT_EQ(NameLines(NewRecords()), "| ObjectName:(unknown)\n");
    EXPECT_TRUE(connection_->Violations().empty());
}

// ---- the consumer callback ----------------------------------------------------------------------

TEST_P(SubscriptionVerbs, CallbackShowsTheMessageUnderItsAliasName) {
    StartTracing("");
    OpenAlias("APP.ALIAS", "APP.QUEUE");
    SkipRecords();
    Bytes md = zksim::MakeMsgDesc();
    Bytes gmo = zksim::MakeGetOptions(4, 0, 0);
    ZkSetChars(gmo.data(), ZkGmo::ResolvedQName, "APP.QUEUE", 48);
    Bytes buffer = zksim::MakeText("order 17");
    zksim::CallbackCall call;
    call.Hobj = AliasHandle;
    call.CompCode = ZKCC_WARNING;
    call.Reason = 2079;
    call.DataLength = 8;
    call.BufferLength = 8;
    Bytes context = zksim::MakeCallbackContext(call);
    connection_->Callback(&md, &gmo, &buffer, context);
    const std::string truncated = "ZKRC_TRUNCATED_MSG_ACCEPTED";
    // In the callback record, the names come before the Hconn line. The AFTER header takes its
    // completion code and reason from the callback context (warning 1, reason 2079).
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKCB_FU", 2) +
                                Lines({"| ObjectName:APP.ALIAS", "| (real name):APP.QUEUE", HconnLine}) +
                                Dump("MD", md) + Dump("GMO", gmo) + Dump("CBC", context) + Lines({"DataLength:8"}) +
                                Dump("Buffer", buffer) + AfterHeader("ZKCB_FU", 1, 2079, truncated));

    // A queue the connection never opened under another name, and a call
    // without a message.
    Deliver("APP.OTHER", "m");
    // Delivered from a queue other than the alias's real name, the callback shows the delivering
    // queue as the ObjectName, with no real-name line.
    EXPECT_EQ(NameLines(NewRecords()), "| ObjectName:APP.OTHER\n");
    Bytes startContext = zksim::MakeCallbackContext({});
    // A call without a message prints an empty ObjectName line and zero-length MD, GMO and Buffer
    // titles. The context still supplies a DataLength of 0.
    connection_->Callback(nullptr, nullptr, nullptr, startContext);
    const std::string start = NewRecords();
    EXPECT_TRUE(Contains(start, "(BEFORE\n| ObjectName:\n" + HconnLine + "\n" + DumpTitle("MD", 0) +
                                    DumpTitle("GMO", 0)))
        << start;
    EXPECT_TRUE(Contains(start, "DataLength:0\n" + DumpTitle("Buffer", 0))) << start;
    EXPECT_TRUE(connection_->Violations().empty());
}

TEST_P(SubscriptionVerbs, CallbackContextIsDumpedWithTheLengthOfItsVersion) {
    struct Case {
        ZkInt version;
        std::size_t length;
        bool notice;
    };
    // The expected context lengths per version, for each word size. Version 3 is unknown, so it is
    // dumped at version 2's length with a notice placed just before the CBC dump.
    const Case cases[] = {{1, kZk64Bit ? 56u : 48u, false}, {2, kZk64Bit ? 64u : 52u, false},
                          {3, kZk64Bit ? 64u : 52u, true}};
    StartTracing("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        zksim::CallbackCall call;
        call.Version = c.version;
        Bytes context = zksim::MakeCallbackContext(call);
        ASSERT_EQ(context.size(), c.length);
        connection_->Callback(nullptr, nullptr, nullptr, context);
        EXPECT_TRUE(Contains(NewRecords(), DumpTitle("GMO", 0) + (c.notice ? Notice("ZKCBC", c.version) : "") +
                                               Dump("CBC", context) + "DataLength:0\n"));
    }
}

TEST_P(SubscriptionVerbs, CallbackDataIsNeverReadPastTheBuffer) {
    StartTracing("");
    Bytes md = zksim::MakeMsgDesc();
    Bytes gmo = zksim::MakeGetOptions();
    Bytes buffer = zksim::MakeText("0123456789");
    zksim::CallbackCall call;
    // The dump must stop at BufferLength (10 bytes) even though DataLength claims 4000. The
    // DataLength line still shows 4000.
    call.DataLength = 4000;  // the message is longer than the buffer
    call.BufferLength = 10;
    Bytes context = zksim::MakeCallbackContext(call);
    connection_->Callback(&md, &gmo, &buffer, context);
    EXPECT_TRUE(Contains(NewRecords(), "DataLength:4000\n" + Dump("Buffer", buffer) + "-\n"));
}

// ---- summary-only mode, counting, debug records ----------------------------------------------------

TEST_P(SubscriptionVerbs, SummaryOnlyModeWritesOneLinePerCall) {
    // Summary-only mode writes the column header once, then one line per call. Calls are numbered
    // 1, 2, 3 and so on across all verbs in the order they are made.
    StartTracing("ShowSummaryOnly = yes\n");
    Bytes status = zksim::MakeStatus(2);
    connection_->Stat(0, status);
    EXPECT_EQ(NewRecords(), queuetest::SummaryColumnHeader() + SummaryLine(1, "ZKSTAT", 0, 0, ""));
    Subscribe("SPORTS", "/football");
    Request(SubHandle);
    EXPECT_EQ(NewRecords(), SummaryLine(2, "ZKSUB", 0, 0, "") +
                                SummaryLine(3, "ZKSUBRQ", 0, 0, ""));
    OpenAlias("APP.ALIAS", "APP.QUEUE");
    Bytes cbd = zksim::MakeCallbackDesc("OrderConsumer");
    connection_->Cb(ZKOP_REGISTER, cbd, AliasHandle, nullptr, nullptr);
    Bytes ctlo = zksim::MakeCtlOptions();
    connection_->Ctl(ZKOP_START, ctlo);
    // ZKOPEN and ZKCB show the alias name of the handle they use; ZKCTL has no object and shows an
    // empty name.
    EXPECT_EQ(NewRecords(), SummaryLine(4, "ZKOPEN", 0, 0, "APP.ALIAS") + SummaryLine(5, "ZKCB", 0, 0, "APP.ALIAS") +
                                SummaryLine(6, "ZKCTL", 0, 0, ""));

    Bytes md = zksim::MakeMsgDesc();
    // Fills the 24 MsgId bytes at offset 48 with distinct values, so the summary line's MsgId
    // column can be compared with the descriptor.
    for (unsigned i = 0; i < 24; ++i) {
        md[48 + i] = static_cast<unsigned char>(0x30 + i);  // MsgId
    }
    Bytes gmo = zksim::MakeGetOptions();
    ZkSetChars(gmo.data(), ZkGmo::ResolvedQName, "APP.QUEUE", 48);
    Bytes buffer = zksim::MakeText("twelve bytes");
    zksim::CallbackCall call;
    call.DataLength = 12;
    call.BufferLength = 12;
    Bytes context = zksim::MakeCallbackContext(call);
    connection_->Callback(&md, &gmo, &buffer, context);
    Bytes startContext = zksim::MakeCallbackContext({});
    connection_->Callback(nullptr, nullptr, nullptr, startContext);
    // A callback with a message shows its alias name, MsgId and data length of 12. The callback
    // without a message leaves those columns empty.
    EXPECT_EQ(NewRecords(), SummaryLine(7, "ZKCB_FU", 0, 0, "APP.ALIAS", &md, 12) +
                                SummaryLine(8, "ZKCB_FU", 0, 0, ""));
    EXPECT_TRUE(connection_->Violations().empty());
}

TEST_P(SubscriptionVerbs, EveryCallIsWrittenAndCountedWhateverTheTargetQueueList) {
    // The target-queue filter matches none of the queues used here, yet every verb below is still
    // written and counted. Only the ZKOPEN of APP.ALIAS is left out.
    StartTracing("TargetQueue = OTHER.*\nCountSelectedCallsOnly = yes\n");
    OpenAlias("APP.ALIAS", "APP.QUEUE");
    Bytes status = zksim::MakeStatus(1);
    connection_->Stat(0, status);
    Subscribe("SPORTS", "/football");
    Request(SubHandle);
    Bytes ctlo = zksim::MakeCtlOptions();
    connection_->Ctl(ZKOP_START, ctlo);
    Bytes cbd = zksim::MakeCallbackDesc("OrderConsumer");
    connection_->Cb(ZKOP_REGISTER, cbd, AliasHandle, nullptr, nullptr);
    // The callback fails with 2033. The summary counts it in the info column rather than as a
    // failure.
    Deliver("APP.QUEUE", "m", {ZKCC_FAILED, 2033});
    const std::string records = NewRecords();
    for (const char* verb : {"ZKSTAT", "ZKSUB", "ZKSUBRQ", "ZKCTL", "ZKCB", "ZKCB_FU"}) {
        EXPECT_TRUE(Contains(records, std::string("<") + verb + "\n(BEFORE\n")) << verb;
        EXPECT_TRUE(Contains(records, std::string("<") + verb + "\n(AFTER\n")) << verb;
    }
    EXPECT_FALSE(Contains(records, "<ZKOPEN\n"));
    const std::string trace = EndAndReadTrace();
    for (const char* verb : {"ZKSTAT", "ZKSUB", "ZKSUBRQ", "ZKCTL", "ZKCB"}) {
        // Compares only the 59-character prefix that RowStart builds: the verb and its five count
        // columns.
        EXPECT_EQ(queuetest::SummaryRow(trace, verb).substr(0, 59), RowStart(verb, 1, 0)) << verb;
    }
    EXPECT_EQ(queuetest::SummaryRow(trace, "ZKCB_FU").substr(0, 59), RowStart("ZKCB_FU", 0, 1));
}

TEST_P(SubscriptionVerbs, NullArgumentsAreShownNotFollowed) {
    StartTracing("");
    ZkInt hconn = queuetest::ConnectionHandle;
    ZkInt compCode = ZKCC_OK;
    ZkInt reason = ZKRC_NONE;
    // Passes pointers exactly as given, so each null argument reaches the exit. Null arguments
    // print "(null)" or a zero-length dump title and are never dereferenced.
    connection_->CallAsPassed<ZkStatExitFn>(ZKXF_STAT, &hconn, nullptr, nullptr, &compCode, &reason);
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKSTAT", 1) + Lines({HconnLine, "Type:(null)"}) + DumpTitle("STS", 0) +
                                AfterHeader("ZKSTAT") + DumpTitle("STS", 0));
    connection_->CallAsPassed<ZkSubExitFn>(ZKXF_SUB, &hconn, nullptr, nullptr, nullptr, &compCode, &reason);
    EXPECT_EQ(NewRecords(), BeforeHeader("ZKSUB", 2) + Lines({HconnLine}) + DumpTitle("SD", 0) +
                                Lines({"Hobj:(null)", "| ObjectName:"}) + AfterHeader("ZKSUB") + DumpTitle("SD", 0) +
                                Lines({"Hobj:(null)", "| ObjectName:", "Hsub:(null)", "| (real name):"}));
    // A null Hsub leaves no handle-list entry.
    EXPECT_EQ(Area()->HandleListCount, 0);
    connection_->CallAsPassed<ZkSubrqExitFn>(ZKXF_SUBRQ, &hconn, nullptr, nullptr, nullptr, &compCode, &reason);
    connection_->CallAsPassed<ZkCtlExitFn>(ZKXF_CTL, &hconn, nullptr, nullptr, &compCode, &reason);
    connection_->CallAsPassed<ZkCbExitFn>(ZKXF_CB, &hconn, nullptr, nullptr, nullptr, nullptr, nullptr, &compCode,
                                          &reason);
    connection_->CallAsPassed<ZkCallbackExitFn>(ZKXF_CALLBACK, &hconn, nullptr, nullptr, nullptr, nullptr);
    const std::string records = NewRecords();
    EXPECT_TRUE(Contains(records, "Hsub:(null)\n| (real name):\nAction:(null)\n" + DumpTitle("SRO", 0))) << records;
    EXPECT_TRUE(Contains(records, "Operation:(null)\n" + DumpTitle("CTLO", 0))) << records;
    EXPECT_TRUE(Contains(records, "Operation:(null)\n" + DumpTitle("CBD", 0) + "Hobj:(null)\n")) << records;
    EXPECT_TRUE(Contains(records, DumpTitle("CBC", 0) + "DataLength:(null)\n" + DumpTitle("Buffer", 0))) << records;
    EXPECT_TRUE(connection_->Violations().empty());
}

TEST_P(SubscriptionVerbs, DebugRecordsTellHowEachFunctionReturned) {
    struct Case {
        const char* parameters;
        const char* how;
    };
    // The number each before and after function reports on return: 3 with full records, 2 in
    // summary-only mode, and 1 when ExecFlag is off.
    const Case cases[] = {{"", "3"}, {"ShowSummaryOnly = yes\n", "2"}, {"ExecFlag = no\n", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        // Clears the previous case's files, because DebugText reads the first debug file it finds.
        for (const std::string& name : ExitFiles()) {
            std::remove(dir_.File(name).c_str());
        }
        StartTracing(c.parameters, "jwEntryDebug");
        Bytes status = zksim::MakeStatus(1);
        connection_->Stat(0, status);
        Subscribe("SPORTS", "/football");
        Request(SubHandle);
        Bytes ctlo = zksim::MakeCtlOptions();
        connection_->Ctl(ZKOP_START, ctlo);
        Bytes cbd = zksim::MakeCallbackDesc("OrderConsumer");
        connection_->Cb(ZKOP_START, cbd, AliasHandle, nullptr, nullptr);
        Deliver("APP.QUEUE", "m");
        const std::string debug = DebugText();
        for (const char* function : {"StatBefore", "StatAfter", "SubBefore", "SubAfter", "SubrqBefore", "SubrqAfter",
                                     "CtlBefore", "CtlAfter", "CbBefore", "CbAfter", "CallbackBefore",
                                     "CallbackAfter"}) {
            EXPECT_TRUE(Contains(debug, std::string("\tFunction :\t") + function + " return " + c.how + "\n"))
                << function;
        }
        // Only full tracing dumps the CBD. Its debug lines give version 1 and a length of 168
        // bytes (64-bit) or 156 bytes (32-bit).
        if (std::string(c.how) == "3") {
            const std::string length = kZk64Bit ? "168" : "156";
            EXPECT_TRUE(Contains(debug, "\tFunction :\tShowZKCBD start\n")) << debug;
            EXPECT_TRUE(Contains(debug, "\tZKCBD Version:\t1\n"));
            EXPECT_TRUE(Contains(debug, "\tZKCBD LENGTH:\t" + length + "\n"));
            EXPECT_TRUE(Contains(debug, "\tFunction :\tShowZKCBD end\n"));
        }
    }
}

// Runs every test once for each built variant, naming each run with VariantName.
INSTANTIATE_TEST_SUITE_P(Variants, SubscriptionVerbs, ::testing::ValuesIn(apitest::BuiltVariants()),
                         apitest::VariantName);

}  // namespace
