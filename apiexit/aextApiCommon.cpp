// Shared by every exit function of the API exit.
#include <cstring>

#include "aextApiEntry.h"
#include "aextDebug.h"
#include "aextLineWriter.h"
#include "aextTraceFileIo.h"
#include "zkStructures.h"

namespace {

constexpr std::size_t LineSize = 400;

// One labelled line built on the stack: the label, then its value; the
// line feed always fits, however long the value.
class LabelledLine {
public:
    // The writer is given one byte less than the buffer, keeping back the spare room that WriteTo
    // uses for the line feed and the terminator.
    explicit LabelledLine(const char* label) : line_(text_, sizeof text_ - 1) { line_.AppendText(label); }
    LineWriter& Value() { return line_; }
    void WriteTo(CommonArea* area) {
        const std::size_t length = line_.Length();
        text_[length] = '\n';
        text_[length + 1] = '\0';
        // Only length + 1 bytes are written: the text and its line feed, without the terminating
        // zero.
        WriteTraceDataLength(area, text_, length + 1);
    }

private:
    char text_[LineSize];
    LineWriter line_;
};

}  // namespace

void WriteHexLine(CommonArea* area, const char* label, const ZkInt* value) {
    LabelledLine line(label);
    if (value == nullptr) {
        line.Value().Append("(null)");
    } else {
        line.Value().Append("0x");
        // The cast makes a negative value show in two's complement, so -1 is written as
        // 0xFFFFFFFF.
        line.Value().AppendHex(static_cast<std::uint32_t>(*value), 8);
    }
    line.WriteTo(area);
}

void WriteNumberLine(CommonArea* area, const char* label, const ZkInt* value) {
    LabelledLine line(label);
    if (value == nullptr) {
        line.Value().Append("(null)");
    } else {
        line.Value().AppendSigned(*value);
    }
    line.WriteTo(area);
}

void WriteTextLine(CommonArea* area, const char* label, const char* value) {
    LabelledLine line(label);
    line.Value().AppendShownText(value);
    line.WriteTo(area);
}

void WriteWaitInterval(CommonArea* area, const void* getOptions) {
    if (getOptions == nullptr) {
        return;
    }
    // The version order is read once and used for both fields, so Options and WaitInterval are
    // read in the same byte order.
    const ZkVersionOrder order = ZkVersionOrderOf(getOptions);
    // WaitInterval is written only when the Wait bit is set in Options; otherwise nothing is
    // written.
    if ((ZkGetInt32InOrder(getOptions, ZkGmo::Options, order) & ZkGmo::Wait) != 0) {
        const ZkInt waitInterval = ZkGetInt32InOrder(getOptions, ZkGmo::WaitInterval, order);
        WriteNumberLine(area, "WaitInterval:", &waitInterval);
    }
}

void DebugReturn(CommonArea* area, const char* functionName, int how, const char* sourceFile, int sourceLine) {
    // Returns before any text is built when debugging is off, so traced calls pay nothing for it.
    if (!area->DebugFlag) {
        return;
    }
    char value[64];
    LineWriter line(value, sizeof value);
    line.AppendText(functionName);
    line.Append(" return ");
    line.AppendSigned(how);
    debugString(area, "Function ", line.Text(), sourceFile, sourceLine);
}

CommonArea* GetCommonArea(ZKAXP* pExitParms) {
    if (pExitParms == nullptr) {
        return nullptr;
    }
    auto* area = static_cast<CommonArea*>(ZkGetPointer(pExitParms, ZkAxp::ExitChainAreaPtr));
    // Only the first six bytes are compared, without a terminator, so an area that does not start
    // with the eye-catcher gives null.
    if (area == nullptr || std::memcmp(area->EyeCatcher, "TZ4KCB", 6) != 0) {
        return nullptr;
    }
    return area;
}
