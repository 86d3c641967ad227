// The XA calls of a transaction manager traced through zksim, for every
// build variant: the records of the twelve calls before and after in full
// and in summary-only mode, the XID dumps by layout, xa_recover's XIDs,
// null arguments, the counting of their results, ShowXaCalls, tracing off
// and failed trace files, the start time of their own and the debug
// records. zksim checks that no call's argument is changed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "QueueTraceSupport.h"
#include "zksim_v7.h"

using jwtest::ReadFile;
using queuetest::BeforeHeader;
using queuetest::Dump;
using queuetest::DumpTitle;
using queuetest::Lines;
using zksim::Bytes;

namespace {

// Resource manager id passed to every XA call below; the expected records hard-code it as
// "rmid:7", so both must change together.
constexpr ZkInt Rmid = 7;
// First argument line of the XA calls that take a connection handle; the ax_reg and ax_unreg
// records expected below begin at "rmid:" and carry no such line.
const std::string HconnLine = "Hconn:0x01000001";
// Width of long in this test process, in bits. An XA XID begins with three longs (formatID,
// gtrid_length, bqual_length), so its header is 3 × 8 = 24 bytes when this is 64 and 3 × 4 = 12
// when it is 32.
const int ProcessLongBits = static_cast<int>(sizeof(long) * 8);

using jwtest::Contains;

// Formats one long into a 128-byte buffer; snprintf cuts longer output to 127 characters, which
// the flags line never reaches.
std::string Format(const char* format, long value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The after record's header of an XA call: the return value, its name
// when it is not 0, and the process time.
std::string XaAfter(const std::string& call, ZkInt value, const std::string& name = "") {
    // An after record starts with the "-" separator, the [TIME] placeholder and the "<call" and
    // "(AFTER" lines. xa_recover with a value of 0 or more reports a count of XIDs instead of a
    // return value.
    std::string text = "-\n[TIME]\n<" + call + "\n(AFTER\n";
    // A negative xa_recover result takes the else branch. For example, XaAfter("xa_recover", -1,
    // "(Unknown AX return value)") yields "XA return value:-1" followed by "| XA return
    // value:(Unknown AX return value)".
    if (call == "xa_recover" && value >= 0) {
        text += "Total number of XIDs:" + std::to_string(value) + "\n";
    } else {
        text += "XA return value:" + std::to_string(value) + "\n";
        // Any nonzero value gets a name line, even a success such as XA_RDONLY. An empty name
        // still produces the line, ending right after the colon.
        if (value != 0) {
            text += "| XA return value:" + name + "\n";
        }
    }
    // The time is the literal placeholder, as the expected text must match NewRecords() exactly.
    return text + "| API process time:    S.SSSSSS second\n";
}

// Flags are printed as eight uppercase hex digits, so TMNOFLAGS gives "flags:0x00000000". The cast
// to long matches the %lX conversion that Format uses.
std::string FlagsLine(std::uint32_t flags) {
    return Format("flags:0x%08lX", static_cast<long>(flags));
}

// The used part of an XID: its header and gtrid and bqual.
std::string XidDump(const Bytes& xid, std::size_t used) {
    // Dumps only the first used bytes under the title "xid". Callers pass the header plus the
    // gtrid and bqual lengths: "ABCDEFGH" and "IJKL" with 64-bit longs give 24 + 8 + 4 = 36.
    return Dump("xid", xid.data(), used);
}

// A summary-only line of an XA call: the value signed in both columns,
// each after a blank, no object name, and the name given, if any, with
// the value.
std::string XaSummaryLine(unsigned sequence, const std::string& call, ZkInt value, const std::string& name = "") {
    // Fixed-width columns: the sequence right-aligned in 8, the call left-aligned in 11, then the
    // value in fields of 2 and 4. The literal blanks in the format keep one space before each
    // value, even when a value such as INT_MIN overflows its field.
    char head[128];
    std::snprintf(head, sizeof head, "%8u [TIME]  %-11s %2d %4d     S.SSSSSS  ", sequence, call.c_str(), value,
                  value);
    // 48 blanks stand for the empty object-name column, since an XA call names no object.
    std::string line = head + std::string(48, ' ');
    if (!name.empty()) {
        // For example, sequence 1, xa_open, -5 and XAER_INVAL end with " (-5 = XAER_INVAL)". An
        // empty name adds nothing, so a success shows no parentheses.
        line += " (" + std::to_string(value) + " = " + name + ")";
    }
    return line + "\n";
}

// The alert line of a failed XA call: its value signed, and its name when
// the XA values name it.
std::string XaAlertLine(unsigned sequence, const std::string& call, const std::string& value,
                         const std::string& name) {
    // The call is padded to 8 characters, so "xa_end" becomes "xa_end  ". "xa_rollback" and
    // "xa_recover" overrun that width with one blank after them, as the expected alert lines show.
    // The value appears twice, as CompCode and as Reason.
    char head[128];
    std::snprintf(head, sizeof head, "|--- Seq # : %u [TIME]  %-8s CompCode = %s  Reason = %s", sequence, call.c_str(),
                  value.c_str(), value.c_str());
    // The parentheses appear only for a named value; an unnamed failure line ends at the Reason.
    return head + (name.empty() ? "" : " (" + name + ")") + "\n";
}

// Builds the start of a summary-table row: the call in 11 columns, then success, a zero column,
// warning, failure and their total, each 8 wide. "|  " (3) + 11 + 5 × 9 = 59 characters, which is
// why callers compare substr(0, 59).
std::string RowStart(const std::string& call, unsigned success, unsigned warning, unsigned fail) {
    char text[96];
    std::snprintf(text, sizeof text, "|  %-11s %8u %8u %8u %8u %8u", call.c_str(), success, 0u, warning, fail,
                  success + warning + fail);
    return text;
}

// Drives the exit through connection_ (zksim) and reads the trace, alert and debug files from the
// base fixture's directory.
class XaCalls : public queuetest::QueueTraceTest {
protected:
    // Always prepends ShowXaCalls = yes, without which the XA before and after functions are not
    // registered (see WithoutShowXaCallsNothingIsRegisteredOrCounted). "jwEntryDebug" is passed
    // instead of the default entry point by the debug test.
    void StartXa(const std::string& parameters = "", const std::string& entryPoint = "jwEntry") {
        StartTracing("ShowXaCalls = yes\n" + parameters, entryPoint);
    }
    // Deletes every file the exit wrote in dir_. Loops that call StartXa once per case use it so
    // each case starts without the previous case's trace, alert or debug files.
    void RemoveFiles() {
        for (const std::string& name : ExitFiles()) {
            std::remove(dir_.File(name).c_str());
        }
    }
    // Every XA call once, and the verbs of this level, each succeeding.
    void EveryCall() {
        // One XID serves every branch call; its content does not matter here, only that each call
        // succeeds.
        Bytes xid = zksim::MakeXid(1, "GTRID-01", "BQ01");
        // Open comes first and close last, so the branch, recover, complete and registration calls
        // fall inside an open resource manager.
        connection_->XaOpenClose(ZKXF_XAOPEN, "info", Rmid, TMNOFLAGS, XA_OK);
        // The six branch calls run in protocol order: start, end, prepare, commit, rollback,
        // forget.
        for (ZkInt function : {ZKXF_XASTART, ZKXF_XAEND, ZKXF_XAPREPARE, ZKXF_XACOMMIT, ZKXF_XAROLLBACK,
                               ZKXF_XAFORGET}) {
            connection_->XaUow(function, xid, Rmid, TMNOFLAGS, XA_OK);
        }
        // Room for three XIDs; recover returns 0 here, so no XID is dumped.
        Bytes xids(3 * xid.size(), 0);
        connection_->XaRecover(xids, 3, Rmid, TMSTARTRSCAN, 0);
        connection_->XaComplete(1, Rmid, TMNOFLAGS, XA_OK);
        // ax_reg and ax_unreg return TM values, not XA values.
        connection_->AxReg(xid, Rmid, TMNOFLAGS, TM_OK);
        connection_->AxUnreg(Rmid, TMNOFLAGS, TM_OK);
        connection_->XaOpenClose(ZKXF_XACLOSE, "info", Rmid, TMNOFLAGS, XA_OK);
    }
    // Returns the first file whose name starts with "jw_apiexit_debug_" (rfind at position 0 is a
    // prefix test). It returns "" when there is none, which makes every expected-present check
    // fail rather than throw.
    std::string DebugText() const {
        for (const std::string& name : ExitFiles()) {
            // A prefix test: rfind from position 0 can only match at the start of the name.
            if (name.rfind("jw_apiexit_debug_", 0) == 0) {
                return ReadFile(dir_.File(name));
            }
        }
        return "";
    }
};

// ---- records of each call, full mode --------------------------------------------------------

TEST_P(XaCalls, OpenAndCloseShowTheXaInfoString) {
    // ShowParsedData adds the "|> flags" line that names the flags.
    StartXa("ShowParsedData = yes\n");
    connection_->XaOpenClose(ZKXF_XAOPEN, "abc", Rmid, TMNOFLAGS, XA_OK);
    // The first call of a fresh trace has sequence 1, and xa_info is shown in quotes.
    EXPECT_EQ(NewRecords(), BeforeHeader("xa_open", 1) +
                                Lines({HconnLine, "xa_info:\"abc\"", "rmid:7", FlagsLine(0),
                                       "|> flags                    : TMNOFLAGS"}) +
                                XaAfter("xa_open", 0));
    // The second call takes sequence 2, and a nonzero flag is named as well as shown in hex.
    connection_->XaOpenClose(ZKXF_XACLOSE, "abc", Rmid, TMFAIL, XA_OK);
    EXPECT_EQ(NewRecords(), BeforeHeader("xa_close", 2) +
                                Lines({HconnLine, "xa_info:\"abc\"", "rmid:7", FlagsLine(TMFAIL),
                                       "|> flags                    : TMFAIL"}) +
                                XaAfter("xa_close", 0));
    // zksim records any argument the exit changed; an empty list means none was.
    EXPECT_TRUE(connection_->Violations().empty());
}

TEST_P(XaCalls, NullXaInfoIsShownAtEitherLevel) {
    StartXa();
    // A null xa_info string is shown as "(null)".
    connection_->XaOpenClose(ZKXF_XAOPEN, nullptr, Rmid, TMNOFLAGS, XA_OK);
    EXPECT_TRUE(Contains(NewRecords(), HconnLine + "\nxa_info:(null)\nrmid:7\n"));
    ZkInt hconn = queuetest::ConnectionHandle;
    ZkInt rmid = Rmid;
    ZkInt flags = TMNOFLAGS;
    ZkInt result = XA_OK;
    // Here the pointer to the xa_info pointer is itself null; the record shows the same "(null)".
    connection_->CallAsPassed<ZkXaOpenCloseExitFn>(ZKXF_XAOPEN, &hconn, static_cast<char**>(nullptr), &rmid, &flags,
                                                   &result);
    EXPECT_TRUE(Contains(NewRecords(), HconnLine + "\nxa_info:(null)\nrmid:7\n"));
    // Every pointer is null. Each argument line reads "(null)" while the after record still shows
    // return value 0, and the sequence is 3 after the two calls above.
    connection_->CallAsPassed<ZkXaOpenCloseExitFn>(ZKXF_XACLOSE, static_cast<ZkInt*>(nullptr),
                                                   static_cast<char**>(nullptr), static_cast<ZkInt*>(nullptr),
                                                   static_cast<ZkInt*>(nullptr), static_cast<ZkInt*>(nullptr));
    EXPECT_EQ(NewRecords(), BeforeHeader("xa_close", 3) +
                                Lines({"Hconn:(null)", "xa_info:(null)", "rmid:(null)", "flags:(null)"}) +
                                XaAfter("xa_close", 0));
    EXPECT_TRUE(connection_->Violations().empty());
}

TEST_P(XaCalls, CallsOnABranchShowTheirXid) {
    struct Case {
        ZkInt function;
        const char* call;
        ZkInt flags;
        ZkInt value;
        const char* valueName;
    };
    // Values named in the after record: XA_RDONLY for prepare, XAER_NOTA, and 100 as
    // XA_RBROLLBACK. A value of XA_OK gets no name line.
    const Case cases[] = {
        {ZKXF_XASTART, "xa_start", TMJOIN, XA_OK, ""},
        {ZKXF_XAEND, "xa_end", TMSUCCESS, XA_OK, ""},
        {ZKXF_XAPREPARE, "xa_prepare", TMNOFLAGS, XA_RDONLY, "XA_RDONLY"},
        {ZKXF_XACOMMIT, "xa_commit", TMONEPHASE, XAER_NOTA, "XAER_NOTA"},
        {ZKXF_XAROLLBACK, "xa_rollback", TMNOFLAGS, 100, "XA_RBROLLBACK"},
        {ZKXF_XAFORGET, "xa_forget", TMNOFLAGS, XA_OK, ""},
    };
    StartXa();
    unsigned sequence = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // A fresh XID each case, so no earlier call can have touched its bytes.
        Bytes xid = zksim::MakeXid(0x5A4B, "TX-0001", "B1");
        // "TX-0001" (7) plus "B1" (2) make 9 data bytes, so 33 bytes are dumped with 64-bit longs
        // and 21 with 32-bit ones.
        const std::size_t header = ProcessLongBits == 64 ? 24 : 12;
        connection_->XaUow(c.function, xid, Rmid, c.flags, c.value);
        EXPECT_EQ(NewRecords(), BeforeHeader(c.call, sequence++) + Lines({HconnLine}) + XidDump(xid, header + 9) +
                                    Lines({"rmid:7", FlagsLine(static_cast<std::uint32_t>(c.flags))}) +
                                    XaAfter(c.call, c.value, c.valueName));
    }
    EXPECT_TRUE(connection_->Violations().empty());
}

TEST_P(XaCalls, XidDumpFollowsTheLayoutItsLengthsShow) {
    struct Case {
        const char* name;
        Bytes xid;
        std::size_t shown;
    };
    // The last argument builds the XID with 32-bit longs whatever this process uses. The dump
    // picks the layout from the XID's lengths, not from the process's width.
    Bytes bogus32 = zksim::MakeXid(1, "ABCDEFGH", "IJKL", 32);
    // Offsets 4 and 8 are gtrid_length and bqual_length in the 32-bit layout.
    ZkSetInt32(bogus32.data(), 4, 200);  // gtrid_length beyond the data
    Bytes huge32 = zksim::MakeXid(1, "ABCDEFGH", "IJKL", 32);
    ZkSetInt32(huge32.data(), 4, -1);
    ZkSetInt32(huge32.data(), 8, -1);
    // Expected dump lengths: 24 + 8 + 4 = 36 and 12 + 8 + 4 = 24 for the short XIDs, and 24 + 64 +
    // 64 = 152 for the full one. Lengths of 200 or -1 are not trusted, and only the 12-byte header
    // plus the 128-byte data area is dumped (140).
    const Case cases[] = {
        {"64-bit longs", zksim::MakeXid(1, "ABCDEFGH", "IJKL", 64), 36},
        {"32-bit longs", zksim::MakeXid(1, "ABCDEFGH", "IJKL", 32), 24},
        {"64-bit longs, full", zksim::MakeXid(1, std::string(64, 'g'), std::string(64, 'b'), 64), 152},
        {"32-bit longs, lengths beyond the data", bogus32, 140},
        {"32-bit longs, lengths that wrap", huge32, 140},
    };
    StartXa();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes xid = c.xid;
        connection_->XaUow(ZKXF_XASTART, xid, Rmid, TMNOFLAGS, XA_OK);
        EXPECT_TRUE(Contains(NewRecords(), HconnLine + "\n" + XidDump(xid, c.shown) + "rmid:7\n"));
    }
    ZkInt hconn = queuetest::ConnectionHandle;
    ZkInt rmid = Rmid;
    ZkInt flags = TMNOFLAGS;
    ZkInt result = XA_OK;
    void* nullXid = nullptr;
    // The XID argument points at a null pointer.
    connection_->CallAsPassed<ZkXaUowExitFn>(ZKXF_XAEND, &hconn, &nullXid, &rmid, &flags, &result);
    // The XID argument is itself null; both calls must give a title-only dump of length 0.
    connection_->CallAsPassed<ZkXaUowExitFn>(ZKXF_XAEND, &hconn, static_cast<void**>(nullptr), &rmid, &flags, &result);
    const std::string records = NewRecords();
    const std::string nullDump = HconnLine + "\n" + DumpTitle("xid", 0) + "rmid:7\n";
    const std::size_t first = records.find(nullDump);
    ASSERT_NE(first, std::string::npos) << records;
    // The second search starts after the first match, so two separate records are required.
    EXPECT_NE(records.find(nullDump, first + 1), std::string::npos) << records;
    EXPECT_TRUE(connection_->Violations().empty());
}

TEST_P(XaCalls, RecoverShowsTheXidsItReturned) {
    struct Case {
        ZkInt count;
        ZkInt value;
        ZkInt dumped;
        const char* valueName;
    };
    // Each case gives count passed, value returned, XIDs dumped, and name. At most count XIDs are
    // dumped, and none for a negative value: 5 returned with 3 passed dumps 3, and a count of 0
    // dumps none even when 2 are returned.
    const Case cases[] = {
        {3, 3, 3, ""}, {3, 0, 0, ""}, {3, -1, 0, "(Unknown AX return value)"}, {3, 5, 3, ""}, {0, 2, 0, ""},
    };
    StartXa();
    unsigned sequence = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " passed, " + std::to_string(c.value) + " returned");
        std::vector<Bytes> identifiers;
        Bytes xids;
        for (int i = 0; i < 3; ++i) {
            // XID i has the gtrid "GTRID-i" (7 bytes) and i bytes of bqual.
            identifiers.push_back(zksim::MakeXid(1, "GTRID-" + std::to_string(i), std::string(i, 'q')));
            xids.insert(xids.end(), identifiers.back().begin(), identifiers.back().end());
        }
        connection_->XaRecover(xids, c.count, Rmid, TMSTARTRSCAN | TMENDRSCAN, c.value);
        std::string dumps;
        const std::size_t header = ProcessLongBits == 64 ? 24 : 12;
        for (ZkInt i = 0; i < c.dumped; ++i) {
            // Used length is header + 7 + i: on 64-bit, XID 2 dumps 24 + 7 + 2 = 33 bytes.
            dumps += XidDump(identifiers[i], header + 7 + i);
        }
        // The "handle:" line shows the count passed.
        EXPECT_EQ(NewRecords(), BeforeHeader("xa_recover", sequence++) +
                                    Lines({HconnLine, "handle:" + std::to_string(c.count), "rmid:7",
                                           FlagsLine(TMSTARTRSCAN | TMENDRSCAN)}) +
                                    XaAfter("xa_recover", c.value, c.valueName) + dumps);
    }
    EXPECT_TRUE(connection_->Violations().empty());
}

TEST_P(XaCalls, CompleteShowsHandleAndReturnValue) {
    StartXa();
    connection_->XaComplete(12, Rmid, TMNOFLAGS, XA_OK);
    // The before record shows handle and retval before rmid; the after record repeats both lines
    // after its header.
    EXPECT_EQ(NewRecords(), BeforeHeader("xa_complete", 1) +
                                Lines({HconnLine, "handle:12", "retval:0", "rmid:7", FlagsLine(0)}) +
                                XaAfter("xa_complete", 0) + Lines({"handle:12", "retval:0"}));
    ZkInt hconn = queuetest::ConnectionHandle;
    ZkInt rmid = Rmid;
    ZkInt flags = TMNOFLAGS;
    ZkInt result = XAER_NOTA;
    // The handle argument is a non-null pointer that holds null, while retval is passed as a null
    // pointer. Both are shown as "(null)" before and after.
    ZkInt* noValue = nullptr;
    connection_->CallAsPassed<ZkXaCompleteExitFn>(ZKXF_XACOMPLETE, &hconn, &noValue, static_cast<ZkInt**>(nullptr),
                                                  &rmid, &flags, &result);
    EXPECT_EQ(NewRecords(), BeforeHeader("xa_complete", 2) +
                                Lines({HconnLine, "handle:(null)", "retval:(null)", "rmid:7", FlagsLine(0)}) +
                                XaAfter("xa_complete", XAER_NOTA, "XAER_NOTA") +
                                Lines({"handle:(null)", "retval:(null)"}));
}

TEST_P(XaCalls, RegistrationShowsTheXidReturnedAndNamesItsResult) {
    StartXa("ShowParsedData = yes\n");
    Bytes xid = zksim::MakeXid(1, "JOINED", "B2");
    // "JOINED" (6) plus "B2" (2): the XID that ax_reg returned is dumped after the after header.
    const std::size_t header = ProcessLongBits == 64 ? 24 : 12;
    connection_->AxReg(xid, Rmid, TMNOFLAGS, TM_JOIN);
    // ax_reg and ax_unreg records have no Hconn line. TM_JOIN is named even though ax_reg counts
    // it as a success.
    EXPECT_EQ(NewRecords(), BeforeHeader("ax_reg", 1) +
                                Lines({"rmid:7", FlagsLine(0), "|> flags                    : TMNOFLAGS"}) +
                                XaAfter("ax_reg", TM_JOIN, "TM_JOIN") + XidDump(xid, header + 8));
    // -2 is named from the TM values as TMER_INVAL.
    connection_->AxUnreg(Rmid, TMNOFLAGS, -2);
    EXPECT_EQ(NewRecords(), BeforeHeader("ax_unreg", 2) +
                                Lines({"rmid:7", FlagsLine(0), "|> flags                    : TMNOFLAGS"}) +
                                XaAfter("ax_unreg", -2, "TMER_INVAL"));
    EXPECT_TRUE(connection_->Violations().empty());
}

// ---- summary-only mode ---------------------------------------------------------------------------

TEST_P(XaCalls, SummaryOnlyModeWritesOneLinePerCallFromTheAfterFunction) {
    StartXa("ShowSummaryOnly = yes\n");
    connection_->XaOpenClose(ZKXF_XAOPEN, "abc", Rmid, TMNOFLAGS, XA_OK);
    // The column header precedes only the first summary line of the file.
    EXPECT_EQ(NewRecords(), queuetest::SummaryColumnHeader() + XaSummaryLine(1, "xa_open", 0));
    Bytes xid = zksim::MakeXid(1, "TX", "B");
    connection_->XaUow(ZKXF_XAPREPARE, xid, Rmid, TMNOFLAGS, XA_RDONLY);
    Bytes xids(3 * xid.size(), 0);
    connection_->XaRecover(xids, 3, Rmid, TMSTARTRSCAN, 2);
    connection_->XaComplete(1, Rmid, TMNOFLAGS, XA_OK);
    connection_->AxReg(xid, Rmid, TMNOFLAGS, TM_RESUME);
    connection_->AxUnreg(Rmid, TMNOFLAGS, TM_OK);
    // Each call gives one line with its own sequence. XA_RDONLY shows as 3 and TM_RESUME as 1,
    // with no names, as these are successes.
    EXPECT_EQ(NewRecords(), XaSummaryLine(2, "xa_prepare", 3) + XaSummaryLine(3, "xa_recover", 2) +
                                XaSummaryLine(4, "xa_complete", 0) + XaSummaryLine(5, "ax_reg", 1) +
                                XaSummaryLine(6, "ax_unreg", 0));
    EXPECT_TRUE(connection_->Violations().empty());
}

// A failed XA call's summary-only line names its return value as its alert
// line does: from the XA values of the call (ax_reg and ax_unreg have their
// own), and not at all where they have no name for it; a success (by the
// exit's class) is named nowhere. Each value stands after a blank, also
// against the 11-character names and with 5 and more characters.
TEST_P(XaCalls, SummaryOnlyLineNamesAFailedCallsValueAsItsAlertLine) {
    // Warnings and informational results are alerted too, so every named failure in the table
    // produces an alert line.
    StartXa("ShowSummaryOnly = yes\nPutAlertFileWarning = yes\nPutAlertFileInfo = yes\n");
    struct Case {
        ZkInt function;
        const char* call;
        ZkInt value;
        const char* name;  // in the alert line and the summary-only line; "" none, nullptr no alert (a success)
    };
    // Written this way because the literal 2147483648 does not fit an int, so -2147483648 would
    // not be an int expression.
    const ZkInt intMin = -2147483647 - 1;
    const Case cases[] = {
        {ZKXF_XAOPEN, "xa_open", -5, "XAER_INVAL"},
        {ZKXF_XACLOSE, "xa_close", 2033, ""},
        {ZKXF_XASTART, "xa_start", intMin, ""},
        {ZKXF_XAEND, "xa_end", 100, "XA_RBROLLBACK"},
        {ZKXF_XAPREPARE, "xa_prepare", -3, "XAER_RMERR"},
        {ZKXF_XACOMMIT, "xa_commit", 3, "XA_RDONLY"},
        {ZKXF_XAROLLBACK, "xa_rollback", 107, "XA_RBTRANSIENT"},
        {ZKXF_XAROLLBACK, "xa_rollback", -10, ""},
        {ZKXF_XAFORGET, "xa_forget", -20000, ""},
        {ZKXF_XARECOVER, "xa_recover", -2, "XAER_ASYNC"},
        {ZKXF_XACOMPLETE, "xa_complete", -99, ""},
        {ZKXF_AXREG, "ax_reg", -2, "TMER_INVAL"},
        {ZKXF_AXUNREG, "ax_unreg", 1, "TM_RESUME"},
        // Successes: no name, no alert.
        {ZKXF_XAOPEN, "xa_open", XA_OK, nullptr},
        {ZKXF_XAPREPARE, "xa_prepare", XA_RDONLY, nullptr},
        {ZKXF_XARECOVER, "xa_recover", 1, nullptr},
        {ZKXF_AXREG, "ax_reg", TM_RESUME, nullptr},
        {ZKXF_AXREG, "ax_reg", TM_JOIN, nullptr},
    };
    Bytes xid = zksim::MakeXid(1, "TX", "B");
    // Room for one XID, as the recover case passes a count of 1.
    Bytes xids(xid.size(), 0);
    std::string lines = queuetest::SummaryColumnHeader();
    std::string alerts;
    unsigned sequence = 0;
    for (const Case& c : cases) {
        // Picks the zksim helper that matches the call's signature; the default covers the branch
        // calls that take an XID.
        switch (c.function) {
        case ZKXF_XAOPEN:
        case ZKXF_XACLOSE:
            connection_->XaOpenClose(c.function, "info", Rmid, TMNOFLAGS, c.value);
            break;
        case ZKXF_XARECOVER:
            connection_->XaRecover(xids, 1, Rmid, TMSTARTRSCAN, c.value);
            break;
        case ZKXF_XACOMPLETE:
            connection_->XaComplete(1, Rmid, TMNOFLAGS, c.value);
            break;
        case ZKXF_AXREG:
            connection_->AxReg(xid, Rmid, TMNOFLAGS, c.value);
            break;
        case ZKXF_AXUNREG:
            connection_->AxUnreg(Rmid, TMNOFLAGS, c.value);
            break;
        default:
            connection_->XaUow(c.function, xid, Rmid, TMNOFLAGS, c.value);
            break;
        }
        ++sequence;
        // A success passes "" so its summary line carries no parenthesised name.
        lines += XaSummaryLine(sequence, c.call, c.value, c.name != nullptr ? c.name : "");
        // Only failures (non-null name) produce an alert, with the same name or none.
        if (c.name != nullptr) {
            const std::string value = std::to_string(c.value);
            alerts += XaAlertLine(sequence, c.call, value, c.name);
        }
    }
    EXPECT_EQ(NewRecords(), lines);
    EXPECT_EQ(AlertText(), alerts);
    EXPECT_TRUE(connection_->Violations().empty());
}

// ---- counting ------------------------------------------------------------------------------------

TEST_P(XaCalls, ReturnValuesThatReportSuccessAreCountedAsSuccess) {
    StartXa();
    Bytes xid = zksim::MakeXid(1, "TX", "B");
    Bytes xids(3 * xid.size(), 0);
    // xa_recover values of 3 and 0 are successes and -3 is a failure, so the expected row is 2, 0,
    // 1.
    connection_->XaRecover(xids, 3, Rmid, TMSTARTRSCAN, 3);
    connection_->XaRecover(xids, 3, Rmid, TMSTARTRSCAN, 0);
    connection_->XaRecover(xids, 3, Rmid, TMSTARTRSCAN, -3);
    connection_->XaUow(ZKXF_XAPREPARE, xid, Rmid, TMNOFLAGS, XA_RDONLY);
    connection_->XaUow(ZKXF_XAPREPARE, xid, Rmid, TMNOFLAGS, XA_OK);
    connection_->XaUow(ZKXF_XACOMMIT, xid, Rmid, TMNOFLAGS, XAER_NOTA);
    connection_->XaUow(ZKXF_XACOMMIT, xid, Rmid, TMNOFLAGS, XA_RDONLY);
    connection_->XaUow(ZKXF_XAEND, xid, Rmid, TMNOFLAGS, 1);  // no success value of xa_end
    // TM_JOIN, TM_RESUME and TM_OK are all successes of ax_reg: 3, 0, 0.
    connection_->AxReg(xid, Rmid, TMNOFLAGS, TM_JOIN);
    connection_->AxReg(xid, Rmid, TMNOFLAGS, TM_RESUME);
    connection_->AxReg(xid, Rmid, TMNOFLAGS, TM_OK);
    connection_->AxUnreg(Rmid, TMNOFLAGS, TM_RESUME);
    const std::string trace = EndAndReadTrace();
    // The first 59 characters hold just the columns RowStart builds.
    EXPECT_EQ(queuetest::SummaryRow(trace, "xa_recover").substr(0, 59), RowStart("xa_recover", 2, 0, 1));
    EXPECT_EQ(queuetest::SummaryRow(trace, "xa_prepare").substr(0, 59), RowStart("xa_prepare", 2, 0, 0));
    EXPECT_EQ(queuetest::SummaryRow(trace, "xa_commit").substr(0, 59), RowStart("xa_commit", 0, 0, 2));
    EXPECT_EQ(queuetest::SummaryRow(trace, "xa_end").substr(0, 59), RowStart("xa_end", 0, 1, 0));
    EXPECT_EQ(queuetest::SummaryRow(trace, "ax_reg").substr(0, 59), RowStart("ax_reg", 3, 0, 0));
    EXPECT_EQ(queuetest::SummaryRow(trace, "ax_unreg").substr(0, 59), RowStart("ax_unreg", 0, 1, 0));
    // Alerts are written for the failures only (warnings are not alerted
    // by default).
    const std::string alerts = AlertText();
    // Three failures give three alert lines; the two warnings give none without
    // PutAlertFileWarning.
    EXPECT_EQ(jwtest::SplitLines(alerts).size(), 3u) << alerts;
    EXPECT_TRUE(Contains(alerts, "  xa_recover CompCode = -3  Reason = -3 (XAER_RMERR)\n")) << alerts;
    EXPECT_TRUE(Contains(alerts, "  xa_commit CompCode = -4  Reason = -4 (XAER_NOTA)\n")) << alerts;
    EXPECT_TRUE(Contains(alerts, "  xa_commit CompCode = 3  Reason = 3 (XA_RDONLY)\n")) << alerts;
}

// The alert line of an XA call shows its return value signed, as its
// after record does, named from the XA table of the call (ax_reg and
// ax_unreg have their own) and not at all when that table has no name for
// it; never from the queue manager's reasons.
TEST_P(XaCalls, AlertLineShowsTheReturnValueSignedWithItsXaName) {
    // With warnings alerted, all seven calls below produce an alert line.
    StartXa("PutAlertFileWarning = yes\n");
    Bytes xid = zksim::MakeXid(1, "TX", "B");
    connection_->XaOpenClose(ZKXF_XACLOSE, "info", Rmid, TMNOFLAGS, -5);  // XAER_INVAL
    connection_->XaUow(ZKXF_XAROLLBACK, xid, Rmid, TMNOFLAGS, 100);       // XA_RBROLLBACK
    // -50 and 2085 have no name in the call's XA table, so their alert lines end at the Reason;
    // 2085 is not named from the queue manager's reasons either.
    connection_->XaUow(ZKXF_XAEND, xid, Rmid, TMNOFLAGS, -50);
    connection_->XaUow(ZKXF_XASTART, xid, Rmid, TMNOFLAGS, 2085);
    connection_->AxReg(xid, Rmid, TMNOFLAGS, -2);
    // TM_RESUME is a warning for ax_unreg and is alerted here only because warnings are on.
    connection_->AxUnreg(Rmid, TMNOFLAGS, TM_RESUME);
    Bytes xids(xid.size(), 0);
    connection_->XaRecover(xids, 1, Rmid, TMSTARTRSCAN, -2);
    EXPECT_EQ(AlertText(),
              "|--- Seq # : 1 [TIME]  xa_close CompCode = -5  Reason = -5 (XAER_INVAL)\n"
              "|--- Seq # : 2 [TIME]  xa_rollback CompCode = 100  Reason = 100 (XA_RBROLLBACK)\n"
              "|--- Seq # : 3 [TIME]  xa_end   CompCode = -50  Reason = -50\n"
              "|--- Seq # : 4 [TIME]  xa_start CompCode = 2085  Reason = 2085\n"
              "|--- Seq # : 5 [TIME]  ax_reg   CompCode = -2  Reason = -2 (TMER_INVAL)\n"
              "|--- Seq # : 6 [TIME]  ax_unreg CompCode = 1  Reason = 1 (TM_RESUME)\n"
              "|--- Seq # : 7 [TIME]  xa_recover CompCode = -2  Reason = -2 (XAER_ASYNC)\n");
    // The trace names the same values.
    const std::string trace = EndAndReadTrace();
    // The after record's name line matches the alert's name.
    EXPECT_TRUE(Contains(trace, "XA return value:-5\n| XA return value:XAER_INVAL\n")) << trace;
    EXPECT_TRUE(Contains(trace, "XA return value:-2\n| XA return value:TMER_INVAL\n")) << trace;
    EXPECT_TRUE(connection_->Violations().empty());
}

// An XA call works on no object: its alert names none, and the
// suppression lists match it as a call without an object, whatever object
// the queue-manager call before it named. That name stays for the
// queue-manager call, whose after record may still need it.
TEST_P(XaCalls, AlertAndSuppressionOfAnXaCallSeeNoObject) {
    struct Case {
        const char* parameters;
        bool xaAlerted;
        bool putAlerted;
    };
    // Each case gives the PutAlertSuppress rule, whether the xa_commit alert remains, and whether
    // the put alert remains. The XA call has no object, so an object pattern such as AUDIT.* never
    // suppresses it. A rule naming xa_commit with object AUDIT.Q misses both alerts. Verb matching
    // ignores case (XA_COMMIT).
    const Case cases[] = {
        {"", true, true},
        {"PutAlertSuppress = *,*,*,AUDIT.*,*\n", true, false},
        {"PutAlertSuppress = *,*,*,AUDIT.Q,*\n", true, false},
        {"PutAlertSuppress = *,*,xa_commit,AUDIT.Q,*\n", true, true},
        {"PutAlertSuppress = *,*,xa_commit,*,*\n", false, true},
        {"PutAlertSuppress = *,*,XA_COMMIT,*,*\n", false, true},
        {"PutAlertSuppress = *,*,xa_rollback,*,*\n", true, true},
        {"PutAlertSuppress = *,*,*,*,*\n", false, false},
    };
    // Sequence 2, because the open is call 1.
    const std::string xaAlert = "|--- Seq # : 2 [TIME]  xa_commit CompCode = -4  Reason = -4 (XAER_NOTA)\n";
    const std::string putAlert =
        "|--- Seq # : 3 [TIME]  ZKPUT    CompCode = 2  Reason = 2053 (ZKRC_Q_FULL)  Object : AUDIT.Q\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        RemoveFiles();
        StartXa(c.parameters);
        Bytes od = zksim::MakeObjectDesc("AUDIT.Q");
        connection_->Open(od, 0x2010, 0x0101);
        Bytes xid = zksim::MakeXid(1, "TX", "B");
        connection_->XaUow(ZKXF_XACOMMIT, xid, Rmid, TMNOFLAGS, XAER_NOTA);
        // The object name set by the open survives the XA call.
        EXPECT_STREQ(Area()->CurrentObjectName, "AUDIT.Q");
        Bytes md = zksim::MakeMsgDesc();
        Bytes pmo = zksim::MakePutOptions();
        Bytes data = zksim::MakeText("audit");
        // The failed put with reason 2053 gives the alert with the object, sequence 3.
        connection_->Put(0x0101, md, pmo, data, {ZKCC_FAILED, 2053});
        EXPECT_EQ(AlertText(), (c.xaAlerted ? xaAlert : "") + (c.putAlerted ? putAlert : ""));
        EXPECT_TRUE(connection_->Violations().empty());
    }
}

TEST_P(XaCalls, SummaryLineSuppressionSeesNoObject) {
    // The object rule suppresses the ZKOPEN summary line of AUDIT.Q but not the xa_commit line,
    // which keeps its sequence number 2.
    StartXa("ShowSummaryOnly = yes\nShowSummaryDataSuppress = *,*,*,AUDIT.*\n");
    Bytes od = zksim::MakeObjectDesc("AUDIT.Q");
    connection_->Open(od, 0x2010, 0x0101);
    Bytes xid = zksim::MakeXid(1, "TX", "B");
    connection_->XaUow(ZKXF_XACOMMIT, xid, Rmid, TMNOFLAGS, XA_OK);
    EXPECT_EQ(NewRecords(), queuetest::SummaryColumnHeader() + XaSummaryLine(2, "xa_commit", 0));
}

// The records in short, one string each: the suppression and sequence
// lines (without their rule), the "<" and "(" lines; of a summary-only
// line its sequence number and verb.
std::vector<std::string> RecordsInShort(const std::string& trace) {
    std::vector<std::string> records;
    // Joins parts with a blank into the current record, starting one if none exists yet.
    auto add = [&](const std::string& part) {
        if (records.empty()) {
            records.emplace_back();
        }
        records.back() += (records.back().empty() ? "" : " ") + part;
    };
    for (const std::string& line : jwtest::SplitLines(trace)) {
        // A "-" line starts a new record, so an after record becomes its own entry.
        if (line == "-") {
            records.emplace_back();
        } else if (line.rfind("|--- Seq", 0) == 0 || line.rfind("|>-- Seq", 0) == 0) {
            // Keeps the sequence or suppression line up to its run of dashes, e.g. "|--- Seq # :
            // 1". A suppression line has no "-" before the next record, so it joins that record's
            // entry.
            add(line.substr(0, line.find(" --------")));
        } else if (line[0] == '<' || line[0] == '(') {
            add(line);
        } else if (line.size() > 20 && line.compare(8, 9, " [TIME]  ") == 0) {
            // "       3 [TIME]  ax_unreg ..." becomes "       3 ax_unreg": the 8-column sequence
            // and the verb up to the next blank.
            records.push_back(line.substr(0, 8) + " " + line.substr(17, line.find(' ', 17) - 17));
        }
    }
    // Drops entries that a "-" opened but that got no part.
    records.erase(std::remove(records.begin(), records.end(), ""), records.end());
    return records;
}

// Under dynamic registration the queue manager calls ax_reg (and, when the
// work is done, ax_unreg) while an application's call is in progress,
// between that call's before and after functions. Every call keeps one
// number: in a full trace the enclosing call keeps the number its before
// record showed and the calls inside it take the next ones; in a
// summary-only trace each call takes its number when its line is written.
// No call is shown as suppressed that was not.
TEST_P(XaCalls, CallsInsideAVerbKeepTheNumberingWhole) {
    struct Case {
        const char* name;
        const char* parameters;
        std::vector<std::string> records;
        std::string alerts;
    };
    const std::string axUnregAlert = " [TIME]  ax_unreg CompCode = -2  Reason = -2 (TMER_INVAL)\n";
    const std::string putAlert = " [TIME]  ZKPUT    CompCode = 2  Reason = 2053 (ZKRC_Q_FULL)  Object : Q\n";
    // Full trace: the put keeps 2 and the calls inside it take 3 and 4. The ax_unreg alert (4)
    // comes before the put's (2), as the put's after function runs last. With the queue not
    // selected, the suppressed put takes 4 after the calls inside it and is reported with the
    // close as "4-5". In summary-only mode numbers follow the order lines are written, so the put
    // is 4.
    const Case cases[] = {
        {"full trace",
         "",
         {"|--- Seq # : 1 <ZKOPEN (BEFORE", "<ZKOPEN (AFTER", "|--- Seq # : 2 <ZKPUT (BEFORE",
          "|--- Seq # : 3 <ax_reg (BEFORE", "<ax_reg (AFTER", "|--- Seq # : 4 <ax_unreg (BEFORE", "<ax_unreg (AFTER",
          "<ZKPUT (AFTER", "|--- Seq # : 5 <ZKCLOSE (BEFORE", "<ZKCLOSE (AFTER", "|--- Seq # : 6 <ZKCMIT (BEFORE",
          "<ZKCMIT (AFTER"},
         "|--- Seq # : 4" + axUnregAlert + "|--- Seq # : 2" + putAlert},
        {"full trace, the queue not selected",
         "TargetQueue = OTHER.*\n",
         {"|>-- Seq # : 1 suppressed by parameter file |--- Seq # : 2 <ax_reg (BEFORE", "<ax_reg (AFTER",
          "|--- Seq # : 3 <ax_unreg (BEFORE", "<ax_unreg (AFTER",
          "|>-- Seq # : 4-5 suppressed by parameter file |--- Seq # : 6 <ZKCMIT (BEFORE", "<ZKCMIT (AFTER"},
         "|--- Seq # : 3" + axUnregAlert + "|--- Seq # : 4" + putAlert},
        {"summary only",
         "ShowSummaryOnly = yes\n",
         {"       1 ZKOPEN", "       2 ax_reg", "       3 ax_unreg", "       4 ZKPUT", "       5 ZKCLOSE",
          "       6 ZKCMIT"},
         "|--- Seq # : 3" + axUnregAlert + "|--- Seq # : 4" + putAlert},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveFiles();
        StartXa(c.parameters);
        Bytes xid = zksim::MakeXid(1, "DYNAMIC", "B1");
        // The hook runs while the named call is in progress, between its before and after
        // functions. It is set again in each case.
        connection_->SetInCallHook([&](ZkInt function) {
            if (function == ZKXF_PUT) {
                connection_->AxReg(xid, Rmid, TMNOFLAGS, TM_JOIN);
                connection_->AxUnreg(Rmid, TMNOFLAGS, -2);  // TMER_INVAL
            }
        });
        Bytes od = zksim::MakeObjectDesc("Q");
        connection_->Open(od, 0x2010, 0x0101);
        Bytes md = zksim::MakeMsgDesc();
        Bytes pmo = zksim::MakePutOptions();
        Bytes data = zksim::MakeText("in a global unit of work");
        connection_->Put(0x0101, md, pmo, data, {ZKCC_FAILED, 2053});
        connection_->Close(0x0101, 0);
        connection_->Cmit();
        EXPECT_EQ(RecordsInShort(NewRecords()), c.records);
        EXPECT_EQ(AlertText(), c.alerts);
        EXPECT_TRUE(connection_->Violations().empty());
    }
}

// The data conversion of a get comes after the calls inside the get and
// shows no number; the get's after record and alert keep its own.
TEST_P(XaCalls, ACallInsideAGetLeavesItsNumberAcrossTheDataConversion) {
    // ShowDataConvOnGet adds a data-conversion record, which has no sequence line of its own.
    StartXa("ShowDataConvOnGet = yes\nPutAlertFileWarning = yes\n");
    Bytes xid = zksim::MakeXid(1, "DYNAMIC", "B1");
    connection_->SetInCallHook([&](ZkInt function) {
        if (function == ZKXF_GET) {
            connection_->AxReg(xid, Rmid, TMNOFLAGS, TM_JOIN);
        }
    });
    Bytes od = zksim::MakeObjectDesc("Q");
    connection_->Open(od, 0x2011, 0x0101);
    Bytes md = zksim::MakeMsgDesc();
    Bytes gmo = zksim::MakeGetOptions();
    // A buffer of 4 for "truncated" with warning 2079 gives the truncation alert under the get's
    // own number 2, not the 3 that ax_reg took.
    connection_->Get(0x0101, md, gmo, 4, zksim::MakeText("truncated"), {ZKCC_WARNING, 2079});
    connection_->Close(0x0101, 0);
    EXPECT_EQ(
        RecordsInShort(NewRecords()),
        (std::vector<std::string>{"|--- Seq # : 1 <ZKOPEN (BEFORE", "<ZKOPEN (AFTER", "|--- Seq # : 2 <ZKGET (BEFORE",
                                  "|--- Seq # : 3 <ax_reg (BEFORE", "<ax_reg (AFTER", "<DATA_CONV_ON_GET (BEFORE",
                                  "<ZKGET (AFTER", "|--- Seq # : 4 <ZKCLOSE (BEFORE", "<ZKCLOSE (AFTER"}));
    EXPECT_EQ(AlertText(),
              "|--- Seq # : 2 [TIME]  ZKGET    CompCode = 1  Reason = 2079 "
              "(ZKRC_TRUNCATED_MSG_ACCEPTED)  Object : Q\n");
    EXPECT_TRUE(connection_->Violations().empty());
}

// A trace file that reaches its size inside a call is switched only after
// that call's after record, also when the calls inside it or an interval
// summary after them start records.
TEST_P(XaCalls, CallsInsideAVerbLeaveItsRecordsInOneFile) {
    // The second pass adds an interval summary after every call, which can also start records
    // inside the put.
    for (const char* parameters : {"", "ShowPerformanceIntervalCount = 1\n"}) {
        SCOPED_TRACE(parameters);
        RemoveFiles();
        StartXa(parameters);
        Bytes xid = zksim::MakeXid(1, "DYNAMIC", "B1");
        connection_->SetInCallHook([&](ZkInt function) {
            if (function == ZKXF_PUT) {
                // Marks the file as already past its size limit while the put is in progress.
                Area()->TraceFileBytes = Area()->ParmValue.MaxFileSize + 1;
                connection_->AxReg(xid, Rmid, TMNOFLAGS, TM_JOIN);
                connection_->AxUnreg(Rmid, TMNOFLAGS, TM_OK);
            }
        });
        Bytes od = zksim::MakeObjectDesc("Q");
        connection_->Open(od, 0x2010, 0x0101);
        Bytes md = zksim::MakeMsgDesc();
        Bytes pmo = zksim::MakePutOptions();
        Bytes data = zksim::MakeText("in a global unit of work");
        connection_->Put(0x0101, md, pmo, data);
        connection_->Close(0x0101, 0);
        const std::vector<std::string> files = TraceFiles();
        // Exactly one switch happens, after the put's after record. The first file holds the put
        // and the calls inside it, and the close starts the second.
        ASSERT_EQ(files.size(), 2u);
        const std::string first = ReadFile(dir_.File(files[0]));
        for (const char* record : {"<ZKPUT\n(BEFORE\n", "<ax_reg\n(AFTER\n", "<ax_unreg\n(AFTER\n",
                                   "<ZKPUT\n(AFTER\n"}) {
            EXPECT_TRUE(Contains(first, record)) << record;
        }
        EXPECT_TRUE(Contains(ReadFile(dir_.File(files[1])), "<ZKCLOSE\n(BEFORE\n"));
    }
}

TEST_P(XaCalls, WithoutShowXaCallsNothingIsRegisteredOrCounted) {
    StartTracing("ShowXaCalls = no\n");
    // Walks the function codes from ZKXF_XACLOSE to ZKXF_AXUNREG, which are taken as the
    // contiguous range of the XA calls.
    for (ZkInt function = ZKXF_XACLOSE; function <= ZKXF_AXUNREG; ++function) {
        EXPECT_FALSE(connection_->IsRegistered(ZKXR_BEFORE, function)) << function;
        EXPECT_FALSE(connection_->IsRegistered(ZKXR_AFTER, function)) << function;
    }
    EveryCall();
    EXPECT_EQ(NewRecords(), "");
    Bytes status = zksim::MakeStatus(1);
    // The summary table is written only after a call, and a Stat is one the trace still counts
    // (the ZKCB_FU row).
    connection_->Stat(0, status);  // a call summary needs a call
    const std::string trace = EndAndReadTrace();
    EXPECT_EQ(queuetest::SummaryRow(trace, "xa_open"), "");
    EXPECT_NE(queuetest::SummaryRow(trace, "ZKCB_FU"), "") << trace;
}

TEST_P(XaCalls, NothingIsWrittenOrCountedWithTracingOffOrAfterAFileFailure) {
    for (const char* mode : {"tracing off", "fatal error"}) {
        for (const char* summaryOnly : {"no", "yes"}) {
            SCOPED_TRACE(std::string(mode) + ", summary only " + summaryOnly);
            RemoveFiles();
            StartXa(std::string("ShowSummaryOnly = ") + summaryOnly + "\n");
            // Each mode stops all output through a different flag in the shared area.
            if (std::string(mode) == "tracing off") {
                Area()->TraceActiveFlag = 0;
            } else {
                Area()->FatalErrorFlag = 1;
            }
            // XA calls and the other verbs, each of which must leave every counter row at zero in
            // both the cumulative and interval totals.
            EveryCall();
            Bytes status = zksim::MakeStatus(2);
            connection_->Stat(0, status);
            Bytes sd = zksim::MakeSubDesc("SPORTS", "/x");
            connection_->Sub(sd, 0x201, 0x301);
            Bytes sro = zksim::MakeSubRqOptions();
            connection_->Subrq(0x301, 1, sro);
            Bytes ctlo = zksim::MakeCtlOptions();
            connection_->Ctl(ZKOP_START, ctlo);
            Bytes cbd = zksim::MakeCallbackDesc("c");
            connection_->Cb(ZKOP_START, cbd, 0x201, nullptr, nullptr);
            Bytes context = zksim::MakeCallbackContext({});
            connection_->Callback(nullptr, nullptr, nullptr, context);
            EXPECT_EQ(NewRecords(), "");
            for (int row = 0; row < SummaryRowCount; ++row) {
                EXPECT_EQ(Area()->SummaryCounters[row].Cumulative.Total, 0u) << row;
                EXPECT_EQ(Area()->SummaryCounters[row].Interval.Total, 0u) << row;
            }
            EXPECT_TRUE(connection_->Violations().empty());
        }
    }
}

TEST_P(XaCalls, ExecFlagNoLeavesTheCallsUncounted) {
    StartXa("ExecFlag = no\n");
    // The XA functions are still registered; only the counting is off.
    EXPECT_TRUE(connection_->IsRegistered(ZKXR_BEFORE, ZKXF_XAOPEN));
    EveryCall();
    EXPECT_EQ(Area()->SummaryCounters[RowTotal].Cumulative.Total, 0u);
}

// ---- timing --------------------------------------------------------------------------------------

TEST_P(XaCalls, XaCallsKeepTheStartOfTheQueueManagerCall) {
    for (const char* summaryOnly : {"no", "yes"}) {
        SCOPED_TRACE(summaryOnly);
        RemoveFiles();
        StartXa(std::string("ShowSummaryOnly = ") + summaryOnly + "\n");
        // A fixed start for the queue-manager call. The XA calls must leave it untouched and set
        // their own start time, which must exceed it, so it is read from the clock afresh.
        Area()->CallStartTime = TimeValue{1330938423, 42};
        Area()->XaCallStartTime = TimeValue{0, 0};
        connection_->XaOpenClose(ZKXF_XAOPEN, "abc", Rmid, TMNOFLAGS, XA_OK);
        Bytes xid = zksim::MakeXid(1, "TX", "B");
        connection_->XaUow(ZKXF_XASTART, xid, Rmid, TMNOFLAGS, XA_OK);
        EXPECT_EQ(Area()->CallStartTime.Seconds, 1330938423);
        EXPECT_EQ(Area()->CallStartTime.Microseconds, 42);
        EXPECT_GT(Area()->XaCallStartTime.Seconds, 1330938423);
    }
}

// ---- debug records -------------------------------------------------------------------------------

TEST_P(XaCalls, DebugRecordsMarkStartEndAndSummaryOnly) {
    struct Case {
        const char* parameters;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Full mode marks the start and end of every before and after function. Summary-only mode
    // shows both marks for xa_open, xa_commit and ax_unreg's after function, but only the start
    // marks for xa_recover, and no end marks for the listed calls.
    const Case cases[] = {
        {"",
         {"xa_open (before) start", "xa_open (before) end", "xa_open (after) start", "xa_open (after) end",
          "xa_recover (before) end", "xa_recover (after) end", "ax_reg (after) end", "ax_unreg (before) end"},
         {}},
        {"ShowSummaryOnly = yes\n",
         {"xa_open (before) end", "xa_open (after) end", "xa_commit (before) end", "ax_unreg (after) end",
          "xa_recover (before) start", "xa_recover (after) start"},
         {"xa_recover (before) end", "xa_complete (before) end", "ax_reg (before) end", "ax_unreg (before) end",
          "xa_recover (after) end", "xa_complete (after) end", "ax_reg (after) end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameters);
        RemoveFiles();
        // This entry point makes the exit write the debug file that DebugText reads.
        StartXa(c.parameters, "jwEntryDebug");
        EveryCall();
        const std::string debug = DebugText();
        for (const std::string& value : c.present) {
            EXPECT_TRUE(Contains(debug, "\tFunction :\t" + value + "\n")) << value;
        }
        for (const std::string& value : c.absent) {
            EXPECT_FALSE(Contains(debug, "\tFunction :\t" + value + "\n")) << value;
        }
        // The "Summary only:" line appears only in the summary-only case, the one with non-empty
        // parameters.
        EXPECT_EQ(Contains(debug, "\tSummary only:\t\n"), std::string(c.parameters).empty() == false);
    }
}

// Runs every XaCalls test once for each built variant, named by apitest::VariantName.
INSTANTIATE_TEST_SUITE_P(Variants, XaCalls, ::testing::ValuesIn(apitest::BuiltVariants()), apitest::VariantName);

}  // namespace
