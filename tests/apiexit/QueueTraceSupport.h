// Expected trace text for the queue-verb and scenario tests: the records'
// fixed lines, hexadecimal dumps rendered from the bytes a call passed, and
// the masking of what changes from run to run (time stamps, addresses,
// process times).
#ifndef QUEUE_TRACE_SUPPORT_H
#define QUEUE_TRACE_SUPPORT_H

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "ApiExitTestSupport.h"
#include "aextCommonArea.h"
#include "zksim.h"

namespace queuetest {

constexpr ZkInt ConnectionHandle = 0x01000001;

// Parameter lines that keep the records free of the structure formatter's
// displays, so that they stay as they are when the displays are filled in.
extern const char* const WithoutParsedDisplays;

// ---- expected text ------------------------------------------------------------

// A hexadecimal dump as the trace writes it with the default settings: the
// title (address masked), 16-byte rows of offset, four groups of eight
// digits and the character column of the bytes 0x20 to 0x7E, and a
// "same as above" line for repeated rows (the last row is never folded).
std::string Dump(const std::string& label, const void* data, std::size_t length, bool characters = true);
std::string Dump(const std::string& label, const zksim::Bytes& data, bool characters = true);
std::string Dump(const std::string& label, const std::string& data, bool characters = true);
// The title alone: a dump of nothing, or of a null address.
std::string DumpTitle(const std::string& label, std::uint32_t length);

// "-", the sequence line, the time, "<" verb and "(BEFORE". With
// firstSuppressed, first the line naming the calls from firstSuppressed to
// the one before this that were counted but not shown.
std::string BeforeHeader(const std::string& verb, unsigned sequence, unsigned firstSuppressed = 0);
// "-", the time, "<" verb, "(AFTER", the completion code, the reason
// (with its name when it is not 0) and the masked process time.
std::string AfterHeader(const std::string& verb, ZkInt compCode = 0, ZkInt reason = 0,
                        const std::string& reasonName = "");
// The record of the data conversion on get: no sequence line.
std::string ConversionHeader();
// The lines, each ended with a line feed.
using jwtest::Lines;

// A summary-only line: sequence number, masked time, verb, completion code,
// reason, masked process time, object name; then, when a descriptor is
// given and the call did not fail, its MsgId, the data length (when not
// negative) and its CorrelId; then the reason's name.
std::string SummaryLine(unsigned sequence, const std::string& verb, ZkInt compCode, ZkInt reason,
                        const std::string& objectName, const zksim::Bytes* msgDesc = nullptr,
                        std::int64_t dataLength = -1, const std::string& reasonName = "");
// The column header that opens a summary-only trace file.
std::string SummaryColumnHeader();

// Time stamps become "[TIME]", process times "S.SSSSSS", dump addresses
// "ADDR".
std::string Normalize(const std::string& text);

// The line of a call summary's table for a verb, or "" when there is none.
std::string SummaryRow(const std::string& text, const std::string& verb);

// ---- the fixture ------------------------------------------------------------------

// The exit of one build variant loaded into zksim with one connection.
class QueueTraceTest : public apitest::ExitFixture {
protected:
    // Writes jw.def with WithoutParsedDisplays and the given lines, loads
    // the exit and starts the connection (with the connection handle set).
    void StartTracing(const std::string& parameters, const std::string& entryPoint = "jwEntry");
    CommonArea* Area() const;
    // The open trace file's path ("" when none is open).
    std::string OpenTracePath() const;
    // What the open trace file received since the last look, normalized.
    std::string NewRecords();
    // Skips what the open trace file holds so far.
    void SkipRecords();
    // Ends the connection and returns the text of the one closed trace
    // file, normalized.
    std::string EndAndReadTrace();
    // The lines of the alert files, times masked.
    std::string AlertText() const;

    std::unique_ptr<zksim::Connection> connection_;
    std::size_t mark_ = 0;
    bool skipInitRecord_ = false;
};

}  // namespace queuetest

#endif
