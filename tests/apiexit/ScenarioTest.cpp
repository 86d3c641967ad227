// A whole application run through zksim, for every build variant, in full
// mode and in summary-only mode: connect, open, put, put1, get with its
// data conversion, inquire, set, commit, back out, close and disconnect,
// with a TargetQueue list, a failed open that raises an alert, tracing
// disabled and enabled again by update requests, and the call summaries.
// Every record of both trace files is checked, and that zksim saw no
// argument changed.
#include <gtest/gtest.h>

#include <ctime>
#include <utime.h>

#include "QueueTraceSupport.h"

using jwtest::ReadFile;
using queuetest::AfterHeader;
using queuetest::BeforeHeader;
using queuetest::ConversionHeader;
using queuetest::Dump;
using queuetest::Lines;
using queuetest::SummaryLine;
using zksim::Bytes;

namespace {

// The four object handles the simulated opens return and later calls pass back. HandleLines prints
// them through "Hobj:0x%08X", so Orders shows as Hobj:0x00000101 and Late as Hobj:0x00000104.
constexpr ZkInt Orders = 0x0101;  // APP.ORDERS: every verb traced
constexpr ZkInt Audit = 0x0102;   // APP.AUDIT: open, close and put traced
constexpr ZkInt Other = 0x0103;   // OTHER.QUEUE: not traced
// Opened while tracing is off, yet put 16 on it is still shown with the name APP.LATE. That record
// checks that the handle list outlives the disabled stretch.
constexpr ZkInt Late = 0x0104;    // APP.LATE: opened while tracing is off

// APP.* matches APP.ORDERS, APP.MISSING and APP.LATE but not OTHER.QUEUE, so calls 4, 7 and 19
// leave no record. The APP.AUDIT entry limits that queue to the verbs named at Audit, which is why
// get 10 is not traced. ShowDataConvOnGet adds the conversion block to get 9. RunApplication steps
// LastUpdateCheckTime back by 60, more than the 30 seconds set here, so the next call looks for a
// request file.
const char* const Parameters =
    "ShowDataConvOnGet = yes\n"
    "CheckUpdateRequestInterval = 30\n"
    "TargetQueue = APP.*\n"
    "TargetQueue = APP.AUDIT,p\n";

// Formats one unsigned value into a 64-byte buffer; longer output is cut by snprintf.
// Format(0x0101, "Hobj:0x%08X") gives "Hobj:0x00000101".
std::string Format(unsigned value, const char* format) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The structures and data of the run, kept for the expected dumps.
struct Application {
    Bytes orders = zksim::MakeObjectDesc("APP.ORDERS", 1, 1);
    Bytes audit = zksim::MakeObjectDesc("APP.AUDIT", 1, 1);
    Bytes other = zksim::MakeObjectDesc("OTHER.QUEUE", 1, 1);
    Bytes missing = zksim::MakeObjectDesc("APP.MISSING", 1, 1);
    Bytes late = zksim::MakeObjectDesc("APP.LATE", 1, 1);
    Bytes md = zksim::MakeMsgDesc();
    Bytes pmo = zksim::MakePutOptions();
    // The 5000 reappears as WaitInterval:5000 in every expected get record.
    Bytes gmo = zksim::MakeGetOptions(4, 0x1, 5000);
    // Two selectors and one integer attribute give SelectorCount:2 and IntAttrCount:1 in the
    // inquire record. charAttrs must keep the 48 characters the record states as
    // CharAttrLength:48.
    std::vector<ZkInt> selectors = {13, 2016};
    std::vector<ZkInt> intAttrs = {5000};
    std::string charAttrs = "Orders of the web shop                          ";
};

// Packs each value at offset i * sizeof(ZkInt) with ZkSetInt32, so {13, 2016} fills 2 *
// sizeof(ZkInt) bytes. This is the byte form the Selectors and IntAttrs dumps are compared
// against.
Bytes Ints(const std::vector<ZkInt>& values) {
    Bytes bytes(values.size() * sizeof(ZkInt));
    for (std::size_t i = 0; i < values.size(); ++i) {
        ZkSetInt32(bytes.data(), i * sizeof(ZkInt), values[i]);
    }
    return bytes;
}

// A request file newer than every one seen so far.
void WriteRequestFile(const std::string& path, std::size_t size, long secondsAhead) {
    jwtest::WriteFile(path, std::string(size, 'x'));
    // Both access and modification times are set secondsAhead into the future. The enable request,
    // 200 seconds ahead, is therefore newer than the disable request, 100 seconds ahead, even when
    // both are written in the same second.
    struct utimbuf times {};
    times.actime = std::time(nullptr) + secondsAhead;
    times.modtime = times.actime;
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

// The records of a trace file: everything from its first record on (the
// process profile before it depends on the machine).
std::string Records(const std::string& text) {
    // A text that already starts with a record marker is kept whole.
    if (text.rfind("-\n", 0) == 0) {
        return text;
    }
    // Otherwise it is cut at the first "\n-\n" and keeps the '-' on. "profile\n-\n[TIME]..."
    // becomes "-\n[TIME]...", and a text with no record becomes "".
    const std::size_t first = text.find("\n-\n");
    return first == std::string::npos ? "" : text.substr(first + 1);
}

std::string Notice(const std::string& text) {
    // The notice block as the trace writes it, with its time already masked as [TIME].
    return "|\n|\n|  *** " + text + " ***  [TIME]\n|\n";
}

// ---- the call summary ------------------------------------------------------------------

struct Counts {
    const char* Verb;
    unsigned Success;
    unsigned Info;
    unsigned Fail;
    bool Timed;
};

std::string SummaryTableRow(const Counts& c) {
    char text[160];
    // Total is Success + Info + Fail, with warnings left at 0. {"ZKOPEN", 3, 0, 1, true} prints 3,
    // 0, 0, 1 and 4, then the three S.SSSSSS placeholders.
    std::snprintf(text, sizeof text, "|  %-11s %8u %8u %8u %8u %8u ", c.Verb, c.Success, c.Info, 0u, c.Fail,
                  c.Success + c.Info + c.Fail);
    return std::string(text) + (c.Timed ? "    S.SSSSSS     S.SSSSSS     S.SSSSSS" : "") + "\n";
}

// The call summary of the run's API table; rows not given are 0.
std::string CallSummary(const std::vector<Counts>& counted) {
    const std::string rule = "|" + std::string(96, '-') + "\n";
    const std::string separator =
        "|  ----------- -------- -------- -------- -------- -------- ------------ ------------ ------------\n";
    const std::string head =
        "|                                                           -------- Process time (second) -------\n"
        "|  API          Success     Info  Warning     Fail    Total      Average      Minimum      Maximum\n";
    std::string text = "-\n" + rule + "|Call summary - [TIME]\n" + head + separator;
    // Timed stays false for the total, so that row has no time columns.
    Counts total{"Total", 0, 0, 0, false};
    for (const char* verb : {"ZKCONN", "ZKCONNX", "ZKDISC", "ZKOPEN", "ZKCLOSE", "ZKPUT1", "ZKPUT", "ZKGET", "ZKINQ",
                             "ZKSET", "ZKBEGIN", "ZKCMIT", "ZKBACK", "ZKSTAT", "ZKSUB", "ZKSUBRQ", "ZKCTL", "ZKCB",
                             "ZKCB_FU"}) {
        Counts row{verb, 0, 0, 0, false};
        for (const Counts& c : counted) {
            if (std::string(c.Verb) == verb) {
                row = c;
            }
        }
        total.Success += row.Success;
        total.Info += row.Info;
        total.Fail += row.Fail;
        text += SummaryTableRow(row);
    }
    // Closes the table with the separator, the total row, the rule and a final "|" line.
    return text + separator + SummaryTableRow(total) + rule + "|\n";
}

// The counts when tracing is disabled: calls 1 to 15.
const std::vector<Counts> CountsAtDisable = {
    {"ZKCONN", 1, 0, 0, true}, {"ZKOPEN", 3, 0, 1, true}, {"ZKPUT1", 1, 0, 0, true}, {"ZKPUT", 2, 0, 0, true},
    {"ZKGET", 2, 1, 0, true},  {"ZKINQ", 1, 0, 0, true},  {"ZKSET", 1, 0, 0, true},  {"ZKCMIT", 1, 0, 0, true},
    {"ZKBACK", 1, 0, 0, true},
};

// The counts at the end: calls 1 to 21.
const std::vector<Counts> CountsAtEnd = {
    {"ZKCONN", 1, 0, 0, true}, {"ZKDISC", 1, 0, 0, true}, {"ZKOPEN", 3, 0, 1, true}, {"ZKCLOSE", 4, 0, 0, true},
    {"ZKPUT1", 1, 0, 0, true}, {"ZKPUT", 3, 0, 0, true},  {"ZKGET", 2, 1, 0, true},  {"ZKINQ", 1, 0, 0, true},
    {"ZKSET", 1, 0, 0, true},  {"ZKCMIT", 1, 0, 0, true}, {"ZKBACK", 1, 0, 0, true},
};

// Runs once per built variant, as instantiated at the end of the file. connection_ and dir_ come
// from the base fixture.
class Scenario : public queuetest::QueueTraceTest {
protected:
    // The application. Tracing is disabled before its 16th call and
    // enabled again before its 18th.
    void RunApplication(Application& run) {
        zksim::Connection& c = *connection_;
        // Sequence numbers are those of the trace. Calls made while tracing is disabled take no
        // number, so the put after the enable request is 16.
        c.Conn("QM1", nullptr, false);                                           // 1
        c.Open(run.orders, 0x2011, Orders);                                     // 2
        c.Open(run.audit, 0x2010, Audit);                                       // 3
        c.Open(run.other, 0x2010, Other);                                       // 4, not traced
        // The simulator makes this open fail with reason 2085. The trace then shows
        // Hobj:0xFFFFFFFF after the call, and the failure is the single line expected from
        // AlertText.
        c.Open(run.missing, 0x2010, 0x0999, {ZKCC_FAILED, 2085});               // 5, alert
        Put(Orders, run, "Order 1");                                            // 6
        Put(Other, run, "Other 1");                                             // 7, not traced
        Bytes entry = zksim::MakeText("audit entry");
        c.Put1(run.audit, run.md, run.pmo, entry);                              // 8
        // 100 is the buffer length offered; the simulator answers with "Order 1". The trace
        // records DataLength:7 and the conversion block before the after-part.
        c.Get(Orders, run.md, run.gmo, 100, zksim::MakeText("Order 1"));        // 9
        c.Get(Audit, run.md, run.gmo, 100, zksim::MakeText("Audit 1"));         // 10, not traced
        c.Inq(Orders, run.selectors, run.intAttrs, run.charAttrs);              // 11
        // One selector (24) set to 1 and no character attributes. This yields CharAttrLength:0 and
        // an empty CharAttrs dump.
        c.Set(Orders, {24}, {1}, "");                                           // 12
        c.Cmit();                                                               // 13
        // Finds no message (2033), so the trace has no conversion block. The call summary counts
        // it under Info, not Fail.
        c.Get(Orders, run.md, run.gmo, 100, {}, {ZKCC_FAILED, 2033});           // 14
        c.Back();                                                               // 15

        // Disable request: 10 bytes, dated 100 seconds ahead.
        WriteRequestFile(dir_.File("signal_all_all.set"), 10, 100);  // disable
        // Moves the last check more than the 30-second interval into the past, so the very next
        // call reads the request file instead of waiting.
        Area()->LastUpdateCheckTime -= 60;
        // This put meets the disable request. It closes the first trace file with the Disabled
        // notice and the summary, and is itself neither written nor counted.
        Put(Orders, run, "Lost 1");                  // not written, not counted
        // Not counted either: CountsAtEnd still has 4 opens.
        c.Open(run.late, 0x2010, Late);              // the handle list is kept

        // Enable request: a different size and dated 200 seconds ahead, newer than the disable
        // request.
        WriteRequestFile(dir_.File("signal_all_all.set"), 20, 200);  // enable
        Area()->LastUpdateCheckTime -= 60;
        Put(Late, run, "Late 1");                    // 16
        c.Close(Orders, 0);                          // 17
        c.Close(Audit, 0);                           // 18
        c.Close(Other, 0);                           // 19, not traced
        c.Close(Late, 0);                            // 20
        c.Disc();                                    // 21
        c.End();
    }

    void Put(ZkInt hobj, Application& run, const std::string& text) {
        Bytes data = zksim::MakeText(text);
        connection_->Put(hobj, run.md, run.pmo, data);
    }

    // The trace files: the one closed by the disable request and the one
    // closed at the end.
    void ReadTraceFiles(std::string* disabled, std::string* last) {
        // The disable request leaves one file ending in ".txt.f", and the end of the run leaves
        // one ending in ".txt". A name matching neither leaves its string empty, and the record
        // checks then fail.
        const std::vector<std::string> files = TraceFiles();
        ASSERT_EQ(files.size(), 2u);
        for (const std::string& name : files) {
            const std::string text = queuetest::Normalize(ReadFile(dir_.File(name)));
            if (name.size() > 6 && name.compare(name.size() - 6, 6, ".txt.f") == 0) {
                *disabled = text;
            } else if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) {
                *last = text;
            }
        }
    }
};

// The connection handle each record shows; after the disconnect it is shown as 0xFFFFFFFF.
const std::string Hconn = "Hconn:0x01000001";

// The three lines that name a queue in a record: connection handle, object handle and object name.
std::string HandleLines(ZkInt hobj, const std::string& name) {
    return Lines({Hconn, Format(static_cast<unsigned>(hobj), "Hobj:0x%08X"), "| ObjectName:" + name});
}

TEST_P(Scenario, FullTraceOfAnApplication) {
    StartTracing(Parameters);
    Application run;
    RunApplication(run);
    // Checks that the simulator saw every argument the application passed reach the queue manager
    // unchanged.
    EXPECT_TRUE(connection_->Violations().empty());

    const std::string md = Dump("MD", run.md);
    const std::string pmo = Dump("PMO", run.pmo);
    const std::string gmo = Dump("GMO", run.gmo);
    const std::string order = Dump("Buffer", std::string("Order 1"));
    // The get request as shown both before the call and again inside the conversion block of get
    // 9.
    const std::string ordersRequest = HandleLines(Orders, "APP.ORDERS") + md + gmo + Lines({"WaitInterval:5000"});
    const std::string selectors = Dump("Selectors", Ints(run.selectors));

    std::string disabled;
    std::string last;
    ReadTraceFiles(&disabled, &last);
    // The file closed by the disable request: the start record, then before and after parts of
    // each traced call from 1 to 15, then the Disabled notice and the summary at that point.
    // Untraced calls 4, 7 and 10 leave gaps in the numbering.
    const std::string expectedDisabled =
        "-\n[TIME]\n<INIT\n(CONNECTION\n" +
        // 1: connect
        BeforeHeader("ZKCONN", 1) + Lines({"QMgrName:QM1" + std::string(45, ' ')}) + AfterHeader("ZKCONN") +
        Lines({Hconn}) +
        // 2, 3: the opens of traced queues
        BeforeHeader("ZKOPEN", 2) + Lines({Hconn}) + Dump("OD", run.orders) +
        Lines({"| ObjectName:APP.ORDERS", "Options:0x00002011"}) + AfterHeader("ZKOPEN") + Dump("OD", run.orders) +
        Lines({"| ObjectName:APP.ORDERS", "Hobj:0x00000101"}) +
        BeforeHeader("ZKOPEN", 3) + Lines({Hconn}) + Dump("OD", run.audit) +
        Lines({"| ObjectName:APP.AUDIT", "Options:0x00002010"}) + AfterHeader("ZKOPEN") + Dump("OD", run.audit) +
        Lines({"| ObjectName:APP.AUDIT", "Hobj:0x00000102"}) +
        // 5: a failed open, after the untraced open 4
        BeforeHeader("ZKOPEN", 5, 4) + Lines({Hconn}) + Dump("OD", run.missing) +
        Lines({"| ObjectName:APP.MISSING", "Options:0x00002010"}) +
        AfterHeader("ZKOPEN", ZKCC_FAILED, 2085, "ZKRC_UNKNOWN_OBJECT_NAME") + Dump("OD", run.missing) +
        Lines({"| ObjectName:APP.MISSING", "Hobj:0xFFFFFFFF"}) +
        // 6: put
        BeforeHeader("ZKPUT", 6) + HandleLines(Orders, "APP.ORDERS") + md + pmo + Lines({"BufferLength:7"}) + order +
        AfterHeader("ZKPUT") + md + pmo +
        // 8: put1, after the untraced put 7
        BeforeHeader("ZKPUT1", 8, 7) + Lines({Hconn}) + Dump("OD", run.audit) + Lines({"| ObjectName:APP.AUDIT"}) +
        md + pmo + Lines({"BufferLength:11"}) + Dump("Buffer", std::string("audit entry")) + AfterHeader("ZKPUT1") +
        Dump("OD", run.audit) + Lines({"| ObjectName:APP.AUDIT"}) + md + pmo +
        // 9: get with its data conversion
        BeforeHeader("ZKGET", 9) + ordersRequest + Lines({"BufferLength:100"}) + ConversionHeader() +
        Lines({"CompCode:0", "Reason:0"}) + ordersRequest + Lines({"DataLength:7"}) + order + AfterHeader("ZKGET") +
        md + gmo + Lines({"DataLength:7"}) + order +
        // 11: inquire, after the untraced get 10
        BeforeHeader("ZKINQ", 11, 10) + HandleLines(Orders, "APP.ORDERS") + Lines({"SelectorCount:2"}) + selectors +
        Lines({"IntAttrCount:1", "CharAttrLength:48"}) + AfterHeader("ZKINQ") + Dump("IntAttrs", Ints(run.intAttrs)) +
        Dump("CharAttrs", run.charAttrs) +
        // 12: set
        BeforeHeader("ZKSET", 12) + HandleLines(Orders, "APP.ORDERS") + Lines({"SelectorCount:1"}) +
        Dump("Selectors", Ints({24})) + Lines({"IntAttrCount:1"}) + Dump("IntAttrs", Ints({1})) +
        Lines({"CharAttrLength:0"}) + queuetest::DumpTitle("CharAttrs", 0) + AfterHeader("ZKSET") +
        // 13: commit
        BeforeHeader("ZKCMIT", 13) + Lines({Hconn}) + AfterHeader("ZKCMIT") +
        // 14: a get that finds no message, so none to convert
        BeforeHeader("ZKGET", 14) + ordersRequest + Lines({"BufferLength:100"}) +
        AfterHeader("ZKGET", ZKCC_FAILED, 2033, "ZKRC_NO_MSG_AVAILABLE") + md + gmo +
        // 15: back out
        BeforeHeader("ZKBACK", 15) + Lines({Hconn}) + AfterHeader("ZKBACK") +
        // disabled at the next call
        Notice("Disabled") + CallSummary(CountsAtDisable);
    // Records drops the process profile at the top, which varies by machine.
    EXPECT_EQ(Records(disabled), expectedDisabled);

    // The second file: the summary carried over from the disable, the Enabled notice, records 16
    // to 21, the termination record and the final summary of all 21 calls.
    const std::string expectedLast =
        CallSummary(CountsAtDisable) + Notice("Enabled") +
        // 16: the put that met the enable request, on the queue opened while
        // tracing was off
        BeforeHeader("ZKPUT", 16) + HandleLines(Late, "APP.LATE") + md + pmo + Lines({"BufferLength:6"}) +
        Dump("Buffer", std::string("Late 1")) + AfterHeader("ZKPUT") + md + pmo +
        // 17, 18, 20: the closes of traced queues
        BeforeHeader("ZKCLOSE", 17) + HandleLines(Orders, "APP.ORDERS") + Lines({"Options:0x00000000"}) +
        AfterHeader("ZKCLOSE") + Lines({"Hobj:0x00000000"}) +
        BeforeHeader("ZKCLOSE", 18) + HandleLines(Audit, "APP.AUDIT") + Lines({"Options:0x00000000"}) +
        AfterHeader("ZKCLOSE") + Lines({"Hobj:0x00000000"}) +
        BeforeHeader("ZKCLOSE", 20, 19) + HandleLines(Late, "APP.LATE") + Lines({"Options:0x00000000"}) +
        AfterHeader("ZKCLOSE") + Lines({"Hobj:0x00000000"}) +
        // 21: disconnect
        BeforeHeader("ZKDISC", 21) + Lines({Hconn}) + AfterHeader("ZKDISC") + Lines({"Hconn:0xFFFFFFFF"}) +
        "-\n[TIME]\n<TERM\n(CONNECTION\n" + CallSummary(CountsAtEnd);
    EXPECT_EQ(Records(last), expectedLast);

    EXPECT_EQ(AlertText(), "|--- Seq # : 5 [TIME]  ZKOPEN   CompCode = 2  Reason = 2085 (ZKRC_UNKNOWN_OBJECT_NAME)"
                           "  Object : APP.MISSING\n");
}

TEST_P(Scenario, SummaryOnlyTraceOfAnApplication) {
    // Same run, but each traced call becomes one summary line instead of its dumps. The numbering,
    // notices and call summaries stay as in full mode.
    StartTracing(std::string(Parameters) + "ShowSummaryOnly = yes\n");
    Application run;
    RunApplication(run);
    EXPECT_TRUE(connection_->Violations().empty());

    std::string disabled;
    std::string last;
    ReadTraceFiles(&disabled, &last);
    const std::string header = queuetest::SummaryColumnHeader();
    // For puts and gets the summary line carries the MD and the data length: 7 for "Order 1", 11
    // for "audit entry" and 0 for the get that found no message.
    EXPECT_EQ(Records(disabled),
              "-\n[TIME]\n<INIT\n(CONNECTION\n" + header + SummaryLine(1, "ZKCONN", 0, 0, "") +
                  SummaryLine(2, "ZKOPEN", 0, 0, "APP.ORDERS") + SummaryLine(3, "ZKOPEN", 0, 0, "APP.AUDIT") +
                  SummaryLine(5, "ZKOPEN", 2, 2085, "APP.MISSING", nullptr, -1, "ZKRC_UNKNOWN_OBJECT_NAME") +
                  SummaryLine(6, "ZKPUT", 0, 0, "APP.ORDERS", &run.md, 7) +
                  SummaryLine(8, "ZKPUT1", 0, 0, "APP.AUDIT", &run.md, 11) +
                  SummaryLine(9, "ZKGET", 0, 0, "APP.ORDERS", &run.md, 7) +
                  SummaryLine(11, "ZKINQ", 0, 0, "APP.ORDERS") + SummaryLine(12, "ZKSET", 0, 0, "APP.ORDERS") +
                  SummaryLine(13, "ZKCMIT", 0, 0, "") +
                  SummaryLine(14, "ZKGET", 2, 2033, "APP.ORDERS", &run.md, 0, "ZKRC_NO_MSG_AVAILABLE") +
                  SummaryLine(15, "ZKBACK", 0, 0, "") + Notice("Disabled") + CallSummary(CountsAtDisable));
    EXPECT_EQ(Records(last), CallSummary(CountsAtDisable) + Notice("Enabled") + header +
                                 SummaryLine(16, "ZKPUT", 0, 0, "APP.LATE", &run.md, 6) +
                                 SummaryLine(17, "ZKCLOSE", 0, 0, "APP.ORDERS") +
                                 SummaryLine(18, "ZKCLOSE", 0, 0, "APP.AUDIT") +
                                 SummaryLine(20, "ZKCLOSE", 0, 0, "APP.LATE") + SummaryLine(21, "ZKDISC", 0, 0, "") +
                                 "-\n[TIME]\n<TERM\n(CONNECTION\n" + CallSummary(CountsAtEnd));
    EXPECT_EQ(AlertText(), "|--- Seq # : 5 [TIME]  ZKOPEN   CompCode = 2  Reason = 2085 (ZKRC_UNKNOWN_OBJECT_NAME)"
                           "  Object : APP.MISSING\n");
}

// One instance per built variant, named by VariantName.
INSTANTIATE_TEST_SUITE_P(Variants, Scenario, ::testing::ValuesIn(apitest::BuiltVariants()), apitest::VariantName);

}  // namespace
