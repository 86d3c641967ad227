// One flow of a channel: decoded, counted in its summary row, and then
// only counted (ShowPerformanceOnly), written as one summary line
// (ShowSummaryOnly) or written as a detail record: the header record, the
// lengths, the decoded segment header and a walk through the agent buffer
// that dumps every recognisable structure and shows it field by field.
//
// The channel summary utility reads the detail records back through the
// reformat utility, by their labels and dump titles, so every literal here
// is part of the trace format. Lengths are shown as the queue manager
// passed them; only the readable bytes (the smaller of the data length and
// the agent buffer length) are ever read.
#include <cstring>
#include <string>
#include <string_view>

#include "aextChannel.h"
#include "aextFormatterTables.h"
#include "aextCommon.h"
#include "aextDebug.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextPutTraceData.h"
#include "aextRuntimeTables.h"
#include "aextShowParsed.h"
#include "aextTraceFileIo.h"

namespace {

// Bound on every line built here; LineWriter is given this size, or one less, as its limit.
constexpr std::size_t LineSize = 512;
constexpr std::size_t TitleSize = 128;
// The walk takes a piece only when it is at least 8 bytes long. A shorter tail is dumped raw under
// an empty name, and IdentifyDataTypeLength is never called on it.
constexpr std::int32_t MinimumPieceLength = 8;
// After a PMO or GMO piece, the next 4 bytes are dumped on their own, but only when at least 4
// bytes remain.
constexpr std::int32_t LengthWordAfterOptions = 4;
// Marks a type or verb with no counter row. It is never used as an index: SelectStatusDataArea
// always replaces it with a real row first.
constexpr int NoRow = -1;

// WriteSummaryColumnHeader prints this ahead of an optional " CorrelId", so the CorrelId heading
// lines up only while this width holds.
constexpr const char* SummaryColumnHeader =
    "         Time                          API                    Segmentation DataLen CC Reason Queue          "
    "      Qmgr         MsgId                                           ";
static_assert(std::char_traits<char>::length(SummaryColumnHeader) == 175, "the column header is 175 wide");

// ---- counter rows -----------------------------------------------------------------------

// The rows of a client verb by the low four bits of its segment type: its
// requests are counted in the verb's API row, its replies in its channel
// reply row.
struct VerbRows {
    // Index into area->SummaryCounters for a request segment, 0x8n.
    int Request;
    // Index for the matching reply segment, 0x9n.
    int Reply;
};
// Indexed by type & 0x0F. Low nibbles 0 and 12 have no verb, so 0x80, 0x8C, 0x90 and 0x9C find no
// request or reply row.
constexpr VerbRows ClientVerbRows[16] = {
    {NoRow, NoRow},
    {RowConn, RowChlReplyConn},
    {RowDisc, RowChlReplyDisc},
    {RowOpen, RowChlReplyOpen},
    {RowClose, RowChlReplyClose},
    {RowGet, RowChlReplyGet},
    {RowPut, RowChlReplyPut},
    {RowPut1, RowChlReplyPut1},
    {RowSet, RowChlReplySet},
    {RowInq, RowChlReplyInq},
    {RowCmit, RowChlReplyCmit},
    {RowBack, RowChlReplyBack},
    {NoRow, NoRow},
    {RowStat, RowChlReplyStat},
    {RowSub, RowChlReplySub},
    {RowSubrq, RowChlReplySubrq},
};

// Both bounds are inclusive: InRange(0xAA, 0xA1, 0xAA) is true.
bool InRange(std::uint8_t value, std::uint8_t low, std::uint8_t high) {
    return value >= low && value <= high;
}

// The row of an XMIT flow with a TSH, by its segment type; NoRow when the
// type names no call.
int RowOfSegmentType(std::uint8_t type, std::uint8_t* replyFlow) {
    // Worked cases. 0x85 gives index 5 with high nibble 0x80, so RowGet. 0x95 gives RowChlReplyGet
    // and sets *replyFlow. 0xA3 skips the first two tests and lands in RowChlXaRequest. 0xAB
    // returns NoRow. *replyFlow is written only on a reply, so the caller must clear it first.
    const VerbRows& rows = ClientVerbRows[type & 0x0F];
    if ((type & 0xF0) == 0x80 && rows.Request != NoRow) {
        return rows.Request;
    }
    if ((type & 0xF0) == 0x90 && rows.Reply != NoRow) {
        *replyFlow = 1;
        return rows.Reply;
    }
    if (InRange(type, 0xA1, 0xAA)) {
        return RowChlXaRequest;
    }
    if (InRange(type, 0xB1, 0xBA)) {
        *replyFlow = 1;
        return RowChlXaReply;
    }
    return NoRow;
}

// ---- shared pieces of the records ----------------------------------------------------------

bool AllZero(const unsigned char* bytes, std::size_t length) {
    // An empty range counts as all zero.
    for (std::size_t i = 0; i < length; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

void AppendHexId(LineWriter* line, const unsigned char* bytes) {
    // Each byte becomes two characters, high nibble then low, looked up in the two graphic tables.
    // An id therefore takes 2 * ZkMd::IdLength columns, the same width AppendMsgId pads "-" to.
    for (std::size_t i = 0; i < ZkMd::IdLength; ++i) {
        line->AppendChar(static_cast<char>(GraphicHexUpper4Bits[bytes[i]]));
        line->AppendChar(static_cast<char>(GraphicHexLower4Bits[bytes[i]]));
    }
}

// A name left-aligned in width characters, or in 48 when it is longer;
// "-" when it is empty.
void AppendTailName(LineWriter* line, const char* name, std::size_t width) {
    // The leading space separates the name from the column before it. A name of exactly width
    // characters keeps the column at width. Only a longer one widens it, which shifts every later
    // column of that line.
    const std::size_t length = std::strlen(name);
    line->AppendChar(' ');
    if (length == 0) {
        line->AppendPadded("-", width);
    } else {
        line->AppendShownPadded(name, length > width ? ZkOd::ObjectNameLength : width);
    }
}

// A flow counts as a client verb only when a TSH was decoded and the definition's channel type is
// a client type. Without a definition, ChannelTypeOf gives 0.
bool IsClientFlow(const ZKCD* cd, const SegmentInfo* segment) {
    return segment->TshFound && ZkIsClientChannel(ChannelTypeOf(cd));
}

// "%d (=x%X)" of a length as passed.
void AppendLengthValue(LineWriter* line, std::int32_t length) {
    // The hex form is the same bits read as unsigned, so -1 shows as "-1 (=xFFFFFFFF)". The
    // trailing newline lets callers stack several of these in one buffer.
    line->AppendSigned(length);
    line->Append(" (=x");
    line->AppendHex(static_cast<std::uint32_t>(length));
    line->Append(")\n");
}

// Writes by explicit length, so the text need not be terminated.
void WriteLine(CommonArea* area, const LineWriter& line) {
    WriteTraceDataLength(area, line.Text(), line.Length());
}

// ---- the detail record's dumps ----------------------------------------------------------------

// A dump of count bytes from offset first of the agent buffer, titled with
// the piece's name and the offsets of its first and last byte (first
// twice when nothing is dumped).
void DumpFlowBytes(CommonArea* area, const unsigned char* flow, const char* name, std::int32_t first,
                   std::int32_t count) {
    // Example: first 28 and count 16 give the title "offset 28-43(=x1C-x2B)". With count 0 the
    // title reads "28-28" and PutHexData gets 0 bytes.
    const std::int32_t last = count > 0 ? first + count - 1 : first;
    char title[TitleSize];
    LineWriter line(title, sizeof title);
    line.Append("AgentBuffer-");
    line.AppendText(name);
    line.Append(" offset ");
    line.AppendSigned(first);
    line.AppendChar('-');
    line.AppendSigned(last);
    line.Append("(=x");
    line.AppendHex(static_cast<std::uint32_t>(first));
    line.Append("-x");
    line.AppendHex(static_cast<std::uint32_t>(last));
    line.AppendChar(')');
    PutHexData(area, title, flow + first, count, 0);
}

// Written right after a truncated dump; shown is the byte count that was dumped.
void WriteShownOnlyNotice(CommonArea* area, std::int32_t shown) {
    char text[LineSize];
    LineWriter line(text, sizeof text);
    line.Append("  (Shown only leading ");
    line.AppendUnsigned(static_cast<std::uint32_t>(shown));
    line.Append(" byte(s) ...)\n");
    WriteLine(area, line);
}

// What the walk carries from piece to piece: the byte order of the last
// piece, and the format and encoding of the message data, taken from the
// last message descriptor or its extension.
struct WalkState {
    // Starts as ZkBigEndian and is updated through the pointer that IdentifyDataTypeLength
    // receives for each piece.
    std::uint8_t Order;
    // Exactly ZkMd::FormatLength bytes, copied raw with no terminator added. All zero means no
    // format is in effect.
    char Format[ZkMd::FormatLength];
    // Read in the piece's byte order when its MD or MDE is taken.
    std::int32_t Encoding;
};

bool NameIs(const char* name, const char* eyeCatcher) {
    // Only the first 4 characters are compared, so the eye catchers are written space-padded to 4.
    // "MD  " and "MDE " differ in the third character.
    return std::memcmp(name, eyeCatcher, 4) == 0;
}

// The parsed display of a piece, by its name.
void ShowPiece(CommonArea* area, const unsigned char* piece, const char* name, std::int32_t length,
               const WalkState& state) {
    // "MDE " and any unknown name reach the message-data display. That happens only with
    // ShowParsedMsgContent, and uses the format held before this piece.
    if (NameIs(name, "MD  ")) {
        ShowChlParsedZkmd(area, piece, length);
    } else if (NameIs(name, "OD  ")) {
        ShowChlParsedZkod(area, piece, length);
    } else if (NameIs(name, "PMO ")) {
        ShowChlParsedZkpmo(area, piece, length);
    } else if (NameIs(name, "GMO ")) {
        ShowChlParsedZkgmo(area, piece, length);
    } else if (NameIs(name, "XQH ")) {
        ShowChlParsedZkxqh(area, piece, length);
    } else if (area->ParmValue.ShowParsedMsgContent) {
        ShowChlParsedMsgData(area, state.Format, state.Encoding, piece, length);
    }
}

// "MDE " is not in this list. PutPiece therefore clears the format for an MDE and TakeFormat then
// refills it from the MDE itself.
bool IsStructurePiece(const char* name) {
    return NameIs(name, "MD  ") || NameIs(name, "OD  ") || NameIs(name, "PMO ") || NameIs(name, "GMO ") ||
           NameIs(name, "XQH ");
}

// A message descriptor or its extension names the format and encoding of
// the data after it; any other piece of message data uses them up.
void TakeFormat(const unsigned char* piece, const char* name, WalkState* state) {
    // Uses the byte order that IdentifyDataTypeLength set for this same piece, so an MD in
    // little-endian order yields its encoding correctly.
    if (NameIs(name, "MD  ")) {
        std::memcpy(state->Format, piece + ZkMd::Format, ZkMd::FormatLength);
        state->Encoding = ZkGetInt32Ordered(piece, ZkMd::Encoding, state->Order);
    } else if (NameIs(name, "MDE ")) {
        std::memcpy(state->Format, piece + ZkMde::Format, ZkMd::FormatLength);
        state->Encoding = ZkGetInt32Ordered(piece, ZkMde::Encoding, state->Order);
    }
}

// A recognised piece of length bytes at offset p.
void PutPiece(CommonArea* area, const unsigned char* flow, const char* name, std::int32_t p, std::int32_t length,
              WalkState* state) {
    // A negative ShowMaxDataLengthChannel means no limit. Example: with max 100, a 300-byte MD
    // dumps offsets p to p+99 and adds the notice, while the parsed display still gets all 300
    // bytes.
    const std::int32_t max = area->ParmValue.ShowMaxDataLengthChannel;
    if (max >= 0 && length > max) {
        DumpFlowBytes(area, flow, name, p, max);
        WriteShownOnlyNotice(area, max);
    } else {
        DumpFlowBytes(area, flow, name, p, length);
    }
    // The steps run in a set order: show, clear the format, then take the new one. The display of
    // this piece uses the format from before it. Plain data uses that format up, and an MD or MDE
    // sets the format for the pieces after it.
    if (area->ParmValue.ShowParsedData) {
        ShowPiece(area, flow + p, name, length, *state);
    }
    if (!IsStructurePiece(name)) {
        std::memset(state->Format, 0, sizeof state->Format);
    }
    TakeFormat(flow + p, name, state);
}

// The rest of the data from offset p, which no piece describes.
void PutRest(CommonArea* area, const unsigned char* flow, std::int32_t p, std::int32_t dataLength,
             const WalkState& state) {
    // Example: dataLength 500, p 100 and max 256 give left 400 and shown 256, followed by a
    // notice. With max 0, nothing is dumped, the title repeats p, and the notice reads 0.
    const std::int32_t max = area->ParmValue.ShowMaxDataLengthChannel;
    const std::int32_t left = dataLength - p;
    const std::int32_t shown = (max < 0 || max >= left) ? left : max;
    DumpFlowBytes(area, flow, "", p, shown);
    // The message-data display gets only the shown bytes, never the whole rest.
    if (area->ParmValue.ShowParsedMsgContent) {
        ShowChlParsedMsgData(area, state.Format, state.Encoding, flow + p, shown);
    }
    if (shown < left) {
        WriteShownOnlyNotice(area, max);
    }
}

// ---- the detail record's labelled lines -----------------------------------------------------------

void WriteLengthLines(CommonArea* area, const ZkInt* pDataLength, const ZkInt* pAgentBufferLength) {
    // Both lines go out in one write. A null length word is shown as 0; a negative one is shown as
    // passed, not clamped.
    char text[LineSize];
    LineWriter line(text, sizeof text);
    line.Append("DataLength        : ");
    AppendLengthValue(&line, pDataLength != nullptr ? *pDataLength : 0);
    line.Append("AgentBufferLength : ");
    AppendLengthValue(&line, pAgentBufferLength != nullptr ? *pAgentBufferLength : 0);
    WriteLine(area, line);
}

void WriteObjectNameLine(CommonArea* area, const char* name) {
    char text[LineSize];
    LineWriter line(text, sizeof text - 1);
    line.Append("ObjectName        : ");
    line.AppendShownText(name);
    line.AppendChar('\n');
    WriteLine(area, line);
}

// The object line: the flow's own object, or for a continuation segment
// that of the segment that began the message.
void WriteObjectLine(CommonArea* area, const SegmentInfo* segment) {
    // Relies on SegmentationText being terminated within its 40 bytes, as the zero-filled
    // SegmentInfo ensures unless the decoder fills all 40.
    const std::string_view segmentation = segment->SegmentationText;
    // Only a "first" segment's name is remembered in the area. A later "middle" or "last" segment,
    // which carries no name, is then shown with it. With no earlier "first", it shows whatever the
    // area last held.
    if (segment->ObjectName[0] != '\0') {
        WriteObjectNameLine(area, segment->ObjectName);
        if (segmentation == "first") {
            CopyText(area->SegmentObjectName, sizeof area->SegmentObjectName, segment->ObjectName);
        }
    } else if (segmentation == "middle" || segmentation == "last") {
        WriteObjectNameLine(area, area->SegmentObjectName);
    }
}

void WriteSegmentLines(CommonArea* area, const SegmentInfo* segment) {
    char text[LineSize];
    LineWriter line(text, sizeof text - 1);
    line.Append("API call type     : ");
    // The type is shown both by its constant name and as two hex digits, so an unnamed type can
    // still be identified.
    line.AppendText(SearchConstantByte(segment->SegmentType, Constant_ApiCallType));
    line.Append(" (=x");
    line.AppendHex(segment->SegmentType, 2);
    line.Append(")\nSegmentation      : ");
    line.AppendText(segment->SegmentationText);
    line.Append(" (=x");
    line.AppendHex(segment->SegmentFlags, 2);
    line.Append(")\n");
    WriteLine(area, line);
    WriteObjectLine(area, segment);
    // CompCode and Reason exist only in reply segments, so a request's record ends with the object
    // line.
    if (!ZkIsReplySegmentType(segment->SegmentType)) {
        return;
    }
    LineWriter result(text, sizeof text - 1);
    result.Append("CompCode          : ");
    // Shown unsigned, so a negative value prints as its 32-bit unsigned form.
    result.AppendUnsigned(static_cast<std::uint32_t>(segment->CompCode));
    result.Append("\nReason            : ");
    result.AppendUnsigned(static_cast<std::uint32_t>(segment->Reason));
    if (segment->Reason != 0) {
        result.Append(" (");
        result.AppendText(SearchConstantInt(segment->Reason, Constant_Zkrc));
        result.AppendChar(')');
    }
    result.AppendChar('\n');
    WriteLine(area, result);
}

// ---- the summary line ------------------------------------------------------------------------

void WriteSummaryColumnHeader(CommonArea* area) {
    // The "-" line comes first, and the CorrelId heading appears exactly when AppendMsgId adds
    // that column.
    WriteTraceData(area, "-\n");
    WriteTraceData(area, SummaryColumnHeader);
    if (area->ParmValue.ShowSummaryCorrelId) {
        WriteTraceData(area, " CorrelId");
    }
    WriteTraceData(area, "\n");
}

// The identification tail of a summary line.
void AppendMsgId(LineWriter* line, const CommonArea* area, const SegmentInfo* segment) {
    // Object 20 wide and queue manager 12 wide, each grown to 48 by AppendTailName when a name is
    // longer. The MsgId is padded to its hex width.
    AppendTailName(line, segment->ObjectName, 20);
    AppendTailName(line, segment->RemoteQMgrName, 12);
    line->AppendChar(' ');
    if (AllZero(segment->MsgId, sizeof segment->MsgId)) {
        line->AppendPadded("-", 2 * ZkMd::IdLength);
    } else {
        AppendHexId(line, segment->MsgId);
    }
    if (area->ParmValue.ShowSummaryCorrelId) {
        line->AppendChar(' ');
        // CorrelId is the last column, so its "-" is not padded.
        if (AllZero(segment->CorrelId, sizeof segment->CorrelId)) {
            line->AppendChar('-');
        } else {
            AppendHexId(line, segment->CorrelId);
        }
    }
}

// The columns from position 38 on.
void AppendSummaryColumns(LineWriter* line, const CommonArea* area, const ZKCXP* parms, const ZKCD* cd,
                          const SegmentInfo* segment, std::uint32_t dataLength) {
    // A client flow with a TSH is described by its segment. Every other flow is named by the exit
    // id of the call.
    const bool clientWithTsh = IsClientFlow(cd, segment);
    const bool client = ZkIsClientChannel(ChannelTypeOf(cd));
    line->Append("  ");
    if (clientWithTsh) {
        line->AppendPadded(SearchConstantByte(segment->SegmentType, Constant_ApiCallType), 23);
    } else {
        line->AppendPadded(SearchConstantInt(ZkGetInt32(parms, ZkCxp::ExitId), Constant_ChlExitId), 23);
    }
    // Example: on a non-client channel, a flow with only an XQH still shows segmentation. A client
    // flow without a TSH leaves the column blank.
    const bool segmented = clientWithTsh || (!client && (segment->TshFound || segment->XqhFound));
    line->AppendPadded(segmented ? segment->SegmentationText : "", 10);
    line->AppendUnsigned(dataLength, 10);
    // Reply results fill 3 + 5 + 2 columns. The dashed text keeps the same 10 columns for every
    // other flow.
    if (clientWithTsh && segment->ReplyFlow) {
        line->AppendUnsigned(static_cast<std::uint32_t>(segment->CompCode), 3);
        line->AppendUnsigned(static_cast<std::uint32_t>(segment->Reason), 5);
        line->Append("  ");
    } else {
        line->Append("  -    -  ");
    }
    if (clientWithTsh) {
        // For a client flow, the identification tail is left out when there is neither a MsgId nor
        // an object name. The reason text, however, is still appended to a failed reply.
        if (!AllZero(segment->MsgId, sizeof segment->MsgId) || segment->ObjectName[0] != '\0') {
            AppendMsgId(line, area, segment);
        }
        if (segment->ReplyFlow && segment->Reason != 0) {
            line->Append("  (");
            line->AppendUnsigned(static_cast<std::uint32_t>(segment->Reason));
            line->Append(" = ");
            line->AppendText(SearchConstantInt(segment->Reason, Constant_Zkrc));
            line->AppendChar(')');
        }
    } else if (!client && segment->XqhFound) {
        AppendMsgId(line, area, segment);
    }
}

void CountFlow(CommonArea* area, const ZKCXP* parms, SegmentInfo* segment) {
    // Counts into the two rows that SelectStatusDataArea picked, with the data length kept in
    // area->FlowDataLength rather than the length word.
    IncrementResultCount(area, ZkGetInt32(parms, ZkCxp::ExitId), &segment->CompCode, &segment->Reason,
                         segment->CumulativeRow, segment->IntervalRow, 0, 0, 1, area->FlowDataLength);
}

}  // namespace

// ---- one flow ------------------------------------------------------------------------------------

void TraceProcessData(CommonArea* area, ZKCXP* pChannelExitParms, ZKCD* pChannelDef, ZkInt* pDataLength,
                      ZkInt* pAgentBufferLength, void* pAgentBuffer) {
    // The readable length is computed once and bounds both header checks. The TSH check runs
    // before the XQH check, and ProcessObjectHandle only runs for an XMIT flow that carries a TSH.
    SegmentInfo segment{};
    const std::int32_t readable = ReadableFlowLength(pDataLength, pAgentBufferLength, pAgentBuffer);
    segment.TshFound = static_cast<std::uint8_t>(
        CheckWhetherTshOrNot(area, pAgentBuffer, readable, &segment, pChannelDef));
    segment.XqhFound = static_cast<std::uint8_t>(CheckWhetherXqhOrNot(area, pAgentBuffer, readable, &segment));
    if (ZkGetInt32(pChannelExitParms, ZkCxp::ExitReason) == ZKXR_XMIT && segment.TshFound) {
        ProcessObjectHandle(area, pChannelExitParms, &segment);
    }
    // The rows must be chosen before any output, because CountFlow and PutHeaderRecord count into
    // them.
    SelectStatusDataArea(area, pChannelExitParms, pChannelDef, &segment);
    // The modes are exclusive. ShowPerformanceOnly wins over ShowSummaryOnly, and every mode
    // counts the flow once.
    if (area->ParmValue.ShowPerformanceOnly) {
        CountFlow(area, pChannelExitParms, &segment);
    } else if (area->ParmValue.ShowSummaryOnly) {
        PutChlSummaryData(area, pChannelExitParms, pChannelDef, &segment, pDataLength);
    } else {
        PutChlDetailData(area, pChannelExitParms, &segment, pDataLength, pAgentBufferLength, pAgentBuffer);
    }
    // Runs after every flow, whatever the mode.
    ShowPerformanceSummary(area);
    if (area->ParmValue.WriteAfterEachApi) {
        FlushTraceDataInBuffer(area);
    }
}

void SelectStatusDataArea(CommonArea* area, ZKCXP* pChannelExitParms, ZKCD* pChannelDef, SegmentInfo* segment) {
    // Cleared here because RowOfSegmentType only ever sets it.
    segment->ReplyFlow = 0;
    const ZkInt exitReason = ZkGetInt32(pChannelExitParms, ZkCxp::ExitReason);
    int row = RowChlOthers;
    if (exitReason == ZKXR_XMIT) {
        // Example: an XMIT on a client channel with type 0x8C finds no verb row and is counted in
        // RowChlOthers. An XMIT without a TSH from a send exit goes to RowChlXmitSend. Any exit
        // reason other than XMIT or MSG also falls to RowChlOthers.
        row = segment->TshFound ? RowOfSegmentType(segment->SegmentType, &segment->ReplyFlow) : NoRow;
        if (row == NoRow && segment->TshFound && ZkIsClientChannel(ChannelTypeOf(pChannelDef))) {
            row = RowChlOthers;
        } else if (row == NoRow) {
            row = ZkGetInt32(pChannelExitParms, ZkCxp::ExitId) == ZKXT_CHANNEL_SEND_EXIT ? RowChlXmitSend
                                                                                        : RowChlXmitReceive;
        }
    } else if (exitReason == ZKXR_MSG) {
        row = RowChlMsg;
    }
    // Pointers into the area's own counters, valid for as long as the area lives.
    segment->CumulativeRow = &area->SummaryCounters[row].Cumulative;
    segment->IntervalRow = &area->SummaryCounters[row].Interval;
}

void PutChlSummaryData(CommonArea* area, ZKCXP* pChannelExitParms, ZKCD* pChannelDef, SegmentInfo* segment,
                       ZkInt* pDataLength) {
    area->RotationAllowedFlag = 1;
    SetDataToWriteBuffer(area, "");
    if (area->NewFileFlag) {
        // The column header is written once per new trace file, before that file's first summary
        // line.
        WriteSummaryColumnHeader(area);
        area->NewFileFlag = 0;
    }
    char text[LineSize];
    LineWriter line(text, sizeof text - 1);
    // CountFlow runs after the line is written, so this shows one more than the total before this
    // flow.
    line.AppendUnsigned(area->SummaryCounters[RowTotal].Cumulative.Total + 1u, 8);
    line.AppendChar(' ');
    TimeValue now{};
    SetTimeAndShow(&now, area->RecordTimeText);
    line.AppendText(area->RecordTimeText);
    // A negative length word prints as its unsigned form, so -1 shows as 4294967295.
    const std::uint32_t dataLength = pDataLength != nullptr ? static_cast<std::uint32_t>(*pDataLength) : 0;
    AppendSummaryColumns(&line, area, pChannelExitParms, pChannelDef, segment, dataLength);
    line.AppendChar('\n');
    WriteLine(area, line);
    CountFlow(area, pChannelExitParms, segment);
    // The time text is cleared so that it is not carried over to a later record.
    area->RecordTimeText[0] = '\0';
}

void PutMsgId(CommonArea* area, const SegmentInfo* segment) {
    char text[LineSize];
    LineWriter line(text, sizeof text);
    // The tail is written as built, with no line end added.
    AppendMsgId(&line, area, segment);
    WriteLine(area, line);
}

void PutChlDetailData(CommonArea* area, ZKCXP* pChannelExitParms, SegmentInfo* segment, ZkInt* pDataLength,
                      ZkInt* pAgentBufferLength, void* pAgentBuffer) {
    PutHeaderRecord(area, ZkGetInt32(pChannelExitParms, ZkCxp::ExitId),
                    ZkGetInt32(pChannelExitParms, ZkCxp::ExitReason), &segment->CompCode, &segment->Reason,
                    segment->CumulativeRow, segment->IntervalRow);
    WriteLengthLines(area, pDataLength, pAgentBufferLength);
    // Dumps and the walk use only the readable bytes, while WriteLengthLines above shows the
    // lengths as passed.
    const std::int32_t readable = ReadableFlowLength(pDataLength, pAgentBufferLength, pAgentBuffer);
    std::int32_t start = 0;
    if (segment->TshFound) {
        WriteSegmentLines(area, segment);
        // The walk starts right after the TSH (28 or 44 bytes), and the TSH itself is dumped whole
        // under "TSH ".
        start = static_cast<std::int32_t>(segment->HeaderLength);
        DumpFlowBytes(area, static_cast<const unsigned char*>(pAgentBuffer), "TSH ", 0, start);
    }
    PutZkDataTypes(area, pAgentBuffer, readable, start);
}

void PutZkDataTypes(CommonArea* area, const void* agentBuffer, std::int32_t dataLength, std::int32_t startOffset) {
    const auto* flow = static_cast<const unsigned char*>(agentBuffer);
    // Nothing is written for a null buffer or a start at or past the readable end. A flow that is
    // exactly a TSH therefore ends after its dump.
    if (flow == nullptr || startOffset < 0 || startOffset >= dataLength) {
        return;
    }
    if (dataLength - startOffset < MinimumPieceLength) {
        DumpFlowBytes(area, flow, "", startOffset, dataLength - startOffset);
        return;
    }
    const std::int32_t max = area->ParmValue.ShowMaxDataLengthChannel;
    WalkState state{ZkBigEndian, {}, 0};
    std::int32_t p = startOffset;
    for (;;) {
        const std::int32_t left = dataLength - p;
        char name[9];
        // name and state.Order are filled by this call. The length it returns is checked below
        // before any byte of the piece is read.
        const std::int32_t length = IdentifyDataTypeLength(area, flow + p, name, state.Format, &state.Order, left);
        if (area->DebugFlag) {
            debugString(area, "dataName", name, AEXT_HERE);
            debugInteger(area, "dataEntryLength", length, AEXT_HERE);
        }
        // A length under 8, or one beyond the readable bytes, ends the walk. The rest of the data
        // is then dumped and shown as message data.
        if (length < MinimumPieceLength || length > left) {
            PutRest(area, flow, p, dataLength, state);
            return;
        }
        PutPiece(area, flow, name, p, length, &state);
        std::int32_t next = p + length;
        // Example: a PMO at 200 of length 152 with 400 readable bytes gives next 352. The 4 bytes
        // at 352 are dumped and the walk goes on at 356.
        if ((NameIs(name, "PMO ") || NameIs(name, "GMO ")) && dataLength - next >= LengthWordAfterOptions) {
            DumpFlowBytes(area, flow, "", next, LengthWordAfterOptions);
            next += LengthWordAfterOptions;
        }
        // Once next passes a non-negative ShowMaxDataLengthChannel, the walk stops without a
        // notice, so later pieces are not dumped.
        if ((max >= 0 && next > max) || next >= dataLength) {
            return;
        }
        if (dataLength - next < MinimumPieceLength) {
            DumpFlowBytes(area, flow, "", next, dataLength - next);
            return;
        }
        // Each step advances by at least 8 bytes, so the loop always ends.
        p = next;
    }
}

// ---- the structure formatter's displays ----------------------------------------------------------

void ShowChlParsedZkcd(CommonArea* area, const void* channelDefinition, std::int32_t length) {
    ShowParsedZkcd(area, channelDefinition, length);
}

void ShowChlParsedZkmd(CommonArea* area, const void* piece, std::int32_t length) {
    ShowParsedZkmd(area, piece, length);
}

void ShowChlParsedZkod(CommonArea* area, const void* piece, std::int32_t length) {
    // A descriptor in a flow has no variable-length strings to follow.
    ShowParsedZkod(area, piece, length, CharvValueNone, CharvValueNone, CharvValueNone);
}

void ShowChlParsedZkpmo(CommonArea* area, const void* piece, std::int32_t length) {
    ShowParsedZkpmo(area, piece, length);
}

void ShowChlParsedZkgmo(CommonArea* area, const void* piece, std::int32_t length) {
    // The arguments 1 and 0 are passed through unchanged for every GMO found in a flow.
    ShowParsedZkgmo(area, piece, length, 1, 0);
}

void ShowChlParsedZkxqh(CommonArea* area, const void* piece, std::int32_t length) {
    ShowParsedZkxqh(area, piece, length);
}

void ShowChlParsedMsgData(CommonArea* area, const char* format, std::int32_t encoding, const void* data,
                          std::int32_t length) {
    // format may be all zero when a plain data piece has used up the last MD's format.
    ShowParsedMsgData(area, format, encoding, data, length);
}
