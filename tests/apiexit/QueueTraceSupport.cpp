/*
 * Builds the expected trace text that the queue tests compare with, and reads what the exit wrote.
 * The free functions render headers, dumps and summary lines in the trace's layout, with times,
 * addresses and process times already masked. Normalize applies the same masks to real trace text,
 * so both sides compare equal. The fixture follows the open trace file through mark_: each
 * NewRecords call returns only the text added since the last call, and StartTracing resets that
 * position.
 */
#include "QueueTraceSupport.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <regex>
#include <sstream>

namespace queuetest {

const char* const WithoutParsedDisplays = "ShowParsedData = no\nShowParsedMsgContent = no\n";

namespace {

// The attribute lets the compiler check each call's arguments against its printf-style format.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    // vsnprintf cuts any longer result to 511 characters plus the terminator, so each formatted
    // piece has to stay short.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

}  // namespace

std::string DumpTitle(const std::string& label, std::uint32_t length) {
    return jwtest::DumpTitle(label, length);
}

std::string Dump(const std::string& label, const void* data, std::size_t length, bool characters) {
    return jwtest::Dump(label, data, length, characters);
}

std::string Dump(const std::string& label, const zksim::Bytes& data, bool characters) {
    return Dump(label, data.data(), data.size(), characters);
}

std::string Dump(const std::string& label, const std::string& data, bool characters) {
    return Dump(label, data.data(), data.size(), characters);
}

std::string BeforeHeader(const std::string& verb, unsigned sequence, unsigned firstSuppressed) {
    std::string suppressed;
    // One suppressed call names a single number; more name a range. With sequence 5 and
    // firstSuppressed 2 the line reads "2-4".
    if (firstSuppressed > 0 && firstSuppressed == sequence - 1) {
        suppressed = Format("|>-- Seq # : %u suppressed by parameter file\n", firstSuppressed);
    } else if (firstSuppressed > 0) {
        suppressed = Format("|>-- Seq # : %u-%u suppressed by parameter file\n", firstSuppressed, sequence - 1);
    }
    return "-\n" + suppressed +
           Format("|--- Seq # : %u ---------------------------------------\n[TIME]\n<%s\n(BEFORE\n", sequence,
                  verb.c_str());
}

std::string AfterHeader(const std::string& verb, ZkInt compCode, ZkInt reason, const std::string& reasonName) {
    std::string text = Format("-\n[TIME]\n<%s\n(AFTER\nCompCode:%d\nReason:%d\n", verb.c_str(), compCode, reason);
    if (reason != 0) {
        text += "| Reason:" + reasonName + "\n";
    }
    return text + "| API process time:    S.SSSSSS second\n";
}

std::string ConversionHeader() {
    return "-\n[TIME]\n<DATA_CONV_ON_GET\n(BEFORE\n";
}


std::string SummaryLine(unsigned sequence, const std::string& verb, ZkInt compCode, ZkInt reason,
                        const std::string& objectName, const zksim::Bytes* msgDesc, std::int64_t dataLength,
                        const std::string& reasonName) {
    // The completion code and reason are printed unsigned in fixed widths; the process time is
    // always the masked text.
    std::string text = Format("%8u [TIME]  %-11s%3u%5u     S.SSSSSS  %-48s", sequence, verb.c_str(),
                              static_cast<unsigned>(compCode), static_cast<unsigned>(reason), objectName.c_str());
    // A failed call gets no descriptor columns, so its msgDesc is never read.
    if (msgDesc != nullptr && compCode != ZKCC_FAILED) {
        text += " ";
        // Bytes 48 to 71 of the descriptor are printed as 48 hexadecimal digits under the MsgId
        // column.
        for (std::size_t i = 48; i < 72; ++i) {
            text += Format("%02X", (*msgDesc)[i]);
        }
        if (dataLength >= 0) {
            text += Format("%10u", static_cast<unsigned>(dataLength));
        }
        // The CorrelId column (ShowSummaryCorrelId, on by default).
        std::string correlId;
        bool zero = true;
        // Bytes 72 to 95 are the CorrelId; when all 24 are zero the column shows "(null)" in place
        // of the digits.
        for (std::size_t i = 72; i < 96; ++i) {
            correlId += Format("%02X", (*msgDesc)[i]);
            zero = zero && (*msgDesc)[i] == 0;
        }
        text += "  " + (zero ? std::string("(null)") : correlId);
    }
    if (reason != 0) {
        text += Format(" (%u = %s)", static_cast<unsigned>(reason), reasonName.c_str());
    }
    return text + "\n";
}

std::string SummaryColumnHeader() {
    return "-\n          Time                         API         CC Reason  Time(sec)  ObjectName                   "
           "                    MsgId                                               MsgLen  CorrelId\n";
}

std::string Normalize(const std::string& text) {
    static const std::regex address("Address 0x[0-9A-F]{8}( [0-9A-F]{8})?\\)");
    static const std::regex processTime("[0-9]+\\.[0-9]{6}");
    // Time stamps are masked first; the process-time pattern then replaces any remaining number
    // with six decimal places.
    std::string masked = jwtest::MaskTimes(text);
    masked = std::regex_replace(masked, address, "Address ADDR)");
    return std::regex_replace(masked, processTime, "S.SSSSSS");
}

std::string SummaryRow(const std::string& text, const std::string& verb) {
    // The verb is padded to 11 characters, so "ZKPUT" does not match the "ZKPUT1" row: their
    // prefixes differ at the sixth character.
    const std::string start = Format("|  %-11s", verb.c_str());
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, start.size(), start) == 0) {
            return line;
        }
    }
    return "";
}

// ---- the fixture ---------------------------------------------------------------------------

void QueueTraceTest::StartTracing(const std::string& parameters, const std::string& entryPoint) {
    // Drops any earlier connection before the parameter file is written again.
    connection_.reset();
    WriteParameters(std::string(WithoutParsedDisplays) + parameters);
    // The exit is loaded once per fixture; later calls reuse it with the new parameters.
    if (exit_.Entry() == nullptr) {
        Load(entryPoint);
    }
    connection_ = Connect();
    // On failure ASSERT_EQ returns from this function, so the handle is not set.
    ASSERT_EQ(connection_->Start(), ZKXCC_OK);
    connection_->SetHconn(ConnectionHandle);
    mark_ = 0;
    // Skipping comes before skipInitRecord_ is set, so the start-up record is cut from the first
    // call's records rather than from this skip.
    SkipRecords();
    skipInitRecord_ = true;
}

CommonArea* QueueTraceTest::Area() const {
    return static_cast<CommonArea*>(connection_->ChainArea());
}

std::string QueueTraceTest::OpenTracePath() const {
    for (const std::string& name : TraceFiles()) {
        // A name needs at least one character before ".t"; the first such file is taken as the
        // open one.
        if (name.size() > 2 && name.compare(name.size() - 2, 2, ".t") == 0) {
            return dir_.File(name);
        }
    }
    return "";
}

std::string QueueTraceTest::NewRecords() {
    const std::string path = OpenTracePath();
    const std::string text = path.empty() ? "" : jwtest::ReadFile(path);
    // When the file holds no more than mark_ bytes, for example after a switch to a new file,
    // nothing is returned and mark_ drops to the new size.
    std::string added = Normalize(mark_ < text.size() ? text.substr(mark_) : "");
    mark_ = text.size();
    // The start-up's record reaches the file with the first call's.
    static const std::string initRecord = "-\n[TIME]\n<INIT\n(CONNECTION\n";
    // The start-up record is removed only once and only when it opens the added text.
    if (skipInitRecord_ && added.compare(0, initRecord.size(), initRecord) == 0) {
        added.erase(0, initRecord.size());
        skipInitRecord_ = false;
    }
    return added;
}

void QueueTraceTest::SkipRecords() {
    NewRecords();
}

std::string QueueTraceTest::EndAndReadTrace() {
    connection_->End();
    const std::vector<std::string> files = TraceFiles();
    // Exactly one trace file is expected after End; any other count fails the test and yields "".
    if (files.size() != 1) {
        ADD_FAILURE() << files.size() << " trace files";
        return "";
    }
    return Normalize(jwtest::ReadFile(dir_.File(files[0])));
}

std::string QueueTraceTest::AlertText() const {
    std::string text;
    // All files whose names begin with "alert" are joined in the order ExitFiles lists them.
    for (const std::string& name : ExitFiles()) {
        if (name.rfind("alert", 0) == 0) {
            text += jwtest::MaskTimes(jwtest::ReadFile(dir_.File(name)));
        }
    }
    return text;
}

}  // namespace queuetest
