// The reformat utility's run: command line, display CCSID, fixed settings,
// output name and header, the line loop with the record state that the
// structure formatter reads, the checks of the trace's addressing mode and
// operating system, the closing notice and the exit status.
#include "aextReformat.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "aextCommon.h"
#include "aextLineWriter.h"
#include "aextMiscString.h"
#include "aextSystem.h"
#include "aextTraceFileIo.h"

namespace {

constexpr std::string_view AmodeLabel = "|  Addressing mode    : ";
constexpr std::string_view OsLabel = "|  Operating system   : ";
constexpr std::size_t ProfileValueColumn = 24;
constexpr const char* StarLine = "|*****************************************************************\n";

bool StartsWith(const char* text, std::string_view prefix) {
    return std::strncmp(text, prefix.data(), prefix.size()) == 0;
}

// A decimal number from the start of a text: a sign allowed, reading stops
// at the first other character, text without leading digits reads as 0.
// Values beyond 32 bits are held at the nearest bound.
std::int32_t ReadDecimal(const char* text) {
    long long value = std::strtoll(text, nullptr, 10);
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    return value < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(value);
}

// Copies at most size - 1 characters of text.
void CopyAtMost(char* out, std::size_t size, const char* text) {
    std::size_t length = std::strlen(text);
    if (length >= size) {
        length = size - 1;
    }
    std::memcpy(out, text, length);
    out[length] = '\0';
}

// The area goes with its queue handle list.
struct AreaDeleter {
    void operator()(CommonArea* area) const {
        std::free(area->HandleList);
        std::free(area);
    }
};

struct StreamCloser {
    void operator()(std::FILE* stream) const { std::fclose(stream); }
};

void PrintBanner() {
    std::printf("\n*** %s (%d-bit version)  Version %s ***\n\n", ReformatTitle, ReformatWordWidth,
                ReformatVersion);
    std::fflush(stdout);
}

void WriteOutputHeader(CommonArea* area, const ReformatContext& context) {
    char dash[100];
    std::memset(dash, '-', sizeof dash);
    dash[0] = '|';
    dash[97] = '\n';
    dash[98] = '\0';
    SetDataToWriteBuffer(area, dash);
    SetDataToWriteBuffer(area, "|\n");
    {
        char text[200];
        LineWriter line(text, sizeof text);
        line.Format("|   %s\n", ReformatProductName);
        SetDataToWriteBuffer(area, line.Text());
    }
    {
        char text[200];
        LineWriter line(text, sizeof text);
        line.Format("|   %s (%d-bit version) Version %s\n", ReformatTitle, ReformatWordWidth, ReformatVersion);
        SetDataToWriteBuffer(area, line.Text());
    }
    SetDataToWriteBuffer(area, "|\n");
    {
        // The input name as given, however long.
        SetDataToWriteBuffer(area, "|     Input file                   : ");
        SetDataToWriteBuffer(area, context.InputFileName);
        SetDataToWriteBuffer(area, "\n");
    }
    {
        char text[200];
        LineWriter line(text, sizeof text);
        line.Format("|     CCSID                        : %d ", area->ParmValue.ShowHexCharCcsid);
        line.AppendText(SearchConstantCcsidString(area->ParmValue.ShowHexCharCcsid, 1));
        line.AppendChar('\n');
        SetDataToWriteBuffer(area, line.Text());
    }
    {
        char text[200];
        LineWriter line(text, sizeof text);
        line.Format("|     Max length of ZKCHARV string : %d\n", area->ParmValue.ShowMaxLenCharvString);
        SetDataToWriteBuffer(area, line.Text());
    }
    SetDataToWriteBuffer(area, "|\n");
    SetDataToWriteBuffer(area, dash);
}

// Written as one text straight to the output when a rebuilt structure
// showed an unknown value or structure version. -1 when it cannot be
// written.
int WriteClosingNotice(CommonArea* area) {
    char text[1024];
    LineWriter notice(text, sizeof text);
    notice.AppendChar('\n');
    notice.Append(StarLine);
    notice.Append(StarLine);
    notice.Append("|**\n");
    notice.Append("|**   Unknown ZK attribute exists.\n");
    notice.Append("|**   Please check ZK attribute settings in your program or\n");
    notice.Append("|**   report to ");
    notice.AppendText(area->ContactAddress);
    notice.Append(" with this trace data.\n");
    notice.Append("|**   (New attributes might have been supported by Corvane ZK.)\n");
    notice.Append("|**\n");
    notice.Append(StarLine);
    notice.Append(StarLine);
    notice.AppendChar('\n');
    if (std::fwrite(notice.Text(), 1, notice.Length(), area->TraceStream) != notice.Length()) {
        PutMessage(area, 1001, -1, area->TraceFilePath, "fputs");
        return -1;
    }
    return 0;
}

constexpr const char* BoxLine = "|**********************************\n";
constexpr const char* AttributesHead = "|> Channel attributes\n";
constexpr const char* AttributesEnd = "|----------------------------------------------------------\n";
constexpr std::string_view UnknownLabel = "|* Unknown : ";

// The middle line of the box that the exit's parsed display writes around
// a value it does not know: "|* Unknown : " label " 0x" and eight digits.
bool IsUnknownValueLine(const char* line) {
    if (!StartsWith(line, UnknownLabel)) {
        return false;
    }
    const std::size_t length = std::strlen(line);
    return length >= 12 && std::strncmp(line + length - 12, " 0x", 3) == 0 && line[length - 1] == '\n';
}

// The middle line of the box around a structure version it does not know:
// "|* Unknown : " name " version " and the number.
bool IsUnknownVersionLine(const char* line) {
    if (!StartsWith(line, UnknownLabel)) {
        return false;
    }
    const char* version = std::strstr(line + UnknownLabel.size(), " version ");
    if (version == nullptr) {
        return false;
    }
    const char* digits = version + 9;
    digits += *digits == '-' ? 1 : 0;
    const std::size_t count = std::strspn(digits, "0123456789");
    return count > 0 && std::strcmp(digits + count, "\n") == 0;
}

// Boxes of the exit's own display as the loop passes them. A box around
// an unknown value is part of a parsed display. A box around an unknown
// structure version is the dump's own notice, written before its title,
// unless a parsed display line follows it (the version of a header inside
// message data): its lines are held until the line after them shows which.
struct BoxHold {
    int Held;  // 0 none; 1 the opening line; 2 and the version line; 3 and the closing line
    bool DropClosing;  // the closing line of an unknown-value box comes next
    char Version[ReformatLineSize];
};

void WriteHeldBox(CommonArea* area, BoxHold* hold) {
    if (hold->Held >= 1) {
        SetDataToWriteBuffer(area, BoxLine);
    }
    if (hold->Held >= 2) {
        SetDataToWriteBuffer(area, hold->Version);
    }
    if (hold->Held >= 3) {
        SetDataToWriteBuffer(area, BoxLine);
    }
    hold->Held = 0;
}

// Drops the exit's own parsed display, which the utility writes anew: the
// "|> " lines and the boxes that belong to them. Returns true when the
// line is dropped or held.
bool DropExitDisplay(CommonArea* area, const char* line, BoxHold* hold) {
    const bool box = std::strcmp(line, BoxLine) == 0;
    if (hold->DropClosing) {
        hold->DropClosing = false;
        if (box) {
            return true;
        }
    }
    if (hold->Held == 1 && IsUnknownValueLine(line)) {
        hold->Held = 0;
        hold->DropClosing = true;
        return true;
    }
    if (hold->Held == 1 && IsUnknownVersionLine(line)) {
        CopyAtMost(hold->Version, sizeof hold->Version, line);
        hold->Held = 2;
        return true;
    }
    if (hold->Held == 2 && box) {
        hold->Held = 3;
        return true;
    }
    if (hold->Held == 3 && StartsWith(line, "|> ")) {
        hold->Held = 0;  // a version box inside the exit's display
    }
    WriteHeldBox(area, hold);
    if (box) {
        hold->Held = 1;
        return true;
    }
    return StartsWith(line, "|> ");
}

// The channel exit's channel-attributes record begins where the exit
// writes it alone: right after the profile's closing dash line, before the
// first record. The same text anywhere else (a line of a message's
// display) is no record.
bool BeginsAttributesRecord(const ReformatContext& context) {
    return context.AttributesRecord == AttributesRecordPlace::NotSeen && !context.RecordsBegunFlag &&
           std::strcmp(context.Line, AttributesHead) == 0 && std::strcmp(context.PreviousLine, AttributesEnd) == 0;
}

// Lines of the exit's own that the utility writes as they stand or drops:
// the channel-attributes record (its parsed lines included) up to its dash
// line; the exit's parsed display of a dump or option line that the
// utility shows again, dropped; and every other display of the exit, kept
// as it stands (that of a dump which the utility does not rebuild or does
// not show). Returns true when the line is dealt with.
bool PassExitLines(CommonArea* area, ReformatContext* context, BoxHold* hold) {
    const char* line = context->Line;
    if (context->AttributesRecord == AttributesRecordPlace::Inside) {
        if (line[0] == '|') {
            TakeChannelWritersOrder(context, line);
            if (std::strcmp(line, AttributesEnd) == 0) {
                context->AttributesRecord = AttributesRecordPlace::Behind;
            }
            WriteReformatLine(area, context);
            return true;
        }
        context->AttributesRecord = AttributesRecordPlace::Behind;
    } else if (BeginsAttributesRecord(*context)) {
        WriteHeldBox(area, hold);
        context->AttributesRecord = AttributesRecordPlace::Inside;
        WriteReformatLine(area, context);
        return true;
    }
    if (IsCutNote(line)) {
        // The note belongs to the dump before it: the display after it is
        // that dump's.
        WriteHeldBox(area, hold);
        return false;
    }
    if (!context->DropExitDisplayFlag) {
        if (StartsWith(line, "|> ") || StartsWith(line, "|*")) {
            WriteReformatLine(area, context);
            return true;
        }
        return false;
    }
    if (DropExitDisplay(area, line, hold)) {
        return true;
    }
    // The display has ended.
    context->DropExitDisplayFlag = 0;
    return false;
}

// The name the system gives itself, cut at its first blank or line feed.
void CutAtBlank(char* text) {
    text[std::strcspn(text, " \n")] = '\0';
}

// The record state of a verb line, an exit-reason line and a completion
// code line.
void SetRecordState(CommonArea* area, ReformatContext* context) {
    const char* line = context->Line;
    if (line[0] == '<') {
        CopyAtMost(context->ApiName, sizeof context->ApiName, line + 1);
        if (std::strcmp(context->ApiName, "ZKGET\n") == 0) {
            area->CurrentFunction = 10;
        } else if (std::strcmp(context->ApiName, "DATA_CONV_ON_GET\n") == 0) {
            area->CurrentFunction = 11;
        } else {
            area->CurrentFunction = 0;
        }
        context->SavedEncoding = 0;
        std::memset(context->SavedFormat, 0, sizeof context->SavedFormat);
        context->HandleListDoneFlag = 0;
        // Until the record's bytes tell otherwise, this machine's order.
        area->LayoutHostEncoding = 0;
    } else if (line[0] == '(') {
        CopyAtMost(context->ExitReasonText, sizeof context->ExitReasonText, line + 1);
        if (std::strcmp(context->ExitReasonText, "BEFORE\n") == 0) {
            area->CurrentExitReason = 1;
            // An XA call may run inside a queue-manager call, between its
            // before and after records (a registration): what was kept of
            // that call's before record stays for its after record.
            if (!IsXaRecord(*context)) {
                context->CharAttrLength = 0;
                context->SavedOd.Length = 0;
                context->SavedPmo.Length = 0;
                context->SelectorCount = 0;
                context->IntAttrCount = 0;
                // The selectors and attributes belong to their call: a call
                // whose arrays the exit did not dump (a count beyond its
                // limit) is never shown with those of the call before.
                context->SavedSelectors.Present = 0;
                context->SavedIntAttrs.Present = 0;
                context->SavedCharAttrs.Present = 0;
            }
        } else if (std::strcmp(context->ExitReasonText, "AFTER\n") == 0) {
            area->CurrentExitReason = 2;
        } else {
            area->CurrentExitReason = 0;
        }
        context->HandleListDoneFlag = 0;
    } else if (StartsWith(line, "CompCode:")) {
        const char value = line[9];
        context->CompCode = value == '0' ? 0 : value == '1' ? 1 : 2;
        area->CurrentCompCode = context->CompCode;
    }
}

}  // namespace

void ShowHelp(const char* programName) {
    std::printf("\n");
    std::printf("   Syntax : %s  input_file [ -c ccsid ] [ -o output_file ] [ -x max_xml_output_line_len ]\n",
                programName);
    std::printf("                           [ -nc ] [ -v show_max_len_charv_string ]\n");
    std::printf("            %s  input_file [ ccsid ]\n", programName);
    std::printf("\n");
    std::printf("       -nc : Message content is not formatted.\n");
    std::printf("\n");
    std::printf("       Ccsid is automatically selected regarding locale if it is not specified.\n");
    std::fflush(stdout);
}

void InitializeCommonDataArea(CommonArea* area, ReformatContext* context) {
    std::memset(context, 0, sizeof *context);
    ParmValueBlock& parm = area->ParmValue;
    parm.ShowMaxDataLengthPut = -1;
    parm.ShowMaxDataLengthGet = -1;
    parm.ShowMaxDataLengthChannel = -1;
    parm.ShowMaxLenParsedContent = -1;
    parm.ShowMaxLenCharv = -1;
    parm.ShowMaxLenCharvString = 400;
    parm.MaxParsedOutputLineLength = 100;
    parm.ShowHexCharCcsid = -1;
    parm.ShowHexCharImage = 1;
    parm.ShowParsedData = 1;
    parm.ShowParsedMsgContent = 1;
    parm.WriteStream = 1;
    parm.WriteBufferSize = ReformatWriteBufferSize;
    parm.MaxFileSize = 0;
    area->RotationAllowedFlag = 0;
    area->RealProcessId = SysGetProcessId();
    area->RealThreadId = 1;
    area->ExitKind = ExitKindReformat;
    CopyAtMost(area->ContactAddress, sizeof area->ContactAddress, "Fieldkit TZ4K support");
}

namespace {

constexpr std::string_view OutputSuffix = "_reformat.txt";

// The input name without a trailing ".txt" (kept by a name of four
// characters or fewer): the output name before its suffix.
std::string_view OutputStem(const char* inputName) {
    std::string_view name(inputName);
    if (name.size() > 4 && name.substr(name.size() - 4) == ".txt") {
        name.remove_suffix(4);
    }
    return name;
}

}  // namespace

int MakeReformatOutputName(char* out, std::size_t size, const char* inputName) {
    const std::string_view stem = OutputStem(inputName);
    if (stem.size() + OutputSuffix.size() >= size) {
        return -1;
    }
    std::memcpy(out, stem.data(), stem.size());
    std::memcpy(out + stem.size(), OutputSuffix.data(), OutputSuffix.size());
    out[stem.size() + OutputSuffix.size()] = '\0';
    return 0;
}

int ReadInputParameter(CommonArea* area, ReformatContext* context, int argc, char** argv) {
    ParmValueBlock& parm = area->ParmValue;
    context->InputFileName = argv[1];
    const char* outputName = nullptr;
    for (int i = 2; i < argc; ++i) {
        const char* argument = argv[i];
        const char* previous = argv[i - 1];
        if (std::strcmp(argument, "-c") == 0 || std::strcmp(argument, "-v") == 0 ||
            std::strcmp(argument, "-x") == 0 || std::strcmp(argument, "-o") == 0) {
            continue;
        }
        if (std::strcmp(argument, "-q") == 0) {
            context->QuietFlag = 1;
        } else if (std::strcmp(argument, "-nc") == 0) {
            parm.ShowParsedMsgContent = 0;
        } else if (std::strcmp(previous, "-c") == 0) {
            parm.ShowHexCharCcsid = ReadDecimal(argument);
        } else if (std::strcmp(previous, "-v") == 0) {
            parm.ShowMaxLenCharvString = ReadDecimal(argument);
        } else if (std::strcmp(previous, "-x") == 0) {
            std::int32_t value = ReadDecimal(argument);
            if (value >= 40 && value <= 999) {
                parm.MaxParsedOutputLineLength = value;
            }
        } else if (std::strcmp(previous, "-o") == 0) {
            outputName = argument;
        } else if (i == 2 && ReadDecimal(argument) > 0) {
            parm.ShowHexCharCcsid = ReadDecimal(argument);
        } else {
            PutMessage(area, 2011, 0, argument);
            return -1;
        }
    }

    if (parm.ShowHexCharCcsid >= 0) {
        PutMessage(area, 4015, 0, "(by parameter)", parm.ShowHexCharCcsid);
    } else {
        char locale[99] = "";
        char value[99] = "";
        if (GetEnvValue("ZKCCSID", value) != nullptr && value[0] != '\0') {
            parm.ShowHexCharCcsid = ReadDecimal(value);
        }
        if (parm.ShowHexCharCcsid < 0) {
            parm.ShowHexCharCcsid = SelectCcsidByLocale(locale);
            if (parm.ShowHexCharCcsid < 0) {
                parm.ShowHexCharCcsid = 0;
            }
        }
        if (!context->QuietFlag) {
            PutMessage(area, 4015, 0, locale[0] != '\0' ? locale : "(no locale info)", parm.ShowHexCharCcsid);
        }
    }
    SetValueForCodeRangeCheck(area);

    // A name that does not fit is refused, never cut: a cut name would
    // write to another file.
    if (outputName != nullptr) {
        if (std::strlen(outputName) >= sizeof area->TraceFilePath) {
            PutMessage(area, 2011, 0, outputName);
            return -1;
        }
        CopyAtMost(area->TraceFilePath, sizeof area->TraceFilePath, outputName);
    } else if (MakeReformatOutputName(area->TraceFilePath, sizeof area->TraceFilePath, context->InputFileName) != 0) {
        // The message names the output name refused, not the input.
        std::string refused(OutputStem(context->InputFileName));
        refused += OutputSuffix;
        PutMessage(area, 2011, 0, refused.c_str());
        return -1;
    }
    return 0;
}

int CheckAmodeAndOs(CommonArea* area, ReformatContext* context) {
    const char* line = context->Line;
    if (!context->AmodeCheckedFlag && StartsWith(line, AmodeLabel)) {
        context->AmodeCheckedFlag = 1;
        char own[4];
        std::snprintf(own, sizeof own, "%d", ReformatWordWidth);
        char trace[3] = {line[ProfileValueColumn], line[ProfileValueColumn] != '\0' ? line[25] : '\0', '\0'};
        if (std::strcmp(own, trace) != 0) {
            PutMessage(area, 0, 0);
            PutMessage(area, 4018, 0, own, trace);
            PutMessage(area, 0, 0);
            char text[200];
            std::snprintf(text, sizeof text,
                          "| Reformat trace program : %s-bit mode.  Input trace data : %s-bit mode.  Process "
                          "termianted.\n",
                          own, trace);
            SetDataToWriteBuffer(area, text);
            // None of the trace's calls was read: the run ends as after
            // a dump it could not read.
            context->Stop = ReformatStop::BadInput;
            return -1;
        }
    }
    if (!context->OsCheckedFlag && StartsWith(line, OsLabel)) {
        context->OsCheckedFlag = 1;
        SystemIdentity identity{};
        SysGetIdentity(&identity);
        char own[sizeof identity.SystemName];
        CopyAtMost(own, sizeof own, identity.SystemName);
        CutAtBlank(own);
        char trace[ReformatLineSize];
        CopyAtMost(trace, sizeof trace, line + ProfileValueColumn);
        CutAtBlank(trace);
        if (std::strcmp(own, trace) != 0) {
            PutMessage(area, 0, 0);
            PutMessage(area, 4017, 0, own, trace);
            PutMessage(area, 0, 0);
            char text[ReformatLineSize + 200];
            LineWriter notice(text, sizeof text);
            notice.Append("| Reformat trace program : ");
            notice.AppendText(own);
            notice.Append(".  Input trace data : ");
            notice.AppendText(trace);
            notice.Append(".  Reformatted integer values might be incorrect.\n");
            SetDataToWriteBuffer(area, notice.Text());
        }
    }
    return 0;
}

namespace {

void ReportReadFailure(ReformatContext* context) {
    PutMessage(nullptr, 1001, -1, context->InputFileName, "fgets");
    context->Stop = ReformatStop::ReadError;
}

// The rest of the current line, beyond what was read of it: written when
// write is set, else dropped.
void FinishLine(CommonArea* area, ReformatContext* context, bool write) {
    while (context->LineContinuesFlag) {
        char piece[ReformatLineSize];
        LinePiece read{};
        const LineRead result = ReadLinePiece(context->InputStream, piece, sizeof piece, &read);
        if (result == LineRead::Error) {
            ReportReadFailure(context);
        }
        if (result == LineRead::Line && write) {
            SetDataToWriteBufferLength(area, piece, read.Length);
        }
        if (result != LineRead::Line || read.Complete) {
            context->LineContinuesFlag = 0;
        }
    }
}

// The next line of the input into out (ReformatLineSize bytes) and its
// length, after the rest of the line before it; continues is set when the
// line goes on beyond what was read of it. A failed read is reported by
// message 1001.
LineRead ReadNextLine(ReformatContext* context, char* out, std::size_t* length, std::uint8_t* continues) {
    FinishLine(nullptr, context, false);
    LinePiece read{};
    const LineRead result = ReadTextLine(context->InputStream, out, ReformatLineSize, LineRest::Keep, &read);
    if (result == LineRead::Error) {
        ReportReadFailure(context);
    }
    *length = read.Length;
    *continues = result == LineRead::Line && !read.Complete ? 1 : 0;
    return result;
}

}  // namespace

bool IsXaRecord(const ReformatContext& context) {
    return std::strncmp(context.ApiName, "xa_", 3) == 0 || std::strncmp(context.ApiName, "ax_", 3) == 0;
}

bool ReadReformatLine(ReformatContext* context) {
    if (context->NextLineHeldFlag) {
        FinishLine(nullptr, context, false);
        context->NextLineHeldFlag = 0;
        std::memcpy(context->Line, context->NextLine, sizeof context->Line);
        context->LineLength = context->NextLineLength;
        context->LineContinuesFlag = context->NextLineContinuesFlag;
        return context->NextLineState == LineRead::Line;
    }
    return ReadNextLine(context, context->Line, &context->LineLength, &context->LineContinuesFlag) == LineRead::Line;
}

const char* PeekReformatLine(ReformatContext* context) {
    if (!context->NextLineHeldFlag) {
        context->NextLineState =
            ReadNextLine(context, context->NextLine, &context->NextLineLength, &context->NextLineContinuesFlag);
        context->NextLineHeldFlag = 1;
    }
    return context->NextLineState == LineRead::Line ? context->NextLine : nullptr;
}

void WriteReformatLine(CommonArea* area, ReformatContext* context) {
    // Every byte read is written, a zero byte inside the line too, so the
    // line keeps its line feed.
    SetDataToWriteBufferLength(area, context->Line, context->LineLength);
    FinishLine(area, context, true);
}

int RunLineLoop(CommonArea* area, ReformatContext* context) {
    context->ApiName[0] = '\0';
    context->ExitReasonText[0] = '\0';
    context->LineNumber = 0;
    BoxHold hold{};
    while (ReadReformatLine(context)) {
        ++context->LineNumber;
        if (!(context->AmodeCheckedFlag && context->OsCheckedFlag) && CheckAmodeAndOs(area, context) != 0) {
            break;
        }
        TakeTraceHead(area, context);
        SetRecordState(area, context);
        if (PassExitLines(area, context, &hold)) {
            // The exit's own lines: written as they stand, dropped or held.
        } else if (BeginsDump(*context)) {
            if (ProcessHexData(area, context) != 0) {
                break;
            }
        } else if (IsFirstRowCut(*context)) {
            ReportTraceCutInDump(area, context);
            break;
        } else {
            WriteReformatLine(area, context);
            TakeDumpTitle(area, context);
        }
        if (ShowOptionLine(area, context)) {
            context->DropExitDisplayFlag = 1;
        }
        ManageRelationOfObjHandleAndObjName(area, context);
        if (area->FatalErrorFlag) {
            // The output cannot be written: reading on would change nothing.
            break;
        }
        std::memcpy(context->PreviousLine, context->Line, sizeof context->PreviousLine);
    }
    WriteHeldBox(area, &hold);
    switch (context->Stop) {
        case ReformatStop::ReadError:
            return -1;
        case ReformatStop::BadInput:
            return 1;
        default:
            return 0;
    }
}

void ReleaseReformatContext(ReformatContext* context) {
    ReformatBuffer* buffers[] = {&context->Dump,           &context->SavedOd,       &context->SavedPmo,
                                 &context->SavedSelectors, &context->SavedIntAttrs, &context->SavedCharAttrs};
    for (ReformatBuffer* buffer : buffers) {
        std::free(buffer->Data);
        *buffer = ReformatBuffer{};
    }
    for (ReformatBuffer& slot : context->VariableString) {
        std::free(slot.Data);
        slot = ReformatBuffer{};
    }
}

int ReformatMain(int argc, char** argv) {
    PrintBanner();
    if (argc < 2) {
        ShowHelp(argc > 0 ? argv[0] : "jwtrcfmt");
        return -1;
    }
    std::unique_ptr<CommonArea, AreaDeleter> owner(
        static_cast<CommonArea*>(std::calloc(1, CommonAreaAllocationSize(ReformatWriteBufferSize))));
    if (!owner) {
        PutMessage(nullptr, 1010, SysErrorNoMemory());
        return -1;
    }
    CommonArea* area = owner.get();
    auto context = std::make_unique<ReformatContext>();
    InitializeCommonDataArea(area, context.get());

    std::unique_ptr<std::FILE, StreamCloser> input(SysOpenStreamRead(argv[1]));
    if (!input) {
        PutMessage(area, 1001, -1, argv[1], "open");
        return -1;
    }
    context->InputStream = input.get();
    if (ReadInputParameter(area, context.get(), argc, argv) != 0) {
        return -1;
    }
    // Opening the output empties it: an output that is the input itself
    // would lose the trace before it is read.
    if (SysSameFile(argv[1], area->TraceFilePath)) {
        PutMessage(area, 2011, 0, area->TraceFilePath);
        return -1;
    }
    area->TraceStream = SysOpenStreamWrite(area->TraceFilePath);
    if (area->TraceStream == nullptr) {
        PutMessage(area, 1001, -1, area->TraceFilePath, "open");
        return -1;
    }
    PutMessage(area, 4020, 0, context->InputFileName);
    PutMessage(area, 4016, 0, area->TraceFilePath);
    if (!context->QuietFlag) {
        PutMessage(area, 4019, 0, area->ParmValue.MaxParsedOutputLineLength);
    }

    WriteOutputHeader(area, *context);
    const int status = RunLineLoop(area, context.get());
    bool failed = area->FatalErrorFlag != 0 || status < 0;
    if (!failed && area->UnknownAttributeFlag) {
        failed = WriteClosingNotice(area) != 0;
    }
    // A write that the stream held back fails at the latest here.
    std::FILE* output = area->TraceStream;
    area->TraceStream = nullptr;
    if (std::fclose(output) != 0 && !failed) {
        PutMessage(area, 1001, -1, area->TraceFilePath, "close");
        failed = true;
    }
    ReleaseReformatContext(context.get());
    if (failed) {
        return -1;
    }
    if (!context->QuietFlag) {
        PutMessage(area, 4005, 0);
    }
    // A run that stopped at a dump it could not read wrote only part of
    // the trace.
    return status;
}
