// The flag names of the XA calls, in the order of the XA standard.
#include "aextApiEntryXaFlags.h"

#include "aextShowParsedFields.h"
#include "aextTraceFileIo.h"

namespace {

constexpr FlagName XaFlagNames[] = {
    {0x80000000u, "TMASYNC"},     {0x40000000u, "TMONEPHASE"}, {0x20000000u, "TMFAIL"},
    {0x10000000u, "TMNOWAIT"},    {0x08000000u, "TMRESUME"},   {0x04000000u, "TMSUCCESS"},
    {0x02000000u, "TMSUSPEND"},   {0x01000000u, "TMSTARTRSCAN"}, {0x00800000u, "TMENDRSCAN"},
    {0x00400000u, "TMMULTIPLE"},  {0x00200000u, "TMJOIN"},     {0x00100000u, "TMMIGRATE"},
};

constexpr std::uint32_t NamedFlags = 0xFFF00000u;

// Bits outside the named ones are not reported: the decoder's known mask
// covers every bit.
constexpr FlagDecoder XaFlags{"flags", XaFlagNames, sizeof XaFlagNames / sizeof XaFlagNames[0], 0xFFFFFFFFu,
                              "", false};

}  // namespace

void ShowParsedXaFlags(CommonArea* area, std::int32_t flags) {
    ShowFieldName(area, XaFlags.FieldName);
    if ((static_cast<std::uint32_t>(flags) & NamedFlags) == 0) {
        WriteTraceData(area, "TMNOFLAGS");
    } else {
        ShowFlagNames(area, XaFlags, flags);
    }
    WriteTraceDataLength(area, "\n", 1);
}
